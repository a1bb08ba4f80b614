/*
 * Drives an AI racer in physics steps: move on the ground or in the air, measure the speed
 * actually achieved, then match the particle effects to it. Each stage leaves state for the next
 * step. GroundCheck sets the flag that picks the movement branch and the hit whose normal shapes
 * the path, and PathCheck, run at the end of ground movement, sets the steering input that the
 * following ground step turns by. Boost opens a time window that ground movement tests.
 */
#include "racers/entity_ai_move_controller.h"

#include "platform/core/scene_object.h"
#include "platform/core/time.h"
#include "platform/math/quaternion.h"
#include "platform/math/scalar_math.h"
#include "racers/mover_rules.h"
#include "shell/game_data.h"

namespace Mossbank::Galeway {

using Engine::Quaternion;
using Engine::Vector3;

namespace {

constexpr float kDustFast = 1.0f;      // above this no dust
constexpr float kDustMedium = 0.5f;    // second dust from here
constexpr float kDustStrong = 0.8f;    // third dust from here
constexpr float kBoostEffects = 1.2f;  // boost effects above this

void PlayEffect(const Engine::Ref<Engine::ParticleSystem>& effect) {
  // Effects are requested again each step, so one already playing must not be restarted.
  if (effect && !effect->IsPlaying()) effect->Play();
}

void StopEffect(const Engine::Ref<Engine::ParticleSystem>& effect) {
  if (effect && effect->IsPlaying()) effect->Stop();
}

void EffectWhile(const Engine::Ref<Engine::ParticleSystem>& effect, bool on) {
  on ? PlayEffect(effect) : StopEffect(effect);
}

}  // namespace

Engine::Transform* EntityAiMoveController::Self() const {
  return thisTransform ? thisTransform.Get() : GetTransform();
}

Vector3 EntityAiMoveController::GroundCheckPosition() const {
  return (groundCheckOrigin ? groundCheckOrigin.Get() : Self())->GetPosition();
}

float EntityAiMoveController::DeltaTime() const {
  // Falls back to engine time just as Now() does, so step lengths and time stamps come from the
  // same clock.
  return timeWrapper ? timeWrapper->deltaTime() : Engine::Time::DeltaTime();
}

float EntityAiMoveController::Now() const {
  return timeWrapper ? timeWrapper->time() : Engine::Time::GameTime();
}

void EntityAiMoveController::PlayAnim(const std::string& state, float speed) {
  if (!animationPlayer || state.empty()) return;
  animationPlayer->SetStateSpeed(state, speed);
  // The state is started only on a change, since IsGrounded calls this after each ground check and
  // would otherwise keep restarting the run cycle.
  if (animationPlayer->CurrentState() != state) animationPlayer->Play(state);
}

void EntityAiMoveController::IsGrounded(bool value) {
  _isGrounded = value;
  if (value) {
    PlayAnim(runAnim, kMoverAnimSpeed);
  } else {
    PlayAnim(flyAnim, 1.0f);
  }
}

void EntityAiMoveController::OnCreate() {
  Behaviour::OnCreate();
  PlayAnim(runAnim, kMoverAnimSpeed);
  if (boostFeedback) boostFeedback->Initialize(GetSceneObject());
  // Places the last boost far in the past; zero would make the opening seconds count as boosted.
  boostTime = -100.0f;
  lastGrounded = true;
  IsGrounded(true);
  aiVisionResults = {};
  targetPos.x = Self()->GetPosition().x;
  // Without this the first step would measure its displacement from the zero position.
  lastPosition = Self()->GetPosition();
}

void EntityAiMoveController::GroundCheck(Vector3 position) {
  const Engine::Transform* from = groundCheckOrigin ? groundCheckOrigin.Get() : Self();
  // The ray starts skinWidth above the feet so that it does not begin inside the surface, and the
  // grounded test below takes that lift off again.
  const Vector3 origin = position + from->GetUp() * skinWidth;
  numGroundHits =
      Engine::Physics::RaycastNonAlloc(origin, gravity.Normalized(), groundCheckHits, kGroundRayLength,
                                       groundCheckMask, Engine::TriggerQuery::Ignore);
  // A miss leaves closestGroundHit as it was, so ground movement under stickToGround goes on using
  // the last known slope.
  if (numGroundHits == 0) {
    IsGrounded(false);
    return;
  }
  closestGroundHit = groundCheckHits[0];
  // Raycast hits come in no guaranteed order, so the nearest has to be searched for.
  for (int i = 1; i < numGroundHits; ++i) {
    if (groundCheckHits[i].distance < closestGroundHit.distance) closestGroundHit = groundCheckHits[i];
  }
  IsGrounded(closestGroundHit.distance - skinWidth < kGroundedDistance);
}

void EntityAiMoveController::OnPhysicsStep() {
  Behaviour::OnPhysicsStep();
  const float dt = DeltaTime();
  Movement();

  Engine::Transform* self = Self();
  const Vector3 position = self->GetPosition();
  // This is distance per step, not per second, hence the dt in the ratio below: with maxSpeed 20
  // and dt 0.02 a full step is 0.4, so 0.48 straight ahead gives 1.2.
  velocity = position - lastPosition;
  magnitude = velocity.Magnitude();
  lastPosition = position;
  lastForward = self->GetForward();
  currentSpeedPercentage = dt > 0.0f && maxSpeed != 0.0f ? Vector3::Dot(lastForward, velocity.Normalized()) *
                                                               magnitude / (maxSpeed * dt)
                                                         : 0.0f;
  if (!_isGrounded) {
    // When the ground check inside GroundMovement loses the ground, lastGrounded is still true.
    // The flight clock therefore starts here, before AirMovement first reads it.
    if (lastGrounded) {
      airStartTime = Now();
      airTime = 0.0f;
    }
    airTime += dt;
  }
  Effects();
}

void EntityAiMoveController::Movement() {
  if (_isGrounded || stickToGround) {
    GroundMovement();
    lastGrounded = true;
    return;
  }
  // A single lift of one unit on the first air step, not scaled by time, takes the racer clear of
  // the ground it is leaving.
  if (lastGrounded && cc) cc->Move(Vector3::Up);
  AirMovement();
  lastGrounded = false;
}

void EntityAiMoveController::GroundMovement() {
  const float dt = DeltaTime();
  Engine::Transform* self = Self();
  forwardsVector = Vector3::Cross(self->GetRight(), closestGroundHit.normal);
  Quaternion rotation = self->GetRotation();
  // A zero vector has no direction to look along, so the rotation is kept.
  if (forwardsVector.SqrMagnitude() > 0.0f) {
    rotation = Quaternion::Lerp(rotation, Quaternion::LookRotation(forwardsVector, closestGroundHit.normal),
                                kMoverAlignRate * dt);
  }
  currentTurningSpeed = input.x * maxTurningSpeed;
  self->SetRotation(TurnOnGround(rotation, currentTurningSpeed * dt));

  // Inside the boost window speed is fixed. Afterwards the clamp brings it back at once: from 30
  // with a maxSpeed of 20, the next step runs at 20.
  const float speed =
      Now() < boostTime + kBoostDuration
          ? maxBoostSpeed
          : Engine::Math::Clamp(desiredSpeed + kMoverAccelerateRate * dt, baseSpeed, maxSpeed);
  desiredSpeed = speed;
  moveVelocity = forwardsVector * speed * dt;

  // Tests the spot this step's move leads to, so the downward pull and the next step's slope
  // belong to where the racer is going.
  GroundCheck(GroundCheckPosition() + moveVelocity);
  Vector3 move = moveVelocity;
  if (_isGrounded) move += gravity * (closestGroundHit.distance + skinWidth);
  if (cc) cc->Move(move);
  // Comes after the move because the probes start from the new position and use this step's
  // moveVelocity.
  PathCheck();
}

void EntityAiMoveController::AirMovement() {
  const float dt = DeltaTime();
  Engine::Transform* self = Self();
  const Vector3 steer = GameData::instance ? GameData::instance->playerInput : Vector3::Zero;
  const float pitch = SmoothedRate(currentSideSpeed, steer.y, sideSpeedLerp, dt);
  const float turn = SmoothedRate(currentSideSpeed, steer.x, sideSpeedLerp, dt);
  self->SetRotation(TurnInAir(self->GetRotation(), -pitch * dt, turn * dt));
  forwardsVector = self->GetForward();
  // desiredSpeed is not changed by air movement, so the racer flies at its take-off speed unless
  // Boost raises it.
  moveVelocity = forwardsVector * desiredSpeed * dt;
  // The fall follows a curve of time in the air rather than an accumulated speed.
  upVelocity = gravity * gravityCurve.Evaluate(Now() - airStartTime) * dt;
  if (cc) cc->Move(moveVelocity + upVelocity);
  GroundCheck(GroundCheckPosition());
}

void EntityAiMoveController::Effects() {
  if (_isGrounded) {
    const bool dust = currentSpeedPercentage <= kDustFast;
    EffectWhile(groundParticles1, dust);
    EffectWhile(groundParticles2, dust && currentSpeedPercentage >= kDustMedium);
    EffectWhile(groundParticles3, dust && currentSpeedPercentage >= kDustStrong);
  } else {
    StopEffect(boostParticlesRing);
    StopEffect(boostParticlesGround);
    StopEffect(groundParticles1);
    StopEffect(groundParticles2);
    StopEffect(groundParticles3);
  }
  const bool boosting = currentSpeedPercentage > kBoostEffects;
  if (_isGrounded) EffectWhile(boostParticlesRing, boosting);
  EffectWhile(boostParticlesGround, boosting && _isGrounded);
}

// Returns true when the way is blocked. Steepness is 0 for level floor, about 0.29 for a 45 degree
// slope and 1 for a vertical wall, so ground touched by the sphere need not count as an obstacle.
bool EntityAiMoveController::Probe(AiVisionResult& result, Vector3 origin, Vector3 direction) {
  result.origin = origin;
  result.direction = direction;
  result.distance = aiVisionDistance;
  result.numHits =
      Engine::Physics::SphereCastNonAlloc(origin, checkRadius, direction, tempHits, aiVisionDistance,
                                          groundCheckMask, Engine::TriggerQuery::Ignore);
  result.closestHit = {};
  result.steepness = 0.0f;
  if (result.numHits == 0) return false;
  result.closestHit = tempHits[0];
  for (int i = 1; i < result.numHits; ++i) {
    if (tempHits[i].distance < result.closestHit.distance) result.closestHit = tempHits[i];
  }
  result.steepness = Vector3::Dot(gravity.Normalized(), result.closestHit.normal) + 1.0f;
  return result.steepness >= kBlockingSteepness;
}

void EntityAiMoveController::PathCheck() {
  const float dt = DeltaTime();
  if (dt <= 0.0f) return;
  Engine::Transform* self = Self();
  // Dividing by dt turns the step into a speed, so the range grows with it: a step of 0.4 at dt
  // 0.02 with a multiplier of 1.5 looks 30 units ahead.
  aiVisionDistance = moveVelocity.Magnitude() * lookAheadMultiplier / dt;
  const Vector3 position = self->GetPosition();
  const Vector3 origin = position + Vector3::Up;

  int chosen = -1;
  numAiVisionResults = 1;
  // The first probe follows world forward, not the racer's facing, so a clear way steers a turned
  // racer back to that direction.
  if (!Probe(aiVisionResults[0], origin, Vector3::Forward)) {
    chosen = 0;
  } else {
    // Beside the obstacle the first probe met, one and two widths to either side.
    const Vector3 anchor = aiVisionResults[0].closestHit.point;
    const Vector3 right = self->GetRight();
    const float w = 2.0f * checkRadius + spread;
    // Near offsets come before wide ones, and left before right. With a radius of 0.5 and a spread
    // of 0.2 they are -1.2, 1.2, -2.4 and 2.4, and the first open way ends the search.
    const float offsets[kVisionCount - 1] = {-w, w, -2.0f * w, 2.0f * w};
    for (int i = 0; i < kVisionCount - 1 && chosen < 0; ++i) {
      const Vector3 direction = (anchor + right * offsets[i] - origin).Normalized();
      AiVisionResult& result = aiVisionResults[numAiVisionResults++];
      if (!Probe(result, origin, direction)) chosen = numAiVisionResults - 1;
    }
    if (chosen < 0) {
      // All blocked: the way that stays open longest.
      chosen = 0;
      for (int i = 1; i < numAiVisionResults; ++i) {
        if (aiVisionResults[i].closestHit.distance > aiVisionResults[chosen].closestHit.distance) chosen = i;
      }
    }
  }
  const AiVisionResult& target = aiVisionResults[chosen];
  targetPos = target.origin + target.direction * target.distance;

  const Vector3 forward = Vector3::ProjectOnPlane(self->GetForward(), Vector3::Up);
  const Vector3 toTarget = Vector3::ProjectOnPlane(targetPos - position, Vector3::Up);
  forwardWorldAngle = Vector3::SignedAngle(forward, toTarget, Vector3::Up);
  // Steering is full left, full right or nothing. The neutral band keeps it from flipping sides
  // when the racer nearly faces its target.
  input.x = forwardWorldAngle > kNeutralAngle ? 1.0f : forwardWorldAngle < -kNeutralAngle ? -1.0f : 0.0f;
}

void EntityAiMoveController::Boost() {
  boostTime = Now();
  // Air movement reads desiredSpeed and not the boost window, so setting it here lets a boost in
  // mid-air take effect.
  desiredSpeed = maxBoostSpeed;
  if (boostFeedback) boostFeedback->Play();
}

}  // namespace Mossbank::Galeway
