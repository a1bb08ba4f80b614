/*
 * Checks IsClosed on built shapes, on an empty mesh and on boxes spoiled by a missing triangle, a
 * reversed one or an index out of range.
 */
#include <gtest/gtest.h>

#include <utility>

#include "platform/render/mesh_data.h"

namespace Engine {
namespace {

MeshData WithoutLastTriangle(MeshData mesh) {
  // Needs at least three indices; with fewer the unsigned size would wrap around.
  mesh.indices.resize(mesh.indices.size() - 3);
  return mesh;
}

MeshData WithFirstTriangleFlipped(MeshData mesh) {
  // Corners a, b, c become a, c, b. Every edge still has its neighbour, so only the winding gives
  // this mesh away.
  std::swap(mesh.indices[1], mesh.indices[2]);
  return mesh;
}

TEST(ClosedMesh, OnlyAWatertightConsistentlyWoundSurfaceIsClosed) {
  const struct {
    const char* name;
    MeshData mesh;
    bool closed;
  } cases[] = {
      // Flat shading repeats every corner per face: closedness must come from positions.
      {"box", BuildBox({1.0f, 2.0f, 3.0f}), true},
      {"sphere", BuildSphere(0.5f), true},
      {"capsule", BuildCapsule(0.5f, 2.0f), true},
      {"cylinder", BuildCylinder(0.5f, 1.0f), true},
      {"plane", BuildPlane(1.0f, 1.0f), false},
      {"box with a hole", WithoutLastTriangle(BuildBox(Vector3::One)), false},
      {"box with one face turned inside out", WithFirstTriangleFlipped(BuildBox(Vector3::One)), false},
      {"nothing", MeshData{}, false},
  };
  for (const auto& c : cases) EXPECT_EQ(c.closed, c.mesh.IsClosed()) << c.name;
}

TEST(ClosedMesh, AnIndexPastTheVerticesIsNotClosed) {
  MeshData mesh = BuildBox(Vector3::One);
  // The vertex count is the smallest index out of range, one past the last vertex.
  mesh.indices[0] = static_cast<std::uint32_t>(mesh.positions.size());
  EXPECT_FALSE(mesh.IsClosed());
}

}  // namespace
}  // namespace Engine
