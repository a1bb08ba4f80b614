// Standings, the crown, win and loss decisions and points of the level manager, on hand-made racers.
#include "race/level_manger.h"

#include <gtest/gtest.h>

#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "ai/ai_manager.h"
#include "kit/core/ragdoll/ragdoll_controller.h"
#include "kit/core/state/mossbank/state_machine.h"
#include "platform/core/runtime.h"
#include "platform/core/scene_object.h"
#include "platform/core/task.h"
#include "platform/log/log_sinks.h"
#include "platform/math/random.h"
#include "platform/terrain_scene/terrain.h"
#include "platform/text/rich_text_label.h"
#include "race/level_data.h"
#include "race/level_failed_state.h"
#include "race/level_menu_state.h"
#include "racers/entity.h"
#include "racers/entity_level_data.h"
#include "racers/player_entity.h"
#include "shell/game_data.h"
#include "shell/save_data.h"

namespace Mossbank::Galeway {
namespace {

using Engine::SceneObject;

// The teens are what the cases probe: 11, 12 and 13 take "th" although 21, 22 and 23 follow their
// last digit, and 111 and 112 take "th" again where 101 does not. So the last two digits have to
// be looked at before the last one. Zero falls through to "th".
TEST(RankingText, EveryRankReadsAsItsEnglishOrdinal) {
  struct Case {
    int rank;
    const char* text;
  };
  for (const Case& c :
       {Case{1, "1st"}, Case{2, "2nd"}, Case{3, "3rd"}, Case{4, "4th"}, Case{11, "11th"}, Case{12, "12th"},
        Case{13, "13th"}, Case{21, "21st"}, Case{22, "22nd"}, Case{23, "23rd"}, Case{101, "101st"},
        Case{111, "111th"}, Case{112, "112th"}, Case{0, "0th"}}) {
    EXPECT_EQ(c.text, LevelManger::GetRankingText(c.rank)) << c.rank;
  }
}

// A level with a manager whose start routine is not run: the standings are set up by hand.
class LevelMangerTest : public ::testing::Test {
 protected:
  // The hub and the level data are set up before the manager and the racers, because MakeRacer
  // registers through the manager and the listeners at the end hang on that level data.
  LevelMangerTest() {
    game = GameData::Create();
    GameData::instance = game;
    game->saveData = std::make_shared<SaveData>();
    game->levelData = std::make_shared<LevelData>();
    data = game->levelData.get();
    // With the goal at z 100 and a base distance of 100, progress is simply z / 100: a racer at z
    // 60 has 0.6 and one at z -20 has -0.2.
    data->goalPosition = {0.0f, 0.0f, 100.0f};
    data->baseDistance = 100.0f;

    SceneObject* machineObject = SceneObject::Create("Level States");
    machine = machineObject->AddComponent<Kit::Core::StateMachine>();
    SceneObject* menuObject = SceneObject::Create("Menu", machineObject->GetTransform());
    menu = menuObject->AddComponent<LevelMenuState>();
    SceneObject* failedObject = SceneObject::Create("Failed", machineObject->GetTransform());
    failed = failedObject->AddComponent<LevelFailedState>();
    machine->startState = menu;

    SceneObject* managerObject = SceneObject::Create("Level Manager");
    // Inactive, so that the manager's own start does not run while its fields are wired by hand. A
    // test that wants the real start activates this object itself.
    managerObject->SetActive(false);
    manager = managerObject->AddComponent<LevelManger>();
    manager->buildTrack = false;
    manager->Initialize(true);
    manager->stateMachine = machine;
    manager->menuState = menu;
    manager->failedState = failed;
    manager->crown = SceneObject::Create("Crown")->GetTransform();
    // Off from the beginning, so a crown found active later was switched on by the manager.
    manager->crown->GetSceneObject()->SetActive(false);

    // The player is registered first and the AI racers after it, all at z 0. Ties keep their
    // order, so this is also the order of the standings until somebody moves.
    player = MakeRacer("Player", 0.0f, true);
    for (int i = 0; i < 3; ++i) ai.push_back(MakeRacer("Ai " + std::to_string(i), 0.0f, false));
    // Connects the manager to the level data by hand, so that finishes and crashes reported to the
    // data reach its handlers.
    data->onEntityCompleted.Add(manager, &LevelManger::OnEntityCompleted);
    data->onEntityFailed.Add(manager, &LevelManger::OnEntityFailed);
    game->onSaveRequested.Add([this] { ++saves; });
    // Records the flag at the moment the failure is announced; reading isFailed after the frames
    // have run could not show which came first.
    game->onLevelFailed.Add([this] { failedSawIsFailed = data->isFailed; });
  }

  Entity* MakeRacer(const std::string& name, float z, bool isPlayer) {
    SceneObject* object = SceneObject::Create(name);
    object->GetTransform()->SetPosition({0.0f, 0.0f, z});
    auto* entity = object->AddComponent<Entity>();
    entity->crownMount = SceneObject::Create("Crown Mount", object->GetTransform())->GetTransform();
    // The player component goes on before AddEntity, so it is already there when the manager
    // registers the racer and has to tell the player from the AI.
    if (isPlayer) object->AddComponent<PlayerEntity>();
    manager->AddEntity(entity);
    return entity;
  }

  void Place(Entity* racer, float z) { racer->GetTransform()->SetPosition({0.0f, 0.0f, z}); }
  // Moving a racer changes nothing in the standings until both calls have run. Progress has to be
  // computed first, since ordering before it would sort by the values of the previous refresh.
  void Refresh() {
    manager->GetCompletionPercentages();
    manager->OrderEntities();
  }
  // Gives null for a racer without an entry; the callers dereference the result directly, so ask
  // only for registered racers.
  std::shared_ptr<EntityLevelData> EntryOf(Entity* racer) {
    for (const auto& entry : data->entityLevelDatas)
      if (entry->entity.Get() == racer) return entry;
    return nullptr;
  }
  void StartRace() {
    manager->StartLevel();
    // Orders the racers once right after the start, so the leader at that moment is settled and a
    // later refresh can tell a change of lead from the first look.
    Refresh();
  }
  // The manager starts its own routine once enabled; the tests drive it directly instead.
  void ActivateMachine() { runtime.RunFrames(2); }
  // The player's racer turns ragdoll and reports its crash once the race is on.
  void CrashThePlayerMidRace() {
    auto* ragdoll = player->GetSceneObject()->AddComponent<Kit::Core::RagdollController>();
    player->ragdollController = ragdoll;
    ActivateMachine();
    StartRace();
    // Set before the crash is reported, so the racer is already a ragdoll when the failure is
    // handled.
    ragdoll->isRagdoll = true;
    data->OnEntityFailed(player);
  }

  // Members are destroyed in reverse order, so the runtime, declared first, outlives the log sink
  // and the rest of the fixture.
  Engine::Runtime runtime;
  Engine::CaptureLogSink log;
  GameData* game = nullptr;
  LevelData* data = nullptr;
  Kit::Core::StateMachine* machine = nullptr;
  LevelMenuState* menu = nullptr;
  LevelFailedState* failed = nullptr;
  LevelManger* manager = nullptr;
  Entity* player = nullptr;
  std::vector<Entity*> ai;
  int saves = 0;
  bool failedSawIsFailed = false;
};

TEST_F(LevelMangerTest, RacersAreNamedAndTheStandingsFollowProgressKeepingTies) {
  EXPECT_EQ("You", data->playerEntityData->entityName);
  EXPECT_EQ(player, data->playerEntity());
  ASSERT_EQ(4u, data->entityLevelDatas.size());

  Place(player, 40.0f);
  Place(ai[0], 60.0f);
  Place(ai[1], 60.0f);
  Place(ai[2], -20.0f);
  // Progress is now 0.4 for the player, 0.6 for the first two AI racers and -0.2 for the last. The
  // two at 0.6 stay in the order they were registered.
  Refresh();
  EXPECT_FLOAT_EQ(0.6f, EntryOf(ai[0])->progress);
  EXPECT_FLOAT_EQ(-0.2f, EntryOf(ai[2])->progress) << "progress is not clamped below";
  std::vector<Entity*> order;
  for (const auto& entry : data->entityLevelDatas) order.push_back(entry->entity.Get());
  EXPECT_EQ((std::vector<Entity*>{ai[0], ai[1], player, ai[2]}), order);

  // Equal progress keeps the previous order in both directions.
  Place(ai[1], 60.0f);
  Place(ai[0], 60.0f);
  // Nothing has moved since the last refresh, so this sorts equal values a second time; a sort
  // that is not stable could swap the two leaders here.
  Refresh();
  EXPECT_EQ(ai[0], data->entityLevelDatas[0]->entity.Get());

  // 120 / 100 would be 1.2, which is capped at 1. Together with the negative value above, this
  // shows that progress is limited at the goal end alone.
  Place(player, 120.0f);
  Refresh();
  EXPECT_FLOAT_EQ(1.0f, EntryOf(player)->progress);
  // The lambda puts the player back to 0.5, behind two racers at 0.6, which makes it third when
  // counting from 1. It returns 2 for that rank and 0 for any other, so a wrong rank fails the
  // comparison.
  EXPECT_EQ(2, [&] {
    Place(player, 50.0f);
    Refresh();
    return manager->PlayerRank() == 3 ? 2 : 0;
  }());
}

TEST_F(LevelMangerTest, TheCrownGoesToTheLeaderOnlyOnceTheRaceIsOnAndTheLeadChanges) {
  Place(ai[0], 50.0f);
  Refresh();
  EXPECT_FALSE(manager->crown->GetSceneObject()->IsActiveSelf()) << "no crown before the start";
  // The first AI racer leads before and after the start, so there is no change of lead to award
  // the crown for.
  StartRace();
  EXPECT_FALSE(manager->crown->GetSceneObject()->IsActiveSelf())
      << "the lead has not changed since the start";
  // 0.7 against 0.5 is the first change of lead since the start. The crown is switched on and made
  // a child of the new leader's mount, and the next overtaking only moves it to another parent.
  Place(player, 70.0f);
  Refresh();
  EXPECT_TRUE(manager->crown->GetSceneObject()->IsActiveSelf());
  EXPECT_EQ(player->crownMount.Get(), manager->crown->GetParent());
  Place(ai[1], 80.0f);
  Refresh();
  EXPECT_EQ(ai[1]->crownMount.Get(), manager->crown->GetParent());
}

TEST_F(LevelMangerTest, StartingCountsAnAttemptAndTheClockRunsOnlyAfterTheFirstPress) {
  // Here the manager's real start runs, unlike in the other tests of this fixture.
  manager->GetSceneObject()->SetActive(true);
  runtime.RunFrames(1);
  // Read again from the hub, so the checks look at the level data that the set-up left there and
  // not at the object the constructor filled.
  LevelData* fresh = game->levelData.get();
  EXPECT_EQ(4u, fresh->entityLevelDatas.size()) << "set-up registers the racers in the scene";
  ASSERT_TRUE(fresh->playerEntityData);
  EXPECT_EQ(player, fresh->playerEntity());
  EXPECT_FALSE(manager->IsEnabled()) << "disabled while setting up";
  int started = 0;
  game->onLevelStarted.Add([&] { ++started; });
  // Sixty frames are one second, well past the half second after which the manager is enabled. The
  // clock still reads zero then, because nothing has been pressed.
  runtime.RunFrames(60);
  EXPECT_TRUE(manager->IsEnabled()) << "enabled half a second after set-up";
  EXPECT_EQ(0.0f, fresh->levelTime);
  EXPECT_FALSE(fresh->levelStarted);
  // Any forward input counts as the first press. Ten frames give about 0.17 s, so the check for
  // more than 0.1 s leaves room for a few frames spent on starting.
  game->playerInput.z = 1.0f;
  runtime.RunFrames(10);
  EXPECT_TRUE(fresh->isPlaying);
  EXPECT_EQ(1, started);
  EXPECT_EQ(1, game->saveData->currentAttempt);
  EXPECT_GT(fresh->levelTime, 0.1f);
}

TEST_F(LevelMangerTest, WinningFirstAwardsPointsByPlaceAndSaves) {
  // A fixed seed makes each run draw the same numbers; the checks below still accept a range of
  // points instead of one exact value.
  Engine::Random::Global().InitState(3);
  // A fourth AI racer makes five entries, so index 4 is the last place whose points are checked.
  ai.push_back(MakeRacer("Ai 3", 0.0f, false));
  StartRace();
  Place(player, 120.0f);
  Refresh();
  int completed = 0;
  game->onLevelCompleted.Add([&] { ++completed; });
  data->EntityCompleted(player);
  EXPECT_TRUE(data->levelCompleted);
  EXPECT_EQ(1, completed);
  EXPECT_EQ(1, game->saveData->levelsCompleted);
  // The start raised the count to 1 and the win puts it back to 0; a loss leaves it as it is.
  EXPECT_EQ(0, game->saveData->currentAttempt);
  EXPECT_EQ(1, saves);
  const auto& standings = data->entityLevelDatas;
  ASSERT_EQ(5u, standings.size());
  EXPECT_GE(standings[0]->points, 110);
  EXPECT_LE(standings[0]->points, 131);
  EXPECT_GE(standings[4]->points, 22);
  EXPECT_LE(standings[4]->points, 26);
}

// Counters at the top of their range stay there instead of wrapping to the most negative value.
TEST_F(LevelMangerTest, CountersAtTheirLargestValueStayThereThroughAStartAndAWin) {
  constexpr std::int32_t kMax = std::numeric_limits<std::int32_t>::max();
  struct Case {
    std::int32_t levelsCompleted, currentAttempt;
    std::int32_t shownLevel, attemptsAfterStart, levelsAfterWin;
  };
  // The shown level is one more than the levels completed, held at the maximum. From 4 completed
  // the level reads 5, the attempt goes from 0 to 1 and the win leaves 5 completed; from one below
  // the maximum, each counter lands exactly on it.
  const Case cases[] = {
      {kMax, kMax, kMax, kMax, kMax},
      {kMax - 1, kMax - 1, kMax, kMax, kMax},
      {4, 0, 5, 1, 5},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.levelsCompleted);
    game->saveData->levelsCompleted = c.levelsCompleted;
    game->saveData->currentAttempt = c.currentAttempt;
    // The cases share one level data, and the win of the previous case leaves its flags set, so
    // they are cleared to make each start and win count afresh.
    data->levelStarted = false;
    data->levelCompleted = false;
    EXPECT_EQ(c.shownLevel, manager->LevelNumber());
    manager->StartLevel();
    EXPECT_EQ(c.attemptsAfterStart, game->saveData->currentAttempt);
    manager->LevelCompleted();
    EXPECT_EQ(c.levelsAfterWin, game->saveData->levelsCompleted);
    EXPECT_EQ(0, game->saveData->currentAttempt);
    // A wrapped counter would turn up here as a negative level number.
    EXPECT_GT(manager->LevelNumber(), 0);
  }
}

TEST_F(LevelMangerTest, FinishingBehindARacerPastTheGoalLosesWithTheRankShownAtOnce) {
  ActivateMachine();
  StartRace();
  Place(ai[0], 130.0f);
  Place(ai[1], 125.0f);
  Place(ai[2], 110.0f);
  Refresh();
  data->EntityCompleted(ai[0]);
  // All four racers are past the goal, so their progress is capped at 1 and they tie. The player
  // arrived last and stays behind the others, which gives "4th" even though its z of 120 is beyond
  // the 110 of the last AI racer.
  Place(player, 120.0f);
  Refresh();
  data->EntityCompleted(player);
  // The failure is carried out through the state machine, so a few frames have to pass before the
  // save and the rank text can be checked.
  runtime.RunFrames(3);
  EXPECT_FALSE(data->levelCompleted);
  EXPECT_TRUE(data->isFailed);
  EXPECT_TRUE(failedSawIsFailed) << "isFailed is set before the failure is announced";
  EXPECT_EQ(1, saves);
  EXPECT_EQ(0, game->saveData->levelsCompleted);
  EXPECT_EQ("4th", failed->RankingText());
}

TEST_F(LevelMangerTest, APlayerCrashCountsOnlyBeforeThePlayersOwnFinish) {
  ActivateMachine();
  StartRace();
  Place(player, 120.0f);
  Refresh();
  // The player leads when it finishes, so this is a win. From here on a crash, its own or an AI
  // racer's, must not turn the result into a loss.
  data->EntityCompleted(player);
  ASSERT_TRUE(data->levelCompleted);
  data->OnEntityFailed(player);
  runtime.RunFrames(3);
  EXPECT_FALSE(data->isFailed);

  data->OnEntityFailed(ai[0]);
  runtime.RunFrames(3);
  EXPECT_FALSE(data->isFailed) << "an AI crash is not the player's failure";
}

TEST_F(LevelMangerTest, APlayerCrashAfterAnAiFinishFails) {
  ActivateMachine();
  StartRace();
  Place(ai[0], 120.0f);
  Refresh();
  // An AI finish does not end the race, so the player is still running and its crash counts.
  data->EntityCompleted(ai[0]);
  data->OnEntityFailed(player);
  runtime.RunFrames(3);
  EXPECT_TRUE(data->isFailed);
  EXPECT_EQ(1, saves) << "saved on entering the failed state";
}

TEST_F(LevelMangerTest, ACrashShowsTheCrashTextTwoSecondsAfterTheFailureWithTheRankHidden) {
  SceneObject* crashed = SceneObject::Create("Crashed Text");
  SceneObject* ranking = SceneObject::Create("Ranking Text");
  SceneObject* failView = SceneObject::Create("Fail View");
  SceneObject* raceDisplay = SceneObject::Create("Race Display");
  failView->SetActive(false);
  failed->failViewCrashedText = crashed->AddComponent<Engine::RichTextLabel>();
  failed->failViewRankingText = ranking->AddComponent<Engine::RichTextLabel>();
  failed->elementsToEnable = {failView};
  failed->elementsToDisable = {raceDisplay};
  // Called after the failed state has its views, because the state uses them as soon as it is
  // entered.
  CrashThePlayerMidRace();
  runtime.RunFrames(60);
  EXPECT_EQ(1, saves) << "saved before the pause";
  EXPECT_FALSE(raceDisplay->IsActiveSelf());
  EXPECT_FALSE(failView->IsActiveSelf()) << "still in the pause after one second";
  // Together with the first 60 frames this makes 130, about 2.2 s, which is just past the
  // two-second pause.
  runtime.RunFrames(70);
  EXPECT_TRUE(failView->IsActiveSelf());
  EXPECT_TRUE(crashed->IsActiveSelf());
  EXPECT_FALSE(ranking->IsActiveSelf());
  EXPECT_EQ(1, game->saveData->currentAttempt) << "a loss keeps the attempt count";
}

TEST_F(LevelMangerTest, ALevelUnloadedDuringTheCrashPauseNeverResumesTheFailedState) {
  // The fail view survives the unload, so a resumed failed state would switch it on.
  SceneObject* failView = SceneObject::Create("Fail View");
  failView->SetActive(false);
  Engine::SurviveSceneUnloads(failView);
  failed->elementsToEnable = {failView};
  CrashThePlayerMidRace();
  runtime.RunFrames(60);
  ASSERT_EQ(1, saves) << "the failed state is in its pause";
  runtime.UnloadSceneNow(failed->GetSceneObject()->GetScene());
  // Longer than the whole pause, so a wait that had outlived its state would have ended by now and
  // enabled the view.
  runtime.RunFrames(130);
  EXPECT_FALSE(failView->IsActiveSelf());
}

// The manager's own start, on a level with no track to build and only the player's racer.
class LevelStartTest : public ::testing::Test {
 protected:
  // No level data is made here, and the AI manager is handed over before the object is activated,
  // since the start uses it.
  LevelStartTest() {
    game = GameData::Create();
    GameData::instance = game;
    game->saveData = std::make_shared<SaveData>();
    aiManager = SceneObject::Create("Ai Manager")->AddComponent<AiManager>();
    SceneObject* managerObject = SceneObject::Create("Level Manager");
    managerObject->SetActive(false);
    manager = managerObject->AddComponent<LevelManger>();
    manager->buildTrack = false;
    manager->Initialize(true);
    manager->_aiManager = aiManager;
    SceneObject* racer = SceneObject::Create("Player");
    racer->AddComponent<Entity>();
    racer->AddComponent<PlayerEntity>();
  }

  // Activating the object is what sets off the manager's start. Whatever the start should find in
  // the scene has to be created before this call.
  void Start() {
    manager->GetSceneObject()->SetActive(true);
    runtime.RunFrames(2);
  }

  Engine::Runtime runtime;
  Engine::CaptureLogSink log;
  GameData* game = nullptr;
  AiManager* aiManager = nullptr;
  LevelManger* manager = nullptr;
};

TEST_F(LevelStartTest, TheStartTakesTheScenesTerrain) {
  auto* terrain = SceneObject::Create("Terrain")->AddComponent<Engine::Terrain>();
  // Empty before the start although the terrain already exists, so the reference checked below can
  // only come from the start itself.
  EXPECT_FALSE(manager->terrain);
  Start();
  EXPECT_EQ(terrain, manager->terrain.Get());
}

TEST_F(LevelStartTest, TheAiManagerReachesTheStandingsOnlyWhileTheLevelManagerLives) {
  Start();
  ASSERT_TRUE(aiManager->addEntity) << "the start hands the AI manager its way into the standings";
  LevelData* data = game->levelData.get();
  ASSERT_NE(nullptr, data);
  // Created after the start, so it is not among the racers the set-up found. It enters through the
  // callback and makes two entries with the player.
  auto* early = SceneObject::Create("Early")->AddComponent<Entity>();
  aiManager->addEntity(early);
  ASSERT_EQ(2u, data->entityLevelDatas.size());

  Engine::Destroy(manager->GetSceneObject());
  // Destroy takes effect as the frames run. After that the callback is still set and may still be
  // called, but it must add nothing, so the count stays at two.
  runtime.RunFrames(2);
  auto* late = SceneObject::Create("Late")->AddComponent<Entity>();
  aiManager->addEntity(late);
  EXPECT_EQ(2u, data->entityLevelDatas.size());
}

}  // namespace
}  // namespace Mossbank::Galeway
