/*
 * Builds scene objects and finds components on them. Create makes the object with its Transform,
 * moves ownership into the runtime's object list and registers it with a scene; components added
 * later enter through AddComponent, which hands them to the runtime for their hooks. Lookups scan
 * the component list in order and skip components that are no longer alive, while the tree
 * searches follow the Transform parent and child links.
 */
#include "platform/core/scene_object.h"

#include <cassert>

#include "platform/core/runtime.h"
#include "platform/core/scene.h"
#include "platform/log/log.h"

namespace Engine {

SceneObject::SceneObject() = default;

SceneObject::~SceneObject() {
  // Components die with their object; mark them first so references read empty before memory goes.
  for (auto& component : _components) component.reset();
}

SceneObject* SceneObject::Create(std::string_view name, Scene* scene) {
  auto object = std::make_unique<SceneObject>();
  SceneObject* raw = object.get();
  raw->SetName(name);
  // The Transform is wired up by hand because AddComponent refuses that type. It becomes the first
  // entry in the component list.
  auto transform = std::make_unique<Transform>();
  transform->_sceneObject = raw;
  raw->_transform = transform.get();
  raw->_components.push_back(std::move(transform));
  auto& runtime = Runtime::Current();
  runtime._objects.push_back(std::move(object));
  // The slot of this object in the runtime's list, valid only after the push: with five objects
  // already there it is 5.
  raw->_ownerIndex = runtime._objects.size() - 1;
  runtime.RegisterObject(raw, scene);
  return raw;
}

SceneObject* SceneObject::Create(std::string_view name, Transform* parent) {
  // Starting in the parent's scene spares SetParent a scene move. Passing false there keeps the
  // fresh local pose, which puts the object at the parent's origin.
  SceneObject* object = Create(name, parent ? parent->GetSceneObject()->GetScene() : nullptr);
  if (parent) object->GetTransform()->SetParent(parent, false);
  return object;
}

void SceneObject::SetActive(bool active) {
  if (_activeSelf == active || !IsAlive()) return;
  // Stored before the runtime call, so hooks that run during it already read the new value.
  _activeSelf = active;
  Runtime::Current().RunActivation(this);
}

void SceneObject::SetLayer(int layer) {
  // Layers run from 0 to 31. Callers must keep to that, as the assert vanishes when NDEBUG is
  // defined.
  assert(layer >= 0 && layer < 32);
  _layer = layer;
  _transform->MarkPoseChanged();  // colliders re-read their filter with the pose
}

Component* SceneObject::AddComponent(const TypeInfo& type) {
  if (!IsAlive()) return nullptr;
  if (type.IsA(Transform::StaticType())) {
    Log::Error("Can't add a second Transform to '{0}'.", GetName());
    return nullptr;
  }
  // Checked before the factory runs, because the cast of its result below is unchecked.
  if (!type.IsA(Component::StaticType()) || type.IsAbstract()) {
    Log::Error("'{0}' is not a component type that can be added.", type.FullName());
    return nullptr;
  }
  std::unique_ptr<Component> component(static_cast<Component*>(type.GetFactory()()));
  Component* raw = component.get();
  // Owner and list entry are set before the runtime is told, so the new component's hooks can
  // already reach its siblings.
  raw->_sceneObject = this;
  _components.push_back(std::move(component));
  Runtime::Current().OnComponentAdded(raw);
  // A hook may destroy the component while it is being added; the caller then gets null.
  return raw->IsAlive() ? raw : nullptr;
}

Component* SceneObject::AddComponent(std::string_view typeName) {
  const TypeInfo* type = TypeRegistry::Find(typeName);
  if (!type) {
    Log::Error("Unknown component type '{0}'.", typeName);
    return nullptr;
  }
  return AddComponent(*type);
}

Component* SceneObject::GetComponent(const TypeInfo& type) const {
  for (const auto& component : _components)
    if (component->IsAlive() && component->GetType().IsA(type)) return component.get();
  return nullptr;
}

Component* SceneObject::GetComponentInChildren(const TypeInfo& type, bool includeInactive) const {
  // An inactive object ends the search for its whole subtree, since nothing below it can be active
  // in the hierarchy.
  if (!includeInactive && !_activeInHierarchy) return nullptr;
  if (Component* own = GetComponent(type)) return own;
  for (Transform* child : _transform->GetChildren())
    if (Component* found = child->GetSceneObject()->GetComponentInChildren(type, includeInactive))
      return found;
  return nullptr;
}

// The untyped list and push callback let the header's template share this one walk for every T.
void SceneObject::CollectInChildren(const TypeInfo& type, bool includeInactive, void* out,
                                    void (*push)(void*, Component*)) const {
  if (!includeInactive && !_activeInHierarchy) return;
  for (const auto& component : _components)
    if (component->IsAlive() && component->GetType().IsA(type)) push(out, component.get());
  for (Transform* child : _transform->GetChildren())
    child->GetSceneObject()->CollectInChildren(type, includeInactive, out, push);
}

Component* SceneObject::GetComponentInParent(const TypeInfo& type) const {
  for (Transform* t = _transform; t; t = t->GetParent())
    if (Component* found = t->GetSceneObject()->GetComponent(type)) return found;
  return nullptr;
}

}  // namespace Engine
