/*
 * Moves a content rectangle inside a viewport by drag, wheel, inertia and spring. The drag and
 * wheel handlers place the content directly; OnAfterFrame then springs or coasts it when no drag
 * is on, and measures its speed while one is. CalculateOffset, built on ContentBounds, decides how
 * far the content is out of range, and SetContentPosition does every write.
 */
#include "platform/ui_events/scroll_rect.h"

#include <algorithm>
#include <cmath>

#include "platform/core/runtime.h"
#include "platform/core/scene_object.h"
#include "platform/math/scalar_math.h"
#include "platform/ui/axis.h"

namespace Engine {
namespace {

// Speeds below this (units per second) count as stopped.
constexpr float kRestSpeed = 1.0f;

// How far an elastic list goes when pulled overStretch past its edge: less and less per unit.
float RubberDelta(float overStretch, float viewSize) {
  // A view without size would divide by zero below. The result approaches viewSize but never
  // reaches it: a pull of 100 in a view of 100 gives (1 - 1 / 1.55) * 100, about 35.5.
  if (viewSize <= 0.0f) return 0.0f;
  return (1.0f - 1.0f / (std::abs(overStretch) * 0.55f / viewSize + 1.0f)) * viewSize *
         Math::Sign(overStretch);
}

}  // namespace

RectTransform* ScrollRect::Viewport() const {
  if (RectTransform* set = viewport.Get()) return set;
  return GetSceneObject()->GetComponent<RectTransform>();
}

// The content's rectangle in the viewport's local space, or an empty one if either is missing.
// Content smaller than the view is grown to the view's size, shared out by its pivot: 40 high in a
// view of 100 with pivot y 1 grows 60 downward, so it rests at the top.
Rect ScrollRect::ContentBounds() const {
  const RectTransform* view = Viewport();
  const RectTransform* list = content.Get();
  if (view == nullptr || list == nullptr) return {};
  const Rect world = list->WorldRect();
  const Vector2 a = view->ScreenToLocal(world.Min());
  const Vector2 b = view->ScreenToLocal(world.Max());
  Vector2 min = Vector2::Min(a, b);
  Vector2 max = Vector2::Max(a, b);
  const Vector2 viewSize = view->LocalRect().Size();
  const Vector2 pivot = list->Pivot();
  for (int axis = 0; axis < 2; ++axis) {
    const float missing = AxisOf(viewSize, axis) - (AxisOf(max, axis) - AxisOf(min, axis));
    if (missing <= 0.0f) continue;
    AxisRef(min, axis) -= missing * AxisOf(pivot, axis);
    AxisRef(max, axis) += missing * (1.0f - AxisOf(pivot, axis));
  }
  return Rect::MinMaxRect(min.x, min.y, max.x, max.y);
}

Vector2 ScrollRect::CalculateOffset(Vector2 delta) const {
  Vector2 offset;
  if (movementType == ScrollMovement::Unrestricted) return offset;
  const RectTransform* view = Viewport();
  if (view == nullptr || content.Get() == nullptr) return offset;
  const Rect bounds = ContentBounds();
  const Rect viewRect = view->LocalRect();
  for (int axis = 0; axis < 2; ++axis) {
    if (!Moves(axis)) continue;
    const float min = AxisOf(bounds.Min(), axis) + AxisOf(delta, axis);
    const float max = AxisOf(bounds.Max(), axis) + AxisOf(delta, axis);
    const float viewMin = AxisOf(viewRect.Min(), axis);
    const float viewMax = AxisOf(viewRect.Max(), axis);
    if (min > viewMin)
      AxisRef(offset, axis) = viewMin - min;
    else if (max < viewMax)
      AxisRef(offset, axis) = viewMax - max;
  }
  return offset;
}

void ScrollRect::SetContentPosition(Vector2 position) {
  RectTransform* list = content.Get();
  if (list == nullptr) return;
  Vector2 current = list->AnchoredPosition();
  if (horizontal) current.x = position.x;
  if (vertical) current.y = position.y;
  list->SetAnchoredPosition(current);
}

// Pressing on a coasting list stops it.
void ScrollRect::OnInitializePotentialDrag(PointerEventData& eventData) { _velocity = Vector2::Zero; }

void ScrollRect::OnBeginDrag(PointerEventData& eventData) {
  const RectTransform* view = Viewport();
  RectTransform* list = content.Get();
  if (view == nullptr || list == nullptr) return;
  // Both starting points are taken when the drag begins, not at the press, so the content does not
  // jump by the threshold distance.
  _pointerStart = view->ScreenToLocal(eventData.position);
  _contentStart = list->AnchoredPosition();
  _dragging = true;
}

void ScrollRect::OnDrag(PointerEventData& eventData) {
  const RectTransform* view = Viewport();
  RectTransform* list = content.Get();
  if (!_dragging || view == nullptr || list == nullptr) return;
  // Worked out from the start of the drag rather than by adding deltas, so the content meets the
  // pointer again after being pulled past an edge and back.
  Vector2 position = _contentStart + (view->ScreenToLocal(eventData.position) - _pointerStart);
  const Vector2 offset = CalculateOffset(position - list->AnchoredPosition());
  position += offset;
  if (movementType == ScrollMovement::Elastic) {
    const Vector2 viewSize = view->LocalRect().Size();
    // The position is now exactly at the edge. The offset points inward, so subtracting its rubber
    // distance lets the content go past: an overshoot of 100 in a view of 100 shows as about 35.5.
    for (int axis = 0; axis < 2; ++axis)
      if (AxisOf(offset, axis) != 0.0f)
        AxisRef(position, axis) -= RubberDelta(AxisOf(offset, axis), AxisOf(viewSize, axis));
  }
  SetContentPosition(position);
}

void ScrollRect::OnEndDrag(PointerEventData& eventData) { _dragging = false; }

void ScrollRect::OnScroll(PointerEventData& eventData) {
  RectTransform* list = content.Get();
  if (list == nullptr) return;
  // Wheel up shows what is above: the content moves down.
  Vector2 delta{eventData.scrollDelta.x, -eventData.scrollDelta.y};
  // Lets an ordinary vertical wheel scroll a list that only moves sideways.
  if (!vertical && horizontal && delta.x == 0.0f) delta.x = delta.y;
  Vector2 position = list->AnchoredPosition() + delta * scrollSensitivity;
  // An elastic list may be pushed past its edge here; OnAfterFrame springs it back.
  if (movementType == ScrollMovement::Clamped)
    position += CalculateOffset(position - list->AnchoredPosition());
  SetContentPosition(position);
  _wasScrolled = true;
}

void ScrollRect::OnAfterFrame() {
  Behaviour::OnAfterFrame();
  RectTransform* list = content.Get();
  if (list == nullptr) return;
  const float dt = Runtime::Current().Time().unscaledDeltaTime;
  // Also protects the division by dt below.
  if (dt <= 0.0f) return;
  const Vector2 offset = CalculateOffset(Vector2::Zero);
  if (!_dragging &&
      (!Vector2::ExactlyEquals(offset, Vector2::Zero) || !Vector2::ExactlyEquals(_velocity, Vector2::Zero))) {
    Vector2 position = list->AnchoredPosition();
    for (int axis = 0; axis < 2; ++axis) {
      float& speed = AxisRef(_velocity, axis);
      if (!Moves(axis)) {
        speed = 0.0f;
        continue;
      }
      if (movementType == ScrollMovement::Elastic && AxisOf(offset, axis) != 0.0f) {
        // A wheel-pushed list springs back more gently than a released drag.
        const float smoothTime = elasticity * (_wasScrolled ? 3.0f : 1.0f);
        float& p = AxisRef(position, axis);
        p = Math::SmoothDamp(p, p + AxisOf(offset, axis), speed, std::max(smoothTime, 1e-4f), dt);
        if (std::abs(speed) < kRestSpeed) speed = 0.0f;
      } else if (inertia) {
        // The rate is the share of speed left after one second, whatever the frame rate: at 0.1, a
        // speed of 1000 falls to 100. The clamp keeps the speed from growing.
        speed *= std::pow(std::clamp(decelerationRate, 0.0f, 1.0f), dt);
        if (std::abs(speed) < kRestSpeed) speed = 0.0f;
        AxisRef(position, axis) += speed * dt;
      } else {
        speed = 0.0f;
      }
    }
    if (movementType == ScrollMovement::Clamped) {
      // A coasting list that hits an edge is put back on it and loses its speed on that axis only.
      const Vector2 clamp = CalculateOffset(position - list->AnchoredPosition());
      position += clamp;
      if (clamp.x != 0.0f) _velocity.x = 0.0f;
      if (clamp.y != 0.0f) _velocity.y = 0.0f;
    }
    SetContentPosition(position);
  }
  if (_dragging && inertia) {
    // Measured from where the content really went, and blended: a frame of 0.02 s moves the
    // velocity 20% towards the new value. Holding still before letting go therefore lets the speed
    // fade.
    const Vector2 moved = (list->AnchoredPosition() - _previousPosition) / dt;
    _velocity = Vector2::Lerp(_velocity, moved, dt * 10.0f);
  }
  if (!_dragging && Vector2::ExactlyEquals(_velocity, Vector2::Zero) &&
      Vector2::ExactlyEquals(CalculateOffset(Vector2::Zero), Vector2::Zero))
    _wasScrolled = false;
  // Updated outside drags too, so the first measurement of a drag does not include earlier
  // movement.
  _previousPosition = list->AnchoredPosition();
}

}  // namespace Engine
