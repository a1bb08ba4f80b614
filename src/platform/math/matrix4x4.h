#pragma once
// 4x4 float matrix for transforms, acting on column vectors: M * v. Stored column by column; mRC is
// row R, column C.

#include <cassert>

#include "platform/math/quaternion.h"
#include "platform/math/vector3.h"
#include "platform/math/vector4.h"

namespace Engine {

struct Matrix4x4 {
  // Column 0, then 1, 2, 3.
  float m00 = 0, m10 = 0, m20 = 0, m30 = 0;
  float m01 = 0, m11 = 0, m21 = 0, m31 = 0;
  float m02 = 0, m12 = 0, m22 = 0, m32 = 0;
  float m03 = 0, m13 = 0, m23 = 0, m33 = 0;

  constexpr Matrix4x4() = default;
  constexpr Matrix4x4(Vector4 column0, Vector4 column1, Vector4 column2, Vector4 column3)
      : m00(column0.x),
        m10(column0.y),
        m20(column0.z),
        m30(column0.w),
        m01(column1.x),
        m11(column1.y),
        m21(column1.z),
        m31(column1.w),
        m02(column2.x),
        m12(column2.y),
        m22(column2.z),
        m32(column2.w),
        m03(column3.x),
        m13(column3.y),
        m23(column3.z),
        m33(column3.w) {}

  static const Matrix4x4 Identity;
  static const Matrix4x4 Zero;

  // Element at row, column (0..3 each).
  float operator()(int row, int column) const { return this->*ElementAt(row, column); }
  float& operator()(int row, int column) { return this->*ElementAt(row, column); }

  Vector4 GetColumn(int index) const;
  Vector4 GetRow(int index) const;
  void SetColumn(int index, Vector4 column);
  void SetRow(int index, Vector4 row);
  // Translation part (column 3).
  Vector3 Position() const { return {m03, m13, m23}; }

  // Translation * rotation * scale: scales first, then rotates, then moves.
  static Matrix4x4 TRS(Vector3 position, Quaternion rotation, Vector3 scale);
  static Matrix4x4 Translate(Vector3 offset);
  static Matrix4x4 Rotate(Quaternion rotation);
  static Matrix4x4 Scale(Vector3 scale);

  float Determinant() const;
  // The inverse; the zero matrix when this matrix is singular.
  Matrix4x4 Inverse() const;
  Matrix4x4 Transpose() const;

  // Full projective transform of a point, divided by the resulting w.
  Vector3 MultiplyPoint(Vector3 point) const;
  // Affine transform of a point (rotation, scale and translation; the bottom row is ignored).
  Vector3 MultiplyPoint3x4(Vector3 point) const;
  // Transform of a direction: rotation and scale, no translation.
  Vector3 MultiplyVector(Vector3 vector) const;

  // Bit-for-bit equality; operator== compares every column approximately.
  static bool ExactlyEquals(const Matrix4x4& a, const Matrix4x4& b);

 private:
  // Member pointers keep indexed access well-defined (the fields are not an array).
  static constexpr float Matrix4x4::*ElementAt(int row, int column) {
    constexpr float Matrix4x4::*kElements[16] = {
        &Matrix4x4::m00, &Matrix4x4::m10, &Matrix4x4::m20, &Matrix4x4::m30, &Matrix4x4::m01, &Matrix4x4::m11,
        &Matrix4x4::m21, &Matrix4x4::m31, &Matrix4x4::m02, &Matrix4x4::m12, &Matrix4x4::m22, &Matrix4x4::m32,
        &Matrix4x4::m03, &Matrix4x4::m13, &Matrix4x4::m23, &Matrix4x4::m33};
    assert(row >= 0 && row < 4 && column >= 0 && column < 4 && "matrix index out of range");
    return kElements[(column & 3) * 4 + (row & 3)];
  }
};

inline constexpr Matrix4x4 Matrix4x4::Identity{{1, 0, 0, 0}, {0, 1, 0, 0}, {0, 0, 1, 0}, {0, 0, 0, 1}};
inline constexpr Matrix4x4 Matrix4x4::Zero{};

// Composition: (a * b) * v == a * (b * v), i.e. b is applied first.
Matrix4x4 operator*(const Matrix4x4& a, const Matrix4x4& b);
Vector4 operator*(const Matrix4x4& m, Vector4 v);
// Approximate: every column equal as Vector4s.
bool operator==(const Matrix4x4& a, const Matrix4x4& b);

}  // namespace Engine
