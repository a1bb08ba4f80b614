#pragma once
// The shared hub through which the game's parts meet: the state that outlives a level and the
// six life-cycle events. Parts raise and listen on GameData::instance instead of calling each other.

#include <memory>

#include "platform/assets/asset.h"
#include "platform/camera/camera_brain.h"
#include "platform/core/ref.h"
#include "platform/events/event.h"
#include "platform/math/vector3.h"
#include "platform/rendering/render_pipeline.h"
#include "shell/game_config.h"
#include "shell/level_asset.h"
#include "shell/save_data.h"

namespace Mossbank::Galeway {

// Race management (race/level_data.h) defines it; the hub only holds the current one.
class LevelData;

class GameData : public Engine::Asset {
  ENGINE_OBJECT(GameData, "Mossbank.Galeway.GameData", Engine::Asset)
 public:
  // Position of the fog feature in the renderer data's feature list.
  static constexpr int fogFeatureIndex = 0;

  Engine::Event<> onSplashScreenCompleted;
  Engine::Event<> onLevelStarted;
  Engine::Event<> onLevelFailed;
  Engine::Event<> onLevelCompleted;
  Engine::Event<> onRequestNextLevel;
  Engine::Event<> onSaveRequested;
  // The level being loaded cannot be played (the text says why); the game moves on without it.
  Engine::Event<const std::string&> onLevelUnplayable;

  // The shared instance; empty until the first GameDataController has run its creation step.
  static inline Engine::Ref<GameData> instance;

  Engine::Ref<GameConfig> gameConfig;
  // x: steering, y: joystick vertical, z: 1 while the screen is pressed, else 0.
  Engine::Vector3 playerInput;
  std::shared_ptr<LevelData> levelData;
  // Makes the level data a controller stores when there is none; set by race management's registration.
  static inline std::shared_ptr<LevelData> (*makeLevelData)() = nullptr;
  // The active pipeline when it is of the forward kind, else empty.
  Engine::Ref<Engine::RenderPipelineAsset> renderPipelineAsset;
  Engine::Ref<Engine::RendererData> rendererData;
  std::shared_ptr<SaveData> saveData;
  Engine::Ref<Engine::CameraBrain> cameraBrain;
  Engine::Ref<LevelAsset> levelAsset;

  // A new hub owned by the current runtime: it lives as long as the runtime does.
  static GameData* Create();

  // The settings of the fog feature of rendererData; null when there is no renderer data or its
  // feature at fogFeatureIndex is not a fog feature. Valid while that feature lives.
  Engine::FogSettings* fogSettings() const;
  // Replaces the fog feature's settings; nothing happens when fogSettings() would be null.
  void fogSettings(const Engine::FogSettings& settings);

  // Logs "Splash screen completed.", then raises onSplashScreenCompleted.
  void OnSplashScreenCompleted();
  void OnLevelStarted() { onLevelStarted.Raise(); }
  void OnLevelCompleted() { onLevelCompleted.Raise(); }
  void OnLevelFailed() { onLevelFailed.Raise(); }
  void OnRequestNextLevel() { onRequestNextLevel.Raise(); }
  void RequestSave() { onSaveRequested.Raise(); }
  void OnLevelUnplayable(const std::string& reason) { onLevelUnplayable.Raise(reason); }
};

}  // namespace Mossbank::Galeway
