/*
 * Drives a joystick with simulated touches on an area that covers the screen. A press places the
 * base, a drag moves the knob and sets the raw velocity, the curve turns that into the reported
 * velocity, and a release or disabling brings it back to zero. The fixture counts the begin and
 * end events, which have to come in pairs. It also runs one frame up front, because the travel
 * cannot be scaled before the canvas helper has taken its scale.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "kit/ui/canvas_helper.h"
#include "kit/ui/joystick/ui_joystick_controller.h"
#include "ui_kit_fixture.h"

namespace Tellwick::Kit::Ui {
namespace {

// At scale factor 2 a radius of 50 canvas units is 100 screen pixels.
class JoystickTest : public UiKitFixture {
 protected:
  JoystickTest() : UiKitFixture(2.0f) {
    canvasObject->AddComponent<CanvasHelper>();
    trigger = Element("Trigger", {0, 0, 1000, 500});
    auto* cursorObject = Engine::SceneObject::Create("Cursor", canvasRect->GetTransform());
    cursor = cursorObject->AddComponent<Engine::RectTransform>();
    // The sides differ so that a mix-up of the axes shows: the knob's full offset is 40 across but
    // 30 up.
    cursor->SetSizeDelta({80.0f, 60.0f});
    auto* knobObject = Engine::SceneObject::Create("Knob", cursorObject->GetTransform());
    knob = knobObject->AddComponent<Engine::RectTransform>();

    auto* joystickObject = Engine::SceneObject::Create("Joystick", canvasRect->GetTransform());
    // Inactive until its references and radius are set, so that activation finds them all in
    // place.
    joystickObject->SetActive(false);
    joystickObject->AddComponent<Engine::RectTransform>();
    joystick = joystickObject->AddComponent<UiJoystickController>();
    joystick->triggerSource = trigger;
    joystick->cursor = cursor;
    joystick->pointer = knob;
    joystick->radius = 50.0f;
    joystick->onBeginDrag.Add([this] { ++begins; });
    joystick->onEndDrag.Add([this] { ++ends; });
    joystickObject->SetActive(true);
    Frame();  // the canvas helper takes its scale
  }

  Ui::UiElement* trigger = nullptr;
  Engine::RectTransform* cursor = nullptr;
  Engine::RectTransform* knob = nullptr;
  UiJoystickController* joystick = nullptr;
  int begins = 0;
  int ends = 0;
};

// A drag and the deflection it must give: travel over 100 pixels, then limited in length and not
// per axis. (30, -40) gives (0.3, -0.4) of length 0.5 and is kept, while (300, 300) gives (3, 3)
// and is shortened to about (0.707, 0.707).
struct DeflectionCase {
  const char* name;
  Engine::Vector2 pixels;  // finger travel from the press point
  Engine::Vector2 raw;
};

TEST_F(JoystickTest, DeflectionIsInUnitsOfRadiusAndCappedAtOne) {
  const float diagonal = std::sqrt(0.5f);
  const DeflectionCase cases[] = {
      {"a radius to the right", {100, 0}, {1, 0}},
      {"twice the radius", {200, 0}, {1, 0}},
      {"half a radius up", {0, 50}, {0, 0.5f}},
      {"a radius to the left", {-100, 0}, {-1, 0}},
      {"far along the diagonal", {300, 300}, {diagonal, diagonal}},
      {"inside on both axes", {30, -40}, {0.3f, -0.4f}},
  };
  const Engine::Vector2 press{500, 250};
  for (const DeflectionCase& c : cases) {
    SCOPED_TRACE(c.name);
    // The last argument leaves the finger down, so the values can be read during the drag. The
    // empty frame at the end of the round is the release.
    Drag(press, press + c.pixels, false);
    EXPECT_NEAR(joystick->RawVelocity().x, c.raw.x, 1e-4f);
    EXPECT_NEAR(joystick->RawVelocity().y, c.raw.y, 1e-4f);
    EXPECT_NEAR(joystick->Velocity().x, c.raw.x, 1e-4f) << "the default curve is linear";
    EXPECT_NEAR(joystick->Velocity().y, c.raw.y, 1e-4f);
    EXPECT_LE(std::fabs(joystick->VelocityClamped().x), 1.0f);
    EXPECT_LE(std::fabs(joystick->VelocityClamped().y), 1.0f);
    // The knob sits at the deflection times half the base's size.
    EXPECT_NEAR(knob->AnchoredPosition().x, c.raw.x * 40.0f, 1e-3f);
    EXPECT_NEAR(knob->AnchoredPosition().y, c.raw.y * 30.0f, 1e-3f);
    Frame();
    EXPECT_EQ(joystick->RawVelocity().x, 0.0f);
    EXPECT_EQ(joystick->RawVelocity().y, 0.0f);
  }
}

struct CurveCase {
  float raw;
  float shaped;
};

TEST_F(JoystickTest, TheCurveShapesEachAxisAndKeepsItsSign) {
  // A dead zone below 0.2, then a straight rise to full output.
  joystick->velocityCurve = Engine::KeyframedCurve::Linear(0.2f, 0.0f, 1.0f, 1.0f);
  // An input of 0.6 lies halfway between 0.2 and 1, so it gives 0.5. The curve is read with the
  // size of the input and the sign is put back, which is how -0.6 gives -0.5.
  const CurveCase cases[] = {{0.1f, 0.0f}, {-0.1f, 0.0f}, {0.6f, 0.5f}, {-0.6f, -0.5f}, {1.0f, 1.0f}};
  for (const CurveCase& c : cases) {
    SCOPED_TRACE(c.raw);
    // Set directly, without a touch. The opposite sign on y shows that the axes are shaped apart.
    joystick->RawVelocity({c.raw, -c.raw});
    EXPECT_NEAR(joystick->Velocity().x, c.shaped, 1e-4f);
    EXPECT_NEAR(joystick->Velocity().y, -c.shaped, 1e-4f);
  }
}

TEST_F(JoystickTest, BeginDragOncePerGestureAndEndDragResetsIt) {
  Frame({Touch({500, 250})});
  EXPECT_FALSE(cursor->GetSceneObject()->IsActiveSelf()) << "pressed, not yet dragging";
  EXPECT_NEAR(cursor->LocalToScreen({0, 0}).x, 500.0f, 1e-3f) << "the base is placed at the press";
  EXPECT_NEAR(cursor->LocalToScreen({0, 0}).y, 250.0f, 1e-3f);
  // The finger travels 90 pixels in six steps; the steps after the drag has begun must not raise
  // the event again.
  for (int i = 1; i <= 6; ++i) Frame({Touch({500.0f + 15.0f * static_cast<float>(i), 250})});
  EXPECT_TRUE(cursor->GetSceneObject()->IsActiveSelf());
  EXPECT_EQ(begins, 1);
  EXPECT_EQ(ends, 0);
  Frame();
  EXPECT_EQ(ends, 1);
  // Cleared on release, so that the next gesture can raise its own begin event.
  EXPECT_FALSE(joystick->didBegin);
  EXPECT_FALSE(cursor->GetSceneObject()->IsActiveSelf());
  Drag({200, 200}, {260, 200});
  EXPECT_EQ(begins, 2) << "a new gesture begins again";
  EXPECT_EQ(ends, 2);
}

TEST_F(JoystickTest, ReleasingWithoutDraggingRaisesNoDragEvent) {
  // No begin was raised, so the release must not raise an end on its own.
  Click({400, 300});
  EXPECT_EQ(begins, 0);
  EXPECT_EQ(ends, 0);
  EXPECT_EQ(joystick->Velocity().x, 0.0f);
  EXPECT_EQ(joystick->Velocity().y, 0.0f);
}

TEST_F(JoystickTest, DisablingZeroesTheVelocity) {
  Drag({500, 250}, {600, 250}, false);
  ASSERT_NEAR(joystick->Velocity().x, 1.0f, 1e-4f);
  // The finger is still down here, so the zero comes from disabling and not from a release.
  joystick->SetEnabled(false);
  EXPECT_EQ(joystick->Velocity().x, 0.0f);
}

}  // namespace
}  // namespace Tellwick::Kit::Ui
