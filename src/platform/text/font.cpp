/*
 * Turns font bytes into metrics, shaped glyph runs and atlas bitmaps. Construction goes through
 * FromBytes, which opens the FreeType face and builds a HarfBuzz font on top of it. Shape and
 * Glyph share that one face and each sets its pixel size before use, so neither can rely on the
 * size the other left. Glyph results are cached by glyph, pixel size and style, and their pixels
 * are written to the atlas once.
 */
#include "platform/text/font.h"

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_OUTLINE_H
#include <hb-ft.h>
#include <hb.h>

#include <algorithm>
#include <cmath>
#include <unordered_map>

namespace Engine {

namespace {

// The slant of a synthesized italic, as a 16.16 shear: about 12 degrees.
constexpr FT_Fixed kObliqueShear = 0x0366A;

// Packs the glyph into bits 0-31, the pixel size from bit 32 and the style from bit 48. Sizes stop
// at 256, so they stay clear of the style bits. Glyph 5 at 16 pixels in bold gives
// 0x0001001000000005.
std::uint64_t GlyphKey(std::uint32_t glyph, int pixelSize, FontStyle style) {
  return static_cast<std::uint64_t>(glyph) | (static_cast<std::uint64_t>(pixelSize) << 32) |
         (static_cast<std::uint64_t>(style) << 48);
}

bool IsBold(FontStyle style) { return (static_cast<int>(style) & 1) != 0; }
bool IsItalic(FontStyle style) { return (static_cast<int>(style) & 2) != 0; }

}  // namespace

struct Font::Impl {
  std::vector<std::uint8_t> bytes;  // FreeType reads the face from this memory for its whole life
  FT_Library library = nullptr;
  FT_Face face = nullptr;
  hb_font_t* shaper = nullptr;
  hb_buffer_t* buffer = nullptr;
  std::unordered_map<std::uint64_t, GlyphBitmap> glyphs;
  std::vector<std::uint8_t> scratch;

  // Releases in reverse order of creation: the shaper holds its own reference to the face, and the
  // face belongs to the library. The null checks let a half-built Impl go the same way. bytes is
  // destroyed after this body, so the face never outlives its memory.
  ~Impl() {
    if (buffer) hb_buffer_destroy(buffer);
    if (shaper) hb_font_destroy(shaper);
    if (face) FT_Done_Face(face);
    if (library) FT_Done_FreeType(library);
  }

  // How far bold widens an outline, in 26.6 pixels: the amount FreeType's own emboldening uses.
  static FT_Pos BoldStrength(int pixelSize) { return std::max<FT_Pos>(pixelSize * 64 / 24, 32); }
};

Font::Font(std::unique_ptr<Impl> impl) : _impl(std::move(impl)) {}
Font::~Font() = default;

std::unique_ptr<Font> Font::FromBytes(std::vector<std::uint8_t> bytes, std::string& error) {
  auto impl = std::make_unique<Impl>();
  impl->bytes = std::move(bytes);
  if (FT_Init_FreeType(&impl->library) != 0) {
    error = "the font library could not start";
    return nullptr;
  }
  // Empty input is turned away before FreeType sees its pointer. Index 0 opens the first face when
  // the file is a collection.
  if (impl->bytes.empty() ||
      FT_New_Memory_Face(impl->library, impl->bytes.data(), static_cast<FT_Long>(impl->bytes.size()), 0,
                         &impl->face) != 0) {
    // Keeps the destructor from releasing a face that was not opened.
    impl->face = nullptr;
    error = "it is not a font file";
    return nullptr;
  }
  if (!FT_IS_SCALABLE(impl->face)) {
    error = "it is not a scalable font";
    return nullptr;
  }
  impl->shaper = hb_ft_font_create_referenced(impl->face);
  impl->buffer = hb_buffer_create();
  if (!hb_buffer_allocation_successful(impl->buffer)) {
    error = "the shaping buffer could not be made";
    return nullptr;
  }
  return std::unique_ptr<Font>(new Font(std::move(impl)));
}

int Font::PixelSize(float size) {
  // NaN is the one value unequal to itself; it must not reach lround, whose result for it is
  // unspecified.
  if (!(size == size)) return kMinPixelSize;
  // The inner clamp bounds infinities and huge values before the conversion to int. 12.5 becomes
  // 13, 0 becomes 1 and 5000 becomes 256.
  return std::clamp(static_cast<int>(std::lround(std::clamp(size, 0.0f, 4096.0f))), kMinPixelSize,
                    kMaxPixelSize);
}

// Scales the face's design units directly, so it neither reads nor disturbs the size currently set
// on the face. With 2048 units per em, an ascender of 1900 at 16 pixels is 1900 * 16 / 2048 =
// 14.84.
FontMetrics Font::Metrics(float size) const {
  const FT_Face face = _impl->face;
  const float scale = static_cast<float>(PixelSize(size)) / static_cast<float>(face->units_per_EM);
  FontMetrics metrics;
  metrics.ascender = static_cast<float>(face->ascender) * scale;
  // FreeType gives the descender as negative below the baseline; the sign is flipped here.
  metrics.descender = -static_cast<float>(face->descender) * scale;
  metrics.lineHeight = static_cast<float>(face->height) * scale;
  return metrics;
}

void Font::Shape(std::string_view text, float size, FontStyle style, std::vector<ShapedGlyph>& out) {
  ++_shapeCount;
  out.clear();
  const int pixelSize = PixelSize(size);
  FT_Set_Pixel_Sizes(_impl->face, 0, static_cast<FT_UInt>(pixelSize));
  // HarfBuzz keeps its own scale taken from the face, so it must be told after each size change or
  // it would go on using the old one.
  hb_ft_font_changed(_impl->shaper);
  hb_buffer_t* buffer = _impl->buffer;
  hb_buffer_clear_contents(buffer);
  hb_buffer_add_utf8(buffer, text.data(), static_cast<int>(text.size()), 0, static_cast<int>(text.size()));
  // Fills in script, direction and language from the text, since the caller passes none.
  hb_buffer_guess_segment_properties(buffer);
  hb_shape(_impl->shaper, buffer, nullptr, 0);
  unsigned int count = 0;
  const hb_glyph_info_t* infos = hb_buffer_get_glyph_infos(buffer, &count);
  const hb_glyph_position_t* positions = hb_buffer_get_glyph_positions(buffer, &count);
  // At 24 pixels the strength is 24 * 64 / 24 = 64, one whole pixel; from 12 pixels down it stays
  // at 32, half a pixel.
  const float boldExtra = IsBold(style) ? static_cast<float>(Impl::BoldStrength(pixelSize)) / 64.0f : 0.0f;
  out.reserve(count);
  for (unsigned int i = 0; i < count; ++i) {
    ShapedGlyph glyph;
    glyph.glyph = infos[i].codepoint;
    glyph.cluster = infos[i].cluster;
    glyph.advance = static_cast<float>(positions[i].x_advance) / 64.0f;
    // Glyphs with no advance, such as combining marks, stay at zero so that bold does not push the
    // following text along.
    if (glyph.advance > 0.0f) glyph.advance += boldExtra;
    glyph.offsetX = static_cast<float>(positions[i].x_offset) / 64.0f;
    glyph.offsetY = static_cast<float>(positions[i].y_offset) / 64.0f;
    out.push_back(glyph);
  }
}

const GlyphBitmap& Font::Glyph(std::uint32_t glyph, float size, FontStyle style) {
  const int pixelSize = PixelSize(size);
  const std::uint64_t key = GlyphKey(glyph, pixelSize, style);
  if (auto it = _impl->glyphs.find(key); it != _impl->glyphs.end()) return it->second;
  // The entry is added before rendering, so a glyph that fails or has no ink is remembered as
  // empty and not tried again. References to map elements survive rehashing and nothing is erased,
  // so the returned reference lasts as long as the font.
  GlyphBitmap& result = _impl->glyphs[key];
  const FT_Face face = _impl->face;
  FT_Set_Pixel_Sizes(face, 0, static_cast<FT_UInt>(pixelSize));
  if (FT_Load_Glyph(face, glyph, FT_LOAD_NO_BITMAP) != 0 || face->glyph->format != FT_GLYPH_FORMAT_OUTLINE)
    return result;
  FT_Outline* outline = &face->glyph->outline;
  // Uses the same strength that Shape adds to the advance, so the wider outline keeps its spacing.
  if (IsBold(style)) FT_Outline_Embolden(outline, Impl::BoldStrength(pixelSize));
  if (IsItalic(style)) {
    FT_Matrix shear{0x10000, kObliqueShear, 0, 0x10000};
    FT_Outline_Transform(outline, &shear);
  }
  if (FT_Render_Glyph(face->glyph, FT_RENDER_MODE_NORMAL) != 0) return result;
  const FT_Bitmap& bitmap = face->glyph->bitmap;
  const int width = static_cast<int>(bitmap.width);
  const int height = static_cast<int>(bitmap.rows);
  result.left = face->glyph->bitmap_left;
  result.top = face->glyph->bitmap_top;
  // A space renders to zero size, and Allocate refuses a bitmap that does not fit a page with its
  // padding; both end with an empty region.
  if (width == 0 || height == 0 || !_atlas.Allocate(width, height, result.region)) {
    result.region = {};
    return result;
  }
  // Rows are copied top-down whatever way FreeType stored them.
  std::vector<std::uint8_t>& rows = _impl->scratch;
  rows.resize(static_cast<std::size_t>(width) * height);
  for (int row = 0; row < height; ++row) {
    // A negative pitch means the bottom row is stored first: with 3 rows, row 0 is then read from
    // stored row 2.
    const int source = bitmap.pitch >= 0 ? row : height - 1 - row;
    std::copy_n(bitmap.buffer + static_cast<std::ptrdiff_t>(source) * std::abs(bitmap.pitch), width,
                rows.begin() + static_cast<std::ptrdiff_t>(row) * width);
  }
  _atlas.Write(result.region, rows.data(), width);
  return result;
}

std::uint32_t Font::GlyphIndex(char32_t codepoint) const {
  return FT_Get_Char_Index(_impl->face, static_cast<FT_ULong>(codepoint));
}

}  // namespace Engine
