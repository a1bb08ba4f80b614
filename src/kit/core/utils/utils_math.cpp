/*
 * Does the arithmetic on bit masks, boxes, directions, rotations, launches and interpolation for
 * Utils. The functions keep no state of their own; the Transform setters change the object they
 * are given and do nothing when it is not alive. The degree versions of the circle position go
 * through RotateY, and the angular velocity between two rotations first forms their delta. Several
 * functions clamp their input, so values outside the range give the end values.
 */
#include <cmath>

#include "kit/core/utils/utils.h"
#include "platform/core/time.h"
#include "platform/math/scalar_math.h"

namespace Tellwick::Kit::Core {

using Engine::Bounds;
using Engine::Quaternion;
using Engine::Vector3;

namespace {

// Into [0, 360): fmod keeps the sign, and a tiny negative plus 360 can round up to 360.
float WrapDegrees(float angle) {
  // 725 becomes 5, and -30 stays -30 here until the next step makes it 330.
  float wrapped = std::fmod(angle, 360.0f);
  if (wrapped < 0.0f) wrapped += 360.0f;
  if (wrapped >= 360.0f) wrapped -= 360.0f;
  return wrapped;
}

Vector3 WrappedEuler(const Engine::Transform& transform) {
  const Vector3 e = transform.GetEulerAngles();
  return {WrapDegrees(e.x), WrapDegrees(e.y), WrapDegrees(e.z)};
}

}  // namespace

// --- Bit masks ---

bool Utils::BitContainsAll(int master, std::span<const int> values) {
  // An empty list gives true.
  for (int value : values)
    if (!BitContains(master, value)) return false;
  return true;
}

int Utils::BitCombine(int master, std::span<const int> values) {
  for (int value : values) master |= value;
  return master;
}

int Utils::BitRemove(int master, std::span<const int> values) {
  for (int value : values) master ^= value;
  return master;
}

// --- Centres and boxes ---

bool Utils::Intersects2D(Bounds a, Bounds b) {
  // With depth removed from both boxes, only x and y decide. The parameters are copies, so the
  // caller's boxes keep their z.
  a.center.z = 0.0f;
  a.extents.z = 0.0f;
  b.center.z = 0.0f;
  b.extents.z = 0.0f;
  return a.Intersects(b);
}

bool Utils::IsInBounds(const Bounds& b1, const Bounds& other) {
  return b1.Contains(other.Min()) || b1.Contains(other.Max());
}

// --- Directions and rotation ---

Vector3 Utils::GetCirclePositionRad(float radius, float angle) {
  // Angle 0 lies on +x and a quarter turn on +z, whereas the degree version without a direction
  // starts from Vector3::Forward.
  return {radius * std::cos(angle), 0.0f, radius * std::sin(angle)};
}

// Drops y and returns unit length, so the input's size is lost: (3, 5, 0) turned by 90 gives (0,
// 0, 1). The circle functions rely on this when they multiply by the radius.
Vector3 Utils::RotateY(Vector3 vector, float angleDeg) {
  const float radians = angleDeg * Engine::Math::DegToRad;
  const float c = std::cos(radians);
  const float s = std::sin(radians);
  return Vector3{vector.x * c - vector.z * s, 0.0f, vector.x * s + vector.z * c}.Normalized();
}

Vector3 Utils::GetCirclePositionDeg(float radius, float angle) {
  return RotateY(Vector3::Forward, angle) * radius;
}

Vector3 Utils::GetCirclePositionDeg(float radius, float angle, Vector3 forward) {
  return RotateY(forward, angle) * radius;
}

void Utils::OffsetRotationZ(Engine::Transform* transform, float value) {
  if (!Engine::IsAlive(transform)) return;
  Vector3 e = WrappedEuler(*transform);
  // The sum is not wrapped again: 350 plus 20 is passed on as 370.
  e.z += value;
  transform->SetEulerAngles(e);
}

void Utils::SetRotationZ(Engine::Transform* transform, float value) {
  if (!Engine::IsAlive(transform)) return;
  Vector3 e = WrappedEuler(*transform);
  e.z = value;
  transform->SetEulerAngles(e);
}

float Utils::GetRotationTowards(Engine::Vector2 bodyPosition, Engine::Vector2 target) {
  // The added 90 makes a target straight above give 0 (atan2 yields -90) and one to the left give
  // 90. Results lie between -90 and 270.
  return std::atan2(bodyPosition.y - target.y, bodyPosition.x - target.x) * Engine::Math::RadToDeg + 90.0f;
}

void Utils::SetScale2D(Engine::Transform* transform, float value) {
  if (Engine::IsAlive(transform)) transform->SetLocalScale({value, value, 1.0f});
}

Quaternion Utils::GetQuaternionDelta(Quaternion from, Quaternion to) {
  // The order matters: the delta multiplied on the left of from gives to.
  return to * Quaternion::Inverse(from);
}

Vector3 Utils::GetAngularVelocity(Quaternion delta) {
  float angle = 0.0f;
  Vector3 axis;
  delta.ToAngleAxis(angle, axis);
  // Takes the shorter way round: 350 becomes -10.
  if (angle > 180.0f) angle -= 360.0f;
  if (!std::isfinite(axis.x) || !std::isfinite(axis.y) || !std::isfinite(axis.z)) return Vector3::Zero;
  return axis.Normalized() * angle * 0.015707962f / Engine::Time::DeltaTime();
}

Vector3 Utils::GetAngularVelocity(Quaternion a, Quaternion b) {
  return GetAngularVelocity(GetQuaternionDelta(a, b));
}

float Utils::GetDistance(const Engine::SceneObject* a, const Engine::SceneObject* b) {
  // A missing object also gives 0, so 0 does not prove that two objects coincide.
  if (!Engine::IsAlive(a) || !Engine::IsAlive(b)) return 0.0f;
  return Vector3::Distance(a->GetTransform()->GetPosition(), b->GetTransform()->GetPosition());
}

// --- Launch data ---

LaunchData Utils::CalculateLaunchData(Vector3 startPosition, Vector3 targetPosition, float h, float gravity) {
  // Adds the time to the peak h above the start and the time from there to the target. With
  // gravity -10, h 5 and a target at the same height, that is 1 + 1 = 2 seconds at a vertical
  // speed of 10. Under negative gravity h must not be negative nor the target higher than the
  // peak, or a root turns NaN.
  const float time =
      std::sqrt(-2.0f * h / gravity) + std::sqrt(2.0f * (targetPosition.y - startPosition.y - h) / gravity);
  float verticalSpeed = std::sqrt(-2.0f * gravity * h);
  // The root has lost the sign, so it is restored here to point against gravity.
  if (gravity >= 0.0f) verticalSpeed = -verticalSpeed;
  const Vector3 velocity{(targetPosition.x - startPosition.x) / time, verticalSpeed,
                         (targetPosition.z - startPosition.z) / time};
  return LaunchData(velocity, time);
}

// --- Interpolation and easing ---

float Utils::Remap(float value, float toMin, float toMax) {
  // These two checks also catch equal limits, which would otherwise divide by zero.
  if (value <= toMin) return 0.0f;
  if (value >= toMax) return 1.0f;
  return (value - toMin) / (toMax - toMin);
}

float Utils::Remap2(float value, float inMin, float inMax, float outMin, float outMax) {
  // The input range must ascend, but the output may run either way: 5 from 0..10 onto 100..0 gives
  // 50.
  if (value <= inMin) return outMin;
  if (value >= inMax) return outMax;
  return outMin + (value - inMin) / (inMax - inMin) * (outMax - outMin);
}

float Utils::InOutCubic(float t) {
  // Both halves give 0.5 at t = 0.5, so the curve has no jump.
  if (t < 0.5f) return 4.0f * t * t * t;
  const float a = t - 1.0f;
  const float b = 2.0f * t - 2.0f;
  return a * b * b + 1.0f;
}

// t counts in positions, not from 0 to 1: 1.25 is a quarter of the way from index 1 to index 2.
// Values past either end stay on the end position.
Vector3 Utils::Lerp(std::span<const Vector3> positions, float t) {
  if (positions.empty()) return Vector3::Zero;
  const int last = static_cast<int>(positions.size()) - 1;
  t = Engine::Math::Clamp(t, 0.0f, static_cast<float>(last));
  const int i = std::min(static_cast<int>(std::floor(t)), last);
  const int j = std::min(static_cast<int>(std::ceil(t)), last);
  if (i == j) return positions[static_cast<std::size_t>(i)];
  return Vector3::Lerp(positions[static_cast<std::size_t>(i)], positions[static_cast<std::size_t>(j)],
                       Engine::Math::Clamp01(t - static_cast<float>(i)));
}

// Changes current itself as well as returning it. The clamp prevents overshooting: 10 towards 20
// with t 0.25 becomes 12.5.
float Utils::Lerp(float& current, float value, float t) {
  current += Engine::Math::Clamp01(t) * (value - current);
  return current;
}

Vector3 Utils::FindNearestPointOnLine(Vector3 origin, Vector3 end, Vector3 point) {
  const Vector3 segment = end - origin;
  const float length = segment.Magnitude();
  const Vector3 direction = segment.Normalized();
  // The clamp keeps the result on the segment: from (0, 0, 0) to (10, 0, 0), the point (12, 3, 0)
  // projects to 12 and is held at 10.
  const float along = Engine::Math::Clamp(Vector3::Dot(point - origin, direction), 0.0f, length);
  return origin + direction * along;
}

float Utils::GetMaxTimeFromCurves(std::span<const Engine::KeyframedCurve> curves) {
  // Tells "nothing found yet" from a real 0, so last keys at -2 and -1 give -1. With no keys at
  // all the result is 0.
  bool any = false;
  float best = 0.0f;
  for (const auto& curve : curves) {
    if (curve.Length() == 0) continue;
    best = any ? std::max(best, curve.LastKeyTime()) : curve.LastKeyTime();
    any = true;
  }
  return best;
}

float Utils::GetMaxTimeFromCurves(std::span<const Engine::KeyframedCurve* const> curves) {
  bool any = false;
  float best = 0.0f;
  for (const auto* curve : curves) {
    if (!curve || curve->Length() == 0) continue;
    best = any ? std::max(best, curve->LastKeyTime()) : curve->LastKeyTime();
    any = true;
  }
  return best;
}

}  // namespace Tellwick::Kit::Core
