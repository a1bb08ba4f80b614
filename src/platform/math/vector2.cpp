/*
 * Computes the Vector2 operations that need a length or an angle, comparing squared lengths first
 * where that avoids a square root and returning a fixed result where a division would degenerate.
 */
#include "platform/math/vector2.h"

namespace Engine {

Vector2 Vector2::Normalized() const {
  const float length = Magnitude();
  return length > 1e-5f ? *this / length : Zero;
}

float Vector2::Distance(Vector2 a, Vector2 b) { return (a - b).Magnitude(); }

Vector2 Vector2::MoveTowards(Vector2 current, Vector2 target, float maxDistanceDelta) {
  const Vector2 toTarget = target - current;
  const float sqrDistance = toTarget.SqrMagnitude();
  // Squaring loses the sign, so it is tested first: a negative step moves away from target instead
  // of snapping to it. From (0, 0) to (3, 4), a step of 2 gives (1.2, 1.6).
  if (sqrDistance == 0.0f ||
      (maxDistanceDelta >= 0.0f && sqrDistance <= maxDistanceDelta * maxDistanceDelta)) {
    return target;
  }
  return current + toTarget / std::sqrt(sqrDistance) * maxDistanceDelta;
}

float Vector2::Angle(Vector2 from, Vector2 to) {
  const float denominator = std::sqrt(from.SqrMagnitude() * to.SqrMagnitude());
  if (denominator < 1e-15f) return 0.0f;
  // Rounding can push the quotient just past 1, where acos returns NaN.
  return std::acos(Math::Clamp(Dot(from, to) / denominator, -1.0f, 1.0f)) * Math::RadToDeg;
}

float Vector2::SignedAngle(Vector2 from, Vector2 to) {
  return Angle(from, to) * Math::Sign(from.x * to.y - from.y * to.x);
}

Vector2 Vector2::ClampMagnitude(Vector2 v, float maxLength) {
  const float sqrLength = v.SqrMagnitude();
  if (sqrLength <= maxLength * maxLength) return v;
  return v / std::sqrt(sqrLength) * maxLength;
}

}  // namespace Engine
