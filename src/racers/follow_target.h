#pragma once
// The anchor the cameras follow: authored inside the racer, it detaches before the first frame and
// then copies the racer's motor pose each physics step, in world space.

#include "platform/core/component.h"
#include "platform/core/fields.h"
#include "platform/core/ref.h"
#include "platform/core/transform.h"
#include "platform/physics_scene/rigid_body.h"
#include "racers/entity.h"

namespace Mossbank::Galeway {

class FollowTarget final : public Engine::Behaviour {
  ENGINE_OBJECT(FollowTarget, "Mossbank.Galeway.FollowTarget", Engine::Behaviour)
 public:
  static void DeclareFields(Engine::Fields<FollowTarget>& f) { f.Add("entity", &FollowTarget::entity); }

  Engine::Ref<Entity> entity;
  Engine::Ref<Engine::Transform> thisTransform;  // cached before the first frame
  Engine::Ref<Engine::RigidBody> rb;             // the racer's body, cached before the first frame

  void OnBeforeFirstFrame() override;
  void OnPhysicsStep() override;
  void Follow();
};

}  // namespace Mossbank::Galeway
