// Building Bullet shapes from our shape descriptions.

#include <BulletCollision/CollisionShapes/btHeightfieldTerrainShape.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <new>

#include "platform/log/log.h"
#include "platform/physics/physics_world_impl.h"

namespace Engine {

namespace {

// Chosen by bench/platform/physics: chunk meshes answer sphere casts and capsule sweeps up to twice
// as fast as the heightfield (rays cost the same, both use our grid walk), but building them takes
// about 0.3 s per million triangles and over 100 bytes per triangle. Larger grids stay heightfields.
constexpr std::size_t kMaxDefaultMeshSamples = 513 * 513;

// Widens both counts before multiplying, so the product cannot overflow int. The limit is
// inclusive: 513 x 513 samples give a chunked mesh, 514 x 513 a heightfield.
TerrainCollision DefaultTerrainCollision(const HeightfieldShape& g) {
  const std::size_t samples = static_cast<std::size_t>(g.samplesX) * static_cast<std::size_t>(g.samplesZ);
  return samples <= kMaxDefaultMeshSamples ? TerrainCollision::ChunkedMesh : TerrainCollision::Heightfield;
}

bool Finite(Vector3 v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }

// Our height is the full length including both caps, while Bullet wants the distance between the
// cap centres. Height 2 with radius 0.5 gives 1; height 0.8 with radius 0.5 would give -0.2 and is
// clamped to 0, which makes the capsule a sphere.
float CapsuleCylinder(const CapsuleShape& c) { return std::max(0.0f, c.height - 2.0f * c.radius); }

// Copies the caller's data, because Bullet's vertex array stores plain pointers and out has to own
// what they point at. Returns false on an empty mesh, an incomplete triangle, an index past the
// vertices or a non-finite vertex.
bool BuildMesh(std::span<const Vector3> vertices, std::span<const std::uint32_t> indices, ShapeStorage& out) {
  if (indices.empty() || indices.size() % 3 != 0 || vertices.empty()) return false;
  for (std::uint32_t i : indices) {
    // Bullet reads vertices by index without a range check, so a bad index has to be caught here.
    if (i >= vertices.size()) return false;
  }
  ShapeStorage::Mesh mesh;
  mesh.vertices.reserve(vertices.size() * 3);
  for (Vector3 v : vertices) {
    if (!Finite(v)) return false;
    mesh.vertices.insert(mesh.vertices.end(), {v.x, v.y, v.z});
  }
  mesh.indices.assign(indices.begin(), indices.end());
  mesh.array = std::make_unique<btTriangleIndexVertexArray>(
      static_cast<int>(mesh.indices.size() / 3), mesh.indices.data(), static_cast<int>(3 * sizeof(int)),
      static_cast<int>(vertices.size()), mesh.vertices.data(), static_cast<int>(3 * sizeof(float)));
  auto shape = std::make_unique<btBvhTriangleMeshShape>(mesh.array.get(), true);
  // Moving a vector hands over its buffer, so the pointers that mesh.array and the shape took stay
  // valid after the move.
  out.meshes.push_back(std::move(mesh));
  out.shape = std::move(shape);
  return true;
}

// One chunk of the grid, cells [x0, x1) x [z0, z1), as a triangle mesh in the grid's local space,
// split the same way as the heightfield shape splits its cells.
std::unique_ptr<btBvhTriangleMeshShape> BuildChunk(const ShapeStorage& storage, int x0, int x1, int z0,
                                                   int z1, ShapeStorage::Mesh& mesh) {
  const HeightfieldShape& g = storage.grid;
  const float dx = g.size.x / static_cast<float>(g.samplesX - 1);
  const float dz = g.size.z / static_cast<float>(g.samplesZ - 1);
  // A row has one vertex more than it has cells: cells [0, 4) need 5. Vertices on a chunk border
  // are therefore stored in both neighbours, with equal positions.
  const int w = x1 - x0 + 1;
  for (int z = z0; z <= z1; ++z) {
    for (int x = x0; x <= x1; ++x) {
      const float h = storage.heights[static_cast<std::size_t>(z) * g.samplesX + x];
      // Positions are measured from the corner of the whole grid, not of the chunk, so the bodies
      // of all chunks can share one transform.
      mesh.vertices.insert(mesh.vertices.end(), {x * dx, h, z * dz});
    }
  }
  for (int z = 0; z < z1 - z0; ++z) {
    for (int x = 0; x < x1 - x0; ++x) {
      const int v00 = z * w + x, v10 = v00 + 1, v01 = v00 + w, v11 = v01 + 1;
      // Both triangles are wound so that their normals point to +Y, and they share the diagonal
      // from v01 to v10.
      mesh.indices.insert(mesh.indices.end(), {v00, v01, v10, v10, v01, v11});
    }
  }
  mesh.array = std::make_unique<btTriangleIndexVertexArray>(
      static_cast<int>(mesh.indices.size() / 3), mesh.indices.data(), static_cast<int>(3 * sizeof(int)),
      static_cast<int>(mesh.vertices.size() / 3), mesh.vertices.data(), static_cast<int>(3 * sizeof(float)));
  return std::make_unique<btBvhTriangleMeshShape>(mesh.array.get(), true);
}

// Validates the grid, stores scaled heights and builds either one heightfield shape or n x n chunk
// meshes. On false, out may be half filled; CreateCollider and SetShape build into a local and
// drop it.
bool BuildHeightfield(const HeightfieldShape& g, ShapeStorage& out) {
  if (g.samplesX < 2 || g.samplesZ < 2) return false;
  if (g.heights.size() != static_cast<std::size_t>(g.samplesX) * static_cast<std::size_t>(g.samplesZ))
    return false;
  if (!Finite(g.size) || g.size.x <= 0.0f || g.size.z <= 0.0f || g.size.y < 0.0f) return false;
  out.type = ShapeType::Heightfield;
  out.simulatable = false;
  out.grid = g;
  // The heights are a view of the caller's samples, which may go away after the call. The scaled
  // copy in out.heights is what lasts.
  out.grid.heights = {};
  if (out.grid.representation == TerrainCollision::Default)
    out.grid.representation = DefaultTerrainCollision(g);
  out.heights.resize(g.heights.size());
  float minH = std::numeric_limits<float>::infinity();
  float maxH = -minH;
  for (std::size_t i = 0; i < g.heights.size(); ++i) {
    if (!std::isfinite(g.heights[i])) return false;
    // The vertical scale is applied here once, which is why the heightfield's local scaling below
    // uses 1 for y.
    out.heights[i] = g.heights[i] * g.size.y;
    minH = std::min(minH, out.heights[i]);
    maxH = std::max(maxH, out.heights[i]);
  }
  out.minHeight = minH;
  out.maxHeight = maxH;

  if (out.grid.representation == TerrainCollision::Heightfield) {
    // Bullet keeps the pointer to out.heights instead of copying, so that buffer must live as long
    // as the shape and must not be resized.
    auto shape = std::make_unique<btHeightfieldTerrainShape>(g.samplesX, g.samplesZ, out.heights.data(), minH,
                                                             maxH, 1, false);
    shape->setLocalScaling(btVector3(g.size.x / static_cast<float>(g.samplesX - 1), 1.0f,
                                     g.size.z / static_cast<float>(g.samplesZ - 1)));
    shape->buildAccelerator();
    // Bullet centres the grid on its bounding box; our pose is the corner of sample (0, 0).
    out.offset.setOrigin(btVector3(0.5f * g.size.x, 0.5f * (minH + maxH), 0.5f * g.size.z));
    out.shape = std::move(shape);
    return true;
  }

  const int cellsX = g.samplesX - 1;
  const int cellsZ = g.samplesZ - 1;
  // At least one chunk, and no more per side than the shorter side has cells, so that no chunk is
  // empty.
  const int n = std::clamp(g.chunksPerSide, 1, std::min(cellsX, cellsZ));
  out.grid.chunksPerSide = n;
  out.meshes.resize(static_cast<std::size_t>(n) * n);
  for (int cz = 0; cz < n; ++cz) {
    for (int cx = 0; cx < n; ++cx) {
      // Integer division spreads the remainder without gaps: 10 cells in 3 chunks give borders 0,
      // 3, 6, 10. One chunk's end is the next one's start.
      auto chunk = BuildChunk(out, cx * cellsX / n, (cx + 1) * cellsX / n, cz * cellsZ / n,
                              (cz + 1) * cellsZ / n, out.meshes[static_cast<std::size_t>(cz) * n + cx]);
      // The first chunk becomes the main shape and the others go to chunks, where BuildChunkBodies
      // gives each a body. With n = 4 that is 1 main shape and 15 extra ones.
      if (!out.shape) {
        out.shape = std::move(chunk);
      } else {
        out.chunks.push_back(std::move(chunk));
      }
    }
  }
  return true;
}

}  // namespace

// Clears out first, then fills in the type, the shape and the data the shape points into. Returns
// false for unusable sizes.
bool PhysicsWorld::Impl::BuildShape(const ColliderShape& desc, ShapeStorage& out) {
  out = ShapeStorage{};
  if (const auto* box = std::get_if<BoxShape>(&desc)) {
    const Vector3 h = box->halfExtents;
    if (!Finite(h) || h.x < 0.0f || h.y < 0.0f || h.z < 0.0f) return false;
    out.type = ShapeType::Box;
    out.shape = std::make_unique<btBoxShape>(ToBt(h));
    return true;
  }
  if (const auto* sphere = std::get_if<SphereShape>(&desc)) {
    // The negated comparison also rejects NaN, which a test for radius <= 0 would let through.
    if (!(sphere->radius > 0.0f) || !std::isfinite(sphere->radius)) return false;
    out.type = ShapeType::Sphere;
    out.shape = std::make_unique<btSphereShape>(sphere->radius);
    return true;
  }
  if (const auto* capsule = std::get_if<CapsuleShape>(&desc)) {
    if (!(capsule->radius > 0.0f) || !std::isfinite(capsule->radius) || !std::isfinite(capsule->height))
      return false;
    out.type = ShapeType::Capsule;
    out.shape = std::make_unique<btCapsuleShape>(capsule->radius, CapsuleCylinder(*capsule));
    return true;
  }
  if (const auto* mesh = std::get_if<TriangleMeshShape>(&desc)) {
    out.type = ShapeType::TriangleMesh;
    out.simulatable = false;
    return BuildMesh(mesh->vertices, mesh->indices, out);
  }
  return BuildHeightfield(std::get<HeightfieldShape>(desc), out);
}

// Points the object at whichever scratch shape matches, so the scratch shapes must outlive the
// object's use of them. Negative sizes are raised to 0 here, where BuildShape would refuse them.
void PhysicsWorld::Impl::SetQueryShape(const QueryShape& shape, btCollisionObject& object,
                                       btSphereShape& sphere, btBoxShape& box, btCapsuleShape& capsule) {
  // The scratch shapes are rebuilt in place: their constructors allocate nothing.
  if (const auto* s = std::get_if<SphereShape>(&shape)) {
    sphere.~btSphereShape();
    new (&sphere) btSphereShape(std::max(s->radius, 0.0f));
    object.setCollisionShape(&sphere);
  } else if (const auto* b = std::get_if<BoxShape>(&shape)) {
    box.~btBoxShape();
    new (&box) btBoxShape(ToBt(Vector3::Max(b->halfExtents, Vector3::Zero)));
    object.setCollisionShape(&box);
  } else {
    const auto& c = std::get<CapsuleShape>(shape);
    capsule.~btCapsuleShape();
    new (&capsule) btCapsuleShape(std::max(c.radius, 0.0f), CapsuleCylinder(c));
    object.setCollisionShape(&capsule);
  }
}

}  // namespace Engine
