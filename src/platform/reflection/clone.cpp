/*
 * Copies a tree of scene objects in two passes. CloneTree first creates the objects and
 * components, recording each original and its copy in a map, and then copies the reflected fields,
 * using the map to redirect references inside the tree. The new root stays inactive throughout;
 * Clone and CloneComponent place it and activate it last, while CloneInactive hands it back
 * inactive. The map lives for one call.
 */
#include "platform/reflection/clone.h"

#include <unordered_map>
#include <vector>

#include "platform/core/runtime.h"
#include "platform/core/scene_object.h"
#include "platform/core/transform.h"
#include "platform/log/log.h"

namespace Engine {
namespace {

// Original object or component -> its counterpart in the clone.
using CloneMap = std::unordered_map<const Object*, Object*>;

void CopyValue(void* destination, const void* source, const ValueType& type, const CloneMap& map) {
  switch (type.kind) {
    case ValueKind::Reference: {
      const auto* from = static_cast<const RefBase*>(source);
      // A null reference or one to something outside the tree has no map entry and falls through
      // to the plain copy, which keeps it as it was.
      if (Object* target = from->GetObject()) {
        if (auto it = map.find(target); it != map.end()) {
          static_cast<RefBase*>(destination)->SetObject(it->second);
          return;
        }
      }
      type.copy(destination, source);
      return;
    }
    case ValueKind::List: {
      auto* from = const_cast<void*>(source);  // listAt is only read through here
      std::size_t size = type.listSize(source);
      // Shrinking to zero first drops whatever the new component's constructor put into the list.
      type.listResize(destination, 0);
      type.listResize(destination, size);
      for (std::size_t i = 0; i < size; ++i)
        CopyValue(type.listAt(destination, i), type.listAt(from, i), *type.element, map);
      return;
    }
    case ValueKind::Struct:
      // Structs are walked field by field because a whole copy would leave nested references
      // pointing into the original tree.
      for (const FieldInfo& field : type.structFields()->fields)
        CopyValue(field.address(destination), field.address(const_cast<void*>(source)), *field.type, map);
      return;
    default:
      type.copy(destination, source);
      return;
  }
}

void CopyFields(const Component& from, Component& to, const CloneMap& map) {
  // Field addresses are computed from the Object base, so both pointers are converted to Object
  // before their type is dropped. The const_cast only satisfies the address call; the source is
  // not written.
  auto* source = static_cast<void*>(const_cast<Object*>(static_cast<const Object*>(&from)));
  auto* destination = static_cast<void*>(static_cast<Object*>(&to));
  from.GetType().ForEachField([&](const FieldInfo& field) {
    CopyValue(field.address(destination), field.address(source), *field.type, map);
  });
}

struct Node {
  const SceneObject* original;
  int parent;  // index into the node list; -1 for the root
};

// The original tree is listed before anything is created, so a clone placed inside its own original
// is never copied again.
void Collect(const SceneObject& object, int parent, std::vector<Node>& out) {
  // Taken before the push, so it is this node's own position, which its children store as their
  // parent. A root with children A and B, where A has a child C, lists as root 0, A 1, C 2, B 3,
  // with parents -1, 0, 1, 0.
  int index = static_cast<int>(out.size());
  out.push_back({&object, parent});
  for (const Transform* child : object.GetTransform()->GetChildren())
    if (child->GetSceneObject()->IsAlive()) Collect(*child->GetSceneObject(), index, out);
}

SceneObject* CloneTree(const SceneObject& original, Transform* parent, Scene* scene, std::string_view name,
                       CloneMap& map) {
  std::vector<Node> nodes;
  Collect(original, -1, nodes);
  std::vector<SceneObject*> clones(nodes.size(), nullptr);
  std::vector<std::pair<const Component*, Component*>> pairs;

  for (std::size_t i = 0; i < nodes.size(); ++i) {
    const SceneObject& source = *nodes[i].original;
    SceneObject* copy = nullptr;
    if (nodes[i].parent < 0) {
      copy = parent ? SceneObject::Create(name, parent) : SceneObject::Create(name, scene);
      // Still without behaviours, so this runs no hook; everything below now stays inactive.
      copy->SetActive(false);
    } else {
      // Parents come before their children in the node list, so the parent's clone already exists
      // here.
      copy = SceneObject::Create(source.GetName(),
                                 clones[static_cast<std::size_t>(nodes[i].parent)]->GetTransform());
      copy->SetActive(source.IsActiveSelf());
    }
    clones[i] = copy;
    copy->SetLayer(source.GetLayer());
    copy->SetTag(source.GetTag());
    const Transform* from = source.GetTransform();
    Transform* to = copy->GetTransform();
    to->SetLocalPositionAndRotation(from->GetLocalPosition(), from->GetLocalRotation());
    to->SetLocalScale(from->GetLocalScale());
    map[&source] = copy;
    map[from] = to;
    for (const auto& component : source.GetComponentList()) {
      // The transform came with the new object and its pose was copied above; adding it again
      // would give the object a second one.
      if (!component->IsAlive() || component.get() == from) continue;
      const TypeInfo& type = component->GetType();
      if (type.IsAbstract()) {
        Log::Error("Can't clone a {0} on '{1}': the type can't be created.", type.FullName(),
                   source.GetName());
        continue;
      }
      Component* added = copy->AddComponent(type);
      // A component that could not be added gets no map entry, so references to it keep pointing
      // at the original.
      if (!added) continue;
      if (type.IsA(Behaviour::StaticType()))
        static_cast<Behaviour*>(added)->SetEnabled(
            static_cast<const Behaviour*>(component.get())->IsEnabled());
      map[component.get()] = added;
      pairs.emplace_back(component.get(), added);
    }
  }
  // This waits until every node is done because a component on the first object may refer to one
  // on the last.
  for (auto& [from, to] : pairs) CopyFields(*from, *to, map);
  return clones.front();
}

// A destroyed parent counts as no parent, which sends the clone to the root of the scene.
Transform* PlacementParent(Transform* parent) { return parent && parent->IsAlive() ? parent : nullptr; }

}  // namespace

SceneObject* CloneInactive(const SceneObject& original, Transform* parent, Scene* scene,
                           std::string_view name) {
  // Returns null without logging, unlike Clone.
  if (!original.IsAlive()) return nullptr;
  CloneMap map;
  return CloneTree(original, PlacementParent(parent), scene, name, map);
}

SceneObject* Clone(const SceneObject* original, Transform* parent, bool worldPositionStays) {
  if (!IsAlive(original)) {
    Log::Error("The object to instantiate is missing or destroyed.");
    return nullptr;
  }
  parent = PlacementParent(parent);
  CloneMap map;
  const Transform* from = original->GetTransform();
  SceneObject* clone = nullptr;
  if (!parent || worldPositionStays) {
    clone = CloneTree(*original, nullptr, nullptr, original->GetName() + "(Clone)", map);
    // The clone takes the world pose at the scene root first; SetParent is then told to keep it.
    clone->GetTransform()->SetPositionAndRotation(from->GetPosition(), from->GetRotation());
    if (parent) clone->GetTransform()->SetParent(parent, true);
  } else {
    clone = CloneTree(*original, parent, nullptr, original->GetName() + "(Clone)", map);
  }
  // Activation comes after placement, so hooks see the final parent and pose.
  clone->SetActive(original->IsActiveSelf());
  return clone;
}

SceneObject* Clone(const SceneObject* original, Vector3 position, Quaternion rotation, Transform* parent) {
  if (!IsAlive(original)) {
    Log::Error("The object to instantiate is missing or destroyed.");
    return nullptr;
  }
  CloneMap map;
  SceneObject* clone =
      CloneTree(*original, PlacementParent(parent), nullptr, original->GetName() + "(Clone)", map);
  clone->GetTransform()->SetPositionAndRotation(position, rotation);
  clone->SetActive(original->IsActiveSelf());
  return clone;
}

Component* CloneComponent(const Component* original, Transform* parent) {
  if (!IsAlive(original) || !IsAlive(original->GetSceneObject())) {
    Log::Error("The component to instantiate is missing or destroyed.");
    return nullptr;
  }
  const SceneObject* object = original->GetSceneObject();
  parent = PlacementParent(parent);
  CloneMap map;
  SceneObject* clone = CloneTree(*object, parent, nullptr, object->GetName() + "(Clone)", map);
  if (!parent) {
    const Transform* from = object->GetTransform();
    clone->GetTransform()->SetPositionAndRotation(from->GetPosition(), from->GetRotation());
  }
  // The counterpart is looked up before activation and held in a Ref, because the hooks that
  // activation runs may destroy it. It is null when the component could not be recreated.
  auto it = map.find(original);
  Ref<Component> result(it != map.end() ? static_cast<Component*>(it->second) : nullptr);
  clone->SetActive(object->IsActiveSelf());
  return result.Get();
}

}  // namespace Engine
