/*
 * Loads the world settings asset and hands its values to the engine's layer names, physics and
 * graphics settings. A bad entry does not stop the rest: it turns the result false and the entries
 * after it are still applied.
 */
#include "game_content/world_settings.h"

#include "platform/assets/asset_store.h"
#include "platform/log/log.h"
#include "platform/physics_scene/physics_scene.h"
#include "platform/reflection/layer_names.h"

namespace Mossbank::Galeway {

bool WorldSettings::Apply() const {
  bool ok = true;
  Engine::LayerNames::Reset();
  for (const LayerName& entry : layers) {
    if (!Engine::LayerNames::Set(entry.layer, entry.name)) {
      Engine::Log::Error("Layer {0} cannot be named \"{1}\".", entry.layer, entry.name);
      ok = false;
    }
  }
  // Must follow the naming above, because pairs are looked up by name; a negative index means the
  // name is unknown.
  for (const LayerPair& pair : ignoredCollisions) {
    const int first = Engine::LayerNames::Find(pair.first);
    const int second = Engine::LayerNames::Find(pair.second);
    if (first < 0 || second < 0) {
      Engine::Log::Error("Cannot ignore collisions between \"{0}\" and \"{1}\": no such layer.", pair.first,
                         pair.second);
      ok = false;
      continue;
    }
    Engine::Physics::IgnoreLayerCollision(first, second, true);
  }
  Engine::Physics::SetGravity(gravity);
  Engine::GraphicsSettings::SetCurrentRenderPipeline(renderPipeline.Get());
  return ok;
}

bool WorldSettings::LoadAndApply(std::string_view address) {
  auto* settings = Engine::AssetStore::Current().Load<WorldSettings>(address);
  // Returning here leaves the layer names, gravity and pipeline as they were.
  if (!settings) return false;
  return settings->Apply();
}

}  // namespace Mossbank::Galeway
