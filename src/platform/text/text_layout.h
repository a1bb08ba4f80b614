#pragma once
// Lays styled runs out in a rectangle: shaping, word wrap, alignment, overflow and line height, into
// positioned quads. Coordinates are pixels from the rectangle's top-left corner, x to the right and y
// downwards. Every buffer is kept between calls, so laying out text no longer than before allocates
// nothing once the glyphs it uses are in the atlas.

#include <cstdint>
#include <string_view>
#include <vector>

#include "platform/math/color.h"
#include "platform/text/font.h"
#include "platform/text/rich_text_markup.h"

namespace Engine {

class SpriteAtlas;

enum class HorizontalAlignment : std::uint8_t { Left, Center, Right };
enum class VerticalAlignment : std::uint8_t { Top, Middle, Bottom };
// What happens to text that does not fit: drawn outside the rectangle anyway; cut to the lines (and,
// unwrapped, the glyphs) that fit; or cut like that with an ellipsis ending the last line kept. The
// first line is always kept.
enum class TextOverflow : std::uint8_t { Overflow, Truncate, Ellipsis };

struct TextLayoutSettings {
  float width = 0.0f;
  float height = 0.0f;
  HorizontalAlignment horizontal = HorizontalAlignment::Left;
  VerticalAlignment vertical = VerticalAlignment::Top;
  bool wrap = true;
  TextOverflow overflow = TextOverflow::Overflow;
  float lineSpacing = 1.0f;  // times the font's own line height
};

struct TextQuad {
  enum class Kind : std::uint8_t { Glyph, Sprite };
  Kind kind = Kind::Glyph;
  int page = 0;  // the glyph atlas page; 0 for a sprite
  float x0 = 0.0f, y0 = 0.0f, x1 = 0.0f, y1 = 0.0f;
  float u0 = 0.0f, v0 = 0.0f, u1 = 0.0f, v1 = 0.0f;
  Color color;
};

struct TextLine {
  int firstQuad = 0;
  int quadCount = 0;
  float x = 0.0f;  // left edge after alignment
  float baseline = 0.0f;
  float width = 0.0f;
};

struct TextLayout {
  std::vector<TextQuad> quads;
  std::vector<TextLine> lines;
  float contentWidth = 0.0f;   // the widest line
  float contentHeight = 0.0f;  // all lines, cut ones included
  bool truncated = false;      // lines or glyphs were cut
};

class TextLayouter {
 public:
  // Replaces out with the layout of runs. Sprites come from sprites (a sprite it lacks, or any sprite
  // without an atlas, takes no room); they are as tall as their run's line and keep their aspect.
  void Layout(const std::vector<TextRun>& runs, Font& font, const SpriteAtlas* sprites,
              const TextLayoutSettings& settings, TextLayout& out);

 private:
  struct Item {
    enum class Kind : std::uint8_t { Glyph, Space, Sprite, Break };
    Kind kind = Kind::Glyph;
    std::uint32_t glyph = 0;
    float advance = 0.0f;
    float offsetX = 0.0f;
    float offsetY = 0.0f;
    int run = 0;
    const void* sprite = nullptr;
  };
  struct Line {
    int begin = 0;
    int end = 0;
    float width = 0.0f;
    float ascender = 0.0f;
    float descender = 0.0f;
    float lineHeight = 0.0f;
    float baseline = 0.0f;  // from the top of the first line
    bool ellipsis = false;
    Item ellipsisItem;
  };

  void Itemize(const std::vector<TextRun>& runs, Font& font, const SpriteAtlas* sprites);
  void AppendShaped(std::string_view text, int run, const TextRun& style, Font& font);
  void BreakLines(const TextLayoutSettings& settings);
  void Measure(Line& line, const std::vector<TextRun>& runs, Font& font, float fallbackSize) const;
  float Width(int begin, int end) const;
  void FitLine(Line& line, float width, bool addEllipsis, const std::vector<TextRun>& runs, Font& font);

  std::vector<Item> _items;
  std::vector<Line> _lines;
  std::vector<ShapedGlyph> _shaped;
};

}  // namespace Engine
