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

}  // namespace Tellwick::Kit::Core
