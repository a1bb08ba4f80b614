/*
 * Each test lays out a few areas, moves pointers over them frame by frame and compares the exact
 * event sequence, so both the receiver and the order are fixed. The event system remembers every
 * pointer between frames, which makes the frames of a test build on one another; taking the log in
 * between splits the expectations per step. The last test also attaches a tap, which is handed the
 * pointers the current event system takes in a frame.
 */
#include "platform/ui_events/event_system.h"

#include <gtest/gtest.h>

#include "event_fixture.h"
#include "platform/ui/canvas_group.h"
#include "platform/ui_events/pointer_tap.h"

namespace Engine {
namespace {

using EventSystemTest = EventFixture;

struct ThresholdCase {
  float dpi;
  float travel;  // pixels along x between press and release
  bool drags;
};

// 10 pixels at 96 dpi, 20 at 192 dpi: a press that travels less is a click on the button, one that
// travels as far or further is a drag of the list the button sits in (which cancels the press).
const ThresholdCase kThresholdCases[] = {
    {96, 0, false}, {96, 9.5f, false}, {96, 10, true}, {96, 40, true}, {192, 15, false}, {192, 20, true},
};

// The parameter interface gives each case its own fixture, so no pointer state or log carries over
// from one case to the next.
class ClickOrDragTest : public EventFixture, public ::testing::WithParamInterface<ThresholdCase> {};

TEST_P(ClickOrDragTest, TheThresholdScaledByDensityDecides) {
  const ThresholdCase& c = GetParam();
  // Set before the press, because the density scales the threshold: 15 pixels would be a drag at
  // 96 dpi, but at 192 dpi they stay below 20 and end as a click.
  UiScreen::Get().SetDpi(c.dpi);
  SceneObject* list = Area("list", {0, 0, 500, 500});
  SceneObject* button = Area("button", {100, 100, 200, 100}, list->GetComponent<RectTransform>());
  // The button handles no drags, so the potential drag of a press on it goes to its parent, the
  // list.
  Listen<DragRecorder>(list);
  Listen<ButtonRecorder>(button);

  Frame({Touch(1, {150, 150})});
  Frame({Touch(1, {150 + c.travel, 150})});
  Frame({Touch(1, {150 + c.travel, 150}, false)});
  // The potential drag is announced at the press in both outcomes. When the drag begins, the
  // button gets its up at once and no click, and the later release brings just the end of the
  // drag.
  const Lines expected =
      c.drags ? Lines{"down:button#1", "init:list", "begin:list", "up:button#1", "drag:list", "end:list"}
              : Lines{"down:button#1", "init:list", "up:button#1", "click:button#1"};
  EXPECT_EQ(expected, TakeLog());
}

INSTANTIATE_TEST_SUITE_P(Travels, ClickOrDragTest, ::testing::ValuesIn(kThresholdCases));

TEST_F(EventSystemTest, DragsCarryTheDeltaSinceTheLastEventAndThePressPosition) {
  SceneObject* pad = Area("pad", {0, 0, 1000, 500});
  // One object takes both the press and the drag, so beginning the drag does not cancel the press
  // as it does for a button inside a list.
  FullRecorder* recorder = Listen<FullRecorder>(pad);
  Frame({Mouse({100, 100}, true)});
  // 30 pixels are past the threshold, so begin and the first drag come in the same frame, and that
  // drag carries the full 30.
  Frame({Mouse({130, 100}, true)});
  Frame({Mouse({130, 100}, true)});
  // The delta is measured from (130, 100), which gives (125 - 130, 120 - 100) = (-5, 20).
  Frame({Mouse({125, 120}, true)});
  Frame({Mouse({125, 120}, false)});
  EXPECT_EQ((Lines{"enter:pad", "down:pad", "init:pad", "begin:pad", "drag:pad", "drag:pad", "up:pad",
                   "click:pad", "end:pad"}),
            TakeLog())
      << "no drag event in a frame without movement; up, click, then end drag at the release";
  // Asserted rather than expected, since the lines below index the vector.
  ASSERT_EQ(2u, recorder->drags.size());
  EXPECT_EQ((Vector2{30, 0}), recorder->drags[0].delta);
  EXPECT_EQ((Vector2{-5, 20}), recorder->drags[1].delta);
  EXPECT_EQ((Vector2{100, 100}), recorder->drags[1].pressPosition);
  EXPECT_EQ((Vector2{125, 120}), recorder->drags[1].position);
  EXPECT_TRUE(recorder->drags[1].dragging);
  EXPECT_TRUE(recorder->lastClick.dragging) << "a click after a drag on the same object says so";
}

TEST_F(EventSystemTest, EnterAndExitStopAtTheCommonAncestor) {
  SceneObject* panel = Area("panel", {0, 0, 500, 500});
  SceneObject* a = Area("a", {0, 0, 200, 200}, panel->GetComponent<RectTransform>());
  SceneObject* b = Area("b", {300, 0, 200, 200}, panel->GetComponent<RectTransform>());
  for (SceneObject* o : {panel, a, b}) Listen<HoverRecorder>(o);

  Frame({Mouse({100, 100})});
  // Coming from outside, the innermost object is entered first and its parent after it.
  EXPECT_EQ((Lines{"enter:a", "enter:panel"}), TakeLog());
  Frame({Mouse({400, 100})});
  // The panel contains both a and b, so it hears nothing when the pointer crosses between them.
  EXPECT_EQ((Lines{"exit:a", "enter:b"}), TakeLog());
  // b is 200 high and the panel 500, so y 300 is above b but still inside the panel.
  Frame({Mouse({400, 300})});
  EXPECT_EQ((Lines{"exit:b"}), TakeLog()) << "still over the panel";
  Frame({Mouse({800, 300})});
  EXPECT_EQ((Lines{"exit:panel"}), TakeLog());
  EXPECT_FALSE(events->IsPointerOverUi(0));

  // A group that stops raycasts hides its subtree from the pointer.
  Frame({Mouse({100, 100})});
  TakeLog();
  // The pointer does not move after this, so the exits show that what lies under it is looked up
  // again in each frame.
  panel->AddComponent<CanvasGroup>()->blocksRaycasts = false;
  Frame({Mouse({100, 100})});
  EXPECT_EQ((Lines{"exit:a", "exit:panel"}), TakeLog());
}

TEST_F(EventSystemTest, TwoTouchesKeepTheirOwnRecords) {
  SceneObject* left = Area("left", {0, 0, 500, 500});
  SceneObject* right = Area("right", {500, 0, 500, 500});
  FullRecorder* leftRecorder = Listen<FullRecorder>(left);
  Listen<FullRecorder>(right);

  // The events come grouped by pointer in the order they were fed, not interleaved by kind.
  Frame({Touch(1, {100, 100}), Touch(2, {600, 100})});
  EXPECT_EQ(
      (Lines{"enter:left#1", "down:left#1", "init:left#1", "enter:right#2", "down:right#2", "init:right#2"}),
      TakeLog());
  // Touch 2 is released but still fed, so its record stays and its exit has not been sent yet.
  // Touch 1 moved 50 pixels and starts dragging.
  Frame({Touch(1, {150, 100}), Touch(2, {600, 100}, false)});
  EXPECT_EQ((Lines{"begin:left#1", "drag:left#1", "up:right#2", "click:right#2"}), TakeLog());
  ASSERT_NE(nullptr, events->Pointer(1));
  EXPECT_TRUE(events->Pointer(1)->dragging);
  EXPECT_FALSE(events->Pointer(2)->dragging);

  // Touch 2 is lifted (no longer fed) while touch 1 goes on dragging.
  Frame({Touch(1, {170, 110})});
  // Pointers that were fed are handled before those that went missing, so the drag precedes the
  // exit.
  EXPECT_EQ((Lines{"drag:left#1", "exit:right#2"}), TakeLog());
  EXPECT_EQ(nullptr, events->Pointer(2));
  EXPECT_EQ((Vector2{20, 10}), leftRecorder->drags.back().delta);

  // Touch 1 vanishes mid-drag: released where it was last seen.
  Frame({});
  // A vanished touch gets the normal release order of up, click and end, and then its exit in the
  // same frame.
  EXPECT_EQ((Lines{"up:left#1", "click:left#1", "end:left#1", "exit:left#1"}), TakeLog());
  EXPECT_EQ(nullptr, events->Pointer(1));
}

TEST_F(EventSystemTest, WheelGoesToTheScrollHandlerUnderThePointer) {
  SceneObject* list = Area("list", {0, 0, 500, 500});
  SceneObject* row = Area("row", {0, 0, 500, 100}, list->GetComponent<RectTransform>());
  Listen<FullRecorder>(list);
  (void)row;
  // Fed directly because the Mouse helper passes no wheel movement.
  events->FeedPointer({0, {50, 50}, false, {0, -3}});
  runtime.RunFrame(1.0f / 60.0f);
  EXPECT_EQ((Lines{"enter:list", "scroll:list"}), TakeLog())
      << "the row has no handler, so its parent takes it";
}

TEST_F(EventSystemTest, OnlyTheLatestEnabledEventSystemTakesPointers) {
  SceneObject* pad = Area("pad", {0, 0, 1000, 500});
  Listen<HoverRecorder>(pad);
  // Becomes current by being enabled later, although the first system stays enabled.
  EventSystem* second = SceneObject::Create("Second")->AddComponent<EventSystem>();
  EXPECT_EQ(second, EventSystem::Current());
  Frame({Mouse({10, 10})});
  EXPECT_TRUE(TakeLog().empty()) << "pointers fed to an event system that is not current are not processed";
  // Frame would feed the first system, so this one is fed by hand.
  second->FeedPointer(Mouse({10, 10}));
  runtime.RunFrame(1.0f / 60.0f);
  EXPECT_EQ((Lines{"enter:pad"}), TakeLog());
  // With the second one disabled, the earlier system that is still enabled becomes current again.
  second->SetEnabled(false);
  EXPECT_EQ(events, EventSystem::Current());
}

}  // namespace
}  // namespace Engine

namespace Engine {
namespace {

// Records what the tap hands over, frame by frame.
struct TapLog {
  static void Listen(void* self, std::span<const PointerInput> pointers) {
    auto& log = *static_cast<TapLog*>(self);
    // A span only views its elements, so they are copied to be kept beyond this call.
    log.frames.emplace_back(pointers.begin(), pointers.end());
  }
  std::vector<std::vector<PointerInput>> frames;
};

TEST_F(EventSystemTest, FeedReachesTheCurrentEventSystemAndTheTapSeesWhatItTakes) {
  SceneObject* pad = Area("pad", {0, 0, 1000, 500});
  Listen<HoverRecorder>(pad);
  TapLog tap;
  // The tap is given the address of a local, so it has to be stopped before the test ends.
  PointerTap::Get().Listen(&TapLog::Listen, &tap);
  EXPECT_TRUE(EventSystem::Feed(Mouse({10, 10})));
  EXPECT_TRUE(EventSystem::Feed({1, {20, 30}, true, {}}));
  runtime.RunFrame(1.0f / 60.0f);
  EXPECT_EQ((Lines{"enter:pad", "enter:pad"}), TakeLog());
  // Nothing was fed for this frame, which yields the empty second report.
  runtime.RunFrame(1.0f / 60.0f);
  ASSERT_EQ(2u, tap.frames.size()) << "one report a frame, an empty one included";
  ASSERT_EQ(2u, tap.frames[0].size());
  EXPECT_EQ(0, tap.frames[0][0].id);
  EXPECT_EQ(1, tap.frames[0][1].id);
  EXPECT_TRUE(tap.frames[0][1].pressed);
  EXPECT_EQ(30.0f, tap.frames[0][1].position.y);
  EXPECT_TRUE(tap.frames[1].empty());
  PointerTap::Get().Stop();
  runtime.RunFrame(1.0f / 60.0f);
  // The frame after Stop added no third report.
  EXPECT_EQ(2u, tap.frames.size());
  events->SetEnabled(false);
  EXPECT_FALSE(EventSystem::Feed(Mouse({10, 10}))) << "no event system is enabled";
}

}  // namespace
}  // namespace Engine
