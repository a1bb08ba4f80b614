#pragma once
// Turns the pointers fed each frame into pointer events on UI objects. Once a frame, in the input
// phase, each pointer is raycast against the canvases (topmost raycast-target graphic, through
// sort order, canvas groups and masks), then:
//   enter / exit  when the object under it changes (every object between the old and the new one
//                 and their common ancestor gets exit or enter);
//   down          at the press, to the nearest down handler (else the press goes to the nearest
//                 click handler), then initialize-potential-drag to the nearest drag handler;
//   begin drag    once the pointer has moved the drag threshold from where it went down (pixels
//                 at the reference density, scaled by the screen's density); drag every frame it
//                 moves after that, with the delta since the last event;
//   up, click     at the release: up to the pressed object, click when it is still the click
//                 handler under the pointer, then end drag;
//   scroll        when the wheel moved, to the nearest scroll handler under the pointer.
// Up to kMaxPointers pointers are tracked at once, each with its own record. The last enabled
// event system is the current one; only it takes pointers. Canvas groups that block raycasts hide
// their subtree; a group's interactable flag is for the receiving components to read
// (CanvasGroup::StateAt), events are delivered regardless.

#include <array>
#include <cstdint>
#include <memory>

#include "platform/core/component.h"
#include "platform/core/fields.h"
#include "platform/ui_events/pointer_event_data.h"
#include "platform/ui_events/pointer_input.h"

namespace Engine {

class EventSystem final : public Behaviour {
  ENGINE_OBJECT(EventSystem, "Engine.EventSystem", Behaviour)
 public:
  static constexpr int kMaxPointers = 16;
  // Runs first among the input systems, so behaviours see this frame's events in their OnFrame.
  static constexpr int kInputOrder = -100;

  // Pixels at the reference density.
  std::int32_t dragThreshold = 10;

  static void DeclareFields(Fields<EventSystem>& f) { f.Add("dragThreshold", &EventSystem::dragThreshold); }

  EventSystem();
  ~EventSystem() override;

  // The current event system, null when none is enabled.
  static EventSystem* Current();

  void OnEnabled() override;
  void OnDisabled() override;

  // Queues a pointer for this frame's processing; a pointer fed twice keeps the later state. Beyond
  // kMaxPointers pointers at once the extra ones are dropped with a warning.
  void FeedPointer(const PointerInput& pointer);
  // Feeds the current event system; false when none is enabled. Every source of pointers goes
  // through here: the window, the bot, a replay.
  static bool Feed(const PointerInput& pointer);
  // Processes the queued pointers now (the input phase calls it once a frame).
  void Process();

  float DragThresholdPixels() const;
  // The record of a tracked pointer, null when that pointer is not down or hovering.
  const PointerEventData* Pointer(std::int32_t id) const;
  // Whether the pointer is over a raycast-target graphic.
  bool IsPointerOverUi(std::int32_t id) const;

 private:
  struct Record {
    bool active = false;
    bool pressed = false;
    bool fed = false;
    PointerEventData data;
  };
  class InputStep;

  Record* FindRecord(std::int32_t id);
  Record* OpenRecord(std::int32_t id, Vector2 position);
  void Update(Record& record, const PointerInput& input);
  void Press(Record& record, SceneObject* target);
  void Release(Record& record, SceneObject* target);
  void Hover(Record& record, SceneObject* target);
  void Drag(Record& record);

  std::array<Record, kMaxPointers> _records;
  std::array<PointerInput, kMaxPointers> _queue;
  int _queued = 0;
  bool _warnedFull = false;
  std::unique_ptr<InputStep> _inputStep;
};

}  // namespace Engine
