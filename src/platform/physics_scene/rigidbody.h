#pragma once
// Makes the collider on the same object a rigid body: simulated, or kinematic when isKinematic.

#include "platform/core/component.h"
#include "platform/math/vector3.h"

namespace Engine {

class Collider;

enum class ForceMode { Force = 0, Impulse = 1, VelocityChange = 2, Acceleration = 3 };

class Rigidbody final : public Behaviour {
  ENGINE_OBJECT(Rigidbody, "Engine.Rigidbody", Behaviour)
 public:
  bool isKinematic = false;
  float mass = 1.0f;
  float drag = 0.0f;
  float angularDrag = 0.05f;

  static void DeclareFields(Fields<Rigidbody>& f) {
    f.Add("isKinematic", &Rigidbody::isKinematic);
    f.Add("mass", &Rigidbody::mass);
    f.Add("drag", &Rigidbody::drag);
    f.Add("angularDrag", &Rigidbody::angularDrag);
  }

  void SetKinematic(bool kinematic);
  bool IsKinematic() const { return isKinematic; }
  Vector3 Velocity() const;
  void SetVelocity(Vector3 velocity);
  Vector3 AngularVelocity() const;
  void SetAngularVelocity(Vector3 velocity);
  void AddForce(Vector3 force, ForceMode mode = ForceMode::Force);
  void AddForceAtPosition(Vector3 force, Vector3 position, ForceMode mode = ForceMode::Impulse);
  void Sleep();
  void WakeUp();
  bool IsSleeping() const;
  Collider* GetCollider() const;

  void OnEnable() override;

  // Pushes mass, damping and body type to the collider's body.
  void Apply() const;
};

}  // namespace Engine
