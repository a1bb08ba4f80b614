/*
 * Exercises Event, which keeps a list of listeners and calls them in the order they were added.
 * Plain lambdas are removed by the id that Add returns, while bound listeners are removed by their
 * target and method. The tests with bound listeners create a Runtime first, since they need scene
 * objects whose destruction the event must notice.
 */
#include "platform/events/event.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/core/runtime.h"
#include "platform/core/scene_object.h"

namespace Engine {
namespace {

// OnOther stores the negated value, so seen tells which of the two handlers ran.
class Listener : public Behaviour {
  ENGINE_OBJECT(Listener, "Tests.EventListener", Behaviour)
 public:
  std::vector<int> seen;
  void OnValue(int value) { seen.push_back(value); }
  void OnOther(int value) { seen.push_back(-value); }
};

TEST(Event, RaisesInOrderOfAddingAndDoesNothingWithoutListeners) {
  Event<int, std::string> event;
  event.Raise(1, "none");
  std::vector<std::string> calls;
  event.Add([&](int v, std::string s) { calls.push_back("a" + std::to_string(v) + s); });
  event.Add([&](int v, std::string s) { calls.push_back("b" + std::to_string(v) + s); });
  event.Raise(2, "x");
  EXPECT_EQ((std::vector<std::string>{"a2x", "b2x"}), calls);
}

TEST(Event, AddAndRemoveDuringRaiseTakeEffectFromTheNextRaise) {
  Event<> event;
  std::vector<std::string> calls;
  // Declared before the first lambda, which captures it by reference; it gets its value before
  // Raise runs that lambda.
  ListenerId second;
  ListenerId first = event.Add([&] {
    calls.push_back("first");
    event.Remove(second);
    event.Add([&] { calls.push_back("added"); });
  });
  second = event.Add([&] { calls.push_back("second"); });
  event.Raise();
  // second still runs although first has just removed it, and the listener added during the call
  // waits for the next round.
  EXPECT_EQ((std::vector<std::string>{"first", "second"}), calls);
  calls.clear();
  // Without this, first would run again and add yet another listener.
  event.Remove(first);
  event.Raise();
  EXPECT_EQ((std::vector<std::string>{"added"}), calls);
}

TEST(Event, ListenerRemovingItselfDuringRaiseIsSafe) {
  Event<> event;
  int calls = 0;
  ListenerId self;
  self = event.Add([&] {
    ++calls;
    event.Remove(self);
  });
  event.Raise();
  event.Raise();
  EXPECT_EQ(1, calls);
  EXPECT_EQ(0, event.Count());
}

TEST(Event, BoundListenersRemoveByIdentityAndDestroyedTargetsAreFoundAndSkipped) {
  Runtime runtime;
  auto* a = SceneObject::Create("a")->AddComponent<Listener>();
  auto* b = SceneObject::Create("b")->AddComponent<Listener>();
  Event<int> event;
  event.Add(a, &Listener::OnValue);
  event.Add(a, &Listener::OnOther);
  event.Add(b, &Listener::OnValue);
  EXPECT_TRUE(event.Remove(a, &Listener::OnOther));
  // Target and method must both match; b is registered with OnValue only.
  EXPECT_FALSE(event.Remove(b, &Listener::OnOther));
  event.Raise(3);
  EXPECT_EQ(std::vector<int>{3}, a->seen);
  DestroyImmediate(b->GetSceneObject());
  // Counting leaves the dead entry in place; it stays until RemoveDestroyedTargets drops it.
  EXPECT_EQ(1, event.CountDestroyedTargets());
  event.Raise(4);  // the destroyed listener is skipped, not called on freed memory
  EXPECT_EQ(1, event.RemoveDestroyedTargets());
  EXPECT_EQ(1, event.Count());
  EXPECT_EQ((std::vector<int>{3, 4}), a->seen);
}

TEST(Event, ALambdaBoundToAnObjectIsNotCalledOnceTheObjectIsGone) {
  Runtime runtime;
  auto* owner = SceneObject::Create("owner")->AddComponent<Listener>();
  Event<int> event;
  int calls = 0;
  // Passing owner beside the lambda ties the call to that object's life. The captured raw pointer
  // alone would dangle once the object is gone.
  event.Add(owner, [owner, &calls](int value) {
    ++calls;
    owner->seen.push_back(value);
  });
  event.Raise(1);
  Destroy(owner->GetSceneObject());
  runtime.RunFrame(0.1f);  // the owner's memory is released at the end of the frame
  event.Raise(2);
  EXPECT_EQ(1, calls);
}

}  // namespace
}  // namespace Engine
