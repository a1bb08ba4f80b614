/*
 * Builds a cone-twist joint between this object's collider and the connected body's collider, and
 * ties its lifetime to the component. Connect turns the anchor and axes into one world frame, then
 * expresses that frame in each collider's space. Enabling connects; disabling and destroying
 * release the joint and null the handle, so either may follow the other.
 */
#include "platform/physics_scene/joints.h"

#include "platform/core/scene_object.h"
#include "platform/physics_scene/collider.h"
#include "platform/physics_scene/physics_scene.h"
#include "platform/physics_scene/rigid_body.h"

namespace Engine {

bool ConeTwistJoint::Connect() {
  auto& world = PhysicsScene::Get().World();
  if (!_joint.IsNull()) world.DestroyJoint(_joint);
  _joint = {};
  Collider* own = GetComponent<Collider>();
  RigidBody* other = connectedBody.Get();
  Collider* otherCollider = other ? other->GetCollider() : nullptr;
  // Both colliders must already exist in the world. Otherwise the old joint is gone, the handle
  // stays null and a later Connect is needed.
  if (!own || !otherCollider || own->Handle().IsNull() || otherCollider->Handle().IsNull()) return false;

  // Frames: the anchor and axes in each collider's local space, from the current world poses.
  Pose poseA = own->WorldPose();
  Pose poseB = otherCollider->WorldPose();
  Transform* t = GetTransform();
  Vector3 worldAnchor = t->TransformPoint(anchor);
  Vector3 twist = t->TransformDirection(axis).Normalized();
  Vector3 swing = t->TransformDirection(swingAxis).Normalized();
  if (twist.SqrMagnitude() == 0.0f) twist = t->GetRight();
  Vector3 up = Vector3::Cross(swing, twist);
  // Parallel axes give a near-zero cross product, so another perpendicular is tried. With the
  // default axes on an unrotated object, z cross x gives y.
  if (up.SqrMagnitude() < 1e-6f) up = Vector3::Cross(twist, Vector3::Forward);
  // A rotation whose +x is the twist axis and whose +z is the first swing axis.
  Quaternion frame = Quaternion::LookRotation(Vector3::Cross(twist, up.Normalized()), up.Normalized());
  Quaternion invA = Quaternion::Inverse(poseA.rotation);
  Quaternion invB = Quaternion::Inverse(poseB.rotation);

  ConeTwistJointDesc desc;
  desc.bodyA = own->Handle();
  desc.bodyB = otherCollider->Handle();
  // Body A unrotated at (2,0,0) with the anchor at (2,1,0) gets local anchor (0,1,0).
  desc.frameA = {invA * (worldAnchor - poseA.position), invA * frame};
  desc.frameB = {invB * (worldAnchor - poseB.position), invB * frame};
  desc.swingSpan1 = swingLimit1;
  desc.swingSpan2 = swingLimit2;
  desc.twistSpan = twistLimit;
  _joint = world.CreateConeTwistJoint(desc);
  return !_joint.IsNull();
}

void ConeTwistJoint::OnEnabled() {
  Behaviour::OnEnabled();
  Connect();
}

void ConeTwistJoint::OnDisabled() {
  Behaviour::OnDisabled();
  if (!_joint.IsNull()) PhysicsScene::Get().World().DestroyJoint(_joint);
  _joint = {};
}

void ConeTwistJoint::OnDestroyed() {
  Behaviour::OnDestroyed();
  if (!_joint.IsNull()) PhysicsScene::Get().World().DestroyJoint(_joint);
  _joint = {};
}

}  // namespace Engine
