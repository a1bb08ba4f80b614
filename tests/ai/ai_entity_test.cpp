/*
 * Tests AiEntity in the fixture's small world, on flat ground with boxes as obstacles. The probe
 * cases call Check directly from an origin they set, while the steering cases set the lane and the
 * last input, start the level, run a frame and read the input handed to the motor controller. The
 * material cases build the racer under an inactive holder, so its choices are in place before
 * set-up runs. AiRacer or DressedRacer has to come first in a test, since they fill the racer and
 * steering pointers.
 */
#include "ai/ai_entity.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "ai_fixture.h"
#include "platform/rendering/material.h"
#include "platform/rendering/renderer.h"
#include "support/math_printers.h"

namespace Mossbank::Galeway::Testing {
namespace {

using Engine::Quaternion;

class AiEntityTest : public AiFixture {
 public:
  void SetUp() override {
    AiFixture::SetUp();
    // Comes after the base set-up, which creates the runtime and seeds the random stream.
    Ground();
  }

  // An AI racer at x, past its set-up, before the level has started.
  AiEntity* AiRacer(float x = 0.0f) {
    racer = Racer("AI", {x, 0.0f, 0.0f}, true);
    steering = racer->GetSceneObject()->GetComponent<AiEntity>();
    // Lets set-up pick its lane now, so that a test can overwrite fields such as idealXPos
    // afterwards without losing the values.
    Frames();
    return steering;
  }

  // Centred at the height the probes run at, with its near face half a unit before z: the wall at
  // 8 is met at 7.5.
  SceneObject* Wall(const std::string& name, float z, int layer = kObstacleLayer) {
    return Box(name, {0.0f, 1.0f, z}, {4.0f, 4.0f, 1.0f}, layer);
  }
  // A wide plate across the probe's path, its top tilted toward the racer by `degrees` from level.
  SceneObject* Slope(const std::string& name, float z, float degrees) {
    // The negative pitch turns the plate's normal from straight up toward the racer. At 45 degrees
    // the upward part of the normal is cos 45 = 0.707, which is the size of the dot the cases
    // expect.
    return Box(name, {0.0f, 1.0f, z}, {6.0f, 0.2f, 8.0f}, kObstacleLayer,
               Quaternion::Euler(-degrees, 0.0f, 0.0f));
  }

  Entity* racer = nullptr;
  AiEntity* steering = nullptr;
};

TEST_F(AiEntityTest, SetUpTakesTheLaneItStandsInAndSchedulesTheFirstChange) {
  AiRacer(2.5f);
  EXPECT_EQ(2.5f, steering->idealXPos);
  // The first change falls due between 5 and 8 on the level clock; the later waits, tested further
  // down, are 3 to 6.
  EXPECT_GE(steering->nextIdealXPosChangedTime, 5.0f);
  EXPECT_LE(steering->nextIdealXPosChangedTime, 8.0f);
  EXPECT_EQ(racer->GetSceneObject()->GetInstanceId(), steering->thisEntity);
}

// ----- probes ---------------------------------------------------------------------------------------

struct ProbeCase {
  const char* name;
  // Runs after the racer is set up and before the probe, so the obstacles are there for the one
  // call under test.
  std::function<void(AiEntityTest&)> place;
  bool didHit;
  const char* bestHit;  // name of the object of the hit it settles on, or null
  float dot;            // of the last hit examined
  // GoogleTest finds this through argument-dependent lookup and prints the case's name instead of
  // the struct's bytes.
  friend void PrintTo(const ProbeCase& c, std::ostream* os) { *os << c.name; }
};

class AiProbeTest : public AiEntityTest, public ::testing::WithParamInterface<ProbeCase> {};

TEST_P(AiProbeTest, ForwardProbeKeepsTheLastQualifyingHit) {
  const ProbeCase& c = GetParam();
  AiRacer();
  c.place(*this);
  // Check starts from this field instead of taking a start point, so a direct call has to set it.
  // Height 1 keeps the probe clear of the ground, whose top is at 0.
  steering->origin = {0.0f, 1.0f, 0.0f};

  const AiEntity::HitCheckResult result = steering->Check(Vector3::Forward);

  EXPECT_EQ(c.didHit, result.didHit);
  if (c.bestHit) {
    // Has to be fatal, because the next line reads through the collider.
    ASSERT_NE(nullptr, result.bestHit.collider);
    EXPECT_EQ(c.bestHit, result.bestHit.collider->GetSceneObject()->GetName());
  } else {
    EXPECT_EQ(nullptr, result.bestHit.collider);
    EXPECT_EQ(0.0f, result.bestHit.distance);
  }
  EXPECT_NEAR(c.dot, result.dot, 1e-3f);
  // The end point is the full reach of 20 units from the origin, whether or not something was hit.
  EXPECT_EQ(Vector3(0.0f, 1.0f, 20.0f), result.endPos);
  // A single call leaves a single record; a whole frame of steering leaves four.
  ASSERT_EQ(1u, steering->hitChecks.size());
  EXPECT_EQ(result.didHit, steering->hitChecks[0].didHit);
  EXPECT_EQ(0.25f, steering->hitChecks[0].radius);
}

// About 0.707 for the slope that passes as floor and 0.342 for the one that blocks; 60 degrees, at
// 0.5, lies between them.
const float kCos45 = std::cos(45.0f * 3.14159265f / 180.0f);
const float kCos70 = std::cos(70.0f * 3.14159265f / 180.0f);

// The terrain-tagged rock stands on the probed obstacle layer, so it is the tag that excludes it,
// while the glass on layer 11 is left out by the mask. The wall at 25 has its near face at 24.5,
// past the 20-unit reach. In these three cases no hit is examined and dot stays 0.
INSTANTIATE_TEST_SUITE_P(
    Cases, AiProbeTest,
    ::testing::Values(
        ProbeCase{"WallAheadBlocks", [](AiEntityTest& t) { t.Wall("Wall", 8.0f); }, true, "Wall", 0.0f},
        ProbeCase{"SlopeWithinSixtyDegreesOfUpIsFloor",
                  [](AiEntityTest& t) { t.Slope("Ramp", 12.0f, 45.0f); }, false, nullptr, -kCos45},
        ProbeCase{"SteeperSlopeBlocks", [](AiEntityTest& t) { t.Slope("Cliff", 12.0f, 70.0f); }, true,
                  "Cliff", -kCos70},
        ProbeCase{"TerrainTaggedObjectIsIgnored",
                  [](AiEntityTest& t) { t.Wall("Rock", 8.0f)->SetTag("Terrain"); }, false, nullptr, 0.0f},
        ProbeCase{"LayerOutsideTheMaskIsNotProbed", [](AiEntityTest& t) { t.Wall("Glass", 8.0f, 11); }, false,
                  nullptr, 0.0f},
        ProbeCase{"WallBeyondTheProbeLengthIsNotSeen", [](AiEntityTest& t) { t.Wall("Far", 25.0f); }, false,
                  nullptr, 0.0f},
        ProbeCase{"FartherQualifyingHitReplacesTheNearer",
                  [](AiEntityTest& t) {
                    // Both boxes block, with faces at 4.5 and 9.5, and the one examined later
                    // wins. A change to keep the nearest hit would break this case.
                    t.Box("Near", {0.0f, 1.0f, 5.0f}, {1.0f, 1.0f, 1.0f}, kObstacleLayer);
                    t.Wall("Far", 10.0f);
                  },
                  true, "Far", 0.0f},
        ProbeCase{"FloorBehindAHitKeepsTheHitButReportsTheFloorsDot",
                  [](AiEntityTest& t) {
                    // The ramp is examined after the box. As floor it leaves bestHit alone but
                    // still overwrites dot, so the result pairs Near with -0.707 instead of the 0
                    // that Near itself gave.
                    t.Box("Near", {0.0f, 1.0f, 5.0f}, {1.0f, 1.0f, 1.0f}, kObstacleLayer);
                    t.Slope("Ramp", 12.0f, 45.0f);
                  },
                  true, "Near", -kCos45}),
    [](const ::testing::TestParamInfo<ProbeCase>& info) { return std::string(info.param.name); });

TEST_F(AiEntityTest, ProbeIgnoresTheRacersOwnRootButNotOtherRacers) {
  AiRacer();
  // The fixture's mask holds the obstacle layer alone; without the racer layer neither this
  // racer's capsule nor the other racer could be hit at all.
  steering->hitCheckMask = Engine::LayerMask{Engine::LayerMask::Of(kObstacleLayer).value |
                                             Engine::LayerMask::Of(kRacerLayer).value};
  // From behind the racer, through its own capsule.
  steering->origin = {0.0f, 1.0f, -5.0f};
  const AiEntity::HitCheckResult own = steering->Check(Vector3::Forward);
  ASSERT_GE(steering->numHitsTemp, 1);  // the capsule was there to be seen
  EXPECT_FALSE(own.didHit);

  Racer("Other", {0.0f, 0.0f, 8.0f}, true);
  // Starts ahead of the probing racer, so the next body on the way is the one at z = 8.
  steering->origin = {0.0f, 1.0f, 2.0f};
  const AiEntity::HitCheckResult other = steering->Check(Vector3::Forward);
  ASSERT_TRUE(other.didHit);
  EXPECT_EQ("Other", other.bestHit.collider->GetSceneObject()->GetName());
}

// ----- steering -------------------------------------------------------------------------------------

TEST_F(AiEntityTest, BeforeTheStartNothingIsSentAndTheRacerStandsStill) {
  AiRacer();
  // Steering itself sends 1 or 0 here in the other tests, so a 0.5 that survives ten frames shows
  // that no record was written.
  racer->cc->Inputs.MoveAxisForward = 0.5f;  // marks the last record handed over
  Wall("Wall", 6.0f);
  Frames(10);
  EXPECT_EQ(0.5f, racer->cc->Inputs.MoveAxisForward);
  EXPECT_EQ(0.0f, racer->cc->Inputs.MoveAxisRight);
  EXPECT_EQ(0.0f, steering->lastXInput);
  EXPECT_NEAR(0.0f, racer->GetTransform()->GetPosition().z, 1e-3f);
}

struct SteerCase {
  const char* name;
  bool front;
  bool leftDiagonal;
  bool rightDiagonal;
  float idealOffset;  // of the lane from the racer
  float startInput;
  // The value the input moves toward, not the one it has after the frame.
  float target;
  friend void PrintTo(const SteerCase& c, std::ostream* os) { *os << c.name; }
};

class AiSteerTest : public AiEntityTest, public ::testing::WithParamInterface<SteerCase> {};

TEST_P(AiSteerTest, SidewaysInputFollowsItsTarget) {
  const SteerCase& c = GetParam();
  AiRacer();
  // The diagonal probes run about 26.6 degrees off the facing; these boxes sit 10 units along them.
  if (c.front) Box("Front", {0.0f, 1.0f, 8.0f}, {1.0f, 2.0f, 1.0f}, kObstacleLayer);
  // A diagonal runs 1 unit sideways for every 2 forward, a length of 2.236, so 10 units along it
  // is 4.47 sideways and 8.94 ahead.
  if (c.leftDiagonal) Box("Left", {-4.47f, 1.0f, 8.94f}, {1.0f, 2.0f, 1.0f}, kObstacleLayer);
  if (c.rightDiagonal) Box("Right", {4.47f, 1.0f, 8.94f}, {1.0f, 2.0f, 1.0f}, kObstacleLayer);
  // Measured from where the racer stands now, and set while the level is still waiting, so the
  // single frame below is the first one to steer.
  steering->idealXPos = racer->GetTransform()->GetPosition().x + c.idealOffset;
  steering->lastXInput = c.startInput;
  level->levelStarted = true;

  Frames();

  ASSERT_EQ(4u, steering->hitChecks.size());
  const float step = kFrame * steering->reactionTurnSpeed;
  // One frame closes a share of the gap equal to step: from 0 toward 1 the input ends at step, and
  // from 1 toward 0 at 1 - step.
  EXPECT_NEAR(c.startInput + (c.target - c.startInput) * step, steering->lastXInput, 1e-5f);
  EXPECT_EQ(steering->lastXInput, racer->cc->Inputs.MoveAxisRight);
  EXPECT_EQ(1.0f, racer->cc->Inputs.MoveAxisForward);
}

// A diagonal hit matters when the way ahead is blocked too: with the right diagonal alone blocked
// and the lane 5 units to the right, the racer still heads right. On a clear way the lane draws it
// once it is more than 3 units off, so 3.0 gives a target of 0 and 3.5 gives 1.
INSTANTIATE_TEST_SUITE_P(
    Cases, AiSteerTest,
    ::testing::Values(
        SteerCase{"ObstacleAheadIsPassedOnTheRight", true, false, false, 0.0f, 0.0f, 1.0f},
        SteerCase{"AheadAndFrontLeftSteersRight", true, true, false, 0.0f, 0.0f, 1.0f},
        SteerCase{"AheadAndFrontRightSteersLeft", true, false, true, 0.0f, 0.0f, -1.0f},
        SteerCase{"AheadAndBothDiagonalsSteersRight", true, true, true, 0.0f, 0.0f, 1.0f},
        SteerCase{"FrontLeftAloneLeavesItToTheLane", false, true, false, 0.0f, 0.0f, 0.0f},
        SteerCase{"FrontRightAloneLeavesItToTheLane", false, false, true, 5.0f, 0.0f, 1.0f},
        SteerCase{"ClearWayDriftsTowardALaneOnTheLeft", false, false, false, -4.0f, 0.0f, -1.0f},
        SteerCase{"LaneThreeUnitsAwayIsCloseEnough", false, false, false, 3.0f, 0.0f, 0.0f},
        SteerCase{"LaneJustBeyondThreeUnitsDrawsTheRacer", false, false, false, 3.5f, 0.0f, 1.0f},
        SteerCase{"InputDecaysInTheLane", false, false, false, 1.0f, 1.0f, 0.0f}),
    [](const ::testing::TestParamInfo<SteerCase>& info) { return std::string(info.param.name); });

struct ForwardCase {
  const char* name;
  bool registered;
  float progress;
  float forward;
  friend void PrintTo(const ForwardCase& c, std::ostream* os) { *os << c.name; }
};

class AiForwardTest : public AiEntityTest, public ::testing::WithParamInterface<ForwardCase> {};

TEST_P(AiForwardTest, RunsUntilItsOwnProgressReachesTheFinish) {
  const ForwardCase& c = GetParam();
  AiRacer();
  // Someone else's finished entry must not stop this racer.
  Register(Racer("Winner", {10.0f, 0.0f, 0.0f}, false), 1.0f);
  // Added after the winner's entry, so code that simply read the first record would see progress 1
  // and stop the racer.
  if (c.registered) Register(racer, c.progress);
  level->levelStarted = true;
  Frames();
  EXPECT_EQ(c.forward, racer->cc->Inputs.MoveAxisForward);
}

// The finish is inclusive: 0.999 still runs and exactly 1.0 stops. A racer with no entry at all
// keeps running.
INSTANTIATE_TEST_SUITE_P(Cases, AiForwardTest,
                         ::testing::Values(ForwardCase{"WithoutAnEntry", false, 0.0f, 1.0f},
                                           ForwardCase{"HalfWay", true, 0.5f, 1.0f},
                                           ForwardCase{"JustShort", true, 0.999f, 1.0f},
                                           ForwardCase{"AtTheFinish", true, 1.0f, 0.0f},
                                           ForwardCase{"PastTheFinish", true, 1.2f, 0.0f}),
                         [](const ::testing::TestParamInfo<ForwardCase>& info) {
                           return std::string(info.param.name);
                         });

TEST_F(AiEntityTest, LaneChangesComeWhenDueAndLeanToTheRight) {
  AiRacer();
  level->levelStarted = true;
  const float firstChange = steering->nextIdealXPosChangedTime;
  level->levelTime = firstChange;  // not yet past it
  // Called directly instead of through a frame, so the racer stays in place and the clock stays
  // where the test put it.
  steering->Steer();
  EXPECT_EQ(0.0f, steering->idealXPos);
  EXPECT_EQ(firstChange, steering->nextIdealXPosChangedTime);

  bool beyondFive = false;
  // The lane is drawn at random, so it takes many rounds to test the limits of -5 and 6 and to see
  // an offset above 5. The fixture seeds the global random stream with a fixed value.
  for (int i = 0; i < 200; ++i) {
    SCOPED_TRACE(i);
    // Just past the due time, since a change does not happen exactly on it.
    level->levelTime = steering->nextIdealXPosChangedTime + 0.01f;
    const float x = racer->GetTransform()->GetPosition().x;
    steering->Steer();
    const float offset = steering->idealXPos - x;
    EXPECT_GE(offset, -5.0f);
    EXPECT_LE(offset, 6.0f);
    beyondFive = beyondFive || offset > 5.0f;
    // By the last rounds the clock is past 600, where neighbouring floats lie about 0.00006 apart,
    // hence the 0.0001 of slack on both limits.
    const float wait = steering->nextIdealXPosChangedTime - level->levelTime;
    EXPECT_GE(wait, 3.0f - 1e-4f);
    EXPECT_LE(wait, 6.0f + 1e-4f);
  }
  EXPECT_TRUE(beyondFive);
}

// ----- materials ------------------------------------------------------------------------------------

class AiMaterialsTest : public AiEntityTest {
 public:
  // The fixture keeps ownership and hands out a plain pointer, which stays valid when the vector
  // grows because each material has its own allocation.
  Engine::Material* NewMaterial(Engine::Color color) {
    materials.push_back(std::make_unique<Engine::Material>());
    materials.back()->color = color;
    return materials.back().get();
  }
  std::vector<Engine::Ref<Engine::Material>> Choices(int count, float red) {
    std::vector<Engine::Ref<Engine::Material>> list;
    // Red marks the list and green the place in it, so every choice differs in colour from the
    // others.
    for (int i = 0; i < count; ++i) list.emplace_back(NewMaterial({red, static_cast<float>(i), 0.0f}));
    return list;
  }
  static bool Contains(const std::vector<Engine::Ref<Engine::Material>>& list,
                       const Engine::Material* material) {
    // A null entry matches a null material but gives false, so an emptied slot can't pass as
    // dressed.
    for (const auto& entry : list)
      if (entry.Get() == material) return material != nullptr;
    return false;
  }

  // An AI racer whose body renderer has `slots` slots, each holding `filler`.
  Engine::Renderer* DressedRacer(int slots, Engine::Material* filler, int skin = 2, int hair = 2) {
    // Racer switches its object on before it returns, but under this inactive holder the hooks
    // wait. The renderer and the five lists are filled in meanwhile, and switching the holder on
    // lets set-up see them complete.
    SceneObject* holder = SceneObject::Create("Holder");
    holder->SetActive(false);
    racer = Racer("AI", {}, true, holder->GetTransform());
    steering = racer->GetSceneObject()->GetComponent<AiEntity>();
    auto* body = SceneObject::Create("Body", racer->GetTransform())->AddComponent<Engine::Renderer>();
    body->materials.assign(static_cast<std::size_t>(slots), Engine::Ref<Engine::Material>(filler));
    steering->_renderer = body;
    steering->skinMaterials = Choices(skin, 0.1f);
    steering->shirtMaterials = Choices(2, 0.2f);
    steering->pantsMaterials = Choices(2, 0.3f);
    steering->shoesMaterials = Choices(2, 0.4f);
    steering->hairMaterials = Choices(hair, 0.5f);
    holder->SetActive(true);
    Frames();
    return body;
  }

  // Outlives the scene that refers to it: TearDown resets the runtime before the fixture's members
  // are destroyed.
  std::vector<std::unique_ptr<Engine::Material>> materials;
};

TEST_F(AiMaterialsTest, SetUpDressesEachSlotFromItsOwnChoices) {
  Engine::Material* filler = NewMaterial({1.0f, 1.0f, 1.0f});
  // One slot more than there are lists; the sixth belongs to none of them and must keep the
  // filler.
  Engine::Renderer* body = DressedRacer(6, filler);
  ASSERT_EQ(6u, body->materials.size());
  EXPECT_TRUE(Contains(steering->skinMaterials, body->GetMaterial(0)));
  EXPECT_TRUE(Contains(steering->shirtMaterials, body->GetMaterial(1)));
  EXPECT_TRUE(Contains(steering->pantsMaterials, body->GetMaterial(2)));
  EXPECT_TRUE(Contains(steering->shoesMaterials, body->GetMaterial(3)));
  EXPECT_TRUE(Contains(steering->hairMaterials, body->GetMaterial(4)));
  EXPECT_EQ(filler, body->GetMaterial(5));
}

TEST_F(AiMaterialsTest, EmptyChoiceListEmptiesItsSlot) {
  Engine::Material* filler = NewMaterial({1.0f, 1.0f, 1.0f});
  // The first and last lists are empty. Their slots end up null instead of keeping the filler, and
  // the slots between them are still dressed.
  Engine::Renderer* body = DressedRacer(5, filler, 0, 0);
  EXPECT_EQ(nullptr, body->GetMaterial(0));
  EXPECT_EQ(nullptr, body->GetMaterial(4));
  EXPECT_TRUE(Contains(steering->shirtMaterials, body->GetMaterial(1)));
}

TEST_F(AiMaterialsTest, TooFewSlotsAreReportedAndLeftAsTheyAre) {
  Engine::Material* filler = NewMaterial({1.0f, 1.0f, 1.0f});
  // Three slots for five lists. The first three could be filled, yet none is touched, and the
  // problem is logged as a single error.
  Engine::Renderer* body = DressedRacer(3, filler);
  ASSERT_EQ(3u, body->materials.size());
  for (int slot = 0; slot < 3; ++slot) EXPECT_EQ(filler, body->GetMaterial(slot));
  EXPECT_EQ(1u, log.Messages(Engine::LogLevel::Error).size());
}

}  // namespace
}  // namespace Mossbank::Galeway::Testing
