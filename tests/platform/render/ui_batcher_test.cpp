// How the UI pass cuts the canvases' quads into draw calls; no GPU needed.

#include "platform/render/ui_batcher.h"

#include <gtest/gtest.h>

#include "platform/core/runtime.h"
#include "platform/core/scene_object.h"
#include "platform/ui/canvas.h"
#include "platform/ui/canvas_group.h"
#include "platform/ui/canvas_scaler.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_mask.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/ui_screen.h"
#include "platform/ui/ui_system.h"

namespace Engine {
namespace {

// A source of two one-texel pages, so that two quads can share a source and still differ by page.
// Both pages hand out the same byte, which is enough here because the tests compare batches and
// vertices, not texels.
class TwoPages final : public UiTextureSource {
 public:
  UiPixelFormat PixelFormat() const override { return UiPixelFormat::Coverage8; }
  int PageCount() const override { return 2; }
  int PageWidth() const override { return 1; }
  int PageHeight() const override { return 1; }
  std::span<const std::uint8_t> PagePixels(int) const override { return {&_pixel, 1}; }
  std::uint64_t PixelVersion() const override { return 0; }

 private:
  std::uint8_t _pixel = 255;
};

// An image that samples one page of a two-page source, as a label's glyphs do.
class PagedImage : public Image {
  ENGINE_OBJECT(PagedImage, "Test.PagedImage", Image)
 public:
  const TwoPages* pages = nullptr;
  int page = 0;
  UiTexture QuadTexture(std::size_t) const override { return {pages, page}; }
};

class UiBatcherTest : public ::testing::Test {
 protected:
  // The members are built before this body runs, so runtime is up before the first object is
  // created. Constant pixel size on a 100 x 100 screen lets the tests compare vertex positions
  // directly with the numbers they pass as place.
  UiBatcherTest() {
    UiScreen::Get().SetSize({100, 100});
    auto* object = SceneObject::Create("Canvas");
    root = object->AddComponent<RectTransform>();
    object->AddComponent<Canvas>();
    object->AddComponent<CanvasScaler>()->uiScaleMode = CanvasScaleMode::ConstantPixelSize;
  }

  // Anchors and pivot sit at the bottom-left, so place reads as corner and size in the parent's
  // units. Calls that leave place out all get the same 10 x 10 square, so their quads overlap and
  // have to keep their order.
  template <class T = Image>
  T* Add(const char* name, RectTransform* parent = nullptr, Rect place = {0, 0, 10, 10}) {
    auto* object = SceneObject::Create(name, (parent != nullptr ? parent : root)->GetTransform());
    auto* rect = object->AddComponent<RectTransform>();
    rect->SetAnchors({0, 0}, {0, 0});
    rect->SetPivot({0, 0});
    rect->SetAnchoredPosition(place.Position());
    rect->SetSizeDelta(place.Size());
    return object->template AddComponent<T>();
  }

  // The frame comes first so that layout has run before the quads are read. The returned reference
  // is always the one batcher, so a reference kept from an earlier call shows the newest build.
  UiBatcher& Built() {
    runtime.RunFrames(1);
    batcher.Build(UiSystem::Get());
    return batcher;
  }

  Runtime runtime;
  RectTransform* root = nullptr;
  UiBatcher batcher;
  TwoPages pages;
};

// All the quads lie on the same square, so none may slip back into an earlier batch past another.
// That leaves only a change of texture, page or clip to end a run.
TEST_F(UiBatcherTest, RunsSplitWhereTexturePageOrClipChangesAndNowhereElse) {
  Add("a");
  Add("b");
  auto* first = Add<PagedImage>("page0");
  first->pages = &pages;
  auto* same = Add<PagedImage>("page0 again");
  same->pages = &pages;
  auto* second = Add<PagedImage>("page1");
  second->pages = &pages;
  second->page = 1;
  Image* masked = Add("mask holder");
  masked->GetSceneObject()->AddComponent<RectMask>();
  Add("inside the mask", masked->GetRectTransform());
  Add("after the mask");

  const UiBatcher& built = Built();
  struct Run {
    const UiTextureSource* source;
    int page;
    bool clipped;
    std::uint32_t quads;
  };
  // The mask clips its own image along with its child; the image after it is not clipped.
  const Run expected[] = {{nullptr, 0, false, 2},
                          {&pages, 0, false, 2},
                          {&pages, 1, false, 1},
                          {nullptr, 0, true, 2},
                          {nullptr, 0, false, 1}};
  ASSERT_EQ(built.Batches().size(), std::size(expected));
  // Runs must follow each other without gaps: they start at quads 0, 2, 4, 5 and 7, and the sum
  // ends at 8, the total.
  std::uint32_t firstQuad = 0;
  for (std::size_t i = 0; i < std::size(expected); ++i) {
    SCOPED_TRACE(i);
    const UiBatch& batch = built.Batches()[i];
    EXPECT_EQ(batch.texture.source, expected[i].source);
    EXPECT_EQ(batch.texture.page, expected[i].page);
    EXPECT_EQ(batch.clip.clipped, expected[i].clipped);
    EXPECT_EQ(batch.quadCount, expected[i].quads);
    EXPECT_EQ(batch.firstQuad, firstQuad);
    firstQuad += batch.quadCount;
  }
  EXPECT_EQ(built.QuadCount(), firstQuad);
}

TEST_F(UiBatcherTest, AQuadJoinsAnEarlierBatchOnlyWhenNothingDrawnInBetweenOverlapsIt) {
  // Two rows, each a panel sampling the atlas with a plain cell on it; the second row either clear
  // of the first row's cell or overlapping it.
  struct Case {
    const char* name;
    float secondRowY;
    std::size_t batches;
  };
  // The first cell spans y 2 to 8. A second panel at 20 misses it and joins the first panel's
  // batch, and its cell joins the first cell's. At 5 it covers y 5 to 15, so it must be drawn
  // after that cell, and its own cell after it: four batches.
  const Case cases[] = {{"rows apart", 20.0f, 2}, {"second panel over the first cell", 5.0f, 4}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto* object = SceneObject::Create(c.name, root->GetTransform());
    RectTransform* rows = object->AddComponent<RectTransform>();
    for (float y : {0.0f, c.secondRowY}) {
      Add<PagedImage>("panel", rows, {0, y, 50, 10})->pages = &pages;
      Add("cell", rows, {5, y + 2, 10, 6});
    }
    const UiBatcher& built = Built();
    ASSERT_EQ(built.Batches().size(), c.batches);
    // Whatever the batches, the quads that overlap keep their order: the first panel, then the first
    // cell, then the second panel (whose bottom-left corner is first in its quad).
    std::vector<float> panelYs;
    for (const UiBatch& batch : built.Batches()) {
      if (batch.texture.source != &pages) continue;
      // Batches count in quads while Vertices() holds four entries a quad, hence the factor of 4.
      for (std::uint32_t q = batch.firstQuad; q < batch.firstQuad + batch.quadCount; ++q)
        panelYs.push_back(built.Vertices()[q * 4].y);
    }
    EXPECT_EQ(panelYs, (std::vector<float>{0.0f, c.secondRowY}));
    if (c.batches == 4) {
      EXPECT_EQ(built.Batches()[1].texture.source, nullptr);
      EXPECT_EQ(built.Batches()[2].texture.source, &pages);
    }
    // Hides this case's rows, or their quads would be counted in the next case's batches.
    object->SetActive(false);
  }
}

TEST_F(UiBatcherTest, GroupAlphaScalesVertexAlphaAndAnInvisibleSubtreeAddsNothing) {
  Image* holder = Add("group");
  holder->SetColor({1, 1, 1, 0.5f});
  auto* group = holder->GetSceneObject()->AddComponent<CanvasGroup>();
  // The group sits on the same object as the holder's image, so it dims that image as well as the
  // child.
  group->alpha = 0.5f;
  Add("child", holder->GetRectTransform())->SetColor({1, 0, 0, 1});

  const UiBatcher& half = Built();
  ASSERT_EQ(half.QuadCount(), 2u);
  // Vertices 0 to 3 belong to the holder and 4 to 7 to its child. The exact alphas are 63.75 and
  // 127.5 of 255, so a tolerance of 1 allows either rounding.
  EXPECT_NEAR(half.Vertices()[0].a, 64, 1);   // 0.5 colour x 0.5 group
  EXPECT_NEAR(half.Vertices()[4].a, 128, 1);  // 1 x 0.5
  EXPECT_EQ(half.Vertices()[4].r, 255);
  EXPECT_EQ(half.Vertices()[4].g, 0);

  // At zero alpha the quads are left out altogether rather than sent as transparent ones.
  group->alpha = 0.0f;
  EXPECT_EQ(Built().QuadCount(), 0u);
  EXPECT_TRUE(batcher.Batches().empty());
}

}  // namespace
}  // namespace Engine
