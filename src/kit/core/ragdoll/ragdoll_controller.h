#pragma once
// Switches a character between its animated pose and a physics ragdoll: while the ragdoll is on its
// bodies simulate with their colliders and joints, the root body hangs free of the character, and
// the animation driver rests; switching off brings the character's root to where the ragdoll lies.

#include <vector>

#include "platform/core/component.h"
#include "platform/core/fields.h"
#include "platform/core/ref.h"
#include "platform/core/transform.h"
#include "platform/events/event.h"
#include "platform/math/vector3.h"
#include "platform/physics_scene/collider.h"
#include "platform/physics_scene/joints.h"
#include "platform/physics_scene/rigid_body.h"

namespace Mossbank::Kit::Core {

class RagdollController : public Engine::Behaviour {
  ENGINE_OBJECT(RagdollController, "Mossbank.Kit.Core.RagdollController", Engine::Behaviour)
 public:
  static void DeclareFields(Engine::Fields<RagdollController>& f) {
    f.Add("isRagdoll", &RagdollController::isRagdoll);
    f.Add("baseTransform", &RagdollController::baseTransform);
    f.Add("animator", &RagdollController::animator);
    f.Add("rigidbodies", &RagdollController::rigidbodies);
    f.Add("colliders", &RagdollController::colliders);
    f.Add("joints", &RagdollController::joints);
  }

  // Raised with the new state after every switch.
  Engine::Event<bool> onRagdollChanged;
  // The authored value is applied before the first frame.
  bool isRagdoll = false;
  // The character's root, placed where the root body lies when the ragdoll ends.
  Engine::Ref<Engine::Transform> baseTransform;
  // The animation driver; any behaviour that poses the bones.
  Engine::Ref<Engine::Behaviour> animator;
  // The ragdoll's bodies; the first is the root body.
  std::vector<Engine::Ref<Engine::RigidBody>> rigidbodies;
  std::vector<Engine::Ref<Engine::Collider>> colliders;
  std::vector<Engine::Ref<Engine::ConeTwistJoint>> joints;
  // The root body's parent before the first frame.
  Engine::Ref<Engine::Transform> parent;

  bool IsRagdoll() const { return isRagdoll; }
  // Switches the ragdoll on or off, even to the state it is in.
  void IsRagdoll(bool value);
  // Re-applies the current state.
  void SetRagdoll() { IsRagdoll(isRagdoll); }
  // Ragdoll on, then the force hits the root body as an impulse.
  void SetRagdollWithForce(Engine::Vector3 force);
  // Ragdoll on, and every body thrown so the root body arcs onto target.
  void SetRagdollWithTarget(Engine::Vector3 target);
  // Rebuilds colliders and joints from the components on the bodies.
  void Setup();

  void OnBeforeFirstFrame() override;

  Engine::RigidBody* RootBody() const;
};

}  // namespace Mossbank::Kit::Core
