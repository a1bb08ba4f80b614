// The state machine contract both kit generations share, run against each, followed by what each
// kit does differently (the older kit's steps are routines, the newer kit's awaitable tasks).
#include "kit/core/state/state_machine.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <stdexcept>
#include <string>
#include <vector>

#include "kit/core/state/empty_state.h"
#include "kit/core/state/mossbank/state_machine.h"
#include "platform/core/runtime.h"
#include "platform/core/scene_object.h"
#include "platform/log/log_sinks.h"

namespace {

using Engine::SceneObject;

std::vector<std::string> g_journal;

struct OlderKit {
  using Machine = Tellwick::Kit::Core::StateMachine;
  using State = Tellwick::Kit::Core::State;
  using StateMode = Tellwick::Kit::Core::StateMode;
  using Step = Engine::Routine;
  static constexpr const char* kProbeName = "Probes.OlderKit.Step";

  static Step Run(Engine::Object& owner, std::string name, int frames) {
    g_journal.push_back(name);
    for (int i = 0; i < frames; ++i) co_await Engine::NextFrame();
    g_journal.push_back(name + ".done");
  }
  // A step started from outside runs as a routine of the machine.
  static void Start(Machine* machine, Step step) { machine->StartRoutine(std::move(step)); }
};

struct NewerKit {
  using Machine = Mossbank::Kit::Core::StateMachine;
  using State = Mossbank::Kit::Core::State;
  using StateMode = Mossbank::Kit::Core::StateMode;
  using Step = Engine::Task<>;
  static constexpr const char* kProbeName = "Probes.NewerKit.Step";

  // Runs for the state that asked for it, as a step written as a member would.
  static Step Run(Engine::Object& owner, std::string name, int frames) {
    g_journal.push_back(name);
    for (int i = 0; i < frames; ++i) co_await Engine::Tasks::NextFrame();
    g_journal.push_back(name + ".done");
  }
  // Tasks start when called and run on without their handle.
  static void Start(Machine*, Step) {}
};

// A state whose steps take a chosen number of frames and write to the journal.
template <class Kit>
class Step : public Kit::State {
  ENGINE_OBJECT(Step, Kit::kProbeName, typename Kit::State)
 public:
  std::string label;
  int enableFrames = 0;
  int disableFrames = 0;
  int initFrames = 0;
  int initRuns = 0;
  bool canEnter = false;
  bool canExit = false;

  bool CanEnter() override { return canEnter; }
  bool CanExit() override { return canExit; }

 protected:
  typename Kit::Step _InitializeState() override {
    ++initRuns;
    return Kit::Run(*this, label + ".init", initFrames);
  }
  typename Kit::Step _EnableState() override { return Kit::Run(*this, label + ".enable", enableFrames); }
  typename Kit::Step _DisableState() override { return Kit::Run(*this, label + ".disable", disableFrames); }
};

template <class Kit>
class StateMachineTest : public ::testing::Test {
 protected:
  using Machine = typename Kit::Machine;
  using State = typename Kit::State;
  using Probe = Step<Kit>;

  void SetUp() override {
    g_journal.clear();
    root = SceneObject::Create("machine");
    root->SetActive(false);
    machine = root->template AddComponent<Machine>();
    machine->onStateChanged.Add(
        [](State* s) { g_journal.push_back("changed:" + s->GetSceneObject()->GetName()); });
  }
  Probe* AddState(const std::string& label) {
    auto* step = SceneObject::Create(label, root->GetTransform())->template AddComponent<Probe>();
    step->label = label;
    return step;
  }
  void Start() { root->SetActive(true); }
  void Frames(int n) { runtime.RunFrames(n); }
  // Runs frames until no transition is in flight (at most limit frames).
  void Settle(int limit = 20) {
    for (int i = 0; i < limit && machine->SettingState(); ++i) runtime.RunFrame(1 / 60.f);
    ASSERT_FALSE(machine->SettingState());
  }
  std::vector<std::string> Journal() {
    std::vector<std::string> out;
    out.swap(g_journal);
    return out;
  }
  int Count(const std::vector<std::string>& journal, const std::string& entry) {
    return static_cast<int>(std::count(journal.begin(), journal.end(), entry));
  }

  Engine::Runtime runtime;
  Engine::CaptureLogSink log;
  SceneObject* root = nullptr;
  Machine* machine = nullptr;
};

using Kits = ::testing::Types<OlderKit, NewerKit>;
class KitNames {
 public:
  template <class T>
  static std::string GetName(int) {
    return std::is_same_v<T, OlderKit> ? "OlderKit" : "NewerKit";
  }
};
TYPED_TEST_SUITE(StateMachineTest, Kits, KitNames);

TYPED_TEST(StateMachineTest, EnablingInitializesEveryStateAndEntersTheFirstChild) {
  auto* a = this->AddState("a");
  auto* b = this->AddState("b");
  this->Start();
  auto* machine = this->machine;
  EXPECT_EQ(a, machine->State());
  EXPECT_EQ(a, machine->defaultState.Get());
  EXPECT_EQ(a, machine->startState.Get());
  EXPECT_EQ(2u, machine->states.size());
  EXPECT_EQ(machine, b->StateMachine());
  EXPECT_TRUE(a->GetSceneObject()->IsActiveSelf());
  EXPECT_TRUE(a->IsEnabled());
  EXPECT_TRUE(a->StateEnabled());
  EXPECT_FALSE(b->GetSceneObject()->IsActiveSelf());
  EXPECT_FALSE(machine->SettingState());
  EXPECT_EQ((std::vector<std::string>{"a.init", "a.init.done", "b.init", "b.init.done", "a.enable",
                                      "a.enable.done", "changed:a"}),
            this->Journal());
}

TYPED_TEST(StateMachineTest, OldStateIsFullyDisabledBeforeTheNewOneIsActivated) {
  auto* a = this->AddState("a");
  auto* b = this->AddState("b");
  a->disableFrames = 2;
  b->enableFrames = 2;
  this->Start();
  this->Journal();
  this->log.Clear();

  this->machine->SetState(b);
  EXPECT_TRUE(this->machine->SettingState());
  this->Frames(1);
  EXPECT_EQ(a, this->machine->State());  // a's disable step still runs
  EXPECT_FALSE(b->GetSceneObject()->IsActiveSelf());
  this->Settle();
  EXPECT_EQ(b, this->machine->State());
  EXPECT_FALSE(a->GetSceneObject()->IsActiveSelf());
  EXPECT_TRUE(b->StateEnabled());
  EXPECT_EQ(
      (std::vector<std::string>{"a.disable", "a.disable.done", "b.enable", "b.enable.done", "changed:b"}),
      this->Journal());
  EXPECT_EQ(
      (std::vector<std::string>{"Disabling State Step", "Enabling State Step", "Initializing State Step"}),
      this->log.Messages());
  EXPECT_EQ(1, a->NumEnabled());
  EXPECT_EQ(1, a->NumDisabled());
  EXPECT_FALSE(a->StateEnabled());
}

TYPED_TEST(StateMachineTest, SecondDisableWarnsAndKeepsTheCountersEqual) {
  auto* a = this->AddState("a");
  this->Start();
  TypeParam::Start(this->machine, a->DisableState());
  TypeParam::Start(this->machine, a->DisableState());
  EXPECT_EQ(1u, this->log.Count("Disable has already been called!"));
  EXPECT_EQ(2u, this->log.Count("Disabling State Step"));
  EXPECT_EQ(1, a->NumEnabled());
  EXPECT_EQ(1, a->NumDisabled());
  EXPECT_FALSE(a->GetSceneObject()->IsActiveSelf());
  EXPECT_FALSE(a->StateEnabled());
}

TYPED_TEST(StateMachineTest, StateOnTheMachineObjectIsOnlyEnabledAndDisabled) {
  auto* own = this->root->template AddComponent<typename TestFixture::Probe>();
  own->label = "own";
  this->Start();  // no child states: no default, no start
  EXPECT_EQ(nullptr, this->machine->State());
  this->machine->SetState(own);
  EXPECT_EQ(own, this->machine->State());
  EXPECT_TRUE(own->IsEnabled());
  this->Journal();
  this->machine->SetState(nullptr);  // no default state: the machine ends without a state
  EXPECT_EQ(nullptr, this->machine->State());
  EXPECT_FALSE(own->IsEnabled());
  EXPECT_TRUE(this->root->IsActiveSelf());
  EXPECT_EQ((std::vector<std::string>{"own.disable", "own.disable.done"}), this->Journal());  // no event
}

TYPED_TEST(StateMachineTest, RequestsWithoutAStateOrOutOfRangeGoToTheDefaultOrNowhere) {
  auto* a = this->AddState("a");
  auto* b = this->AddState("b");
  this->Start();
  auto* machine = this->machine;
  machine->SetState(b);
  machine->SetState(nullptr);
  EXPECT_EQ(a, machine->State());
  machine->SetState(2);
  machine->SetState(-1);
  EXPECT_EQ(a, machine->State());
  machine->SetState(1);
  EXPECT_EQ(b, machine->State());
  machine->DisableState();
  EXPECT_EQ(a, machine->State());
}

TYPED_TEST(StateMachineTest, EnablingWithTheStartStateCurrentChangesNothing) {
  auto* a = this->AddState("a");
  this->Start();
  this->machine->SetEnabled(false);
  this->machine->SetEnabled(true);
  EXPECT_EQ(a, this->machine->State());
  EXPECT_EQ(1, a->NumEnabled());
  EXPECT_EQ(1, this->Count(this->Journal(), "changed:a"));
}

// The machine starts each state's set-up when it collects the state; the first enable waits for it.
TYPED_TEST(StateMachineTest, StateInitializationRunsOnceAndTheFirstEnableWaitsForIt) {
  auto* a = this->AddState("a");
  auto* b = this->AddState("b");
  b->initFrames = 2;
  this->Start();
  EXPECT_EQ(1, b->initRuns);
  this->Journal();
  this->machine->SetState(b);
  EXPECT_EQ((std::vector<std::string>{"a.disable", "a.disable.done"}), g_journal);
  this->Settle();
  EXPECT_EQ((std::vector<std::string>{"a.disable", "a.disable.done", "b.init.done", "b.enable",
                                      "b.enable.done", "changed:b"}),
            this->Journal());
  for (int i = 0; i < 3; ++i) {
    this->machine->SetState(a);
    this->machine->SetState(b);
  }
  this->Settle();
  EXPECT_EQ(b, this->machine->State());
  EXPECT_EQ(1, a->initRuns);
  EXPECT_EQ(1, b->initRuns);
  EXPECT_EQ(4, b->NumEnabled());
  EXPECT_EQ(2u, this->log.Count("Initializing State Step"));  // the first enable of a and of b
}

TYPED_TEST(StateMachineTest, AutomaticTransitionsAfterEachFrame) {
  auto* a = this->AddState("a");
  auto* passive = this->AddState("passive");
  auto* b = this->AddState("b");
  passive->stateMode = TypeParam::StateMode::Passive;
  passive->canEnter = true;
  this->Start();
  this->Frames(2);
  EXPECT_EQ(a, this->machine->State());  // the default CanEnter and CanExit never switch

  a->blockWhileActive = true;
  b->canEnter = true;
  this->Frames(2);
  EXPECT_EQ(a, this->machine->State());  // blocked by the current state

  a->blockWhileActive = false;
  this->Frames(1);
  EXPECT_EQ(b, this->machine->State());
  this->Frames(2);
  EXPECT_EQ(b, this->machine->State());  // enabled and cannot exit: stays

  b->canEnter = false;
  b->canExit = true;
  this->Frames(1);
  EXPECT_EQ(a, this->machine->State());  // leaving goes back to the default state
  EXPECT_EQ(0, passive->NumEnabled());
}

TYPED_TEST(StateMachineTest, RepeatedRequestForTheTargetInFlightIsDropped) {
  auto* a = this->AddState("a");
  auto* b = this->AddState("b");
  a->disableFrames = 2;
  this->Start();
  this->Journal();
  this->machine->SetState(b);
  this->machine->SetState(b);
  this->Frames(6);
  EXPECT_EQ(b, this->machine->State());
  EXPECT_EQ(1, b->NumEnabled());
  EXPECT_EQ(1u, this->log.Count("State already pending."));
  EXPECT_EQ(1u, this->log.Count("Disable has already been called!"));
  EXPECT_EQ(1, this->Count(this->Journal(), "changed:b"));
  EXPECT_FALSE(this->machine->SettingState());
}

TYPED_TEST(StateMachineTest, ClearStateDestroysTheStateObject) {
  this->AddState("a");
  auto* b = this->AddState("b");
  this->Start();
  Engine::Ref<SceneObject> object = b->GetSceneObject();
  TypeParam::Start(this->machine, b->ClearState());
  this->Frames(1);
  EXPECT_FALSE(object);
}

// ----- the older kit: steps are routines of the machine -----------------------------------------

using OlderKitStateMachineTest = StateMachineTest<OlderKit>;

// The older kit does not wait for the enable step before starting the disable step.
TEST_F(OlderKitStateMachineTest, DisableDuringEnableStartsItsStepAtOnceAndEndsAfterBoth) {
  AddState("a");
  Probe* b = AddState("b");
  Probe* c = AddState("c");
  b->enableFrames = 3;
  b->disableFrames = 1;
  Start();
  Journal();

  machine->SetState(b);
  machine->SetState(c);
  EXPECT_EQ((std::vector<std::string>{"a.disable", "a.disable.done", "b.enable", "b.disable"}), g_journal);
  Frames(2);
  // b's disable step is done, its enable step is not: b stays up and c waits.
  EXPECT_EQ(
      (std::vector<std::string>{"a.disable", "a.disable.done", "b.enable", "b.disable", "b.disable.done"}),
      g_journal);
  EXPECT_TRUE(b->GetSceneObject()->IsActiveSelf());
  EXPECT_FALSE(c->GetSceneObject()->IsActiveSelf());
  Settle();
  EXPECT_EQ(
      (std::vector<std::string>{"a.disable", "a.disable.done", "b.enable", "b.disable", "b.disable.done",
                                "b.enable.done", "changed:b", "c.enable", "c.enable.done", "changed:c"}),
      Journal());
  EXPECT_EQ(c, machine->State());
  EXPECT_FALSE(b->GetSceneObject()->IsActiveSelf());
  EXPECT_FALSE(b->IsEnabled());
  EXPECT_EQ(b->NumEnabled(), b->NumDisabled());
}

TEST_F(OlderKitStateMachineTest, EmptyStateStepsFinishAtOnce) {
  AddState("a");
  auto* empty =
      SceneObject::Create("empty", root->GetTransform())->AddComponent<Tellwick::Kit::Core::EmptyState>();
  Start();
  Journal();
  machine->SetState(empty);
  EXPECT_EQ(empty, machine->State());
  EXPECT_TRUE(empty->StateEnabled());
  EXPECT_FALSE(machine->SettingState());
  EXPECT_EQ((std::vector<std::string>{"a.disable", "a.disable.done", "changed:empty"}), Journal());
}

// Switching the machine's object off stops its routines, the transition in flight among them; the
// transition must not leave its target marked as pending.
TEST_F(OlderKitStateMachineTest, SwitchingTheMachineOffStopsTheTransitionInFlight) {
  Probe* a = AddState("a");
  Probe* b = AddState("b");
  a->disableFrames = 3;
  Start();
  machine->SetState(b);
  Frames(1);
  root->SetActive(false);
  EXPECT_TRUE(log.Messages(Engine::LogLevel::Error).empty());
  Frames(4);
  EXPECT_EQ(a, machine->State());
  EXPECT_FALSE(b->GetSceneObject()->IsActiveSelf());

  root->SetActive(true);
  EXPECT_FALSE(machine->SettingState());
  machine->SetState(b);
  Settle();
  EXPECT_EQ(b, machine->State());
  EXPECT_EQ(0u, log.Count("State already pending."));
  EXPECT_TRUE(b->StateEnabled());
}

// ----- the newer kit: steps are awaitable tasks --------------------------------------------------

using NewerKitStateMachineTest = StateMachineTest<NewerKit>;

// Each await resumes in the next frame, so the order is exact to the frame.
TEST_F(NewerKitStateMachineTest, TransitionStepsFollowEachOtherFrameByFrame) {
  Probe* a = AddState("a");
  Probe* b = AddState("b");
  a->disableFrames = 1;
  b->enableFrames = 2;
  Start();
  Journal();

  machine->SetState(b);
  Frames(1);  // a's disable ends
  EXPECT_EQ(b, machine->State());
  EXPECT_FALSE(a->GetSceneObject()->IsActiveSelf());
  Frames(1);
  EXPECT_EQ((std::vector<std::string>{"a.disable", "a.disable.done", "b.enable"}), g_journal);
  Frames(1);
  EXPECT_EQ(
      (std::vector<std::string>{"a.disable", "a.disable.done", "b.enable", "b.enable.done", "changed:b"}),
      Journal());
  EXPECT_FALSE(machine->SettingState());
}

// The newer kit's disable waits for the enable step it overlaps before starting its own step.
TEST_F(NewerKitStateMachineTest, RequestWhileTheNewStateIsEnablingRunsAfterIt) {
  AddState("a");
  Probe* b = AddState("b");
  Probe* c = AddState("c");
  b->enableFrames = 2;
  Start();
  Journal();
  machine->SetState(b);
  machine->SetState(c);
  Frames(4);
  EXPECT_EQ(
      (std::vector<std::string>{"a.disable", "a.disable.done", "b.enable", "b.enable.done", "changed:b",
                                "b.disable", "b.disable.done", "c.enable", "c.enable.done", "changed:c"}),
      Journal());
  EXPECT_EQ(c, machine->State());
  EXPECT_FALSE(b->GetSceneObject()->IsActiveSelf());
  EXPECT_FALSE(b->StateEnabled());
}

TEST_F(NewerKitStateMachineTest, StepsWithoutFramesCompleteWhenCalled) {
  Probe* a = AddState("a");
  Start();
  Engine::Task<> disabling = a->DisableState();
  EXPECT_TRUE(disabling.IsCompleted());
  Engine::Task<> clearing = a->ClearState();
  EXPECT_TRUE(clearing.IsCompleted());
}

// A state whose disable step fails a frame after it starts.
class FailingStep : public Step<NewerKit> {
  ENGINE_OBJECT(FailingStep, "Probes.NewerKit.FailingStep", Step<NewerKit>)
 public:
  bool failDisable = true;

 protected:
  Engine::Task<> _DisableState() override {
    if (failDisable) return Fail();
    return Step<NewerKit>::_DisableState();
  }

 private:
  static Engine::Task<> Fail() {
    co_await Engine::Tasks::NextFrame();
    throw std::runtime_error("step failed");
  }
};

// A failing step ends its transition; the target it was heading to must stay reachable.
TEST_F(NewerKitStateMachineTest, TransitionEndedByAFailingStepDoesNotBlockItsTarget) {
  auto* a = SceneObject::Create("a", root->GetTransform())->AddComponent<FailingStep>();
  Probe* b = AddState("b");
  Start();
  machine->SetState(b);
  Frames(2);
  EXPECT_EQ(a, machine->State());
  EXPECT_EQ(0, b->NumEnabled());

  a->failDisable = false;
  machine->SetState(b);
  Frames(2);
  EXPECT_EQ(b, machine->State());
  EXPECT_EQ(0u, log.Count("State already pending."));
  EXPECT_TRUE(b->StateEnabled());
}

TEST_F(NewerKitStateMachineTest, DestroyingTheMachineMidTransitionEndsIt) {
  AddState("a");
  Probe* b = AddState("b");
  b->enableFrames = 2;
  Start();
  Journal();
  machine->SetState(b);
  Engine::DestroyImmediate(root);
  Frames(4);
  // The state's enable step runs for the state: destroyed with it, it never resumes.
  EXPECT_EQ((std::vector<std::string>{"a.disable", "a.disable.done", "b.enable"}), Journal());
}

}  // namespace
