// The UI pass drawn over the picture, checked by properties with a tolerance: what a sliced image
// keeps, how much of its rectangle a fill bar covers, where a mask cuts, how group alpha blends.

#include <gtest/gtest.h>

#include "platform/ui/canvas_group.h"
#include "platform/ui/rect_mask.h"
#include "ui_picture_fixture.h"

namespace Engine {
namespace {

// 12 x 12 pixels: the 4 x 4 corners red, everything else blue, so stretched corners show as red
// where only blue belongs.
std::unique_ptr<PixelImage> CornerSprite() {
  auto image = std::make_unique<PixelImage>(12, 12);
  for (int y = 0; y < 12; ++y)
    for (int x = 0; x < 12; ++x) {
      const bool corner = (x < 4 || x >= 8) && (y < 4 || y >= 8);
      image->Set(x, y, corner ? Color::Red : Color::Blue);
    }
  return image;
}

ImageSprite SpriteOf(const PixelImage& image, Vector4 border) {
  ImageSprite sprite;
  sprite.atlas = "test";
  sprite.name = "corners";
  sprite.size = {static_cast<float>(image.PageWidth()), static_cast<float>(image.PageHeight())};
  sprite.border = border;
  sprite.texture = &image;
  return sprite;
}

TEST_F(UiPictureTest, SlicedImageKeepsItsCornersAndStretchesItsCentre) {
  const auto texture = CornerSprite();
  struct Case {
    const char* name;
    ImageType type;
    bool cornersStayFourPixels;
  };
  const Case cases[] = {{"sliced", ImageType::Sliced, true}, {"simple", ImageType::Simple, false}};
  Image* image = Solid("panel", {10, 20, 80, 60}, Color::White);
  image->SetSprite(SpriteOf(*texture, {4, 4, 4, 4}));
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    image->SetType(c.type);
    Draw();
    // Every corner of the rectangle shows red; just inside each, away from the edges' middles.
    const int corners[4][2] = {{11, 21}, {88, 21}, {11, 78}, {88, 78}};
    for (const auto& p : corners) EXPECT_TRUE(Looks(p[0], p[1], Color::Red)) << p[0] << "," << p[1];
    // Along the edges, 20 (across) and 14 (up) pixels in from a corner: past a 4-pixel corner and
    // its filtered seam, but inside a stretched corner (80 / 3 wide, 60 / 3 tall).
    const int pastCorner[4][2] = {{30, 21}, {69, 21}, {11, 34}, {88, 65}};
    for (const auto& p : pastCorner) {
      EXPECT_EQ(Looks(p[0], p[1], Color::Blue), c.cornersStayFourPixels) << p[0] << "," << p[1];
      EXPECT_EQ(Looks(p[0], p[1], Color::Red), !c.cornersStayFourPixels) << p[0] << "," << p[1];
    }
    EXPECT_TRUE(Looks(50, 50, Color::Blue));
    // Nothing spills outside the rectangle.
    EXPECT_TRUE(Looks(9, 50, Color::Black));
    EXPECT_TRUE(Looks(90, 50, Color::Black));
    EXPECT_TRUE(Looks(50, 19, Color::Black));
    EXPECT_TRUE(Looks(50, 80, Color::Black));
  }
}

TEST_F(UiPictureTest, FillBarCoversItsAmountOfTheRectangleFromItsOrigin) {
  struct Case {
    float amount;
    int origin;  // 0 left, 1 right
  };
  const Case cases[] = {{0.3f, 0}, {0.3f, 1}, {0.75f, 0}, {0.0f, 0}, {1.0f, 1}};
  Image* bar = Solid("bar", {10, 40, 80, 20}, Color::White);
  bar->SetType(ImageType::Filled);
  bar->SetFillMethod(FillMethod::Horizontal);
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "amount " << c.amount << " origin " << c.origin);
    bar->SetFillAmount(c.amount);
    bar->SetFillOrigin(c.origin);
    Draw();
    const int expected = static_cast<int>(std::lround(80 * c.amount));
    for (int y : {41, 50, 58}) EXPECT_NEAR(CountInRow(y, 0, kSize, Color::White), expected, 1);
    if (expected > 2) {
      const int inside = c.origin == 0 ? 11 : 88;
      EXPECT_TRUE(Looks(inside, 50, Color::White));
    }
    if (expected < 78) {
      const int beyond = c.origin == 0 ? 88 : 11;
      EXPECT_TRUE(Looks(beyond, 50, Color::Black));
    }
  }
}

TEST_F(UiPictureTest, MaskClipsItsChildrenToItsRectangleOnly) {
  // The mask covers 30..70 on both axes; its child reaches 10..90, and a sibling drawn after the
  // mask is not clipped.
  RectTransform* viewport = Place("viewport", {30, 30, 40, 40});
  viewport->GetSceneObject()->AddComponent<RectMask>();
  Solid("content", {-20, -20, 80, 80}, Color::Green, viewport);
  Solid("after", {80, 80, 15, 15}, Color::Red);
  Draw();
  EXPECT_EQ(CountInRow(50, 0, kSize, Color::Green), 40);
  EXPECT_EQ(CountInRow(35, 0, 30, Color::Green), 0);
  EXPECT_TRUE(Looks(31, 31, Color::Green));
  EXPECT_TRUE(Looks(68, 68, Color::Green));
  EXPECT_TRUE(Looks(50, 20, Color::Black));
  EXPECT_TRUE(Looks(50, 80, Color::Black));
  EXPECT_TRUE(Looks(85, 85, Color::Red));
}

TEST_F(UiPictureTest, MaskScissorFollowsTheScreenStretchedOntoTheTarget) {
  // Canvases laid out for a screen twice the picture's size: a mask of 60..140 lands on 30..70.
  UiScreen::Get().SetSize({2 * kSize, 2 * kSize});
  RectTransform* viewport = Place("viewport", {60, 60, 80, 80});
  viewport->GetSceneObject()->AddComponent<RectMask>();
  Solid("content", {-60, -60, 200, 200}, Color::Green, viewport);
  Draw();
  EXPECT_NEAR(CountInRow(50, 0, kSize, Color::Green), 40, 1);
  EXPECT_NEAR(CountInRow(20, 0, kSize, Color::Green), 0, 0);
}

TEST_F(UiPictureTest, GroupAlphaBlendsTheSubtreeOverWhatIsBelow) {
  struct Case {
    float outer;
    float inner;
    bool innerIgnoresParent;
    float expectedShare;  // of white over the black backdrop
  };
  const Case cases[] = {{1.0f, 1.0f, false, 1.0f},
                        {0.5f, 1.0f, false, 0.5f},
                        {0.5f, 0.5f, false, 0.25f},
                        {0.5f, 0.8f, true, 0.8f},
                        {0.0f, 1.0f, false, 0.0f}};
  RectTransform* outer = Place("outer", {20, 20, 60, 60});
  auto* outerGroup = outer->GetSceneObject()->AddComponent<CanvasGroup>();
  RectTransform* inner = Place("inner", {0, 0, 60, 60}, outer);
  auto* innerGroup = inner->GetSceneObject()->AddComponent<CanvasGroup>();
  Image* image = inner->GetSceneObject()->AddComponent<Image>();
  image->SetColor({1, 1, 1, 1});
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.outer << " x " << c.inner
                                    << (c.innerIgnoresParent ? " ignoring" : ""));
    outerGroup->alpha = c.outer;
    innerGroup->alpha = c.inner;
    innerGroup->ignoreParentGroups = c.innerIgnoresParent;
    Draw();
    const Color e{c.expectedShare, c.expectedShare, c.expectedShare, 1.0f};
    EXPECT_LT(Difference(At(50, 50), e), 0.04f) << At(50, 50).r;
  }
  // A colour's own alpha multiplies with the groups'.
  outerGroup->alpha = 0.5f;
  innerGroup->alpha = 1.0f;
  innerGroup->ignoreParentGroups = false;
  image->SetColor({1, 0, 0, 0.5f});
  Draw();
  EXPECT_LT(Difference(At(50, 50), {0.25f, 0, 0, 1}), 0.04f);
}

TEST_F(UiPictureTest, LaterGraphicsDrawOverEarlierOnesWhateverTheirTexture) {
  // Same texture, other texture, same again: order must survive batching.
  const auto texture = CornerSprite();
  Solid("bottom", {10, 10, 50, 50}, Color::Green);
  Image* middle = Solid("middle", {30, 30, 50, 50}, Color::White);
  middle->SetSprite(SpriteOf(*texture, {}));
  middle->SetType(ImageType::Simple);
  Solid("top", {50, 50, 40, 40}, Color::Yellow);
  Draw();
  EXPECT_TRUE(Looks(20, 20, Color::Green));
  EXPECT_TRUE(Looks(55, 40, Color::Blue));    // middle's centre column is blue, over green
  EXPECT_TRUE(Looks(60, 60, Color::Yellow));  // over the middle
  EXPECT_EQ(renderer->UiStats().drawCalls, 3);
}

TEST_F(UiPictureTest, ChangedPixelsAreUploadedAgainAndOnlyThen) {
  PixelImage texture(1, 1);
  texture.Set(0, 0, Color::Red);
  Image* image = Solid("swatch", {40, 40, 20, 20}, Color::White);
  ImageSprite sprite = SpriteOf(texture, {});
  image->SetSprite(sprite);
  Draw();
  EXPECT_TRUE(Looks(50, 50, Color::Red));
  EXPECT_EQ(renderer->UiStats().uploads, 1);
  Draw();
  EXPECT_EQ(renderer->UiStats().uploads, 0);
  texture.Set(0, 0, Color::Green);
  Draw();
  EXPECT_TRUE(Looks(50, 50, Color::Green));
  EXPECT_EQ(renderer->UiStats().uploads, 1);
}

}  // namespace
}  // namespace Engine
