/*
 * Checks terrain colliders against a surface height computed here from the same samples. A
 * parameterized fixture builds one 17 by 13 grid in each representation, as a heightfield or as a
 * mesh in one or more chunks, and each test body runs unchanged on all of them, so callers should
 * not be able to tell them apart. Rays, sweeps, overlaps and penetration are covered, then
 * replacing the heights. A separate test feeds in unusable grids and expects no collider to
 * remain.
 */
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <string>
#include <vector>

#include "physics_test_util.h"
#include "platform/physics/physics_world.h"

namespace Engine {
namespace {

// The samples bound 16 by 12 cells, each 2 units in x and 4 in z. Counts and spacing differ
// between the axes so that swapping them would show up in the heights.
constexpr int kSamplesX = 17;
constexpr int kSamplesZ = 13;
const Vector3 kSize{32, 4, 48};
// The corner is the grid's lowest x and z, and sample height 0 lies at its y. Sample heights of 0
// to 1 therefore span world y from -2 to 2.
const Vector3 kCorner{10, -2, 100};

// Height of the documented triangulation: each cell split along (x + 1, z)-(x, z + 1).
float ExpectedHeight(const std::vector<float>& h, float wx, float wz) {
  const float dx = kSize.x / (kSamplesX - 1), dz = kSize.z / (kSamplesZ - 1);
  const float u = (wx - kCorner.x) / dx, v = (wz - kCorner.z) / dz;
  // A point on the far border belongs to the last cell: at x = 42, u is 16, i is held at 15 and fu
  // becomes 1. Without the limit, the lookups would go past the last sample.
  const int i = std::min(static_cast<int>(u), kSamplesX - 2),
            j = std::min(static_cast<int>(v), kSamplesZ - 2);
  const float fu = u - i, fv = v - j;
  // Samples are stored row by row, with x running fastest.
  auto at = [&](int x, int z) { return h[static_cast<std::size_t>(z) * kSamplesX + x] * kSize.y; };
  float y;
  if (fu + fv <= 1.0f) {
    y = at(i, j) + fu * (at(i + 1, j) - at(i, j)) + fv * (at(i, j + 1) - at(i, j));
  } else {
    // The far triangle is measured back from its own corner (i + 1, j + 1), so the weights are 1 -
    // fu and 1 - fv. Both formulas agree on the diagonal.
    y = at(i + 1, j + 1) + (1 - fu) * (at(i, j + 1) - at(i + 1, j + 1)) +
        (1 - fv) * (at(i + 1, j) - at(i + 1, j + 1));
  }
  return kCorner.y + y;
}

struct Representation {
  TerrainCollision collision;
  int chunks;
};

// The enum value is the index into kNames, so the names must keep the order of TerrainCollision.
// The chunk count is appended because test names must be unique within the suite.
std::string RepresentationName(const ::testing::TestParamInfo<Representation>& info) {
  static const char* const kNames[] = {"Default", "Heightfield", "Chunked"};
  return kNames[static_cast<int>(info.param.collision)] + std::to_string(info.param.chunks);
}

class PhysicsTerrain : public ::testing::TestWithParam<Representation> {
 protected:
  // Layer 5 and user value 77 are fixed here, and the ray test relies on both.
  ColliderHandle MakeTerrain(PhysicsWorld& world, const std::vector<float>& heights) {
    HeightfieldShape grid{heights, kSamplesX, kSamplesZ, kSize, GetParam().collision, GetParam().chunks};
    return world.CreateTerrainCollider(grid, kCorner, 5, 77);
  }
};

TEST_P(PhysicsTerrain, RaysFindTheGridSurfaceAtTheCollidersPosition) {
  PhysicsWorld world;
  const std::vector<float> heights = PhysicsTest::BumpyHeights(kSamplesX, kSamplesZ);
  const ColliderHandle terrain = MakeTerrain(world, heights);
  ASSERT_TRUE(world.IsValid(terrain));
  EXPECT_EQ(world.GetShapeType(terrain), ShapeType::Heightfield);
  EXPECT_EQ(world.GetPose(terrain).position, kCorner);
  // A deterministic spread of points, including cell and chunk borders.
  for (int k = 0; k < 97; ++k) {
    const float wx = kCorner.x + std::fmod(k * 7.31f, kSize.x - 0.01f) + 0.005f;
    // Every fourth point sits 0.001 past a border between cell rows, for example z = 104.001 at k
    // = 4; the rest are spread by fmod. The small margins keep all points inside the grid.
    const float wz =
        kCorner.z + (k % 4 == 0 ? (k / 4 % 12) * 4.0f + 0.001f : std::fmod(k * 11.17f, kSize.z - 0.01f));
    SCOPED_TRACE(k);
    QueryHit hit;
    ASSERT_TRUE(world.Raycast({wx, 50, wz}, Vector3::Down, hit));
    EXPECT_EQ(hit.collider, terrain);
    EXPECT_EQ(hit.userValue, 77u);
    EXPECT_NEAR(hit.point.y, ExpectedHeight(heights, wx, wz), 2e-3f);
    EXPECT_GT(hit.normal.y, 0.3f);
    // From below, the same surface faces down.
    ASSERT_TRUE(world.Raycast({wx, -20, wz}, Vector3::Up, hit));
    EXPECT_NEAR(hit.point.y, ExpectedHeight(heights, wx, wz), 2e-3f);
    EXPECT_LT(hit.normal.y, -0.3f);
  }
  QueryHit hit;
  EXPECT_FALSE(world.Raycast({kCorner.x - 1, 50, kCorner.z + 5}, Vector3::Down, hit));
  // The mask holds every layer but 5, so a ray that would otherwise meet the terrain passes
  // through it.
  EXPECT_FALSE(world.Raycast({kCorner.x + 5, 50, kCorner.z + 5}, Vector3::Down, hit, 100.0f, {~(1u << 5)}));
}

TEST_P(PhysicsTerrain, RaysAlongTheGridsBordersHit) {
  PhysicsWorld world;
  const std::vector<float> heights = PhysicsTest::BumpyHeights(kSamplesX, kSamplesZ);
  const ColliderHandle terrain = MakeTerrain(world, heights);
  const float x1 = kCorner.x + kSize.x, z1 = kCorner.z + kSize.z;
  const float points[][2] = {
      {x1, kCorner.z + 17.0f},
      {kCorner.x + 9.0f, z1},
      {x1, z1},
      {kCorner.x, z1},
      {x1, kCorner.z},
      {kCorner.x, kCorner.z},
      {kCorner.x + 8.0f, kCorner.z + 12.0f},  // a cell corner (and a chunk corner at 4)
      {kCorner.x + 16.0f, kCorner.z + 30.0f}};
  // Points exactly on an edge or corner must hit from above and below. The two misses after the
  // loop, only 0.01 outside, show that this is not won by making the terrain noticeably larger.
  for (const auto& p : points) {
    SCOPED_TRACE(testing::Message() << p[0] << ", " << p[1]);
    QueryHit hit;
    ASSERT_TRUE(world.Raycast({p[0], 50, p[1]}, Vector3::Down, hit));
    EXPECT_EQ(hit.collider, terrain);
    EXPECT_NEAR(hit.point.y, ExpectedHeight(heights, p[0], p[1]), 2e-3f);
    ASSERT_TRUE(world.Raycast({p[0], -20, p[1]}, Vector3::Up, hit));
    EXPECT_NEAR(hit.point.y, ExpectedHeight(heights, p[0], p[1]), 2e-3f);
  }
  QueryHit hit;
  EXPECT_FALSE(world.Raycast({x1 + 0.01f, 50, kCorner.z + 17.0f}, Vector3::Down, hit));
  EXPECT_FALSE(world.Raycast({kCorner.x + 9.0f, 50, z1 + 0.01f}, Vector3::Down, hit));
}

TEST_P(PhysicsTerrain, AllQueriesReportTheTerrainOnce) {
  PhysicsWorld world;
  const ColliderHandle terrain = MakeTerrain(world, PhysicsTest::BumpyHeights(kSamplesX, kSamplesZ));
  // On a corner shared by four cells (and, in chunked form, by four chunks).
  const Vector3 corner{kCorner.x + 8.0f, 50.0f, kCorner.z + 12.0f};
  std::array<QueryHit, 4> hits;
  HitCount n = world.RaycastAll(corner, Vector3::Down, hits);
  EXPECT_EQ(n.count, 1);
  EXPECT_EQ(n.overflow, 0);
  EXPECT_EQ(hits[0].collider, terrain);
  // A wide sphere meets the bumps in several chunks on the way down, and overlaps several at its start.
  for (const float startY : {30.0f, 0.0f}) {
    SCOPED_TRACE(startY);
    n = world.SphereCastAll({corner.x, startY, corner.z}, 9.0f, Vector3::Down, hits, 60.0f);
    EXPECT_EQ(n.count, 1);
    EXPECT_EQ(n.overflow, 0);
    EXPECT_EQ(hits[0].collider, terrain);
  }
  // With a nearer box taking the only slot, the terrain is one overflowing hit, not one per chunk.
  const ColliderHandle box = PhysicsTest::AddBox(world, {corner.x, 20.0f, corner.z}, {12, 0.5f, 12});
  std::array<QueryHit, 1> one;
  // Radius 0 stands for the plain ray. The box top at 20.5 is met first in both cases, and 80
  // units of travel from y = 50 reach beyond the terrain, so both colliders are found for the one
  // slot.
  for (const float radius : {0.0f, 9.0f}) {
    SCOPED_TRACE(radius);
    n = radius > 0.0f ? world.SphereCastAll(corner, radius, Vector3::Down, one, 80.0f)
                      : world.RaycastAll(corner, Vector3::Down, one, 80.0f);
    EXPECT_EQ(n.count, 1);
    EXPECT_EQ(n.overflow, 1);
    EXPECT_EQ(one[0].collider, box);
  }
}

TEST_P(PhysicsTerrain, SphereCastsAndPenetrationAgreeWithTheSurface) {
  PhysicsWorld world;
  std::vector<float> flat(kSamplesX * kSamplesZ, 0.5f);  // y = kCorner.y + 2 = 0
  const ColliderHandle terrain = MakeTerrain(world, flat);
  QueryHit hit;
  // The sphere's centre stops at its radius above y = 0, so it travels 10 - 0.5 = 9.5.
  ASSERT_TRUE(world.SphereCast({20, 10, 120}, 0.5f, Vector3::Down, hit));
  EXPECT_EQ(hit.collider, terrain);
  EXPECT_NEAR(hit.distance, 9.5f, 2e-3f);
  EXPECT_NEAR(hit.normal.y, 1.0f, 1e-3f);

  Vector3 dir;
  float dist = 0.0f;
  // The capsule is 2 high in total, caps included, so centred at 0.8 its lowest point is at -0.2,
  // and 0.2 upwards frees it. Centred at 1.1, as in the last check, it ends 0.1 above the surface.
  ASSERT_TRUE(world.ComputePenetration(CapsuleShape{0.5f, 2.0f}, {{20, 0.8f, 120}, {}}, terrain, dir, dist));
  EXPECT_NEAR(dir.y, 1.0f, 1e-3f);
  EXPECT_NEAR(dist, 0.2f, 2e-3f);
  std::array<ColliderHandle, 2> found;
  EXPECT_EQ(world.OverlapCapsule(CapsuleShape{0.5f, 2.0f}, {{20, 0.8f, 120}, {}}, found).count, 1);
  EXPECT_EQ(world.OverlapCapsule(CapsuleShape{0.5f, 2.0f}, {{20, 1.1f, 120}, {}}, found).count, 0);
}

TEST_P(PhysicsTerrain, NewHeightsReplaceTheSurface) {
  PhysicsWorld world;
  const ColliderHandle terrain = MakeTerrain(world, PhysicsTest::BumpyHeights(kSamplesX, kSamplesZ));
  std::vector<float> flat(kSamplesX * kSamplesZ, 0.25f);
  ASSERT_TRUE(world.SetHeightfieldHeights(terrain, flat));
  QueryHit hit;
  ASSERT_TRUE(world.Raycast({25, 50, 130}, Vector3::Down, hit));
  // A sample of 0.25 times the vertical size of 4 is 1 above the corner.
  EXPECT_NEAR(hit.point.y, kCorner.y + 1.0f, 1e-3f);
  EXPECT_EQ(world.GetPose(terrain).position, kCorner);
  // One sample too few must be refused, as the count has to match the grid the collider was
  // created with.
  flat.pop_back();
  EXPECT_FALSE(world.SetHeightfieldHeights(terrain, flat));
  EXPECT_FALSE(world.SetBodyType(terrain, BodyType::Simulated));
  EXPECT_EQ(world.GetBodyType(terrain), BodyType::Static);
}

// 50 chunks is more than the grid has cells along either axis, which tests a request that cannot
// be met literally.
INSTANTIATE_TEST_SUITE_P(Representations, PhysicsTerrain,
                         ::testing::Values(Representation{TerrainCollision::Heightfield, 1},
                                           Representation{TerrainCollision::ChunkedMesh, 1},
                                           Representation{TerrainCollision::ChunkedMesh, 4},
                                           Representation{TerrainCollision::ChunkedMesh, 50},
                                           Representation{TerrainCollision::Default, 4}),
                         RepresentationName);

TEST(PhysicsTerrainData, UnusableGridsAreRejected) {
  PhysicsWorld world;
  std::vector<float> heights(16, 0.5f);
  // Each grid breaks one rule only. The second, 1 by 16, does match the 16 heights, so its width
  // alone has to cause the rejection.
  const HeightfieldShape bad[] = {
      {heights, 4, 5, {1, 1, 1}},   // count mismatch
      {heights, 1, 16, {1, 1, 1}},  // one sample wide
      {heights, 4, 4, {0, 1, 1}},   // no width
  };
  for (const auto& grid : bad) EXPECT_TRUE(world.CreateTerrainCollider(grid, {}, 0).IsNull());
  heights[3] = std::nanf("");
  EXPECT_TRUE(world.CreateTerrainCollider({heights, 4, 4, {1, 1, 1}}, {}, 0).IsNull());
  // A rejected grid must leave nothing behind in the world, not merely return a null handle.
  EXPECT_EQ(world.ColliderCount(), 0);
}

}  // namespace
}  // namespace Engine
