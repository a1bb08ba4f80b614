/*
 * Checks how markup becomes lines and quads: where lines break, how text is aligned and cut, how
 * sprites and styles are placed, and which atlas pixels a quad points at. Widths are mostly
 * measured with WidthOf through the same font and layouter, so the cases don't depend on the
 * font's exact metrics. A layout keeps its quads in one flat list, and each line names its share
 * by firstQuad and quadCount. Baselines grow downwards from the top of the rectangle.
 */
#include "platform/text/text_layout.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "platform/sprites/sprite_atlas.h"
#include "text_fixture.h"

namespace {

using Engine::HorizontalAlignment;
using Engine::TextLayout;
using Engine::TextLayoutSettings;
using Engine::TextOverflow;
using Engine::TextQuad;
using Engine::VerticalAlignment;
using TextTests::LayOut;
using TextTests::QuadsPerLine;
using TextTests::WidthOf;

// One text in one rectangle, whose width is given as other markup so that no pixel numbers have to
// be written down.
struct WrapCase {
  const char* name;
  std::string markup;
  std::string widthOf;  // the rectangle is as wide as this markup on one line, plus slack
  // Pixels added to the measured width: negative to make the text just miss, a fraction to absorb
  // rounding, a large value when the width should play no part.
  float slack;
  bool wrap;
  std::vector<int> quadsPerLine;  // spaces make no quad
};

// "one two three" in the width of "one two" gives 3 + 3 = 6 glyphs and then 5. One pixel less and
// "two" no longer fits beside "one", hence 3, 3, 5. In "x ab<b>cd</b>" the change of style is no
// place to break, so all four letters move down together.
const WrapCase kWrapCases[] = {
    {"two words fit exactly", "one two three", "one two", 0.0f, true, {6, 5}},
    {"a pixel less breaks earlier", "one two three", "one two", -1.0f, true, {3, 3, 5}},
    {"all fits", "one two three", "one two three", 0.0f, true, {11}},
    {"a long word breaks between letters", "abcdefghij", "abcde", 0.5f, true, {5, 5}},
    {"spaces at a break are dropped", "ab   cd", "ab", 0.0f, true, {2, 2}},
    {"trailing spaces take no room", "ab  ", "ab", 0.0f, true, {2}},
    {"line breaks", "ab\ncd", "abcd", 100.0f, true, {2, 2}},
    {"an empty line", "ab\n\ncd", "abcd", 100.0f, true, {2, 0, 2}},
    {"bold words are measured bold", "<b>one</b> two", "<b>one</b>", 0.0f, true, {3, 3}},
    {"a larger word is measured large",
     "<size=40>big</size> small",
     "<size=40>big</size>",
     0.0f,
     true,
     {3, 5}},
    {"a word spanning styles stays whole", "x ab<b>cd</b>", "x abc", 0.0f, true, {1, 4}},
    {"no wrap keeps one line", "one two three", "one", 0.0f, false, {11}},
};

class TextWrapTest : public ::testing::TestWithParam<WrapCase> {};

TEST_P(TextWrapTest, BreaksLinesWithinTheWidth) {
  const WrapCase& c = GetParam();
  TextLayoutSettings settings;
  settings.width = WidthOf(c.widthOf) + c.slack;
  // Tall enough that the height cuts nothing and only the width decides.
  settings.height = 1000.0f;
  settings.wrap = c.wrap;
  const TextLayout layout = LayOut(c.markup, settings);
  EXPECT_EQ(QuadsPerLine(layout), c.quadsPerLine) << c.markup << " in " << settings.width << " px";
  // The case without wrapping is meant to run past its rectangle, so the limit holds for wrapped
  // lines only.
  if (c.wrap) {
    for (const auto& line : layout.lines) EXPECT_LE(line.width, settings.width + 1e-3f);
  }
  // Lines go down the rectangle.
  for (std::size_t i = 1; i < layout.lines.size(); ++i)
    EXPECT_GT(layout.lines[i].baseline, layout.lines[i - 1].baseline);
}

// Turns "two words fit exactly" into "two_words_fit_exactly". Names that differ only in spaces or
// punctuation would come out the same, and gtest refuses duplicate test names within a suite.
std::string CaseName(const char* text) {
  std::string name;
  for (const char* c = text; *c; ++c) name += std::isalnum(static_cast<unsigned char>(*c)) ? *c : '_';
  return name;
}

INSTANTIATE_TEST_SUITE_P(Cases, TextWrapTest, ::testing::ValuesIn(kWrapCases),
                         [](const auto& info) { return CaseName(info.param.name); });

// Runs through the nine pairs of alignments and compares the gaps left on the four sides of a
// single line.
TEST(TextLayout, AlignsTheTextInItsRectangle) {
  const Engine::FontMetrics metrics = TextTests::ShippedFont().Metrics(20.0f);
  for (auto horizontal :
       {HorizontalAlignment::Left, HorizontalAlignment::Center, HorizontalAlignment::Right}) {
    for (auto vertical : {VerticalAlignment::Top, VerticalAlignment::Middle, VerticalAlignment::Bottom}) {
      TextLayoutSettings settings;
      settings.width = 200.0f;
      settings.height = 100.0f;
      settings.horizontal = horizontal;
      settings.vertical = vertical;
      const TextLayout layout = LayOut("abc", settings);
      ASSERT_EQ(layout.lines.size(), 1u);
      const auto& line = layout.lines[0];
      // The alignments are printed as their enum numbers, horizontal first.
      SCOPED_TRACE(std::to_string(static_cast<int>(horizontal)) + "/" +
                   std::to_string(static_cast<int>(vertical)));
      const float left = line.x;
      const float right = settings.width - (line.x + line.width);
      // The line's box reaches from one ascender above the baseline to one descender below it. The
      // descender counts as a positive distance, so it is added.
      const float above = line.baseline - metrics.ascender;
      const float below = settings.height - (line.baseline + metrics.descender);
      switch (horizontal) {
        case HorizontalAlignment::Left:
          EXPECT_EQ(left, 0.0f);
          break;
        case HorizontalAlignment::Center:
          // Moving the text by half a pixel makes one gap half a pixel larger and the other as
          // much smaller, so they differ by a whole one. That is why centring is allowed 1.0 where
          // the edges are allowed 0.5.
          EXPECT_NEAR(left, right, 1.0f);
          break;
        case HorizontalAlignment::Right:
          EXPECT_NEAR(right, 0.0f, 0.5f);
          break;
      }
      switch (vertical) {
        case VerticalAlignment::Top:
          EXPECT_NEAR(above, 0.0f, 0.5f);
          break;
        case VerticalAlignment::Middle:
          EXPECT_NEAR(above, below, 1.0f);
          break;
        case VerticalAlignment::Bottom:
          EXPECT_NEAR(below, 0.0f, 0.5f);
          break;
      }
      // The glyphs sit on the line, inside the rectangle.
      for (const TextQuad& quad : layout.quads) {
        // Ink may reach slightly past the advance width of its glyph, so a small margin is left on
        // each side.
        EXPECT_GE(quad.x0, line.x - 2.0f);
        EXPECT_LE(quad.x1, line.x + line.width + 2.0f);
        EXPECT_GE(quad.y0, line.baseline - metrics.ascender - 1.0f);
        EXPECT_LE(quad.y1, line.baseline + metrics.descender + 1.0f);
      }
    }
  }
}

// The quads of the ellipsis as the layout draws it on its own.
std::vector<TextQuad> EllipsisQuads() {
  TextLayoutSettings settings;
  settings.width = 1000.0f;
  settings.height = 1000.0f;
  // The UTF-8 bytes of the ellipsis character, U+2026. The rectangle is large enough that the
  // layout has no cause to cut it.
  return LayOut("\xE2\x80\xA6", settings).quads;
}

// One text that may be too large for a rectangle with room for two lines, each as wide as "abcd".
struct OverflowCase {
  const char* name;
  std::string markup;
  bool wrap;
  TextOverflow overflow;
  std::vector<int> quadsPerLine;  // -1: fewer glyphs than the text has, ending in the ellipsis
  bool truncated;
};

// The three-line texts are too tall and the unwrapped ones too wide. Truncating "abcdefgh" in the
// width of "abcd" leaves 4 of 8 glyphs and sets truncated, while plain overflow keeps all 8 and
// leaves it false. Two lines fit, so "one\ntwo" must not get an ellipsis even though that mode is
// chosen.
const OverflowCase kOverflowCases[] = {
    {"overflow draws every line", "one\ntwo\nsix", true, TextOverflow::Overflow, {3, 3, 3}, false},
    {"truncate keeps the lines that fit", "one\ntwo\nsix", true, TextOverflow::Truncate, {3, 3}, true},
    {"ellipsis ends the last line kept", "one\ntwo\nsix", true, TextOverflow::Ellipsis, {3, -1}, true},
    {"fitting text is left alone", "one\ntwo", true, TextOverflow::Ellipsis, {3, 3}, false},
    {"unwrapped overflow", "abcdefgh", false, TextOverflow::Overflow, {8}, false},
    {"unwrapped truncate cuts glyphs", "abcdefgh", false, TextOverflow::Truncate, {4}, true},
    {"unwrapped ellipsis", "abcdefgh", false, TextOverflow::Ellipsis, {-1}, true},
};

class TextOverflowTest : public ::testing::TestWithParam<OverflowCase> {};

TEST_P(TextOverflowTest, CutsWhatDoesNotFit) {
  const OverflowCase& c = GetParam();
  // The height is built from these metrics: an ascender down to the first baseline, a line height
  // to the second, a descender below it and one pixel to spare. A third line would need another
  // whole line height.
  const Engine::FontMetrics metrics = TextTests::ShippedFont().Metrics(20.0f);
  TextLayoutSettings settings;
  // The extra half pixel keeps rounding from pushing out the fourth letter.
  settings.width = WidthOf("abcd") + 0.5f;
  // Room for two lines and not a pixel of a third.
  settings.height = metrics.ascender + metrics.lineHeight + metrics.descender + 1.0f;
  settings.wrap = c.wrap;
  settings.overflow = c.overflow;
  const TextLayout layout = LayOut(c.markup, settings);
  EXPECT_EQ(layout.truncated, c.truncated);
  // Fatal, because the loop indexes both lists with the same i.
  ASSERT_EQ(layout.lines.size(), c.quadsPerLine.size());
  const std::vector<TextQuad> ellipsis = EllipsisQuads();
  // The ellipsis is a single glyph, so its one quad is enough to recognise it by.
  ASSERT_EQ(ellipsis.size(), 1u);
  for (std::size_t i = 0; i < layout.lines.size(); ++i) {
    const auto& line = layout.lines[i];
    if (c.quadsPerLine[i] >= 0) {
      EXPECT_EQ(line.quadCount, c.quadsPerLine[i]) << "line " << i;
    } else {
      ASSERT_GE(line.quadCount, 1);
      // firstQuad counts from the start of the whole layout, not of the line.
      const TextQuad& last = layout.quads[line.firstQuad + line.quadCount - 1];
      // The same corner in the atlas means the same glyph image. This works because both layouts
      // use the same font object at the same size, and so the same atlas.
      EXPECT_EQ(last.u0, ellipsis[0].u0);
      EXPECT_EQ(last.v0, ellipsis[0].v0);
      EXPECT_LE(last.x1, settings.width + 1.0f);
    }
    // With TextOverflow::Overflow a line may be wider than the rectangle, as the unwrapped case
    // with 8 glyphs is.
    if (c.overflow != TextOverflow::Overflow) {
      EXPECT_LE(line.width, settings.width + 1e-3f) << "line " << i;
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Cases, TextOverflowTest, ::testing::ValuesIn(kOverflowCases),
                         [](const auto& info) { return CaseName(info.param.name); });

class InlineSpriteTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string error;
    // The shapes are opposite: "wide" is 32 x 16, twice as wide as tall, and "tall" is 16 x 32,
    // half as wide as tall. A width taken from the wrong side would show in one of them.
    ASSERT_TRUE(_atlas.Build(
        TextTests::SolidPng(64, 32),
        {{"wide", Engine::Vector4(0, 0, 32, 16), {}}, {"tall", Engine::Vector4(32, 0, 16, 32), {}}}, error))
        << error;
  }
  // The default width leaves room for a single line; a test about wrapping passes its own.
  TextLayout Lay(const std::string& markup, float width = 1000.0f) {
    TextLayoutSettings settings;
    settings.width = width;
    settings.height = 1000.0f;
    return LayOut(markup, settings, &_atlas);
  }
  Engine::SpriteAtlas _atlas;
};

TEST_F(InlineSpriteTest, SpriteSitsInTheLineAsTallAsItsText) {
  const Engine::FontMetrics small = TextTests::ShippedFont().Metrics(20.0f);
  const Engine::FontMetrics large = TextTests::ShippedFont().Metrics(40.0f);
  struct Case {
    std::string markup;
    int spriteQuad;
    float height;
    float descender;
    float aspect;
    Engine::Vector4 uv;
  };
  // In the 64 x 32 image "wide" ends at 32/64 = 0.5 and 16/32 = 0.5, and "tall" spans 32/64 = 0.5
  // to 48/64 = 0.75 across and the full height down. The second sprite stands inside the size 40
  // run, so it takes the metrics of 40 px although the "b" after it is back at 20.
  const Case cases[] = {
      {"a<sprite name=wide>b",
       1,
       small.ascender + small.descender,
       small.descender,
       2.0f,
       {0.0f, 0.0f, 0.5f, 0.5f}},
      {"<size=40>a<sprite name=tall></size>b",
       1,
       large.ascender + large.descender,
       large.descender,
       0.5f,
       {0.5f, 0.0f, 0.75f, 1.0f}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.markup);
    const TextLayout layout = Lay(c.markup);
    // A letter, the sprite and a letter. Fatal, because the neighbours on both sides are indexed
    // next.
    ASSERT_EQ(layout.quads.size(), 3u);
    const TextQuad& before = layout.quads[c.spriteQuad - 1];
    const TextQuad& sprite = layout.quads[c.spriteQuad];
    const TextQuad& after = layout.quads[c.spriteQuad + 1];
    EXPECT_EQ(sprite.kind, TextQuad::Kind::Sprite);
    EXPECT_EQ(before.kind, TextQuad::Kind::Glyph);
    EXPECT_EQ(after.kind, TextQuad::Kind::Glyph);
    EXPECT_NEAR(sprite.y1 - sprite.y0, c.height, 1e-3f);
    // The height comes from the text, and the width follows from it by the sprite's proportions.
    EXPECT_NEAR(sprite.x1 - sprite.x0, c.height * c.aspect, 1e-3f);
    // From the line's ascender down to its descender.
    EXPECT_NEAR(sprite.y1 - layout.lines[0].baseline, c.descender, 1e-3f);
    // The neighbours may overlap the sprite by up to a pixel, since the ink of a glyph needn't end
    // where its advance does.
    EXPECT_GE(sprite.x0, before.x1 - 1.0f);
    EXPECT_GE(after.x0, sprite.x1 - 1.0f);
    EXPECT_FLOAT_EQ(sprite.u0, c.uv.x);
    EXPECT_FLOAT_EQ(sprite.v0, c.uv.y);
    EXPECT_FLOAT_EQ(sprite.u1, c.uv.z);
    EXPECT_FLOAT_EQ(sprite.v1, c.uv.w);
  }
}

TEST_F(InlineSpriteTest, SpriteWrapsLikeAWord) {
  // There is room for "aaa", a space and one letter. The sprite is twice as wide as its text is
  // tall, so it doesn't fit in that letter's place and moves to the second line alone.
  const float width = WidthOf("aaa b");
  EXPECT_EQ(QuadsPerLine(Lay("aaa <sprite name=wide>", width)), (std::vector<int>{3, 1}));
}

// A sprite that can't be found must add no width and no quad, so the text measures the same as
// "ab". A name the atlas lacks and a null atlas have to behave alike.
TEST_F(InlineSpriteTest, UnknownSpriteOrNoAtlasTakesNoRoom) {
  const float plain = Lay("ab").contentWidth;
  EXPECT_FLOAT_EQ(Lay("a<sprite name=missing>b").contentWidth, plain);
  TextLayoutSettings settings;
  settings.width = 1000.0f;
  const TextLayout withoutAtlas = LayOut("a<sprite name=wide>b", settings, nullptr);
  EXPECT_FLOAT_EQ(withoutAtlas.contentWidth, plain);
  EXPECT_EQ(withoutAtlas.quads.size(), 2u);
}

TEST(TextStyles, BoldAndItalicAreDrawnFromTheOneFace) {
  TextLayoutSettings settings;
  settings.width = 1000.0f;
  settings.height = 100.0f;
  const TextLayout regular = LayOut("l", settings);
  ASSERT_EQ(regular.quads.size(), 1u);
  // The width of the quad stands for the width of the ink, while contentWidth below stands for the
  // advance.
  const float regularInk = regular.quads[0].x1 - regular.quads[0].x0;
  struct Case {
    std::string markup;
    // Bold makes the glyph advance further. Italic only slants the ink, so the text takes the same
    // room as before.
    bool wider;  // advance
  };
  for (const Case& c : {Case{"<b>l</b>", true}, Case{"<i>l</i>", false}, Case{"<b><i>l</i></b>", true}}) {
    SCOPED_TRACE(c.markup);
    const TextLayout styled = LayOut(c.markup, settings);
    ASSERT_EQ(styled.quads.size(), 1u);
    // Emboldened or slanted ink is wider, and has its own place in the atlas.
    EXPECT_GT(styled.quads[0].x1 - styled.quads[0].x0, regularInk);
    // A different place in the atlas shows that the styled glyph has an image of its own and the
    // regular one isn't stretched.
    EXPECT_NE(styled.quads[0].u0, regular.quads[0].u0);
    if (c.wider)
      EXPECT_GT(styled.contentWidth, regular.contentWidth);
    else
      EXPECT_FLOAT_EQ(styled.contentWidth, regular.contentWidth);
  }
}

TEST(TextStyles, GlyphsCarryTheirRunsColour) {
  TextLayoutSettings settings;
  settings.width = 1000.0f;
  // The colour is written as red, green, blue, alpha, so the last pair, 80, is alpha 128 of 255,
  // about 0.5.
  const TextLayout layout = LayOut("a<color=#FF000080>b</color>", settings);
  ASSERT_EQ(layout.quads.size(), 2u);
  // Green tells the two apart: "a" keeps the base colour, where green is 1, and "b" has none.
  EXPECT_FLOAT_EQ(layout.quads[0].color.g, 1.0f);
  EXPECT_FLOAT_EQ(layout.quads[1].color.r, 1.0f);
  EXPECT_FLOAT_EQ(layout.quads[1].color.g, 0.0f);
  EXPECT_NEAR(layout.quads[1].color.a, 128.0f / 255.0f, 1e-6f);
}

TEST(TextLayout, QuadsPointAtTheirGlyphsPixels) {
  // Each glyph quad's UV rectangle covers ink in the atlas and nothing outside its own region.
  TextLayoutSettings settings;
  settings.width = 1000.0f;
  const TextLayout layout = LayOut("Hg", settings);
  const Engine::GlyphAtlas& atlas = TextTests::ShippedFont().Atlas();
  ASSERT_EQ(layout.quads.size(), 2u);
  for (const TextQuad& quad : layout.quads) {
    const int size = atlas.PageSize();
    // Texture coordinates are fractions of the page, so multiplying by its size gives pixels.
    // Adding 0.5 before the cast rounds to the nearest: 36.9999 becomes 37, where a bare cast
    // would give 36.
    const int x0 = static_cast<int>(quad.u0 * size + 0.5f), x1 = static_cast<int>(quad.u1 * size + 0.5f);
    const int y0 = static_cast<int>(quad.v0 * size + 0.5f), y1 = static_cast<int>(quad.v1 * size + 0.5f);
    // The region in the atlas is as large as the quad on screen, so a glyph is drawn one atlas
    // pixel to one layout pixel.
    EXPECT_EQ(x1 - x0, static_cast<int>(quad.x1 - quad.x0));
    EXPECT_EQ(y1 - y0, static_cast<int>(quad.y1 - quad.y0));
    // Counts pixels that are more than half covered, so faint edges alone don't pass for a glyph.
    int ink = 0;
    for (int y = y0; y < y1; ++y)
      for (int x = x0; x < x1; ++x) ink += atlas.Page(quad.page)[y * size + x] > 128 ? 1 : 0;
    EXPECT_GT(ink, 0);
  }
}

}  // namespace

namespace {

// Tries each mix of empty, negative and NaN sizes with each overflow mode, with and without
// wrapping: 5 x 4 x 3 x 3 x 2 = 360 layouts. The line spacing is NaN in all of them.
TEST(TextLayout, DegenerateRectanglesAndSizesLayOutWithoutFault) {
  const float nan = std::numeric_limits<float>::quiet_NaN();
  for (const char* markup : {"", "abc def", "<sprite name=x>", "\n\n", "<size=1000>W</size>"}) {
    for (float width : {0.0f, -10.0f, nan, 5.0f}) {
      for (float height : {0.0f, -5.0f, nan}) {
        for (auto overflow : {TextOverflow::Overflow, TextOverflow::Truncate, TextOverflow::Ellipsis}) {
          for (bool wrap : {true, false}) {
            TextLayoutSettings settings;
            settings.width = width;
            settings.height = height;
            settings.overflow = overflow;
            settings.wrap = wrap;
            settings.lineSpacing = nan;
            const TextLayout layout = LayOut(markup, settings);
            SCOPED_TRACE(std::string(markup) + " " + std::to_string(width) + " x " + std::to_string(height));
            // Even empty text gives one line.
            ASSERT_GE(layout.lines.size(), 1u);
            for (const TextQuad& quad : layout.quads) {
              // A NaN from the settings must not reach a position. The comparisons below would
              // catch it too, since they are false when either side is NaN.
              EXPECT_TRUE(std::isfinite(quad.x0) && std::isfinite(quad.x1));
              EXPECT_LE(quad.x0, quad.x1);
              EXPECT_LE(quad.y0, quad.y1);
            }
          }
        }
      }
    }
  }
}

}  // namespace

namespace {

TEST(TextLayout, GlyphBitmapsAreStoredTopRowFirst) {
  // A "T" has its bar at the top: the first row of its region is ink across, the last only in the stem.
  TextLayoutSettings settings;
  settings.width = 1000.0f;
  const TextLayout layout = LayOut("<size=40>T</size>", settings);
  ASSERT_EQ(layout.quads.size(), 1u);
  const TextQuad& quad = layout.quads[0];
  const Engine::GlyphAtlas& atlas = TextTests::ShippedFont().Atlas();
  const int size = atlas.PageSize();
  const int x0 = static_cast<int>(quad.u0 * size + 0.5f), x1 = static_cast<int>(quad.u1 * size + 0.5f);
  const int y0 = static_cast<int>(quad.v0 * size + 0.5f), y1 = static_cast<int>(quad.v1 * size + 0.5f);
  // Counts the well-covered pixels of one atlas row, between the left and right edges of the
  // glyph's region.
  auto inkInRow = [&](int y) {
    int ink = 0;
    for (int x = x0; x < x1; ++x) ink += atlas.Page(quad.page)[y * size + x] > 128 ? 1 : 0;
    return ink;
  };
  // Looks one row in from each edge, as the outermost rows may be only partly covered. y1 is the
  // row after the last, so y1 - 2 is the last but one. If the rows were stored upside down, the
  // stem would be compared with three times the bar and the check would fail.
  EXPECT_GT(inkInRow(y0 + 1), 3 * inkInRow(y1 - 2));
}

}  // namespace
