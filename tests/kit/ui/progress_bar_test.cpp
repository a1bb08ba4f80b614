/*
 * Checks two kinds of progress bar and a slider that sets one from the pointer. A value is clamped
 * to 0 to 1 when it is set, and listeners are told each time. The plain bar resizes its fill
 * rectangle when its element reloads, while the image bar updates its fill amount at once. The
 * slider works out how far the pointer lies along its own span, measured in its parent's space,
 * and leaves the clamping to the bar.
 */
#include "kit/ui/progress/progress_bar.h"

#include <gtest/gtest.h>

#include <limits>

#include "kit/ui/progress/simple_fill_progress_bar.h"
#include "kit/ui/progress/slider_ui_element_extension.h"
#include "ui_kit_fixture.h"

namespace Tellwick::Kit::Ui {
namespace {

class ProgressBarTest : public UiKitFixture {
 protected:
  // A bar of 400 x 40 pixels with a fill anchored at its lower-left corner.
  ProgressBar* MakeBar(bool horizontal, bool vertical) {
    Ui::UiElement* element = Element("Bar", {100, 100, 400, 40});
    auto* fillObject = Engine::SceneObject::Create("Fill", element->GetTransform());
    fill = fillObject->AddComponent<Engine::RectTransform>();
    fill->SetAnchors({0, 0}, {0, 0});
    fill->SetPivot({0, 0});
    fill->SetSizeDelta({10, 10});
    auto* bar = element->GetSceneObject()->AddComponent<ProgressBar>();
    bar->fill = fill;
    bar->horizontal = horizontal;
    bar->vertical = vertical;
    // Runs once the fields are set. The listener is added after it, so notices counts just what
    // the test itself sets off.
    bar->Initialize(true);
    bar->onChanged.Add([this](ProgressBarBase*) { ++notices; });
    return bar;
  }
  Engine::RectTransform* fill = nullptr;
  int notices = 0;
};

// A value handed to a bar and the value it must hold afterwards. NaN has to end as 0, which plain
// comparisons do not ensure because each comparison with NaN is false.
struct ClampCase {
  float given;
  float stored;
};

TEST_F(ProgressBarTest, ValuesAreClampedToTheUnitRangeAndAlwaysAnnounced) {
  ProgressBar* bar = MakeBar(true, false);
  const ClampCase cases[] = {{0.3f, 0.3f}, {1.7f, 1.0f}, {-0.2f, 0.0f},
                             {1.0f, 1.0f}, {0.0f, 0.0f}, {std::numeric_limits<float>::quiet_NaN(), 0.0f}};
  for (const ClampCase& c : cases) {
    SCOPED_TRACE(c.given);
    const int before = notices;
    bar->SetProgress(c.given);
    EXPECT_FLOAT_EQ(bar->Progress(), c.stored);
    bar->Progress(c.given);
    EXPECT_FLOAT_EQ(bar->Progress(), c.stored);
    // The second setter stores the value already there, and listeners are still told: a notice
    // does not mean a change.
    EXPECT_EQ(notices, before + 2);
  }
}

TEST_F(ProgressBarTest, AnimatedSetAssignsInItsFirstStep) {
  ProgressBar* bar = MakeBar(true, false);
  // Asks for the animated way. No frame is run, so the value must be in place when the call
  // returns.
  bar->SetProgress(0.4f, true);
  EXPECT_FLOAT_EQ(bar->Progress(), 0.4f);
  EXPECT_EQ(notices, 1);
}

struct FillCase {
  const char* name;
  bool horizontal;
  bool vertical;
  float value;
  Engine::Vector2 size;
};

// Size is value times bar size on a chosen axis: 0.25 * 400 = 100 across, 0.5 * 40 = 20 up. The
// other axis keeps its 10, and 1.7 is clamped first, which gives the full 400 x 40.
TEST_F(ProgressBarTest, TheFillFollowsTheValueOnReloadOnTheChosenAxes) {
  const FillCase cases[] = {
      {"horizontal", true, false, 0.25f, {100, 10}},
      {"vertical", false, true, 0.5f, {10, 20}},
      {"both", true, true, 0.75f, {300, 30}},
      {"beyond full", true, true, 1.7f, {400, 40}},
  };
  for (const FillCase& c : cases) {
    SCOPED_TRACE(c.name);
    // Also points fill at the new bar's rectangle, so the checks below read this round's bar.
    ProgressBar* bar = MakeBar(c.horizontal, c.vertical);
    bar->SetProgress(c.value);
    EXPECT_FLOAT_EQ(fill->LocalRect().width, 10.0f) << "a plain bar shows its value only on reload";
    bar->UiElement()->Reload();
    EXPECT_NEAR(fill->LocalRect().width, c.size.x, 1e-3f);
    EXPECT_NEAR(fill->LocalRect().height, c.size.y, 1e-3f);
    bar->GetSceneObject()->SetActive(false);
  }
}

TEST_F(ProgressBarTest, EveryReloadAnnouncesTheValueAgain) {
  ProgressBar* bar = MakeBar(true, false);
  // Writing the field goes around the clamp in the setters; the reload brings 3 down to 1.
  bar->progress = 3.0f;  // authored out of range
  bar->UiElement()->Reload();
  bar->UiElement()->Reload();
  EXPECT_EQ(notices, 2);
  EXPECT_FLOAT_EQ(bar->Progress(), 1.0f);
}

TEST_F(ProgressBarTest, SimpleFillShowsTheValueAtOnce) {
  Ui::UiElement* element = Element("Fill bar", {0, 0, 200, 20});
  auto* image = element->GetSceneObject()->GetComponent<Engine::Image>();
  // Differs from every expected value, so a bar that leaves the image alone fails.
  image->SetFillAmount(0.5f);
  auto* bar = element->GetSceneObject()->AddComponent<SimpleFillProgressBar>();
  bar->fill = image;
  const ClampCase cases[] = {{0.3f, 0.3f}, {1.7f, 1.0f}, {-0.2f, 0.0f}};
  for (const ClampCase& c : cases) {
    SCOPED_TRACE(c.given);
    bar->SetProgress(c.given);
    EXPECT_FLOAT_EQ(image->FillAmount(), c.stored);
    EXPECT_FLOAT_EQ(bar->Progress(), c.stored);
  }
}

// A slider over the bar's whole parent: the share of its width the pointer has crossed.
class SliderTest : public UiKitFixture {
 protected:
  SliderTest() {
    track = Area("Track", {100, 100, 400, 40});
    Ui::UiElement* element =
        Element("Slider", {100, 100, 400, 40}, track->GetComponent<Engine::RectTransform>());
    bar = element->GetSceneObject()->AddComponent<SimpleFillProgressBar>();
    bar->fill = element->GetSceneObject()->GetComponent<Engine::Image>();
    slider = element->GetSceneObject()->AddComponent<SliderUiElementExtension>();
    slider->progressBar = bar;
  }
  Engine::SceneObject* track = nullptr;
  SimpleFillProgressBar* bar = nullptr;
  SliderUiElementExtension* slider = nullptr;
};

TEST_F(SliderTest, PressAndDragSetTheBarAlongItsAxis) {
  EXPECT_FLOAT_EQ(slider->min().x, 0.0f);
  EXPECT_FLOAT_EQ(slider->max().x, 400.0f);
  Frame({Touch({200, 120})});
  // The track starts at pixel 100, so the press is 100 of 400 along. The drag to 400 gives 300 /
  // 400 = 0.75, and 700 gives 1.5 before the clamp.
  EXPECT_NEAR(bar->Progress(), 0.25f, 1e-4f);
  Frame({Touch({250, 120})});
  Frame({Touch({400, 120})});
  EXPECT_NEAR(bar->Progress(), 0.75f, 1e-4f);
  Frame({Touch({700, 120})});
  EXPECT_FLOAT_EQ(bar->Progress(), 1.0f) << "a drag past the end is clamped by the bar";
  Frame();
}

TEST_F(SliderTest, AnInsetSliderMeasuresFromItsOwnStart) {
  auto* rect = slider->GetSceneObject()->GetComponent<Engine::RectTransform>();
  rect->SetAnchoredPosition({100, 0});
  rect->SetSizeDelta({200, 40});
  EXPECT_FLOAT_EQ(slider->min().x, 100.0f);
  EXPECT_FLOAT_EQ(slider->max().x, 300.0f);
  Frame({Touch({250, 120})});
  // Pixel 250 is 150 into the track and 50 past the slider's start, so 50 / 200 = 0.25. Pixel 350
  // gives 150 / 200 = 0.75.
  EXPECT_NEAR(bar->Progress(), 0.25f, 1e-4f) << "a press and a drag to one point agree";
  Frame({Touch({300, 120})});
  Frame({Touch({350, 120})});
  EXPECT_NEAR(bar->Progress(), 0.75f, 1e-4f);
  Frame();
}

TEST_F(SliderTest, VerticalUsesTheHeight) {
  slider->vertical = true;
  // Ten pixels above the lower edge of a slider 40 tall: 10 / 40 = 0.25.
  Frame({Touch({200, 110})});
  EXPECT_NEAR(bar->Progress(), 0.25f, 1e-4f);
  Frame();
}

}  // namespace
}  // namespace Tellwick::Kit::Ui
