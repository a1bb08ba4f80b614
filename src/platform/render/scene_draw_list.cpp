#include "platform/render/scene_draw_list.h"

#include <cmath>

#include "platform/core/runtime.h"
#include "platform/core/scene_object.h"
#include "platform/core/transform.h"
#include "platform/core/type_info.h"
#include "platform/physics_scene/collider.h"
#include "platform/render/terrain_mesh.h"
#include "platform/rendering/material_slot.h"
#include "platform/rendering/renderer.h"
#include "platform/terrain_scene/terrain.h"

namespace Engine {
namespace {

// A renderer without shapes of its own dresses the figure its siblings make up (a racer's look and
// its body parts), except parts that carry a look of their own. A part with a mesh of its own shows
// that mesh rather than its colliders.
void CollectDressedParts(const Transform& root, std::vector<Collider*>& shapes,
                         std::vector<const MaterialSlot*>& meshes) {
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

}  // namespace

SceneDrawList::SceneDrawList()
    : _unitBox(BuildBox(Vector3::One)),
      _unitSphere(BuildSphere(0.5f)),
      _unitCylinder(BuildCylinder(0.5f, 1.0f)),
      _unitPlane(BuildPlane(1.0f, 1.0f)) {}

const MeshData& SceneDrawList::CapsuleMesh(float radius, float height) {
  // Scaled by the radius, so one mesh per ratio of height to radius, a tenth apart.
  float ratio = radius > 0.0f ? std::fmax(height / radius, 2.0f) : 2.0f;
  auto key = static_cast<std::int64_t>(std::lround(ratio * 10.0f));
  auto [it, added] = _capsules.try_emplace(key);
  if (added) it->second = BuildCapsule(1.0f, static_cast<float>(key) / 10.0f);
  return it->second;
}

void SceneDrawList::Add(const MeshData& mesh, const Matrix4x4& model, const Material* material, Color color,
                        const Frustum& frustum) {
  if (mesh.indices.empty()) return;
  if (!frustum.Intersects(TransformBounds(mesh.bounds, model))) {
    ++_culled;
    return;
  }
  DrawItem item;
  item.mesh = &mesh;
  item.model = model;
  item.color = color;
  if (material) {
    item.color = material->color;
    item.lit = !material->unlit;
    item.vertexColors = material->useVertexColors && !mesh.colors.empty();
    if (!mesh.uvs.empty()) item.texture = material->texture.Get();
  }
  _items.push_back(item);
}

void SceneDrawList::AddColliderShape(const Collider& collider, const Renderer& look, const Frustum& frustum) {
  // A disabled collider still gives its shape: ragdoll parts stay out of the physics until a crash,
  // but the racer they make up is seen all along.
  if (collider.isTrigger || !collider.GetSceneObject()->IsActiveInHierarchy()) return;
  const auto* slot = collider.GetComponent<MaterialSlot>();
  const Material* material = look.GetMaterial(slot ? slot->slot : 0);
  const Color white{1.0f, 1.0f, 1.0f, 1.0f};
  const Transform* transform = collider.GetTransform();
  Matrix4x4 world = transform->LocalToWorldMatrix() * Matrix4x4::Translate(collider.center);
  if (collider.GetType().IsA<BoxCollider>()) {
    Add(_unitBox, world * Matrix4x4::Scale(static_cast<const BoxCollider&>(collider).size), material, white,
        frustum);
  } else if (collider.GetType().IsA<SphereCollider>()) {
    float d = 2.0f * static_cast<const SphereCollider&>(collider).radius;
    Add(_unitSphere, world * Matrix4x4::Scale({d, d, d}), material, white, frustum);
  } else if (collider.GetType().IsA<CapsuleCollider>()) {
    const auto& capsule = static_cast<const CapsuleCollider&>(collider);
    float r = capsule.radius;
    Add(CapsuleMesh(r, capsule.height), world * Matrix4x4::Scale({r, r, r}), material, white, frustum);
  } else if (collider.GetType().IsA<MeshCollider>()) {
    const auto& soup = static_cast<const MeshCollider&>(collider);
    auto [it, added] = _meshColliders.try_emplace(collider.GetInstanceId());
    if (added) {
      it->second = BuildTriangleSoup(soup.vertices, soup.triangles);
      ++_generation;
    }
    Add(it->second, transform->LocalToWorldMatrix(), material, white, frustum);
  }
}

void SceneDrawList::AddMesh(const Mesh& mesh, const Matrix4x4& world, const Renderer& look,
                            const MaterialSlot* part, const Frustum& frustum) {
  if (!mesh.submeshes.empty()) {
    const Color white{1.0f, 1.0f, 1.0f, 1.0f};
    const std::vector<MeshData>& parts = ImportedMesh(mesh);
    for (std::size_t i = 0; i < parts.size(); ++i)
      Add(parts[i], world, look.GetMaterial(part ? part->SlotOf(i) : static_cast<int>(i)), white, frustum);
    return;
  }
  const Material* material = look.GetMaterial(part ? part->SlotOf(0) : 0);
  const Color white{1.0f, 1.0f, 1.0f, 1.0f};
  const Vector3 size = mesh.size;
  switch (mesh.shape) {
    case MeshShape::Box:
      Add(_unitBox, world * Matrix4x4::Scale(size), material, white, frustum);
      break;
    case MeshShape::Sphere:
      Add(_unitSphere, world * Matrix4x4::Scale({size.x, size.x, size.x}), material, white, frustum);
      break;
    case MeshShape::Capsule: {
      float r = size.x * 0.5f;
      Add(CapsuleMesh(r, size.y), world * Matrix4x4::Scale({r, r, r}), material, white, frustum);
      break;
    }
    case MeshShape::Cylinder:
      Add(_unitCylinder, world * Matrix4x4::Scale({size.x, size.y, size.x}), material, white, frustum);
      break;
    case MeshShape::Plane:
      Add(_unitPlane, world * Matrix4x4::Scale({size.x, 1.0f, size.z}), material, white, frustum);
      break;
  }
}

const std::vector<MeshData>& SceneDrawList::ImportedMesh(const Mesh& mesh) {
  auto [it, added] = _imported.try_emplace(mesh.GetInstanceId());
  if (added) {
    for (const Submesh& part : mesh.submeshes) {
      MeshData& data = it->second.emplace_back();
      data.positions = part.positions;
      data.normals = part.normals;
      data.colors = part.colors;
      data.uvs = part.uvs;
      data.indices = part.indices;
      data.bounds = part.bounds;
    }
    ++_generation;
  }
  return it->second;
}

void SceneDrawList::AddTerrain(const Terrain& terrain, const Frustum& frustum) {
  const TerrainData& data = terrain.Data();
  TerrainMeshes& meshes = _terrains[terrain.GetInstanceId()];
  if (meshes.chunks.empty() || meshes.changeCount != data.ChangeCount() ||
      !(meshes.position == data.Position())) {
    meshes.chunks = BuildTerrainChunks(data);
    meshes.changeCount = data.ChangeCount();
    meshes.position = data.Position();
    ++_generation;
  }
  const Renderer* look = terrain.GetComponent<Renderer>();
  const Material* material = look ? look->GetMaterial(0) : nullptr;
  for (const MeshData& chunk : meshes.chunks)
    Add(chunk, Matrix4x4::Identity, material, _terrainColor, frustum);
}

void SceneDrawList::Visit(const SceneObject& object, const Frustum& frustum) {
  if (!object.IsActiveInHierarchy()) return;
  for (const auto& component : object.GetComponentList()) {
    if (!component->IsAlive()) continue;
    const TypeInfo& type = component->GetType();
    if (type.IsA<Terrain>()) {
      AddTerrain(static_cast<const Terrain&>(*component), frustum);
    } else if (type.IsA<Renderer>()) {
      const auto& look = static_cast<const Renderer&>(*component);
      if (const Mesh* mesh = look.mesh.Get()) {
        AddMesh(*mesh, look.GetTransform()->LocalToWorldMatrix(), look, nullptr, frustum);
        continue;
      }
      _colliders.clear();
      _dressedMeshes.clear();
      object.GetComponents(_colliders);
      if (_colliders.empty())
        if (Transform* parent = look.GetTransform()->GetParent())
          CollectDressedParts(*parent, _colliders, _dressedMeshes);
      for (Collider* collider : _colliders) AddColliderShape(*collider, look, frustum);
      for (const MaterialSlot* part : _dressedMeshes)
        AddMesh(*part->mesh.Get(), part->GetTransform()->LocalToWorldMatrix(), look, part, frustum);
    }
  }
  for (Transform* child : object.GetTransform()->GetChildren()) Visit(*child->GetSceneObject(), frustum);
}

void SceneDrawList::Gather(const Frustum& frustum) {
  _items.clear();
  _culled = 0;
  Runtime* runtime = Runtime::TryCurrent();
  if (!runtime) return;
  // Walked here rather than searched by type, which would allocate on every frame.
  for (const auto& scene : runtime->Scenes()) {
    if (scene->IsHidden()) continue;
    for (const SceneObject* root : scene->Roots()) Visit(*root, frustum);
  }
}

}  // namespace Engine
