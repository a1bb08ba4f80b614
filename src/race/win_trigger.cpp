#include "race/win_trigger.h"

#include <memory>

#include "platform/core/scene_object.h"
#include "platform/physics_scene/collider.h"
#include "race/level_data.h"
#include "racers/entity.h"
#include "shell/game_data.h"

namespace Mossbank::Galeway {

void WinTrigger::OnTriggerContactBegin(Engine::Collider& other) {
  Behaviour::OnTriggerContactBegin(other);
  Entity* racer = other.GetComponentInParent<Entity>();
  if (!racer) return;
  GameData* data = GameData::instance.Get();
  if (!data || !data->levelData) return;
  // Held here: a listener may replace the hub's level data while the finish is being reported.
  std::shared_ptr<LevelData> level = data->levelData;
  level->EntityCompleted(racer);
  const auto& standings = level->entityLevelDatas;
  if (!standings.empty() && standings.front() && standings.front()->entity.Get() == racer && ps) ps->Play();
}

}  // namespace Mossbank::Galeway
