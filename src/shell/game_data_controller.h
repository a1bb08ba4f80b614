#pragma once
// Creates and fills the shared hub when the bootstrap scene comes alive, and adds each frame's
// scaled time to the progress record's play time.

#include <string>

#include "platform/core/component.h"
#include "platform/core/fields.h"
#include "platform/core/ref.h"
#include "shell/game_data.h"

namespace Mossbank::Galeway {

class GameDataController : public Engine::Behaviour {
  ENGINE_OBJECT(GameDataController, "Mossbank.Galeway.GameDataController", Engine::Behaviour)
 public:
  // The hub to share when none exists yet; may be empty. Refers to the shared hub after creation.
  Engine::Ref<GameData> gameData;
  // Asset address of the GameConfig to load.
  std::string configAssetAddress;

  static void DeclareFields(Engine::Fields<GameDataController>& f) {
    f.Add("gameData", &GameDataController::gameData);
    f.Add("configAssetAddress", &GameDataController::configAssetAddress);
  }

  void OnCreate() override;
  void OnAfterFrame() override;
};

}  // namespace Mossbank::Galeway
