// Expands and formats texts made of arbitrary bytes against a small config whose phrases, variables
// and rules refer to one another. A text without braces comes back from expansion as it was.

#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "kit/text/game_config_asset.h"
#include "platform/log/log.h"

namespace {

Tellwick::Kit::Core::GameConfigAsset& Config() {
  using namespace Tellwick::Kit::Core;
  static LocalizationAsset table;
  static TextAutoFormationSettings rules;
  static GameConfigAsset config;
  static const bool ready = [] {
    Engine::Log::SetMinimumLevel(Engine::LogLevel::Error);
    LocalizedText entry;
    entry.key = "a";
    entry.English = "{v:x}{b}";
    table.items = {entry};
    TextAutoFormationSettingsItem item;
    item._text = "{a}";
    item.bold = true;
    item.replace = "{i:z}";
    rules.settings = {item};
    config.localizationTableAssets = {&table};
    config.textAutoFormationSettings = &rules;
    config.SetActive();
    config.SetVariable("x", "{a}");
    return true;
  }();
  (void)ready;
  return config;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using Tellwick::Kit::Core::GameConfigAsset;
  Config();
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  const std::string expanded = GameConfigAsset::GetText(text);
  const std::string formatted = GameConfigAsset::GetTextFormatted(text);
  (void)GameConfigAsset::ReplaceColor(text);
  (void)GameConfigAsset::TextContainsVariable(formatted);
  if (text.find('{') == std::string_view::npos && expanded != text) std::abort();
  return 0;
}
