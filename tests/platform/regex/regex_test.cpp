/*
 * Runs patterns over UTF-8 text and compares the matched substrings, their positions and the error
 * state with expected values. The tests that care about text go through one helper, which turns
 * the offset and length pairs written by FindAll into strings; the others compare the raw pairs.
 * Every test builds its own Regex, so no test depends on another.
 */
#include "platform/regex/regex.h"

#include <gtest/gtest.h>

#include <iterator>
#include <string>
#include <vector>

#include "platform/log/log_sinks.h"

namespace Engine {
namespace {

// Offsets and lengths count bytes, as substr expects. The pieces are copied into strings, so the
// result does not depend on the viewed text staying alive.
std::vector<std::string> Found(const Regex& regex, std::string_view text) {
  std::vector<RegexMatch> matches;
  regex.FindAll(text, matches);
  std::vector<std::string> found;
  for (const RegexMatch& m : matches) found.emplace_back(text.substr(m.offset, m.length));
  return found;
}

TEST(Regex, FindAllReturnsMatchesLeftToRightWithoutOverlap) {
  struct Case {
    const char* pattern;
    std::string text;
    std::vector<std::string> expected;
  };
  const Case cases[] = {
      {R"(\{v:\w*\})", "a {v:x} b {v:x} {v:y_2}", {"{v:x}", "{v:x}", "{v:y_2}"}},
      {R"(\{v:\w*\})", "{v:} {v:a-b} {v:a b}", {"{v:}"}},
      // Letters and digits of any script are word characters; symbols are not.
      {R"(\{\w*\})",
       "{straße} {日本語} {Привет} {a_\xD9\xA3} {€} {a+b}",
       {"{straße}", "{日本語}", "{Привет}", "{a_\xD9\xA3}"}},
      // Combining marks and connector punctuation through Unicode properties.
      {R"(\{[\p{L}\p{Mn}\p{Nd}\p{Pc}]*\})",
       "{e\xCC\x81} {a\xE2\x80\xBF"
       "b} {\xC2\xB2}",
       {"{e\xCC\x81}",
        "{a\xE2\x80\xBF"
        "b}"}},
      {R"(\{\w*\})", "{{a}}", {"{a}"}},
      {R"(\{\w*\})", "no tokens here", {}},
      {R"(\{\w*\})", "", {}},
      // Bytes that are not UTF-8 never join a match, the valid text around them still does.
      {R"(\{\w*\})", "{a\xFF} \xC3 {b}", {"{b}"}},
      // An empty match moves on by a whole character, never splitting one.
      {"x*", "äx", {"", "x", ""}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << "case " << (&c - &*std::begin(cases)) << ": " << c.pattern);
    Regex regex(c.pattern);
    ASSERT_TRUE(regex.IsValid()) << regex.Error();
    EXPECT_EQ(Found(regex, c.text), c.expected);
    // Contains has to agree with FindAll, and an empty match counts: "x*" on "äx" gives "" at byte
    // 0, "x" at byte 2 and "" at the end.
    EXPECT_EQ(regex.Contains(c.text), !c.expected.empty());
  }
}

TEST(Regex, MatchOffsetsAreBytes) {
  Regex regex(R"(\{v:\w*\})");
  std::vector<RegexMatch> matches;
  regex.FindAll("ü{v:é}", matches);
  // "ü" fills bytes 0 and 1, so the match starts at 2. Its five characters take 6 bytes because
  // "é" needs two.
  EXPECT_EQ(matches, (std::vector<RegexMatch>{{2, 6}}));
}

TEST(Regex, FindAllReplacesTheOutputList) {
  Regex regex("a");
  // Stale entries that would show up in the result if FindAll appended.
  std::vector<RegexMatch> matches{{7, 7}, {8, 8}};
  regex.FindAll("ba", matches);
  EXPECT_EQ(matches, (std::vector<RegexMatch>{{1, 1}}));
}

TEST(Regex, ABrokenPatternIsReportedAndMatchesNothing) {
  // Made before the pattern, so it is already listening when the error is logged.
  CaptureLogSink log;
  Regex regex(R"(\{v:(\w*\})");
  EXPECT_FALSE(regex.IsValid());
  EXPECT_NE(regex.Error().find("offset"), std::string::npos) << regex.Error();
  EXPECT_FALSE(regex.Contains("{v:a}"));
  EXPECT_TRUE(Found(regex, "{v:a}").empty());
  // One message in total: the two searches with the broken pattern above add none.
  ASSERT_EQ(log.Messages(LogLevel::Error).size(), 1u);
  EXPECT_NE(log.Messages(LogLevel::Error)[0].find(R"(\{v:(\w*\})"), std::string::npos);
}

TEST(Regex, AMovedRegexKeepsItsPattern) {
  Regex first(R"(\d+)");
  Regex second = std::move(first);
  EXPECT_EQ(Found(second, "a12b3"), (std::vector<std::string>{"12", "3"}));
  EXPECT_EQ(second.Pattern(), R"(\d+)");
}

}  // namespace
}  // namespace Engine
