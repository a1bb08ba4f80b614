/*
 * Moves the racer once per physics step, then derives speed, landing and animation from where it
 * ended up. Movement picks the ground or air path by the isGrounded left from the step before;
 * both paths finish with GroundCheck, which renews it along with the closest hit. GroundMovement
 * steers along forwardsVector from that check, while AirMovement replaces it with the racer's
 * facing. desiredSpeed links the two, since the air path flies on with the last ground speed.
 */
#include "racers/entity_move_controller.h"

#include <span>

#include "platform/core/scene_object.h"
#include "platform/core/time.h"
#include "platform/log/log.h"
#include "platform/math/quaternion.h"
#include "platform/math/scalar_math.h"
#include "racers/mover_rules.h"
#include "racers/race_standings.h"

namespace Mossbank::Galeway {

using Engine::Quaternion;
using Engine::Vector3;

namespace {

// Below this a step's displacement counts as standing still.
constexpr float kStillDistance = 0.01f;
// Coasting from 80 down to a baseSpeed of 30 takes 50 / 20 = 2.5 seconds, and the clamp stops it
// there.
constexpr float kCoastRate = -20.0f;

}  // namespace

Engine::Transform* EntityMoveController::Self() const {
  return thisTransform ? thisTransform.Get() : GetTransform();
}

float EntityMoveController::DeltaTime() const {
  return timeWrapper ? timeWrapper->deltaTime() : Engine::Time::DeltaTime();
}

float EntityMoveController::Now() const {
  return timeWrapper ? timeWrapper->time() : Engine::Time::GameTime();
}

void EntityMoveController::PlayAnim(const std::string& state, float speed) {
  if (!animationPlayer || state.empty()) return;
  // Set before the check below, so a new speed also reaches a state that is already playing.
  animationPlayer->SetStateSpeed(state, speed);
  // Playing the clip that already plays would restart it every step.
  if (animationPlayer->CurrentState() != state) animationPlayer->Play(state);
}

void EntityMoveController::OnCreate() {
  Behaviour::OnCreate();
  PlayAnim(idleAnim, kMoverAnimSpeed);
  if (boostFeedback) boostFeedback->Initialize(GetSceneObject());
}

void EntityMoveController::OnEnabled() {
  Behaviour::OnEnabled();
  boostTime = -100.0f;
  airTime = 0.0f;
  GroundCheck();
  SnapToGround();
  // Both flags are set whatever the check found, so enabling the racer raises no landing event.
  isGrounded = lastGrounded = true;
  // Taken after the snap, so that the snap does not count as movement in the first step.
  lastPosition = Self()->GetPosition();
  magnitude = 0.0f;
}

void EntityMoveController::GroundCheck() {
  const Engine::Transform* from = groundCheckOrigin ? groundCheckOrigin.Get() : Self();
  // The start is lifted by skinWidth so the ray does not begin on the surface; the grounded test
  // takes it off again. With 0.05, a hit at 0.44 is grounded and one at 0.46 is not.
  const Vector3 origin = from->GetPosition() + from->GetUp() * skinWidth;
  const Vector3 down = gravity.Normalized();
  numGroundHits = Engine::Physics::RaycastNonAlloc(origin, down, groundCheckHits, kGroundRayLength,
                                                   groundCheckMask, Engine::TriggerQuery::Ignore);
  if (numGroundHits == 0) {
    isGrounded = false;
    return;
  }
  closestGroundHit = groundCheckHits[0];
  for (int i = 1; i < numGroundHits; ++i) {
    if (groundCheckHits[i].distance < closestGroundHit.distance) closestGroundHit = groundCheckHits[i];
  }
  isGrounded = closestGroundHit.distance - skinWidth < kGroundedDistance;
  if (isGrounded) {
    forwardsVector = Vector3::Cross(Self()->GetRight(), closestGroundHit.normal);
    // The sine of the downhill angle: the default threshold of 0.15 is a slope of about 8.6
    // degrees.
    steepness = Vector3::Dot(down, forwardsVector.Normalized());
  }
}

void EntityMoveController::SnapToGround() {
  if (cc) cc->Move(gravity * (closestGroundHit.distance + skinWidth));
}

void EntityMoveController::OnPhysicsStep() {
  Behaviour::OnPhysicsStep();
  const float dt = DeltaTime();
  Movement();

  Engine::Transform* self = Self();
  const Vector3 position = self->GetPosition();
  velocity = position - lastPosition;
  magnitude = velocity.Magnitude();
  if (magnitude < kStillDistance) {
    velocity = Vector3::Zero;
    magnitude = 0.0f;
  }
  lastPosition = position;
  lastForward = self->GetForward();
  // At 80 units per second and a step of 0.02 this is 1.6 / 1.6 = 1. A boost at 120 gives 1.5, and
  // moving backwards gives a negative share.
  currentSpeedPercentage = dt > 0.0f && maxSpeed != 0.0f ? Vector3::Dot(lastForward, velocity.Normalized()) *
                                                               magnitude / (maxSpeed * dt)
                                                         : 0.0f;

  // Movement set lastGrounded to the mode this step ran in, and its ground check then renewed
  // isGrounded, so an air step that ends on ground shows up here once.
  if (isGrounded && !lastGrounded) {
    onLanded.Raise(airTime);
    if (airTime > kBoostAirTime) {
      Engine::Log::Info("Landed [Steepness:{0}]", steepness);
      if (steepness > boostSteepnessThreshold) Boost();
    }
  }
  if (!isGrounded) {
    if (lastGrounded) {
      airStartTime = Now();
      // Cleared at take-off, not on landing, so the landing branch above can still read the whole
      // flight.
      airTime = 0.0f;
    }
    airTime += dt;
  }
  Animation();
}

void EntityMoveController::Movement() {
  if (isGrounded || stickToGround) {
    GroundMovement();
    lastGrounded = true;
    return;
  }
  // The hop that lifts the racer off the lip it leaves.
  if (lastGrounded && cc) cc->Move(Vector3::Up);
  AirMovement();
  lastGrounded = false;
}

void EntityMoveController::GroundMovement() {
  const float dt = DeltaTime();
  Engine::Transform* self = Self();
  Quaternion rotation = self->GetRotation();
  if (forwardsVector.SqrMagnitude() > 0.0f) {
    rotation = Quaternion::Lerp(rotation, Quaternion::LookRotation(forwardsVector, closestGroundHit.normal),
                                kMoverAlignRate * dt);
  }
  const float turn = SmoothedRate(currentSideSpeed, input.x, sideSpeedLerp, dt);
  self->SetRotation(TurnOnGround(rotation, turn * dt));

  float speed = 0.0f;
  const RaceStandings* standings = RaceStandings::Current();
  if (standings && standings->isPlaying) {
    // Outside a race speed stays 0, so the clamp lifts the first racing step to at least
    // baseSpeed. After a boost the same clamp drops 120 to 80 in one step.
    speed =
        Now() < boostTime + kBoostDuration
            ? maxBoostSpeed
            : Engine::Math::Clamp(desiredSpeed + dt * (accelerateInput ? kMoverAccelerateRate : kCoastRate),
                                  baseSpeed, maxSpeed);
  }
  desiredSpeed = speed;

  moveVelocity = forwardsVector * speed * dt;
  if (cc) cc->Move(moveVelocity);
  // Checked after the move and snapped only if still grounded, so a racer that runs over an edge
  // is not pulled down.
  GroundCheck();
  if (isGrounded) SnapToGround();
}

void EntityMoveController::AirMovement() {
  const float dt = DeltaTime();
  Engine::Transform* self = Self();
  const float pitch = SmoothedRate(currentSideSpeed, input.y, sideSpeedLerp, dt);
  const float turn = SmoothedRate(currentSideSpeed, input.x, sideSpeedLerp, dt);
  self->SetRotation(TurnInAir(self->GetRotation(), -pitch * dt, turn * dt));
  forwardsVector = self->GetForward();
  moveVelocity = forwardsVector * desiredSpeed * dt;
  // The curve scales a fall speed and nothing accumulates: at a factor of 1, a step of 0.02 falls
  // 20 * 0.02 = 0.4 units.
  upVelocity = gravity * gravityCurve.Evaluate(Now() - airStartTime) * dt;
  if (cc) cc->Move(moveVelocity + upVelocity);
  GroundCheck();
}

void EntityMoveController::Animation() {
  if (!isGrounded) {
    PlayAnim(flyAnim, 1.0f);
  } else if (moveVelocity != Vector3::Zero) {
    PlayAnim(runAnim, kMoverAnimSpeed);
  } else {
    PlayAnim(idleAnim, kMoverAnimSpeed);
  }
}

void EntityMoveController::Boost() {
  boostTime = Now();
  // Needed for a boost in the air, where AirMovement reads desiredSpeed and does not look at
  // boostTime.
  desiredSpeed = maxBoostSpeed;
  if (boostFeedback) boostFeedback->Play();
}

}  // namespace Mossbank::Galeway
