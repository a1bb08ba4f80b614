#pragma once
// One entry of a localization table: a text key and its text in each language. A language the
// imported file has no column for keeps an empty text, as does an empty cell.

#include <string>

#include "kit/text/language.h"
#include "platform/core/fields.h"
#include "platform/math/color.h"

namespace Tellwick::Kit::Core {

struct LocalizedText {
  std::string key;
  std::string English;
  std::string German;
  std::string ChineseSimplified;
  std::string ChineseTraditional;
  std::string Russian;
  std::string Korean;
  std::string Japanese;
  std::string French;

  static void DeclareFields(Engine::Fields<LocalizedText>& f) {
    f.Add("key", &LocalizedText::key);
    f.Add("English", &LocalizedText::English);
    f.Add("German", &LocalizedText::German);
    f.Add("ChineseSimplified", &LocalizedText::ChineseSimplified);
    f.Add("ChineseTraditional", &LocalizedText::ChineseTraditional);
    f.Add("Russian", &LocalizedText::Russian);
    f.Add("Korean", &LocalizedText::Korean);
    f.Add("Japanese", &LocalizedText::Japanese);
    f.Add("French", &LocalizedText::French);
  }

  // The text in language; English for a language without a field.
  const std::string& Text(Language language) const;
  std::string& Text(Language language) {
    return const_cast<std::string&>(static_cast<const LocalizedText&>(*this).Text(language));
  }

  // Tint for an editor text field: red when the text is empty, white otherwise.
  static Engine::Color IsEmpty(std::string_view input) {
    return input.empty() ? Engine::Color(1.0f, 0.2f, 0.2f, 1.0f) : Engine::Color(1.0f, 1.0f, 1.0f, 1.0f);
  }
};

}  // namespace Tellwick::Kit::Core
