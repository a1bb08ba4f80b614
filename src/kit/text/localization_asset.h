#pragma once
// A localization table: one entry per text key, in file order, imported from delimiter-separated
// text laid out as
//   line 1    the key column's name, then language columns named "English", "German", "French",
//             "Russian", "Japanese", "ChineseSimplified", "ChineseTraditional", "Korean" (others ignored)
//   line 2    never imported: room for notes on the columns
//   line 3..  key, then the texts
// Keys and texts are trimmed, column names are not; a language named in the first column is not read.

#include <string_view>
#include <vector>

#include "kit/text/game_asset.h"
#include "kit/text/localized_text.h"
#include "platform/assets/text_asset.h"
#include "platform/core/fields.h"

namespace Tellwick::Kit::Core {

class LocalizationAsset : public GameAsset {
  ENGINE_OBJECT(LocalizationAsset, "Tellwick.Kit.Core.LocalizationAsset", GameAsset)
 public:
  std::vector<LocalizedText> items;

  static void DeclareFields(Engine::Fields<LocalizationAsset>& f) {
    f.Add("items", &LocalizationAsset::items);
  }

  // Cells split at every character of delimiter; lines at endOfLine, or at "\n" (with or without a
  // "\r" before it) when endOfLine is empty. Damaged lines are logged and left out, the rest is read.
  // When the header cannot be read, items stay as they were. clearItems false appends.
  void ReadFromCsvFile(const Engine::TextAsset* textAsset, std::string_view delimiter = ";",
                       std::string_view endOfLine = {}, bool clearItems = true);
  // Not available: logs an error and changes nothing.
  void WriteToCsvFile(Engine::TextAsset* textAsset, std::string_view delimiter = ";",
                      std::string_view endOfLine = {});
};

}  // namespace Tellwick::Kit::Core
