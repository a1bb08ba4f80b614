#pragma once
// A scroll list: content larger than its viewport, dragged by the pointer along the enabled axes.
// While dragged, the content follows the pointer and its velocity is tracked; released, it keeps
// moving with that velocity, slowed by decelerationRate (the share of speed left after a second)
// when inertia is on. Beyond the viewport's edges: Unrestricted lets it go, Clamped stops it at
// the edge, Elastic lets it stretch (resisting more the further it goes) and springs it back in
// about elasticity seconds. The wheel moves it by scrollSensitivity per unit.
//
// Content smaller than the viewport counts as filling it around the content's pivot, so a list
// pinned to the top stays at the top. Units are the viewport's.

#include "platform/core/component.h"
#include "platform/core/fields.h"
#include "platform/core/ref.h"
#include "platform/math/rect.h"
#include "platform/math/vector2.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui_events/pointer_handlers.h"

namespace Engine {

enum class ScrollMovement { Unrestricted = 0, Elastic = 1, Clamped = 2 };

class ScrollRect : public Behaviour,
                   public InitializePotentialDragHandler,
                   public BeginDragHandler,
                   public DragHandler,
                   public EndDragHandler,
                   public ScrollHandler {
  ENGINE_OBJECT(ScrollRect, "Engine.ScrollRect", Behaviour)
 public:
  Ref<RectTransform> content;
  // The visible window; this object's rectangle when unset.
  Ref<RectTransform> viewport;
  bool horizontal = false;
  bool vertical = true;
  ScrollMovement movementType = ScrollMovement::Elastic;
  float elasticity = 0.1f;
  bool inertia = true;
  float decelerationRate = 0.135f;
  float scrollSensitivity = 1.0f;

  static void DeclareFields(Fields<ScrollRect>& f) {
    f.Add("content", &ScrollRect::content);
    f.Add("viewport", &ScrollRect::viewport);
    f.Add("horizontal", &ScrollRect::horizontal);
    f.Add("vertical", &ScrollRect::vertical);
    f.Add("movementType", &ScrollRect::movementType);
    f.Add("elasticity", &ScrollRect::elasticity);
    f.Add("inertia", &ScrollRect::inertia);
    f.Add("decelerationRate", &ScrollRect::decelerationRate);
    f.Add("scrollSensitivity", &ScrollRect::scrollSensitivity);
  }

  // Viewport units per second.
  Vector2 Velocity() const { return _velocity; }
  void SetVelocity(Vector2 velocity) { _velocity = velocity; }
  // Stops any coasting or springing at once.
  void StopMovement() { _velocity = Vector2::Zero; }
  bool IsDragging() const { return _dragging; }
  // How far the content would have to move, per axis, to sit inside the viewport again.
  Vector2 OverflowOffset() const { return CalculateOffset(Vector2::Zero); }

  void OnInitializePotentialDrag(PointerEventData& eventData) override;
  void OnBeginDrag(PointerEventData& eventData) override;
  void OnDrag(PointerEventData& eventData) override;
  void OnEndDrag(PointerEventData& eventData) override;
  void OnScroll(PointerEventData& eventData) override;
  // Coasting and springing back, after the frame's updates so drags this frame count.
  void OnAfterFrame() override;

 private:
  RectTransform* Viewport() const;
  // The content's bounds in viewport units, widened to the viewport where smaller.
  Rect ContentBounds() const;
  Vector2 CalculateOffset(Vector2 delta) const;
  void SetContentPosition(Vector2 position);
  bool Moves(int axis) const { return axis == 0 ? horizontal : vertical; }

  Vector2 _velocity;
  Vector2 _pointerStart;
  Vector2 _contentStart;
  Vector2 _previousPosition;
  bool _dragging = false;
  bool _wasScrolled = false;
};

}  // namespace Engine

ENGINE_ENUM(Engine::ScrollMovement, {"Unrestricted", 0}, {"Elastic", 1}, {"Clamped", 2})
