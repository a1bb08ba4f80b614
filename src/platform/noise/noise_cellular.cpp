// Cellular (Worley) noise: one jittered feature point per lattice cell.
//
// The 3x3 (3x3x3) block around the sample is searched first; further rings of cells are searched only
// while a point in them could still be nearer than the distance the return type needs, so F1 and F2
// are exact for every jitter and the distance results are continuous.

#include <cmath>

#include "platform/noise/noise_kernels.h"

namespace Engine::NoiseDetail {
namespace {

constexpr int kMaxRing = 6;

struct Nearest {
  float f1 = 1e30f;
  float f2 = 1e30f;
  std::uint32_t cell = 0;  // hash of the nearest point's cell

  void Add(float d, std::uint32_t hash) {
    if (d < f1) {
      f2 = f1;
      f1 = d;
      cell = hash;
    } else if (d < f2) {
      f2 = d;
    }
  }
};

template <CellularDistanceFunction F>
float Metric(float dx, float dy) {
  if constexpr (F == CellularDistanceFunction::Euclidean) return std::sqrt(dx * dx + dy * dy);
  if constexpr (F == CellularDistanceFunction::EuclideanSquared) return dx * dx + dy * dy;
  if constexpr (F == CellularDistanceFunction::Manhattan) return std::fabs(dx) + std::fabs(dy);
  if constexpr (F == CellularDistanceFunction::Chebyshev) return std::fmax(std::fabs(dx), std::fabs(dy));
}

template <CellularDistanceFunction F>
float Metric(float dx, float dy, float dz) {
  if constexpr (F == CellularDistanceFunction::Euclidean) return std::sqrt(dx * dx + dy * dy + dz * dz);
  if constexpr (F == CellularDistanceFunction::EuclideanSquared) return dx * dx + dy * dy + dz * dz;
  if constexpr (F == CellularDistanceFunction::Manhattan)
    return std::fabs(dx) + std::fabs(dy) + std::fabs(dz);
  if constexpr (F == CellularDistanceFunction::Chebyshev) {
    return std::fmax(std::fmax(std::fabs(dx), std::fabs(dy)), std::fabs(dz));
  }
}

// The distance of a point whose offset is `axis` along each of `dims` axes.
float UniformMetric(CellularDistanceFunction function, float axis, int dims) {
  const float n = static_cast<float>(dims);
  switch (function) {
    case CellularDistanceFunction::Euclidean:
      return axis * std::sqrt(n);
    case CellularDistanceFunction::EuclideanSquared:
      return axis * axis * n;
    case CellularDistanceFunction::Manhattan:
      return axis * n;
    case CellularDistanceFunction::Chebyshev:
      break;
  }
  return axis;
}

// Every metric is at least the largest single-axis gap (squared for EuclideanSquared).
float FromAxisGap(CellularDistanceFunction function, float gap) {
  return function == CellularDistanceFunction::EuclideanSquared ? gap * gap : gap;
}

bool NeedsSecond(CellularReturnType type) {
  return type != CellularReturnType::CellValue && type != CellularReturnType::Distance;
}

// Points sit at most `half` from their cell centre, so the sample lies within 0.5 + half of its own
// cell's point and within 1 + half of the points of the 2^dims cells around its nearest lattice
// corner, per axis. That bounds F1 and F2 and maps every distance result onto -1..1.
float Finish(const Nearest& n, const CellularSettings& s, float half, int dims) {
  const float max1 = UniformMetric(s.distance, 0.5f + half, dims);
  const float max2 = UniformMetric(s.distance, 1.0f + half, dims);
  float r = 0.0f;
  switch (s.returnType) {
    case CellularReturnType::CellValue:
      return ToSigned(n.cell);
    case CellularReturnType::Distance:
      r = n.f1 / max1;
      break;
    case CellularReturnType::Distance2:
      r = n.f2 / max2;
      break;
    case CellularReturnType::Distance2Add:
      r = (n.f1 + n.f2) / (max1 + max2);
      break;
    case CellularReturnType::Distance2Sub:
      r = (n.f2 - n.f1) / max2;
      break;
    case CellularReturnType::Distance2Mul:
      r = n.f1 * n.f2 / (max1 * max2);
      break;
    case CellularReturnType::Distance2Div:
      r = n.f2 > 0.0f ? n.f1 / n.f2 : 1.0f;
      break;
    default:
      return 0.0f;
  }
  return r * 2.0f - 1.0f;
}

float Jitter(std::uint32_t hash, std::uint32_t salt) { return ToSigned(Mix(hash ^ salt)); }

template <CellularDistanceFunction F>
float Cellular(std::uint32_t seed, float x, float y, const CellularSettings& s) {
  x = SafeCoord(x);
  y = SafeCoord(y);
  const std::uint32_t key = SeedKey(seed);
  const int cx = FloorToInt(x), cy = FloorToInt(y);
  const float fx = x - static_cast<float>(cx), fy = y - static_cast<float>(cy);
  const float half = s.jitter * 0.5f;
  Nearest nearest;
  auto visit = [&](int dx, int dy) {
    const std::uint32_t h = Hash(key, cx + dx, cy + dy);
    const float px = static_cast<float>(dx) + 0.5f + half * Jitter(h, 0x68E31DA4u) - fx;
    const float py = static_cast<float>(dy) + 0.5f + half * Jitter(h, 0xB5297A4Du) - fy;
    nearest.Add(Metric<F>(px, py), h);
  };
  for (int dy = -1; dy <= 1; ++dy)
    for (int dx = -1; dx <= 1; ++dx) visit(dx, dy);

  const bool second = NeedsSecond(s.returnType);
  const float edge = std::fmin(std::fmin(fx, 1.0f - fx), std::fmin(fy, 1.0f - fy));
  for (int r = 2; r <= kMaxRing; ++r) {
    const float needed = second ? nearest.f2 : nearest.f1;
    if (needed <= FromAxisGap(s.distance, static_cast<float>(r) - 0.5f - half + edge)) break;
    for (int d = -r; d <= r; ++d) {
      visit(d, -r);
      visit(d, r);
    }
    for (int d = -r + 1; d <= r - 1; ++d) {
      visit(-r, d);
      visit(r, d);
    }
  }
  return Finish(nearest, s, half, 2);
}

template <CellularDistanceFunction F>
float Cellular(std::uint32_t seed, float x, float y, float z, const CellularSettings& s) {
  x = SafeCoord(x);
  y = SafeCoord(y);
  z = SafeCoord(z);
  const std::uint32_t key = SeedKey(seed);
  const int cx = FloorToInt(x), cy = FloorToInt(y), cz = FloorToInt(z);
  const float fx = x - static_cast<float>(cx), fy = y - static_cast<float>(cy),
              fz = z - static_cast<float>(cz);
  const float half = s.jitter * 0.5f;
  Nearest nearest;
  auto visit = [&](int dx, int dy, int dz) {
    const std::uint32_t h = Hash(key, cx + dx, cy + dy, cz + dz);
    const float px = static_cast<float>(dx) + 0.5f + half * Jitter(h, 0x68E31DA4u) - fx;
    const float py = static_cast<float>(dy) + 0.5f + half * Jitter(h, 0xB5297A4Du) - fy;
    const float pz = static_cast<float>(dz) + 0.5f + half * Jitter(h, 0x1B56C4E9u) - fz;
    nearest.Add(Metric<F>(px, py, pz), h);
  };
  for (int dz = -1; dz <= 1; ++dz)
    for (int dy = -1; dy <= 1; ++dy)
      for (int dx = -1; dx <= 1; ++dx) visit(dx, dy, dz);

  const bool second = NeedsSecond(s.returnType);
  const float edge =
      std::fmin(std::fmin(std::fmin(fx, 1.0f - fx), std::fmin(fy, 1.0f - fy)), std::fmin(fz, 1.0f - fz));
  for (int r = 2; r <= kMaxRing; ++r) {
    const float needed = second ? nearest.f2 : nearest.f1;
    if (needed <= FromAxisGap(s.distance, static_cast<float>(r) - 0.5f - half + edge)) break;
    // The shell of the (2r+1)^3 cube: whole faces at dz = +-r, then the ring of the square between.
    for (int dz = -r; dz <= r; ++dz) {
      const bool face = dz == -r || dz == r;
      for (int dy = -r; dy <= r; ++dy) {
        for (int dx = -r; dx <= r; ++dx) {
          if (face || dy == -r || dy == r || dx == -r || dx == r) visit(dx, dy, dz);
        }
      }
    }
  }
  return Finish(nearest, s, half, 3);
}

}  // namespace

float CellularNoise(std::uint32_t seed, float x, float y, const CellularSettings& s) {
  switch (s.distance) {
    case CellularDistanceFunction::Euclidean:
      return Cellular<CellularDistanceFunction::Euclidean>(seed, x, y, s);
    case CellularDistanceFunction::EuclideanSquared:
      return Cellular<CellularDistanceFunction::EuclideanSquared>(seed, x, y, s);
    case CellularDistanceFunction::Manhattan:
      return Cellular<CellularDistanceFunction::Manhattan>(seed, x, y, s);
    case CellularDistanceFunction::Chebyshev:
      return Cellular<CellularDistanceFunction::Chebyshev>(seed, x, y, s);
  }
  return 0.0f;
}

float CellularNoise(std::uint32_t seed, float x, float y, float z, const CellularSettings& s) {
  switch (s.distance) {
    case CellularDistanceFunction::Euclidean:
      return Cellular<CellularDistanceFunction::Euclidean>(seed, x, y, z, s);
    case CellularDistanceFunction::EuclideanSquared:
      return Cellular<CellularDistanceFunction::EuclideanSquared>(seed, x, y, z, s);
    case CellularDistanceFunction::Manhattan:
      return Cellular<CellularDistanceFunction::Manhattan>(seed, x, y, z, s);
    case CellularDistanceFunction::Chebyshev:
      return Cellular<CellularDistanceFunction::Chebyshev>(seed, x, y, z, s);
  }
  return 0.0f;
}

}  // namespace Engine::NoiseDetail
