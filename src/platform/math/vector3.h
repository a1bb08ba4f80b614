#pragma once
// 3D vector of floats. Left-handed, y up, z forward, x right; angles in degrees.

#include <cmath>

#include "platform/math/scalar_math.h"
#include "platform/math/vector2.h"

namespace Engine {

struct Vector3 {
  float x = 0.0f;
  float y = 0.0f;
  float z = 0.0f;

  constexpr Vector3() = default;
  constexpr Vector3(float x_, float y_, float z_ = 0.0f) : x(x_), y(y_), z(z_) {}
  constexpr explicit Vector3(Vector2 v, float z_ = 0.0f) : x(v.x), y(v.y), z(z_) {}

  static const Vector3 Zero;
  static const Vector3 One;
  static const Vector3 Up;       // (0, 1, 0)
  static const Vector3 Down;     // (0, -1, 0)
  static const Vector3 Left;     // (-1, 0, 0)
  static const Vector3 Right;    // (1, 0, 0)
  static const Vector3 Forward;  // (0, 0, 1)
  static const Vector3 Back;     // (0, 0, -1)
  static const Vector3 PositiveInfinity;
  static const Vector3 NegativeInfinity;

  constexpr Vector2 XY() const { return {x, y}; }

  float Magnitude() const { return std::sqrt(x * x + y * y + z * z); }
  constexpr float SqrMagnitude() const { return x * x + y * y + z * z; }
  // Unit vector in the same direction; the zero vector when the length is <= 1e-5.
  Vector3 Normalized() const;
  void Normalize() { *this = Normalized(); }

  constexpr Vector3& operator+=(Vector3 b) {
    x += b.x;
    y += b.y;
    z += b.z;
    return *this;
  }
  constexpr Vector3& operator-=(Vector3 b) {
    x -= b.x;
    y -= b.y;
    z -= b.z;
    return *this;
  }
  constexpr Vector3& operator*=(float s) {
    x *= s;
    y *= s;
    z *= s;
    return *this;
  }
  constexpr Vector3& operator/=(float s) {
    x /= s;
    y /= s;
    z /= s;
    return *this;
  }

  static constexpr float Dot(Vector3 a, Vector3 b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
  // Standard component formula; in this left-handed frame Cross(Forward, Right) == Up.
  static constexpr Vector3 Cross(Vector3 a, Vector3 b) {
    return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
  }
  static float Distance(Vector3 a, Vector3 b);
  // t is clamped to 0..1.
  static constexpr Vector3 Lerp(Vector3 a, Vector3 b, float t);
  static constexpr Vector3 LerpUnclamped(Vector3 a, Vector3 b, float t);
  // Spherical interpolation of directions: angle and length are interpolated separately. t clamped.
  static Vector3 Slerp(Vector3 a, Vector3 b, float t);
  static Vector3 SlerpUnclamped(Vector3 a, Vector3 b, float t);
  // Moves current towards target by at most maxDistanceDelta, never past it.
  static Vector3 MoveTowards(Vector3 current, Vector3 target, float maxDistanceDelta);
  // Turns current towards target by at most maxRadiansDelta (radians) and changes its length by at
  // most maxMagnitudeDelta.
  static Vector3 RotateTowards(Vector3 current, Vector3 target, float maxRadiansDelta,
                               float maxMagnitudeDelta);
  // v - n (v.n) / (n.n); v itself when n.n is below Math::Epsilon. n need not be unit length.
  static Vector3 ProjectOnPlane(Vector3 v, Vector3 planeNormal);
  // Projection of v on the line along onNormal; zero when onNormal is (nearly) zero.
  static Vector3 Project(Vector3 v, Vector3 onNormal);
  // Reflects direction off the plane with the given unit normal.
  static constexpr Vector3 Reflect(Vector3 direction, Vector3 normal);
  // Unsigned angle in degrees, 0..180; 0 when |from| |to| < 1e-15.
  static float Angle(Vector3 from, Vector3 to);
  // Angle(from, to), negative when Cross(from, to) points against axis. Rotating +z towards +x about
  // +y is +90.
  static float SignedAngle(Vector3 from, Vector3 to, Vector3 axis);
  static Vector3 ClampMagnitude(Vector3 v, float maxLength);
  static constexpr Vector3 Scale(Vector3 a, Vector3 b) { return {a.x * b.x, a.y * b.y, a.z * b.z}; }
  static constexpr Vector3 Min(Vector3 a, Vector3 b) {
    return {Math::Min(a.x, b.x), Math::Min(a.y, b.y), Math::Min(a.z, b.z)};
  }
  static constexpr Vector3 Max(Vector3 a, Vector3 b) {
    return {Math::Max(a.x, b.x), Math::Max(a.y, b.y), Math::Max(a.z, b.z)};
  }
  // Critically damped spring per component, see Math::SmoothDamp. maxSpeed limits the whole vector.
  static Vector3 SmoothDamp(Vector3 current, Vector3 target, Vector3& currentVelocity, float smoothTime,
                            float deltaTime, float maxSpeed = Math::Infinity);
  // Bit-for-bit component equality; operator== is the approximate one.
  static constexpr bool ExactlyEquals(Vector3 a, Vector3 b) { return a.x == b.x && a.y == b.y && a.z == b.z; }
};

inline constexpr Vector3 Vector3::Zero{0.0f, 0.0f, 0.0f};
inline constexpr Vector3 Vector3::One{1.0f, 1.0f, 1.0f};
inline constexpr Vector3 Vector3::Up{0.0f, 1.0f, 0.0f};
inline constexpr Vector3 Vector3::Down{0.0f, -1.0f, 0.0f};
inline constexpr Vector3 Vector3::Left{-1.0f, 0.0f, 0.0f};
inline constexpr Vector3 Vector3::Right{1.0f, 0.0f, 0.0f};
inline constexpr Vector3 Vector3::Forward{0.0f, 0.0f, 1.0f};
inline constexpr Vector3 Vector3::Back{0.0f, 0.0f, -1.0f};
inline constexpr Vector3 Vector3::PositiveInfinity{Math::Infinity, Math::Infinity, Math::Infinity};
inline constexpr Vector3 Vector3::NegativeInfinity{Math::NegativeInfinity, Math::NegativeInfinity,
                                                   Math::NegativeInfinity};

constexpr Vector3 operator+(Vector3 a, Vector3 b) { return {a.x + b.x, a.y + b.y, a.z + b.z}; }
constexpr Vector3 operator-(Vector3 a, Vector3 b) { return {a.x - b.x, a.y - b.y, a.z - b.z}; }
constexpr Vector3 operator-(Vector3 a) { return {-a.x, -a.y, -a.z}; }
constexpr Vector3 operator*(Vector3 a, float s) { return {a.x * s, a.y * s, a.z * s}; }
constexpr Vector3 operator*(float s, Vector3 a) { return {a.x * s, a.y * s, a.z * s}; }
constexpr Vector3 operator/(Vector3 a, float s) { return {a.x / s, a.y / s, a.z / s}; }
// Approximate: true when the squared distance is below 1e-10 (distance below 1e-5).
constexpr bool operator==(Vector3 a, Vector3 b) { return (a - b).SqrMagnitude() < 1e-10f; }

constexpr Vector3 Vector3::Lerp(Vector3 a, Vector3 b, float t) {
  return LerpUnclamped(a, b, Math::Clamp01(t));
}
constexpr Vector3 Vector3::LerpUnclamped(Vector3 a, Vector3 b, float t) {
  return {a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t, a.z + (b.z - a.z) * t};
}
constexpr Vector3 Vector3::Reflect(Vector3 direction, Vector3 normal) {
  return direction - 2.0f * Dot(normal, direction) * normal;
}

}  // namespace Engine
