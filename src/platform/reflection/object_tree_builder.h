#pragma once
// Builds the objects of a parsed scene or template file.
//
// Order: every object and component is created first, inactive and without hooks (components in
// file order); then every field is assigned, so a reference may point at an object further down the
// file; only then are the roots activated (BuiltObjects::Activate), so creation and enable hooks run
// in file order with all references set. Children keep their own authored active flags throughout.

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/ref.h"
#include "platform/reflection/load_error.h"
#include "platform/reflection/object_tree.h"

namespace Engine {

class SceneObject;
class Object;
class Scene;
class Transform;
class TypeInfo;

struct ObjectTreeContext {
  // Roots are created under parent when set, else at the root of scene (the active scene when null).
  Scene* scene = nullptr;
  Transform* parent = nullptr;
  // The root object of the template file at address, for "template" entries; null with error set
  // when it cannot be loaded. Unset: template instances are errors.
  std::function<const SceneObject*(std::string_view address, std::string& error)> loadTemplate;
  // As ReadContext::loadAsset, for {"asset": ..} references.
  std::function<Object*(std::string_view address, const TypeInfo& target, std::string& error)> loadAsset;
};

struct BuiltObjects {
  std::vector<Ref<SceneObject>> roots;  // in file order; every root is inactive until Activate
  std::vector<bool> authoredActive;     // each root's authored active flag

  // Gives each root that is still alive its authored active flag, in file order; hooks run here.
  void Activate() const;
};

// Creates the described objects, inactive, with every field assigned. Entries that fail (an unknown
// component type, a template that does not load) are reported and skipped; the rest is built.
// Returns false when any error was reported.
bool BuildObjectTree(const ObjectTreeDesc& tree, const ObjectTreeContext& context, BuiltObjects& out,
                     std::vector<LoadError>& errors);

}  // namespace Engine
