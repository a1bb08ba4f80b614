// The relays turn contacts into events with the right arguments and filters, and OnEnterTrigger
// raises its threshold once, in the first frame past the delay, only while the collider stays.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "kit/core/behaviours/collision_controller.h"
#include "kit/core/behaviours/on_enter_trigger.h"
#include "kit/core/behaviours/trigger_controller.h"
#include "platform/core/runtime.h"
#include "platform/core/scene_object.h"
#include "platform/core/time.h"
#include "platform/physics_scene/collider.h"
#include "platform/physics_scene/rigid_body.h"

namespace Tellwick::Kit::Core {
namespace {

using Engine::BoxCollider;
using Engine::Collider;
using Engine::SceneObject;
using Engine::SphereCollider;
using Engine::Vector3;

// Exactly representable, so game times land on the thresholds without rounding.
constexpr float kStayFrame = 0.125f;

// Handlers attached by Relay append to one event list, so a test compares the whole sequence,
// order and repeats included. Game time moves only when a test calls Frames.
class RelayTest : public ::testing::Test {
 protected:
  // The visitor starts at z = 50, far from a zone left at its default position, so there is no
  // contact until a test moves it or calls the contact hooks. It has no rigid body; a test that
  // wants real physics contacts adds one.
  Collider* Visitor(const char* name, int layer) {
    SceneObject* object = SceneObject::Create(name);
    object->SetLayer(layer);
    object->GetTransform()->SetPosition({0, 0, 50});
    return object->AddComponent<SphereCollider>();
  }
  // Each handler compares the sender with the relay it was added to and puts "wrong relay " before
  // the entry if they differ, so a wrong source fails the same list comparison as a wrong event.
  template <class R>
  R* Relay(const char* name) {
    SceneObject* object = SceneObject::Create(name);
    object->AddComponent<BoxCollider>()->SetTrigger(true);
    R* relay = object->AddComponent<R>();
    relay->onTriggerEnter.Add([this, relay](TriggerController* source, Collider* other) {
      events.push_back(std::string(source == relay ? "" : "wrong relay ") + "enter " +
                       other->GetSceneObject()->GetName());
    });
    relay->onTriggerExit.Add([this, relay](TriggerController* source, Collider* other) {
      events.push_back(std::string(source == relay ? "" : "wrong relay ") + "exit " +
                       other->GetSceneObject()->GetName());
    });
    return relay;
  }
  // Two frames advance the game by 0.25 s.
  void Frames(int count) {
    for (int i = 0; i < count; ++i) runtime.RunFrame(kStayFrame);
  }

  Engine::Runtime runtime;
  std::vector<std::string> events;
};

// The only relay test here that lets physics find a trigger overlap: the body is kinematic, so it
// stays where the test puts it instead of falling.
TEST_F(RelayTest, TriggerControllerRelaysThePhysicsContactsOfAMovingBody) {
  Relay<TriggerController>("zone");
  Collider* mover = Visitor("mover", 0);
  mover->GetSceneObject()->AddComponent<Engine::RigidBody>()->SetKinematic(true);
  Frames(1);
  EXPECT_TRUE(events.empty());
  mover->GetTransform()->SetPosition({0, 0, 0});
  // The list must hold a single entry after both frames, so an enter repeated while the mover
  // stays inside would fail here.
  Frames(2);
  EXPECT_EQ(std::vector<std::string>{"enter mover"}, events);
  mover->GetTransform()->SetPosition({0, 0, 50});
  Frames(2);
  EXPECT_EQ((std::vector<std::string>{"enter mover", "exit mover"}), events);
}

struct LayerCase {
  const char* name;
  int layer;
  // The full event list for one entry followed by one exit.
  std::vector<std::string> expected;
};

class LayerFilter : public RelayTest, public ::testing::WithParamInterface<LayerCase> {};

// The contact hooks are called directly, so the result depends on the filter alone and no frame is
// needed. An exit passes whatever the layer, even if the matching entry was dropped, so listeners
// can get an exit without an enter.
TEST_P(LayerFilter, OnlyEntriesAreFilteredByTheMask) {
  auto* relay = Relay<LayerTriggerController>("zone");
  // Bits 3 and 8 give 8 + 256 = 264. Layer 5 is bit value 32, and 264 & 32 is 0, so its entry is
  // dropped; layer 8 is 256 and passes.
  relay->layerMask = {(1u << 3) | (1u << 8)};
  Collider* visitor = Visitor("visitor", GetParam().layer);
  relay->OnTriggerContactBegin(*visitor);
  relay->OnTriggerContactEnd(*visitor);
  EXPECT_EQ(GetParam().expected, events);
}

INSTANTIATE_TEST_SUITE_P(Layers, LayerFilter,
                         ::testing::Values(LayerCase{"OutsideMask", 5, {"exit visitor"}},
                                           LayerCase{"InsideMask", 3, {"enter visitor", "exit visitor"}},
                                           LayerCase{"HighestMaskBit", 8, {"enter visitor", "exit visitor"}},
                                           LayerCase{"DefaultLayer", 0, {"exit visitor"}}),
                         [](const auto& info) { return std::string(info.param.name); });

// The ground box is 1 high and centred at y = -0.5, so its top lies at y = 0 and the ball starts
// above it.
TEST_F(RelayTest, CollisionControllerRelaysTheContactRecord) {
  SceneObject* ground = SceneObject::Create("ground");
  ground->GetTransform()->SetPosition({0, -0.5f, 0});
  ground->AddComponent<BoxCollider>()->size = {20, 1, 20};
  // Called after the size is assigned, so that the collision shape follows the 20 by 1 by 20 box.
  ground->GetComponent<BoxCollider>()->RefreshShape();
  SceneObject* ball = SceneObject::Create("ball");
  ball->GetTransform()->SetPosition({0, 1, 0});
  ball->AddComponent<SphereCollider>();
  ball->AddComponent<Engine::RigidBody>();
  auto* relay = ball->AddComponent<CollisionController>();
  int contacts = 0;
  relay->onCollisionEnter.Add([&](CollisionController* source, const Engine::Collision& collision) {
    ++contacts;
    EXPECT_EQ(relay, source);
    EXPECT_EQ(ground, collision.sceneObject);
    // The normal has to point up, from the ground towards the ball; the opposite convention would
    // give about -1.
    EXPECT_GT(collision.normal.y, 0.9f);
  });
  // 30 frames are 3.75 s, enough to fall and then rest. The count of one shows that a lasting
  // contact is not relayed again.
  Frames(30);
  EXPECT_EQ(1, contacts);
}

// One scripted visit: at each listed game time, the visitor enters or leaves.
struct Visit {
  // Absolute game time, not an offset from the previous visit; a script has to list its visits in
  // ascending time.
  double time;
  bool enters;
};

struct StayCase {
  const char* name;
  int layer;
  std::vector<Visit> script;
  // Game times read inside the handler, so an expected value names the exact frame that raised the
  // threshold.
  std::vector<float> thresholdTimes;
  int exits;
};

class StayTimer : public RelayTest, public ::testing::WithParamInterface<StayCase> {};

// The visits are fed in by hand between frames, so each entry time is exact. The timer keeps its
// default delay, which the expected times fix at 0.5 s: an entry at 10.0 is answered at 10.625.
TEST_P(StayTimer, ThresholdIsRaisedOnceInTheFirstFrameAfterTheDelay) {
  const StayCase& c = GetParam();
  SceneObject* zone = SceneObject::Create("zone");
  zone->AddComponent<BoxCollider>()->SetTrigger(true);
  auto* timer = zone->AddComponent<OnEnterTrigger>();
  timer->mask = Engine::LayerMask::Of(7);
  std::vector<float> reached;
  int exits = 0;
  timer->onThresholdReached.Add([&] { reached.push_back(Engine::Time::GameTime()); });
  timer->onExit.Add([&] { ++exits; });
  Collider* visitor = Visitor("visitor", c.layer);

  Frames(1);
  // The entry at 10.0 therefore finds the component disabled and still has to lead to a threshold.
  EXPECT_FALSE(timer->IsEnabled()) << "nothing inside: the per-frame step rests";
  std::size_t next = 0;
  while (Engine::Time::GameTimeAsDouble() < 12.0) {
    // Visits that are due are applied before the next frame runs, each once because next moves on.
    // At 0.125 s a frame, game time hits 10.0 exactly, and the first frame that sees the visitor
    // ends at 10.125.
    while (next < c.script.size() && c.script[next].time <= Engine::Time::GameTimeAsDouble()) {
      if (c.script[next].enters)
        timer->OnTriggerContactBegin(*visitor);
      else
        timer->OnTriggerContactEnd(*visitor);
      ++next;
    }
    Frames(1);
  }
  EXPECT_EQ(c.thresholdTimes, reached);
  EXPECT_EQ(c.exits, exits);
  // This holds in every case, also when the visitor never leaves: once the threshold is raised,
  // the timer rests again.
  EXPECT_FALSE(timer->IsEnabled());
}

// A second entry at 10.25 moves the end of the wait to 10.75, which is not yet past the delay, so
// 10.875 is the first frame to qualify. Likewise a return at 11.0 gives 11.625. The layer outside
// the mask yields neither threshold nor exit, so here, unlike in the layer relay, exits are
// filtered too.
INSTANTIATE_TEST_SUITE_P(
    Visits, StayTimer,
    ::testing::Values(
        // 10.5 - 10 is not past the delay; the next frame is.
        StayCase{"StaysPastTheDelay", 7, {{10.0, true}}, {10.625f}, 0},
        StayCase{"LeavesAfterTheThreshold", 7, {{10.0, true}, {11.0, false}}, {10.625f}, 1},
        StayCase{"LeavingEarlyCancelsTheWait", 7, {{10.0, true}, {10.25, false}}, {}, 1},
        StayCase{"NewEntryRestartsTheWait", 7, {{10.0, true}, {10.25, true}}, {10.875f}, 0},
        StayCase{"ComesBackAfterLeaving", 7, {{10.0, true}, {10.25, false}, {11.0, true}}, {11.625f}, 1},
        StayCase{"OutsideTheMaskIsIgnored", 2, {{10.0, true}, {11.0, false}}, {}, 0}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace Tellwick::Kit::Core
