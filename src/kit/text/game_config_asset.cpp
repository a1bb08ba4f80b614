/*
 * Turns authored texts into display texts by replacing tokens in braces with values from the
 * active config. GetText runs the variable, icon and phrase passes, each on the output of the one
 * before; GetTextFormatted then applies the formatting rules, and ReplaceColor is a separate step.
 * The static functions share activeConfig, which SetActive sets before it rebuilds the phrase
 * table and the rule texts. Without a config, lookups give empty results and one error is logged.
 */
#include "kit/text/game_config_asset.h"

#include <algorithm>
#include <cstdio>

#include "kit/core/utils/utils.h"
#include "platform/app/application.h"
#include "platform/core/runtime.h"
#include "platform/core/time.h"
#include "platform/log/log.h"
#include "platform/regex/regex.h"

namespace Tellwick::Kit::Core {
namespace {

Engine::Ref<GameConfigAsset> activeConfig;
// One complaint per stretch without a config, not one per text.
bool reportedMissingConfig = false;

// Word characters as the token names define them.
#define GALEWAY_TOKEN_NAME R"([\p{L}\p{Mn}\p{Nd}\p{Pc}]*)"

// Compiled once, on the first call. The name may be empty, so {v:} matches too.
const Engine::Regex& VariablePattern() {
  static const Engine::Regex pattern(R"(\{v:)" GALEWAY_TOKEN_NAME R"(\})");
  return pattern;
}
const Engine::Regex& IconPattern() {
  static const Engine::Regex pattern(R"(\{i:)" GALEWAY_TOKEN_NAME R"(\})");
  return pattern;
}
// A colon is not a name character, so {c:red} is left for ReplaceColor while {hello} matches.
const Engine::Regex& PhrasePattern() {
  static const Engine::Regex pattern(R"(\{)" GALEWAY_TOKEN_NAME R"(\})");
  return pattern;
}
const Engine::Regex& ColorPattern() {
  static const Engine::Regex pattern(R"(\{c:)" GALEWAY_TOKEN_NAME R"(\})");
  return pattern;
}
#undef GALEWAY_TOKEN_NAME

// May return null, which callers must handle. The flag is cleared when a config becomes active, so
// a later gap is reported again.
GameConfigAsset* RequireConfig() {
  GameConfigAsset* config = activeConfig.Get();
  if (!config && !reportedMissingConfig) {
    reportedMissingConfig = true;
    Engine::Log::Error("GameConfigAsset: texts were asked for before any config was active");
  }
  return config;
}

// Ordinal, left to right, without looking into what was put in.
void ReplaceAll(std::string& text, std::string_view what, std::string_view with) {
  // An empty search text would match at every step without moving forward.
  if (what.empty()) return;
  std::size_t at = text.find(what);
  if (at == std::string::npos) return;
  std::string out;
  out.reserve(text.size());
  std::size_t from = 0;
  for (; at != std::string::npos; at = text.find(what, from)) {
    out.append(text, from, at - from);
    out.append(with);
    // Continues behind the match, so replacing "a" with "aa" in "aba" gives "aabaa" and ends.
    from = at + what.size();
  }
  out.append(text, from, std::string::npos);
  text = std::move(out);
}

// Every token found at the start of the pass is replaced wherever its exact characters still occur.
template <class Replacement>
std::string ReplaceTokens(std::string_view source, const Engine::Regex& pattern, std::size_t openLength,
                          Replacement replacement) {
  std::string text(source);
  std::vector<Engine::RegexMatch> matches;
  pattern.FindAll(text, matches);
  if (matches.empty()) return text;
  std::vector<std::string> tokens;
  tokens.reserve(matches.size());
  // Copied out first because the offsets no longer fit once the text changes.
  for (const Engine::RegexMatch& m : matches) tokens.emplace_back(text.substr(m.offset, m.length));
  for (const std::string& token : tokens) {
    // Cuts off the opening and the closing brace: {v:gold} has 8 characters, so with openLength 3
    // the name is the 4 characters "gold".
    std::string_view name = std::string_view(token).substr(openLength, token.size() - openLength - 1);
    ReplaceAll(text, token, replacement(name));
  }
  return text;
}

}  // namespace

GameConfigAsset* GameConfigAsset::instance() { return activeConfig.Get(); }

void GameConfigAsset::instance(GameConfigAsset* config) {
  activeConfig = config;
  if (config) reportedMissingConfig = false;
  Engine::Log::Info("Active config: {0}", config ? config->GetName() : std::string());
}

std::string GameConfigAsset::GetText(std::string_view text) {
  if (text.empty()) return std::string(text);
  // The order decides what may nest: a variable's value can hold icon or phrase tokens, but a
  // {v:...} inside a phrase stays as written.
  return ReplaceLocalization(ReplaceIcons(ReplaceVariables(text)));
}

std::string GameConfigAsset::GetTextFormatted(std::string_view text) {
  return ApplyAutoFormationSettings(GetText(text));
}

std::string GameConfigAsset::ReplaceVariables(std::string_view text) {
  return ReplaceTokens(text, VariablePattern(), 3,
                       [](std::string_view name) { return GetTextVariable(name); });
}

std::string GameConfigAsset::ReplaceIcons(std::string_view text) {
  return ReplaceTokens(text, IconPattern(), 3, [](std::string_view name) {
    std::string tag = "<sprite name=";
    tag.append(name);
    tag += '>';
    return tag;
  });
}

std::string GameConfigAsset::ReplaceLocalization(std::string_view text) {
  return ReplaceTokens(text, PhrasePattern(), 1, [](std::string_view name) {
    const std::string* phrase = GetLocalizedText(name);
    // An unknown phrase vanishes from the text instead of showing its token.
    return phrase ? *phrase : std::string();
  });
}

std::string GameConfigAsset::ReplaceColor(std::string_view text) {
  GameConfigAsset* config = RequireConfig();
  return ReplaceTokens(text, ColorPattern(), 3, [config](std::string_view name) {
    // An empty name is refused because it would match a colour whose id is unset.
    const ColorAsset* color =
        !name.empty() && config && config->colorPalette ? config->colorPalette->Find(name) : nullptr;
    return color ? ColorTag(color->color) : std::string();
  });
}

std::string GameConfigAsset::ApplyAutoFormationSettings(std::string_view source) {
  std::string text(source);
  GameConfigAsset* config = RequireConfig();
  if (!config || !config->textAutoFormationSettings) return text;
  // Rules work in list order on the same text, so a later one also sees the tags and words put in
  // by earlier ones.
  for (const TextAutoFormationSettingsItem& item : config->textAutoFormationSettings->settings) {
    // An empty text occurs everywhere and nowhere: there is nothing to format.
    if (item.text.empty()) continue;
    std::string open;
    std::string close;
    if (item.bold) open += "<b>";
    if (item.color) {
      open += ColorTag(item.color->color);
      close += "</color>";
    }
    // Closes in reverse order so that the tags nest: <b><color=...>Gold</color></b>.
    if (item.bold) close += "</b>";
    if (!open.empty()) ReplaceAll(text, item.text, open + item.text + close);
    // Comes after the wrapping, so the new words land inside the tags: bold "Gold" replaced by
    // "Coins" gives <b>Coins</b>.
    if (!item.replace.empty()) ReplaceAll(text, item.text, GetText(item.replace));
  }
  return text;
}

std::string GameConfigAsset::GetTextVariable(std::string_view key) {
  // "v" and "t" are answered before the config is asked, so variables stored under those keys are
  // not reached here.
  if (key == "v") return std::string(Engine::Application::Version());
  if (key == "t") {
    float seconds = Engine::Runtime::TryCurrent() ? Engine::Time::GameTime() : 0.0f;
    return std::to_string(static_cast<long long>(Utils::Round(seconds, 0)));
  }
  GameConfigAsset* config = RequireConfig();
  if (!config) return {};
  auto found = config->variables.find(key);
  return found == config->variables.end() ? std::string() : found->second;
}

// The pointer leads into localizedText and is good only until the table is rebuilt, so copy the
// text at once.
const std::string* GameConfigAsset::GetLocalizedText(std::string_view textKey) {
  GameConfigAsset* config = RequireConfig();
  if (!config) return nullptr;
  // In the editor the table is rebuilt at each lookup, so changed phrases show without a Reload.
  if (Engine::Application::IsEditor()) config->UpdateLocalizedText();
  auto found = config->localizedText.find(textKey);
  return found == config->localizedText.end() ? nullptr : &found->second;
}

bool GameConfigAsset::TextContainsVariable(std::string_view text) { return VariablePattern().Contains(text); }

void GameConfigAsset::SetActive() {
  // The order matters: rule texts are resolved through GetText, which needs this config active and
  // its phrases already loaded.
  instance(this);
  UpdateLocalizedText();
  UpdateTextFormationSettings();
}

void GameConfigAsset::Reload() {
  UpdateLocalizedText();
  UpdateTextFormationSettings();
}

void GameConfigAsset::UpdateLocalizedText() {
  localizedText.clear();
  for (const auto& table : localizationTableAssets) {
    if (!table) continue;
    for (const LocalizedText& entry : table->items)
      localizedText.insert_or_assign(entry.key, entry.Text(language));
  }
}

void GameConfigAsset::UpdateTextFormationSettings() {
  if (!textAutoFormationSettings) return;
  for (TextAutoFormationSettingsItem& item : textAutoFormationSettings->settings) item.UpdateText();
}

void GameConfigAsset::SetVariable(const std::string& key, const std::string& value) {
  variables.insert_or_assign(key, value);
  // Raised after storing, so a listener that looks the variable up gets the new value.
  onVariableUpdated.Raise(key, value);
}

// An unknown key is ignored, and no event is raised for a removal.
void GameConfigAsset::RemoveVariable(std::string_view key) {
  auto found = variables.find(key);
  if (found != variables.end()) variables.erase(found);
}

std::vector<std::string> GameConfigAsset::FindText() const {
  std::vector<std::string> lines;
  lines.reserve(localizedText.size());
  for (const auto& [key, text] : localizedText) lines.push_back("[" + key + "] - [" + text + "]");
  return lines;
}

Engine::Color GameConfigAsset::CurrentIsActiveColor() const {
  return activeConfig.Get() == this ? Engine::Color(0.0f, 1.0f, 0.0f, 1.0f)
                                    : Engine::Color(1.0f, 0.0f, 0.0f, 1.0f);
}

std::string GameConfigAsset::ColorTag(const Engine::Color& color) {
  auto channel = [](float value) {
    // Written so that NaN also becomes 0. Staying within 0 to 255 keeps each channel at two hex
    // digits, so the tag fits its buffer: 0.5 gives 127.5, rounded to 128 and written as 80.
    return Utils::RoundToInt((value > 0.0f ? std::min(value, 1.0f) : 0.0f) * 255.0f);
  };
  char tag[32];
  std::snprintf(tag, sizeof tag, "<color=#%02X%02X%02X%02X>", channel(color.r), channel(color.g),
                channel(color.b), channel(color.a));
  return tag;
}

// Starts from the authored _text each time, so a change of language or variables can be applied
// again and again.
void TextAutoFormationSettingsItem::UpdateText() {
  text = localized ? GameConfigAsset::GetText(_text) : _text;
}

}  // namespace Tellwick::Kit::Core
