/*
 * Checks Vector2, Vector3 and Vector4 arithmetic against results worked out by hand. Many checks
 * go through operator==, which tolerates small differences, so ExactlyEquals takes over where a
 * tiny leftover could pass for the expected value. The tests share no state, and the table-driven
 * ones label each failure with its row number. Angle and SignedAngle answer in degrees, whereas
 * RotateTowards takes its limit in radians.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <iterator>

#include "platform/math/vector2.h"
#include "platform/math/vector3.h"
#include "platform/math/vector4.h"
#include "support/math_printers.h"

namespace Engine {
namespace {

const float kHalfSqrt2 = std::sqrt(0.5f);

TEST(Vector, NormalizingAVectorOfLengthUpTo1e5GivesZero) {
  struct Case {
    Vector3 input, expected;
  };
  const Case cases[] = {
      {{1e-6f, 0, 0}, Vector3::Zero}, {{5e-6f, 5e-6f, 5e-6f}, Vector3::Zero},  // length 8.7e-6
      {{2e-5f, 0, 0}, {1, 0, 0}},     {{3, 4, 0}, {0.6f, 0.8f, 0}},
      {Vector3::Zero, Vector3::Zero}, {{0, -7, 0}, Vector3::Down},
  };
  // Iterate by reference: the row number is the address of c minus the start of the array, which a
  // copy would not give.
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << "case " << (&c - &*std::begin(cases)));
    EXPECT_EQ(c.expected, c.input.Normalized());
    Vector3 inPlace = c.input;
    inPlace.Normalize();
    EXPECT_EQ(c.expected, inPlace);
  }
  // Needs the exact comparison: operator== would accept an unchanged (1e-6, 0, 0) as zero, hiding
  // a Normalized() that returned its input.
  EXPECT_PRED2(Vector3::ExactlyEquals, Vector3::Zero, Vector3(1e-6f, 0, 0).Normalized());
  EXPECT_PRED2(Vector2::ExactlyEquals, Vector2::Zero, Vector2(7e-6f, 7e-6f).Normalized());
  EXPECT_EQ(Vector2(0.6f, -0.8f), Vector2(3, -4).Normalized());
  EXPECT_PRED2(Vector4::ExactlyEquals, Vector4::Zero, Vector4(4e-6f, 4e-6f, 4e-6f, 4e-6f).Normalized());
  EXPECT_EQ(Vector4(0.5f, 0.5f, 0.5f, 0.5f), Vector4(2, 2, 2, 2).Normalized());
}

TEST(Vector, EqualityIsApproximateAndExactlyEqualsIsNot) {
  const Vector3 a{1, 2, 3};
  // Floats near 3 are about 2.4e-7 apart, so adding 5e-6 really changes the value; equality
  // absorbs that but not the 2e-5 on the next line.
  EXPECT_EQ(a, Vector3(1, 2, 3 + 5e-6f));
  EXPECT_NE(a, Vector3(1, 2, 3.00002f));
  EXPECT_FALSE(Vector3::ExactlyEquals(a, Vector3(1, 2, 3 + 5e-6f)));
  EXPECT_PRED2(Vector3::ExactlyEquals, a, Vector3(1, 2, 3));
  EXPECT_EQ(Vector2(1, 2), Vector2(1 + 5e-6f, 2));
  EXPECT_NE(Vector4(0, 0, 0, 1), Vector4(0, 0, 0, 1.0001f));
}

TEST(Vector, CrossAndSignedAngleFollowTheLeftHandedConvention) {
  // Argument order matters, since swapping the operands of a cross product negates it.
  EXPECT_EQ(Vector3::Up, Vector3::Cross(Vector3::Forward, Vector3::Right));
  EXPECT_EQ(Vector3::Forward, Vector3::Cross(Vector3::Right, Vector3::Up));
  struct Case {
    Vector3 from, to, axis;
    float expected;
  };
  // Flipping the axis or swapping the two directions flips the sign. Lengths do not count, and a
  // zero vector yields 0 instead of NaN.
  const Case cases[] = {
      {Vector3::Forward, Vector3::Right, Vector3::Up, 90.0f},  // turning right about up is positive
      {Vector3::Forward, Vector3::Left, Vector3::Up, -90.0f},
      {Vector3::Forward, Vector3::Right, Vector3::Down, -90.0f},
      {Vector3::Right, Vector3::Forward, Vector3::Up, -90.0f},
      {Vector3::Forward, {1, 0, 1}, Vector3::Up, 45.0f},
      {Vector3::Forward, {0, -1, 1}, Vector3::Right, 45.0f},  // pitching down about right is positive
      {{0, 0, 2}, {0, 0, 5}, Vector3::Up, 0.0f},
      {Vector3::Zero, Vector3::Right, Vector3::Up, 0.0f},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << "case " << (&c - &*std::begin(cases)));
    EXPECT_NEAR(c.expected, Vector3::SignedAngle(c.from, c.to, c.axis), 1e-3f)
        << "from (" << c.from.x << "," << c.from.y << "," << c.from.z << ") to (" << c.to.x << "," << c.to.y
        << "," << c.to.z << ")";
  }
  EXPECT_NEAR(180.0f, Vector3::Angle(Vector3::Forward, Vector3::Back), 1e-3f);
  EXPECT_NEAR(90.0f, Vector2::SignedAngle(Vector2::Right, Vector2::Up), 1e-3f);  // counter-clockwise
  EXPECT_NEAR(-90.0f, Vector2::SignedAngle(Vector2::Up, Vector2::Right), 1e-3f);
  EXPECT_NEAR(135.0f, Vector2::Angle({1, 0}, {-1, 1}), 1e-3f);
}

TEST(Vector, LerpClampsItsFactorAndLerpUnclampedExtrapolates) {
  const Vector3 a{1, 2, 3}, b{3, 6, -1};
  struct Case {
    float t;
    Vector3 clamped, unclamped;
  };
  // With b - a = (2, 4, -4), t = -1 extrapolates to a - (2, 4, -4) = (-1, -2, 7), while the
  // clamped form stays at a.
  const Case cases[] = {{-1.0f, a, {-1, -2, 7}}, {0.5f, {2, 4, 1}, {2, 4, 1}}, {2.0f, b, {5, 10, -5}}};
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << "case " << (&c - &*std::begin(cases)));
    EXPECT_EQ(c.clamped, Vector3::Lerp(a, b, c.t)) << "t=" << c.t;
    EXPECT_EQ(c.unclamped, Vector3::LerpUnclamped(a, b, c.t)) << "t=" << c.t;
  }
  EXPECT_EQ(Vector2(1, 1), Vector2::Lerp({0, 0}, {1, 1}, 7.0f));
  EXPECT_EQ(Vector4(0, 0, 0, 0), Vector4::Lerp({0, 0, 0, 0}, {1, 1, 1, 1}, -7.0f));
}

TEST(Vector, ProjectionsAndReflection) {
  // Dot is 4 and the normal's squared length 4, so one whole normal (0, 2, 0) is subtracted.
  EXPECT_EQ(Vector3(1, 0, 3), Vector3::ProjectOnPlane({1, 2, 3}, {0, 2, 0}));  // normal need not be unit
  EXPECT_EQ(Vector3(0, 1, 1), Vector3::ProjectOnPlane({1, 1, 1}, {3, 0, 0}));
  // A zero normal defines no plane; the input must come back unchanged instead of being divided by
  // zero.
  EXPECT_PRED2(Vector3::ExactlyEquals, Vector3(1, 2, 3), Vector3::ProjectOnPlane({1, 2, 3}, Vector3::Zero));
  EXPECT_EQ(Vector3(0, 0, 3), Vector3::Project({1, 2, 3}, {0, 0, 5}));
  EXPECT_EQ(Vector3::Zero, Vector3::Project({1, 2, 3}, Vector3::Zero));
  EXPECT_EQ(Vector3(1, 1, 0), Vector3::Reflect({1, -1, 0}, Vector3::Up));
  EXPECT_EQ(Vector2(-2, 3), Vector2::Reflect({2, 3}, Vector2::Right));
  EXPECT_EQ(Vector4(0, 2, 0, 0), Vector4::Project({1, 2, 3, 4}, {0, 1, 0, 0}));
}

TEST(Vector, MoveTowardsAndClampMagnitudeNeverOvershoot) {
  EXPECT_EQ(Vector3(0, 0, 2), Vector3::MoveTowards(Vector3::Zero, {0, 0, 10}, 2.0f));
  EXPECT_EQ(Vector3(0, 0, 10), Vector3::MoveTowards(Vector3::Zero, {0, 0, 10}, 20.0f));
  // Start and target coincide, so there is no direction to normalize.
  EXPECT_EQ(Vector3(3, 4, 0), Vector3::MoveTowards({3, 4, 0}, {3, 4, 0}, 1.0f));
  EXPECT_EQ(Vector2(0.6f, 0.8f), Vector2::MoveTowards(Vector2::Zero, {3, 4}, 1.0f));
  EXPECT_EQ(Vector4(1, 0, 0, 0), Vector4::MoveTowards(Vector4::Zero, {5, 0, 0, 0}, 1.0f));
  EXPECT_EQ(Vector3(1.5f, 2, 0), Vector3::ClampMagnitude({3, 4, 0}, 2.5f));
  EXPECT_EQ(Vector3(3, 4, 0), Vector3::ClampMagnitude({3, 4, 0}, 6.0f));
  EXPECT_EQ(Vector2(1.5f, 2), Vector2::ClampMagnitude({3, 4}, 2.5f));
}

TEST(Vector, SlerpInterpolatesDirectionAndLength) {
  // A plain lerp would give (0.5, 0, 0.5), of length 0.71; slerp keeps the length at 1.
  EXPECT_EQ(Vector3(kHalfSqrt2, 0, kHalfSqrt2), Vector3::Slerp(Vector3::Forward, Vector3::Right, 0.5f));
  EXPECT_EQ(Vector3::Right, Vector3::Slerp(Vector3::Forward, Vector3::Right, 3.0f));
  // Length and direction blend separately: halfway from 2 to 4 is 3, and halfway through 90
  // degrees is 45.
  const Vector3 mid = Vector3::Slerp({0, 0, 2}, {4, 0, 0}, 0.5f);
  EXPECT_NEAR(3.0f, mid.Magnitude(), 1e-5f);
  EXPECT_NEAR(45.0f, Vector3::Angle(mid, Vector3::Forward), 1e-3f);
  // Opposite directions leave the plane of rotation open, so the checks cover just unit length and
  // a right angle to the start.
  const Vector3 opposite = Vector3::Slerp(Vector3::Forward, Vector3::Back, 0.5f);
  EXPECT_NEAR(1.0f, opposite.Magnitude(), 1e-5f);
  EXPECT_NEAR(0.0f, Vector3::Dot(opposite, Vector3::Forward), 1e-5f);
  EXPECT_EQ(Vector3(kHalfSqrt2, 0, kHalfSqrt2),
            Vector3::RotateTowards(Vector3::Forward, Vector3::Right, Math::PI / 4, 0.0f));
  // The directions already agree, so the last argument, the largest change of length, takes 1 to
  // 2.
  EXPECT_EQ(Vector3(0, 0, 2), Vector3::RotateTowards(Vector3::Forward, {0, 0, 5}, 1.0f, 1.0f));
}

TEST(Vector, SmoothDampReachesTheTargetWithoutOvershoot) {
  Vector3 position{0, 0, 0}, velocity;
  const Vector3 target{3, -4, 12};
  for (int i = 0; i < 300; ++i) {
    position = Vector3::SmoothDamp(position, target, velocity, 0.2f, 1.0f / 60.0f);
    // Starting from the origin, the dot product stays negative until the target is passed. As the
    // target's length is 13, 1e-4 allows about 8e-6 units of overshoot.
    ASSERT_LE(Vector3::Dot(position - target, target), 1e-4f);  // never past the target
  }
  EXPECT_EQ(target, position);
}

}  // namespace
}  // namespace Engine
