/*
 * Checks lower-casing at two levels: whole UTF-8 strings, and single code points. The strings
 * cover several scripts, text without case, and malformed UTF-8, whose bad bytes must come through
 * unchanged while the letters around them are still lowered.
 */
#include "kit/text/lower_case.h"

#include <gtest/gtest.h>

namespace Tellwick::Kit::Core {
namespace {

TEST(LowerCase, LowersUnicodeLettersAndPassesEverythingElseThrough) {
  struct Case {
    const char* name;
    std::string in;
    std::string out;
  };
  // The length can change either way: "İ" shrinks from two bytes to one, while "Ⱥ" grows from two
  // to three, so a result cannot be written over its input. Literals such as "A\x80" "B" are split
  // because a hex escape would otherwise take the B as another digit.
  const Case cases[] = {
      {"ascii", "Snow LEVEL 2", "snow level 2"},
      {"latin1", "Ölberg Straße ÀÉÎÕÜ", "ölberg straße àéîõü"},
      {"latinExtendedPairs", "ŁĄŻŹŃĆŚ Ÿ", "łążźńćś ÿ"},
      {"dottedCapitalI", "İstanbul", "istanbul"},
      {"capitalSharpS", "ẞ", "ß"},
      {"greek", "ΩΜΈΓΑ Σ", "ωμέγα σ"},
      {"cyrillic", "ЁЛКА Ѣ", "ёлка ѣ"},
      {"armenian", "ԱԲ", "աբ"},
      {"growsByAByte", "Ⱥ", "ⱥ"},  // two bytes in, three out
      {"fourBytes", "𐐀", "𐐨"},
      {"fullwidth", "ＡＺ", "ａｚ"},
      {"noCase", "中文 ß 123 _", "中文 ß 123 _"},
      {"strayContinuationByte",
       "A\x80"
       "B",
       "a\x80"
       "b"},
      {"truncatedSequence", "Z\xc3", "z\xc3"},
      {"overlongSlash",
       "\xc0\xaf"
       "A",
       "\xc0\xaf"
       "a"},
      {"surrogate",
       "\xed\xa0\x80"
       "A",
       "\xed\xa0\x80"
       "a"},
      {"empty", "", ""},
  };
  for (const Case& c : cases) EXPECT_EQ(c.out, ToLowerUtf8(c.in)) << c.name;
}

TEST(LowerCase, CodePointsBetweenMappedOnesStayAsTheyAre) {
  struct Case {
    std::uint32_t in;
    std::uint32_t out;
  };
  // In the alternating ranges only the even code points here move, each up by one. U+00D7 sits
  // among capitals that move by 0x20; shifting the whole range would turn × into ÷ at U+00F7.
  const Case cases[] = {
      {0x0100, 0x0101},     {0x0101, 0x0101}, {0x012E, 0x012F}, {0x012F, 0x012F},  // alternating pairs
      {0x00D7, 0x00D7},                                                            // × between capitals
      {0x0131, 0x0131},                                                            // dotless i
      {0x10FFFF, 0x10FFFF}, {0x0000, 0x0000},
  };
  for (const Case& c : cases) EXPECT_EQ(c.out, ToLowerCodePoint(c.in)) << std::hex << c.in;
}

}  // namespace
}  // namespace Tellwick::Kit::Core
