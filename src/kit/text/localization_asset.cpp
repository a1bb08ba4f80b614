/*
 * Imports delimiter-separated text into a localization table and picks an entry's text by
 * language. An import parses the whole file into a DataTable, maps header names to languages, then
 * turns each row except the notes line into an entry. LocalizedText::Text serves both directions:
 * readers get the field for a language, and the import writes through the same choice of field.
 */
#include "kit/text/localization_asset.h"

#include <algorithm>
#include <array>
#include <string>
#include <utility>

#include "kit/core/utils/utils.h"
#include "platform/log/log.h"

namespace Tellwick::Kit::Core {
namespace {

// A language added here also needs a case in LocalizedText::Text, or its column would be written
// into English.
constexpr std::array<std::pair<std::string_view, Language>, 8> kLanguageColumns{{
    {"English", Language::English},
    {"German", Language::German},
    {"French", Language::French},
    {"Russian", Language::Russian},
    {"Japanese", Language::Japanese},
    {"ChineseSimplified", Language::ChineseSimplified},
    {"ChineseTraditional", Language::ChineseTraditional},
    {"Korean", Language::Korean},
}};

// A CRLF file read with the default separator would otherwise leave "\r" on its last header name.
constexpr std::string_view kDefaultSeparators[] = {"\r\n", "\n"};

// Blanks inside the text stay. A cell of blanks alone gives an empty string, which
// HasCompleteTexts counts as a missing text.
std::string Trimmed(std::string_view text) {
  constexpr std::string_view kBlanks = " \t\r\n\f\v";
  std::size_t first = text.find_first_not_of(kBlanks);
  if (first == std::string_view::npos) return {};
  std::size_t last = text.find_last_not_of(kBlanks);
  return std::string(text.substr(first, last - first + 1));
}

}  // namespace

const std::string& LocalizedText::Text(Language language) const {
  switch (language) {
    case Language::French:
      return French;
    case Language::German:
      return German;
    case Language::Japanese:
      return Japanese;
    case Language::Korean:
      return Korean;
    case Language::Russian:
      return Russian;
    case Language::ChineseSimplified:
      return ChineseSimplified;
    case Language::ChineseTraditional:
      return ChineseTraditional;
    case Language::English:
      break;
  }
  // Stored values without a case, such as 11, also land here.
  return English;
}

void LocalizationAsset::ReadFromCsvFile(const Engine::TextAsset* textAsset, std::string_view delimiter,
                                        std::string_view endOfLine, bool clearItems) {
  if (!Engine::IsAlive(textAsset)) {
    Engine::Log::Error(this, "{0}: no text file to import; the table keeps its {1} entries", GetName(),
                       items.size());
    return;
  }
  // A named local, because the span below refers to it until CsvToDataTable has returned.
  const std::string_view given[] = {endOfLine};
  std::span<const std::string_view> separators = endOfLine.empty()
                                                     ? std::span<const std::string_view>(kDefaultSeparators)
                                                     : std::span<const std::string_view>(given);
  DataTable table;
  if (!Utils::CsvToDataTable(textAsset->Text(), delimiter, table, 0, separators)) {
    Engine::Log::Error(this, "{0}: '{1}' cannot be imported; the table keeps its {2} entries", GetName(),
                       textAsset->Address(), items.size());
    return;
  }
  // Cleared only after the parse has succeeded, since the failure paths above promise to keep the
  // entries.
  if (clearItems) items.clear();

  std::vector<std::pair<int, Language>> found;
  for (const auto& [name, language] : kLanguageColumns) {
    int column = table.ColumnIndex(name);
    // Rejects column 0, which holds the keys, along with any negative index.
    if (column > 0) found.emplace_back(column, language);
  }
  // The first line after the header holds notes, whether or not it reads as a row.
  int notesLine = table.rowLines.empty() ? 0 : table.rowLines.front();
  if (!table.skippedLines.empty() && (notesLine == 0 || table.skippedLines.front() < notesLine))
    notesLine = table.skippedLines.front();

  for (std::size_t r = 0; r < table.rows.size(); ++r) {
    if (table.rowLines[r] == notesLine) continue;
    const std::vector<std::string>& row = table.rows[r];
    // The reference holds only until the next emplace_back, which may move the entries.
    LocalizedText& entry = items.emplace_back();
    entry.key = Trimmed(row[0]);
    for (const auto& [column, language] : found) entry.Text(language) = Trimmed(row[column]);
  }
  if (!table.skippedLines.empty()) {
    std::string lines;
    for (int line : table.skippedLines) {
      // Notes need not read as a row, so that line is not reported as damaged.
      if (line == notesLine) continue;
      if (!lines.empty()) lines += ", ";
      lines += std::to_string(line);
    }
    if (!lines.empty())
      Engine::Log::Warning(this, "{0}: lines {1} of '{2}' are damaged and were not imported", GetName(),
                           lines, textAsset->Address());
  }
}

void LocalizationAsset::WriteToCsvFile(Engine::TextAsset*, std::string_view, std::string_view) {
  Engine::Log::Error(this, "Not implemented!");
}

}  // namespace Tellwick::Kit::Core
