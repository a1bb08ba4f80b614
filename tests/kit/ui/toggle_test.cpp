/*
 * Tests three kinds of toggle through clicks and through enabling. MakeToggle returns the toggle
 * on an inactive object with a listener attached; the test adds what the kind needs and then
 * activates it, which applies the state and announces it once. From there a click flips the state,
 * and the recorded changes or the shown objects are compared.
 */
#include <gtest/gtest.h>

#include <vector>

#include "kit/ui/toggles/simple_toggle_button.h"
#include "kit/ui/toggles/switch_toggle_button.h"
#include "kit/ui/toggles/toggle_button.h"
#include "ui_kit_fixture.h"

namespace Tellwick::Kit::Ui {
namespace {

class ToggleTest : public UiKitFixture {
 protected:
  template <class T>
  T* MakeToggle(const char* name, Engine::Rect rect, bool on = false) {
    auto* object = Area(name, rect);
    object->SetActive(false);
    object->AddComponent<Ui::UiElement>();
    auto* toggle = object->AddComponent<T>();
    // Written to the field before the listener is added and before activation, so setting the
    // start state leaves no entry in changes.
    toggle->on = on;
    // Records the state the toggle reports during the event, so it must have flipped before it
    // announces the change.
    toggle->onChanged.Add([this](ToggleButton* source) { changes.push_back(source->On()); });
    return toggle;
  }
  std::vector<bool> changes;
};

TEST_F(ToggleTest, EachClickFlipsTheStateAndAnnouncesIt) {
  auto* toggle = MakeToggle<ToggleButton>("Toggle", {0, 0, 100, 100});
  toggle->GetSceneObject()->SetActive(true);
  EXPECT_EQ(changes, std::vector<bool>{false}) << "enabling re-applies the state";
  Click({50, 50});
  Click({50, 50});
  EXPECT_FALSE(toggle->On());
  EXPECT_EQ(changes, (std::vector<bool>{false, true, false}));
}

TEST_F(ToggleTest, SimpleToggleShowsOneOfItsTwoObjects) {
  // Starts switched on, so the click exercises the way from on to off.
  auto* toggle = MakeToggle<SimpleToggleButton>("Simple", {0, 0, 100, 100}, true);
  auto* onObject = Engine::SceneObject::Create("On");
  auto* offObject = Engine::SceneObject::Create("Off");
  toggle->objectOn = onObject;
  toggle->objectOff = offObject;
  toggle->GetSceneObject()->SetActive(true);
  EXPECT_TRUE(onObject->IsActiveSelf());
  EXPECT_FALSE(offObject->IsActiveSelf());
  Click({50, 50});
  EXPECT_FALSE(onObject->IsActiveSelf());
  EXPECT_TRUE(offObject->IsActiveSelf());
}

TEST_F(ToggleTest, SwitchSnapsAtEnableAndSlidesOnClick) {
  auto* toggle = MakeToggle<SwitchToggleButton>("Switch", {0, 0, 100, 50});
  auto* under = toggle->GetSceneObject()->GetComponent<Engine::RectTransform>();
  // Handle and end positions share one parent, so their anchored positions can be compared
  // directly.
  auto place = [&](const char* name, Engine::Vector2 at) {
    auto* rect =
        Engine::SceneObject::Create(name, under->GetTransform())->AddComponent<Engine::RectTransform>();
    rect->SetAnchoredPosition(at);
    return rect;
  };
  toggle->offPosition = place("OffPosition", {-20, 0});
  toggle->onPosition = place("OnPosition", {20, 0});
  toggle->handle = place("Handle", {0, 0});
  // The slide takes 0.1 s, about six frames.
  toggle->handleSpeedCurve = Engine::KeyframedCurve::Linear(0.0f, 0.0f, 0.1f, 1.0f);
  toggle->GetSceneObject()->SetActive(true);
  EXPECT_FLOAT_EQ(toggle->handle->AnchoredPosition().x, -20.0f);

  Click({50, 25});
  ASSERT_TRUE(toggle->On());
  // Read straight after the click, while the handle is still between the two ends.
  const float midway = toggle->handle->AnchoredPosition().x;
  EXPECT_GT(midway, -20.0f) << "under way after the click";
  EXPECT_LT(midway, 20.0f);
  // Ten frames are about 0.17 s, more than the slide needs.
  runtime.RunFrames(10, kFrame);
  EXPECT_FLOAT_EQ(toggle->handle->AnchoredPosition().x, 20.0f);

  toggle->GetSceneObject()->SetActive(false);
  // Changed while the object is inactive, so nothing but the enabling can move the handle. No
  // frame runs before the check, which rules out a slide.
  toggle->on = false;
  toggle->GetSceneObject()->SetActive(true);
  EXPECT_FLOAT_EQ(toggle->handle->AnchoredPosition().x, -20.0f) << "enabling snaps to the state's end";
}

}  // namespace
}  // namespace Tellwick::Kit::Ui
