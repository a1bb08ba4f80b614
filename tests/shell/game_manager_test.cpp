/*
 * Tests how GameManager runs a game from a bootstrap scene: it reads the encrypted record at
 * start, loads a level when the splash screen completes or the next level is requested, and writes
 * the record on save requests and on quitting. StartWorld builds that scene, and the tests drive
 * it by calling operations on GameData::instance and stepping frames. The level to play follows
 * from the record's levelsCompleted, which the tests raise themselves to stand for a win. Loads
 * take some frames to finish, so the active scene is checked only after stepping a few.
 */
#include "shell/game_manager.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <regex>
#include <string>
#include <vector>

#include "kit/core/save/read_write_utility.h"
#include "platform/app/application.h"
#include "platform/app/run_summary.h"
#include "platform/core/scene_object.h"
#include "platform/scene/scene_manager.h"
#include "shell/game_data_controller.h"
#include "shell/scene_manager_controller.h"
#include "shell_fixture.h"

namespace Mossbank::Galeway {
namespace {

using Engine::SceneManager;
using Tellwick::Kit::Core::ReadWriteUtility;
using Tellwick::Kit::Core::SceneManagerController;

constexpr const char* kSaveFile = "progress.sav";

class GameManagerTest : public Testing::ShellFixture {
 protected:
  void SetUp() override {
    ShellFixture::SetUp();
    AddScenes({"Level 1", "Level 2", "Level 3"});
  }

  // The bootstrap scene with its hub, scene manager, splash screen, loading view and a game manager
  // playing the first levelCount levels; its start runs with the first frame.
  void StartWorld(int levelCount) {
    // A loop over cases builds several worlds in one test. The old runtime goes first, then the
    // shared hub, which the new controller would otherwise adopt. The level assets are owned by
    // the fixture and freed last, when the old manager that points at them is gone.
    if (manager) {
      runtime.reset();
      GameData::instance.Reset();
      runtime = std::make_unique<Engine::Runtime>();
      levels.clear();
    }
    Engine::Scene* bootstrap = Bootstrap();
    Engine::SceneObject::Create("Game Data", bootstrap)->AddComponent<GameDataController>();
    sm = Engine::SceneObject::Create("Scene Manager", bootstrap)->AddComponent<SceneManagerController>();
    splash = Engine::SceneObject::Create("Splash", bootstrap);
    loading = Engine::SceneObject::Create("Loading", bootstrap);
    loading->SetActive(false);
    Engine::SceneObject* object = Engine::SceneObject::Create("Game Manager", bootstrap);
    // The manager is filled while inactive, so its creation step does not run before the level
    // list and the scene references are in place.
    object->SetActive(false);
    manager = object->AddComponent<GameManager>();
    for (int i = 1; i <= levelCount; ++i) {
      levels.push_back(std::make_unique<LevelAsset>());
      levels.back()->sceneName = "Level " + std::to_string(i);
      manager->levelAssets.emplace_back(levels.back().get());
    }
    manager->sm = sm;
    manager->splashScreen = splash;
    manager->loadingView = loading;
    object->SetActive(true);
    Frames(1);
  }

  void StoreRecord(int levelsCompleted) {
    SaveData record;
    record.levelsCompleted = levelsCompleted;
    // An arbitrary stamp that tells a record read from the file from a fresh one, which gets its
    // stamp when it is created.
    record.creationTime = 5555;
    ReadWriteUtility::WriteEncrypt(record, DataDir().string(), kSaveFile);
  }
  std::optional<SaveData> StoredRecord() const {
    return ReadWriteUtility::ReadDecrypt<SaveData>(DataDir().string(), kSaveFile);
  }

  SaveData& Record() { return *GameData::instance->saveData; }
  std::string AllLines() const {
    std::string text;
    for (const std::string& line : log.Messages()) text += line + "\n";
    return text;
  }
  std::string ActiveSceneName() const { return SceneManager::GetActiveScene().Name(); }
  std::size_t SceneLoadedLines() const {
    std::size_t count = 0;
    for (const std::string& line : log.Messages())
      if (std::regex_match(line, std::regex(R"(Scene loaded in [0-9.eE+-]+s)"))) ++count;
    return count;
  }

  GameManager* manager = nullptr;
  SceneManagerController* sm = nullptr;
  Engine::SceneObject* splash = nullptr;
  Engine::SceneObject* loading = nullptr;
  std::vector<std::unique_ptr<LevelAsset>> levels;
};

TEST(GameManagerLevelIndex, IsTheCompletedCountModuloTheListSizeNeverNegative) {
  struct Case {
    int completed;
    std::size_t count;
    int index;
  };
  // For example, 7 completed with 3 levels gives 7 % 3 = 1, and the largest int with 4 levels
  // gives 3. An empty list gives 0 rather than a division by zero. A negative count also gives 0:
  // in C++ -2 % 3 is -2, which could not serve as an index.
  const Case cases[] = {{0, 1, 0}, {4, 1, 0},  {7, 3, 1},  {3, 3, 0},         {5, 2, 1},
                        {0, 0, 0}, {-2, 3, 0}, {-7, 1, 0}, {2147483647, 4, 3}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.completed << " of " << c.count);
    EXPECT_EQ(c.index, GameManager::LevelIndex(c.completed, c.count));
  }
}

TEST_F(GameManagerTest, StartReadsTheStoredRecordOrStartsAFreshOne) {
  struct Case {
    const char* name;
    const char* file;  // null: no file; "record": a stored record; else raw bytes
    int levelsCompleted;
    bool storedStamp;
    bool failureLogged;
  };
  // A damaged file ends like a missing one, with a fresh record and 0 levels, but also logs the
  // failure. The attempt to read is logged once in all three cases.
  const Case cases[] = {
      {"no file", nullptr, 0, false, false},
      {"a stored record", "record", 6, true, false},
      {"a damaged file", "not a progress file at all", 0, false, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::filesystem::remove(DataDir() / kSaveFile);
    if (c.file && std::string(c.file) == "record") {
      StoreRecord(6);
    } else if (c.file) {
      std::ofstream(DataDir() / kSaveFile, std::ios::binary) << c.file;
    }
    log.Clear();
    StartWorld(1);
    EXPECT_EQ(GameManager::kTargetFrameRate, Engine::Application::TargetFrameRate());
    EXPECT_EQ(c.levelsCompleted, Record().levelsCompleted);
    EXPECT_EQ(c.storedStamp, Record().creationTime == 5555);
    EXPECT_EQ(1u, log.Count("Decrypting file..."));
    EXPECT_EQ(c.failureLogged ? 1u : 0u,
              log.Count("Failed to read file '" + (DataDir() / kSaveFile).string() + "'."));
  }
}

TEST_F(GameManagerTest, LevelsFollowTheCompletedCountSoALossReplaysTheLevel) {
  enum class Outcome { Win, Loss };
  struct Case {
    const char* name;
    int levelCount;
    int stored;
    std::vector<Outcome> outcomes;
    std::vector<std::string> scenes;  // the level loaded after the splash, then after each outcome
  };
  // With three levels and 7 completed, 7 % 3 = 1 picks Level 2. The loss keeps the count at 7, so
  // Level 2 loads again; the wins make it 8 and 9, giving index 2 for Level 3 and index 0 for
  // Level 1. With one level the index is always 0, so the same scene is unloaded and loaded again.
  const Case cases[] = {
      {"one level",
       1,
       0,
       {Outcome::Win, Outcome::Loss, Outcome::Win},
       {"Level 1", "Level 1", "Level 1", "Level 1"}},
      {"three levels, seven completed",
       3,
       7,
       {Outcome::Loss, Outcome::Win, Outcome::Win},
       {"Level 2", "Level 2", "Level 3", "Level 1"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::filesystem::remove(DataDir() / kSaveFile);
    StoreRecord(c.stored);
    StartWorld(c.levelCount);
    log.Clear();

    GameData::instance->OnSplashScreenCompleted();
    EXPECT_FALSE(splash->IsActiveSelf());
    EXPECT_TRUE(loading->IsActiveSelf());
    EXPECT_FALSE(log.Contains("Unloading current level scene " + c.scenes[0])) << "nothing to unload yet";
    for (std::size_t step = 0; step < c.scenes.size(); ++step) {
      SCOPED_TRACE(step);
      const std::string& scene = c.scenes[step];
      if (step > 0) {
        if (c.outcomes[step - 1] == Outcome::Win) ++Record().levelsCompleted;
        log.Clear();
        GameData::instance->OnRequestNextLevel();
        EXPECT_TRUE(log.Contains("Unloading current level scene " + c.scenes[step - 1]));
      }
      ASSERT_TRUE(GameData::instance->levelAsset);
      EXPECT_EQ(scene, GameData::instance->levelAsset->sceneName);
      EXPECT_TRUE(log.Contains("Loading scene " + scene));
      EXPECT_EQ("Bootstrap", ActiveSceneName()) << "the bootstrap scene holds the stage while loading";
      Frames(4);
      EXPECT_EQ(scene, ActiveSceneName());
      EXPECT_EQ(1u, SceneLoadedLines());
      EXPECT_EQ(2, SceneManager::SceneCount()) << "the bootstrap scene and one level";
    }
  }
}

TEST_F(GameManagerTest, OtherScenesLoadingChangeNothing) {
  StoreRecord(0);
  StartWorld(3);
  GameData::instance->OnSplashScreenCompleted();
  Frames(4);
  ASSERT_EQ("Level 1", ActiveSceneName());
  log.Clear();
  // This load goes through the same scene manager but was not asked for by the game manager, so
  // its completion must not be taken for the current level's: the active scene and the level asset
  // stay, and no load time is logged.
  sm->LoadScene("Level 3");
  Frames(4);
  ASSERT_TRUE(SceneManager::GetSceneByName("Level 3").IsValid());
  EXPECT_EQ("Level 1", ActiveSceneName());
  EXPECT_EQ(0u, SceneLoadedLines());
  EXPECT_EQ("Level 1", GameData::instance->levelAsset->sceneName);
}

TEST_F(GameManagerTest, SaveRequestsAndQuittingWriteTheRecord) {
  StartWorld(1);
  ASSERT_FALSE(StoredRecord());
  Record().currentAttempt = 3;
  GameData::instance->RequestSave();
  std::optional<SaveData> saved = StoredRecord();
  ASSERT_TRUE(saved);
  EXPECT_EQ(3, saved->currentAttempt);

  // With the file from the save request gone, whatever is read after Quit was written by quitting.
  // The five frames give the record a play time above zero.
  std::filesystem::remove(DataDir() / kSaveFile);
  Frames(5);
  runtime->Quit();
  saved = StoredRecord();
  ASSERT_TRUE(saved) << "quitting without finishing a level writes the file";
  EXPECT_EQ(Record(), *saved);
  EXPECT_GT(saved->playTime, 0.0f);
}

TEST_F(GameManagerTest, TheLoadingScreenHidesOnRequest) {
  StartWorld(1);
  GameData::instance->OnSplashScreenCompleted();
  ASSERT_TRUE(loading->IsActiveSelf());
  GameManager::Instance()->HideLoadingScreen();
  EXPECT_FALSE(loading->IsActiveSelf());
}

TEST_F(GameManagerTest, AnEmptyLevelListIsReportedAndLoadsNothing) {
  // The index for an empty list is 0, which matches no entry, so the error names index 0 and only
  // the bootstrap scene stays loaded.
  StartWorld(0);
  GameData::instance->OnSplashScreenCompleted();
  Frames(3);
  EXPECT_EQ(1u, log.Count("There is no level definition to load at index 0."));
  EXPECT_FALSE(GameData::instance->levelAsset);
  EXPECT_EQ(1, SceneManager::SceneCount());
}

TEST_F(GameManagerTest, ALevelThatCannotBePlayedIsReportedOnceAndSkippedFromThenOn) {
  struct Case {
    const char* name;
    std::vector<std::string> sceneNames;  // of the level definitions; "Nowhere" is no scene
    bool setsUp;                          // whether a loaded level reports itself set up
    std::vector<std::string> played;      // the scenes that load, each won in turn
    std::vector<std::string> reasons;     // why levels could not be played, in order
  };
  // The expected order equals the completed count modulo the levels still playable: without
  // Nowhere, counts 0 to 3 over the two remaining levels give Level 2, Level 3, Level 2, Level 3.
  // Level 9 fails like Nowhere, as the fixture adds just Level 1 to Level 3.
  const Case cases[] = {
      {"the first of three has no scene",
       {"Nowhere", "Level 2", "Level 3"},
       true,
       {"Level 2", "Level 3", "Level 2", "Level 3"},
       {"its scene \"Nowhere\" could not be loaded"}},
      {"the second of three has no scene name",
       {"Level 1", "", "Level 3"},
       true,
       {"Level 1", "Level 3", "Level 1", "Level 3"},
       {"its level definition names no scene (sceneName)"}},
      {"levels that never set up",
       {"Level 1", "Level 2"},
       false,
       {"Level 1", "Level 2"},
       {"it was not set up 30 s after its load began", "it was not set up 30 s after its load began"}},
      {"none can be played",
       {"Nowhere", "Level 9"},
       true,
       {},
       {"could not be loaded", "could not be loaded"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The failure reason is not tied to a world, so each case begins a new summary; the call after
    // the loop keeps this test's reason out of later tests.
    Engine::RunSummary::Begin();
    std::filesystem::remove(DataDir() / kSaveFile);
    StartWorld(static_cast<int>(c.sceneNames.size()));
    // StartWorld named the scenes Level 1 and up. The manager points at these same assets, and no
    // level loads before the splash screen completes, so renaming them here is early enough.
    for (std::size_t i = 0; i < c.sceneNames.size(); ++i) levels[i]->sceneName = c.sceneNames[i];
    std::vector<std::string> reasons;
    GameData::instance->onLevelUnplayable.Add([&](const std::string& reason) { reasons.push_back(reason); });
    log.Clear();
    GameData::instance->OnSplashScreenCompleted();
    for (const std::string& scene : c.played) {
      Frames(4);
      ASSERT_EQ(scene, ActiveSceneName()) << AllLines();
      if (!c.setsUp) break;
      // Hiding the loading screen counts as the level's report that it is set up; without it the
      // time limit would make the level unplayable.
      manager->HideLoadingScreen();
      ++Record().levelsCompleted;
      GameData::instance->OnRequestNextLevel();
    }
    // The two levels run out one after the other, which takes two limits; the extra half leaves
    // room for the loads in between.
    if (!c.setsUp) Frames(static_cast<int>(2.5f * GameManager::kLevelSetUpLimitSeconds / kFrame));
    Frames(4);
    ASSERT_EQ(c.reasons.size(), reasons.size()) << AllLines();
    for (std::size_t i = 0; i < reasons.size(); ++i)
      EXPECT_NE(std::string::npos, reasons[i].find(c.reasons[i])) << reasons[i];
    std::size_t logged = 0;
    for (const std::string& line : log.Messages(Engine::LogLevel::Error))
      logged += line.find("cannot be played: ") != std::string::npos;
    EXPECT_EQ(reasons.size(), logged) << "one error per level, not again when it is skipped";
    // Levels that all run out of time count as unplayable just like those that never load. A
    // reason found at position 0 means that the text starts with the phrase.
    const bool nonePlayable = c.played.empty() || !c.setsUp;
    EXPECT_EQ(nonePlayable, !Engine::RunSummary::FailureReason().empty());
    if (nonePlayable) {
      EXPECT_EQ(0u, Engine::RunSummary::FailureReason().find("no level can be played"));
    }
  }
  Engine::RunSummary::Begin();
}

}  // namespace
}  // namespace Mossbank::Galeway
