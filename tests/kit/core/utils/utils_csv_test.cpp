/*
 * Checks a reader and writer for delimited text in both directions: parsing into a table, skipping
 * damaged lines, refusing an unusable header, and writing text that parses back to the same cells.
 * Most tests loop over a list of cases, pass each to the parser and compare the table's columns,
 * rows and line numbers. Where complaints matter, a log sink is created before the call so that
 * the messages can be compared as well.
 */
#include <gtest/gtest.h>

#include <iterator>
#include <string>
#include <string_view>
#include <vector>

#include "kit/core/utils/utils.h"
#include "platform/log/log_sinks.h"

namespace Tellwick::Kit::Core {
namespace {

using Rows = std::vector<std::vector<std::string>>;
using Strings = std::vector<std::string>;

// Matches a part of a message at exactly the given level, so an expected text may leave out what
// follows it in the log.
bool ContainsLine(const Engine::CaptureLogSink& log, Engine::LogLevel level, std::string_view part) {
  for (const std::string& message : log.Messages(level))
    if (message.find(part) != std::string::npos) return true;
  return false;
}

TEST(UtilsCsv, ParsesColumnsAndRows) {
  struct Case {
    const char* what;
    std::string source;
    const char* delimiter;
    // 0 means no limit. With a limit of 2, the row 1;2;3;4 keeps its first two cells, the third
    // column is filled with an empty one, and the surplus is not reported as damage.
    int maxColumns;
    std::vector<std::string_view> separators;
    Strings columns;
    Rows rows;
    std::vector<int> rowLines;
  };
  const Case cases[] = {
      {"plain", "key;English\na;b\nc;d", ";", 0, {}, {"key", "English"}, {{"a", "b"}, {"c", "d"}}, {2, 3}},
      {"each delimiter character splits",
       "k,v;w\na;b,c",
       ",;",
       0,
       {},
       {"k", "v", "w"},
       {{"a", "b", "c"}},
       {2}},
      {"tabs", "k\tv\na b\tc", "\t", 0, {}, {"k", "v"}, {{"a b", "c"}}, {2}},
      {"empty cells stay", "a;b;c\n;;x", ";", 0, {}, {"a", "b", "c"}, {{"", "", "x"}}, {2}},
      {"header names are not trimmed", " a ;b \n1;2", ";", 0, {}, {" a ", "b "}, {{"1", "2"}}, {2}},
      {"a final separator ends in an empty row",
       "a;b\n1;2\n",
       ";",
       0,
       {},
       {"a", "b"},
       {{"1", "2"}, {"", ""}},
       {2, 3}},
      {"\\r and \\n each end a line by default", "a\r\nb", ";", 0, {}, {"a"}, {{""}, {"b"}}, {2, 3}},
      {"separators tried in order", "a\r\nb\nc", ";", 0, {"\r\n", "\n"}, {"a"}, {{"b"}, {"c"}}, {2, 3}},
      {"a separator of its own", "a;b||1;2||3", ";", 0, {"||"}, {"a", "b"}, {{"1", "2"}, {"3", ""}}, {2, 3}},
      {"maxColumns keeps the first cells",
       "a;b;c\n1;2;3;4",
       ";",
       2,
       {},
       {"a", "b", "c"},
       {{"1", "2", ""}},
       {2}},
      {"quoted cells hold delimiters, quotes and lines",
       "k;v\n\"a;b\";\"say \"\"hi\"\"\"\n\"two\nlines\";x\nlast;\"\"",
       ";",
       0,
       {},
       {"k", "v"},
       {{"a;b", "say \"hi\""}, {"two\nlines", "x"}, {"last", ""}},
       {2, 3, 5}},
      {"a quote inside a cell is plain text",
       "k;v\na\"b;c\"",
       ";",
       0,
       {},
       {"k", "v"},
       {{"a\"b", "c\""}},
       {2}},
      {"a quote as delimiter turns quoting off", "k\"v\n\"a", "\"", 0, {}, {"k", "v"}, {{"", "a"}}, {2}},
      {"an empty text is one empty column", "", ";", 0, {}, {""}, {}, {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    DataTable table;
    // A failed ASSERT leaves the test at once, so later cases are not run; the trace above tells
    // which case it was.
    ASSERT_TRUE(Utils::CsvToDataTable(c.source, c.delimiter, table, c.maxColumns, c.separators));
    EXPECT_EQ(table.columns, c.columns);
    EXPECT_EQ(table.rows, c.rows);
    EXPECT_EQ(table.rowLines, c.rowLines);
    EXPECT_TRUE(table.skippedLines.empty());
  }
}

TEST(UtilsCsv, LogsTheTableItBuilds) {
  Engine::CaptureLogSink log;
  DataTable table;
  ASSERT_TRUE(Utils::CsvToDataTable("a;b;c\n1;2;3", ";", table));
  // The whole log is compared, so a clean parse may add no other message at any level.
  EXPECT_EQ(log.Messages(), (Strings{"Creating table from csv.", "Added 3 columns."}));
}

// A damaged line does not fail the call: it still returns true, and the lines around the damage
// are kept.
TEST(UtilsCsv, DamagedLinesAreNamedAndSkippedAndTheRestIsRead) {
  struct Case {
    const char* what;
    std::string source;
    Rows rows;
    // Only dropped lines are listed. A row that is too short is padded with empty cells, gets a
    // warning and stays in the table.
    std::vector<int> skippedLines;
    Engine::LogLevel level;
    const char* message;
  };
  // A damaged record is named by the line it starts on. An unclosed quote costs only its own line
  // and reading resumes on the next, but a quote that closes on a later line takes both lines with
  // it, as in the third case. With the wrong delimiter each line is one valid cell, so the column
  // count in the log is the only hint.
  const Case cases[] = {
      {"more cells than columns",
       "k;v\na;1\nb;2;extra\nc;3",
       {{"a", "1"}, {"c", "3"}},
       {3},
       Engine::LogLevel::Error,
       "Csv line 3 has 3 cells but the header names 2 columns; the line is skipped"},
      {"a quote never closed",
       "k;v\na;1\nb;\"open\nc;3\nd;4",
       {{"a", "1"}, {"c", "3"}, {"d", "4"}},
       {3},
       Engine::LogLevel::Error,
       "Csv line 3: the quote that opens cell 2 is never closed; the line is skipped"},
      {"text after a closing quote",
       "k;v\n\"a\nb\"x;1\nc;3",
       {{"c", "3"}},
       {2},
       Engine::LogLevel::Error,
       "Csv line 2: cell 1 has text after its closing quote; the line is skipped"},
      {"fewer cells than columns",
       "k;v;w\na\nb;2;3",
       {{"a", "", ""}, {"b", "2", "3"}},
       {},
       Engine::LogLevel::Warning,
       "Csv line 2 has 1 cells of 3; the missing ones are empty"},
      {"the wrong delimiter leaves one cell a line",
       "k,v\na,1",
       {{"a,1"}},
       {},
       Engine::LogLevel::Info,
       "Added 1 columns."},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // A new sink for each case, so a message from an earlier case cannot satisfy the check.
    Engine::CaptureLogSink log;
    DataTable table;
    ASSERT_TRUE(Utils::CsvToDataTable(c.source, ";", table));
    EXPECT_EQ(table.rows, c.rows);
    EXPECT_EQ(table.skippedLines, c.skippedLines);
    EXPECT_TRUE(ContainsLine(log, c.level, c.message)) << testing::PrintToString(log.Messages());
  }
}

TEST(UtilsCsv, ABlankLineIsAnEmptyRowWithoutComplaint) {
  Engine::CaptureLogSink log;
  DataTable table;
  ASSERT_TRUE(Utils::CsvToDataTable("k;v\n\na;1", ";", table));
  EXPECT_EQ(table.rows, (Rows{{"", ""}, {"a", "1"}}));
  EXPECT_TRUE(log.Messages(Engine::LogLevel::Warning).empty());
}

TEST(UtilsCsv, AHeaderThatCannotNameTheColumnsBuildsNoTable) {
  struct Case {
    const char* what;
    std::string source;
    const char* message;
  };
  const Case cases[] = {
      {"a repeated name", "key;English;English\na;b;c",
       "Csv line 1: the column name 'English' appears twice"},
      {"an unclosed quote", "\"key;English\na;b", "Csv line 1: the quote that opens cell 1 is never closed"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    Engine::CaptureLogSink log;
    DataTable table;
    // Filled in advance so that the empty table below proves a failed call clears what the caller
    // passed in.
    table.columns = {"old"};
    EXPECT_FALSE(Utils::CsvToDataTable(c.source, ";", table));
    EXPECT_TRUE(table.columns.empty());
    EXPECT_TRUE(table.rows.empty());
    EXPECT_TRUE(ContainsLine(log, Engine::LogLevel::Error, c.message))
        << testing::PrintToString(log.Messages());
  }
}

TEST(UtilsCsv, ToCsvQuotesOnlyTheCellsThatNeedIt) {
  DataTable table;
  table.columns = {"key", "text"};
  table.rows = {{"plain", "a;b"}, {"say \"hi\"", "line\nbreak"}};
  // A delimiter, a quote or a line break makes a cell quoted, and quotes inside it are doubled. No
  // line break follows the last row, since parsing would turn it into an extra empty row.
  EXPECT_EQ(Utils::ToCsv(table, ";"), "key;text\nplain;\"a;b\"\n\"say \"\"hi\"\"\";\"line\nbreak\"");
}

TEST(UtilsCsv, ToCsvReadsBackUnchanged) {
  DataTable table;
  table.columns = {"key", "English", "Ger;man", " spaced "};
  // Cells that break easily on the way back: quotes at the start, in the middle and alone, line
  // breaks of each kind, outer spaces, an all-empty row and text outside ASCII.
  table.rows = {
      {"a", "plain", "", ""},
      {"b", "with;semicolon", "with,comma", "with\ttab"},
      {"c", "\"quoted\"", "mid\"quote", "\""},
      {"d", "two\nlines", "cr\rhere", "\r\n"},
      {"", "", "", ""},
      {"ü", "日本語", "  padded  ", "\"\""},
  };
  // With ",;" both characters split cells on reading, so a cell holding either one has to be
  // quoted.
  for (const char* delimiter : {";", ",", ",;", "\t"}) {
    SCOPED_TRACE(testing::Message() << "delimiter " << testing::PrintToString(std::string(delimiter)));
    std::string text = Utils::ToCsv(table, delimiter);
    DataTable back;
    ASSERT_TRUE(Utils::CsvToDataTable(text, delimiter, back)) << text;
    EXPECT_EQ(back.columns, table.columns);
    EXPECT_EQ(back.rows, table.rows);
    EXPECT_TRUE(back.skippedLines.empty());
  }
}

}  // namespace
}  // namespace Tellwick::Kit::Core
