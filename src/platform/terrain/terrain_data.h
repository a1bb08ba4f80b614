#pragma once
// Height data of one terrain: a square grid of height samples stretched over a box in the world.
//
// Samples are stored row-major as [z][x] (rows along the world z axis, columns along x), each a
// fraction 0..1 of the vertical size. Sample (x, z) lies at world position
//   position + (x / (res - 1) * size.x, height * size.y, z / (res - 1) * size.z).
// Reads never allocate.

#include <cstdint>
#include <span>
#include <vector>

#include "platform/math/vector3.h"

namespace Engine {

class TerrainData {
 public:
  static constexpr int kMinResolution = 33;    // 2^5 + 1
  static constexpr int kMaxResolution = 4097;  // 2^12 + 1

  // The supported heightmap resolution (samples per side, 2^n + 1 for n = 5..12) nearest to
  // `requested`; a request exactly halfway between two supported sizes takes the larger one, and
  // requests outside 33..4097 clamp to the ends. So 64 -> 65, 256 -> 257, 2048 -> 2049, 49 -> 65,
  // 48 -> 33, 3073 -> 4097, 0 -> 33, 10000 -> 4097.
  static int SnapResolution(int requested);

  // 33 x 33 samples, all 0; size (1, 1, 1); position at the origin.
  TerrainData();

  // Snaps the request (see SnapResolution). A different resolution resets every height to 0.
  void SetHeightmapResolution(int requested);
  int HeightmapResolution() const { return _resolution; }

  // Width (x), vertical size (y) and length (z) in world units. NaN, infinite and negative components
  // become 0.
  void SetSize(Vector3 size);
  Vector3 Size() const { return _size; }

  // World position of sample (0, 0) at height 0: the terrain object's position, kept in step with it
  // by the owner so world-space queries need no transform.
  void SetPosition(Vector3 position) { _position = position; }
  Vector3 Position() const { return _position; }

  // Replaces every height from sample (0, 0): exactly res * res values, row-major [z][x]. Values are
  // clamped to 0..1 and NaN becomes 0. A wrong count logs an error and changes nothing (false).
  bool SetHeights(std::span<const float> heights);
  // The stored fraction 0..1 at sample (x, z); indices outside the grid clamp to its edge.
  float GetHeight(int x, int z) const;
  // All res * res heights, row-major [z][x]; valid until the resolution changes.
  std::span<const float> Heights() const { return _heights; }

  // World height of the surface above (worldX, worldZ): position.y + h * size.y. Each grid cell is
  // split into two triangles along the diagonal from sample (x + 1, z) to (x, z + 1), the split the
  // physics heightfield collider uses, and h is interpolated linearly over the triangle the point
  // falls in, so the result lies on the collider's surface. Points outside the terrain clamp to its
  // edge; NaN reads as the terrain's lower edge.
  float SampleHeight(float worldX, float worldZ) const;

  // Smooth surface normal at normalized coordinates u (along x) and v (along z), 0..1 (clamped; NaN
  // reads as 0): per-sample normals from central differences in world units (one-sided on the edges),
  // blended bilinearly over the cell and normalized. Up (0, 1, 0) where the width or length is 0.
  Vector3 GetInterpolatedNormal(float u, float v) const;

  // Incremented by every SetHeights and by every change of resolution or size: a collider rebuilds
  // its shape when the count differs from the one it was built at.
  std::uint64_t ChangeCount() const { return _changeCount; }

 private:
  float At(int x, int z) const { return _heights[static_cast<std::size_t>(z) * _resolution + x]; }
  Vector3 SampleNormal(int x, int z) const;

  int _resolution = kMinResolution;
  Vector3 _size{1.0f, 1.0f, 1.0f};
  Vector3 _position{};
  std::vector<float> _heights;
  std::uint64_t _changeCount = 0;
};

}  // namespace Engine
