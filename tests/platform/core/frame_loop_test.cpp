// The frame loop: the order of its steps, fixed physics steps, time keeping, execution order and
// which behaviours each step visits.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "platform/core/engine_system.h"
#include "platform/core/routine.h"
#include "platform/core/task.h"
#include "platform/core/time.h"
#include "probe.h"

namespace Engine::CoreTests {
namespace {

using ::testing::ElementsAre;
using ::testing::ElementsAreArray;

// Notes into the same journal as the probes, so one list shows how system calls and behaviour
// calls interleave.
class RecordingSystem : public EngineSystem {
 public:
  void OnPhysicsStep(float) override { Note("system.physics"); }
  void OnInput() override { Note("system.input"); }
  void OnRender() override { Note("system.render"); }
};

Routine NoteNextFrame() {
  co_await NextFrame();
  Note("routine");
}

Task<> NoteNextFrameTask() {
  co_await Tasks::NextFrame();
  Note("task");
}

TEST(FrameLoopOrderTest, OneFrameRunsItsStepsInTheDocumentedOrder) {
  Runtime runtime;
  runtime.Time().fixedDeltaTime = kFrame;  // one physics step a frame
  RecordingSystem system;
  runtime.AddSystem(&system);
  auto* host = SceneObject::Create("p")->AddComponent<PhaseProbe>();
  auto* victim = SceneObject::Create("victim")->AddComponent<Probe>();
  // A first frame gets the creation and start hooks out of the way, so that after the clear the
  // journal holds the steps of one ordinary frame.
  runtime.RunFrame(kFrame);
  Journal().clear();

  host->StartRoutine(NoteNextFrame());
  Task<> task = NoteNextFrameTask();
  runtime.QueueEndOfFrame([] { Note("end of frame"); });
  // Destruction is deferred: victim still gets its frame step, and its disable and destroyed hooks
  // come last, after the end-of-frame callback.
  Destroy(victim->GetSceneObject());
  runtime.RunFrame(kFrame);
  EXPECT_THAT(Journal(), ElementsAre("p.physics", "system.physics", "system.input", "p.frame", "victim.frame",
                                     "routine", "task", "p.after", "system.render", "end of frame",
                                     "victim.disable", "victim.destroyed"));
  // Locals die in reverse order, so system goes before runtime. It is removed first so that the
  // runtime does not keep a pointer to a dead object during its own teardown.
  runtime.RemoveSystem(&system);
  Journal().clear();
}

// ---------------------------------------------------------------------------------------------
// Fixed physics steps

struct StepCase {
  const char* name;
  std::vector<float> frames;  // unscaled frame deltas
  float timeScale;
  std::vector<int> stepsPerFrame;
};

class PhysicsStepTest : public CoreTest, public ::testing::WithParamInterface<StepCase> {};

TEST_P(PhysicsStepTest, StepsAccumulateScaledTimeWithABoundPerFrame) {
  const StepCase& c = GetParam();
  Time::SetTimeScale(c.timeScale);
  auto* probe = SceneObject::Create("p")->AddComponent<PhaseProbe>();
  std::vector<int> steps;
  for (float delta : c.frames) {
    // The probe's counter only grows, so the difference across RunFrame is the number of physics
    // steps in that frame.
    int before = probe->physicsSteps;
    runtime.RunFrame(delta);
    steps.push_back(probe->physicsSteps - before);
  }
  EXPECT_EQ(c.stepsPerFrame, steps);
}

std::vector<float> Repeat(float value, int count) {
  return std::vector<float>(static_cast<std::size_t>(count), value);
}

// These cases rest on the default fixed step of 0.02 s. DoubleSpeed adds 0.0333 a frame: the first
// gives 1 step and leaves 0.0133, the second reaches 0.0467 for 2 steps and leaves 0.0067, the
// third reaches 0.04 for 2 more.
INSTANTIATE_TEST_SUITE_P(
    Cases, PhysicsStepTest,
    ::testing::Values(StepCase{"ExactStep", Repeat(0.02f, 3), 1.0f, {1, 1, 1}},
                      // 1/60 s frames: five steps in six frames, none on the first
                      StepCase{"SixtyHertz", Repeat(1.0f / 60.0f, 6), 1.0f, {0, 1, 1, 1, 1, 1}},
                      StepCase{"DoubleSpeed", Repeat(1.0f / 60.0f, 3), 2.0f, {1, 2, 2}},
                      StepCase{"Paused", Repeat(0.1f, 3), 0.0f, {0, 0, 0}},
                      StepCase{"FiveAFrame", Repeat(0.1f, 3), 1.0f, {5, 5, 5}},
                      // A long frame is cut and runs at most the bound; the next frame does not catch up.
                      StepCase{"SlowFrame", {2.0f, 0.02f}, 1.0f, {Runtime::kMaxPhysicsStepsPerFrame, 1}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(CoreTest, PhysicsStepsSeeTheFixedDeltaAndFixedTime) {
  std::vector<float> deltas;
  std::vector<double> times;
  Spawn<PhaseProbe>("p", nullptr, [&](PhaseProbe& p) {
    p.onPhysics = [&](Probe&) {
      deltas.push_back(Time::DeltaTime());
      times.push_back(Time::GameTimeAsDouble());
    };
  });
  // Half of kFrame, so one frame holds exactly two steps, and game time inside a step is the end
  // of that step. Both values are exact in binary, which allows comparing without a tolerance.
  runtime.Time().fixedDeltaTime = 0.0625f;
  runtime.RunFrame(kFrame);
  EXPECT_THAT(deltas, ElementsAre(0.0625f, 0.0625f));
  EXPECT_THAT(times, ElementsAre(0.0625, 0.125));
  EXPECT_EQ(kFrame, Time::DeltaTime());  // outside the step: the frame's delta
}

// deltaTime and gameTime are the scaled values expected after the last frame. kFrame is 0.125 s,
// so Half gives 4 * 0.0625 = 0.25 exactly.
struct TimeCase {
  const char* name;
  float timeScale;
  int frames;
  float deltaTime;
  double gameTime;
};

class TimeKeepingTest : public CoreTest, public ::testing::WithParamInterface<TimeCase> {};

TEST_P(TimeKeepingTest, ScaledAndUnscaledTimeAndTheFrameCounter) {
  const TimeCase& c = GetParam();
  Time::SetTimeScale(c.timeScale);
  Frame(c.frames);
  EXPECT_EQ(c.deltaTime, Time::DeltaTime());
  EXPECT_EQ(kFrame, Time::UnscaledDeltaTime());
  EXPECT_EQ(c.gameTime, Time::GameTimeAsDouble());
  // Unscaled time and the frame counter go on at any scale, even when a scale of 0 holds game time
  // still.
  EXPECT_EQ(kFrame * static_cast<float>(c.frames), Time::UnscaledTime());
  EXPECT_EQ(c.frames, Time::FrameCount());
}

INSTANTIATE_TEST_SUITE_P(Cases, TimeKeepingTest,
                         ::testing::Values(TimeCase{"Normal", 1.0f, 4, kFrame, 0.5},
                                           TimeCase{"Half", 0.5f, 4, kFrame / 2, 0.25},
                                           TimeCase{"Paused", 0.0f, 3, 0.0f, 0.0},
                                           TimeCase{"Double", 2.0f, 2, 2 * kFrame, 0.5}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(CoreTest, TimeScaleNeverGoesNegative) {
  // A negative scale is stored as 0 and so acts as a pause; game time cannot run backwards.
  Time::SetTimeScale(-1.0f);
  EXPECT_EQ(0.0f, Time::TimeScale());
  Frame();
  EXPECT_EQ(0.0, Time::GameTimeAsDouble());
}

TEST_F(CoreTest, RunFramesStopsOnceQuitIsRequested) {
  Spawn<Probe>("p", nullptr, [&](Probe& p) {
    p.onFrame = [&](Probe& self) {
      // The frame that asks to quit is still counted, and the remaining seven of the ten are not
      // run.
      if (self.frames == 3) runtime.Quit();
    };
  });
  runtime.RunFrames(10);
  EXPECT_EQ(3, Time::FrameCount());
  EXPECT_FLOAT_EQ(3.0f / 60.0f, Time::UnscaledTime());  // headless frames default to 1/60 s
}

// ---------------------------------------------------------------------------------------------
// Execution order and which behaviours each step visits

template <int Order>
class Ordered : public PhaseProbe {
  ENGINE_OBJECT(Ordered, "CoreTests.Ordered", PhaseProbe)
 public:
  // The order is a constant of the type, not of the instance, so each order needed by a test is
  // its own instantiation.
  static constexpr int kExecutionOrder = Order;
};

TEST_F(CoreTest, ExecutionOrderSortsEveryStepThenJoinOrderBreaksTies) {
  runtime.Time().fixedDeltaTime = kFrame;
  auto add = [](const char* name, auto* probe) { probe->label = name; };
  auto* object = SceneObject::Create("o");
  // Inactive while it is filled, so the labels are in place and all four probes come alive in a
  // single activation. They are added out of order on purpose: only sorting can put early first
  // and late last.
  object->SetActive(false);
  add("late", object->AddComponent<Ordered<100>>());
  add("first", object->AddComponent<PhaseProbe>());
  add("early", object->AddComponent<Ordered<-100>>());
  add("second", object->AddComponent<PhaseProbe>());
  object->SetActive(true);
  Frame();
  // Drops the creation, enable and start notes of the first frame, leaving only the steps of the
  // second.
  Take();
  Frame();
  Calls expected;
  // The step is the outer loop: all four probes finish one step before any of them begins the
  // next.
  for (const char* step : {"physics", "frame", "after"})
    for (const char* name : {"early", "first", "second", "late"})
      expected.push_back(std::string(name) + "." + step);
  EXPECT_EQ(expected, Take());
}

// Execution order also orders the creation and enable hooks of everything one activation (or one
// batch of activations, as a scene load makes) brings to life.
struct CreationOrderCase {
  const char* name;
  std::function<void()> activate;
  Calls expected;
};

class CreationOrderTest : public CoreTest, public ::testing::WithParamInterface<CreationOrderCase> {};

TEST_P(CreationOrderTest, CreationFollowsExecutionOrder) {
  // A batch opened in the case closes when this call returns, so its hooks have run before the
  // journal is read.
  GetParam().activate();
  EXPECT_EQ(GetParam().expected, Take());
}

// An inactive root holding the given probes; labels are set before any hook can run.
SceneObject* InactiveWith(const char* name, std::initializer_list<std::pair<const char*, int>> probes,
                          Transform* parent = nullptr) {
  SceneObject* object = parent ? SceneObject::Create(name, parent) : SceneObject::Create(name);
  object->SetActive(false);
  for (auto [label, order] : probes) {
    // Only the sign of order counts: -1 picks the type with order -100, 1 the type with order 100,
    // and 0 a plain probe.
    Probe* probe = order < 0   ? static_cast<Probe*>(object->AddComponent<Ordered<-100>>())
                   : order > 0 ? static_cast<Probe*>(object->AddComponent<Ordered<100>>())
                               : object->AddComponent<Probe>();
    probe->label = label;
  }
  return object;
}

// Create and enable come in pairs: one behaviour is enabled before the next is created, rather
// than all creations first.
Calls Created(std::initializer_list<const char*> labels) {
  Calls out;
  for (const char* label : labels) {
    out.push_back(std::string(label) + ".create");
    out.push_back(std::string(label) + ".enable");
  }
  return out;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, CreationOrderTest,
    ::testing::Values(
        CreationOrderCase{"OneObject",
                          [] {
                            InactiveWith("o", {{"late", 1}, {"plain", 0}, {"early", -1}})->SetActive(true);
                          },
                          Created({"early", "plain", "late"})},
        CreationOrderCase{"ChildBeforeParent",
                          [] {
                            SceneObject* root = InactiveWith("root", {{"plain", 0}});
                            SceneObject* child = InactiveWith("child", {{"early", -1}}, root->GetTransform());
                            // The root is still inactive, so this runs no hook yet. Activating the
                            // root then brings both to life at once, and the child's lower order
                            // beats its place below the parent.
                            child->SetActive(true);
                            root->SetActive(true);
                          },
                          Created({"early", "plain"})},
        CreationOrderCase{"OneBatchAcrossRoots",
                          [] {
                            SceneObject* a = InactiveWith("a", {{"plain", 0}});
                            SceneObject* b = InactiveWith("b", {{"early", -1}});
                            // Inside the batch the active state changes at once, but the hooks are
                            // held back and sorted together when it closes.
                            Runtime::ActivationBatch batch;
                            a->SetActive(true);
                            b->SetActive(true);
                            EXPECT_TRUE(a->IsActiveInHierarchy());
                            EXPECT_TRUE(Journal().empty());  // the hooks wait for the batch
                          },
                          Created({"early", "plain"})},
        CreationOrderCase{"NestedBatchesRunWhenTheOutermostCloses",
                          [] {
                            SceneObject* a = InactiveWith("a", {{"plain", 0}});
                            SceneObject* b = InactiveWith("b", {{"early", -1}});
                            Runtime::ActivationBatch outer;
                            {
                              Runtime::ActivationBatch inner;
                              a->SetActive(true);
                            }
                            // Closing the inner batch releases nothing while the outer one is
                            // open, so a can still be sorted behind b.
                            EXPECT_TRUE(Journal().empty());
                            b->SetActive(true);
                          },
                          Created({"early", "plain"})},
        CreationOrderCase{"SeparateActivationsKeepTheirOwnOrder",
                          [] {
                            // The first call has already run its hooks when the second begins, so
                            // order is not sorted across the two.
                            InactiveWith("a", {{"plain", 0}})->SetActive(true);
                            InactiveWith("b", {{"early", -1}})->SetActive(true);
                          },
                          Created({"plain", "early"})},
        CreationOrderCase{"DeactivatedWithinTheBatch",
                          [] {
                            SceneObject* a = InactiveWith("a", {{"plain", 0}});
                            SceneObject* b = InactiveWith("b", {{"early", -1}});
                            Runtime::ActivationBatch batch;
                            a->SetActive(true);
                            b->SetActive(true);
                            // b is inactive again when the batch closes, so it gets neither a
                            // create nor an enable hook.
                            b->SetActive(false);
                          },
                          Created({"plain"})},
        CreationOrderCase{"EarlyHookDeactivatesALaterOne",
                          [] {
                            SceneObject* root = InactiveWith("root", {{"early", -1}});
                            SceneObject* child = InactiveWith("child", {{"plain", 0}}, root->GetTransform());
                            child->SetActive(true);
                            // Both probes belong to the same activation, and early's create hook
                            // turns the child off before plain's turn. Whether an object is still
                            // active therefore has to be judged when its turn comes, not when the
                            // activation starts.
                            root->GetComponent<Probe>()->onCreate = [child](Probe&) {
                              child->SetActive(false);
                            };
                            root->SetActive(true);
                          },
                          Created({"early"})}),
    [](const auto& info) { return std::string(info.param.name); });

class FrameOnly : public Behaviour {
  ENGINE_OBJECT(FrameOnly, "CoreTests.FrameOnly", Behaviour)
 public:
  void OnFrame() override { Note("frame"); }
};
// Overrides nothing itself; it must still be visited through the step it inherits.
class InheritsFrame : public FrameOnly {
  ENGINE_OBJECT(InheritsFrame, "CoreTests.InheritsFrame", FrameOnly)
};
class AfterOnly : public Behaviour {
  ENGINE_OBJECT(AfterOnly, "CoreTests.AfterOnly", Behaviour)
 public:
  void OnAfterFrame() override { Note("after"); }
};
class PhysicsOnly : public Behaviour {
  ENGINE_OBJECT(PhysicsOnly, "CoreTests.PhysicsOnly", Behaviour)
 public:
  void OnPhysicsStep() override { Note("physics"); }
};
// The start hook is not a step, so this type must run it once without entering the frame list.
class NoStep : public Behaviour {
  ENGINE_OBJECT(NoStep, "CoreTests.NoStep", Behaviour)
 public:
  void OnBeforeFirstFrame() override { Note("start"); }
};

struct VisitCase {
  const char* name;
  // A pointer to StaticType rather than its result, so the type is looked up when the test runs
  // and not while the case table is built.
  const TypeInfo& (*type)();
  // Counts the frame step's list alone, which is why AfterOnly and PhysicsOnly expect 0 here and
  // yet have calls in secondFrame.
  std::size_t frameListSize;
  Calls secondFrame;
};

class StepVisitTest : public CoreTest, public ::testing::WithParamInterface<VisitCase> {};

TEST_P(StepVisitTest, OnlyBehavioursImplementingAStepAreVisitedInIt) {
  const VisitCase& c = GetParam();
  // One physics step a frame, so PhysicsOnly notes exactly one call for each of its three
  // components.
  runtime.Time().fixedDeltaTime = kFrame;
  auto* object = SceneObject::Create("o");
  for (int i = 0; i < 3; ++i) ASSERT_NE(nullptr, object->AddComponent(c.type()));
  Frame();
  EXPECT_EQ(c.frameListSize, runtime.FrameListSize());
  // Discards the first frame, including NoStep's start notes, so an empty second frame proves that
  // no step visits it.
  Take();
  Frame();
  EXPECT_EQ(c.secondFrame, Take());
}

INSTANTIATE_TEST_SUITE_P(
    Types, StepVisitTest,
    ::testing::Values(VisitCase{"FrameOnly", &FrameOnly::StaticType, 3, {"frame", "frame", "frame"}},
                      VisitCase{"InheritsFrame", &InheritsFrame::StaticType, 3, {"frame", "frame", "frame"}},
                      VisitCase{"AfterOnly", &AfterOnly::StaticType, 0, {"after", "after", "after"}},
                      VisitCase{
                          "PhysicsOnly", &PhysicsOnly::StaticType, 0, {"physics", "physics", "physics"}},
                      VisitCase{"NoStep", &NoStep::StaticType, 0, {}}),
    [](const auto& info) { return std::string(info.param.name); });

// The mask is read from the type without any instance. An inherited step counts like an own one,
// the start hook adds no bit, and a type with several steps has their bits combined.
TEST(HookMaskTest, MaskNamesTheStepsAType) {
  EXPECT_EQ(kHookFrame, FrameOnly::StaticType().Hooks());
  EXPECT_EQ(kHookFrame, InheritsFrame::StaticType().Hooks());
  EXPECT_EQ(kHookAfterFrame, AfterOnly::StaticType().Hooks());
  EXPECT_EQ(kHookPhysicsStep, PhysicsOnly::StaticType().Hooks());
  EXPECT_EQ(kHookNone, NoStep::StaticType().Hooks());
  EXPECT_EQ(kHookFrame | kHookAfterFrame | kHookPhysicsStep, PhaseProbe::StaticType().Hooks());
}

}  // namespace
}  // namespace Engine::CoreTests
