#pragma once
// A racer's movement rules, answered to its kinematic character motor each physics step: ground
// speed with the landing boost, air control, eased gravity and drag, jumps, queued bounce velocity,
// and crash detection on head-on hits. Keeps the speed and air-time figures others read.

#include <array>
#include <vector>

#include "platform/core/component.h"
#include "platform/core/fields.h"
#include "platform/core/ref.h"
#include "platform/core/transform.h"
#include "platform/events/event.h"
#include "platform/math/keyframed_curve.h"
#include "platform/math/quaternion.h"
#include "platform/math/vector3.h"
#include "platform/motor/character_controller.h"
#include "platform/motor_scene/kinematic_character_motor.h"
#include "platform/physics_scene/collider.h"
#include "racers/character_motor_types.h"

namespace Mossbank::Galeway {

class CharacterMotorController final : public Engine::Behaviour, public Engine::ICharacterController {
  ENGINE_OBJECT(CharacterMotorController, "Mossbank.Galeway.CharacterMotorController", Engine::Behaviour)
 public:
  static constexpr int kProbedColliderCount = 8;

  static void DeclareFields(Engine::Fields<CharacterMotorController>& f) {
    f.Add("Motor", &CharacterMotorController::Motor);
    f.Add("boostCurve", &CharacterMotorController::boostCurve);
    f.Add("MaxStableMoveSpeed", &CharacterMotorController::MaxStableMoveSpeed);
    f.Add("StableMovementSharpness", &CharacterMotorController::StableMovementSharpness);
    f.Add("OrientationSharpness", &CharacterMotorController::OrientationSharpness);
    f.Add("OrientationMethod", &CharacterMotorController::OrientationMethod);
    f.Add("MaxAirMoveSpeed", &CharacterMotorController::MaxAirMoveSpeed);
    f.Add("AirAccelerationSpeed", &CharacterMotorController::AirAccelerationSpeed);
    f.Add("Drag", &CharacterMotorController::Drag);
    f.Add("AllowJumpingWhenSliding", &CharacterMotorController::AllowJumpingWhenSliding);
    f.Add("JumpUpSpeed", &CharacterMotorController::JumpUpSpeed);
    f.Add("JumpScalableForwardSpeed", &CharacterMotorController::JumpScalableForwardSpeed);
    f.Add("JumpPreGroundingGraceTime", &CharacterMotorController::JumpPreGroundingGraceTime);
    f.Add("JumpPostGroundingGraceTime", &CharacterMotorController::JumpPostGroundingGraceTime);
    f.Add("bounceStrength", &CharacterMotorController::bounceStrength);
    f.Add("IgnoredColliders", &CharacterMotorController::IgnoredColliders);
    f.Add("BonusOrientationMethod", &CharacterMotorController::BonusOrientationMethod);
    f.Add("BonusOrientationSharpness", &CharacterMotorController::BonusOrientationSharpness);
    f.Add("NormalGravity", &CharacterMotorController::NormalGravity);
    f.Add("MeshRoot", &CharacterMotorController::MeshRoot);
    f.Add("CrouchedCapsuleHeight", &CharacterMotorController::CrouchedCapsuleHeight);
    f.Add("requiredAirTime", &CharacterMotorController::requiredAirTime);
  }

  // --- authored settings ---------------------------------------------------------------------------
  Engine::Ref<Engine::KinematicCharacterMotor> Motor;
  // Speed bonus over the time since the boost began, as a fraction of MaxStableMoveSpeed.
  Engine::KeyframedCurve boostCurve;
  float MaxStableMoveSpeed = 10.0f;       // units per second at full input
  float StableMovementSharpness = 15.0f;  // per second
  float OrientationSharpness = 10.0f;     // per second
  Galeway::OrientationMethod OrientationMethod = Galeway::OrientationMethod::TowardsCamera;
  float MaxAirMoveSpeed = 15.0f;       // across the up axis, units per second
  float AirAccelerationSpeed = 15.0f;  // units per second squared
  float Drag = 0.1f;
  bool AllowJumpingWhenSliding = false;
  float JumpUpSpeed = 10.0f;
  float JumpScalableForwardSpeed = 10.0f;
  float JumpPreGroundingGraceTime = 0.0f;   // seconds
  float JumpPostGroundingGraceTime = 0.0f;  // seconds
  float bounceStrength = 20.0f;             // speed added along the hit normal
  std::vector<Engine::Ref<Engine::Collider>> IgnoredColliders;
  Galeway::BonusOrientationMethod BonusOrientationMethod = Galeway::BonusOrientationMethod::None;
  float BonusOrientationSharpness = 10.0f;  // per second
  Engine::Vector3 NormalGravity{0.0f, -30.0f, 0.0f};
  Engine::Ref<Engine::Transform> MeshRoot;  // squashed while crouched
  float CrouchedCapsuleHeight = 1.0f;
  float requiredAirTime = 2.5f;  // seconds a landing must exceed to start a boost

  // --- run-time state ------------------------------------------------------------------------------
  PlayerCharacterInputs Inputs;  // the last record given to SetInputs
  float boostT = 0.0f;           // seconds into the boost curve
  bool isBoost = false;
  float magnitude = 0.0f;  // speed after the last step
  float currentSpeedPercentage = 0.0f;
  float airTime = 0.0f;  // seconds since the racer last left stable ground
  Engine::Event<> onCrashed;
  // Replaces the racer's velocity at its next air step, then clears.
  Engine::Vector3 velocityFix;

  CharacterState CurrentCharacterState() const { return _currentCharacterState; }
  void CurrentCharacterState(CharacterState state) { _currentCharacterState = state; }
  float Magnitude() const { return magnitude; }
  void Magnitude(float value) { magnitude = value; }
  float CurrentSpeedPercentage() const { return currentSpeedPercentage; }
  void CurrentSpeedPercentage(float value) { currentSpeedPercentage = value; }
  float AirTime() const { return airTime; }
  void AirTime(float value) { airTime = value; }
  // True only while the boost runs and this component is enabled.
  bool IsBoost() const { return isBoost && IsEnabled(); }
  void IsBoost(bool value) { isBoost = value; }

  // --- called by the racer's owner ------------------------------------------------------------------
  void SetInputs(const PlayerCharacterInputs& inputs);
  void SetInputs(const AICharacterInputs& inputs);
  void AddVelocity(Engine::Vector3 velocity);
  // Starts the boost from the beginning of its curve, once the level has started.
  void GetBoost();
  void TransitionToState(CharacterState state);
  void OnStateEnter(CharacterState state, CharacterState fromState) {}
  void OnStateExit(CharacterState state, CharacterState toState) {}

  // The time of the boost curve's last key (0 without keys).
  float BoostEndTime() const;

  // --- motor callbacks ------------------------------------------------------------------------------
  void BeforeCharacterUpdate(float deltaTime) override {}
  void PostGroundingUpdate(float deltaTime) override;
  void UpdateRotation(Engine::Quaternion& currentRotation, float deltaTime) override;
  void UpdateVelocity(Engine::Vector3& currentVelocity, float deltaTime) override;
  void OnMovementHit(Engine::ColliderHandle collider, Engine::Vector3 hitNormal, Engine::Vector3 hitPoint,
                     Engine::HitStabilityReport& report) override;
  void AfterCharacterUpdate(float deltaTime) override;
  bool IsColliderValidForCollisions(Engine::ColliderHandle collider) override;

  void OnCreate() override;
  void OnEnabled() override;
  void OnDestroyed() override;

 private:
  void OnLanded();
  void OnLeaveStableGround();
  bool IsGroundUsableForJump() const;
  void SetCapsule(float height);
  void SetMeshRootScale(Engine::Vector3 scale);
  bool LevelStarted() const;

  CharacterState _currentCharacterState = CharacterState::Default;
  std::array<Engine::Collider*, kProbedColliderCount> _probedColliders{};
  Engine::Vector3 _moveInputVector;
  Engine::Vector3 _lookInputVector;
  bool _jumpRequested = false;
  bool _jumpConsumed = false;
  bool _jumpedThisFrame = false;
  float _timeSinceJumpRequested = Engine::Math::Infinity;
  float _timeSinceLastAbleToJump = 0.0f;
  Engine::Vector3 _internalVelocityAdd;
  bool _shouldBeCrouching = false;
  bool _isCrouching = false;
  // Eases toward NormalGravity in the air and is never reset.
  Engine::Vector3 _gravity;
};

}  // namespace Mossbank::Galeway
