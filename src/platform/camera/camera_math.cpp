/*
 * Stateless functions for following and blending: DampFactor gives the share of a gap to close,
 * which both Damp overloads apply, and Mix interpolates whole poses by a weight the caller has
 * already eased.
 */
#include "platform/camera/camera_math.h"

#include <cmath>

#include "platform/math/scalar_math.h"

namespace Engine::CameraMath {

float DampFactor(float damping, float deltaTime) {
  // Tested before deltaTime, so without damping the gap closes even in a step of zero length; the
  // negated form also catches NaN.
  if (!(damping > 0.0f)) return 1.0f;
  if (!(deltaTime > 0.0f)) return 0.0f;
  return 1.0f - std::exp(-deltaTime / damping);
}

float Damp(float current, float target, float damping, float deltaTime) {
  return current + (target - current) * DampFactor(damping, deltaTime);
}

Vector3 Damp(Vector3 current, Vector3 target, Vector3 damping, float deltaTime) {
  return {Damp(current.x, target.x, damping.x, deltaTime), Damp(current.y, target.y, damping.y, deltaTime),
          Damp(current.z, target.z, damping.z, deltaTime)};
}

float EaseInOut(float t) {
  t = Math::Clamp01(t);
  // A quarter of the way gives 0.0625 * 2.5 = 0.15625, and halfway gives exactly 0.5.
  return t * t * (3.0f - 2.0f * t);
}

CameraPose Mix(const CameraPose& from, const CameraPose& to, float weight) {
  weight = Math::Clamp01(weight);
  return {Vector3::Lerp(from.position, to.position, weight),
          Quaternion::Slerp(from.rotation, to.rotation, weight),
          Math::Lerp(from.fieldOfView, to.fieldOfView, weight)};
}

}  // namespace Engine::CameraMath
