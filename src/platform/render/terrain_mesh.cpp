/*
 * Cuts a terrain's height grid into indexed triangle meshes. BuildTerrainChunks steps over the
 * grid and BuildTerrainChunk fills one square, clipped at the far edges. Neighbouring chunks each
 * hold their own copy of the samples on their shared border, worked out from the same grid
 * indices, so they meet without a gap.
 */
#include "platform/render/terrain_mesh.h"

#include <algorithm>

namespace Engine {

MeshData BuildTerrainChunk(const TerrainData& data, int firstX, int firstZ, int cells) {
  MeshData mesh;
  // The resolution counts samples, so 129 samples make 128 cells and the last index is 128.
  const int last = data.HeightmapResolution() - 1;
  const int endX = std::min(firstX + cells, last);
  const int endZ = std::min(firstZ + cells, last);
  if (endX <= firstX || endZ <= firstZ) return mesh;
  const Vector3 size = data.Size();
  const Vector3 origin = data.Position();
  const float step = 1.0f / static_cast<float>(last);
  const int columns = endX - firstX + 1;
  for (int z = firstZ; z <= endZ; ++z) {
    for (int x = firstX; x <= endX; ++x) {
      float u = static_cast<float>(x) * step;
      float v = static_cast<float>(z) * step;
      mesh.positions.push_back(origin + Vector3{u * size.x, data.GetHeight(x, z) * size.y, v * size.z});
      mesh.normals.push_back(data.GetInterpolatedNormal(u, v));
    }
  }
  // The same diagonal as the collider, from (x + 1, z) to (x, z + 1), so the picture lies on the ground
  // racers stand on.
  for (int z = 0; z < endZ - firstZ; ++z) {
    for (int x = 0; x < endX - firstX; ++x) {
      auto i00 = static_cast<std::uint32_t>(z * columns + x);
      std::uint32_t i10 = i00 + 1;
      auto i01 = static_cast<std::uint32_t>(i00 + columns);
      std::uint32_t i11 = i01 + 1;
      // With 33 columns, the first cell gives 0, 33, 1 and 1, 33, 34.
      mesh.indices.insert(mesh.indices.end(), {i00, i01, i10, i10, i01, i11});
    }
  }
  mesh.RecalculateBounds();
  return mesh;
}

std::vector<MeshData> BuildTerrainChunks(const TerrainData& data, int cells) {
  std::vector<MeshData> chunks;
  const int last = data.HeightmapResolution() - 1;
  // A step of zero would never reach the end of the loops.
  cells = std::max(cells, 1);
  for (int z = 0; z < last; z += cells)
    for (int x = 0; x < last; x += cells) chunks.push_back(BuildTerrainChunk(data, x, z, cells));
  return chunks;
}

}  // namespace Engine
