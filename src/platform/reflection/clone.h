#pragma once
// Cloning of scene objects: a deep copy of an object tree with every component and reflected field.
//
// References that point inside the original tree (to its objects or their components) are remapped to
// the clone's counterparts, element by element in lists and through nested structs; references that
// point outside are kept. The clone is built inactive, its fields are copied, and only then does its
// root take the original's own active flag, so its hooks run once and see every field in place. The
// clone's root is named after the original with "(Clone)" appended; its descendants keep their names.
// State that is not a declared field is not copied.

#include <string_view>
#include <type_traits>

#include "platform/core/component.h"
#include "platform/math/quaternion.h"
#include "platform/math/vector3.h"

namespace Engine {

class SceneObject;
class Scene;
class Transform;

// Without a parent the clone goes to the root of the active scene at the original's world pose.
// With a parent it keeps the original's local pose under it, or its world pose when
// worldPositionStays. Null (with an error) for a missing or destroyed original.
SceneObject* Clone(const SceneObject* original, Transform* parent = nullptr, bool worldPositionStays = false);
// As above, placed at this world position and rotation.
SceneObject* Clone(const SceneObject* original, Vector3 position, Quaternion rotation,
                   Transform* parent = nullptr);
// Clones the component's whole object and returns the clone's counterpart of the component.
Component* CloneComponent(const Component* original, Transform* parent = nullptr);
template <class T>
requires std::is_base_of_v<Component, T> T* Clone(const T* originalComponent, Transform* parent = nullptr) {
  return static_cast<T*>(CloneComponent(originalComponent, parent));
}

// The clone operation without activation or renaming: the copy's root is created inactive under
// parent (or at the root of scene, or of the active scene), named name, with the original's local
// pose, and stays inactive; its descendants keep their own flags. Scene files build template
// instances with it. Null for a missing original.
SceneObject* CloneInactive(const SceneObject& original, Transform* parent, Scene* scene,
                           std::string_view name);

}  // namespace Engine
