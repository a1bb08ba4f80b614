// The terrain's own height lookup against the physics heightfield built from the same data: a ray
// straight down must land where TerrainData::SampleHeight says, for every collision representation.

#include <gtest/gtest.h>

#include <cmath>
#include <iterator>
#include <vector>

#include "platform/physics/physics_world.h"
#include "platform/terrain/terrain_data.h"

namespace Engine {
namespace {

constexpr int kRes = 33;
const Vector3 kSize{64.0f, 20.0f, 96.0f};  // cells of 2 x 3 units
const Vector3 kPosition{-30.0f, -5.0f, 100.0f};

// Neighbouring samples differ a lot, so most cells are twisted quads whose two possible diagonal
// splits give different surfaces.
std::vector<float> RoughHeights() {
  std::vector<float> h(kRes * kRes);
  for (int z = 0; z < kRes; ++z)
    for (int x = 0; x < kRes; ++x)
      h[z * kRes + x] = 0.5f + 0.3f * std::sin(1.9f * x + 0.4f * z) * std::cos(2.3f * z - 0.3f * x) +
                        0.04f * static_cast<float>((x * 7 + z * 13) % 5);
  return h;
}

// Where to probe, in sample coordinates: corners, edges, both sides of both diagonals, cell centres.
std::vector<std::pair<float, float>> ProbePoints() {
  const float inCell[][2] = {{0.0f, 0.0f},  {0.5f, 0.0f},  {0.0f, 0.5f},  {0.5f, 0.5f},  {0.3f, 0.3f},
                             {0.7f, 0.7f},  {0.45f, 0.5f}, {0.55f, 0.5f}, {0.9f, 0.05f}, {0.05f, 0.9f},
                             {0.2f, 0.75f}, {0.75f, 0.2f}, {0.99f, 0.99f}};
  std::vector<std::pair<float, float>> points;
  const int cells[][2] = {{0, 0}, {3, 7}, {10, 4}, {16, 16}, {22, 30}, {31, 31}, {31, 0}, {5, 25}};
  for (const auto& cell : cells)
    for (const auto& p : inCell) points.emplace_back(cell[0] + p[0], cell[1] + p[1]);
  for (int k = 0; k < 40; ++k) points.emplace_back(std::fmod(k * 3.137f, 32.0f), std::fmod(k * 5.71f, 32.0f));
  points.emplace_back(32.0f, 32.0f);
  return points;
}

class TerrainSurface : public ::testing::TestWithParam<TerrainCollision> {};

TEST_P(TerrainSurface, DownwardRayLandsOnSampleHeight) {
  TerrainData data;
  data.SetSize(kSize);
  data.SetPosition(kPosition);
  ASSERT_TRUE(data.SetHeights(RoughHeights()));
  PhysicsWorld world;
  HeightfieldShape grid{data.Heights(), kRes, kRes, data.Size(), GetParam()};
  const ColliderHandle collider = world.CreateTerrainCollider(grid, data.Position(), 0);
  ASSERT_TRUE(world.IsValid(collider));

  for (const auto& [sx, sz] : ProbePoints()) {
    const float x = kPosition.x + sx * 2.0f;
    const float z = kPosition.z + sz * 3.0f;
    QueryHit hit;
    ASSERT_TRUE(world.Raycast({x, 50.0f, z}, Vector3::Down, hit)) << sx << ", " << sz;
    EXPECT_NEAR(data.SampleHeight(x, z), hit.point.y, 1e-3f) << "sample " << sx << ", " << sz;
  }
}

TEST_P(TerrainSurface, TwistedCellFollowsTheColliderDiagonal) {
  // One cell whose corners (x+1, z) and (x, z+1) are high and the others low: split along the high
  // diagonal it is a ridge, split along the other a valley.
  TerrainData data;
  data.SetSize({32.0f, 10.0f, 32.0f});
  std::vector<float> h(kRes * kRes, 0.0f);
  h[4 * kRes + 3] = 1.0f;  // (3, 4)
  h[5 * kRes + 2] = 1.0f;  // (2, 5)
  ASSERT_TRUE(data.SetHeights(h));
  PhysicsWorld world;
  ASSERT_FALSE(
      world.CreateTerrainCollider({data.Heights(), kRes, kRes, data.Size(), GetParam()}, {}, 0).IsNull());
  struct Case {
    float s, t, expected;  // position in cell (2, 4) and the world height there
  };
  const Case cases[] = {{0.5f, 0.5f, 10.0f}, {0.3f, 0.3f, 6.0f}, {0.7f, 0.7f, 6.0f}, {0.2f, 0.7f, 9.0f}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "case " << (&c - &*std::begin(cases)));
    const float x = 2.0f + c.s, z = 4.0f + c.t;
    EXPECT_NEAR(c.expected, data.SampleHeight(x, z), 1e-5f) << c.s << ", " << c.t;
    QueryHit hit;
    ASSERT_TRUE(world.Raycast({x, 50.0f, z}, Vector3::Down, hit));
    EXPECT_NEAR(c.expected, hit.point.y, 1e-3f) << c.s << ", " << c.t;
  }
}

INSTANTIATE_TEST_SUITE_P(Representations, TerrainSurface,
                         ::testing::Values(TerrainCollision::Default, TerrainCollision::Heightfield,
                                           TerrainCollision::ChunkedMesh),
                         [](const auto& info) {
                           switch (info.param) {
                             case TerrainCollision::Default:
                               return std::string("Default");
                             case TerrainCollision::Heightfield:
                               return std::string("Heightfield");
                             case TerrainCollision::ChunkedMesh:
                               return std::string("ChunkedMesh");
                           }
                           return std::string("Unknown");
                         });

}  // namespace
}  // namespace Engine
