#pragma once
// Coherent noise: value, Perlin, simplex, cellular, white and cubic noise with fractal layering.
//
// Every kind returns a float in -1..1 for any input: each is scaled by its largest possible value, so
// most samples use less than the full range (3D Perlin and cubic reach about +-0.7, fractal sums
// shrink as octaves average out; for cellular distances see CellularReturnType). Values are a pure
// function of the settings and the coordinates (integer hashing with fixed constants and plain float
// arithmetic), so a seed gives bit-identical values on every platform. Coordinates are multiplied by
// the frequency first; scaled coordinates beyond +-2^27 are clamped, and NaN is read as 0.
//
// Typical use: Noise noise(seed); noise.SetNoiseType(...); noise.SetFrequency(...); then
// noise.GetNoise(x, y) per sample. The settings may change between samples; GetNoise never allocates.

#include <cstdint>
#include <string_view>

namespace Engine {

// The numeric values are the ones authored data stores.
enum class NoiseType : std::int32_t {
  Value = 0,
  ValueFractal = 1,
  Perlin = 2,
  PerlinFractal = 3,
  Simplex = 4,
  SimplexFractal = 5,
  Cellular = 6,
  WhiteNoise = 7,
  Cubic = 8,
  CubicFractal = 9,
};

// How lattice kinds (value, Perlin and their fractals) blend between grid points.
enum class NoiseInterpolation : std::int32_t { Linear = 0, Hermite = 1, Quintic = 2 };

// How the fractal kinds combine their octaves.
enum class FractalType : std::int32_t {
  Fbm = 0,         // plain sum of octaves
  Billow = 1,      // |n| per octave, remapped to -1..1: rounded hills
  RigidMulti = 2,  // (1 - |n|)^2 per octave, remapped to -1..1: sharp ridges
};

enum class CellularDistanceFunction : std::int32_t {
  Euclidean = 0,
  EuclideanSquared = 1,
  Manhattan = 2,
  Chebyshev = 3
};

// F1 and F2 are the distances to the nearest and second-nearest feature point. Each distance result
// is divided by its largest possible value for the distance function and jitter, then mapped to
// -1..1, so typical values sit below 0.
enum class CellularReturnType : std::int32_t {
  CellValue = 0,     // a random value per cell, constant over the cell of the nearest point
  Distance = 1,      // F1
  Distance2 = 2,     // F2
  Distance2Add = 3,  // F1 + F2
  Distance2Sub = 4,  // F2 - F1: cell borders
  Distance2Mul = 5,  // F1 * F2
  Distance2Div = 6,  // F1 / F2
};

// Names as in authored data: "Value", "ValueFractal", "Perlin", ..., "WhiteNoise", "CubicFractal".
std::string_view ToString(NoiseType type);
bool TryParseNoiseType(std::string_view name, NoiseType& type);
// Accepts 0..9; false (type unchanged) for anything else.
bool TryNoiseTypeFromValue(int value, NoiseType& type);

class Noise {
 public:
  static constexpr int kDefaultSeed = 1337;
  static constexpr int kMaxOctaves = 16;

  explicit Noise(int seed = kDefaultSeed);

  void SetSeed(int seed) { _seed = seed; }
  int Seed() const { return _seed; }
  // Default 0.01: one lattice cell per 100 units.
  void SetFrequency(float frequency) { _frequency = frequency; }
  float Frequency() const { return _frequency; }
  // Default NoiseType::Value. A value outside the enumeration makes GetNoise return 0.
  void SetNoiseType(NoiseType type) { _type = type; }
  NoiseType GetNoiseType() const { return _type; }
  // Default Quintic.
  void SetInterpolation(NoiseInterpolation interpolation) { _interpolation = interpolation; }
  NoiseInterpolation Interpolation() const { return _interpolation; }

  // Default 3; clamped to 1..kMaxOctaves.
  void SetFractalOctaves(int octaves);
  int FractalOctaves() const { return _octaves; }
  // Frequency factor from one octave to the next. Default 2.
  void SetFractalLacunarity(float lacunarity) { _lacunarity = lacunarity; }
  float FractalLacunarity() const { return _lacunarity; }
  // Amplitude factor from one octave to the next. Default 0.5; a non-finite gain counts as 0.
  void SetFractalGain(float gain);
  float FractalGain() const { return _gain; }
  // Default Fbm.
  void SetFractalType(FractalType type) { _fractalType = type; }
  FractalType GetFractalType() const { return _fractalType; }

  // Default Euclidean.
  void SetCellularDistanceFunction(CellularDistanceFunction function) { _cellularDistance = function; }
  CellularDistanceFunction GetCellularDistanceFunction() const { return _cellularDistance; }
  // Default CellValue.
  void SetCellularReturnType(CellularReturnType type) { _cellularReturn = type; }
  CellularReturnType GetCellularReturnType() const { return _cellularReturn; }
  // How far a cell's feature point may wander from the cell centre: 0 = a regular grid, 1 = anywhere
  // in its cell (default). Clamped to 0..1.
  void SetCellularJitter(float jitter);
  float CellularJitter() const { return _cellularJitter; }

  float GetNoise(float x, float y) const;
  float GetNoise(float x, float y, float z) const;

 private:
  void UpdateFractalBounding();

  int _seed;
  float _frequency = 0.01f;
  NoiseType _type = NoiseType::Value;
  NoiseInterpolation _interpolation = NoiseInterpolation::Quintic;
  int _octaves = 3;
  float _lacunarity = 2.0f;
  float _gain = 0.5f;
  float _fractalBounding = 1.0f;  // 1 / sum of the octaves' |amplitude|
  FractalType _fractalType = FractalType::Fbm;
  CellularDistanceFunction _cellularDistance = CellularDistanceFunction::Euclidean;
  CellularReturnType _cellularReturn = CellularReturnType::CellValue;
  float _cellularJitter = 1.0f;
};

}  // namespace Engine
