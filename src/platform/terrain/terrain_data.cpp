/*
 * Stores a square grid of height fractions and answers height and normal queries on it. Input is
 * cleaned on the way in, so stored heights stay within 0..1 and size components are finite and not
 * negative. Queries turn a position into a cell index and a fraction within that cell, then blend
 * the samples around it. Changes to resolution, size or heights raise the change count, which
 * tells users of the data that their copy is out of date.
 */
#include "platform/terrain/terrain_data.h"

#include <algorithm>
#include <cmath>

#include "platform/log/log.h"

namespace Engine {
namespace {

// NaN -> 0; otherwise clamped to 0..1.
float Clamp01OrZero(float v) {
  // NaN fails this comparison and so falls through to 0, as negative values do.
  if (v >= 0.0f) return v <= 1.0f ? v : 1.0f;
  return 0.0f;
}

float FiniteNonNegativeOrZero(float v) { return v > 0.0f && std::isfinite(v) ? v : 0.0f; }

// Continuous sample coordinate along one axis, clamped to 0..res-1; NaN -> 0.
float ToSampleSpace(float local, float extent, int resolution) {
  // Written as a negation so that NaN is caught along with 0, which would otherwise be a divisor
  // below.
  if (!(extent > 0.0f)) return 0.0f;
  const float last = static_cast<float>(resolution - 1);
  // With extent 10 and 33 samples, local 5 gives 0.5 * 32 = 16.
  const float s = local / extent * last;
  if (s >= 0.0f) return s <= last ? s : last;
  return 0.0f;
}

// Splits a clamped sample coordinate into the cell index (0..res-2) and the fraction within the cell.
void SplitCell(float s, int resolution, int& cell, float& fraction) {
  // The far edge belongs to the last cell: at s = 32 with 33 samples the cell is 31 and the
  // fraction 1. Callers can therefore read cell + 1 without leaving the grid.
  cell = std::min(static_cast<int>(s), resolution - 2);
  fraction = s - static_cast<float>(cell);
}

}  // namespace

int TerrainData::SnapResolution(int requested) {
  if (requested <= kMinResolution) return kMinResolution;
  if (requested >= kMaxResolution) return kMaxResolution;
  // Supported sizes 2^n + 1: find the pair around the request, then take the nearer, ties upward.
  int lower = kMinResolution;
  while ((lower - 1) * 2 + 1 <= requested) lower = (lower - 1) * 2 + 1;
  // For a request of 100 the loop stops at 65, since 129 is too large. The distances are 35 down
  // and 29 up, so the result is 129.
  const int upper = (lower - 1) * 2 + 1;
  return requested - lower < upper - requested ? lower : upper;
}

TerrainData::TerrainData() : _heights(static_cast<std::size_t>(kMinResolution) * kMinResolution, 0.0f) {}

void TerrainData::SetHeightmapResolution(int requested) {
  const int resolution = SnapResolution(requested);
  // Asking for the current resolution keeps the heights and the change count.
  if (resolution == _resolution) return;
  _resolution = resolution;
  _heights.assign(static_cast<std::size_t>(resolution) * resolution, 0.0f);
  ++_changeCount;
}

void TerrainData::SetSize(Vector3 size) {
  const Vector3 sanitized{FiniteNonNegativeOrZero(size.x), FiniteNonNegativeOrZero(size.y),
                          FiniteNonNegativeOrZero(size.z)};
  if (Vector3::ExactlyEquals(sanitized, _size)) return;
  _size = sanitized;
  ++_changeCount;
}

bool TerrainData::SetHeights(std::span<const float> heights) {
  if (heights.size() != _heights.size()) {
    Log::Error("TerrainData.SetHeights: expected {0} heights ({1} x {1}), got {2}; heights unchanged",
               _heights.size(), _resolution, heights.size());
    return false;
  }
  std::transform(heights.begin(), heights.end(), _heights.begin(), Clamp01OrZero);
  ++_changeCount;
  return true;
}

float TerrainData::GetHeight(int x, int z) const {
  return At(std::clamp(x, 0, _resolution - 1), std::clamp(z, 0, _resolution - 1));
}

float TerrainData::SampleHeight(float worldX, float worldZ) const {
  int x, z;
  float s, t;
  SplitCell(ToSampleSpace(worldX - _position.x, _size.x, _resolution), _resolution, x, s);
  SplitCell(ToSampleSpace(worldZ - _position.z, _size.z, _resolution), _resolution, z, t);
  const float h00 = At(x, z), h10 = At(x + 1, z), h01 = At(x, z + 1), h11 = At(x + 1, z + 1);
  // With h00 = 0, h10 = 0.2, h01 = 0.4 and h11 = 1, the point s = t = 0.25 gives 0.05 + 0.1 =
  // 0.15, and s = t = 0.75 gives 1 - 0.15 - 0.2 = 0.65. Where s + t = 1 both formulas agree, so
  // the surface has no step at the diagonal.
  const float h =
      s + t <= 1.0f ? h00 + s * (h10 - h00) + t * (h01 - h00)                     // (x,z) (x+1,z) (x,z+1)
                    : h11 + (1.0f - s) * (h01 - h11) + (1.0f - t) * (h10 - h11);  // (x+1,z+1) (x,z+1) (x+1,z)
  return _position.y + h * _size.y;
}

Vector3 TerrainData::SampleNormal(int x, int z) const {
  const int last = _resolution - 1;
  const float spacingX = _size.x / static_cast<float>(last);
  const float spacingZ = _size.z / static_cast<float>(last);
  const int x0 = std::max(x - 1, 0), x1 = std::min(x + 1, last);
  const int z0 = std::max(z - 1, 0), z1 = std::min(z + 1, last);
  // x1 - x0 is 2 inside the grid and 1 on an edge, which keeps the slope correct for one-sided
  // differences.
  const float slopeX =
      spacingX > 0.0f ? (At(x1, z) - At(x0, z)) * _size.y / (static_cast<float>(x1 - x0) * spacingX) : 0.0f;
  const float slopeZ =
      spacingZ > 0.0f ? (At(x, z1) - At(x, z0)) * _size.y / (static_cast<float>(z1 - z0) * spacingZ) : 0.0f;
  // A surface rising 1 unit per unit of x has slopeX 1 and a normal of about (-0.71, 0.71, 0).
  return Vector3(-slopeX, 1.0f, -slopeZ).Normalized();
}

Vector3 TerrainData::GetInterpolatedNormal(float u, float v) const {
  int x, z;
  float s, t;
  const float last = static_cast<float>(_resolution - 1);
  SplitCell(Clamp01OrZero(u) * last, _resolution, x, s);
  SplitCell(Clamp01OrZero(v) * last, _resolution, z, t);
  const Vector3 a = Vector3::LerpUnclamped(SampleNormal(x, z), SampleNormal(x + 1, z), s);
  const Vector3 b = Vector3::LerpUnclamped(SampleNormal(x, z + 1), SampleNormal(x + 1, z + 1), s);
  // Blending unit vectors shortens them, so the length is restored at the end.
  return Vector3::LerpUnclamped(a, b, t).Normalized();
}

}  // namespace Engine
