/*
 * Drives the game from the splash screen through level after level. The hub's events lead to
 * LoadNextLevel, which unloads the old scene, picks a definition and starts its load;
 * OnSceneLoaded then makes the scene active, and HideLoadingScreen ends the set-up phase. While
 * _loadingIndex is not negative a level is pending, and a bad definition, a failed scene load or a
 * timeout sends it to LevelCannotBePlayed, which tries the next one. Progress is read once before
 * the first frame and written on request and at quit.
 */
#include "shell/game_manager.h"

#include <algorithm>
#include <optional>

#include "kit/core/save/read_write_utility.h"
#include "platform/app/application.h"
#include "platform/app/run_summary.h"
#include "platform/clock/wall_clock.h"
#include "platform/core/time.h"
#include "platform/log/log.h"
#include "platform/scene/scene_manager.h"
#include "shell/game_data.h"
#include "shell/progress_file.h"
#include "shell/save_data.h"

namespace Mossbank::Galeway {

using Tellwick::Kit::Core::ReadWriteUtility;

namespace {
// With ticks of 100 ns this is 10,000.
constexpr std::int64_t kTicksPerMillisecond = Engine::Clock::kTicksPerSecond / 1000;
}  // namespace

void GameManager::OnBeforeFirstFrame() {
  SingletonMb<GameManager>::OnBeforeFirstFrame();
  Engine::Application::SetTargetFrameRate(kTargetFrameRate);
  // Comes before the subscriptions so that the stored record is in the hub when an event first
  // asks for a level.
  Load();
  if (GameData* data = GameData::instance.Get()) {
    data->onSplashScreenCompleted.Add(this, &GameManager::OnSplashScreenCompleted);
    data->onRequestNextLevel.Add(this, &GameManager::OnRequestNextLevel);
    data->onSaveRequested.Add(this, &GameManager::OnSaveRequested);
  }
  if (sm) {
    sm->onSceneLoaded.Add(this, &GameManager::OnSceneLoaded);
    sm->onSceneLoadFailed.Add(this, &GameManager::OnSceneLoadFailed);
  }
}

void GameManager::OnFrame() {
  SingletonMb<GameManager>::OnFrame();
  if (_loadingIndex < 0) return;
  // Unscaled time, so the limit still runs out while the game's clock is stopped.
  _setUpSeconds += Engine::Time::UnscaledDeltaTime();
  if (_setUpSeconds > kLevelSetUpLimitSeconds)
    LevelCannotBePlayed("it was not set up " + std::to_string(static_cast<int>(kLevelSetUpLimitSeconds)) +
                        " s after its load began (its scene has no working level manager)");
}

void GameManager::OnQuitting() {
  SingletonMb<GameManager>::OnQuitting();
  if (!Save()) Engine::RunSummary::SetProgressNotSaved();
}

void GameManager::Load() {
  GameData* data = GameData::instance.Get();
  if (!data) return;
  ProgressLoad load = LoadProgress(Engine::Application::PersistentDataPath(), kSaveFileName);
  // Kept for the whole run: while it is not empty, Save refuses to write.
  _saveRefusal = std::move(load.saveRefusal);
  data->saveData =
      load.record ? std::make_shared<SaveData>(std::move(*load.record)) : std::make_shared<SaveData>();
}

bool GameManager::Save() {
  GameData* data = GameData::instance.Get();
  // Having no record to write counts as success, so quitting then reports no lost progress.
  if (!data || !data->saveData) return true;
  if (!_saveRefusal.empty()) {
    Engine::Log::Error("Progress not saved: the progress file {0}.", _saveRefusal);
    return false;
  }
  return ReadWriteUtility::WriteEncrypt(*data->saveData, Engine::Application::PersistentDataPath(),
                                        kSaveFileName);
}

void GameManager::OnSaveRequested() { Save(); }

void GameManager::OnSplashScreenCompleted() {
  if (splashScreen) splashScreen->SetActive(false);
  LoadNextLevel();
}

void GameManager::OnRequestNextLevel() { LoadNextLevel(); }

// With 3 levels and 7 completed the index is 1, so play starts over after the last level.
int GameManager::LevelIndex(int levelsCompleted, std::size_t levelCount) {
  if (levelCount < 2 || levelsCompleted < 0) return 0;
  return static_cast<int>(static_cast<std::size_t>(levelsCompleted) % levelCount);
}

// Starts at the level due by progress, shifted by _skipped, and walks the list once. With 3
// levels, 1 completed and index 1 unplayable, it picks 2 and sets _skipped to 1; after that level
// is completed, (2 + 1) % 3 gives 0, so level 2 is not played twice in a row.
int GameManager::ChooseLevelIndex() {
  const std::size_t count = levelAssets.size();
  if (_unplayable.size() != count) _unplayable.assign(count, false);
  GameData* data = GameData::instance.Get();
  const int completed = data && data->saveData ? data->saveData->levelsCompleted : 0;
  const std::size_t chosen = static_cast<std::size_t>(LevelIndex(completed, count));
  for (std::size_t step = 0; step < count; ++step) {
    const std::size_t index = (chosen + static_cast<std::size_t>(_skipped) + step) % count;
    if (!_unplayable[index]) {
      _skipped = static_cast<int>((static_cast<std::size_t>(_skipped) + step) % count);
      return static_cast<int>(index);
    }
  }
  return -1;
}

void GameManager::LoadNextLevel() {
  GameData* data = GameData::instance.Get();
  if (!data) return;
  if (loadingView) loadingView->SetActive(true);
  // The first scene becomes active before the unload below, so the level scene is no longer the
  // active one when it goes.
  Engine::SceneManager::SetActiveScene(Engine::SceneManager::GetSceneAt(0));

  if (LevelAsset* current = data->levelAsset.Get()) {
    Engine::Log::Info("Unloading current level scene " + current->sceneName);
    // A scene that never loaded has nothing to unload.
    if (sm && sm->IsLoaded(current->sceneName)) sm->UnloadScene(current->sceneName);
  }

  if (levelAssets.empty()) {
    Engine::Log::Error("There is no level definition to load at index {0}.", 0);
    Engine::RunSummary::EndRunWithFailure("no level can be played: the game lists no level definition");
    return;
  }
  const int index = ChooseLevelIndex();
  if (index < 0) return;  // reported when the last one failed
  LevelAsset* next = levelAssets[static_cast<std::size_t>(index)].Get();
  // The hub's level, the pending index and the timer are set before the checks:
  // LevelCannotBePlayed returns early without a pending index, and the scene callbacks compare
  // names with the hub's level.
  data->levelAsset = next;
  _loadingIndex = index;
  _setUpSeconds = 0.0f;
  if (!next) {
    LevelCannotBePlayed("its level definition did not load");
    return;
  }
  if (next->sceneName.empty()) {
    LevelCannotBePlayed("its level definition names no scene (sceneName)");
    return;
  }
  Engine::Log::Info("Loading scene " + next->sceneName);
  levelLoadStartTime = Engine::Clock::NowTicksLocal();
  if (sm) sm->LoadScene(next->sceneName, Engine::SceneLoadMode::Additive, true);
}

void GameManager::LevelCannotBePlayed(const std::string& reason) {
  if (_loadingIndex < 0 || static_cast<std::size_t>(_loadingIndex) >= levelAssets.size()) return;
  const auto index = static_cast<std::size_t>(_loadingIndex);
  // Cleared before the hub's listeners run, so a second report about the same load is ignored.
  _loadingIndex = -1;
  // Keeps the flags already set and adds false for definitions that have none yet.
  _unplayable.resize(levelAssets.size(), false);
  _unplayable[index] = true;
  const LevelAsset* level = levelAssets[index].Get();
  std::string name = "at index " + std::to_string(index);
  if (level) name = level->Address().empty() ? "of scene " + level->sceneName : level->Address();
  Engine::Log::Error("The level definition {0} cannot be played: {1}.", name, reason);
  if (GameData* data = GameData::instance.Get()) data->OnLevelUnplayable(reason);
  if (std::find(_unplayable.begin(), _unplayable.end(), false) == _unplayable.end()) {
    Engine::RunSummary::EndRunWithFailure(
        "no level can be played: every level definition failed its checks (see the errors above)");
    return;
  }
  // LoadNextLevel may call back into this method, but each round marks one more definition, so the
  // chain ends.
  LoadNextLevel();
}

void GameManager::OnSceneLoadFailed(const std::string& sceneName) {
  GameData* data = GameData::instance.Get();
  // Ignores failures of other scenes and those that arrive once the level is no longer pending.
  if (_loadingIndex < 0 || !data || !data->levelAsset || sceneName != data->levelAsset->sceneName) return;
  LevelCannotBePlayed("its scene \"" + sceneName + "\" could not be loaded");
}

void GameManager::OnSceneLoaded(const std::string& sceneName) {
  GameData* data = GameData::instance.Get();
  if (!data || !data->levelAsset || sceneName != data->levelAsset->sceneName) return;
  // Whole milliseconds, the rest dropped: 12,345,678 ticks give 1234, logged as 1.234 s.
  std::int64_t elapsedMilliseconds =
      (Engine::Clock::NowTicksLocal() - levelLoadStartTime) / kTicksPerMillisecond;
  Engine::Log::Info("Scene loaded in {0}s", static_cast<double>(elapsedMilliseconds) / 1000.0);
  // The level stays pending here, so the set-up limit goes on running until HideLoadingScreen.
  Engine::SceneManager::SetActiveScene(Engine::SceneManager::GetSceneByName(sceneName));
}

void GameManager::HideLoadingScreen() {
  // The level manager hides the loading screen once its level is set up.
  _loadingIndex = -1;
  if (loadingView) loadingView->SetActive(false);
}

}  // namespace Mossbank::Galeway
