/*
 * Generates the terrain heights as the component is created, and only then enables the listed
 * colliders.
 */
#include "game_content/terrain_heights_on_load.h"

#include "platform/core/scene_object.h"
#include "platform/log/log.h"

namespace Mossbank::Galeway {

void TerrainHeightsOnLoad::OnCreate() {
  Behaviour::OnCreate();
  if (TerrainMapGenerator* source = generator.Get()) {
    source->Generate();
  } else {
    Engine::Log::Error(this, "{0} has no terrain generator; the terrain stays flat.",
                       GetSceneObject()->GetName());
  }
  // Reached without a generator too, so the flat terrain still gets its colliders.
  for (const auto& collider : colliders)
    if (collider) collider->SetEnabled(true);
}

}  // namespace Mossbank::Galeway
