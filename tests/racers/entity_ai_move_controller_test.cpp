/*
 * Checks how an AI mover steers itself and how its speed builds up, by stepping the physics and
 * reading the mover's public fields. The steering cases put at most one wall ahead, then compare
 * the sign of input.x and the side on which targetPos lies. The speed test sets neither input nor
 * level state, so the rise it measures comes from the mover alone.
 */
#include "racers/entity_ai_move_controller.h"

#include <gtest/gtest.h>

#include "mover_fixture.h"

namespace Mossbank::Galeway::Testing {
namespace {

using Engine::Vector3;

struct AiPathCase {
  const char* name;
  bool wall;
  float wallMinX, wallMaxX;  // the wall's extent across the way, 10 units ahead
  float wallYaw;             // degrees; a turned wall lies farther away on one side
  float expectTurn;
};

class AiPathCheckTest : public MoverFixture, public ::testing::WithParamInterface<AiPathCase> {};

TEST_P(AiPathCheckTest, TurnsTowardTheFirstClearProbe) {
  const AiPathCase& c = GetParam();
  FlatGround();
  if (c.wall) {
    // The box is centred between its two limits and is one unit deep about z = 10.5, so an
    // unturned wall has its near face at z = 10.
    Box("wall", {(c.wallMinX + c.wallMaxX) * 0.5f, 2.0f, 10.5f}, {c.wallMaxX - c.wallMinX, 4.0f, 1.0f}, 0,
        Engine::Quaternion::Euler(0.0f, c.wallYaw, 0.0f));
  }
  EntityAiMoveController* mover = MakeAiMover({0.25f, 0.0f, 0.0f}, 0.0f, [](EntityAiMoveController& m) {
    m.checkRadius = 0.5f;
    m.lookAheadMultiplier = 1.0f;
  });
  // The first step finds the ground, the second runs and looks ahead.
  Step(2);
  EXPECT_TRUE(mover->IsGrounded());
  EXPECT_GT(mover->aiVisionDistance, 10.0f);
  EXPECT_EQ(mover->input.x, c.expectTurn);
  const Vector3 toTarget = mover->targetPos - mover->ThisTransform()->GetPosition();
  EXPECT_GT(toTarget.z, 10.0f);
  if (c.expectTurn != 0.0f) {
    EXPECT_GT(toTarget.x * c.expectTurn, 0.0f);
  }
}

INSTANTIATE_TEST_SUITE_P(
    Paths, AiPathCheckTest,
    ::testing::Values(AiPathCase{"ClearAhead", false, 0, 0, 0, 0.0f},
                      AiPathCase{"BlockedAheadAndLeft", true, -20.0f, 0.5f, 0, 1.0f},
                      AiPathCase{"BlockedAheadAndRight", true, -0.5f, 20.0f, 0, -1.0f},
                      // Every probe blocked: the one that meets the wall farthest away.
                      AiPathCase{"BlockedAcrossFartherOnTheLeft", true, -20.0f, 20.0f, 10.0f, -1.0f},
                      AiPathCase{"BlockedAcrossFartherOnTheRight", true, -20.0f, 20.0f, -10.0f, 1.0f}),
    [](const ::testing::TestParamInfo<AiPathCase>& info) { return std::string(info.param.name); });

TEST_F(MoverFixture, AiMoverSpeedRisesTowardItsTopSpeedWithoutInputOrLevel) {
  FlatGround();
  EntityAiMoveController* mover = MakeAiMover({0.25f, 0.0f, 0.0f});
  Step();
  EXPECT_FLOAT_EQ(mover->desiredSpeed, mover->baseSpeed);
  Step(50);
  // After the first step leaves the speed at baseSpeed, it gains 30 units per second over 50
  // steps. The exact match with maxSpeed 100 steps later shows that the rise is capped there.
  EXPECT_NEAR(mover->desiredSpeed, mover->baseSpeed + 30.0f * 50 * kStep, 1e-3f);
  Step(100);
  EXPECT_EQ(mover->desiredSpeed, mover->maxSpeed);
  EXPECT_TRUE(mover->IsGrounded());
}

}  // namespace
}  // namespace Mossbank::Galeway::Testing
