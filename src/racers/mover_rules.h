#pragma once
// Rules the two capsule movers share: the angle limit, the turns on the ground and in the air, and
// their fixed rates.

#include "platform/math/quaternion.h"
#include "platform/math/vector3.h"

namespace Mossbank::Galeway {

inline constexpr float kMoverAnimSpeed = 2.0f;        // run and idle clips play at twice their speed
inline constexpr float kMoverAlignRate = 4.0f;        // per second, toward the ground's slope
inline constexpr float kMoverAccelerateRate = 30.0f;  // units per second squared

// An Euler angle in 0..360 degrees kept between -50 and +51: below 180 it is clamped to 0..51,
// from 180 up to 310 it becomes 310, from 310 on it stays.
float LimitMoverAngle(float degrees);

// rotation followed by a turn of yawDegrees about its up axis, the yaw then limited.
Engine::Quaternion TurnOnGround(Engine::Quaternion rotation, float yawDegrees);

// rotation followed by pitchDegrees of pitch and yawDegrees of yaw; pitch and yaw limited, roll 0.
Engine::Quaternion TurnInAir(Engine::Quaternion rotation, float pitchDegrees, float yawDegrees);

// Lerp(from, to, clamp(dt * rate, 0, 1)): the smoothed turn rate both movers read their inputs by.
float SmoothedRate(float from, float to, float rate, float dt);

}  // namespace Mossbank::Galeway
