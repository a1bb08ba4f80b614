/*
 * Checks the switch of a racer between animated character and ragdoll, using a pelvis as root body
 * and a spine jointed to it. The state can come from the authored flag, from IsRagdoll, or from a
 * launch by force or by target, and ExpectRagdoll checks that all parts agree on it. When on, the
 * pelvis leaves the racer's hierarchy and simulates freely; when off, it is attached again and the
 * racer's root moves to where it lies. Most checks follow the switch without a step between, so
 * the change must take effect within the call.
 */
#include "kit/core/ragdoll/ragdoll_controller.h"

#include <gtest/gtest.h>

#include "kit/core/utils/mossbank/utils.h"
#include "platform/math/random.h"
#include "ragdoll_racer_fixture.h"
#include "support/math_printers.h"

namespace Mossbank::Galeway::Testing {
namespace {

using Engine::Vector3;

class RagdollControllerTest : public RagdollRacerFixture {
 protected:
  // The parts must flip together: the ragdoll component and the bodies' colliders are on exactly
  // when the animator is off and the bodies are not kinematic. Were a body left kinematic, forces
  // and gravity would not move it.
  void ExpectRagdoll(const RagdollRacer& r, bool on) {
    EXPECT_EQ(on, r.ragdoll->IsRagdoll());
    EXPECT_EQ(on, r.ragdoll->IsEnabled());
    EXPECT_EQ(!on, r.animator->IsEnabled());
    for (auto* body : {r.pelvis, r.spine}) {
      EXPECT_EQ(!on, body->IsKinematic()) << body->GetSceneObject()->GetName();
      EXPECT_EQ(on, body->GetCollider()->IsEnabled()) << body->GetSceneObject()->GetName();
    }
  }
};

TEST_F(RagdollControllerTest, AppliesTheAuthoredStateBeforeTheFirstFrame) {
  FlatGround();
  RagdollRacer r = MakeRagdollRacer({0, 0.02f, 0});
  std::vector<bool> changes;
  // Listening starts before the first frame, so the list also catches the initial state, reported
  // exactly once as false.
  r.ragdoll->onRagdollChanged.Add([&](bool value) { changes.push_back(value); });
  Step();
  ExpectRagdoll(r, false);
  EXPECT_EQ(std::vector<bool>{false}, changes);
  EXPECT_EQ(r.object->GetTransform(), r.ragdoll->parent.Get());
  EXPECT_EQ(r.object->GetTransform(), r.pelvis->GetTransform()->GetParent());
  // The bones stay where they were authored, and so does the racer.
  EXPECT_NEAR(1.0f, r.pelvis->GetTransform()->GetLocalPosition().y, 1e-6f);
  EXPECT_NEAR(0.0f, r.object->GetTransform()->GetPosition().y, 0.05f);
}

TEST_F(RagdollControllerTest, AuthoredOnStartsAsARagdoll) {
  FlatGround();
  RagdollRacer r = MakeRagdollRacer({0, 0.02f, 0});
  // Writing the field instead of calling IsRagdoll(true) stands for an authored value, which the
  // first step then applies.
  r.ragdoll->isRagdoll = true;
  Step();
  ExpectRagdoll(r, true);
  // The controller still holds the original parent although the pelvis has left it; switching off
  // needs it to attach the pelvis again.
  EXPECT_EQ(r.object->GetTransform(), r.ragdoll->parent.Get());
  EXPECT_EQ(nullptr, r.pelvis->GetTransform()->GetParent());
  EXPECT_FALSE(r.motor->IsEnabled());
}

TEST_F(RagdollControllerTest, SwitchingOnDetachesTheRootBodyAndSimulates) {
  FlatGround();
  RagdollRacer r = MakeRagdollRacer({0, 0.02f, 0});
  Step();
  const Vector3 pelvisBefore = r.pelvis->GetTransform()->GetPosition();
  std::vector<bool> changes;
  // Added after the first step, so the initial false is not in the list and one change remains.
  r.ragdoll->onRagdollChanged.Add([&](bool value) { changes.push_back(value); });

  r.ragdoll->IsRagdoll(true);
  ExpectRagdoll(r, true);
  EXPECT_EQ(std::vector<bool>{true}, changes);
  EXPECT_EQ(nullptr, r.pelvis->GetTransform()->GetParent());
  // Losing its parent must not move the pelvis in the world, or the body would jump as the ragdoll
  // starts.
  EXPECT_TRUE(Vector3::Distance(pelvisBefore, r.pelvis->GetTransform()->GetPosition()) < 1e-5f);
  // A sleeping body would hang where it is instead of falling.
  EXPECT_FALSE(r.pelvis->IsSleeping());

  Step(60);
  // Fallen onto the ground, while the racer's root stays where it was.
  EXPECT_LT(r.pelvis->GetTransform()->GetPosition().y, 0.5f);
  EXPECT_GT(r.pelvis->GetTransform()->GetPosition().y, 0.0f);
  EXPECT_NEAR(0.0f, r.object->GetTransform()->GetPosition().y, 0.05f);
}

TEST_F(RagdollControllerTest, SwitchingOffPutsTheRootWhereTheRagdollLies) {
  FlatGround();
  // The racer is turned by 30 degrees so that the rotation check at the end does not merely
  // compare two identities.
  RagdollRacer r =
      MakeRagdollRacer({0, 0.02f, 0}, nullptr, Engine::Quaternion::AngleAxis(30.0f, Vector3::Up));
  Step();
  r.ragdoll->SetRagdollWithForce({0.0f, 2.0f, 6.0f});
  Step(60);
  const Vector3 lying = r.pelvis->GetTransform()->GetPosition();
  // The throw must really have carried the pelvis away; otherwise a root that never moved could
  // pass.
  ASSERT_GT(lying.z, 1.0f);

  r.ragdoll->IsRagdoll(false);
  ExpectRagdoll(r, false);
  Engine::Transform* root = r.object->GetTransform();
  // The root comes to the pelvis and the pelvis stays put. It must not spring back to its authored
  // place one unit above the root.
  EXPECT_TRUE(Vector3::Distance(lying, root->GetPosition()) < 1e-4f);
  EXPECT_TRUE(Vector3::Distance(lying, r.pelvis->GetTransform()->GetPosition()) < 1e-4f);
  EXPECT_EQ(root->GetRotation(), r.pelvis->GetTransform()->GetRotation());
  EXPECT_EQ(root, r.pelvis->GetTransform()->GetParent());
}

TEST_F(RagdollControllerTest, ForceHitsTheRootBodyAsAnImpulse) {
  FlatGround();
  RagdollRacer r = MakeRagdollRacer({0, 0.02f, 0});
  // With a mass of 2, the impulse (0, 4, 10) gives a velocity of (0, 2, 5). No step follows the
  // launch, so gravity has not changed it yet.
  r.pelvis->mass = 2.0f;
  Step();
  r.ragdoll->SetRagdollWithForce({0.0f, 4.0f, 10.0f});
  ExpectRagdoll(r, true);
  const Vector3 v = r.pelvis->Velocity();
  EXPECT_NEAR(0.0f, v.x, 1e-4f);
  EXPECT_NEAR(2.0f, v.y, 1e-4f);
  EXPECT_NEAR(5.0f, v.z, 1e-4f);
  EXPECT_EQ(0.0f, r.spine->Velocity().SqrMagnitude());
}

TEST_F(RagdollControllerTest, TargetThrowsEveryBodyAlongTheLaunchArc) {
  FlatGround();
  RagdollRacer r = MakeRagdollRacer({0, 0.02f, 0});
  Step();
  // A fixed seed makes the random limb factor the same on every run.
  Engine::Random::Global().InitState(11);
  const Vector3 target{0.0f, 0.0f, 20.0f};
  // The expected arc is taken from the pelvis position before the launch and with the same gravity
  // as the physics.
  const auto launch = Kit::Core::Utils::CalculateLaunchData(r.pelvis->GetTransform()->GetPosition(), target,
                                                            10.0f, Engine::Physics::Gravity().y);
  r.ragdoll->SetRagdollWithTarget(target);
  ExpectRagdoll(r, true);

  const Vector3 root = r.pelvis->Velocity();
  EXPECT_TRUE(Vector3::Distance(launch.initialVelocity, root) < 1e-3f);
  EXPECT_EQ(1.0f, r.pelvis->mass);
  EXPECT_EQ(0.0f, r.spine->mass);
  const Vector3 limb = r.spine->Velocity();
  // The limb flies in the launch direction but at its own speed, between 0.8 and 1.21 times the
  // launch speed: 10 would become 8 to 12.1. The small margins absorb float rounding.
  const float factor = limb.Magnitude() / launch.initialVelocity.Magnitude();
  EXPECT_GE(factor, 0.8f - 1e-4f);
  EXPECT_LE(factor, 1.21f + 1e-4f);
  EXPECT_NEAR(1.0f, Vector3::Dot(limb.Normalized(), launch.initialVelocity.Normalized()), 1e-5f);
}

TEST_F(RagdollControllerTest, SetupCollectsTheCollidersAndJointsOfTheBodies) {
  RagdollRacer r = MakeRagdollRacer({0, 0.02f, 0});
  // The lists start out wrong on purpose: emptied, then given the racer's own capsule, which
  // belongs to neither body. Setup must replace that entry, hence two colliders and not three.
  r.ragdoll->colliders.clear();
  r.ragdoll->joints.clear();
  r.ragdoll->colliders.emplace_back(r.object->GetComponent<Engine::CapsuleCollider>());
  r.ragdoll->Setup();
  ASSERT_EQ(2u, r.ragdoll->colliders.size());
  EXPECT_EQ(r.pelvis->GetCollider(), r.ragdoll->colliders[0].Get());
  EXPECT_EQ(r.spine->GetCollider(), r.ragdoll->colliders[1].Get());
  ASSERT_EQ(1u, r.ragdoll->joints.size());
  EXPECT_EQ(r.joint, r.ragdoll->joints[0].Get());
}

TEST_F(RagdollControllerTest, SetRagdollReappliesTheCurrentState) {
  FlatGround();
  RagdollRacer r = MakeRagdollRacer({0, 0.02f, 0});
  Step();
  // The animator is switched off behind the controller's back. SetRagdoll must turn it on again
  // although the ragdoll state itself has not changed.
  r.animator->SetEnabled(false);
  r.ragdoll->SetRagdoll();
  ExpectRagdoll(r, false);
}

}  // namespace
}  // namespace Mossbank::Galeway::Testing
