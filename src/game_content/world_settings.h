#pragma once
// Settings of the game world shipped with the content ("settings/world.json"): the names of the
// object layers the scene files use, which layers never collide, the gravity of simulated bodies
// and the render pipeline. Applied once per run, before the first scene is read.

#include <string>
#include <string_view>
#include <vector>

#include "platform/assets/asset.h"
#include "platform/core/fields.h"
#include "platform/core/ref.h"
#include "platform/math/vector3.h"
#include "platform/rendering/render_pipeline.h"

namespace Mossbank::Galeway {

struct LayerName {
  std::int32_t layer = 0;
  std::string name;

  static void DeclareFields(Engine::Fields<LayerName>& f) {
    f.Add("layer", &LayerName::layer);
    f.Add("name", &LayerName::name);
  }
};

// Two layers by name whose colliders pass through each other.
struct LayerPair {
  std::string first;
  std::string second;

  static void DeclareFields(Engine::Fields<LayerPair>& f) {
    f.Add("first", &LayerPair::first);
    f.Add("second", &LayerPair::second);
  }
};

class WorldSettings final : public Engine::Asset {
  ENGINE_OBJECT(WorldSettings, "Mossbank.Galeway.WorldSettings", Engine::Asset)
 public:
  static constexpr std::string_view kAddress = "settings/world.json";

  std::vector<LayerName> layers;
  std::vector<LayerPair> ignoredCollisions;
  Engine::Vector3 gravity{0.0f, -9.81f, 0.0f};
  // Kept alive by the asset store for the rest of the run.
  Engine::Ref<Engine::RenderPipelineAsset> renderPipeline;

  static void DeclareFields(Engine::Fields<WorldSettings>& f) {
    f.Add("layers", &WorldSettings::layers);
    f.Add("ignoredCollisions", &WorldSettings::ignoredCollisions);
    f.Add("gravity", &WorldSettings::gravity);
    f.Add("renderPipeline", &WorldSettings::renderPipeline);
  }

  // Names the layers (the default table first), then sets the layer collisions, gravity and render
  // pipeline of the current runtime. Every entry that cannot be applied is logged as an error;
  // false when there was one.
  bool Apply() const;

  // Loads the settings from the current asset store and applies them; false (logged) when the file
  // does not load or an entry cannot be applied.
  static bool LoadAndApply(std::string_view address = kAddress);
};

}  // namespace Mossbank::Galeway
