#pragma once
// Which language the texts are shown in: the one the player asked for when the tables hold all
// their texts in it, else English.

#include <optional>
#include <string_view>

#include "kit/text/game_config_asset.h"
#include "kit/text/language.h"

namespace Tellwick::Kit::Core {

// The language of a code such as "de", "de_AT" or "zh_TW" (case-insensitive); none for a code of
// a language the kit keeps no texts in.
std::optional<Language> LanguageFromCode(std::string_view code);

// True when every entry of every table of config has a text in language (and there is one).
bool HasCompleteTexts(const GameConfigAsset& config, Language language);

// Sets config's language from code; an empty code keeps the authored language. A code of a
// language without complete texts logs one warning and chooses English.
void ChooseLanguage(GameConfigAsset& config, std::string_view code);

}  // namespace Tellwick::Kit::Core
