#include "racers/racers_registration.h"

#include "kit/audio/kit_audio_registration.h"
#include "kit/ui/kit_ui_registration.h"
#include "platform/core/type_info.h"
#include "racers/camera_controller.h"
#include "racers/camera_sounds.h"
#include "racers/character_motor_controller.h"
#include "racers/entity.h"
#include "racers/follow_target.h"
#include "racers/player_drag_input.h"
#include "racers/player_entity.h"
#include "racers/player_joystick_input.h"
#include "racers/sound_instance_placeholder.h"
#include "shell/shell_registration.h"

namespace Mossbank::Galeway {

void RegisterRacersTypes() {
  RegisterShellTypes();
  Tellwick::Kit::Core::Audio::RegisterKitAudioTypes();
  Tellwick::Kit::Ui::RegisterKitUiTypes();
  Engine::TypeRegistry::Register<CharacterMotorController>();
  Engine::TypeRegistry::Register<Entity>();
  Engine::TypeRegistry::Register<PlayerEntity>();
  Engine::TypeRegistry::Register<PlayerDragInput>();
  Engine::TypeRegistry::Register<PlayerJoystickInput>();
  Engine::TypeRegistry::Register<FollowTarget>();
  Engine::TypeRegistry::Register<CameraController>();
  Engine::TypeRegistry::Register<CameraSounds>();
  Engine::TypeRegistry::Register<SoundInstancePlaceholder>();
}

}  // namespace Mossbank::Galeway
