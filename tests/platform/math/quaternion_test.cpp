/*
 * Checks rotations by applying them to vectors and by comparing them with AngleAxis, which serves
 * as the simple reference for the other constructors. Angles are in degrees, a product applies its
 * right operand first, and Euler angles mean roll, then pitch, then yaw. Much of the work is on
 * inputs where the usual formulas break down: zero quaternions and axes, opposite vectors, a
 * forward direction along up, and pitch at the poles. Since q and -q describe the same rotation,
 * the interpolation and angle tests also feed in negated quaternions.
 */
#include "platform/math/quaternion.h"

#include <gtest/gtest.h>

#include <cmath>
#include <iterator>

#include "support/math_printers.h"

namespace Engine {
namespace {

// Sine and cosine of 45 degrees, and so the x and y of the normalized axis (1, 1, 0).
const float kHalfSqrt2 = std::sqrt(0.5f);

// The dot product of q with itself is its squared length, so no square root is needed.
bool IsUnit(Quaternion q) { return std::fabs(Quaternion::Dot(q, q) - 1.0f) < 1e-5f; }

// The samples mix negative angles, values beyond 180 and a pitch near the pole, and keep pitch
// within -90..90.
const Vector3 kSampleEulers[] = {{10, 20, 30}, {-30, 200, 45}, {80, -170, -100}, {0, 0, 0}, {45, 90, 135}};

TEST(Quaternion, TimesInverseIsIdentity) {
  for (const Vector3 e : kSampleEulers) {
    SCOPED_TRACE(testing::PrintToString(e));
    const Quaternion q = Quaternion::Euler(e);
    EXPECT_EQ(Quaternion::Identity, q * Quaternion::Inverse(q));
    EXPECT_EQ(Quaternion::Identity, Quaternion::Inverse(q) * q);
    // A non-unit quaternion's inverse undoes it too.
    const Quaternion scaled{q.x * 2, q.y * 2, q.z * 2, q.w * 2};
    // The doubled quaternion has squared length 4. Negating x, y and z alone would give a product
    // with w = 4, so the inverse must also divide by the squared length.
    const Quaternion product = scaled * Quaternion::Inverse(scaled);
    EXPECT_NEAR(1.0f, product.w, 1e-5f);
    EXPECT_NEAR(0.0f, Vector3(product.x, product.y, product.z).Magnitude(), 1e-5f);
  }
}

TEST(Quaternion, EulerOfOneAxisIsAngleAxisAboutThatAxis) {
  // The 400 checks that an angle of more than one turn comes out the same by both routes.
  for (const float angle : {30.0f, -45.0f, 90.0f, 170.0f, 400.0f}) {
    EXPECT_EQ(Quaternion::AngleAxis(angle, Vector3::Right), Quaternion::Euler(angle, 0, 0)) << angle;
    EXPECT_EQ(Quaternion::AngleAxis(angle, Vector3::Up), Quaternion::Euler(0, angle, 0)) << angle;
    EXPECT_EQ(Quaternion::AngleAxis(angle, Vector3::Forward), Quaternion::Euler(0, 0, angle)) << angle;
  }
}

TEST(Quaternion, EulerAppliesZThenXThenY) {
  for (const Vector3 e : kSampleEulers) {
    SCOPED_TRACE(testing::PrintToString(e));
    // Read from right to left, this rolls about z first, then pitches about x, then yaws about y.
    const Quaternion composed = Quaternion::AngleAxis(e.y, Vector3::Up) *
                                Quaternion::AngleAxis(e.x, Vector3::Right) *
                                Quaternion::AngleAxis(e.z, Vector3::Forward);
    EXPECT_EQ(composed, Quaternion::Euler(e));
  }
  // Rolling +90 turns up to the left; yawing +90 then turns left to forward.
  EXPECT_EQ(Vector3::Forward, Quaternion::Euler(0, 90, 90) * Vector3::Up);
  // Pitching +90 turns forward down; yawing then leaves down alone.
  EXPECT_EQ(Vector3::Down, Quaternion::Euler(90, 90, 0) * Vector3::Forward);
  EXPECT_EQ(Vector3::Right, Quaternion::AngleAxis(90, Vector3::Up) * Vector3::Forward);
}

TEST(Quaternion, EulerAnglesRoundTripIntoZeroTo360) {
  struct Case {
    Vector3 input, expected;
  };
  // Negative angles come back with 360 added: -30 becomes 330 and -170 becomes 190. Pitch stays
  // within -90..90 here, because outside it the same rotation is reported with other angles.
  const Case cases[] = {
      {{10, 20, 30}, {10, 20, 30}},   {{-30, 200, 45}, {330, 200, 45}}, {{80, -170, -100}, {80, 190, 260}},
      {{-89, 359, 1}, {271, 359, 1}}, {{0, 0, 0}, {0, 0, 0}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << "case " << (&c - &*std::begin(cases)));
    const Vector3 angles = Quaternion::Euler(c.input).EulerAngles();
    EXPECT_NEAR(c.expected.x, angles.x, 1e-2f) << c.input.x << "," << c.input.y << "," << c.input.z;
    EXPECT_NEAR(c.expected.y, angles.y, 1e-2f) << c.input.x << "," << c.input.y << "," << c.input.z;
    EXPECT_NEAR(c.expected.z, angles.z, 1e-2f) << c.input.x << "," << c.input.y << "," << c.input.z;
  }
  // Outside -90..90 of pitch and at the pole the angles differ but the rotation survives.
  for (const Vector3 e :
       {Vector3(120, 10, 20), Vector3(90, 30, 40), Vector3(-90, 30, 40), Vector3(45, 90, 135)}) {
    const Quaternion q = Quaternion::Euler(e);
    // At a pitch of 90 or -90, yaw and roll turn about the same axis, so many angle triples give
    // one rotation. Comparing the rebuilt rotation avoids depending on which triple is chosen.
    EXPECT_EQ(q, Quaternion::Euler(q.EulerAngles())) << e.x << "," << e.y << "," << e.z;
  }
}

TEST(Quaternion, AllZeroQuaternionLeavesAVectorUnchanged) {
  const Vector3 v{1, -2, 3};
  // Rotation here has to act as v plus terms in the quaternion's components, so that with zeros v
  // is left exactly as it was. The default constructor, checked below, gives the identity and not
  // zeros.
  EXPECT_PRED2(Vector3::ExactlyEquals, v, Quaternion(0, 0, 0, 0) * v);
  EXPECT_PRED2(Vector3::ExactlyEquals, v, Quaternion::Identity * v);
  EXPECT_PRED2(Quaternion::ExactlyEquals, Quaternion::Identity, Quaternion());
}

TEST(Quaternion, ProductAppliesTheRightOperandFirst) {
  const Quaternion a = Quaternion::Euler(10, 70, -20), b = Quaternion::Euler(-40, 15, 60);
  const Vector3 v{0.3f, -1.2f, 2.0f};
  EXPECT_EQ(a * (b * v), (a * b) * v);
  // A unit quaternion keeps a vector's length, so any drift in a would show here.
  EXPECT_NEAR(v.Magnitude(), (a * v).Magnitude(), 1e-5f);
}

TEST(Quaternion, LookRotationHandlesDegenerateInput) {
  struct Case {
    const char* name;
    Vector3 forward, up;
  };
  // Up is only a hint: it may be slanted, unnormalized, zero or parallel to forward, and the
  // result must still be a unit rotation that faces forward.
  const Case cases[] = {
      {"plain", {1, 0, 1}, Vector3::Up},
      {"negative z", Vector3::Back, Vector3::Up},
      {"forward along up", Vector3::Up, Vector3::Up},
      {"forward against up", Vector3::Down, Vector3::Up},
      {"zero up", {0, 3, 4}, Vector3::Zero},
      {"slanted up", Vector3::Forward, {0, 1, 1}},
      {"unnormalized", {0, 0, 7}, {0, 5, 0}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << "case " << (&c - &*std::begin(cases)));
    const Quaternion q = Quaternion::LookRotation(c.forward, c.up);
    EXPECT_TRUE(IsUnit(q)) << c.name;
    EXPECT_TRUE(std::isfinite(q.x) && std::isfinite(q.y) && std::isfinite(q.z) && std::isfinite(q.w))
        << c.name;
    EXPECT_EQ(c.forward.Normalized(), q * Vector3::Forward) << c.name;
    const Vector3 right = Vector3::Cross(c.up, c.forward);
    // The cross product vanishes when up is zero or parallel to forward. No side is preferred
    // then, so the check on up is skipped.
    if (right.SqrMagnitude() > 1e-6f) {
      // Up stays in the plane of forward and the requested up, on its side.
      const Vector3 up = q * Vector3::Up;
      EXPECT_NEAR(0.0f, Vector3::Dot(up, right), 1e-5f) << c.name;
      EXPECT_GT(Vector3::Dot(up, c.up), 0.0f) << c.name;
    }
  }
  EXPECT_PRED2(Quaternion::ExactlyEquals, Quaternion::Identity, Quaternion::LookRotation(Vector3::Zero));
  EXPECT_EQ(Quaternion::AngleAxis(180, Vector3::Up), Quaternion::LookRotation(Vector3::Back));
  EXPECT_EQ(Quaternion::AngleAxis(45, Vector3::Up), Quaternion::LookRotation({1, 0, 1}));
  // Positive pitch turns forward down, so looking up is a pitch of -90.
  EXPECT_EQ(Quaternion::AngleAxis(-90, Vector3::Right), Quaternion::LookRotation(Vector3::Up));
}

TEST(Quaternion, FromToRotationTurnsFromOntoToIncludingOppositeVectors) {
  struct Case {
    Vector3 from, to;
    float angle;
  };
  // Opposite vectors have a zero cross product and hence no unique axis. The cases therefore fix
  // the angle and where the vector lands, not the axis. Lengths must not matter: (0, 0, 3) to (0,
  // 4, 4) is still 45 degrees.
  const Case cases[] = {
      {Vector3::Forward, Vector3::Right, 90},
      {Vector3::Forward, Vector3::Back, 180},
      {Vector3::Right, Vector3::Left, 180},
      {Vector3::Up, Vector3::Down, 180},
      {{1, 1, 1}, {-2, -2, -2}, 180},
      {{0, 0, 3}, {0, 4, 4}, 45},
      {{1, 2, 3}, {1, 2, 3}, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << "case " << (&c - &*std::begin(cases)));
    const Quaternion q = Quaternion::FromToRotation(c.from, c.to);
    EXPECT_TRUE(IsUnit(q));
    EXPECT_EQ(c.to.Normalized(), q * c.from.Normalized()) << c.to.x << "," << c.to.y << "," << c.to.z;
    EXPECT_NEAR(c.angle, Quaternion::Angle(Quaternion::Identity, q), 1e-2f);
  }
  // The loop would accept any rotation with the right angle that lands on the target, while this
  // fixes the axis and the sense of the turn.
  EXPECT_EQ(Quaternion::AngleAxis(90, Vector3::Up),
            Quaternion::FromToRotation(Vector3::Forward, Vector3::Right));
  EXPECT_EQ(Quaternion::Identity, Quaternion::FromToRotation(Vector3::Zero, Vector3::Right));
}

TEST(Quaternion, SlerpAndLerpHitEndpointsMidpointAndTakeTheShortArc) {
  const Quaternion a = Quaternion::Identity;
  const Quaternion b = Quaternion::AngleAxis(90, Vector3::Up);
  // The same rotation as b, but with a negative dot product against a. Interpolating without
  // flipping the sign would go 270 degrees the long way round.
  const Quaternion negatedB{-b.x, -b.y, -b.z, -b.w};
  struct Case {
    float t;
    float clampedDegrees, unclampedDegrees;
  };
  // The arc is 90 degrees, so t = 1.5 gives 135 unclamped and 90 clamped, and t = -0.5 gives -45
  // and 0.
  const Case cases[] = {{0.0f, 0, 0},   {0.25f, 22.5f, 22.5f}, {0.5f, 45, 45},
                        {1.0f, 90, 90}, {1.5f, 90, 135},       {-0.5f, 0, -45}};
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << "case " << (&c - &*std::begin(cases)));
    EXPECT_EQ(Quaternion::AngleAxis(c.clampedDegrees, Vector3::Up), Quaternion::Slerp(a, b, c.t)) << c.t;
    EXPECT_EQ(Quaternion::AngleAxis(c.unclampedDegrees, Vector3::Up), Quaternion::SlerpUnclamped(a, b, c.t))
        << c.t;
    EXPECT_EQ(Quaternion::AngleAxis(c.clampedDegrees, Vector3::Up), Quaternion::Slerp(a, negatedB, c.t))
        << c.t;
  }
  EXPECT_PRED2(Quaternion::ExactlyEquals, a, Quaternion::Slerp(a, b, 0.0f));
  EXPECT_EQ(Quaternion::AngleAxis(45, Vector3::Up), Quaternion::Lerp(a, b, 0.5f));
  EXPECT_EQ(b, Quaternion::Lerp(a, b, 4.0f));
  EXPECT_EQ(Quaternion::AngleAxis(45, Vector3::Up), Quaternion::Lerp(a, negatedB, 0.5f));
  // Away from the ends and the midpoint, Lerp does not turn at an even rate, so just the unit
  // length is checked here, not an angle of 27 degrees.
  EXPECT_TRUE(IsUnit(Quaternion::Lerp(a, b, 0.3f)));
}

TEST(Quaternion, AngleRotateTowardsAndAngleAxisDecomposition) {
  const Quaternion b = Quaternion::AngleAxis(90, Vector3::Up);
  EXPECT_NEAR(90.0f, Quaternion::Angle(Quaternion::Identity, b), 1e-3f);
  // A turn of 270 degrees is 90 the other way, and the smaller angle is reported.
  EXPECT_NEAR(90.0f, Quaternion::Angle(Quaternion::Identity, Quaternion::AngleAxis(270, Vector3::Up)), 1e-3f);
  EXPECT_NEAR(0.0f, Quaternion::Angle(b, Quaternion(-b.x, -b.y, -b.z, -b.w)), 1e-3f);
  EXPECT_EQ(Quaternion::AngleAxis(30, Vector3::Up), Quaternion::RotateTowards(Quaternion::Identity, b, 30));
  // A step larger than the 90 degrees left must stop at the target itself, with no rounding.
  EXPECT_PRED2(Quaternion::ExactlyEquals, b, Quaternion::RotateTowards(Quaternion::Identity, b, 120));

  float angle = 0;
  Vector3 axis;
  Quaternion::AngleAxis(120, {1, 1, 0}).ToAngleAxis(angle, axis);
  EXPECT_NEAR(120.0f, angle, 1e-3f);
  EXPECT_EQ(Vector3(kHalfSqrt2, kHalfSqrt2, 0), axis);
  // The identity has no axis of its own, so Right is returned by convention. The variables still
  // hold the previous result, which shows that both get overwritten.
  Quaternion::Identity.ToAngleAxis(angle, axis);
  EXPECT_EQ(0.0f, angle);
  EXPECT_EQ(Vector3::Right, axis);
  // A zero axis or a zero quaternion cannot be normalized, and both give the identity instead of
  // NaN.
  EXPECT_PRED2(Quaternion::ExactlyEquals, Quaternion::Identity, Quaternion::AngleAxis(40, Vector3::Zero));
  EXPECT_PRED2(Quaternion::ExactlyEquals, Quaternion::Identity, Quaternion::Normalize({0, 0, 0, 0}));
}

}  // namespace
}  // namespace Engine
