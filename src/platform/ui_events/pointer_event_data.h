#pragma once
// The record of one pointer that handlers receive: where it is, how it moved since the last event,
// where it went down, and which objects it is over, pressing and dragging.

#include <cstdint>

#include "platform/core/ref.h"
#include "platform/core/scene_object.h"
#include "platform/math/vector2.h"

namespace Engine {

struct PointerEventData {
  std::int32_t pointerId = 0;
  Vector2 position;
  // Movement since the previous event of this pointer, in pixels.
  Vector2 delta;
  Vector2 pressPosition;
  Vector2 scrollDelta;
  bool dragging = false;
  // Cleared when the press is taken over by a drag elsewhere; a release then clicks nothing.
  bool eligibleForClick = false;
  // Cleared by a handler of initialize-potential-drag to start dragging without the threshold.
  bool useDragThreshold = true;
  std::int32_t clickCount = 0;
  float clickTime = 0.0f;
  // The object under the pointer that received enter (the topmost graphic's).
  Ref<SceneObject> pointerEnter;
  // The object that took the press (a down or click handler), and the one under it.
  Ref<SceneObject> pointerPress;
  Ref<SceneObject> rawPointerPress;
  // The object that takes this gesture's drag events.
  Ref<SceneObject> pointerDrag;
};

}  // namespace Engine
