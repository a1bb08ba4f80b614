/*
 * Checks the scalar helpers with small tables of inputs and hand-worked results. The recurring
 * concerns are whether a factor is clamped, how angles wrap at 360 degrees, and what happens on a
 * zero span, a zero time step or a value too large for an int. SmoothDamp is the one helper here
 * that carries state between calls, through a velocity the caller owns, so it is run over many
 * frames.
 */
#include "platform/math/scalar_math.h"

#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <iterator>

namespace Engine {
namespace {

TEST(Math, LerpClampsItsFactorAndLerpUnclampedDoesNot) {
  struct Case {
    float t, clamped, unclamped;
  };
  const Case cases[] = {{-0.5f, 10.0f, 5.0f},
                        {0.0f, 10.0f, 10.0f},
                        {0.25f, 12.5f, 12.5f},
                        {1.0f, 20.0f, 20.0f},
                        {1.5f, 20.0f, 25.0f}};
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << "case " << (&c - &*std::begin(cases)));
    EXPECT_FLOAT_EQ(c.clamped, Math::Lerp(10.0f, 20.0f, c.t)) << "t=" << c.t;
    EXPECT_FLOAT_EQ(c.unclamped, Math::LerpUnclamped(10.0f, 20.0f, c.t)) << "t=" << c.t;
  }
  // The raw factor is 1.5, clamped to 1. With reversed ends it is (17.5 - 20) / (10 - 20) = 0.25,
  // and a zero span gives 0 instead of dividing by zero.
  EXPECT_FLOAT_EQ(1.0f, Math::InverseLerp(10.0f, 20.0f, 25.0f));
  EXPECT_FLOAT_EQ(0.25f, Math::InverseLerp(20.0f, 10.0f, 17.5f));
  EXPECT_EQ(0.0f, Math::InverseLerp(3.0f, 3.0f, 3.0f));
}

TEST(Math, ApproximatelyScalesWithMagnitudeAndUsesDenormalEpsilonNearZero) {
  struct Case {
    float a, b;
    bool expected;
  };
  // At 1e6 a gap of 0.5 is a relative difference of 5e-7 and passes, while a gap of 2 is 2e-6 and
  // fails. Near zero the relative part vanishes, so even 1e-40 counts as different from 0.
  const Case cases[] = {
      {1.0f, 1.0f + 1e-7f, true}, {1.0f, 1.00001f, false},     {1e6f, 1e6f + 0.5f, true},
      {1e6f, 1e6f + 2.0f, false}, {0.0f, Math::Epsilon, true}, {0.0f, 1e-40f, false},
      {-2.0f, 2.0f, false},       {0.0f, 0.0f, true},
  };
  for (const auto& c : cases) EXPECT_EQ(c.expected, Math::Approximately(c.a, c.b)) << c.a << " vs " << c.b;
  // The engine's Epsilon is the smallest denormal, not the machine epsilon.
  EXPECT_GT(Math::Epsilon, 0.0f);
  // No smaller positive float exists, so the half rounds to zero.
  EXPECT_EQ(0.0f, Math::Epsilon / 2.0f);
}

TEST(Math, AngleHelpersTakeTheShorterWayRound) {
  struct Case {
    float current, target, delta;
  };
  // From 10 to 350 the plain difference of 340 becomes -20. From 1080, which is three whole turns,
  // to 90 leaves 90. An exact half turn stays at +180.
  const Case deltas[] = {{10, 350, -20}, {350, 10, 20}, {1080, 90, 90}, {0, 180, 180}, {0, -190, 170}};
  for (const auto& c : deltas) {
    EXPECT_NEAR(c.delta, Math::DeltaAngle(c.current, c.target), 1e-4f) << c.current << " -> " << c.target;
  }
  // The result continues from the start angle, 350 + 20 * 0.5, and is not wrapped back to 0.
  EXPECT_NEAR(360.0f, Math::LerpAngle(350.0f, 10.0f, 0.5f), 1e-4f);
  EXPECT_NEAR(370.0f, Math::LerpAngle(350.0f, 10.0f, 2.0f), 1e-4f);  // clamped: lands on 10 mod 360
  EXPECT_NEAR(355.0f, Math::MoveTowardsAngle(350.0f, 10.0f, 5.0f), 1e-4f);
  // The step of 30 covers the 20 degrees left, so the target is returned as given: 10, not 370 as
  // with LerpAngle.
  EXPECT_NEAR(10.0f, Math::MoveTowardsAngle(350.0f, 10.0f, 30.0f), 1e-4f);
}

TEST(Math, RepeatPingPongSignAndMoveTowards) {
  // The result takes the sign of the length, not of the input as fmod does, so -1 becomes 2. A
  // whole multiple of the length gives 0.
  EXPECT_FLOAT_EQ(2.0f, Math::Repeat(-1.0f, 3.0f));
  EXPECT_FLOAT_EQ(0.0f, Math::Repeat(7.5f, 2.5f));
  EXPECT_FLOAT_EQ(0.5f, Math::Repeat(3.5f, 1.5f));
  // With length 2 the wave repeats after 4: 3 is on the way down at 4 - 3 = 1, and -1 is the same
  // point as 3.
  const float pingPong[][2] = {{0.5f, 0.5f}, {3.0f, 1.0f}, {5.0f, 1.0f}, {-1.0f, 1.0f}, {4.0f, 0.0f}};
  for (const auto& c : pingPong) EXPECT_FLOAT_EQ(c[1], Math::PingPong(c[0], 2.0f)) << "t=" << c[0];
  EXPECT_EQ(1.0f, Math::Sign(0.0f));
  EXPECT_EQ(1.0f, Math::Sign(-0.0f));
  EXPECT_EQ(-1.0f, Math::Sign(-2.0f));
  EXPECT_EQ(3.0f, Math::MoveTowards(0.0f, 10.0f, 3.0f));
  EXPECT_EQ(10.0f, Math::MoveTowards(0.0f, 10.0f, 30.0f));
  // The step is a distance, so it stays positive even when the value has to fall.
  EXPECT_EQ(-3.0f, Math::MoveTowards(0.0f, -10.0f, 3.0f));
}

TEST(Math, SmoothStepFollowsTheHermiteEase) {
  // 3t^2 - 2t^3 at t = 0.25 is 0.15625.
  EXPECT_FLOAT_EQ(1.5625f, Math::SmoothStep(0.0f, 10.0f, 0.25f));
  EXPECT_FLOAT_EQ(5.0f, Math::SmoothStep(0.0f, 10.0f, 0.5f));
  EXPECT_FLOAT_EQ(10.0f, Math::SmoothStep(0.0f, 10.0f, 3.0f));
}

TEST(Math, SmoothDampConvergesWithoutOvershootAndRespectsMaxSpeed) {
  float value = 0.0f, velocity = 0.0f, previous = 0.0f;
  // These 240 frames last 4 seconds, over 13 times the smoothing time. The velocity must be passed
  // back in unchanged, since it holds the motion between frames.
  for (int i = 0; i < 240; ++i) {
    value = Math::SmoothDamp(value, 10.0f, velocity, 0.3f, 1.0f / 60.0f);
    ASSERT_LE(value, 10.0f);
    ASSERT_GE(value, previous);
    previous = value;
  }
  EXPECT_NEAR(10.0f, value, 1e-2f);

  float limited = 0.0f, limitedVelocity = 0.0f;
  for (int i = 0; i < 60; ++i)
    limited = Math::SmoothDamp(limited, 100.0f, limitedVelocity, 0.5f, 1.0f / 60.0f, 1.0f);
  // One second at a maximum speed of 1 can cover at most 1 unit, although the target is 100 away.
  // The lower bound shows that the value does move.
  EXPECT_LE(limited, 1.0f);
  EXPECT_GT(limited, 0.5f);

  float v = 2.0f;
  // With no time elapsed, neither the value nor the velocity may change; deriving a speed by
  // dividing by this step would give NaN or infinity.
  EXPECT_EQ(4.0f, Math::SmoothDamp(4.0f, 10.0f, v, 0.3f, 0.0f));
  EXPECT_EQ(2.0f, v);
}

TEST(Math, ExpSmoothingFactorIsOneMinusDecay) {
  EXPECT_EQ(0.0f, Math::ExpSmoothingFactor(5.0f, 0.0f));
  // The rate and the time step multiply to 1, which leaves 1 - exp(-1).
  EXPECT_NEAR(1.0f - std::exp(-1.0f), Math::ExpSmoothingFactor(2.0f, 0.5f), 1e-6f);
  EXPECT_NEAR(1.0f, Math::ExpSmoothingFactor(1000.0f, 1.0f), 1e-6f);
}

TEST(Math, RoundingToIntRoundsHalfToEvenAndNeverOverflows) {
  struct Case {
    float value;
    int round, floor, ceil;
  };
  // Ties go to the even neighbour, so 2.5 gives 2 but 3.5 gives 4. Floor and ceil differ from
  // truncation on negative values: -1.7 floors to -2 and -0.5 ceils to 0.
  const Case cases[] = {{2.5f, 2, 2, 3},   {3.5f, 4, 3, 4}, {-2.5f, -2, -3, -2},
                        {-0.5f, 0, -1, 0}, {1.2f, 1, 1, 2}, {-1.7f, -2, -2, -1}};
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << "case " << (&c - &*std::begin(cases)));
    EXPECT_EQ(c.round, Math::RoundToInt(c.value)) << c.value;
    EXPECT_EQ(c.floor, Math::FloorToInt(c.value)) << c.value;
    EXPECT_EQ(c.ceil, Math::CeilToInt(c.value)) << c.value;
  }
  // Casting a float that does not fit to int is undefined in C++, so the result is held at the
  // nearest limit, and NaN maps to INT_MIN.
  EXPECT_EQ(INT_MAX, Math::RoundToInt(1e10f));
  EXPECT_EQ(INT_MIN, Math::FloorToInt(-1e10f));
  EXPECT_EQ(INT_MIN, Math::CeilToInt(std::nanf("")));
}

}  // namespace
}  // namespace Engine
