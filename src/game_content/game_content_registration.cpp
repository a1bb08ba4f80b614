#include "game_content/game_content_registration.h"

#include "game_content/coin_pickup.h"
#include "game_content/splash_sequence.h"
#include "game_content/terrain_heights_on_load.h"
#include "game_content/world_settings.h"
#include "platform/core/type_info.h"
#include "track/track_registration.h"

namespace Mossbank::Galeway {

void RegisterGameContentTypes() {
  RegisterTrackTypes();
  Engine::TypeRegistry::Register<CoinPickup>();
  Engine::TypeRegistry::Register<SplashSequence>();
  Engine::TypeRegistry::Register<TerrainHeightsOnLoad>();
  Engine::TypeRegistry::Register<WorldSettings>();
}

}  // namespace Mossbank::Galeway
