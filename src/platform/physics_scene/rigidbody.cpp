/*
 * Forwards the component's settings, velocities and forces to the physics world body behind the
 * Collider on the same object. Each world operation looks the body up again through BodyOf, so
 * without a collider, or with a null handle, setters leave the world alone and getters return zero
 * or false. Mass and damping reach the body through Apply, which runs on enable and after a change
 * in SetKinematic; writing those fields directly needs another Apply.
 */
#include "platform/physics_scene/rigidbody.h"

#include "platform/core/game_object.h"
#include "platform/physics_scene/collider.h"
#include "platform/physics_scene/physics_scene.h"

namespace Engine {
namespace {
ColliderHandle BodyOf(const Rigidbody& body) {
  Collider* collider = body.GetCollider();
  return collider ? collider->Handle() : ColliderHandle{};
}
}  // namespace

Collider* Rigidbody::GetCollider() const { return GetComponent<Collider>(); }

void Rigidbody::OnEnable() {
  Behaviour::OnEnable();
  Apply();
}

void Rigidbody::Apply() const {
  ColliderHandle handle = BodyOf(*this);
  if (handle.IsNull()) return;
  auto& world = PhysicsScene::Get().World();
  world.SetBodyType(handle, isKinematic ? BodyType::Kinematic : BodyType::Simulated);
  world.SetMass(handle, mass);
  world.SetDamping(handle, drag, angularDrag);
}

void Rigidbody::SetKinematic(bool kinematic) {
  // An unchanged value skips the refresh. A changed one is stored even when there is no collider,
  // so a later Apply can still use it.
  if (isKinematic == kinematic) return;
  isKinematic = kinematic;
  if (Collider* collider = GetCollider()) {
    // A body that starts simulating starts from where its object is now.
    PhysicsScene::Get().Refresh(*collider);
  }
  Apply();
}

Vector3 Rigidbody::Velocity() const {
  ColliderHandle h = BodyOf(*this);
  return h.IsNull() ? Vector3{} : PhysicsScene::Get().World().GetLinearVelocity(h);
}

void Rigidbody::SetVelocity(Vector3 velocity) {
  ColliderHandle h = BodyOf(*this);
  if (!h.IsNull()) PhysicsScene::Get().World().SetLinearVelocity(h, velocity);
}

Vector3 Rigidbody::AngularVelocity() const {
  ColliderHandle h = BodyOf(*this);
  return h.IsNull() ? Vector3{} : PhysicsScene::Get().World().GetAngularVelocity(h);
}

void Rigidbody::SetAngularVelocity(Vector3 velocity) {
  ColliderHandle h = BodyOf(*this);
  if (!h.IsNull()) PhysicsScene::Get().World().SetAngularVelocity(h, velocity);
}

void Rigidbody::AddForce(Vector3 force, ForceMode mode) {
  ColliderHandle h = BodyOf(*this);
  if (h.IsNull() || isKinematic) return;
  auto& world = PhysicsScene::Get().World();
  switch (mode) {
    case ForceMode::Force: world.AddForce(h, force); break;
    // The world takes forces, so an acceleration is scaled by mass: 3 on a mass of 2 becomes a
    // force of 6.
    case ForceMode::Acceleration: world.AddForce(h, force * mass); break;
    case ForceMode::Impulse: world.AddImpulse(h, force); break;
    case ForceMode::VelocityChange: world.AddImpulse(h, force * mass); break;
  }
  world.WakeUp(h);
}

void Rigidbody::AddForceAtPosition(Vector3 force, Vector3 position, ForceMode mode) {
  ColliderHandle h = BodyOf(*this);
  if (h.IsNull() || isKinematic) return;
  auto& world = PhysicsScene::Get().World();
  // The world call takes an impulse, so continuous modes are first multiplied by the length of one
  // fixed step. An acceleration of 10 on a mass of 2 with a step of 0.02 gives 10 * 0.02 * 2 =
  // 0.4.
  Vector3 impulse = force;
  if (mode == ForceMode::Force || mode == ForceMode::Acceleration) impulse = force * Time::FixedDeltaTime();
  if (mode == ForceMode::Acceleration || mode == ForceMode::VelocityChange) impulse = impulse * mass;
  world.AddImpulseAtPoint(h, impulse, position);
  world.WakeUp(h);
}

void Rigidbody::Sleep() {
  ColliderHandle h = BodyOf(*this);
  if (!h.IsNull()) PhysicsScene::Get().World().Sleep(h);
}

void Rigidbody::WakeUp() {
  ColliderHandle h = BodyOf(*this);
  if (!h.IsNull()) PhysicsScene::Get().World().WakeUp(h);
}

bool Rigidbody::IsSleeping() const {
  ColliderHandle h = BodyOf(*this);
  return !h.IsNull() && PhysicsScene::Get().World().IsSleeping(h);
}

}  // namespace Engine
