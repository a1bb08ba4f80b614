#pragma once
// A mesh a renderer draws, authored as a data asset: one of the shapes built in code, at a size.

#include "platform/assets/asset.h"
#include "platform/core/fields.h"
#include "platform/math/vector3.h"

namespace Engine {

enum class MeshShape { Box, Sphere, Capsule, Cylinder, Plane };

class Mesh : public Asset {
  ENGINE_OBJECT(Mesh, "Engine.Mesh", Asset)
 public:
  MeshShape shape = MeshShape::Box;
  // Width, height and depth of the shape's box around the object's origin: a sphere takes the
  // width as its diameter, a capsule and a cylinder the width as diameter and the height as length
  // along y, a plane the width and depth.
  Vector3 size{1.0f, 1.0f, 1.0f};

  static void DeclareFields(Fields<Mesh>& f) {
    f.Add("shape", &Mesh::shape);
    f.Add("size", &Mesh::size);
  }
};

}  // namespace Engine

ENGINE_ENUM(Engine::MeshShape, {"Box", 0}, {"Sphere", 1}, {"Capsule", 2}, {"Cylinder", 3}, {"Plane", 4})
