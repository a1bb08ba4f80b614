// Simplex noise: gradient noise summed over the corners of a triangle (2D) or tetrahedron (3D).

#include "platform/noise/noise_gradients.h"
#include "platform/noise/noise_kernels.h"

namespace Engine::NoiseDetail {
namespace {

constexpr float kSkew2 = 0.36602540f;    // (sqrt(3) - 1) / 2
constexpr float kUnskew2 = 0.21132487f;  // (3 - sqrt(3)) / 6
constexpr float kSkew3 = 1.0f / 3.0f;
constexpr float kUnskew3 = 1.0f / 6.0f;

// A corner contributes (0.5 - r^2)^4 (g . d). With radius^2 = 0.5 the kernel reaches exactly to the
// opposite side of the simplex, so the sum is continuous. The largest possible sum with unit gradients
// (found numerically: 0.0100802 in 2D, 0.0092891 in 3D) maps to just under 1.
constexpr float kSimplexScale2 = 99.20f;
constexpr float kSimplexScale3 = 107.65f;

float Corner(std::uint32_t key, int i, int j, float dx, float dy) {
  float t = 0.5f - dx * dx - dy * dy;
  if (t <= 0.0f) return 0.0f;
  const float* g = kGrad2[ToIndex(Hash(key, i, j), kGrad2Count)];
  t *= t;
  return t * t * (g[0] * dx + g[1] * dy);
}

float Corner(std::uint32_t key, int i, int j, int k, float dx, float dy, float dz) {
  float t = 0.5f - dx * dx - dy * dy - dz * dz;
  if (t <= 0.0f) return 0.0f;
  const float* g = kGrad3[ToIndex(Hash(key, i, j, k), kGrad3Count)];
  t *= t;
  return t * t * (g[0] * dx + g[1] * dy + g[2] * dz);
}

}  // namespace

float SimplexNoise(std::uint32_t seed, float x, float y) {
  x = SafeCoord(x);
  y = SafeCoord(y);
  const std::uint32_t key = SeedKey(seed);
  const float s = (x + y) * kSkew2;
  const int i = FloorToInt(x + s), j = FloorToInt(y + s);
  const float t = (static_cast<float>(i) + static_cast<float>(j)) * kUnskew2;
  const float x0 = x - (static_cast<float>(i) - t);
  const float y0 = y - (static_cast<float>(j) - t);
  // Lower or upper triangle of the skewed cell.
  const int i1 = x0 > y0 ? 1 : 0;
  const int j1 = 1 - i1;
  const float x1 = x0 - static_cast<float>(i1) + kUnskew2;
  const float y1 = y0 - static_cast<float>(j1) + kUnskew2;
  const float x2 = x0 - 1.0f + 2.0f * kUnskew2;
  const float y2 = y0 - 1.0f + 2.0f * kUnskew2;
  const float sum =
      Corner(key, i, j, x0, y0) + Corner(key, i + i1, j + j1, x1, y1) + Corner(key, i + 1, j + 1, x2, y2);
  return sum * kSimplexScale2;
}

float SimplexNoise(std::uint32_t seed, float x, float y, float z) {
  x = SafeCoord(x);
  y = SafeCoord(y);
  z = SafeCoord(z);
  const std::uint32_t key = SeedKey(seed);
  const float s = (x + y + z) * kSkew3;
  const int i = FloorToInt(x + s), j = FloorToInt(y + s), k = FloorToInt(z + s);
  const float t = (static_cast<float>(i) + static_cast<float>(j) + static_cast<float>(k)) * kUnskew3;
  const float x0 = x - (static_cast<float>(i) - t);
  const float y0 = y - (static_cast<float>(j) - t);
  const float z0 = z - (static_cast<float>(k) - t);
  // Which of the six tetrahedra of the skewed cube: walk the axes from the largest offset down.
  int i1, j1, k1, i2, j2, k2;
  if (x0 >= y0) {
    if (y0 >= z0) {
      i1 = 1, j1 = 0, k1 = 0, i2 = 1, j2 = 1, k2 = 0;
    } else if (x0 >= z0) {
      i1 = 1, j1 = 0, k1 = 0, i2 = 1, j2 = 0, k2 = 1;
    } else {
      i1 = 0, j1 = 0, k1 = 1, i2 = 1, j2 = 0, k2 = 1;
    }
  } else {
    if (y0 < z0) {
      i1 = 0, j1 = 0, k1 = 1, i2 = 0, j2 = 1, k2 = 1;
    } else if (x0 < z0) {
      i1 = 0, j1 = 1, k1 = 0, i2 = 0, j2 = 1, k2 = 1;
    } else {
      i1 = 0, j1 = 1, k1 = 0, i2 = 1, j2 = 1, k2 = 0;
    }
  }
  const float x1 = x0 - static_cast<float>(i1) + kUnskew3;
  const float y1 = y0 - static_cast<float>(j1) + kUnskew3;
  const float z1 = z0 - static_cast<float>(k1) + kUnskew3;
  const float x2 = x0 - static_cast<float>(i2) + 2.0f * kUnskew3;
  const float y2 = y0 - static_cast<float>(j2) + 2.0f * kUnskew3;
  const float z2 = z0 - static_cast<float>(k2) + 2.0f * kUnskew3;
  const float x3 = x0 - 1.0f + 3.0f * kUnskew3;
  const float y3 = y0 - 1.0f + 3.0f * kUnskew3;
  const float z3 = z0 - 1.0f + 3.0f * kUnskew3;
  const float sum = Corner(key, i, j, k, x0, y0, z0) + Corner(key, i + i1, j + j1, k + k1, x1, y1, z1) +
                    Corner(key, i + i2, j + j2, k + k2, x2, y2, z2) +
                    Corner(key, i + 1, j + 1, k + 1, x3, y3, z3);
  return sum * kSimplexScale3;
}

}  // namespace Engine::NoiseDetail
