#pragma once
// The race state of the level being played: the standings the racers share (RaceStandings: race clock,
// flags, one entry per racer) and the finish. A fresh one is made for every level, so its listeners
// subscribe again each level.

#include <memory>
#include <vector>

#include "platform/assets/asset.h"
#include "platform/core/ref.h"
#include "platform/events/event.h"
#include "platform/math/vector3.h"
#include "racers/entity.h"
#include "racers/race_standings.h"

namespace Mossbank::Galeway {

class WinTrigger;

class LevelData : public Engine::Asset, public RaceStandings {
  ENGINE_OBJECT(LevelData, "Mossbank.Galeway.LevelData", Engine::Asset)
 public:
  // (placing from 1, racer, race clock in seconds)
  Engine::Event<int, Entity*, float> onEntityCompleted;

  bool levelCompleted = false;
  bool playerFailed = false;      // reserved
  bool playerReachedEnd = false;  // reserved
  bool isFailed = false;
  float baseDistance = 0.0f;  // along z, from the first registered racer's start to the goal
  Engine::Ref<WinTrigger> goal;
  Engine::Vector3 goalPosition;
  int coinsCollected = 0;  // by the player's racer in this level
  bool nextLevelRequested = false;

  // Asks the game for the next level, once per level: the views' continue buttons and the level
  // manager's next buttons are the same buttons, and a second tap must not load twice.
  void RequestNextLevel();

  // Stamps the racer's finish time and announces its placing: one more than the racers whose
  // progress is exactly 1. A racer without an entry announces nothing.
  void EntityCompleted(Entity* entity);
};

}  // namespace Mossbank::Galeway
