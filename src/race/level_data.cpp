/*
 * Passes one next-level request on to the game and announces finishes to the listeners of the
 * level's event.
 */
#include "race/level_data.h"

#include <algorithm>

#include "shell/game_data.h"

namespace Mossbank::Galeway {

void LevelData::RequestNextLevel() {
  if (nextLevelRequested) return;
  // Set before the game is called, so a request made from inside that call returns at once.
  nextLevelRequested = true;
  if (GameData* game = GameData::instance.Get()) game->OnRequestNextLevel();
}

void LevelData::EntityCompleted(Entity* entity) {
  // Listeners reorder the standings, so the racer's entries are picked before any is announced.
  std::vector<std::shared_ptr<EntityLevelData>> finished;
  // Copies the shared pointers, which keeps the entries alive even if a listener empties the
  // standings.
  for (const auto& entry : entityLevelDatas)
    if (entity && entry && entry->entity.Get() == entity) finished.push_back(entry);
  for (const auto& entry : finished) {
    entry->completionTime = levelTime;
    auto pastGoal = std::count_if(entityLevelDatas.begin(), entityLevelDatas.end(),
                                  [](const auto& other) { return other && other->progress == 1.0f; });
    onEntityCompleted.Raise(static_cast<int>(pastGoal) + 1, entity, levelTime);
  }
}

}  // namespace Mossbank::Galeway
