#pragma once
// A self-contained runner on a capsule character controller instead of the kinematic motor: it
// follows the ground under it (probed by a ray along its gravity), turns by its authored inputs,
// accelerates while told to, hops and falls along its fall curve off the ground, and boosts on a
// landing after more than a second of air onto ground that falls away ahead.

#include <array>
#include <string>

#include "kit/core/time/time_wrapper_controller.h"
#include "platform/animation/animation_player.h"
#include "platform/character_scene/capsule_character_controller.h"
#include "platform/core/component.h"
#include "platform/core/fields.h"
#include "platform/core/layer_mask.h"
#include "platform/core/ref.h"
#include "platform/core/transform.h"
#include "platform/events/event.h"
#include "platform/math/keyframed_curve.h"
#include "platform/math/vector2.h"
#include "platform/math/vector3.h"
#include "platform/physics_scene/physics_scene.h"
#include "platform/physics_scene/rigid_body.h"
#include "platform/placeholders/feedback_player.h"

namespace Mossbank::Galeway {

class EntityMoveController final : public Engine::Behaviour {
  ENGINE_OBJECT(EntityMoveController, "Mossbank.Galeway.EntityMoveController", Engine::Behaviour)
 public:
  static constexpr int kGroundHitCount = 4;
  static constexpr float kGroundRayLength = 100000.0f;
  static constexpr float kGroundedDistance = 0.4f;
  static constexpr float kBoostDuration = 3.0f;  // seconds at maxBoostSpeed after a boost
  static constexpr float kBoostAirTime = 1.0f;   // a landing needs more air than this to count

  static void DeclareFields(Engine::Fields<EntityMoveController>& f) {
    f.Add("gravity", &EntityMoveController::gravity);
    f.Add("thisTransform", &EntityMoveController::thisTransform);
    f.Add("groundCheckOrigin", &EntityMoveController::groundCheckOrigin);
    f.Add("rb", &EntityMoveController::rb);
    f.Add("cc", &EntityMoveController::cc);
    f.Add("baseSpeed", &EntityMoveController::baseSpeed);
    f.Add("maxSpeed", &EntityMoveController::maxSpeed);
    f.Add("maxBoostSpeed", &EntityMoveController::maxBoostSpeed);
    f.Add("boostSteepnessThreshold", &EntityMoveController::boostSteepnessThreshold);
    f.Add("stickToGround", &EntityMoveController::stickToGround);
    f.Add("desiredSpeed", &EntityMoveController::desiredSpeed);
    f.Add("maxSideSpeed", &EntityMoveController::maxSideSpeed);
    f.Add("sideSpeedLerp", &EntityMoveController::sideSpeedLerp);
    f.Add("currentSideSpeed", &EntityMoveController::currentSideSpeed);
    f.Add("gravityCurve", &EntityMoveController::gravityCurve);
    f.Add("groundCheckMask", &EntityMoveController::groundCheckMask);
    f.Add("skinWidth", &EntityMoveController::skinWidth);
    f.Add("animationPlayer", &EntityMoveController::animationPlayer);
    f.Add("idleAnim", &EntityMoveController::idleAnim);
    f.Add("runAnim", &EntityMoveController::runAnim);
    f.Add("flyAnim", &EntityMoveController::flyAnim);
    f.Add("timeWrapper", &EntityMoveController::timeWrapper);
    f.Add("boostFeedback", &EntityMoveController::boostFeedback);
    f.Add("accelerateInput", &EntityMoveController::accelerateInput);
    f.Add("input", &EntityMoveController::input);
    f.Add("showMovementGizmos", &EntityMoveController::showMovementGizmos);
    f.Add("showForwardGizmos", &EntityMoveController::showForwardGizmos);
    f.Add("showGroundCheckGizmos", &EntityMoveController::showGroundCheckGizmos);
  }

  // Raised on each landing with the air time before it.
  Engine::Event<float> onLanded;

  // --- authored --------------------------------------------------------------------------------------
  // Normalized: the direction of ground probing; as it stands: the scale of snapping and falling.
  Engine::Vector3 gravity{0.0f, -20.0f, 0.0f};
  Engine::Ref<Engine::Transform> thisTransform;
  Engine::Ref<Engine::Transform> groundCheckOrigin;
  Engine::Ref<Engine::RigidBody> rb;  // the racer's body; never moved here
  Engine::Ref<Engine::CapsuleCharacterController> cc;
  float baseSpeed = 30.0f;  // units per second
  float maxSpeed = 80.0f;
  float maxBoostSpeed = 120.0f;
  float boostSteepnessThreshold = 0.15f;
  bool stickToGround = false;  // ground movement even off the ground
  float desiredSpeed = 0.0f;   // current ground speed
  float maxSideSpeed = 5.0f;
  float sideSpeedLerp = 5.0f;
  float currentSideSpeed = 0.0f;
  Engine::KeyframedCurve gravityCurve;  // fall factor over the seconds since take-off
  Engine::LayerMask groundCheckMask = Engine::LayerMask::Everything();
  float skinWidth = 0.05f;
  Engine::Ref<Engine::AnimationPlayer> animationPlayer;
  // States of animationPlayer.
  std::string idleAnim;
  std::string runAnim;
  std::string flyAnim;
  Engine::Ref<Tellwick::Kit::Core::TimeWrapperController> timeWrapper;
  Engine::Ref<Engine::FeedbackPlayer> boostFeedback;  // may be empty
  bool accelerateInput = false;
  Engine::Vector2 input;  // x turns, y pitches in the air
  // Debug drawing switches of an editor; a headless run draws nothing.
  bool showMovementGizmos = false;
  bool showForwardGizmos = false;
  bool showGroundCheckGizmos = false;

  // --- run-time state --------------------------------------------------------------------------------
  Engine::Vector3 velocity;  // displacement of the last step
  float magnitude = 0.0f;
  Engine::Vector3 moveVelocity;  // this step's forward displacement
  Engine::Vector3 upVelocity;    // this step's fall
  float airStartTime = 0.0f;
  float airTime = 0.0f;
  float steepness = 0.0f;  // positive when the ground ahead falls away
  std::array<Engine::PhysicsHit, kGroundHitCount> groundCheckHits{};
  Engine::PhysicsHit closestGroundHit;
  int numGroundHits = 0;
  bool isGrounded = false;
  bool lastGrounded = false;
  Engine::Vector3 lastPosition;
  Engine::Vector3 lastForward;
  float currentSpeedPercentage = 0.0f;
  float boostTime = -100.0f;
  Engine::Vector3 forwardsVector;

  bool IsGrounded() const { return isGrounded; }
  float Magnitude() const { return magnitude; }
  const Engine::PhysicsHit& ClosestGroundHit() const { return closestGroundHit; }
  float CurrentSpeedPercentage() const { return currentSpeedPercentage; }
  float AirTime() const { return airTime; }
  Engine::Transform* ThisTransform() const { return thisTransform.Get(); }

  void Boost();

  void OnCreate() override;
  void OnEnabled() override;
  void OnPhysicsStep() override;

 private:
  void GroundCheck();
  void SnapToGround();
  void Movement();
  void GroundMovement();
  void AirMovement();
  void Animation();
  void PlayAnim(const std::string& state, float speed);
  Engine::Transform* Self() const;
  float DeltaTime() const;
  float Now() const;
};

}  // namespace Mossbank::Galeway
