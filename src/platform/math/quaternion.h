#pragma once
// Rotations as quaternions (x, y, z, w), w the scalar part. Left-handed, y up, z forward; a positive
// angle about an axis turns clockwise when looking along the axis (about +y, +z turns towards +x).

#include "platform/math/vector3.h"

namespace Engine {

struct Quaternion {
  float x = 0.0f;
  float y = 0.0f;
  float z = 0.0f;
  float w = 1.0f;  // default-constructed quaternions are the identity

  constexpr Quaternion() = default;
  constexpr Quaternion(float x_, float y_, float z_, float w_) : x(x_), y(y_), z(z_), w(w_) {}

  static const Quaternion Identity;

  // Rotation of angle degrees about axis (normalized here; a zero axis gives the identity).
  static Quaternion AngleAxis(float angle, Vector3 axis);
  // Rotation by z degrees about z, then x degrees about x, then y degrees about y (world axes).
  static Quaternion Euler(float x, float y, float z);
  static Quaternion Euler(Vector3 angles) { return Euler(angles.x, angles.y, angles.z); }
  // Rotation whose +z is forward and whose +y lies in the plane of forward and up. A zero forward
  // gives the identity; a forward parallel to up (or a zero up) gives the shortest rotation from +z
  // to forward.
  static Quaternion LookRotation(Vector3 forward, Vector3 up = Vector3::Up);
  // Shortest rotation taking the direction of from to the direction of to. Opposite vectors give a
  // half turn about an axis perpendicular to from; a zero vector gives the identity.
  static Quaternion FromToRotation(Vector3 from, Vector3 to);
  // Conjugate divided by the squared norm; the conjugate itself for unit quaternions.
  static Quaternion Inverse(Quaternion q);
  static constexpr float Dot(Quaternion a, Quaternion b) {
    return a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w;
  }
  // Angle in degrees (0..180) of the rotation taking a to b.
  static float Angle(Quaternion a, Quaternion b);
  // Unit quaternion; the identity when the norm is (nearly) zero.
  static Quaternion Normalize(Quaternion q);
  // Spherical interpolation along the shorter arc; t is clamped to 0..1.
  static Quaternion Slerp(Quaternion a, Quaternion b, float t);
  static Quaternion SlerpUnclamped(Quaternion a, Quaternion b, float t);
  // Normalized linear interpolation along the shorter arc; t is clamped to 0..1.
  static Quaternion Lerp(Quaternion a, Quaternion b, float t);
  static Quaternion LerpUnclamped(Quaternion a, Quaternion b, float t);
  // Turns from towards to by at most maxDegreesDelta degrees, never past to.
  static Quaternion RotateTowards(Quaternion from, Quaternion to, float maxDegreesDelta);

  Quaternion Normalized() const { return Normalize(*this); }
  // Euler angles in degrees, each in [0, 360), such that Euler(result) gives this rotation.
  Vector3 EulerAngles() const;
  // Angle in degrees (0..360) and unit axis; the identity gives angle 0 and axis Vector3::Right.
  void ToAngleAxis(float& angle, Vector3& axis) const;

  // Bit-for-bit component equality; operator== is the approximate one.
  static constexpr bool ExactlyEquals(Quaternion a, Quaternion b) {
    return a.x == b.x && a.y == b.y && a.z == b.z && a.w == b.w;
  }
};

inline constexpr Quaternion Quaternion::Identity{0.0f, 0.0f, 0.0f, 1.0f};

// Composition: (a * b) * v == a * (b * v), i.e. b is applied first.
constexpr Quaternion operator*(Quaternion a, Quaternion b) {
  return {a.w * b.x + a.x * b.w + a.y * b.z - a.z * b.y, a.w * b.y + a.y * b.w + a.z * b.x - a.x * b.z,
          a.w * b.z + a.z * b.w + a.x * b.y - a.y * b.x, a.w * b.w - a.x * b.x - a.y * b.y - a.z * b.z};
}

// Rotates v: v + 2w (q x v) + 2 q x (q x v). Exact for unit quaternions; the all-zero quaternion
// leaves v unchanged.
constexpr Vector3 operator*(Quaternion q, Vector3 v) {
  const Vector3 u{q.x, q.y, q.z};
  const Vector3 t = 2.0f * Vector3::Cross(u, v);
  return v + q.w * t + Vector3::Cross(u, t);
}

// Approximate: true when a and b are the same rotation within float noise (|Dot| > 1 - 1e-6), so q
// and -q compare equal.
bool operator==(Quaternion a, Quaternion b);

}  // namespace Engine
