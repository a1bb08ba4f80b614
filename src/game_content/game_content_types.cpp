#include "game_content/coin_pickup.h"
#include "game_content/splash_sequence.h"
#include "game_content/terrain_heights_on_load.h"
#include "game_content/world_settings.h"
#include "platform/app/game_session.h"

ENGINE_REGISTER_TYPE(Mossbank::Galeway::CoinPickup)
ENGINE_REGISTER_TYPE(Mossbank::Galeway::SplashSequence)
ENGINE_REGISTER_TYPE(Mossbank::Galeway::TerrainHeightsOnLoad)
ENGINE_REGISTER_TYPE(Mossbank::Galeway::WorldSettings)

namespace {

// The scene files name their layers, so the names must be known before the first scene is read.
[[maybe_unused]] const bool kWorldSettingsHook = [] {
  Engine::GameSession::AddStartupHook([] { Mossbank::Galeway::WorldSettings::LoadAndApply(); });
  return true;
}();

}  // namespace
