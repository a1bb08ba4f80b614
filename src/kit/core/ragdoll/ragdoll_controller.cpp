#include "kit/core/ragdoll/ragdoll_controller.h"

#include "kit/core/utils/mossbank/utils.h"
#include "platform/math/random.h"
#include "platform/physics_scene/physics_scene.h"

namespace Mossbank::Kit::Core {
namespace {
// Height of the arc SetRagdollWithTarget throws the root body along.
constexpr float kLaunchHeight = 10.0f;
// Every other body flies a little shorter or longer than the root body, so the limbs spread.
constexpr float kLimbSpeedMin = 0.8f;
constexpr float kLimbSpeedMax = 1.21f;
}  // namespace

Engine::RigidBody* RagdollController::RootBody() const {
  return rigidbodies.empty() ? nullptr : rigidbodies.front().Get();
}

void RagdollController::OnBeforeFirstFrame() {
  Behaviour::OnBeforeFirstFrame();
  if (Engine::RigidBody* root = RootBody()) parent = root->GetTransform()->GetParent();
  IsRagdoll(isRagdoll);
}

void RagdollController::IsRagdoll(bool value) {
  isRagdoll = value;
  SetEnabled(value);

  if (Engine::RigidBody* root = RootBody()) {
    Engine::Transform* rootTransform = root->GetTransform();
    if (value) {
      rootTransform->SetParent(nullptr, true);
    } else {
      // Only a detached root body has a pose the character must take up; one still in place under
      // its parent would drag the character by the body's own offset.
      Engine::Transform* base = baseTransform.Get();
      if (base && rootTransform->GetParent() != parent.Get()) {
        base->SetPosition(rootTransform->GetPosition());
        rootTransform->SetRotation(base->GetRotation());
      }
      rootTransform->SetParent(parent.Get(), true);
    }
  }

  if (Engine::Behaviour* driver = animator.Get()) driver->SetEnabled(!value);
  for (const auto& collider : colliders)
    if (collider) collider->SetEnabled(value);
  for (const auto& body : rigidbodies) {
    if (!body) continue;
    body->SetKinematic(!value);
    if (value) {
      body->WakeUp();
    } else {
      body->Sleep();
    }
  }
  onRagdollChanged.Raise(value);
}

void RagdollController::SetRagdollWithForce(Engine::Vector3 force) {
  IsRagdoll(true);
  if (Engine::RigidBody* root = RootBody()) root->AddForce(force, Engine::ForceKind::Impulse);
}

void RagdollController::SetRagdollWithTarget(Engine::Vector3 target) {
  IsRagdoll(true);
  Engine::RigidBody* root = RootBody();
  if (!root) return;
  const LaunchData launch = Utils::CalculateLaunchData(root->GetTransform()->GetPosition(), target,
                                                       kLaunchHeight, Engine::Physics::Gravity().y);
  root->SetVelocity(launch.initialVelocity);
  for (std::size_t i = 1; i < rigidbodies.size(); ++i) {
    Engine::RigidBody* body = rigidbodies[i].Get();
    if (!body) continue;
    body->mass = 0.0f;
    body->Apply();
    body->SetVelocity(launch.initialVelocity * Engine::Random::Global().Range(kLimbSpeedMin, kLimbSpeedMax));
  }
}

void RagdollController::Setup() {
  colliders.clear();
  joints.clear();
  for (const auto& body : rigidbodies) {
    if (!body) continue;
    if (Engine::Collider* collider = body->GetCollider()) colliders.emplace_back(collider);
    if (auto* joint = body->GetComponent<Engine::ConeTwistJoint>()) joints.emplace_back(joint);
  }
}

}  // namespace Mossbank::Kit::Core
