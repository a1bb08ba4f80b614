#include "shell/game_manager.h"

#include <optional>

#include "kit/core/save/read_write_utility.h"
#include "platform/app/application.h"
#include "platform/app/run_summary.h"
#include "platform/clock/wall_clock.h"
#include "platform/log/log.h"
#include "platform/scene/scene_manager.h"
#include "shell/game_data.h"
#include "shell/progress_file.h"
#include "shell/save_data.h"

namespace Mossbank::Galeway {

using Tellwick::Kit::Core::ReadWriteUtility;

namespace {
constexpr std::int64_t kTicksPerMillisecond = Engine::Clock::kTicksPerSecond / 1000;
}  // namespace

void GameManager::OnBeforeFirstFrame() {
  SingletonMb<GameManager>::OnBeforeFirstFrame();
  Engine::Application::SetTargetFrameRate(kTargetFrameRate);
  Load();
  if (GameData* data = GameData::instance.Get()) {
    data->onSplashScreenCompleted.Add(this, &GameManager::OnSplashScreenCompleted);
    data->onRequestNextLevel.Add(this, &GameManager::OnRequestNextLevel);
    data->onSaveRequested.Add(this, &GameManager::OnSaveRequested);
  }
  if (sm) sm->onSceneLoaded.Add(this, &GameManager::OnSceneLoaded);
}

void GameManager::OnQuitting() {
  SingletonMb<GameManager>::OnQuitting();
  if (!Save()) Engine::RunSummary::SetProgressNotSaved();
}

void GameManager::Load() {
  GameData* data = GameData::instance.Get();
  if (!data) return;
  ProgressLoad load = LoadProgress(Engine::Application::PersistentDataPath(), kSaveFileName);
  _saveRefusal = std::move(load.saveRefusal);
  data->saveData =
      load.record ? std::make_shared<SaveData>(std::move(*load.record)) : std::make_shared<SaveData>();
}

bool GameManager::Save() {
  GameData* data = GameData::instance.Get();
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

int GameManager::LevelIndex(int levelsCompleted, std::size_t levelCount) {
  if (levelCount < 2 || levelsCompleted < 0) return 0;
  return static_cast<int>(static_cast<std::size_t>(levelsCompleted) % levelCount);
}

void GameManager::LoadNextLevel() {
  GameData* data = GameData::instance.Get();
  if (!data) return;
  if (loadingView) loadingView->SetActive(true);
  Engine::SceneManager::SetActiveScene(Engine::SceneManager::GetSceneAt(0));

  if (LevelAsset* current = data->levelAsset.Get()) {
    Engine::Log::Info("Unloading current level scene " + current->sceneName);
    if (sm) sm->UnloadScene(current->sceneName);
  }

  int completed = data->saveData ? data->saveData->levelsCompleted : 0;
  int index = LevelIndex(completed, levelAssets.size());
  LevelAsset* next = index < static_cast<int>(levelAssets.size())
                         ? levelAssets[static_cast<std::size_t>(index)].Get()
                         : nullptr;
  if (!next) {
    Engine::Log::Error("There is no level definition to load at index {0}.", index);
    return;
  }
  data->levelAsset = next;
  Engine::Log::Info("Loading scene " + next->sceneName);
  levelLoadStartTime = Engine::Clock::NowTicksLocal();
  if (sm) sm->LoadScene(next->sceneName, Engine::SceneLoadMode::Additive, true);
}

void GameManager::OnSceneLoaded(const std::string& sceneName) {
  GameData* data = GameData::instance.Get();
  if (!data || !data->levelAsset || sceneName != data->levelAsset->sceneName) return;
  std::int64_t elapsedMilliseconds =
      (Engine::Clock::NowTicksLocal() - levelLoadStartTime) / kTicksPerMillisecond;
  Engine::Log::Info("Scene loaded in {0}s", static_cast<double>(elapsedMilliseconds) / 1000.0);
  Engine::SceneManager::SetActiveScene(Engine::SceneManager::GetSceneByName(sceneName));
}

void GameManager::HideLoadingScreen() {
  if (loadingView) loadingView->SetActive(false);
}

}  // namespace Mossbank::Galeway
