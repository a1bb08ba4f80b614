// The terrain map generator sizes, places and fills a terrain from its curves and noise layers.

#include "track/terrain_map_generator.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "platform/core/runtime.h"
#include "platform/core/scene_object.h"
#include "platform/log/log_sinks.h"
#include "platform/noise/noise.h"

namespace Mossbank::Galeway {
namespace {

using Engine::CaptureLogSink;
using Engine::CurveKey;
using Engine::KeyframedCurve;
using Engine::LogLevel;
using Engine::SceneObject;
using Engine::Terrain;
using Engine::Vector3;

// Height a straight line through the keys gives at t.
KeyframedCurve Line(float from, float to) {
  // The tests work out expected heights with straight-line arithmetic, so the tangents must be
  // linear: Line(500, 0) has to give 375 at 0.25, which a curve that eases in and out would miss.
  KeyframedCurve curve{CurveKey(0.0f, from), CurveKey(1.0f, to)};
  curve.SetLinearTangents();
  return curve;
}

class TerrainMapGeneratorTest : public ::testing::Test {
 protected:
  // Sets up a plain downhill terrain that the tests then change one setting at a time. The runtime
  // member is already constructed when this body creates the scene objects; the fixture only keeps
  // pointers to them and never deletes them.
  TerrainMapGeneratorTest() {
    SceneObject* terrainObject = SceneObject::Create("Terrain");
    terrain = terrainObject->AddComponent<Terrain>();
    SceneObject* object = SceneObject::Create("Generator");
    object->GetTransform()->SetPosition(kGeneratorPosition);
    generator = object->AddComponent<TerrainMapGenerator>();
    generator->terrain = terrain;
    generator->resolution = 1;  // 65 samples: small enough to check every one
    generator->width = 200;
    generator->height = 3000;
    // The curve's range, 500 - 0, becomes the terrain's depth, and stored heights are fractions of
    // it.
    generator->lengthHeightCurve = Line(500.0f, 0.0f);
    // A profile of 1 at full blend multiplies each height by (1 - 1) * 1 + 1 = 1, so by default
    // the heights depend on the row alone.
    generator->widthHeightCurve = KeyframedCurve::Constant(0.0f, 1.0f, 1.0f);
    generator->lengthWidthBlendCurve = KeyframedCurve::Constant(0.0f, 1.0f, 1.0f);
  }

  // GetHeight takes the column first, while the generator's own height map is indexed by row
  // first. Going through this helper keeps the tests in row, column order.
  float Stored(int row, int column) const { return terrain->Data().GetHeight(column, row); }

  // No coordinate is zero, so a terrain placed relative to the world origin instead of the
  // generator fails the position checks.
  static constexpr Vector3 kGeneratorPosition{10.0f, 40.0f, -7.0f};
  Engine::Runtime runtime;
  Terrain* terrain = nullptr;
  TerrainMapGenerator* generator = nullptr;
};

TEST_F(TerrainMapGeneratorTest, SizesPlacesAndLogsTheTerrainFromTheLengthCurve) {
  generator->resolution = 3;
  generator->lengthHeightCurve = Line(0.0f, 500.0f);
  // The sink is created just before the call, so that it captures what this Generate logs.
  CaptureLogSink log;
  generator->Generate();

  const std::vector<std::string> expected{"Terrain depth 500", "Terrain resolution: 257"};
  // Comparing the whole list fixes the order of the two lines as well as their text, and lets no
  // further one through.
  EXPECT_EQ(log.Messages(LogLevel::Info), expected);
  EXPECT_EQ(log.Messages(), expected);
  EXPECT_EQ(terrain->HeightmapResolution(), 257);
  EXPECT_EQ(terrain->Size(), Vector3(200.0f, 500.0f, 3000.0f));
  // Half the width of 200 to the left centres the terrain on the generator, and lowering it by the
  // depth of 500 puts the top of its height range level with the generator. Along the length it
  // starts at the generator, so z stays the same.
  EXPECT_EQ(terrain->GetTransform()->GetPosition(), kGeneratorPosition + Vector3(-100.0f, -500.0f, 0.0f));
  EXPECT_EQ(terrain->Position(), kGeneratorPosition + Vector3(-100.0f, -500.0f, 0.0f));
}

TEST_F(TerrainMapGeneratorTest, DownhillCurveStartsAtTheGeneratorAndDescendsAlongTheLength) {
  generator->Generate();
  constexpr int kRes = 65;
  ASSERT_EQ(generator->heights.rows, kRes);
  ASSERT_EQ(generator->heights.columns, kRes);
  // Row i samples the curve at i / res, except the last row, which samples its end exactly.
  for (const int row : {0, 1, 32, 63}) {
    // Row 32 gives (500 - 500 * 32 / 65) / 500 = 33 / 65, about 0.508.
    const float expected = (500.0f - 500.0f * static_cast<float>(row) / kRes) / 500.0f;
    EXPECT_NEAR(Stored(row, 17), expected, 1e-5f) << row;
    EXPECT_NEAR(generator->heights(row, 17), expected, 1e-5f) << row;
  }
  // Sampling the last row at 64 / 65 like the others would leave 1 / 65, about 0.015, far outside
  // this tolerance.
  EXPECT_NEAR(Stored(kRes - 1, 0), 0.0f, 1e-6f);
  // In the world: level with the generator where it stands, 500 units lower at the far end.
  EXPECT_NEAR(terrain->SampleHeight(kGeneratorPosition), kGeneratorPosition.y, 1e-3f);
  // The terrain's base is at 40 - 500 = -460 and the last row stores 0, so the far end lies at
  // -460.
  EXPECT_NEAR(terrain->SampleHeight(kGeneratorPosition + Vector3(0.0f, 0.0f, 3000.0f)),
              kGeneratorPosition.y - 500.0f, 1e-3f);
}

// One blend value and the name its test instance gets.
struct CrossCase {
  const char* name;
  float blend;
};

class TerrainMapGeneratorCrossTest : public TerrainMapGeneratorTest,
                                     public ::testing::WithParamInterface<CrossCase> {};

// A cross profile 0.2 at the left edge rising to 1 at the right; the blend decides how much applies.
TEST_P(TerrainMapGeneratorCrossTest, BlendCurveSetsHowMuchOfTheCrossProfileApplies) {
  const float blend = GetParam().blend;
  generator->lengthHeightCurve = Line(400.0f, 0.0f);
  generator->widthHeightCurve = Line(0.2f, 1.0f);
  generator->lengthWidthBlendCurve = KeyframedCurve::Constant(0.0f, 1.0f, blend);
  generator->Generate();
  constexpr int kRes = 65;
  for (const int row : {0, 20, 50}) {
    // The height along the length before the cross profile applies: row 20 gives 1 - 20 / 65,
    // about 0.692.
    const float along = (400.0f - 400.0f * static_cast<float>(row) / kRes) / 400.0f;
    // Column j samples the width curve at j / res: the last column at 64 / 65, not at 1.
    for (const int column : {0, 13, 40, kRes - 1}) {
      const float across = 0.2f + 0.8f * static_cast<float>(column) / kRes;
      // The blend moves the factor from 1 towards the profile. At column 13 the profile is 0.2 +
      // 0.8 * 0.2 = 0.36; a blend of 0.5 makes the factor (0.36 - 1) * 0.5 + 1 = 0.68, so row 20
      // stores about 0.692 * 0.68 = 0.471.
      EXPECT_NEAR(Stored(row, column), along * ((across - 1.0f) * blend + 1.0f), 1e-5f)
          << row << ", " << column;
    }
    if (blend == 0.0f) {
      // At blend 0 the factor is exactly 1 in every column, so the heights across a row must be
      // equal, not just close.
      for (int column = 1; column < kRes; ++column) EXPECT_EQ(Stored(row, column), Stored(row, 0)) << column;
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Blends, TerrainMapGeneratorCrossTest,
                         ::testing::Values(CrossCase{"FlatAcross", 0.0f}, CrossCase{"Half", 0.5f},
                                           CrossCase{"FullProfile", 1.0f}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(TerrainMapGeneratorTest, WithoutNoiseLayersOrWithSilentOnesTheBaseHeightsStay) {
  generator->Generate();
  // A copy, because the next Generate writes the height map again.
  const std::vector<float> base = generator->heights.values;
  NoiseSettings silent;
  silent.noiseType = Engine::NoiseType::Perlin;
  // The y scale is the layer's amplitude. At 0 the layer adds 0 * noise - 0 * 0.5 = 0 whatever its
  // seed and other scales are, so the comparisons below can be exact.
  silent.scale = {3.0f, 0.0f, 5.0f};
  silent.seed = 4;
  generator->perlinTerrainSettings = {silent, silent};
  generator->Generate();
  EXPECT_EQ(generator->heights.values, base);
  const auto stored = terrain->Data().Heights();
  EXPECT_EQ(std::vector<float>(stored.begin(), stored.end()), base);
}

TEST_F(TerrainMapGeneratorTest, NoiseLayersAddTheirAmplitudeTimesTheNoiseLessHalfOfIt) {
  // The base rises from 0 in the first row to 1 in the last and is flat across, so noise at either
  // end can push a height out of the 0 to 1 range.
  generator->lengthHeightCurve = Line(0.0f, 100.0f);
  generator->lengthWidthBlendCurve = KeyframedCurve::Constant(0.0f, 1.0f, 0.0f);
  generator->Generate();
  const TerrainMapGenerator::HeightMap base = generator->heights;

  NoiseSettings a;
  a.noiseType = Engine::NoiseType::Simplex;
  a.perlinOffset = {3.5f, 100.0f, -20.0f};  // y is not used
  a.scale = {40.0f, 0.2f, 90.0f};
  a.seed = 9;
  a.frequency = 0.5f;
  NoiseSettings b;
  b.noiseType = Engine::NoiseType::ValueFractal;
  b.scale = {7.0f, 0.1f, 2.0f};
  b.seed = 2;
  b.frequency = 3.0f;
  generator->perlinTerrainSettings = {a, b};
  generator->Generate();

  // The package's generator, set up as the layers say: x runs across the columns, y along the rows.
  auto sample = [](const NoiseSettings& s, int column, int row) {
    Engine::Noise noise(1337);
    noise.SetNoiseType(s.noiseType);
    noise.SetSeed(s.seed);
    noise.SetFrequency(s.frequency);
    // Positions divide by the 65 samples, not by the 64 gaps between them. For layer a, column 48
    // gives x = 3.5 + 40 * 48 / 65, about 33.04, and row 33 gives z = 90 * 33 / 65 - 20, about
    // 25.69.
    return noise.GetNoise(s.perlinOffset.x + s.scale.x * static_cast<float>(column) / 65.0f,
                          s.scale.z * static_cast<float>(row) / 65.0f + s.perlinOffset.z);
  };
  bool anyDiffers = false;
  for (const int row : {0, 9, 33, 64}) {
    for (const int column : {0, 5, 48, 64}) {
      float expected = base(row, column);
      // The layers add up on top of the base. Layer a has amplitude 0.2, so a noise value of 0.75
      // would add 0.15 - 0.1 = 0.05, and a value of 0.5 nothing.
      for (const NoiseSettings* s : {&a, &b})
        expected += s->scale.y * sample(*s, column, row) - s->scale.y * 0.5f;
      EXPECT_FLOAT_EQ(generator->heights(row, column), expected) << row << ", " << column;
      // The generator's height map keeps values outside 0 to 1, while the terrain stores them
      // clamped: 1.03 stays 1.03 in the first and becomes 1 in the second.
      EXPECT_NEAR(Stored(row, column), std::fmin(1.0f, std::fmax(0.0f, expected)), 1e-6f)
          << row << ", " << column;
      // Swapping row and column changes nothing at (0, 0) and (64, 64), so one probe point where
      // the swap matters is enough.
      anyDiffers = anyDiffers || sample(a, column, row) != sample(a, row, column);
    }
  }
  EXPECT_TRUE(anyDiffers) << "the probe points cannot tell columns from rows";
}

// A resolution step and the samples per side it must lead to.
struct StepCase {
  int step;
  int samples;
};

class TerrainMapGeneratorStepTest : public TerrainMapGeneratorTest,
                                    public ::testing::WithParamInterface<StepCase> {};

// The count per side is 2^(step + 5) + 1: step 0 gives 32 + 1 = 33, step 1 gives 65 and step 6
// gives 2049, about 4.2 million heights in all.
TEST_P(TerrainMapGeneratorStepTest, ResolutionStepAsksForTwoToTheStepPlusFiveSamples) {
  generator->resolution = GetParam().step;
  CaptureLogSink log;
  generator->Generate();
  EXPECT_TRUE(log.Contains("Terrain resolution: " + std::to_string(GetParam().samples)));
  EXPECT_EQ(generator->heights.rows, GetParam().samples);
  EXPECT_EQ(terrain->Data().Heights().size(),
            static_cast<std::size_t>(GetParam().samples) * static_cast<std::size_t>(GetParam().samples));
}

INSTANTIATE_TEST_SUITE_P(Steps, TerrainMapGeneratorStepTest,
                         ::testing::Values(StepCase{1, 65}, StepCase{2, 129}, StepCase{6, 2049},
                                           StepCase{0, 33}),
                         [](const auto& info) { return "Step" + std::to_string(info.param.step); });

struct FlatCurveCase {
  const char* name;
  std::vector<CurveKey> keys;
};

class TerrainMapGeneratorZeroDepthTest : public TerrainMapGeneratorTest,
                                         public ::testing::WithParamInterface<FlatCurveCase> {};

TEST_P(TerrainMapGeneratorZeroDepthTest, LogsAnErrorAndLeavesTheTerrainUnchanged) {
  // A terrain generated once before, so "unchanged" has something to keep.
  generator->Generate();
  const std::vector<float> before(terrain->Data().Heights().begin(), terrain->Data().Heights().end());
  // Compared beside the heights, so that a rewrite with equal values can show up too.
  const std::uint64_t changes = terrain->Data().ChangeCount();
  const Vector3 position = terrain->GetTransform()->GetPosition();

  // These settings differ from the first run's, so applying them before the depth check would
  // show: step 3 would give 257 samples instead of 65, and the width would be 50 instead of 200.
  generator->resolution = 3;
  generator->width = 50;
  generator->lengthHeightCurve = KeyframedCurve(GetParam().keys);
  CaptureLogSink log;
  generator->Generate();

  const std::vector<std::string> errors{"Terrain depth is zero"};
  EXPECT_EQ(log.Messages(LogLevel::Error), errors);
  EXPECT_TRUE(log.Messages(LogLevel::Info).empty());
  EXPECT_EQ(terrain->Data().ChangeCount(), changes);
  EXPECT_EQ(terrain->HeightmapResolution(), 65);
  EXPECT_EQ(terrain->Size(), Vector3(200.0f, 500.0f, 3000.0f));
  EXPECT_EQ(terrain->GetTransform()->GetPosition(), position);
  const std::vector<float> after(terrain->Data().Heights().begin(), terrain->Data().Heights().end());
  EXPECT_EQ(after, before);
}

// Depth is the range of the key values, not their height: a single key at 80 and three keys at -12
// both span nothing, just like a curve without keys.
INSTANTIATE_TEST_SUITE_P(Curves, TerrainMapGeneratorZeroDepthTest,
                         ::testing::Values(FlatCurveCase{"NoKeys", {}},
                                           FlatCurveCase{"OneKey", {CurveKey(0.3f, 80.0f)}},
                                           FlatCurveCase{"AllKeysEqual",
                                                         {CurveKey(0.0f, -12.0f), CurveKey(0.5f, -12.0f),
                                                          CurveKey(1.0f, -12.0f)}}),
                         [](const auto& info) { return std::string(info.param.name); });

// The missing terrain must be noticed before any heights are computed: Generate has not run
// earlier in this test, so the height map still has no rows afterwards.
TEST_F(TerrainMapGeneratorTest, WithoutATerrainLogsAnErrorAndDoesNothing) {
  generator->terrain = nullptr;
  CaptureLogSink log;
  generator->Generate();
  EXPECT_EQ(log.Messages(LogLevel::Error).size(), 1u);
  EXPECT_TRUE(log.Messages(LogLevel::Info).empty());
  EXPECT_EQ(generator->heights.rows, 0);
}

}  // namespace
}  // namespace Mossbank::Galeway
