/*
 * Drives a state machine whose transitions are tasks and checks their order, overlapping and
 * repeated requests, automatic switching, failing steps and destruction. Each Step writes its
 * start and end to g_journal and the fixture adds the change event, so a single list shows how
 * they interleave. Children are added while the root object is inactive; Start activates it and
 * the machine enters the first child. Steps of zero frames finish inside the call that starts
 * them, so many tests check results without running a frame, while longer steps advance only
 * through Frames.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <stdexcept>
#include <string>
#include <vector>

#include "kit/core/state/mossbank/state_machine.h"
#include "platform/core/runtime.h"
#include "platform/core/scene_object.h"
#include "platform/log/log_sinks.h"

namespace Mossbank::Kit::Core {
namespace {

using Engine::SceneObject;
using Engine::Task;

std::vector<std::string> g_journal;

// A state whose steps take a chosen number of frames and write to the journal.
class Step : public State {
  ENGINE_OBJECT(Step, "Probes.Kit.Step", State)
 public:
  std::string label;
  int enableFrames = 0;
  int disableFrames = 0;
  int initRuns = 0;
  // With both flags false no automatic switch happens, so a test moves only through its own
  // requests until it sets one.
  bool canEnter = false;
  bool canExit = false;
  bool failDisable = false;

  bool CanEnter() override { return canEnter; }
  bool CanExit() override { return canExit; }

 protected:
  Task<> _InitializeState() override {
    ++initRuns;
    co_return;
  }
  Task<> _EnableState() override { return Run(label + ".enable", enableFrames); }
  Task<> _DisableState() override {
    // Returns before Run, so a failing disable leaves no entry in the journal.
    if (failDisable) return Fail();
    return Run(label + ".disable", disableFrames);
  }

 private:
  // Throws one frame late, so the failure hits a transition already in flight and not the SetState
  // call itself.
  static Task<> Fail() {
    co_await Engine::Tasks::NextFrame();
    throw std::runtime_error("step failed");
  }
  // With frames at 0 both entries are written within the call; with 2 the second follows two
  // frames later. The name is taken by value because the caller's temporary string is gone once
  // the coroutine suspends.
  Task<> Run(std::string name, int frames) {
    g_journal.push_back(name);
    for (int i = 0; i < frames; ++i) co_await Engine::Tasks::NextFrame();
    g_journal.push_back(name + ".done");
  }
};

class MossbankStateMachineTest : public ::testing::Test {
 protected:
  void SetUp() override {
    g_journal.clear();
    root = SceneObject::Create("machine");
    // Keeps the machine from starting before the test has added its states.
    root->SetActive(false);
    machine = root->AddComponent<StateMachine>();
    // The cast holds because all states in these tests are Steps. No null arrives either: ending
    // without a state raises no event.
    machine->onStateChanged.Add(
        [](State* s) { g_journal.push_back("changed:" + static_cast<Step*>(s)->label); });
  }
  Step* AddState(const std::string& label) {
    // Creation order is child order, which decides the default state and the indexes SetState
    // takes.
    auto* step = SceneObject::Create(label, root->GetTransform())->AddComponent<Step>();
    step->label = label;
    return step;
  }
  void Start() { root->SetActive(true); }
  void Frames(int n) { runtime.RunFrames(n); }

  Engine::Runtime runtime;
  Engine::CaptureLogSink log;
  SceneObject* root = nullptr;
  StateMachine* machine = nullptr;
};

TEST_F(MossbankStateMachineTest, EnablingEntersTheFirstChildAndDeactivatesTheOthers) {
  Step* a = AddState("a");
  Step* b = AddState("b");
  Start();
  EXPECT_EQ(a, machine->State());
  EXPECT_EQ(a, machine->defaultState.Get());
  EXPECT_EQ(2u, machine->states.size());
  EXPECT_TRUE(a->GetSceneObject()->IsActiveSelf());
  EXPECT_TRUE(a->IsEnabled());
  EXPECT_TRUE(a->StateEnabled());
  EXPECT_FALSE(b->GetSceneObject()->IsActiveSelf());
  EXPECT_FALSE(machine->SettingState());
  EXPECT_EQ((std::vector<std::string>{"a.enable", "a.enable.done", "changed:a"}), g_journal);
}

TEST_F(MossbankStateMachineTest, TransitionOrderAndLogLines) {
  Step* a = AddState("a");
  Step* b = AddState("b");
  a->disableFrames = 1;
  b->enableFrames = 2;
  Start();
  g_journal.clear();
  log.Clear();

  // One frame for a's disable plus two for b's enable makes three: b becomes current in the first
  // frame and the change event comes in the third.
  machine->SetState(b);
  EXPECT_TRUE(machine->SettingState());
  Frames(1);  // a's disable ends
  EXPECT_EQ(b, machine->State());
  EXPECT_FALSE(a->GetSceneObject()->IsActiveSelf());
  Frames(1);
  EXPECT_EQ((std::vector<std::string>{"a.disable", "a.disable.done", "b.enable"}), g_journal);
  Frames(1);
  EXPECT_EQ(
      (std::vector<std::string>{"a.disable", "a.disable.done", "b.enable", "b.enable.done", "changed:b"}),
      g_journal);
  EXPECT_FALSE(machine->SettingState());
  // Only b is initialized here; a had its first enable during Start, before the log was cleared.
  EXPECT_EQ(
      (std::vector<std::string>{"Disabling State Step", "Enabling State Step", "Initializing State Step"}),
      log.Messages());
  EXPECT_EQ(1, a->NumEnabled());
  EXPECT_EQ(1, a->NumDisabled());
  EXPECT_FALSE(a->StateEnabled());
}

TEST_F(MossbankStateMachineTest, StateInitializationRunsOnceOverManyEnables) {
  Step* a = AddState("a");
  Step* b = AddState("b");
  Start();
  for (int i = 0; i < 3; ++i) {
    machine->SetState(b);
    machine->SetState(a);
  }
  EXPECT_EQ(1, a->initRuns);
  EXPECT_EQ(1, b->initRuns);
  // One enable from Start plus one in each of the three rounds makes four.
  EXPECT_EQ(4, a->NumEnabled());
  EXPECT_EQ(2u, log.Count("Initializing State Step"));  // a's first enable and b's
}

TEST_F(MossbankStateMachineTest, NullRequestGoesToTheDefaultState) {
  Step* a = AddState("a");
  Step* b = AddState("b");
  Start();
  machine->SetState(b);
  machine->SetState(nullptr);
  EXPECT_EQ(a, machine->State());
  machine->SetState(5);  // past the end: ignored
  machine->SetState(-1);
  EXPECT_EQ(a, machine->State());
  // Two children give the valid indexes 0 and 1, so this picks b.
  machine->SetState(1);
  EXPECT_EQ(b, machine->State());
}

TEST_F(MossbankStateMachineTest, StateOnTheMachineObjectIsOnlyEnabledAndDisabled) {
  // Sits on the machine's own object and not on a child, so it is not collected and can be reached
  // only by an explicit request.
  auto* own = root->AddComponent<Step>();
  own->label = "own";
  Start();  // no child states: no default, no start
  EXPECT_EQ(nullptr, machine->State());
  machine->SetState(own);
  EXPECT_EQ(own, machine->State());
  EXPECT_TRUE(own->IsEnabled());
  g_journal.clear();
  machine->SetState(nullptr);  // no default state: the machine ends without a state
  EXPECT_EQ(nullptr, machine->State());
  EXPECT_FALSE(own->IsEnabled());
  // Deactivating this state's object would switch off the machine itself, so only the component is
  // disabled.
  EXPECT_TRUE(root->IsActiveSelf());
  EXPECT_EQ((std::vector<std::string>{"own.disable", "own.disable.done"}), g_journal);  // no event
}

TEST_F(MossbankStateMachineTest, EnablingWithTheStartStateCurrentChangesNothing) {
  Step* a = AddState("a");
  Start();
  // Switches the component and not its object; the current state survives, so a is not entered a
  // second time.
  machine->SetEnabled(false);
  machine->SetEnabled(true);
  EXPECT_EQ(a, machine->State());
  EXPECT_EQ(1, a->NumEnabled());
  EXPECT_EQ(1, static_cast<int>(std::count(g_journal.begin(), g_journal.end(), "changed:a")));
}

TEST_F(MossbankStateMachineTest, SecondDisableWarnsAndKeepsTheCountersEqual) {
  Step* a = AddState("a");
  Start();
  Task<> first = a->DisableState();
  // The first call already finished the disable, so this one only warns. Counting it would leave
  // one enable against two disables.
  Task<> second = a->DisableState();
  EXPECT_TRUE(first.IsCompleted());
  EXPECT_TRUE(second.IsCompleted());
  EXPECT_EQ(1u, log.Count("Disable has already been called!"));
  EXPECT_EQ(1, a->NumEnabled());
  EXPECT_EQ(1, a->NumDisabled());
  EXPECT_FALSE(a->GetSceneObject()->IsActiveSelf());
}

TEST_F(MossbankStateMachineTest, RequestWhileTheNewStateIsEnablingRunsAfterIt) {
  AddState("a");
  Step* b = AddState("b");
  Step* c = AddState("c");
  b->enableFrames = 2;
  Start();
  g_journal.clear();
  // a's disable takes no frames, so b's enable has already begun when this call returns, and the
  // request for c meets it halfway.
  machine->SetState(b);
  machine->SetState(c);  // waits in b's disable for b's enable to end
  Frames(4);
  EXPECT_EQ(
      (std::vector<std::string>{"a.disable", "a.disable.done", "b.enable", "b.enable.done", "changed:b",
                                "b.disable", "b.disable.done", "c.enable", "c.enable.done", "changed:c"}),
      g_journal);
  EXPECT_EQ(c, machine->State());
  EXPECT_FALSE(b->GetSceneObject()->IsActiveSelf());
  EXPECT_FALSE(b->StateEnabled());
}

TEST_F(MossbankStateMachineTest, RepeatedRequestForTheTargetInFlightIsDropped) {
  Step* a = AddState("a");
  Step* b = AddState("b");
  // Keeps the first transition in flight long enough for the second request to meet it.
  a->disableFrames = 2;
  Start();
  g_journal.clear();
  machine->SetState(b);
  machine->SetState(b);
  Frames(3);
  EXPECT_EQ(b, machine->State());
  EXPECT_EQ(1, b->NumEnabled());
  // The second request leaves two traces, one for the target already pending and one for the
  // repeated disable of a, but causes no second enable or event.
  EXPECT_EQ(1u, log.Count("State already pending."));
  EXPECT_EQ(1u, log.Count("Disable has already been called!"));
  EXPECT_EQ(1, static_cast<int>(std::count(g_journal.begin(), g_journal.end(), "changed:b")));
  EXPECT_FALSE(machine->SettingState());
}

// A failing step ends its transition; the target it was heading to must stay reachable.
TEST_F(MossbankStateMachineTest, TransitionEndedByAFailingStepDoesNotBlockItsTarget) {
  Step* a = AddState("a");
  Step* b = AddState("b");
  a->failDisable = true;
  Start();
  machine->SetState(b);
  Frames(2);
  // The throw comes before the switch, so a is still current and b was never touched.
  EXPECT_EQ(a, machine->State());
  EXPECT_EQ(0, b->NumEnabled());

  a->failDisable = false;
  // Asks for the same target again; if the failed transition had left b marked as pending, this
  // request would be dropped.
  machine->SetState(b);
  Frames(2);
  EXPECT_EQ(b, machine->State());
  EXPECT_EQ(0u, log.Count("State already pending."));
  EXPECT_TRUE(b->StateEnabled());
}

TEST_F(MossbankStateMachineTest, AutomaticTransitionsAfterEachFrame) {
  Step* a = AddState("a");
  Step* passive = AddState("passive");
  Step* b = AddState("b");
  // Comes before b among the children and is willing to enter throughout, so it would show up if
  // automatic switching considered passive states.
  passive->stateMode = StateMode::Passive;
  passive->canEnter = true;
  Start();
  Frames(2);
  EXPECT_EQ(a, machine->State());  // the default CanEnter and CanExit never switch

  a->blockWhileActive = true;
  b->canEnter = true;
  Frames(2);
  EXPECT_EQ(a, machine->State());  // blocked by the current state

  a->blockWhileActive = false;
  Frames(1);
  EXPECT_EQ(b, machine->State());
  Frames(2);
  EXPECT_EQ(b, machine->State());  // enabled and cannot exit: stays

  // Cleared so that b cannot be entered again from a once the machine has gone back.
  b->canEnter = false;
  b->canExit = true;
  Frames(1);
  EXPECT_EQ(a, machine->State());  // leaving goes back to the default state
  EXPECT_EQ(0, passive->NumEnabled());
}

TEST_F(MossbankStateMachineTest, DestroyingTheMachineMidTransitionEndsIt) {
  AddState("a");
  Step* b = AddState("b");
  b->enableFrames = 2;
  Start();
  g_journal.clear();
  machine->SetState(b);
  // b's enable step is suspended at this point. Four frames are more than the two it needs, so a
  // step that survived would still write its end.
  Engine::DestroyImmediate(root);
  Frames(4);
  // The state's enable step runs for the state: destroyed with it, it never resumes.
  EXPECT_EQ((std::vector<std::string>{"a.disable", "a.disable.done", "b.enable"}), g_journal);
}

TEST_F(MossbankStateMachineTest, ClearStateDestroysTheStateObject) {
  AddState("a");
  Step* b = AddState("b");
  // Taken before the clearing because it turns false once the object is destroyed, which a raw
  // pointer could not show.
  Engine::Ref<SceneObject> object = b->GetSceneObject();
  Task<> clearing = b->ClearState();
  EXPECT_TRUE(clearing.IsCompleted());
  // The task completes within the call, but the object is checked only after a frame has run.
  Frames(1);
  EXPECT_FALSE(object);
}

}  // namespace
}  // namespace Mossbank::Kit::Core
