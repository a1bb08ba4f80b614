#pragma once
// Joints between this object's body and a connected body (a ragdoll's limbs).

#include "platform/core/component.h"
#include "platform/core/fields.h"
#include "platform/math/vector3.h"
#include "platform/physics/physics_types.h"

namespace Engine {

class RigidBody;

// A ball joint with swing and twist limits. The anchor and axes are in this object's local space;
// the twist axis is `axis`, the first swing axis `swingAxis`.
class ConeTwistJoint final : public Behaviour {
  ENGINE_OBJECT(ConeTwistJoint, "Engine.ConeTwistJoint", Behaviour)
 public:
  Ref<RigidBody> connectedBody;
  Vector3 anchor;
  Vector3 axis{1.0f, 0.0f, 0.0f};
  Vector3 swingAxis{0.0f, 0.0f, 1.0f};
  float swingLimit1 = 40.0f;
  float swingLimit2 = 40.0f;
  float twistLimit = 20.0f;

  static void DeclareFields(Fields<ConeTwistJoint>& f) {
    f.Add("connectedBody", &ConeTwistJoint::connectedBody);
    f.Add("anchor", &ConeTwistJoint::anchor);
    f.Add("axis", &ConeTwistJoint::axis);
    f.Add("swingAxis", &ConeTwistJoint::swingAxis);
    f.Add("swingLimit1", &ConeTwistJoint::swingLimit1);
    f.Add("swingLimit2", &ConeTwistJoint::swingLimit2);
    f.Add("twistLimit", &ConeTwistJoint::twistLimit);
  }

  JointHandle Handle() const { return _joint; }
  // Creates the joint from the bodies' current poses (again, if it existed).
  bool Connect();

  void OnEnabled() override;
  void OnDisabled() override;
  void OnDestroyed() override;

 private:
  JointHandle _joint;
};

}  // namespace Engine
