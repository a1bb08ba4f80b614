// The course as racers meet it: a racer running down the real slope is thrown by every jump ramp
// long enough for the landing boost, crashes into obstacles head-on and glances off their sides.

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <ostream>
#include <string>

#include "content_fixture.h"
#include "kit/core/ragdoll/ragdoll_controller.h"
#include "platform/math/scalar_math.h"
#include "platform/motor_scene/kinematic_character_motor.h"
#include "platform/reflection/clone.h"
#include "race/level_data.h"
#include "racers/character_motor_controller.h"
#include "racers/entity.h"
#include "racers/player_drag_input.h"
#include "track/track_section.h"

namespace Mossbank::Galeway::Testing {
namespace {

constexpr float kFrame = 1.0f / 60.0f;

// "grass_jump_at_minus18" from "track/sections/grass_jump.json" and -18.
std::string TestName(const std::string& address, float value) {
  std::string stem = address.substr(address.rfind('/') + 1);
  stem = stem.substr(0, stem.find('.'));
  // The sign is spelled out because test names may hold only letters, digits and underscores.
  const int whole = static_cast<int>(value);
  return stem + "_at_" + (whole < 0 ? "minus" + std::to_string(-whole) : std::to_string(whole));
}

// Loads a level's ground, then starts the level's game data, so a test only has to place its
// objects and call Run. Terrain must be set before Place, which samples its height.
class RacerOnTheSlope : public ContentFixture {
 protected:
  void SetUp() override { UseLevel("scenes/level_01_meadow.json"); }

  void UseLevel(const std::string& scene) {
    terrain = LoadLevelTerrain(scene);
    // Ends this helper only, but as a fatal failure within SetUp it also keeps the test body from
    // running.
    ASSERT_NE(nullptr, terrain) << scene;
    game = &StartedLevel();
  }

  // Something from a template, standing on the ground at (x, z).
  Engine::SceneObject* Place(const std::string& address, float x, float z, float yaw = 0.0f) {
    const Engine::SceneObject* original = Template(address);
    // Template has already failed the test, so null only tells the caller to stop.
    if (!original) return nullptr;
    const Engine::Vector3 at{x, 0.0f, z};
    return Engine::Clone(original, Engine::Vector3{x, terrain->SampleHeight(at), z},
                         Engine::Quaternion::Euler(0.0f, yaw, 0.0f));
  }

  Entity* Racer(float x, float z) {
    Engine::SceneObject* object = Place("templates/racers/player.json", x, z);
    if (!object) return nullptr;
    // These tests hold the shared input themselves, in place of the racer's screen controls.
    runtime.DestroyImmediate(object->GetComponent<PlayerDragInput>());
    return object->GetComponent<Entity>();
  }

  // Frames with the screen pressed and no steering, as the player runs.
  void Run(float seconds) {
    // Run(kFrame) divides to exactly 1 and plays a single frame, which lets a test look at the
    // racer between frames. Anything shorter than a frame plays none.
    for (int frame = 0; frame < static_cast<int>(seconds / kFrame); ++frame) {
      // Set again before each frame, so every frame starts from the same input whatever the last
      // one did with it.
      game->playerInput = Engine::Vector3{0.0f, 0.0f, 1.0f};
      runtime.RunFrame(kFrame);
    }
  }

  // The longest air time a landing reported.
  float LongestAirTime() const {
    // Stays 0 when no landing was logged, which then fails the tests that ask for a minimum.
    float longest = 0.0f;
    for (const std::string& message : log.Messages(Engine::LogLevel::Info)) {
      constexpr std::string_view kLanded = "On landed! Air Time:";
      // Searching backwards from position 0 can match only at the start, so this tests for a
      // prefix. The number is read right after it; strtof skips leading spaces and stops at the
      // first character that is not part of a number.
      if (message.rfind(kLanded, 0) == 0)
        longest = std::max(longest, std::strtof(message.c_str() + kLanded.size(), nullptr));
    }
    return longest;
  }

  Engine::Terrain* terrain = nullptr;
  GameData* game = nullptr;
};

struct JumpCase {
  const char* section;
  float lane;  // world x the racer runs down
};

// GoogleTest finds this by argument type and uses it to show the case in failure messages.
void PrintTo(const JumpCase& c, std::ostream* out) { *out << c.section << " at x " << c.lane; }

// Each ramp on the ground a level gives it, run up to from the section before.
class JumpRamp : public RacerOnTheSlope, public ::testing::WithParamInterface<JumpCase> {
 protected:
  // Does not call the base SetUp, which would load the meadow: the level has to be the one whose
  // track holds this section.
  void SetUp() override {
    spot = FindSection(GetParam().section);
    ASSERT_FALSE(spot.levelScene.empty()) << GetParam().section << " has no place on any level's track";
    UseLevel(spot.levelScene);
  }

  SectionSpot spot;
};

TEST_P(JumpRamp, ThrowsARacerAtFullSpeedIntoALongJumpAndABoost) {
  // Only the origin's z is used; Place takes the height from the terrain, so the ramp rests on the
  // ground.
  ASSERT_NE(nullptr, Place(GetParam().section, 0.0f, spot.origin.z));
  // Starting 45 units before the section gives the racer room to reach full speed.
  Entity* racer = Racer(GetParam().lane, spot.origin.z - 45.0f);
  ASSERT_NE(nullptr, racer);
  bool boosted = false;
  // Nine seconds are played one frame at a time because the boost may be over by the end; a single
  // look after the run could miss it.
  for (int frame = 0; frame < 9 * 60; ++frame) {
    Run(kFrame);
    boosted = boosted || racer->cc->IsBoost();
  }
  EXPECT_GT(LongestAirTime(), racer->cc->requiredAirTime);
  // An upper bound as well, so that a racer thrown far off the course does not pass as a long
  // jump.
  EXPECT_LT(LongestAirTime(), 5.0f);
  EXPECT_TRUE(boosted);
  EXPECT_FALSE(racer->ragdollController->IsRagdoll());
}

INSTANTIATE_TEST_SUITE_P(Sections, JumpRamp,
                         ::testing::Values(JumpCase{"track/sections/grass_jump.json", 0.0f},
                                           JumpCase{"track/sections/grass_jump.json", -18.0f},
                                           JumpCase{"track/sections/grass_jump_split.json", 12.0f},
                                           JumpCase{"track/sections/desert_jump_split.json", -12.0f},
                                           JumpCase{"track/sections/winter_jump.json", 15.0f},
                                           JumpCase{"track/sections/winter_jump_split.json", 8.0f}),
                         [](const ::testing::TestParamInfo<JumpCase>& info) {
                           // The lane is part of the name because grass_jump is tried on two lanes
                           // and test names must be unique.
                           return TestName(info.param.section, info.param.lane);
                         });

// One approach to one obstacle, with the expected result.
struct ObstacleCase {
  const char* obstacle;
  float reach;   // the obstacle's radius plus the racer's: how far apart their axes touch
  float offset;  // share of reach between the racer's line and the obstacle's centre
  float yaw;
  bool crashes;  // else it bounces off
};

void PrintTo(const ObstacleCase& c, std::ostream* out) {
  *out << c.obstacle << " at " << c.offset << " of " << c.reach << ", yaw " << c.yaw;
}

class Obstacle : public RacerOnTheSlope, public ::testing::WithParamInterface<ObstacleCase> {};

TEST_P(Obstacle, CrashesARacerHeadOnAndBouncesItAtAGlancingAngle) {
  const ObstacleCase& c = GetParam();
  ASSERT_NE(nullptr, Place(c.obstacle, 0.0f, 30.0f, c.yaw));
  Entity* racer = Racer(c.offset * c.reach, -10.0f);
  ASSERT_NE(nullptr, racer);
  int crashes = 0;
  racer->cc->onCrashed.Add([&crashes] { ++crashes; });
  Run(3.5f);
  if (c.crashes) {
    // Exactly one: further contacts of the fallen racer must not report another crash.
    EXPECT_EQ(1, crashes);
    EXPECT_TRUE(racer->ragdollController->IsRagdoll());
  } else {
    EXPECT_EQ(0, crashes);
    // Without this a racer that missed the obstacle altogether would pass too.
    EXPECT_GE(log.Count("Bounce"), 1u);
    EXPECT_GT(racer->GetTransform()->GetPosition().z, 40.0f);  // past the obstacle, still running
  }
}

INSTANTIATE_TEST_SUITE_P(Obstacles, Obstacle,
                         ::testing::Values(ObstacleCase{"obstacles/pine.json", 1.2f, 0.0f, 0.0f, true},
                                           ObstacleCase{"obstacles/pine.json", 1.2f, 0.4f, 0.0f, true},
                                           ObstacleCase{"obstacles/pine.json", 1.2f, 0.97f, 0.0f, false},
                                           ObstacleCase{"obstacles/pine.json", 1.2f, -0.97f, 0.0f, false},
                                           ObstacleCase{"obstacles/snow_pine.json", 1.3f, 0.0f, 0.0f, true},
                                           ObstacleCase{"obstacles/snow_pine.json", 1.3f, 0.97f, 0.0f, false},
                                           ObstacleCase{"obstacles/cactus.json", 1.05f, 0.0f, 0.0f, true},
                                           ObstacleCase{"obstacles/cactus.json", 1.05f, -0.97f, 0.0f, false},
                                           ObstacleCase{"obstacles/palm.json", 1.0f, 0.0f, 0.0f, true},
                                           ObstacleCase{"obstacles/rock.json", 2.1f, 0.0f, 0.0f, true},
                                           ObstacleCase{"obstacles/rock.json", 2.1f, 0.97f, 0.0f, false},
                                           ObstacleCase{"obstacles/sandstone.json", 2.3f, 0.0f, 0.0f, true},
                                           ObstacleCase{"obstacles/sandstone.json", 2.3f, -0.97f, 0.0f,
                                                        false},
                                           ObstacleCase{"obstacles/ice_block.json", 1.8f, 0.0f, 0.0f, true},
                                           ObstacleCase{"obstacles/ice_block.json", 1.8f, 0.3f, 40.0f, true}),
                         [](const ::testing::TestParamInfo<ObstacleCase>& info) {
                           // The offset is given in percent, since a name can hold no decimal
                           // point: "pine_at_minus97_yaw0" for -0.97.
                           return TestName(info.param.obstacle, info.param.offset * 100.0f) + "_yaw" +
                                  std::to_string(static_cast<int>(info.param.yaw));
                         });

class BouncedBack : public RacerOnTheSlope, public ::testing::WithParamInterface<float> {};

TEST_P(BouncedBack, RunsForwardAgainWithinASecond) {
  Entity* racer = Racer(0.0f, -45.0f);
  ASSERT_NE(nullptr, racer);
  Run(3.0f);
  Engine::KinematicCharacterMotor* motor = racer->cc->Motor.Get();
  // The bounce is meant for a racer at speed on firm ground, so both are required before its
  // velocity is replaced.
  ASSERT_TRUE(motor->GroundingStatus().isStableOnGround);
  ASSERT_GT(motor->BaseVelocity().z, 15.0f);

  // What a head-on hit on a face leaning back leaves: the slide along it takes all the forward
  // motion, and the bounce throws the racer back uphill, a little to the side (the case's yaw).
  const float yaw = GetParam() * Engine::Math::DegToRad;
  constexpr float kUpFacing = 0.3f;
  // The root scales the horizontal part so that the normal has length 1. For a yaw of 10 degrees
  // it is about (0.166, 0.3, -0.939), which points back uphill because the racers run towards
  // positive z.
  const Engine::Vector3 normal =
      Engine::Vector3{std::sin(yaw), 0.0f, -std::cos(yaw)} * std::sqrt(1.0f - kUpFacing * kUpFacing) +
      Engine::Vector3{0.0f, kUpFacing, 0.0f};
  // The running speed has to be cleared first, since the bounce is added to whatever velocity is
  // there.
  motor->SetBaseVelocity(Engine::Vector3::Zero);
  racer->cc->AddVelocity(normal * racer->cc->bounceStrength);

  float back = 0.0f;
  for (int frame = 0; frame < 5 * 60; ++frame) {
    Run(kFrame);
    // The first frame is always counted and cannot end the loop. Breaking at frame 30 leaves back
    // at about 0.5 s; a racer that never turns forward reaches about 5 s and fails the limit
    // below.
    if (frame > 0 && motor->BaseVelocity().z > 0.0f) break;
    back += kFrame;
  }
  EXPECT_LT(back, 1.0f);
  EXPECT_FALSE(racer->ragdollController->IsRagdoll());
}

INSTANTIATE_TEST_SUITE_P(Yaw, BouncedBack, ::testing::Values(10.0f, 20.0f, 40.0f),
                         [](const ::testing::TestParamInfo<float>& info) {
                           return "yaw" + std::to_string(static_cast<int>(info.param));
                         });

}  // namespace
}  // namespace Mossbank::Galeway::Testing

namespace Mossbank::Galeway::Testing {
namespace {

class CoinOnTheCourse : public RacerOnTheSlope {};

// Two coins lie at the same z but 12 units apart, one in the player's lane and one in the computer
// racer's, so each racer meets only its own.
TEST_F(CoinOnTheCourse, ThePlayerCollectsItAndAnAiRacerRunsThrough) {
  Engine::SceneObject* playersCoin = Place("pickups/coin.json", 0.0f, 30.0f);
  Engine::SceneObject* aisCoin = Place("pickups/coin.json", 12.0f, 30.0f);
  ASSERT_TRUE(playersCoin && aisCoin);
  ASSERT_NE(nullptr, Racer(0.0f, 0.0f));
  Engine::SceneObject* ai = Place("templates/racers/ai_climber.json", 12.0f, 0.0f);
  ASSERT_NE(nullptr, ai);
  Run(3.0f);
  // The coin lies at z 30, so finding it still there proves something only if the racer got beyond
  // it.
  EXPECT_GT(ai->GetComponent<Entity>()->cc->Motor->Position().z, 40.0f);  // it did run past its coin
  // One and not two: the coin the computer racer ran through must not be credited to the player.
  EXPECT_EQ(1, game->levelData->coinsCollected);
  EXPECT_FALSE(playersCoin->IsActiveSelf());
  EXPECT_TRUE(aisCoin->IsActiveSelf());
}

}  // namespace
}  // namespace Mossbank::Galeway::Testing
