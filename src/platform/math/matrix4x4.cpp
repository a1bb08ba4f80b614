/*
 * Implements 4x4 matrix algebra for column vectors: building transforms, inverting them and
 * applying them to points and directions. Elements are named by row, then column, and translation
 * sits in the last column. Translate, Rotate and Scale all go through TRS, and Determinant and
 * Inverse share the minors from ComputeMinors. Points can be transformed with or without the
 * perspective divide, depending on the method called.
 */
#include "platform/math/matrix4x4.h"

#include <cmath>

namespace Engine {

Vector4 Matrix4x4::GetColumn(int index) const {
  return {(*this)(0, index), (*this)(1, index), (*this)(2, index), (*this)(3, index)};
}

Vector4 Matrix4x4::GetRow(int index) const {
  return {(*this)(index, 0), (*this)(index, 1), (*this)(index, 2), (*this)(index, 3)};
}

void Matrix4x4::SetColumn(int index, Vector4 column) {
  for (int row = 0; row < 4; ++row) (*this)(row, index) = column[row];
}

void Matrix4x4::SetRow(int index, Vector4 row) {
  for (int column = 0; column < 4; ++column) (*this)(index, column) = row[column];
}

// Writes out translation * rotation * scale directly, so a point is scaled first, then rotated,
// then moved. The rotation must be a unit quaternion, as the formulas do not normalise it. For 90
// degrees about z, zz and wz are both 0.5, so the first column becomes (0, 1, 0) times scale.x:
// the x axis turns into y.
Matrix4x4 Matrix4x4::TRS(Vector3 position, Quaternion rotation, Vector3 scale) {
  const Quaternion q = rotation;
  const float xx = q.x * q.x, yy = q.y * q.y, zz = q.z * q.z;
  const float xy = q.x * q.y, xz = q.x * q.z, yz = q.y * q.z;
  const float wx = q.w * q.x, wy = q.w * q.y, wz = q.w * q.z;
  Matrix4x4 m;
  m.m00 = (1.0f - 2.0f * (yy + zz)) * scale.x;
  m.m10 = 2.0f * (xy + wz) * scale.x;
  m.m20 = 2.0f * (xz - wy) * scale.x;
  m.m01 = 2.0f * (xy - wz) * scale.y;
  m.m11 = (1.0f - 2.0f * (xx + zz)) * scale.y;
  m.m21 = 2.0f * (yz + wx) * scale.y;
  m.m02 = 2.0f * (xz + wy) * scale.z;
  m.m12 = 2.0f * (yz - wx) * scale.z;
  m.m22 = (1.0f - 2.0f * (xx + yy)) * scale.z;
  // The first three elements of the bottom row are not written here and keep what the default
  // constructor gives them.
  m.m03 = position.x;
  m.m13 = position.y;
  m.m23 = position.z;
  m.m33 = 1.0f;
  return m;
}

Matrix4x4 Matrix4x4::Translate(Vector3 offset) { return TRS(offset, Quaternion::Identity, Vector3::One); }
Matrix4x4 Matrix4x4::Rotate(Quaternion rotation) { return TRS(Vector3::Zero, rotation, Vector3::One); }
Matrix4x4 Matrix4x4::Scale(Vector3 scale) { return TRS(Vector3::Zero, Quaternion::Identity, scale); }

namespace {

// 2x2 minors of the top two and the bottom two rows, shared by the determinant and the inverse.
struct Minors {
  // The s minors come from rows 0 and 1, the c minors from rows 2 and 3. Indices 0 to 5 stand for
  // the column pairs 01, 02, 03, 12, 13 and 23 in both sets.
  float s0, s1, s2, s3, s4, s5;
  float c0, c1, c2, c3, c4, c5;
  // Each s is paired with the c of the two remaining columns, so the indices add up to 5. For a
  // diagonal of 2, 3, 4, 1, s0 is 6 and c5 is 4, giving 24.
  float Determinant() const { return s0 * c5 - s1 * c4 + s2 * c3 + s3 * c2 - s4 * c1 + s5 * c0; }
};

Minors ComputeMinors(const Matrix4x4& a) {
  Minors m;
  m.s0 = a.m00 * a.m11 - a.m10 * a.m01;
  m.s1 = a.m00 * a.m12 - a.m10 * a.m02;
  m.s2 = a.m00 * a.m13 - a.m10 * a.m03;
  m.s3 = a.m01 * a.m12 - a.m11 * a.m02;
  m.s4 = a.m01 * a.m13 - a.m11 * a.m03;
  m.s5 = a.m02 * a.m13 - a.m12 * a.m03;
  m.c5 = a.m22 * a.m33 - a.m32 * a.m23;
  m.c4 = a.m21 * a.m33 - a.m31 * a.m23;
  m.c3 = a.m21 * a.m32 - a.m31 * a.m22;
  m.c2 = a.m20 * a.m33 - a.m30 * a.m23;
  m.c1 = a.m20 * a.m32 - a.m30 * a.m22;
  m.c0 = a.m20 * a.m31 - a.m30 * a.m21;
  return m;
}

}  // namespace

float Matrix4x4::Determinant() const { return ComputeMinors(*this).Determinant(); }

Matrix4x4 Matrix4x4::Inverse() const {
  const Matrix4x4& a = *this;
  const Minors n = ComputeMinors(a);
  const float det = n.Determinant();
  // A singular matrix, or one whose determinant overflowed or is NaN, gives Zero instead of a
  // division. The test is for exactly 0, so a tiny determinant still goes on.
  if (det == 0.0f || !std::isfinite(det)) return Zero;
  const float inv = 1.0f / det;
  Matrix4x4 b;
  // The adjugate divided by the determinant. Columns 0 and 1 of the result combine top-row
  // elements with c minors, columns 2 and 3 bottom-row elements with s minors. For the diagonal 2,
  // 3, 4, 1, m00 is 3 * 4 / 24 = 0.5.
  b.m00 = (a.m11 * n.c5 - a.m12 * n.c4 + a.m13 * n.c3) * inv;
  b.m01 = (-a.m01 * n.c5 + a.m02 * n.c4 - a.m03 * n.c3) * inv;
  b.m02 = (a.m31 * n.s5 - a.m32 * n.s4 + a.m33 * n.s3) * inv;
  b.m03 = (-a.m21 * n.s5 + a.m22 * n.s4 - a.m23 * n.s3) * inv;
  b.m10 = (-a.m10 * n.c5 + a.m12 * n.c2 - a.m13 * n.c1) * inv;
  b.m11 = (a.m00 * n.c5 - a.m02 * n.c2 + a.m03 * n.c1) * inv;
  b.m12 = (-a.m30 * n.s5 + a.m32 * n.s2 - a.m33 * n.s1) * inv;
  b.m13 = (a.m20 * n.s5 - a.m22 * n.s2 + a.m23 * n.s1) * inv;
  b.m20 = (a.m10 * n.c4 - a.m11 * n.c2 + a.m13 * n.c0) * inv;
  b.m21 = (-a.m00 * n.c4 + a.m01 * n.c2 - a.m03 * n.c0) * inv;
  b.m22 = (a.m30 * n.s4 - a.m31 * n.s2 + a.m33 * n.s0) * inv;
  b.m23 = (-a.m20 * n.s4 + a.m21 * n.s2 - a.m23 * n.s0) * inv;
  b.m30 = (-a.m10 * n.c3 + a.m11 * n.c1 - a.m12 * n.c0) * inv;
  b.m31 = (a.m00 * n.c3 - a.m01 * n.c1 + a.m02 * n.c0) * inv;
  b.m32 = (-a.m30 * n.s3 + a.m31 * n.s1 - a.m32 * n.s0) * inv;
  b.m33 = (a.m20 * n.s3 - a.m21 * n.s1 + a.m22 * n.s0) * inv;
  return b;
}

Matrix4x4 Matrix4x4::Transpose() const { return {GetRow(0), GetRow(1), GetRow(2), GetRow(3)}; }

Vector3 Matrix4x4::MultiplyPoint(Vector3 p) const {
  const float x = m00 * p.x + m01 * p.y + m02 * p.z + m03;
  const float y = m10 * p.x + m11 * p.y + m12 * p.z + m13;
  const float z = m20 * p.x + m21 * p.y + m22 * p.z + m23;
  const float w = m30 * p.x + m31 * p.y + m32 * p.z + m33;
  // The perspective divide: (4, 6, 8) with w = 2 becomes (2, 3, 4). A w of 0 is not caught and
  // gives non-finite results.
  const float invW = 1.0f / w;
  return {x * invW, y * invW, z * invW};
}

// Skips the bottom row and the divide, so it matches MultiplyPoint only when that row is (0, 0, 0,
// 1).
Vector3 Matrix4x4::MultiplyPoint3x4(Vector3 p) const {
  return {m00 * p.x + m01 * p.y + m02 * p.z + m03, m10 * p.x + m11 * p.y + m12 * p.z + m13,
          m20 * p.x + m21 * p.y + m22 * p.z + m23};
}

// Leaves out the last column, so directions are rotated and scaled but not moved.
Vector3 Matrix4x4::MultiplyVector(Vector3 v) const {
  return {m00 * v.x + m01 * v.y + m02 * v.z, m10 * v.x + m11 * v.y + m12 * v.z,
          m20 * v.x + m21 * v.y + m22 * v.z};
}

bool Matrix4x4::ExactlyEquals(const Matrix4x4& a, const Matrix4x4& b) {
  for (int i = 0; i < 4; ++i) {
    if (!Vector4::ExactlyEquals(a.GetColumn(i), b.GetColumn(i))) return false;
  }
  return true;
}

// The right-hand matrix acts first. Translating by 1 * scaling by 2 sends x = 3 to 7; the other
// order sends it to 8.
Matrix4x4 operator*(const Matrix4x4& a, const Matrix4x4& b) {
  Matrix4x4 r;
  for (int row = 0; row < 4; ++row) {
    for (int column = 0; column < 4; ++column) {
      r(row, column) = a(row, 0) * b(0, column) + a(row, 1) * b(1, column) + a(row, 2) * b(2, column) +
                       a(row, 3) * b(3, column);
    }
  }
  return r;
}

// Here w is up to the caller: 1 applies the translation, 0 cancels it. No divide follows.
Vector4 operator*(const Matrix4x4& m, Vector4 v) {
  return {m.m00 * v.x + m.m01 * v.y + m.m02 * v.z + m.m03 * v.w,
          m.m10 * v.x + m.m11 * v.y + m.m12 * v.z + m.m13 * v.w,
          m.m20 * v.x + m.m21 * v.y + m.m22 * v.z + m.m23 * v.w,
          m.m30 * v.x + m.m31 * v.y + m.m32 * v.z + m.m33 * v.w};
}

// Compares columns with Vector4's approximate ==; use ExactlyEquals where small differences
// matter.
bool operator==(const Matrix4x4& a, const Matrix4x4& b) {
  for (int i = 0; i < 4; ++i) {
    if (!(a.GetColumn(i) == b.GetColumn(i))) return false;
  }
  return true;
}

}  // namespace Engine
