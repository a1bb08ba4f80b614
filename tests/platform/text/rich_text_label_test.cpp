#include "platform/text/rich_text_label.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

#include "asset_folder.h"
#include "platform/assets/asset_store.h"
#include "platform/core/runtime.h"
#include "platform/core/scene_object.h"
#include "platform/log/log_sinks.h"

namespace {

using Engine::RichTextLabel;

class RichTextLabelTest : public ::testing::Test {
 protected:
  void SetUp() override {
    _label = Engine::SceneObject::Create("Label")->AddComponent<RichTextLabel>();
    _label->SetSize({200.0f, 60.0f});
    _label->SetText("Rank <b>1</b> of <color=#FFCC00>8</color>");
    _runtime.RunFrame(kFrame);
    ASSERT_NE(_label->UsedFont(), nullptr);
  }
  std::uint64_t Shapes() { return _label->UsedFont()->ShapeCount(); }

  static constexpr float kFrame = 1.0f / 60.0f;
  Engine::Runtime _runtime;
  Engine::AssetStore _store{std::string(GALEWAY_SOURCE_DIR) + "/assets"};
  RichTextLabel* _label = nullptr;
};

TEST_F(RichTextLabelTest, UnchangedLabelDoesNoShapingWork) {
  ASSERT_FALSE(_label->Layout().quads.empty());
  const auto shapes = Shapes();
  const auto layouts = _label->LayoutCount();
  _runtime.RunFrames(5, kFrame);
  _label->SetText("Rank <b>1</b> of <color=#FFCC00>8</color>");
  _label->SetSize({200.0f, 60.0f});
  _label->SetFontSize(_label->FontSize());
  _runtime.RunFrames(5, kFrame);
  EXPECT_EQ(Shapes(), shapes);
  EXPECT_EQ(_label->LayoutCount(), layouts);
}

TEST_F(RichTextLabelTest, EachChangeLaysTheTextOutOnceAgain) {
  struct Change {
    const char* what;
    std::function<void(RichTextLabel&)> apply;
  };
  const Change changes[] = {
      {"text", [](RichTextLabel& l) { l.SetText("Rank <b>2</b> of 8"); }},
      {"font size", [](RichTextLabel& l) { l.SetFontSize(48.0f); }},
      {"rectangle",
       [](RichTextLabel& l) {
         l.SetSize({120.0f, 60.0f});
       }},
      {"colour", [](RichTextLabel& l) { l.SetColor(Engine::Color::Red); }},
      {"alignment",
       [](RichTextLabel& l) {
         l.SetAlignment(Engine::HorizontalAlignment::Right, Engine::VerticalAlignment::Bottom);
       }},
      {"overflow", [](RichTextLabel& l) { l.SetOverflow(Engine::TextOverflow::Ellipsis); }},
      {"wrap", [](RichTextLabel& l) { l.SetWrap(false); }},
      {"line spacing", [](RichTextLabel& l) { l.SetLineSpacing(1.5f); }},
  };
  for (const Change& change : changes) {
    SCOPED_TRACE(change.what);
    const auto shapes = Shapes();
    const auto layouts = _label->LayoutCount();
    change.apply(*_label);
    _runtime.RunFrames(3, kFrame);
    EXPECT_GT(Shapes(), shapes);
    EXPECT_EQ(_label->LayoutCount(), layouts + 1);
  }
}

TEST_F(RichTextLabelTest, NewTextShowsInTheQuads) {
  const std::size_t before = _label->Layout().quads.size();
  _label->SetText("Rank <b>12</b> of <color=#FFCC00>8</color>");
  EXPECT_EQ(_label->Layout().quads.size(), before + 1);
  _label->SetText("");
  EXPECT_TRUE(_label->Layout().quads.empty());
}

using RichTextLabelWithoutFontTest = TextTests::AssetFolderTest;

TEST_F(RichTextLabelWithoutFontTest, ShowsNothingAndSaysSoOnce) {
  auto* label = Engine::SceneObject::Create("Label")->AddComponent<RichTextLabel>();
  label->SetText("hello");
  _runtime->RunFrames(3, 1.0f / 60.0f);
  EXPECT_TRUE(label->Layout().quads.empty());
  EXPECT_EQ(label->UsedFont(), nullptr);
  const auto errors = _log.Messages(Engine::LogLevel::Error);
  EXPECT_EQ(std::count_if(errors.begin(), errors.end(),
                          [](const std::string& m) {
                            return m.find("Label 'Label' has no font") != std::string::npos;
                          }),
            1);
  EXPECT_THAT(Errors(), ::testing::HasSubstr(Engine::FontAsset::kDefaultAddress));
}

}  // namespace
