#pragma once
// A mesh a renderer draws: one of the shapes built in code at a size, authored as a data asset, or
// geometry imported from a ".glb" file, whose submeshes are drawn instead of the shape.

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/assets/asset.h"
#include "platform/core/fields.h"
#include "platform/math/bounds.h"
#include "platform/math/color.h"
#include "platform/math/matrix4x4.h"
#include "platform/math/vector2.h"
#include "platform/math/vector3.h"
#include "platform/math/vector4.h"

namespace Engine {

enum class MeshShape { Box, Sphere, Capsule, Cylinder, Plane };

// Triangles in the mesh's own space, drawn with the renderer's material of the same index.
struct Submesh {
  std::vector<Vector3> positions;
  std::vector<Vector3> normals;        // one per position
  std::vector<Color> colors;           // empty, or one per position
  std::vector<Vector2> uvs;            // empty, or one per position
  std::vector<std::uint32_t> indices;  // three per triangle, each below the position count
  // Skinned: empty, or one per position; joint indices below the mesh's joint count, weights adding up to 1.
  std::vector<std::array<std::uint16_t, 4>> joints;
  std::vector<Vector4> weights;
  Bounds bounds;  // of the positions
};

class Mesh : public Asset {
  ENGINE_OBJECT(Mesh, "Engine.Mesh", Asset)
 public:
  MeshShape shape = MeshShape::Box;
  // Width, height and depth of the shape's box around the object's origin: a sphere takes the
  // width as its diameter, a capsule and a cylinder the width as diameter and the height as length
  // along y, a plane the width and depth.
  Vector3 size{1.0f, 1.0f, 1.0f};

  std::vector<Submesh> submeshes;
  Bounds bounds;  // of every submesh
  // The skin: its joints' names in joint index order and each one's inverse bind matrix (from the
  // mesh's space into the joint's). Empty for a mesh that is not skinned.
  std::vector<std::string> jointNames;
  std::vector<Matrix4x4> inverseBindMatrices;

  static void DeclareFields(Fields<Mesh>& f) {
    f.Add("shape", &Mesh::shape);
    f.Add("size", &Mesh::size);
  }
};

}  // namespace Engine

ENGINE_ENUM(Engine::MeshShape, {"Box", 0}, {"Sphere", 1}, {"Capsule", 2}, {"Cylinder", 3}, {"Plane", 4})
