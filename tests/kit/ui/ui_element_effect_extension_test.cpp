/*
 * Tests the effects an element plays on press, release, click, enabling and toggle changes. The
 * first fixture builds one element with a down and a click effect and drives it with touches, one
 * frame per call. The second pairs the extension with a toggle and looks only at which effect
 * starts. Progress is read from the sprite, colour and scale, and from log lines that mark the
 * start and finish of an effect or its undo, so the wording of those lines is part of what is
 * checked.
 */
#include "kit/ui/ui_element_effect_extension.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>

#include "kit/ui/toggles/toggle_button.h"
#include "kit/ui/ui_element.h"
#include "platform/core/transform.h"
#include "ui_fixture.h"

namespace Tellwick::Kit::Ui {
namespace {

const Engine::Color kRed{1, 0, 0, 1};
// The image starts in grey, so an undo that restored a default colour instead of the earlier one
// would show.
const Engine::Color kGrey{0.5f, 0.5f, 0.5f, 1};

// An element whose down effect swaps its sprite, tints it red and swells a child 1 -> 2 over a
// 1 s curve; its click effect swells the child 1 -> 3 over 2 s.
class UiEffectTest : public UiFixture {
 protected:
  UiEffectTest() {
    object = Area("button", {100, 100, 100, 100});
    image = object->GetComponent<Engine::Image>();
    image->SetSprite(Engine::ImageSprite{"ui", "normal", {10, 10}, {}, {}});
    image->SetColor(kGrey);
    art = Engine::SceneObject::Create("art", object->GetTransform())->GetTransform();
    element = object->AddComponent<UiElement>();
    effects = object->AddComponent<UiElementEffectExtension>();
    UiEffect& down = effects->downUiEffect;
    down.changeSprite = true;
    down.image = image;
    down.spriteToChange = Engine::ImageSprite{"ui", "pressed", {10, 10}, {}, {}};
    down.tintImageSettings.push_back({image, kRed, {}});
    // The numbers are start time, start value, end time and end value: scale 1 at 0 s, scale 2 at
    // 1 s.
    down.scaleSettings.push_back({art, Engine::KeyframedCurve::Linear(0, 1, 1, 2)});
    // Works on the same child as the down effect, so the two compete for one scale and a test can
    // see which of them is in charge.
    effects->clickUiEffect.scaleSettings.push_back({art, Engine::KeyframedCurve::Linear(0, 1, 2, 3)});
  }
  void Activate() {
    object->SetActive(true);
    Frame();
  }
  float Scale() const { return art->GetLocalScale().x; }
  // One call is one frame with the finger down in the middle of the element. Repeated calls hold
  // the press and let time pass.
  void Press() { Frame({Touch(0, {150, 150})}); }
  // Lifts the finger over the element, so after a press this completes a click as well as an up.
  void Release() { Frame({Touch(0, {150, 150}, false)}); }

  Engine::SceneObject* object = nullptr;
  Engine::Image* image = nullptr;
  Engine::Transform* art = nullptr;
  UiElement* element = nullptr;
  UiElementEffectExtension* effects = nullptr;
};

TEST_F(UiEffectTest, APressPlaysTheDownEffectAndTheReleaseUndoesIt) {
  Activate();
  EXPECT_EQ(effects, element->effectExtension.Get());
  EXPECT_EQ("down", effects->downUiEffect.name);
  Press();
  EXPECT_EQ("pressed", image->Sprite().name);
  EXPECT_EQ(kRed, image->GetColor());
  EXPECT_TRUE(effects->downUiEffect.active);
  // The shared clock moves twice a frame with one setting: the 1 s curve ends after 0.5 s.
  for (int i = 0; i < 28; ++i) Press();
  // 29 frames of two clock steps are 58/60 = 0.97 s of curve, a scale of about 1.97: close to the
  // end but not there.
  EXPECT_NEAR(2.0f, Scale(), 0.04f);
  EXPECT_LT(Scale(), 2.0f);
  for (int i = 0; i < 4; ++i) Press();
  // 33 frames make 1.1 s of curve, so the scale is held at its end value and the effect has
  // reported its finish.
  EXPECT_FLOAT_EQ(2.0f, Scale());
  EXPECT_FALSE(effects->downUiEffect.active);
  EXPECT_EQ(1, log.Count("Finished effect: down"));

  // Released off the element: the up comes without a click.
  Frame({Touch(0, {600, 150})});
  // The finger has left the element, which spans x from 100 to 200, before it is lifted. The undo
  // can therefore be watched without the click effect taking over the scale.
  Frame({Touch(0, {600, 150}, false)});
  EXPECT_EQ(0, log.Count("Playing effect: click"));
  EXPECT_EQ("normal", image->Sprite().name);
  EXPECT_EQ(kGrey, image->GetColor());
  EXPECT_FLOAT_EQ(1.0f, Scale()) << "the undo clock starts at 0: straight to the curve's start";
  EXPECT_TRUE(effects->downUiEffect.undo);
  EXPECT_EQ(1, log.Count("Playing effect undo: down"));
  Frame();
  Frame();
  EXPECT_EQ(1, log.Count("Finished effect undo: down"));
  EXPECT_FALSE(effects->downUiEffect.active);
}

// The hold count runs on the element and the effects on its extension. Stopping the latter's
// routines must not reset or repeat the former.
TEST_F(UiEffectTest, StoppingEffectsLeavesTheElementsHoldCountRunning) {
  Activate();
  int reached = 0;
  element->onHoldTimeReached.Add([&](Core::PointerEventTrigger*) { ++reached; });
  Press();
  // Each toggle change stops every effect routine of the extension.
  for (int i = 0; i < 190; ++i) {
    // Runs at i = 0, 30, 60 and so on up to 180, alternating between true and false. The finger
    // stays down for 191 frames, over 3 s, through all seven calls.
    if (i % 30 == 0) effects->OnToggleChanged(i % 60 == 0);
    Press();
  }
  EXPECT_EQ(1, reached);
}

TEST_F(UiEffectTest, ALockedPressWithoutLockedPlayLeavesTheRunningEffectAlone) {
  Activate();
  Press();
  Release();
  // An assertion, because the rest of the test needs a click effect that is already running.
  ASSERT_EQ(1, log.Count("Playing effect: click"));
  // Cleared after the first press and release, so those played normally and only the locked pair
  // is affected.
  effects->downUiEffect.playWhenLocked = false;
  effects->clickUiEffect.playWhenLocked = false;
  element->Locked(true);
  Press();
  Release();
  EXPECT_EQ(1, log.Count("Playing effect: down")) << "only the unlocked press played it";
  EXPECT_EQ(1, log.Count("Playing effect undo: down")) << "only the unlocked release undid it";
  EXPECT_EQ(1, log.Count("Playing effect: click"));
  EXPECT_TRUE(effects->clickUiEffect.active) << "the click effect plays on";
  // The click curve lasts 2 s, which is 60 frames at two clock steps each. The frames of the
  // locked press and release add a little more, so the scale reaches 3.
  for (int i = 0; i < 60; ++i) Frame();
  EXPECT_FLOAT_EQ(3.0f, Scale());
  EXPECT_EQ(1, log.Count("Finished effect: click"));
}

TEST_F(UiEffectTest, AClickRightAfterTheReleaseCutsTheUndoShort) {
  Activate();
  Press();
  for (int i = 0; i < 20; ++i) Press();
  Release();
  EXPECT_EQ(1, log.Count("Playing effect undo: down"));
  EXPECT_EQ(1, log.Count("Playing effect: click"));
  // Up and click arrive in the same frame: the undo starts, then the click effect replaces it as
  // the current one.
  EXPECT_EQ(&effects->clickUiEffect, effects->currentUiEffect);
  for (int i = 0; i < 5; ++i) Frame();
  // The undo was stopped and did not run out, so its finish line must never appear.
  EXPECT_EQ(0, log.Count("Finished effect undo: down"));
  // An undone down effect would leave the scale at 1. The click curve starts at 1 too, so some
  // frames have to pass before the two can be told apart.
  EXPECT_GT(Scale(), 1.0f) << "the click effect swells the art again";
}

TEST_F(UiEffectTest, AnEffectWithoutCurvesAppliesAtOnceAndFinishes) {
  auto* badge = Engine::SceneObject::Create("badge", object->GetTransform());
  auto* glow = Engine::SceneObject::Create("glow", object->GetTransform());
  glow->SetActive(false);
  UiEffect flash;
  flash.name = "flash";
  flash.tintImageSettings.push_back({image, kRed, {}});
  flash.disableObjects.emplace_back(badge);
  flash.enableObjects.emplace_back(glow);
  // The list receives a copy, so the running state has to be read from effects[0] and not from
  // flash.
  effects->effects.push_back(flash);
  Activate();

  // An unknown name starts nothing and gives back a null handle.
  EXPECT_TRUE(effects->PlayEffect("missing").IsNull());
  // The list has one entry, so 1 is just past its end and -1 lies before its start. Both must be
  // ignored.
  effects->PlayEffect(1);
  effects->PlayEffect(-1);
  EXPECT_EQ(0, log.Count("Playing effect: flash"));

  effects->PlayEffect("flash");
  // No frame has run since PlayEffect: with no curve to wait for, the effect finishes before the
  // call returns.
  EXPECT_EQ(1, log.Count("Finished effect: flash")) << "in the same call";
  EXPECT_EQ(kRed, image->GetColor());
  EXPECT_FALSE(badge->IsActiveSelf());
  EXPECT_TRUE(glow->IsActiveSelf());
  EXPECT_FALSE(effects->effects[0].active);
}

TEST_F(UiEffectTest, EnablingPlaysTheEnableEffectAgainAndTogglesPlayOnOrOff) {
  effects->onUiEffect.name = "on";
  effects->offUiEffect.name = "off";
  Activate();
  EXPECT_EQ(1, log.Count("Playing effect: enable"));
  // Switching the object off and on must play the enable effect again, so the count goes from one
  // to two.
  object->SetActive(false);
  object->SetActive(true);
  EXPECT_EQ(2, log.Count("Playing effect: enable"));
  // There is no toggle on this object; the handler is called directly to test the choice of effect
  // by itself.
  effects->OnToggleChanged(true);
  effects->OnToggleChanged(false);
  EXPECT_EQ(1, log.Count("Playing effect: on"));
  EXPECT_EQ(1, log.Count("Playing effect: off"));
  EXPECT_EQ(&effects->offUiEffect, effects->currentUiEffect);
}

TEST_F(UiEffectTest, MovesAndFadesFollowTheirCurvesFromTheSettingOrItsAsset) {
  auto* slideObject = Engine::SceneObject::Create("slide", object->GetTransform());
  auto* slide = slideObject->AddComponent<Engine::RectTransform>();
  auto* group = object->AddComponent<Engine::CanvasGroup>();
  MoveSettingAsset moveAsset;
  moveAsset.x = Engine::KeyframedCurve::Linear(0, 0, 1, 100);
  AlphaSettingAsset fadeAsset;
  fadeAsset.alpha = Engine::KeyframedCurve::Linear(0, 0, 1, 1);
  UiEffect show;
  show.name = "show";
  UiEffect::MoveSetting move;
  move.targetRt = slide;
  // Custom is not set for the move, so its curve has to come from the asset.
  move.asset = &moveAsset;
  show.moveSettings.push_back(move);
  UiEffect::AlphaSetting fade;
  fade.target = group;
  // The fade has both its own curve and an asset. The two differ in length so that the result
  // shows which was used: after 0.5 s the custom one gives 0.25, the asset's 0.5.
  fade.custom = true;
  fade.alpha = Engine::KeyframedCurve::Linear(0, 0, 2, 1);
  fade.asset = &fadeAsset;
  show.alphaSettings.push_back(fade);
  effects->effects.push_back(show);
  Activate();

  effects->PlayEffect("show");
  // PlayEffect makes the first step itself, so 14 frames bring the total to 15.
  for (int i = 0; i < 14; ++i) Frame();
  // Both clocks advance twice a frame: 15 steps are 0.5 s of curve.
  EXPECT_NEAR(50.0f, slide->AnchoredPosition().x, 0.5f);
  EXPECT_NEAR(0.25f, group->alpha, 0.01f) << "the custom alpha curve, not the asset's";
  for (int i = 0; i < 60; ++i) Frame();
  EXPECT_FLOAT_EQ(100.0f, slide->AnchoredPosition().x);
  EXPECT_FLOAT_EQ(1.0f, group->alpha);
  // The move ends after 1 s and the fade after 2 s, but the effect reports its finish once, for
  // both together.
  EXPECT_EQ(1, log.Count("Finished effect: show"));
}

// An element with a toggle and an effect extension whose on and off effects only log.
class ToggleEffectTest : public UiFixture {
 protected:
  // The caller picks the order in which toggle and extension are added, as neither may rely on the
  // other being there first.
  void Make(bool toggleFirst) {
    object = Area("toggle", {100, 100, 100, 100});
    object->AddComponent<UiElement>();
    if (toggleFirst) toggle = object->AddComponent<ToggleButton>();
    effects = object->AddComponent<UiElementEffectExtension>();
    if (!toggleFirst) toggle = object->AddComponent<ToggleButton>();
    effects->onUiEffect.name = "on";
    effects->offUiEffect.name = "off";
    object->SetActive(true);
    // Drops what activation logged, so the first call to Played counts from zero.
    log.lines.clear();
  }
  // How often the on and off effects started since the last call.
  std::pair<int, int> Played() {
    std::pair<int, int> played{log.Count("Playing effect: on"), log.Count("Playing effect: off")};
    log.lines.clear();
    return played;
  }

  Engine::SceneObject* object = nullptr;
  ToggleButton* toggle = nullptr;
  UiElementEffectExtension* effects = nullptr;
};

TEST_F(ToggleEffectTest, EachToggleChangePlaysTheMatchingEffectOnceWhicheverComponentCameFirst) {
  for (bool toggleFirst : {true, false}) {
    SCOPED_TRACE(toggleFirst ? "toggle added first" : "effects added first");
    Make(toggleFirst);
    toggle->Set(true);
    EXPECT_EQ(std::make_pair(1, 0), Played());
    EXPECT_EQ(&effects->onUiEffect, effects->currentUiEffect);
    toggle->Set(false);
    EXPECT_EQ(std::make_pair(0, 1), Played());
    // Clicks flip the toggle too.
    Frame({Touch(0, {150, 150})});
    // The toggle was off before this click, so the on effect is the one expected.
    Frame({Touch(0, {150, 150}, false)});
    EXPECT_EQ(std::make_pair(1, 0), Played());
    effects->Initialize(true);
    toggle->Set(false);
    EXPECT_EQ(std::make_pair(0, 1), Played()) << "initializing again does not listen twice";
    // The second round builds its element on the same spot. An active leftover would lie under the
    // same touches.
    object->SetActive(false);
  }
}

TEST_F(ToggleEffectTest, ADisabledOrDestroyedExtensionHearsNoToggle) {
  Make(true);
  // Compared by difference, so the test does not depend on how many other listeners the toggle
  // has.
  const int listeners = toggle->onChanged.Count();
  effects->SetEnabled(false);
  EXPECT_EQ(listeners - 1, toggle->onChanged.Count());
  toggle->Set(true);
  EXPECT_EQ(std::make_pair(0, 0), Played());
  // The extra round of enabling and disabling would expose a subscription left behind: the next
  // change would then play the effect twice.
  effects->SetEnabled(true);
  effects->SetEnabled(false);
  effects->SetEnabled(true);
  // The toggle did switch on at the unheard change above, so this is a real change back to off.
  toggle->Set(false);
  EXPECT_EQ(std::make_pair(0, 1), Played()) << "re-enabling listens again, once";

  // Destroyed while enabled, so the destruction itself has to remove the listener. Afterwards
  // effects points at nothing usable, and the test goes on with the toggle alone.
  runtime.DestroyImmediate(effects);
  EXPECT_EQ(listeners - 1, toggle->onChanged.Count()) << "nothing of the extension is left on the toggle";
  toggle->Set(true);
  EXPECT_EQ(std::make_pair(0, 0), Played());
}

}  // namespace
}  // namespace Tellwick::Kit::Ui
