#pragma once
// The states, orientation rules and per-frame input records of a racer's motor controller.

#include <cstdint>

#include "platform/core/fields.h"
#include "platform/math/quaternion.h"
#include "platform/math/vector3.h"

namespace Mossbank::Galeway {

enum class CharacterState : std::int32_t { Default = 0 };

// Where the wanted facing comes from.
enum class OrientationMethod : std::int32_t { TowardsCamera = 0, TowardsMovement = 1, FromDragInput = 2 };

// How the racer's up axis is re-aligned each step.
enum class BonusOrientationMethod : std::int32_t {
  None = 0,
  TowardsGravity = 1,
  TowardsGroundSlopeAndGravity = 2
};

// Handed to the controller once per frame by the racer's owner.
struct PlayerCharacterInputs {
  float MoveAxisForward = 0.0f;
  float MoveAxisRight = 0.0f;
  // The racers pass the all-zero quaternion, which leaves directions unchanged: the input frame is
  // then the world frame.
  Engine::Quaternion CameraRotation{0.0f, 0.0f, 0.0f, 0.0f};
  bool JumpDown = false;
  bool CrouchDown = false;
  bool CrouchUp = false;
};

// World-space move and look directions.
struct AICharacterInputs {
  Engine::Vector3 MoveVector;
  Engine::Vector3 LookVector;
};

}  // namespace Mossbank::Galeway

ENGINE_ENUM(Mossbank::Galeway::CharacterState, {"Default", 0})
ENGINE_ENUM(Mossbank::Galeway::OrientationMethod, {"TowardsCamera", 0}, {"TowardsMovement", 1},
            {"FromDragInput", 2})
ENGINE_ENUM(Mossbank::Galeway::BonusOrientationMethod, {"None", 0}, {"TowardsGravity", 1},
            {"TowardsGroundSlopeAndGravity", 2})
