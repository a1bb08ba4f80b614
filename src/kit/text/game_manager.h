#pragma once
// The kit's game manager: activates its text configuration as soon as it initializes, ahead of the
// ordinary components of its scene. Not the game's own game manager.

#include <memory>

#include "kit/core/init/singleton_mb.h"
#include "kit/text/game_config_asset.h"
#include "platform/core/fields.h"
#include "platform/core/ref.h"

namespace Tellwick::Kit::Core {

class GameManager : public SingletonMb<GameManager> {
  ENGINE_OBJECT(GameManager, "Tellwick.Kit.Core.GameManager", SingletonMb<GameManager>)
 public:
  static constexpr int kExecutionOrder = -100;

  // When unset, an empty config is made and activated, so texts always have one.
  Engine::Ref<GameConfigAsset> configAsset;
  // Show the texts in the language the player asked for (Engine::Application::Language()) when the
  // tables have it, instead of the config's authored language.
  bool followPlayerLanguage = false;

  static void DeclareFields(Engine::Fields<GameManager>& f) {
    f.Add("configAsset", &GameManager::configAsset);
    f.Add("followPlayerLanguage", &GameManager::followPlayerLanguage);
  }

  void OnDestroyed() override;

 protected:
  void Initialization() override;

 private:
  // The config made here when none was given; it lives as long as this manager.
  std::unique_ptr<GameConfigAsset> _createdConfig;
};

}  // namespace Tellwick::Kit::Core
