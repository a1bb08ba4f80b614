#pragma once
// The collider of the Terrain on the same object: its heightfield, rebuilt whenever the terrain's
// data changes. Static; the object's scale does not apply (the terrain's size is in world units), and
// center should stay at zero so the collider lies where Terrain::SampleHeight says.

#include <cstdint>

#include "platform/physics_scene/collider.h"

namespace Engine {

class Terrain;

class TerrainCollider final : public Collider {
  ENGINE_OBJECT(TerrainCollider, "Engine.TerrainCollider", Collider)
 public:
  // The Terrain on this object, or null.
  Terrain* GetTerrain() const;

  // A heightfield of the terrain's data at its current change count; an empty (unusable) grid,
  // logged, when the object has no Terrain.
  ColliderShape BuildShape(Vector3 lossyScale) const override;

  // Takes the terrain's data when it changed since the shape was built; data the world cannot use
  // removes the world collider, and the next usable data creates it again. Does nothing while the
  // collider is disabled: enabling rebuilds. The Terrain calls this after each of its changes.
  void FollowData();

 private:
  mutable std::uint64_t _builtAtChange = 0;
  mutable bool _built = false;
};

}  // namespace Engine
