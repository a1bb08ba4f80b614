// Joints between two bodies: cone-twist and limited hinge.

#include "platform/log/log.h"
#include "platform/math/scalar_math.h"
#include "platform/physics/physics_world_impl.h"

namespace Engine {

namespace {

// Takes ownership of the constraint and stores it in a freed slot if there is one, else in a new
// one. SyncJoints comes last because the slot must be complete by then.
JointHandle AddJoint(PhysicsWorld::Impl& impl, ColliderHandle a, ColliderHandle b, bool collideConnected,
                     std::unique_ptr<btTypedConstraint> constraint) {
  std::uint32_t index;
  if (!impl.freeJoints.empty()) {
    index = impl.freeJoints.back();
    impl.freeJoints.pop_back();
  } else {
    index = static_cast<std::uint32_t>(impl.joints.size());
    impl.joints.emplace_back();
  }
  JointSlot& joint = impl.joints[index];
  // A new generation makes handles to the slot's previous joint stale. Zero is skipped on
  // wraparound because IsValid rejects it.
  joint.generation = joint.generation + 1 == 0 ? 1 : joint.generation + 1;
  joint.alive = true;
  joint.inWorld = false;
  joint.collideConnected = collideConnected;
  joint.a = a;
  joint.b = b;
  joint.constraint = std::move(constraint);
  impl.SyncJoints(a.index);
  return {index, joint.generation};
}

// Must pass before the create methods dereference what Find returns, which is null for a handle
// that is no longer valid.
bool CheckBodies(const PhysicsWorld::Impl& impl, ColliderHandle a, ColliderHandle b) {
  if (!impl.Find(a) || !impl.Find(b) || a == b) {
    Log::Error("Physics: a joint needs two distinct valid colliders");
    return false;
  }
  return true;
}

}  // namespace

JointHandle PhysicsWorld::CreateConeTwistJoint(const ConeTwistJointDesc& desc) {
  if (!CheckBodies(*_impl, desc.bodyA, desc.bodyB)) return {};
  ColliderSlot& a = *_impl->Find(desc.bodyA);
  ColliderSlot& b = *_impl->Find(desc.bodyB);
  // Frames are relative to the collider pose; the body transform may carry a shape offset.
  auto constraint =
      std::make_unique<btConeTwistConstraint>(*a.body, *b.body, a.shape.offset.inverse() * ToBt(desc.frameA),
                                              b.shape.offset.inverse() * ToBt(desc.frameB));
  // Spans are given in degrees and Bullet takes radians: the default 45 becomes about 0.785.
  constraint->setLimit(desc.swingSpan1 * Math::DegToRad, desc.swingSpan2 * Math::DegToRad,
                       desc.twistSpan * Math::DegToRad);
  return AddJoint(*_impl, desc.bodyA, desc.bodyB, desc.collideConnected, std::move(constraint));
}

JointHandle PhysicsWorld::CreateHingeJoint(const HingeJointDesc& desc) {
  if (!CheckBodies(*_impl, desc.bodyA, desc.bodyB)) return {};
  ColliderSlot& a = *_impl->Find(desc.bodyA);
  ColliderSlot& b = *_impl->Find(desc.bodyB);
  // The body transform is pose * offset, so a frame relative to the pose becomes offset inverse *
  // frame relative to the body.
  auto constraint =
      std::make_unique<btHingeConstraint>(*a.body, *b.body, a.shape.offset.inverse() * ToBt(desc.frameA),
                                          b.shape.offset.inverse() * ToBt(desc.frameB));
  constraint->setLimit(desc.lowAngle * Math::DegToRad, desc.highAngle * Math::DegToRad);
  return AddJoint(*_impl, desc.bodyA, desc.bodyB, desc.collideConnected, std::move(constraint));
}

// Does nothing for a stale handle, so destroying a joint twice cannot put its slot on the free
// list twice.
void PhysicsWorld::DestroyJoint(JointHandle handle) {
  if (!IsValid(handle)) return;
  JointSlot& joint = _impl->joints[handle.index];
  // Has to happen before the reset below, since the world holds a plain pointer to the constraint.
  if (joint.inWorld) _impl->world.removeConstraint(joint.constraint.get());
  joint.constraint.reset();
  joint.alive = false;
  joint.inWorld = false;
  _impl->freeJoints.push_back(handle.index);
  // Waking both sides lets a body that rested against the joint fall once it is gone.
  for (ColliderHandle side : {joint.a, joint.b}) {
    // Null when that collider was destroyed before the joint.
    ColliderSlot* slot = _impl->Find(side);
    if (slot && slot->bodyType == BodyType::Simulated) slot->body->activate(true);
  }
}

// The alive flag rejects a destroyed joint whose slot still waits for reuse with its generation
// unchanged; the generation check rejects old handles after the slot was reused.
bool PhysicsWorld::IsValid(JointHandle handle) const {
  if (handle.generation == 0 || handle.index >= _impl->joints.size()) return false;
  const JointSlot& joint = _impl->joints[handle.index];
  return joint.alive && joint.generation == handle.generation;
}

}  // namespace Engine
