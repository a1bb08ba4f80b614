/*
 * Builds a small tree of objects joined by references, clones it, and checks which references were
 * moved to the copy and which still point where they did. CloneTest sets up the originals before
 * each test, with references that stay inside the tree, leave it or were never set. The tests then
 * read the clone's fields, and the Hooks() log shows when the copied components woke and what they
 * saw at that moment. The log is shared by originals and clones, so it is cleared after the setup
 * and before a count that must cover the clone alone.
 */
#include "platform/reflection/clone.h"

#include <gtest/gtest.h>

#include <vector>

#include "platform/core/runtime.h"
#include "platform/core/scene_object.h"
#include "platform/core/transform.h"
#include "platform/log/log_sinks.h"
#include "support/math_printers.h"
#include "test_types.h"

namespace ReflectionTests {
namespace {

using Engine::Quaternion;
using Engine::SceneObject;
using Engine::Transform;
using Engine::Vector3;

// A null object and a path that finds nothing both give nullptr. The path starts below the object:
// from the racer it is "Body/Head", without the racer's own name.
SceneObject* Child(SceneObject* object, std::string_view path) {
  Transform* found = object ? object->GetTransform()->Find(path) : nullptr;
  return found ? found->GetSceneObject() : nullptr;
}

// Racer (Probe, Marker disabled)
//   Body (Probe)
//     Head (inactive)
// Outside (not part of the original)
class CloneTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Hooks().clear();
    _outside = SceneObject::Create("Outside");
    _racer = SceneObject::Create("Racer");
    _racer->SetLayer(4);
    _racer->SetTag("Player");
    _racer->GetTransform()->SetPositionAndRotation(Vector3(1, 2, 3), Quaternion::Euler(0, 45, 0));
    _body = SceneObject::Create("Body", _racer->GetTransform());
    _body->GetTransform()->SetLocalPosition(Vector3(0, 1, 0));
    _head = SceneObject::Create("Head", _body->GetTransform());
    _head->SetActive(false);

    _rootProbe = _racer->AddComponent<Probe>();
    _rootProbe->count = 3;
    _rootProbe->speed = 1.5f;
    _rootProbe->target = _body;
    _rootProbe->peer = _rootProbe;  // itself
    _rootProbe->anchor = _head->GetTransform();
    // Four sorts of entry in one list: a child, an object outside the tree, the root being cloned
    // and an empty one. Cloned, they must become the new body, the same outside object, the clone
    // itself and still nothing.
    _rootProbe->marks = {_body, _outside, _racer, nullptr};
    _rootProbe->lanes = {{0.5f, 2, _head}, {1.5f, 3, _outside}};
    auto* marker = _racer->AddComponent<Marker>();
    marker->note = "copied";
    marker->SetEnabled(false);

    _bodyProbe = _body->AddComponent<Probe>();
    _bodyProbe->peer = _rootProbe;
    _bodyProbe->target = _outside;
    // The objects are active, so adding the probes has already run their hooks; without a second
    // clear those entries would come before the clone's.
    Hooks().clear();
  }

  Engine::Runtime _runtime;
  SceneObject* _outside = nullptr;
  SceneObject* _racer = nullptr;
  SceneObject* _body = nullptr;
  SceneObject* _head = nullptr;
  Probe* _rootProbe = nullptr;
  Probe* _bodyProbe = nullptr;
};

TEST_F(CloneTest, AClonesReferencesIntoItsOwnTreeAreRemappedAndOthersKept) {
  SceneObject* clone = Engine::Clone(_racer);
  ASSERT_TRUE(clone);
  EXPECT_EQ("Racer(Clone)", clone->GetName());
  SceneObject* body = Child(clone, "Body");
  SceneObject* head = Child(clone, "Body/Head");
  ASSERT_TRUE(body && head) << "children keep their names";
  EXPECT_NE(_body, body);
  EXPECT_FALSE(head->IsActiveSelf());
  EXPECT_EQ(4, clone->GetLayer());
  EXPECT_EQ("Player", clone->GetTag());

  auto* probe = clone->GetComponent<Probe>();
  ASSERT_TRUE(probe);
  EXPECT_EQ(3, probe->count);
  EXPECT_EQ(1.5f, probe->speed);
  EXPECT_EQ(body, probe->target.Get());
  EXPECT_EQ(probe, probe->peer.Get());
  EXPECT_EQ(head->GetTransform(), probe->anchor.Get());
  ASSERT_EQ(4u, probe->marks.size());
  EXPECT_EQ(body, probe->marks[0].Get());
  EXPECT_EQ(_outside, probe->marks[1].Get());
  EXPECT_EQ(clone, probe->marks[2].Get());
  EXPECT_FALSE(probe->marks[3].WasAssigned());
  ASSERT_EQ(2u, probe->lanes.size());
  EXPECT_EQ(head, probe->lanes[0].marker.Get());
  EXPECT_EQ(_outside, probe->lanes[1].marker.Get());
  EXPECT_EQ(3, probe->lanes[1].weight);

  auto* bodyProbe = body->GetComponent<Probe>();
  ASSERT_TRUE(bodyProbe);
  // The child refers up to its parent's probe, so the remapping has to work against the direction
  // of the tree as well as down it.
  EXPECT_EQ(probe, bodyProbe->peer.Get());
  EXPECT_EQ(_outside, bodyProbe->target.Get());

  auto* marker = clone->GetComponent<Marker>();
  ASSERT_TRUE(marker);
  EXPECT_EQ("copied", marker->note);
  EXPECT_FALSE(marker->IsEnabled());

  // The original is left as it was.
  EXPECT_EQ(_body, _rootProbe->target.Get());
  EXPECT_EQ(_rootProbe, _rootProbe->peer.Get());
}

TEST_F(CloneTest, TheClonesHooksRunOnceWithEveryFieldInPlace) {
  SceneObject* clone = Engine::Clone(_racer);
  auto* probe = clone->GetComponent<Probe>();
  auto* bodyProbe = Child(clone, "Body")->GetComponent<Probe>();
  EXPECT_EQ(1, probe->creates);
  EXPECT_EQ(1, probe->enables);
  EXPECT_EQ(1, bodyProbe->creates);
  EXPECT_EQ(Child(clone, "Body"), probe->targetAtCreate);
  // Only the root and the body carry a probe, hence two entries. The body's comes second, and the
  // 3 it saw is the count of the clone's root probe.
  ASSERT_EQ(2u, Hooks().size());
  EXPECT_EQ(3, Hooks()[1].peerCount) << "the body's peer was already the clone's filled-in root probe";
  EXPECT_EQ(1, _rootProbe->creates) << "the original's hooks do not run again";
}

TEST_F(CloneTest, AnInactiveOriginalGivesAnInactiveCloneThatWakesWhenActivated) {
  _racer->SetActive(false);
  Hooks().clear();
  SceneObject* clone = Engine::Clone(_racer);
  ASSERT_TRUE(clone);
  EXPECT_FALSE(clone->IsActiveSelf());
  EXPECT_TRUE(Hooks().empty());
  // Waking is put off, not lost: the probe's create hook runs at this point and finds the target
  // already moved to the clone's body.
  clone->SetActive(true);
  EXPECT_EQ(1, clone->GetComponent<Probe>()->creates);
  EXPECT_EQ(Child(clone, "Body"), clone->GetComponent<Probe>()->targetAtCreate);
}

TEST_F(CloneTest, PlacementFollowsTheParentAndPoseArguments) {
  SceneObject* holder = SceneObject::Create("Holder");
  holder->GetTransform()->SetPosition(Vector3(100, 0, 0));

  SceneObject* free = Engine::Clone(_racer);
  EXPECT_EQ(nullptr, free->GetTransform()->GetParent());
  EXPECT_EQ(_racer->GetTransform()->GetPosition(), free->GetTransform()->GetPosition());
  EXPECT_EQ(_racer->GetTransform()->GetRotation(), free->GetTransform()->GetRotation());
  EXPECT_EQ(Vector3(0, 1, 0), Child(free, "Body")->GetTransform()->GetLocalPosition());

  SceneObject* local = Engine::Clone(_racer, holder->GetTransform());
  EXPECT_EQ(holder->GetTransform(), local->GetTransform()->GetParent());
  // The racer's own (1, 2, 3) is taken as a local position under the holder at x = 100, which
  // gives x = 101. Passing true, as in the next call, keeps the world position instead.
  EXPECT_EQ(Vector3(101, 2, 3), local->GetTransform()->GetPosition());

  SceneObject* stays = Engine::Clone(_racer, holder->GetTransform(), true);
  EXPECT_EQ(holder->GetTransform(), stays->GetTransform()->GetParent());
  EXPECT_EQ(Vector3(1, 2, 3), stays->GetTransform()->GetPosition());

  SceneObject* placed =
      Engine::Clone(_racer, Vector3(0, 0, 50), Quaternion::Identity, holder->GetTransform());
  // An explicit pose is in world space even with a parent; read as local it would have ended at
  // (100, 0, 50).
  EXPECT_EQ(Vector3(0, 0, 50), placed->GetTransform()->GetPosition());
  EXPECT_EQ(Quaternion::Identity, placed->GetTransform()->GetRotation());
}

TEST_F(CloneTest, CloningIntoItsOwnOriginalCopiesTheTreeOnce) {
  // The racer has one child, Body. After the clone is attached it has two, while the clone must
  // still have one: a copy that met itself among the racer's children would have a second.
  std::size_t before = _racer->GetTransform()->GetChildren().size();
  SceneObject* clone = Engine::Clone(_racer, _racer->GetTransform());
  ASSERT_TRUE(clone);
  EXPECT_EQ(before + 1, _racer->GetTransform()->GetChildren().size());
  EXPECT_EQ(before, clone->GetTransform()->GetChildren().size());
  EXPECT_EQ(nullptr, clone->GetTransform()->Find("Racer(Clone)"));
}

TEST_F(CloneTest, CloningAComponentClonesItsObjectAndKeepsReferencesThatLeaveIt) {
  Probe* copy = Engine::Clone(_bodyProbe);
  ASSERT_TRUE(copy);
  EXPECT_NE(_bodyProbe, copy);
  EXPECT_EQ("Body(Clone)", copy->GetSceneObject()->GetName());
  EXPECT_TRUE(Child(copy->GetSceneObject(), "Head"));
  // The root probe is outside the cloned subtree, so the reference to it stays.
  EXPECT_EQ(_rootProbe, copy->peer.Get());
  // Body is at (0, 1, 0) under a parent at (1, 2, 3) turned about y, so its world position is (1,
  // 3, 3), and the copy is compared in world space too.
  EXPECT_EQ(_body->GetTransform()->GetPosition(), copy->GetTransform()->GetPosition());
}

TEST_F(CloneTest, AMissingOriginalIsAnErrorAndGivesNothing) {
  Engine::CaptureLogSink log;
  EXPECT_EQ(nullptr, Engine::Clone(static_cast<const SceneObject*>(nullptr)));
  SceneObject* doomed = SceneObject::Create("Doomed");
  _runtime.DestroyImmediate(doomed);
  EXPECT_EQ(nullptr, Engine::Clone(doomed));
  EXPECT_EQ(nullptr, Engine::Clone(static_cast<const Probe*>(nullptr)));
  // One error for each refused call: the null object, the destroyed one and the null component.
  EXPECT_EQ(3u, log.Messages(Engine::LogLevel::Error).size());
}

}  // namespace
}  // namespace ReflectionTests
