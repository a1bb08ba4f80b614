#pragma once
// Fills a terrain from authored curves and noise layers: a long downhill slope that starts at the
// generator's position and descends along +z over the terrain's length, shaped across its width by
// a second curve where a blend curve lets it, with noise layers added on top. Runs on demand.

#include <cstdint>
#include <string>
#include <vector>

#include "platform/core/component.h"
#include "platform/core/fields.h"
#include "platform/core/ref.h"
#include "platform/math/keyframed_curve.h"
#include "platform/math/vector3.h"
#include "platform/noise/noise.h"
#include "platform/terrain_scene/terrain.h"

// Authored noise kinds, by name or by their numbers 0..9.
ENGINE_ENUM(Engine::NoiseType, {"Value", 0}, {"ValueFractal", 1}, {"Perlin", 2}, {"PerlinFractal", 3},
            {"Simplex", 4}, {"SimplexFractal", 5}, {"Cellular", 6}, {"WhiteNoise", 7}, {"Cubic", 8},
            {"CubicFractal", 9})

namespace Mossbank::Galeway {

// One noise layer.
struct NoiseSettings {
  Engine::NoiseType noiseType = Engine::NoiseType::Value;
  Engine::Vector3 perlinOffset;  // sampling offset; x and z are used
  // x and z stretch the sampling domain across the width and along the length; y is the layer's
  // amplitude in fractions of the terrain's vertical size.
  Engine::Vector3 scale{1.0f, 1.0f, 1.0f};
  std::int32_t seed = 0;
  float frequency = 1.0f;

  static void DeclareFields(Engine::Fields<NoiseSettings>& f) {
    f.Add("noiseType", &NoiseSettings::noiseType);
    f.Add("perlinOffset", &NoiseSettings::perlinOffset);
    f.Add("scale", &NoiseSettings::scale);
    f.Add("seed", &NoiseSettings::seed);
    f.Add("frequency", &NoiseSettings::frequency);
  }
};

class TerrainMapGenerator : public Engine::Behaviour {
  ENGINE_OBJECT(TerrainMapGenerator, "Mossbank.Galeway.TerrainMapGenerator", Engine::Behaviour)
 public:
  // A rows x columns array of floats, row-major.
  struct HeightMap {
    int rows = 0;
    int columns = 0;
    std::vector<float> values;

    float& operator()(int row, int column) {
      return values[static_cast<std::size_t>(row) * columns + column];
    }
    float operator()(int row, int column) const {
      return values[static_cast<std::size_t>(row) * columns + column];
    }
  };

  // The terrain is asked for 2^(resolution + 5) samples per side (editor range 1..6) and snaps the
  // request to a size it supports.
  std::int32_t resolution = 3;
  std::int32_t width = 200;    // terrain size along x (across the course), world units
  std::int32_t height = 3000;  // terrain size along z (along the course), world units
  // Height along the length, in world units, for 0..1 from the start to the end of the terrain; the
  // spread of its key values is the terrain's vertical size.
  Engine::KeyframedCurve lengthHeightCurve;
  // Factor across the width, for 0..1 from the left edge.
  Engine::KeyframedCurve widthHeightCurve;
  // Along the length, how much of the cross profile applies: 0 flat across, 1 the full profile.
  Engine::KeyframedCurve lengthWidthBlendCurve;
  // Noise layers, applied in order.
  std::vector<NoiseSettings> perlinTerrainSettings;
  Engine::Ref<Engine::Terrain> terrain;
  // The working height map of the last Generate: rows along the length (z), columns across the width
  // (x), in fractions of the terrain's vertical size, before the terrain clamps them to 0..1.
  HeightMap heights;

  static void DeclareFields(Engine::Fields<TerrainMapGenerator>& f) {
    f.Add("resolution", &TerrainMapGenerator::resolution);
    f.Add("width", &TerrainMapGenerator::width);
    f.Add("height", &TerrainMapGenerator::height);
    f.Add("lengthHeightCurve", &TerrainMapGenerator::lengthHeightCurve);
    f.Add("widthHeightCurve", &TerrainMapGenerator::widthHeightCurve);
    f.Add("lengthWidthBlendCurve", &TerrainMapGenerator::lengthWidthBlendCurve);
    f.Add("perlinTerrainSettings", &TerrainMapGenerator::perlinTerrainSettings);
    f.Add("terrain", &TerrainMapGenerator::terrain);
  }

  // The largest width or height a course may have, world units.
  static constexpr std::int32_t kMaxSide = 100000;

  // Empty when width and height are sizes a course can have (1 to kMaxSide); else what is wrong,
  // naming the field.
  std::string SizeProblem() const;

  // Resizes, places and fills the terrain, writing its heights twice (after the base pass and after
  // the noise pass). Without a terrain, with a size SizeProblem refuses, or when the length curve
  // gives no depth (no keys, or all keys equal), logs an error and changes nothing.
  void Generate();

 private:
  // The terrain's current heightmap resolution.
  int res() const;
  void PassBaseHeight();
  void PassFn();
};

}  // namespace Mossbank::Galeway
