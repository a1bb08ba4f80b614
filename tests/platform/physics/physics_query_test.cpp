/*
 * Checks the spatial queries of a PhysicsWorld: rays, shape casts, capsule sweeps, overlaps and
 * penetration. The tests place colliders at simple positions and compare hits with distances
 * worked out from their faces and radii. Casts sort hits by distance and use the handle index for
 * ties, while overlaps sort by index alone; results beyond the caller's buffer are counted as
 * overflow. A filter chooses layers, trigger handling and one collider to ignore. Queries mostly
 * run with no Step before them, so they must see the colliders as they stand at that moment.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <vector>

#include "physics_test_util.h"
#include "platform/physics/physics_world.h"

namespace Engine {
namespace {

using PhysicsTest::AddBox;
using PhysicsTest::AddSphere;

// Casts of a shape with volume are given more slack than rays, which are mostly held to 1e-4.
constexpr float kCastTolerance = 2e-3f;

// Five boxes along +z, created out of order: the nearest faces are at 4.5, 9.5, 14.5, 19.5, 24.5.
struct RowOfBoxes {
  PhysicsWorld world;
  std::vector<ColliderHandle> byDistance;
  RowOfBoxes() {
    // Creation order differs from distance order, so hits sorted by handle index would fail the
    // tests that use byDistance.
    const std::array<float, 5> zs{20, 5, 15, 10, 25};
    std::vector<std::pair<float, ColliderHandle>> made;
    for (float z : zs) made.push_back({z, AddBox(world, {0, 0, z}, {0.5f, 0.5f, 0.5f})});
    std::sort(made.begin(), made.end(), [](auto& a, auto& b) { return a.first < b.first; });
    for (auto& [z, h] : made) byDistance.push_back(h);
  }
};

TEST(PhysicsQuery, RaycastAllKeepsTheNearestHitsThatFitAndCountsTheRest) {
  struct Case {
    int capacity;
    int count;
    int overflow;
  };
  // The count is the smaller of the capacity and 5, and the overflow is the remainder: capacity 3
  // gives 3 and 2. Capacity 0 passes an empty buffer and still counts all five.
  for (const Case c : {Case{0, 0, 5}, Case{1, 1, 4}, Case{3, 3, 2}, Case{5, 5, 0}, Case{8, 5, 0}}) {
    SCOPED_TRACE(c.capacity);
    RowOfBoxes row;
    std::vector<QueryHit> hits(static_cast<std::size_t>(c.capacity));
    const HitCount n = row.world.RaycastAll({0, 0, 0}, Vector3::Forward, hits);
    ASSERT_EQ(n.count, c.count);
    EXPECT_EQ(n.overflow, c.overflow);
    EXPECT_EQ(n.Overflowed(), c.overflow > 0);
    for (int i = 0; i < n.count; ++i) {
      // Comparing with byDistance shows that a short buffer keeps the nearest boxes, not the first
      // ones found.
      EXPECT_EQ(hits[i].collider, row.byDistance[i]);
      EXPECT_NEAR(hits[i].distance, 4.5f + 5.0f * i, 1e-4f);
      EXPECT_NEAR(hits[i].point.z, 4.5f + 5.0f * i, 1e-4f);
      EXPECT_EQ(hits[i].normal, Vector3::Back);
    }
  }
}

TEST(PhysicsQuery, SphereCastAllKeepsTheNearestHitsThatFit) {
  RowOfBoxes row;
  std::array<QueryHit, 2> hits;
  const HitCount n = row.world.SphereCastAll({0, 0, 0}, 0.25f, Vector3::Forward, hits);
  ASSERT_EQ(n.count, 2);
  EXPECT_EQ(n.overflow, 3);
  EXPECT_EQ(hits[0].collider, row.byDistance[0]);
  EXPECT_EQ(hits[1].collider, row.byDistance[1]);
  // The distance is how far the sphere's centre travels, so the radius comes off: 4.5 - 0.25 =
  // 4.25.
  EXPECT_NEAR(hits[0].distance, 4.25f, kCastTolerance);
  EXPECT_NEAR(hits[1].distance, 9.25f, kCastTolerance);
}

TEST(PhysicsQuery, StartOverlapsComeFirstAtDistanceZeroInHandleIndexOrder) {
  PhysicsWorld world;
  const ColliderHandle first = AddBox(world, {0, 0, 0}, {1, 1, 1});
  const ColliderHandle far = AddBox(world, {0, 0, 10}, {0.5f, 0.5f, 0.5f});
  const ColliderHandle second = AddBox(world, {0.5f, 0, 0}, {1, 2, 1});
  world.DestroyCollider(first);
  // Reuses slot 0: created last, yet the lowest index.
  const ColliderHandle reused = AddBox(world, {0, 0.3f, 0}, {2, 0.5f, 2});
  ASSERT_EQ(reused.index, 0u);

  std::array<QueryHit, 8> hits;
  const Vector3 dir = Vector3::Forward;
  // The sphere starts inside reused (index 0) and second (index 2), while far (index 1) is ahead.
  // The expected order 0, 2, 1 shows that distance decides first and the index only breaks ties.
  const HitCount n = world.SphereCastAll({0, 0, 0}, 0.5f, dir, hits, 50.0f);
  ASSERT_EQ(n.count, 3);
  EXPECT_EQ(hits[0].collider, reused);
  EXPECT_EQ(hits[1].collider, second);
  EXPECT_EQ(hits[2].collider, far);
  for (int i = 0; i < 2; ++i) {
    EXPECT_EQ(hits[i].distance, 0.0f);
    EXPECT_EQ(hits[i].fraction, 0.0f);
    // Touching at the start gives no natural surface normal to report, so the normal is the
    // reverse of the cast direction.
    EXPECT_EQ(hits[i].normal, -dir);
  }
  // From centre to centre is 10, less the box's half depth 0.5 and the sphere's radius 0.5.
  EXPECT_NEAR(hits[2].distance, 9.0f, kCastTolerance);

  QueryHit closest;
  // The single-hit cast must choose the same collider as the first entry of the list above, ties
  // included.
  ASSERT_TRUE(world.SphereCast({0, 0, 0}, 0.5f, dir, closest, 50.0f));
  EXPECT_EQ(closest.collider, reused);
  EXPECT_EQ(closest.distance, 0.0f);
}

TEST(PhysicsQuery, CastsStartingInsideAColliderReportItEvenWhenMovingAway) {
  PhysicsWorld world;
  const ColliderHandle box = AddBox(world, {0, 0, 0}, {1, 1, 1});
  const std::array<QueryShape, 3> shapes{SphereShape{0.3f}, BoxShape{{0.2f, 0.2f, 0.2f}},
                                         CapsuleShape{0.2f, 1.0f}};
  for (const QueryShape& shape : shapes) {
    SCOPED_TRACE(shape.index());
    // Zero length, a normal length and no limit must agree, since the overlap exists before any
    // movement.
    for (float distance : {0.0f, 5.0f, Math::Infinity}) {
      QueryHit hit;
      ASSERT_TRUE(
          world.ShapeCast(shape, {{0.8f, 0, 0}, Quaternion::Identity}, Vector3::Right, hit, distance));
      EXPECT_EQ(hit.collider, box);
      EXPECT_EQ(hit.distance, 0.0f);
      EXPECT_EQ(hit.normal, Vector3::Left);
      // The point lies on the collider, so a caller can measure how far the overlap is from it.
      EXPECT_LE(std::fabs(hit.point.x), 1.0f + 1e-3f);
      EXPECT_LE(std::fabs(hit.point.y), 1.0f + 1e-3f);
      EXPECT_LE(std::fabs(hit.point.z), 1.0f + 1e-3f);
    }
  }
}

TEST(PhysicsQuery, LayerMaskDecidesWhatIsHit) {
  PhysicsWorld world;
  const ColliderHandle l3 = AddBox(world, {0, 0, 5}, {1, 1, 0.5f}, 3);
  const ColliderHandle l0 = AddBox(world, {0, 0, 10}, {1, 1, 0.5f}, 0);
  const ColliderHandle l31 = AddBox(world, {0, 0, 15}, {1, 1, 0.5f}, 31);
  struct Case {
    std::uint32_t mask;
    ColliderHandle expected;  // null: nothing
    int overlaps;             // for a long box overlapping all three
  };
  // The mask has one bit per layer. Clearing bit 3 removes the nearest box, so l0 becomes the
  // first hit and two boxes remain. Layer 31 tests the top bit, which is why the shifted constants
  // are unsigned.
  const Case cases[] = {
      {kAllLayers, l3, 3}, {~(1u << 3), l0, 2}, {1u << 31, l31, 1}, {(1u << 31) | (1u << 0), l0, 2},
      {0u, {}, 0},         {1u << 7, {}, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.mask);
    const QueryFilter filter{c.mask};
    QueryHit hit;
    EXPECT_EQ(world.Raycast({0, 0, 0}, Vector3::Forward, hit, 100.0f, filter), !c.expected.IsNull());
    // The hit is compared only when one is expected; after a miss there is no collider to check.
    if (!c.expected.IsNull()) {
      EXPECT_EQ(hit.collider, c.expected);
    }
    EXPECT_EQ(world.SphereCast({0, 0, 0}, 0.5f, Vector3::Forward, hit, 100.0f, filter), !c.expected.IsNull());
    if (!c.expected.IsNull()) {
      EXPECT_EQ(hit.collider, c.expected);
    }
    std::array<QueryHit, 4> all;
    const HitCount n = world.RaycastAll({0, 0, 0}, Vector3::Forward, all, 100.0f, filter);
    EXPECT_EQ(n.count, c.overlaps);
    for (int i = 0; i < n.count; ++i) EXPECT_NE((c.mask >> world.GetLayer(all[i].collider)) & 1u, 0u);
    std::array<ColliderHandle, 4> found;
    // The box spans z = 4 to 16 and so reaches all three colliders, leaving the mask alone to
    // decide the count. The ray above passes through all three too, so one expected number serves
    // both.
    EXPECT_EQ(world.OverlapBox({0, 0, 10}, {0.5f, 0.5f, 6}, Quaternion::Identity, found, filter).count,
              c.overlaps);
  }
}

TEST(PhysicsQuery, TriggerHandlingFollowsTheRequestOrTheWorldDefault) {
  struct Case {
    bool worldDefault;
    TriggerQuery triggers;
    bool hitsTrigger;
  };
  const Case cases[] = {
      {true, TriggerQuery::WorldDefault, true}, {false, TriggerQuery::WorldDefault, false},
      {true, TriggerQuery::Ignore, false},      {false, TriggerQuery::Ignore, false},
      {false, TriggerQuery::Include, true},     {true, TriggerQuery::Include, true},
  };
  for (const Case& c : cases) {
    // Doubling the enum value and adding the flag gives every row its own number in a failure
    // message.
    SCOPED_TRACE(static_cast<int>(c.triggers) * 2 + c.worldDefault);
    PhysicsWorld world;
    world.SetQueriesHitTriggers(c.worldDefault);
    const ColliderHandle trigger = AddBox(world, {0, 0, 5}, {1, 1, 0.5f}, 0, true);
    const ColliderHandle solid = AddBox(world, {0, 0, 10}, {1, 1, 0.5f});
    // The trigger stands in front of the solid box, so the closest hit reveals whether triggers
    // were counted.
    const ColliderHandle expected = c.hitsTrigger ? trigger : solid;
    const QueryFilter filter{kAllLayers, c.triggers};
    QueryHit hit;
    ASSERT_TRUE(world.Raycast({0, 0, 0}, Vector3::Forward, hit, 100.0f, filter));
    EXPECT_EQ(hit.collider, expected);
    ASSERT_TRUE(world.SphereCast({0, 0, 0}, 0.5f, Vector3::Forward, hit, 100.0f, filter));
    EXPECT_EQ(hit.collider, expected);
    ASSERT_TRUE(world.BoxCast({0, 0, 0}, {0.3f, 0.3f, 0.3f}, Quaternion::Identity, Vector3::Forward, hit,
                              100.0f, filter));
    EXPECT_EQ(hit.collider, expected);
    std::array<ColliderHandle, 4> found;
    // The sphere covers z = 4.5 to 10.5, so it reaches into both boxes.
    EXPECT_EQ(world.OverlapSphere({0, 0, 7.5f}, 3.0f, found, filter).count, c.hitsTrigger ? 2 : 1);
  }
}

TEST(PhysicsQuery, IgnoredColliderIsNeverReported) {
  PhysicsWorld world;
  const ColliderHandle own = AddBox(world, {0, 0, 0}, {1, 1, 1});
  const ColliderHandle wall = AddBox(world, {0, 0, 5}, {1, 1, 0.5f});
  const QueryFilter filter{kAllLayers, TriggerQuery::Ignore, own};
  QueryHit hit;
  // The cast starts inside own, which would otherwise be returned at distance 0; ignoring it lets
  // the cast go on to the wall.
  ASSERT_TRUE(world.SphereCast({0, 0, 0}, 0.5f, Vector3::Forward, hit, 10.0f, filter));
  EXPECT_EQ(hit.collider, wall);
  std::array<ColliderHandle, 4> found;
  EXPECT_EQ(world.OverlapSphere({0, 0, 0}, 0.5f, found, filter).count, 0);
}

TEST(PhysicsQuery, PoseAndEnableChangesAreVisibleToTheNextQuery) {
  for (BodyType type : {BodyType::Static, BodyType::Kinematic, BodyType::Simulated}) {
    SCOPED_TRACE(static_cast<int>(type));
    PhysicsWorld world;
    world.SetGravity(Vector3::Zero);
    const ColliderHandle box = AddBox(world, {0, 0, 5}, {0.5f, 0.5f, 0.5f}, 0, false, type);
    world.Step(0.02f);
    QueryHit hit;
    ASSERT_TRUE(world.Raycast({0, 0, 0}, Vector3::Forward, hit));
    EXPECT_NEAR(hit.distance, 4.5f, 1e-4f);

    // No step comes between this change and the queries, nor after the later ones, so each change
    // must reach the query structures at once, whatever the body type.
    world.SetPosition(box, {0, 0, 20});
    ASSERT_TRUE(world.Raycast({0, 0, 0}, Vector3::Forward, hit));
    EXPECT_NEAR(hit.distance, 19.5f, 1e-4f);
    std::array<ColliderHandle, 2> found;
    // The old place is tested too: a stale entry there would still be found.
    EXPECT_EQ(world.OverlapSphere({0, 0, 5}, 1.0f, found).count, 0);

    world.SetEnabled(box, false);
    EXPECT_FALSE(world.Raycast({0, 0, 0}, Vector3::Forward, hit));
    // A move made while disabled is hidden from queries but not lost. After enabling, the face is
    // at 8 - 0.5 = 7.5.
    world.SetPosition(box, {0, 0, 8});
    EXPECT_FALSE(world.Raycast({0, 0, 0}, Vector3::Forward, hit));
    world.SetEnabled(box, true);
    ASSERT_TRUE(world.Raycast({0, 0, 0}, Vector3::Forward, hit));
    EXPECT_NEAR(hit.distance, 7.5f, 1e-4f);
    EXPECT_EQ(world.OverlapSphere({0, 0, 8}, 1.0f, found).count, 1);
  }
}

TEST(PhysicsQuery, DistanceLimitsAndUnlimitedDistance) {
  PhysicsWorld world;
  const ColliderHandle far = AddBox(world, {0, 0, 2000}, {1, 1, 1});
  AddBox(world, {50, 0, 0}, {1, 1, 1});
  QueryHit hit;
  ASSERT_TRUE(world.Raycast({0, 0, 0}, Vector3::Forward, hit, Math::Infinity));
  EXPECT_EQ(hit.collider, far);
  EXPECT_NEAR(hit.distance, 1999.0f, 1e-2f);
  // The fraction is distance divided by maximum distance, which is 0 when the maximum is infinite.
  EXPECT_EQ(hit.fraction, 0.0f);
  ASSERT_TRUE(world.SphereCast({0, 0, 0}, 0.5f, Vector3::Forward, hit, Math::Infinity));
  EXPECT_NEAR(hit.distance, 1998.5f, 0.05f);

  // The near face is at 2000 - 1 = 1999, just beyond this limit.
  EXPECT_FALSE(world.Raycast({0, 0, 0}, Vector3::Forward, hit, 1998.0f));
  ASSERT_TRUE(world.Raycast({0, 0, 0}, Vector3::Forward, hit, 4000.0f));
  EXPECT_NEAR(hit.fraction, 1999.0f / 4000.0f, 1e-5f);

  // Pointing away from everything, and degenerate requests.
  EXPECT_FALSE(world.Raycast({0, 0, 0}, Vector3::Back, hit));
  EXPECT_FALSE(world.SphereCast({0, 0, 0}, 0.5f, Vector3::Back, hit));
  // A zero direction or a negative distance is answered with no hit.
  EXPECT_FALSE(world.Raycast({0, 0, 0}, Vector3::Zero, hit));
  EXPECT_FALSE(world.Raycast({0, 0, 0}, Vector3::Forward, hit, -1.0f));
  // A direction need not be unit length.
  ASSERT_TRUE(world.Raycast({0, 0, 0}, {0, 0, 7}, hit));
  // The distance is in world units and not in multiples of the direction, which would give 1999 /
  // 7, about 285.6.
  EXPECT_NEAR(hit.distance, 1999.0f, 1e-2f);
}

TEST(PhysicsQuery, HitPointsAndNormalsFaceTheCaster) {
  PhysicsWorld world;
  AddBox(world, {0, 0, 0}, {5, 1, 5});  // top at y = 1
  ColliderDesc tilted;
  tilted.shape = BoxShape{{1, 1, 1}};
  tilted.pose = {{20, 0, 0}, Quaternion::AngleAxis(30.0f, Vector3::Forward)};
  world.CreateCollider(tilted);
  AddSphere(world, {-20, 0, 0}, 2.0f);

  QueryHit hit;
  ASSERT_TRUE(world.SphereCast({0, 5, 0}, 0.5f, Vector3::Down, hit));
  // The centre travels from 5 down to 1.5, where the sphere touches the top. The reported point
  // lies on the box at y = 1, not at the sphere's centre.
  EXPECT_NEAR(hit.distance, 3.5f, kCastTolerance);
  EXPECT_NEAR(hit.point.y, 1.0f, kCastTolerance);
  EXPECT_NEAR(hit.normal.y, 1.0f, 1e-3f);

  ASSERT_TRUE(world.Raycast({20, 10, 0}, Vector3::Down, hit));
  // The ray down through the tilted box's centre leaves the middle of its top face by only about
  // 0.58, within the half width 1, so that face's normal is expected.
  const Vector3 tiltedUp = tilted.pose.rotation * Vector3::Up;
  EXPECT_NEAR(Vector3::Dot(hit.normal, tiltedUp), 1.0f, 1e-4f);

  ASSERT_TRUE(world.SphereCast({-20, 0, -10}, 0.5f, Vector3::Forward, hit));
  // The surfaces meet when the centres are 2 + 0.5 apart, so the sphere travels 10 - 2.5 = 7.5.
  EXPECT_NEAR(hit.distance, 7.5f, kCastTolerance);
  EXPECT_NEAR(hit.normal.z, -1.0f, 1e-3f);
  EXPECT_NEAR(hit.point.z, -2.0f, kCastTolerance);

  ASSERT_TRUE(world.Raycast({-20, 0, 10}, Vector3::Back, hit));
  EXPECT_NEAR(hit.distance, 8.0f, 1e-3f);
  EXPECT_NEAR(hit.normal.z, 1.0f, 1e-3f);
}

TEST(PhysicsQuery, BoxCastUsesItsOrientation) {
  PhysicsWorld world;
  // A slot 1 unit wide along z between two blocks whose tops are at y = 1, over a floor at y = -2.5.
  AddBox(world, {-1.5f, 0, 0}, {1, 1, 5});
  AddBox(world, {1.5f, 0, 0}, {1, 1, 5});
  const ColliderHandle floor = AddBox(world, {0, -3, 0}, {5, 0.5f, 5});
  const Vector3 half{1.5f, 0.2f, 0.2f};
  QueryHit hit;
  ASSERT_TRUE(world.BoxCast({0, 3, 0}, half, Quaternion::Identity, Vector3::Down, hit));
  // Both blocks are reached at the same distance, so the test only rules out the floor. That
  // distance is 3 - 0.2 - 1 = 1.8.
  EXPECT_NE(hit.collider, floor);
  EXPECT_NEAR(hit.distance, 1.8f, kCastTolerance);
  // The quarter turn lays the long side along the slot, leaving a width of 0.4 to pass the gap of
  // 1. The fall to the floor is then 3 - 0.2 + 2.5 = 5.3.
  ASSERT_TRUE(world.BoxCast({0, 3, 0}, half, Quaternion::AngleAxis(90.0f, Vector3::Up), Vector3::Down, hit));
  EXPECT_EQ(hit.collider, floor);
  EXPECT_NEAR(hit.distance, 5.3f, kCastTolerance);
}

TEST(PhysicsQuery, OverlapsAreSortedByIndexAndBounded) {
  PhysicsWorld world;
  const ColliderHandle c = AddBox(world, {0, 1.2f, 0}, {0.5f, 0.5f, 0.5f});
  AddBox(world, {5, 0, 0}, {0.5f, 0.5f, 0.5f});
  const ColliderHandle a = AddBox(world, {0.5f, 0, 0}, {0.5f, 0.5f, 0.5f});
  const ColliderHandle trigger = AddBox(world, {0, -1.2f, 0}, {0.5f, 0.5f, 0.5f}, 0, true);
  const ColliderHandle side = AddBox(world, {2.2f, 0, 0}, {0.5f, 0.5f, 0.5f});

  std::array<ColliderHandle, 8> found;
  HitCount n = world.OverlapSphere({0, 0, 0}, 1.0f, found, {kAllLayers, TriggerQuery::Ignore});
  ASSERT_EQ(n.count, 2);
  EXPECT_EQ(found[0], c);
  EXPECT_EQ(found[1], a);
  n = world.OverlapSphere({0, 0, 0}, 1.0f, found, {kAllLayers, TriggerQuery::Include});
  ASSERT_EQ(n.count, 3);
  EXPECT_EQ(found[2], trigger);
  // With room for one, the lowest index is kept and not the nearest box: c is 0.7 from the origin,
  // while a touches it. The overflow of 2 includes the trigger, since this call names no filter.
  n = world.OverlapSphere({0, 0, 0}, 1.0f, std::span(found).first(1));
  EXPECT_EQ(n.count, 1);
  EXPECT_EQ(n.overflow, 2);
  EXPECT_EQ(found[0], c);

  // A capsule lying along x reaches the side box; standing up it does not.
  const CapsuleShape capsule{0.3f, 4.0f};
  const QueryFilter solidOnly{kAllLayers, TriggerQuery::Ignore};
  // The second capsule value is the full height, caps included, so it reaches 2 units each way and
  // passes the side box's face at 1.7. Its radius of 0.3 stays below c, whose underside is at 0.7.
  n = world.OverlapCapsule(capsule, {{0, 0, 0}, Quaternion::AngleAxis(90.0f, Vector3::Forward)}, found,
                           solidOnly);
  ASSERT_EQ(n.count, 2);
  EXPECT_EQ(found[0], a);
  EXPECT_EQ(found[1], side);
  n = world.OverlapCapsule(capsule, {{0, 0, 0}, Quaternion::Identity}, found, solidOnly);
  ASSERT_EQ(n.count, 2);
  EXPECT_EQ(found[0], c);
  EXPECT_EQ(found[1], a);
}

TEST(PhysicsQuery, ComputePenetrationSeparatesTheShapes) {
  PhysicsWorld world;
  const ColliderHandle ground = AddBox(world, {0, -1, 0}, {10, 1, 10});  // top at y = 0
  const ColliderHandle ball = AddSphere(world, {20, 0, 0}, 1.0f);
  ColliderDesc tilted;
  tilted.shape = BoxShape{{1, 1, 1}};
  tilted.pose = {{-20, 0, 0}, Quaternion::AngleAxis(20.0f, Vector3::Forward)};
  const ColliderHandle tiltedBox = world.CreateCollider(tilted);

  struct Case {
    QueryShape shape;
    Pose pose;
    ColliderHandle other;
    Vector3 expectedDirection;  // zero: only check that moving separates
    float expectedDistance;     // < 0: not checked
  };
  // The depths follow from the faces: a unit sphere at height 0.8 reaches 0.2 below the ground
  // top, and the box at x = 21.2 has its left face at 20.7, which is 0.3 inside the ball. The last
  // pair has no simple answer, so only the separating move is checked.
  const Case cases[] = {
      {SphereShape{1.0f}, {{0, 0.8f, 0}, {}}, ground, Vector3::Up, 0.2f},
      {CapsuleShape{0.5f, 2.0f}, {{0, 0.7f, 0}, {}}, ground, Vector3::Up, 0.3f},
      {BoxShape{{0.5f, 0.5f, 0.5f}}, {{0, 0.25f, 0}, {}}, ground, Vector3::Up, 0.25f},
      {BoxShape{{0.5f, 0.5f, 0.5f}}, {{21.2f, 0, 0}, {}}, ball, Vector3::Right, 0.3f},
      {CapsuleShape{0.5f, 3.0f},
       {{-18.8f, 0.3f, 0}, Quaternion::AngleAxis(10.0f, Vector3::Right)},
       tiltedBox,
       Vector3::Zero,
       -1.0f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.shape.index());
    Vector3 dir;
    float dist = 0.0f;
    ASSERT_TRUE(world.ComputePenetration(c.shape, c.pose, c.other, dir, dist));
    EXPECT_NEAR(dir.Magnitude(), 1.0f, 1e-4f);
    if (c.expectedDirection != Vector3::Zero) {
      EXPECT_NEAR(Vector3::Dot(dir, c.expectedDirection), 1.0f, 1e-3f);
    }
    if (c.expectedDistance >= 0.0f) {
      EXPECT_NEAR(dist, c.expectedDistance, 2e-3f);
    }
    Pose moved = c.pose;
    // Moving the shape by the result, plus a millimetre against rounding, has to end the overlap.
    // This checks that direction and depth belong together and that the direction points out of
    // the other collider.
    moved.position += dir * (dist + 1e-3f);
    EXPECT_FALSE(world.ComputePenetration(c.shape, moved, c.other, dir, dist));
  }
  Vector3 dir;
  // Starts at a value other than 0 to show that a call finding no overlap writes 0.
  float dist = 1.0f;
  EXPECT_FALSE(world.ComputePenetration(SphereShape{1.0f}, {{0, 1.5f, 0}, {}}, ground, dir, dist));
  EXPECT_EQ(dist, 0.0f);
  EXPECT_FALSE(world.ComputePenetration(SphereShape{1.0f}, {{0, 0, 0}, {}}, ColliderHandle{}, dir, dist));
}

TEST(PhysicsQuery, CharacterCapsuleSweepIgnoresItselfAndTriggers) {
  PhysicsWorld world;
  const CapsuleShape capsule{0.5f, 2.0f};
  // Layer 8 and user value 42 are checked again at the end of this test.
  const ColliderHandle self = world.CreateCollider(CharacterCapsuleDesc(capsule, {{0, 1, 0}, {}}, 8, 42));
  AddBox(world, {0, 1, 2}, {2, 2, 0.2f}, 0, true);
  const ColliderHandle wall = AddBox(world, {0, 1, 5}, {2, 2, 0.1f});
  const QueryFilter filter{kAllLayers, TriggerQuery::Ignore, self};

  QueryHit hit;
  // The third argument is the end position, not an offset. The capsule's side meets the wall face
  // at z = 4.9 after 4.9 - 0.5 = 4.4 units, which is 0.44 of the 10 unit path.
  ASSERT_TRUE(world.CapsuleSweep(capsule, {{0, 1, 0}, {}}, {0, 1, 10}, hit, filter));
  EXPECT_EQ(hit.collider, wall);
  EXPECT_NEAR(hit.distance, 4.4f, kCastTolerance);
  EXPECT_NEAR(hit.fraction, 0.44f, 1e-3f);
  EXPECT_NEAR(hit.normal.z, -1.0f, 1e-3f);
  std::array<QueryHit, 4> hits;
  EXPECT_EQ(world.CapsuleSweepAll(capsule, {{0, 1, 0}, {}}, {0, 1, 10}, hits, filter).count, 1);
  // Short of the wall: nothing; without the ignore the capsule finds itself at distance 0.
  EXPECT_FALSE(world.CapsuleSweep(capsule, {{0, 1, 0}, {}}, {0, 1, 4}, hit, filter));
  ASSERT_TRUE(
      world.CapsuleSweep(capsule, {{0, 1, 0}, {}}, {0, 1, 4}, hit, {kAllLayers, TriggerQuery::Ignore}));
  EXPECT_EQ(hit.collider, self);
  EXPECT_EQ(hit.userValue, 42u);
  EXPECT_EQ(hit.distance, 0.0f);

  // Other racers' probes meet the character capsule.
  ASSERT_TRUE(world.SphereCast({0, 1, -10}, 0.25f, Vector3::Forward, hit, 20.0f, {1u << 8}));
  EXPECT_EQ(hit.collider, self);
  EXPECT_NEAR(hit.distance, 9.25f, kCastTolerance);
}

TEST(PhysicsQuery, StaleHandlesAreInvalidAndNeverReported) {
  PhysicsWorld world;
  const ColliderHandle old = AddBox(world, {0, 0, 5}, {0.5f, 0.5f, 0.5f}, 0, false, BodyType::Static, 7);
  world.DestroyCollider(old);
  EXPECT_FALSE(world.IsValid(old));
  EXPECT_EQ(world.ColliderCount(), 0);
  const ColliderHandle fresh = AddBox(world, {0, 0, 10}, {0.5f, 0.5f, 0.5f}, 0, false, BodyType::Static, 9);
  // The slot is reused, so both handles have the same index, yet only the new one is valid. A
  // handle must therefore be checked as a whole, never by its index.
  EXPECT_EQ(fresh.index, old.index);
  EXPECT_FALSE(world.IsValid(old));
  EXPECT_TRUE(world.IsValid(fresh));
  EXPECT_EQ(world.GetUserValue(old), 0u);
  // Acting on the index alone would move fresh to z = 3 here and destroy it on the next line; the
  // ray below proves neither happened.
  world.SetPosition(old, {0, 0, 3});  // ignored
  world.DestroyCollider(old);         // ignored
  QueryHit hit;
  ASSERT_TRUE(world.Raycast({0, 0, 0}, Vector3::Forward, hit));
  EXPECT_EQ(hit.collider, fresh);
  EXPECT_EQ(hit.userValue, 9u);
  EXPECT_NEAR(hit.distance, 9.5f, 1e-4f);
  EXPECT_FALSE(world.IsValid(ColliderHandle{}));
}

}  // namespace
}  // namespace Engine

namespace Engine {
namespace {

// Rays that start just above a collider's surface: the kind a racer's ground and ledge checks cast
// every frame.
TEST(PhysicsQuery, RaysStartingCloseToASurfaceHitItAtTheTrueDistance) {
  PhysicsWorld world;
  // Very large colliders are paired with starts very close to them, so that a small error relative
  // to the shape's size would show as a miss or a wrong distance.
  PhysicsTest::AddBox(world, {0, -0.5f, 0}, {100, 0.5f, 200});  // top face at y = 0
  PhysicsTest::AddBox(world, {300, 1, 0}, {0.5f, 1, 0.5f});     // small box, top face at y = 2
  PhysicsTest::AddSphere(world, {0, -50, 500}, 50.0f);          // top at y = 0
  ColliderDesc capsule;
  capsule.shape = CapsuleShape{20.0f, 100.0f};  // upright, side at x = 220 for |y| < 30
  capsule.pose.position = {200, 0, -500};
  world.CreateCollider(capsule);

  struct Case {
    Vector3 from;
    Vector3 dir;
    float expected;
  };
  const Case cases[] = {
      {{0, 0.06f, 0.612f}, Vector3::Down, 0.06f},    {{0.01f, 0.06f, 0.612f}, Vector3::Down, 0.06f},
      {{0, 0.001f, 0}, Vector3::Down, 0.001f},       {{12.3f, 0.2f, -77.7f}, Vector3::Down, 0.2f},
      {{-99.9f, 0.5f, 199.9f}, Vector3::Down, 0.5f}, {{300, 2.03f, 0.2f}, Vector3::Down, 0.03f},
      {{0, 0.05f, 500}, Vector3::Down, 0.05f},       {{220.04f, 3, -500}, Vector3::Left, 0.04f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.from.x << ", " << c.from.y << ", " << c.from.z);
    QueryHit hit;
    const bool hitIt = world.Raycast(c.from, c.dir, hit, 1.0f);
    EXPECT_TRUE(hitIt);
    // After a miss the hit holds nothing to compare.
    if (!hitIt) continue;
    EXPECT_NEAR(hit.distance, c.expected, 1e-3f);
    EXPECT_NEAR(Vector3::Dot(hit.normal, -c.dir), 1.0f, 1e-3f);
  }

  // Random starts within 0.3 of each surface: every ray lands on it.
  std::uint32_t state = 12345;
  // A fixed seed makes the sequence repeat on each run. Unsigned overflow wraps by definition, and
  // the top 24 bits fit a float exactly, so the result is at least 0 and below 1. The three
  // surfaces draw from one sequence, so changing the number of draws for one changes the starts
  // for those after it.
  auto next = [&state] {
    state = state * 1664525u + 1013904223u;
    return static_cast<float>(state >> 8) / static_cast<float>(1u << 24);
  };
  struct Surface {
    const char* name;
    float tolerance;
    // Gives a start, a direction and the true distance from two random numbers and a height.
    Case (*make)(float, float, float);
  };
  // The lambdas capture nothing, which lets them convert to the plain function pointer in make.
  // Each builds a start at a known height h off the surface, so h is the true distance.
  const Surface surfaces[] = {
      {"wide box", 1e-4f,
       [](float u, float v, float h) {
         // The starts stay within 95 and 195 of the centre, 5 units inside the edges of the 100 by
         // 200 half extents.
         return Case{{(u - 0.5f) * 190, h, (v - 0.5f) * 390}, Vector3::Down, h};
       }},
      {"sphere", 2e-3f,
       [](float u, float v, float h) {
         const float x = (u - 0.5f) * 10, z = (v - 0.5f) * 10;
         // The height of the sphere's surface above this x and z, from its centre at y = -50 and
         // squared radius 2500. At x = z = 5 it is -50 + 49.5 = -0.5.
         const float top = -50 + std::sqrt(2500 - x * x - z * z);
         return Case{{x, top + h, 500 + z}, Vector3::Down, h};
       }},
      {"capsule", 2e-3f,
       [](float u, float v, float h) {
         // y stays between -30 and 30, the straight part of the capsule: half height 50 less
         // radius 20. The ray runs along x, so the surface is at 200 + sqrt(400 - z * z).
         const float z = (u - 0.5f) * 10, y = (v - 0.5f) * 60;
         return Case{{200 + std::sqrt(400 - z * z) + h, y, -500 + z}, Vector3::Left, h};
       }},
  };
  for (const Surface& surface : surfaces) {
    SCOPED_TRACE(surface.name);
    int misses = 0;
    float worst = 0.0f;
    for (int i = 0; i < 2000; ++i) {
      // The initialisers run from left to right, so the draws always go to u, v and h in that
      // order. The height stays below about 0.301, well inside the ray length of 1.
      const float u = next(), v = next(), h = 0.001f + next() * 0.3f;
      const Case c = surface.make(u, v, h);
      QueryHit hit;
      if (!world.Raycast(c.from, c.dir, hit, 1.0f)) {
        // Misses are counted and reported once per surface, not as up to 2000 separate failures.
        ++misses;
        continue;
      }
      worst = std::max(worst, std::fabs(hit.distance - c.expected));
    }
    EXPECT_EQ(misses, 0);
    EXPECT_LT(worst, surface.tolerance);
  }
}

}  // namespace
}  // namespace Engine
