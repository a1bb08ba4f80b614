#pragma once
// Terrain surface as meshes: square chunks of the height grid in world space with smooth normals, so
// each chunk can be culled on its own.

#include <vector>

#include "platform/render/mesh_data.h"
#include "platform/terrain/terrain_data.h"

namespace Engine {

// Cells per chunk side; the last chunk of a row may be smaller.
inline constexpr int kTerrainChunkCells = 32;

// The chunk whose first sample is (firstX, firstZ), at most `cells` cells per side.
MeshData BuildTerrainChunk(const TerrainData& data, int firstX, int firstZ, int cells = kTerrainChunkCells);
// Every chunk of the terrain, row by row.
std::vector<MeshData> BuildTerrainChunks(const TerrainData& data, int cells = kTerrainChunkCells);

}  // namespace Engine
