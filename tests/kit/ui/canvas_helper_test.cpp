/*
 * Checks the component that hands UI code its canvas's scale, pixel size and a camera to project
 * with. The fixture's canvas has scale factor 2 on a 1000 x 500 pixel screen, so it measures 500 x
 * 250 canvas units. The helper fills in its values while a frame runs, which is why the tests of
 * scale and position run one before reading anything.
 */
#include "kit/ui/canvas_helper.h"

#include <gtest/gtest.h>

#include "platform/camera/camera.h"
#include "platform/core/transform.h"
#include "platform/ui/canvas_scaler.h"
#include "platform/ui/ui_screen.h"
#include "ui_kit_fixture.h"

namespace Tellwick::Kit::Ui {
namespace {

class CanvasHelperTest : public UiKitFixture {
 protected:
  CanvasHelperTest() : UiKitFixture(2.0f) {
    auto* cameraObject = Engine::SceneObject::Create("Main Camera");
    mainCamera = cameraObject->AddComponent<Engine::Camera>();
    // The helper falls back on the camera with this flag, because the overlay canvas offers none.
    mainCamera->isMain = true;
    helper = canvasObject->AddComponent<CanvasHelper>();
  }
  Engine::Camera* mainCamera = nullptr;
  CanvasHelper* helper = nullptr;
};

TEST_F(CanvasHelperTest, TakesScaleAndCameraBeforeItsFirstFrame) {
  EXPECT_EQ(helper->scaleFactorInv, 0.0f) << "drags read as no movement until the helper has run";
  Frame();
  EXPECT_FLOAT_EQ(helper->scaleFactor, 2.0f);
  EXPECT_FLOAT_EQ(helper->scaleFactorInv, 0.5f);
  EXPECT_FLOAT_EQ(helper->pixelRect.x, 1000.0f);
  EXPECT_FLOAT_EQ(helper->pixelRect.y, 500.0f);
  // Tells whether the canvas has a camera of its own. It stays false when the fallback fills
  // camera, so it is no test for a missing one.
  EXPECT_FALSE(helper->hasCamera);
  EXPECT_EQ(helper->camera.Get(), mainCamera) << "an overlay canvas has no camera, the main one is taken";
}

TEST_F(CanvasHelperTest, TakesTheScaleAgainWhenTheCanvasIsRescaled) {
  Frame();
  // A larger window: the scaler draws the canvas at twice the size.
  Engine::UiScreen::Get().SetSize({2000.0f, 1000.0f});
  canvasObject->GetComponent<Engine::CanvasScaler>()->scaleFactor = 4.0f;
  Frame();
  // With a second frame the check holds whether the helper sees the new scale in the scaler's own
  // frame or one later.
  Frame();
  EXPECT_FLOAT_EQ(helper->scaleFactor, 4.0f);
  EXPECT_FLOAT_EQ(helper->scaleFactorInv, 0.25f);
  // The size stays in screen pixels and is not divided by the scale.
  EXPECT_FLOAT_EQ(helper->pixelRect.x, 2000.0f);
  EXPECT_FLOAT_EQ(helper->pixelRect.y, 1000.0f);
}

TEST_F(CanvasHelperTest, WorldAndViewportPointsComeOutInCanvasUnits) {
  Frame();
  // A point straight ahead of the camera lands in the middle of the screen.
  const Engine::Vector3 ahead = helper->GetViewPosition(Engine::Vector3{0.0f, 0.0f, 10.0f});
  // The middle is pixel (500, 250), times the inverse scale 0.5. The depth of 10 is not scaled.
  EXPECT_NEAR(ahead.x, 250.0f, 1e-3f);
  EXPECT_NEAR(ahead.y, 125.0f, 1e-3f);
  EXPECT_NEAR(ahead.z, 10.0f, 1e-4f);
  // To the right of the view axis goes right on screen.
  EXPECT_GT(helper->GetViewPosition(Engine::Vector3{1.0f, 0.0f, 10.0f}).x, 250.0f);

  const Engine::Vector3 corner = helper->GetViewPositionOfViewport({1.0f, 1.0f});
  EXPECT_FLOAT_EQ(corner.x, 500.0f);
  EXPECT_FLOAT_EQ(corner.y, 250.0f);

  // Moved off the origin, so a result left at zero cannot pass.
  mainCamera->GetTransform()->SetPosition({3.0f, 4.0f, 5.0f});
  const Engine::Vector3 world = helper->GetWorldPosition({0.25f, 0.75f});
  EXPECT_NEAR(world.x, 3.0f, 1e-5f) << "a viewport point at distance 0 is the camera's own position";
  EXPECT_NEAR(world.y, 4.0f, 1e-5f);
  EXPECT_NEAR(world.z, 5.0f, 1e-5f);
}

TEST_F(CanvasHelperTest, RelativePositionIsAFractionOfTheCanvasAndZeroStaysZero) {
  Frame();
  auto* atOrigin = Area("origin", {0, 100, 10, 10})->GetComponent<Engine::RectTransform>();
  auto* quarter = Area("quarter", {250, 250, 10, 10})->GetComponent<Engine::RectTransform>();
  const Engine::Vector2 origin = helper->GetRelativePosition(*atOrigin);
  EXPECT_EQ(origin.x, 0.0f);
  // Area takes pixels: 100 of 500 gives 0.2, and below 250 of 1000 gives 0.25.
  EXPECT_FLOAT_EQ(origin.y, 0.2f);
  const Engine::Vector2 q = helper->GetRelativePosition(*quarter);
  EXPECT_FLOAT_EQ(q.x, 0.25f);
  EXPECT_FLOAT_EQ(q.y, 0.5f);
}

TEST_F(CanvasHelperTest, OfFindsOrAddsTheHelperOfTheEnclosingCanvas) {
  auto* child = Area("child", {0, 0, 10, 10});
  EXPECT_EQ(CanvasHelper::Of(*child), helper);
  auto* loose = Engine::SceneObject::Create("loose");
  EXPECT_EQ(CanvasHelper::Of(*loose), nullptr);
  auto* other = Engine::SceneObject::Create("Other canvas");
  other->AddComponent<Engine::RectTransform>();
  other->AddComponent<Engine::Canvas>();
  // A lookup can change the scene: a canvas without a helper gets one here.
  CanvasHelper* added = CanvasHelper::Of(*other);
  ASSERT_NE(added, nullptr);
  EXPECT_EQ(other->GetComponent<CanvasHelper>(), added);
}

}  // namespace
}  // namespace Tellwick::Kit::Ui
