#pragma once
// Makes the collider on the same object a rigid body: simulated, or kinematic when isKinematic.

#include "platform/core/component.h"
#include "platform/core/fields.h"
#include "platform/math/vector3.h"

namespace Engine {

class Collider;

enum class ForceKind { Force = 0, Impulse = 1, VelocityChange = 2, Acceleration = 3 };

class RigidBody final : public Behaviour {
  ENGINE_OBJECT(RigidBody, "Engine.RigidBody", Behaviour)
 public:
  bool isKinematic = false;
  float mass = 1.0f;
  float drag = 0.0f;
  float angularDrag = 0.05f;

  static void DeclareFields(Fields<RigidBody>& f) {
    f.Add("isKinematic", &RigidBody::isKinematic);
    f.Add("mass", &RigidBody::mass);
    f.Add("drag", &RigidBody::drag);
    f.Add("angularDrag", &RigidBody::angularDrag);
  }

  void SetKinematic(bool kinematic);
  bool IsKinematic() const { return isKinematic; }
  Vector3 Velocity() const;
  void SetVelocity(Vector3 velocity);
  Vector3 AngularVelocity() const;
  void SetAngularVelocity(Vector3 velocity);
  void AddForce(Vector3 force, ForceKind mode = ForceKind::Force);
  void AddForceAtPosition(Vector3 force, Vector3 position, ForceKind mode = ForceKind::Impulse);
  void Sleep();
  void WakeUp();
  bool IsSleeping() const;
  Collider* GetCollider() const;

  void OnEnabled() override;

  // Pushes mass, damping and body type to the collider's body.
  void Apply() const;
};

}  // namespace Engine
