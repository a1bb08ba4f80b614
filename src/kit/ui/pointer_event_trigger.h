#pragma once
// Turns the pointer events on a screen element into the kit's events and a small state read every
// frame (over, pressed, dragging, this frame's drag delta), plus a hold timer. Inside a scroll list
// it cooperates with the list: a press stops a moving list, and a drag that is clearly a scroll is
// handed to it, after which the element no longer counts as pressed and its click is dropped.
//
// Listeners see pointer ids normalized (NormalizePointerId), and PointerEventDataList keeps the
// latest record of each pointer by that id.

#include <array>
#include <cstdint>
#include <vector>

#include "platform/core/fields.h"
#include "platform/core/ref.h"
#include "platform/core/routine.h"
#include "platform/events/event.h"
#include "platform/math/vector2.h"
#include "platform/ui_events/event_trigger.h"
#include "platform/ui_events/pointer_event_data.h"
#include "platform/ui_events/scroll_rect.h"

namespace Tellwick::Kit::Core {

class PointerEventTrigger : public Engine::EventTrigger {
  ENGINE_OBJECT(PointerEventTrigger, "Tellwick.Kit.Core.PointerEventTrigger", Engine::EventTrigger)
 public:
  static constexpr int kPointerRecordCount = 16;
  // A list moving faster than this (units a second) is taken to be scrolling.
  static constexpr float kScrollingSpeed = 2.0f;

  using PointerEvent = Engine::Event<PointerEventTrigger*, const Engine::PointerEventData&>;

  float dragTimeThreshold = 0.125f;
  Engine::Event<PointerEventTrigger*> onEnable;
  PointerEvent onEnter;
  PointerEvent onExit;
  PointerEvent onDown;
  PointerEvent onUp;
  PointerEvent onClick;
  PointerEvent onBeginDrag;
  PointerEvent onEndDrag;
  PointerEvent onDrag;
  Engine::Event<PointerEventTrigger*, float> onHold;
  Engine::Event<PointerEventTrigger*> onHoldTimeReached;
  float holdTime = 3.0f;
  float minHoldTime = 0.0f;
  Engine::Vector2 totalDragDelta;
  Engine::Ref<Engine::ScrollRect> parentScrollRect;
  Engine::Ref<PointerEventTrigger> parentPointerEventTrigger;
  bool initialPress = false;
  bool parentDrag = false;
  float dragClickThreshold = 0.0f;
  Engine::Vector2 dragBeginPosition;
  Engine::Vector2 dragEndPosition;
  Engine::Vector2 pointerUpPosition;
  float upTime = 0.0f;
  float downTime = 0.0f;
  bool holdTimeReached = false;
  bool passThrough = false;
  std::int64_t lastDragFrame = -1;

  static void DeclareFields(Engine::Fields<PointerEventTrigger>& f) {
    f.Add("dragTimeThreshold", &PointerEventTrigger::dragTimeThreshold);
    f.Add("holdTime", &PointerEventTrigger::holdTime);
    f.Add("minHoldTime", &PointerEventTrigger::minHoldTime);
    f.Add("dragClickThreshold", &PointerEventTrigger::dragClickThreshold);
    f.Add("passThrough", &PointerEventTrigger::passThrough);
  }

  virtual bool IsOver() const { return _isOver; }
  virtual void IsOver(bool value) { _isOver = value; }
  virtual bool IsPress() const { return _isPress; }
  // True starts the hold count unless it runs already; false stops it and clears the hold.
  virtual void IsPress(bool value);
  virtual bool IsDrag() const { return _isDrag; }
  virtual void IsDrag(bool value) { _isDrag = value; }
  virtual float CurrentHoldTime() const { return _currentHoldTime; }
  virtual void CurrentHoldTime(float value) { _currentHoldTime = value; }

  // This frame's drag delta; zero in a frame without a drag event.
  Engine::Vector2 Drag() const { return _drag; }
  const std::array<Engine::PointerEventData, kPointerRecordCount>& PointerEventDataList() const {
    return _pointerEventDataList;
  }
  bool IsCountingHold() const;

  // Negative ids (the mouse buttons) move past the touch ids: -n becomes 9 + n.
  static std::int32_t NormalizePointerId(std::int32_t id) { return id < 0 ? 9 - id : id; }

  void OnCreate() override;
  void OnEnabled() override;
  void OnDisabled() override;
  void OnAfterFrame() override;

  void OnPointerEnter(Engine::PointerEventData& eventData) override;
  void OnPointerExit(Engine::PointerEventData& eventData) override;
  void OnPointerDown(Engine::PointerEventData& eventData) override;
  void OnPointerUp(Engine::PointerEventData& eventData) override;
  void OnPointerClick(Engine::PointerEventData& eventData) override;
  void OnBeginDrag(Engine::PointerEventData& eventData) override;
  void OnDrag(Engine::PointerEventData& eventData) override;
  void OnEndDrag(Engine::PointerEventData& eventData) override;
  // The wheel over an item scrolls the list the item sits in.
  void OnScroll(Engine::PointerEventData& eventData) override;

  virtual void OnClicked(const Engine::PointerEventData& eventData);
  virtual void OnHold(float time);
  virtual void OnHoldTimeReached();

 protected:
  virtual Engine::Routine _CountHoldTime();
  // The trigger's creation and enable steps, for subclasses that replace the hooks around them.
  void CreationStep();
  void EnableStep();

 private:
  void Record(Engine::PointerEventData& eventData);
  void HandOverDrag(Engine::PointerEventData& eventData);

  bool _isOver = false;
  bool _isPress = false;
  bool _isDrag = false;
  float _currentHoldTime = 0.0f;
  Engine::Vector2 _drag;
  Engine::RoutineHandle _holdRoutine;
  // The release clears holdTimeReached before its click arrives; this remembers a long press until
  // the next press, so the click that ends it is still dropped.
  bool _holdReachedInGesture = false;
  std::array<Engine::PointerEventData, kPointerRecordCount> _pointerEventDataList{};
};

}  // namespace Tellwick::Kit::Core
