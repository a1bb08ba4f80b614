/*
 * The pointer handler methods all funnel into RunCallbacks, which runs the authored actions
 * matching the event kind and then raises that kind's code listeners. Action names are resolved in
 * one table shared by all triggers, filled through RegisterAction.
 */
#include "platform/ui_events/event_trigger.h"

#include <algorithm>
#include <utility>

#include "platform/core/scene_object.h"
#include "platform/log/log.h"

namespace Engine {
namespace {

struct NamedAction {
  std::string name;
  EventTrigger::Action action;
};

// Built on the first call, so registration from another file's static initialiser works whatever
// the initialisation order.
std::vector<NamedAction>& Actions() {
  static std::vector<NamedAction> actions;
  return actions;
}

}  // namespace

// Names stay unique in the table: registering one again replaces its function for every trigger.
void EventTrigger::RegisterAction(std::string_view name, Action action) {
  for (NamedAction& entry : Actions()) {
    if (entry.name == name) {
      entry.action = action;
      return;
    }
  }
  Actions().push_back({std::string(name), action});
}

void EventTrigger::RunCallbacks(EventTriggerType type, const PointerEventData& eventData) {
  for (const EventTriggerEntry& entry : triggers) {
    if (entry.eventID != type) continue;
    for (const PointerAction& configured : entry.actions) {
      Object* target = configured.target.Get();
      // An entry without a target is skipped before its name is looked up, so it never logs.
      if (target == nullptr) continue;
      Action action = nullptr;
      // Resolved at each event, so an action registered after the trigger was set up is still
      // found.
      for (const NamedAction& named : Actions())
        if (named.name == configured.action) action = named.action;
      if (action == nullptr) {
        // Remembering the name keeps a repeating event such as drag from logging every time.
        if (std::find(_warnedActions.begin(), _warnedActions.end(), configured.action) ==
            _warnedActions.end()) {
          _warnedActions.push_back(configured.action);
          Log::Warning(this, "Unknown pointer action \"{0}\" on {1}; it does nothing", configured.action,
                       GetName());
        }
        continue;
      }
      action(*target, configured.argument, eventData);
    }
  }
  // The enum value is the array index, so the kinds must stay numbered from 0 without gaps and
  // match kEventTriggerTypeCount.
  _listeners[static_cast<int>(type)].Raise(eventData);
}

void EventTrigger::OnPointerEnter(PointerEventData& eventData) {
  RunCallbacks(EventTriggerType::PointerEnter, eventData);
}
void EventTrigger::OnPointerExit(PointerEventData& eventData) {
  RunCallbacks(EventTriggerType::PointerExit, eventData);
}
void EventTrigger::OnPointerDown(PointerEventData& eventData) {
  RunCallbacks(EventTriggerType::PointerDown, eventData);
}
void EventTrigger::OnPointerUp(PointerEventData& eventData) {
  RunCallbacks(EventTriggerType::PointerUp, eventData);
}
void EventTrigger::OnPointerClick(PointerEventData& eventData) {
  RunCallbacks(EventTriggerType::PointerClick, eventData);
}
void EventTrigger::OnInitializePotentialDrag(PointerEventData& eventData) {
  RunCallbacks(EventTriggerType::InitializePotentialDrag, eventData);
}
void EventTrigger::OnBeginDrag(PointerEventData& eventData) {
  RunCallbacks(EventTriggerType::BeginDrag, eventData);
}
void EventTrigger::OnDrag(PointerEventData& eventData) { RunCallbacks(EventTriggerType::Drag, eventData); }
void EventTrigger::OnEndDrag(PointerEventData& eventData) {
  RunCallbacks(EventTriggerType::EndDrag, eventData);
}
void EventTrigger::OnScroll(PointerEventData& eventData) {
  RunCallbacks(EventTriggerType::Scroll, eventData);
}

}  // namespace Engine
