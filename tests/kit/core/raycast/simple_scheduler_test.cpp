/*
 * Checks a frame-driven queue of actions: how many run per frame, in what order, and what happens
 * to actions that queue themselves again, arrive late or are destroyed while waiting. The probe
 * actions append to g_runs when they execute. RunFrames empties that list before each frame and
 * copies it afterwards, so a test compares one list of labels per frame. g_runs is shared by all
 * tests here, which is why SetUp clears it.
 */
#include "kit/core/raycast/mossbank/simple_scheduler.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/core/runtime.h"
#include "platform/core/scene_object.h"

namespace Mossbank::Kit::Raycast {
namespace {

using Engine::SceneObject;

std::vector<std::string> g_runs;

class Recorded : public ScheduledActionBase {
 public:
  explicit Recorded(std::string label) : label(std::move(label)) {}
  std::string label;
  // Starts true so that an action that never ran fails the EXPECT_FALSE on it; only Execution can
  // overwrite it.
  bool pendingWhileRunning = true;

 protected:
  void Execution() override {
    pendingWhileRunning = Pending();
    g_runs.push_back(label);
    Complete();
  }
};

// Queues itself again every time it runs.
class Repeating : public ScheduledActionBase {
 public:
  explicit Repeating(SimpleScheduler& scheduler) : scheduler(scheduler) {}
  SimpleScheduler& scheduler;

 protected:
  void Execution() override {
    g_runs.push_back("again");
    // Queues from inside its own run and never calls Complete(). Recorded shows that an action is
    // no longer pending by this point.
    scheduler.Enqueue(*this);
  }
};

class SimpleSchedulerTest : public ::testing::Test {
 protected:
  void SetUp() override { g_runs.clear(); }
  SimpleScheduler* Scheduler(int maxActive) {
    SceneObject* object = SceneObject::Create("scheduler");
    // The object stays inactive until maxActive is set, because the active slots must already
    // match that number right after activation, as SchedulerBound asserts.
    object->SetActive(false);
    auto* scheduler = object->AddComponent<SimpleScheduler>();
    scheduler->maxActive = maxActive;
    object->SetActive(true);
    return scheduler;
  }
  // What ran in each of count frames.
  std::vector<std::vector<std::string>> RunFrames(int count) {
    std::vector<std::vector<std::string>> frames;
    for (int i = 0; i < count; ++i) {
      g_runs.clear();
      runtime.RunFrame(1.0f / 60.0f);
      frames.push_back(g_runs);
    }
    return frames;
  }

  Engine::Runtime runtime;
};

using Frames = std::vector<std::vector<std::string>>;

struct BoundCase {
  const char* name;
  int maxActive;
  int queued;
  // One inner list per frame; its length also decides how many frames run. The empty last list
  // proves that nothing runs a second time.
  Frames expected;
};

class SchedulerBound : public SimpleSchedulerTest, public ::testing::WithParamInterface<BoundCase> {};

TEST_P(SchedulerBound, StartsAtMostMaxActivePerFrameInQueueOrder) {
  const BoundCase& c = GetParam();
  SimpleScheduler* scheduler = Scheduler(c.maxActive);
  ASSERT_EQ(static_cast<std::size_t>(c.maxActive), scheduler->active.size());
  // The scheduler refers to the actions by address, so each has its own allocation that stays put
  // when the vector grows.
  std::vector<std::unique_ptr<Recorded>> actions;
  for (int i = 0; i < c.queued; ++i) {
    actions.push_back(std::make_unique<Recorded>(std::string(1, static_cast<char>('a' + i))));
    scheduler->Enqueue(*actions.back());
    EXPECT_TRUE(actions.back()->Pending());
  }
  EXPECT_EQ(c.expected, RunFrames(static_cast<int>(c.expected.size())));
  for (const auto& action : actions) {
    EXPECT_FALSE(action->Pending());
    EXPECT_FALSE(action->pendingWhileRunning);
    EXPECT_TRUE(action->Completed());
  }
}

// With two slots and three actions, a and b run in the first frame, c in the second and nothing in
// the third.
INSTANTIATE_TEST_SUITE_P(RaycastScheduling, SchedulerBound,
                         ::testing::Values(BoundCase{"OnePerFrame", 1, 3, {{"a"}, {"b"}, {"c"}, {}}},
                                           BoundCase{"TwoPerFrame", 2, 3, {{"a", "b"}, {"c"}, {}}},
                                           BoundCase{"BoundAboveQueue", 4, 2, {{"a", "b"}, {}}}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(SimpleSchedulerTest, AnActionThatQueuesItselfRunsOncePerFrame) {
  SimpleScheduler* scheduler = Scheduler(1);
  Repeating repeating(*scheduler);
  scheduler->Enqueue(repeating);
  EXPECT_EQ((Frames{{"again"}, {"again"}, {"again"}}), RunFrames(3));
  EXPECT_TRUE(repeating.Pending());
}

TEST_F(SimpleSchedulerTest, ARepeatingActionTakesItsTurnBehindTheOthers) {
  SimpleScheduler* scheduler = Scheduler(2);
  Repeating repeating(*scheduler);
  Recorded a("a");
  Recorded b("b");
  scheduler->Enqueue(repeating);
  scheduler->Enqueue(a);
  scheduler->Enqueue(b);
  // Two slots serve repeating, a, b. Frame one runs repeating and a, and repeating goes back in
  // behind b; frame two runs b, then repeating; frame three has only repeating left.
  EXPECT_EQ((Frames{{"again", "a"}, {"b", "again"}, {"again"}}), RunFrames(3));
  EXPECT_EQ(1, scheduler->completedThisFrame);
  EXPECT_EQ(&repeating, scheduler->active[0]);
  EXPECT_EQ(nullptr, scheduler->active[1]);
}

TEST_F(SimpleSchedulerTest, AnActionQueuedAfterTheSchedulerRanWaitsForTheNextFrame) {
  SimpleScheduler* scheduler = Scheduler(3);
  Recorded a("a");
  scheduler->Enqueue(a);
  RunFrames(1);
  Recorded late("late");
  scheduler->Enqueue(late);
  // Three slots and one finished action leave room for late, so only the unchanged frame can hold
  // it back.
  scheduler->OnFrame();  // the same frame again
  EXPECT_TRUE(late.Pending());
  EXPECT_EQ((Frames{{"late"}}), RunFrames(1));
}

TEST_F(SimpleSchedulerTest, AnActionDestroyedWhileQueuedLeavesTheQueue) {
  SimpleScheduler* scheduler = Scheduler(2);
  Recorded kept("kept");
  {
    // dropped is queued ahead of kept and dies at the end of this block, so its entry must go with
    // it or the next frame would reach a dead object.
    Recorded dropped("dropped");
    scheduler->Enqueue(dropped);
    scheduler->Enqueue(kept);
  }
  EXPECT_EQ(1u, scheduler->queued.Size());
  EXPECT_EQ((Frames{{"kept"}}), RunFrames(1));
}

}  // namespace
}  // namespace Mossbank::Kit::Raycast
