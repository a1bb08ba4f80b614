/*
 * Steps an engine runtime frame by frame and checks clocks that scale its time, alone or chained
 * to parents: effective scale, local time, change announcements, waits, parent changes and lookup
 * by name. The fixture holds the runtime, a log capture and one list of announcements. Wrappers
 * made through its helper append their label and the announced scale to that list, so a test can
 * compare values and order together. Tests clear the list before the step under test wherever an
 * earlier step may have announced something.
 */
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "kit/core/time/sub_time_wrapper_controller.h"
#include "kit/core/time/time_wrapper_controller.h"
#include "kit/core/time/time_wrapper_manager.h"
#include "platform/core/runtime.h"
#include "platform/core/scene_object.h"
#include "platform/core/time.h"
#include "platform/log/log_sinks.h"

namespace Tellwick::Kit::Core {
namespace {

using Engine::SceneObject;

// Engine seconds in a default frame. Local time grows by this times the effective scale, so a
// clock at scale 2 gains 0.2 a frame.
constexpr float kFrame = 0.1f;

// gtest builds a new fixture for each test, so the runtime, the captured log and the announcements
// carry nothing over from the test before.
class TimeWrapperTest : public ::testing::Test {
 protected:
  // The listener is attached before the caller runs Initialize, so an announcement made during
  // initialization would land in the list too. The label is captured by copy because the callback
  // lives on after the reference parameter is gone.
  template <class W = TimeWrapperController>
  W* Wrapper(const std::string& label) {
    auto* wrapper = SceneObject::Create(label)->AddComponent<W>();
    wrapper->onTimeScaleChanged.Add([this, label](float value) { announced.emplace_back(label, value); });
    return wrapper;
  }
  void Frame(float dt = kFrame) { runtime.RunFrame(dt); }

  Engine::Runtime runtime;
  Engine::CaptureLogSink log;
  std::vector<std::pair<std::string, float>> announced;
};

// Relative scales from the top of the chain down, with a flag for the two lower levels that picks
// the sub wrapper or the ordinary one. The root is an ordinary wrapper in every case.
struct ChainCase {
  const char* name;
  float root;
  float middle;
  float leaf;
  bool middleIsSub;
  bool leafIsSub;
};

class ScaleChains : public TimeWrapperTest, public ::testing::WithParamInterface<ChainCase> {};

TEST_P(ScaleChains, EffectiveScaleAndDeltasMultiplyDownTheChain) {
  const ChainCase& c = GetParam();
  auto* root = Wrapper("root")->Initialize(c.root);
  // The two kinds take their arguments in different orders: a sub wrapper wants the parent first
  // and then its scale, an ordinary one its scale, its name (left empty here) and then the parent.
  // Both results are held through the base pointer, so the checks below are the same for either
  // kind.
  TimeWrapperController* middle =
      c.middleIsSub ? Wrapper<SubTimeWrapperController>("middle")->Initialize(root, c.middle)
                    : Wrapper("middle")->Initialize(c.middle, {}, root);
  TimeWrapperController* leaf = c.leafIsSub
                                    ? Wrapper<SubTimeWrapperController>("leaf")->Initialize(middle, c.leaf)
                                    : Wrapper("leaf")->Initialize(c.leaf, {}, middle);
  // For SubUnderRoot this is 2 * 0.25 * 3 = 1.5 at the leaf, while the middle stands at 2 * 0.25 =
  // 0.5 and is not affected by what hangs below it.
  const float expected = c.root * c.middle * c.leaf;
  EXPECT_FLOAT_EQ(expected, leaf->timeScale());
  EXPECT_FLOAT_EQ(c.root * c.middle, middle->timeScale());

  // One frame is enough to fill the deltas and advance local time from 0. SubsOnly multiplies out
  // to 1, so its leaf gains exactly the engine's 0.1.
  Frame();
  EXPECT_FLOAT_EQ(Engine::Time::DeltaTime() * expected, leaf->deltaTime());
  EXPECT_FLOAT_EQ(Engine::Time::FixedDeltaTime() * expected, leaf->fixedDeltaTime());
  EXPECT_FLOAT_EQ(kFrame * expected, leaf->time());

  // A change at the root is re-announced below with each wrapper's own effective scale.
  announced.clear();
  // Doubling the root doubles the effective scale at every level. RootUnderSub goes from 1.5, 3
  // and 1.5 to 3, 6 and 3.
  root->SetTimeScale(c.root * 2.0f);
  const std::vector<std::pair<std::string, float>> expectedAnnouncements{
      {"root", c.root * 2.0f}, {"middle", c.root * 2.0f * c.middle}, {"leaf", expected * 2.0f}};
  // Order matters here: the parent announces before its child. The floats are compared exactly,
  // which works because the scales are small binary fractions whose products have no rounding.
  EXPECT_EQ(expectedAnnouncements, announced);
}

// The lambda turns the case name into the test name, so names must be unique and made of
// characters gtest accepts in a test name, with no spaces.
INSTANTIATE_TEST_SUITE_P(TimeWrappers, ScaleChains,
                         ::testing::Values(ChainCase{"RootsOnly", 0.5f, 0.5f, 1.0f, false, false},
                                           ChainCase{"SubsOnly", 0.5f, 0.5f, 4.0f, true, true},
                                           ChainCase{"SubUnderRoot", 2.0f, 0.25f, 3.0f, true, false},
                                           ChainCase{"RootUnderSub", 1.5f, 2.0f, 0.5f, false, true}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(TimeWrapperTest, PausedRootStopsItsChildrenAndAnnouncesZeroDownTheChain) {
  auto* root = Wrapper("root")->Initialize(0.5f);
  auto* child = Wrapper<SubTimeWrapperController>("child")->Initialize(root, 0.5f);
  EXPECT_FLOAT_EQ(0.25f, child->timeScale());
  EXPECT_FLOAT_EQ(0.5f, child->RelativeTimeScale());
  EXPECT_FALSE(child->hasParent);  // a sub wrapper never consults it
  // A running frame comes first so that local time is above zero (0.1 * 0.25 = 0.025). Otherwise a
  // clock that was reset by the pause would look the same as one that was held.
  Frame();
  const float before = child->time();
  EXPECT_FLOAT_EQ(kFrame * 0.25f, before);

  root->SetTimeScale(0.0f);
  // The list was not cleared after setup, so this also shows that initializing the two wrappers
  // announced nothing.
  EXPECT_EQ((std::vector<std::pair<std::string, float>>{{"root", 0.0f}, {"child", 0.0f}}), announced);
  Frame();
  Frame();
  EXPECT_FLOAT_EQ(before, child->time());
  EXPECT_FLOAT_EQ(0.0f, child->deltaTime());
}

TEST_F(TimeWrapperTest, AChildAnnouncesItsEffectiveScaleNotTheValueItWasGiven) {
  auto* root = Wrapper("root")->Initialize(0.5f);
  auto* child = Wrapper<SubTimeWrapperController>("child")->Initialize(root);
  // The child keeps 3 as its relative scale but announces 0.5 * 3 = 1.5, the value a listener
  // needs to scale its own work.
  child->SetTimeScale(3.0f);
  EXPECT_EQ((std::vector<std::pair<std::string, float>>{{"child", 1.5f}}), announced);
  EXPECT_FLOAT_EQ(3.0f, child->RelativeTimeScale());
}

// Reads the wrapper's time in the frame step, before the after-frame step advances it.
class TimeReader : public Engine::Behaviour {
  ENGINE_OBJECT(TimeReader, "Probes.Kit.TimeReader", Engine::Behaviour)
 public:
  TimeWrapperController* wrapper = nullptr;
  // One entry per frame, in frame order.
  std::vector<float> seen;
  void OnFrame() override { seen.push_back(wrapper->time()); }
};

// The reader sees the sum of the frames before the current one: 0, 0.2 and 0.4. The third frame's
// share shows up only once that frame is over, as 0.6. Code that reads local time during a frame
// therefore gets the same value whatever order the behaviours run in.
TEST_F(TimeWrapperTest, LocalTimeAdvancesAfterEachFramesUpdates) {
  auto* wrapper = Wrapper("clock")->Initialize(2.0f);
  auto* reader = SceneObject::Create("reader")->AddComponent<TimeReader>();
  reader->wrapper = wrapper;
  Frame();
  Frame();
  Frame();
  ASSERT_EQ(3u, reader->seen.size());
  EXPECT_FLOAT_EQ(0.0f, reader->seen[0]);
  EXPECT_FLOAT_EQ(0.2f, reader->seen[1]);
  EXPECT_FLOAT_EQ(0.4f, reader->seen[2]);
  EXPECT_FLOAT_EQ(0.6f, wrapper->time());

  wrapper->ResetTime();
  EXPECT_FLOAT_EQ(0.0f, wrapper->time());
  // A nonzero time is set first so that the 0 read after Initialize proves a restart and is not
  // just left over from ResetTime.
  wrapper->SetTime(3.0f);
  wrapper->Initialize(1.0f, "again");
  EXPECT_FLOAT_EQ(0.0f, wrapper->time());
  EXPECT_EQ("again", wrapper->name);
}

// The wait is given in local seconds and the bounds in engine seconds. The lower bound is duration
// / scale, for example 1 / 2 = 0.5, and the upper one adds 0.04, a little over two frames of 1/60
// s, since a wait can end only on a frame.
struct WaitCase {
  const char* name;
  float scale;
  float duration;
  float engineSecondsAtLeast;
  float engineSecondsAtMost;
};

class WaitOnLocalTime : public TimeWrapperTest, public ::testing::WithParamInterface<WaitCase> {};

TEST_P(WaitOnLocalTime, EndsOnceLocalTimeHasAdvancedByTheDuration) {
  const WaitCase& c = GetParam();
  auto* wrapper = Wrapper("clock")->Initialize(c.scale);
  const float dt = 1.0f / 60.0f;
  TimeWrapperWait wait = wrapper->WaitForSeconds(c.duration);
  ASSERT_TRUE(wait.IsRunning());
  float elapsed = 0.0f;
  // The 3 second cap makes a wait that never finishes fail the check below instead of hanging the
  // test run.
  while (wait.IsRunning() && elapsed < 3.0f) {
    Frame(dt);
    elapsed += dt;
  }
  EXPECT_FALSE(wait.IsRunning());
  EXPECT_GE(elapsed, c.engineSecondsAtLeast);
  EXPECT_LE(elapsed, c.engineSecondsAtMost);
  // The clock started at 0, so its time is also the local time that passed during the wait.
  EXPECT_GE(wrapper->time(), c.duration);
}

INSTANTIATE_TEST_SUITE_P(TimeWrappers, WaitOnLocalTime,
                         ::testing::Values(WaitCase{"DoubleSpeedHalvesTheWait", 2.0f, 1.0f, 0.5f, 0.54f},
                                           WaitCase{"HalfSpeedDoublesTheWait", 0.5f, 0.5f, 1.0f, 1.04f},
                                           WaitCase{"NormalSpeed", 1.0f, 0.25f, 0.25f, 0.29f}),
                         [](const auto& info) { return std::string(info.param.name); });

class Waiter : public Engine::Behaviour {
  ENGINE_OBJECT(Waiter, "Probes.Kit.Waiter", Engine::Behaviour)
 public:
  bool done = false;
  // Runs as a coroutine: the flag is set only after the awaited wait has ended, so it shows
  // whether the routine was resumed.
  Engine::Routine Run(TimeWrapperController* clock) {
    co_await clock->WaitForSeconds(0.5f);
    done = true;
  }
};

TEST_F(TimeWrapperTest, WaitNeverEndsWhilePausedAndCanBeAwaited) {
  auto* wrapper = Wrapper("clock")->Initialize(0.0f);
  TimeWrapperWait paused = wrapper->WaitForSeconds(0.1f);
  // At scale 0 these frames add nothing to local time, so the wait cannot get closer to its end
  // however many are run.
  runtime.RunFrames(120);
  EXPECT_TRUE(paused.IsRunning());

  // Awaited from a routine on another behaviour, once the clock runs again.
  auto* waiter = SceneObject::Create("waiter")->AddComponent<Waiter>();
  waiter->StartRoutine(waiter->Run(wrapper));
  wrapper->SetTimeScale(1.0f);
  // These counts bracket the 0.5 s wait: 20 default frames must fall short of it and 40 must reach
  // it, which holds for a default step from 1/80 s up to just under 1/40 s.
  runtime.RunFrames(20);
  EXPECT_FALSE(waiter->done);
  runtime.RunFrames(20);
  EXPECT_TRUE(waiter->done);
  EXPECT_FALSE(paused.IsRunning());
}

TEST_F(TimeWrapperTest, SelfAsParentIsRefusedAndThePreviousParentKept) {
  auto* root = Wrapper("root")->Initialize(0.5f);
  auto* child = Wrapper("child")->Initialize(1.0f, {}, root);
  child->SetParent(child);
  EXPECT_EQ(1u, log.Count("Parent Time Wrapper is this Time Wrapper"));
  EXPECT_EQ(root, child->parent.Get());
  EXPECT_TRUE(child->hasParent);
  EXPECT_FLOAT_EQ(0.5f, child->timeScale());
  announced.clear();
  // The refused call must leave the subscription as it was. A lost one would drop the child's
  // entry and a doubled one would repeat it.
  root->SetTimeScale(0.25f);
  EXPECT_EQ((std::vector<std::pair<std::string, float>>{{"root", 0.25f}, {"child", 0.25f}}), announced);
}

TEST_F(TimeWrapperTest, AParentBelowIsRefusedSinceTheChainWouldNeverEnd) {
  auto* root = Wrapper("root")->Initialize();
  auto* child = Wrapper<SubTimeWrapperController>("child")->Initialize(root, 0.5f);
  // The child already takes its scale from root, so this link would close a loop. The call is
  // refused with one error and root stays without a parent.
  root->SetParent(child);
  EXPECT_EQ(1u, log.Messages(Engine::LogLevel::Error).size());
  EXPECT_FALSE(root->hasParent);
  EXPECT_FLOAT_EQ(0.5f, child->timeScale());
  // The original link still works after the refusal: 2 * 0.5 = 1.
  root->SetTimeScale(2.0f);
  EXPECT_FLOAT_EQ(1.0f, child->timeScale());
}

TEST_F(TimeWrapperTest, ReparentingStopsListeningToTheOldParent) {
  auto* first = Wrapper("first")->Initialize(0.5f);
  auto* second = Wrapper("second")->Initialize(0.25f);
  auto* child = Wrapper("child")->Initialize(1.0f, {}, first);
  child->SetParent(second);
  EXPECT_FLOAT_EQ(0.25f, child->timeScale());
  announced.clear();
  // Only the old parent's own entry may appear. A subscription left behind would make the child
  // announce for a clock it no longer follows.
  first->SetTimeScale(2.0f);
  EXPECT_EQ((std::vector<std::pair<std::string, float>>{{"first", 2.0f}}), announced);

  // Null is the way to detach: the effective scale falls back to the child's own 1, and the second
  // parent is no longer heard either.
  child->SetParent(nullptr);
  EXPECT_FALSE(child->hasParent);
  EXPECT_FLOAT_EQ(1.0f, child->timeScale());
  announced.clear();
  second->SetTimeScale(1.0f);
  EXPECT_EQ((std::vector<std::pair<std::string, float>>{{"second", 1.0f}}), announced);
}

TEST_F(TimeWrapperTest, SubWrapperInitializedAgainLeavesItsPreviousParent) {
  auto* first = Wrapper("first")->Initialize(0.5f);
  auto* second = Wrapper("second")->Initialize(0.25f);
  auto* child = Wrapper<SubTimeWrapperController>("child")->Initialize(first);
  // A second Initialize acts as a change of parent as well as of scale: 0.25 * 2 = 0.5, and the
  // first parent must be dropped.
  child->Initialize(second, 2.0f);
  EXPECT_FLOAT_EQ(0.5f, child->timeScale());
  announced.clear();
  first->SetTimeScale(1.0f);
  EXPECT_EQ((std::vector<std::pair<std::string, float>>{{"first", 1.0f}}), announced);
}

TEST_F(TimeWrapperTest, AuthoredParentAnnouncesToItsChild) {
  auto* root = Wrapper("root")->Initialize(0.5f);
  SceneObject* placed = SceneObject::Create("placed");
  // The object is inactive while the link is written straight into the fields, without SetParent
  // or Initialize. The child therefore has to start listening to its parent when it is activated.
  placed->SetActive(false);
  auto* child = placed->AddComponent<TimeWrapperController>();
  child->hasParent = true;
  child->parent = root;
  std::vector<float> heard;
  child->onTimeScaleChanged.Add([&heard](float value) { heard.push_back(value); });
  placed->SetActive(true);
  root->SetTimeScale(4.0f);
  // A single 4 means that activation itself announced nothing and that the child's own scale is 1
  // by default.
  EXPECT_EQ((std::vector<float>{4.0f}), heard);
}

TEST_F(TimeWrapperTest, ADestroyedParentKeepsScalingItsChildrenUntilSetParent) {
  auto* root = Wrapper("root")->Initialize(1.0f);
  auto* child = Wrapper("child")->Initialize(1.0f, {}, root);
  auto* sub = Wrapper<SubTimeWrapperController>("sub")->Initialize(root, 2.0f);
  root->SetTimeScale(0.0f);  // the paused group must not start running when its parent goes
  Engine::Destroy(root->GetSceneObject());
  Frame();
  // The last scale of the parent stays in force, so the children read 0 and not their own 1 and 2.
  EXPECT_FLOAT_EQ(0.0f, child->timeScale());
  EXPECT_FLOAT_EQ(0.0f, sub->timeScale());
  EXPECT_FLOAT_EQ(0.0f, child->time());
  EXPECT_FALSE(child->parent) << "the link reads as destroyed";

  // An explicit call ends the hold. Detached, the child is back at 1; under the new parent the sub
  // wrapper gets 0.5 * 2 = 1.
  child->SetParent(nullptr);
  EXPECT_FALSE(child->hasParent);
  EXPECT_FLOAT_EQ(1.0f, child->timeScale());
  auto* other = Wrapper("other")->Initialize(0.5f);
  sub->SetParent(other);
  EXPECT_FLOAT_EQ(1.0f, sub->timeScale());
}

TEST_F(TimeWrapperTest, RegistryFindsTheWrappersOnItsObjectByName) {
  SceneObject* object = SceneObject::Create("time");
  // Kept inactive until the wrappers are named and the manager is added, so the names are in place
  // when the object wakes.
  object->SetActive(false);
  auto* world = object->AddComponent<TimeWrapperController>();
  world->name = "World";
  auto* effects = object->AddComponent<SubTimeWrapperController>();
  effects->name = "Effects";
  auto* duplicate = object->AddComponent<TimeWrapperController>();
  duplicate->name = "World";
  auto* manager = object->AddComponent<TimeWrapperManager>();
  object->SetActive(true);

  EXPECT_EQ(manager, TimeWrapperManager::Instance());
  // With two wrappers of the same name, the one added first is returned.
  EXPECT_EQ(world, manager->GetTimeWrapper("World"));
  EXPECT_EQ(effects, manager->GetTimeWrapper("Effects"));
  EXPECT_EQ(nullptr, manager->GetTimeWrapper("Menu"));
  // One warning in total, counted over both the duplicate name and the failed lookup of "Menu".
  EXPECT_EQ(1u, log.Messages(Engine::LogLevel::Warning).size());
}

}  // namespace
}  // namespace Tellwick::Kit::Core
