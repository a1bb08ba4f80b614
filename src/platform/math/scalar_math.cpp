/*
 * Advances a value one time step towards a target per call, carrying its speed between calls in
 * the caller's currentVelocity.
 */
#include "platform/math/scalar_math.h"

namespace Engine::Math {

float SmoothDamp(float current, float target, float& currentVelocity, float smoothTime, float deltaTime,
                 float maxSpeed) {
  // Written negated so that a NaN step also returns here, leaving currentVelocity untouched.
  if (!(deltaTime > 0.0f)) return current;
  smoothTime = Max(0.0001f, smoothTime);
  // Critically damped spring, integrated with the usual Pade approximation of e^-x.
  const float omega = 2.0f / smoothTime;
  const float x = omega * deltaTime;
  const float decay = 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x);
  const float originalTarget = target;
  const float maxChange = maxSpeed * smoothTime;
  const float change = Clamp(current - target, -maxChange, maxChange);
  // Pulls the goal to within maxChange of current, which limits the speed; originalTarget keeps
  // the real one for the overshoot test.
  target = current - change;
  const float temp = (currentVelocity + omega * change) * deltaTime;
  currentVelocity = (currentVelocity - omega * temp) * decay;
  float output = target + (change + temp) * decay;
  // Never overshoot the real target.
  if ((originalTarget - current > 0.0f) == (output > originalTarget)) {
    output = originalTarget;
    // The difference is 0 for a finite target, so the spring stops there.
    currentVelocity = (output - originalTarget) / deltaTime;
  }
  return output;
}

}  // namespace Engine::Math
