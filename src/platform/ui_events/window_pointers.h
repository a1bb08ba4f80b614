#pragma once
// The window's mouse and fingers as event-system pointers, frame by frame. The mouse is pointer -1
// (its left button presses); each finger gets the smallest free id from 0 for as long as it is down.
// A press and its release that fall in one frame are handed over in two, the press first, so a quick
// click or tap still reaches the UI. Positions turn from the window's top-left origin into the event
// system's bottom-left one. Fixed storage: nothing allocates.

#include <array>
#include <cstdint>
#include <span>

#include "platform/input/input_state.h"
#include "platform/ui_events/pointer_input.h"

namespace Engine {

class WindowPointers {
 public:
  static constexpr std::int32_t kMouseId = -1;
  static constexpr int kMaxPointers = InputState::kMaxTouches + 1;

  // This frame's pointers; valid until the next call.
  std::span<const PointerInput> Collect(const InputState& input);

 private:
  struct Finger {
    bool used = false;
    std::int64_t fingerId = 0;
    bool fedPressed = false;
    bool releaseNext = false;
    Vector2 position;
  };

  Vector2 ToPointerSpace(Vector2 window, const InputState& input) const;
  Finger* FindFinger(std::int64_t fingerId);
  Finger* OpenFinger(std::int64_t fingerId);

  std::array<Finger, InputState::kMaxTouches> _fingers{};
  std::array<PointerInput, kMaxPointers> _out{};
  bool _mouseReleaseNext = false;
};

}  // namespace Engine
