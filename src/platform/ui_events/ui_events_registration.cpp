/*
 * Puts the pointer event components into the type registry, after the UI types they build on, then
 * gives EventTrigger two named actions that switch a target on or off. A target of the wrong kind
 * is passed over without an error.
 */
#include "platform/ui_events/ui_events_registration.h"

#include "platform/core/scene_object.h"
#include "platform/core/type_info.h"
#include "platform/ui/ui_registration.h"
#include "platform/ui_events/event_system.h"
#include "platform/ui_events/event_trigger.h"
#include "platform/ui_events/scroll_rect.h"

namespace Engine {
namespace {

// Takes a scene object or a component on one, so SetActive works with either.
SceneObject* ObjectOf(Object& target) {
  if (auto* object = dynamic_cast<SceneObject*>(&target)) return object;
  if (auto* component = dynamic_cast<Component*>(&target)) return component->GetSceneObject();
  return nullptr;
}

// The match is exact: "False" or "no" counts as true.
bool Truthy(const std::string& argument) { return argument != "false" && argument != "0"; }

}  // namespace

void RegisterPlatformUiEventsTypes() {
  RegisterPlatformUiTypes();
  TypeRegistry::Register<EventSystem>();
  TypeRegistry::Register<EventTrigger>();
  TypeRegistry::Register<ScrollRect>();
  EventTrigger::RegisterAction("SetActive",
                               [](Object& target, const std::string& argument, const PointerEventData&) {
                                 if (SceneObject* object = ObjectOf(target))
                                   object->SetActive(Truthy(argument));
                               });
  // Needs the behaviour itself as target; given a scene object, it does nothing.
  EventTrigger::RegisterAction("SetEnabled",
                               [](Object& target, const std::string& argument, const PointerEventData&) {
                                 if (auto* behaviour = dynamic_cast<Behaviour*>(&target))
                                   behaviour->SetEnabled(Truthy(argument));
                               });
}

}  // namespace Engine
