// The first four bytes choose the rectangle, size and layout options; the rest is the markup. Every
// quad the layout makes must be finite, ordered and inside the atlas it samples.

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "platform/sprites/sprite_atlas.h"
#include "platform/text/font.h"
#include "platform/text/rich_text_markup.h"
#include "platform/text/text_layout.h"

namespace {

// The font is loaded on the first call and kept for the life of the process, so later inputs skip
// the file read and all of them share one atlas. A load failure aborts at once, since no input
// could be laid out without it.
Engine::Font& ShippedFont() {
  static std::unique_ptr<Engine::Font> font = [] {
    std::ifstream file(std::string(GALEWAY_ASSETS_DIR) + "/fonts/DejaVuSans.ttf", std::ios::binary);
    std::vector<std::uint8_t> bytes{std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
    std::string error;
    auto loaded = Engine::Font::FromBytes(std::move(bytes), error);
    if (!loaded) std::abort();
    return loaded;
  }();
  return *font;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 4) return 0;
  Engine::TextLayoutSettings settings;
  // Width and height each run from 0 to 510 in steps of 2, so empty rectangles are tried too.
  settings.width = static_cast<float>(data[0]) * 2.0f;
  settings.height = static_cast<float>(data[1]) * 2.0f;
  // One byte carries three options: 133 gives horizontal 133 % 3 = 1, vertical 44 % 3 = 2 and,
  // with its top bit set, wrapping.
  settings.horizontal = static_cast<Engine::HorizontalAlignment>(data[2] % 3);
  settings.vertical = static_cast<Engine::VerticalAlignment>((data[2] / 3) % 3);
  settings.wrap = (data[2] & 0x80) != 0;
  settings.overflow = static_cast<Engine::TextOverflow>(data[3] % 3);
  // Spacing is 0.5, 1, 1.5 or 2: a byte of 7 gives overflow 1 and spacing 0.5 + 2 * 0.5 = 1.5.
  settings.lineSpacing = 0.5f + static_cast<float>(data[3] / 3 % 4) * 0.5f;
  Engine::TextStyle base;
  base.size = 8.0f + static_cast<float>(data[1] % 40);
  const std::string_view markup(reinterpret_cast<const char*>(data + 4), size - 4);

  // These outlive a single input, so each run after the first works on objects an earlier markup
  // has already used.
  static Engine::RichTextParser parser;
  static Engine::TextLayouter layouter;
  static std::vector<Engine::TextRun> runs;
  static Engine::TextLayout layout;
  parser.Parse(markup, base, runs);
  layouter.Layout(runs, ShippedFont(), nullptr, settings, layout);
  for (const Engine::TextQuad& quad : layout.quads) {
    // Equal edges pass, so a quad of no width or height is accepted.
    if (!std::isfinite(quad.x0) || !std::isfinite(quad.y0) || quad.x0 > quad.x1 || quad.y0 > quad.y1)
      std::abort();
    if (quad.u0 < 0.0f || quad.v0 < 0.0f || quad.u1 > 1.0f || quad.v1 > 1.0f) std::abort();
    if (quad.page < 0 || quad.page >= ShippedFont().Atlas().PageCount()) std::abort();
  }
  return 0;
}
