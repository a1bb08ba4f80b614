#include "kit/text/game_manager.h"

#include "kit/text/language_choice.h"
#include "platform/app/application.h"

namespace Tellwick::Kit::Core {

void GameManager::Initialization() {
  Super::Initialization();
  if (!configAsset) {
    _createdConfig = std::make_unique<GameConfigAsset>();
    _createdConfig->SetName("Game Config");
    configAsset = _createdConfig.get();
  }
  if (followPlayerLanguage) ChooseLanguage(*configAsset, Engine::Application::Language());
  configAsset->SetActive();
}

void GameManager::OnDestroyed() {
  Super::OnDestroyed();
  // References to the made config, the active one among them, read as empty from here on.
  _createdConfig.reset();
}

}  // namespace Tellwick::Kit::Core
