/*
 * Hands the racers types to the engine's registration macro, one line each; a type added to the
 * module needs its header and its line here.
 */
#include "racers/character_motor_controller.h"
#include "racers/entity.h"
#include "racers/follow_target.h"
#include "racers/player_entity.h"
#include "racers/sound_instance_placeholder.h"

ENGINE_REGISTER_TYPE(Mossbank::Galeway::CharacterMotorController)
ENGINE_REGISTER_TYPE(Mossbank::Galeway::Entity)
ENGINE_REGISTER_TYPE(Mossbank::Galeway::PlayerEntity)
ENGINE_REGISTER_TYPE(Mossbank::Galeway::FollowTarget)
ENGINE_REGISTER_TYPE(Mossbank::Galeway::SoundInstancePlaceholder)
