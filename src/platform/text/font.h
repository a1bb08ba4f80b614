#pragma once
// One font file, shaped with HarfBuzz and rasterized with FreeType into the font's own glyph atlas.
// Bold and italic are drawn from the same outlines when no separate face is given: bold widens the
// outline (and each advance by as much), italic slants it.

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/text/glyph_atlas.h"

namespace Engine {

enum class FontStyle : std::uint8_t { Regular = 0, Bold = 1, Italic = 2, BoldItalic = 3 };

constexpr FontStyle MakeFontStyle(bool bold, bool italic) {
  return static_cast<FontStyle>((bold ? 1 : 0) | (italic ? 2 : 0));
}

// One glyph as shaping placed it, in pixels; cluster is the byte offset in the shaped text it came from.
struct ShapedGlyph {
  std::uint32_t glyph = 0;
  float advance = 0.0f;
  float offsetX = 0.0f;
  float offsetY = 0.0f;  // up
  std::uint32_t cluster = 0;
};

// A rasterized glyph: where it sits in the atlas, and its bitmap's offset from the pen on the baseline
// (left to the right, top upwards). An empty region for a glyph with no ink (a space).
struct GlyphBitmap {
  AtlasRegion region;
  int left = 0;
  int top = 0;
};

// Vertical measures at a pixel size: ascender above the baseline, descender below it (positive), and
// the distance from one baseline to the next.
struct FontMetrics {
  float ascender = 0.0f;
  float descender = 0.0f;
  float lineHeight = 0.0f;
};

class Font {
 public:
  static constexpr int kMinPixelSize = 1;
  static constexpr int kMaxPixelSize = 256;

  // Null, with error set, when bytes are not a font FreeType can read.
  static std::unique_ptr<Font> FromBytes(std::vector<std::uint8_t> bytes, std::string& error);
  ~Font();
  Font(const Font&) = delete;
  Font& operator=(const Font&) = delete;

  // Sizes are rounded to whole pixels and clamped to kMinPixelSize..kMaxPixelSize.
  static int PixelSize(float size);

  FontMetrics Metrics(float size) const;
  // Replaces out with the glyphs of one line of UTF-8 text (invalid bytes become replacement glyphs).
  void Shape(std::string_view text, float size, FontStyle style, std::vector<ShapedGlyph>& out);
  // The glyph's bitmap, rasterized into the atlas on first use.
  const GlyphBitmap& Glyph(std::uint32_t glyph, float size, FontStyle style);
  // 0 when the font has no glyph for it.
  std::uint32_t GlyphIndex(char32_t codepoint) const;

  const GlyphAtlas& Atlas() const { return _atlas; }
  // How many times Shape ran: what a caller caching shaped text can be checked against.
  std::uint64_t ShapeCount() const { return _shapeCount; }

 private:
  struct Impl;
  explicit Font(std::unique_ptr<Impl> impl);

  std::unique_ptr<Impl> _impl;
  GlyphAtlas _atlas;
  std::uint64_t _shapeCount = 0;
};

}  // namespace Engine
