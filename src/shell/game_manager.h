#pragma once
// The game shell: loads the progress record at start, writes it when asked and at quit, and plays
// the levels in order, one level scene beside the bootstrap scene at a time.

#include <cstdint>
#include <string>
#include <vector>

#include "kit/core/init/singleton_mb.h"
#include "platform/core/fields.h"
#include "platform/core/ref.h"
#include "platform/core/scene_object.h"
#include "shell/level_asset.h"
#include "shell/scene_manager_controller.h"

namespace Mossbank::Galeway {

class GameManager : public Tellwick::Kit::Core::SingletonMb<GameManager> {
  ENGINE_OBJECT(GameManager, "Mossbank.Galeway.GameManager", Tellwick::Kit::Core::SingletonMb<GameManager>)
 public:
  static constexpr const char* kSaveFileName = "progress.sav";
  static constexpr int kTargetFrameRate = 60;

  // In play order; the next one is chosen by the number of levels completed.
  std::vector<Engine::Ref<LevelAsset>> levelAssets;
  Engine::Ref<Tellwick::Kit::Core::SceneManagerController> sm;
  Engine::Ref<Engine::SceneObject> splashScreen;
  Engine::Ref<Engine::SceneObject> loadingView;
  // Local wall-clock ticks (100 ns) at which the current level load began.
  std::int64_t levelLoadStartTime = 0;

  static void DeclareFields(Engine::Fields<GameManager>& f) {
    f.Add("levelAssets", &GameManager::levelAssets);
    f.Add("sm", &GameManager::sm);
    f.Add("splashScreen", &GameManager::splashScreen);
    f.Add("loadingView", &GameManager::loadingView);
  }

  // Reads "progress.sav" from the persistent data directory into the hub; a fresh record when
  // there is none to read. A file that is there but cannot be read is moved aside first.
  void Load();
  // Writes the hub's record to "progress.sav"; false (the reason logged as an error) when it could
  // not be written, or when an unreadable file that could not be moved aside is in its place.
  bool Save();
  void OnSaveRequested();
  void OnSplashScreenCompleted();
  void OnRequestNextLevel();
  // Unloads the current level scene and starts loading the next one.
  void LoadNextLevel();
  // Makes the chosen level's scene active once it has loaded; other scenes are ignored.
  void OnSceneLoaded(const std::string& sceneName);
  void HideLoadingScreen();

  // A level whose scene has not finished setting up this long after its load began (unscaled
  // seconds) is taken as one that cannot be played.
  static constexpr float kLevelSetUpLimitSeconds = 30.0f;

  // The level being loaded cannot be played: logs why, tells the hub, and moves on to the next
  // level definition that has not failed in this run; when every one has, the run ends in failure.
  void LevelCannotBePlayed(const std::string& reason);
  void OnSceneLoadFailed(const std::string& sceneName);

  // The level index for a number of levels completed: that count modulo the list size, or 0 for a
  // single level, an empty list or a negative count.
  static int LevelIndex(int levelsCompleted, std::size_t levelCount);

  void OnBeforeFirstFrame() override;
  void OnFrame() override;
  // Saves; a failed quit save is noted in the run summary, so the run can say progress was lost.
  void OnQuitting() override;

 private:
  // The next level to load, past the definitions that failed in this run; -1 when every one failed.
  int ChooseLevelIndex();

  std::vector<bool> _unplayable;  // per level definition, found unplayable in this run
  int _skipped = 0;               // definitions stepped over so far, so play moves on past them
  int _loadingIndex = -1;         // the definition being loaded and set up, or -1
  float _setUpSeconds = 0.0f;
  std::string _saveRefusal;  // set while saving would write over a file that could not be read
};

}  // namespace Mossbank::Galeway
