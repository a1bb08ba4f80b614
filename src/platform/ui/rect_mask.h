#pragma once
// Clips everything below it to its rectangle, shrunk by padding (left, bottom, right, top, in its own
// units). Nested masks clip to the overlap of their rectangles. Pointers outside the clip rectangle
// reach nothing below the mask; the drawing turns the clip rectangle into a scissor.

#include "platform/core/component.h"
#include "platform/core/fields.h"
#include "platform/math/rect.h"
#include "platform/math/vector4.h"

namespace Engine {

class SceneObject;

// A clip rectangle in screen pixels, or none.
struct ClipState {
  bool clipped = false;
  Rect rect;
  bool Allows(Vector2 screen) const { return !clipped || rect.Contains(screen); }
};

class RectMask : public Behaviour {
  ENGINE_OBJECT(RectMask, "Engine.RectMask", Behaviour)
 public:
  Vector4 padding;

  static void DeclareFields(Fields<RectMask>& f) { f.Add("padding", &RectMask::padding); }

  // The screen rectangle this mask lets through.
  Rect ClipRect() const;

  // The clip one level down: the parent's, narrowed by this object's enabled mask.
  static ClipState Apply(ClipState parent, const SceneObject& object);
  // The clip at an object, from every mask at and above it.
  static ClipState StateAt(const SceneObject& object);
};

}  // namespace Engine
