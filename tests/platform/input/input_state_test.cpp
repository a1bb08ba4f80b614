/*
 * Replays scripted window events into InputState and compares what it reports for keys, mouse
 * buttons, mouse position and touches. Feed turns each Event into the matching call, after setting
 * the window size and opening a first frame. BeginFrame separates what happened in this frame from
 * what merely persists, so most expectations depend on where a Frame event stands in the script.
 * Each case gets a new InputState, so nothing leaks from one row to the next.
 */
#include "platform/input/input_state.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

namespace Engine {
namespace {

// One thing the window reports, or the start of the next frame.
struct Event {
  enum Kind {
    Frame,
    KeyDown,
    KeyUp,
    FocusLost,
    MouseMove,
    ButtonDown,
    ButtonUp,
    MouseLeft,
    FingerDown,
    FingerMove,
    FingerUp
  };
  // The other fields default to zero, so {kind} is enough for events without a position or finger.
  Kind kind;
  std::int64_t finger = 0;
  // Mouse events give window pixels, while finger events give fractions of the window size, 0 to
  // 1.
  float x = 0.0f;
  float y = 0.0f;
};

// A window of 200 x 400 pixels, fed the events of one case after the first frame began.
void Feed(InputState& input, const std::vector<Event>& events) {
  // The size comes first because finger positions are scaled by it and the mouse is tested against
  // it.
  input.SetWindowSize(200, 400);
  input.BeginFrame();
  for (const Event& e : events) {
    switch (e.kind) {
      case Event::Frame:
        input.BeginFrame();
        break;
      case Event::KeyDown:
        // Key events stand for Space, which lets one list of kinds serve keys and buttons alike.
        input.OnKeyDown(Key::Space);
        break;
      case Event::KeyUp:
        input.OnKeyUp(Key::Space);
        break;
      case Event::FocusLost:
        input.OnFocusLost();
        break;
      case Event::MouseMove:
        input.OnMouseMove(e.x, e.y);
        break;
      case Event::ButtonDown:
        input.OnMouseButtonDown(MouseButton::Left);
        break;
      case Event::ButtonUp:
        input.OnMouseButtonUp(MouseButton::Left);
        break;
      case Event::MouseLeft:
        input.OnMouseLeft();
        break;
      case Event::FingerDown:
        input.OnFingerDown(e.finger, e.x, e.y);
        break;
      case Event::FingerMove:
        input.OnFingerMove(e.finger, e.x, e.y);
        break;
      case Event::FingerUp:
        input.OnFingerUp(e.finger, e.x, e.y);
        break;
    }
  }
}

// held is a state that lasts across frames; pressed and released mark changes within the current
// frame, so all three can be true together.
struct Flags {
  bool held;
  bool pressed;
  bool released;
};

struct ButtonCase {
  std::string name;
  std::vector<Event::Kind> events;  // Down / Up / Frame / FocusLost, as keys and as the left button
  Flags expected;
};

TEST(InputStateTest, KeysAndButtonsReportHeldPressedAndReleasedPerFrame) {
  using E = Event;
  // A new frame clears pressed and released but keeps held. Down, Frame, Up, Down therefore ends
  // as held, pressed and released at once, while a repeated Down without an Up between adds no
  // press. An Up without a Down reports nothing, and losing focus counts as a release.
  const std::vector<ButtonCase> cases = {
      {"pressed this frame", {E::KeyDown}, {true, true, false}},
      {"pressed and released in one frame", {E::KeyDown, E::KeyUp}, {false, true, true}},
      {"held from the last frame", {E::KeyDown, E::Frame}, {true, false, false}},
      {"released after a held frame", {E::KeyDown, E::Frame, E::KeyUp}, {false, false, true}},
      {"released last frame", {E::KeyDown, E::Frame, E::KeyUp, E::Frame}, {false, false, false}},
      {"a second down while held is no new press", {E::KeyDown, E::Frame, E::KeyDown}, {true, false, false}},
      {"an up without a down", {E::KeyUp}, {false, false, false}},
      {"released and pressed again in one frame",
       {E::KeyDown, E::Frame, E::KeyUp, E::KeyDown},
       {true, true, true}},
      {"focus lost lets go", {E::KeyDown, E::Frame, E::FocusLost}, {false, false, true}},
  };
  for (const ButtonCase& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<Event> keys, buttons;
    for (Event::Kind kind : c.events) {
      keys.push_back({kind});
      // Down and Up are translated to the left button; Frame and FocusLost pass through unchanged,
      // so both devices must obey the same table.
      buttons.push_back({kind == E::KeyDown ? E::ButtonDown : kind == E::KeyUp ? E::ButtonUp : kind});
    }
    InputState keyInput;
    Feed(keyInput, keys);
    EXPECT_EQ(c.expected.held, keyInput.IsKeyHeld(Key::Space));
    EXPECT_EQ(c.expected.pressed, keyInput.WasKeyPressed(Key::Space));
    EXPECT_EQ(c.expected.released, keyInput.WasKeyReleased(Key::Space));
    // A key that was not fed must stay untouched by the events of another.
    EXPECT_FALSE(keyInput.IsKeyHeld(Key::Escape) || keyInput.WasKeyPressed(Key::Escape));

    InputState buttonInput;
    Feed(buttonInput, buttons);
    EXPECT_EQ(c.expected.held, buttonInput.IsMouseButtonHeld(MouseButton::Left));
    EXPECT_EQ(c.expected.pressed, buttonInput.WasMouseButtonPressed(MouseButton::Left));
    EXPECT_EQ(c.expected.released, buttonInput.WasMouseButtonReleased(MouseButton::Left));
    EXPECT_FALSE(buttonInput.IsMouseButtonHeld(MouseButton::Right));
  }
}

TEST(InputStateTest, MousePositionIsInsideOnlyWithinTheWindow) {
  using E = Event;
  struct Case {
    std::string name;
    std::vector<Event> events;
    float x, y;
    bool inside;
  };
  // The far edges are exclusive: in a window 200 wide, x = 200 is outside, while y = 399 of 400 is
  // inside. Positions outside are still stored as reported. MouseLeft clears the inside flag and
  // keeps the last position, and the next move inside sets the flag again.
  const std::vector<Case> cases = {
      {"never moved", {}, 0.0f, 0.0f, false},
      {"inside", {{E::MouseMove, 0, 10.0f, 20.0f}}, 10.0f, 20.0f, true},
      {"the top left pixel", {{E::MouseMove, 0, 0.0f, 0.0f}}, 0.0f, 0.0f, true},
      {"right of the window while dragging", {{E::MouseMove, 0, 200.0f, 20.0f}}, 200.0f, 20.0f, false},
      {"above the window while dragging", {{E::MouseMove, 0, 10.0f, -1.0f}}, 10.0f, -1.0f, false},
      {"left the window keeps the last position",
       {{E::MouseMove, 0, 50.0f, 60.0f}, {E::Frame}, {E::MouseLeft}},
       50.0f,
       60.0f,
       false},
      {"came back",
       {{E::MouseMove, 0, 50.0f, 60.0f}, {E::MouseLeft}, {E::MouseMove, 0, 5.0f, 399.0f}},
       5.0f,
       399.0f,
       true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    InputState input;
    Feed(input, c.events);
    // Exact comparison works because mouse coordinates are passed on without scaling.
    EXPECT_EQ(c.x, input.MousePosition().x);
    EXPECT_EQ(c.y, input.MousePosition().y);
    EXPECT_EQ(c.inside, input.IsMouseInWindow());
  }
}

TEST(InputStateTest, TouchesKeepTheirFingerIdsAndPhasesInWindowPixels) {
  using E = Event;
  struct Case {
    std::string name;
    std::vector<Event> events;
    std::vector<Touch> expected;
  };
  // In the 200 x 400 window this lands at (0.25 x 200, 0.5 x 400) = (50, 200).
  const Event down7{E::FingerDown, 7, 0.25f, 0.5f};
  // Lands at (0.75 x 200, 0.1 x 400) = (150, 40).
  const Event down9{E::FingerDown, 9, 0.75f, 0.1f};
  // Touches are listed in the order the fingers came down. Began outlasts a move within the same
  // frame, though the position is updated. A lift takes its own final position, so 0.3 x 200 gives
  // x = 60, and the touch stays listed as Ended until the next frame. Pressing the same id again
  // in that frame replaces the ended entry instead of adding a second one.
  const std::vector<Case> cases = {
      {"two fingers come down",
       {down7, down9},
       {{7, {50.0f, 200.0f}, TouchPhase::Began}, {9, {150.0f, 40.0f}, TouchPhase::Began}}},
      {"still next frame",
       {down7, down9, {E::Frame}},
       {{7, {50.0f, 200.0f}, TouchPhase::Stationary}, {9, {150.0f, 40.0f}, TouchPhase::Stationary}}},
      {"one moves",
       {down7, down9, {E::Frame}, {E::FingerMove, 9, 0.5f, 1.0f}},
       {{7, {50.0f, 200.0f}, TouchPhase::Stationary}, {9, {100.0f, 400.0f}, TouchPhase::Moved}}},
      {"moved in the frame it came down still began",
       {down7, {E::FingerMove, 7, 0.5f, 0.5f}},
       {{7, {100.0f, 200.0f}, TouchPhase::Began}}},
      {"a finger lifted shows for its frame",
       {down7, down9, {E::Frame}, {E::FingerUp, 7, 0.3f, 0.5f}},
       {{7, {60.0f, 200.0f}, TouchPhase::Ended}, {9, {150.0f, 40.0f}, TouchPhase::Stationary}}},
      {"a lifted finger is gone the next frame",
       {down7, down9, {E::Frame}, {E::FingerUp, 7, 0.3f, 0.5f}, {E::Frame}},
       {{9, {150.0f, 40.0f}, TouchPhase::Stationary}}},
      {"a tap within one frame",
       {down7, {E::FingerUp, 7, 0.25f, 0.5f}},
       {{7, {50.0f, 200.0f}, TouchPhase::Ended}}},
      {"the same id down again after a lift",
       {down7, {E::FingerUp, 7, 0.0f, 0.0f}, down7},
       {{7, {50.0f, 200.0f}, TouchPhase::Began}}},
      {"a move after the lift is ignored",
       {down7, {E::Frame}, {E::FingerUp, 7, 0.25f, 0.5f}, {E::FingerMove, 7, 1.0f, 1.0f}},
       {{7, {50.0f, 200.0f}, TouchPhase::Ended}}},
      {"lost focus lifts every finger",
       {down7, down9, {E::Frame}, {E::FocusLost}},
       {{7, {50.0f, 200.0f}, TouchPhase::Ended}, {9, {150.0f, 40.0f}, TouchPhase::Ended}}},
      {"an unknown finger's move and lift",
       {{E::FingerMove, 3, 0.5f, 0.5f}, {E::FingerUp, 3, 0.5f, 0.5f}},
       {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    InputState input;
    Feed(input, c.events);
    // Stops the test on a mismatch, because the loop below indexes both lists.
    ASSERT_EQ(c.expected.size(), input.Touches().size());
    for (std::size_t i = 0; i < c.expected.size(); ++i) {
      const Touch& actual = input.Touches()[i];
      EXPECT_EQ(c.expected[i].fingerId, actual.fingerId) << i;
      // Scaling fractions such as 0.3f can round, so positions are compared with a tolerance.
      EXPECT_FLOAT_EQ(c.expected[i].position.x, actual.position.x) << i;
      EXPECT_FLOAT_EQ(c.expected[i].position.y, actual.position.y) << i;
      EXPECT_EQ(c.expected[i].phase, actual.phase) << i;
      // Comparing addresses shows that FindTouch points into the list itself and does not hand out
      // a copy.
      EXPECT_EQ(&actual, input.FindTouch(actual.fingerId));
    }
  }
}

TEST(InputStateTest, FingersBeyondTheLimitAreIgnoredUntilOneLifts) {
  InputState input;
  input.SetWindowSize(100, 100);
  // The <= sends one finger more than the limit; ids start at 0, so the surplus finger has the id
  // kMaxTouches.
  for (int finger = 0; finger <= InputState::kMaxTouches; ++finger) input.OnFingerDown(finger, 0.5f, 0.5f);
  EXPECT_EQ(static_cast<std::size_t>(InputState::kMaxTouches), input.Touches().size());
  EXPECT_EQ(nullptr, input.FindTouch(InputState::kMaxTouches));

  input.OnFingerUp(0, 0.5f, 0.5f);
  // A lifted finger stays listed as Ended for the rest of its frame, so the next frame is opened
  // before the late finger comes down.
  input.BeginFrame();
  // The id refused earlier is accepted now that there is room, and counts as a new touch at (0.1 x
  // 100, 0.2 x 100) = (10, 20).
  input.OnFingerDown(InputState::kMaxTouches, 0.1f, 0.2f);
  const Touch* late = input.FindTouch(InputState::kMaxTouches);
  ASSERT_NE(nullptr, late);
  EXPECT_EQ(TouchPhase::Began, late->phase);
  EXPECT_EQ(10.0f, late->position.x);
  EXPECT_EQ(20.0f, late->position.y);
}

}  // namespace
}  // namespace Engine
