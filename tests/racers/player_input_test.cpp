/*
 * Feeds pointer positions through the event system frame by frame and checks what the drag input
 * and the joystick input write into the shared playerInput, where x is steering and z is 1 while
 * pressed. The fixture builds the screen, a scaled canvas, an element that covers it and the game
 * data hub. A Frame call without pointers counts as a release. Drag steering comes from the
 * movement of a single frame, so each expected value depends on the finger position in the call
 * before.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "kit/ui/canvas_helper.h"
#include "kit/ui/joystick/ui_joystick_controller.h"
#include "kit/ui/ui_element.h"
#include "platform/core/runtime.h"
#include "platform/core/scene_object.h"
#include "platform/core/transform.h"
#include "platform/ui/canvas.h"
#include "platform/ui/canvas_scaler.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/ui_screen.h"
#include "platform/ui_events/event_system.h"
#include "racers/player_drag_input.h"
#include "racers/player_joystick_input.h"
#include "shell/game_data.h"

namespace Mossbank::Galeway {
namespace {

using Engine::PointerInput;
using Engine::Vector2;

// The easing expected after a release is computed from this frame time, so both change together.
constexpr float kFrame = 1.0f / 60.0f;

// A 1000 x 500 screen, one canvas at a chosen scale factor covered by a drag element, and the hub.
class PlayerInputFixture : public ::testing::Test {
 protected:
  // The runtime member is constructed before this body runs, so the objects created here already
  // have one. At the default scale of 1, a screen pixel equals a canvas unit.
  explicit PlayerInputFixture(float scaleFactor = 1.0f) {
    Engine::UiScreen::Get().SetSize({1000.0f, 500.0f});
    game = GameData::Create();
    GameData::instance = game;
    auto* canvasObject = Engine::SceneObject::Create("Canvas");
    canvasObject->AddComponent<Engine::RectTransform>();
    canvasObject->AddComponent<Engine::Canvas>();
    auto* scaler = canvasObject->AddComponent<Engine::CanvasScaler>();
    scaler->uiScaleMode = Engine::CanvasScaleMode::ConstantPixelSize;
    scaler->scaleFactor = scaleFactor;
    canvasObject->AddComponent<Tellwick::Kit::Ui::CanvasHelper>();
    events = Engine::SceneObject::Create("EventSystem")->AddComponent<Engine::EventSystem>();
    auto* area = Engine::SceneObject::Create("Drag Area", canvasObject->GetTransform());
    area->SetActive(false);
    auto* rect = area->AddComponent<Engine::RectTransform>();
    // Anchors from 0 to 1 with no extra size stretch the element over the whole canvas, so a
    // finger anywhere on the screen lands on it.
    rect->SetAnchors({0, 0}, {1, 1});
    rect->SetSizeDelta({0, 0});
    area->AddComponent<Engine::Image>();
    element = area->AddComponent<Tellwick::Kit::Ui::UiElement>();
    area->SetActive(true);
  }
  // The hub is held in a static, so it must be cleared or the next test would start with this
  // one's. The body runs before the runtime member is destroyed.
  ~PlayerInputFixture() override { GameData::instance.Reset(); }

  // The object stays inactive until the multiplier and the element are set, so the input comes
  // alive fully configured.
  PlayerDragInput* AddDragInput(float multiplier) {
    auto* object = Engine::SceneObject::Create("Player");
    object->SetActive(false);
    auto* input = object->AddComponent<PlayerDragInput>();
    input->multiplier = multiplier;
    input->dragInput = element;
    object->SetActive(true);
    return input;
  }

  void Frame(std::initializer_list<PointerInput> pointers = {}) {
    for (const PointerInput& p : pointers) events->FeedPointer(p);
    runtime.RunFrame(kFrame);
  }
  // Successive fingers differ only in position, so they read as one held pointer that moves.
  static PointerInput Finger(float x, float y = 250.0f) { return {0, {x, y}, true, {}}; }
  // Presses and drags past the event system's threshold to x, so later moves are drag events.
  void PressAndBeginDrag(float x) {
    // The press and the 20-pixel move need a frame each: for x = 300 the finger goes down at 280
    // and then moves to 300.
    Frame({Finger(x - 20.0f)});
    Frame({Finger(x)});
  }

  Engine::Runtime runtime;
  GameData* game = nullptr;
  Engine::EventSystem* events = nullptr;
  Tellwick::Kit::Ui::UiElement* element = nullptr;
};

TEST_F(PlayerInputFixture, DragSteersWithTheFingersSpeedAndHoldingStillStopsItOnTheThirdFrame) {
  // At 0.01 and scale 1, a move of 100 pixels in one frame gives full steering, so the expected
  // values are pixel steps divided by 100.
  AddDragInput(0.01f);
  Frame();  // the canvas helper takes its scale
  PressAndBeginDrag(300.0f);
  EXPECT_EQ(1.0f, game->playerInput.z);
  Frame({Finger(330.0f)});
  EXPECT_FLOAT_EQ(0.3f, game->playerInput.x) << "30 pixels this frame at scale 1";
  // The finger is still 20 pixels to the right of where the drag began at 300, but it moved 10 to
  // the left in this frame, which gives -0.1.
  Frame({Finger(320.0f)});
  EXPECT_FLOAT_EQ(-0.1f, game->playerInput.x) << "the speed counts, not the travel";
  // Held still: no drag events; the value stays two frames, then it is zeroed while still pressed.
  Frame({Finger(320.0f)});
  EXPECT_FLOAT_EQ(-0.1f, game->playerInput.x);
  Frame({Finger(320.0f)});
  EXPECT_FLOAT_EQ(-0.1f, game->playerInput.x);
  Frame({Finger(320.0f)});
  EXPECT_EQ(0.0f, game->playerInput.x);
  EXPECT_EQ(1.0f, game->playerInput.z);
}

TEST_F(PlayerInputFixture, ReleaseDropsTheRunAtOnceAndEasesTheSteeringTowardZero) {
  AddDragInput(0.01f);
  Frame();
  PressAndBeginDrag(300.0f);
  Frame({Finger(350.0f)});
  ASSERT_FLOAT_EQ(0.5f, game->playerInput.x);
  Frame();  // released
  EXPECT_EQ(0.0f, game->playerInput.z);
  // Each frame after the release keeps 1 - 2/60 of the value, so 0.5 becomes about 0.483 and then
  // 0.467. The third frame without a drag sets it to zero, just as when the finger is held still.
  const float eased = 0.5f * (1.0f - 2.0f * kFrame);
  EXPECT_FLOAT_EQ(eased, game->playerInput.x);
  Frame();
  EXPECT_FLOAT_EQ(eased * (1.0f - 2.0f * kFrame), game->playerInput.x);
  Frame();
  EXPECT_EQ(0.0f, game->playerInput.x) << "three frames after the last drag";
}

TEST_F(PlayerInputFixture, AFastSwipeSteersFullyAndNoMore) {
  AddDragInput(0.01f);
  Frame();
  PressAndBeginDrag(300.0f);
  // 500 pixels times 0.01 would be 5, and the 700 back would be -7; both are limited to the range
  // -1 to 1.
  Frame({Finger(800.0f)});
  EXPECT_EQ(1.0f, game->playerInput.x);
  Frame({Finger(100.0f)});
  EXPECT_EQ(-1.0f, game->playerInput.x);
}

TEST_F(PlayerInputFixture, AnElementOnNoCanvasReadsNoMovement) {
  auto* loose = Engine::SceneObject::Create("Loose")->AddComponent<Tellwick::Kit::Ui::UiElement>();
  PlayerDragInput* input = AddDragInput(0.01f);
  input->dragInput = loose;
  // The event is handed over directly, as the loose element sits on no canvas. At scale 1 the
  // delta of 40 would steer by 0.4.
  Engine::PointerEventData event;
  event.delta = {40.0f, 0.0f};
  input->OnInputDrag(loose, event);
  EXPECT_EQ(0.0f, game->playerInput.x);
}

struct ScaleCase {
  float scale;
  float steering;
};

class PlayerDragScaleTest : public PlayerInputFixture, public ::testing::WithParamInterface<ScaleCase> {
 protected:
  // The canvas is built in the base constructor, so the scale must be passed there. GoogleTest has
  // the parameter ready before the fixture is constructed.
  PlayerDragScaleTest() : PlayerInputFixture(GetParam().scale) {}
};

// The same 40-pixel move on canvases of growing scale: fewer canvas units, less steering.
TEST_P(PlayerDragScaleTest, ALargerCanvasScaleGivesASmallerSteeringValue) {
  AddDragInput(0.01f);
  Frame();
  PressAndBeginDrag(300.0f);
  // Steering is 40 pixels divided by the scale, times 0.01: at scale 2 that is 20 canvas units and
  // 0.2.
  Frame({Finger(340.0f)});
  EXPECT_FLOAT_EQ(GetParam().steering, game->playerInput.x);
}

INSTANTIATE_TEST_SUITE_P(Scales, PlayerDragScaleTest,
                         ::testing::Values(ScaleCase{0.5f, 0.8f}, ScaleCase{1.0f, 0.4f},
                                           ScaleCase{2.0f, 0.2f}, ScaleCase{4.0f, 0.1f}));

TEST_F(PlayerInputFixture, JoystickWritesItsVelocityAndRunsWhileItsTriggerIsPressed) {
  auto* stickObject = Engine::SceneObject::Create("Joystick", element->GetTransform());
  stickObject->SetActive(false);
  stickObject->AddComponent<Engine::RectTransform>();
  auto* stick = stickObject->AddComponent<Tellwick::Kit::Ui::UiJoystickController>();
  stick->triggerSource = element;
  stick->radius = 100.0f;
  stickObject->SetActive(true);
  auto* player = Engine::SceneObject::Create("Player");
  player->AddComponent<PlayerJoystickInput>()->joystick = stick;
  Frame();
  // A press without movement already sets the run, while the steering stays at zero.
  Frame({Finger(500.0f, 250.0f)});
  EXPECT_EQ(1.0f, game->playerInput.z);
  EXPECT_EQ(0.0f, game->playerInput.x);
  // This first move gets the drag going; only the position after it is checked.
  Frame({Finger(550.0f, 230.0f)});
  // The finger is now 60 right and 80 down from the press, a distance of exactly 100. Divided by
  // the radius of 100, that gives 0.6 and -0.8.
  Frame({Finger(560.0f, 170.0f)});
  EXPECT_FLOAT_EQ(0.6f, game->playerInput.x);
  EXPECT_FLOAT_EQ(-0.8f, game->playerInput.y);
  EXPECT_EQ(1.0f, game->playerInput.z);
  // A release clears the joystick's steering at once, with no easing as in the drag input.
  Frame();
  EXPECT_EQ(0.0f, game->playerInput.x);
  EXPECT_EQ(0.0f, game->playerInput.y);
  EXPECT_EQ(0.0f, game->playerInput.z);
}

}  // namespace
}  // namespace Mossbank::Galeway
