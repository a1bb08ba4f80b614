#pragma once
// A named colour, and a palette of them that texts can name by id.

#include <vector>

#include "kit/text/game_asset.h"
#include "platform/core/fields.h"
#include "platform/core/ref.h"
#include "platform/math/color.h"

namespace Tellwick::Kit::Core {

class ColorAsset : public GameAsset {
  ENGINE_OBJECT(ColorAsset, "Tellwick.Kit.Core.ColorAsset", GameAsset)
 public:
  Engine::Color color{1.0f, 1.0f, 1.0f, 1.0f};

  static void DeclareFields(Engine::Fields<ColorAsset>& f) { f.Add("color", &ColorAsset::color); }
};

class ColorPaletteAsset : public GameAsset {
  ENGINE_OBJECT(ColorPaletteAsset, "Tellwick.Kit.Core.ColorPaletteAsset", GameAsset)
 public:
  std::vector<Engine::Ref<ColorAsset>> colors;

  static void DeclareFields(Engine::Fields<ColorPaletteAsset>& f) {
    f.Add("colors", &ColorPaletteAsset::colors);
  }

  // The first live colour whose id is id, or null.
  ColorAsset* Find(std::string_view id) const {
    for (const auto& color : colors)
      if (color && color->Id() == id) return color.Get();
    return nullptr;
  }
};

}  // namespace Tellwick::Kit::Core
