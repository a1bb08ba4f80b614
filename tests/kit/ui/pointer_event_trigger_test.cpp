/*
 * Feeds touches frame by frame to triggers laid out on screen, then checks their press, drag and
 * hold state and the events their listeners hear. A held finger is passed again in every frame,
 * and a touch with false as its last argument lifts it. The base fixture builds triggers and
 * records events in order of arrival. One derived fixture puts a trigger inside a scrolling list,
 * to check when a drag passes from the item to the list, and another collects hold reports from
 * one of two triggers.
 */
#include "kit/ui/pointer_event_trigger.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/core/time.h"
#include "platform/ui_events/scroll_rect.h"
#include "ui_fixture.h"

namespace Tellwick::Kit::Ui {
namespace {

using Tellwick::Kit::Core::PointerEventTrigger;

class PointerEventTriggerTest : public UiFixture {
 protected:
  PointerEventTrigger* Trigger(const char* name, Engine::Rect rect, Engine::SceneObject* parent = nullptr) {
    Engine::SceneObject* object = Area(name, rect, parent);
    auto* trigger = object->AddComponent<PointerEventTrigger>();
    // Activation comes after the component is added. A test that must set fields before it builds
    // its trigger by hand instead.
    object->SetActive(true);
    return trigger;
  }
  // Names every pointer event of the trigger as "<event>#<id>" into events.
  void Listen(PointerEventTrigger* trigger) {
    // Makes a listener for one kind of event. It keeps the bare pointer to the name, which stays
    // valid because the names passed in are string literals.
    auto note = [this](const char* kind) {
      return [this, kind](PointerEventTrigger*, const Engine::PointerEventData& data) {
        heard.push_back(std::string(kind) + "#" + std::to_string(data.pointerId));
      };
    };
    trigger->onDown.Add(note("down"));
    trigger->onUp.Add(note("up"));
    trigger->onClick.Add(note("click"));
    trigger->onBeginDrag.Add(note("begin"));
    trigger->onEndDrag.Add(note("end"));
  }
  // Compares whole strings, so "click#0" does not count a "click#10".
  int Heard(const std::string& what) const {
    return static_cast<int>(std::count(heard.begin(), heard.end(), what));
  }

  std::vector<std::string> heard;
};

TEST_F(PointerEventTriggerTest, SlidingOffAndBackOnWhilePressedTogglesThePressUntilRelease) {
  PointerEventTrigger* item = Trigger("item", {100, 100, 100, 100});
  Frame({Touch(0, {150, 150})});
  EXPECT_TRUE(item->IsPress());
  EXPECT_TRUE(item->IsOver());
  // x 400 is outside the item, which spans 100 to 200. Leaving clears the press state although the
  // finger is still down.
  Frame({Touch(0, {400, 150})});
  EXPECT_FALSE(item->IsPress());
  EXPECT_FALSE(item->IsOver());
  Frame({Touch(0, {150, 150})});
  EXPECT_TRUE(item->IsPress()) << "re-entering with the pointer still down counts as pressed";
  Frame({Touch(0, {150, 150}, false)});
  EXPECT_FALSE(item->IsPress());
  EXPECT_FALSE(item->initialPress);

  // The press belongs to the item from touch to release, so sliding off and back adds a second
  // enter but no second down or up.
  EXPECT_EQ(1, log.Count("Pointer Down: item"));
  EXPECT_EQ(1, log.Count("Pointer Up: item"));
  EXPECT_EQ(1, log.Count("Begin Drag: item"));
  EXPECT_EQ(1, log.Count("End Drag: item"));
  EXPECT_EQ(2, log.Count("Pointer Enter: item"));
}

TEST_F(PointerEventTriggerTest, ANegativePointerIdReachesListenersAndTheTableNormalized) {
  PointerEventTrigger* item = Trigger("item", {100, 100, 100, 100});
  Listen(item);
  Frame({Touch(-1, {150, 150})});
  Frame({Touch(-1, {150, 150})});
  EXPECT_TRUE(item->IsPress()) << "the event system still knows the pointer by its own id";
  // The same pointer has two keys: the event system keeps it under -1, the trigger's own table
  // under 10. An id taken from a listener's data therefore does not find a negative pointer in the
  // event system.
  ASSERT_NE(nullptr, events->Pointer(-1));
  EXPECT_EQ(-1, events->Pointer(-1)->pointerId);
  Frame({Touch(-1, {150, 150}, false)});
  // Up comes before click, and no drag events appear because the finger did not move.
  EXPECT_EQ((std::vector<std::string>{"down#10", "up#10", "click#10"}), heard);
  EXPECT_EQ(Engine::Vector2(150, 150), item->PointerEventDataList()[10].position);
  EXPECT_EQ(10, item->PointerEventDataList()[10].pointerId);

  // The negative ids here follow 9 - id, so -1 gives 10 and -3 gives 12, while 0 and 15 stay as
  // they are.
  struct Case {
    int id;
    int normalized;
  };
  for (const Case& c : {Case{0, 0}, Case{15, 15}, Case{-1, 10}, Case{-2, 11}, Case{-3, 12}})
    EXPECT_EQ(c.normalized, PointerEventTrigger::NormalizePointerId(c.id)) << c.id;
}

TEST_F(PointerEventTriggerTest, DragReadsThisFramesDeltaAndZeroInTheFrameAfter) {
  PointerEventTrigger* item = Trigger("item", {100, 100, 300, 300});
  Frame({Touch(0, {150, 150})});
  Frame({Touch(0, {170, 150})});
  Frame({Touch(0, {175, 152})});
  EXPECT_TRUE(item->IsDrag());
  EXPECT_EQ(Engine::Vector2(5, 2), item->Drag());
  // The finger rests but the drag is still on; the delta alone falls to zero.
  Frame({Touch(0, {175, 152})});
  EXPECT_EQ(Engine::Vector2::Zero, item->Drag());
  EXPECT_EQ(Engine::Vector2(170, 150), item->dragBeginPosition) << "the drag begins past the threshold";
  // Counted from where the drag began, at (170, 150). The 20 pixels that crossed the threshold are
  // left out.
  EXPECT_EQ(Engine::Vector2(5, 2), item->totalDragDelta);
  Frame({Touch(0, {175, 152}, false)});
  EXPECT_FALSE(item->IsDrag());
}

// A 300 x 300 list at the bottom-left, its content 800 tall, with one item at the bottom of the view.
class ScrollHandOverTest : public PointerEventTriggerTest {
 protected:
  ScrollHandOverTest() {
    Engine::SceneObject* viewport = Area("viewport", {0, 0, 300, 300});
    list = viewport->AddComponent<Engine::ScrollRect>();
    auto* object = Engine::SceneObject::Create("content", viewport->GetTransform());
    content = object->AddComponent<Engine::RectTransform>();
    // The content stretches to the view's width and stands on its bottom edge. Y is 0 with the
    // lower end in view and goes negative as the content moves down, with 800 - 300 = 500 of
    // travel.
    content->SetAnchors({0, 0}, {1, 0});
    content->SetPivot({0.5f, 0});
    content->SetSizeDelta({0, 800});
    list->content = content;
    viewport->SetActive(true);
    // Placed under the content, from where the trigger finds the list among its parents.
    item = Trigger("item", {50, 50, 200, 200}, object);
    Listen(item);
  }
  float Y() const { return content->AnchoredPosition().y; }

  Engine::ScrollRect* list = nullptr;
  Engine::RectTransform* content = nullptr;
  PointerEventTrigger* item = nullptr;
};

TEST_F(ScrollHandOverTest, AStillPressClicksAndAScrollingDragTakesThePressAndTheClick) {
  ASSERT_EQ(list, item->parentScrollRect.Get());
  Frame({Touch(0, {150, 150})});
  Frame({Touch(0, {150, 150}, false)});
  EXPECT_EQ(1, Heard("click#0"));
  EXPECT_EQ(0.0f, Y());

  // The finger goes down, so the content follows it down.
  Engine::Vector2 at{150, 240};
  Frame({Touch(0, at)});
  std::vector<bool> pressed;
  for (int i = 0; i < 8; ++i) {
    // Eight steps of 8 take the finger from 240 to 176, still inside the item, which spans 50 to
    // 250. The press is thus lost to the list and not by sliding off.
    at.y -= 8;
    Frame({Touch(0, at)});
    pressed.push_back(item->IsPress());
  }
  EXPECT_TRUE(item->parentDrag);
  EXPECT_FALSE(item->IsPress());
  // The finger travels 64 pixels; the looser bound allows for the travel spent before the list
  // takes over.
  EXPECT_LT(Y(), -30.0f) << "the list took the drag";
  EXPECT_TRUE(pressed.front()) << "the item counts as pressed until the list moves";
  Frame({Touch(0, at, false)});
  EXPECT_EQ(1, Heard("click#0")) << "the scroll's release clicks nothing";
  // The item still hears the end of its drag after the list has taken it.
  EXPECT_EQ(1, Heard("end#0"));
}

TEST_F(ScrollHandOverTest, APressStopsOnlyAListMovingFasterThanTwo) {
  struct Case {
    float speed;
    bool stops;
  };
  // The stopping case has to come first: it leaves the content at 0, which is where the second
  // case's check of Y starts from.
  for (const Case& c : {Case{300, true}, Case{1.5f, false}}) {
    list->SetVelocity({0, c.speed});
    Frame({Touch(0, {150, 150})});
    // A list left moving slows by its deceleration within the frame.
    EXPECT_EQ(c.stops, list->Velocity().y == 0.0f) << c.speed;
    // An unmoved content shows that the press stops the list before its speed is applied in that
    // frame.
    EXPECT_EQ(c.stops, Y() == 0.0f) << c.speed;
    Frame({Touch(0, {150, 150}, false)});
    list->StopMovement();
  }
}

TEST_F(ScrollHandOverTest, ADragIsOfferedToTheListByTravelOrAfterTheTimeThreshold) {
  // With travel not counting, only the time since the press hands the drag over.
  item->dragClickThreshold = 1000;
  struct Case {
    int stillFrames;
    bool listMoves;
  };
  // Both cases move the finger 18 pixels, far below the threshold of 1000. They differ in the wait
  // before the move: none, or 12 frames, about 0.2 seconds.
  for (const Case& c : {Case{0, false}, Case{12, true}}) {
    // Together with the stop at the end of the round, this keeps one case's scrolling out of the
    // next.
    content->SetAnchoredPosition({0, 0});
    Engine::Vector2 at{150, 240};
    Frame({Touch(0, at)});
    for (int i = 0; i < c.stillFrames; ++i) Frame({Touch(0, at)});
    at.y -= 12;
    Frame({Touch(0, at)});
    at.y -= 6;
    Frame({Touch(0, at)});
    EXPECT_EQ(c.listMoves, Y() < 0.0f) << c.stillFrames << " frames still";
    Frame({Touch(0, at, false)});
    list->StopMovement();
  }
}

TEST_F(ScrollHandOverTest, TheWheelOverAnItemScrollsItsList) {
  // The pointer is not pressed and only carries a wheel delta of 4. The item lies over the list,
  // so it has to pass the wheel on.
  Frame({{0, {150, 150}, false, {0, 4}}});
  EXPECT_EQ(-4.0f, Y());
}

TEST_F(PointerEventTriggerTest, PassThroughAlsoPressesTheParentTrigger) {
  for (bool passThrough : {false, true}) {
    PointerEventTrigger* parent = Trigger("parent", {0, 0, 400, 400});
    Engine::SceneObject* childObject = Area("child", {100, 100, 100, 100}, parent->GetSceneObject());
    // Built without Trigger, so that passThrough is set before the object becomes active.
    auto* child = childObject->AddComponent<PointerEventTrigger>();
    child->passThrough = passThrough;
    childObject->SetActive(true);
    ASSERT_EQ(parent, child->parentPointerEventTrigger.Get());
    // The parent's down event is counted per round, so the record of the round before has to go.
    heard.clear();
    Listen(parent);
    Frame({Touch(0, {150, 150})});
    EXPECT_EQ(passThrough ? 1 : 0, Heard("down#0")) << passThrough;
    EXPECT_EQ(passThrough, parent->IsPress());
    EXPECT_TRUE(child->IsPress());
    Frame({Touch(0, {150, 150}, false)});
    // The next round builds its pair in the same place. The finger is lifted first, so no press is
    // left on a destroyed object.
    runtime.DestroyImmediate(parent->GetSceneObject());
  }
}

// Two triggers far enough apart for a finger each. Reports are recorded for item, while other
// serves as the place for the second finger.
class HoldTest : public PointerEventTriggerTest {
 protected:
  HoldTest() {
    item = Trigger("item", {100, 100, 100, 100});
    other = Trigger("other", {300, 100, 100, 100});
    Listen(item);
    item->onHold.Add([this](PointerEventTrigger*, float time) { holds.push_back(time); });
    item->onHoldTimeReached.Add([this](PointerEventTrigger*) { ++reached; });
  }
  PointerEventTrigger* item = nullptr;
  PointerEventTrigger* other = nullptr;
  std::vector<float> holds;
  int reached = 0;
};

TEST_F(HoldTest, HoldingThreeSecondsReachesTheHoldOnceAndReportsEveryFrameUntilRelease) {
  Frame({Touch(0, {150, 150})});
  ASSERT_EQ(1u, holds.size()) << "the count starts in the frame of the press";
  EXPECT_EQ(0.0f, holds[0]);
  // A second finger taps elsewhere meanwhile.
  Frame({Touch(0, {150, 150}), Touch(1, {350, 150})});
  Frame({Touch(0, {150, 150}), Touch(1, {350, 150}, false)});
  // The first report is 0, in the frame of the press, and 180 frames of a sixtieth of a second
  // follow. The loop gives up at 400 reports.
  const int framesToReach = 181;
  while (reached == 0 && holds.size() < 400) Frame({Touch(0, {150, 150})});
  EXPECT_EQ(1, reached);
  EXPECT_NEAR(3.0f, holds.back(), 1.5f * kFrame);
  EXPECT_NEAR(framesToReach, static_cast<int>(holds.size()), 1);
  EXPECT_EQ(1, log.Count("item hold."));
  for (int i = 0; i < 30; ++i) Frame({Touch(0, {150, 150})});
  EXPECT_EQ(1, reached) << "reached once per press";
  const std::size_t before = holds.size();
  // Thirty more frames add half a second, which brings the time to about 3.5.
  EXPECT_GT(holds.back(), 3.4f) << "onHold goes on after the hold time";
  // A time that drops or repeats would mean that the other finger's tap had disturbed this count.
  for (std::size_t i = 1; i < holds.size(); ++i) ASSERT_GT(holds[i], holds[i - 1]) << i;

  Frame({Touch(0, {150, 150}, false)});
  EXPECT_EQ(0, Heard("click#0")) << "a long press is not a click";
  EXPECT_EQ(0.0f, item->CurrentHoldTime());
  EXPECT_FALSE(item->holdTimeReached);
  for (int i = 0; i < 5; ++i) Frame();
  // The number was taken before the release, so the frame of the release must not report either.
  EXPECT_EQ(before, holds.size()) << "the count ended with the release";

  // The long press must leave nothing behind that would swallow this click.
  Frame({Touch(0, {150, 150})});
  Frame({Touch(0, {150, 150}, false)});
  EXPECT_EQ(1, Heard("click#0")) << "a short press after it clicks";
  EXPECT_EQ(1, reached);
}

TEST_F(HoldTest, TwoFingersCountTheirHoldsApart) {
  int otherReached = 0;
  other->onHoldTimeReached.Add([&](PointerEventTrigger*) { ++otherReached; });
  Frame({Touch(0, {150, 150})});
  for (int i = 0; i < 60; ++i) Frame({Touch(0, {150, 150}), Touch(1, {350, 150})});
  EXPECT_TRUE(item->IsPress());
  EXPECT_TRUE(other->IsPress());
  EXPECT_NEAR(1.0f, other->CurrentHoldTime(), 2 * kFrame);
  // The second finger came down one frame later, and the counts keep that distance.
  EXPECT_NEAR(item->CurrentHoldTime() - other->CurrentHoldTime(), kFrame, 1e-4f);
  // The second finger lifts after about two seconds, short of the three needed, so otherReached
  // stays 0 while the first goes on to reach its hold.
  for (int i = 0; i < 60; ++i) Frame({Touch(0, {150, 150}), Touch(1, {350, 150})});
  Frame({Touch(0, {150, 150}), Touch(1, {350, 150}, false)});
  EXPECT_FALSE(other->IsPress());
  EXPECT_EQ(0.0f, other->CurrentHoldTime());
  while (reached == 0 && holds.size() < 400) Frame({Touch(0, {150, 150})});
  EXPECT_EQ(1, reached) << "the other finger's release left this count running";
  EXPECT_EQ(0, otherReached);
}

TEST_F(HoldTest, APositiveMinimumHoldDelaysTheFirstReportButCountsFromThePress) {
  item->minHoldTime = 0.5f;
  // The clock moves on by one frame as the next Frame runs, so the press falls one frame after the
  // present time.
  const double pressedAt = Engine::Time::GameTimeAsDouble() + kFrame;
  Frame({Touch(0, {150, 150})});
  EXPECT_TRUE(holds.empty());
  for (int i = 0; i < 40; ++i) Frame({Touch(0, {150, 150})});
  ASSERT_FALSE(holds.empty());
  EXPECT_GE(holds.front(), 0.5f);
  // After 40 frames the last report is about 0.67 and not 0.17: the minimum withholds reports but
  // does not shift the start of the count.
  EXPECT_NEAR(Engine::Time::GameTimeAsDouble() - pressedAt, holds.back(), 1e-3);
}

}  // namespace
}  // namespace Tellwick::Kit::Ui
