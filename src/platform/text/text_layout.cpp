/*
 * Turns styled runs into positioned quads in stages that share the layouter's item and line lists.
 * Itemize flattens the runs into glyph, space, sprite and break items, BreakLines cuts that list
 * into index ranges, and Measure gives each range its width and font metrics. Layout then stacks
 * the baselines, drops or shortens what does not fit, aligns the rest and emits the quads. Lines
 * point at items by index and items at runs by index, so each stage needs the one before it and
 * the same runs.
 */
#include "platform/text/text_layout.h"

#include <algorithm>
#include <cmath>

#include "platform/sprites/sprite_atlas.h"

namespace Engine {

namespace {

constexpr char32_t kEllipsis = U'\u2026';

FontStyle StyleOf(const TextStyle& style) { return MakeFontStyle(style.bold, style.italic); }

}  // namespace

// Only a plain space or tab becomes a Space item, the kind after which a line may wrap between
// words. A no-break space stays a glyph and holds its neighbours together.
void TextLayouter::AppendShaped(std::string_view text, int run, const TextRun& style, Font& font) {
  if (text.empty()) return;
  font.Shape(text, style.style.size, StyleOf(style.style), _shaped);
  for (const ShapedGlyph& glyph : _shaped) {
    Item item;
    // A cluster is used as a byte index into text; one past the end counts as an ordinary glyph.
    const char c = glyph.cluster < text.size() ? text[glyph.cluster] : '\0';
    item.kind = c == ' ' || c == '\t' ? Item::Kind::Space : Item::Kind::Glyph;
    item.glyph = glyph.glyph;
    item.advance = glyph.advance;
    item.offsetX = glyph.offsetX;
    item.offsetY = glyph.offsetY;
    item.run = run;
    _items.push_back(item);
  }
}

void TextLayouter::Itemize(const std::vector<TextRun>& runs, Font& font, const SpriteAtlas* sprites) {
  _items.clear();
  for (int r = 0; r < static_cast<int>(runs.size()); ++r) {
    const TextRun& run = runs[r];
    if (!run.sprite.empty()) {
      const Sprite* sprite = sprites ? sprites->Find(run.sprite) : nullptr;
      if (!sprite) continue;
      const FontMetrics metrics = font.Metrics(run.style.size);
      Item item;
      item.kind = Item::Kind::Sprite;
      // Scales the image to the height of the text: 64 by 32 pixels beside an ascender of 20 and a
      // descender of 4 advances 24 * 64 / 32 = 48.
      item.advance = (metrics.ascender + metrics.descender) * sprite->Width() / sprite->Height();
      item.run = r;
      item.sprite = sprite;
      _items.push_back(item);
      continue;
    }
    // Each line of a run is shaped on its own: a line break ends every shaping context.
    std::string_view text = run.text;
    std::size_t start = 0;
    while (true) {
      const std::size_t newline = text.find('\n', start);
      const std::size_t end = newline == std::string_view::npos ? text.size() : newline;
      std::string_view piece = text.substr(start, end - start);
      // Drops the first half of a "\r\n" break, which would otherwise be shaped as a character.
      if (!piece.empty() && piece.back() == '\r') piece.remove_suffix(1);
      AppendShaped(piece, r, run, font);
      // Tested after shaping, so the text behind the last break is kept. A final newline therefore
      // leaves an empty last line, and "a\n\nb" gives three lines.
      if (newline == std::string_view::npos) break;
      Item item;
      item.kind = Item::Kind::Break;
      item.run = r;
      _items.push_back(item);
      start = newline + 1;
    }
  }
}

float TextLayouter::Width(int begin, int end) const {
  // Trailing spaces take no room at the end of a line.
  while (end > begin && _items[end - 1].kind == Item::Kind::Space) --end;
  float width = 0.0f;
  for (int i = begin; i < end; ++i) width += _items[i].advance;
  return width;
}

// Fills lines greedily with half-open item ranges; break items belong to no line. With advances of
// 10 and a width of 45, "ab cd" overflows at d (40 + 10), so the line ends after the space and c
// is carried over, giving x = 10 before d is added.
void TextLayouter::BreakLines(const TextLayoutSettings& settings) {
  _lines.clear();
  const int count = static_cast<int>(_items.size());
  // A width of 0 turns wrapping off instead of putting each glyph on its own line.
  const bool wrap = settings.wrap && settings.width > 0.0f;
  int start = 0;
  int lastBreak = -1;  // where the line may end: just after a space
  float x = 0.0f;
  auto push = [&](int end) {
    Line line;
    line.begin = start;
    line.end = end;
    _lines.push_back(line);
  };
  for (int i = 0; i < count; ++i) {
    const Item& item = _items[i];
    if (item.kind == Item::Kind::Break) {
      push(i);
      start = i + 1;
      x = 0.0f;
      lastBreak = -1;
      continue;
    }
    // Repeats because the carried part of a word can still be too wide together with this item.
    // Requiring i > start leaves at least one item on a line, so a glyph wider than the rectangle
    // cannot loop forever. Spaces never force a wrap; they hang past the edge.
    while (wrap && item.kind != Item::Kind::Space && i > start && x + item.advance > settings.width) {
      // Without a space to break at, the word is split just before this item.
      const int end = lastBreak > start ? lastBreak : i;
      push(end);
      start = end;
      lastBreak = -1;
      x = 0.0f;
      for (int j = start; j < i; ++j) x += _items[j].advance;
    }
    if (wrap && item.kind == Item::Kind::Space && i == start && !_lines.empty() && _lines.back().end == i) {
      // Spaces where a line was wrapped belong to neither line.
      start = i + 1;
      continue;
    }
    x += item.advance;
    if (item.kind == Item::Kind::Space) lastBreak = i + 1;
  }
  // Runs even when there are no items, so there is at least one line to measure and place.
  push(count);
}

// The largest font size on the line sets its height, with spaces and sprites counting too: one 48
// pixel word among 24 pixel text gives the whole line the metrics of 48.
void TextLayouter::Measure(Line& line, const std::vector<TextRun>& runs, Font& font,
                           float fallbackSize) const {
  line.width = Width(line.begin, line.end);
  float size = 0.0f;
  for (int i = line.begin; i < line.end; ++i) size = std::max(size, runs[_items[i].run].style.size);
  // An empty line is as tall as the text before it.
  const FontMetrics metrics = font.Metrics(size > 0.0f ? size : fallbackSize);
  line.ascender = metrics.ascender;
  line.descender = metrics.descender;
  line.lineHeight = metrics.lineHeight;
}

// Removes items from the end until the rest and the ellipsis fit. Ten glyphs of 10 in a width of
// 65 with an ellipsis of 12 keep five, since 50 + 12 fits and 60 + 12 does not. If nothing fits,
// the items all go but the ellipsis stays.
void TextLayouter::FitLine(Line& line, float width, bool addEllipsis, const std::vector<TextRun>& runs,
                           Font& font) {
  float ellipsisWidth = 0.0f;
  if (addEllipsis && !runs.empty()) {
    // The ellipsis takes the style of the line's last item before cutting. An empty line borrows
    // from the item before it, or from the first run at the very start.
    const int run =
        line.end > line.begin ? _items[line.end - 1].run : (line.begin > 0 ? _items[line.begin - 1].run : 0);
    const TextStyle& style = runs[run].style;
    line.ellipsisItem = {};
    line.ellipsisItem.run = run;
    // Glyph index 0 means the font lacks the character. Layout repeats this test when it emits the
    // ellipsis, and both must choose the same form.
    if (font.GlyphIndex(kEllipsis) != 0) {
      font.Shape("\xE2\x80\xA6", style.size, StyleOf(style), _shaped);
    } else {
      font.Shape("...", style.size, StyleOf(style), _shaped);
    }
    // The ellipsis is one item: its glyphs share the advance of the first.
    if (!_shaped.empty()) {
      line.ellipsisItem.glyph = _shaped.front().glyph;
      for (const ShapedGlyph& g : _shaped) ellipsisWidth += g.advance;
      line.ellipsisItem.advance = ellipsisWidth;
    }
    line.ellipsis = true;
  }
  while (line.end > line.begin && Width(line.begin, line.end) + ellipsisWidth > width) --line.end;
  while (line.end > line.begin && _items[line.end - 1].kind == Item::Kind::Space) --line.end;
  // Width ignores trailing spaces but emitting does not: left in, they would push the ellipsis
  // beyond the width stored here.
  line.width = Width(line.begin, line.end) + ellipsisWidth;
}

void TextLayouter::Layout(const std::vector<TextRun>& runs, Font& font, const SpriteAtlas* sprites,
                          const TextLayoutSettings& requested, TextLayout& out) {
  // A rectangle without a usable size is an empty one; a line spacing without a value is the font's.
  TextLayoutSettings settings = requested;
  // NaN, infinite and negative sizes all become 0, so the comparisons and alignment below work on
  // finite numbers.
  auto usable = [](float value) { return std::isfinite(value) && value > 0.0f ? value : 0.0f; };
  settings.width = usable(settings.width);
  settings.height = usable(settings.height);
  if (!std::isfinite(settings.lineSpacing)) settings.lineSpacing = 1.0f;
  out.quads.clear();
  out.lines.clear();
  out.contentWidth = 0.0f;
  out.contentHeight = 0.0f;
  out.truncated = false;
  Itemize(runs, font, sprites);
  BreakLines(settings);
  const float baseSize = runs.empty() ? 24.0f : runs.front().style.size;
  float lastSize = baseSize;
  for (Line& line : _lines) {
    // Lines are measured in order because an empty one takes its size from the last item of the
    // nearest filled line above, or from the first run.
    Measure(line, runs, font, lastSize);
    if (line.end > line.begin) lastSize = runs[_items[line.end - 1].run].style.size;
  }
  // A negative spacing would move later baselines upwards; at 0 they coincide.
  const float spacing = std::max(settings.lineSpacing, 0.0f);

  // Baselines, top to bottom; a line fits when its descender is inside the rectangle.
  int visible = static_cast<int>(_lines.size());
  float baseline = 0.0f;
  float bottom = 0.0f;
  // With ascender 20, descender 5, line height 30 and spacing 1, three lines have baselines 20,
  // 50, 80 and bottoms 25, 55, 85. A height of 60 keeps two of them, while the content height is
  // still 85.
  for (int l = 0; l < static_cast<int>(_lines.size()); ++l) {
    Line& line = _lines[l];
    baseline = l == 0 ? line.ascender : baseline + line.lineHeight * spacing;
    line.baseline = baseline;
    bottom = baseline + line.descender;
    out.contentWidth = std::max(out.contentWidth, line.width);
    // The test on visible latches the first line that does not fit, while the loop goes on so that
    // cut lines count in the content size.
    if (settings.overflow != TextOverflow::Overflow && l > 0 && visible == static_cast<int>(_lines.size()) &&
        bottom > settings.height)
      visible = l;
  }
  out.contentHeight = bottom;
  if (visible < static_cast<int>(_lines.size())) {
    out.truncated = true;
    _lines.resize(visible);
  }
  if (settings.overflow != TextOverflow::Overflow) {
    for (int l = 0; l < visible; ++l) {
      Line& line = _lines[l];
      const bool cutBelow = out.truncated && l == visible - 1;
      const bool tooWide = line.width > settings.width;
      if (tooWide) out.truncated = true;
      if (settings.overflow == TextOverflow::Ellipsis && (cutBelow || tooWide))
        FitLine(line, settings.width, true, runs, font);
      else if (tooWide)
        FitLine(line, settings.width, false, runs, font);
    }
  }

  const float shift = visible == 0 ? 0.0f : _lines[visible - 1].baseline + _lines[visible - 1].descender;
  float top = 0.0f;
  // Only the kept lines are aligned. If they are taller than the rectangle, top is negative:
  // middle spills over both edges, bottom over the upper one.
  if (settings.vertical == VerticalAlignment::Middle) top = (settings.height - shift) * 0.5f;
  if (settings.vertical == VerticalAlignment::Bottom) top = settings.height - shift;

  const GlyphAtlas& atlas = font.Atlas();
  for (const Line& line : _lines) {
    TextLine placed;
    placed.width = line.width;
    placed.baseline = std::round(top + line.baseline);
    placed.x = 0.0f;
    if (settings.horizontal == HorizontalAlignment::Center)
      placed.x = std::round((settings.width - line.width) * 0.5f);
    if (settings.horizontal == HorizontalAlignment::Right) placed.x = std::round(settings.width - line.width);
    placed.firstQuad = static_cast<int>(out.quads.size());
    float pen = placed.x;
    auto emit = [&](const Item& item) {
      const TextStyle& style = runs[item.run].style;
      if (item.kind == Item::Kind::Sprite) {
        const auto* sprite = static_cast<const Sprite*>(item.sprite);
        const FontMetrics metrics = font.Metrics(style.size);
        TextQuad quad;
        quad.kind = TextQuad::Kind::Sprite;
        quad.x0 = pen;
        quad.x1 = pen + item.advance;
        quad.y0 = placed.baseline - metrics.ascender;
        quad.y1 = placed.baseline + metrics.descender;
        quad.u0 = sprite->uv.x;
        quad.v0 = sprite->uv.y;
        quad.u1 = sprite->uv.z;
        quad.v1 = sprite->uv.w;
        // An image keeps its own colours; only the text's transparency applies.
        quad.color = Color::White.WithAlpha(style.color.a);
        out.quads.push_back(quad);
      } else if (item.kind == Item::Kind::Glyph) {
        const GlyphBitmap& bitmap = font.Glyph(item.glyph, style.size, StyleOf(style));
        // A glyph without pixels makes no quad, but the pen still advances past it.
        if (bitmap.region.width > 0) {
          TextQuad quad;
          quad.page = bitmap.region.page;
          // Only the quad is rounded, not the pen, so rounding errors do not add up: advances of
          // 7.4 starting at 0 put glyphs at 0, 7 and 15.
          quad.x0 = std::round(pen + item.offsetX) + static_cast<float>(bitmap.left);
          // Offsets and the bitmap's top count upwards from the baseline while y runs down, hence
          // the subtraction: baseline 20 and top 15 start the quad at 5.
          quad.y0 = placed.baseline - std::round(item.offsetY) - static_cast<float>(bitmap.top);
          quad.x1 = quad.x0 + static_cast<float>(bitmap.region.width);
          quad.y1 = quad.y0 + static_cast<float>(bitmap.region.height);
          const float inverse = 1.0f / static_cast<float>(atlas.PageSize());
          quad.u0 = static_cast<float>(bitmap.region.x) * inverse;
          quad.v0 = static_cast<float>(bitmap.region.y) * inverse;
          quad.u1 = static_cast<float>(bitmap.region.x + bitmap.region.width) * inverse;
          quad.v1 = static_cast<float>(bitmap.region.y + bitmap.region.height) * inverse;
          quad.color = style.color;
          out.quads.push_back(quad);
        }
      }
      pen += item.advance;
    };
    for (int i = line.begin; i < line.end; ++i) emit(_items[i]);
    if (line.ellipsis) {
      Item dots = line.ellipsisItem;
      dots.kind = Item::Kind::Glyph;
      if (font.GlyphIndex(kEllipsis) != 0) {
        emit(dots);
      } else {
        // Three full stops: the same glyph three times, a third of the width apart.
        dots.advance /= 3.0f;
        // Each call moves the pen by the reduced advance, so an ellipsis 12 wide puts its stops at
        // 0, 4 and 8.
        for (int k = 0; k < 3; ++k) emit(dots);
      }
    }
    placed.quadCount = static_cast<int>(out.quads.size()) - placed.firstQuad;
    out.lines.push_back(placed);
  }
}

}  // namespace Engine
