#pragma once
// A decorative item inside a section that shows the pooled template mapped to the level's theme, or
// its default item when the map has none.

#include <string>
#include <vector>

#include "platform/core/component.h"
#include "platform/core/fields.h"
#include "platform/core/ref.h"
#include "platform/core/scene_object.h"
#include "track/track_theme.h"

namespace Mossbank::Galeway {

struct ItemMap {
  static void DeclareFields(Engine::Fields<ItemMap>& f) {
    f.Add("theme", &ItemMap::theme);
    f.Add("assetAddress", &ItemMap::assetAddress);
  }

  TrackTheme theme = TrackTheme::None;
  std::string assetAddress;  // a template, pooled by address
};

class TrackThemeableItem final : public Engine::Behaviour {
  ENGINE_OBJECT(TrackThemeableItem, "Mossbank.Galeway.TrackThemeableItem", Engine::Behaviour)
 public:
  static void DeclareFields(Engine::Fields<TrackThemeableItem>& f) {
    f.Add("map", &TrackThemeableItem::map);
    f.Add("item", &TrackThemeableItem::item);
    f.Add("defaultItem", &TrackThemeableItem::defaultItem);
  }

  void SetTheme(TrackTheme theme);

  std::vector<ItemMap> map;
  Engine::Ref<Engine::SceneObject> item;
  Engine::Ref<Engine::SceneObject> defaultItem;
};

}  // namespace Mossbank::Galeway
