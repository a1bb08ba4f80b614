/*
 * Turns stored input into the rotation and velocity that the kinematic motor asks for through its
 * callbacks. SetInputs, AddVelocity and GetBoost mostly record requests; UpdateRotation and
 * UpdateVelocity act on them, and AfterCharacterUpdate then publishes speed and air time and
 * re-arms jumping and standing up. Some state crosses between steps: the saved speed feeds the
 * correction made on leaving the ground, and velocity queued by a hit waits for the next velocity
 * update. Callbacks use Motor unchecked, because OnCreate registers this controller through that
 * same reference.
 */
#include "racers/character_motor_controller.h"

#include <cmath>
#include <span>

#include "kit/core/utils/utils.h"
#include "platform/core/scene_object.h"
#include "platform/log/log.h"
#include "platform/math/scalar_math.h"
#include "racers/race_standings.h"

namespace Mossbank::Galeway {
namespace {

using Engine::Quaternion;
using Engine::Vector3;

// The heading may stray this far either side of the world's Y-Z plane.
constexpr float kMaxHeadingAngle = 50.0f;
// Gravity eases in at this rate (per second) once the racer is airborne.
constexpr float kGravityEaseRate = 3.0f;
// Seconds passed to ForceUnground at take-off, so that ground snapping does not hold the racer
// down.
constexpr float kJumpUngroundTime = 0.1f;
constexpr float kCapsuleRadius = 0.5f;
constexpr float kStandingCapsuleHeight = 2.0f;

// Hit classification: how head-on the surface faces the racer, and how much it faces up.
constexpr float kCrashFacing = -0.3f;
// With unit vectors, the crash pair means a normal within about 72 degrees of straight against the
// racer and less than about 12 degrees above the horizontal. The bounce pair is wider, so crashes
// must be tested first.
constexpr float kCrashUpFacing = 0.2f;
constexpr float kBounceFacing = 0.2f;
constexpr float kBounceUpFacing = 0.5f;

bool IsZero(Vector3 v) { return v.SqrMagnitude() == 0.0f; }

// Fraction of the remaining gap to close in one step, independent of step length. At sharpness 15
// a step of 0.02 closes about 26 percent, the same as two steps of 0.01. Zero sharpness closes
// nothing.
float Smoothing(float sharpness, float dt) { return 1.0f - std::exp(-sharpness * dt); }

}  // namespace

// --- lifecycle ------------------------------------------------------------------------------------------

void CharacterMotorController::OnCreate() {
  Behaviour::OnCreate();
  _currentCharacterState = CharacterState::Default;
  if (Motor) Motor->SetController(this);
}

void CharacterMotorController::OnEnabled() {
  Behaviour::OnEnabled();
  // Parking the time at the curve's end means no boost is running after enabling; a boost
  // interrupted by disabling does not resume.
  boostT = BoostEndTime();
}

void CharacterMotorController::OnDestroyed() {
  Behaviour::OnDestroyed();
  // Detaches only while this controller is still the registered one, so a replacement that took
  // over the motor stays connected.
  if (Motor && Motor->Controller() == this) Motor->SetController(nullptr);
}

float CharacterMotorController::BoostEndTime() const {
  return Tellwick::Kit::Core::Utils::GetMaxTime(boostCurve);
}

bool CharacterMotorController::LevelStarted() const {
  // Without standings the level counts as not started, which makes GetBoost do nothing.
  const RaceStandings* standings = RaceStandings::Current();
  return standings && standings->levelStarted;
}

// --- owner calls ----------------------------------------------------------------------------------------

void CharacterMotorController::SetInputs(const PlayerCharacterInputs& inputs) {
  if (!Motor) {
    Inputs = inputs;
    return;
  }
  const Vector3 up = Motor->CharacterUp();
  Vector3 planarDirection =
      Vector3::ProjectOnPlane(inputs.CameraRotation * Vector3::Forward, up).Normalized();
  // Looking straight along the up axis leaves no planar part of the view direction. The camera's
  // own up vector then lies in the plane and supplies the heading.
  if (IsZero(planarDirection)) {
    planarDirection = Vector3::ProjectOnPlane(inputs.CameraRotation * Vector3::Up, up).Normalized();
  }
  const Quaternion planarRotation = Quaternion::LookRotation(planarDirection, up);

  if (_currentCharacterState == CharacterState::Default) {
    _moveInputVector = planarRotation * Vector3(inputs.MoveAxisRight, 0.0f, inputs.MoveAxisForward);
    switch (OrientationMethod) {
      case Galeway::OrientationMethod::TowardsCamera:
        _lookInputVector = planarDirection;
        break;
      case Galeway::OrientationMethod::TowardsMovement:
        _lookInputVector = _moveInputVector.Normalized();
        break;
      case Galeway::OrientationMethod::FromDragInput: {
        // The racer runs along its own facing; the sideways axis only turns it.
        const Engine::Transform* transform = Motor->GetTransform();
        // The wanted facing is relative to the current one: both axes at 1 ask for 45 degrees to
        // the racer's right, and asking again after it has turned keeps it turning.
        _lookInputVector = transform->TransformDirection(
            Vector3(inputs.MoveAxisRight, 0.0f, inputs.MoveAxisForward).Normalized());
        _moveInputVector = transform->TransformDirection(
            Vector3::ClampMagnitude(Vector3(0.0f, 0.0f, inputs.MoveAxisForward), 1.0f));
        break;
      }
    }

    // The request is only stamped here. UpdateVelocity performs the jump, or AfterCharacterUpdate
    // drops the request once it is older than the grace time.
    if (inputs.JumpDown) {
      _timeSinceJumpRequested = 0.0f;
      _jumpRequested = true;
    }
    // Crouching takes effect at once, but release is just noted: standing up needs an overlap
    // test, which AfterCharacterUpdate makes.
    if (inputs.CrouchDown) {
      _shouldBeCrouching = true;
      if (!_isCrouching) {
        _isCrouching = true;
        SetCapsule(CrouchedCapsuleHeight);
        SetMeshRootScale({1.0f, 0.5f, 1.0f});
      }
    } else if (inputs.CrouchUp) {
      _shouldBeCrouching = false;
    }
  }
  Inputs = inputs;
}

void CharacterMotorController::SetInputs(const AICharacterInputs& inputs) {
  // World vectors are taken as given. Inputs stays untouched, and with it the forward axis that
  // isBoost reads.
  _moveInputVector = inputs.MoveVector;
  _lookInputVector = inputs.LookVector;
}

void CharacterMotorController::AddVelocity(Vector3 velocity) {
  // Calls between two velocity updates add up and are spent together.
  if (_currentCharacterState == CharacterState::Default) _internalVelocityAdd += velocity;
}

void CharacterMotorController::GetBoost() {
  // Rewinding the time restarts a running boost rather than stacking a second one.
  if (LevelStarted()) boostT = 0.0f;
}

void CharacterMotorController::TransitionToState(CharacterState state) {
  const CharacterState from = _currentCharacterState;
  // The exit hook runs while the old state is still current, the enter hook after the new one is
  // set. Assigning through CurrentCharacterState skips both hooks.
  OnStateExit(from, state);
  _currentCharacterState = state;
  OnStateEnter(state, from);
}

void CharacterMotorController::SetCapsule(float height) {
  // Half the height as the offset keeps the bottom of the capsule at the same place: 1 for the
  // standing height of 2, 0.5 for a crouched height of 1.
  if (Motor) Motor->SetCapsuleDimensions(kCapsuleRadius, height, height * 0.5f);
}

void CharacterMotorController::SetMeshRootScale(Vector3 scale) {
  if (MeshRoot) MeshRoot->SetLocalScale(scale);
}

// --- motor callbacks ------------------------------------------------------------------------------------

void CharacterMotorController::PostGroundingUpdate(float deltaTime) {
  const bool stable = Motor->GroundingStatus().isStableOnGround;
  const bool wasStable = Motor->LastGroundingStatus().isStableOnGround;
  // Comparing the two reports makes each handler fire on the change alone, not throughout a run or
  // a flight.
  if (stable && !wasStable) {
    OnLanded();
  } else if (!stable && wasStable) {
    OnLeaveStableGround();
  }
}

void CharacterMotorController::OnLanded() {
  Engine::Log::Info("On landed! Air Time:{0}", airTime);
  // The comparison is strict, so exactly 2.5 seconds at the default setting earns nothing. airTime
  // is not cleared here and stays readable until the next take-off.
  if (airTime > requiredAirTime) GetBoost();
}

void CharacterMotorController::OnLeaveStableGround() {
  airTime = 0.0f;
  const Vector3 groundNormal = Motor->GroundingStatus().groundNormal;
  // Leaving while moving into the surface: carry on along it at the last speed instead.
  if (Vector3::Dot(Motor->Velocity().Normalized(), groundNormal.Normalized()) < 0.0f) {
    // Right crossed with the normal points forward along the surface: (1,0,0) and (0,1,0) give
    // (0,0,1), so a saved speed of 10 becomes (0,0,10). UpdateVelocity applies it once.
    velocityFix = Vector3::Cross(Motor->GetTransform()->GetRight(), groundNormal) * magnitude;
  }
}

void CharacterMotorController::UpdateRotation(Quaternion& rotation, float deltaTime) {
  if (_currentCharacterState != CharacterState::Default) return;
  const Vector3 motorUp = Motor->CharacterUp();

  const Vector3 forward = Motor->GetTransform()->GetForward();
  const Vector3 planar = Vector3::ProjectOnPlane(forward, Vector3::Right);
  // The angle runs from the facing back to the plane. Facing 60 degrees to the right measures -60,
  // which gives a turn of -10 and leaves 50. Facing backwards within the plane also counts as
  // straight.
  const float heading = Vector3::SignedAngle(forward, planar, motorUp);
  if (heading > kMaxHeadingAngle) {
    rotation = rotation * Quaternion::AngleAxis(heading - kMaxHeadingAngle, Vector3::Up);
  } else if (heading < -kMaxHeadingAngle) {
    rotation = rotation * Quaternion::AngleAxis(heading + kMaxHeadingAngle, Vector3::Up);
  }

  const Vector3 currentUp = rotation * Vector3::Up;
  const float k = Smoothing(BonusOrientationSharpness, deltaTime);
  Vector3 targetUp;
  switch (BonusOrientationMethod) {
    case Galeway::BonusOrientationMethod::TowardsGroundSlopeAndGravity:
      if (Motor->GroundingStatus().isStableOnGround) {
        targetUp = Vector3::Slerp(motorUp, Motor->GroundingStatus().groundNormal, k);
        break;
      }
      // Without stable ground there is no slope to follow, so this mode behaves like
      // TowardsGravity.
      [[fallthrough]];
    case Galeway::BonusOrientationMethod::TowardsGravity:
      targetUp = Vector3::Slerp(currentUp, -NormalGravity.Normalized(), k);
      break;
    case Galeway::BonusOrientationMethod::None:
      targetUp = Vector3::Slerp(currentUp, Vector3::Up, k);
      break;
  }
  // Applied on the left, this is the shortest world-space turn from the old up to the new one, so
  // it tilts the racer without adding a spin about the up axis.
  rotation = Quaternion::FromToRotation(currentUp, targetUp) * rotation;

  // A zero look vector has no direction to turn toward, so the facing is left alone.
  if (!IsZero(_lookInputVector) && OrientationSharpness > 0.0f) {
    const Vector3 facing = Vector3::Slerp(Motor->CharacterForward(), _lookInputVector,
                                          Smoothing(OrientationSharpness, deltaTime))
                               .Normalized();
    rotation = Quaternion::LookRotation(facing, motorUp);
  }
}

void CharacterMotorController::UpdateVelocity(Vector3& velocity, float deltaTime) {
  if (_currentCharacterState != CharacterState::Default) return;
  const Engine::CharacterGroundingReport& ground = Motor->GroundingStatus();
  const Vector3 up = Motor->CharacterUp();

  if (ground.isStableOnGround) {
    // Speed is measured before the velocity is bent onto the surface, so a change of slope alters
    // direction but costs no speed.
    const float speed = velocity.Magnitude();
    Vector3 normal = ground.groundNormal;
    // With snapping prevented, as at a ledge, the two sides have different normals: moving away
    // from the ground point follows the outer one, moving toward it the inner one.
    if (speed > 0.0f && ground.snappingPrevented) {
      const Vector3 fromGround = Motor->TransientPosition() - ground.groundPoint;
      normal =
          Vector3::Dot(velocity, fromGround) >= 0.0f ? ground.outerGroundNormal : ground.innerGroundNormal;
    }
    velocity = Motor->GetDirectionTangentToSurface(velocity, normal) * speed;

    const Vector3 inputRight = Vector3::Cross(_moveInputVector, up);
    // Bends the input onto the slope while keeping its heading. The length is put back after
    // normalizing, so half input still asks for half speed.
    const Vector3 direction = Vector3::Cross(normal, inputRight).Normalized() * _moveInputVector.Magnitude();

    const float endTime = BoostEndTime();
    // A curve value of 0.5 with a maximum of 10 gives 15. The curve is read before the time
    // advances, so a fresh boost starts at its very first value, and the time moves on just during
    // stable ground steps.
    const float targetSpeed = MaxStableMoveSpeed + MaxStableMoveSpeed * boostCurve.Evaluate(boostT);
    boostT = Engine::Math::Clamp(boostT + deltaTime, 0.0f, endTime);
    isBoost = boostT < endTime && Inputs.MoveAxisForward > 0.0f;

    const Vector3 target = direction * targetSpeed;
    // Full rate along the motion, half across it or toward rest, none straight back.
    const float alignment = Vector3::Dot(velocity.Normalized(), target.Normalized());
    velocity = Vector3::Lerp(velocity, target,
                             Smoothing(StableMovementSharpness * (alignment + 1.0f) * 0.5f, deltaTime));
  } else {
    isBoost = false;
    if (!IsZero(velocityFix)) {
      velocity = velocityFix;
      velocityFix = Vector3::Zero;
    }

    if (!IsZero(_moveInputVector)) {
      Vector3 added = _moveInputVector * AirAccelerationSpeed * deltaTime;
      const Vector3 planar = Vector3::ProjectOnPlane(velocity, up);
      if (planar.Magnitude() < MaxAirMoveSpeed) {
        // Adds no more than what reaches the cap: at 14.9 with 0.3 more straight ahead and a cap
        // of 15, only 0.1 is added.
        added = Vector3::ClampMagnitude(planar + added, MaxAirMoveSpeed) - planar;
      } else if (Vector3::Dot(planar, added) > 0.0f) {
        // Already at or over the cap, input may steer or brake, but its part along the motion is
        // removed so that it cannot add speed.
        added = Vector3::ProjectOnPlane(added, planar.Normalized());
      }
      // No climbing of sloped walls from the air.
      if (ground.foundAnyGround && Vector3::Dot(velocity + added, added) > 0.0f) {
        // The double cross product leaves the horizontal part of the surface normal. Projecting
        // against it removes the push into the slope and keeps the push along it.
        const Vector3 wall = Vector3::Cross(Vector3::Cross(up, ground.groundNormal), up).Normalized();
        added = Vector3::ProjectOnPlane(added, wall);
      }
      velocity += added;
    }

    // From zero, a step of 0.02 closes 6 percent of the gap, so the default -30 starts as -1.8.
    _gravity = Vector3::Lerp(_gravity, NormalGravity, kGravityEaseRate * deltaTime);
    velocity += _gravity * deltaTime;
    // Dividing instead of subtracting means that strong drag or a long step slows the racer
    // without reversing it.
    velocity *= 1.0f / (1.0f + Drag * deltaTime);
  }

  _jumpedThisFrame = false;
  _timeSinceJumpRequested += deltaTime;
  // The second time test still allows a jump shortly after the ground is lost, while _jumpConsumed
  // stops that grace from granting a second one.
  if (_jumpRequested && !_jumpConsumed &&
      (IsGroundUsableForJump() || _timeSinceLastAbleToJump <= JumpPostGroundingGraceTime)) {
    const Vector3 jumpDirection =
        ground.foundAnyGround && !ground.isStableOnGround ? ground.groundNormal : up;
    Motor->ForceUnground(kJumpUngroundTime);
    // Subtracting the current vertical part makes the take-off independent of it: falling at 4
    // with a jump speed of 10 straight up leaves at 10, not 6.
    velocity += jumpDirection * JumpUpSpeed - Vector3::Project(velocity, up);
    velocity += _moveInputVector * JumpScalableForwardSpeed;
    _jumpRequested = false;
    _jumpConsumed = true;
    _jumpedThisFrame = true;
  }

  // Added last, so a queued push escapes this step's smoothing and drag and is not wiped by the
  // jump's replacement of vertical speed.
  if (!IsZero(_internalVelocityAdd)) {
    velocity += _internalVelocityAdd;
    _internalVelocityAdd = Vector3::Zero;
  }
}

bool CharacterMotorController::IsGroundUsableForJump() const {
  const Engine::CharacterGroundingReport& ground = Motor->GroundingStatus();
  return AllowJumpingWhenSliding ? ground.foundAnyGround : ground.isStableOnGround;
}

void CharacterMotorController::AfterCharacterUpdate(float deltaTime) {
  // OnLeaveStableGround relies on this saved speed when it rebuilds the velocity.
  magnitude = Motor->BaseVelocity().Magnitude();
  // This is a ratio, not a value out of 100: 12 with a maximum of 10 gives 1.2.
  currentSpeedPercentage = magnitude / MaxStableMoveSpeed;
  if (!Motor->GroundingStatus().isStableOnGround) airTime += deltaTime;

  if (_currentCharacterState != CharacterState::Default) return;
  // UpdateVelocity has already aged the request, so with zero grace an unused press lasts a single
  // step.
  if (_jumpRequested && _timeSinceJumpRequested > JumpPreGroundingGraceTime) _jumpRequested = false;
  if (IsGroundUsableForJump()) {
    // The grounding report may still show ground in the take-off step; re-arming then would allow
    // another jump at once.
    if (!_jumpedThisFrame) _jumpConsumed = false;
    _timeSinceLastAbleToJump = 0.0f;
  } else {
    _timeSinceLastAbleToJump += deltaTime;
  }

  if (_isCrouching && !_shouldBeCrouching) {
    // The standing capsule has to be in place for the overlap test to measure it. If something
    // blocks it, the crouched size returns and the attempt repeats each step until there is room.
    SetCapsule(kStandingCapsuleHeight);
    const int blocked = Motor->CharacterOverlap(Motor->TransientPosition(), Motor->TransientRotation(),
                                                std::span<Engine::Collider*>(_probedColliders));
    if (blocked > 0) {
      SetCapsule(CrouchedCapsuleHeight);
    } else {
      SetMeshRootScale({1.0f, 1.0f, 1.0f});
      _isCrouching = false;
    }
  }
}

void CharacterMotorController::OnMovementHit(Engine::ColliderHandle colliderHandle, Vector3 hitNormal,
                                             Vector3 hitPoint, Engine::HitStabilityReport& report) {
  const Vector3 forward = Motor->GetTransform()->GetForward();
  const Vector3 gravityDirection = NormalGravity.Normalized();

  const Engine::Collider* collider = Motor->ColliderOf(colliderHandle);
  const Engine::SceneObject* self = GetSceneObject();
  const Engine::SceneObject* other = collider ? collider->GetSceneObject() : nullptr;
  // Objects on the racer's own layer neither crash nor bounce it.
  if (other && self && other->GetLayer() == self->GetLayer()) {
    Engine::Log::Info("Did hit other character. {0} > [{1}:{2}]", self->GetName(), other->GetName(),
                      collider->IsEnabled());
    return;
  }

  const float facing = Vector3::Dot(hitNormal, forward);
  const float upFacing = -Vector3::Dot(hitNormal, gravityDirection);
  // A wall straight ahead gives -1 and 0 and crashes; one brushed side-on gives 0 and 0 and
  // bounces; a 45 degree ramp ahead gives about -0.7 and 0.7 and does neither.
  if (facing < kCrashFacing && upFacing < kCrashUpFacing) {
    Engine::Log::Info("Character crashed.");
    onCrashed.Raise();
  } else if (facing < kBounceFacing && upFacing < kBounceUpFacing) {
    if (_currentCharacterState == CharacterState::Default) _internalVelocityAdd += hitNormal * bounceStrength;
    Engine::Log::Info("Bounce");
  }
}

bool CharacterMotorController::IsColliderValidForCollisions(Engine::ColliderHandle collider) {
  for (const auto& ignored : IgnoredColliders) {
    const Engine::Collider* c = ignored.Get();
    // Cleared entries are skipped, so an ignored collider may be destroyed without emptying the
    // list.
    if (c && c->Handle() == collider) return false;
  }
  return true;
}

}  // namespace Mossbank::Galeway
