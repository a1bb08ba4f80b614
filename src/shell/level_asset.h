#pragma once
// A level definition: the scene that holds the level and its track sections in track order.

#include <string>
#include <vector>

#include "kit/text/game_asset.h"
#include "platform/assets/scene_object_template.h"
#include "platform/core/fields.h"
#include "platform/core/ref.h"

namespace Mossbank::Galeway {

class LevelAsset : public Tellwick::Kit::Core::GameAsset {
  ENGINE_OBJECT(LevelAsset, "Mossbank.Galeway.LevelAsset", Tellwick::Kit::Core::GameAsset)
 public:
  std::string sceneName;
  std::vector<Engine::Ref<Engine::SceneObjectTemplate>> sections;

  static void DeclareFields(Engine::Fields<LevelAsset>& f) {
    f.Add("sceneName", &LevelAsset::sceneName);
    f.Add("sections", &LevelAsset::sections);
  }
};

}  // namespace Mossbank::Galeway
