/*
 * Counts the coin and hides it when the player's racer enters its trigger during a started level.
 */
#include "game_content/coin_pickup.h"

#include "platform/core/scene_object.h"
#include "platform/physics_scene/collider.h"
#include "race/level_data.h"
#include "racers/player_entity.h"
#include "shell/game_data.h"

namespace Mossbank::Galeway {

void CoinPickup::OnTriggerContactBegin(Engine::Collider& other) {
  Behaviour::OnTriggerContactBegin(other);
  if (!other.GetComponentInParent<PlayerEntity>()) return;
  GameData* data = GameData::instance.Get();
  // Until the level has started, a touched coin stays in place and is not counted.
  if (!data || !data->levelData || !data->levelData->levelStarted) return;
  ++data->levelData->coinsCollected;
  GetSceneObject()->SetActive(false);
}

}  // namespace Mossbank::Galeway
