/*
 * Turns the level load into one bar value. Enabling the view resets the bar and remembers the
 * level data of that moment; each frame then measures afresh and keeps the highest value seen. The
 * measure uses the scene load alone until new level data and its manager exist.
 */
#include "race/loading_progress.h"

#include <algorithm>

#include "race/level_data.h"
#include "race/level_manger.h"
#include "shell/game_data.h"
#include "shell/level_asset.h"
#include "shell/scene_manager_controller.h"
#include "track/track_section_builder.h"

namespace Mossbank::Galeway {

void LoadingProgress::OnEnabled() {
  Behaviour::OnEnabled();
  GameData* game = GameData::instance.Get();
  _previousLevel = game ? game->levelData : nullptr;
  _value = 0.0f;
  if (bar) bar->SetProgress(0.0f);
}

void LoadingProgress::OnFrame() {
  Behaviour::OnFrame();
  // The maximum matters because Measure can fall, for instance to no load share once the scene's
  // operation is no longer in the map.
  _value = std::max(_value, std::clamp(Measure(), 0.0f, 1.0f));
  if (bar) bar->SetProgress(_value);
}

float LoadingProgress::Measure() const {
  GameData* game = GameData::instance.Get();
  if (!game || !game->levelAsset) return 0.0f;
  const LevelAsset& level = *game->levelAsset;
  float load = 0.0f;
  if (auto* scenes = Tellwick::Kit::Core::SceneManagerController::Instance()) {
    const auto found = scenes->loadOperations.find(level.sceneName);
    if (found != scenes->loadOperations.end() && found->second) load = found->second->Progress();
  }
  // An expired previous level locks to null, so any present level data then counts as new.
  const bool newLevel = game->levelData && game->levelData != _previousLevel.lock();
  LevelManger* manager = newLevel ? LevelManger::Instance() : nullptr;
  if (!manager) return kLoadShare * load;
  // A level with no track to build gets the whole track share at once.
  float track = 1.0f;
  if (manager->buildTrack && manager->_sectionBuilder && !level.sections.empty())
    track = static_cast<float>(manager->_sectionBuilder->currentSections.size()) /
            static_cast<float>(level.sections.size());
  const float ready = manager->IsEnabled() ? 1.0f - kLoadShare - kTrackShare : 0.0f;
  // With the scene loaded and 3 of 6 sections built this gives 0.5 + 0.4 * 0.5 = 0.7; an enabled
  // manager adds the last 0.1.
  return kLoadShare * load + kTrackShare * std::min(track, 1.0f) + ready;
}

}  // namespace Mossbank::Galeway
