/*
 * Stateless angle and rate helpers: the two turns compose a rotation, read it back as Euler angles
 * and pass those through the limit.
 */
#include "racers/mover_rules.h"

#include "platform/math/scalar_math.h"

namespace Mossbank::Galeway {

using Engine::Quaternion;
using Engine::Vector3;

float LimitMoverAngle(float degrees) {
  if (degrees < 180.0f) return Engine::Math::Clamp(degrees, 0.0f, 51.0f);
  // A turn of 60 degrees to the negative side reads back as 300 and becomes 310, which is -50.
  if (degrees < 310.0f) return 310.0f;
  return Engine::Math::Min(degrees, 361.0f);
}

Quaternion TurnOnGround(Quaternion rotation, float yawDegrees) {
  Vector3 euler = (rotation * Quaternion::Euler(0.0f, yawDegrees, 0.0f)).EulerAngles();
  // Only the yaw is limited, so the pitch and roll of a slope are kept.
  euler.y = LimitMoverAngle(euler.y);
  return Quaternion::Euler(euler);
}

Quaternion TurnInAir(Quaternion rotation, float pitchDegrees, float yawDegrees) {
  const Vector3 euler = (rotation * Quaternion::Euler(pitchDegrees, yawDegrees, 0.0f)).EulerAngles();
  return Quaternion::Euler(LimitMoverAngle(euler.x), LimitMoverAngle(euler.y), 0.0f);
}

float SmoothedRate(float from, float to, float rate, float dt) {
  // With rate 4 and dt 0.5 the product 2 is cut to 1, so a long frame lands on the target and not
  // past it.
  return Engine::Math::Lerp(from, to, Engine::Math::Clamp01(dt * rate));
}

}  // namespace Mossbank::Galeway
