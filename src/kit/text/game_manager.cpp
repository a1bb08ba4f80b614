#include "kit/text/game_manager.h"

namespace Tellwick::Kit::Core {

void GameManager::Initialization() {
  Super::Initialization();
  if (!configAsset) {
    _createdConfig = std::make_unique<GameConfigAsset>();
    _createdConfig->SetName("Game Config");
    configAsset = _createdConfig.get();
  }
  configAsset->SetActive();
}

void GameManager::OnDestroyed() {
  Super::OnDestroyed();
  // References to the made config, the active one among them, read as empty from here on.
  _createdConfig.reset();
}

}  // namespace Tellwick::Kit::Core
