#pragma once
// The standings of the level being raced as the racers and their AI drivers see them: the race clock
// and flags they consult, one record per racer, and the crash report. Race management's LevelData is
// these standings plus the finish; it says where the current ones are, so the parts below it reach
// them without depending on it.

#include <memory>
#include <vector>

#include "platform/events/event.h"
#include "racers/entity_level_data.h"

namespace Mossbank::Galeway {

class Entity;

class RaceStandings {
 public:
  Engine::Event<Entity*> onEntityFailed;

  float levelTime = 0.0f;  // race clock, seconds
  bool levelStarted = false;
  bool isPlaying = false;
  // The standings; index 0 leads once the list has been ordered.
  std::vector<std::shared_ptr<EntityLevelData>> entityLevelDatas;
  std::shared_ptr<EntityLevelData> playerEntityData;

  // The racer of playerEntityData, or null.
  Entity* playerEntity() const { return playerEntityData ? playerEntityData->entity.Get() : nullptr; }

  // Marks the racer's first entry failed and announces the crash, entry or not.
  void OnEntityFailed(Entity* entity);

  // The standings of the level being raced, or null when there are none.
  static RaceStandings* Current();
  static void SetCurrentSource(RaceStandings* (*source)());
};

}  // namespace Mossbank::Galeway
