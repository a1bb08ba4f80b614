/*
 * Adds the character motor to the type registry, after the physics scene's types have gone through
 * their own registration function.
 */
#include "platform/motor_scene/motor_scene_registration.h"

#include "platform/core/type_info.h"
#include "platform/motor_scene/kinematic_character_motor.h"
#include "platform/physics_scene/physics_scene_registration.h"

namespace Engine {

void RegisterPlatformMotorSceneTypes() {
  RegisterPlatformPhysicsSceneTypes();
  TypeRegistry::Register<KinematicCharacterMotor>();
}

}  // namespace Engine
