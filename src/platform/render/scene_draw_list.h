#pragma once
// What a picture of the current scenes holds: every visible shape with its transform and look,
// gathered from renderers, the collider shapes they dress and terrains, then culled by a frustum.
// Reads the scene only; the simulation never sees it.

#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

#include "platform/math/color.h"
#include "platform/math/matrix4x4.h"
#include "platform/render/frustum.h"
#include "platform/render/mesh_data.h"
#include "platform/render/skin_palette.h"

namespace Engine {

class Collider;
class Component;
class Material;
class MaterialSlot;
class Mesh;
class Renderer;
class SceneObject;
class SkinnedMeshRenderer;
class Terrain;
class Texture;

struct DrawItem {
  const MeshData* mesh = nullptr;
  Matrix4x4 model = Matrix4x4::Identity;
  Color color{1.0f, 1.0f, 1.0f, 1.0f};
  bool lit = true;
  bool vertexColors = false;
  const Texture* texture = nullptr;  // set only when the mesh has texture coordinates
  bool transparent = false;
  // Closed shapes hide their back faces, so those need not be drawn.
  bool closed = true;
  // Ground takes shadows but casts none: its own slopes would only add acne.
  bool castsShadow = true;
  // The first of the mesh's joint matrices in the list's palette; -1 draws it as it was built.
  int skin = -1;
  float viewDistance = 0.0f;  // set by Sort
  int order = 0;              // in the walk, which breaks every tie so the order is the same each frame
};

// Consecutive sorted items that share a mesh and a look, drawn as one instanced draw.
struct DrawBatch {
  int first = 0;
  int count = 0;
};

// What a gather builds: a picture needs the terrain's triangles, visibility only its bounds, and
// the sun's shadow pass no terrain at all (the ground casts none).
enum class GatherDetail { Picture, VisibilityOnly, ShadowCasters };

// Orders draws so that state changes are few: opaque by look and mesh, then transparent back to
// front (farthest first), so blending sees what lies behind.
bool DrawsBefore(const DrawItem& a, const DrawItem& b);
bool SameBatch(const DrawItem& a, const DrawItem& b);

// The meshes draw lists build from the scene (primitives, capsules, terrain chunks, collider
// meshes, imported meshes), kept between gathers. Lists that gather the same scenes share one, so
// each mesh is built and uploaded once.
struct SceneMeshCache {
  struct TerrainMeshes {
    std::uint64_t changeCount = 0;
    Vector3 position;
    std::vector<MeshData> chunks;
  };

  SceneMeshCache();

  MeshData unitBox;
  MeshData unitSphere;
  MeshData unitCylinder;
  MeshData unitPlane;
  std::unordered_map<std::int64_t, MeshData> capsules;               // by quantized height / radius
  std::unordered_map<std::int64_t, TerrainMeshes> terrains;          // by instance id
  std::unordered_map<std::int64_t, MeshData> meshColliders;          // by instance id
  std::unordered_map<std::int64_t, std::vector<MeshData>> imported;  // by mesh asset instance id
  // Changes whenever a cached mesh was rebuilt or dropped.
  std::uint64_t generation = 0;
};

class SceneDrawList {
 public:
  SceneDrawList();
  // A list that builds its meshes into the given cache, shared with other lists.
  explicit SceneDrawList(std::shared_ptr<SceneMeshCache> meshes);
  const std::shared_ptr<SceneMeshCache>& Meshes() const { return _meshes; }

  // Replaces the items with what the current runtime's scenes show inside the frustum.
  void Gather(const Frustum& frustum, GatherDetail detail = GatherDetail::Picture);
  // Orders the items for drawing from a view at viewPosition and groups them into batches.
  void Sort(Vector3 viewPosition);
  const std::vector<DrawItem>& Items() const { return _items; }
  const std::vector<DrawBatch>& Batches() const { return _batches; }
  // The joint matrices the skinned items name, from each mesh's bind space into its skin space.
  const std::vector<Matrix4x4>& JointMatrices() const { return _skins.Matrices(); }
  // Whether a shape the renderer draws lies inside the frustum, as a gather would find; the items
  // stay as they are.
  bool Sees(const Renderer& look, const Frustum& frustum);
  // Candidates left out by the frustum in the last gather.
  int CulledCount() const { return _culled; }
  // Changes whenever a cached mesh was rebuilt or dropped, so uploaded copies can be refreshed.
  std::uint64_t MeshGeneration() const { return _meshes->generation; }
  // Every mesh in the cache, seen or not, so they can be uploaded before they are
  // first needed rather than in the frame they come into view.
  void CollectKnownMeshes(std::vector<const MeshData*>& out) const;

 private:
  void Visit(const SceneObject& object, const Frustum& frustum);
  bool AddLook(const Renderer& look, const Frustum& frustum);
  bool AddColliderShape(const Collider& collider, const Renderer& look, const Frustum& frustum);
  // part: the figure's part the mesh belongs to, which maps its submeshes to the look's slots.
  bool AddMesh(const Mesh& mesh, const Matrix4x4& world, const Renderer& look, const MaterialSlot* part,
               const Frustum& frustum);
  bool AddSkinned(const SkinnedMeshRenderer& look, const Mesh& mesh, const Frustum& frustum);
  bool AddTerrain(const Terrain& terrain, const Frustum& frustum);
  // True when the shape is inside the frustum; culled by bounds when given, else by the mesh's.
  bool Add(const MeshData& mesh, const Matrix4x4& model, const Material* material, Color color,
           const Frustum& frustum, bool closed = true, const Bounds* bounds = nullptr);
  const MeshData& CapsuleMesh(float radius, float height);
  const std::vector<MeshData>& ImportedMesh(const Mesh& mesh);

  std::shared_ptr<SceneMeshCache> _meshes;
  Color _terrainColor{0.482f, 0.788f, 0.314f, 1.0f};
  std::vector<DrawItem> _items;
  std::vector<DrawBatch> _batches;
  SkinPalette _skins;
  std::vector<Collider*> _colliders;
  GatherDetail _detail = GatherDetail::Picture;
  std::vector<const MaterialSlot*> _dressedMeshes;
  int _culled = 0;
};

}  // namespace Engine
