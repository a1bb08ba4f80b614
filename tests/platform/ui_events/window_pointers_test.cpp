/*
 * Sends window events to an InputState and checks the pointers that WindowPointers derives from it
 * frame by frame. Input y counts down from the top and pointer y up from the bottom, so in the 200
 * high window y 30 becomes 170. The mouse has id -1 and stays listed while it hovers, whereas
 * fingers get ids from 0 and are listed just while down. Ids and delayed releases carry over
 * between frames, so the steps of a test must run in order on the same pair of objects.
 */
#include "platform/ui_events/window_pointers.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace Engine {
namespace {

// One frame's pointers as "id:x,y:down" (or "up"), in the order they came.
std::vector<std::string> Frame(WindowPointers& pointers, const InputState& input) {
  std::vector<std::string> out;
  for (const PointerInput& p : pointers.Collect(input))
    out.push_back(std::to_string(p.id) + ":" + std::to_string(static_cast<int>(p.position.x)) + "," +
                  std::to_string(static_cast<int>(p.position.y)) + (p.pressed ? ":down" : ":up"));
  return out;
}

using Frames = std::vector<std::vector<std::string>>;

class WindowPointersTest : public testing::Test {
 protected:
  // The size is needed to turn y around and to scale finger fractions: (0.1, 0.1) becomes x 10 and
  // y 200 - 20 = 180.
  void SetUp() override { input.SetWindowSize(100, 200); }
  // Runs the frames: each step feeds the input between frames, then the pointers are collected.
  template <class... Steps>
  Frames Run(Steps... steps) {
    Frames frames;
    // BeginFrame comes before the step, so the step's events belong to the frame collected right
    // after it. The comma fold below runs the steps from left to right.
    auto one = [&](auto step) {
      input.BeginFrame();
      step(input);
      frames.push_back(Frame(pointers, input));
    };
    (one(steps), ...);
    return frames;
  }
  InputState input;
  WindowPointers pointers;
};

auto Nothing = [](InputState&) {};

TEST_F(WindowPointersTest, TheMouseHoversPressesAndReleasesWithYTurnedUp) {
  Frames frames = Run([](InputState& i) { i.OnMouseMove(10, 30); },
                      [](InputState& i) { i.OnMouseButtonDown(MouseButton::Left); },
                      [](InputState& i) { i.OnMouseMove(12, 30); },
                      [](InputState& i) { i.OnMouseButtonUp(MouseButton::Left); },
                      [](InputState& i) { i.OnMouseLeft(); });
  // Once the mouse leaves the window it is dropped from the list rather than reported as up.
  EXPECT_EQ((Frames{{"-1:10,170:up"}, {"-1:10,170:down"}, {"-1:12,170:down"}, {"-1:12,170:up"}, {}}), frames);
}

TEST_F(WindowPointersTest, AClickWithinOneFrameIsPressedThenReleasedTheNextFrame) {
  Frames frames = Run(
      [](InputState& i) {
        i.OnMouseMove(50, 50);
        i.OnMouseButtonDown(MouseButton::Left);
        i.OnMouseButtonUp(MouseButton::Left);
      },
      Nothing, Nothing);
  // The press is reported first and the release held back one frame. Reading just the final button
  // state would lose the click. The third frame is plain hovering.
  EXPECT_EQ((Frames{{"-1:50,150:down"}, {"-1:50,150:up"}, {"-1:50,150:up"}}), frames);
}

TEST_F(WindowPointersTest, OnlyTheLeftButtonPresses) {
  Frames frames = Run([](InputState& i) {
    i.OnMouseMove(5, 5);
    i.OnMouseButtonDown(MouseButton::Right);
  });
  // The pointer still appears for its position, at y 200 - 5 = 195, but not as pressed.
  EXPECT_EQ((Frames{{"-1:5,195:up"}}), frames);
}

TEST_F(WindowPointersTest, FingersKeepSmallStableIdsAndALiftedOneIsLeftOut) {
  // Finger positions arrive as fractions of the window.
  Frames frames = Run([](InputState& i) { i.OnFingerDown(9001, 0.1f, 0.1f); },
                      [](InputState& i) { i.OnFingerDown(42, 0.5f, 0.5f); },
                      [](InputState& i) { i.OnFingerUp(9001, 0.1f, 0.1f); },
                      [](InputState& i) { i.OnFingerMove(42, 0.6f, 0.5f); },
                      [](InputState& i) { i.OnFingerDown(7, 0.2f, 0.9f); });
  // Device ids 9001 and 42 become 0 and 1. Lifting the first does not renumber the second, and
  // finger 7 then takes the free 0. It is listed after 1, so the order is not by id.
  EXPECT_EQ((Frames{{"0:10,180:down"},
                    {"0:10,180:down", "1:50,100:down"},
                    {"1:50,100:down"},
                    {"1:60,100:down"},
                    {"1:60,100:down", "0:20,20:down"}}),
            frames);
}

TEST_F(WindowPointersTest, ATapWithinOneFrameIsPressedThenGoneTheNextFrame) {
  Frames frames = Run(
      [](InputState& i) {
        i.OnFingerDown(3, 0.5f, 0.5f);
        i.OnFingerUp(3, 0.5f, 0.5f);
      },
      Nothing, [](InputState& i) { i.OnFingerDown(4, 0.1f, 0.5f); });
  // Unlike the mouse, a lifted finger has no "up" entry; it is simply absent. Its id 0 is free for
  // the next finger.
  EXPECT_EQ((Frames{{"0:50,100:down"}, {}, {"0:10,100:down"}}), frames);
}

TEST_F(WindowPointersTest, LostFocusReleasesEveryFinger) {
  Frames frames =
      Run([](InputState& i) { i.OnFingerDown(1, 0.5f, 0.5f); }, [](InputState& i) { i.OnFocusLost(); },
          [](InputState& i) { i.OnFingerDown(2, 0.5f, 0.5f); });
  // The finger vanishes without a lift event, and its id can be used again.
  EXPECT_EQ((Frames{{"0:50,100:down"}, {}, {"0:50,100:down"}}), frames);
}

}  // namespace
}  // namespace Engine
