/*
 * Checks the preview component that fills a progress bar over time and starts a reward view from a
 * button. The fixture builds a bar and hands it to the preview, and simulated frames of a sixtieth
 * of a second then move the value. The bar test collects values from the bar's change callback and
 * compares the fill's width. The button test connects view and button while the preview is
 * inactive, then switches the preview off and on to see when a click takes effect.
 */
#include "kit/ui/ui_elements_preview.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <vector>

#include "platform/core/time.h"
#include "ui_kit_fixture.h"

namespace Tellwick::Kit::Ui {
namespace {

class UiElementsPreviewTest : public UiKitFixture {
 protected:
  // A 400 pixel wide bar whose fill follows its value, and a preview driving it.
  UiElementsPreviewTest() {
    Ui::UiElement* element = Element("Bar", {100, 100, 400, 40});
    auto* fillObject = Engine::SceneObject::Create("Fill", element->GetTransform());
    fill = fillObject->AddComponent<Engine::RectTransform>();
    // With both anchors in one corner, the size delta is the fill's size itself, so the test can
    // read it as a width in pixels.
    fill->SetAnchors({0, 0}, {0, 0});
    fill->SetPivot({0, 0});
    bar = element->GetSceneObject()->AddComponent<ProgressBar>();
    bar->fill = fill;
    // The object is already active when the bar is added, so the fill arrives after that and the
    // bar is initialized again by hand.
    bar->Initialize(true);
    preview = Engine::SceneObject::Create("Preview")->AddComponent<UiElementsPreview>();
    preview->progressBar = bar;
  }

  Engine::RectTransform* fill = nullptr;
  ProgressBar* bar = nullptr;
  UiElementsPreview* preview = nullptr;
};

TEST_F(UiElementsPreviewTest, TheBarFillsInTwoSecondsThenStartsOver) {
  // The values the bar heard from the preview (its own reloads re-announce the same value).
  std::vector<float> heard;
  bar->onChanged.Add([&](ProgressBarBase* source) {
    if (heard.empty() || heard.back() != source->Progress()) heard.push_back(source->Progress());
  });
  for (int frame = 1; frame <= 60; ++frame) Frame();
  // Sixty frames make one second, half of the two-second run.
  EXPECT_NEAR(0.5f, bar->Progress(), 1e-4f);
  // The tolerance is one frame's growth, 400 / 120 or about 3.3 pixels, because the fill may lag
  // the value by a frame.
  EXPECT_NEAR(200.0f, fill->SizeDelta().x, 400.0f / 120.0f + 1e-3f) << "the fill follows within a frame";

  int wrappedAt = 0;
  for (int frame = 61; frame <= 150 && wrappedAt == 0; ++frame) {
    Frame();
    // The wrap is recognized by an exact 1 followed directly by an exact 0.
    if (heard.size() >= 2 && heard[heard.size() - 2] == 1.0f && heard.back() == 0.0f) wrappedAt = frame;
  }
  // A sixtieth of a second does not add up exactly: the last step may fall just short of 1.
  EXPECT_GE(wrappedAt, 120);
  EXPECT_LE(wrappedAt, 121);
  EXPECT_EQ(0.0f, bar->Progress()) << "the frame that reaches 1 starts over at once";
  // The bound leaves out the closing 1 and 0, since the drop to 0 is not a rise.
  for (std::size_t i = 1; i + 2 < heard.size(); ++i) EXPECT_GT(heard[i], heard[i - 1]) << "rises until 1";
  for (int frame = 0; frame < 30; ++frame) Frame();
  // Thirty more frames are half a second, a quarter of the run counted from the restart.
  EXPECT_NEAR(0.25f, bar->Progress(), 1e-4f);
}

TEST_F(UiElementsPreviewTest, TheButtonStartsTheRewardViewWithItsRewardsWhileThePreviewIsEnabled) {
  std::array<Core::GameItemAsset, 2> items;
  auto* viewObject = Engine::SceneObject::Create("Rewards");
  viewObject->SetActive(false);
  auto* view = viewObject->AddComponent<RewardView>();
  for (auto& item : items) view->rewards.emplace_back(&item);
  viewObject->SetActive(true);

  auto* buttonObject = Area("Start", {600, 100, 100, 50});
  buttonObject->SetActive(false);
  buttonObject->AddComponent<Ui::UiElement>();
  auto* button = buttonObject->AddComponent<Button>();
  buttonObject->SetActive(true);

  auto* previewObject = preview->GetSceneObject();
  // The references change while the preview is inactive, so it finds the button when it is enabled
  // again.
  previewObject->SetActive(false);
  preview->rewardView = view;
  preview->startRewardViewButton = button;
  previewObject->SetActive(true);

  Click({650, 125});
  EXPECT_TRUE(view->Started());
  EXPECT_EQ((std::vector<Core::GameItemAsset*>{&items[0], &items[1]}), view->availableRewards);

  previewObject->SetActive(false);
  // Switching the view off and on clears its started state; otherwise the next click could not
  // show whether the button still works.
  view->SetEnabled(false);
  view->SetEnabled(true);
  ASSERT_FALSE(view->Started());
  Click({650, 125});
  EXPECT_FALSE(view->Started()) << "a disabled preview leaves the button alone";

  // A preview with nothing to drive runs its frames without effect.
  preview->progressBar = nullptr;
  // The button stays connected, so the click below reaches a preview that has no view to start.
  preview->rewardView = nullptr;
  previewObject->SetActive(true);
  Click({650, 125});
  EXPECT_FALSE(view->Started());
}

}  // namespace
}  // namespace Tellwick::Kit::Ui
