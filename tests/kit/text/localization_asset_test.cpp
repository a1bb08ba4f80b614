/*
 * Checks the import of localization tables from CSV text, and how lookup, export and the editor
 * tint treat the entries. Import puts a text into the fixture's file and lets the table read it;
 * ExpectItems then compares the whole list of entries, and Logged searches the captured messages.
 * In the format under test the first line names the columns, the second is skipped, and each later
 * line is an entry with its key in the first cell. A damaged line is dropped and reported, while
 * an unreadable header leaves the table unchanged.
 */
#include "kit/text/localization_asset.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "kit/text/game_config_asset.h"
#include "platform/log/log_sinks.h"

namespace Tellwick::Kit::Core {
namespace {

// The texts a test looks at; the other languages are checked to stay empty.
struct Expected {
  std::string key;
  std::string English;
  std::string German;
  std::string French;
};

// The size assertion returns from this helper only. It keeps the loop within both vectors, but the
// calling test goes on after a failure.
void ExpectItems(const std::vector<LocalizedText>& items, const std::vector<Expected>& expected) {
  ASSERT_EQ(items.size(), expected.size());
  for (std::size_t i = 0; i < items.size(); ++i) {
    SCOPED_TRACE(testing::Message() << "item " << i);
    EXPECT_EQ(items[i].key, expected[i].key);
    EXPECT_EQ(items[i].English, expected[i].English);
    EXPECT_EQ(items[i].German, expected[i].German);
    EXPECT_EQ(items[i].French, expected[i].French);
    for (const std::string* other : {&items[i].Russian, &items[i].Korean, &items[i].Japanese,
                                     &items[i].ChineseSimplified, &items[i].ChineseTraditional})
      EXPECT_EQ(*other, "");
  }
}

// Looks for a part of a message at exactly the given level, so the tests need not repeat the full
// wording.
bool Logged(const Engine::CaptureLogSink& log, Engine::LogLevel level, std::string_view part) {
  for (const std::string& message : log.Messages(level))
    if (message.find(part) != std::string::npos) return true;
  return false;
}

class LocalizationImport : public ::testing::Test {
 protected:
  LocalizationImport() {
    table.SetName("Texts");
    file.SetName("texts.csv");
  }
  // With the defaults an import replaces earlier entries. An empty endOfLine names no separator,
  // and lines ending in "\n" and in "\r\n" are then both recognised.
  void Import(std::string text, std::string_view delimiter = ";", std::string_view endOfLine = {},
              bool clearItems = true) {
    file.SetText(std::move(text));
    table.ReadFromCsvFile(&file, delimiter, endOfLine, clearItems);
  }

  Engine::TextAsset file;
  LocalizationAsset table;
};

TEST_F(LocalizationImport, ReadsKeysAndTheNamedLanguageColumns) {
  struct Case {
    const char* what;
    std::string text;
    const char* delimiter;
    const char* endOfLine;
    std::vector<Expected> items;
  };
  // In the first case the second line is dropped, and "  hello ;  Hello there \t; Hallo " splits
  // into three cells that are trimmed one by one. Headers are compared untrimmed, so "French "
  // names no language and "Bonjour" is lost. With "|" as the line separator, "\n" is ordinary
  // text, so "A\nstill A" stays one cell. A text that ends in a line break yields one more entry,
  // with an empty key.
  const Case cases[] = {
      {"texts are trimmed, missing languages stay empty",
       "key;English;German\nnotes on the columns\n  hello ;  Hello there \t; Hallo ",
       ";",
       "",
       {{"hello", "Hello there", "Hallo", ""}}},
      {"the line after the header is never read",
       "key;English\nfirst;One\nsecond;Two",
       ";",
       "",
       {{"second", "Two", "", ""}}},
      {"a language in the first column is the key",
       "English;German\n-\nhello;Hallo",
       ";",
       "",
       {{"hello", "", "Hallo", ""}}},
      {"column names are not trimmed",
       "key;French ;German\n-\nhello;Bonjour;Hallo",
       ";",
       "",
       {{"hello", "", "Hallo", ""}}},
      {"unknown columns are ignored",
       "key;Notes;French\n-\nhello;ignored;Bonjour",
       ";",
       "",
       {{"hello", "", "", "Bonjour"}}},
      {"each delimiter character splits",
       "key,English;German\n-\nhello,Hi;Hallo",
       ",;",
       "",
       {{"hello", "Hi", "Hallo", ""}}},
      {"a short line leaves the rest empty",
       "key;English;German\n-\nhello;Hi",
       ";",
       "",
       {{"hello", "Hi", "", ""}}},
      {"CRLF lines, and the final empty line is an empty entry",
       "key;English\r\n-\r\nhello;Hi\r\n",
       ";",
       "",
       {{"hello", "Hi", "", ""}, {"", "", "", ""}}},
      {"a line separator of its own",
       "key;English|-|a;A\nstill A|b;B",
       ";",
       "|",
       {{"a", "A\nstill A", "", ""}, {"b", "B", "", ""}}},
      {"quoted texts keep delimiters and line breaks",
       "key;English\n-\nq;\"a;b\nc\"\nr;\"say \"\"hi\"\"\"",
       ";",
       "",
       {{"q", "a;b\nc", "", ""}, {"r", "say \"hi\"", "", ""}}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    Import(c.text, c.delimiter, c.endOfLine);
    ExpectItems(table.items, c.items);
  }
}

TEST_F(LocalizationImport, DamagedLinesAreNamedAndTheRestIsImported) {
  struct Case {
    const char* what;
    std::string text;
    std::vector<Expected> items;
    const char* lineMessage;
  };
  const Case cases[] = {
      {"more cells than columns",
       "key;English\n-\na;A\nb;B;extra\nc;C",
       {{"a", "A", "", ""}, {"c", "C", "", ""}},
       "Csv line 4 has 3 cells but the header names 2 columns"},
      {"an unbalanced quote",
       "key;English\n-\na;\"A\nb;B\nc;C",
       {{"b", "B", "", ""}, {"c", "C", "", ""}},
       "Csv line 3: the quote that opens cell 2 is never closed"},
      {"the file uses another delimiter",
       "key,English\n-\na,A\nb;B;C",
       {{"a,A", "", "", ""}},
       "Csv line 4 has 3 cells but the header names 1 columns"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // A new sink for each case, so that a message from an earlier case cannot satisfy the checks.
    Engine::CaptureLogSink log;
    Import(c.text);
    ExpectItems(table.items, c.items);
    EXPECT_TRUE(Logged(log, Engine::LogLevel::Error, c.lineMessage))
        << testing::PrintToString(log.Messages());
    // Besides the error for the line itself, a warning that starts with the table's name must tell
    // which lines are affected.
    EXPECT_TRUE(Logged(log, Engine::LogLevel::Warning, "Texts: lines "))
        << testing::PrintToString(log.Messages());
  }
}

TEST_F(LocalizationImport, ADamagedNotesLineIsStillTheNotesLine) {
  Engine::CaptureLogSink log;
  // Three cells against two columns would be damage further down. Here the line must still take up
  // the skipped place: if it were dropped first, "a;A" would be skipped in its stead and the table
  // would end up empty.
  Import("key;English\n-;-;-\na;A");
  ExpectItems(table.items, {{"a", "A", "", ""}});
  EXPECT_FALSE(Logged(log, Engine::LogLevel::Warning, "Texts: lines"));
}

TEST_F(LocalizationImport, AnUnreadableHeaderOrNoFileKeepsTheEntries) {
  // Gives the table one entry to lose. The failing imports below also run with clearing on by
  // default, so the entry survives only if nothing is cleared before the header has been read
  // successfully.
  Import("key;English\n-\nkept;Kept");
  struct Case {
    const char* what;
    std::string text;
    bool withFile;
    const char* message;
  };
  const Case cases[] = {
      {"a repeated column", "key;English;English\n-\nnew;New;New", true,
       "the column name 'English' appears twice"},
      {"an unclosed quote in the header", "key;\"English\n-\nnew;New", true, "is never closed"},
      {"no file", "", false, "Texts: no text file to import; the table keeps its 1 entries"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    Engine::CaptureLogSink log;
    file.SetText(c.text);
    // Calls the table directly, because the fixture's Import always passes a file.
    table.ReadFromCsvFile(c.withFile ? &file : nullptr);
    ExpectItems(table.items, {{"kept", "Kept", "", ""}});
    EXPECT_TRUE(Logged(log, Engine::LogLevel::Error, c.message)) << testing::PrintToString(log.Messages());
  }
}

TEST_F(LocalizationImport, AppendingKeepsEarlierEntriesAndLookupsTakeTheLastOne) {
  Import("key;English\n-\nhello;First");
  // The last argument turns clearing off. Duplicate keys are not merged: "hello" is then in the
  // table twice, in the order of import.
  Import("key;English\n-\nhello;Second\nbye;Bye", ";", {}, false);
  ExpectItems(table.items, {{"hello", "First", "", ""}, {"hello", "Second", "", ""}, {"bye", "Bye", "", ""}});

  GameConfigAsset config;
  config.localizationTableAssets = {&table};
  config.SetActive();
  EXPECT_EQ(GameConfigAsset::GetText("{hello}, {bye}"), "Second, Bye");
  // The config is a local variable, so the static pointer has to be cleared before the test
  // returns.
  GameConfigAsset::instance(nullptr);
}

TEST_F(LocalizationImport, ExportIsNotAvailable) {
  Import("key;English\n-\nhello;Hi");
  Engine::CaptureLogSink log;
  table.WriteToCsvFile(&file);
  EXPECT_EQ(log.Messages(Engine::LogLevel::Error), std::vector<std::string>{"Not implemented!"});
  // The failed export must leave both sides alone: the file keeps its text and the table its
  // entry.
  EXPECT_EQ(file.Text(), "key;English\n-\nhello;Hi");
  ExpectItems(table.items, {{"hello", "Hi", "", ""}});
}

// Despite its name, IsEmpty returns a colour and not a bool: red for an empty text, white for any
// other.
TEST(LocalizedText, EditorTintMarksEmptyTexts) {
  EXPECT_EQ(LocalizedText::IsEmpty(""), Engine::Color(1.0f, 0.2f, 0.2f, 1.0f));
  EXPECT_EQ(LocalizedText::IsEmpty("x"), Engine::Color(1.0f, 1.0f, 1.0f, 1.0f));
}

}  // namespace
}  // namespace Tellwick::Kit::Core
