/*
 * Checks when a RichTextLabel lays its text out and what comes of it. Setters and rectangle or
 * canvas changes make the layout stale; Layout() or Mesh() then brings it up to date, and counters
 * on the label and its font show how much work that took. Most tests share a canvas and the
 * project's real assets, while the last one uses an empty asset folder to see what a label without
 * a font does.
 */
#include "platform/text/rich_text_label.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <string>

#include "asset_folder.h"
#include "platform/assets/asset_store.h"
#include "platform/core/runtime.h"
#include "platform/core/scene_object.h"
#include "platform/log/log_sinks.h"
#include "platform/math/rect.h"
#include "platform/ui/canvas.h"
#include "platform/ui/canvas_scaler.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/ui_screen.h"

namespace {

using Engine::RichTextLabel;
using Engine::Vector2;

// A 400 x 200 screen with a canvas of constant scale and one label 200 x 60 at its centre.
class RichTextLabelTest : public ::testing::Test {
 public:
  void SetUp() override {
    // The screen is reached through a static accessor, so each test sets its size instead of
    // relying on what ran before.
    Engine::UiScreen::Get().SetSize({400.0f, 200.0f});
    auto* root = Engine::SceneObject::Create("Canvas");
    root->AddComponent<Engine::RectTransform>();
    root->AddComponent<Engine::Canvas>();
    _scaler = root->AddComponent<Engine::CanvasScaler>();
    _scaler->uiScaleMode = Engine::CanvasScaleMode::ConstantPixelSize;
    auto* object = Engine::SceneObject::Create("Label", root->GetTransform());
    _rect = object->AddComponent<Engine::RectTransform>();
    _rect->SetSizeDelta({200.0f, 60.0f});
    _label = object->AddComponent<RichTextLabel>();
    _label->SetText("Rank <b>1</b> of <color=#FFCC00>8</color>");
    _runtime.RunFrame(kFrame);
    // Shapes() dereferences the font, so a label without one must stop here; a fatal failure in
    // SetUp keeps the test body from running.
    ASSERT_NE(_label->UsedFont(), nullptr);
  }
  // The count belongs to the font, not the label, so tests compare values taken before and after a
  // step, not absolute numbers.
  std::uint64_t Shapes() { return _label->UsedFont()->ShapeCount(); }

  static constexpr float kFrame = 1.0f / 60.0f;
  Engine::Runtime _runtime;
  // Reads the project's own asset tree, because these tests need a real font and sprite atlas.
  Engine::AssetStore _store{std::string(GALEWAY_SOURCE_DIR) + "/assets"};
  Engine::CanvasScaler* _scaler = nullptr;
  Engine::RectTransform* _rect = nullptr;
  RichTextLabel* _label = nullptr;
};

TEST_F(RichTextLabelTest, UnchangedLabelDoesNoShapingWork) {
  ASSERT_FALSE(_label->Layout().quads.empty());
  const auto shapes = Shapes();
  const auto layouts = _label->LayoutCount();
  _runtime.RunFrames(5, kFrame);
  // Setting what it already has, or moving the rectangle without resizing it, changes nothing to shape.
  _label->SetText("Rank <b>1</b> of <color=#FFCC00>8</color>");
  _label->SetFontSize(_label->FontSize());
  _label->SetColor(_label->GetColor());
  _rect->SetAnchoredPosition({30.0f, -20.0f});
  _runtime.RunFrames(5, kFrame);
  // Mesh positions depend on where the rectangle lies, so the mesh is requested after the move and
  // has to reuse the existing layout.
  _label->Mesh();
  EXPECT_EQ(Shapes(), shapes);
  EXPECT_EQ(_label->LayoutCount(), layouts);
}

// The cases run in sequence on one label and their effects add up, so a new case must set a value
// that differs from what the earlier ones left; otherwise nothing would be laid out again.
TEST_F(RichTextLabelTest, EachChangeLaysTheTextOutOnceAgain) {
  struct Change {
    const char* what;
    // Works only because the fixture's members are public: a TEST_F body belongs to a derived
    // class, which may not reach protected members through a reference to its base.
    std::function<void(RichTextLabelTest&)> apply;
  };
  const Change changes[] = {
      {"text", [](RichTextLabelTest& t) { t._label->SetText("Rank <b>2</b> of 8"); }},
      {"font size", [](RichTextLabelTest& t) { t._label->SetFontSize(48.0f); }},
      {"rectangle size",
       [](RichTextLabelTest& t) {
         t._rect->SetSizeDelta({120.0f, 60.0f});
       }},
      {"canvas scale", [](RichTextLabelTest& t) { t._scaler->scaleFactor = 2.0f; }},
      {"colour", [](RichTextLabelTest& t) { t._label->SetColor(Engine::Color::Red); }},
      {"alignment",
       [](RichTextLabelTest& t) {
         t._label->SetAlignment(Engine::HorizontalAlignment::Right, Engine::VerticalAlignment::Bottom);
       }},
      {"overflow", [](RichTextLabelTest& t) { t._label->SetOverflow(Engine::TextOverflow::Ellipsis); }},
      {"wrap", [](RichTextLabelTest& t) { t._label->SetWrap(false); }},
      {"line spacing", [](RichTextLabelTest& t) { t._label->SetLineSpacing(1.5f); }},
  };
  for (const Change& change : changes) {
    SCOPED_TRACE(change.what);
    const auto shapes = Shapes();
    const auto layouts = _label->LayoutCount();
    change.apply(*this);
    // Three frames and a mesh request give several chances to lay the text out, yet the layout
    // count must rise by exactly one.
    _runtime.RunFrames(3, kFrame);
    _label->Mesh();
    // Applies to colour and alignment too: any of these changes shapes the text again, not just
    // those that alter glyphs.
    EXPECT_GT(Shapes(), shapes);
    EXPECT_EQ(_label->LayoutCount(), layouts + 1);
  }
}

TEST_F(RichTextLabelTest, MeshPlacesTheQuadsInTheRectangleOnTheScreen) {
  _label->SetText("Hg");
  const Engine::Rect world = _rect->WorldRect();
  const Engine::TextLayout& layout = _label->Layout();
  const Engine::UiMesh& mesh = _label->Mesh();
  ASSERT_EQ(mesh.QuadCount(), layout.quads.size());
  ASSERT_EQ(mesh.QuadCount(), 2u);
  for (std::size_t i = 0; i < mesh.QuadCount(); ++i) {
    const Engine::TextQuad& quad = layout.quads[i];
    // Each quad owns four consecutive vertices; the first is its bottom-left corner and the third
    // the opposite one.
    const Engine::UiVertex& bottomLeft = mesh.Vertices()[i * 4];
    const Engine::UiVertex& topRight = mesh.Vertices()[i * 4 + 2];
    // Screen y runs up: the quad's top (smaller layout y) is the larger screen y.
    EXPECT_FLOAT_EQ(bottomLeft.position.x, world.XMin() + quad.x0);
    // Layout y is measured down from the rectangle's top edge. With YMax at 130, a quad from y0 =
    // 10 to y1 = 40 reaches from 120 down to 90 on the screen.
    EXPECT_FLOAT_EQ(topRight.position.y, world.YMax() - quad.y0);
    EXPECT_FLOAT_EQ(bottomLeft.position.y, world.YMax() - quad.y1);
    EXPECT_FLOAT_EQ(bottomLeft.uv.y, quad.v1);
    EXPECT_FLOAT_EQ(topRight.uv.y, quad.v0);
    EXPECT_GE(bottomLeft.position.x, world.XMin());
    EXPECT_LE(topRight.position.y, world.YMax());
  }
}

TEST_F(RichTextLabelTest, TextIsRasterizedAtItsSizeOnTheScreen) {
  _label->SetText("H");
  // Taken by value, because the label's layout is rebuilt at the new scale below.
  const Engine::TextQuad once = _label->Layout().quads.at(0);
  _scaler->scaleFactor = 2.0f;
  // The scale is assigned directly to a field, so a frame is run to let it take effect before the
  // layout is read.
  _runtime.RunFrame(kFrame);
  const Engine::TextQuad twice = _label->Layout().quads.at(0);
  // The two sizes are rasterized separately, so the height need only come within 2 of double: 20
  // may become 38 to 42.
  EXPECT_NEAR(twice.y1 - twice.y0, 2.0f * (once.y1 - once.y0), 2.0f);
  // The layout is in screen pixels but the preferred size is in canvas units: at scale 2, content
  // 40 pixels wide is reported as 20.
  EXPECT_NEAR(_label->Sizes().preferred.x, _label->Layout().contentWidth / 2.0f, 1e-3f);
}

TEST_F(RichTextLabelTest, InlineSpritesComeFromItsAtlas) {
  _label->SetText("x<sprite name=coin>");
  // Without an atlas the sprite tag produces no quad, leaving just the x.
  EXPECT_EQ(_label->Layout().quads.size(), 1u);
  auto* atlas = _store.Load<Engine::SpriteAtlas>("ui/ui_atlas.json");
  ASSERT_NE(atlas, nullptr);
  _label->SetSpriteAtlas(atlas);
  const Engine::TextLayout& layout = _label->Layout();
  ASSERT_EQ(layout.quads.size(), 2u);
  EXPECT_EQ(layout.quads[1].kind, Engine::TextQuad::Kind::Sprite);
  EXPECT_FLOAT_EQ(layout.quads[1].u0, atlas->Find("coin")->uv.x);
  EXPECT_EQ(_label->Mesh().QuadCount(), 2u);
}

TEST_F(RichTextLabelTest, NewTextShowsInTheQuads) {
  const std::size_t before = _label->Layout().quads.size();
  _label->SetText("Rank <b>12</b> of <color=#FFCC00>8</color>");
  // Going from "1" to "12" adds one glyph and so one quad. No frame runs in between, since
  // Layout() applies pending changes itself.
  EXPECT_EQ(_label->Layout().quads.size(), before + 1);
  _label->SetText("");
  EXPECT_TRUE(_label->Layout().quads.empty());
  EXPECT_EQ(_label->Mesh().QuadCount(), 0u);
}

using RichTextLabelWithoutFontTest = TextTests::AssetFolderTest;

// Nothing is written to the temporary folder, so the default font cannot be loaded from it.
TEST_F(RichTextLabelWithoutFontTest, ShowsNothingAndSaysSoOnce) {
  auto* label = Engine::SceneObject::Create("Label")->AddComponent<RichTextLabel>();
  label->SetText("hello");
  _runtime->RunFrames(3, 1.0f / 60.0f);
  EXPECT_TRUE(label->Layout().quads.empty());
  EXPECT_EQ(label->UsedFont(), nullptr);
  const auto errors = _log.Messages(Engine::LogLevel::Error);
  // Three frames plus the Layout() call may log this message once in total; other error lines are
  // not counted.
  EXPECT_EQ(std::count_if(errors.begin(), errors.end(),
                          [](const std::string& m) {
                            return m.find("Label 'Label' has no font") != std::string::npos;
                          }),
            1);
  EXPECT_THAT(Errors(), ::testing::HasSubstr(Engine::FontAsset::kDefaultAddress));
}

}  // namespace
