/*
 * Declares a runner driven by the physics step: OnPhysicsStep is its repeated entry point, and the
 * private methods for ground, movement, effects and path hand their results on through shared
 * members. The path check works through Probe and leaves a turn in input.x for the movement to
 * use. Authored values are registered by name in DeclareFields, while the run-time block after
 * them is not. That block is public, but the grounded flag is private and has a setter that also
 * drives the animation.
 */
#pragma once
// The self-steering variant of EntityMoveController: it runs at rising speed toward a clear path it
// finds with sphere probes ahead, plays dust and boost effects by its speed, and in the air turns by
// the shared player input. No landing event or landing boost.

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
#include "platform/math/color.h"
#include "platform/math/keyframed_curve.h"
#include "platform/math/vector3.h"
#include "platform/particles/particle_system.h"
#include "platform/physics_scene/physics_scene.h"
#include "platform/physics_scene/rigid_body.h"
#include "platform/placeholders/feedback_player.h"

namespace Mossbank::Galeway {

class EntityAiMoveController final : public Engine::Behaviour {
  ENGINE_OBJECT(EntityAiMoveController, "Mossbank.Galeway.EntityAiMoveController", Engine::Behaviour)
 public:
  static constexpr int kGroundHitCount = 4;
  static constexpr int kVisionCount = 5;
  static constexpr int kProbeHitCount = 4;
  static constexpr float kGroundRayLength = 100000.0f;
  static constexpr float kGroundedDistance = 0.4f;
  static constexpr float kBoostDuration = 3.0f;
  // A probe is blocked by a surface at least this steep (1 - cos of its tilt from up).
  static constexpr float kBlockingSteepness = 0.75f;
  // Degrees either side of straight ahead in which the path check does not turn.
  static constexpr float kNeutralAngle = 5.0f;

  // One probe of the path check.
  struct AiVisionResult {
    Engine::Vector3 origin;
    Engine::Vector3 direction;
    float distance = 0.0f;
    int numHits = 0;
    Engine::PhysicsHit closestHit;
    // Same measure as kBlockingSteepness: 0 on flat ground, 1 on a vertical wall, and 0.75 at a
    // tilt of about 75.5 degrees, since 1 - 0.25 = 0.75.
    float steepness = 0.0f;
  };

  // Unlike in EntityMoveController, input is left out, because the path check writes it. A new
  // authored member needs a line here as well as its declaration.
  static void DeclareFields(Engine::Fields<EntityAiMoveController>& f) {
    f.Add("gravity", &EntityAiMoveController::gravity);
    f.Add("thisTransform", &EntityAiMoveController::thisTransform);
    f.Add("groundCheckOrigin", &EntityAiMoveController::groundCheckOrigin);
    f.Add("rb", &EntityAiMoveController::rb);
    f.Add("cc", &EntityAiMoveController::cc);
    f.Add("baseSpeed", &EntityAiMoveController::baseSpeed);
    f.Add("maxSpeed", &EntityAiMoveController::maxSpeed);
    f.Add("maxBoostSpeed", &EntityAiMoveController::maxBoostSpeed);
    f.Add("stickToGround", &EntityAiMoveController::stickToGround);
    f.Add("desiredSpeed", &EntityAiMoveController::desiredSpeed);
    f.Add("maxSideSpeed", &EntityAiMoveController::maxSideSpeed);
    f.Add("sideSpeedLerp", &EntityAiMoveController::sideSpeedLerp);
    f.Add("currentSideSpeed", &EntityAiMoveController::currentSideSpeed);
    f.Add("gravityCurve", &EntityAiMoveController::gravityCurve);
    f.Add("groundCheckMask", &EntityAiMoveController::groundCheckMask);
    f.Add("skinWidth", &EntityAiMoveController::skinWidth);
    f.Add("animationPlayer", &EntityAiMoveController::animationPlayer);
    f.Add("runAnim", &EntityAiMoveController::runAnim);
    f.Add("flyAnim", &EntityAiMoveController::flyAnim);
    f.Add("timeWrapper", &EntityAiMoveController::timeWrapper);
    f.Add("boostFeedback", &EntityAiMoveController::boostFeedback);
    f.Add("groundParticles1", &EntityAiMoveController::groundParticles1);
    f.Add("groundParticles2", &EntityAiMoveController::groundParticles2);
    f.Add("groundParticles3", &EntityAiMoveController::groundParticles3);
    f.Add("boostParticlesRing", &EntityAiMoveController::boostParticlesRing);
    f.Add("boostParticlesGround", &EntityAiMoveController::boostParticlesGround);
    f.Add("lookAheadMultiplier", &EntityAiMoveController::lookAheadMultiplier);
    f.Add("checkRadius", &EntityAiMoveController::checkRadius);
    f.Add("spread", &EntityAiMoveController::spread);
    f.Add("maxTurningSpeed", &EntityAiMoveController::maxTurningSpeed);
    f.Add("clearColor", &EntityAiMoveController::clearColor);
    f.Add("blockedColor", &EntityAiMoveController::blockedColor);
    f.Add("showMovementGizmos", &EntityAiMoveController::showMovementGizmos);
    f.Add("showForwardGizmos", &EntityAiMoveController::showForwardGizmos);
    f.Add("showGroundCheckGizmos", &EntityAiMoveController::showGroundCheckGizmos);
  }

  // --- authored --------------------------------------------------------------------------------------
  Engine::Vector3 gravity{0.0f, -20.0f, 0.0f};
  Engine::Ref<Engine::Transform> thisTransform;
  Engine::Ref<Engine::Transform> groundCheckOrigin;
  Engine::Ref<Engine::RigidBody> rb;
  Engine::Ref<Engine::CapsuleCharacterController> cc;
  float baseSpeed = 30.0f;
  float maxSpeed = 80.0f;
  // Above maxSpeed by default, so a boost exceeds the normal top speed by half: 120 against 80.
  float maxBoostSpeed = 120.0f;
  bool stickToGround = false;
  float desiredSpeed = 0.0f;
  float maxSideSpeed = 5.0f;
  float sideSpeedLerp = 5.0f;
  float currentSideSpeed = 0.0f;
  Engine::KeyframedCurve gravityCurve;
  Engine::LayerMask groundCheckMask = Engine::LayerMask::Everything();
  float skinWidth = 0.05f;
  Engine::Ref<Engine::AnimationPlayer> animationPlayer;
  // A state name matched as text, so renaming the state in the player needs the same change here.
  std::string runAnim;
  std::string flyAnim;
  Engine::Ref<Tellwick::Kit::Core::TimeWrapperController> timeWrapper;
  Engine::Ref<Engine::FeedbackPlayer> boostFeedback;
  Engine::Ref<Engine::ParticleSystem> groundParticles1;
  Engine::Ref<Engine::ParticleSystem> groundParticles2;
  Engine::Ref<Engine::ParticleSystem> groundParticles3;
  Engine::Ref<Engine::ParticleSystem> boostParticlesRing;
  Engine::Ref<Engine::ParticleSystem> boostParticlesGround;
  float lookAheadMultiplier = 1.0f;
  // Radius of the probe spheres. A larger one keeps more clearance but closes narrow gaps: at 1, a
  // gap must be over 2 units wide.
  float checkRadius = 1.0f;
  float spread = 0.5f;
  // At the default a right-angle turn takes at least 90 / 20 = 4.5 seconds, so obstacles must be
  // noticed well ahead.
  float maxTurningSpeed = 20.0f;  // degrees per second at full input
  // Debug drawing of an editor; a headless run draws nothing.
  Engine::Color clearColor{0.0f, 1.0f, 0.0f, 1.0f};
  Engine::Color blockedColor{1.0f, 0.0f, 0.0f, 1.0f};
  bool showMovementGizmos = false;
  bool showForwardGizmos = false;
  bool showGroundCheckGizmos = false;

  // --- run-time state --------------------------------------------------------------------------------
  Engine::Vector3 velocity;
  float magnitude = 0.0f;
  Engine::Vector3 moveVelocity;
  Engine::Vector3 upVelocity;
  float airStartTime = 0.0f;
  float airTime = 0.0f;
  // Fixed storage for the ground ray; entries from numGroundHits on do not belong to the latest
  // check.
  std::array<Engine::PhysicsHit, kGroundHitCount> groundCheckHits{};
  Engine::PhysicsHit closestGroundHit;
  int numGroundHits = 0;
  bool lastGrounded = false;
  Engine::Vector3 lastPosition;
  Engine::Vector3 lastForward;
  float currentSpeedPercentage = 0.0f;
  // Starts far in the past so that no boost is running at first: with the clock at 0, a boost from
  // -100 would have ended at -97.
  float boostTime = -100.0f;
  Engine::Vector3 forwardsVector;
  Engine::Vector3 input;  // x: turn, set by the path check
  float aiVisionDistance = 0.0f;
  // How many entries of aiVisionResults count. The array keeps its full size of five, so loops
  // must stop here and not at size().
  int numAiVisionResults = 0;
  std::array<AiVisionResult, kVisionCount> aiVisionResults{};
  Engine::Vector3 targetPos;
  // One buffer shared by the probes, so a hit that must outlast the next probe has to be copied,
  // as into AiVisionResult::closestHit.
  std::array<Engine::PhysicsHit, kProbeHitCount> tempHits{};
  float currentTurningSpeed = 0.0f;
  // Within kNeutralAngle of zero the path check does not turn: 4 or -4 degrees leaves the heading
  // alone, 6 does not.
  float forwardWorldAngle = 0.0f;  // signed degrees from the racer's forward to targetPos

  // Reading has no side effect, but the setter of the same name switches the animation. Writing
  // _isGrounded directly would leave the old clip playing.
  bool IsGrounded() const { return _isGrounded; }
  // Also plays runAnim on the ground and flyAnim in the air.
  void IsGrounded(bool value);
  float Magnitude() const { return magnitude; }
  // Refers to the live member, so a later ground check changes what the caller sees; copy the hit
  // to keep it.
  const Engine::PhysicsHit& ClosestGroundHit() const { return closestGroundHit; }
  float CurrentSpeedPercentage() const { return currentSpeedPercentage; }
  float AirTime() const { return airTime; }
  Engine::Transform* ThisTransform() const { return thisTransform.Get(); }

  void Boost();
  void GetBoost() { Boost(); }

  void OnCreate() override;
  void OnPhysicsStep() override;

 private:
  // Takes the position to test, where EntityMoveController reads it from a transform, so the
  // caller decides which spot is checked.
  void GroundCheck(Engine::Vector3 position);
  void Movement();
  void GroundMovement();
  void AirMovement();
  void Effects();
  void PathCheck();
  // Writes the details into result, so the caller picks the slot to fill, such as an entry of
  // aiVisionResults.
  bool Probe(AiVisionResult& result, Engine::Vector3 origin, Engine::Vector3 direction);
  void PlayAnim(const std::string& state, float speed);
  Engine::Transform* Self() const;
  Engine::Vector3 GroundCheckPosition() const;
  float DeltaTime() const;
  // Time stamps such as boostTime and airStartTime must be set and compared through this one
  // clock, or the durations between them mean nothing.
  float Now() const;

  bool _isGrounded = false;
};

}  // namespace Mossbank::Galeway
