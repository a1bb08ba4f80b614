#pragma once
// Steering from an on-screen joystick: its shaped velocity becomes the shared input, and pressing
// its trigger area runs.

#include "kit/ui/joystick/ui_joystick_controller.h"
#include "platform/core/component.h"
#include "platform/core/fields.h"
#include "platform/core/ref.h"

namespace Mossbank::Galeway {

class PlayerJoystickInput final : public Engine::Behaviour {
  ENGINE_OBJECT(PlayerJoystickInput, "Mossbank.Galeway.PlayerJoystickInput", Engine::Behaviour)
 public:
  // Ahead of the player's racer and the level manager, which read the shared input this frame.
  static constexpr int kExecutionOrder = -10;

  Engine::Ref<Tellwick::Kit::Ui::UiJoystickController> joystick;

  static void DeclareFields(Engine::Fields<PlayerJoystickInput>& f) {
    f.Add("joystick", &PlayerJoystickInput::joystick);
  }

  void OnFrame() override;
};

}  // namespace Mossbank::Galeway
