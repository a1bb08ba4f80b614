#pragma once
// A component that receives every pointer event on its object and passes each on to what was
// configured for that kind of event: actions authored in data (a named action on a target object,
// with a text argument) and listeners added in code. Derived components override the handler
// methods, and call RunCallbacks(type, eventData) where they want the configured ones to run.
//
// Actions are found by name in a table filled at registration ("SetActive" and "SetEnabled" are
// built in); an unknown action name logs a warning once per trigger and does nothing.

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/component.h"
#include "platform/core/fields.h"
#include "platform/core/ref.h"
#include "platform/events/event.h"
#include "platform/ui_events/pointer_handlers.h"

namespace Engine {

enum class EventTriggerType {
  PointerEnter = 0,
  PointerExit = 1,
  PointerDown = 2,
  PointerUp = 3,
  PointerClick = 4,
  InitializePotentialDrag = 5,
  BeginDrag = 6,
  Drag = 7,
  EndDrag = 8,
  Scroll = 9
};
inline constexpr int kEventTriggerTypeCount = 10;

struct PointerAction {
  Ref<Object> target;
  std::string action;
  std::string argument;

  static void DeclareFields(Fields<PointerAction>& f) {
    f.Add("target", &PointerAction::target);
    f.Add("action", &PointerAction::action);
    f.Add("argument", &PointerAction::argument);
  }
};

struct EventTriggerEntry {
  EventTriggerType eventID = EventTriggerType::PointerClick;
  std::vector<PointerAction> actions;

  static void DeclareFields(Fields<EventTriggerEntry>& f) {
    f.Add("eventID", &EventTriggerEntry::eventID);
    f.Add("actions", &EventTriggerEntry::actions);
  }
};

class EventTrigger : public Behaviour,
                     public PointerEnterHandler,
                     public PointerExitHandler,
                     public PointerDownHandler,
                     public PointerUpHandler,
                     public PointerClickHandler,
                     public InitializePotentialDragHandler,
                     public BeginDragHandler,
                     public DragHandler,
                     public EndDragHandler,
                     public ScrollHandler {
  ENGINE_OBJECT(EventTrigger, "Engine.EventTrigger", Behaviour)
 public:
  using Action = void (*)(Object& target, const std::string& argument, const PointerEventData& eventData);
  // Adds or replaces a named action for authored entries.
  static void RegisterAction(std::string_view name, Action action);

  std::vector<EventTriggerEntry> triggers;

  static void DeclareFields(Fields<EventTrigger>& f) { f.Add("triggers", &EventTrigger::triggers); }

  // Code listeners of one event kind; they run with the authored actions.
  Event<const PointerEventData&>& Listeners(EventTriggerType type) {
    return _listeners[static_cast<int>(type)];
  }

  void OnPointerEnter(PointerEventData& eventData) override;
  void OnPointerExit(PointerEventData& eventData) override;
  void OnPointerDown(PointerEventData& eventData) override;
  void OnPointerUp(PointerEventData& eventData) override;
  void OnPointerClick(PointerEventData& eventData) override;
  void OnInitializePotentialDrag(PointerEventData& eventData) override;
  void OnBeginDrag(PointerEventData& eventData) override;
  void OnDrag(PointerEventData& eventData) override;
  void OnEndDrag(PointerEventData& eventData) override;
  void OnScroll(PointerEventData& eventData) override;

 protected:
  // Runs the authored actions, then the listeners, configured for this event kind.
  void RunCallbacks(EventTriggerType type, const PointerEventData& eventData);

 private:
  std::array<Event<const PointerEventData&>, kEventTriggerTypeCount> _listeners;
  std::vector<std::string> _warnedActions;
};

}  // namespace Engine

ENGINE_ENUM(Engine::EventTriggerType, {"PointerEnter", 0}, {"PointerExit", 1}, {"PointerDown", 2},
            {"PointerUp", 3}, {"PointerClick", 4}, {"InitializePotentialDrag", 5}, {"BeginDrag", 6},
            {"Drag", 7}, {"EndDrag", 8}, {"Scroll", 9})
