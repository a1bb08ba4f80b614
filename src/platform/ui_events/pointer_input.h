#pragma once
// One pointer as the event system is fed it each frame: from the window's mouse and touches, or
// synthetic (the bot, tests, replays). Positions are window pixels from the bottom-left corner,
// y up. A pointer not fed in a frame is gone: a press it held is released where it was last seen.

#include <cstdint>

#include "platform/math/vector2.h"

namespace Engine {

struct PointerInput {
  std::int32_t id = 0;
  Vector2 position;
  bool pressed = false;
  // Wheel travel this frame (x sideways, y up).
  Vector2 scroll;
};

}  // namespace Engine
