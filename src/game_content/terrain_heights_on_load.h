#pragma once
// Fills a level's terrain from its generator when the scene comes alive. Scene files carry the
// generator's curves and noise layers rather than baked height samples, so the heights are made
// here, before anything probes the ground.
//
// The generator changes the terrain several times over (resolution, size, two height passes) and
// an enabled terrain collider rebuilds its shape after each change; authored disabled and listed in
// `colliders`, they are enabled once the heights are in and build their shape once.

#include <vector>

#include "platform/core/component.h"
#include "platform/core/fields.h"
#include "platform/core/ref.h"
#include "platform/terrain_scene/terrain_collider.h"
#include "track/terrain_map_generator.h"

namespace Mossbank::Galeway {

class TerrainHeightsOnLoad final : public Engine::Behaviour {
  ENGINE_OBJECT(TerrainHeightsOnLoad, "Mossbank.Galeway.TerrainHeightsOnLoad", Engine::Behaviour)
 public:
  Engine::Ref<TerrainMapGenerator> generator;
  std::vector<Engine::Ref<Engine::TerrainCollider>> colliders;

  static void DeclareFields(Engine::Fields<TerrainHeightsOnLoad>& f) {
    f.Add("generator", &TerrainHeightsOnLoad::generator);
    f.Add("colliders", &TerrainHeightsOnLoad::colliders);
  }

  void OnCreate() override;
};

}  // namespace Mossbank::Galeway
