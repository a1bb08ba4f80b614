/*
 * Each frame replaces the whole shared player input with the joystick's velocity and press state,
 * or leaves it untouched when the game data or the joystick is missing.
 */
#include "racers/player_joystick_input.h"

#include "shell/game_data.h"

namespace Mossbank::Galeway {

void PlayerJoystickInput::OnFrame() {
  Behaviour::OnFrame();
  GameData* game = GameData::instance.Get();
  const Tellwick::Kit::Ui::UiJoystickController* stick = joystick.Get();
  if (!game || !stick) return;
  const Engine::Vector2 velocity = stick->Velocity();
  game->playerInput = {velocity.x, velocity.y, 0.0f};
  const Tellwick::Kit::Ui::UiElement* trigger = stick->triggerSource.Get();
  // A joystick without a trigger element gives 0.
  game->playerInput.z = trigger && trigger->IsPress() ? 1.0f : 0.0f;
}

}  // namespace Mossbank::Galeway
