/*
 * Runs small physics scenes to check how bodies of each type move and how cone-twist and hinge
 * joints hold them. The tests build a fresh PhysicsWorld, add colliders, step it and compare poses
 * and velocities with values worked out by hand. They share nothing but the step length, a helper
 * that steps repeatedly and one that finds a joint anchor in world space. Joints are judged by the
 * gap between the anchors on their two bodies, or by the angle at which an arm settles. The last
 * test runs one scene twice and compares the outcomes exactly.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "physics_test_util.h"
#include "platform/physics/physics_world.h"
#include "support/math_printers.h"

namespace Engine {
namespace {

using PhysicsTest::AddBox;
using PhysicsTest::AddSphere;

// Fifty steps make one simulated second; the step counts and several thresholds below assume this.
constexpr float kDt = 0.02f;

void StepMany(PhysicsWorld& world, int steps) {
  for (int i = 0; i < steps; ++i) world.Step(kDt);
}

// World position of a joint frame's origin on a body.
Vector3 Anchor(const PhysicsWorld& world, ColliderHandle body, Vector3 local) {
  // The local offset is rotated before the position is added, so both anchors of an intact joint
  // land on one world point however the bodies are turned.
  const Pose p = world.GetPose(body);
  return p.position + p.rotation * local;
}

TEST(PhysicsBodies, FreeFallFollowsGravityStepByStep) {
  PhysicsWorld world;
  ColliderDesc desc;
  desc.shape = SphereShape{0.5f};
  desc.pose.position = {0, 100, 0};
  desc.bodyType = BodyType::Simulated;
  desc.angularDamping = 0.0f;
  const ColliderHandle ball = world.CreateCollider(desc);
  const int n = 50;
  // The drop is the sum of 9.81 * dt * dt * k for k = 1 to 50, or 9.81 * 0.0004 * 1275 = 5.003.
  // The continuous formula gives 4.905, which the tolerance would reject.
  StepMany(world, n);
  // Semi-implicit Euler: velocity first, then position.
  EXPECT_NEAR(world.GetPose(ball).position.y, 100.0f - 9.81f * kDt * kDt * n * (n + 1) / 2, 1e-3f);
  EXPECT_NEAR(world.GetLinearVelocity(ball).y, -9.81f * kDt * n, 1e-3f);
  ASSERT_EQ(world.AwakeBodies().size(), 1u);
  EXPECT_EQ(world.AwakeBodies()[0], ball);
}

TEST(PhysicsBodies, BoxComesToRestOnABoxAndSleeps) {
  PhysicsWorld world;
  // Centre -1 plus half height 1 puts the top face at y = 0, so the box comes to rest with its
  // centre at 0.5.
  AddBox(world, {0, -1, 0}, {10, 1, 10});
  ColliderDesc desc;
  desc.shape = BoxShape{{0.5f, 0.5f, 0.5f}};
  // The tilt makes the box land on an edge, so it has to rock onto a face before the upright check
  // can pass.
  desc.pose = {{0, 3, 0}, Quaternion::AngleAxis(10.0f, Vector3::Right)};
  desc.bodyType = BodyType::Simulated;
  const ColliderHandle box = world.CreateCollider(desc);
  StepMany(world, 150);
  const Pose rest = world.GetPose(box);
  EXPECT_NEAR(rest.position.y, 0.5f, 0.02f);
  // It settled on a face: one of its axes points straight up.
  float upright = 0.0f;
  // Any of the six faces may end up on top, so all three axes are tried and the sign is dropped. A
  // value above 0.999 allows a lean of about 2.5 degrees.
  for (Vector3 axis : {Vector3::Right, Vector3::Up, Vector3::Forward}) {
    upright = std::max(upright, std::fabs(Vector3::Dot(rest.rotation * axis, Vector3::Up)));
  }
  EXPECT_GT(upright, 0.999f);
  EXPECT_LT(world.GetLinearVelocity(box).Magnitude(), 0.05f);
  StepMany(world, 200);
  EXPECT_TRUE(world.IsSleeping(box));
  EXPECT_TRUE(world.AwakeBodies().empty());
  EXPECT_NEAR(world.GetPose(box).position.y, 0.5f, 0.02f);
}

TEST(PhysicsBodies, SleepWakeAndGravityChangesReachSleepingBodies) {
  PhysicsWorld world;
  const ColliderHandle box = AddBox(world, {0, 10, 0}, {0.5f, 0.5f, 0.5f}, 0, false, BodyType::Simulated);
  world.Sleep(box);
  EXPECT_TRUE(world.IsSleeping(box));
  StepMany(world, 10);
  // Compared exactly because a sleeping body is not moved at all; ten awake steps would have
  // lowered it by about 0.2.
  EXPECT_EQ(world.GetPose(box).position.y, 10.0f);
  world.SetGravity({0, 9.81f, 0});
  // Gravity was reversed while the box slept. Ten steps now lift it by about 9.81 * 0.0004 * 55 =
  // 0.216; with the old gravity it would sink below 10.
  world.WakeUp(box);
  EXPECT_FALSE(world.IsSleeping(box));
  StepMany(world, 10);
  EXPECT_GT(world.GetPose(box).position.y, 10.1f);
}

TEST(PhysicsBodies, ImpulsesForcesAndMass) {
  PhysicsWorld world;
  world.SetGravity(Vector3::Zero);
  const ColliderHandle box = AddBox(world, {0, 0, 0}, {0.5f, 0.5f, 0.5f}, 0, false, BodyType::Simulated);
  world.SetMass(box, 2.0f);
  // With no damping or gravity the results are plain arithmetic: impulse 4 / mass 2 = 2 along x,
  // then force 10 / 2 * 0.1 s = 0.5 along z.
  world.SetDamping(box, 0.0f, 0.0f);
  world.AddImpulse(box, {4, 0, 0});
  EXPECT_NEAR(world.GetLinearVelocity(box).x, 2.0f, 1e-5f);
  world.AddForce(box, {0, 0, 10});
  world.Step(0.1f);
  EXPECT_NEAR(world.GetLinearVelocity(box).z, 0.5f, 1e-5f);
  world.Step(0.1f);  // a force lasts one step
  EXPECT_NEAR(world.GetLinearVelocity(box).z, 0.5f, 1e-5f);
  EXPECT_NEAR(world.GetPose(box).position.x, 0.4f, 1e-4f);

  // Mass 0 would make Bullet treat the body as static: it stays a light simulated body.
  world.SetMass(box, 0.0f);
  EXPECT_GT(world.GetMass(box), 0.0f);
  world.SetGravity({0, -9.81f, 0});
  const float y = world.GetPose(box).position.y;
  world.Step(kDt);
  EXPECT_LT(world.GetPose(box).position.y, y);

  // Forces on non-simulated bodies are ignored.
  const ColliderHandle wall = AddBox(world, {10, 0, 0}, {1, 1, 1});
  world.AddImpulse(wall, {100, 0, 0});
  world.Step(kDt);
  EXPECT_EQ(world.GetPose(wall).position, Vector3(10, 0, 0));
}

TEST(PhysicsBodies, KinematicBodiesMoveOrTeleport) {
  PhysicsWorld world;
  const ColliderHandle platform = AddBox(world, {0, 0, 0}, {1, 0.2f, 1}, 0, false, BodyType::Kinematic);
  world.Step(kDt);
  world.MoveKinematic(platform, {{0.1f, 0, 0}, {}});
  world.Step(kDt);
  EXPECT_NEAR(world.GetLinearVelocity(platform).x, 0.1f / kDt, 1e-3f);
  world.SetPose(platform, {{50, 0, 0}, {}});
  world.Step(kDt);
  // SetPose leaves no speed behind. Had the jump counted as motion, the speed would be 49.9 / 0.02
  // = 2495.
  EXPECT_NEAR(world.GetLinearVelocity(platform).x, 0.0f, 1e-4f);
  EXPECT_EQ(world.GetPose(platform).position, Vector3(50, 0, 0));

  // A moving kinematic box shoves a resting ball.
  AddBox(world, {0, -11, 0}, {30, 1, 30});
  // The floor top is at -11 + 1 = -10, so a ball of radius 0.5 starts out just resting on it.
  const ColliderHandle ball = AddSphere(world, {3, -9.5f, 0}, 0.5f, BodyType::Simulated);
  const ColliderHandle pusher =
      AddBox(world, {0, -9.5f, 0}, {0.5f, 0.5f, 0.5f}, 0, false, BodyType::Kinematic);
  StepMany(world, 20);
  // The pusher advances 0.1 per step and its front face, 0.5 ahead of its centre, reaches the
  // ball's near side at x = 2.5 on step 20. It ends with that face at 5.5, so an untouched ball
  // would still be at 3.
  for (int i = 1; i <= 50; ++i) {
    world.MoveKinematic(pusher, {{0.1f * i, -9.5f, 0}, {}});
    world.Step(kDt);
  }
  EXPECT_GT(world.GetPose(ball).position.x, 5.4f);
}

TEST(PhysicsBodies, MeshesAndHeightfieldsCannotBeSimulated) {
  PhysicsWorld world;
  const std::vector<Vector3> vertices{{0, 0, 0}, {1, 0, 0}, {0, 0, 1}};
  const std::vector<std::uint32_t> indices{0, 1, 2};
  ColliderDesc desc;
  desc.shape = TriangleMeshShape{vertices, indices};
  desc.bodyType = BodyType::Simulated;
  const ColliderHandle mesh = world.CreateCollider(desc);
  ASSERT_TRUE(world.IsValid(mesh));
  // The request for a simulated mesh is not refused: the collider is created, but as a static one.
  // Kinematic is still allowed.
  EXPECT_EQ(world.GetBodyType(mesh), BodyType::Static);
  EXPECT_TRUE(world.SetBodyType(mesh, BodyType::Kinematic));
  const ColliderHandle ball = AddSphere(world, {5, 0, 0}, 0.5f, BodyType::Simulated);
  // The same rule from the other side: a body that is already simulated refuses a mesh and keeps
  // its old shape.
  EXPECT_FALSE(world.SetShape(ball, desc.shape));
  EXPECT_EQ(world.GetShapeType(ball), ShapeType::Sphere);
  // Three vertices allow indices 0 to 2, so index 3 makes creation return a null handle.
  const std::vector<std::uint32_t> badIndices{0, 1, 3};
  desc.shape = TriangleMeshShape{vertices, badIndices};
  EXPECT_TRUE(world.CreateCollider(desc).IsNull());
}

TEST(PhysicsBodies, ResizedCapsuleIsSeenByQueries) {
  PhysicsWorld world;
  const ColliderHandle capsule =
      world.CreateCollider(CharacterCapsuleDesc({0.5f, 2.0f}, {{0, 0, 0}, {}}, 3, 0));
  QueryHit hit;
  ASSERT_TRUE(world.Raycast({0, 10, 0}, Vector3::Down, hit));
  EXPECT_NEAR(hit.point.y, 1.0f, 1e-3f);
  ASSERT_TRUE(world.SetShape(capsule, CapsuleShape{0.25f, 3.0f}));
  ASSERT_TRUE(world.Raycast({0, 10, 0}, Vector3::Down, hit));
  EXPECT_NEAR(hit.point.y, 1.5f, 1e-3f);
  // x = 0.4 lies inside the old radius 0.5 but outside the new 0.25, so a hit would mean the query
  // still used the old shape.
  EXPECT_FALSE(world.Raycast({0.4f, 10, 0}, Vector3::Down, hit));
  EXPECT_EQ(world.GetBodyType(capsule), BodyType::Kinematic);
}

TEST(PhysicsJoints, ConeTwistKeepsTwoFallingBodiesTogether) {
  PhysicsWorld world;
  AddBox(world, {0, -1, 0}, {20, 1, 20});
  ColliderDesc part;
  part.shape = CapsuleShape{0.2f, 1.0f};
  part.bodyType = BodyType::Simulated;
  part.pose.position = {0, 4.5f, 0};
  const ColliderHandle upper = world.CreateCollider(part);
  part.pose = {{0.5f, 3.5f, 0}, Quaternion::AngleAxis(-60.0f, Vector3::Forward)};
  const ColliderHandle lower = world.CreateCollider(part);
  ConeTwistJointDesc joint;
  joint.bodyA = upper;
  joint.bodyB = lower;
  // Upper's lower tip, at world (0, 4, 0), is the pivot. The -90 degree turn takes the frame's x
  // axis, the twist axis of a Bullet cone-twist joint, to -y, along the capsule.
  joint.frameA = {{0, -0.5f, 0}, Quaternion::AngleAxis(-90.0f, Vector3::Forward)};
  // The same world pivot and orientation are expressed in the lower body's space, so both frames
  // coincide at creation and the joint starts without error. Upper is unrotated, so frameA's
  // rotation is also its world rotation.
  joint.frameB.position =
      Quaternion::Inverse(part.pose.rotation) * (Vector3(0, 4.0f, 0) - part.pose.position);
  joint.frameB.rotation = Quaternion::Inverse(part.pose.rotation) * joint.frameA.rotation;
  joint.swingSpan1 = joint.swingSpan2 = 70.0f;
  const JointHandle handle = world.CreateConeTwistJoint(joint);
  ASSERT_TRUE(world.IsValid(handle));
  // Both bodies lie in the plane z = 0; the push along z makes the joint swing out of it.
  world.AddImpulse(lower, {0, 0, 1.5f});
  float worst = 0.0f;
  for (int i = 0; i < 200; ++i) {
    world.Step(kDt);
    worst = std::max(worst, Vector3::Distance(Anchor(world, upper, joint.frameA.position),
                                              Anchor(world, lower, joint.frameB.position)));
  }
  EXPECT_LT(worst, 0.05f);
  EXPECT_LT(world.GetPose(upper).position.y, 1.0f);  // they did fall

  // Destroying a body also ends the joints attached to it. The steps that follow run the remaining
  // body without its partner.
  world.DestroyCollider(lower);
  EXPECT_FALSE(world.IsValid(handle));
  StepMany(world, 5);
}

TEST(PhysicsJoints, HingeStopsAtItsLimit) {
  struct Case {
    float low, high, expectedAngle;
  };
  // Gravity pulls the arm down from horizontal, so it settles at the low limit in both cases, and
  // the expected angle equals low.
  for (const Case c : {Case{-20, 20, -20}, Case{-60, 60, -60}}) {
    SCOPED_TRACE(c.low);
    PhysicsWorld world;
    const ColliderHandle anchor =
        AddBox(world, {0, 10, 0}, {0.1f, 0.1f, 0.1f}, 0, false, BodyType::Kinematic);
    const ColliderHandle arm = AddBox(world, {1, 10, 0}, {0.5f, 0.1f, 0.1f}, 0, false, BodyType::Simulated);
    world.SetDamping(arm, 0.3f, 0.9f);
    HingeJointDesc hinge;
    hinge.bodyA = anchor;
    hinge.bodyB = arm;
    hinge.frameB.position = {-1, 0, 0};
    hinge.lowAngle = c.low;
    hinge.highAngle = c.high;
    ASSERT_TRUE(world.IsValid(world.CreateHingeJoint(hinge)));
    StepMany(world, 400);
    const Vector3 lever = world.GetPose(arm).position - Vector3(0, 10, 0);
    EXPECT_NEAR(std::atan2(lever.y, lever.x) * Math::RadToDeg, c.expectedAngle, 3.0f);
    EXPECT_NEAR(lever.Magnitude(), 1.0f, 0.02f);
  }
}

TEST(PhysicsJoints, JointRestsWhileABodyIsDisabledAndRejectsBadInput) {
  PhysicsWorld world;
  world.SetGravity(Vector3::Zero);
  const ColliderHandle a = AddBox(world, {0, 0, 0}, {0.5f, 0.5f, 0.5f}, 0, false, BodyType::Simulated);
  const ColliderHandle b = AddBox(world, {1, 0, 0}, {0.5f, 0.5f, 0.5f}, 0, false, BodyType::Simulated);
  ConeTwistJointDesc joint;
  joint.bodyA = a;
  joint.bodyB = b;
  joint.frameA.position = {0.5f, 0, 0};
  joint.frameB.position = {-0.5f, 0, 0};
  const JointHandle handle = world.CreateConeTwistJoint(joint);
  world.SetEnabled(b, false);
  world.SetLinearVelocity(a, {0, 0, 3});
  // While b is disabled the joint does not act: a drifts off along z and b must not move by even a
  // bit. Enabling b lets the same joint pull the two together again.
  StepMany(world, 25);
  EXPECT_EQ(world.GetPose(b).position, Vector3(1, 0, 0));
  world.SetEnabled(b, true);
  StepMany(world, 25);
  EXPECT_TRUE(world.IsValid(handle));
  EXPECT_LT(
      Vector3::Distance(Anchor(world, a, joint.frameA.position), Anchor(world, b, joint.frameB.position)),
      0.05f);
  EXPECT_GT(world.GetPose(b).position.z, 0.5f);

  joint.bodyB = a;
  EXPECT_TRUE(world.CreateConeTwistJoint(joint).IsNull());
  joint.bodyB = ColliderHandle{};
  EXPECT_TRUE(world.CreateConeTwistJoint(joint).IsNull());
  world.DestroyJoint(handle);
  EXPECT_FALSE(world.IsValid(handle));
  world.DestroyJoint(handle);
}

TEST(PhysicsWorldDeterminism, SameInputsGiveBitIdenticalPoses) {
  // Each call builds a whole new world, so nothing but the inputs can carry over between the runs.
  auto simulate = [] {
    PhysicsWorld world;
    AddBox(world, {0, -1, 0}, {10, 1, 10});
    std::vector<ColliderHandle> bodies;
    for (int i = 0; i < 12; ++i) {
      ColliderDesc d;
      // Both branches are wrapped in ColliderShape because the conditional operator needs one
      // common type.
      d.shape = i % 2 ? ColliderShape{BoxShape{{0.4f, 0.3f, 0.5f}}} : ColliderShape{SphereShape{0.4f}};
      d.pose = {{0.3f * (i % 3), 1.0f + 0.9f * i, 0.2f * (i % 4)},
                Quaternion::AngleAxis(7.0f * i, Vector3::One)};
      d.bodyType = BodyType::Simulated;
      bodies.push_back(world.CreateCollider(d));
    }
    StepMany(world, 150);
    std::vector<Pose> poses;
    for (ColliderHandle h : bodies) poses.push_back(world.GetPose(h));
    return poses;
  };
  const std::vector<Pose> first = simulate();
  const std::vector<Pose> second = simulate();
  for (std::size_t i = 0; i < first.size(); ++i) {
    EXPECT_PRED2(Vector3::ExactlyEquals, first[i].position, second[i].position) << i;
    EXPECT_PRED2(Quaternion::ExactlyEquals, first[i].rotation, second[i].rotation) << i;
  }
}

}  // namespace
}  // namespace Engine
