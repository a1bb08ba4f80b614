/*
 * Registers the race layer's types and connects lower layers to its level data. The AI, track,
 * particle, text and interface registrations run first, then the race's own types, and last come
 * two callbacks that let code below this layer create level data and find the current standings
 * without including race headers.
 */
#include "race/race_registration.h"

#include "ai/ai_registration.h"
#include "kit/ui/kit_ui_registration.h"
#include "platform/core/type_info.h"
#include "platform/particles/particles_registration.h"
#include "platform/text/text_registration.h"
#include "race/completed_view.h"
#include "race/fail_view.h"
#include "race/level_data.h"
#include "race/level_failed_state.h"
#include "race/level_manger.h"
#include "race/level_menu_state.h"
#include "race/loading_progress.h"
#include "race/play_view.h"
#include "race/random_name_generator.h"
#include "race/ranking_ui_item.h"
#include "race/start_view.h"
#include "race/win_trigger.h"
#include "racers/race_standings.h"
#include "shell/game_data.h"
#include "track/track_registration.h"

namespace Mossbank::Galeway {

void RegisterRaceTypes() {
  RegisterAiTypes();
  RegisterTrackTypes();
  Engine::RegisterPlatformParticlesTypes();
  Engine::RegisterPlatformTextTypes();
  Tellwick::Kit::Ui::RegisterKitUiTypes();
  // A new race component, state or asset type needs its own line in this list.
  Engine::TypeRegistry::Register<LevelManger>();
  Engine::TypeRegistry::Register<LevelMenuState>();
  Engine::TypeRegistry::Register<LevelFailedState>();
  Engine::TypeRegistry::Register<RandomNameGenerator>();
  Engine::TypeRegistry::Register<LevelData>();
  Engine::TypeRegistry::Register<WinTrigger>();
  Engine::TypeRegistry::Register<StartView>();
  Engine::TypeRegistry::Register<PlayView>();
  Engine::TypeRegistry::Register<RankingUiItem>();
  Engine::TypeRegistry::Register<CompletedView>();
  Engine::TypeRegistry::Register<FailView>();
  Engine::TypeRegistry::Register<LoadingProgress>();
  // The hub and the racers sit below race management and reach its level data through these.
  GameData::makeLevelData = [] { return std::make_shared<LevelData>(); };
  // Looks the hub up on each call and captures nothing, so the result follows a replaced level. It
  // is null without a hub or level data. The hub's shared pointer keeps ownership, so the raw
  // pointer should not be held across a level change.
  RaceStandings::SetCurrentSource([]() -> RaceStandings* {
    GameData* data = GameData::instance.Get();
    return data ? data->levelData.get() : nullptr;
  });
}

}  // namespace Mossbank::Galeway
