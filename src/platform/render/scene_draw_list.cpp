/*
 * Turns the active objects of the visible scenes into a flat list of draw items and groups them
 * into batches. Gather walks the hierarchy; each renderer or terrain is resolved to meshes, and
 * Add is the one place that culls, applies the material and appends an item. Sort must follow
 * Gather before batches exist. Meshes are built on demand in a cache that several lists may share,
 * and items point into it, while skin palettes are kept beside the items and cut back when nothing
 * uses them.
 */
#include "platform/render/scene_draw_list.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <tuple>

#include "platform/core/runtime.h"
#include "platform/core/scene_object.h"
#include "platform/core/transform.h"
#include "platform/core/type_info.h"
#include "platform/physics_scene/collider.h"
#include "platform/render/terrain_mesh.h"
#include "platform/rendering/material_slot.h"
#include "platform/rendering/renderer.h"
#include "platform/rendering/skinned_mesh_renderer.h"
#include "platform/terrain_scene/terrain.h"

namespace Engine {
namespace {

// A renderer without shapes of its own dresses the figure its siblings make up (a racer's look and
// its body parts), except parts that carry a look of their own. A part with a mesh of its own shows
// that mesh rather than its colliders.
void CollectDressedParts(const Transform& root, std::vector<Collider*>& shapes,
                         std::vector<const MaterialSlot*>& meshes) {
  // A child with a Renderer is skipped together with everything below it, since the recursion sits
  // after the check. That also keeps out the object whose look is being collected.
  for (int i = 0; i < root.GetChildCount(); ++i) {
    Transform* child = root.GetChild(i);
    SceneObject* object = child->GetSceneObject();
    if (!object->IsActiveInHierarchy() || object->GetComponent<Renderer>()) continue;
    const auto* part = object->GetComponent<MaterialSlot>();
    if (part && part->mesh.Get()) {
      meshes.push_back(part);
    } else {
      for (const auto& component : object->GetComponentList())
        if (component->IsAlive() && component->GetType().IsA<Collider>())
          shapes.push_back(static_cast<Collider*>(component.get()));
    }
    CollectDressedParts(*child, shapes, meshes);
  }
}

bool SameLook(const DrawItem& a, const DrawItem& b) {
  return a.texture == b.texture && a.transparent == b.transparent && a.lit == b.lit &&
         a.vertexColors == b.vertexColors && a.closed == b.closed && a.castsShadow == b.castsShadow &&
         a.color.r == b.color.r && a.color.g == b.color.g && a.color.b == b.color.b && a.color.a == b.color.a;
}

}  // namespace

// Opaque items come first, then transparent ones from far to near so that blending builds up
// correctly. The walk order settles what is left, so two items of one list never compare as equal.
bool DrawsBefore(const DrawItem& a, const DrawItem& b) {
  if (a.transparent != b.transparent) return b.transparent;
  if (a.transparent) {
    if (a.viewDistance != b.viewDistance) return a.viewDistance > b.viewDistance;
    return a.order < b.order;
  }
  // Any fixed order that keeps equal looks together will do; mesh last, so a look's shapes batch.
  auto look = [](const DrawItem& d) {
    return std::make_tuple(d.lit, d.vertexColors, d.closed, d.castsShadow, d.color.r, d.color.g, d.color.b,
                           d.color.a);
  };
  auto la = look(a), lb = look(b);
  if (la != lb) return la < lb;
  // std::less gives a total order for unrelated pointers, which the plain < operator does not
  // promise.
  if (a.texture != b.texture) return std::less<const Texture*>()(a.texture, b.texture);
  if (a.mesh != b.mesh) return std::less<const MeshData*>()(a.mesh, b.mesh);
  return a.order < b.order;
}

bool SameBatch(const DrawItem& a, const DrawItem& b) { return a.mesh == b.mesh && SameLook(a, b); }

// The shapes are one unit across, so a model matrix scaled by the real size gives the real shape.
SceneMeshCache::SceneMeshCache()
    : unitBox(BuildBox(Vector3::One)),
      unitSphere(BuildSphere(0.5f)),
      unitCylinder(BuildCylinder(0.5f, 1.0f)),
      unitPlane(BuildPlane(1.0f, 1.0f)) {}

SceneDrawList::SceneDrawList() : _meshes(std::make_shared<SceneMeshCache>()) {}

SceneDrawList::SceneDrawList(std::shared_ptr<SceneMeshCache> meshes) : _meshes(std::move(meshes)) {}

const MeshData& SceneDrawList::CapsuleMesh(float radius, float height) {
  // Scaled by the radius, so one mesh per ratio of height to radius, a tenth apart.
  float ratio = radius > 0.0f ? std::fmax(height / radius, 2.0f) : 2.0f;
  // With radius 0.4 and height 1.8 the ratio is 4.5 and the key 45; the mesh has radius 1 and
  // height 4.5, and the caller's scale of 0.4 brings it back to 1.8. Ratios below 2 are raised to
  // 2, where the caps meet as a sphere.
  auto key = static_cast<std::int64_t>(std::lround(ratio * 10.0f));
  auto [it, added] = _meshes->capsules.try_emplace(key);
  if (added) it->second = BuildCapsule(1.0f, static_cast<float>(key) / 10.0f);
  return it->second;
}

// Returns true only when an item was appended, which AddSkinned depends on. The item stores the
// mesh's address, so the mesh has to outlive the item. Passing bounds replaces the mesh's own box
// for culling, as a posed skin needs; an empty mesh is refused without counting as culled.
bool SceneDrawList::Add(const MeshData& mesh, const Matrix4x4& model, const Material* material, Color color,
                        const Frustum& frustum, bool closed, const Bounds* bounds) {
  if (mesh.indices.empty()) return false;
  if (!frustum.Intersects(TransformBounds(bounds ? *bounds : mesh.bounds, model))) {
    ++_culled;
    return false;
  }
  DrawItem item;
  item.mesh = &mesh;
  item.model = model;
  item.color = color;
  // A mirroring transform turns the winding inside out.
  const float determinant = model.m00 * (model.m11 * model.m22 - model.m12 * model.m21) -
                            model.m01 * (model.m10 * model.m22 - model.m12 * model.m20) +
                            model.m02 * (model.m10 * model.m21 - model.m11 * model.m20);
  // A scale of (-1, 1, 1) has determinant -1, so the item is treated as open and both faces show.
  // A flattened transform with determinant 0 is handled the same way.
  item.closed = closed && determinant > 0.0f;
  item.order = static_cast<int>(_items.size());
  // Without a material the item keeps the colour passed in and the defaults of DrawItem.
  if (material) {
    item.color = material->color;
    item.lit = !material->unlit;
    item.vertexColors = material->useVertexColors && !mesh.colors.empty();
    if (!mesh.uvs.empty()) item.texture = material->texture.Get();
    item.transparent = material->transparent;
  }
  // A faint surface casts no shadow worth drawing; a closed one still hides its back faces, so it
  // is blended once, not twice.
  if (item.transparent) item.castsShadow = false;
  _items.push_back(item);
  return true;
}

bool SceneDrawList::AddColliderShape(const Collider& collider, const Renderer& look, const Frustum& frustum) {
  // A disabled collider still gives its shape: ragdoll parts stay out of the physics until a crash,
  // but the racer they make up is seen all along.
  if (collider.isTrigger || !collider.GetSceneObject()->IsActiveInHierarchy()) return false;
  const auto* slot = collider.GetComponent<MaterialSlot>();
  const Material* material = look.GetMaterial(slot ? slot->slot : 0);
  const Color white{1.0f, 1.0f, 1.0f, 1.0f};
  const Transform* transform = collider.GetTransform();
  // The shape's scale is multiplied in on the right later, so it acts first and the collider's
  // centre stays in the object's own units.
  Matrix4x4 world = transform->LocalToWorldMatrix() * Matrix4x4::Translate(collider.center);
  if (collider.GetType().IsA<BoxCollider>())
    return Add(_meshes->unitBox, world * Matrix4x4::Scale(static_cast<const BoxCollider&>(collider).size),
               material, white, frustum);
  if (collider.GetType().IsA<SphereCollider>()) {
    // The unit sphere has radius 0.5, so it is scaled by the diameter: a radius of 0.3 needs 0.6.
    float d = 2.0f * static_cast<const SphereCollider&>(collider).radius;
    return Add(_meshes->unitSphere, world * Matrix4x4::Scale({d, d, d}), material, white, frustum);
  }
  if (collider.GetType().IsA<CapsuleCollider>()) {
    const auto& capsule = static_cast<const CapsuleCollider&>(collider);
    float r = capsule.radius;
    return Add(CapsuleMesh(r, capsule.height), world * Matrix4x4::Scale({r, r, r}), material, white, frustum);
  }
  if (collider.GetType().IsA<MeshCollider>()) {
    const auto& soup = static_cast<const MeshCollider&>(collider);
    // Built the first time this collider is met and found by its instance id afterwards.
    auto [it, added] = _meshes->meshColliders.try_emplace(collider.GetInstanceId());
    if (added) {
      it->second = BuildTriangleSoup(soup.vertices, soup.triangles);
      ++_meshes->generation;
    }
    // A soup of triangles need not enclose anything.
    return Add(it->second, transform->LocalToWorldMatrix(), material, white, frustum, false);
  }
  return false;
}

bool SceneDrawList::AddMesh(const Mesh& mesh, const Matrix4x4& world, const Renderer& look,
                            const MaterialSlot* part, const Frustum& frustum) {
  // Imported submeshes take precedence over the simple shape. For a dressed part the slots come
  // from the part's MaterialSlot; otherwise the submesh index is the material index.
  if (!mesh.submeshes.empty()) {
    const Color white{1.0f, 1.0f, 1.0f, 1.0f};
    const std::vector<MeshData>& parts = ImportedMesh(mesh);
    bool any = false;
    // Authored meshes may be open (a flag, a banner): those show both faces.
    for (std::size_t i = 0; i < parts.size(); ++i)
      any |= Add(parts[i], world, look.GetMaterial(part ? part->SlotOf(i) : static_cast<int>(i)), white,
                 frustum, parts[i].closed);
    return any;
  }
  const Material* material = look.GetMaterial(part ? part->SlotOf(0) : 0);
  const Color white{1.0f, 1.0f, 1.0f, 1.0f};
  const Vector3 size = mesh.size;
  switch (mesh.shape) {
    case MeshShape::Box:
      return Add(_meshes->unitBox, world * Matrix4x4::Scale(size), material, white, frustum);
    case MeshShape::Sphere:
      return Add(_meshes->unitSphere, world * Matrix4x4::Scale({size.x, size.x, size.x}), material, white,
                 frustum);
    case MeshShape::Capsule: {
      // size.x is the diameter and size.y the full height: 1 and 2 give r = 0.5 and a ratio of 4,
      // and 4 scaled by 0.5 is 2 again.
      float r = size.x * 0.5f;
      return Add(CapsuleMesh(r, size.y), world * Matrix4x4::Scale({r, r, r}), material, white, frustum);
    }
    case MeshShape::Cylinder:
      return Add(_meshes->unitCylinder, world * Matrix4x4::Scale({size.x, size.y, size.x}), material, white,
                 frustum);
    case MeshShape::Plane:
      // Seen from above and below alike.
      return Add(_meshes->unitPlane, world * Matrix4x4::Scale({size.x, 1.0f, size.z}), material, white,
                 frustum, false);
  }
  return false;
}

const std::vector<MeshData>& SceneDrawList::ImportedMesh(const Mesh& mesh) {
  auto [it, added] = _meshes->imported.try_emplace(mesh.GetInstanceId());
  if (added) {
    for (const Submesh& part : mesh.submeshes) {
      MeshData& data = it->second.emplace_back();
      data.positions = part.positions;
      data.normals = part.normals;
      data.colors = part.colors;
      data.uvs = part.uvs;
      data.indices = part.indices;
      data.joints = part.joints;
      data.weights = part.weights;
      data.bounds = part.bounds;
      // Worked out once here and kept with the cached copy, so later frames only read the flag.
      data.closed = data.IsClosed();
    }
    ++_meshes->generation;
  }
  return it->second;
}

bool SceneDrawList::AddSkinned(const SkinnedMeshRenderer& look, const Mesh& mesh, const Frustum& frustum) {
  const std::size_t kept = _skins.Size();
  // The palette is added before culling because the posed bounds are computed from it. If no part
  // turns out visible, it is truncated away again below. A negative result means there is no pose,
  // and the mesh is then drawn unskinned with its resting bounds.
  const int first = _skins.Add(look, _detail == GatherDetail::Picture);
  const Bounds posed =
      first < 0 ? mesh.bounds
                : _skins.PosedBounds(mesh.bounds, first, static_cast<int>(mesh.inverseBindMatrices.size()));
  const Matrix4x4 space = look.SkinSpace()->LocalToWorldMatrix();
  const Color white{1.0f, 1.0f, 1.0f, 1.0f};
  const std::vector<MeshData>& parts = ImportedMesh(mesh);
  bool any = false;
  for (std::size_t i = 0; i < parts.size(); ++i) {
    const bool skinned = first >= 0 && !parts[i].joints.empty();
    if (!Add(parts[i], space, look.GetMaterial(static_cast<int>(i)), white, frustum, parts[i].closed,
             skinned ? &posed : &mesh.bounds))
      continue;
    // back() is the item just added, which holds only because a failed Add has already continued
    // the loop.
    _items.back().skin = skinned ? first : -1;
    any = true;
  }
  if (!any) _skins.Truncate(kept);
  return any;
}

bool SceneDrawList::AddTerrain(const Terrain& terrain, const Frustum& frustum) {
  const TerrainData& data = terrain.Data();
  if (_detail == GatherDetail::ShadowCasters) return false;
  // One box around the whole terrain answers the question without building any chunks, so it can
  // say yes where a test chunk by chunk would say no.
  if (_detail == GatherDetail::VisibilityOnly) {
    const Vector3 size = data.Size();
    const Bounds whole = Bounds::FromMinMax(data.Position(), data.Position() + size);
    if (frustum.Intersects(whole)) return true;
    ++_culled;
    return false;
  }
  SceneMeshCache::TerrainMeshes& meshes = _meshes->terrains[terrain.GetInstanceId()];
  // The chunks are drawn with an identity matrix, so their vertices are already in world space and
  // a moved terrain needs a rebuild just as an edited one does.
  if (meshes.chunks.empty() || meshes.changeCount != data.ChangeCount() ||
      !(meshes.position == data.Position())) {
    meshes.chunks = BuildTerrainChunks(data);
    meshes.changeCount = data.ChangeCount();
    meshes.position = data.Position();
    ++_meshes->generation;
  }
  const Renderer* look = terrain.GetComponent<Renderer>();
  const Material* material = look ? look->GetMaterial(0) : nullptr;
  bool any = false;
  const std::size_t first = _items.size();
  // Open sheets, seen from below too when a view dips under a crest.
  for (const MeshData& chunk : meshes.chunks)
    any |= Add(chunk, Matrix4x4::Identity, material, _terrainColor, frustum, false);
  // Starts at the first item added here, leaving the shadow flags of earlier items alone.
  for (std::size_t i = first; i < _items.size(); ++i) _items[i].castsShadow = false;
  return any;
}

// Picks one source of shape, in this order: the terrain on the object, a skinned mesh, a plain
// mesh, the object's own colliders, and last the parts found under its parent.
bool SceneDrawList::AddLook(const Renderer& look, const Frustum& frustum) {
  const SceneObject& object = *look.GetSceneObject();
  if (const auto* terrain = object.GetComponent<Terrain>())
    return terrain->IsAlive() && AddTerrain(*terrain, frustum);
  if (const Mesh* mesh = look.mesh.Get()) {
    if (!mesh->inverseBindMatrices.empty() && !mesh->submeshes.empty() &&
        look.GetType().IsA<SkinnedMeshRenderer>())
      return AddSkinned(static_cast<const SkinnedMeshRenderer&>(look), *mesh, frustum);
    return AddMesh(*mesh, look.GetTransform()->LocalToWorldMatrix(), look, nullptr, frustum);
  }
  // Scratch lists kept as members so their storage is reused; their contents matter only within
  // this call.
  _colliders.clear();
  _dressedMeshes.clear();
  object.GetComponents(_colliders);
  if (_colliders.empty())
    if (Transform* parent = look.GetTransform()->GetParent())
      CollectDressedParts(*parent, _colliders, _dressedMeshes);
  bool visible = false;
  for (Collider* collider : _colliders) visible |= AddColliderShape(*collider, look, frustum);
  for (const MaterialSlot* part : _dressedMeshes)
    visible |= AddMesh(*part->mesh.Get(), part->GetTransform()->LocalToWorldMatrix(), look, part, frustum);
  return visible;
}

void SceneDrawList::Visit(const SceneObject& object, const Frustum& frustum) {
  if (!object.IsActiveInHierarchy()) return;
  for (const auto& component : object.GetComponentList()) {
    if (!component->IsAlive()) continue;
    const TypeInfo& type = component->GetType();
    if (type.IsA<Terrain>()) {
      AddTerrain(static_cast<const Terrain&>(*component), frustum);
    } else if (type.IsA<Renderer>() && !object.GetComponent<Terrain>()) {  // a terrain's is its look
      AddLook(static_cast<const Renderer&>(*component), frustum);
    }
  }
  for (Transform* child : object.GetTransform()->GetChildren()) Visit(*child->GetSceneObject(), frustum);
}

// Runs the normal path for its answer and then undoes the traces: items, skin palettes, the culled
// count and the detail level return to what they were. Meshes built along the way stay in the
// cache.
bool SceneDrawList::Sees(const Renderer& look, const Frustum& frustum) {
  const std::size_t kept = _items.size();
  const std::size_t keptJoints = _skins.Size();
  const int culled = _culled;
  const GatherDetail detail = _detail;
  _detail = GatherDetail::VisibilityOnly;
  const bool visible = AddLook(look, frustum);
  _items.resize(kept);
  _skins.Truncate(keptJoints);
  _culled = culled;
  _detail = detail;
  return visible;
}

// Appends without clearing out. The pointers lead into the cache, so those to a terrain's chunks
// hold only until that terrain is rebuilt.
void SceneDrawList::CollectKnownMeshes(std::vector<const MeshData*>& out) const {
  for (const MeshData* unit :
       {&_meshes->unitBox, &_meshes->unitSphere, &_meshes->unitCylinder, &_meshes->unitPlane})
    out.push_back(unit);
  for (const auto& [key, mesh] : _meshes->capsules) out.push_back(&mesh);
  for (const auto& [id, terrain] : _meshes->terrains)
    for (const MeshData& chunk : terrain.chunks) out.push_back(&chunk);
  for (const auto& [id, mesh] : _meshes->meshColliders) out.push_back(&mesh);
  for (const auto& [id, parts] : _meshes->imported)
    for (const MeshData& part : parts) out.push_back(&part);
}

// Clearing the vectors keeps their storage. Without a runtime the result is an empty list, and the
// batches stay empty until Sort is called.
void SceneDrawList::Gather(const Frustum& frustum, GatherDetail detail) {
  _items.clear();
  _batches.clear();
  _skins.Clear();
  _culled = 0;
  _detail = detail;
  Runtime* runtime = Runtime::TryCurrent();
  if (!runtime) return;
  // Walked here rather than searched by type, which would allocate on every frame.
  for (const auto& scene : runtime->Scenes()) {
    if (scene->IsHidden()) continue;
    for (const SceneObject* root : scene->Roots()) Visit(*root, frustum);
  }
  // Room for every candidate, so a later view that sees more of them does not grow the lists.
  const std::size_t candidates = _items.size() + static_cast<std::size_t>(_culled);
  if (_items.capacity() < candidates) _items.reserve(candidates);
  if (_batches.capacity() < candidates) _batches.reserve(candidates);
  _skins.KeepRoom();
}

// Distances run from the view to the centre of the mesh's own bounds, also for skinned items.
// Batches are runs of neighbours, so two alike transparent items stay apart when something
// different lies between them in depth.
void SceneDrawList::Sort(Vector3 viewPosition) {
  for (DrawItem& item : _items) {
    const Vector3 center = item.model.MultiplyPoint3x4(item.mesh->bounds.center);
    item.viewDistance = (center - viewPosition).Magnitude();
  }
  // Not a stable sort, which would take a buffer every frame; the walk order breaks the ties instead.
  std::sort(_items.begin(), _items.end(), DrawsBefore);
  _batches.clear();
  for (int i = 0; i < static_cast<int>(_items.size()); ++i) {
    // Comparing with the batch's first item is enough because its members all match that one.
    // Items box, box, sphere of one look give {0, 2} and {2, 1}.
    if (_batches.empty() || !SameBatch(_items[_batches.back().first], _items[i])) _batches.push_back({i, 0});
    ++_batches.back().count;
  }
}

}  // namespace Engine
