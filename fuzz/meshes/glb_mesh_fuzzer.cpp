// Imports ".glb" meshes made of arbitrary bytes. A file is refused with a reason, or it gives
// submeshes whose every index names a vertex and whose attributes have one entry per vertex.

#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>

#include "platform/rendering/gltf_mesh_import.h"
#include "platform/rendering/mesh.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string bytes(reinterpret_cast<const char*>(data), size);
  std::string error;
  std::unique_ptr<Engine::Asset> asset = Engine::ImportGlbMesh("fuzz.glb", bytes, error);
  if (!asset) {
    if (error.empty()) std::abort();
    return 0;
  }
  const auto& mesh = static_cast<const Engine::Mesh&>(*asset);
  if (mesh.submeshes.empty()) std::abort();
  for (const Engine::Submesh& part : mesh.submeshes) {
    const std::size_t n = part.positions.size();
    if (part.indices.size() % 3 != 0 || part.normals.size() != n) std::abort();
    if (!part.colors.empty() && part.colors.size() != n) std::abort();
    if (!part.uvs.empty() && part.uvs.size() != n) std::abort();
    for (std::uint32_t index : part.indices)
      if (index >= n) std::abort();
  }
  return 0;
}
