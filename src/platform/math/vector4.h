/*
 * Provides a four-float value type whose operators and helpers treat w like the other three
 * components, with no homogeneous divide anywhere. Operands are passed by value; the compound
 * operators, Normalize and the mutable index operator change the object in place, while the rest
 * return new values. Most of it is constexpr, and the functions that need a square root are the
 * exception.
 */
#pragma once
// 4D vector of floats: homogeneous coordinates, matrix columns, packed parameters.

#include <cmath>

#include "platform/math/scalar_math.h"
#include "platform/math/vector2.h"
#include "platform/math/vector3.h"

namespace Engine {

struct Vector4 {
  float x = 0.0f;
  float y = 0.0f;
  float z = 0.0f;
  float w = 0.0f;

  constexpr Vector4() = default;
  // With w left out the result has w = 0, which in homogeneous coordinates is a direction that
  // translation does not move; a point needs w = 1 passed explicitly.
  constexpr Vector4(float x_, float y_, float z_, float w_ = 0.0f) : x(x_), y(y_), z(z_), w(w_) {}
  // Explicit, so a Vector3 is not silently widened with a w of 0.
  constexpr explicit Vector4(Vector3 v, float w_ = 0.0f) : x(v.x), y(v.y), z(v.z), w(w_) {}
  constexpr explicit Vector4(Vector2 v, float z_ = 0.0f, float w_ = 0.0f) : x(v.x), y(v.y), z(z_), w(w_) {}

  // The type is still incomplete here, so the constants are only declared; their constexpr
  // definitions follow the struct.
  static const Vector4 Zero;
  static const Vector4 One;

  // Drops w without dividing by it: (2, 4, 6, 2) gives (2, 4, 6), not (1, 2, 3).
  constexpr Vector3 XYZ() const { return {x, y, z}; }
  constexpr Vector2 XY() const { return {x, y}; }

  // Components by index 0..3 (x, y, z, w).
  constexpr float operator[](int i) const { return i == 0 ? x : (i == 1 ? y : (i == 2 ? z : w)); }
  // Returns a reference to the component itself, so v[3] = 1 writes w.
  constexpr float& operator[](int i) { return i == 0 ? x : (i == 1 ? y : (i == 2 ? z : w)); }

  float Magnitude() const { return std::sqrt(x * x + y * y + z * z + w * w); }
  constexpr float SqrMagnitude() const { return x * x + y * y + z * z + w * w; }
  // Unit vector in the same direction; the zero vector when the length is <= 1e-5.
  Vector4 Normalized() const;
  void Normalize() { *this = Normalized(); }

  constexpr Vector4& operator+=(Vector4 b) {
    x += b.x;
    y += b.y;
    z += b.z;
    w += b.w;
    return *this;
  }
  constexpr Vector4& operator-=(Vector4 b) {
    x -= b.x;
    y -= b.y;
    z -= b.z;
    w -= b.w;
    return *this;
  }
  constexpr Vector4& operator*=(float s) {
    x *= s;
    y *= s;
    z *= s;
    w *= s;
    return *this;
  }
  constexpr Vector4& operator/=(float s) {
    x /= s;
    y /= s;
    z /= s;
    w /= s;
    return *this;
  }

  // Includes the w product: two points with w = 1 get 1 more than the dot product of their xyz
  // parts.
  static constexpr float Dot(Vector4 a, Vector4 b) { return a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w; }
  static float Distance(Vector4 a, Vector4 b);
  // t is clamped to 0..1.
  static constexpr Vector4 Lerp(Vector4 a, Vector4 b, float t);
  // A t outside 0..1 extrapolates: from 0 to 10, t = 1.5 gives 15.
  static constexpr Vector4 LerpUnclamped(Vector4 a, Vector4 b, float t);
  // A negative maxDistanceDelta moves away from target.
  static Vector4 MoveTowards(Vector4 current, Vector4 target, float maxDistanceDelta);
  // Projection of a on the line along b; zero when b is (nearly) zero.
  static Vector4 Project(Vector4 a, Vector4 b);
  static constexpr Vector4 Scale(Vector4 a, Vector4 b) {
    return {a.x * b.x, a.y * b.y, a.z * b.z, a.w * b.w};
  }
  // Works per component, so the result can differ from both inputs: (1, 5, 0, 0) and (3, 2, 0, 0)
  // give (1, 2, 0, 0).
  static constexpr Vector4 Min(Vector4 a, Vector4 b) {
    return {Math::Min(a.x, b.x), Math::Min(a.y, b.y), Math::Min(a.z, b.z), Math::Min(a.w, b.w)};
  }
  static constexpr Vector4 Max(Vector4 a, Vector4 b) {
    return {Math::Max(a.x, b.x), Math::Max(a.y, b.y), Math::Max(a.z, b.z), Math::Max(a.w, b.w)};
  }
  // Bit-for-bit component equality; operator== is the approximate one.
  static constexpr bool ExactlyEquals(Vector4 a, Vector4 b) {
    return a.x == b.x && a.y == b.y && a.z == b.z && a.w == b.w;
  }
};

inline constexpr Vector4 Vector4::Zero{0.0f, 0.0f, 0.0f, 0.0f};
inline constexpr Vector4 Vector4::One{1.0f, 1.0f, 1.0f, 1.0f};

constexpr Vector4 operator+(Vector4 a, Vector4 b) { return {a.x + b.x, a.y + b.y, a.z + b.z, a.w + b.w}; }
constexpr Vector4 operator-(Vector4 a, Vector4 b) { return {a.x - b.x, a.y - b.y, a.z - b.z, a.w - b.w}; }
constexpr Vector4 operator-(Vector4 a) { return {-a.x, -a.y, -a.z, -a.w}; }
constexpr Vector4 operator*(Vector4 a, float s) { return {a.x * s, a.y * s, a.z * s, a.w * s}; }
constexpr Vector4 operator*(float s, Vector4 a) { return {a.x * s, a.y * s, a.z * s, a.w * s}; }
constexpr Vector4 operator/(Vector4 a, float s) { return {a.x / s, a.y / s, a.z / s, a.w / s}; }
// Approximate: true when the squared distance is below 1e-10 (distance below 1e-5).
constexpr bool operator==(Vector4 a, Vector4 b) { return (a - b).SqrMagnitude() < 1e-10f; }

constexpr Vector4 Vector4::Lerp(Vector4 a, Vector4 b, float t) {
  return LerpUnclamped(a, b, Math::Clamp01(t));
}
constexpr Vector4 Vector4::LerpUnclamped(Vector4 a, Vector4 b, float t) {
  return {a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t, a.z + (b.z - a.z) * t, a.w + (b.w - a.w) * t};
}

}  // namespace Engine
