/*
 * Checks the contact events a PhysicsWorld reports: enter and exit, for triggers and for solid
 * collisions. A test moves, disables, destroys or refilters colliders, steps the world, then reads
 * Events(), which holds the batch of the latest step alone. Most expectations reduce a batch to
 * event type and handle indices and compare the whole list, so order and absence of extra events
 * are checked too. The indices follow creation order, so adding a collider earlier in a scene
 * changes the expected numbers.
 */
#include <gtest/gtest.h>

#include <vector>

#include "physics_test_util.h"
#include "platform/physics/physics_world.h"

namespace Engine {
namespace {

using PhysicsTest::AddBox;
using PhysicsTest::AddSphere;

constexpr float kDt = 0.02f;

struct Seen {
  ContactEventType type;
  std::uint32_t a;
  std::uint32_t b;
  bool operator==(const Seen&) const = default;
};

// Events are copied after every step because the next Step replaces the batch; reading once after
// the loop would lose all but the last.
std::vector<Seen> StepAndRead(PhysicsWorld& world, int steps = 1) {
  std::vector<Seen> seen;
  for (int i = 0; i < steps; ++i) {
    world.Step(kDt);
    for (const ContactEvent& e : world.Events()) seen.push_back({e.type, e.a.index, e.b.index});
  }
  return seen;
}

// A static trigger at the origin and a kinematic ball beside it.
struct TriggerScene {
  // Member order matters: the world must exist before the initialisers below use it, and creating
  // the trigger before the ball gives them the indices 0 and 1 that tests expect.
  PhysicsWorld world;
  ColliderHandle trigger = AddBox(world, {0, 0, 0}, {1, 1, 1}, 0, true, BodyType::Static, 100);
  ColliderHandle ball = AddSphere(world, {5, 0, 0}, 0.5f, BodyType::Kinematic);
  TriggerScene() { world.SetUserValue(ball, 200); }
  void MoveIn() { world.SetPosition(ball, {0.5f, 0, 0}); }
  void MoveOut() { world.SetPosition(ball, {5, 0, 0}); }
};

TEST(PhysicsContacts, TriggerEnterAndExitComeOnceEach) {
  TriggerScene s;
  EXPECT_TRUE(StepAndRead(s.world).empty());
  s.MoveIn();
  s.world.Step(kDt);
  ASSERT_EQ(s.world.Events().size(), 1u);
  // The reference points into the current batch, so all its fields are read before the world is
  // stepped again.
  const ContactEvent& e = s.world.Events()[0];
  EXPECT_EQ(e.type, ContactEventType::TriggerEnter);
  EXPECT_EQ(e.a, s.trigger);
  EXPECT_EQ(e.b, s.ball);
  EXPECT_EQ(e.userValueA, 100u);
  EXPECT_EQ(e.userValueB, 200u);
  // Staying inside for ten more steps reports nothing: events mark changes, not the ongoing
  // overlap.
  EXPECT_TRUE(StepAndRead(s.world, 10).empty());
  s.MoveOut();
  EXPECT_EQ(StepAndRead(s.world), (std::vector<Seen>{{ContactEventType::TriggerExit, 0, 1}}));
  EXPECT_TRUE(StepAndRead(s.world, 3).empty());
}

TEST(PhysicsContacts, DisablingOrDestroyingInsideATriggerExitsInTheNextBatch) {
  for (int variant = 0; variant < 3; ++variant) {
    SCOPED_TRACE(variant);
    TriggerScene s;
    s.MoveIn();
    ASSERT_EQ(StepAndRead(s.world).size(), 1u);
    if (variant == 0) s.world.SetEnabled(s.ball, false);
    if (variant == 1) s.world.SetEnabled(s.trigger, false);
    if (variant == 2) s.world.DestroyCollider(s.ball);
    s.world.Step(kDt);
    ASSERT_EQ(s.world.Events().size(), 1u);
    const ContactEvent& e = s.world.Events()[0];
    EXPECT_EQ(e.type, ContactEventType::TriggerExit);
    EXPECT_EQ(e.a, s.trigger);
    EXPECT_EQ(e.b, s.ball);  // stale after a destroy, but its user value is kept
    EXPECT_EQ(e.userValueB, 200u);
    EXPECT_TRUE(StepAndRead(s.world, 3).empty());
    // Variant 2 has no ball left to enable. In the others one collider was never disabled, and
    // enabling it again must not add events beyond the single new enter.
    if (variant < 2) {
      s.world.SetEnabled(s.ball, true);
      s.world.SetEnabled(s.trigger, true);
      EXPECT_EQ(StepAndRead(s.world), (std::vector<Seen>{{ContactEventType::TriggerEnter, 0, 1}}));
    }
  }
}

TEST(PhysicsContacts, EventsAreOrderedByHandleIndices) {
  PhysicsWorld world;
  const ColliderHandle ballA = AddSphere(world, {50, 0, 0}, 0.5f, BodyType::Kinematic);
  AddBox(world, {0, 0, 0}, {2, 2, 2}, 0, true);
  AddBox(world, {0.5f, 0, 0}, {2, 2, 2}, 0, true);
  const ColliderHandle ballB = AddSphere(world, {60, 0, 0}, 0.5f, BodyType::Kinematic);
  EXPECT_TRUE(StepAndRead(world).empty());
  // The balls are moved in the reverse of their index order. Events are still sorted by the lower
  // index, then the higher, so ballA is a although the boxes are the triggers. The overlapping
  // boxes and the two overlapping kinematic balls report nothing between themselves.
  world.SetPosition(ballB, {0, 0, 0});
  world.SetPosition(ballA, {0.2f, 0, 0});
  const std::vector<Seen> expected{{ContactEventType::TriggerEnter, 0, 1},
                                   {ContactEventType::TriggerEnter, 0, 2},
                                   {ContactEventType::TriggerEnter, 1, 3},
                                   {ContactEventType::TriggerEnter, 2, 3}};
  EXPECT_EQ(StepAndRead(world), expected);
}

TEST(PhysicsContacts, FallingBodyReportsOneCollisionEnterWithPointsAndNormal) {
  PhysicsWorld world;
  const ColliderHandle ground = AddBox(world, {0, -1, 0}, {10, 1, 10});
  const ColliderHandle box = AddBox(world, {0, 2, 0}, {0.5f, 0.5f, 0.5f}, 0, false, BodyType::Simulated);
  int enters = 0;
  for (int i = 0; i < 150; ++i) {
    world.Step(kDt);
    for (const ContactEvent& e : world.Events()) {
      // An exit would fail here as well, so the box has to stay in contact through impact,
      // settling and rest.
      ASSERT_EQ(e.type, ContactEventType::CollisionEnter);
      ++enters;
      EXPECT_EQ(e.a, ground);
      EXPECT_EQ(e.b, box);
      ASSERT_GE(e.pointCount, 1);
      EXPECT_NEAR(e.normal.y, -1.0f, 1e-3f);  // from the box towards the ground
      for (int p = 0; p < e.pointCount; ++p) {
        EXPECT_NEAR(e.points[p].point.y, 0.0f, 0.05f);
        EXPECT_NEAR(e.points[p].normal.y, -1.0f, 1e-3f);
      }
    }
  }
  EXPECT_EQ(enters, 1);
  world.SetPosition(box, {0, 20, 0});
  EXPECT_EQ(StepAndRead(world), (std::vector<Seen>{{ContactEventType::CollisionExit, 0, 1}}));
}

TEST(PhysicsContacts, LayerMatrixBlocksContactsAndTriggers) {
  PhysicsWorld world;
  // The setting is symmetric: it is written as (1, 2) and read back as (2, 1).
  world.SetLayerCollision(1, 2, false);
  EXPECT_FALSE(world.GetLayerCollision(2, 1));
  EXPECT_TRUE(world.GetLayerCollision(1, 1));
  AddBox(world, {0, -1, 0}, {10, 1, 10}, 2);
  AddBox(world, {0, 5, 0}, {5, 1, 5}, 2, true);
  const ColliderHandle box = AddBox(world, {0, 8, 0}, {0.5f, 0.5f, 0.5f}, 1, false, BodyType::Simulated);
  // In two seconds the box falls nearly 20 units, through both the trigger and the floor, without
  // a single event.
  EXPECT_TRUE(StepAndRead(world, 100).empty());
  EXPECT_LT(world.GetPose(box).position.y, -5.0f);

  // Collide again, let it settle, then block the pair while it rests: it drops through.
  world.SetLayerCollision(2, 1, true);
  // Height 1 is below the trigger's underside at y = 4, so only the floor, index 0, can meet the
  // box, index 2.
  world.SetPose(box, {{0, 1, 0}, {}});
  world.SetLinearVelocity(box, Vector3::Zero);
  const std::vector<Seen> settle = StepAndRead(world, 200);
  EXPECT_EQ(settle, (std::vector<Seen>{{ContactEventType::CollisionEnter, 0, 2}}));
  EXPECT_NEAR(world.GetPose(box).position.y, 0.5f, 0.02f);
  // The pair is already in contact here, so the new setting has to end an existing contact and not
  // just prevent new ones.
  world.SetLayerCollision(1, 2, false);
  EXPECT_EQ(StepAndRead(world), (std::vector<Seen>{{ContactEventType::CollisionExit, 0, 2}}));
  StepAndRead(world, 50);
  EXPECT_LT(world.GetPose(box).position.y, -1.0f);
}

TEST(PhysicsContacts, ChangingTheTriggerFlagSwapsTheKindOfContact) {
  TriggerScene s;
  s.world.SetBodyType(s.ball, BodyType::Simulated);
  // Without gravity the ball stays inside the box while the flag is changed.
  s.world.SetGravity(Vector3::Zero);
  s.MoveIn();
  EXPECT_EQ(StepAndRead(s.world), (std::vector<Seen>{{ContactEventType::TriggerEnter, 0, 1}}));
  s.world.SetTrigger(s.trigger, false);
  // Both events arrive in one batch for the same pair, the exit ahead of the enter.
  EXPECT_EQ(StepAndRead(s.world), (std::vector<Seen>{{ContactEventType::TriggerExit, 0, 1},
                                                     {ContactEventType::CollisionEnter, 0, 1}}));
}

}  // namespace
}  // namespace Engine
