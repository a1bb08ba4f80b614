/*
 * Checks 4x4 matrices built from position, rotation and scale against the same work done directly
 * with vectors and quaternions. A shared table of transforms feeds the inverse and point tests,
 * while composition order, projection and singular input get hand-worked cases. Matrices multiply
 * column vectors, so the right operand of a product acts first and translation sits in the last
 * column. Computed matrices are mostly compared with an absolute tolerance, and exact comparison
 * is kept for the zero matrix that a singular inverse must return.
 */
#include "platform/math/matrix4x4.h"

#include <gtest/gtest.h>

#include "support/math_printers.h"

namespace Engine {
namespace {

struct Transform {
  Vector3 position;
  Quaternion rotation;
  Vector3 scale;
};

// The table goes from identity through rotation with translation to uneven scale and a negative
// scale, whose determinant is -1.
const Transform kTransforms[] = {
    {{0, 0, 0}, Quaternion::Identity, {1, 1, 1}},
    {{1, 2, 3}, Quaternion::Euler(30, 45, 60), {1, 1, 1}},
    {{-5, 0.5f, 12}, Quaternion::Euler(-80, 170, 10), {2, 0.5f, 3}},
    {{100, -40, 7}, Quaternion::AngleAxis(33, {1, 2, 3}), {-1, 1, 1}},  // mirrored
};

// Keeps near-zero results from failing a relative comparison.
bool NearlyEqual(const Matrix4x4& a, const Matrix4x4& b, float tolerance) {
  for (int row = 0; row < 4; ++row) {
    for (int column = 0; column < 4; ++column) {
      if (std::fabs(a(row, column) - b(row, column)) > tolerance) return false;
    }
  }
  return true;
}

TEST(Matrix4x4, TrsTimesItsInverseIsIdentity) {
  for (const auto& t : kTransforms) {
    // The distance from the start of the table is the case index, which tells apart failures
    // reported from the same line.
    SCOPED_TRACE(testing::Message() << "case " << (&t - &*std::begin(kTransforms)));
    const Matrix4x4 m = Matrix4x4::TRS(t.position, t.rotation, t.scale);
    const Matrix4x4 inverse = m.Inverse();
    // Both orders are checked, since rounding differs between m * inverse and inverse * m.
    EXPECT_TRUE(NearlyEqual(Matrix4x4::Identity, m * inverse, 1e-4f)) << testing::PrintToString(m * inverse);
    EXPECT_TRUE(NearlyEqual(Matrix4x4::Identity, inverse * m, 1e-4f)) << testing::PrintToString(inverse * m);
    // A rotation has determinant 1 and translation adds nothing, so the product of the scales is
    // left: 2 * 0.5 * 3 = 3 for the third case.
    EXPECT_NEAR(t.scale.x * t.scale.y * t.scale.z, m.Determinant(), 1e-4f);
  }
}

TEST(Matrix4x4, MultiplyPointMatchesScaleThenRotateThenTranslate) {
  const Vector3 points[] = {{0, 0, 0}, {1, 0, 0}, {0.3f, -2, 5}};
  for (const auto& t : kTransforms) {
    SCOPED_TRACE(testing::Message() << "case " << (&t - &*std::begin(kTransforms)));
    const Matrix4x4 m = Matrix4x4::TRS(t.position, t.rotation, t.scale);
    for (const Vector3 p : points) {
      const Vector3 expected = t.position + t.rotation * Vector3::Scale(t.scale, p);
      // The bottom row of a TRS matrix is 0, 0, 0, 1, so w stays 1 and both point functions must
      // agree.
      EXPECT_EQ(expected, m.MultiplyPoint3x4(p));
      EXPECT_EQ(expected, m.MultiplyPoint(p));
      // Directions take rotation and scale but no translation.
      EXPECT_EQ(t.rotation * Vector3::Scale(t.scale, p), m.MultiplyVector(p));
      EXPECT_EQ(p, m.Inverse().MultiplyPoint(m.MultiplyPoint(p)));
    }
    const Matrix4x4 composed =
        Matrix4x4::Translate(t.position) * Matrix4x4::Rotate(t.rotation) * Matrix4x4::Scale(t.scale);
    EXPECT_TRUE(NearlyEqual(m, composed, 1e-5f)) << testing::PrintToString(composed);
  }
}

TEST(Matrix4x4, ProductComposesRightOperandFirst) {
  const Matrix4x4 a = Matrix4x4::TRS({1, 2, 3}, Quaternion::Euler(0, 90, 0), {2, 2, 2});
  const Matrix4x4 b = Matrix4x4::TRS({0, 0, 5}, Quaternion::Euler(45, 0, 0), {1, 3, 1});
  const Vector3 p{1, 1, 1};
  EXPECT_EQ(a.MultiplyPoint(b.MultiplyPoint(p)), (a * b).MultiplyPoint(p));
  // Hand-worked with a move along z and a yaw of +90 (which takes +z to +x and +x to -z).
  const Matrix4x4 yawScaleMove = Matrix4x4::TRS({1, 2, 3}, Quaternion::Euler(0, 90, 0), {2, 2, 2});
  const Matrix4x4 moveZ = Matrix4x4::Translate({0, 0, 5});
  // The point moves to (1, 0, 5), scales to (2, 0, 10), turns to (10, 0, -2) and then gains (1, 2,
  // 3).
  EXPECT_EQ(Vector3(11, 2, 1), (yawScaleMove * moveZ).MultiplyPoint({1, 0, 0}));
  // In the other order the point scales to (2, 0, 0), turns to (0, 0, -2), moves to (1, 2, 1) and
  // then gains 5 along z.
  EXPECT_EQ(Vector3(1, 2, 6), (moveZ * yawScaleMove).MultiplyPoint({1, 0, 0}));
}

TEST(Matrix4x4, ProjectiveMatrixDividesByWOnlyInMultiplyPoint) {
  Matrix4x4 m = Matrix4x4::Identity;
  m.SetRow(3, {0, 0, 1, 0});  // w = z
  // Here w is 2, so the result is halved. MultiplyPoint3x4 ignores the bottom row and returns the
  // point as it was.
  EXPECT_EQ(Vector3(1, 2, 1), m.MultiplyPoint({2, 4, 2}));
  EXPECT_EQ(Vector3(2, 4, 2), m.MultiplyPoint3x4({2, 4, 2}));
  m.m03 = 3;  // make it invertible and not affine
  // Rows 2 and 3 were both (0, 0, 1, 0), which made the matrix singular; this entry sets them
  // apart and gives a determinant of 0.5.
  m.m33 = 0.5f;
  EXPECT_TRUE(NearlyEqual(Matrix4x4::Identity, m * m.Inverse(), 1e-5f));
  // The first component is 2 + 3 * 3 = 11 and the last is 2 + 0.5 * 3 = 3.5, with no divide by w.
  EXPECT_EQ(Vector4(11, 4, 2, 3.5f), m * Vector4(2, 4, 2, 3));
}

TEST(Matrix4x4, TransposeSingularInverseAndIndexing) {
  const Matrix4x4 r = Matrix4x4::Rotate(Quaternion::Euler(20, -70, 35));
  EXPECT_TRUE(NearlyEqual(r.Inverse(), r.Transpose(), 1e-5f));  // rotations are orthonormal
  Matrix4x4 m;
  m.SetColumn(1, {1, 2, 3, 4});
  EXPECT_EQ(3.0f, m(2, 1));
  EXPECT_EQ(3.0f, m.Transpose()(1, 2));
  // The zeros around the 1 come from the default constructor, which gives a zero matrix and not
  // the identity.
  EXPECT_EQ(Vector4(0, 1, 0, 0), m.GetRow(0));
  EXPECT_PRED2(Matrix4x4::ExactlyEquals, Matrix4x4::Zero, m.Inverse());
  // A zero scale on one axis flattens space and cannot be undone, so the result is the zero matrix
  // rather than infinities or NaN.
  EXPECT_PRED2(Matrix4x4::ExactlyEquals, Matrix4x4::Zero, Matrix4x4::Scale({1, 0, 1}).Inverse());
  EXPECT_EQ(Vector3(4, 5, 6), Matrix4x4::TRS({4, 5, 6}, Quaternion::Euler(1, 2, 3), {2, 2, 2}).Position());
}

}  // namespace
}  // namespace Engine
