/*
 * Checks when a component's one-time set-up runs, what can hold it back and what it raises and
 * logs afterwards. Most tests add probes under an inactive holder, set their flags and
 * prerequisite lists, and then activate the holder, which lets the creation hooks act on those
 * fields. Probes record their runs in a shared order list, while a captured log shows the
 * messages. The last tests run the same timing checks against both kits.
 */
#include "kit/core/init/initialized_behaviour.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "kit/core/init/mossbank/initialized_behaviour.h"
#include "platform/core/runtime.h"
#include "platform/core/scene_object.h"
#include "platform/log/log_sinks.h"

namespace Tellwick::Kit::Core {
namespace {

using Engine::Ref;
using Engine::SceneObject;

// Labels in the order the set-ups ran, shared by every Probe in the process, so the fixture clears
// it before each test. The timing tests further down also append to it but do not read it.
std::vector<std::string> g_order;

class Probe : public InitializedBehaviour {
  ENGINE_OBJECT(Probe, "Probes.Kit.Probe", InitializedBehaviour)
 public:
  std::string label;
  int runs = 0;
  // Makes the set-up throw before it counts the run or records the label, so a failed attempt
  // leaves no trace in either.
  bool fail = false;

 protected:
  void Initialization() override {
    if (fail) throw std::runtime_error("set-up failed");
    ++runs;
    g_order.push_back(label);
  }
};

class InitializedBehaviourTest : public ::testing::Test {
 protected:
  void SetUp() override {
    g_order.clear();
    holder = SceneObject::Create("holder");
    holder->SetActive(false);
  }
  // Added while the holder is inactive, so fields can be set before the creation hooks run.
  Probe* Add(std::string label) {
    // The object takes its name from label here, before label is moved into the probe below.
    auto* object = SceneObject::Create(label, holder->GetTransform());
    auto* probe = object->AddComponent<Probe>();
    probe->label = std::move(label);
    return probe;
  }
  // Prerequisites and flags have to be set before this call, since the creation hooks it triggers
  // already read them.
  void Activate() { holder->SetActive(true); }

  Engine::Runtime runtime;
  Engine::CaptureLogSink log;
  SceneObject* holder = nullptr;
};

// No frame has run when the first check is made, so the defaults must start the set-up at
// creation. Switching the object off and on and running two frames then gives the later hooks a
// chance to repeat it.
TEST_F(InitializedBehaviourTest, DefaultsInitializeAtCreationOnceAndLogTheFullTypeName) {
  Probe* a = Add("a");
  Activate();
  EXPECT_TRUE(a->isInitialized());
  a->GetSceneObject()->SetActive(false);
  a->GetSceneObject()->SetActive(true);
  runtime.RunFrames(2);
  EXPECT_EQ(1, a->runs);
  EXPECT_EQ((std::vector<std::string>{"Probes.Kit.Probe initialized."}), log.Messages());
}

// Trace: a finds b uninitialized and listens to it. When b initializes, its event starts a first,
// and only then does b walk its own list, c and then a. Hence the order b, a, c, although c stands
// before a in that list.
TEST_F(InitializedBehaviourTest, WaitsForPrerequisiteAndStartsBeforeItsInitializeAfterList) {
  Probe* a = Add("a");
  Probe* b = Add("b");
  Probe* c = Add("c");
  a->requireInitialized = {b};
  b->initOnAwake = false;
  b->initializeAfter = {c, a};
  c->initOnAwake = false;
  Activate();
  EXPECT_FALSE(a->isInitialized());
  // Re-enabling retries, and the wait does not pile up listeners.
  a->SetEnabled(false);
  a->SetEnabled(true);
  EXPECT_FALSE(a->isInitialized());
  // Two attempts were made, at activation and on re-enabling, yet b holds one listener.
  EXPECT_EQ(1, b->onInitialized.Count());

  b->Initialize();
  EXPECT_EQ((std::vector<std::string>{"b", "a", "c"}), g_order);
  EXPECT_EQ(1, a->runs);  // the later Initialize(false) from b's list returns at once
  // The listener is gone once it has fired, so a forced second run of b would not reach a through
  // it.
  EXPECT_EQ(0, b->onInitialized.Count());
}

// b is listed twice on purpose. After b initializes, a must still wait for c with a single
// listener there and none left on b, and the duplicate must not cause a second run.
TEST_F(InitializedBehaviourTest, WaitsForEveryPrerequisiteAndInitializesOnce) {
  Probe* a = Add("a");
  Probe* b = Add("b");
  Probe* c = Add("c");
  a->requireInitialized = {b, c, b};
  b->initOnAwake = false;
  c->initOnAwake = false;
  Activate();
  b->Initialize();
  EXPECT_FALSE(a->isInitialized());
  EXPECT_EQ(0, b->onInitialized.Count());
  EXPECT_EQ(1, c->onInitialized.Count());
  c->Initialize();
  EXPECT_EQ(1, a->runs);
  EXPECT_EQ((std::vector<std::string>{"b", "c", "a"}), g_order);
}

// Waiting for itself or for an object that is gone could never end, so neither entry may block.
// They are treated differently: the self entry is erased, while the destroyed one stays in the
// list as an empty reference.
TEST_F(InitializedBehaviourTest, SelfAndDestroyedPrerequisitesDoNotHoldItBack) {
  Probe* a = Add("a");
  Probe* gone = Add("gone");
  gone->initOnAwake = false;
  a->requireInitialized = {a, gone};
  Engine::DestroyImmediate(gone->GetSceneObject());
  Activate();
  EXPECT_TRUE(a->isInitialized());
  ASSERT_EQ(1u, a->requireInitialized.size());  // only the self entry is removed
  EXPECT_FALSE(a->requireInitialized[0]);
}

// a is already waiting when it is destroyed, so b's event must not run its set-up; the order list
// would show an "a" otherwise.
TEST_F(InitializedBehaviourTest, DestroyedWaiterIgnoresItsPrerequisite) {
  Probe* a = Add("a");
  Probe* b = Add("b");
  b->initOnAwake = false;
  a->requireInitialized = {b};
  Activate();
  Engine::DestroyImmediate(a->GetSceneObject());
  b->Initialize();
  EXPECT_EQ((std::vector<std::string>{"b"}), g_order);
}

// There is no time limit and no warning: a component whose prerequisite stays uninitialized gives
// no hint in the log.
TEST_F(InitializedBehaviourTest, PrerequisiteThatNeverInitializesKeepsItWaitingSilently) {
  Probe* a = Add("a");
  Probe* b = Add("b");
  b->initOnAwake = false;
  a->requireInitialized = {b};
  Activate();
  runtime.RunFrames(5);
  EXPECT_FALSE(a->isInitialized());
  EXPECT_TRUE(log.Messages().empty());
}

TEST_F(InitializedBehaviourTest, ForceRunsAgainAndRaisesAgain) {
  Probe* a = Add("a");
  Activate();
  int raised = 0;
  // Added after activation, so the first set-up is not counted: two runs but one raise.
  // Initialize(false) on an initialized component neither runs nor raises.
  a->onInitialized.Add([&](InitializedBehaviour* source) {
    EXPECT_EQ(a, source);
    ++raised;
  });
  a->Initialize(false);
  a->Initialize(true);
  EXPECT_EQ(2, a->runs);
  EXPECT_EQ(1, raised);
  EXPECT_EQ(2u, log.Count("Probes.Kit.Probe initialized."));
}

// The exception reaches the caller, and because neither the flag is set nor the message logged, a
// failed component still counts as uninitialized.
TEST_F(InitializedBehaviourTest, FailingSetUpPropagatesAndStaysUninitialized) {
  Probe* a = Add("a");
  // Without this, the set-up would already run during activation and not in the call that is
  // checked.
  a->initOnAwake = false;
  Activate();
  a->fail = true;
  EXPECT_THROW(a->Initialize(), std::runtime_error);
  EXPECT_FALSE(a->isInitialized());
  EXPECT_TRUE(log.Messages().empty());
}

}  // namespace
}  // namespace Tellwick::Kit::Core

namespace Mossbank::Kit::Core {
namespace {

class NewProbe : public InitializedBehaviour {
  ENGINE_OBJECT(NewProbe, "Probes.Kit.NewProbe", InitializedBehaviour)
 public:
  int runs = 0;

 protected:
  void Initialization() override { ++runs; }
};

// The object is active when the component is added, so the creation hooks run at once. Toggling it
// and calling Initialize without force must change nothing; the forced call adds a run and a
// second line. The message carries the object's name, where the other kit logs the type name.
TEST(MossbankInitializedBehaviourTest, LogsTheSceneObjectNameAndInitializesOnce) {
  Engine::Runtime runtime;
  Engine::CaptureLogSink log;
  auto* object = Engine::SceneObject::Create("Level Manager");
  auto* probe = object->AddComponent<NewProbe>();
  object->SetActive(false);
  object->SetActive(true);
  probe->Initialize();
  EXPECT_EQ(1, probe->runs);
  probe->Initialize(true);
  EXPECT_EQ(2, probe->runs);
  EXPECT_EQ((std::vector<std::string>{"Level Manager initialized.", "Level Manager initialized."}),
            log.Messages());
}

}  // namespace
}  // namespace Mossbank::Kit::Core

namespace {

// The timing flags work alike in both kits.
template <class P>
class InitializationTimingTest : public ::testing::Test {
 protected:
  // The flags are set while the holder is inactive, before a creation hook can read them.
  P* Add(const char* name, bool initOnAwake, bool initOnStart) {
    auto* probe = Engine::SceneObject::Create(name, holder->GetTransform())->AddComponent<P>();
    probe->initOnAwake = initOnAwake;
    probe->initOnStart = initOnStart;
    return probe;
  }

  Engine::Runtime runtime;
  Engine::CaptureLogSink log;
  // Declared after runtime, because members are built in declaration order and this initializer
  // already creates an object.
  Engine::SceneObject* holder = [] {
    auto* object = Engine::SceneObject::Create("holder");
    object->SetActive(false);
    return object;
  }();
};

using Probes = ::testing::Types<Tellwick::Kit::Core::Probe, Mossbank::Kit::Core::NewProbe>;
TYPED_TEST_SUITE(InitializationTimingTest, Probes);

// One probe for each moment: at creation, in the first frame, and only on request. Activation must
// start just the first one.
TYPED_TEST(InitializationTimingTest, FlagsChooseTheMoment) {
  auto* atCreation = this->Add("creation", true, false);
  auto* beforeFirstFrame = this->Add("start", false, true);
  auto* manual = this->Add("manual", false, false);
  this->holder->SetActive(true);
  EXPECT_TRUE(atCreation->isInitialized());
  EXPECT_FALSE(beforeFirstFrame->isInitialized());
  this->runtime.RunFrame(1 / 60.f);
  EXPECT_TRUE(beforeFirstFrame->isInitialized());
  // Re-enabling starts a component that waits for a prerequisite, but must not start one with both
  // flags off.
  manual->SetEnabled(false);
  manual->SetEnabled(true);
  this->runtime.RunFrames(3);
  EXPECT_FALSE(manual->isInitialized());
  manual->Initialize();
  EXPECT_TRUE(manual->isInitialized());
  EXPECT_EQ(1, atCreation->runs);
  EXPECT_EQ(1, beforeFirstFrame->runs);
  EXPECT_EQ(1, manual->runs);
}

}  // namespace
