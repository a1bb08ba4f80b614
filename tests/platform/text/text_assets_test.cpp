// Sprite atlases and fonts loaded through the asset store, and what a damaged file gives.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "asset_folder.h"
#include "platform/sprites/sprite_atlas.h"
#include "platform/text/font_asset.h"
#include "text_fixture.h"

namespace {

using ::testing::HasSubstr;
using TextTests::AssetFolderTest;

// Both arguments are pasted in as they are, without escaping. The sprites argument is the inside
// of the JSON array, so a caller with several sprites joins them with commas, as in kPanel + "," +
// kDot.
std::string AtlasJson(const std::string& image, const std::string& sprites) {
  return R"({ "type": "Engine.SpriteAtlas", "fields": { "image": ")" + image + R"(", "sprites": [)" +
         sprites + "] } }";
}

// A rect is x, y, width and height in pixels. On the 64 x 32 image used below this one runs from
// (16, 8) to (48, 24), which gives the uv corners 16/64 = 0.25, 8/32 = 0.25, 48/64 = 0.75 and
// 24/32 = 0.75.
const std::string kPanel = R"({ "name": "panel", "rect": [16, 8, 32, 16], "border": [4, 5, 6, 7] })";
// Has no border key, so it also shows that a missing border is read as four zeros.
const std::string kDot = R"({ "name": "dot", "rect": [0, 0, 1, 1] })";

using SpriteAtlasTest = AssetFolderTest;

TEST_F(SpriteAtlasTest, LoadsNamedRectanglesAndTheirImage) {
  // The four channels differ, so a wrong channel order would show in the first and last byte of a
  // pixel.
  Write("ui/atlas.png", TextTests::SolidPng(64, 32, 0x11223344u));
  Write("ui/atlas.json", AtlasJson("ui/atlas.png", kPanel + "," + kDot));
  auto* atlas = _store->Load<Engine::SpriteAtlas>("ui/atlas.json");
  ASSERT_NE(atlas, nullptr) << Errors();
  EXPECT_EQ(atlas->Width(), 64);
  EXPECT_EQ(atlas->Height(), 32);
  // Four bytes per pixel. The check is fatal because the next lines index into the buffer.
  ASSERT_EQ(atlas->Pixels().size(), 64u * 32u * 4u);
  EXPECT_EQ(atlas->Pixels()[0], 0x11);
  EXPECT_EQ(atlas->Pixels()[3], 0x44);
  const Engine::Sprite* panel = atlas->Find("panel");
  ASSERT_NE(panel, nullptr);
  EXPECT_EQ(panel->border, Engine::Vector4(4, 5, 6, 7));
  EXPECT_FLOAT_EQ(panel->uv.x, 0.25f);
  EXPECT_FLOAT_EQ(panel->uv.y, 0.25f);
  EXPECT_FLOAT_EQ(panel->uv.z, 0.75f);
  EXPECT_FLOAT_EQ(panel->uv.w, 0.75f);
  ASSERT_NE(atlas->Find("dot"), nullptr);
  EXPECT_EQ(atlas->Find("dot")->border, Engine::Vector4(0, 0, 0, 0));
  EXPECT_EQ(atlas->Find("missing"), nullptr);
}

// One way to damage an atlas. Each of the messageParts must turn up in the logged errors, besides
// the address of the atlas itself.
struct BrokenAtlasCase {
  const char* name;
  std::string json;
  std::string png;  // written to ui/atlas.png unless empty
  std::vector<std::string> messageParts;
};

class BrokenSpriteAtlasTest : public AssetFolderTest,
                              public ::testing::WithParamInterface<BrokenAtlasCase> {};

TEST_P(BrokenSpriteAtlasTest, IsALoadErrorNamingTheFile) {
  const BrokenAtlasCase& c = GetParam();
  if (!c.png.empty()) Write("ui/atlas.png", c.png);
  Write("ui/atlas.json", c.json);
  EXPECT_EQ(_store->Load<Engine::SpriteAtlas>("ui/atlas.json"), nullptr);
  // The failed load must also leave nothing registered under the address, or a later Find would
  // hand out a half-built atlas.
  EXPECT_EQ(_store->Find("ui/atlas.json"), nullptr);
  const std::string errors = Errors();
  EXPECT_THAT(errors, HasSubstr("ui/atlas.json"));
  for (const std::string& part : c.messageParts) EXPECT_THAT(errors, HasSubstr(part));
}

// The cases hold file contents as strings. Building the string from iterators keeps the zero bytes
// inside a PNG, where a C string would stop at the first.
std::string Png() {
  auto bytes = TextTests::SolidPng(64, 32);
  return std::string(bytes.begin(), bytes.end());
}

// Uses kPanel, which must stay defined above: objects in one file are initialised in the order of
// their definitions. The truncated PNG keeps 40 bytes, past the 8-byte signature and the 25-byte
// header chunk, so the cut falls in the chunk after them. The outside sprite ends at 40 + 32 = 72
// in an image 64 wide, and the wide border needs 5 + 4 = 9 pixels of a sprite 8 wide.
const BrokenAtlasCase kBrokenAtlases[] = {
    {"damaged JSON", R"({ "type": "Engine.SpriteAtlas", "fields": { "image": )", Png(), {}},
    {"missing PNG", AtlasJson("ui/missing.png", kPanel), "", {"ui/missing.png", "no file"}},
    {"no image named", AtlasJson("", kPanel), Png(), {"image"}},
    {"not a PNG", AtlasJson("ui/atlas.png", kPanel), "GIF89a not really", {"ui/atlas.png", "decoded"}},
    {"truncated PNG", AtlasJson("ui/atlas.png", kPanel), Png().substr(0, 40), {"ui/atlas.png"}},
    {"sprite outside the image",
     AtlasJson("ui/atlas.png", R"({ "name": "panel", "rect": [40, 0, 32, 8] })"),
     Png(),
     {"'panel'", "64 x 32"}},
    {"border wider than the sprite",
     AtlasJson("ui/atlas.png", R"({ "name": "panel", "rect": [0, 0, 8, 8], "border": [5, 0, 4, 0] })"),
     Png(),
     {"'panel' border"}},
    {"sprite without a name", AtlasJson("ui/atlas.png", R"({ "rect": [0, 0, 8, 8] })"), Png(), {"no name"}},
};

INSTANTIATE_TEST_SUITE_P(Cases, BrokenSpriteAtlasTest, ::testing::ValuesIn(kBrokenAtlases),
                         [](const auto& info) {
                           // Test names may hold only letters, digits and underscores, so "not a
                           // PNG" becomes "not_a_PNG". The cast matters because isalnum is
                           // undefined for negative char values.
                           std::string name;
                           for (const char* c = info.param.name; *c; ++c)
                             name += std::isalnum(static_cast<unsigned char>(*c)) ? *c : '_';
                           return name;
                         });

using FontAssetTest = AssetFolderTest;

TEST_F(FontAssetTest, LoadsTheFontFileItNames) {
  // Copied into the test's own folder, because the asset names its font file by an address within
  // the store.
  Write("fonts/sans.ttf", TextTests::ReadBytes(TextTests::ShippedFontPath()));
  Write("fonts/sans.json", R"({ "type": "Engine.FontAsset", "fields": { "file": "fonts/sans.ttf" } })");
  auto* font = _store->Load<Engine::FontAsset>("fonts/sans.json");
  ASSERT_NE(font, nullptr) << Errors();
  ASSERT_NE(font->GetFont(), nullptr);
  // Glyph 0 is the font's "missing glyph", so any other index means that the letter is really
  // there.
  EXPECT_NE(font->GetFont()->GlyphIndex(U'A'), 0u);
}

TEST_F(FontAssetTest, AMissingOrDamagedFontFileIsALoadErrorNamingIt) {
  Write("fonts/broken.ttf", std::string("not a font at all"));
  struct Case {
    std::string file;
    std::string part;
  };
  for (const Case& c : {Case{"fonts/missing.ttf", "no file"}, Case{"fonts/broken.ttf", "not a font"}}) {
    SCOPED_TRACE(c.file);
    // Both rounds share one log. Without clearing it, messages from the first could satisfy the
    // checks of the second.
    _log.Clear();
    // Rewrites the same address in each round, so the second load has to read the file anew and
    // not repeat the earlier failure.
    Write("fonts/sans.json", R"({ "type": "Engine.FontAsset", "fields": { "file": ")" + c.file + R"(" } })");
    EXPECT_EQ(_store->Load<Engine::FontAsset>("fonts/sans.json"), nullptr);
    EXPECT_THAT(Errors(), HasSubstr("fonts/sans.json"));
    EXPECT_THAT(Errors(), HasSubstr(c.file));
    EXPECT_THAT(Errors(), HasSubstr(c.part));
  }
}

}  // namespace

namespace {

TEST(ShippedUiAssets, TheAtlasAndTheFontLoadByAddress) {
  // Declared before the store, so it is destroyed after it.
  Engine::Runtime runtime;
  Engine::AssetStore store(std::string(GALEWAY_SOURCE_DIR) + "/assets");
  auto* font = store.Load<Engine::FontAsset>(Engine::FontAsset::kDefaultAddress);
  ASSERT_NE(font, nullptr);
  // The ellipsis character, which the layout draws when text is cut with TextOverflow::Ellipsis.
  EXPECT_NE(font->GetFont()->GlyphIndex(U'\u2026'), 0u);
  auto* atlas = store.Load<Engine::SpriteAtlas>("ui/ui_atlas.json");
  ASSERT_NE(atlas, nullptr);
  for (const char* name : {"white", "panel", "coin", "crown"}) EXPECT_NE(atlas->Find(name), nullptr) << name;
  const Engine::Sprite* panel = atlas->Find("panel");
  ASSERT_NE(panel, nullptr);
  EXPECT_GT(panel->border.x, 0.0f);
  EXPECT_GT(panel->border.w, 0.0f);
  // Every pixel of the white sprite is opaque white, so tinting it gives exactly the tint.
  const Engine::Sprite* white = atlas->Find("white");
  ASSERT_NE(white, nullptr);
  // The rect holds its width in z and its height in w. Pixel (x, y) starts at byte (y * Width + x)
  // * 4, so in an image 64 wide pixel (1, 2) starts at (2 * 64 + 1) * 4 = 516.
  for (int y = static_cast<int>(white->rect.y); y < static_cast<int>(white->rect.y + white->rect.w); ++y)
    for (int x = static_cast<int>(white->rect.x); x < static_cast<int>(white->rect.x + white->rect.z); ++x)
      for (int channel = 0; channel < 4; ++channel)
        EXPECT_EQ(atlas->Pixels()[(static_cast<std::size_t>(y) * atlas->Width() + x) * 4 + channel], 255);
}

}  // namespace
