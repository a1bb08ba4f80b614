#pragma once
// Finding and calling the handlers of one event kind on scene objects.

#include "platform/core/component.h"
#include "platform/core/scene_object.h"
#include "platform/core/transform.h"

namespace Engine {

class EventDispatch {
 public:
  // Whether the component can receive events now (enabled, on an active object).
  static bool Receives(const Component& component) {
    if (!component.IsAlive() || !component.GetSceneObject()->IsActiveInHierarchy()) return false;
    return !component.GetType().IsA(Behaviour::StaticType()) ||
           static_cast<const Behaviour&>(component).IsEnabled();
  }

  template <class Handler>
  static bool Has(const SceneObject& object) {
    for (const auto& component : object.GetComponentList())
      if (dynamic_cast<Handler*>(component.get()) != nullptr && Receives(*component)) return true;
    return false;
  }

  // The object itself or the nearest object above it with a handler; null if none.
  template <class Handler>
  static SceneObject* FindAbove(SceneObject* object) {
    for (; object != nullptr; object = Parent(object))
      if (Has<Handler>(*object)) return object;
    return nullptr;
  }

  // Calls every handler on the object; false when it has none. Handlers may change the object's
  // components, so the list is re-read by index.
  template <class Handler, class Call>
  static bool Execute(SceneObject* object, Call&& call) {
    if (object == nullptr) return false;
    bool any = false;
    const auto& components = object->GetComponentList();
    for (std::size_t i = 0; i < components.size(); ++i) {
      Component* component = components[i].get();
      auto* handler = dynamic_cast<Handler*>(component);
      if (handler == nullptr || !Receives(*component)) continue;
      any = true;
      call(*handler);
    }
    return any;
  }

  // Execute on FindAbove(object); returns the object that handled it.
  template <class Handler, class Call>
  static SceneObject* ExecuteAbove(SceneObject* object, Call&& call) {
    SceneObject* target = FindAbove<Handler>(object);
    if (target != nullptr) Execute<Handler>(target, call);
    return target;
  }

  static SceneObject* Parent(const SceneObject* object) {
    Transform* parent = object->GetTransform()->GetParent();
    return parent != nullptr ? parent->GetSceneObject() : nullptr;
  }
};

}  // namespace Engine
