/*
 * Turns a language code into the config's display language. ChooseLanguage maps the code, tests
 * the result against the tables and falls back to English when either step fails. It only sets the
 * field, so GameManager calls it before SetActive, which builds the phrase table in that language.
 */
#include "kit/text/language_choice.h"

#include <cctype>
#include <string>

#include "platform/log/log.h"

namespace Tellwick::Kit::Core {

std::optional<Language> LanguageFromCode(std::string_view code) {
  std::string lower;
  for (char c : code)
    lower += static_cast<char>(std::tolower(static_cast<unsigned char>(c) == '-' ? '_' : c));
  // Without an underscore, find gives npos and the whole code is the primary part.
  const std::string primary = lower.substr(0, lower.find('_'));
  if (primary == "en") return Language::English;
  if (primary == "fr") return Language::French;
  if (primary == "de") return Language::German;
  if (primary == "ja") return Language::Japanese;
  if (primary == "ko") return Language::Korean;
  if (primary == "ru") return Language::Russian;
  if (primary == "zh") {
    // Skips "zh_": "zh-Hant-HK" leaves "hant_hk" and is traditional, while a bare "zh" leaves
    // nothing and is simplified.
    const std::string region = lower.size() > 3 ? lower.substr(3) : std::string();
    const bool traditional = region.starts_with("tw") || region.starts_with("hk") ||
                             region.starts_with("mo") || region.starts_with("hant");
    return traditional ? Language::ChineseTraditional : Language::ChineseSimplified;
  }
  return std::nullopt;
}

bool HasCompleteTexts(const GameConfigAsset& config, Language language) {
  bool any = false;
  for (const auto& table : config.localizationTableAssets) {
    if (!table) continue;
    for (const LocalizedText& item : table->items) {
      if (item.Text(language).empty()) return false;
      any = true;
    }
  }
  // False when no table holds an entry, so a config without texts ends in English with the
  // warning.
  return any;
}

void ChooseLanguage(GameConfigAsset& config, std::string_view code) {
  if (code.empty()) return;
  const std::optional<Language> language = LanguageFromCode(code);
  if (language && HasCompleteTexts(config, *language)) {
    config.language = *language;
    return;
  }
  Engine::Log::Warning("The texts are not available in the language \"{0}\"; showing them in English",
                       std::string(code));
  config.language = Language::English;
}

}  // namespace Tellwick::Kit::Core
