/*
 * Checks that the racer's anchor has no parent once physics has stepped and then copies the
 * racer's pose one step late, by comparing it with the pose read just before each driven step.
 */
#include "racers/follow_target.h"

#include <gtest/gtest.h>

#include "ragdoll_racer_fixture.h"
#include "support/math_printers.h"

namespace Mossbank::Galeway::Testing {
namespace {

using Engine::Vector3;

using FollowTargetTest = RagdollRacerFixture;

TEST_F(FollowTargetTest, DetachesAndCopiesTheMotorPoseEachPhysicsStep) {
  FlatGround();
  RagdollRacer r = MakeRagdollRacer({0, 0.02f, 0});
  Step();
  Engine::Transform* anchor = r.follow->GetTransform();
  EXPECT_EQ(nullptr, anchor->GetParent());
  EXPECT_EQ(anchor, r.follow->thisTransform.Get());
  EXPECT_EQ(r.pelvis, r.follow->rb.Get());

  for (int i = 0; i < 20; ++i) {
    // The anchor's step runs before the motor's, so it shows the pose the motor had going in.
    const Vector3 before = r.object->GetTransform()->GetPosition();
    const Engine::Quaternion turn = r.object->GetTransform()->GetRotation();
    Drive(r, Forward(1.0f, 0.5f), 1);
    EXPECT_TRUE(Vector3::Distance(before, anchor->GetPosition()) < 1e-6f) << i;
    EXPECT_EQ(turn, anchor->GetRotation()) << i;
  }
  // Without real movement, the comparisons above would also pass for an anchor that stopped
  // copying after the first step.
  EXPECT_GT(anchor->GetPosition().z, 1.0f);
}

}  // namespace
}  // namespace Mossbank::Galeway::Testing
