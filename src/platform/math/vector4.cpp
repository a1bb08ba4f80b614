/*
 * Computes the Vector4 operations that need a square root or a guarded division, with w counted as
 * a fourth ordinary component.
 */
#include "platform/math/vector4.h"

namespace Engine {

Vector4 Vector4::Normalized() const {
  const float length = Magnitude();
  return length > 1e-5f ? *this / length : Zero;
}

float Vector4::Distance(Vector4 a, Vector4 b) { return (a - b).Magnitude(); }

Vector4 Vector4::MoveTowards(Vector4 current, Vector4 target, float maxDistanceDelta) {
  const Vector4 toTarget = target - current;
  const float sqrDistance = toTarget.SqrMagnitude();
  // A negative step must not snap to target, which its square alone would allow; it moves away
  // instead.
  if (sqrDistance == 0.0f ||
      (maxDistanceDelta >= 0.0f && sqrDistance <= maxDistanceDelta * maxDistanceDelta)) {
    return target;
  }
  return current + toTarget / std::sqrt(sqrDistance) * maxDistanceDelta;
}

Vector4 Vector4::Project(Vector4 a, Vector4 b) {
  const float sqrLength = Dot(b, b);
  if (sqrLength < Math::Epsilon) return Zero;
  return b * (Dot(a, b) / sqrLength);
}

}  // namespace Engine
