/*
 * Steps small scenes through the runtime and checks how a motor component works with transforms,
 * colliders, triggers and other behaviours. The fixture owns the runtime and one shared log; its
 * helpers build boxes and racers, and a test attaches a LoggingController to a racer before
 * calling Steps. During the steps the controller sets the velocity and collects grounding reports
 * and hits, which the test then compares with positions worked out from speed times kDt. Several
 * tests also raycast against the racer layer, to see where the physics scene has the capsule
 * rather than where the motor says it is.
 */
#include "platform/motor_scene/kinematic_character_motor.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "platform/core/runtime.h"
#include "platform/core/scene_object.h"
#include "platform/physics_scene/collider.h"
#include "platform/physics_scene/physics_scene.h"
#include "platform/physics_scene/rigid_body.h"
#include "support/math_printers.h"

namespace Engine {

namespace {

constexpr float kDt = 0.02f;  // the runtime's fixed step: one physics step per frame below
// Racers get a layer of their own so that CapsuleLeftEdge can cast against capsules without
// meeting floors, walls or zones.
constexpr int kRacerLayer = 8;
constexpr float kStart = 0.02f;  // start height: just above the floor, within ground detection

// Lays the velocity along stable ground at the target speed, lets gravity pull in the air, and
// records every callback as "<name>:<callback>" into a log shared with the other test objects.
class LoggingController : public ICharacterController {
 public:
  // The motor receives the address of this object and the log is held by reference, so both must
  // outlive the last step that is run.
  LoggingController(KinematicCharacterMotor& motor, std::vector<std::string>& log, std::string name)
      : motor(motor), log(log), name(std::move(name)) {
    motor.SetController(this);
  }

  KinematicCharacterMotor& motor;
  std::vector<std::string>& log;
  std::string name;
  Vector3 target;
  Vector3 gravity{0.0f, -30.0f, 0.0f};
  std::vector<Collider*> hitColliders;
  std::vector<CharacterGroundingReport> grounding;      // this step's report, per PostGroundingUpdate
  std::vector<CharacterGroundingReport> lastGrounding;  // the step before's, same moments

  void BeforeCharacterUpdate(float) override { Log("BeforeCharacterUpdate"); }
  void OnDiscreteCollisionDetected(ColliderHandle) override { Log("OnDiscreteCollisionDetected"); }
  void ProcessHitStabilityReport(ColliderHandle, Vector3, Vector3, Vector3, Quaternion,
                                 HitStabilityReport&) override {
    Log("ProcessHitStabilityReport");
  }
  void OnGroundHit(ColliderHandle, Vector3, Vector3, HitStabilityReport&) override { Log("OnGroundHit"); }
  void PostGroundingUpdate(float) override {
    Log("PostGroundingUpdate");
    grounding.push_back(motor.GroundingStatus());
    lastGrounding.push_back(motor.LastGroundingStatus());
  }
  void UpdateRotation(Quaternion&, float) override { Log("UpdateRotation"); }
  void UpdateVelocity(Vector3& v, float dt) override {
    Log("UpdateVelocity");
    const CharacterGroundingReport& ground = motor.GroundingStatus();
    if (ground.isStableOnGround) {
      // Sets the full target speed at once, with no easing, so distances are exact: a target of 10
      // gives 0.2 per step from the first grounded step on. A zero target makes the racer stand
      // still.
      v = motor.GetDirectionTangentToSurface(target, ground.groundNormal) * target.Magnitude();
    } else {
      v += gravity * dt;
    }
  }
  void OnMovementHit(ColliderHandle collider, Vector3, Vector3, HitStabilityReport&) override {
    Log("OnMovementHit");
    // Stores the component behind the handle, so tests can compare hits with the scene objects
    // they built.
    hitColliders.push_back(motor.ColliderOf(collider));
  }
  void AfterCharacterUpdate(float) override {
    Log("AfterCharacterUpdate");
    if (after) after();
  }
  std::function<void()> after;  // runs last in AfterCharacterUpdate

 private:
  void Log(const char* callback) { log.push_back(name + ":" + callback); }
};

// Logs its physics-step hook; optionally moves its object each step first.
class StepLogger : public Behaviour {
  ENGINE_OBJECT(StepLogger, "Tests.MotorScene.StepLogger", Behaviour)
 public:
  std::vector<std::string>* log = nullptr;
  Vector3 moveBy;
  void OnPhysicsStep() override {
    // The log is optional here, because one test uses this behaviour just to move the floor.
    if (log) log->push_back("OnPhysicsStep");
    GetTransform()->SetPosition(GetTransform()->GetPosition() + moveBy);
  }
};

class TriggerLogger : public Behaviour {
  ENGINE_OBJECT(TriggerLogger, "Tests.MotorScene.TriggerLogger", Behaviour)
 public:
  // Must be set before the first contact, since the callback uses it without a null check.
  std::vector<std::string>* log = nullptr;
  void OnTriggerContactBegin(Collider& other) override {
    log->push_back("OnTriggerContactBegin " + other.GetSceneObject()->GetName());
  }
};

class MotorSceneTest : public ::testing::Test {
 protected:
  Runtime runtime;
  std::vector<std::string> log;

  SceneObject* Box(const char* name, Vector3 center, Vector3 size, bool trigger = false, int layer = 0) {
    SceneObject* object = SceneObject::Create(name);
    object->SetLayer(layer);
    object->GetTransform()->SetPosition(center);
    auto* box = object->AddComponent<BoxCollider>();
    box->size = size;
    box->SetTrigger(trigger);
    // Size and trigger flag are written after the component was added, so the shape is refreshed
    // once both are in place.
    box->RefreshShape();
    return object;
  }
  // Top face at y = 0.
  SceneObject* Floor() { return Box("floor", {0.0f, -1.0f, 0.0f}, {400.0f, 2.0f, 400.0f}); }

  KinematicCharacterMotor* Racer(const char* name, Vector3 position) {
    SceneObject* object = SceneObject::Create(name);
    object->SetLayer(kRacerLayer);
    // Placed before the motor is added, so the motor starts out at this position instead of having
    // to be moved there.
    object->GetTransform()->SetPosition(position);
    return object->AddComponent<KinematicCharacterMotor>();
  }

  void Steps(int count) {
    for (int i = 0; i < count; ++i) runtime.RunFrame(kDt);
  }

  // The x where a ray along +x at the given height and z first meets a racer's capsule.
  static float CapsuleLeftEdge(float y, float z) {
    PhysicsHit hit;
    // The ray runs from x = -20 to x = 20, so the 99 returned for a miss can't be confused with a
    // hit.
    if (!Physics::Raycast({-20.0f, y, z}, Vector3::Right, hit, 40.0f, LayerMask::Of(kRacerLayer)))
      return 99.0f;
    return hit.point.x;
  }
};

// Compares the whole log, so an extra, missing or reordered callback fails the test. The second
// racer stands at x = 5, outside the zone's x range of -2 to 2, and adds no trigger entry.
TEST_F(MotorSceneTest, OneStepRunsBehavioursThenMotorsInCreationOrderThenTheSimulation) {
  Floor();
  SceneObject* zone = Box("zone", {0.0f, 1.0f, 1.8f}, {4.0f, 2.0f, 2.4f}, true);  // near face z = 0.6
  KinematicCharacterMotor* first = Racer("first", {0.0f, kStart, 0.0f});
  KinematicCharacterMotor* second = Racer("second", {5.0f, kStart, 0.0f});
  LoggingController a(*first, log, "first");
  LoggingController b(*second, log, "second");
  a.target = {0.0f, 0.0f, 10.0f};  // 0.2 per step: the capsule (front at 0.5) enters the zone in step 1
  first->GetSceneObject()->AddComponent<TriggerLogger>()->log = &log;
  zone->AddComponent<StepLogger>()->log = &log;
  // Enabled again after the second one: the order must still be the creation order.
  first->SetEnabled(false);
  first->SetEnabled(true);

  Steps(1);
  std::vector<std::string> expected = {"OnPhysicsStep"};
  for (const char* name : {"first", "second"}) {
    for (const char* callback :
         {"BeforeCharacterUpdate", "ProcessHitStabilityReport", "OnGroundHit", "PostGroundingUpdate",
          "UpdateRotation", "UpdateVelocity", "AfterCharacterUpdate"}) {
      expected.push_back(std::string(name) + ":" + callback);
    }
  }
  expected.push_back("OnTriggerContactBegin zone");
  EXPECT_EQ(log, expected);
  // The transform took the pose of the step.
  EXPECT_PRED2(Vector3::ExactlyEquals, first->GetTransform()->GetPosition(), first->Position());
  EXPECT_NEAR(first->GetTransform()->GetPosition().z, 0.2f, 1e-4f);
}

TEST_F(MotorSceneTest, CollidersMovedInAPhysicsStepAreWhereTheMotorsOfThatStepMeetThem) {
  SceneObject* floor = Floor();
  // The floor sinks by 0.02 in each physics step, before the motors run. Its top is therefore at
  // -0.02 in step 0 and at -0.10 in step 4. A motor that met the floor where it was a step earlier
  // would be off by 0.02, ten times the tolerance used below.
  floor->AddComponent<StepLogger>()->moveBy = {0.0f, -0.02f, 0.0f};
  KinematicCharacterMotor* motor = Racer("racer", {0.0f, kStart, 0.0f});
  LoggingController controller(*motor, log, "racer");
  Steps(5);
  ASSERT_EQ(controller.grounding.size(), 5u);
  for (std::size_t i = 0; i < controller.grounding.size(); ++i) {
    ASSERT_TRUE(controller.grounding[i].isStableOnGround) << "step " << i;
    EXPECT_NEAR(controller.grounding[i].groundPoint.y, -0.02f * static_cast<float>(i + 1), 2e-3f)
        << "step " << i;
  }
}

TEST_F(MotorSceneTest, TheCapsuleIsAKinematicComponentThatCallbacksAndTriggersSee) {
  SceneObject* floor = Floor();
  Box("zone", {0.0f, 1.0f, 6.0f}, {4.0f, 2.0f, 1.0f}, true);
  KinematicCharacterMotor* motor = Racer("racer", {0.0f, kStart, 0.0f});
  KinematicCharacterMotor* other = Racer("other", {0.0f, kStart, 12.0f});
  ASSERT_NE(motor->Capsule(), nullptr);
  EXPECT_EQ(motor->Capsule(), motor->GetComponent<CapsuleCollider>());
  ASSERT_NE(motor->GetComponent<RigidBody>(), nullptr);
  EXPECT_TRUE(motor->GetComponent<RigidBody>()->IsKinematic());
  // The mask needs both layers: 0 for the floor to stand on and the racer layer for the other
  // capsule to block the way.
  motor->SetCollidableLayers(LayerMask{(1u << 0) | (1u << kRacerLayer)});
  LoggingController controller(*motor, log, "racer");
  controller.target = {0.0f, 0.0f, 8.0f};
  motor->GetSceneObject()->AddComponent<TriggerLogger>()->log = &log;
  // 120 steps at speed 8 would cover 19.2 units, well past the other racer at z = 12, so ending
  // short of it shows that the capsule was stopped.
  Steps(120);

  ASSERT_FALSE(controller.grounding.empty());
  EXPECT_EQ(motor->ColliderOf(controller.grounding.back().groundCollider),
            floor->GetComponent<BoxCollider>());
  // The other racer blocks the way and is named by its capsule component.
  ASSERT_FALSE(controller.hitColliders.empty());
  for (Collider* hit : controller.hitColliders) EXPECT_EQ(hit, other->Capsule());
  // The capsules touch when their centres are two radii of 0.5 apart, which puts the limit at z =
  // 11.
  EXPECT_LE(motor->Position().z, 12.0f - 1.0f + 1e-3f);
  // The racer spends several steps inside the zone on its way, yet the contact must begin just
  // once. The zone must not show up among the hits above either.
  EXPECT_EQ(std::count(log.begin(), log.end(), "OnTriggerContactBegin zone"), 1);
}

TEST_F(MotorSceneTest, LandsOnABoxColliderComponent) {
  SceneObject* block = Box("block", {0.0f, 0.5f, 0.0f}, {4.0f, 1.0f, 4.0f});  // top at y = 1
  KinematicCharacterMotor* motor = Racer("racer", {0.0f, 4.0f, 0.0f});
  LoggingController controller(*motor, log, "racer");
  // Falling 3 units at gravity 30 takes about 0.45 seconds, or 22 steps, which leaves plenty of
  // the 60 steps for settling.
  Steps(60);

  // Looks for the first step that is stable while the step before was not. The -1 stays if there
  // was no landing, and the check below then fails.
  int landing = -1;
  for (std::size_t i = 0; i < controller.grounding.size(); ++i) {
    if (controller.grounding[i].isStableOnGround && !controller.lastGrounding[i].isStableOnGround) {
      landing = static_cast<int>(i);
      break;
    }
  }
  ASSERT_GT(landing, 5) << "a 3-unit fall takes a while";
  ASSERT_TRUE(motor->GroundingStatus().isStableOnGround);
  EXPECT_EQ(motor->ColliderOf(motor->GroundingStatus().groundCollider), block->GetComponent<BoxCollider>());
  EXPECT_NEAR(motor->GetTransform()->GetPosition().y, 1.0f, 0.02f);
  // Together with the tolerance above this allows a small gap over the block but no sinking into
  // it.
  EXPECT_GE(motor->GetTransform()->GetPosition().y, 1.0f);
  EXPECT_NEAR(motor->BaseVelocity().y, 0.0f, 1e-3f);
}

// The ways a test moves a racer: through the motor, or through the transform with the object
// inactive or active.
enum class Teleport { SetPosition, TransformMovedWhileInactive, TransformMovedWhileActive };

struct TeleportCase {
  const char* name;
  Teleport how;
  bool atOnce;  // the motor is there before the next step
};

class MotorTeleportTest : public MotorSceneTest, public ::testing::WithParamInterface<TeleportCase> {};

// The wall fills z from 4.5 to 5.5 and x from -50 to 50, so a sweep from z = 0 to z = 10 would run
// into it and record a hit.
TEST_P(MotorTeleportTest, TheMotorTakesTheNewPlaceWithoutSweepingThere) {
  const TeleportCase& c = GetParam();
  Floor();
  Box("wall", {0.0f, 1.5f, 5.0f}, {100.0f, 3.0f, 1.0f});  // between the old and the new place
  KinematicCharacterMotor* motor = Racer("racer", {0.0f, kStart, 0.0f});
  LoggingController controller(*motor, log, "racer");
  Steps(3);
  ASSERT_TRUE(motor->GroundingStatus().isStableOnGround);

  const Vector3 target{2.0f, kStart, 10.0f};
  // A quarter turn about the up axis makes the racer face +x, which is why the forward checks
  // below expect Vector3::Right.
  const Quaternion turned = Quaternion::AngleAxis(90.0f, Vector3::Up);
  SceneObject* object = motor->GetSceneObject();
  switch (c.how) {
    case Teleport::SetPosition:
      motor->SetPositionAndRotation(target, turned);
      break;
    case Teleport::TransformMovedWhileInactive:
      // As a revived racer: deactivated, moved, activated again.
      object->SetActive(false);
      object->GetTransform()->SetPositionAndRotation(target, turned);
      object->SetActive(true);
      break;
    case Teleport::TransformMovedWhileActive:
      object->GetTransform()->SetPositionAndRotation(target, turned);
      break;
  }
  // A transform moved under an active motor is taken over in the next step, so the motor's own
  // state is not checked yet in that case. The raycast further down applies to all three cases.
  if (c.atOnce) {
    EXPECT_EQ(motor->Position(), target);
    EXPECT_EQ(motor->TransientPosition(), target);
    EXPECT_EQ(motor->CharacterForward(), Vector3::Right);
    EXPECT_EQ(object->GetTransform()->GetPosition(), target);
  }
  // Queries meet the capsule at its new place at once.
  EXPECT_NEAR(CapsuleLeftEdge(1.0f, 10.0f), 2.0f - motor->CapsuleRadius(), 5e-3f);

  log.clear();
  Steps(5);
  // This list is not cleared between the phases, so it covers the steps before the move as well.
  EXPECT_TRUE(controller.hitColliders.empty());
  // Settled onto the floor right below the new place.
  EXPECT_NEAR(motor->Position().x, target.x, 1e-4f);
  EXPECT_NEAR(motor->Position().z, target.z, 1e-4f);
  // The tolerance equals the start height, so resting on the floor and hovering within the start
  // gap both pass.
  EXPECT_NEAR(motor->Position().y, 0.0f, kStart);
  EXPECT_EQ(motor->CharacterForward(), Vector3::Right);
  EXPECT_TRUE(motor->GroundingStatus().isStableOnGround);
  EXPECT_EQ(object->GetTransform()->GetPosition(), motor->Position());
}

INSTANTIATE_TEST_SUITE_P(Teleports, MotorTeleportTest,
                         ::testing::Values(TeleportCase{"SetPosition", Teleport::SetPosition, true},
                                           TeleportCase{"TransformMovedWhileInactive",
                                                        Teleport::TransformMovedWhileInactive, true},
                                           TeleportCase{"TransformMovedWhileActive",
                                                        Teleport::TransformMovedWhileActive, false}),
                         [](const auto& info) { return std::string(info.param.name); });

// The two ways to stop a motor; both must have the same effect.
struct StopCase {
  const char* name;
  bool deactivateObject;  // else disable the motor component
};

class MotorStopTest : public MotorSceneTest, public ::testing::WithParamInterface<StopCase> {};

// Runs five steps, ten stopped steps and five more. The racer moves 0.2 per running step, so it
// must gain exactly one unit after the restart; making up for the pause would add two more.
TEST_P(MotorStopTest, CallsNothingAndMovesNothingUntilEnabledAgain) {
  const StopCase& c = GetParam();
  Floor();
  KinematicCharacterMotor* motor = Racer("racer", {0.0f, kStart, 0.0f});
  LoggingController controller(*motor, log, "racer");
  controller.target = {0.0f, 0.0f, 10.0f};
  Steps(5);
  SceneObject* object = motor->GetSceneObject();
  if (c.deactivateObject) {
    object->SetActive(false);
  } else {
    motor->SetEnabled(false);
  }
  // Taken after the motor was stopped, so a change of pose caused by stopping itself is not
  // covered.
  const Vector3 stopped = object->GetTransform()->GetPosition();
  // Drops the entries of the first five steps, so that a single callback during the pause is
  // enough to fail the check.
  log.clear();
  Steps(10);
  EXPECT_TRUE(log.empty());
  EXPECT_PRED2(Vector3::ExactlyEquals, object->GetTransform()->GetPosition(), stopped);
  EXPECT_PRED2(Vector3::ExactlyEquals, motor->Position(), stopped);

  if (c.deactivateObject) {
    object->SetActive(true);
  } else {
    motor->SetEnabled(true);
  }
  Steps(5);
  EXPECT_FALSE(log.empty());
  EXPECT_NEAR(object->GetTransform()->GetPosition().z, stopped.z + 1.0f, 1e-3f);
}

INSTANTIATE_TEST_SUITE_P(Stops, MotorStopTest,
                         ::testing::Values(StopCase{"DisabledMotor", false},
                                           StopCase{"InactiveObject", true}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(MotorSceneTest, CapsuleDimensionsSetAtRunTimeHoldAcrossReactivation) {
  Floor();
  KinematicCharacterMotor* motor = Racer("racer", {0.0f, kStart, 0.0f});
  LoggingController controller(*motor, log, "racer");
  Steps(2);
  // Radius 0.3, height 1.2 and centre 0.6 above the racer's position, so the capsule's bottom
  // stays at that position. A ray at 0.6 meets the straight side at x = -0.3, while one at 1.5
  // passes over the top.
  motor->SetCapsuleDimensions(0.3f, 1.2f, 0.6f);
  EXPECT_FLOAT_EQ(motor->Capsule()->radius, 0.3f);
  EXPECT_FLOAT_EQ(motor->Capsule()->height, 1.2f);
  EXPECT_NEAR(CapsuleLeftEdge(0.6f, 0.0f), -0.3f, 5e-3f);
  EXPECT_EQ(CapsuleLeftEdge(1.5f, 0.0f), 99.0f) << "the capsule's top is at 1.2 now";

  // The same two rays are cast again right after this and after three more steps, so old
  // dimensions coming back at either point would show.
  motor->GetSceneObject()->SetActive(false);
  motor->GetSceneObject()->SetActive(true);
  EXPECT_NEAR(CapsuleLeftEdge(0.6f, 0.0f), -0.3f, 5e-3f);
  Steps(3);
  EXPECT_NEAR(CapsuleLeftEdge(0.6f, 0.0f), -0.3f, 5e-3f);
  EXPECT_EQ(CapsuleLeftEdge(1.5f, 0.0f), 99.0f);
  EXPECT_TRUE(motor->GroundingStatus().isStableOnGround);
}

// After six steps the motor is at z = 1.2 while the transform still says 1.0. A capsule left at
// the transform would meet the ray 0.2 off its axis, at about x = -0.35 instead of -0.4, which the
// tolerance tells apart.
TEST_F(MotorSceneTest, ACapsuleResizedInAfterCharacterUpdateStaysWhereTheMotorIs) {
  Floor();
  KinematicCharacterMotor* motor = Racer("racer", {0.0f, kStart, 0.0f});
  LoggingController controller(*motor, log, "racer");
  controller.target = {0.0f, 0.0f, 10.0f};
  Steps(5);
  float edge = 0.0f;
  // As a racer standing up at the end of its step: the transform still shows the step before.
  controller.after = [&] {
    motor->SetCapsuleDimensions(0.4f, 2.0f, 1.0f);
    edge = CapsuleLeftEdge(1.0f, motor->TransientPosition().z);
  };
  // The hook was set after the first five steps, so it runs once, within this step.
  Steps(1);
  EXPECT_NEAR(edge, -0.4f, 2e-3f);
}

// The motor's layer mask is left alone until the end, so the ceiling on layer 3 counts by default.
// The trigger zone spans y from 0.75 to 1.25 and reaches into the capsule in both postures, but
// must not be counted.
TEST_F(MotorSceneTest, CharacterOverlapFillsCollidersOfTheCollidableLayersIgnoringTriggers) {
  Floor();
  constexpr int kObstacleLayer = 3;
  SceneObject* ceiling =
      Box("ceiling", {0.0f, 2.0f, 0.0f}, {4.0f, 1.0f, 4.0f}, false, kObstacleLayer);  // bottom 1.5
  Box("zone", {0.0f, 1.0f, 0.0f}, {0.5f, 0.5f, 0.5f}, true);
  KinematicCharacterMotor* motor = Racer("racer", {0.0f, kStart, 0.0f});
  motor->SetCapsuleDimensions(0.5f, 1.0f, 0.5f);  // crouched: clear of the ceiling
  LoggingController controller(*motor, log, "racer");
  Steps(2);

  Collider* found[4] = {};
  // Zero also means that neither the floor the racer rests on nor its own capsule counts as an
  // overlap.
  EXPECT_EQ(motor->CharacterOverlap(motor->Position(), motor->Rotation(), found), 0);
  // The top goes from about 1.0 to about 2.0, half a unit past the ceiling's underside at 1.5.
  motor->SetCapsuleDimensions(0.5f, 2.0f, 1.0f);  // standing: into the ceiling
  ASSERT_EQ(motor->CharacterOverlap(motor->TransientPosition(), motor->TransientRotation(), found), 1);
  EXPECT_EQ(found[0], ceiling->GetComponent<BoxCollider>());
  // Leaves just the floor's layer, so the same pose that found the ceiling now finds nothing.
  motor->SetCollidableLayers(LayerMask::Of(0));
  EXPECT_EQ(motor->CharacterOverlap(motor->TransientPosition(), motor->TransientRotation(), found), 0);
}

}  // namespace
}  // namespace Engine
