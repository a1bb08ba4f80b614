/*
 * Enters the game content types in the type registry, after the track and platform render types.
 */
#include "game_content/game_content_registration.h"

#include "game_content/coin_pickup.h"
#include "game_content/splash_sequence.h"
#include "game_content/splash_title_motion.h"
#include "game_content/terrain_heights_on_load.h"
#include "game_content/world_settings.h"
#include "platform/core/type_info.h"
#include "platform/render/render_registration.h"
#include "track/track_registration.h"

namespace Mossbank::Galeway {

void RegisterGameContentTypes() {
  RegisterTrackTypes();
  // The level scenes name the engine's light and sky.
  Engine::RegisterPlatformRenderTypes();
  // This list is kept by hand: a class added to the module is registered by this function only
  // once it has its own line.
  Engine::TypeRegistry::Register<CoinPickup>();
  Engine::TypeRegistry::Register<SplashSequence>();
  Engine::TypeRegistry::Register<SplashTitleMotion>();
  Engine::TypeRegistry::Register<TerrainHeightsOnLoad>();
  Engine::TypeRegistry::Register<WorldSettings>();
}

}  // namespace Mossbank::Galeway
