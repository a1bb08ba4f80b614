/*
 * Keeps each rectangle as a lazily built cache. Setters store the authored values and mark the
 * cache dirty; queries call Refresh(), which first refreshes the parent chain and then rebuilds if
 * any input differs from what the cache was built from. Each rebuild takes a new stamp, and
 * children compare their parent's stamp, so a change at the top reaches descendants when they are
 * next queried, without being pushed down.
 */
#include "platform/ui/rect_transform.h"

#include "platform/core/scene_object.h"
#include "platform/core/transform.h"
#include "platform/ui/axis.h"
#include "platform/ui/canvas.h"
#include "platform/ui/ui_screen.h"

namespace Engine {
namespace {
// Shared by every rect transform so a stamp never repeats across objects.
std::uint64_t g_lastStamp = 0;
}  // namespace

RectTransform* RectTransform::Of(SceneObject& object) {
  if (auto* existing = object.GetComponent<RectTransform>()) return existing;
  return object.AddComponent<RectTransform>();
}

// Looks one level up only: a parent object without a rect transform makes this one a root.
RectTransform* RectTransform::ParentRect() const {
  Transform* parent = GetTransform()->GetParent();
  return parent != nullptr ? parent->GetSceneObject()->GetComponent<RectTransform>() : nullptr;
}

void RectTransform::SetAnchorMin(Vector2 value) {
  // Setting an equal value keeps the cache and stamp, so repeating the same layout does not
  // trigger rebuilds.
  if (Vector2::ExactlyEquals(value, _anchorMin)) return;
  _anchorMin = value;
  _dirty = true;
}

void RectTransform::SetAnchorMax(Vector2 value) {
  if (Vector2::ExactlyEquals(value, _anchorMax)) return;
  _anchorMax = value;
  _dirty = true;
}

void RectTransform::SetAnchors(Vector2 min, Vector2 max) {
  SetAnchorMin(min);
  SetAnchorMax(max);
}

void RectTransform::SetPivot(Vector2 value) {
  if (Vector2::ExactlyEquals(value, _pivot)) return;
  _pivot = value;
  _dirty = true;
}

void RectTransform::SetAnchoredPosition(Vector2 value) {
  if (Vector2::ExactlyEquals(value, _anchoredPosition)) return;
  _anchoredPosition = value;
  _dirty = true;
}

void RectTransform::SetSizeDelta(Vector2 value) {
  if (Vector2::ExactlyEquals(value, _sizeDelta)) return;
  _sizeDelta = value;
  _dirty = true;
}

// Moves the lower-left corner while the upper-right stays. With pivot 0.5, size 100 and position
// 0, OffsetMin() is -50; setting -30 gives change 20, size 80 and position 10, and OffsetMax() is
// still 50.
void RectTransform::SetOffsetMin(Vector2 value) {
  const Vector2 change = value - OffsetMin();
  SetSizeDelta(_sizeDelta - change);
  SetAnchoredPosition(_anchoredPosition + Vector2::Scale(change, Vector2::One - _pivot));
}

// The mirror case: the position takes the pivot's share of the change, which holds OffsetMin()
// still.
void RectTransform::SetOffsetMax(Vector2 value) {
  const Vector2 change = value - OffsetMax();
  SetSizeDelta(_sizeDelta + change);
  SetAnchoredPosition(_anchoredPosition + Vector2::Scale(change, _pivot));
}

void RectTransform::SetSizeWithCurrentAnchors(RectAxis axis, float size) {
  const int i = static_cast<int>(axis);
  const RectTransform* parent = ParentRect();
  const float parentSize = parent != nullptr ? AxisOf(parent->LocalRect().Size(), i) : 0.0f;
  Vector2 delta = _sizeDelta;
  // In a parent 400 wide, anchors 0.25 and 0.75 already span 200, so a size of 300 needs a delta
  // of 100. Without a parent the delta is the size itself.
  AxisRef(delta, i) = size - parentSize * (AxisOf(_anchorMax, i) - AxisOf(_anchorMin, i));
  SetSizeDelta(delta);
}

void RectTransform::SetInsetAndSizeFromParentEdge(RectEdge edge, float inset, float size) {
  const int axis = (edge == RectEdge::Top || edge == RectEdge::Bottom) ? 1 : 0;
  const bool fromEnd = edge == RectEdge::Top || edge == RectEdge::Right;
  const float anchor = fromEnd ? 1.0f : 0.0f;
  Vector2 min = _anchorMin;
  Vector2 max = _anchorMax;
  AxisRef(min, axis) = anchor;
  AxisRef(max, axis) = anchor;
  SetAnchors(min, max);
  Vector2 delta = _sizeDelta;
  AxisRef(delta, axis) = size;
  SetSizeDelta(delta);
  Vector2 position = _anchoredPosition;
  const float pivot = AxisOf(_pivot, axis);
  // The position is that of the pivot, measured from the edge. Right edge, inset 10, size 100,
  // pivot 0.5: -10 - 50 = -60, which puts the right side at -10.
  AxisRef(position, axis) = fromEnd ? -inset - size * (1.0f - pivot) : inset + size * pivot;
  SetAnchoredPosition(position);
}

Rect RectTransform::LocalRect() const {
  Refresh();
  return _rect;
}

Rect RectTransform::WorldRect() const {
  Refresh();
  const Vector2 a = _pivotWorld + Vector2::Scale(_worldScale, _rect.Min());
  const Vector2 b = _pivotWorld + Vector2::Scale(_worldScale, _rect.Max());
  return Rect::MinMaxRect(Math::Min(a.x, b.x), Math::Min(a.y, b.y), Math::Max(a.x, b.x), Math::Max(a.y, b.y));
}

std::array<Vector2, 4> RectTransform::WorldCorners() const {
  Refresh();
  const Vector2 min = _rect.Min();
  const Vector2 max = _rect.Max();
  return {LocalToScreen(min), LocalToScreen({min.x, max.y}), LocalToScreen(max),
          LocalToScreen({max.x, min.y})};
}

Vector2 RectTransform::WorldScale() const {
  Refresh();
  return _worldScale;
}

Vector2 RectTransform::LocalToScreen(Vector2 local) const {
  Refresh();
  return _pivotWorld + Vector2::Scale(_worldScale, local);
}

Vector2 RectTransform::ScreenToLocal(Vector2 screen) const {
  Refresh();
  const Vector2 d = screen - _pivotWorld;
  // A zero scale has no inverse; that axis answers 0, the pivot's own coordinate.
  return {_worldScale.x != 0.0f ? d.x / _worldScale.x : 0.0f,
          _worldScale.y != 0.0f ? d.y / _worldScale.y : 0.0f};
}

bool RectTransform::ContainsScreenPoint(Vector2 screen) const { return WorldRect().Contains(screen); }

std::uint64_t RectTransform::Stamp() const {
  Refresh();
  return _stamp;
}

void RectTransform::Refresh() const {
  const RectTransform* parent = ParentRect();
  const std::uint32_t pose = GetTransform()->PoseVersion();
  if (parent != nullptr) {
    // The parent must be current before its stamp is compared, or a change further up would be
    // missed.
    parent->Refresh();
    if (!_dirty && _builtParent == parent && _builtFrom == parent->_stamp && _builtPose == pose) return;
    _builtFrom = parent->_stamp;
    Rebuild(parent->_rect, parent->_pivotWorld, parent->_worldScale);
  } else {
    // A root canvas covers the screen in canvas units; any other root sits at the screen's origin.
    const Canvas* canvas = GetSceneObject()->GetComponent<Canvas>();
    const float scale = canvas != nullptr ? canvas->ScaleFactor() : 1.0f;
    const UiScreen& screen = UiScreen::Get();
    // Screen versions start at 1, so 0 marks a root without a canvas, and gaining or losing the
    // canvas causes a rebuild.
    const std::uint64_t from = canvas != nullptr ? screen.Version() : 0;
    if (!_dirty && _builtParent == nullptr && _builtFrom == from && _builtPose == pose &&
        _builtScale == scale)
      return;
    _builtFrom = from;
    _builtScale = scale;
    if (canvas != nullptr) {
      // At scale 2 a 1920-pixel width becomes 960 units. With pivot 0.5 the rectangle starts at
      // -480 and the pivot sits at pixel 960, so the left side lands on 960 - 2 * 480 = 0.
      const Vector2 size = screen.Size() / scale;
      _rect = Rect(-Vector2::Scale(size, _pivot), size);
      _pivotWorld = Vector2::Scale(screen.Size(), _pivot);
      _worldScale = {scale, scale};
    } else {
      // With an empty parent rectangle the anchors add nothing, and the size is just sizeDelta.
      Rebuild(Rect{}, Vector2::Zero, Vector2::One);
    }
  }
  _builtParent = parent;
  _builtPose = pose;
  _dirty = false;
  _stamp = ++g_lastStamp;
}

void RectTransform::Rebuild(Rect parentRect, Vector2 parentPivotWorld, Vector2 parentScale) const {
  const Vector2 parentMin = parentRect.Min();
  const Vector2 parentSize = parentRect.Size();
  const Vector2 min = parentMin + Vector2::Scale(parentSize, _anchorMin) + OffsetMin();
  const Vector2 max = parentMin + Vector2::Scale(parentSize, _anchorMax) + OffsetMax();
  const Vector2 size = max - min;
  const Vector2 pivotInParent = min + Vector2::Scale(size, _pivot);
  const Vector3 localScale = GetTransform()->GetLocalScale();
  _rect = Rect(-Vector2::Scale(size, _pivot), size);
  // The pivot is in the parent's units, so only the parent's scale applies here; the local scale
  // affects what is measured from the pivot.
  _pivotWorld = parentPivotWorld + Vector2::Scale(parentScale, pivotInParent);
  _worldScale = Vector2::Scale(parentScale, {localScale.x, localScale.y});
}

}  // namespace Engine
