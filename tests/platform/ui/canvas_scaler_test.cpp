/*
 * Checks the factor a scaler derives from the screen size and how it carries over to the canvas
 * and a child. The table test sets the scaler first and then the screen, and reads the result back
 * through the canvas. The last test asks the scaler directly with ScaleFor.
 */
#include "platform/ui/canvas_scaler.h"

#include <gtest/gtest.h>

#include "ui_fixture.h"

namespace Engine {
namespace {

// For a 1920 x 1080 screen the ratios are 1920/1080 = 16/9 and 1080/1920 = 0.5625. Their product
// is 1, so halfway the factor is 1.
struct ScalerCase {
  Vector2 screen;
  float match;
  float expected;
};

// Reference 1080 x 1920: the factor is the width ratio at match 0, the height ratio at match 1,
// and their geometric mean halfway.
const ScalerCase kScalerCases[] = {
    {{1080, 1920}, 0, 1.0f},         {{1080, 1920}, 1, 1.0f},        {{540, 960}, 0, 0.5f},
    {{540, 960}, 1, 0.5f},           {{720, 1920}, 0, 2.0f / 3.0f},  {{720, 1920}, 1, 1.0f},
    {{1920, 1080}, 0, 16.0f / 9.0f}, {{1920, 1080}, 1, 0.5625f},     {{1920, 1080}, 0.5f, 1.0f},
    {{1440, 2560}, 0, 4.0f / 3.0f},  {{1440, 2560}, 1, 4.0f / 3.0f},
};

class ScalerTableTest : public UiFixture, public ::testing::WithParamInterface<ScalerCase> {};

TEST_P(ScalerTableTest, ScaleFactorAndTheCanvasItGives) {
  const ScalerCase& c = GetParam();
  scaler->uiScaleMode = CanvasScaleMode::ScaleWithScreenSize;
  scaler->referenceResolution = {1080, 1920};
  scaler->matchWidthOrHeight = c.match;
  UiScreen::Get().SetSize(c.screen);

  EXPECT_NEAR(c.expected, canvas->ScaleFactor(), 1e-4f);
  EXPECT_NEAR(1.0f / c.expected, canvas->ScaleFactorInverse(), 1e-4f);
  // The local rect is in reference units. A 720 x 1920 screen at factor 2/3 gives a canvas of 1080
  // x 2880.
  EXPECT_NEAR(c.screen.x / c.expected, canvasRect->LocalRect().width, 1e-2f);
  EXPECT_NEAR(c.screen.y / c.expected, canvasRect->LocalRect().height, 1e-2f);
  ExpectRect({0, 0, c.screen.x, c.screen.y}, canvasRect->WorldRect());

  // A bar pinned to the top at 100 reference units tall is 100 x factor screen pixels tall.
  auto* object = SceneObject::Create("bar", canvasRect->GetTransform());
  auto* bar = object->AddComponent<RectTransform>();
  // The anchors span the top edge and y grows upwards. On a 540 x 960 screen at factor 0.5 the bar
  // is 50 pixels tall and starts at 960 - 50 = 910.
  bar->SetAnchors({0, 1}, {1, 1});
  bar->SetPivot({0.5f, 1});
  bar->SetSizeDelta({0, 100});
  ExpectRect({0, c.screen.y - 100 * c.expected, c.screen.x, 100 * c.expected}, bar->WorldRect(), 1e-2f);
}

INSTANTIATE_TEST_SUITE_P(ScreensAndMatchModes, ScalerTableTest, ::testing::ValuesIn(kScalerCases));

using CanvasScalerTest = UiFixture;

TEST_F(CanvasScalerTest, DegenerateSettingsFallBackToOne) {
  scaler->uiScaleMode = CanvasScaleMode::ScaleWithScreenSize;
  // A zero reference width gives no usable width ratio.
  scaler->referenceResolution = {0, 1920};
  EXPECT_EQ(1.0f, scaler->ScaleFor({1080, 1920}));
  scaler->uiScaleMode = CanvasScaleMode::ConstantPixelSize;
  scaler->scaleFactor = -3.0f;
  EXPECT_EQ(1.0f, scaler->ScaleFor({1080, 1920}));
}

}  // namespace
}  // namespace Engine
