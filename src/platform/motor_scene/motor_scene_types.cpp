/*
 * Invokes the engine's type registration macro for the character motor.
 */
#include "platform/motor_scene/kinematic_character_motor.h"

ENGINE_REGISTER_TYPE(Engine::KinematicCharacterMotor)
