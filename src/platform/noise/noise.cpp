/*
 * Turns a sample request into one kernel call or a normalised sum of several. GetNoise scales the
 * coordinates by the frequency and switches on the noise type: plain types call their kernel once,
 * while fractal types pass a lambda to Fractal, which calls it once per octave with a different
 * seed. The factor that normalises the sum is cached in _fractalBounding, so code that changes the
 * octave count or gain must also call UpdateFractalBounding.
 */
#include "platform/noise/noise.h"

#include <array>
#include <cmath>

#include "platform/noise/noise_kernels.h"

namespace Engine {
namespace {

using namespace NoiseDetail;

// Indexed by the numeric value of NoiseType, so the order must match the enum. The array's size is
// also the upper limit for the conversions below, so a new type needs its name here.
constexpr std::array<std::string_view, 10> kTypeNames = {
    "Value",          "ValueFractal", "Perlin",     "PerlinFractal", "Simplex",
    "SimplexFractal", "Cellular",     "WhiteNoise", "Cubic",         "CubicFractal",
};

// Each octave gets its own seed so octaves do not line up at the origin. Unsigned: seed + i may wrap.
std::uint32_t OctaveSeed(int seed, int octave) {
  return static_cast<std::uint32_t>(seed) + static_cast<std::uint32_t>(octave);
}

// Sums the octaves of `single`, each weighted by its amplitude, and divides by the sum of |amplitude|.
template <class Single, class... Coords>
float Fractal(FractalType type, int seed, int octaves, float lacunarity, float gain, float bounding,
              Single single, Coords... coords) {
  float sum = 0.0f;
  float amplitude = 1.0f;
  for (int i = 0; i < octaves; ++i) {
    const float n = single(OctaveSeed(seed, i), coords...);
    switch (type) {
      case FractalType::Fbm:
        sum += n * amplitude;
        break;
      case FractalType::Billow:
        // Folds the sign away and stretches 0..1 back to -1..1: n = 0 gives -1, n = -0.5 gives 0,
        // and n = 1 or -1 gives 1.
        sum += (std::fabs(n) * 2.0f - 1.0f) * amplitude;
        break;
      case FractalType::RigidMulti: {
        // The peak lies where n crosses zero: n = 0 gives 1, n = 0.5 gives 0.25 * 2 - 1 = -0.5,
        // and n = 1 gives -1.
        const float ridge = 1.0f - std::fabs(n);
        sum += (ridge * ridge * 2.0f - 1.0f) * amplitude;
        break;
      }
      default:
        return 0.0f;
    }
    ((coords *= lacunarity), ...);
    // Coordinates and amplitude change only after the sample, so octave 0 runs at the base
    // frequency with weight 1.
    amplitude *= gain;
  }
  // Only an absurd gain (amplitudes overflowing) can leave this range or give NaN.
  const float r = sum * bounding;
  // NaN fails this test and the one below, so it ends as 0, while anything under -1 becomes -1.
  if (r >= -1.0f) return r <= 1.0f ? r : 1.0f;
  return r < 0.0f ? -1.0f : 0.0f;
}

}  // namespace

std::string_view ToString(NoiseType type) {
  // A negative value wraps to a huge index, so the single upper check rejects it too.
  const auto index = static_cast<std::size_t>(type);
  return index < kTypeNames.size() ? kTypeNames[index] : std::string_view{};
}

// The match is exact and case-sensitive; on failure the output keeps its previous value.
bool TryParseNoiseType(std::string_view name, NoiseType& type) {
  for (std::size_t i = 0; i < kTypeNames.size(); ++i) {
    if (kTypeNames[i] == name) {
      type = static_cast<NoiseType>(i);
      return true;
    }
  }
  return false;
}

bool TryNoiseTypeFromValue(int value, NoiseType& type) {
  if (value < 0 || value >= static_cast<int>(kTypeNames.size())) return false;
  type = static_cast<NoiseType>(value);
  return true;
}

// The bounding must be computed even for default settings: 3 octaves at gain 0.5 need 1 / 1.75,
// not the field's initial 1.
Noise::Noise(int seed) : _seed(seed) { UpdateFractalBounding(); }

void Noise::SetFractalOctaves(int octaves) {
  _octaves = octaves < 1 ? 1 : (octaves > kMaxOctaves ? kMaxOctaves : octaves);
  UpdateFractalBounding();
}

void Noise::SetFractalGain(float gain) {
  // With a gain of 0 only the first octave has weight, and the bounding becomes 1.
  _gain = std::isfinite(gain) ? gain : 0.0f;
  UpdateFractalBounding();
}

void Noise::SetCellularJitter(float jitter) {
  // NaN fails the first comparison and becomes 0.
  _cellularJitter = jitter >= 0.0f ? (jitter <= 1.0f ? jitter : 1.0f) : 0.0f;
}

void Noise::UpdateFractalBounding() {
  float amplitude = 1.0f;
  float total = 0.0f;
  // Absolute values keep a negative gain from cancelling the total: gain -0.5 over 3 octaves sums
  // 1 + 0.5 + 0.25 = 1.75, not 0.75.
  for (int i = 0; i < _octaves; ++i) {
    total += std::fabs(amplitude);
    amplitude *= _gain;
  }
  // A NaN gain leaves total NaN; a zero result is then the safe answer.
  _fractalBounding = total > 0.0f && std::isfinite(total) ? 1.0f / total : 0.0f;
}

float Noise::GetNoise(float x, float y) const {
  x *= _frequency;
  y *= _frequency;
  const auto seed = static_cast<std::uint32_t>(_seed);
  const NoiseInterpolation interp = _interpolation;
  // Runs after x and y are scaled by the frequency. Fractal takes them by value, so its lacunarity
  // steps work on copies.
  auto fractal = [&](auto single) {
    return Fractal(_fractalType, _seed, _octaves, _lacunarity, _gain, _fractalBounding, single, x, y);
  };
  switch (_type) {
    case NoiseType::Value:
      return ValueNoise(seed, x, y, interp);
    case NoiseType::ValueFractal:
      // The lambda binds the interpolation and selects the 2D overload, giving Fractal the uniform
      // seed-plus-coordinates call it expects.
      return fractal([interp](std::uint32_t s, float a, float b) { return ValueNoise(s, a, b, interp); });
    case NoiseType::Perlin:
      return PerlinNoise(seed, x, y, interp);
    case NoiseType::PerlinFractal:
      return fractal([interp](std::uint32_t s, float a, float b) { return PerlinNoise(s, a, b, interp); });
    case NoiseType::Simplex:
      return SimplexNoise(seed, x, y);
    case NoiseType::SimplexFractal:
      return fractal([](std::uint32_t s, float a, float b) { return SimplexNoise(s, a, b); });
    case NoiseType::Cellular:
      return CellularNoise(seed, x, y, {_cellularDistance, _cellularReturn, _cellularJitter});
    case NoiseType::WhiteNoise:
      return WhiteNoise(seed, x, y);
    case NoiseType::Cubic:
      return CubicNoise(seed, x, y);
    case NoiseType::CubicFractal:
      return fractal([](std::uint32_t s, float a, float b) { return CubicNoise(s, a, b); });
  }
  return 0.0f;
}

// Mirrors the 2D overload case by case, so a new noise type needs a case in both switches.
float Noise::GetNoise(float x, float y, float z) const {
  x *= _frequency;
  y *= _frequency;
  z *= _frequency;
  const auto seed = static_cast<std::uint32_t>(_seed);
  const NoiseInterpolation interp = _interpolation;
  auto fractal = [&](auto single) {
    return Fractal(_fractalType, _seed, _octaves, _lacunarity, _gain, _fractalBounding, single, x, y, z);
  };
  switch (_type) {
    case NoiseType::Value:
      return ValueNoise(seed, x, y, z, interp);
    case NoiseType::ValueFractal:
      return fractal(
          [interp](std::uint32_t s, float a, float b, float c) { return ValueNoise(s, a, b, c, interp); });
    case NoiseType::Perlin:
      return PerlinNoise(seed, x, y, z, interp);
    case NoiseType::PerlinFractal:
      return fractal(
          [interp](std::uint32_t s, float a, float b, float c) { return PerlinNoise(s, a, b, c, interp); });
    case NoiseType::Simplex:
      return SimplexNoise(seed, x, y, z);
    case NoiseType::SimplexFractal:
      return fractal([](std::uint32_t s, float a, float b, float c) { return SimplexNoise(s, a, b, c); });
    case NoiseType::Cellular:
      return CellularNoise(seed, x, y, z, {_cellularDistance, _cellularReturn, _cellularJitter});
    case NoiseType::WhiteNoise:
      return WhiteNoise(seed, x, y, z);
    case NoiseType::Cubic:
      return CubicNoise(seed, x, y, z);
    case NoiseType::CubicFractal:
      return fractal([](std::uint32_t s, float a, float b, float c) { return CubicNoise(s, a, b, c); });
  }
  return 0.0f;
}

}  // namespace Engine
