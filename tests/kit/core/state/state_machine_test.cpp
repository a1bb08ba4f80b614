#include "kit/core/state/state_machine.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "kit/core/state/empty_state.h"
#include "platform/core/runtime.h"
#include "platform/core/scene_object.h"
#include "platform/log/log_sinks.h"

namespace Tellwick::Kit::Core {
namespace {

using Engine::Routine;
using Engine::SceneObject;

std::vector<std::string> g_journal;

// A state whose steps take a chosen number of frames and write to the journal.
class OldStep : public State {
  ENGINE_OBJECT(OldStep, "Probes.Kit.OldStep", State)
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
  Routine _InitializeState() override {
    ++initRuns;
    return Run(label + ".init", initFrames);
  }
  Routine _EnableState() override { return Run(label + ".enable", enableFrames); }
  Routine _DisableState() override { return Run(label + ".disable", disableFrames); }

 private:
  static Routine Run(std::string name, int frames) {
    g_journal.push_back(name);
    for (int i = 0; i < frames; ++i) co_await Engine::NextFrame();
    g_journal.push_back(name + ".done");
  }
};

std::string LabelOf(State* state) {
  if (auto* step = dynamic_cast<OldStep*>(state)) return step->label;
  return state->GetSceneObject()->GetName();
}

class StateMachineTest : public ::testing::Test {
 protected:
  void SetUp() override {
    g_journal.clear();
    root = SceneObject::Create("machine");
    root->SetActive(false);
    machine = root->AddComponent<StateMachine>();
    machine->onStateChanged.Add([](State* s) { g_journal.push_back("changed:" + LabelOf(s)); });
  }
  OldStep* AddState(const std::string& label) {
    auto* step = SceneObject::Create(label, root->GetTransform())->AddComponent<OldStep>();
    step->label = label;
    return step;
  }
  void Start() { root->SetActive(true); }
  // Runs frames until no transition is in flight (at most limit frames).
  void Settle(int limit = 20) {
    for (int i = 0; i < limit && machine->SettingState(); ++i) runtime.RunFrame(1 / 60.f);
    ASSERT_FALSE(machine->SettingState());
  }
  void StartOnMachine(Routine routine) { machine->StartRoutine(std::move(routine)); }
  std::vector<std::string> Journal() {
    std::vector<std::string> out;
    out.swap(g_journal);
    return out;
  }

  Engine::Runtime runtime;
  Engine::CaptureLogSink log;
  SceneObject* root = nullptr;
  StateMachine* machine = nullptr;
};

TEST_F(StateMachineTest, EnablingEntersTheFirstChildAndDeactivatesTheOthers) {
  OldStep* a = AddState("a");
  OldStep* b = AddState("b");
  Start();
  EXPECT_EQ(a, machine->State());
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
            Journal());
}

TEST_F(StateMachineTest, OldStateIsFullyDisabledBeforeTheNewOneIsActivated) {
  OldStep* a = AddState("a");
  OldStep* b = AddState("b");
  a->disableFrames = 2;
  b->enableFrames = 2;
  Start();
  Journal();
  log.Clear();

  machine->SetState(b);
  EXPECT_TRUE(machine->SettingState());
  runtime.RunFrame(1 / 60.f);
  EXPECT_EQ(a, machine->State());  // a's disable step still runs
  EXPECT_FALSE(b->GetSceneObject()->IsActiveSelf());
  Settle();
  EXPECT_EQ(b, machine->State());
  EXPECT_FALSE(a->GetSceneObject()->IsActiveSelf());
  EXPECT_TRUE(b->StateEnabled());
  EXPECT_EQ(
      (std::vector<std::string>{"a.disable", "a.disable.done", "b.enable", "b.enable.done", "changed:b"}),
      Journal());
  EXPECT_EQ((std::vector<std::string>{"Disabling State OldStep", "Enabling State OldStep",
                                      "Initializing State OldStep"}),
            log.Messages());
  EXPECT_EQ(1, a->NumEnabled());
  EXPECT_EQ(1, a->NumDisabled());
  EXPECT_FALSE(a->StateEnabled());
}

// The older kit does not wait for the enable step before starting the disable step.
TEST_F(StateMachineTest, DisableDuringEnableStartsItsStepAtOnceAndEndsAfterBoth) {
  AddState("a");
  OldStep* b = AddState("b");
  OldStep* c = AddState("c");
  b->enableFrames = 3;
  b->disableFrames = 1;
  Start();
  Journal();

  machine->SetState(b);
  machine->SetState(c);
  EXPECT_EQ((std::vector<std::string>{"a.disable", "a.disable.done", "b.enable", "b.disable"}), g_journal);
  for (int i = 0; i < 2; ++i) runtime.RunFrame(1 / 60.f);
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

TEST_F(StateMachineTest, SecondDisableWarnsAndKeepsTheCountersEqual) {
  OldStep* a = AddState("a");
  Start();
  StartOnMachine(a->DisableState());
  StartOnMachine(a->DisableState());
  EXPECT_EQ(1u, log.Count("Disable has already been called!"));
  EXPECT_EQ(2u, log.Count("Disabling State OldStep"));
  EXPECT_EQ(1, a->NumEnabled());
  EXPECT_EQ(1, a->NumDisabled());
  EXPECT_FALSE(a->GetSceneObject()->IsActiveSelf());
  EXPECT_FALSE(a->StateEnabled());
}

TEST_F(StateMachineTest, StateOnTheMachineObjectIsOnlyEnabledAndDisabled) {
  auto* own = root->AddComponent<OldStep>();
  own->label = "own";
  Start();  // no child states: no default, no start
  EXPECT_EQ(nullptr, machine->State());
  machine->SetState(own);
  EXPECT_EQ(own, machine->State());
  EXPECT_TRUE(own->IsEnabled());
  Journal();
  machine->SetState(nullptr);  // no default state: the machine ends without a state
  EXPECT_EQ(nullptr, machine->State());
  EXPECT_FALSE(own->IsEnabled());
  EXPECT_TRUE(root->IsActiveSelf());
  EXPECT_EQ((std::vector<std::string>{"own.disable", "own.disable.done"}), Journal());  // no event
}

TEST_F(StateMachineTest, RequestsWithoutAStateOrOutOfRangeGoToTheDefaultOrNowhere) {
  OldStep* a = AddState("a");
  OldStep* b = AddState("b");
  Start();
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

// The machine starts each state's set-up as a routine of its own; the first enable waits for it.
TEST_F(StateMachineTest, StateInitializationRunsOnceAndTheFirstEnableWaitsForIt) {
  OldStep* a = AddState("a");
  OldStep* b = AddState("b");
  b->initFrames = 2;
  Start();
  EXPECT_EQ(1, b->initRuns);
  Journal();
  machine->SetState(b);
  EXPECT_EQ((std::vector<std::string>{"a.disable", "a.disable.done"}), g_journal);
  Settle();
  EXPECT_EQ((std::vector<std::string>{"a.disable", "a.disable.done", "b.init.done", "b.enable",
                                      "b.enable.done", "changed:b"}),
            Journal());
  for (int i = 0; i < 3; ++i) {
    machine->SetState(a);
    machine->SetState(b);
  }
  Settle();
  EXPECT_EQ(b, machine->State());
  EXPECT_EQ(1, a->initRuns);
  EXPECT_EQ(1, b->initRuns);
  EXPECT_EQ(4, b->NumEnabled());
  EXPECT_EQ(2u, log.Count("Initializing State OldStep"));  // the first enable of a and of b
}

TEST_F(StateMachineTest, EmptyStateStepsFinishAtOnce) {
  AddState("a");
  auto* empty = SceneObject::Create("empty", root->GetTransform())->AddComponent<EmptyState>();
  Start();
  Journal();
  machine->SetState(empty);
  EXPECT_EQ(empty, machine->State());
  EXPECT_TRUE(empty->StateEnabled());
  EXPECT_FALSE(machine->SettingState());
  EXPECT_EQ((std::vector<std::string>{"a.disable", "a.disable.done", "changed:empty"}), Journal());
}

TEST_F(StateMachineTest, AutomaticTransitionsAfterEachFrame) {
  OldStep* a = AddState("a");
  OldStep* passive = AddState("passive");
  OldStep* b = AddState("b");
  passive->stateMode = StateMode::Passive;
  passive->canEnter = true;
  a->blockWhileActive = true;
  b->canEnter = true;
  Start();
  runtime.RunFrames(2);
  EXPECT_EQ(a, machine->State());  // blocked by the current state

  a->blockWhileActive = false;
  runtime.RunFrame(1 / 60.f);
  EXPECT_EQ(b, machine->State());
  b->canEnter = false;
  b->canExit = true;
  runtime.RunFrame(1 / 60.f);
  EXPECT_EQ(a, machine->State());  // leaving goes back to the default state
  EXPECT_EQ(0, passive->NumEnabled());
}

// Switching the machine's object off stops its routines, the transition in flight among them; the
// transition must not leave its target marked as pending.
TEST_F(StateMachineTest, SwitchingTheMachineOffStopsTheTransitionInFlight) {
  OldStep* a = AddState("a");
  OldStep* b = AddState("b");
  a->disableFrames = 3;
  Start();
  machine->SetState(b);
  runtime.RunFrame(1 / 60.f);
  root->SetActive(false);
  EXPECT_TRUE(log.Messages(Engine::LogLevel::Error).empty());
  runtime.RunFrames(4);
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

TEST_F(StateMachineTest, RepeatedRequestForTheTargetInFlightIsDropped) {
  OldStep* a = AddState("a");
  OldStep* b = AddState("b");
  a->disableFrames = 2;
  Start();
  Journal();
  machine->SetState(b);
  machine->SetState(b);  // ends at once, so SettingState says nothing about the first request
  runtime.RunFrames(6);
  EXPECT_EQ(b, machine->State());
  EXPECT_EQ(1, b->NumEnabled());
  EXPECT_EQ(1u, log.Count("State already pending."));
  const auto journal = Journal();
  EXPECT_EQ(1, static_cast<int>(std::count(journal.begin(), journal.end(), "changed:b")));
}

TEST_F(StateMachineTest, ClearStateDestroysTheStateObject) {
  AddState("a");
  OldStep* b = AddState("b");
  Start();
  Engine::Ref<SceneObject> object = b->GetSceneObject();
  StartOnMachine(b->ClearState());
  runtime.RunFrame(1 / 60.f);
  EXPECT_FALSE(object);
}

}  // namespace
}  // namespace Tellwick::Kit::Core
