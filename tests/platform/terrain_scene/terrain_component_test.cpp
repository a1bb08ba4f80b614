// The Terrain component on a scene object and the TerrainCollider beside it: requested layouts snap,
// heights clamp, and the collider's surface follows every change of data, size and place at once.

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "platform/core/runtime.h"
#include "platform/core/scene_object.h"
#include "platform/log/log_sinks.h"
#include "platform/physics_scene/physics_scene.h"
#include "platform/terrain_scene/terrain.h"
#include "platform/terrain_scene/terrain_collider.h"

namespace Engine {
namespace {

constexpr int kTerrainLayer = 7;

class TerrainComponentTest : public ::testing::Test {
 protected:
  // A terrain object with its collider at `position`, 33 x 33 samples over 64 x 10 x 64 units.
  SceneObject* MakeTerrain(Vector3 position = {}, bool withCollider = true) {
    SceneObject* object = SceneObject::Create("terrain");
    object->SetLayer(kTerrainLayer);
    object->GetTransform()->SetPosition(position);
    Terrain* terrain = object->AddComponent<Terrain>();
    terrain->SetSize({64.0f, 10.0f, 64.0f});
    if (withCollider) object->AddComponent<TerrainCollider>();
    return object;
  }

  // World height a straight-down ray finds at (x, z), or NaN when it finds nothing.
  static float RayHeight(float x, float z) {
    PhysicsHit hit;
    if (!Physics::Raycast({x, 1000.0f, z}, Vector3::Down, hit, 2000.0f, LayerMask::Of(kTerrainLayer)))
      return std::nanf("");
    return hit.point.y;
  }

  // A ramp rising along x: sample (x, z) = x / (res - 1).
  static std::vector<float> Ramp(int res) {
    std::vector<float> h(static_cast<std::size_t>(res) * res);
    for (int z = 0; z < res; ++z)
      for (int x = 0; x < res; ++x)
        h[static_cast<std::size_t>(z) * res + x] = x / static_cast<float>(res - 1);
    return h;
  }

  Runtime runtime;
};

struct SnapCase {
  int requested;
  int expected;
};

class TerrainSnapTest : public TerrainComponentTest, public ::testing::WithParamInterface<SnapCase> {};

// The generator asks for 2^(step + 5) samples; other requests snap to the nearest 2^n + 1, a request
// halfway between two sizes to the larger one, and out-of-range requests to the ends.
TEST_P(TerrainSnapTest, RequestedResolutionSnapsAndTheColliderTakesTheNewGrid) {
  const SnapCase c = GetParam();
  Terrain* terrain = MakeTerrain()->GetComponent<Terrain>();
  ASSERT_TRUE(terrain->SetHeights(std::vector<float>(33 * 33, 0.5f)));
  ASSERT_NEAR(RayHeight(10.0f, 10.0f), 5.0f, 1e-3f);

  terrain->SetHeightmapResolution(c.requested);
  EXPECT_EQ(terrain->HeightmapResolution(), c.expected);
  EXPECT_EQ(terrain->Data().Heights().size(), static_cast<std::size_t>(c.expected) * c.expected);
  if (c.expected != 33) {
    // A new resolution starts flat at 0, on the collider too.
    EXPECT_NEAR(RayHeight(10.0f, 10.0f), 0.0f, 1e-3f);
  }
  // The collider is built from the new grid: a ramp over it lands where the terrain says.
  ASSERT_TRUE(terrain->SetHeights(Ramp(c.expected)));
  for (const float x : {0.0f, 7.3f, 31.9f, 64.0f}) {
    EXPECT_NEAR(RayHeight(x, 20.0f), 10.0f * x / 64.0f, 2e-3f) << x;
    EXPECT_NEAR(terrain->SampleHeight({x, 0.0f, 20.0f}), 10.0f * x / 64.0f, 1e-4f) << x;
  }
}

INSTANTIATE_TEST_SUITE_P(Requests, TerrainSnapTest,
                         // The largest grids are covered by the snapping rule's own table; building
                         // their colliders here would only make the run slow.
                         ::testing::Values(SnapCase{64, 65}, SnapCase{256, 257}, SnapCase{49, 65},
                                           SnapCase{48, 33}, SnapCase{0, 33}, SnapCase{-5, 33}),
                         [](const auto& info) { return "Request" + std::to_string(info.index); });

TEST_F(TerrainComponentTest, AuthoredLayoutSnapsWhenTheObjectFirstBecomesActive) {
  SceneObject* object = SceneObject::Create("terrain");
  object->SetLayer(kTerrainLayer);
  object->SetActive(false);
  Terrain* terrain = object->AddComponent<Terrain>();
  object->AddComponent<TerrainCollider>();
  // As loaded from authored data: fields written before any hook ran.
  auto field = [&](const char* name) { return Terrain::StaticType().FindField(name)->address(terrain); };
  *static_cast<std::int32_t*>(field("heightmapResolution")) = 100;
  *static_cast<Vector3*>(field("size")) = {32.0f, 8.0f, 32.0f};
  object->SetActive(true);
  EXPECT_EQ(terrain->HeightmapResolution(), 129);
  EXPECT_EQ(*static_cast<std::int32_t*>(field("heightmapResolution")), 129);
  EXPECT_EQ(terrain->Size(), Vector3(32.0f, 8.0f, 32.0f));
  ASSERT_TRUE(terrain->SetHeights(Ramp(129)));
  EXPECT_NEAR(RayHeight(16.0f, 3.0f), 4.0f, 2e-3f);
}

TEST_F(TerrainComponentTest, HeightsClampToZeroOneOnTheDataAndTheCollider) {
  Terrain* terrain = MakeTerrain()->GetComponent<Terrain>();
  std::vector<float> h(33 * 33, 0.5f);
  // Columns 0..2 of every row: below 0, above 1, NaN.
  for (int z = 0; z < 33; ++z) {
    h[z * 33 + 0] = -0.5f;
    h[z * 33 + 1] = 1.75f;
    h[z * 33 + 2] = std::nanf("");
  }
  ASSERT_TRUE(terrain->SetHeights(h));
  EXPECT_EQ(terrain->Data().GetHeight(0, 5), 0.0f);
  EXPECT_EQ(terrain->Data().GetHeight(1, 5), 1.0f);
  EXPECT_EQ(terrain->Data().GetHeight(2, 5), 0.0f);
  EXPECT_EQ(terrain->Data().GetHeight(3, 5), 0.5f);
  // Samples are 2 units apart.
  EXPECT_NEAR(RayHeight(0.0f, 10.0f), 0.0f, 1e-3f);
  EXPECT_NEAR(RayHeight(2.0f, 10.0f), 10.0f, 1e-3f);
  EXPECT_NEAR(RayHeight(4.0f, 10.0f), 0.0f, 1e-3f);
  EXPECT_NEAR(RayHeight(6.0f, 10.0f), 5.0f, 1e-3f);
}

TEST_F(TerrainComponentTest, WrongHeightCountChangesNothing) {
  Terrain* terrain = MakeTerrain()->GetComponent<Terrain>();
  ASSERT_TRUE(terrain->SetHeights(std::vector<float>(33 * 33, 0.25f)));
  CaptureLogSink log;
  EXPECT_FALSE(terrain->SetHeights(std::vector<float>(33 * 32, 1.0f)));
  EXPECT_EQ(log.Messages(LogLevel::Error).size(), 1u);
  EXPECT_EQ(terrain->Data().GetHeight(4, 4), 0.25f);
  EXPECT_NEAR(RayHeight(20.0f, 20.0f), 2.5f, 1e-3f);
}

TEST_F(TerrainComponentTest, ColliderFollowsHeightsSizeAndPlaceAtOnce) {
  SceneObject* object = MakeTerrain({100.0f, -3.0f, 50.0f});
  Terrain* terrain = object->GetComponent<Terrain>();
  ASSERT_TRUE(terrain->SetHeights(Ramp(33)));
  EXPECT_EQ(terrain->Position(), Vector3(100.0f, -3.0f, 50.0f));
  EXPECT_NEAR(RayHeight(132.0f, 60.0f), -3.0f + 5.0f, 1e-3f);

  terrain->SetSize({32.0f, 20.0f, 64.0f});
  EXPECT_NEAR(RayHeight(116.0f, 60.0f), -3.0f + 10.0f, 1e-3f);
  EXPECT_TRUE(std::isnan(RayHeight(140.0f, 60.0f))) << "beyond the narrower terrain";

  object->GetTransform()->SetPosition({0.0f, 10.0f, 0.0f});
  EXPECT_EQ(terrain->Position(), Vector3(0.0f, 10.0f, 0.0f));
  EXPECT_NEAR(RayHeight(16.0f, 10.0f), 10.0f + 10.0f, 1e-3f);
  EXPECT_NEAR(terrain->SampleHeight({16.0f, 123.0f, 10.0f}), 20.0f, 1e-4f);
  EXPECT_TRUE(std::isnan(RayHeight(116.0f, 60.0f))) << "left behind at the old place";

  // Everywhere on it, the terrain's own height is the collider's.
  for (int k = 0; k < 25; ++k) {
    const float x = std::fmod(k * 5.37f, 32.0f), z = std::fmod(k * 11.9f, 64.0f);
    EXPECT_NEAR(RayHeight(x, z), terrain->SampleHeight({x, 0.0f, z}), 2e-3f) << x << ", " << z;
  }
}

TEST_F(TerrainComponentTest, UnusableSizeRemovesTheColliderUntilTheNextUsableOne) {
  Terrain* terrain = MakeTerrain()->GetComponent<Terrain>();
  ASSERT_TRUE(terrain->SetHeights(std::vector<float>(33 * 33, 0.5f)));
  terrain->SetSize({0.0f, 10.0f, 64.0f});
  EXPECT_TRUE(std::isnan(RayHeight(0.0f, 10.0f)));
  terrain->SetSize({64.0f, 4.0f, 64.0f});
  EXPECT_NEAR(RayHeight(10.0f, 10.0f), 2.0f, 1e-3f);
}

TEST_F(TerrainComponentTest, DisabledColliderTakesTheChangesWhenEnabledAgain) {
  SceneObject* object = MakeTerrain();
  Terrain* terrain = object->GetComponent<Terrain>();
  auto* collider = object->GetComponent<TerrainCollider>();
  collider->SetEnabled(false);
  ASSERT_TRUE(terrain->SetHeights(std::vector<float>(33 * 33, 0.8f)));
  EXPECT_TRUE(std::isnan(RayHeight(10.0f, 10.0f)));
  collider->SetEnabled(true);
  EXPECT_NEAR(RayHeight(10.0f, 10.0f), 8.0f, 1e-3f);
}

TEST_F(TerrainComponentTest, ColliderAddedBeforeTheTerrainGetsItsSurface) {
  SceneObject* object = SceneObject::Create("terrain");
  object->SetLayer(kTerrainLayer);
  {
    CaptureLogSink log;  // the collider alone has nothing to build from yet
    object->AddComponent<TerrainCollider>();
  }
  Terrain* terrain = object->AddComponent<Terrain>();
  terrain->SetSize({64.0f, 10.0f, 64.0f});
  ASSERT_TRUE(terrain->SetHeights(std::vector<float>(33 * 33, 0.3f)));
  EXPECT_NEAR(RayHeight(30.0f, 30.0f), 3.0f, 1e-3f);
}

}  // namespace
}  // namespace Engine
