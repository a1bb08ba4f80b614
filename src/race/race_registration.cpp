#include "race/race_registration.h"

#include "ai/ai_registration.h"
#include "platform/core/type_info.h"
#include "platform/particles/particles_registration.h"
#include "race/level_data.h"
#include "race/level_failed_state.h"
#include "race/level_manger.h"
#include "race/level_menu_state.h"
#include "race/random_name_generator.h"
#include "race/win_trigger.h"
#include "racers/race_standings.h"
#include "shell/game_data.h"
#include "track/track_registration.h"

namespace Mossbank::Galeway {

void RegisterRaceTypes() {
  RegisterAiTypes();
  RegisterTrackTypes();
  Engine::RegisterPlatformParticlesTypes();
  Engine::TypeRegistry::Register<LevelManger>();
  Engine::TypeRegistry::Register<LevelMenuState>();
  Engine::TypeRegistry::Register<LevelFailedState>();
  Engine::TypeRegistry::Register<RandomNameGenerator>();
  Engine::TypeRegistry::Register<LevelData>();
  Engine::TypeRegistry::Register<WinTrigger>();
  // The hub and the racers sit below race management and reach its level data through these.
  GameData::makeLevelData = [] { return std::make_shared<LevelData>(); };
  RaceStandings::SetCurrentSource([]() -> RaceStandings* {
    GameData* data = GameData::instance.Get();
    return data ? data->levelData.get() : nullptr;
  });
}

}  // namespace Mossbank::Galeway
