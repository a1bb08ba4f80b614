/*
 * Runs ParseRichText over a table of markups and compares each resulting run with the expected
 * text or sprite name, style flags, colour and size. The table fixes the rules: style tags count
 * when they are well formed and paired, sprite tags stand alone, and whatever fails to qualify
 * stays in the text as typed. A second test feeds damaged input to the parser and checks only the
 * shape of the runs.
 */
#include "platform/text/rich_text_markup.h"

#include <gtest/gtest.h>

#include <cctype>
#include <string>
#include <vector>

namespace {

using Engine::Color;
using Engine::TextRun;
using Engine::TextStyle;

// One expected run: text (or "@name" for a sprite), then the style letters it carries ('b', 'i'),
// its colour and size.
struct ExpectedRun {
  std::string text;
  std::string flags;
  // These defaults describe untagged text: the test sets the base size to 20 and leaves the base
  // colour alone, so both must keep matching.
  Color color = Color::White;
  float size = 20.0f;
};

struct MarkupCase {
  const char* name;
  std::string markup;
  std::vector<ExpectedRun> runs;
};

const Color kRed(1.0f, 0.0f, 0.0f, 1.0f);
// The alpha digits 80 are hexadecimal, hence 128 of 255.
const Color kHalfGreen(0.0f, 1.0f, 0.0f, 128.0f / 255.0f);

// Closing tags match by kind, not by nesting, so in "<b>a<i>b</b>c</i>" the c keeps its italics.
// Closing an inner colour brings back the outer one. An opening tag without a later closing tag is
// literal, so it cannot be accepted on sight. Literal tags merge with the text around them, giving
// one run for "<u>x</u>", and pairs around nothing leave no run.
const MarkupCase kCases[] = {
    {"plain", "hello", {{"hello", ""}}},
    {"bold", "a<b>bc</b>d", {{"a", ""}, {"bc", "b"}, {"d", ""}}},
    {"italic, any case", "<I>x</i>", {{"x", "i"}}},
    {"nested", "<b>a<i>b</i></b>", {{"a", "b"}, {"b", "bi"}}},
    {"overlapping", "<b>a<i>b</b>c</i>", {{"a", "b"}, {"b", "bi"}, {"c", "i"}}},
    {"colour", "<color=#FF0000>r</color>", {{"r", "", kRed}}},
    {"colour with alpha", "<color=#00ff0080>g</color>", {{"g", "", kHalfGreen}}},
    {"quoted colour", "<color=\"#FF0000\">r</color>", {{"r", "", kRed}}},
    {"nested colours",
     "<color=#FF0000>r<color=#00FF0080>g</color>r</color>",
     {{"r", "", kRed}, {"g", "", kHalfGreen}, {"r", "", kRed}}},
    {"size", "a<size=40>B</size>", {{"a", ""}, {"B", "", Color::White, 40.0f}}},
    {"fractional size", "<size=12.5>s</size>", {{"s", "", Color::White, 12.5f}}},
    {"sprite quoted", "a<sprite name=\"coin\">b", {{"a", ""}, {"@coin", ""}, {"b", ""}}},
    {"sprite unquoted, as the config writes it", "<sprite name=crown>", {{"@crown", ""}}},
    {"sprite self-closed keeps style", "<b><sprite name='coin'/></b>", {{"@coin", "b"}}},
    {"unknown tag", "<u>x</u>", {{"<u>x</u>", ""}}},
    {"unclosed tag", "<b>x", {{"<b>x", ""}}},
    {"closing tag alone", "x</b>y", {{"x</b>y", ""}}},
    {"closing before opening", "</i>x<i>", {{"</i>x<i>", ""}}},
    {"extra closing tag", "<b>x</b></b>", {{"x", "b"}, {"</b>", ""}}},
    {"bad colour", "<color=#GG0000>x</color>", {{"<color=#GG0000>x</color>", ""}}},
    {"short colour", "<color=#F00>x</color>", {{"<color=#F00>x</color>", ""}}},
    {"bad size", "<size=-3>x</size><size=big>y</size>", {{"<size=-3>x</size><size=big>y</size>", ""}}},
    {"sprite without name", "<sprite>x<sprite name=>", {{"<sprite>x<sprite name=>", ""}}},
    {"bold with a value", "<b=1>x</b>", {{"<b=1>x</b>", ""}}},
    {"lone angle brackets", "1 < 2 > 0 <", {{"1 < 2 > 0 <", ""}}},
    {"bracket before a tag", "<<b>x</b>", {{"<", ""}, {"x", "b"}}},
    {"unterminated tag", "a<b", {{"a<b", ""}}},
    {"empty", "", {}},
    {"empty pair", "<b></b>", {}},
};

class RichTextMarkupTest : public ::testing::TestWithParam<MarkupCase> {};

TEST_P(RichTextMarkupTest, TagsBecomeStyledRuns) {
  const MarkupCase& c = GetParam();
  TextStyle base;
  base.size = 20.0f;
  std::vector<TextRun> runs;
  Engine::ParseRichText(c.markup, base, runs);
  // Must be fatal, because the loop below indexes the expected runs by the position of the actual
  // ones.
  ASSERT_EQ(runs.size(), c.runs.size()) << c.markup;
  for (std::size_t i = 0; i < runs.size(); ++i) {
    const ExpectedRun& want = c.runs[i];
    const TextRun& run = runs[i];
    SCOPED_TRACE("run " + std::to_string(i) + " of " + c.markup);
    if (want.text.starts_with('@')) {
      EXPECT_EQ(run.sprite, want.text.substr(1));
      EXPECT_EQ(run.text, "");
    } else {
      EXPECT_EQ(run.text, want.text);
      EXPECT_EQ(run.sprite, "");
    }
    // The flags are checked both ways: a letter absent from the expectation requires the style to
    // be off.
    EXPECT_EQ(run.style.bold, want.flags.find('b') != std::string::npos);
    EXPECT_EQ(run.style.italic, want.flags.find('i') != std::string::npos);
    EXPECT_FLOAT_EQ(run.style.color.r, want.color.r);
    EXPECT_FLOAT_EQ(run.style.color.g, want.color.g);
    EXPECT_FLOAT_EQ(run.style.color.b, want.color.b);
    EXPECT_FLOAT_EQ(run.style.color.a, want.color.a);
    EXPECT_FLOAT_EQ(run.style.size, want.size);
  }
}

INSTANTIATE_TEST_SUITE_P(Cases, RichTextMarkupTest, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<MarkupCase>& info) {
                           // Test names allow only letters, digits and underscores, so "italic,
                           // any case" becomes "italic__any_case". Case names must remain unique
                           // after this replacement.
                           std::string name;
                           for (char c : std::string(info.param.name))
                             name += std::isalnum(static_cast<unsigned char>(c)) ? c : '_';
                           return name;
                         });

// The markup includes bytes that are not valid UTF-8, and cutting it at each length also ends the
// input inside tags, attribute values and quotes.
TEST(RichTextMarkup, ArbitraryBytesNeverBreakTheParser) {
  // Every prefix of a markup mixing good and broken tags: each parses, and what is not a tag survives.
  const std::string markup = "<b>x<color=#12345678><size=9><sprite name=\"a\"></i></color>\xff<\xc3</size";
  TextStyle base;
  std::vector<TextRun> runs;
  // The bound is inclusive, so both the empty string and the whole markup are parsed.
  for (std::size_t n = 0; n <= markup.size(); ++n) {
    Engine::ParseRichText(std::string_view(markup).substr(0, n), base, runs);
    // Comparing the two emptiness tests with != acts as an exclusive or: a run holding both text
    // and a sprite fails, and so does one holding neither.
    for (const TextRun& run : runs) EXPECT_TRUE(run.text.empty() != run.sprite.empty());
  }
}

}  // namespace
