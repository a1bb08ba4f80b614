#pragma once
// Marks the player's racer and turns the shared player input into its controller's input record
// each frame: run while pressing on the ground, always forward in the air once the race is on,
// steer only while pressing.

#include "platform/core/component.h"
#include "platform/core/fields.h"
#include "platform/core/ref.h"
#include "racers/character_motor_controller.h"

namespace Mossbank::Galeway {

class PlayerEntity final : public Engine::Behaviour {
  ENGINE_OBJECT(PlayerEntity, "Mossbank.Galeway.PlayerEntity", Engine::Behaviour)
 public:
  static void DeclareFields(Engine::Fields<PlayerEntity>& f) { f.Add("Character", &PlayerEntity::Character); }

  Engine::Ref<CharacterMotorController> Character;

  void OnFrame() override;
  void HandleCharacterInput();
};

}  // namespace Mossbank::Galeway
