/*
 * Checks a square height grid stored row by row as fractions from 0 to 1, and the world heights
 * and normals derived from it. Size and position turn grid samples into world units, so most
 * expected values are worked out by hand from these two. Bad numbers and positions outside the
 * terrain must give a defined answer instead of an error. The change counter is compared before
 * and after writes, because whether a write counts differs between the setters.
 */
#include "platform/terrain/terrain_data.h"

#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <iterator>
#include <limits>
#include <vector>

#include "platform/log/log_sinks.h"
#include "support/math_printers.h"

namespace Engine {
namespace {

TEST(TerrainData, SnapsRequestedResolutionToNearestSupportedSize) {
  // The supported sizes are a power of two plus one, from 33 to 4097. 48 is 15 away from 33 and 17
  // from 65, so it goes down; 49 is 16 from both and goes up. The integer limits would expose a
  // distance calculation that overflows.
  const int cases[][2] = {
      // What the terrain generator asks for: 2^(step + 5) for steps 1..6.
      {64, 65},
      {128, 129},
      {256, 257},
      {512, 513},
      {1024, 1025},
      {2048, 2049},
      // Exact sizes stay.
      {33, 33},
      {65, 65},
      {257, 257},
      {4097, 4097},
      // Between two sizes: the nearer, and halfway goes up.
      {34, 33},
      {48, 33},
      {49, 65},
      {50, 65},
      {96, 65},
      {97, 129},
      {3072, 2049},
      {3073, 4097},
      // Out of range clamps.
      {32, 33},
      {1, 33},
      {0, 33},
      {-7, 33},
      {INT_MIN, 33},
      {4096, 4097},
      {4098, 4097},
      {100000, 4097},
      {INT_MAX, 4097},
  };
  for (const auto& c : cases) EXPECT_EQ(c[1], TerrainData::SnapResolution(c[0])) << "requested " << c[0];
}

TEST(TerrainData, ResolutionChangeResetsHeightsAndCountsAsAChange) {
  TerrainData terrain;
  EXPECT_EQ(33, terrain.HeightmapResolution());
  EXPECT_EQ(33u * 33u, terrain.Heights().size());

  std::vector<float> heights(33 * 33, 0.25f);
  ASSERT_TRUE(terrain.SetHeights(heights));
  const auto afterHeights = terrain.ChangeCount();

  terrain.SetHeightmapResolution(40);  // snaps to 33: nothing changes
  EXPECT_EQ(afterHeights, terrain.ChangeCount());
  EXPECT_EQ(0.25f, terrain.GetHeight(5, 5));

  terrain.SetHeightmapResolution(256);
  EXPECT_EQ(257, terrain.HeightmapResolution());
  EXPECT_EQ(257u * 257u, terrain.Heights().size());
  EXPECT_EQ(0.0f, terrain.GetHeight(5, 5));
  // The new resolution and the reset of the heights count together as one change.
  EXPECT_EQ(afterHeights + 1, terrain.ChangeCount());
}

TEST(TerrainData, SetHeightsClampsToZeroOneAndCountsEveryWrite) {
  TerrainData terrain;
  const float nan = std::numeric_limits<float>::quiet_NaN();
  const float inf = std::numeric_limits<float>::infinity();
  std::vector<float> heights(33 * 33, 0.5f);
  // Row-major [z][x]: the value for sample (x, z) sits at z * 33 + x.
  const float written[] = {-0.5f, 0.0f, 0.75f, 1.0f, 1.5f, nan, inf, -inf};
  // NaN becomes 0. A clamp built from plain comparisons can let it through, because each
  // comparison with NaN is false. The infinities go to the end on their side.
  const float stored[] = {0.0f, 0.0f, 0.75f, 1.0f, 1.0f, 0.0f, 1.0f, 0.0f};
  for (int i = 0; i < 8; ++i) heights[2 * 33 + i] = written[i];

  const auto before = terrain.ChangeCount();
  ASSERT_TRUE(terrain.SetHeights(heights));
  for (int i = 0; i < 8; ++i) EXPECT_EQ(stored[i], terrain.GetHeight(i, 2)) << "x " << i;
  // Guards the axis order: with x and z swapped this would read index 2 * 33, where the -0.5 was
  // stored as 0.
  EXPECT_EQ(0.5f, terrain.GetHeight(2, 0));

  ASSERT_TRUE(terrain.SetHeights(heights));  // the same data again still counts
  EXPECT_EQ(before + 2, terrain.ChangeCount());
}

TEST(TerrainData, SetHeightsWithWrongCountLogsAndKeepsData) {
  CaptureLogSink log;
  TerrainData terrain;
  std::vector<float> heights(33 * 33, 0.5f);
  ASSERT_TRUE(terrain.SetHeights(heights));
  const auto before = terrain.ChangeCount();

  // One row short: 32 * 33 = 1056 values. The empty list below is refused in the same way and adds
  // the second error.
  std::vector<float> tooFew(32 * 33, 1.0f);
  EXPECT_FALSE(terrain.SetHeights(tooFew));
  EXPECT_FALSE(terrain.SetHeights({}));
  EXPECT_EQ(0.5f, terrain.GetHeight(0, 0));
  EXPECT_EQ(before, terrain.ChangeCount());
  ASSERT_EQ(2u, log.Messages(LogLevel::Error).size());
  EXPECT_EQ("TerrainData.SetHeights: expected 1089 heights (33 x 33), got 1056; heights unchanged",
            log.Messages(LogLevel::Error)[0]);
}

TEST(TerrainData, GetHeightClampsIndicesToTheGrid) {
  TerrainData terrain;
  std::vector<float> heights(33 * 33);
  // A row step adds 100 and x stays below 33, so no two samples are equal. The largest, 3232 /
  // 4000 = 0.808, is inside the range and is not clamped.
  for (int z = 0; z < 33; ++z)
    for (int x = 0; x < 33; ++x) heights[z * 33 + x] = (x + 100 * z) / 4000.0f;
  ASSERT_TRUE(terrain.SetHeights(heights));
  EXPECT_EQ(terrain.GetHeight(0, 0), terrain.GetHeight(-5, INT_MIN));
  EXPECT_EQ(terrain.GetHeight(32, 32), terrain.GetHeight(33, INT_MAX));
  EXPECT_EQ(terrain.GetHeight(32, 7), terrain.GetHeight(1000, 7));
  // The comparisons above would also hold for swapped axes or a constant result; this one ties the
  // answer to the input.
  EXPECT_EQ(heights[7 * 33 + 3], terrain.GetHeight(3, 7));
}

TEST(TerrainData, SizeIsSanitizedAndCountsAsAChange) {
  TerrainData terrain;
  const auto before = terrain.ChangeCount();
  terrain.SetSize({200.0f, 500.0f, 3000.0f});
  EXPECT_PRED2(Vector3::ExactlyEquals, Vector3(200.0f, 500.0f, 3000.0f), terrain.Size());
  // Setting the same size again does not count, unlike writing the same heights again.
  terrain.SetSize({200.0f, 500.0f, 3000.0f});
  EXPECT_EQ(before + 1, terrain.ChangeCount());
  // Each bad component becomes 0, infinity included, whereas an infinite height is clamped to 1.
  terrain.SetSize({-1.0f, std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::infinity()});
  EXPECT_PRED2(Vector3::ExactlyEquals, Vector3::Zero, terrain.Size());
  EXPECT_EQ(before + 2, terrain.ChangeCount());
}

// A terrain whose heights form a plane: h = 0.1 + 0.5 x / 32 + 0.25 z / 32 over samples 0..32.
struct PlaneTerrain {
  TerrainData terrain;
  // A shifted origin and three different extents make a missing offset or a mixed-up axis visible.
  Vector3 position{-100.0f, -40.0f, 10.0f};
  Vector3 size{200.0f, 40.0f, 100.0f};
  PlaneTerrain() {
    // The fractions run from 0.1 to 0.85, so clamping cannot bend the plane.
    std::vector<float> heights(33 * 33);
    for (int z = 0; z < 33; ++z)
      for (int x = 0; x < 33; ++x) heights[z * 33 + x] = 0.1f + 0.5f * x / 32.0f + 0.25f * z / 32.0f;
    terrain.SetSize(size);
    terrain.SetPosition(position);
    EXPECT_TRUE(terrain.SetHeights(heights));
  }
  // Takes fractions of the terrain's width and depth, not world positions. The centre gives -40 +
  // 40 * (0.1 + 0.25 + 0.125) = -21.
  float Expected(float u, float v) const { return position.y + size.y * (0.1f + 0.5f * u + 0.25f * v); }
};

TEST(TerrainData, SampleHeightReproducesAPlaneAndClampsAtTheEdges) {
  const PlaneTerrain plane;
  const TerrainData& t = plane.terrain;
  struct Case {
    float worldX, worldZ, u, v;  // u, v: where the answer comes from, in 0..1
  };
  // The fourth row lies between samples: -37.3 is 62.7 from the left edge of 200, and 93.1 is 83.1
  // from the start of 100. Positions outside take the nearest edge on each axis separately, and
  // NaN counts as the start of its axis.
  const Case cases[] = {
      {-100.0f, 10.0f, 0.0f, 0.0f},  // sample (0, 0)
      {100.0f, 110.0f, 1.0f, 1.0f},  // the far corner
      {0.0f, 60.0f, 0.5f, 0.5f},
      {-37.3f, 93.1f, 62.7f / 200.0f, 83.1f / 100.0f},
      {-500.0f, 60.0f, 0.0f, 0.5f},  // left of the terrain
      {300.0f, 60.0f, 1.0f, 0.5f},   // right of it
      {0.0f, -1e9f, 0.5f, 0.0f},     // before its start
      {std::numeric_limits<float>::infinity(), std::numeric_limits<float>::infinity(), 1.0f, 1.0f},
      {std::numeric_limits<float>::quiet_NaN(), 60.0f, 0.0f, 0.5f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "case " << (&c - &*std::begin(cases)));
    EXPECT_NEAR(plane.Expected(c.u, c.v), t.SampleHeight(c.worldX, c.worldZ), 1e-4f)
        << c.worldX << ", " << c.worldZ;
  }
}

TEST(TerrainData, SampleHeightInterpolatesOverTheCellsTwoTriangles) {
  TerrainData terrain;
  terrain.SetSize({32.0f, 10.0f, 32.0f});  // one world unit per cell
  terrain.SetPosition({0.0f, 2.0f, 0.0f});
  std::vector<float> heights(33 * 33, 0.0f);
  // Cell (4, 7): a twisted quad, corners (x, z).
  heights[7 * 33 + 4] = 0.0f;  // (4, 7)
  heights[7 * 33 + 5] = 0.2f;  // (5, 7)
  heights[8 * 33 + 4] = 0.4f;  // (4, 8)
  heights[8 * 33 + 5] = 1.0f;  // (5, 8)
  ASSERT_TRUE(terrain.SetHeights(heights));
  struct Case {
    float s, t, h;  // position in the cell, expected fraction
  };
  // Up to s + t = 1 the fraction is 0.2 s + 0.4 t; beyond that it is 1 - 0.6 (1 - s) - 0.8 (1 -
  // t). For (0.8, 0.6) this gives 1 - 0.12 - 0.32 = 0.56. A split along the other diagonal would
  // give different values inside the cell.
  const Case cases[] = {
      {0.0f, 0.0f, 0.0f},
      {1.0f, 0.0f, 0.2f},
      {0.0f, 1.0f, 0.4f},
      {1.0f, 1.0f, 1.0f},
      {0.25f, 0.25f, 0.15f},  // triangle (4,7) (5,7) (4,8): 0.25 * 0.2 + 0.25 * 0.4
      {0.1f, 0.8f, 0.34f},
      {0.75f, 0.75f, 0.65f},  // triangle (5,8) (4,8) (5,7): 1 - 0.25 * 0.6 - 0.25 *
                              // 0.8
      {0.8f, 0.6f, 0.56f},
      {0.5f, 0.5f, 0.3f},     // on the diagonal both agree (a bilinear blend would give
                              // 0.4)
      {0.75f, 0.25f, 0.25f},  // on the diagonal too
      {0.5f, 0.0f, 0.1f},
      {1.0f, 0.5f, 0.6f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "case " << (&c - &*std::begin(cases)));
    // Adds the terrain's base of 2 and its height of 10, so a fraction of 0.56 is expected at 7.6.
    EXPECT_NEAR(2.0f + 10.0f * c.h, terrain.SampleHeight(4.0f + c.s, 7.0f + c.t), 1e-5f)
        << c.s << ", " << c.t;
  }
}

TEST(TerrainData, InterpolatedNormalOfAPlaneIsItsNormal) {
  const PlaneTerrain plane;
  // dh/dx = 0.5 * 40 / 200 and dh/dz = 0.25 * 40 / 100 in world units.
  const Vector3 expected = Vector3(-0.1f, 1.0f, -0.1f).Normalized();
  // The corners matter most. If a missing neighbour is replaced by the edge sample, the distance
  // has to shrink with it: dividing by two cells there would halve the slope. The last two points
  // lie outside the range or are NaN and must still give this normal.
  const float uv[][2] = {{0.0f, 0.0f},     {1.0f, 1.0f},  {0.5f, 0.25f},
                         {0.013f, 0.991f}, {-3.0f, 7.0f}, {std::numeric_limits<float>::quiet_NaN(), 0.5f}};
  for (const auto& p : uv) {
    const Vector3 n = plane.terrain.GetInterpolatedNormal(p[0], p[1]);
    EXPECT_NEAR(expected.x, n.x, 1e-5f) << p[0] << ", " << p[1];
    EXPECT_NEAR(expected.y, n.y, 1e-5f) << p[0] << ", " << p[1];
    EXPECT_NEAR(expected.z, n.z, 1e-5f) << p[0] << ", " << p[1];
  }
}

TEST(TerrainData, InterpolatedNormalLeansAwayFromAHill) {
  TerrainData terrain;
  terrain.SetSize({32.0f, 4.0f, 32.0f});
  std::vector<float> heights(33 * 33, 0.0f);
  // Sample (16, 16) is exactly at (0.5, 0.5), because 32 cells span the grid.
  heights[16 * 33 + 16] = 1.0f;  // a spike in the middle
  ASSERT_TRUE(terrain.SetHeights(heights));
  const Vector3 top = terrain.GetInterpolatedNormal(0.5f, 0.5f);
  EXPECT_NEAR(1.0f, top.y, 1e-6f);  // symmetric differences cancel on the summit
  // One sample east of the spike. Across two cells the height falls from 4 to 0, a slope of -2, so
  // x is about 2 / sqrt(5) = 0.89.
  const Vector3 east = terrain.GetInterpolatedNormal(17.0f / 32.0f, 0.5f);
  EXPECT_GT(east.x, 0.5f);
  EXPECT_NEAR(0.0f, east.z, 1e-6f);
  // Halfway between the spike and the sample before it. Averaging their two unit normals gives a
  // vector about 0.85 long, so the length check below shows that the result is normalised again.
  const Vector3 south = terrain.GetInterpolatedNormal(0.5f, 15.5f / 32.0f);
  EXPECT_LT(south.z, -0.3f);
  EXPECT_NEAR(1.0f, south.Magnitude(), 1e-5f);
  // All neighbours are flat here, so the result must be exactly up, without rounding error.
  const Vector3 far = terrain.GetInterpolatedNormal(0.1f, 0.1f);
  EXPECT_PRED2(Vector3::ExactlyEquals, Vector3::Up, far);
}

TEST(TerrainData, ZeroFootprintGivesUpNormalAndEdgeHeight) {
  TerrainData terrain;
  std::vector<float> heights(33 * 33, 0.3f);
  // Sample (0, 0) differs from the rest to show which one is used: it gives 0.8 * 10 = 8, while
  // any other would give 3.
  heights[0] = 0.8f;
  ASSERT_TRUE(terrain.SetHeights(heights));
  // With no width or depth, turning a world position into a grid position or a height difference
  // into a slope would divide by zero.
  terrain.SetSize({0.0f, 10.0f, 0.0f});
  EXPECT_NEAR(8.0f, terrain.SampleHeight(5.0f, 5.0f), 1e-6f);
  EXPECT_PRED2(Vector3::ExactlyEquals, Vector3::Up, terrain.GetInterpolatedNormal(0.0f, 0.0f));
}

}  // namespace
}  // namespace Engine
