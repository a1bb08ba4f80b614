#pragma once
// Shape descriptions for colliders and shape queries. Mesh and heightfield data are copied by the
// world when a collider is created, so the caller's arrays need not outlive the call.

#include <cstdint>
#include <span>
#include <variant>

#include "platform/math/vector3.h"

namespace Engine {

struct BoxShape {
  Vector3 halfExtents{0.5f, 0.5f, 0.5f};
};

struct SphereShape {
  float radius = 0.5f;
};

// Centered on the pose, axis along local y. height is tip to tip (hemispheres included) and is
// raised to 2 * radius when smaller.
struct CapsuleShape {
  float radius = 0.5f;
  float height = 2.0f;
};

// Static triangle soup: three indices per triangle into vertices (local space). Cannot be simulated.
struct TriangleMeshShape {
  std::span<const Vector3> vertices;
  std::span<const std::uint32_t> indices;
};

// How a heightfield collider is represented for collision.
enum class TerrainCollision : std::uint8_t {
  Default = 0,      // ChunkedMesh up to 513 x 513 samples (the faster for casts and sweeps, as measured
                    // by bench/platform/physics), Heightfield beyond (a mesh would take seconds to build)
  Heightfield = 1,  // one grid shape, triangles made on the fly
  ChunkedMesh = 2,  // chunksPerSide^2 bounding-volume-tree triangle meshes, each its own broadphase entry
};

// Regular height grid. heights[z * samplesX + x] in 0..1 scales size.y; sample (0, 0) sits at the
// collider's local origin, x runs along +x over size.x and z along +z over size.z. Each cell is split
// along the diagonal from (x + 1, z) to (x, z + 1). Cannot be simulated.
struct HeightfieldShape {
  std::span<const float> heights;
  int samplesX = 0;
  int samplesZ = 0;
  Vector3 size{1.0f, 1.0f, 1.0f};
  TerrainCollision representation = TerrainCollision::Default;
  int chunksPerSide = 4;  // ChunkedMesh only; clamped to 1..(samples - 1)
};

using ColliderShape = std::variant<BoxShape, SphereShape, CapsuleShape, TriangleMeshShape, HeightfieldShape>;

// Shapes that can be cast or overlap-tested.
using QueryShape = std::variant<SphereShape, BoxShape, CapsuleShape>;

enum class ShapeType : std::uint8_t { Box = 0, Sphere = 1, Capsule = 2, TriangleMesh = 3, Heightfield = 4 };

}  // namespace Engine
