/*
 * Builds a parsed tree in two passes. Create makes the objects depth first, from a template clone
 * or from scratch, matches or adds their components, and queues field data without reading it.
 * Once every root exists, AssignFields works through that queue, looking paths up among the new
 * roots. BuildObjectTree runs both passes and hands back inactive roots with their authored flags,
 * which the caller applies through Activate. Problems go to the shared error list and building
 * carries on.
 */
#include "platform/reflection/object_tree_builder.h"

#include <map>

#include "platform/core/runtime.h"
#include "platform/core/scene_object.h"
#include "platform/core/transform.h"
#include "platform/core/type_info.h"
#include "platform/reflection/clone.h"

namespace Engine {
namespace {

// Field data waiting for the second pass. The Ref lets a component that has died in the meantime
// be skipped; desc points into the parsed tree, which must stay in place until AssignFields is
// done.
struct PendingFields {
  Ref<Component> component;
  const ComponentDesc* desc;
};

class Builder {
 public:
  Builder(const ObjectTreeDesc& tree, const ObjectTreeContext& context, std::vector<LoadError>& errors)
      : _tree(tree), _context(context), _errors(errors) {}

  // Creates the object and everything below it; a root is left inactive and its authored flag returned.
  SceneObject* Create(const ObjectDesc& desc, Transform* parent, bool& authoredActive);
  void AssignFields(const BuiltObjects& built);

 private:
  void Error(const std::string& path, std::string message) {
    _errors.push_back({LoadError::Severity::Error, _tree.file, path, std::move(message)});
  }
  // The clone of the template, inactive; templateActive receives the template root's own flag.
  SceneObject* CreateFromTemplate(const ObjectDesc& desc, Transform* parent, bool& templateActive);
  void AddComponents(const ObjectDesc& desc, SceneObject& object, bool fromTemplate);

  const ObjectTreeDesc& _tree;
  const ObjectTreeContext& _context;
  std::vector<LoadError>& _errors;
  std::vector<PendingFields> _pending;
};

// Returns null after reporting an error, which tells Create to make a plain object instead.
SceneObject* Builder::CreateFromTemplate(const ObjectDesc& desc, Transform* parent, bool& templateActive) {
  const std::string& address = *desc.templateAddress;
  std::string path = desc.jsonPath + ".template";
  if (!_context.loadTemplate) {
    Error(path, "a template instance needs an asset store, found '" + address + "'");
    return nullptr;
  }
  std::string error;
  const SceneObject* root = _context.loadTemplate(address, error);
  if (!IsAlive(root)) {
    Error(path, "expected a loadable template at '" + address + "'" + (error.empty() ? "" : ": " + error));
    return nullptr;
  }
  // Read from the template itself, because the clone is inactive and no longer shows the flag.
  templateActive = root->IsActiveSelf();
  SceneObject* object =
      CloneInactive(*root, parent, parent ? nullptr : _context.scene,
                    desc.name ? std::string_view(*desc.name) : std::string_view(root->GetName()));
  return object;
}

// The object's own active flag is handed back, not applied: BuildObjectTree stores it for a root,
// and the recursive call below applies it for a child.
SceneObject* Builder::Create(const ObjectDesc& desc, Transform* parent, bool& authoredActive) {
  SceneObject* object = nullptr;
  bool fromTemplate = false;
  authoredActive = desc.active.value_or(true);
  if (desc.templateAddress) {
    // A template that does not load still leaves a plain object, so references to it and its
    // listed children keep their places.
    bool templateActive = true;
    object = CreateFromTemplate(desc, parent, templateActive);
    if (object) {
      fromTemplate = true;
      // The template root's authored flag holds unless the instance overrides it.
      authoredActive = desc.active.value_or(templateActive);
    }
  }
  if (!object) {
    std::string_view name = desc.name ? std::string_view(*desc.name) : std::string_view("SceneObject");
    object = parent ? SceneObject::Create(name, parent) : SceneObject::Create(name, _context.scene);
    object->SetActive(false);  // no behaviour yet, so no hook runs
  }
  // Each of these is set only if the file lists it; otherwise the template's value or the new
  // object's default stays.
  if (desc.layer) object->SetLayer(*desc.layer);
  if (desc.tag) object->SetTag(*desc.tag);
  Transform* transform = object->GetTransform();
  if (desc.position) transform->SetLocalPosition(*desc.position);
  if (desc.rotation) transform->SetLocalRotation(*desc.rotation);
  if (desc.scale) transform->SetLocalScale(*desc.scale);

  AddComponents(desc, *object, fromTemplate);
  // A child's flag can be set at once because the root above it is still inactive.
  for (const ObjectDesc& child : desc.children) {
    bool childActive = true;
    if (SceneObject* created = Create(child, transform, childActive)) created->SetActive(childActive);
  }
  return object;
}

void Builder::AddComponents(const ObjectDesc& desc, SceneObject& object, bool fromTemplate) {
  // The n-th listed component of a type overrides the n-th such component the template brought.
  std::vector<Component*> inherited;
  // Taken before any component is added, so later entries are matched only against what the
  // template brought.
  if (fromTemplate)
    for (const auto& component : object.GetComponentList())
      if (component.get() != object.GetTransform()) inherited.push_back(component.get());
  std::map<const TypeInfo*, std::size_t> used;

  for (const ComponentDesc& entry : desc.components) {
    const TypeInfo* type = TypeRegistry::Find(entry.type);
    if (!type) {
      Error(entry.jsonPath + ".type",
            "expected a registered component type, found unknown type '" + entry.type + "'");
      continue;
    }
    if (!type->IsA(Component::StaticType())) {
      Error(entry.jsonPath + ".type", "expected a component type, '" + entry.type + "' is not one");
      continue;
    }
    Component* component = nullptr;
    if (type->IsA(Transform::StaticType())) {
      // The object already has its transform, so listing one only supplies fields for it.
      component = object.GetTransform();
    } else {
      // Counts earlier entries of the same type. If the template brought A and B of one type and
      // the file lists three, skip 0 takes A, skip 1 passes A and takes B, and skip 2 finds
      // nothing left, so a new component is added.
      std::size_t skip = used[type]++;
      for (Component* candidate : inherited) {
        // Types must be identical; a derived type does not count as a match.
        if (&candidate->GetType() != type) continue;
        if (skip == 0) {
          component = candidate;
          break;
        }
        --skip;
      }
      if (!component) {
        if (type->IsAbstract()) {
          Error(entry.jsonPath + ".type",
                "expected a component type that can be created, '" + entry.type + "' is abstract");
          continue;
        }
        component = object.AddComponent(*type);
        if (!component) {
          Error(entry.jsonPath, "the " + type->FullName() + " could not be added");
          continue;
        }
      }
    }
    if (entry.enabled && component->GetType().IsA(Behaviour::StaticType()))
      static_cast<Behaviour*>(component)->SetEnabled(*entry.enabled);
    if (entry.fields) _pending.push_back({Ref<Component>(component), &entry});
  }
}

void Builder::AssignFields(const BuiltObjects& built) {
  ReadContext context;
  context.file = _tree.file;
  context.loadAsset = _context.loadAsset;
  // Splits at the first slash: "Game/Car/Wheel" looks for a root named Game, then for "Car/Wheel"
  // below it. If that root lacks the rest, the search goes on, so a later root with the same name
  // can still match.
  context.findObject = [&built](std::string_view path) -> SceneObject* {
    auto slash = path.find('/');
    std::string_view first = path.substr(0, slash);
    for (const auto& root : built.roots) {
      SceneObject* object = root.Get();
      if (!object || object->GetName() != first) continue;
      if (slash == std::string_view::npos) return object;
      Transform* found = object->GetTransform()->Find(path.substr(slash + 1));
      if (found) return found->GetSceneObject();
    }
    return nullptr;
  };
  // Runs in the order of queuing: an object's components come before those of its children.
  for (const PendingFields& pending : _pending)
    if (Component* component = pending.component.Get()) pending.desc->fields(*component, context, _errors);
}

}  // namespace

void BuiltObjects::Activate() const {
  // One batch, so execution order holds across every root of the file.
  Runtime::ActivationBatch batch;
  // The two lists run in parallel: roots[i] takes authoredActive[i], so they must stay the same
  // length and in the same order.
  for (std::size_t i = 0; i < roots.size(); ++i)
    if (SceneObject* root = roots[i].Get()) root->SetActive(authoredActive[i]);
}

bool BuildObjectTree(const ObjectTreeDesc& tree, const ObjectTreeContext& context, BuiltObjects& out,
                     std::vector<LoadError>& errors) {
  // The list may already hold errors from earlier work; noting its size keeps them out of this
  // call's result.
  std::size_t first = errors.size();
  out.roots.clear();
  out.authoredActive.clear();
  // A dead parent counts as none, so the roots then go to context.scene.
  Transform* parent = context.parent && context.parent->IsAlive() ? context.parent : nullptr;
  Builder builder(tree, context, errors);
  for (const ObjectDesc& desc : tree.objects) {
    bool active = true;
    SceneObject* root = builder.Create(desc, parent, active);
    out.roots.emplace_back(root);
    out.authoredActive.push_back(active);
  }
  builder.AssignFields(out);
  return !HasErrors(errors, first);
}

}  // namespace Engine
