/*
 * Tests the small animation features that react to an element being clicked, hovered or pressed.
 * Most tests use Featured, which puts the feature on a child and the UiElement on its parent, so
 * touches on the parent must reach the child. The curves come from one asset in the fixture, while
 * the running time belongs to the feature. Tests step a known number of frames and compare the
 * child's scale or position with the curve at that time.
 */
#include "kit/ui/ui_element_feature.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "platform/core/transform.h"
#include "ui_fixture.h"

namespace Tellwick::Kit::Ui {
namespace {

class UiElementFeatureTest : public UiFixture {
 protected:
  UiElementFeatureTest() {
    // Scale 1 -> 2 over 2.5 s; the position follows x = 10 t and lasts longer without counting.
    asset.scaleCurveX = Engine::KeyframedCurve::Linear(0, 1, 2.5f, 2);
    asset.scaleCurveY = Engine::KeyframedCurve::Linear(0, 1, 2.5f, 2);
    // Four times longer than the scale curves. At 2.5 s it gives x = 25, the value a finished
    // click animation is expected to leave.
    asset.moveCurveX = Engine::KeyframedCurve::Linear(0, 0, 10, 100);
  }
  // An element at x with a child that carries the feature.
  template <class Feature>
  Feature* Featured(float x) {
    Engine::SceneObject* object = Area("element", {x, 100, 100, 100});
    // Replaced by each call, so a test with two elements has to save the first pointer.
    element = object->AddComponent<UiElement>();
    auto* child = Engine::SceneObject::Create("art", object->GetTransform());
    auto* feature = child->AddComponent<Feature>();
    // Set before activation, so the feature has its curves when it starts up.
    feature->featureAsset = &asset;
    object->SetActive(true);
    return feature;
  }
  static float ScaleX(const UiElementFeature* feature) { return feature->GetTransform()->GetLocalScale().x; }
  // Press and release are two separate frames in the middle of the 100 by 100 element, so a click
  // costs two frames in the timings below.
  void Click(float x) {
    Frame({Touch(0, {x + 50, 150})});
    Frame({Touch(0, {x + 50, 150}, false)});
  }

  UiElementFeatureAsset asset;
  UiElement* element = nullptr;
};

TEST_F(UiElementFeatureTest, TheAnimationLengthIsTheLatestScaleOrRotationKey) {
  EXPECT_FLOAT_EQ(2.5f, asset.GetMaxTime()) << "the 10 s move curve does not count";
  asset.rotateCurveZ = Engine::KeyframedCurve::Linear(0, 0, 4, 90);
  EXPECT_FLOAT_EQ(4.0f, asset.GetMaxTime());
  // An asset without keys has length zero.
  UiElementFeatureAsset empty;
  EXPECT_EQ(0.0f, empty.GetMaxTime());
}

TEST_F(UiElementFeatureTest, AClickPlaysOnlyInTheMatchingLockStateAndStopsAtTheEnd) {
  for (bool whenLocked : {false, true}) {
    auto* feature = Featured<ClickFeature>(100);
    feature->whenLocked = whenLocked;
    Frame();
    EXPECT_EQ(element, feature->_element.Get());
    EXPECT_FALSE(feature->IsEnabled()) << "the start step disables the feature";

    // The opposite of what the feature wants. Running this first shows that a refused click leaves
    // the scale at exactly 1.
    element->Locked(!whenLocked);
    Click(100);
    for (int i = 0; i < 10; ++i) Frame();
    EXPECT_EQ(1.0f, ScaleX(feature)) << "wrong lock state: nothing plays";

    element->Locked(whenLocked);
    Click(100);
    int frames = 0;
    float last = 0.0f;
    // Counts frames until the scale stops changing from one to the next. The limit of 400 keeps a
    // feature that never settles from hanging the test.
    for (; frames < 400 && ScaleX(feature) != last; ++frames) {
      last = ScaleX(feature);
      Frame();
    }
    EXPECT_FLOAT_EQ(2.0f, ScaleX(feature));
    EXPECT_NEAR(150, frames, 2) << "2.5 s at 60 frames a second";
    EXPECT_NEAR(25.0f, feature->GetTransform()->GetLocalPosition().x, 0.01f)
        << "the move curve is sampled at the end time, not played to its own end";
    // The next round builds its element in the same place, so this one must be gone before it is
    // clicked.
    runtime.DestroyImmediate(element->GetSceneObject());
  }
}

TEST_F(UiElementFeatureTest, TwoElementsShareOneAssetAndPlayApart) {
  auto* left = Featured<ClickFeature>(100);
  UiElement* leftElement = element;
  auto* right = Featured<ClickFeature>(400);
  Frame();
  Click(100);
  for (int i = 0; i < 60; ++i) Frame();
  Click(400);
  for (int i = 0; i < 30; ++i) Frame();
  // The left one has run for 60 + 2 + 30 = 92 frames, the 2 being the right one's click: 1.61
  // against 1.2. The tolerance of 0.02 is worth three frames.
  EXPECT_NEAR(1.0f + 92.0f / 60.0f / 2.5f, ScaleX(left), 0.02f);
  EXPECT_NEAR(1.0f + 30.0f / 60.0f / 2.5f, ScaleX(right), 0.02f);
  EXPECT_NE(leftElement, element);
}

TEST_F(UiElementFeatureTest, HoverPlaysForwardWhileOverAndBackAfter) {
  auto* feature = Featured<PointerIsOverFeature>(100);
  Frame();
  EXPECT_TRUE(feature->IsEnabled());
  EXPECT_FLOAT_EQ(2.5f, feature->maxT);
  // The last argument means the finger is not down, so this is a hover and not a press.
  for (int i = 0; i < 60; ++i) Frame({Touch(0, {150, 150}, false)});
  EXPECT_NEAR(1.0f, feature->t, 2 * kFrame);
  // 260 frames in all would be 4.3 s, well past the length of 2.5 s.
  for (int i = 0; i < 200; ++i) Frame({Touch(0, {150, 150}, false)});
  EXPECT_FLOAT_EQ(2.5f, feature->t) << "clamped at the asset's length";
  EXPECT_FLOAT_EQ(2.0f, ScaleX(feature));
  for (int i = 0; i < 30; ++i) Frame({Touch(0, {600, 150}, false)});
  // 30 frames away take 0.5 s off the clamped 2.5 s. Without the clamp the way back would begin at
  // about 4.3 s.
  EXPECT_NEAR(2.0f, feature->t, 2 * kFrame);
  for (int i = 0; i < 200; ++i) Frame();
  // Compared exactly: the way back has to stop at zero and not run into negative time.
  EXPECT_EQ(0.0f, feature->t);
  EXPECT_FLOAT_EQ(1.0f, ScaleX(feature));
}

TEST_F(UiElementFeatureTest, ScaleFeatureFollowsItsOwnCurvesWhileOver) {
  auto* feature = Featured<ScaleFeature>(100);
  feature->scaleX = Engine::KeyframedCurve::Linear(0, 1, 1, 3);
  feature->scaleY = Engine::KeyframedCurve::Linear(0, 1, 0.5f, 0.5f);
  Frame();
  // The longer of the feature's own curves sets the length, not the 2.5 s of the shared asset.
  EXPECT_FLOAT_EQ(1.0f, feature->maxT);
  for (int i = 0; i < 90; ++i) Frame({Touch(0, {150, 150}, false)});
  EXPECT_FLOAT_EQ(3.0f, feature->GetTransform()->GetLocalScale().x);
  // The y curve ends at 0.5 s and must hold its last value while x runs on to 1 s.
  EXPECT_FLOAT_EQ(0.5f, feature->GetTransform()->GetLocalScale().y);
}

TEST_F(UiElementFeatureTest, ChangeImageOnPressShowsTheTargetSpriteWhilePressed) {
  // Built by hand because this feature sits on the element's own object, next to the image. The
  // normal sprite is set before activation so that the feature can remember it as the default.
  Engine::SceneObject* object = Area("element", {100, 100, 100, 100});
  element = object->AddComponent<UiElement>();
  Engine::ImageSprite normal{"ui", "normal", {10, 10}, {}, {}};
  Engine::ImageSprite pressed{"ui", "pressed", {10, 10}, {}, {}};
  object->GetComponent<Engine::Image>()->SetSprite(normal);
  auto* feature = object->AddComponent<ChangeImageOnPressFeature>();
  feature->targetSprite = pressed;
  object->SetActive(true);
  Frame();
  const Engine::Image* image = object->GetComponent<Engine::Image>();
  EXPECT_EQ(image, feature->image.Get());
  EXPECT_EQ("normal", feature->defaultSprite.name);
  Frame({Touch(0, {150, 150})});
  // A second frame in the same state gives the feature time to follow; the test does not ask for
  // the sprite to change in the very frame of the touch.
  Frame({Touch(0, {150, 150})});
  EXPECT_EQ("pressed", image->Sprite().name);
  // The finger is still down here, just no longer over the element.
  Frame({Touch(0, {400, 150})});
  Frame({Touch(0, {400, 150})});
  EXPECT_EQ("normal", image->Sprite().name) << "sliding off ends the press";
  Frame({Touch(0, {150, 150})});
  // Lifting the finger over the element must bring the normal sprite back as well.
  Frame({Touch(0, {150, 150}, false)});
  Frame();
  EXPECT_EQ("normal", image->Sprite().name);
}

}  // namespace
}  // namespace Tellwick::Kit::Ui
