// Lattice noise: value, Perlin (gradient), cubic and white noise.

#include <bit>

#include "platform/noise/noise_gradients.h"
#include "platform/noise/noise_kernels.h"

namespace Engine::NoiseDetail {
namespace {

// Perlin noise with unit gradients peaks at sqrt(n)/2 (the cell centre, all gradients pointing at it),
// whatever the interpolation; these factors map that peak to 1.
constexpr float kPerlinScale2 = 1.41421356f;
// The 3D peak is sqrt(3)/2, about 0.866, and 0.866 * 1.1547 gives 1.
constexpr float kPerlinScale3 = 1.15470054f;
// Catmull-Rom weights sum in absolute value to at most 1.25 per axis (at t = 0.5).
constexpr float kCubicScale2 = 1.0f / (1.25f * 1.25f);
// At t = 0.5 the four weights are -1/16, 9/16, 9/16 and -1/16, so their absolute sum is 20/16 =
// 1.25. Each axis can overshoot by that factor, and three axes need 1 / 1.953, about 0.512.
constexpr float kCubicScale3 = 1.0f / (1.25f * 1.25f * 1.25f);

// Turns the fraction inside a cell into a blend weight; each curve keeps 0, 0.5 and 1 in place. At
// t = 0.25 linear gives 0.25, Hermite 0.156 and quintic about 0.104. Hermite has zero slope at
// both ends, which hides creases at cell borders, and quintic has zero curvature there too.
float Interpolate(float t, NoiseInterpolation interpolation) {
  switch (interpolation) {
    case NoiseInterpolation::Linear:
      return t;
    case NoiseInterpolation::Hermite:
      return t * t * (3.0f - 2.0f * t);
    case NoiseInterpolation::Quintic:
      // Leaves for the return below the switch, so a value outside the named enumerators also gets
      // the quintic curve.
      break;
  }
  return t * t * t * (t * (t * 6.0f - 15.0f) + 10.0f);
}

float Lerp(float a, float b, float t) { return a + t * (b - a); }

// The result can leave the range of its inputs: a = d = -1 and b = c = 1 give 1.25 at t = 0.5. The
// callers scale their final sum down for this reason.
float CubicLerp(float a, float b, float c, float d, float t) {
  // Catmull-Rom through b (t = 0) and c (t = 1).
  return b + 0.5f * t * (c - a + t * (2.0f * a - 5.0f * b + 4.0f * c - d + t * (3.0f * (b - c) + d - a)));
}

float LatticeValue(std::uint32_t key, int x, int y) { return ToSigned(Hash(key, x, y)); }
float LatticeValue(std::uint32_t key, int x, int y, int z) { return ToSigned(Hash(key, x, y, z)); }

// Dot product of the corner's hashed gradient with the offset from that corner to the sample
// point. The offset must belong to the corner passed in, so x0 + 1 goes with fx - 1; at the corner
// itself the result is 0.
float Gradient(std::uint32_t key, int x, int y, float dx, float dy) {
  const float* g = kGrad2[ToIndex(Hash(key, x, y), kGrad2Count)];
  return g[0] * dx + g[1] * dy;
}
float Gradient(std::uint32_t key, int x, int y, int z, float dx, float dy, float dz) {
  const float* g = kGrad3[ToIndex(Hash(key, x, y, z), kGrad3Count)];
  return g[0] * dx + g[1] * dy + g[2] * dz;
}

// -0 and +0 must hash alike.
std::uint32_t Bits(float v) { return std::bit_cast<std::uint32_t>(v + 0.0f); }

}  // namespace

// Blends the four corner values of the cell, first along x, then along y. The weights stay in
// 0..1, so the result cannot leave the range of the corners and needs no scale factor.
float ValueNoise(std::uint32_t seed, float x, float y, NoiseInterpolation interpolation) {
  x = SafeCoord(x);
  y = SafeCoord(y);
  const std::uint32_t key = SeedKey(seed);
  // SafeCoord has to run first: the cast in FloorToInt is undefined for NaN and out-of-range
  // values, and the clamp also leaves room for x0 + 1. A tiny negative x such as -1e-9 gives x0 =
  // -1 and a fraction that rounds to 1, which still lands on the right corner.
  const int x0 = FloorToInt(x), y0 = FloorToInt(y);
  const float u = Interpolate(x - static_cast<float>(x0), interpolation);
  const float v = Interpolate(y - static_cast<float>(y0), interpolation);
  const float a = Lerp(LatticeValue(key, x0, y0), LatticeValue(key, x0 + 1, y0), u);
  const float b = Lerp(LatticeValue(key, x0, y0 + 1), LatticeValue(key, x0 + 1, y0 + 1), u);
  return Lerp(a, b, v);
}

float ValueNoise(std::uint32_t seed, float x, float y, float z, NoiseInterpolation interpolation) {
  x = SafeCoord(x);
  y = SafeCoord(y);
  z = SafeCoord(z);
  const std::uint32_t key = SeedKey(seed);
  const int x0 = FloorToInt(x), y0 = FloorToInt(y), z0 = FloorToInt(z);
  const float u = Interpolate(x - static_cast<float>(x0), interpolation);
  const float v = Interpolate(y - static_cast<float>(y0), interpolation);
  const float w = Interpolate(z - static_cast<float>(z0), interpolation);
  // One blended xy square at z0 and one at z0 + 1, joined along z by w.
  float layer[2];
  for (int k = 0; k < 2; ++k) {
    const float a = Lerp(LatticeValue(key, x0, y0, z0 + k), LatticeValue(key, x0 + 1, y0, z0 + k), u);
    const float b = Lerp(LatticeValue(key, x0, y0 + 1, z0 + k), LatticeValue(key, x0 + 1, y0 + 1, z0 + k), u);
    layer[k] = Lerp(a, b, v);
  }
  return Lerp(layer[0], layer[1], w);
}

// Since each gradient term is 0 at its own corner, the noise is 0 at every whole-number
// coordinate, whatever the seed.
float PerlinNoise(std::uint32_t seed, float x, float y, NoiseInterpolation interpolation) {
  x = SafeCoord(x);
  y = SafeCoord(y);
  const std::uint32_t key = SeedKey(seed);
  const int x0 = FloorToInt(x), y0 = FloorToInt(y);
  const float fx = x - static_cast<float>(x0), fy = y - static_cast<float>(y0);
  const float u = Interpolate(fx, interpolation), v = Interpolate(fy, interpolation);
  // The gradients take the raw offsets fx and fy; only the blend weights u and v are eased.
  const float a = Lerp(Gradient(key, x0, y0, fx, fy), Gradient(key, x0 + 1, y0, fx - 1.0f, fy), u);
  const float b =
      Lerp(Gradient(key, x0, y0 + 1, fx, fy - 1.0f), Gradient(key, x0 + 1, y0 + 1, fx - 1.0f, fy - 1.0f), u);
  return Lerp(a, b, v) * kPerlinScale2;
}

float PerlinNoise(std::uint32_t seed, float x, float y, float z, NoiseInterpolation interpolation) {
  x = SafeCoord(x);
  y = SafeCoord(y);
  z = SafeCoord(z);
  const std::uint32_t key = SeedKey(seed);
  const int x0 = FloorToInt(x), y0 = FloorToInt(y), z0 = FloorToInt(z);
  const float fx = x - static_cast<float>(x0), fy = y - static_cast<float>(y0),
              fz = z - static_cast<float>(z0);
  const float u = Interpolate(fx, interpolation), v = Interpolate(fy, interpolation);
  const float w = Interpolate(fz, interpolation);
  float layer[2];
  for (int k = 0; k < 2; ++k) {
    // Offset from the layer's own z plane: fz for z0, fz - 1 for z0 + 1.
    const float dz = fz - static_cast<float>(k);
    const float a = Lerp(Gradient(key, x0, y0, z0 + k, fx, fy, dz),
                         Gradient(key, x0 + 1, y0, z0 + k, fx - 1.0f, fy, dz), u);
    const float b = Lerp(Gradient(key, x0, y0 + 1, z0 + k, fx, fy - 1.0f, dz),
                         Gradient(key, x0 + 1, y0 + 1, z0 + k, fx - 1.0f, fy - 1.0f, dz), u);
    layer[k] = Lerp(a, b, v);
  }
  return Lerp(layer[0], layer[1], w) * kPerlinScale3;
}

// Reads 4 x 4 lattice values. At a whole-number coordinate the curve passes through the lattice
// value itself, so the result there is that value times 0.64.
float CubicNoise(std::uint32_t seed, float x, float y) {
  x = SafeCoord(x);
  y = SafeCoord(y);
  const std::uint32_t key = SeedKey(seed);
  const int x1 = FloorToInt(x), y1 = FloorToInt(y);
  const float fx = x - static_cast<float>(x1), fy = y - static_cast<float>(y1);
  float rows[4];
  for (int j = 0; j < 4; ++j) {
    // Rows run from y1 - 1 to y1 + 2, so rows[1] and rows[2] enclose the point and fy is the
    // position between them.
    const int yj = y1 - 1 + j;
    rows[j] = CubicLerp(LatticeValue(key, x1 - 1, yj), LatticeValue(key, x1, yj),
                        LatticeValue(key, x1 + 1, yj), LatticeValue(key, x1 + 2, yj), fx);
  }
  return CubicLerp(rows[0], rows[1], rows[2], rows[3], fy) * kCubicScale2;
}

float CubicNoise(std::uint32_t seed, float x, float y, float z) {
  x = SafeCoord(x);
  y = SafeCoord(y);
  z = SafeCoord(z);
  const std::uint32_t key = SeedKey(seed);
  const int x1 = FloorToInt(x), y1 = FloorToInt(y), z1 = FloorToInt(z);
  const float fx = x - static_cast<float>(x1), fy = y - static_cast<float>(y1),
              fz = z - static_cast<float>(z1);
  // The 3D form reads 64 lattice values and runs 21 cubic interpolations for each sample.
  float layers[4];
  for (int k = 0; k < 4; ++k) {
    const int zk = z1 - 1 + k;
    float rows[4];
    for (int j = 0; j < 4; ++j) {
      const int yj = y1 - 1 + j;
      rows[j] = CubicLerp(LatticeValue(key, x1 - 1, yj, zk), LatticeValue(key, x1, yj, zk),
                          LatticeValue(key, x1 + 1, yj, zk), LatticeValue(key, x1 + 2, yj, zk), fx);
    }
    layers[k] = CubicLerp(rows[0], rows[1], rows[2], rows[3], fy);
  }
  return CubicLerp(layers[0], layers[1], layers[2], layers[3], fz) * kCubicScale3;
}

// Hashes the exact bits of the coordinates instead of a lattice cell, so there is no smoothing
// between neighbouring inputs. NaN gives the same result as 0. Mixing y before its multiply keeps
// the sum from being linear in both bit patterns.
float WhiteNoise(std::uint32_t seed, float x, float y) {
  const std::uint32_t key = SeedKey(seed);
  return ToSigned(Mix(key + Bits(SafeCoord(x)) * kPrimeX + Mix(Bits(SafeCoord(y))) * kPrimeY));
}

float WhiteNoise(std::uint32_t seed, float x, float y, float z) {
  const std::uint32_t key = SeedKey(seed);
  // The xor gives z a different input to Mix than y, even when the two coordinates are equal.
  return ToSigned(Mix(key + Bits(SafeCoord(x)) * kPrimeX + Mix(Bits(SafeCoord(y))) * kPrimeY +
                      Mix(Bits(SafeCoord(z)) ^ 0x27D4EB2Fu) * kPrimeZ));
}

}  // namespace Engine::NoiseDetail
