/*
 * Drives physics through scene objects and components instead of the physics world itself. The
 * fixture owns a Runtime, and tests build objects, change their transforms or active state, and
 * then query or run frames. Queries are expected to see transform and activation changes at once,
 * while falling bodies and contact events are checked after frames have run. A small recording
 * behaviour turns contact callbacks into strings that tests compare in order.
 */
#include "platform/physics_scene/physics_scene.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/core/runtime.h"
#include "platform/core/scene_object.h"
#include "platform/physics_scene/collider.h"
#include "platform/physics_scene/collision.h"
#include "platform/physics_scene/rigid_body.h"

namespace Engine {
namespace {

// Logs each callback with the name of the other object, so one list shows both what happened and
// in which order. Only the normal of the latest collision is kept.
class ContactRecorder : public Behaviour {
  ENGINE_OBJECT(ContactRecorder, "Tests.ContactRecorder", Behaviour)
 public:
  std::vector<std::string> events;
  void OnTriggerContactBegin(Collider& other) override {
    events.push_back("enter " + other.GetSceneObject()->GetName());
  }
  void OnTriggerContactEnd(Collider& other) override {
    events.push_back("exit " + other.GetSceneObject()->GetName());
  }
  void OnCollisionContactBegin(const Collision& c) override {
    events.push_back("collide " + c.sceneObject->GetName());
    lastNormal = c.normal;
  }
  Vector3 lastNormal;
};

class PhysicsSceneTest : public ::testing::Test {
 protected:
  // Size is the full edge length, so a unit box at z = 10 has its near face at 9.5. It is written
  // straight to the field after the collider was added, hence the RefreshShape call that follows.
  SceneObject* Box(const char* name, Vector3 position, Vector3 size = {1, 1, 1}, int layer = 0) {
    auto* go = SceneObject::Create(name);
    go->SetLayer(layer);
    go->GetTransform()->SetPosition(position);
    go->AddComponent<BoxCollider>()->size = size;
    go->GetComponent<BoxCollider>()->RefreshShape();
    return go;
  }
  // Each frame advances 0.02 seconds, so 150 frames are 3 seconds.
  void Step(int frames = 1) {
    for (int i = 0; i < frames; ++i) runtime.RunFrame(0.02f);
  }
  Runtime runtime;
};

TEST_F(PhysicsSceneTest, RaycastReportsTheComponentAndSeesMovesAtOnce) {
  auto* wall = Box("wall", {0, 0, 10});
  PhysicsHit hit;
  ASSERT_TRUE(Physics::Raycast({0, 0, 0}, Vector3::Forward, hit));
  EXPECT_EQ(wall->GetComponent<BoxCollider>(), hit.collider);
  EXPECT_NEAR(9.5f, hit.distance, 1e-3f);
  // No frame runs between the move and the next ray, so the query itself has to pick up the new
  // transform.
  wall->GetTransform()->SetPosition({0, 0, 20});
  ASSERT_TRUE(Physics::Raycast({0, 0, 0}, Vector3::Forward, hit));
  EXPECT_NEAR(19.5f, hit.distance, 1e-3f);
}

TEST_F(PhysicsSceneTest, ReactivatedObjectIsFoundAtItsNewPlace) {
  auto* box = Box("box", {0, 0, 5});
  box->SetActive(false);
  PhysicsHit hit;
  EXPECT_FALSE(Physics::Raycast({0, 0, 0}, Vector3::Forward, hit, 100.0f));
  // The move happens while the object is inactive, so reactivation must not bring the collider
  // back at z = 5, where it was last active.
  box->GetTransform()->SetPosition({0, 0, 30});
  box->SetActive(true);
  ASSERT_TRUE(Physics::Raycast({0, 0, 0}, Vector3::Forward, hit, 100.0f));
  EXPECT_NEAR(29.5f, hit.distance, 1e-3f);
}

TEST_F(PhysicsSceneTest, MaskSkipsLayers) {
  Box("near", {0, 0, 5}, {1, 1, 1}, 3);
  auto* far = Box("far", {0, 0, 10}, {1, 1, 1}, 4);
  PhysicsHit hit;
  ASSERT_TRUE(Physics::Raycast({0, 0, 0}, Vector3::Forward, hit, 100.0f, LayerMask::Of(4)));
  EXPECT_EQ(far, hit.collider->GetSceneObject());
}

TEST_F(PhysicsSceneTest, SimulatedBodyFallsAndWritesItsPoseBack) {
  Box("ground", {0, -0.5f, 0}, {20, 1, 20});
  auto* ball = SceneObject::Create("ball");
  ball->GetTransform()->SetPosition({0, 5, 0});
  ball->AddComponent<SphereCollider>();
  ball->AddComponent<RigidBody>();
  Step(150);
  // The ground's top is at y = 0, so the ball rests with its centre one radius above it.
  EXPECT_NEAR(0.5f, ball->GetTransform()->GetPosition().y, 0.05f);
}

TEST_F(PhysicsSceneTest, TriggerEnterAndExitReachBothObjectsAndExitFollowsDeactivation) {
  auto* zone = Box("zone", {0, 0, 0}, {4, 4, 4});
  zone->GetComponent<BoxCollider>()->SetTrigger(true);
  auto* zoneRecorder = zone->AddComponent<ContactRecorder>();
  auto* mover = SceneObject::Create("mover");
  mover->GetTransform()->SetPosition({0, 0, 10});
  mover->AddComponent<SphereCollider>();
  mover->AddComponent<RigidBody>()->SetKinematic(true);
  auto* moverRecorder = mover->AddComponent<ContactRecorder>();
  // This frame runs with the mover outside the zone, which reaches 2 units from its centre, so the
  // enter events come from the later move.
  Step();
  mover->GetTransform()->SetPosition({0, 0, 0});
  Step(2);
  // Comparing whole lists also shows that enter is reported once, not again on the second frame of
  // overlap.
  EXPECT_EQ(std::vector<std::string>{"enter mover"}, zoneRecorder->events);
  EXPECT_EQ(std::vector<std::string>{"enter zone"}, moverRecorder->events);
  mover->SetActive(false);
  Step(2);
  EXPECT_EQ((std::vector<std::string>{"enter mover", "exit mover"}), zoneRecorder->events);
}

TEST_F(PhysicsSceneTest, CollisionEnterNormalPushesReceiverAway) {
  Box("ground", {0, -0.5f, 0}, {20, 1, 20});
  auto* ball = SceneObject::Create("ball");
  ball->GetTransform()->SetPosition({0, 2, 0});
  ball->AddComponent<SphereCollider>();
  ball->AddComponent<RigidBody>();
  auto* recorder = ball->AddComponent<ContactRecorder>();
  Step(100);
  ASSERT_FALSE(recorder->events.empty());
  EXPECT_EQ("collide ground", recorder->events.front());
  // The normal points from the other object towards the receiver, so for a ball on the ground it
  // points up.
  EXPECT_GT(recorder->lastNormal.y, 0.9f);
}

TEST_F(PhysicsSceneTest, DestroyedColliderIsNoLongerHit) {
  auto* wall = Box("wall", {0, 0, 10});
  Destroy(wall);
  // One frame runs between Destroy and the ray, so this does not check that the collider vanishes
  // immediately.
  Step();
  PhysicsHit hit;
  EXPECT_FALSE(Physics::Raycast({0, 0, 0}, Vector3::Forward, hit));
}

TEST_F(PhysicsSceneTest, OverlapCapsuleFindsColliders) {
  auto* box = Box("box", {0, 1, 0});
  Collider* found[4] = {};
  // The capsule is given by two end points and a radius, unlike the shape and pose used by the
  // physics world, and only the first count entries of the array are filled.
  int count = Physics::OverlapCapsuleNonAlloc({0, 0, 0}, {0, 2, 0}, 0.5f, found);
  ASSERT_EQ(1, count);
  EXPECT_EQ(box->GetComponent<Collider>(), found[0]);
}

}  // namespace
}  // namespace Engine
