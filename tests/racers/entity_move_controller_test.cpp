/*
 * Runs the move controller on simulated ground and checks its yaw limit, standing still,
 * repeatability, take-off hop and landing boost. Each test of the controller builds a mover
 * through the fixture, advances it with Step and reads the transform and public fields. The mover
 * holds its place until the level's isPlaying flag is set, so the tests that need it to run set
 * that flag. The landing cases skip a real flight: they write the grounded flags and air time
 * directly and let one step bring the mover down.
 */
#include "racers/entity_move_controller.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

#include "kit/core/time/time_wrapper_controller.h"
#include "mover_fixture.h"
#include "platform/log/log.h"
#include "platform/placeholders/feedback_player.h"
#include "racers/mover_rules.h"

namespace Mossbank::Galeway::Testing {
namespace {

using Engine::Quaternion;
using Engine::Vector3;

// Read straight from the Euler angles without wrapping to a signed range: a yaw of -50 degrees
// shows up as 310.
float YawOf(const EntityMoveController& mover) {
  return mover.ThisTransform()->GetRotation().EulerAngles().y;
}

// --- the angle limit ------------------------------------------------------------------------------------

struct MoverAngleCase {
  float in;
  float out;
};

class MoverAngleLimitTest : public ::testing::TestWithParam<MoverAngleCase> {};

// Below 180 the angle is held to at most 51; from 180 up it is held to at least 310, which is -50.
// So 179.9 gives 51 and 180 gives 310. Values inside the range must come back unchanged, hence the
// exact comparison.
TEST_P(MoverAngleLimitTest, KeepsAnglesBetweenMinusFiftyAndFiftyOne) {
  EXPECT_EQ(LimitMoverAngle(GetParam().in), GetParam().out);
}

INSTANTIATE_TEST_SUITE_P(Angles, MoverAngleLimitTest,
                         ::testing::Values(MoverAngleCase{0, 0}, MoverAngleCase{30, 30},
                                           MoverAngleCase{51, 51}, MoverAngleCase{60, 51},
                                           MoverAngleCase{179.9f, 51}, MoverAngleCase{180, 310},
                                           MoverAngleCase{200, 310}, MoverAngleCase{309.9f, 310},
                                           MoverAngleCase{310, 310}, MoverAngleCase{355, 355},
                                           MoverAngleCase{359.9f, 359.9f}));

class EntityMoveControllerTest : public MoverFixture {};

TEST_F(EntityMoveControllerTest, AGroundStepLimitsTheYaw) {
  FlatGround();
  for (const auto& [authored, limited] :
       std::vector<std::pair<float, float>>{{200.0f, 310.0f}, {355.0f, 355.0f}}) {
    EntityMoveController* mover = MakeMover({0.0f, 0.0f, 0.0f}, authored);
    Step();
    EXPECT_NEAR(YawOf(*mover), limited, 0.01f) << authored;
    Engine::DestroyImmediate(mover->GetSceneObject());
  }
}

// --- standing still ---------------------------------------------------------------------------------------

TEST_F(EntityMoveControllerTest, StandsStillOnTheGroundUntilTheLevelPlays) {
  FlatGround();
  EntityMoveController* mover = MakeMover({0.0f, 0.0f, 0.0f}, 0.0f, [](EntityMoveController& m) {
    // Both fields ask for motion, yet until the level plays the step has to hold the mover in
    // place and reset desiredSpeed to 0.
    m.accelerateInput = true;
    m.desiredSpeed = 50.0f;
  });
  Step();
  const Vector3 settled = mover->ThisTransform()->GetPosition();
  Step(25);
  EXPECT_TRUE(mover->IsGrounded());
  EXPECT_TRUE(Vector3::ExactlyEquals(mover->ThisTransform()->GetPosition(), settled));
  EXPECT_EQ(mover->desiredSpeed, 0.0f);
  EXPECT_EQ(mover->Magnitude(), 0.0f);

  Level().isPlaying = true;
  Step(25);
  EXPECT_GT(mover->ThisTransform()->GetPosition().z, settled.z + 10.0f);
  EXPECT_TRUE(mover->IsGrounded());
}

// --- determinism ----------------------------------------------------------------------------------------

TEST_F(EntityMoveControllerTest, TheSameRunTakesTheSamePathBitForBit) {
  DownSlope(12.0f);
  Level().isPlaying = true;
  auto run = [this] {
    // A clock of its own, so both runs see the same times.
    auto* clock =
        Engine::SceneObject::Create("clock")->AddComponent<Tellwick::Kit::Core::TimeWrapperController>();
    EntityMoveController* mover = MakeMover({0.5f, 0.0f, 0.0f}, 10.0f, [&](EntityMoveController& m) {
      m.timeWrapper = clock;
      m.accelerateInput = true;
      m.input = {60.0f, 0.0f};
    });
    std::vector<Vector3> path;
    for (int i = 0; i < 150; ++i) {
      Step();
      path.push_back(mover->ThisTransform()->GetPosition());
    }
    Engine::DestroyImmediate(mover->GetSceneObject());
    // Mover and clock both go before the second run, so that run finds the scene as the first one
    // did. A leftover mover could stand in its way.
    Engine::DestroyImmediate(clock->GetSceneObject());
    return path;
  };
  const std::vector<Vector3> first = run();
  const std::vector<Vector3> second = run();
  ASSERT_EQ(first.size(), second.size());
  for (std::size_t i = 0; i < first.size(); ++i) {
    ASSERT_TRUE(Vector3::ExactlyEquals(first[i], second[i])) << "step " << i;
  }
  // It ran down the slope and turned off the fall line.
  EXPECT_GT(first.back().z, 50.0f);
  EXPECT_GT(first.back().x, 1.0f);
}

// --- take-off
// ------------------------------------------------------------------------------------------------

TEST_F(EntityMoveControllerTest, TheFirstAirStepHopsOneUnitUp) {
  // Nothing below: the first step leaves the ground it was put on; the fall factor is zero, so only
  // the hop moves it up.
  EntityMoveController* mover = MakeMover(
      {0.0f, 50.0f, 0.0f}, 0.0f, [this](EntityMoveController& m) { m.gravityCurve = ConstantCurve(0.0f); });
  Step();
  ASSERT_FALSE(mover->IsGrounded());
  // Read after the step that lost the ground, so the second step's one-unit hop can be told apart
  // from the third step, which must add nothing.
  const float tookOff = mover->ThisTransform()->GetPosition().y;
  Step();
  EXPECT_FLOAT_EQ(mover->ThisTransform()->GetPosition().y, tookOff + 1.0f);
  Step();
  EXPECT_FLOAT_EQ(mover->ThisTransform()->GetPosition().y, tookOff + 1.0f);
  EXPECT_NEAR(mover->AirTime(), 3 * kStep, 1e-5f);
}

// --- landing
// ----------------------------------------------------------------------------------------------------

struct MoverLandingCase {
  const char* name;
  float airTime;
  float slopeDegrees;
  bool thresholdAtSteepness;  // the threshold equals the landing ground's steepness exactly
  bool expectLog;
  bool expectBoost;
};

class MoverLandingTest : public EntityMoveControllerTest,
                         public ::testing::WithParamInterface<MoverLandingCase> {};

TEST_P(MoverLandingTest, LogsAndBoostsOnlyAfterMoreThanASecondOntoGroundFallingAway) {
  const MoverLandingCase& c = GetParam();
  DownSlope(c.slopeDegrees);
  Level().isPlaying = true;

  auto* feedback = Engine::SceneObject::Create("feedback")->AddComponent<Engine::FeedbackPlayer>();
  std::vector<float> landings;
  // Just above the ground, in the air for as long as the case says, landing in one step.
  auto land = [&](float threshold) {
    EntityMoveController* mover = MakeMover({0.0f, 0.0f, 0.0f}, 0.0f, [&](EntityMoveController& m) {
      m.boostFeedback = feedback;
      m.boostSteepnessThreshold = threshold;
    });
    mover->onLanded.Add([&](float air) { landings.push_back(air); });
    mover->ThisTransform()->SetPosition(mover->ThisTransform()->GetPosition() + Vector3::Up * 0.3f);
    // Both flags are cleared so the step sees a mover that was already in the air and treats
    // touching down as a landing.
    mover->isGrounded = mover->lastGrounded = false;
    mover->airTime = c.airTime;
    Step();
    return mover;
  };
  float threshold = 0.15f;
  if (c.thresholdAtSteepness) {
    // A first landing measures the steepness; the second repeats it exactly.
    EntityMoveController* probe = land(threshold);
    // A boost needs steepness above the threshold, not equal to it. On the 20 degree slope the
    // probe measures about 0.342 and boosts against 0.15; the case itself then lands with 0.342
    // against 0.342 and gets none.
    threshold = probe->steepness;
    Engine::DestroyImmediate(probe->GetSceneObject());
    landings.clear();
  }
  log.Clear();
  // The probe landing may already have played the feedback, so only the difference counts.
  const int playsBefore = feedback->PlayCount();
  EntityMoveController* mover = land(threshold);
  // Checked in every case, so the feedback must be bound to the mover even when no boost plays it.
  EXPECT_EQ(feedback->Owner(), mover->GetSceneObject());

  ASSERT_EQ(landings.size(), 1u);
  // Equality shows that the landing step adds no time of its own before it reports: 1.0 stays 1.0
  // and so misses the limit of more than a second.
  EXPECT_EQ(landings[0], c.airTime);
  EXPECT_TRUE(mover->IsGrounded());
  EXPECT_NEAR(mover->steepness, std::sin(c.slopeDegrees * Engine::Math::DegToRad), 1e-4f);
  EXPECT_EQ(log.Contains(Engine::FormatMessage("Landed [Steepness:{0}]", {mover->steepness})), c.expectLog);
  EXPECT_EQ(mover->boostTime != -100.0f, c.expectBoost);
  EXPECT_EQ(feedback->PlayCount() - playsBefore, c.expectBoost ? 1 : 0);
  if (c.expectBoost) {
    EXPECT_EQ(mover->desiredSpeed, mover->maxBoostSpeed);
  }
}

// With the threshold at 0.15, 5 degrees gives a steepness of about 0.087 and no boost, while 20
// degrees gives about 0.342 and a boost. The log line depends on air time alone, so even flat
// ground writes it after 1.5 s.
INSTANTIATE_TEST_SUITE_P(
    Landings, MoverLandingTest,
    ::testing::Values(MoverLandingCase{"HalfASecondOnASteepSlope", 0.5f, 20.0f, false, false, false},
                      MoverLandingCase{"ExactlyASecondOnASteepSlope", 1.0f, 20.0f, false, false, false},
                      MoverLandingCase{"LongerOnFlatGround", 1.5f, 0.0f, false, true, false},
                      MoverLandingCase{"LongerOnAGentleSlope", 1.5f, 5.0f, false, true, false},
                      MoverLandingCase{"LongerOnASteepSlope", 1.5f, 20.0f, false, true, true},
                      MoverLandingCase{"LongerOnASlopeJustAtTheThreshold", 1.5f, 20.0f, true, true, false}),
    [](const ::testing::TestParamInfo<MoverLandingCase>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace Mossbank::Galeway::Testing
