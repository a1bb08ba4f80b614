#pragma once
// The rectangle a piece of UI occupies, placed inside its parent's rectangle.
//
// It sits beside the object's Transform: the Transform gives the hierarchy and the local scale (x, y),
// this component gives the rectangle; the Transform's position and rotation are not used by the UI.
// Units are canvas units; a root canvas's rectangle covers the screen, and its scale factor turns
// canvas units into screen pixels. Screen pixels start at the bottom-left corner, y up.
//
// Placement: the anchors are fractions of the parent's rectangle (equal anchors pin a point, apart
// they stretch); the pivot sits at the point between the anchors interpolated by the pivot, moved
// by anchoredPosition; sizeDelta is the size beyond the anchors' span. offsetMin / offsetMax are the same
// placement seen as the distances of the lower-left and upper-right corners from their anchors.
//
// The rectangle is rebuilt only when something it depends on changed: a setter here, the parent's
// rectangle, the Transform's pose (scale, re-parenting) or, for a root canvas, the screen or the
// scale factor. Queries rebuild on demand, walking up to the root.

#include <array>
#include <cstdint>

#include "platform/core/component.h"
#include "platform/core/fields.h"
#include "platform/math/rect.h"
#include "platform/math/vector2.h"

namespace Engine {

enum class RectAxis { Horizontal = 0, Vertical = 1 };
enum class RectEdge { Left = 0, Right = 1, Bottom = 2, Top = 3 };

class RectTransform : public Component {
  ENGINE_OBJECT(RectTransform, "Engine.RectTransform", Component)
 public:
  static void DeclareFields(Fields<RectTransform>& f) {
    f.Add("anchorMin", &RectTransform::_anchorMin);
    f.Add("anchorMax", &RectTransform::_anchorMax);
    f.Add("pivot", &RectTransform::_pivot);
    f.Add("anchoredPosition", &RectTransform::_anchoredPosition);
    f.Add("sizeDelta", &RectTransform::_sizeDelta);
  }

  // The object's rect transform, added if it has none.
  static RectTransform* Of(SceneObject& object);
  // The rect transform on the parent object, null at the top of a UI tree.
  RectTransform* ParentRect() const;

  Vector2 AnchorMin() const { return _anchorMin; }
  Vector2 AnchorMax() const { return _anchorMax; }
  Vector2 Pivot() const { return _pivot; }
  Vector2 AnchoredPosition() const { return _anchoredPosition; }
  Vector2 SizeDelta() const { return _sizeDelta; }
  Vector2 OffsetMin() const { return _anchoredPosition - Vector2::Scale(_sizeDelta, _pivot); }
  Vector2 OffsetMax() const { return _anchoredPosition + Vector2::Scale(_sizeDelta, Vector2::One - _pivot); }
  void SetAnchorMin(Vector2 value);
  void SetAnchorMax(Vector2 value);
  void SetAnchors(Vector2 min, Vector2 max);
  // Keeps anchoredPosition and sizeDelta, so the rectangle moves to put the new pivot in place.
  void SetPivot(Vector2 value);
  void SetAnchoredPosition(Vector2 value);
  void SetSizeDelta(Vector2 value);
  void SetOffsetMin(Vector2 value);
  void SetOffsetMax(Vector2 value);
  // Sets sizeDelta along one axis so the rectangle is size units wide there, anchors unchanged.
  void SetSizeWithCurrentAnchors(RectAxis axis, float size);
  // Pins the rectangle to one parent edge: inset from it, size along that axis (layout uses this).
  void SetInsetAndSizeFromParentEdge(RectEdge edge, float inset, float size);

  // Rectangle relative to the pivot, in this object's own units.
  Rect LocalRect() const;
  // Axis-aligned rectangle in screen pixels.
  Rect WorldRect() const;
  // Bottom-left, top-left, top-right, bottom-right, in screen pixels.
  std::array<Vector2, 4> WorldCorners() const;
  // Screen pixels per own unit on each axis (canvas scale factor times the local scales above).
  Vector2 WorldScale() const;
  Vector2 LocalToScreen(Vector2 local) const;
  Vector2 ScreenToLocal(Vector2 screen) const;
  bool ContainsScreenPoint(Vector2 screen) const;

  // Forces a rebuild at the next query (for changes this component cannot see).
  void MarkDirty() { _dirty = true; }
  // Changes each time the rectangle is rebuilt, for caches built from it (geometry, layout).
  std::uint64_t Stamp() const;

 private:
  void Refresh() const;
  void Rebuild(Rect parentRect, Vector2 parentPivotWorld, Vector2 parentScale) const;

  Vector2 _anchorMin{0.5f, 0.5f};
  Vector2 _anchorMax{0.5f, 0.5f};
  Vector2 _pivot{0.5f, 0.5f};
  Vector2 _anchoredPosition{};
  Vector2 _sizeDelta{100.0f, 100.0f};

  // Cache of the last rebuild, and what it was built from.
  mutable bool _dirty = true;
  mutable Rect _rect;
  mutable Vector2 _pivotWorld{};
  mutable Vector2 _worldScale{1.0f, 1.0f};
  mutable std::uint64_t _stamp = 0;
  mutable std::uint64_t _builtFrom = 0;
  mutable std::uint32_t _builtPose = 0;
  mutable float _builtScale = 0.0f;
  mutable const void* _builtParent = nullptr;
};

}  // namespace Engine

ENGINE_ENUM(Engine::RectAxis, {"Horizontal", 0}, {"Vertical", 1})
ENGINE_ENUM(Engine::RectEdge, {"Left", 0}, {"Right", 1}, {"Bottom", 2}, {"Top", 3})
