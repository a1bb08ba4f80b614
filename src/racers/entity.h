#pragma once
// The racer component at the root of every racer, the player's and the AI's: it ties the motor
// controller, the ragdoll, the camera anchor and the crown mount together, and turns a crash into
// the ragdoll and a failure report. The standings and the finish know racers by this component.
//
// Only declarations of the collaborators here, so the standings can name racers without pulling in
// the racer's movement code.

#include "platform/core/component.h"
#include "platform/core/fields.h"
#include "platform/core/ref.h"

namespace Engine {
class SceneObject;
class RigidBody;
class Transform;
}  // namespace Engine

namespace Mossbank::Kit::Core {
class RagdollController;
}  // namespace Mossbank::Kit::Core

namespace Mossbank::Galeway {

class CharacterMotorController;

class Entity : public Engine::Behaviour {
  ENGINE_OBJECT(Entity, "Mossbank.Galeway.Entity", Engine::Behaviour)
 public:
  static void DeclareFields(Engine::Fields<Entity>& f);

  Engine::Ref<Engine::RigidBody> rb;  // read by the camera anchor; nothing moves it
  Engine::Ref<CharacterMotorController> cc;
  // What the cameras follow and look at; it carries a FollowTarget.
  Engine::Ref<Engine::Transform> followTarget;
  Engine::Ref<Kit::Core::RagdollController> ragdollController;
  // The racer's animation event relay.
  Engine::Ref<Engine::Behaviour> animationEvents;
  // Where the leader's crown hangs.
  Engine::Ref<Engine::Transform> crownMount;
  // Sound played where the racer crashes; may be empty.
  Engine::Ref<Engine::SceneObject> smashSoundTemplate;
  bool GliderOpen = false;

  void OnBeforeFirstFrame() override;

  // The controller's crash: ragdoll on, failure reported, smash sound. A racer crashes once.
  void OnCrashed();
  // Motor, its capsule and the controller are on exactly while the ragdoll is off.
  void OnRagdollChanged(bool value);
};

}  // namespace Mossbank::Galeway
