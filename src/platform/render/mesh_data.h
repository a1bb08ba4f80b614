#pragma once
// Triangle geometry on the CPU, ready to upload: one position, normal, colour and texture coordinate
// per vertex.

#include <array>
#include <cstdint>
#include <vector>

#include "platform/math/bounds.h"
#include "platform/math/color.h"
#include "platform/math/vector2.h"
#include "platform/math/vector3.h"
#include "platform/math/vector4.h"

namespace Engine {

struct MeshData {
  std::vector<Vector3> positions;
  std::vector<Vector3> normals;
  std::vector<Color> colors;  // empty, or one per vertex
  std::vector<Vector2> uvs;   // empty, or one per vertex
  // Skinned: empty, or one per vertex: four joints of the mesh's skin and their weights.
  std::vector<std::array<std::uint16_t, 4>> joints;
  std::vector<Vector4> weights;
  std::vector<std::uint32_t> indices;
  Bounds bounds;  // of the positions, in the mesh's own space

  std::size_t TriangleCount() const { return indices.size() / 3; }
  bool closed = false;  // whether back faces may be skipped; set where the mesh is made

  // True when the triangles enclose a volume: every edge, by position, is shared by exactly one other
  // triangle that runs it the other way. Then no back face can ever be seen from outside.
  bool IsClosed() const;
  void RecalculateBounds();
};

// Primitives centred on the origin with flat normals (every triangle has its own vertices).
MeshData BuildBox(Vector3 size);
MeshData BuildPlane(float width, float length);  // in x and z, facing +y
MeshData BuildSphere(float radius, int segments = 12);
// Along y; height is the full length, caps included, never less than 2 * radius.
MeshData BuildCapsule(float radius, float height, int segments = 12);
MeshData BuildCylinder(float radius, float height, int segments = 12);
// Triangles by index triples into vertices, flat-shaded, each facing the side its winding gives.
// Triples naming a vertex that does not exist are left out.
MeshData BuildTriangleSoup(const std::vector<Vector3>& vertices, const std::vector<std::int32_t>& triangles);

}  // namespace Engine
