/*
 * Forwards body settings, velocities and forces to the world collider on the same object. The
 * component keeps no body handle: each call looks up the collider and takes its handle. Without
 * one, setters do nothing and getters return zero or false, while the fields keep their values for
 * when the collider is created.
 */
#include "platform/physics_scene/rigid_body.h"

#include "platform/core/scene_object.h"
#include "platform/physics_scene/collider.h"
#include "platform/physics_scene/physics_scene.h"

namespace Engine {
namespace {
ColliderHandle BodyOf(const RigidBody& body) {
  Collider* collider = body.GetCollider();
  return collider ? collider->Handle() : ColliderHandle{};
}
}  // namespace

Collider* RigidBody::GetCollider() const { return GetComponent<Collider>(); }

void RigidBody::OnEnabled() {
  Behaviour::OnEnabled();
  Apply();
}

// Pushes the fields into the world. Code that writes mass, drag or isKinematic directly must call
// this for the change to take effect.
void RigidBody::Apply() const {
  ColliderHandle handle = BodyOf(*this);
  if (handle.IsNull()) return;
  auto& world = PhysicsScene::Get().World();
  world.SetBodyType(handle, isKinematic ? BodyType::Kinematic : BodyType::Simulated);
  world.SetMass(handle, mass);
  world.SetDamping(handle, drag, angularDrag);
}

void RigidBody::SetKinematic(bool kinematic) {
  if (isKinematic == kinematic) return;
  isKinematic = kinematic;
  if (Collider* collider = GetCollider()) {
    // A body that starts simulating starts from where its object is now.
    PhysicsScene::Get().Refresh(*collider);
  }
  Apply();
}

Vector3 RigidBody::Velocity() const {
  ColliderHandle h = BodyOf(*this);
  return h.IsNull() ? Vector3{} : PhysicsScene::Get().World().GetLinearVelocity(h);
}

void RigidBody::SetVelocity(Vector3 velocity) {
  ColliderHandle h = BodyOf(*this);
  if (!h.IsNull()) PhysicsScene::Get().World().SetLinearVelocity(h, velocity);
}

Vector3 RigidBody::AngularVelocity() const {
  ColliderHandle h = BodyOf(*this);
  return h.IsNull() ? Vector3{} : PhysicsScene::Get().World().GetAngularVelocity(h);
}

void RigidBody::SetAngularVelocity(Vector3 velocity) {
  ColliderHandle h = BodyOf(*this);
  if (!h.IsNull()) PhysicsScene::Get().World().SetAngularVelocity(h, velocity);
}

// Kinematic bodies ignore forces. The world expects mass-dependent values, so the two
// mass-independent modes multiply by mass first: acceleration 10 on mass 2 becomes force 20.
void RigidBody::AddForce(Vector3 force, ForceKind mode) {
  ColliderHandle h = BodyOf(*this);
  if (h.IsNull() || isKinematic) return;
  auto& world = PhysicsScene::Get().World();
  switch (mode) {
    case ForceKind::Force:
      world.AddForce(h, force);
      break;
    case ForceKind::Acceleration:
      world.AddForce(h, force * mass);
      break;
    case ForceKind::Impulse:
      world.AddImpulse(h, force);
      break;
    case ForceKind::VelocityChange:
      world.AddImpulse(h, force * mass);
      break;
  }
  world.WakeUp(h);
}

void RigidBody::AddForceAtPosition(Vector3 force, Vector3 position, ForceKind mode) {
  ColliderHandle h = BodyOf(*this);
  if (h.IsNull() || isKinematic) return;
  auto& world = PhysicsScene::Get().World();
  Vector3 impulse = force;
  // Only an impulse is applied at a point, so continuous modes are scaled by the fixed step: force
  // 100 over 0.02 s gives impulse 2. Call it once per physics step for a steady force.
  if (mode == ForceKind::Force || mode == ForceKind::Acceleration) impulse = force * Time::FixedDeltaTime();
  if (mode == ForceKind::Acceleration || mode == ForceKind::VelocityChange) impulse = impulse * mass;
  world.AddImpulseAtPoint(h, impulse, position);
  world.WakeUp(h);
}

void RigidBody::Sleep() {
  ColliderHandle h = BodyOf(*this);
  if (!h.IsNull()) PhysicsScene::Get().World().Sleep(h);
}

void RigidBody::WakeUp() {
  ColliderHandle h = BodyOf(*this);
  if (!h.IsNull()) PhysicsScene::Get().World().WakeUp(h);
}

// A body without a world collider counts as not sleeping.
bool RigidBody::IsSleeping() const {
  ColliderHandle h = BodyOf(*this);
  return !h.IsNull() && PhysicsScene::Get().World().IsSleeping(h);
}

}  // namespace Engine
