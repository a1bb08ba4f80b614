#pragma once
// Internal to platform_noise: hashing helpers and the single-octave noise functions. Coordinates are
// already scaled by the frequency; every function returns -1..1.

#include <cstdint>

#include "platform/noise/noise.h"

namespace Engine::NoiseDetail {

// Beyond 2^24 floats have no fraction left anyway; 2^27 keeps every lattice index far from int overflow.
inline constexpr float kCoordLimit = 134217728.0f;

// Maps NaN to 0 and clamps to +-kCoordLimit, so the lattice maths below stay defined for any input.
inline float SafeCoord(float v) {
  if (v >= -kCoordLimit) return v <= kCoordLimit ? v : kCoordLimit;
  return v < 0.0f ? -kCoordLimit : 0.0f;
}

// Only valid for |v| <= kCoordLimit.
inline int FloorToInt(float v) {
  int i = static_cast<int>(v);
  return v < static_cast<float>(i) ? i - 1 : i;
}

inline constexpr std::uint32_t kPrimeX = 0x9E3779B1u;
inline constexpr std::uint32_t kPrimeY = 0x85EBCA77u;
inline constexpr std::uint32_t kPrimeZ = 0xC2B2AE3Du;

// A bijective 32-bit mixer with full avalanche.
inline std::uint32_t Mix(std::uint32_t h) {
  h ^= h >> 16;
  h *= 0x7FEB352Du;
  h ^= h >> 15;
  h *= 0x846CA68Bu;
  h ^= h >> 16;
  return h;
}

// Seeds are mixed once per call so neighbouring seeds give unrelated lattices, not shifted copies.
inline std::uint32_t SeedKey(std::uint32_t seed) { return Mix(seed ^ 0x5BD1E995u); }

inline std::uint32_t Hash(std::uint32_t key, int x, int y) {
  return Mix(key + static_cast<std::uint32_t>(x) * kPrimeX + static_cast<std::uint32_t>(y) * kPrimeY);
}
inline std::uint32_t Hash(std::uint32_t key, int x, int y, int z) {
  return Mix(key + static_cast<std::uint32_t>(x) * kPrimeX + static_cast<std::uint32_t>(y) * kPrimeY +
             static_cast<std::uint32_t>(z) * kPrimeZ);
}

// -1..1 (exclusive of 1).
inline float ToSigned(std::uint32_t h) {
  return static_cast<float>(static_cast<std::int32_t>(h)) * (1.0f / 2147483648.0f);
}

// An index in 0..count-1 from the high bits, without the bias of h % count.
inline std::uint32_t ToIndex(std::uint32_t h, std::uint32_t count) {
  return static_cast<std::uint32_t>((static_cast<std::uint64_t>(h) * count) >> 32);
}

float ValueNoise(std::uint32_t seed, float x, float y, NoiseInterpolation interpolation);
float ValueNoise(std::uint32_t seed, float x, float y, float z, NoiseInterpolation interpolation);
float PerlinNoise(std::uint32_t seed, float x, float y, NoiseInterpolation interpolation);
float PerlinNoise(std::uint32_t seed, float x, float y, float z, NoiseInterpolation interpolation);
float SimplexNoise(std::uint32_t seed, float x, float y);
float SimplexNoise(std::uint32_t seed, float x, float y, float z);
float CubicNoise(std::uint32_t seed, float x, float y);
float CubicNoise(std::uint32_t seed, float x, float y, float z);
float WhiteNoise(std::uint32_t seed, float x, float y);
float WhiteNoise(std::uint32_t seed, float x, float y, float z);

struct CellularSettings {
  CellularDistanceFunction distance;
  CellularReturnType returnType;
  float jitter;  // 0..1
};
float CellularNoise(std::uint32_t seed, float x, float y, const CellularSettings& settings);
float CellularNoise(std::uint32_t seed, float x, float y, float z, const CellularSettings& settings);

}  // namespace Engine::NoiseDetail
