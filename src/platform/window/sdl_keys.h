#pragma once
// Our key for an SDL scancode (its number, so this header needs no SDL header).

#include "platform/input/key.h"

namespace Engine {

Key KeyFromSdlScancode(int scancode);

}  // namespace Engine
