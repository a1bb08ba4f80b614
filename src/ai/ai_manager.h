#pragma once
// Puts the computer-controlled racers on the track at the start of a level and keeps them near the
// player during the race: a staggered start layout ahead of the player, racers drawn from pooled
// templates, top speeds drawn toward the player's, and crashed racers brought back behind the
// player every five seconds of race time.

#include <functional>
#include <vector>

#include "kit/core/init/mossbank/singleton_mb.h"
#include "platform/core/fields.h"
#include "platform/core/ref.h"
#include "platform/core/scene_object.h"
#include "platform/math/vector3.h"

namespace Mossbank::Galeway {

class Entity;
class RaceStandings;

class AiManager : public Kit::Core::SingletonMb<AiManager> {
  ENGINE_OBJECT(AiManager, "Mossbank.Galeway.AiManager", Kit::Core::SingletonMb<AiManager>)
 public:
  // Level time between two revival checks, seconds.
  static constexpr float kRevivalInterval = 5.0f;

  static void DeclareFields(Engine::Fields<AiManager>& f) {
    f.Add("numAi", &AiManager::numAi);
    f.Add("lastCheckTime", &AiManager::lastCheckTime);
    f.Add("startPositions", &AiManager::startPositions);
    f.Add("aiTemplates", &AiManager::aiTemplates);
    f.Add("reviveSpacing", &AiManager::reviveSpacing);
    f.Add("courseHalfWidth", &AiManager::courseHalfWidth);
  }

  static constexpr int kDefaultNumAi = 7;
  static constexpr int kMaxNumAi = 64;

  int numAi = kDefaultNumAi;
  float lastCheckTime = 0.0f;  // level time of the last revival check
  std::vector<Engine::Vector3> startPositions;
  // Each carries an Entity with an AiEntity beside it.
  std::vector<Engine::Ref<Engine::SceneObject>> aiTemplates;
  // Sideways distance between racers revived in the same check, world units.
  float reviveSpacing = 3.0f;
  // Revived racers stay within this distance of the course's centre line (world x = 0); 0: no limit.
  float courseHalfWidth = 0.0f;
  // Racers side by side in each start row, centred on the course; 1 keeps the staggered line ahead
  // of the player. Not authored: large fields (benchmarks) raise it so every racer finds ground.
  int startColumns = 1;

  // Gives a spawned racer its standings entry and display name: the level manager sets this to
  // its AddEntity before it asks for racers. Unset, spawned racers stay out of the standings.
  std::function<void(Entity*)> addEntity;

  // The standings of GameData's level data, or null.
  RaceStandings* levelData() const;
  // The racer of the level data's player entry, or null.
  Entity* player() const;

  // Ground points ahead of the player, alternating left and right, each slot 4 units further on.
  void SetStartPositionsF1();
  // Replaces every active AI racer with pooled ones, one per start position.
  void SetAiEntities();
  // One racer of a random template from the pool, inactive, registered in the standings.
  Entity* GetAiEntity();
  void SetStartPositions() { SetStartPositionsF1(); }
  // At most three slots from the player's own line on, appended to the current list.
  void SetStartPositionsOnTrack();

  // While the race is on, each AI racer's top speed drifts toward a share of the player's.
  void Rubberbanding();
  // Every kRevivalInterval of level time, unless the player is down: crashed AI racers get up
  // again ten units behind the player, side by side across the course.
  void CheckRevivals();

  void OnCreate() override;
  void OnFrame() override;

 protected:
  void Initialization() override {}

 private:
  // Appends the ground point below the slot, or warns and leaves the slot out.
  void AddStartPosition(Engine::Vector3 origin, int slot);
};

}  // namespace Mossbank::Galeway
