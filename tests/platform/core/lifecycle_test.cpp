/*
 * Checks the order in which behaviour hooks run as objects are created, switched on and off,
 * stepped through frames and destroyed. Recorder and Early append "label.hook" style entries to
 * one global journal, which the tests compare with an expected sequence. Recorder also calls an
 * optional callback after logging, through which a test changes other objects from inside a hook.
 * The fixture clears the journal before each test and owns the runtime whose RunFrame drives
 * starts, frame steps and deferred destruction.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "platform/core/runtime.h"
#include "platform/core/scene_object.h"

namespace Engine {
namespace {

// Shared by all behaviours in the file and still filled when a test ends, so SetUp has to empty
// it.
std::vector<std::string> g_calls;
std::string g_nextLabel = "r";  // creation hooks run inside AddComponent, before a label could be set

// Logs first and calls back second, so whatever a callback causes appears after the hook that
// caused it. An empty callback is skipped.
class Recorder : public Behaviour {
  ENGINE_OBJECT(Recorder, "Tests.Recorder", Behaviour)
 public:
  // Copied while the component is being constructed, so the label is already right when OnCreate
  // logs it.
  std::string label = g_nextLabel;
  std::function<void(Recorder&)> onCreate, onEnable, onFrame, onStart;
  int frames = 0;

  void OnCreate() override {
    g_calls.push_back(label + ".create");
    if (onCreate) onCreate(*this);
  }
  void OnEnabled() override {
    g_calls.push_back(label + ".enable");
    if (onEnable) onEnable(*this);
  }
  void OnDisabled() override { g_calls.push_back(label + ".disable"); }
  void OnBeforeFirstFrame() override {
    g_calls.push_back(label + ".start");
    if (onStart) onStart(*this);
  }
  void OnFrame() override {
    // Counted before the callback runs, so a callback sees 1 during the first frame step.
    ++frames;
    g_calls.push_back(label + ".frame");
    if (onFrame) onFrame(*this);
  }
  void OnDestroyed() override { g_calls.push_back(label + ".destroyed"); }
};

class Early : public Behaviour {
  ENGINE_OBJECT(Early, "Tests.Early", Behaviour)
 public:
  // Lower values run earlier. Recorder declares no order of its own, and the test below expects it
  // after this one.
  static constexpr int kExecutionOrder = -100;
  void OnFrame() override { g_calls.push_back("early.frame"); }
};

// Overrides no hook, which lets a test check that such a behaviour stays off the frame list.
class Silent : public Behaviour {
  ENGINE_OBJECT(Silent, "Tests.Silent", Behaviour)
};

class Quitter : public Behaviour {
  ENGINE_OBJECT(Quitter, "Tests.Quitter", Behaviour)
 public:
  int quits = 0;
  void OnQuitting() override { ++quits; }
};

class LifecycleTest : public ::testing::Test {
 protected:
  void SetUp() override { g_calls.clear(); }
  // Hands the label over through the global because creation hooks may log before AddComponent
  // returns. The default is put back afterwards, so a plain AddComponent<Recorder>() logs as "r"
  // again.
  Recorder* Add(SceneObject* object, std::string label) {
    g_nextLabel = std::move(label);
    auto* r = object->AddComponent<Recorder>();
    g_nextLabel = "r";
    return r;
  }
  // gtest builds a new fixture for each test, so no objects carry over. SceneObject::Create takes
  // no runtime argument, yet what it creates is found and stepped by this one.
  Runtime runtime;
};

TEST_F(LifecycleTest, AddOnActiveObjectCreatesEnablesThenStartsBeforeFirstFrame) {
  auto* go = SceneObject::Create("a");
  auto* r = go->AddComponent<Recorder>();
  // Both hooks have run by the time AddComponent returns, without a frame.
  EXPECT_EQ((std::vector<std::string>{"r.create", "r.enable"}), g_calls);
  runtime.RunFrame(1 / 60.f);
  runtime.RunFrame(1 / 60.f);
  EXPECT_EQ((std::vector<std::string>{"r.create", "r.enable", "r.start", "r.frame", "r.frame"}), g_calls);
  EXPECT_EQ(2, r->frames);
}

TEST_F(LifecycleTest, ComponentOnInactiveObjectWaitsForActivation) {
  auto* parent = SceneObject::Create("parent");
  parent->SetActive(false);
  auto* child = SceneObject::Create("child", parent->GetTransform());
  Add(child, "c");
  EXPECT_TRUE(g_calls.empty());
  EXPECT_FALSE(child->IsActiveInHierarchy());
  parent->SetActive(true);
  EXPECT_EQ((std::vector<std::string>{"c.create", "c.enable"}), g_calls);
  parent->SetActive(false);
  parent->SetActive(true);
  // The second activation logs only an enable: creation happens once in a component's life, while
  // enable and disable come in pairs.
  EXPECT_EQ((std::vector<std::string>{"c.create", "c.enable", "c.disable", "c.enable"}), g_calls);
}

TEST_F(LifecycleTest, DisabledBehaviourIsCreatedButNotEnabledOrVisited) {
  auto* go = SceneObject::Create("a");
  // Inactive while the component is added, since on an active object the enable hook would run
  // before SetEnabled(false) could prevent it.
  go->SetActive(false);
  auto* r = Add(go, "r");
  r->SetEnabled(false);
  go->SetActive(true);
  runtime.RunFrame(0.016f);
  EXPECT_EQ((std::vector<std::string>{"r.create"}), g_calls);
  // Enable runs right here. Start was held back with it and follows in the next frame, ahead of
  // the first frame step.
  r->SetEnabled(true);
  runtime.RunFrame(0.016f);
  EXPECT_EQ((std::vector<std::string>{"r.create", "r.enable", "r.start", "r.frame"}), g_calls);
}

TEST_F(LifecycleTest, ObjectCreatedDuringFrameStartsBeforeItsOwnFirstFrameNextFrame) {
  auto* go = SceneObject::Create("spawner");
  auto* spawner = Add(go, "s");
  Recorder* spawned = nullptr;
  spawner->onFrame = [&](Recorder& self) {
    // The check on the first frame keeps the spawner from adding another object in the second.
    if (self.frames == 1) spawned = Add(SceneObject::Create("new"), "n");
  };
  runtime.RunFrame(0.016f);
  EXPECT_EQ(0, spawned->frames);
  runtime.RunFrame(0.016f);
  // "n.start" comes before "s.frame": pending starts run ahead of the frame steps, even those of
  // objects that are older.
  std::vector<std::string> expected{"s.create", "s.enable", "s.start", "s.frame", "n.create",
                                    "n.enable", "n.start",  "s.frame", "n.frame"};
  EXPECT_EQ(expected, g_calls);
}

TEST_F(LifecycleTest, ExecutionOrderRunsNegativeOrderFirst) {
  auto* go = SceneObject::Create("a");
  // Added before Early, so the expected order can't come from the order of adding.
  Add(go, "r");
  go->AddComponent<Early>();
  runtime.RunFrame(0.016f);
  g_calls.clear();
  runtime.RunFrame(0.016f);
  EXPECT_EQ((std::vector<std::string>{"early.frame", "r.frame"}), g_calls);
}

TEST_F(LifecycleTest, DeactivatingAnotherObjectDuringIterationSkipsIt) {
  auto* a = SceneObject::Create("a");
  auto* b = SceneObject::Create("b");
  auto* ra = Add(a, "a");
  Add(b, "b");
  runtime.RunFrame(0.016f);
  g_calls.clear();
  // b comes after a in the frame list, so it is switched off before its turn and logs a disable in
  // place of a frame step.
  ra->onFrame = [&](Recorder&) { b->SetActive(false); };
  runtime.RunFrame(0.016f);
  EXPECT_EQ((std::vector<std::string>{"a.frame", "b.disable"}), g_calls);
  g_calls.clear();
  ra->onFrame = nullptr;
  b->SetActive(true);
  runtime.RunFrame(0.016f);
  // "b.enable" comes from SetActive, before the frame begins. There is no second "b.start",
  // because b was started in the first frame.
  EXPECT_EQ((std::vector<std::string>{"b.enable", "a.frame", "b.frame"}), g_calls);
}

TEST_F(LifecycleTest, DestroyIsDeferredToEndOfFrameAndReferencesReadEmpty) {
  auto* go = SceneObject::Create("a");
  auto* child = SceneObject::Create("child", go->GetTransform());
  auto* r = Add(child, "c");
  Ref<Recorder> ref(r);
  Ref<SceneObject> childRef(child);
  // Only the parent is named, but the child and its component have to go with it. Until the frame
  // ends they stay alive, so "c" still gets its start and one frame step.
  Destroy(go);
  EXPECT_TRUE(ref);
  runtime.RunFrame(0.016f);
  EXPECT_FALSE(ref);
  EXPECT_FALSE(childRef);
  EXPECT_EQ(
      (std::vector<std::string>{"c.create", "c.enable", "c.start", "c.frame", "c.disable", "c.destroyed"}),
      g_calls);
}

TEST_F(LifecycleTest, DestroyImmediateFromInsideCallbackKeepsMemoryValidUntilFrameEnd) {
  auto* a = SceneObject::Create("a");
  auto* b = SceneObject::Create("b");
  auto* ra = Add(a, "a");
  Add(b, "b");
  ra->onFrame = [&](Recorder& self) {
    // Both starts have run by now but b's frame step has not, so the journal has "b.start" and no
    // "b.frame".
    if (self.frames == 1) DestroyImmediate(b);
  };
  runtime.RunFrame(0.016f);
  EXPECT_EQ(nullptr, runtime.FindSceneObject("b"));
  runtime.RunFrame(0.016f);
  std::vector<std::string> expected{"a.create", "a.enable", "b.create",  "b.enable",    "a.start",
                                    "b.start",  "a.frame",  "b.disable", "b.destroyed", "a.frame"};
  EXPECT_EQ(expected, g_calls);
}

TEST_F(LifecycleTest, ActivatingFromInsideEnableOfSiblingRunsOnceEach) {
  auto* a = SceneObject::Create("a");
  auto* b = SceneObject::Create("b");
  b->SetActive(false);
  Add(b, "b");
  auto* ra = Add(a, "a");
  (void)ra;
  // a has been created and enabled once already, so switching it on again logs only an enable. b
  // was never active and still has its creation ahead.
  a->SetActive(false);
  g_calls.clear();
  ra->onEnable = [&](Recorder&) { b->SetActive(true); };
  a->SetActive(true);
  // b's hooks run nested inside a's enable hook, and the activation of a must not run them again.
  EXPECT_EQ((std::vector<std::string>{"a.enable", "b.create", "b.enable"}), g_calls);
}

TEST_F(LifecycleTest, OnlyBehavioursWithFrameHookAreVisited) {
  auto* go = SceneObject::Create("a");
  for (int i = 0; i < 10; ++i) go->AddComponent<Silent>();
  Add(go, "r");
  runtime.RunFrame(0.016f);
  // Eleven behaviours are active, but only the Recorder overrides OnFrame, so the list holds one
  // entry.
  EXPECT_EQ(1u, runtime.FrameListSize());
}

TEST_F(LifecycleTest, DestroyComponentOnlyRemovesIt) {
  auto* go = SceneObject::Create("a");
  auto* r = Add(go, "r");
  Destroy(r);
  // Destroy is deferred for components too, so the lookup is made only after a frame has ended.
  runtime.RunFrame(0.016f);
  EXPECT_EQ(nullptr, go->GetComponent<Recorder>());
  EXPECT_TRUE(go->IsAlive());
}

TEST_F(LifecycleTest, FindObjectOfTypeSkipsInactiveUnlessAsked) {
  auto* go = SceneObject::Create("a");
  auto* r = Add(go, "r");
  go->SetActive(false);
  // The component is enabled itself. Its inactive object is what hides it, and passing true
  // includes it again.
  EXPECT_EQ(nullptr, FindFirstOfType<Recorder>());
  EXPECT_EQ(r, FindFirstOfType<Recorder>(true));
}

TEST_F(LifecycleTest, QuitRunsQuitHooksAndStopsFrames) {
  auto* q = SceneObject::Create("q")->AddComponent<Quitter>();
  runtime.Quit();
  // The hook runs inside Quit, with no frame needed.
  EXPECT_EQ(1, q->quits);
  EXPECT_TRUE(runtime.IsQuitRequested());
}

}  // namespace
}  // namespace Engine
