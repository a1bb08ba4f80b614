// Lifecycle hooks across a hierarchy: activation, deactivation and destruction, also when hooks change
// other objects while the runtime is walking a list or a subtree.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "platform/core/time.h"
#include "probe.h"

namespace Engine::CoreTests {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;
using ::testing::UnorderedElementsAreArray;

// Counts exact matches only, so "x.create" does not match "xx.create". The cast makes std::count's
// signed result unsigned, which fits the comparison with 0u and 1u below.
std::size_t CountOf(const Calls& calls, const std::string& entry) {
  return static_cast<std::size_t>(std::count(calls.begin(), calls.end(), entry));
}

class HierarchyLifecycleTest : public CoreTest {};

// Two levels are switched off separately, so each can be turned back on alone. Creation has to
// wait until both are on.
TEST_F(HierarchyLifecycleTest, ComponentOnInactiveObjectRunsNoHookUntilActiveInHierarchy) {
  auto* root = SceneObject::Create("root");
  root->SetActive(false);
  auto* child = SceneObject::Create("child", root->GetTransform());
  child->SetActive(false);
  // The pointer is usable at once although no hook has run: adding the component and running its
  // creation hook are separate steps here.
  auto* probe = child->AddComponent<Probe>();
  Frame();
  EXPECT_THAT(Take(), IsEmpty());

  child->SetActive(true);  // its parent is still inactive
  Frame();
  EXPECT_THAT(Take(), IsEmpty());
  EXPECT_FALSE(child->IsActiveInHierarchy());
  EXPECT_FALSE(probe->IsActiveAndEnabled());

  root->SetActive(true);
  // Create and enable run inside SetActive itself, before any frame. Start is held back until the
  // next Frame, where it comes just before the first frame step.
  EXPECT_THAT(Take(), ElementsAre("child.create", "child.enable"));
  EXPECT_TRUE(probe->IsActiveAndEnabled());
  Frame();
  EXPECT_THAT(Take(), ElementsAre("child.start", "child.frame"));
}

TEST_F(HierarchyLifecycleTest, DeactivatingDisablesEnabledBehavioursBelowAndReactivatingReenablesThem) {
  Probe* root = Spawn("root");
  Probe* mid = Spawn("mid", root->GetTransform());
  // This probe's own enabled flag is off, so it appears in neither the disable nor the enable list
  // below.
  Probe* off = Spawn<Probe>("disabled", mid->GetTransform(), [](Probe& p) { p.SetEnabled(false); });
  Probe* hidden = Spawn("hidden", mid->GetTransform());
  // Its own active flag is cleared, not just inherited from above, so switching root back on must
  // leave it inactive.
  hidden->GetSceneObject()->SetActive(false);
  Frame();
  // Drops the creation, start and first frame entries, so the expectations below see only what the
  // hierarchy change causes.
  Take();

  root->GetSceneObject()->SetActive(false);
  // The hooks run inside SetActive, parent before child. Two of the four probes are missing
  // because they were already off, and a second disable would break the pairing with enable.
  EXPECT_THAT(Take(), ElementsAre("root.disable", "mid.disable"));
  for (Probe* p : {root, mid, off, hidden}) EXPECT_FALSE(p->IsActiveAndEnabled()) << p->Label();
  EXPECT_TRUE(mid->IsEnabled());  // the hierarchy switched off, not the behaviour
  EXPECT_TRUE(mid->GetSceneObject()->IsActiveSelf());
  Frame();
  EXPECT_THAT(Take(), IsEmpty());

  root->GetSceneObject()->SetActive(true);
  EXPECT_THAT(Take(), ElementsAre("root.enable", "mid.enable"));
  Frame();
  EXPECT_THAT(Take(), ElementsAre("root.frame", "mid.frame"));  // no second start
  EXPECT_FALSE(off->IsActiveAndEnabled());
  EXPECT_FALSE(hidden->GetSceneObject()->IsActiveInHierarchy());
}

TEST_F(HierarchyLifecycleTest, DestroyingAnObjectDestroysItsChildrenAndComponents) {
  Probe* root = Spawn("root");
  auto* second = root->GetSceneObject()->AddComponent<Probe>();
  // The object is active, so create and enable have already run when the label is set. The Take
  // below discards those entries.
  second->label = "second";
  Probe* child = Spawn("child", root->GetTransform());
  auto* neverObject = SceneObject::Create("never", child->GetTransform());
  neverObject->SetActive(false);
  auto* never = neverObject->AddComponent<Probe>();  // never created: no hook at all
  Frame();
  Take();

  // Weak references are taken before the destruction because the raw pointers can't be asked
  // afterwards whether their objects still exist.
  Ref<SceneObject> rootObject(root->GetSceneObject());
  Ref<Transform> rootTransform(root->GetTransform());
  Ref<SceneObject> childObject(child->GetSceneObject());
  Ref<SceneObject> neverRef(neverObject);
  std::vector<Ref<Probe>> probes{Ref<Probe>(root), Ref<Probe>(second), Ref<Probe>(child), Ref<Probe>(never)};
  Scene* scene = runtime.ActiveScene();
  // Only root counts, since the other two objects hang below it. The same count has to drop to 0
  // once the tree is gone.
  ASSERT_EQ(1, scene->RootCount());

  Destroy(rootObject.Get());
  Frame();
  Calls calls = Take();
  // Destroy waits for the end of the frame, so the three live probes still get a frame step first:
  // three probes with three entries each make nine. The order across objects is left open here,
  // and the loop below checks the order within each probe.
  EXPECT_THAT(calls, UnorderedElementsAreArray(
                         Calls{"root.frame", "second.frame", "child.frame", "root.disable", "second.disable",
                               "child.disable", "root.destroyed", "second.destroyed", "child.destroyed"}));
  for (const char* name : {"root", "second", "child"}) {
    // Gives the position of a hook's entry in the journal. An absent entry would give
    // calls.size(), so the comparison means something only because the match above expects each
    // entry to be there.
    auto at = [&](const char* hook) {
      return std::find(calls.begin(), calls.end(), std::string(name) + "." + hook) - calls.begin();
    };
    EXPECT_LT(at("disable"), at("destroyed")) << name;
  }
  EXPECT_FALSE(rootObject);
  EXPECT_FALSE(rootTransform);
  EXPECT_FALSE(childObject);
  EXPECT_FALSE(neverRef);
  for (const auto& probe : probes) EXPECT_FALSE(probe);
  EXPECT_EQ(0, scene->RootCount());
  EXPECT_EQ(nullptr, runtime.FindSceneObject("child"));
}

TEST_F(HierarchyLifecycleTest, WeakReferencesNeverResolveToAnObjectThatReusedTheSlot) {
  auto* first = SceneObject::Create("first");
  Ref<SceneObject> ref(first);
  // Goes through a Ref<Probe> first, so the test also covers a reference converted to the base
  // type: it has to go empty together with the component.
  Ref<Behaviour> behaviour(Ref<Probe>(first->AddComponent<Probe>()));
  // The handle is copied out while the object is alive, because it is resolved again at the very
  // end, after the destruction.
  ObjectHandle handle = first->Handle();
  EXPECT_TRUE(behaviour);
  DestroyImmediate(first);
  EXPECT_FALSE(ref);
  EXPECT_FALSE(behaviour);
  // An emptied reference still differs from one that was never set: it reads false but remembers
  // that it was assigned.
  EXPECT_TRUE(ref.WasAssigned());
  Frame();
  // Eight new object and component pairs give the runtime the chance to hand out the old slots
  // again. The old references and the handle must still resolve to nothing, not to one of these.
  for (int i = 0; i < 8; ++i) SceneObject::Create("later")->AddComponent<Probe>();
  EXPECT_FALSE(ref);
  EXPECT_FALSE(behaviour);
  EXPECT_EQ(nullptr, Object::Resolve(handle));
}

// ---------------------------------------------------------------------------------------------
// Destruction now and at the end of the frame

struct DestroyCase {
  // Becomes the suffix of the test's name, so it has to be unique within the suite and consist of
  // characters that gtest accepts.
  const char* name;
  // Chooses DestroyImmediate over Destroy.
  bool immediate;
  // True destroys b's scene object, false only its probe, in which case the object has to survive.
  bool wholeObject;
  Calls frame;
};

class DestroyTimingTest : public CoreTest, public ::testing::WithParamInterface<DestroyCase> {};

// a is spawned first and runs first, so b's frame step is still ahead when a destroys it.
// Immediate destruction therefore loses "b.frame", while deferred destruction keeps it and runs
// the disable and destroyed hooks after it.
TEST_P(DestroyTimingTest, DestroyFromAnotherFrameStep) {
  const DestroyCase& c = GetParam();
  Probe* a = Spawn("a");
  Probe* b = Spawn("b");
  Frame();
  Take();
  Ref<Probe> bRef(b);
  Ref<SceneObject> bObject(b->GetSceneObject());
  bool aliveRightAfter = false;
  a->onFrame = [&](Probe&) {
    // The cast gives both branches a common type: SceneObject* and Probe* don't convert to each
    // other, but both convert to Object*.
    Object* target = c.wholeObject ? static_cast<Object*>(bObject.Get()) : bRef.Get();
    if (c.immediate) {
      DestroyImmediate(target);
    } else {
      Destroy(target);
    }
    // Read inside the hook, straight after the call, because after the frame both ways of
    // destroying look the same.
    aliveRightAfter = static_cast<bool>(bRef);
  };
  Frame();
  EXPECT_EQ(c.frame, Take());
  EXPECT_EQ(!c.immediate, aliveRightAfter);
  EXPECT_FALSE(bRef);
  // With only the component destroyed the object lives on, and the lookup below must no longer
  // find the probe on it.
  EXPECT_EQ(!c.wholeObject, static_cast<bool>(bObject));
  if (bObject) {
    EXPECT_EQ(nullptr, bObject->GetComponent<Probe>());
  }
  // Without this, a would ask for the destruction again in the next frame, through a reference
  // that no longer resolves.
  a->onFrame = nullptr;
  Frame();
  EXPECT_THAT(Take(), ElementsAre("a.frame"));
}

// The journal depends on the timing alone: the component and object rows expect the same entries,
// and what differs between them is whether b's object survives.
INSTANTIATE_TEST_SUITE_P(
    Cases, DestroyTimingTest,
    ::testing::Values(
        DestroyCase{"ImmediateComponent", true, false, {"a.frame", "b.disable", "b.destroyed"}},
        DestroyCase{"ImmediateObject", true, true, {"a.frame", "b.disable", "b.destroyed"}},
        DestroyCase{"DeferredComponent", false, false, {"a.frame", "b.frame", "b.disable", "b.destroyed"}},
        DestroyCase{"DeferredObject", false, true, {"a.frame", "b.frame", "b.disable", "b.destroyed"}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(HierarchyLifecycleTest, DelayedDestroyWaitsForScaledTime) {
  Probe* a = Spawn("a");
  Ref<SceneObject> object(a->GetSceneObject());
  Time::SetTimeScale(0.5f);
  Destroy(object.Get(), 2 * kFrame);  // four frames at half speed
  // The delay is measured in scaled time. Three frames at scale 0.5 add up to 1.5 * kFrame, short
  // of the 2 * kFrame asked for, and the fourth brings it to 2.
  Frame(3);
  EXPECT_TRUE(object);
  Frame();
  EXPECT_FALSE(object);
}

// ---------------------------------------------------------------------------------------------
// One frame step changing other objects while the frame list is being walked

struct MutationCase {
  const char* name;
  // Runs inside a's second OnFrame; c, a and b run in that order, d is inactive.
  std::function<void(Probe& c, Probe& a, Probe& b, Probe& d)> act;
  // Expected entries of the frame in which act runs, including hooks that act triggers, which land
  // right after "a.frame".
  Calls duringFrame;
  // Expected entries of the following frame, which show whether the change lasted and in what
  // order the list is walked from then on.
  Calls nextFrame;
};

class FrameMutationTest : public CoreTest, public ::testing::WithParamInterface<MutationCase> {};

// Spawn order sets the walk order, so the acting probe has one neighbour that has already run and
// one that has not. A change to either must not cost the other its step or give it two.
TEST_P(FrameMutationTest, ChangesApplyWithoutSkippingOrRepeatingOthers) {
  const MutationCase& c = GetParam();
  Probe* first = Spawn("c");
  Probe* actor = Spawn("a");
  Probe* last = Spawn("b");
  Probe* dormant = Spawn("d");
  // Spawned active and then switched off before any frame, so d has been created but not started.
  // That is why activating it later logs "d.enable" without a create, and "d.start" one frame
  // later.
  dormant->GetSceneObject()->SetActive(false);
  Frame();
  Take();
  actor->onFrame = [&](Probe& self) {
    // The first frame was used up by the setup, so the change happens in the first measured frame
    // and does not repeat in the second, when the count is 3.
    if (self.frames == 2) c.act(*first, *actor, *last, *dormant);
  };
  Frame();
  EXPECT_EQ(c.duringFrame, Take());
  Frame();
  EXPECT_EQ(c.nextFrame, Take());
}

// No label is set here. The expected "e.create" shows that the probe already goes by its object's
// name while its creation hook runs.
Probe* AddProbe(SceneObject* object) { return object->AddComponent<Probe>(); }

// The rows follow a few rules. A probe switched off before its turn loses its step, and one that
// has run keeps it. A probe that joins during the walk waits for the next frame, where its start
// comes ahead of the frame steps of the others.
INSTANTIATE_TEST_SUITE_P(
    Cases, FrameMutationTest,
    ::testing::Values(
        MutationCase{"DeactivateLater",
                     [](Probe&, Probe&, Probe& b, Probe&) { b.GetSceneObject()->SetActive(false); },
                     {"c.frame", "a.frame", "b.disable"},
                     {"c.frame", "a.frame"}},
        MutationCase{"DeactivateEarlier",
                     [](Probe& c, Probe&, Probe&, Probe&) { c.GetSceneObject()->SetActive(false); },
                     {"c.frame", "a.frame", "c.disable", "b.frame"},
                     {"a.frame", "b.frame"}},
        MutationCase{"DeactivateSelf",
                     [](Probe&, Probe& a, Probe&, Probe&) { a.GetSceneObject()->SetActive(false); },
                     {"c.frame", "a.frame", "a.disable", "b.frame"},
                     {"c.frame", "b.frame"}},
        MutationCase{"DisableSelf",
                     [](Probe&, Probe& a, Probe&, Probe&) { a.SetEnabled(false); },
                     {"c.frame", "a.frame", "a.disable", "b.frame"},
                     {"c.frame", "b.frame"}},
        MutationCase{"DestroySelfNow",
                     [](Probe&, Probe& a, Probe&, Probe&) { DestroyImmediate(a.GetSceneObject()); },
                     {"c.frame", "a.frame", "a.disable", "a.destroyed", "b.frame"},
                     {"c.frame", "b.frame"}},
        MutationCase{"DestroyEarlierNow",
                     [](Probe& c, Probe&, Probe&, Probe&) { DestroyImmediate(c.GetSceneObject()); },
                     {"c.frame", "a.frame", "c.disable", "c.destroyed", "b.frame"},
                     {"a.frame", "b.frame"}},
        MutationCase{"ActivateDormant",
                     [](Probe&, Probe&, Probe&, Probe& d) { d.GetSceneObject()->SetActive(true); },
                     {"c.frame", "a.frame", "d.enable", "b.frame"},
                     {"d.start", "c.frame", "a.frame", "b.frame", "d.frame"}},
        MutationCase{"CreateObject",
                     [](Probe&, Probe&, Probe&, Probe&) { AddProbe(SceneObject::Create("e")); },
                     {"c.frame", "a.frame", "e.create", "e.enable", "b.frame"},
                     {"e.start", "c.frame", "a.frame", "b.frame", "e.frame"}},
        MutationCase{"ToggleLater",
                     [](Probe&, Probe&, Probe& b, Probe&) {
                       // b's turn was still to come, yet it gets no step this frame: switching it
                       // back on counts as joining anew, and it is visited again from the next
                       // frame.
                       b.GetSceneObject()->SetActive(false);
                       b.GetSceneObject()->SetActive(true);
                     },
                     {"c.frame", "a.frame", "b.disable", "b.enable"},
                     {"c.frame", "a.frame", "b.frame"}},
        MutationCase{"ToggleEarlier",
                     [](Probe& c, Probe&, Probe&, Probe&) {
                       // c has already run and rejoins behind the others, so the walk must not
                       // reach it a second time. Next frame the order is a, b, c instead of c, a,
                       // b.
                       c.SetEnabled(false);
                       c.SetEnabled(true);
                     },
                     {"c.frame", "a.frame", "c.disable", "c.enable", "b.frame"},
                     {"a.frame", "b.frame", "c.frame"}}),
    [](const auto& info) { return std::string(info.param.name); });

// ---------------------------------------------------------------------------------------------
// Hooks that change the hierarchy while it is being activated, deactivated or destroyed

class HookMutationTest;

// Each case is a piece of code working on the fixture, with the labels whose hooks are counted
// afterwards. Order is not compared, only how often each hook ran.
struct HookMutationCase {
  const char* name;
  // Builds the scene (every probe named after its object) and triggers the change.
  std::function<void(HookMutationTest&)> run;
  // Every probe that got OnCreate gets each of these exactly once.
  Calls created;
  // Labels that must have no create entry, because the probe was removed or switched off before
  // activation reached it.
  Calls neverCreated;
};

// Spawn and Crowd are public because the case lambdas are written outside the class and reach the
// fixture only through the reference they are given.
class HookMutationTest : public CoreTest, public ::testing::WithParamInterface<HookMutationCase> {
 public:
  using CoreTest::Spawn;
  // An active object holding one probe per label (the first carries the object's name).
  std::vector<Probe*> Crowd(const std::string& name, std::initializer_list<const char*> labels) {
    SceneObject* object = SceneObject::Create(name);
    // Switched off while the probes are added, so that their creation hooks wait until the labels
    // are in place.
    object->SetActive(false);
    std::vector<Probe*> probes;
    for (const char* label : labels) {
      probes.push_back(object->AddComponent<Probe>());
      probes.back()->label = label;
    }
    // Runs the held back create and enable hooks, now logged under the right labels.
    object->SetActive(true);
    return probes;
  }
};

TEST_P(HookMutationTest, EveryHookRunsExactlyOnce) {
  const HookMutationCase& c = GetParam();
  c.run(*this);
  // Carries out the deferred Destroy with which some cases end. Without it their probes would lack
  // the disable and destroyed entries.
  Frame();
  // No case calls Take, so the entries from creation onwards are still there to be counted.
  Calls calls = Journal();
  // Three labels give twelve checks. A hook that was skipped shows up as 0, and one reached by
  // both the outer walk and a nested call as 2.
  for (const std::string& label : c.created)
    for (const char* hook : {".create", ".enable", ".disable", ".destroyed"})
      EXPECT_EQ(1u, CountOf(calls, label + hook)) << label + hook;
  for (const std::string& label : c.neverCreated) EXPECT_EQ(0u, CountOf(calls, label + ".create")) << label;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, HookMutationTest,
    ::testing::Values(HookMutationCase{"DisableDestroysSiblingComponent",
                                       [](HookMutationTest& t) {
                                         auto p = t.Crowd("o", {"x", "y", "z"});
                                         Ref<Probe> y(p[1]);
                                         // y is destroyed while its object is already being
                                         // destroyed, so both the nested call and the outer
                                         // destruction concern it. Its hooks must still run once,
                                         // and z must not be passed over.
                                         p[0]->onDisable = [y](Probe&) { DestroyImmediate(y.Get()); };
                                         DestroyImmediate(p[0]->GetSceneObject());
                                       },
                                       {"x", "y", "z"},
                                       {}},
                      HookMutationCase{"DestroyedHookDestroysEarlierSibling",
                                       [](HookMutationTest& t) {
                                         auto p = t.Crowd("o", {"x", "y", "z"});
                                         Ref<Probe> x(p[0]);
                                         // x sits ahead of y on the object, so removing it could
                                         // shift the components still to be handled. Each of the
                                         // three must still get its hooks once.
                                         p[1]->onDestroyed = [x](Probe&) { DestroyImmediate(x.Get()); };
                                         DestroyImmediate(p[0]->GetSceneObject());
                                       },
                                       {"x", "y", "z"},
                                       {}},
                      HookMutationCase{"DisableAddsComponentToDyingObject",
                                       [](HookMutationTest& t) {
                                         auto p = t.Crowd("o", {"x", "y", "z"});
                                         // The additions arrive while the object is being torn
                                         // down. AddComponent has to return a usable pointer even
                                         // then, because the label is written through it.
                                         p[0]->onDisable = [](Probe& self) {
                                           for (int i = 0; i < 8; ++i)
                                             self.GetSceneObject()->AddComponent<Probe>()->label = "late";
                                         };
                                         DestroyImmediate(p[0]->GetSceneObject());
                                       },
                                       {"x", "y", "z"},
                                       {"late"}},
                      HookMutationCase{"ChildDestroysParentWhileItDeactivates",
                                       [](HookMutationTest& t) {
                                         Probe* parent = t.Spawn("parent");
                                         Probe* child = t.Spawn("child", parent->GetTransform());
                                         t.Spawn("sibling", parent->GetTransform());
                                         Ref<SceneObject> target(parent->GetSceneObject());
                                         // The parent is destroyed from inside its own
                                         // deactivation. At that point sibling may still be
                                         // waiting for its disable hook, which must run once,
                                         // whether from the deactivation or the destruction.
                                         child->onDisable = [target](Probe&) {
                                           DestroyImmediate(target.Get());
                                         };
                                         parent->GetSceneObject()->SetActive(false);
                                       },
                                       {"parent", "child", "sibling"},
                                       {}},
                      HookMutationCase{"EnableDestroysSiblingObjectBeforeItActivates",
                                       [](HookMutationTest& t) {
                                         auto* parent = SceneObject::Create("parent");
                                         // An inactive parent keeps both children uncreated, which
                                         // leaves time to install the hook before first is
                                         // enabled.
                                         parent->SetActive(false);
                                         Probe* first = t.Spawn("first", parent->GetTransform());
                                         Probe* second = t.Spawn("second", parent->GetTransform());
                                         Ref<SceneObject> target(second->GetSceneObject());
                                         // Activation reaches first before second, so second is
                                         // gone before its turn and must not be created.
                                         first->onEnable = [target](Probe&) {
                                           DestroyImmediate(target.Get());
                                         };
                                         parent->SetActive(true);
                                         // Gives first its disable and destroyed hooks. The parent
                                         // carries no probe, so it appears in neither list.
                                         Destroy(parent);
                                       },
                                       {"first"},
                                       {"second"}},
                      HookMutationCase{"EnableDeactivatesChildBeforeItActivates",
                                       [](HookMutationTest& t) {
                                         auto* holder = SceneObject::Create("holder");
                                         holder->SetActive(false);
                                         Probe* parent = t.Spawn("parent", holder->GetTransform());
                                         Probe* child = t.Spawn("child", parent->GetTransform());
                                         Ref<SceneObject> target(child->GetSceneObject());
                                         // The child is switched off after activation of the tree
                                         // has begun but before it gets there, so its state has to
                                         // be read on arrival and not when the walk starts.
                                         parent->onEnable = [target](Probe&) { target->SetActive(false); };
                                         holder->SetActive(true);
                                         // Checked here because the holder is still active, so
                                         // only the child's own flag can make this false.
                                         EXPECT_FALSE(target->IsActiveInHierarchy());
                                         Destroy(holder);
                                       },
                                       {"parent"},
                                       {"child"}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(HierarchyLifecycleTest, DisableHookThatReactivatesItsObjectLeavesItActive) {
  Probe* a = Spawn("a");
  Probe* child = Spawn("child", a->GetTransform());
  Frame();
  Take();
  // Switches the object back on in the middle of its own deactivation, before the child is
  // reached. The hook removes itself, so it does this once.
  a->onDisable = [](Probe& self) {
    self.onDisable = nullptr;
    self.GetSceneObject()->SetActive(true);
  };
  a->GetSceneObject()->SetActive(false);
  // The child has no entries at all: its parent is active again before the deactivation gets to
  // it, so there is nothing to undo.
  EXPECT_THAT(Take(), ElementsAre("a.disable", "a.enable"));
  EXPECT_TRUE(a->GetSceneObject()->IsActiveInHierarchy());
  EXPECT_TRUE(child->GetSceneObject()->IsActiveInHierarchy());
  EXPECT_TRUE(a->IsActiveAndEnabled());
  EXPECT_TRUE(child->IsActiveAndEnabled());
  Frame();
  // a left the frame list and rejoined at its end, so the child now runs first. Neither of them is
  // started a second time.
  EXPECT_THAT(Take(), ElementsAre("child.frame", "a.frame"));
}

}  // namespace
}  // namespace Engine::CoreTests
