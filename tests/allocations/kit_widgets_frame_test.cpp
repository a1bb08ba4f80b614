// The kit's everyday widgets allocate nothing in a steady frame: a joystick steered by a held touch,
// a fill bar set every frame with a text printing its value, a plain bar resized on each reload and
// a label rewritten with the running game time.

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "counting_allocator.h"
#include "kit_widgets_screen.h"

namespace {

TEST(SteadyKitWidgetsFrame, SteeredJoystickBarsAndClockAllocateNothing) {
  Engine::Runtime runtime;
  KitWidgets::KitScreen screen;
  std::int64_t frame = 0;
  // Long enough for every reused string to reach the longest text it holds.
  for (int i = 0; i < 240; ++i) KitWidgets::Step(runtime, screen, ++frame);
  const std::string clockBefore = screen.clockLabel->Text();
  const std::string valueBefore = screen.valueLabel->Text();
  float steered = 0.0f;

  const std::uint64_t before = HeapAllocationCount();
  for (int i = 0; i < 300; ++i) {
    KitWidgets::Step(runtime, screen, ++frame);
    steered +=
        screen.joystick->Velocity().x < 0.0f ? -screen.joystick->Velocity().x : screen.joystick->Velocity().x;
  }
  const std::uint64_t made = HeapAllocationCount() - before;

  EXPECT_EQ(0u, made);
  EXPECT_GT(steered, 1.0f) << "the joystick followed the touch through the measured frames";
  EXPECT_NE(clockBefore, screen.clockLabel->Text()) << "the clock was rewritten";
  EXPECT_NE(valueBefore, screen.valueLabel->Text()) << "the value text followed the bar";
}

}  // namespace
