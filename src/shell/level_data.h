#pragma once
// The race state of the level being played and its standings, one entry per racer. A fresh one is
// made for every level, so its listeners subscribe again each level.

#include <memory>
#include <vector>

#include "platform/assets/asset.h"
#include "platform/core/ref.h"
#include "platform/events/event.h"
#include "platform/math/vector3.h"
#include "racers/entity.h"
#include "shell/entity_level_data.h"

namespace Mossbank::Galeway {

class WinTrigger;

class LevelData : public Engine::Asset {
  ENGINE_OBJECT(LevelData, "Mossbank.Galeway.LevelData", Engine::Asset)
 public:
  // (placing from 1, racer, race clock in seconds)
  Engine::Event<int, Entity*, float> onEntityCompleted;
  Engine::Event<Entity*> onEntityFailed;

  float levelTime = 0.0f;  // race clock, seconds
  bool levelStarted = false;
  bool levelCompleted = false;
  bool isPlaying = false;
  bool playerFailed = false;      // reserved
  bool playerReachedEnd = false;  // reserved
  bool isFailed = false;
  // The standings; index 0 leads once the list has been ordered.
  std::vector<std::shared_ptr<EntityLevelData>> entityLevelDatas;
  float baseDistance = 0.0f;  // along z, from the first registered racer's start to the goal
  Engine::Ref<WinTrigger> goal;
  Engine::Vector3 goalPosition;
  std::shared_ptr<EntityLevelData> playerEntityData;
  int coinsCollected = 0;  // by the player's racer in this level

  // The racer of playerEntityData, or null.
  Entity* playerEntity() const { return playerEntityData ? playerEntityData->entity.Get() : nullptr; }

  // Stamps the racer's finish time and announces its placing: one more than the racers whose
  // progress is exactly 1. A racer without an entry announces nothing.
  void EntityCompleted(Entity* entity);
  // Marks the racer's first entry failed and announces the crash, entry or not.
  void OnEntityFailed(Entity* entity);
};

}  // namespace Mossbank::Galeway
