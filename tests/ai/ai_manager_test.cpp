/*
 * Tests AiManager from the start grid to the race: laying out start slots, filling them with
 * pooled racers, pulling AI top speeds toward the player's, and reviving crashed racers. The
 * fixture supplies the addEntity function, which notes every racer handed to it and adds its
 * standings entry, so tests can see what was spawned. SetAiEntities fills the slots that a layout
 * call has left behind, and the layout in turn needs a registered player and ground to stand on.
 * The revival fixtures crash their racers during set-up; their tests then move the level clock and
 * run a frame to set off the check.
 */
#include "ai/ai_manager.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "ai/ai_entity.h"
#include "ai_fixture.h"
#include "kit/core/pool/mossbank/pool.h"
#include "kit/core/pool/mossbank/pool_element.h"
#include "support/math_printers.h"

namespace Mossbank::Galeway::Testing {
namespace {

class AiManagerTest : public AiFixture {
 protected:
  void SetUp() override {
    AiFixture::SetUp();
    manager = SceneObject::Create("AI Manager")->AddComponent<AiManager>();
    // Set before a test asks for racers, so that none is handed out unnoticed.
    manager->addEntity = [this](Entity* racer) {
      registered.push_back(racer);
      Register(racer);
    };
  }

  // Racer templates under an inactive holder, so their own hooks never run.
  SceneObject* Template(const std::string& name) {
    // Created on first use and shared by the later templates of the same test.
    if (!templates) {
      templates = SceneObject::Create("Templates");
      templates->SetActive(false);
    }
    // Racer switches its object on at the end, so the template is active in itself and kept asleep
    // by its parent alone. Activating the holder would wake every template.
    return Racer(name, {}, true, templates->GetTransform())->GetSceneObject();
  }

  AiManager* manager = nullptr;
  SceneObject* templates = nullptr;
  std::vector<Entity*> registered;
};

// ----- start layout ---------------------------------------------------------------------------------

TEST_F(AiManagerTest, StartSlotsAlternateLeftAndRightAheadOfThePlayerOnTheGround) {
  Ground();
  RegisterPlayer(Racer("Player", {1.0f, 3.0f, 20.0f}, false));
  manager->numAi = 4;
  manager->SetStartPositionsF1();

  // Slot i lies 4 * (i + 1) ahead of the player and 4 to the left when i is even, to the right
  // when odd: slot 2 is at x = 1 - 4 = -3 and z = 20 + 12 = 32. The height is that of the ground,
  // not the player's 3.
  const std::vector<Vector3> expected = {
      {-3.0f, 0.0f, 24.0f}, {5.0f, 0.0f, 28.0f}, {-3.0f, 0.0f, 32.0f}, {5.0f, 0.0f, 36.0f}};
  ASSERT_EQ(expected.size(), manager->startPositions.size());
  for (std::size_t i = 0; i < expected.size(); ++i) {
    SCOPED_TRACE(i);
    ExpectNear(expected[i], manager->startPositions[i]);
  }
}

TEST_F(AiManagerTest, StartSlotOnBlockTakesTheBlockTop) {
  Ground();
  // Stands exactly under slot 2, at x = -4 and z = 12. Its top is 0.75 + 0.75 = 1.5, and although
  // it is on the obstacle layer it counts as something to stand on.
  Box("Block", {-4.0f, 0.75f, 12.0f}, {2.0f, 1.5f, 2.0f}, kObstacleLayer);
  RegisterPlayer(Racer("Player", {0.0f, 3.0f, 0.0f}, false));
  manager->numAi = 3;
  manager->SetStartPositionsF1();
  ASSERT_EQ(3u, manager->startPositions.size());
  EXPECT_NEAR(1.5f, manager->startPositions[2].y, 5e-3f);
  EXPECT_NEAR(0.0f, manager->startPositions[1].y, 5e-3f);
}

TEST_F(AiManagerTest, SlotWithoutGroundIsLeftOutWithAWarning) {
  // A gap in the ground under the third slot (z = 12).
  Ground(-20.0f, 10.0f);
  Ground(14.0f, 100.0f);
  RegisterPlayer(Racer("Player", {0.0f, 2.0f, 0.0f}, false));
  manager->numAi = 4;
  manager->SetStartPositionsF1();

  // The remaining slots close up in the list but keep their places on the track, so the entry
  // after z = 8 is z = 16.
  ASSERT_EQ(3u, manager->startPositions.size());
  EXPECT_NEAR(4.0f, manager->startPositions[0].z, 1e-4f);
  EXPECT_NEAR(8.0f, manager->startPositions[1].z, 1e-4f);
  EXPECT_NEAR(16.0f, manager->startPositions[2].z, 1e-4f);
  const auto warnings = log.Messages(Engine::LogLevel::Warning);
  ASSERT_EQ(1u, warnings.size());
  // The message counts slots from 1: index 2 is reported as slot 3.
  EXPECT_EQ("No ground below AI start slot 3; no racer starts there.", warnings[0]);
}

TEST_F(AiManagerTest, LayoutIsRebuiltEachTimeAndEmptyWithoutRacersOrPlayer) {
  Ground();
  manager->numAi = 3;
  // A leftover entry, to show that the list is cleared even when there is no player to lay it out
  // from.
  manager->startPositions = {{9.0f, 9.0f, 9.0f}};
  manager->SetStartPositionsF1();  // no player yet
  EXPECT_TRUE(manager->startPositions.empty());

  RegisterPlayer(Racer("Player", {0.0f, 1.0f, 0.0f}, false));
  manager->SetStartPositionsF1();
  EXPECT_EQ(3u, manager->startPositions.size());
  manager->numAi = 0;
  manager->SetStartPositionsF1();
  EXPECT_TRUE(manager->startPositions.empty());
}

TEST_F(AiManagerTest, TrackLayoutAppendsAtMostThreeSlotsFromThePlayersLine) {
  Ground();
  RegisterPlayer(Racer("Player", {0.0f, 2.0f, 10.0f}, false));
  manager->numAi = 7;
  // This layout adds to what is there, unlike SetStartPositionsF1, so the entry must survive as
  // the first one.
  manager->startPositions = {{0.0f, 5.0f, 0.0f}};
  manager->SetStartPositionsOnTrack();

  // The row starts level with the player and on the right: x = 4 at z = 10, then -4 at 14 and 4 at
  // 18. Seven racers were asked for and three slots come out.
  const std::vector<Vector3> expected = {
      {0.0f, 5.0f, 0.0f}, {4.0f, 0.0f, 10.0f}, {-4.0f, 0.0f, 14.0f}, {4.0f, 0.0f, 18.0f}};
  ASSERT_EQ(expected.size(), manager->startPositions.size());
  for (std::size_t i = 0; i < expected.size(); ++i) {
    SCOPED_TRACE(i);
    ExpectNear(expected[i], manager->startPositions[i]);
  }

  manager->startPositions.clear();
  // Below the limit of three the number of racers decides.
  manager->numAi = 2;
  manager->SetStartPositionsOnTrack();
  EXPECT_EQ(2u, manager->startPositions.size());
}

// ----- spawning -------------------------------------------------------------------------------------

TEST_F(AiManagerTest, SpawnsOnePooledRacerPerSlotPlacedFacingForwardAndRegistered) {
  Ground();
  RegisterPlayer(Racer("Player", {0.0f, 1.0f, 0.0f}, false));
  manager->aiTemplates = {Template("Runner"), Template("Skater")};
  manager->numAi = 5;
  manager->SetStartPositionsF1();
  ASSERT_EQ(5u, manager->startPositions.size());
  manager->SetAiEntities();

  ASSERT_EQ(5u, registered.size());
  // Counts the clones seen per template. Each pool numbers its own from 0 in the order they were
  // handed out, so a test with two templates expects both "Runner(Clone) 0" and "Skater(Clone) 0"
  // once both have been picked.
  std::map<const SceneObject*, int> picks;
  for (std::size_t i = 0; i < registered.size(); ++i) {
    SCOPED_TRACE(i);
    Entity* racer = registered[i];
    SceneObject* object = racer->GetSceneObject();
    EXPECT_TRUE(object->IsActiveInHierarchy());
    // Exact equality holds because no frame has run since the spawn, so no motor has moved the
    // racer yet.
    EXPECT_EQ(manager->startPositions[i], racer->GetTransform()->GetPosition());
    EXPECT_EQ(Engine::Quaternion::Identity, racer->GetTransform()->GetRotation());
    EXPECT_NE(nullptr, object->GetComponent<AiEntity>());
    // Clones of the pool of one of the templates, named by that pool's running number.
    auto* element = object->GetComponent<Kit::Core::PoolElement>();
    ASSERT_NE(nullptr, element);
    const SceneObject* original = element->pool->Template();
    ASSERT_TRUE(original == manager->aiTemplates[0].Get() || original == manager->aiTemplates[1].Get());
    EXPECT_EQ(original->GetName() + "(Clone) " + std::to_string(picks[original]++), object->GetName());
  }
  // The standings hold the player and one entry per spawned racer.
  EXPECT_EQ(6u, level->entityLevelDatas.size());
  EXPECT_FALSE(templates->IsActiveSelf());
}

TEST_F(AiManagerTest, ActiveAiRacersInTheSceneAreDestroyedAtOnceAndReplaced) {
  Ground();
  RegisterPlayer(Racer("Player", {0.0f, 1.0f, 0.0f}, false));
  Entity* placed = Racer("Placed AI", {0.0f, 0.0f, 30.0f}, true);
  Entity* parked = Racer("Parked AI", {0.0f, 0.0f, 40.0f}, true);
  // Being inactive spares this racer, just as it spares the templates, which are AI racers too.
  parked->GetSceneObject()->SetActive(false);
  // A Ref tests false once its object is destroyed. It is taken before the spawn, because the
  // plain pointer in placed can't be followed afterwards.
  Engine::Ref<SceneObject> placedObject = placed->GetSceneObject();
  manager->aiTemplates = {Template("Runner")};
  manager->numAi = 2;
  manager->SetStartPositionsF1();
  manager->SetAiEntities();

  EXPECT_FALSE(placedObject);  // gone now, not at the end of the frame
  EXPECT_TRUE(Engine::IsAlive(parked));
  EXPECT_TRUE(Engine::IsAlive(manager->aiTemplates[0].Get()));
  EXPECT_EQ(2u, registered.size());
}

TEST_F(AiManagerTest, GetAiEntityHandsOutAnInactiveRacer) {
  manager->aiTemplates = {Template("Runner")};
  Entity* racer = manager->GetAiEntity();
  ASSERT_NE(nullptr, racer);
  // The racer comes back switched off but already registered, so the caller can place it before
  // switching it on.
  EXPECT_FALSE(racer->GetSceneObject()->IsActiveSelf());
  ASSERT_EQ(1u, registered.size());
  EXPECT_EQ(racer, registered[0]);
}

TEST_F(AiManagerTest, NoTemplatesOrNoSlotsSpawnNothing) {
  Ground();
  RegisterPlayer(Racer("Player", {0.0f, 1.0f, 0.0f}, false));
  manager->numAi = 3;
  manager->SetStartPositionsF1();
  // Here there are slots but no templates; further down there is a template but no slots. Either
  // one missing is enough to spawn nobody.
  manager->SetAiEntities();  // templates empty
  EXPECT_EQ(nullptr, manager->GetAiEntity());
  EXPECT_TRUE(registered.empty());

  manager->aiTemplates = {Template("Runner")};
  manager->numAi = 0;
  manager->SetStartPositionsF1();
  manager->SetAiEntities();
  EXPECT_TRUE(registered.empty());
  // The one entry is the player's.
  EXPECT_EQ(1u, level->entityLevelDatas.size());
}

// ----- rubber-banding -------------------------------------------------------------------------------

struct RubberCase {
  const char* name;
  bool isPlaying;
  float playerProgress;
  float aiProgress;
  float frameTime;
  // When true, the air speed is set to the same value as the ground speed, so it drops from 15;
  // when false, both keep what they had.
  bool changes;
  float expectedSpeed;  // player at 10, AI at 10 (air 15) before the frame
  friend void PrintTo(const RubberCase& c, std::ostream* os) { *os << c.name; }
};

class AiRubberbandingTest : public AiManagerTest, public ::testing::WithParamInterface<RubberCase> {};

TEST_P(AiRubberbandingTest, AiTopSpeedDriftsTowardAShareOfThePlayers) {
  const RubberCase& c = GetParam();
  Entity* player = Racer("Player", {0.0f, 0.0f, 0.0f}, false);
  Entity* ai = Racer("AI", {4.0f, 0.0f, 4.0f}, true);
  RegisterPlayer(player, c.playerProgress);
  Register(ai, c.aiProgress);
  // The targets are shares of this 10: 7.5 for an AI in the lead, 12.5 for one behind while the
  // player is short of 0.8, and 9 from there on. In half a second the leader goes to 10 - 2.5 *
  // 0.165 = 9.5875. A frame of 4 seconds would give a step of 1.32, which is held at 1, so the
  // speed lands on 7.5.
  player->cc->MaxStableMoveSpeed = 10.0f;
  player->cc->MaxAirMoveSpeed = 15.0f;
  ai->cc->MaxStableMoveSpeed = 10.0f;
  ai->cc->MaxAirMoveSpeed = 15.0f;
  level->isPlaying = c.isPlaying;
  // Set by hand, since the method is called directly and no frame runs to supply it.
  runtime->Time().deltaTime = c.frameTime;

  manager->Rubberbanding();

  EXPECT_FLOAT_EQ(c.expectedSpeed, ai->cc->MaxStableMoveSpeed);
  EXPECT_FLOAT_EQ(c.changes ? c.expectedSpeed : 15.0f, ai->cc->MaxAirMoveSpeed);
  EXPECT_EQ(10.0f, player->cc->MaxStableMoveSpeed);
  EXPECT_EQ(15.0f, player->cc->MaxAirMoveSpeed);
}

// new = S + (target - S) * clamp(frameTime * 0.33): with frame time 0.5 the step is 0.165 of the gap.
INSTANTIATE_TEST_SUITE_P(
    Cases, AiRubberbandingTest,
    ::testing::Values(
        RubberCase{"AheadSlowsTowardThreeQuarters", true, 0.5f, 0.6f, 0.5f, true, 9.5875f},
        RubberCase{"BehindEarlySpeedsTowardAQuarterMore", true, 0.5f, 0.4f, 0.5f, true, 10.4125f},
        RubberCase{"BehindJustBeforeEightyPercent", true, 0.79f, 0.4f, 0.5f, true, 10.4125f},
        RubberCase{"BehindAtEightyPercentTowardNinetyPercent", true, 0.8f, 0.4f, 0.5f, true, 9.835f},
        RubberCase{"BehindLateTowardNinetyPercent", true, 0.95f, 0.9f, 0.5f, true, 9.835f},
        RubberCase{"EqualProgressIsLeftAlone", true, 0.5f, 0.5f, 0.5f, false, 10.0f},
        RubberCase{"LongFrameReachesTheTarget", true, 0.5f, 0.6f, 4.0f, true, 7.5f},
        RubberCase{"NotPlayingChangesNothing", false, 0.5f, 0.6f, 0.5f, false, 10.0f}),
    [](const ::testing::TestParamInfo<RubberCase>& info) { return std::string(info.param.name); });

TEST_F(AiManagerTest, RubberbandingSkipsEntriesWithoutARacer) {
  Entity* player = Racer("Player", {0.0f, 0.0f, 0.0f}, false);
  Entity* ai = Racer("AI", {4.0f, 0.0f, 4.0f}, true);
  RegisterPlayer(player, 0.5f);
  // Placed between the player and the AI, so the loop has to step over it and go on, not merely
  // survive it.
  Register(nullptr, 0.9f);
  Register(ai, 0.9f);
  level->isPlaying = true;
  runtime->Time().deltaTime = 0.5f;
  manager->Rubberbanding();
  EXPECT_FLOAT_EQ(9.5875f, ai->cc->MaxStableMoveSpeed);
}

// ----- revival --------------------------------------------------------------------------------------

class AiRevivalTest : public AiManagerTest {
 protected:
  void SetUp() override {
    AiManagerTest::SetUp();
    Ground();
    player = Racer("Player", {0.0f, 0.0f, 50.0f}, false);
    playerRecord = RegisterPlayer(player, 0.5f);
    fallen = Racer("Fallen", {3.0f, 0.0f, 20.0f}, true);
    // The ragdoll has to be in place before the crash, which switches the racer over to it.
    ragdoll = AddRagdoll(fallen);
    fallenRecord = Register(fallen, 0.2f);
    Frames();
    fallen->OnCrashed();
    // A fatal failure in SetUp makes GoogleTest skip the test body, so no revival is judged on a
    // racer that never went down.
    ASSERT_TRUE(fallenRecord->failed);
    ASSERT_TRUE(ragdoll->IsRagdoll());
  }

  // Puts the clock at an exact value and runs the frame in which the manager makes its check, so
  // lastCheckTime can be compared without tolerance.
  void FrameAt(float levelTime) {
    level->levelTime = levelTime;
    Frames();
  }

  // Being up again takes every part of the crash undone: the record cleared, the ragdoll off, the
  // object active, and both controller and motor enabled.
  bool Revived() const {
    return !fallenRecord->failed && !ragdoll->IsRagdoll() &&
           fallen->GetSceneObject()->IsActiveInHierarchy() && fallen->cc->IsEnabled() &&
           fallen->cc->Motor->IsEnabled();
  }

  Entity* player = nullptr;
  Entity* fallen = nullptr;
  Kit::Core::RagdollController* ragdoll = nullptr;
  std::shared_ptr<EntityLevelData> playerRecord;
  std::shared_ptr<EntityLevelData> fallenRecord;
};

TEST_F(AiRevivalTest, CrashedRacerGetsUpTenUnitsBehindThePlayerOnceFiveSecondsHavePassed) {
  const Vector3 playerPosition = player->GetTransform()->GetPosition();
  // Exactly five seconds is not enough, and a check that isn't due leaves lastCheckTime at 0.
  FrameAt(5.0f);
  EXPECT_TRUE(fallenRecord->failed);
  EXPECT_EQ(0.0f, manager->lastCheckTime);

  FrameAt(5.25f);
  EXPECT_TRUE(Revived());
  EXPECT_EQ(5.25f, manager->lastCheckTime);
  // Read again after the frame, because the motor may shift the player slightly while settling and
  // the revival point is measured from there.
  const Vector3 playerNow = player->GetTransform()->GetPosition();
  // Behind means against the player's facing: with the player near z = 50 the racer moves from z =
  // 20 to about z = 40, and from x = 3 onto the player's line.
  const Vector3 expected = playerNow - player->cc->Motor->CharacterForward() * 10.0f;
  ExpectNear(expected, fallen->GetTransform()->GetPosition(), 1e-5f);
  ExpectNear(playerPosition, playerNow, 0.02f);  // the motor settles onto the ground, no more

  // The motor takes the new place instead of sweeping back to where the racer fell.
  Frames();
  const Vector3 motorPosition = fallen->cc->Motor->Position();
  EXPECT_NEAR(expected.x, motorPosition.x, 0.05f);
  EXPECT_NEAR(expected.z, motorPosition.z, 0.05f);
}

TEST_F(AiRevivalTest, RevivalsComeAtMostOncePerFiveSecondsOfLevelTime) {
  FrameAt(5.25f);
  ASSERT_TRUE(Revived());
  FrameAt(6.0f);
  // The wait runs from the check at 5.25, not from this crash at 6: the racer is up again at 10.5,
  // just 4.5 seconds after falling.
  fallen->OnCrashed();
  ASSERT_TRUE(fallenRecord->failed);

  FrameAt(10.25f);  // exactly five seconds after the last check
  EXPECT_TRUE(fallenRecord->failed);
  FrameAt(10.5f);
  EXPECT_TRUE(Revived());
  EXPECT_EQ(10.5f, manager->lastCheckTime);
}

TEST_F(AiRevivalTest, PlayerDownStopsRevivalsButTheCheckTimeStillMoves) {
  playerRecord->failed = true;
  FrameAt(6.0f);
  EXPECT_TRUE(fallenRecord->failed);
  EXPECT_TRUE(ragdoll->IsRagdoll());
  // Since the check counts even though nobody was revived, the next one has to wait until the
  // clock is past 11.
  EXPECT_EQ(6.0f, manager->lastCheckTime);
}

// Seven racers that crashed in one pile, revived in one check on open ground.
class AiGroupRevivalTest : public AiManagerTest {
 protected:
  void SetUp() override {
    AiManagerTest::SetUp();
    Ground();
    player = Racer("Player", {playerX, 0.0f, 80.0f}, false);
    RegisterPlayer(player, 0.5f);
    for (int i = 0; i < 7; ++i) {
      // Half a unit apart around z = 40, far from the revival point near z = 70, so a proper row
      // can't be left over from where they fell.
      Entity* racer = Racer("AI " + std::to_string(i), {0.5f * static_cast<float>(i), 0.0f, 40.0f}, true);
      AddRagdoll(racer);
      records.push_back(Register(racer, 0.2f));
      fallen.push_back(racer);
    }
    Frames();
    for (Entity* racer : fallen) racer->OnCrashed();
    // Set after the crash. Until then steering sends nothing, so the racers stand still during the
    // set-up frame.
    level->levelStarted = true;
  }

  void ReviveAt(float levelTime) {
    level->levelTime = levelTime;
    Frames();
  }

  float playerX = 0.0f;
  Entity* player = nullptr;
  std::vector<Entity*> fallen;
  std::vector<std::shared_ptr<EntityLevelData>> records;
};

TEST_F(AiGroupRevivalTest, RacersRevivedTogetherStandApartBehindThePlayerAndStayUp) {
  ReviveAt(5.25f);
  const Vector3 point = player->GetTransform()->GetPosition() - player->cc->Motor->CharacterForward() * 10.0f;
  float minX = 1e9f, maxX = -1e9f;
  for (std::size_t i = 0; i < fallen.size(); ++i) {
    ASSERT_FALSE(records[i]->failed);
    const Vector3 at = fallen[i]->GetTransform()->GetPosition();
    // The row runs across the track: all share the z of the revival point and differ in x.
    EXPECT_NEAR(point.z, at.z, 1e-4f);
    minX = std::min(minX, at.x);
    maxX = std::max(maxX, at.x);
    // Compares each racer with those before it, so the seven racers give 21 pairs, each tested
    // once.
    for (std::size_t j = 0; j < i; ++j) {
      const Vector3 other = fallen[j]->GetTransform()->GetPosition();
      EXPECT_GE(Vector3::Distance(at, other), manager->reviveSpacing - 1e-3f) << i << " and " << j;
    }
  }
  EXPECT_NEAR(point.x, (minX + maxX) * 0.5f, 1e-3f);  // the row is centred on the Part's point

  // Two seconds of racing from there: nobody goes down again.
  level->isPlaying = true;
  // 120 frames of a sixtieth take the clock from 5.25 to 7.25. The next check can't come before
  // 10.25, so a racer that went down again would still be marked failed and not be hidden by a
  // second revival.
  for (int frame = 0; frame < 120; ++frame) {
    level->levelTime += kFrame;
    Frames();
  }
  for (std::size_t i = 0; i < fallen.size(); ++i) {
    EXPECT_FALSE(records[i]->failed) << i;
    EXPECT_TRUE(fallen[i]->cc->IsEnabled()) << i;
  }
}

class AiRevivalNearTheFenceTest : public AiGroupRevivalTest {
 protected:
  // Set in the constructor because SetUp reads playerX when it creates the player; in the test
  // body it would come too late.
  AiRevivalNearTheFenceTest() { playerX = 11.0f; }
};

TEST_F(AiRevivalNearTheFenceTest, RowIsKeptInsideTheCourse) {
  // The player stands at x = 11, one unit from this limit, so a row centred on that line has
  // little room on the right.
  manager->courseHalfWidth = 12.0f;
  ReviveAt(5.25f);
  for (Entity* racer : fallen) {
    EXPECT_LE(racer->GetTransform()->GetPosition().x, 12.0f + 1e-3f);
    EXPECT_GE(racer->GetTransform()->GetPosition().x, -12.0f - 1e-3f);
  }
  // The last racer ends at the limit itself, so the row is held at the edge instead of being moved
  // well inside it.
  EXPECT_NEAR(12.0f, fallen.back()->GetTransform()->GetPosition().x, 1e-3f);
}

}  // namespace
}  // namespace Mossbank::Galeway::Testing
