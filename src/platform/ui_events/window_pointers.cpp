#include "platform/ui_events/window_pointers.h"

namespace Engine {

Vector2 WindowPointers::ToPointerSpace(Vector2 window, const InputState& input) const {
  return {window.x, static_cast<float>(input.WindowHeight()) - window.y};
}

WindowPointers::Finger* WindowPointers::FindFinger(std::int64_t fingerId) {
  for (Finger& finger : _fingers)
    if (finger.used && finger.fingerId == fingerId) return &finger;
  return nullptr;
}

WindowPointers::Finger* WindowPointers::OpenFinger(std::int64_t fingerId) {
  for (Finger& finger : _fingers) {
    if (finger.used) continue;
    finger = Finger{true, fingerId, false, false, {}};
    return &finger;
  }
  return nullptr;
}

std::span<const PointerInput> WindowPointers::Collect(const InputState& input) {
  std::size_t count = 0;

  // Fingers lifted in the frame they came down get their release now.
  for (Finger& finger : _fingers) {
    if (!finger.used || !finger.releaseNext) continue;
    finger.used = false;
  }
  for (const Touch& touch : input.Touches()) {
    Finger* finger = FindFinger(touch.fingerId);
    if (!finger) finger = OpenFinger(touch.fingerId);
    if (!finger) continue;
    finger->position = ToPointerSpace(touch.position, input);
    const bool lifted = touch.phase == TouchPhase::Ended;
    if (lifted && !finger->fedPressed) {
      finger->releaseNext = true;  // pressed now, released by leaving it out next frame
    } else if (lifted) {
      finger->used = false;
      continue;  // left out: the event system releases it where it was last seen
    }
    finger->fedPressed = true;
    const auto id = static_cast<std::int32_t>(finger - _fingers.data());
    _out[count++] = PointerInput{id, finger->position, true, {}};
  }
  // A finger the input no longer lists (focus lost) is gone as well.
  for (Finger& finger : _fingers)
    if (finger.used && !input.FindTouch(finger.fingerId) && !finger.releaseNext) finger.used = false;

  const bool held = input.IsMouseButtonHeld(MouseButton::Left);
  const bool clicked = input.WasMouseButtonPressed(MouseButton::Left) && !held;
  bool pressed = held || clicked;
  if (_mouseReleaseNext) {
    pressed = held;
    _mouseReleaseNext = false;
  } else if (clicked) {
    _mouseReleaseNext = true;
  }
  if (input.IsMouseInWindow() || pressed || _mouseReleaseNext)
    _out[count++] = PointerInput{kMouseId, ToPointerSpace(input.MousePosition(), input), pressed, {}};
  return {_out.data(), count};
}

}  // namespace Engine
