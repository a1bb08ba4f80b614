/*
 * Enters the racers' component types and the operations their animation clips use into the
 * engine's registries. One call does it all: it first runs the registration of the shell, platform
 * and kit parts, then adds the racers' own types, and last the named animation operations. The
 * glider operations only set a flag on Entity, which GliderController reads in its frame hook.
 */
#include "racers/racers_registration.h"

#include "kit/audio/kit_audio_registration.h"
#include "kit/ui/kit_ui_registration.h"
#include "platform/animation/animation_operations.h"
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
#include "racers/entity_animation_events.h"
#include "racers/entity_animations.h"
#include "racers/entity_move_controller.h"
#include "racers/follow_target.h"
#include "racers/footstep_controller.h"
#include "racers/glider_controller.h"
#include "racers/move_effect_controller.h"
#include "racers/player_drag_input.h"
#include "racers/player_entity.h"
#include "racers/player_joystick_input.h"
#include "shell/shell_registration.h"

namespace Mossbank::Galeway {

void RegisterRacersTypes() {
  RegisterShellTypes();
  Engine::RegisterPlatformAnimationTypes();
  Engine::RegisterPlatformParticlesTypes();
  Tellwick::Kit::Core::Audio::RegisterKitAudioTypes();
  Engine::RegisterPlatformCharacterSceneTypes();
  Engine::RegisterPlatformAnimationTypes();
  Engine::RegisterPlatformParticlesTypes();
  Engine::RegisterPlatformPlaceholdersTypes();
  Tellwick::Kit::Ui::RegisterKitUiTypes();
  // The components of the racers enter the type registry here, one line each. RaceStandings has no
  // line because it is a plain class and not an engine object.
  Engine::TypeRegistry::Register<CharacterMotorController>();
  Engine::TypeRegistry::Register<Entity>();
  Engine::TypeRegistry::Register<EntityMoveController>();
  Engine::TypeRegistry::Register<EntityAiMoveController>();
  Engine::TypeRegistry::Register<PlayerEntity>();
  Engine::TypeRegistry::Register<PlayerDragInput>();
  Engine::TypeRegistry::Register<PlayerJoystickInput>();
  Engine::TypeRegistry::Register<FollowTarget>();
  Engine::TypeRegistry::Register<CameraController>();
  Engine::TypeRegistry::Register<CameraSounds>();
  Engine::TypeRegistry::Register<EntityAnimations>();
  Engine::TypeRegistry::Register<EntityAnimationEvents>();
  Engine::TypeRegistry::Register<FootstepController>();
  Engine::TypeRegistry::Register<MoveEffectController>();
  Engine::TypeRegistry::Register<GliderController>();
  // The animation events class registers its own operations; the two for the glider are added here
  // because they act on Entity directly.
  EntityAnimationEvents::RegisterOperations();
  // The racers' clips open the glider a while into a flight and close it on the ground.
  Engine::AnimationOperations::Register<Entity>("OpenGlider", [](Entity& racer) { racer.GliderOpen = true; });
  // Closing again before GliderController has run a frame cancels the opening: the flag is false
  // when it looks, so no clip, event or sound is triggered.
  Engine::AnimationOperations::Register<Entity>("CloseGlider",
                                                [](Entity& racer) { racer.GliderOpen = false; });
}

}  // namespace Mossbank::Galeway
