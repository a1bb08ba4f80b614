/*
 * Drives a character motor in tests and keeps what the motor reported for later assertions. The
 * constructor registers the controller with the motor, which then calls back during each update;
 * grounding is sampled before velocity is worked out, because UpdateVelocity picks the ground or
 * air rule from the motor's current grounding status. Tests steer it through the public fields and
 * optional hooks, then read the recorded lists. The controller keeps a reference to the motor and
 * hands over its own address, so both must stay alive while the motor is updated.
 */
#pragma once
// A small movement-rule set for motor tests: on stable ground the velocity is laid along the ground
// and eased toward a target, in the air gravity pulls. Every callback is recorded.

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "platform/motor/character_motor.h"

namespace Engine::Testing {

struct RecordedHit {
  ColliderHandle collider;
  Vector3 normal;
  Vector3 point;
  bool stable = false;
  int step = 0;
};

struct GroundingSample {
  CharacterGroundingReport last;
  CharacterGroundingReport now;
  Vector3 transientPosition;
};

class RecordingController : public ICharacterController {
 public:
  explicit RecordingController(CharacterMotor& motor) : motor(motor) { motor.SetController(this); }

  CharacterMotor& motor;
  Vector3 targetVelocity;  // world space; laid along stable ground
  Vector3 gravity{0.0f, -30.0f, 0.0f};
  // Used as 1 - exp(-sharpness * dt), which makes the easing independent of the step length: at 15
  // and dt 0.02 about 26% of the remaining gap closes per step.
  float sharpness = 15.0f;    // <= 0: the velocity jumps to the target at once
  bool holdVelocity = false;  // keep whatever velocity is set, on ground and in air
  std::vector<ColliderHandle> ignored;
  std::function<void(Quaternion&)> rotate;            // optional rotation rule
  std::function<void(Vector3&)> afterVelocity;        // runs last in UpdateVelocity
  std::function<void(ColliderHandle)> onMovementHit;  // runs after recording

  // Gates the list of callback names alone; hits, collisions and grounding samples are still
  // stored when it is false.
  bool recordCalls = true;
  std::vector<std::string> calls;
  std::vector<RecordedHit> movementHits;
  std::vector<ColliderHandle> discreteCollisions;
  std::vector<GroundingSample> grounding;  // one per PostGroundingUpdate
  Vector3 forwardInUpdateRotation;
  Vector3 forwardInUpdateVelocity;
  // Goes up at the end of AfterCharacterUpdate, so hits from the first update carry step 0.
  int step = 0;

  void BeforeCharacterUpdate(float) override { Record("BeforeCharacterUpdate"); }
  void OnDiscreteCollisionDetected(ColliderHandle collider) override {
    Record("OnDiscreteCollisionDetected");
    discreteCollisions.push_back(collider);
  }
  void ProcessHitStabilityReport(ColliderHandle, Vector3, Vector3, Vector3, Quaternion,
                                 HitStabilityReport&) override {
    Record("ProcessHitStabilityReport");
  }
  void OnGroundHit(ColliderHandle, Vector3, Vector3, HitStabilityReport&) override { Record("OnGroundHit"); }
  void PostGroundingUpdate(float) override {
    Record("PostGroundingUpdate");
    grounding.push_back({motor.LastGroundingStatus(), motor.GroundingStatus(), motor.TransientPosition()});
  }
  void UpdateRotation(Quaternion& rotation, float) override {
    Record("UpdateRotation");
    // Sampled before the rotation rule runs, so it shows the facing the motor had on entry.
    forwardInUpdateRotation = motor.CharacterForward();
    if (rotate) rotate(rotation);
  }
  void UpdateVelocity(Vector3& velocity, float dt) override {
    Record("UpdateVelocity");
    forwardInUpdateVelocity = motor.CharacterForward();
    if (!holdVelocity) {
      const CharacterGroundingReport& ground = motor.GroundingStatus();
      if (ground.isStableOnGround) {
        const Vector3 n = ground.groundNormal;
        // Redirects the velocity along the slope but keeps its speed, so a change of ground normal
        // alone costs no speed before the easing.
        velocity = motor.GetDirectionTangentToSurface(velocity, n) * velocity.Magnitude();
        const Vector3 target =
            motor.GetDirectionTangentToSurface(targetVelocity, n) * targetVelocity.Magnitude();
        velocity =
            sharpness > 0.0f ? Vector3::Lerp(velocity, target, 1.0f - std::exp(-sharpness * dt)) : target;
      } else {
        velocity += gravity * dt;
      }
    }
    if (afterVelocity) afterVelocity(velocity);
  }
  void OnMovementHit(ColliderHandle collider, Vector3 normal, Vector3 point,
                     HitStabilityReport& report) override {
    Record("OnMovementHit");
    movementHits.push_back({collider, normal, point, report.isStable, step});
    if (onMovementHit) onMovementHit(collider);
  }
  void AfterCharacterUpdate(float) override {
    Record("AfterCharacterUpdate");
    ++step;
  }
  // Leaves no entry in calls, so expected call sequences must not list it.
  bool IsColliderValidForCollisions(ColliderHandle collider) override {
    for (ColliderHandle c : ignored) {
      if (c == collider) return false;
    }
    return true;
  }

 private:
  void Record(const char* name) {
    if (recordCalls) calls.emplace_back(name);
  }
};

}  // namespace Engine::Testing
