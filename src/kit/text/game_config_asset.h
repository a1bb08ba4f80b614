#pragma once
// The active text configuration. Every text the kit shows passes through it: tokens are expanded,
// then formatting rules apply.
//   "{v:name}"  a run-time variable ("v" is the version, "t" the rounded game time in seconds)
//   "{i:name}"  an inline sprite: <sprite name=name>
//   "{name}"    a phrase of the localization tables in the config's language
//   "{c:name}"  a palette colour: <color=#RRGGBBAA>; only ReplaceColor expands it
// A name is word characters of any script (letters, combining marks, decimal digits, connector
// punctuation); a brace group holding anything else is left as written. An unknown name expands to
// nothing. Expansion runs variables, then icons, then phrases, each on the output of the one before,
// so a variable may hold phrase tokens but a phrase's own tokens wait for the next GetText.
// Main thread only.

#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "kit/text/color_asset.h"
#include "kit/text/game_asset.h"
#include "kit/text/language.h"
#include "kit/text/localization_asset.h"
#include "kit/text/text_auto_formation_settings.h"
#include "platform/core/fields.h"
#include "platform/core/ref.h"
#include "platform/events/event.h"
#include "platform/math/color.h"

namespace Tellwick::Kit::Core {

class GameConfigAsset : public GameAsset {
  ENGINE_OBJECT(GameConfigAsset, "Tellwick.Kit.Core.GameConfigAsset", GameAsset)
 public:
  using TextMap = std::map<std::string, std::string, std::less<>>;

  // Raised by SetVariable, also when the value did not change.
  static inline Engine::Event<const std::string&, const std::string&> onVariableUpdated;
  // For text components to refresh on; the config itself never raises it.
  Engine::Event<> onLanguageChanged;

  Language language = Language::English;
  std::vector<Engine::Ref<LocalizationAsset>> localizationTableAssets;
  Engine::Ref<TextAutoFormationSettings> textAutoFormationSettings;
  Engine::Ref<ColorPaletteAsset> colorPalette;
  // Built from the tables by UpdateLocalizedText: key -> text in language.
  TextMap localizedText;
  // Run-time only, never stored.
  TextMap variables;

  static void DeclareFields(Engine::Fields<GameConfigAsset>& f) {
    f.Add("language", &GameConfigAsset::language);
    f.Add("localizationTableAssets", &GameConfigAsset::localizationTableAssets);
    f.Add("textAutoFormationSettings", &GameConfigAsset::textAutoFormationSettings);
    f.Add("colorPalette", &GameConfigAsset::colorPalette);
  }

  // The active config, or null. Setting it logs "Active config: " and the asset's name.
  static GameConfigAsset* instance();
  static void instance(GameConfigAsset* config);

  // The static operations below work on the active config. Without one they are a caller's error:
  // it is logged, and texts pass through as an empty config would treat them.
  static std::string GetText(std::string_view text);
  static std::string GetTextFormatted(std::string_view text);
  static std::string ReplaceVariables(std::string_view text);
  static std::string ReplaceIcons(std::string_view text);
  static std::string ReplaceLocalization(std::string_view text);
  static std::string ReplaceColor(std::string_view text);
  static std::string ApplyAutoFormationSettings(std::string_view text);
  // Empty for an unknown name.
  static std::string GetTextVariable(std::string_view key);
  // Null for an unknown key; valid until the phrase table is next rebuilt.
  static const std::string* GetLocalizedText(std::string_view textKey);
  static bool TextContainsVariable(std::string_view text);

  // Makes this the active config and derives its phrase table and formatting texts.
  void SetActive();
  void Reload();
  void UpdateLocalizedText();
  void UpdateTextFormationSettings();
  void SetVariable(const std::string& key, const std::string& value);
  void RemoveVariable(std::string_view key);
  // "[key] - [text]" for each phrase, in key order, for a key picker.
  std::vector<std::string> FindText() const;
  // Editor tint: green for the active config, red otherwise.
  Engine::Color CurrentIsActiveColor() const;

  // "<color=#RRGGBBAA>" with each channel clamped to 0..1 and rounded to 0..255.
  static std::string ColorTag(const Engine::Color& color);
};

}  // namespace Tellwick::Kit::Core
