/*
 * Takes each pointer event, works on a copy, updates the press, over and drag state, records the
 * pointer and then raises the matching event. Drags also go to the enclosing scroll list and the
 * parent trigger. parentDrag is the switch between the two uses of a drag: once the list is really
 * scrolling, it cancels the press and blocks the click until the next press. IsPress starts and
 * stops the hold routine, so every press change has to go through it.
 */
#include "kit/ui/pointer_event_trigger.h"

#include "platform/core/runtime.h"
#include "platform/core/scene_object.h"
#include "platform/core/time.h"
#include "platform/core/transform.h"
#include "platform/log/log.h"

namespace Tellwick::Kit::Core {

namespace {

// One clock for press times, hold lengths and the drag time threshold, so they can be subtracted
// from each other.
float Now() { return Engine::Time::GameTime(); }

}  // namespace

void PointerEventTrigger::IsPress(bool value) {
  _isPress = value;
  if (value) {
    // A gesture can set the press to true repeatedly, on the down, at the drag's begin and on
    // handed-over drags. A running count is left alone, or the hold would restart each time. On an
    // object inactive in the hierarchy only the flag changes.
    if (!IsCountingHold() && GetSceneObject() != nullptr && GetSceneObject()->IsActiveInHierarchy())
      _holdRoutine = StartRoutine(_CountHoldTime());
    return;
  }
  if (!_holdRoutine.IsNull()) StopRoutine(_holdRoutine);
  _holdRoutine = {};
  CurrentHoldTime(0.0f);
  holdTimeReached = false;
}

bool PointerEventTrigger::IsCountingHold() const {
  // A handle stays set after its routine has ended by itself, so the scheduler is asked as well.
  return !_holdRoutine.IsNull() && Engine::Runtime::Current().Routines().IsRunning(_holdRoutine);
}

void PointerEventTrigger::CreationStep() {
  _pointerEventDataList.fill(Engine::PointerEventData{});
  parentScrollRect = GetSceneObject()->GetComponentInParent<Engine::ScrollRect>();
  parentPointerEventTrigger = nullptr;
  // Searching from the parent's object keeps this trigger from being found as its own parent.
  if (Engine::Transform* parent = GetTransform()->GetParent())
    parentPointerEventTrigger = parent->GetSceneObject()->GetComponentInParent<PointerEventTrigger>();
}

void PointerEventTrigger::EnableStep() {
  parentDrag = false;
  IsPress(false);
  CurrentHoldTime(0.0f);
  // Raised last, so listeners find the press and hold already cleared.
  onEnable.Raise(this);
}

void PointerEventTrigger::OnCreate() {
  Super::OnCreate();
  CreationStep();
}

void PointerEventTrigger::OnEnabled() {
  Super::OnEnabled();
  EnableStep();
}

void PointerEventTrigger::OnDisabled() {
  Super::OnDisabled();
  parentDrag = false;
  IsPress(false);
  CurrentHoldTime(0.0f);
}

void PointerEventTrigger::OnAfterFrame() {
  Super::OnAfterFrame();
  // OnDrag stamps the frame, so a delta set in frame 120 survives the check at 120 and is cleared
  // at 121.
  if (lastDragFrame < Engine::Time::FrameCount()) _drag = Engine::Vector2::Zero;
}

// Normalizes a copy: the record handed in is the event system's own, which tracks the pointer by its
// original id.
void PointerEventTrigger::Record(Engine::PointerEventData& eventData) {
  // The mouse id -1 becomes 10 and takes slot 10 of 16. Normalizing again changes nothing, as the
  // result is not negative, so a parent may receive an already normalized record.
  eventData.pointerId = NormalizePointerId(eventData.pointerId);
  // Ids past the table (more pointers than a screen reports) still reach listeners, unrecorded.
  if (eventData.pointerId >= 0 && eventData.pointerId < kPointerRecordCount)
    _pointerEventDataList[static_cast<std::size_t>(eventData.pointerId)] = eventData;
}

void PointerEventTrigger::OnPointerEnter(Engine::PointerEventData& received) {
  Engine::PointerEventData eventData = received;
  // initialPress lasts from down to up, so a pointer that slid off while held and comes back
  // presses again, with a new hold count because the exit stopped the old one.
  IsPress(initialPress);
  IsOver(true);
  Record(eventData);
  onEnter.Raise(this, eventData);
  Engine::Log::Info("Pointer Enter: {0}", GetSceneObject()->GetName());
}

void PointerEventTrigger::OnPointerExit(Engine::PointerEventData& received) {
  Engine::PointerEventData eventData = received;
  IsPress(false);
  IsOver(false);
  Record(eventData);
  onExit.Raise(this, eventData);
  Engine::Log::Info("Pointer Exit: {0}", GetSceneObject()->GetName());
}

void PointerEventTrigger::OnPointerDown(Engine::PointerEventData& received) {
  Engine::PointerEventData eventData = received;
  Engine::Log::Info("Pointer Down: {0}", GetSceneObject()->GetName());
  // Touching a list that is still gliding stops it.
  if (Engine::ScrollRect* list = parentScrollRect.Get();
      list != nullptr && list->Velocity().Magnitude() > kScrollingSpeed)
    list->SetVelocity(Engine::Vector2::Zero);
  parentDrag = false;
  _holdReachedInGesture = false;
  Record(eventData);
  if (passThrough)
    if (PointerEventTrigger* parent = parentPointerEventTrigger.Get()) parent->OnPointerDown(eventData);
  downTime = Now();
  initialPress = true;
  IsPress(!parentDrag);
  onDown.Raise(this, eventData);
}

void PointerEventTrigger::OnPointerUp(Engine::PointerEventData& received) {
  Engine::PointerEventData eventData = received;
  initialPress = false;
  IsPress(false);
  upTime = Now();
  pointerUpPosition = eventData.position;
  Record(eventData);
  // Measured from the press, while OnDrag measures from where the drag began: pressed at x 100,
  // drag begun at 110, released at 150, the last drag at 150 gives 40 and the release 50.
  totalDragDelta = eventData.position - eventData.pressPosition;
  Engine::Log::Info("Pointer Up: {0}", GetSceneObject()->GetName());
  onUp.Raise(this, eventData);
}

void PointerEventTrigger::OnPointerClick(Engine::PointerEventData& received) {
  Engine::PointerEventData eventData = received;
  Record(eventData);
  IsDrag(eventData.dragging);
  // A click counts only with the pointer still over the element and the gesture not taken by the
  // list.
  if (!IsOver() || (parentScrollRect && parentDrag)) return;
  OnClicked(eventData);
}

void PointerEventTrigger::OnBeginDrag(Engine::PointerEventData& received) {
  Engine::PointerEventData eventData = received;
  IsDrag(true);
  dragBeginPosition = eventData.position;
  if (Engine::ScrollRect* list = parentScrollRect.Get()) {
    // The list learns of the drag at once, although HandOverDrag may hold back its drag events
    // until a threshold is passed.
    list->OnBeginDrag(eventData);
    IsPress(!parentDrag);
  }
  if (PointerEventTrigger* parent = parentPointerEventTrigger.Get()) parent->OnBeginDrag(eventData);
  Record(eventData);
  onBeginDrag.Raise(this, eventData);
  RunCallbacks(Engine::EventTriggerType::BeginDrag, eventData);
  Engine::Log::Info("Begin Drag: {0}", GetSceneObject()->GetName());
}

void PointerEventTrigger::OnDrag(Engine::PointerEventData& received) {
  Engine::PointerEventData eventData = received;
  lastDragFrame = Engine::Time::FrameCount();
  _drag = eventData.delta;
  IsDrag(eventData.dragging);
  dragEndPosition = eventData.position;
  totalDragDelta = eventData.position - dragBeginPosition;
  Record(eventData);
  // Needs totalDragDelta from above, and runs before the callbacks so that they see the press
  // state it decides.
  HandOverDrag(eventData);
  if (PointerEventTrigger* parent = parentPointerEventTrigger.Get()) parent->OnDrag(eventData);
  RunCallbacks(Engine::EventTriggerType::Drag, eventData);
  onDrag.Raise(this, eventData);
}

void PointerEventTrigger::HandOverDrag(Engine::PointerEventData& eventData) {
  Engine::ScrollRect* list = parentScrollRect.Get();
  if (list == nullptr) return;
  // Distance or time is enough. With dragClickThreshold at 20, a 12 unit drag 0.05 s after the
  // press stays here, but at 0.2 s it passes the default 0.125 and goes to the list.
  if (totalDragDelta.Magnitude() > dragClickThreshold || Now() - downTime > dragTimeThreshold || parentDrag) {
    list->OnDrag(eventData);
    // Forwarding alone does not end the press; the list must also move faster than
    // kScrollingSpeed. Once true it stays true for the gesture, even if the list slows down.
    parentDrag = parentDrag || list->Velocity().Magnitude() > kScrollingSpeed;
    IsPress(!parentDrag);
  }
}

void PointerEventTrigger::OnEndDrag(Engine::PointerEventData& received) {
  Engine::PointerEventData eventData = received;
  dragEndPosition = eventData.position;
  IsDrag(false);
  _drag = eventData.delta;
  if (Engine::ScrollRect* list = parentScrollRect.Get()) list->OnEndDrag(eventData);
  if (PointerEventTrigger* parent = parentPointerEventTrigger.Get()) parent->OnEndDrag(eventData);
  Record(eventData);
  RunCallbacks(Engine::EventTriggerType::EndDrag, eventData);
  Engine::Log::Info("End Drag: {0}", GetSceneObject()->GetName());
  onEndDrag.Raise(this, eventData);
}

void PointerEventTrigger::OnScroll(Engine::PointerEventData& eventData) {
  Super::OnScroll(eventData);
  if (Engine::ScrollRect* list = parentScrollRect.Get()) list->OnScroll(eventData);
}

void PointerEventTrigger::OnClicked(const Engine::PointerEventData& eventData) {
  if (holdTimeReached || _holdReachedInGesture) return;
  onClick.Raise(this, eventData);
  Engine::Log::Info("Clicked: {0}", GetSceneObject()->GetName());
}

void PointerEventTrigger::OnHold(float time) {
  CurrentHoldTime(time);
  onHold.Raise(this, time);
}

void PointerEventTrigger::OnHoldTimeReached() {
  Engine::Log::Info("{0} hold.", GetSceneObject()->GetName());
  // Both flags are set before the event, so listeners see them and the hold routine does not
  // report the same hold twice.
  holdTimeReached = true;
  _holdReachedInGesture = true;
  onHoldTimeReached.Raise(this);
}

// Runs one step a frame while pressed. With a press at 10.0, minHoldTime 0.5 and holdTime 3,
// onHold starts on the first frame from 10.5 and onHoldTimeReached comes once, on the first from
// 13.0. onHold then continues until the press ends.
Engine::Routine PointerEventTrigger::_CountHoldTime() {
  const float pressed = Now();
  while (IsPress() && !holdTimeReached) {
    // A positive minimum delays the first hold report; the hold still counts from the press.
    if (Now() - pressed < minHoldTime) {
      co_await Engine::NextFrame();
      continue;
    }
    while (IsPress()) {
      const float held = Now() - pressed;
      // Stored before OnHold too, so an override that skips the base still leaves the right time
      // for the check below.
      CurrentHoldTime(held);
      OnHold(held);
      if (CurrentHoldTime() >= holdTime && !holdTimeReached) OnHoldTimeReached();
      co_await Engine::NextFrame();
    }
    co_await Engine::NextFrame();
  }
}

}  // namespace Tellwick::Kit::Core
