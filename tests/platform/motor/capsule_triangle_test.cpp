#include "platform/motor/capsule_triangle.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/math/quaternion.h"
#include "platform/physics/physics_world.h"

namespace Engine {
namespace {

// A capsule of radius 0.5 and height 2 standing at the origin.
constexpr CapsuleSegment kUpright{{0.0f, -0.5f, 0.0f}, {0.0f, 0.5f, 0.0f}, 0.5f};

struct SweepCase {
  const char* name;
  Triangle triangle;
  Vector3 direction;  // normalized by the test
  float maxDistance;
  bool hits;
  float distance;
  Vector3 normal;
};

class CapsuleSweepCaseTest : public ::testing::TestWithParam<SweepCase> {};

TEST_P(CapsuleSweepCaseTest, FindsTheFirstContactOfEachFeature) {
  const SweepCase& c = GetParam();
  CapsuleSweepHit hit;
  const bool found = SweepCapsuleTriangle(kUpright, c.direction.Normalized(), c.maxDistance, c.triangle, hit);
  ASSERT_EQ(found, c.hits);
  if (!found) return;
  EXPECT_NEAR(hit.distance, c.distance, 1e-4f);
  EXPECT_NEAR(hit.normal.x, c.normal.x, 1e-4f);
  EXPECT_NEAR(hit.normal.y, c.normal.y, 1e-4f);
  EXPECT_NEAR(hit.normal.z, c.normal.z, 1e-4f);
}

// Right triangles with legs of 80 from (-20, -20): they cover everything the capsule reaches here.
constexpr Triangle Floor(float y) { return {{-20.0f, y, -20.0f}, {-20.0f, y, 60.0f}, {60.0f, y, -20.0f}}; }

// A large floor at y = -2 (bottom of the capsule at y = -1), a wall at x = 2 facing -x, and small
// triangles that present only an edge or a vertex to the capsule.
const Triangle kFloor = Floor(-2.0f);
const Triangle kWall{{2.0f, -20.0f, -20.0f}, {2.0f, 60.0f, -20.0f}, {2.0f, -20.0f, 60.0f}};
// Horizontal edge along z at x = 2, y = 0.2, the triangle running away from the capsule in +x.
const Triangle kEdge{{2.0f, 0.2f, -5.0f}, {2.0f, 0.2f, 5.0f}, {4.0f, 1.0f, 0.0f}};
// A vertex pointing at the capsule from +x, at the height of its lower hemisphere's centre.
const Triangle kVertex{{2.0f, -0.5f, 0.0f}, {4.0f, -0.5f, 1.0f}, {4.0f, -0.5f, -1.0f}};
// Under the capsule's lower hemisphere but off its axis: the hemisphere meets the edge at x = 0.3.
const Triangle kLowEdge{{0.3f, -2.0f, -5.0f}, {0.3f, -2.0f, 5.0f}, {5.0f, -2.0f, 0.0f}};

const float kSqrtHalf = std::sqrt(0.5f);
// The hemisphere's centre (from y = -0.5) stops sqrt(r^2 - 0.3^2) = 0.4 above the edge at y = -2.
const float kLowEdgeDrop = 1.5f - std::sqrt(0.25f - 0.09f);

INSTANTIATE_TEST_SUITE_P(
    Features, CapsuleSweepCaseTest,
    ::testing::Values(
        SweepCase{"FloorBelow", kFloor, {0, -1, 0}, 5.0f, true, 1.0f, {0, 1, 0}},
        SweepCase{"FloorOutOfReach", kFloor, {0, -1, 0}, 0.9f, false, 0, {}},
        SweepCase{"MovingAwayFromFloor", kFloor, {0, 1, 0}, 5.0f, false, 0, {}},
        SweepCase{"AlongTheFloor", kFloor, {1, 0, 0}, 5.0f, false, 0, {}},
        SweepCase{"GlancingOntoTheFloor",
                  Floor(-1.01f),
                  {1.0f, -0.01f, 0.0f},
                  5.0f,
                  true,
                  std::sqrt(1.0001f),
                  {0, 1, 0}},
        SweepCase{"WallSide", kWall, {1, 0, 0}, 5.0f, true, 1.5f, {-1, 0, 0}},
        SweepCase{"WallDiagonally", kWall, {1, 0, 1}, 5.0f, true, 1.5f / kSqrtHalf, {-1, 0, 0}},
        SweepCase{"EdgeOnTheCylinder", kEdge, {1, 0, 0}, 5.0f, true, 1.5f, {-1, 0, 0}},
        SweepCase{"VertexOnTheCylinder", kVertex, {1, 0, 0}, 5.0f, true, 1.5f, {-1, 0, 0}},
        SweepCase{
            "EdgeUnderTheHemisphere", kLowEdge, {0, -1, 0}, 5.0f, true, kLowEdgeDrop, {-0.6f, 0.8f, 0.0f}},
        SweepCase{
            "StartOverlap", {{-1, 0, -1}, {-1, 0, 1}, {1, 0, 0}}, {1, 0, 0}, 5.0f, true, 0.0f, {-1, 0, 0}}),
    [](const auto& info) { return std::string(info.param.name); });

// Small deterministic generator for the randomized comparisons.
struct Random {
  std::uint32_t state;
  float Next() {
    state = state * 1664525u + 1013904223u;
    return static_cast<float>(state >> 8) / 16777216.0f;
  }
  float Range(float lo, float hi) { return lo + (hi - lo) * Next(); }
  Vector3 Point(float extent) {
    return {Range(-extent, extent), Range(-extent, extent), Range(-extent, extent)};
  }
};

TEST(CapsuleTriangleTest, ClosestPointsAreNoFartherThanAnySampledPair) {
  Random random{7u};
  for (int trial = 0; trial < 300; ++trial) {
    const Triangle t{random.Point(2.0f), random.Point(2.0f), random.Point(2.0f)};
    const Vector3 p0 = random.Point(2.5f), p1 = random.Point(2.5f);
    Vector3 onSegment, onTriangle;
    const float squared = ClosestSegmentTriangle(p0, p1, t, onSegment, onTriangle);
    ASSERT_NEAR((onSegment - onTriangle).SqrMagnitude(), squared, 1e-5f);
    float sampled = 1e30f;
    constexpr int kSteps = 24;
    for (int i = 0; i <= kSteps; ++i) {
      const Vector3 s = p0 + (p1 - p0) * (static_cast<float>(i) / kSteps);
      for (int u = 0; u <= kSteps; ++u) {
        for (int v = 0; u + v <= kSteps; ++v) {
          const Vector3 q = t.a + (t.b - t.a) * (static_cast<float>(u) / kSteps) +
                            (t.c - t.a) * (static_cast<float>(v) / kSteps);
          sampled = std::fmin(sampled, (s - q).SqrMagnitude());
        }
      }
    }
    ASSERT_LE(std::sqrt(squared), std::sqrt(sampled) + 1e-4f) << "trial " << trial;
    // And the closest points are real points of the two shapes: close to what sampling finds.
    ASSERT_GE(std::sqrt(squared), std::sqrt(sampled) - 0.35f) << "trial " << trial;
  }
}

// Against the physics library's own capsule sweep on a one-triangle mesh: same contact distance,
// same normal, for capsules in any orientation.
TEST(CapsuleTriangleTest, SweepsAgreeWithThePhysicsLibrary) {
  Random random{99u};
  int compared = 0;
  for (int trial = 0; trial < 400; ++trial) {
    PhysicsWorld world;
    const Triangle t{random.Point(3.0f), random.Point(3.0f), random.Point(3.0f)};
    const std::vector<Vector3> vertices = {t.a, t.b, t.c};
    const std::vector<std::uint32_t> indices = {0, 1, 2};
    ColliderDesc desc;
    desc.shape = TriangleMeshShape{vertices, indices};
    ASSERT_FALSE(world.CreateCollider(desc).IsNull());

    const float radius = random.Range(0.2f, 0.7f);
    const float height = 2.0f * radius + random.Range(0.0f, 1.5f);
    const Quaternion rotation = Quaternion::AngleAxis(
        random.Range(0.0f, 360.0f), Vector3(random.Point(1.0f) + Vector3(0, 0.01f, 0)).Normalized());
    const Vector3 center = random.Point(1.0f) * 4.0f;
    const Vector3 toward = ((t.a + t.b + t.c) * (1.0f / 3.0f) + random.Point(1.0f) - center).Normalized();
    const float length = 10.0f;
    const Vector3 axis = rotation * Vector3::Up;
    const float half = height * 0.5f - radius;
    const CapsuleSegment capsule{center - axis * half, center + axis * half, radius};

    Vector3 onSegment, onTriangle;
    if (std::sqrt(ClosestSegmentTriangle(capsule.p0, capsule.p1, t, onSegment, onTriangle)) < radius + 0.05f)
      continue;
    // Grazing passes are where two exact answers may still disagree on hit or miss: leave them out.
    float closest = 1e30f;
    for (int i = 0; i <= 200; ++i) {
      const Vector3 offset = toward * (length * static_cast<float>(i) / 200.0f);
      closest = std::fmin(closest, std::sqrt(ClosestSegmentTriangle(capsule.p0 + offset, capsule.p1 + offset,
                                                                    t, onSegment, onTriangle)));
    }
    if (std::fabs(closest - radius) < 0.05f) continue;

    CapsuleSweepHit ours;
    const bool oursFound = SweepCapsuleTriangle(capsule, toward, length, t, ours);
    QueryHit theirs;
    const bool theirsFound = world.CapsuleSweep(CapsuleShape{radius, height}, {center, rotation},
                                                center + toward * length, theirs, {});
    ASSERT_EQ(oursFound, theirsFound) << "trial " << trial;
    ++compared;
    if (!oursFound) continue;
    EXPECT_NEAR(ours.distance, theirs.distance, 5e-3f) << "trial " << trial;
    EXPECT_GT(Vector3::Dot(ours.normal, theirs.normal), 0.995f) << "trial " << trial;
    EXPECT_LT(Vector3::Dot(ours.normal, toward), 0.0f) << "trial " << trial;
  }
  EXPECT_GT(compared, 100);
}

TEST(CapsuleTriangleTest, PenetrationMovesTheCapsuleOutToTouching) {
  const Triangle floor{{-10.0f, 0.0f, -10.0f}, {-10.0f, 0.0f, 10.0f}, {10.0f, 0.0f, -10.0f}};
  struct Case {
    float centerY;  // of the capsule, radius 0.5, segment +-0.5
    float depth;
  };
  // Hemisphere dipping in, the segment's end on the floor, the segment through the floor.
  for (const Case c : {Case{0.9f, 0.1f}, Case{0.5f, 0.5f}, Case{0.2f, 0.8f}}) {
    const CapsuleSegment capsule{{0.0f, c.centerY - 0.5f, 0.0f}, {0.0f, c.centerY + 0.5f, 0.0f}, 0.5f};
    Vector3 direction, point;
    float depth = 0.0f;
    ASSERT_TRUE(CapsuleTrianglePenetration(capsule, floor, direction, depth, point)) << c.centerY;
    EXPECT_NEAR(depth, c.depth, 1e-5f) << c.centerY;
    EXPECT_NEAR(direction.y, 1.0f, 1e-5f) << c.centerY;
  }
  const CapsuleSegment clear{{0.0f, 0.5f, 0.0f}, {0.0f, 1.5f, 0.0f}, 0.5f};
  Vector3 direction, point;
  float depth = 0.0f;
  EXPECT_FALSE(CapsuleTrianglePenetration(clear, floor, direction, depth, point));
}

}  // namespace
}  // namespace Engine
