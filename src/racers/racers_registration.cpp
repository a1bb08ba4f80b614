#include "racers/racers_registration.h"

#include "kit/audio/kit_audio_registration.h"
#include "platform/animation/animation_registration.h"
#include "platform/character_scene/character_scene_registration.h"
#include "platform/core/type_info.h"
#include "platform/particles/particles_registration.h"
#include "platform/placeholders/placeholders_registration.h"
#include "racers/camera_controller.h"
#include "racers/camera_sounds.h"
#include "racers/character_motor_controller.h"
#include "racers/entity.h"
#include "racers/entity_ai_move_controller.h"
#include "racers/entity_move_controller.h"
#include "racers/follow_target.h"
#include "racers/player_entity.h"
#include "racers/sound_instance_placeholder.h"
#include "shell/shell_registration.h"

namespace Mossbank::Galeway {

void RegisterRacersTypes() {
  RegisterShellTypes();
  Tellwick::Kit::Core::Audio::RegisterKitAudioTypes();
  Engine::RegisterPlatformCharacterSceneTypes();
  Engine::RegisterPlatformAnimationTypes();
  Engine::RegisterPlatformParticlesTypes();
  Engine::RegisterPlatformPlaceholdersTypes();
  Engine::TypeRegistry::Register<CharacterMotorController>();
  Engine::TypeRegistry::Register<Entity>();
  Engine::TypeRegistry::Register<EntityMoveController>();
  Engine::TypeRegistry::Register<EntityAiMoveController>();
  Engine::TypeRegistry::Register<PlayerEntity>();
  Engine::TypeRegistry::Register<FollowTarget>();
  Engine::TypeRegistry::Register<CameraController>();
  Engine::TypeRegistry::Register<CameraSounds>();
  Engine::TypeRegistry::Register<SoundInstancePlaceholder>();
}

}  // namespace Mossbank::Galeway
