// Import time of a ".glb" mesh the size of a detailed prop: a grid of side x side quads, with 16-bit
// indices, colours and texture coordinates, with and without normals in the file (without, smooth
// ones are computed).

#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "platform/rendering/gltf_mesh_import.h"
#include "platform/rendering/mesh.h"
#include "support/glb_builder.h"

namespace {

// Builds the file in memory: one vertex per grid point, stored row by row along z, then two
// triangles per quad indexing those vertices. ImportGrid calls it once per run, before timing
// starts.
std::string Grid(int side, bool withNormals) {
  using GalewayTesting::GlbBuilder;
  std::vector<float> positions, normals, colors, uvs;
  std::vector<std::uint16_t> indices;
  const int row = side + 1;
  for (int z = 0; z <= side; ++z)
    for (int x = 0; x <= side; ++x) {
      // Heights cycle through 0 to 0.6, so the surface is not flat: x = 3, z = 4 gives 12 % 7 = 5,
      // a height of 0.5.
      positions.insert(positions.end(), {static_cast<float>(x), 0.1f * static_cast<float>((x * z) % 7),
                                         static_cast<float>(z)});
      normals.insert(normals.end(), {0, 1, 0});
      colors.insert(colors.end(), {1, 0.5f, 0.25f, 1});
      uvs.insert(uvs.end(), {static_cast<float>(x) / side, static_cast<float>(z) / side});
    }
  for (int z = 0; z < side; ++z)
    for (int x = 0; x < side; ++x) {
      // Indices must fit 16 bits: side 64 has 65 * 65 = 4225 vertices, but a side above 255 would
      // wrap here.
      auto corner = [&](int dx, int dz) { return static_cast<std::uint16_t>((z + dz) * row + x + dx); };
      // Both triangles wind the same way, so their faces point up along +y like the normals above.
      indices.insert(indices.end(),
                     {corner(0, 0), corner(0, 1), corner(1, 1), corner(0, 0), corner(1, 1), corner(1, 0)});
    }
  GlbBuilder glb;
  nlohmann::json attributes = {{"POSITION", glb.Floats(positions, "VEC3")},
                               {"COLOR_0", glb.Floats(colors, "VEC4")},
                               {"TEXCOORD_0", glb.Floats(uvs, "VEC2")}};
  // Normals are added to the file only here, so without them the byte count drops too.
  if (withNormals) attributes["NORMAL"] = glb.Floats(normals, "VEC3");
  glb.Scene({glb.Node(glb.Mesh({GlbBuilder::Primitive(attributes, glb.Indices16(indices))}))});
  return glb.Bytes();
}

void ImportGrid(benchmark::State& state) {
  const int side = static_cast<int>(state.range(0));
  const std::string bytes = Grid(side, state.range(1) != 0);
  std::string error;
  for (auto _ : state) {
    auto mesh = Engine::ImportGlbMesh("bench.glb", bytes, error);
    // A failed import ends the run with the importer's message instead of reporting a time.
    if (!mesh) state.SkipWithError(error.c_str());
    benchmark::DoNotOptimize(mesh);
  }
  state.counters["triangles"] = 2.0 * side * side;
  state.counters["bytes"] = static_cast<double>(bytes.size());
}
// Four runs: each side without and with normals.
BENCHMARK(ImportGrid)
    ->ArgNames({"side", "normals"})
    ->ArgsProduct({{16, 64}, {0, 1}})
    ->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
