/*
 * Connects terrain data to a scene object. Access goes through Data(), which first applies the
 * authored layout once and then refreshes the position if the transform's pose version has
 * changed. Setters change the data, copy the accepted values back into the authored fields and
 * notify colliders on the same object.
 */
#include "platform/terrain_scene/terrain.h"

#include "platform/core/scene_object.h"
#include "platform/terrain_scene/terrain_collider.h"

namespace Engine {

const TerrainData& Terrain::Data() const {
  // A collider enabled before this component's creation hook (file order) still sees the authored
  // layout.
  if (!_authoredApplied) ApplyAuthored();
  if (Transform* transform = GetTransform()) {
    const std::uint32_t version = transform->PoseVersion();
    if (!_poseKnown || version != _poseVersion) {
      _data.SetPosition(transform->GetPosition());
      _poseVersion = version;
      _poseKnown = true;
    }
  }
  return _data;
}

void Terrain::ApplyAuthored() const {
  _authoredApplied = true;
  _data.SetHeightmapResolution(_heightmapResolution);
  _data.SetSize(_size);
  // The fields take back the accepted values, so an authored resolution of 100 becomes 129. The
  // cast is needed because they are not mutable and this runs from const queries.
  auto* self = const_cast<Terrain*>(this);
  self->_heightmapResolution = _data.HeightmapResolution();
  self->_size = _data.Size();
}

void Terrain::OnCreate() {
  Behaviour::OnCreate();
  Data();
  // Also reaches a collider that was enabled before this terrain existed and so has no shape yet.
  NotifyColliders();
}

void Terrain::SetHeightmapResolution(int requested) {
  Data();
  // The change count shows whether the request had any effect; one that snaps to the current
  // resolution causes no collider work.
  const std::uint64_t before = _data.ChangeCount();
  _data.SetHeightmapResolution(requested);
  _heightmapResolution = _data.HeightmapResolution();
  if (_data.ChangeCount() != before) NotifyColliders();
}

void Terrain::SetSize(Vector3 size) {
  Data();
  const std::uint64_t before = _data.ChangeCount();
  _data.SetSize(size);
  _size = _data.Size();
  if (_data.ChangeCount() != before) NotifyColliders();
}

bool Terrain::SetHeights(std::span<const float> heights) {
  // The authored resolution must be in place before the heights are counted; applied later, it
  // could reset them to 0.
  Data();
  if (!_data.SetHeights(heights)) return false;
  NotifyColliders();
  return true;
}

float Terrain::SampleHeight(Vector3 worldPosition) const {
  return Data().SampleHeight(worldPosition.x, worldPosition.z);
}

void Terrain::NotifyColliders() {
  SceneObject* object = GetSceneObject();
  if (!object) return;
  for (const auto& component : object->GetComponentList()) {
    if (component->IsAlive() && component->GetType().IsA<TerrainCollider>())
      static_cast<TerrainCollider&>(*component).FollowData();
  }
}

}  // namespace Engine
