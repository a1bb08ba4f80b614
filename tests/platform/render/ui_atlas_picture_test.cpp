// The UI pass sampling the shipped atlases: a styled label's colour runs land where its layout puts
// them, and an image shows its sprite's own pixels.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "platform/assets/asset_store.h"
#include "platform/sprites/image_sprites.h"
#include "platform/sprites/sprite_atlas.h"
#include "platform/text/rich_text_label.h"
#include "ui_picture_fixture.h"

namespace Engine {
namespace {

class UiAtlasPictureTest : public UiPictureTest {
 protected:
  AssetStore store{std::string(GALEWAY_SOURCE_DIR) + "/assets"};
};

bool Reddish(Color c) { return c.r - c.g > 0.25f && c.r - c.b > 0.25f; }
bool Greyish(Color c) {
  return std::min({c.r, c.g, c.b}) > 0.25f && std::max({c.r, c.g, c.b}) - std::min({c.r, c.g, c.b}) < 0.1f;
}
bool Dark(Color c) { return std::max({c.r, c.g, c.b}) < 0.05f; }

TEST_F(UiAtlasPictureTest, StyledLabelShowsEachColourRunWhereItsLayoutPutsIt) {
  // The label's rectangle is 0..100 across, 30..70 up: its layout's top-left is (0, 70), y down.
  RectTransform* rect = Place("label", {0, 30, 100, 40});
  auto* label = rect->GetSceneObject()->AddComponent<RichTextLabel>();
  label->SetFontSize(28);
  label->SetWrap(false);
  label->SetText("HH<color=#FF0000>HH</color>");
  Draw();
  ASSERT_NE(label->UsedFont(), nullptr);
  const TextLayout& layout = label->Layout();
  ASSERT_EQ(layout.quads.size(), 4u);

  // Pixels inside each glyph's quad take its run's colour (the white run may be grey at the edges);
  // outside every quad nothing is drawn.
  int red = 0, white = 0;
  for (int y = 0; y < kSize; ++y) {
    for (int x = 0; x < kSize; ++x) {
      const float cx = x + 0.5f, cy = 70.0f - (y + 0.5f);
      const TextQuad* under = nullptr;
      for (const TextQuad& q : layout.quads)
        if (cx > q.x0 - 0.5f && cx < q.x1 + 0.5f && cy > q.y0 - 0.5f && cy < q.y1 + 0.5f) under = &q;
      const Color c = At(x, y);
      if (under == nullptr) {
        EXPECT_TRUE(Dark(c)) << x << "," << y;
        continue;
      }
      const bool runIsRed = under->color.g < 0.5f;
      if (runIsRed) {
        EXPECT_FALSE(Greyish(c)) << x << "," << y;
        red += Reddish(c) ? 1 : 0;
      } else {
        EXPECT_FALSE(Reddish(c)) << x << "," << y;
        white += Greyish(c) ? 1 : 0;
      }
    }
  }
  // Two H strokes of about 3 x 20 pixels each per glyph.
  EXPECT_GT(red, 100);
  EXPECT_GT(white, 100);
  EXPECT_GE(renderer->UiStats().uploads, 1);
}

TEST_F(UiAtlasPictureTest, LabelDrawsItsInlineSpriteFromTheSpriteAtlasBesideItsGlyphs) {
  RectTransform* rect = Place("label", {0, 30, 100, 40});
  auto* label = rect->GetSceneObject()->AddComponent<RichTextLabel>();
  label->SetFontSize(32);
  label->SetWrap(false);
  label->SetSpriteAtlas(store.Load<SpriteAtlas>("ui/ui_atlas.json"));
  label->SetText("I<sprite name=coin>");
  Draw();
  const TextLayout& layout = label->Layout();
  ASSERT_EQ(layout.quads.size(), 2u);
  ASSERT_EQ(layout.quads[1].kind, TextQuad::Kind::Sprite);
  // The coin is gold in its middle; sampled as glyph coverage it would come out white or grey.
  const TextQuad& coin = layout.quads[1];
  const int cx = static_cast<int>((coin.x0 + coin.x1) * 0.5f);
  const int cy = static_cast<int>(70.0f - (coin.y0 + coin.y1) * 0.5f);
  const Color middle = At(cx, cy);
  EXPECT_GT(middle.r, 0.6f);
  EXPECT_GT(middle.r - middle.b, 0.3f) << middle.r << " " << middle.g << " " << middle.b;
  // The glyph beside it is white.
  int white = 0;
  const TextQuad& glyph = layout.quads[0];
  for (int x = static_cast<int>(glyph.x0); x < static_cast<int>(glyph.x1); ++x)
    white += Greyish(At(x, static_cast<int>(70.0f - (glyph.y0 + glyph.y1) * 0.5f))) ? 1 : 0;
  EXPECT_GE(white, 2);
  EXPECT_EQ(renderer->UiStats().drawCalls, 3);  // backdrop, glyph page, sprite atlas
}

TEST_F(UiAtlasPictureTest, ImageShowsItsSpritesPixelsFromTheShippedAtlasTheRightWayUp) {
  // One screen pixel per texel, so each pixel centre samples one texel's centre.
  Image* image = Solid("coin", {20, 20, 32, 32}, Color::White);
  ASSERT_TRUE(image->SetSprite("ui/ui_atlas.json", "coin"));
  Draw();
  auto* atlas = store.Load<SpriteAtlas>("ui/ui_atlas.json");
  ASSERT_NE(atlas, nullptr);
  const Sprite* coin = atlas->Find("coin");
  ASSERT_NE(coin, nullptr);
  ASSERT_EQ(coin->Width(), 32);
  ASSERT_EQ(coin->Height(), 32);
  // Each drawn pixel is the atlas's straight-alpha pixel over the black backdrop; the sprite's first
  // row is its top.
  int wrong = 0, opaque = 0;
  for (int j = 0; j < 32; ++j) {
    for (int i = 0; i < 32; ++i) {
      const std::size_t tx = static_cast<std::size_t>(coin->rect.x) + i;
      const std::size_t ty = static_cast<std::size_t>(coin->rect.y) + j;
      const std::uint8_t* p =
          atlas->Pixels().data() + (ty * static_cast<std::size_t>(atlas->Width()) + tx) * 4;
      const float a = p[3] / 255.0f;
      const Color expected{p[0] / 255.0f * a, p[1] / 255.0f * a, p[2] / 255.0f * a, 1.0f};
      opaque += a > 0.5f ? 1 : 0;
      if (Difference(At(20 + i, 20 + 31 - j), expected) > 0.04f) ++wrong;
    }
  }
  EXPECT_EQ(wrong, 0);
  // A sprite of some substance, so a blank picture cannot pass.
  EXPECT_GT(opaque, 100);
}

}  // namespace
}  // namespace Engine
