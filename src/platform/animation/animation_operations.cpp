/*
 * Keeps one table, shared by the whole process, from a behaviour type and operation name to a
 * function, and calls the matches on an object. Each entry holds an erased function pointer with
 * the Call that casts it back, so Add replaces the two together.
 */
#include "platform/animation/animation_operations.h"

#include "platform/core/component.h"
#include "platform/core/scene_object.h"

namespace Engine {

std::vector<AnimationOperations::Entry>& AnimationOperations::Entries() {
  static std::vector<Entry> entries;
  return entries;
}

void AnimationOperations::Add(const TypeInfo& type, std::string name, void* function, Call call) {
  // Registering the same type and name again replaces the function instead of adding a second
  // call.
  for (Entry& e : Entries())
    if (e.type == &type && e.name == name) {
      e.function = function;
      e.call = call;
      return;
    }
  Entries().push_back({&type, std::move(name), function, call});
}

void AnimationOperations::Clear() { Entries().clear(); }

int AnimationOperations::Invoke(SceneObject& object, std::string_view operation) {
  int calls = 0;
  // Index loops: an operation may add components to the object.
  const auto& components = object.GetComponentList();
  for (std::size_t i = 0; i < components.size(); ++i) {
    auto* behaviour = dynamic_cast<Behaviour*>(components[i].get());
    if (!behaviour || !behaviour->IsActiveAndEnabled()) continue;
    // Entries for a base and a derived type both match a derived behaviour, which then gets two
    // calls.
    for (const Entry& e : Entries()) {
      if (e.name != operation || !behaviour->GetType().IsA(*e.type)) continue;
      e.call(*behaviour, e.function);
      ++calls;
    }
  }
  return calls;
}

}  // namespace Engine
