#pragma once
// Vector2 components by axis index (0 = x, 1 = y), for code that runs once per axis.

#include "platform/math/vector2.h"

namespace Engine {

inline float& AxisRef(Vector2& v, int axis) { return axis == 0 ? v.x : v.y; }
inline float AxisOf(Vector2 v, int axis) { return axis == 0 ? v.x : v.y; }

}  // namespace Engine
