/*
 * Checks how a player entity turns the shared playerInput into the movement inputs of its
 * character controller. Each case puts a racer on the ground or 50 units up, sets the level's
 * started flag and the input, runs one frame and reads the controller's Inputs. In the input, x
 * steers and z tells whether the player is pressing.
 */
#include "racers/player_entity.h"

#include <gtest/gtest.h>

#include <string>

#include "racer_fixture.h"

namespace Mossbank::Galeway::Testing {
namespace {

struct PlayerInputCase {
  const char* name;
  bool onGround;
  bool levelStarted;
  Engine::Vector3 playerInput;
  float expectedForward;
  float expectedRight;
};

class PlayerEntityTest : public RacerFixture, public ::testing::WithParamInterface<PlayerInputCase> {};

TEST_P(PlayerEntityTest, TurnsTheSharedInputIntoTheControllerInput) {
  const PlayerInputCase& c = GetParam();
  FlatGround();
  // Runs while the racer is still inactive, so the entity has its Character before it comes alive.
  auto addPlayer = [](Racer& r) { r.object->AddComponent<PlayerEntity>()->Character = r.cc; };
  Racer racer =
      c.onGround ? GroundedRacer(addPlayer) : MakeRacer({0, 50, 0}, Engine::Quaternion::Identity, addPlayer);
  Level().levelStarted = c.levelStarted;
  data->playerInput = c.playerInput;
  Step();
  ASSERT_EQ(c.onGround, racer.motor->GroundingStatus().isStableOnGround);
  const PlayerCharacterInputs& inputs = racer.cc->Inputs;
  EXPECT_EQ(c.expectedForward, inputs.MoveAxisForward);
  EXPECT_EQ(c.expectedRight, inputs.MoveAxisRight);
  EXPECT_FALSE(inputs.JumpDown || inputs.CrouchDown || inputs.CrouchUp);
  // The expected rotation is all zeros, which is not the identity (0, 0, 0, 1), so the components
  // are compared exactly.
  EXPECT_TRUE(Engine::Quaternion::ExactlyEquals({0, 0, 0, 0}, inputs.CameraRotation));
}

// On the ground, forward follows the press and steering counts only while pressed, started or not:
// x 0.4 with z 0 gives 0. In the air, forward depends on the level having started, not on the
// press.
INSTANTIATE_TEST_SUITE_P(
    Cases, PlayerEntityTest,
    ::testing::Values(
        PlayerInputCase{"GroundPressedRunsAndSteers", true, true, {0.4f, 0.7f, 1}, 1, 0.4f},
        PlayerInputCase{"GroundReleasedStopsAndDoesNotSteer", true, true, {0.4f, 0.7f, 0}, 0, 0},
        PlayerInputCase{"GroundBeforeTheStartStillRuns", true, false, {-0.3f, 0, 1}, 1, -0.3f},
        PlayerInputCase{"AirAfterTheStartPushesForwardPressed", false, true, {0.4f, 0, 1}, 1, 0.4f},
        PlayerInputCase{"AirAfterTheStartPushesForwardReleased", false, true, {0.4f, 0, 0}, 1, 0},
        PlayerInputCase{"AirBeforeTheStartDoesNotPush", false, false, {0.4f, 0, 1}, 0, 0.4f}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(RacerFixture, PlayerEntityWithoutHubOrLevelGivesNoForwardInTheAir) {
  Racer racer = MakeRacer({0, 50, 0}, Engine::Quaternion::Identity,
                          [](Racer& r) { r.object->AddComponent<PlayerEntity>()->Character = r.cc; });
  // Starts from non-zero inputs, so the zeros below show that the frame overwrote them.
  racer.cc->SetInputs(Forward(1.0f, 1.0f));
  GameData::instance.Reset();
  Step();
  EXPECT_EQ(0.0f, racer.cc->Inputs.MoveAxisForward);
  EXPECT_EQ(0.0f, racer.cc->Inputs.MoveAxisRight);
}

}  // namespace
}  // namespace Mossbank::Galeway::Testing
