/*
 * Turns the terrain's data into a heightfield shape and keeps the physics world's collider in step
 * with it. Each successful build records the change count it used, and FollowData compares that
 * with the current count to avoid needless rebuilds.
 */
#include "platform/terrain_scene/terrain_collider.h"

#include "platform/core/scene_object.h"
#include "platform/log/log.h"
#include "platform/physics_scene/physics_scene.h"
#include "platform/terrain_scene/terrain.h"

namespace Engine {

Terrain* TerrainCollider::GetTerrain() const { return GetComponent<Terrain>(); }

ColliderShape TerrainCollider::BuildShape(Vector3 /*lossyScale*/) const {
  const Terrain* terrain = GetTerrain();
  if (!terrain) {
    Log::Error(this, "TerrainCollider on '{0}' has no Terrain on its object", GetSceneObject()->GetName());
    // Keeps FollowData from trusting a change count left by an earlier build.
    _built = false;
    return HeightfieldShape{};
  }
  const TerrainData& data = terrain->Data();
  HeightfieldShape grid;
  grid.heights = data.Heights();
  grid.samplesX = data.HeightmapResolution();
  grid.samplesZ = data.HeightmapResolution();
  grid.size = data.Size();
  grid.representation = TerrainCollision::Default;
  _builtAtChange = data.ChangeCount();
  _built = true;
  return grid;
}

void TerrainCollider::FollowData() {
  if (!IsActiveAndEnabled()) return;
  const Terrain* terrain = GetTerrain();
  if (!terrain) return;
  auto& scene = PhysicsScene::Get();
  // No world collider exists yet, or an earlier one was destroyed as unusable, so it is created
  // instead of updated.
  if (!scene.World().IsValid(Handle())) {
    scene.Create(*this);
    return;
  }
  // Returning here spares rebuilding the grid when nothing but the notification is new.
  if (_built && terrain->Data().ChangeCount() == _builtAtChange) return;
  // Data the world cannot use (no width or length) must not leave the old surface behind; the next
  // usable change creates the collider again.
  if (!scene.World().SetShape(Handle(), BuildShape(Vector3::One))) scene.Destroy(*this);
}

}  // namespace Engine
