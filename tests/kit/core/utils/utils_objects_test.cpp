/*
 * Exercises the scene helpers of Utils: listener cleanup, component lookup, activation, child
 * search, reparenting, small collection helpers and timed routines. The UtilsObjects fixture holds
 * a runtime and a log capture, and registers the component types so that they can be found by
 * name. UtilsRoutines builds on it with a runner that hosts the routines and a target for them to
 * move. Its tests start a routine, step the runtime in frames of 0.1 s and check poses or callback
 * counts between steps. Two of the object tests also call the Mossbank kit's Utils, mixing both
 * kits on the same objects to show that they agree.
 */
#include <gtest/gtest.h>

#include <map>
#include <ostream>
#include <string>
#include <vector>

#include "kit/core/utils/mossbank/utils.h"
#include "kit/core/utils/utils.h"
#include "platform/core/runtime.h"
#include "platform/core/scene_object.h"
#include "platform/core/transform.h"
#include "platform/log/log_sinks.h"
#include "support/math_printers.h"

namespace Tellwick::Kit::Core {
namespace {

using Engine::SceneObject;
using Engine::Vector3;

// Counts how often its methods run. The three signatures fit Event<int>, Event<> and Event<int,
// float>, so one component can be the target of listeners of each arity.
class Marker : public Engine::Behaviour {
  ENGINE_OBJECT(Marker, "Tests.Utils.Marker", Engine::Behaviour)
 public:
  int calls = 0;
  void Hit(int) { ++calls; }
  void Ping() { ++calls; }
  void Pair(int, float) { ++calls; }
};

// Has no behaviour of its own. It hosts routines and serves as a second component type from which
// a lookup for Marker can start.
class Runner : public Engine::Behaviour {
  ENGINE_OBJECT(Runner, "Tests.Utils.Runner", Engine::Behaviour)
};

class UtilsObjects : public ::testing::Test {
 protected:
  // Components are looked up by name.
  UtilsObjects() {
    Engine::TypeRegistry::Register<Marker>();
    Engine::TypeRegistry::Register<Runner>();
  }
  // Declared before the sink, so it is built first and destroyed last. The registrations in the
  // constructor body run once both exist.
  Engine::Runtime runtime;
  Engine::CaptureLogSink log;
};

TEST_F(UtilsObjects, RemoveEmptyListenersDropsOnlyDestroyedTargets) {
  auto* gone = SceneObject::Create("gone")->AddComponent<Marker>();
  auto* alive = SceneObject::Create("alive")->AddComponent<Marker>();
  int freeCalls = 0;
  Engine::Event<int> event;
  // Two of the four listeners belong to gone: a member function and a lambda tied to it. The bare
  // lambda has no target at all and must not be mistaken for one whose target was destroyed.
  event.Add(gone, &Marker::Hit);
  event.Add([&](int) { ++freeCalls; });
  event.Add(alive, &Marker::Hit);
  event.Add(gone, [](int) {});
  // Destroyed while still subscribed, which leaves entries in the event whose target no longer
  // exists.
  runtime.DestroyImmediate(gone->GetSceneObject());

  Utils::RemoveEmptyListeners(event);
  EXPECT_EQ(2, event.Count());
  EXPECT_EQ((std::vector<std::string>{"Removed '2' empty listeners"}), log.Messages(Engine::LogLevel::Info));
  // One raise must reach the two survivors once each, so the cleanup removed the right entries and
  // not merely the right number.
  event.Raise(1);
  EXPECT_EQ(1, freeCalls);
  EXPECT_EQ(1, alive->calls);

  // Nothing to remove still reports the count.
  log.Clear();
  Utils::RemoveEmptyListeners(event);
  EXPECT_EQ(2, event.Count());
  EXPECT_EQ((std::vector<std::string>{"Removed '0' empty listeners"}), log.Messages(Engine::LogLevel::Info));
}

// The cleanup also works for events with no argument or with two, but there it writes no message
// of any level, unlike for Event<int>.
TEST_F(UtilsObjects, RemoveEmptyListenersOfOtherArityLogsNothing) {
  auto* gone = SceneObject::Create("gone")->AddComponent<Marker>();
  Engine::Event<> plain;
  plain.Add(gone, &Marker::Ping);
  Engine::Event<int, float> pair;
  pair.Add(gone, &Marker::Pair);
  runtime.DestroyImmediate(gone->GetSceneObject());

  Utils::RemoveEmptyListeners(plain);
  Utils::RemoveEmptyListeners(pair);
  EXPECT_EQ(0, plain.Count());
  EXPECT_FALSE(plain.HasListeners());
  EXPECT_EQ(0, pair.Count());
  EXPECT_TRUE(log.Messages().empty());
}

TEST_F(UtilsObjects, RequireComponentFindsOrAddsInBothKits) {
  auto* object = SceneObject::Create("holder");
  auto* runner = object->AddComponent<Runner>();

  // The object has only a Runner so far, so this call has to add the Marker. The calls after it
  // start from the object or from runner, by type, full name or short name, and must return the
  // same pointer.
  Marker* added = Utils::RequireComponent<Marker>(object);
  ASSERT_NE(nullptr, added);
  EXPECT_EQ(added, Utils::RequireComponent<Marker>(runner));
  EXPECT_EQ(added, Mossbank::Kit::Core::Utils::RequireComponent<Marker>(object));
  EXPECT_EQ(added, Utils::RequireComponent(object, "Tests.Utils.Marker"));
  EXPECT_EQ(added, Mossbank::Kit::Core::Utils::RequireComponent(runner, "Marker"));

  auto* other = SceneObject::Create("other");
  // Here the lookup by name is the one that adds. The count of markers below shows that it added
  // exactly one.
  Engine::Component* byName = Utils::RequireComponent(other, "Tests.Utils.Marker");
  ASSERT_NE(nullptr, byName);
  EXPECT_TRUE(byName->GetType().IsA<Marker>());
  EXPECT_EQ(byName, other->GetComponent<Marker>());
  std::vector<Marker*> markers;
  other->GetComponents(markers);
  EXPECT_EQ(1u, markers.size());

  // A name without a registered type gives null and logs an error.
  EXPECT_EQ(nullptr, Utils::RequireComponent(other, "Tests.Utils.NoSuchThing"));
  EXPECT_FALSE(log.Messages(Engine::LogLevel::Error).empty());
}

TEST_F(UtilsObjects, SetActiveSwitchesTheComponentsObject) {
  auto* object = SceneObject::Create("switch");
  auto* marker = object->AddComponent<Marker>();
  // The helper takes a component but switches the whole object that holds it.
  Utils::SetActive(marker, false);
  EXPECT_FALSE(object->IsActiveSelf());
  Mossbank::Kit::Core::Utils::SetActive(marker, true);
  EXPECT_TRUE(object->IsActiveSelf());
}

TEST_F(UtilsObjects, FindRecSearchesDepthFirstInChildOrder) {
  auto* root = SceneObject::Create("bone");  // the search root is never a candidate
  auto* first = SceneObject::Create("first", root->GetTransform());
  auto* deep = SceneObject::Create("bone", first->GetTransform());
  auto* shallow = SceneObject::Create("bone", root->GetTransform());
  SceneObject::Create("Bone2", shallow->GetTransform());

  // The tree is root > first > deep and root > shallow > Bone2. Depth first finishes the subtree
  // of first before it looks at shallow, so deep wins although shallow is nearer the root.
  EXPECT_EQ(deep->GetTransform(), Utils::FindRec(root->GetTransform(), "bone"));
  EXPECT_EQ(first->GetTransform(), Utils::FindRec(root->GetTransform(), "first"));
  EXPECT_EQ(nullptr, Utils::FindRec(root->GetTransform(), "Bone"));  // exact, case-sensitive
  // deep has no children and its own name does not count, so nothing is found.
  EXPECT_EQ(nullptr, Utils::FindRec(deep->GetTransform(), "bone"));
}

TEST_F(UtilsObjects, SetParentResetClearsTheLocalPose) {
  auto* parent = SceneObject::Create("parent");
  // Parent and child both start with unusual poses, so the neutral local values checked below can
  // only come from the reset.
  parent->GetTransform()->SetPosition({5, 6, 7});
  parent->GetTransform()->SetEulerAngles({0, 90, 0});
  parent->GetTransform()->SetLocalScale({2, 2, 2});
  auto* child = SceneObject::Create("child");
  child->GetTransform()->SetPosition({1, 2, 3});
  child->GetTransform()->SetEulerAngles({10, 20, 30});
  child->GetTransform()->SetLocalScale({3, 4, 5});

  Utils::SetParentReset(child->GetTransform(), parent->GetTransform());
  Engine::Transform* t = child->GetTransform();
  EXPECT_EQ(parent->GetTransform(), t->GetParent());
  EXPECT_EQ(Vector3::Zero, t->GetLocalPosition());
  EXPECT_TRUE(Engine::Quaternion::ExactlyEquals(Engine::Quaternion::Identity, t->GetLocalRotation()));
  EXPECT_EQ(Vector3::One, t->GetLocalScale());
  // With a zero local position the child sits on the parent's origin, whatever the parent's
  // rotation and scale.
  EXPECT_EQ(Vector3(5, 6, 7), t->GetPosition());

  // Without a parent argument the transform is detached, and the cleared local pose is then the
  // world pose too.
  Utils::SetParentReset(t);
  EXPECT_EQ(nullptr, t->GetParent());
  EXPECT_EQ(Vector3::Zero, t->GetPosition());
  EXPECT_EQ(Vector3::One, t->GetLocalScale());
}

TEST_F(UtilsObjects, CollectionHelpers) {
  const std::vector<int> a{1, 2};
  EXPECT_EQ((std::vector<int>{1, 2, 3, 4}), Utils::Add(a, {3, 4}));
  EXPECT_EQ((std::vector<int>{1, 2}), Utils::Add(a, {}));
  std::vector<int> copy = Utils::Copy(a);
  copy.push_back(9);
  EXPECT_EQ(2u, a.size());

  std::map<std::string, std::vector<int>> map;
  // The helper returns a reference into the map, so both pushes land in one stored vector. A
  // returned copy would leave the entry empty.
  Utils::GetOrCreate(map, "x").push_back(4);
  Utils::GetOrCreate(map, "x").push_back(5);
  EXPECT_EQ((std::vector<int>{4, 5}), map["x"]);
  // Asking for a missing key inserts it, hence two keys in the map.
  EXPECT_TRUE(Utils::GetOrCreate(map, "y").empty());
  EXPECT_EQ(2u, map.size());
}

class UtilsRoutines : public UtilsObjects {
 protected:
  void SetUp() override {
    runner = SceneObject::Create("runner")->AddComponent<Runner>();
    target = SceneObject::Create("target");
  }
  void Frame() { runtime.RunFrame(0.1f); }

  Runner* runner = nullptr;
  SceneObject* target = nullptr;
  const Engine::KeyframedCurve linear = Engine::KeyframedCurve::Linear(0, 0, 1, 1);
};

TEST_F(UtilsRoutines, MoveToFollowsTheCurveByScaledFrameTime) {
  const Vector3 from{0, 0, 0}, to{10, 0, -20};
  // A start far off the path shows that StartRoutine already places the target at from, before any
  // frame has run.
  target->GetTransform()->SetPosition({99, 99, 99});
  const Engine::RoutineHandle handle =
      runner->StartRoutine(Utils::MoveTo(runner, target, from, to, linear, 2.0f));
  EXPECT_EQ(from, target->GetTransform()->GetPosition());
  // The last argument of MoveTo is a speed, not a duration: each frame adds 0.1 * 2 = 0.2 of
  // progress, so frame 5 lands on to.
  for (int frame = 1; frame <= 5; ++frame) {
    Frame();
    EXPECT_EQ(from + (to - from) * (0.2f * static_cast<float>(frame)), target->GetTransform()->GetPosition())
        << "frame " << frame;
  }
  // The pose is final after frame 5, but the routine needs another resume before it counts as
  // ended.
  Frame();
  EXPECT_FALSE(runtime.Routines().IsRunning(handle));
  EXPECT_EQ(to, target->GetTransform()->GetPosition());
}

TEST_F(UtilsRoutines, ScaleToWorksOnTheLocalScaleAlongTheCurve) {
  const Engine::KeyframedCurve half = Engine::KeyframedCurve::Linear(0, 0, 1, 0.5f);
  // The curve ends at 0.5, so the scale stops halfway. After one frame its value is 0.05, giving 1
  // + 2 * 0.05 = 1.1 and 1 + 4 * 0.05 = 1.2; at the end it gives 2 and 3.
  runner->StartRoutine(Utils::ScaleTo(runner, target, {1, 1, 1}, {3, 5, 1}, half, 1.0f));
  Frame();
  EXPECT_EQ(Vector3(1.1f, 1.2f, 1), target->GetTransform()->GetLocalScale());
  runtime.RunFrames(12, 0.1f);
  EXPECT_EQ(Vector3(2, 3, 1), target->GetTransform()->GetLocalScale());
  EXPECT_EQ(Vector3::Zero, target->GetTransform()->GetPosition());
}

TEST_F(UtilsRoutines, RunnerFormMovesItsOwnObjectAndWaitsForTheEnd) {
  bool after = false;
  // Kept in a named local because a coroutine lambda reaches its captures through the closure
  // object, which has to outlive the routine.
  auto sequence = [&]() -> Engine::Routine {
    co_await Utils::MoveTo(runner, {0, 0, 0}, {0, 4, 0}, linear, 5.0f);
    after = true;
  };
  runner->StartRoutine(sequence());
  // Progress per frame is 0.1 * 5 = 0.5, so y is 2 after one frame and 4 after two.
  Frame();
  EXPECT_EQ(Vector3(0, 2, 0), runner->GetTransform()->GetPosition());
  EXPECT_FALSE(after);
  Frame();
  EXPECT_EQ(Vector3(0, 4, 0), runner->GetTransform()->GetPosition());
  EXPECT_FALSE(after);  // the move is still running until its next resume
  for (int i = 0; i < 3; ++i) Frame();
  EXPECT_TRUE(after);

  runner->StartRoutine(Utils::ScaleTo(runner, {2, 2, 2}, {4, 4, 4}, linear, 10.0f));
  runtime.RunFrames(4, 0.1f);
  EXPECT_EQ(Vector3(4, 4, 4), runner->GetTransform()->GetLocalScale());
}

TEST_F(UtilsRoutines, ExecuteAfterWaitsScaledGameTimeThenCallsOnce) {
  int calls = 0;
  EXPECT_FALSE(Utils::WaitAndExecute(runner, 0.25f, [&] { ++calls; }).IsNull());
  // At half speed a 0.1 s frame counts as 0.05 s. Four frames give 0.2 s, short of 0.25 s, and two
  // more give 0.3 s.
  Engine::Time::SetTimeScale(0.5f);
  runtime.RunFrames(4, 0.1f);  // 0.2 s of game time
  EXPECT_EQ(0, calls);
  runtime.RunFrames(2, 0.1f);
  EXPECT_EQ(1, calls);
  runtime.RunFrames(10, 0.1f);
  EXPECT_EQ(1, calls);
  Engine::Time::SetTimeScale(1.0f);

  // Without a runner nothing is started and the handle is null. The count reaches only 2 below, so
  // this callback never runs.
  EXPECT_TRUE(Utils::WaitAndExecute(nullptr, 0.1f, [&] { ++calls; }).IsNull());
  // The first frame brings 0.1 s, which is too little, and the second brings 0.2 s.
  runner->StartRoutine(Utils::ExecuteAfter(runner, 0.15f, [&] { ++calls; }));
  Frame();
  EXPECT_EQ(1, calls);
  Frame();
  EXPECT_EQ(2, calls);
}

}  // namespace
}  // namespace Tellwick::Kit::Core
