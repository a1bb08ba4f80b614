#include "race/level_data.h"

#include <algorithm>

namespace Mossbank::Galeway {

void LevelData::EntityCompleted(Entity* entity) {
  // Listeners reorder the standings, so the racer's entries are picked before any is announced.
  std::vector<std::shared_ptr<EntityLevelData>> finished;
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
