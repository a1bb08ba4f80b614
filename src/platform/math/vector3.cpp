/*
 * Computes the Vector3 operations that need roots, trigonometry or a guarded division. Inputs are
 * taken by value and results returned, except for the velocity that SmoothDamp carries from call
 * to call through a reference. Slerp and RotateTowards both end in SlerpUnclamped, which treats
 * direction and length separately and falls back to straight-line interpolation where an angle is
 * undefined or tiny.
 */
#include "platform/math/vector3.h"

namespace Engine {

Vector3 Vector3::Normalized() const {
  const float length = Magnitude();
  return length > 1e-5f ? *this / length : Zero;
}

float Vector3::Distance(Vector3 a, Vector3 b) { return (a - b).Magnitude(); }

Vector3 Vector3::MoveTowards(Vector3 current, Vector3 target, float maxDistanceDelta) {
  const Vector3 toTarget = target - current;
  const float sqrDistance = toTarget.SqrMagnitude();
  if (sqrDistance == 0.0f ||
      (maxDistanceDelta >= 0.0f && sqrDistance <= maxDistanceDelta * maxDistanceDelta)) {
    return target;
  }
  return current + toTarget / std::sqrt(sqrDistance) * maxDistanceDelta;
}

Vector3 Vector3::ProjectOnPlane(Vector3 v, Vector3 planeNormal) {
  const float sqrLength = Dot(planeNormal, planeNormal);
  if (sqrLength < Math::Epsilon) return v;
  return v - planeNormal * (Dot(v, planeNormal) / sqrLength);
}

// For the same normal, this and ProjectOnPlane split v into two parts that add up to v, even when
// the normal is too short to use.
Vector3 Vector3::Project(Vector3 v, Vector3 onNormal) {
  const float sqrLength = Dot(onNormal, onNormal);
  if (sqrLength < Math::Epsilon) return Zero;
  return onNormal * (Dot(v, onNormal) / sqrLength);
}

float Vector3::Angle(Vector3 from, Vector3 to) {
  const float denominator = std::sqrt(from.SqrMagnitude() * to.SqrMagnitude());
  if (denominator < 1e-15f) return 0.0f;
  return std::acos(Math::Clamp(Dot(from, to) / denominator, -1.0f, 1.0f)) * Math::RadToDeg;
}

float Vector3::SignedAngle(Vector3 from, Vector3 to, Vector3 axis) {
  const float angle = Angle(from, to);
  // Only the side of axis matters, not its length. Parallel and opposite vectors have a zero cross
  // product and keep the positive sign, so opposite ones give +180.
  return Dot(Cross(from, to), axis) >= 0.0f ? angle : -angle;
}

Vector3 Vector3::ClampMagnitude(Vector3 v, float maxLength) {
  const float sqrLength = v.SqrMagnitude();
  if (sqrLength <= maxLength * maxLength) return v;
  return v / std::sqrt(sqrLength) * maxLength;
}

Vector3 Vector3::SlerpUnclamped(Vector3 a, Vector3 b, float t) {
  const float lengthA = a.Magnitude();
  const float lengthB = b.Magnitude();
  const float length = lengthA + (lengthB - lengthA) * t;
  // A near-zero vector has no direction to turn, so the whole vector is interpolated linearly.
  if (lengthA <= 1e-5f || lengthB <= 1e-5f) return LerpUnclamped(a, b, t);
  const Vector3 unitA = a / lengthA;
  const Vector3 unitB = b / lengthB;
  const float cosine = Math::Clamp(Dot(unitA, unitB), -1.0f, 1.0f);
  if (cosine > 0.9995f) {
    // Nearly parallel: the arc is a line to float precision.
    return LerpUnclamped(unitA, unitB, t).Normalized() * length;
  }
  Vector3 ortho;
  // Up is swapped for Right when unitA is almost vertical, as the cross product with Up would then
  // nearly vanish.
  if (cosine < -0.9995f) {
    // Opposite: any perpendicular plane will do; pick one stably.
    ortho = Cross(unitA, std::fabs(unitA.y) < 0.99f ? Up : Right).Normalized();
  } else {
    // Removing the part of unitB along unitA leaves the second axis of the turning plane.
    ortho = (unitB - unitA * cosine).Normalized();
  }
  const float angle = std::acos(cosine) * t;
  // Halfway from (1, 0, 0) to (0, 3, 0), the angle is 45 degrees and the length 2, giving about
  // (1.41, 1.41, 0).
  return (unitA * std::cos(angle) + ortho * std::sin(angle)) * length;
}

Vector3 Vector3::Slerp(Vector3 a, Vector3 b, float t) { return SlerpUnclamped(a, b, Math::Clamp01(t)); }

Vector3 Vector3::RotateTowards(Vector3 current, Vector3 target, float maxRadiansDelta,
                               float maxMagnitudeDelta) {
  const float lengthCurrent = current.Magnitude();
  const float lengthTarget = target.Magnitude();
  if (lengthCurrent <= 1e-5f || lengthTarget <= 1e-5f) {
    return MoveTowards(current, target, maxMagnitudeDelta);
  }
  const float length = Math::MoveTowards(lengthCurrent, lengthTarget, maxMagnitudeDelta);
  const float angle =
      std::acos(Math::Clamp(Dot(current / lengthCurrent, target / lengthTarget), -1.0f, 1.0f));
  // The second test keeps the division below from blowing up when the allowed turn is tiny or
  // negative.
  if (angle <= maxRadiansDelta || angle < 1e-6f) return target / lengthTarget * length;
  // The fraction of the arc to cover: a limit of 30 degrees on a 90 degree gap gives 1/3. Length
  // is applied afterwards, so it follows its own limit.
  return SlerpUnclamped(current / lengthCurrent, target / lengthTarget, maxRadiansDelta / angle)
             .Normalized() *
         length;
}

Vector3 Vector3::SmoothDamp(Vector3 current, Vector3 target, Vector3& currentVelocity, float smoothTime,
                            float deltaTime, float maxSpeed) {
  if (!(deltaTime > 0.0f)) return current;
  smoothTime = Math::Max(0.0001f, smoothTime);
  const float omega = 2.0f / smoothTime;
  const float x = omega * deltaTime;
  // A polynomial approximation of exp(-x) that stays between 0 and 1 for positive x.
  const float decay = 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x);
  const Vector3 originalTarget = target;
  const Vector3 change = ClampMagnitude(current - target, maxSpeed * smoothTime);
  // The spring aims at this nearer target when the clamp shortened change; originalTarget is kept
  // for the overshoot test.
  target = current - change;
  const Vector3 temp = (currentVelocity + omega * change) * deltaTime;
  currentVelocity = (currentVelocity - omega * temp) * decay;
  Vector3 output = target + (change + temp) * decay;
  // Never overshoot the real target.
  if (Dot(originalTarget - current, output - originalTarget) > 0.0f) {
    output = originalTarget;
    currentVelocity = (output - originalTarget) / deltaTime;
  }
  return output;
}

}  // namespace Engine
