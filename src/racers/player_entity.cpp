/*
 * Each frame builds one input record from the shared player input, the motor's grounding and the
 * race's started flag, and hands it to the racer's controller.
 */
#include "racers/player_entity.h"

#include "racers/race_standings.h"
#include "shell/game_data.h"

namespace Mossbank::Galeway {

void PlayerEntity::OnFrame() {
  Behaviour::OnFrame();
  HandleCharacterInput();
}

void PlayerEntity::HandleCharacterInput() {
  CharacterMotorController* character = Character.Get();
  if (!character) return;
  const GameData* data = GameData::instance.Get();
  // Missing game data gives zero input, so the controller still receives a fresh record.
  const Engine::Vector3 input = data ? data->playerInput : Engine::Vector3::Zero;
  const RaceStandings* standings = RaceStandings::Current();
  const bool levelStarted = standings && standings->levelStarted;
  const bool onStableGround = character->Motor && character->Motor->GroundingStatus().isStableOnGround;

  PlayerCharacterInputs inputs;
  if (onStableGround) {
    inputs.MoveAxisForward = input.z;
  } else {
    inputs.MoveAxisForward = levelStarted ? 1.0f : 0.0f;
  }
  // The drag input lets x ease out after a release; without this test the racer would go on
  // turning meanwhile.
  inputs.MoveAxisRight = input.z > 0.0f ? input.x : 0.0f;
  character->SetInputs(inputs);
}

}  // namespace Mossbank::Galeway
