/*
 * Pointer states queued by FeedPointer become handler calls in Process, which the input step runs
 * for the current event system. Each queued entry is matched by id to a record, and Update
 * raycasts at its position, then runs hover, press, release, scroll and drag in that order. The
 * record carries the gesture from frame to frame, so a press or release is seen as a change of its
 * pressed flag. A record that was not fed gets one last unpressed update and is freed.
 */
#include "platform/ui_events/event_system.h"

#include <algorithm>
#include <vector>

#include "platform/core/runtime.h"
#include "platform/log/log.h"
#include "platform/ui/canvas_traversal.h"
#include "platform/ui/ui_screen.h"
#include "platform/ui/ui_system.h"
#include "platform/ui_events/event_dispatch.h"
#include "platform/ui_events/pointer_handlers.h"
#include "platform/ui_events/pointer_tap.h"

namespace Engine {
namespace {

// Clicks closer together than this count as one multi-click.
constexpr float kMultiClickSeconds = 0.3f;

// The enabled event systems of a runtime, latest last.
class EventSystems final : public RuntimeService {
 public:
  EventSystems() { list.reserve(4); }
  std::vector<EventSystem*> list;
};

// Walks up from object, so the cost is its depth; a null object gives false.
bool IsAncestorOrSelf(const SceneObject* ancestor, const SceneObject* object) {
  for (; object != nullptr; object = EventDispatch::Parent(object))
    if (object == ancestor) return true;
  return false;
}

}  // namespace

// Each enabled event system registers its own step, and the check against Current() lets just one
// of them process. The step refers to its owner, so it has to leave the runtime before the owner
// is destroyed.
class EventSystem::InputStep final : public EngineSystem {
 public:
  explicit InputStep(EventSystem& owner) : _owner(owner) {}
  int Order() const override { return kInputOrder; }
  void OnInput() override {
    if (EventSystem::Current() == &_owner) _owner.Process();
  }

 private:
  EventSystem& _owner;
};

EventSystem::EventSystem() : _inputStep(std::make_unique<InputStep>(*this)) {}

// With no current runtime there is nothing to unregister from, hence TryCurrent.
EventSystem::~EventSystem() {
  if (Runtime* runtime = Runtime::TryCurrent()) runtime->RemoveSystem(_inputStep.get());
}

EventSystem* EventSystem::Current() {
  Runtime* runtime = Runtime::TryCurrent();
  if (runtime == nullptr) return nullptr;
  const auto& list = runtime->Service<EventSystems>().list;
  return list.empty() ? nullptr : list.back();
}

void EventSystem::OnEnabled() {
  Behaviour::OnEnabled();
  auto& systems = Runtime::Current().Service<EventSystems>();
  // Erasing first keeps the list free of duplicates and makes a newly enabled system the last
  // entry, which is the one Current() returns. Disabling it hands the role back to the system
  // enabled before it.
  std::erase(systems.list, this);
  systems.list.push_back(this);
  Runtime::Current().AddSystem(_inputStep.get());
}

void EventSystem::OnDisabled() {
  Behaviour::OnDisabled();
  // Found, not created: disabling may happen while the runtime is being torn down.
  if (auto* systems = Runtime::Current().FindService<EventSystems>()) std::erase(systems->list, this);
  Runtime::Current().RemoveSystem(_inputStep.get());
}

// The queue holds one entry per id, so Process updates a pointer once a frame. If pointer 1 is fed
// pressed and then unpressed before Process runs, only the unpressed state remains and no press is
// seen.
void EventSystem::FeedPointer(const PointerInput& pointer) {
  for (int i = 0; i < _queued; ++i) {
    if (_queue[i].id == pointer.id) {
      _queue[i] = pointer;
      return;
    }
  }
  if (_queued == kMaxPointers) {
    // The flag stays set, so a crowded queue logs once per event system instead of every frame.
    if (!_warnedFull)
      Log::Warning(this, "More than {0} pointers at once; the extra ones are ignored", kMaxPointers);
    _warnedFull = true;
    return;
  }
  _queue[_queued++] = pointer;
}

bool EventSystem::Feed(const PointerInput& pointer) {
  EventSystem* current = Current();
  if (current == nullptr) return false;
  current->FeedPointer(pointer);
  return true;
}

PointerTap& PointerTap::Get() { return Runtime::Current().Service<PointerTap>(); }

// A threshold of 10 on a screen with twice the reference density gives 20 pixels; a negative
// threshold counts as 0.
float EventSystem::DragThresholdPixels() const {
  return static_cast<float>(std::max(dragThreshold, 0)) * UiScreen::Get().Dpi() / UiScreen::kReferenceDpi;
}

EventSystem::Record* EventSystem::FindRecord(std::int32_t id) {
  for (Record& record : _records)
    if (record.active && record.data.pointerId == id) return &record;
  return nullptr;
}

EventSystem::Record* EventSystem::OpenRecord(std::int32_t id, Vector2 position) {
  for (Record& record : _records) {
    if (record.active) continue;
    // Records are reused, so everything the previous pointer left behind is cleared. The position
    // is seeded from the first input to make the first delta zero instead of a jump from the
    // origin.
    record = Record{};
    record.active = true;
    record.data.pointerId = id;
    record.data.position = position;
    return &record;
  }
  return nullptr;
}

const PointerEventData* EventSystem::Pointer(std::int32_t id) const {
  for (const Record& record : _records)
    if (record.active && record.data.pointerId == id) return &record.data;
  return nullptr;
}

bool EventSystem::IsPointerOverUi(std::int32_t id) const {
  const PointerEventData* data = Pointer(id);
  return data != nullptr && data->pointerEnter.Get() != nullptr;
}

void EventSystem::Process() {
  // Looked up without creating it, and notified before any handler runs, so the listener gets the
  // queue as it was fed.
  if (auto* tap = Runtime::Current().FindService<PointerTap>())
    tap->Notify({_queue.data(), static_cast<std::size_t>(_queued)});
  for (Record& record : _records) record.fed = false;
  for (int i = 0; i < _queued; ++i) {
    const PointerInput& input = _queue[i];
    Record* record = FindRecord(input.id);
    if (record == nullptr) record = OpenRecord(input.id, input.position);
    // Records of departed pointers are freed only after this loop, so a new pointer that finds all
    // of them in use is skipped this frame.
    if (record == nullptr) continue;
    record->fed = true;
    Update(*record, input);
  }
  _queued = 0;
  // A pointer that was not fed has gone: release what it held where it was last, then leave.
  for (Record& record : _records) {
    if (!record.active || record.fed) continue;
    // Unpressed, without scroll and at the last position, so Update sees no movement but does
    // release a held press. That release can still click if the pressed object's click handler is
    // under this position. Hover with null then sends the exits, after the up event.
    PointerInput gone;
    gone.id = record.data.pointerId;
    gone.position = record.data.position;
    Update(record, gone);
    Hover(record, nullptr);
    record.active = false;
  }
}

void EventSystem::Update(Record& record, const PointerInput& input) {
  PointerEventData& data = record.data;
  data.delta = input.position - data.position;
  data.position = input.position;
  data.scrollDelta = input.scroll;
  const UiRaycastHit hit = CanvasTraversal::Raycast(UiSystem::Get(), input.position);
  SceneObject* target = hit ? hit.graphic->GetSceneObject() : nullptr;

  // Hover comes first so that an object has received enter before it receives down. Press and
  // Release compare the new state with last frame's flag, which is therefore overwritten only
  // after both.
  Hover(record, target);
  if (input.pressed && !record.pressed) Press(record, target);
  if (!input.pressed && record.pressed) Release(record, target);
  record.pressed = input.pressed;
  if (!Vector2::ExactlyEquals(input.scroll, Vector2::Zero))
    EventDispatch::ExecuteAbove<ScrollHandler>(target, [&](ScrollHandler& h) { h.OnScroll(data); });
  // On the press frame the travel is zero, so no drag begins. On the release frame this is
  // skipped, so movement arriving together with the release produces no drag event.
  if (record.pressed) Drag(record);
}

void EventSystem::Hover(Record& record, SceneObject* target) {
  PointerEventData& data = record.data;
  SceneObject* previous = data.pointerEnter.Get();
  if (previous == target) return;
  // Objects above both keep the pointer: exit and enter stop at the common ancestor.
  SceneObject* common = nullptr;
  // Finds the lowest object that contains both. Moving from A/B/C to A/D gives A: C and B get
  // exit, D gets enter, and A hears nothing. With no previous object there is no common one, and
  // enter runs up to the root.
  for (SceneObject* o = target; o != nullptr && common == nullptr; o = EventDispatch::Parent(o))
    if (previous != nullptr && IsAncestorOrSelf(o, previous)) common = o;
  for (SceneObject* o = previous; o != nullptr && o != common; o = EventDispatch::Parent(o))
    EventDispatch::Execute<PointerExitHandler>(o, [&](PointerExitHandler& h) { h.OnPointerExit(data); });
  // Changed between the two loops: exit handlers still see the old object in pointerEnter, enter
  // handlers the new one.
  data.pointerEnter = target;
  for (SceneObject* o = target; o != nullptr && o != common; o = EventDispatch::Parent(o))
    EventDispatch::Execute<PointerEnterHandler>(o, [&](PointerEnterHandler& h) { h.OnPointerEnter(data); });
}

void EventSystem::Press(Record& record, SceneObject* target) {
  PointerEventData& data = record.data;
  data.eligibleForClick = true;
  data.delta = Vector2::Zero;
  data.dragging = false;
  // Restored at each press, before the initialize-potential-drag handlers run, because they may
  // clear it for this gesture only.
  data.useDragThreshold = true;
  data.pressPosition = data.position;
  SceneObject* pressed = EventDispatch::ExecuteAbove<PointerDownHandler>(
      target, [&](PointerDownHandler& h) { h.OnPointerDown(data); });
  if (pressed == nullptr) pressed = EventDispatch::FindAbove<PointerClickHandler>(target);
  const float now = Runtime::Current().Time().unscaledTime;
  if (pressed != nullptr && pressed == data.pointerPress.Get() && now - data.clickTime < kMultiClickSeconds)
    ++data.clickCount;
  else
    data.clickCount = 1;
  data.clickTime = now;
  data.pointerPress = pressed;
  data.rawPointerPress = target;
  // Searched from the object under the pointer, not from the pressed one, so a button inside a
  // scrolling list can take the press while the list takes the drag.
  SceneObject* dragTarget = EventDispatch::FindAbove<DragHandler>(target);
  data.pointerDrag = dragTarget;
  if (dragTarget != nullptr)
    EventDispatch::Execute<InitializePotentialDragHandler>(
        dragTarget, [&](InitializePotentialDragHandler& h) { h.OnInitializePotentialDrag(data); });
}

// Up goes to the pressed object wherever the pointer is now. A click also needs the nearest click
// handler under the pointer to be that same object, so sliding between two children of one button
// still clicks.
void EventSystem::Release(Record& record, SceneObject* target) {
  PointerEventData& data = record.data;
  SceneObject* pressed = data.pointerPress.Get();
  EventDispatch::Execute<PointerUpHandler>(pressed, [&](PointerUpHandler& h) { h.OnPointerUp(data); });
  SceneObject* clickTarget = EventDispatch::FindAbove<PointerClickHandler>(target);
  if (pressed != nullptr && pressed == clickTarget && data.eligibleForClick)
    EventDispatch::Execute<PointerClickHandler>(pressed,
                                                [&](PointerClickHandler& h) { h.OnPointerClick(data); });
  // End drag is sent only if begin drag was. The dragging flag is still set during up and click,
  // so those handlers can tell that the gesture included a drag.
  if (data.dragging)
    EventDispatch::Execute<EndDragHandler>(data.pointerDrag.Get(),
                                           [&](EndDragHandler& h) { h.OnEndDrag(data); });
  data.dragging = false;
  data.eligibleForClick = false;
  data.pointerPress = nullptr;
  data.rawPointerPress = nullptr;
  data.pointerDrag = nullptr;
}

void EventSystem::Drag(Record& record) {
  PointerEventData& data = record.data;
  SceneObject* dragTarget = data.pointerDrag.Get();
  if (dragTarget == nullptr) return;
  if (!data.dragging) {
    const float threshold = DragThresholdPixels();
    // Squared lengths avoid a square root: with a threshold of 10, a move of (6, 8) gives 100 >=
    // 100 and begins the drag. The travelled > 0 test keeps a motionless press from starting one
    // when the threshold is 0.
    const float travelled = (data.position - data.pressPosition).SqrMagnitude();
    const bool far =
        !data.useDragThreshold ? travelled > 0.0f : travelled > 0.0f && travelled >= threshold * threshold;
    if (!far) return;
    EventDispatch::Execute<BeginDragHandler>(dragTarget, [&](BeginDragHandler& h) { h.OnBeginDrag(data); });
    data.dragging = true;
  }
  // A pointer held still sends no drag events, though the drag stays open until the release.
  if (Vector2::ExactlyEquals(data.delta, Vector2::Zero)) return;
  // A drag taken by another object ends the press: the pressed object is released, without a click.
  if (SceneObject* pressed = data.pointerPress.Get(); pressed != nullptr && pressed != dragTarget) {
    // Clearing pointerPress afterwards keeps Release from sending a second up to this object.
    EventDispatch::Execute<PointerUpHandler>(pressed, [&](PointerUpHandler& h) { h.OnPointerUp(data); });
    data.eligibleForClick = false;
    data.pointerPress = nullptr;
    data.rawPointerPress = nullptr;
  }
  EventDispatch::Execute<DragHandler>(dragTarget, [&](DragHandler& h) { h.OnDrag(data); });
}

}  // namespace Engine
