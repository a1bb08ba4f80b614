#pragma once
// A terrain on a scene object: height data stretched over a box whose corner at sample (0, 0) and
// height 0 is the object's world position. The object's scale does not apply, nor its rotation:
// keep a terrain's object unrotated, as its collider would turn with it.
//
// Every change goes through this component, so a TerrainCollider on the same object takes the new
// data at once: queries and physics steps after a change see the new surface.

#include <cstdint>
#include <span>

#include "platform/core/component.h"
#include "platform/core/fields.h"
#include "platform/math/vector3.h"
#include "platform/terrain/terrain_data.h"

namespace Engine {

class Terrain final : public Behaviour {
  ENGINE_OBJECT(Terrain, "Engine.Terrain", Behaviour)
 public:
  // Authored resolution and size, applied to the data when the terrain is first used; the setters
  // keep them equal to the data afterwards, so a clone gets the same layout (but flat heights).
  static void DeclareFields(Fields<Terrain>& f) {
    f.Add("heightmapResolution", &Terrain::_heightmapResolution);
    f.Add("size", &Terrain::_size);
  }

  // The height data, its position at the object's current world position. Valid while the
  // component lives.
  const TerrainData& Data() const;

  // Samples per side; a request snaps to the nearest supported one (see TerrainData::SnapResolution).
  // A different resolution resets every height to 0.
  int HeightmapResolution() const { return Data().HeightmapResolution(); }
  void SetHeightmapResolution(int requested);
  // Width (x), vertical size (y) and length (z) in world units.
  Vector3 Size() const { return Data().Size(); }
  void SetSize(Vector3 size);
  // Replaces every height from sample (0, 0), row-major [z][x], each a fraction 0..1 of the vertical
  // size (clamped). False, nothing changed, when the count is not resolution squared.
  bool SetHeights(std::span<const float> heights);

  // World position of sample (0, 0) at height 0.
  Vector3 Position() const { return Data().Position(); }
  // World height of the surface above the point's x and z (clamped to the terrain's edge); the same
  // height a downward ray onto the terrain's collider finds.
  float SampleHeight(Vector3 worldPosition) const;

  void OnCreate() override;

 private:
  void ApplyAuthored() const;
  void NotifyColliders();

  std::int32_t _heightmapResolution = TerrainData::kMinResolution;
  Vector3 _size{1.0f, 1.0f, 1.0f};

  // Lazily brought in step with the authored fields and the transform, hence mutable.
  mutable TerrainData _data;
  mutable bool _authoredApplied = false;
  mutable std::uint32_t _poseVersion = 0;
  mutable bool _poseKnown = false;
};

}  // namespace Engine
