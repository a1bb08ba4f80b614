/*
 * Calls the damping, easing and pose-mixing functions with hand-worked inputs and compares the
 * results within small tolerances. Damping closes the gap exponentially, so the times are
 * multiples of ln 2, where the gap left is a power of one half. No test shares state with another,
 * so their order does not matter.
 */
#include "platform/camera/camera_math.h"

#include <gtest/gtest.h>

#include <cmath>

namespace Engine {
namespace {

TEST(CameraMath, DampClosesTheGapByTheTimeConstant) {
  const float ln2 = std::log(2.0f);
  struct Case {
    float damping, deltaTime, expected;
  } cases[] = {
      {1.0f, ln2, 5.0f},  // half the gap in ln 2 time constants
      {2.0f, 2.0f * ln2, 5.0f}, {1.0f, 2.0f * ln2, 7.5f},
      {0.0f, 0.01f, 10.0f},                          // no damping: at the target at once
      {-1.0f, 0.01f, 10.0f},    {1.0f, 0.0f, 0.0f},  // no time: no move
  };
  for (const Case& c : cases)
    EXPECT_NEAR(c.expected, CameraMath::Damp(0.0f, 10.0f, c.damping, c.deltaTime), 1e-5f)
        << c.damping << " " << c.deltaTime;
}

TEST(CameraMath, DampDoesNotDependOnTheFrameRate) {
  float coarse = CameraMath::Damp(0.0f, 10.0f, 0.3f, 0.1f);
  float fine = 0.0f;
  // Ten steps of 0.01 must leave the same gap as one step of 0.1, because the remaining fractions
  // multiply.
  for (int i = 0; i < 10; ++i) fine = CameraMath::Damp(fine, 10.0f, 0.3f, 0.01f);
  EXPECT_NEAR(coarse, fine, 1e-4f);
}

TEST(CameraMath, DampDampsEachAxisByItsOwnConstant) {
  const float ln2 = std::log(2.0f);
  const Vector3 v = CameraMath::Damp({0, 0, 0}, {8, 8, 8}, {1.0f, 0.0f, 0.5f}, ln2);
  EXPECT_NEAR(4.0f, v.x, 1e-5f);
  EXPECT_NEAR(8.0f, v.y, 1e-5f);
  EXPECT_NEAR(6.0f, v.z, 1e-5f);
}

TEST(CameraMath, EaseInOutIsSlowAtBothEnds) {
  // Inputs outside 0 to 1 clamp to the ends. Inside, 0.25 gives 3 * 0.0625 - 2 * 0.015625 =
  // 0.15625.
  const float cases[][2] = {{-1.0f, 0.0f},     {0.0f, 0.0f}, {0.25f, 0.15625f}, {0.5f, 0.5f},
                            {0.75f, 0.84375f}, {1.0f, 1.0f}, {2.0f, 1.0f}};
  for (const auto& c : cases) EXPECT_FLOAT_EQ(c[1], CameraMath::EaseInOut(c[0])) << c[0];
}

TEST(CameraMath, MixBlendsPositionRotationAndLens) {
  const CameraPose from{{0, 0, 0}, Quaternion::Identity, 40.0f};
  const CameraPose to{{10, 4, -2}, Quaternion::Euler(0, 90, 0), 80.0f};
  const CameraPose half = CameraMath::Mix(from, to, 0.5f);
  EXPECT_NEAR(5.0f, half.position.x, 1e-5f);
  EXPECT_NEAR(2.0f, half.position.y, 1e-5f);
  EXPECT_NEAR(-1.0f, half.position.z, 1e-5f);
  EXPECT_NEAR(45.0f, Quaternion::Angle(from.rotation, half.rotation), 1e-2f);
  EXPECT_NEAR(60.0f, half.fieldOfView, 1e-5f);
  // A weight of 3 counts as 1; unclamped, the field of view would come out at 160.
  EXPECT_NEAR(80.0f, CameraMath::Mix(from, to, 3.0f).fieldOfView, 1e-5f);
}

}  // namespace
}  // namespace Engine
