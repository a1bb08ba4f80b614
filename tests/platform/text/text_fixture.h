/*
 * Gives the text tests their input and reduces layouts to numbers they can compare. LayOut parses
 * markup into runs and lays these out with the shipped font, and WidthOf and QuadsPerLine sum up
 * the result. The font is one static object, so tests in the same process share it and its glyph
 * atlas. The build must define GALEWAY_SOURCE_DIR, from which the font's path is made.
 */
#pragma once
// The shipped font, read once per test executable, and small PNG images made in memory.

#include <gtest/gtest.h>
#include <stb_image_write.h>

#include <cstdint>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "platform/text/font.h"
#include "platform/text/rich_text_markup.h"
#include "platform/text/text_layout.h"

namespace TextTests {

inline std::string ShippedFontPath() {
  return std::string(GALEWAY_SOURCE_DIR) + "/assets/fonts/DejaVuSans.ttf";
}

// A file that can't be opened gives an empty vector, not an exception.
inline std::vector<std::uint8_t> ReadBytes(const std::string& path) {
  std::ifstream file(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

inline Engine::Font& ShippedFont() {
  // The lambda runs once, on the first call.
  static std::unique_ptr<Engine::Font> font = [] {
    std::string error;
    auto loaded = Engine::Font::FromBytes(ReadBytes(ShippedFontPath()), error);
    EXPECT_NE(loaded, nullptr) << ShippedFontPath() << ": " << error;
    return loaded;
  }();
  return *font;
}

// An RGBA PNG of one colour.
inline std::vector<std::uint8_t> SolidPng(int width, int height, std::uint32_t rgba = 0xFFFFFFFFu) {
  std::vector<std::uint8_t> pixels;
  // Writes the highest byte first, so 0x11223344 becomes the bytes 11 22 33 44, in the order red,
  // green, blue, alpha.
  for (int i = 0; i < width * height; ++i)
    for (int shift : {24, 16, 8, 0}) pixels.push_back(static_cast<std::uint8_t>(rgba >> shift));
  std::vector<std::uint8_t> png;
  // The callback appends to the vector passed as context. It can't capture, since the library
  // takes a plain function pointer. The last argument is the length of a row in bytes.
  stbi_write_png_to_func(
      [](void* context, void* data, int size) {
        auto* out = static_cast<std::vector<std::uint8_t>*>(context);
        out->insert(out->end(), static_cast<std::uint8_t*>(data), static_cast<std::uint8_t*>(data) + size);
      },
      &png, width, height, 4, pixels.data(), width * 4);
  return png;
}

// Lays markup out with the shipped font at 20 px.
inline Engine::TextLayout LayOut(const std::string& markup, const Engine::TextLayoutSettings& settings,
                                 const Engine::SpriteAtlas* sprites = nullptr) {
  Engine::TextStyle base;
  base.size = 20.0f;
  std::vector<Engine::TextRun> runs;
  Engine::ParseRichText(markup, base, runs);
  Engine::TextLayouter layouter;
  Engine::TextLayout layout;
  layouter.Layout(runs, ShippedFont(), sprites, settings, layout);
  return layout;
}

// The width markup takes on one line.
inline float WidthOf(const std::string& markup) {
  Engine::TextLayoutSettings settings;
  settings.wrap = false;
  settings.width = 100000.0f;
  return LayOut(markup, settings).contentWidth;
}

inline std::vector<int> QuadsPerLine(const Engine::TextLayout& layout) {
  std::vector<int> counts;
  for (const auto& line : layout.lines) counts.push_back(line.quadCount);
  return counts;
}

}  // namespace TextTests
