#pragma once
// Automatic formatting rules: wherever a rule's text occurs in a shown text, make it bold, colour it
// or swap it for another text.

#include <string>
#include <vector>

#include "kit/text/color_asset.h"
#include "kit/text/game_asset.h"
#include "platform/core/fields.h"
#include "platform/core/ref.h"

namespace Tellwick::Kit::Core {

struct TextAutoFormationSettingsItem {
  // As authored; may hold tokens.
  std::string _text;
  bool localized = true;
  // What formatting searches for: _text, expanded when localized. Derived by UpdateText.
  std::string text;
  bool bold = false;
  Engine::Ref<ColorAsset> color;
  // May hold tokens; expanded each time it is applied.
  std::string replace;

  static void DeclareFields(Engine::Fields<TextAutoFormationSettingsItem>& f) {
    f.Add("_text", &TextAutoFormationSettingsItem::_text);
    f.Add("localized", &TextAutoFormationSettingsItem::localized);
    f.Add("text", &TextAutoFormationSettingsItem::text);
    f.Add("bold", &TextAutoFormationSettingsItem::bold);
    f.Add("color", &TextAutoFormationSettingsItem::color);
    f.Add("replace", &TextAutoFormationSettingsItem::replace);
  }

  void UpdateText();
};

class TextAutoFormationSettings : public GameAsset {
  ENGINE_OBJECT(TextAutoFormationSettings, "Tellwick.Kit.Core.TextAutoFormationSettings", GameAsset)
 public:
  std::vector<TextAutoFormationSettingsItem> settings;

  static void DeclareFields(Engine::Fields<TextAutoFormationSettings>& f) {
    f.Add("settings", &TextAutoFormationSettings::settings);
  }
};

}  // namespace Tellwick::Kit::Core
