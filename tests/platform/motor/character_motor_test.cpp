/*
 * Runs CharacterMotor against a real PhysicsWorld and checks both where the capsule ends up and
 * what it told its controller on the way. A test builds geometry, creates a motor, attaches a
 * RecordingController to it and then steps the MotorSystem; the controller's hooks and target
 * velocity steer the motion, and its logs of grounding, hits and calls are examined afterwards.
 * The geometry and the motors sit on separate layers, so queries can single out either. Tests that
 * share a scenario but differ in angle, direction or filtering are parameterized.
 */
#include "platform/motor/character_motor.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "platform/motor/motor_system.h"
#include "platform/physics/physics_world.h"
#include "recording_controller.h"
#include "support/math_printers.h"

namespace Engine {

namespace {

using Testing::RecordingController;

constexpr float kDt = 0.02f;
// Layers are bit positions; masks are built from them as 1u << layer.
constexpr int kWorldLayer = 0;
constexpr int kRacerLayer = 8;
// No test here passes a radius in the settings, so this has to agree with the default of
// CharacterMotorSettings, or the expected distances to walls and floors shift.
constexpr float kRadius = 0.5f;

// The world and the system are fixture members, so they outlive the motors and controllers that a
// test body holds as locals. That order matters because a motor works on the world and is
// registered with the system.
class MotorTest : public ::testing::Test {
 protected:
  PhysicsWorld world;
  MotorSystem system;

  // Takes half extents, so the box is twice as large as the numbers passed in.
  ColliderHandle AddBox(Vector3 center, Vector3 halfExtents, Quaternion rotation = Quaternion::Identity,
                        bool trigger = false) {
    ColliderDesc desc;
    desc.shape = BoxShape{halfExtents};
    desc.pose = {center, rotation};
    desc.layer = kWorldLayer;
    desc.isTrigger = trigger;
    return world.CreateCollider(desc);
  }
  // A 1-unit thick slab whose top face starts at `start` and runs `length` along rotation's +z.
  ColliderHandle AddSlab(Vector3 start, Quaternion rotation, float length, float width = 40.0f) {
    // The centre lies half a thickness below the top face and half a length ahead, both turned
    // with the slab. For start (0, 0, -40), no rotation and length 40 it is (0, -0.5, -20), which
    // covers z from -40 to 0 with the top at y = 0.
    return AddBox(start + rotation * Vector3(0.0f, -0.5f, length * 0.5f), {width * 0.5f, 0.5f, length * 0.5f},
                  rotation);
  }
  ColliderHandle AddFloor(float topY = 0.0f) {
    return AddBox({0.0f, topY - 1.0f, 0.0f}, {200.0f, 1.0f, 200.0f});
  }

  // The settings come by value, so overwriting the layer leaves the caller's copy alone; a layer
  // set by a test has no effect. Position is the lowest point of the capsule, not its centre. The
  // motor lives on the heap, so the object registered with the system stays put when the pointer
  // is returned.
  std::unique_ptr<CharacterMotor> MakeMotor(Vector3 position, CharacterMotorSettings settings = {}) {
    settings.layer = kRacerLayer;
    auto motor = std::make_unique<CharacterMotor>(world, settings, position);
    system.Add(*motor);
    return motor;
  }

  void Run(int steps) {
    for (int i = 0; i < steps; ++i) system.Step(kDt);
  }
};

// Gap between the capsule's bottom sphere and the plane through the origin with the given unit normal.
float GapAbovePlane(const CharacterMotor& motor, Vector3 planeNormal) {
  // The bottom sphere's centre is one radius up the character's own axis, not the world's, so this
  // also holds for a leaning capsule. A negative result means that the sphere has sunk into the
  // plane.
  const Vector3 bottomCenter = motor.Position() + motor.CharacterUp() * kRadius;
  return Vector3::Dot(bottomCenter, planeNormal) - kRadius;
}

TEST_F(MotorTest, FlatGroundSpeedConvergesToTargetWithoutHits) {
  AddFloor();
  auto motor = MakeMotor({0.0f, 0.0f, 0.0f});
  RecordingController controller(*motor);
  controller.targetVelocity = {0.0f, 0.0f, 10.0f};
  Run(100);

  EXPECT_NEAR(motor->BaseVelocity().z, 10.0f, 1e-3f);
  EXPECT_NEAR(motor->BaseVelocity().y, 0.0f, 1e-2f);
  // Two seconds at full speed would be 20 units; the margin of 5 leaves room for the run-up.
  EXPECT_GT(motor->Position().z, 15.0f);
  // The log gains one entry per step, so the index doubles as the step number in the failure
  // message.
  for (std::size_t i = 1; i < controller.grounding.size(); ++i) {
    ASSERT_TRUE(controller.grounding[i].now.isStableOnGround) << "step " << i;
    ASSERT_GT(Vector3::Dot(controller.grounding[i].now.groundNormal, Vector3::Up), 0.9999f);
  }
  // Running along the ground must not read as bumping into it.
  EXPECT_TRUE(controller.movementHits.empty());
  // The motor may hover slightly above the floor but must not sink into it.
  EXPECT_GE(motor->Position().y, 0.0f);
  EXPECT_LT(motor->Position().y, 0.02f);
}

struct SlopeCase {
  const char* name;
  float angle;  // degrees, descending along +z
  bool stable;
};

class MotorSlopeTest : public MotorTest, public ::testing::WithParamInterface<SlopeCase> {};

TEST_P(MotorSlopeTest, StabilityAndSnappingFollowTheSlopeAngle) {
  const SlopeCase& c = GetParam();
  // A positive turn about the right axis pitches forward down, hence the descent along +z.
  const Quaternion tilt = Quaternion::AngleAxis(c.angle, Vector3::Right);
  const Vector3 normal = tilt * Vector3::Up;
  // Starts the slab 20 units up the slope from the origin, so the origin lies on its top face and
  // GapAbovePlane can measure against it.
  AddSlab(tilt * Vector3(0.0f, 0.0f, -20.0f), tilt, 200.0f);
  // Start with the bottom sphere resting on the slope.
  const Vector3 start = normal * kRadius - Vector3::Up * kRadius + normal * 0.01f;
  // At this start the sphere's centre is at normal * 0.51, which leaves a gap of 0.01 to the face
  // at any slope angle.
  auto motor = MakeMotor(start);
  RecordingController controller(*motor);
  controller.targetVelocity = c.stable ? Vector3(0.0f, 0.0f, 8.0f) : Vector3::Zero;
  Run(60);

  for (std::size_t i = 1; i < controller.grounding.size(); ++i) {
    const CharacterGroundingReport& now = controller.grounding[i].now;
    // Finding ground and standing stably on it are separate answers: the 70 degree face must still
    // be reported as ground, just not as stable.
    ASSERT_TRUE(now.foundAnyGround) << "step " << i;
    ASSERT_EQ(now.isStableOnGround, c.stable) << "step " << i;
    ASSERT_GT(Vector3::Dot(now.groundNormal, normal), 0.999f) << "step " << i;
  }
  const float gap = GapAbovePlane(*motor, normal);
  EXPECT_GE(gap, -1e-3f);
  EXPECT_LT(gap, 0.03f);
  const Vector3 moved = motor->Position() - start;
  // Loose bounds that fit both cases. On the 30 degree slope, 1.2 s at 8 units/s is at most 9.6
  // units along the face, or about 8.3 forward and 4.8 down.
  EXPECT_GT(moved.z, 3.0f);
  EXPECT_LT(moved.y, -1.0f);
  if (c.stable) {
    // Laid along the slope at the target speed.
    EXPECT_NEAR(motor->BaseVelocity().Magnitude(), 8.0f, 0.05f);
    EXPECT_NEAR(Vector3::Dot(motor->BaseVelocity(), normal), 0.0f, 1e-3f);
  } else {
    // No target speed: only gravity along the too-steep face moves it.
    EXPECT_GT(Vector3::Dot(motor->BaseVelocity(), tilt * Vector3::Forward), 5.0f);
  }
}

INSTANTIATE_TEST_SUITE_P(Slopes, MotorSlopeTest,
                         ::testing::Values(SlopeCase{"Walkable30", 30.0f, true},
                                           SlopeCase{"TooSteep70", 70.0f, false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(MotorTest, SnappingHoldsARunnerOverASmallCrestAndAgainstASmallHop) {
  // This slab ends at z = 0, exactly where the next one begins to descend, so the crest has no gap
  // or step.
  AddSlab({0.0f, 0.0f, -40.0f}, Quaternion::Identity, 40.0f);
  AddSlab({0.0f, 0.0f, 0.0f}, Quaternion::AngleAxis(20.0f, Vector3::Right), 80.0f);
  auto motor = MakeMotor({0.0f, 0.0f, -6.0f});
  RecordingController controller(*motor);
  controller.targetVelocity = {0.0f, 0.0f, 15.0f};
  controller.sharpness = 0.0f;
  // A small upward kick every step: snapping must absorb it on the flat and on the slope.
  controller.afterVelocity = [](Vector3& v) { v.y += 1.0f; };
  Run(100);

  // Being past z = 20 proves that the crest at z = 0 was crossed, so the loop below covers the
  // crossing as well as the flat and the slope.
  ASSERT_GT(motor->Position().z, 20.0f);
  for (std::size_t i = 0; i < controller.grounding.size(); ++i) {
    ASSERT_TRUE(controller.grounding[i].now.isStableOnGround)
        << "step " << i << " z " << controller.grounding[i].transientPosition.z;
  }
  const Vector3 slopeNormal = Quaternion::AngleAxis(20.0f, Vector3::Right) * Vector3::Up;
  // The sloping slab starts at the origin, so its face passes through it as GapAbovePlane
  // requires.
  EXPECT_LT(GapAbovePlane(*motor, slopeNormal), 0.03f);
}

TEST_F(MotorTest, ForceUngroundStopsProbingForItsTimeAndLetsAJumpLeave) {
  AddFloor();
  auto motor = MakeMotor({0.0f, 0.0f, 0.0f});
  RecordingController controller(*motor);
  Run(5);
  ASSERT_TRUE(motor->GroundingStatus().isStableOnGround);

  // Without forcing, a small hop is snapped back onto the ground.
  controller.afterVelocity = [](Vector3& v) { v.y = 3.0f; };
  // One step at 3 units/s can lift the capsule by 0.06, three times the 0.02 allowed below, so the
  // check fails unless the following step snaps it down.
  Run(1);
  // Cleared before the next step, which would otherwise kick the capsule up again.
  controller.afterVelocity = nullptr;
  Run(1);
  EXPECT_TRUE(motor->GroundingStatus().isStableOnGround);
  EXPECT_LT(motor->Position().y, 0.02f);

  // A jump: un-grounded from inside UpdateVelocity, for 0.1 s = the rest of this step and 4 more.
  bool jump = true;
  // The hook runs in every step, but the captured flag lets it jump just once; later steps keep
  // the velocity they computed.
  controller.afterVelocity = [&](Vector3& v) {
    if (!jump) return;
    jump = false;
    motor->ForceUnground(0.1f);
    v.y = 3.0f;
  };
  // Marks where the jump's entries begin, since the log already holds the settling and hop steps.
  // Entry before + i is then step i of the jump.
  const std::size_t before = controller.grounding.size();
  Run(12);
  std::vector<bool> probed;
  for (std::size_t i = before; i < controller.grounding.size(); ++i) {
    probed.push_back(controller.grounding[i].now.foundAnyGround);
  }
  // Step 0 probes (the jump comes after it), steps 1-4 skip probing; the hop then lands within the rest.
  ASSERT_EQ(probed.size(), 12u);
  EXPECT_TRUE(probed[0]);
  for (int i = 1; i <= 4; ++i) EXPECT_FALSE(probed[static_cast<std::size_t>(i)]) << "step " << i;
  float highest = 0.0f;
  for (std::size_t i = before; i < controller.grounding.size(); ++i) {
    highest = std::fmax(highest, controller.grounding[i].transientPosition.y);
  }
  // Well above the 0.02 hover allowance, so this shows a real flight. Over the 0.1 s without
  // probing, 3 units/s gives at most 0.3.
  EXPECT_GT(highest, 0.1f);
  EXPECT_TRUE(motor->GroundingStatus().isStableOnGround);
  EXPECT_LT(motor->Position().y, 0.02f);
}

TEST_F(MotorTest, RunningOffALedgeTakesOffAndLandsBelow) {
  AddFloor();
  AddBox({0.0f, 1.0f, -10.0f}, {10.0f, 1.0f, 10.0f});  // platform, top y = 2, edge at z = 0
  auto motor = MakeMotor({0.0f, 2.0f, -3.0f});
  RecordingController controller(*motor);
  controller.targetVelocity = {0.0f, 0.0f, 8.0f};
  controller.sharpness = 0.0f;
  Run(80);

  // -1 stands for not found yet. Take-off is the first change from stable to unstable, and landing
  // is the first change back after it, so a later bounce does not overwrite either.
  int takeOff = -1;
  int landing = -1;
  bool stoodOnLedge = false;
  for (std::size_t i = 1; i < controller.grounding.size(); ++i) {
    const auto& s = controller.grounding[i];
    // Near the edge the motor can stand stably while refusing to snap; this must be seen at least
    // once before the fall.
    if (s.now.isStableOnGround && s.now.snappingPrevented) stoodOnLedge = true;
    if (takeOff < 0 && s.last.isStableOnGround && !s.now.isStableOnGround) takeOff = static_cast<int>(i);
    if (takeOff >= 0 && landing < 0 && !s.last.isStableOnGround && s.now.isStableOnGround) {
      landing = static_cast<int>(i);
    }
  }
  ASSERT_GE(takeOff, 0);
  // More than 0.1 s in the air tells a genuine fall from a snap straight down to the lower floor.
  ASSERT_GT(landing, takeOff + 5);
  const auto& off = controller.grounding[static_cast<std::size_t>(takeOff)];
  // At take-off the capsule is beyond the edge at z = 0 but still near the platform's height of 2,
  // so it has not been pulled down to the floor.
  EXPECT_GT(off.transientPosition.z, 0.0f);
  EXPECT_GT(off.transientPosition.y, 1.5f);
  EXPECT_TRUE(stoodOnLedge);
  const auto& down = controller.grounding[static_cast<std::size_t>(landing)];
  EXPECT_NEAR(down.transientPosition.y, 0.0f, 0.05f);
  EXPECT_GT(Vector3::Dot(down.now.groundNormal, Vector3::Up), 0.9999f);
  // Airborne in between.
  for (int i = takeOff; i < landing; ++i) {
    EXPECT_FALSE(controller.grounding[static_cast<std::size_t>(i)].now.isStableOnGround) << i;
  }
  EXPECT_TRUE(motor->GroundingStatus().isStableOnGround);
  EXPECT_GT(motor->Position().z, 3.0f);
}

// A character balanced right on the top edge of a ramp (the edge under its axis, whichever way it
// leans) is told to carry on along the ramp's face, not along the rounded edge.
struct LipCase {
  const char* name;
  float tilt;  // the character's lean, degrees about its right axis
};

class BalancedOnALip : public MotorTest, public ::testing::WithParamInterface<LipCase> {};

TEST_P(BalancedOnALip, ReportsTheRampFaceToClimbAlong) {
  // The negative angle makes the ramp climb along +z.
  const Quaternion ramp = Quaternion::AngleAxis(-30.0f, Vector3::Right);
  AddSlab({0.0f, 0.0f, 0.0f}, ramp, 10.0f);
  // The far end of the top face: 10 units at 30 degrees puts it at about (0, 5, 8.66).
  const Vector3 lip = ramp * Vector3(0.0f, 0.0f, 10.0f);
  const Quaternion lean = Quaternion::AngleAxis(GetParam().tilt, Vector3::Right);
  const Vector3 up = lean * Vector3::Up;
  // Leaves a clearance of 0.011 along the leaning axis, so the capsule starts just off the edge.
  auto motor = MakeMotor(lip + up * 0.011f);
  motor->SetRotation(lean);
  RecordingController controller(*motor);
  // Shuffle the capsule until the contact on the rounded edge lies right under its axis.
  for (int i = 0; i < 4; ++i) {
    // Each pass lets the motor find its contact, then shifts the capsule sideways until its axis
    // runs through that point. The contact can move as a result, hence several passes.
    Run(1);
    const Vector3 bottom = motor->Position() + up * kRadius;
    // Dropping the part along up keeps the shift purely sideways, so the capsule is not pushed
    // down into the edge.
    const Vector3 off = Vector3::ProjectOnPlane(motor->GroundingStatus().groundPoint - bottom, up);
    motor->SetPosition(motor->Position() + off);
  }
  // The last SetPosition came after the last step, so one more step is needed to bring the
  // grounding report up to date.
  Run(1);

  const CharacterGroundingReport& ground = motor->GroundingStatus();
  const Vector3 bottom = motor->Position() + up * kRadius;
  // Confirms the setup: with the contact off the axis, the checks below would test a different
  // situation.
  ASSERT_LT(Vector3::ProjectOnPlane(ground.groundPoint - bottom, up).Magnitude(), 1e-3f);
  ASSERT_TRUE(ground.foundAnyGround);
  EXPECT_TRUE(ground.isStableOnGround);
  // The surface a controller lays a climb along: at a ledge the side the motion heads for, else
  // the ground normal. Anything but the face (the rounded edge) would flatten the launch.
  const Vector3 climb = ramp * Vector3::Forward;
  Vector3 along = ground.groundNormal;
  if (ground.snappingPrevented) {
    // A product of zero or more means the capsule is level with or past the contact in the
    // climbing direction, so the outer normal applies; a negative one selects the inner normal.
    along = Vector3::Dot(climb, motor->Position() - ground.groundPoint) >= 0.0f ? ground.outerGroundNormal
                                                                                : ground.innerGroundNormal;
  }
  EXPECT_GT(Vector3::Dot(along, ramp * Vector3::Up), 0.9999f);
}

// At -30 degrees the character's up equals the ramp's normal; the others cover standing upright
// and leaning half as far.
INSTANTIATE_TEST_SUITE_P(Leans, BalancedOnALip,
                         ::testing::Values(LipCase{"Upright", 0.0f}, LipCase{"AlongTheRamp", -30.0f},
                                           LipCase{"HalfwayUp", -15.0f}),
                         [](const auto& info) { return std::string(info.param.name); });

struct WallCase {
  const char* name;
  Vector3 velocity;
  float alongWallSpeed;  // expected speed along the wall once pressed against it
};

class MotorWallTest : public MotorTest, public ::testing::WithParamInterface<WallCase> {};

TEST_P(MotorWallTest, BlockingHitsCarryTheWallNormal) {
  const WallCase& c = GetParam();
  AddFloor();
  const ColliderHandle wall = AddBox({0.0f, 1.5f, 5.5f}, {50.0f, 1.5f, 0.5f});  // face at z = 5
  // The capsule's front has 1.5 units to go, so contact comes early and most of the 2 s is spent
  // pressed against the wall.
  auto motor = MakeMotor({0.0f, 0.0f, 3.0f});
  RecordingController controller(*motor);
  controller.targetVelocity = c.velocity;
  Run(100);

  ASSERT_FALSE(controller.movementHits.empty());
  int lastStep = -1;
  for (const auto& hit : controller.movementHits) {
    EXPECT_EQ(hit.collider, wall);
    EXPECT_GT(Vector3::Dot(hit.normal, Vector3::Back), 0.999f);
    EXPECT_FALSE(hit.stable);
    // After the first hit the remaining motion should run along the wall, so a second hit in the
    // same step would mean that it still pointed inwards.
    EXPECT_NE(hit.step, lastStep) << "two hits on one flat wall in one step";
    lastStep = hit.step;
  }
  // Together with the next line this brackets the resting place: touching would be z = 4.5, and
  // the motor may stop up to 0.03 short of it.
  EXPECT_LE(motor->Position().z, 5.0f - kRadius + 1e-3f);
  EXPECT_GT(motor->Position().z, 5.0f - kRadius - 0.03f);
  // The controller keeps asking for speed into the wall, so a zero here shows that the hit removed
  // that part again before the step ended.
  EXPECT_NEAR(motor->BaseVelocity().z, 0.0f, 1e-3f);
  EXPECT_NEAR(motor->BaseVelocity().x, c.alongWallSpeed, 0.05f);
  EXPECT_TRUE(motor->GroundingStatus().isStableOnGround);
}

// At 20 degrees, 8 units/s splits into 7.52 along the wall, which must survive, and 2.74 into it,
// which must vanish.
INSTANTIATE_TEST_SUITE_P(Walls, MotorWallTest,
                         ::testing::Values(WallCase{"HeadOn", {0.0f, 0.0f, 8.0f}, 0.0f},
                                           WallCase{"Glancing20Degrees",
                                                    {8.0f * std::cos(20.0f * Math::DegToRad), 0.0f,
                                                     8.0f * std::sin(20.0f * Math::DegToRad)},
                                                    8.0f * std::cos(20.0f * Math::DegToRad)}),
                         [](const auto& info) { return std::string(info.param.name); });

struct TunnelCase {
  const char* name;
  Vector3 direction;
  bool onGround;
};

class MotorTunnelTest : public MotorTest, public ::testing::WithParamInterface<TunnelCase> {};

TEST_P(MotorTunnelTest, SixtyUnitsPerSecondDoNotPassAThinWall) {
  const TunnelCase& c = GetParam();
  if (c.onGround) AddFloor();
  // The wall is centred at z = 5 and 0.05 thick, so its near face is at 4.975.
  const float face = 5.0f - 0.025f;
  // 5 cm thick, and deep enough that a dive slides down its face for all 40 steps instead of
  // passing under its lower edge.
  AddBox({0.0f, 1.5f, 5.0f}, {50.0f, 30.0f, 0.025f});
  auto motor = MakeMotor({0.0f, c.onGround ? 0.0f : 1.0f, 0.0f});
  RecordingController controller(*motor);
  controller.gravity = Vector3::Zero;
  // At this speed a step covers 1.2 units, more than the capsule's diameter plus the wall's
  // thickness (1.05). A capsule tested just at the end of each step could be wholly in front of
  // the wall and then wholly behind it.
  const Vector3 velocity = c.direction.Normalized() * 60.0f;
  // Sets the full velocity again in every step, so an earlier hit cannot slow the later attempts.
  controller.afterVelocity = [&](Vector3& v) { v = velocity; };
  for (int i = 0; i < 40; ++i) {
    Run(1);
    ASSERT_LE(motor->Position().z, face - kRadius + 1e-3f) << "step " << i;
  }
  EXPECT_FALSE(controller.movementHits.empty());
}

// The dive has 17.2 units/s downwards, at most 13.8 units over 0.8 s. From y = 1 that ends near
// -12.8, well above the wall's lower edge at -28.5.
INSTANTIATE_TEST_SUITE_P(ThinWall, MotorTunnelTest,
                         ::testing::Values(TunnelCase{"HeadOnGround", {0.0f, 0.0f, 1.0f}, true},
                                           TunnelCase{"DiagonalGround", {1.0f, 0.0f, 1.0f}, true},
                                           TunnelCase{"HeadOnAir", {0.0f, 0.0f, 1.0f}, false},
                                           TunnelCase{"DivingAir", {0.0f, -0.3f, 1.0f}, false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(MotorTest, CallbacksOfOneStepRunInOrderAndAxesFollowTheNewRotation) {
  AddFloor();
  const ColliderHandle block =
      AddBox({0.0f, 1.0f, 1.4f}, {1.0f, 1.0f, 1.0f});  // front face z = 0.4: overlaps
  // The capsule reaches z = 0.5 and the block begins at 0.4, so the step starts with an overlap of
  // 0.1 to resolve.
  auto motor = MakeMotor({0.0f, 0.0f, 0.0f});
  RecordingController controller(*motor);
  controller.afterVelocity = [](Vector3& v) { v = {0.0f, 0.0f, 5.0f}; };
  const Quaternion turned = Quaternion::AngleAxis(90.0f, Vector3::Up);
  controller.rotate = [&](Quaternion& r) { r = turned; };
  Run(1);

  // The overlap is resolved and reported before the ground is probed, and rotation is settled
  // before velocity. The stability report comes up twice, once ahead of the ground hit and once
  // ahead of the movement hit.
  const std::vector<std::string> expected = {
      "BeforeCharacterUpdate", "OnDiscreteCollisionDetected", "ProcessHitStabilityReport",
      "OnGroundHit",           "PostGroundingUpdate",         "UpdateRotation",
      "UpdateVelocity",        "ProcessHitStabilityReport",   "OnMovementHit",
      "AfterCharacterUpdate"};
  EXPECT_EQ(controller.calls, expected);
  // The floor is merely touched, so the block has to be the sole entry.
  ASSERT_EQ(controller.discreteCollisions.size(), 1u);
  EXPECT_EQ(controller.discreteCollisions[0], block);
  ASSERT_EQ(controller.movementHits.size(), 1u);
  EXPECT_EQ(controller.movementHits[0].collider, block);

  // UpdateRotation still sees the old axes. The 90 degree turn about up takes forward to right,
  // and UpdateVelocity must already see that.
  EXPECT_EQ(controller.forwardInUpdateRotation, Vector3::Forward);
  EXPECT_EQ(controller.forwardInUpdateVelocity, Vector3::Right);
  EXPECT_EQ(motor->CharacterForward(), Vector3::Right);
  EXPECT_EQ(motor->Rotation(), turned);
  // Pushed out of the block and held off it.
  EXPECT_LE(motor->Position().z, 0.4f - kRadius + 1e-3f);
  ColliderHandle found[4];
  EXPECT_EQ(motor->CharacterOverlap(motor->Position(), motor->Rotation(), found), 0);
}

TEST_F(MotorTest, TeleportMovesTheCapsuleAtOnceWithoutSweeping) {
  AddFloor();
  // This wall fills z from 5 to 6, between the start and the teleport target, so a swept move
  // would run into it.
  AddBox({0.0f, 1.5f, 5.5f}, {50.0f, 1.5f, 0.5f});
  auto motor = MakeMotor({0.0f, 0.0f, 0.0f});
  RecordingController controller(*motor);
  Run(3);

  // As a revived racer: disabled, moved while its object is inactive, enabled again.
  motor->SetEnabled(false);
  motor->SetPosition({0.0f, 0.0f, 10.0f});
  EXPECT_EQ(motor->Position(), Vector3(0.0f, 0.0f, 10.0f));
  EXPECT_EQ(motor->TransientPosition(), Vector3(0.0f, 0.0f, 10.0f));
  QueryHit hit;
  // No step has run since SetPosition, so the ray tests that the collider moved at once. The mask
  // admits racers alone; at x = -5 the ray starts outside the capsule and should meet its side at
  // x = -0.5.
  ASSERT_TRUE(world.Raycast({-5.0f, 1.0f, 10.0f}, Vector3::Right, hit, 10.0f, {1u << kRacerLayer}));
  EXPECT_EQ(hit.collider, motor->Capsule());
  EXPECT_NEAR(hit.point.x, -kRadius, 5e-3f);

  motor->SetEnabled(true);
  Run(5);
  // The log dates from the motor's creation, so it also shows that the jump across the wall
  // produced no hit.
  EXPECT_TRUE(controller.movementHits.empty());
  EXPECT_NEAR(motor->Position().z, 10.0f, 1e-4f);
  EXPECT_TRUE(motor->GroundingStatus().isStableOnGround);
}

TEST_F(MotorTest, DisabledMotorCallsNothingAndMovesNothing) {
  AddFloor();
  auto motor = MakeMotor({0.0f, 0.0f, 0.0f});
  RecordingController controller(*motor);
  // Gives the motor something to do: at 10 units/s, ten steps would otherwise carry it 2 units.
  motor->SetBaseVelocity({0.0f, 0.0f, 10.0f});
  motor->SetEnabled(false);
  Run(10);
  EXPECT_TRUE(controller.calls.empty());
  EXPECT_EQ(motor->Position(), Vector3::Zero);
}

TEST_F(MotorTest, DisablingFromAHitEndsTheStepThere) {
  AddFloor();
  AddBox({0.0f, 1.5f, 2.0f}, {50.0f, 1.5f, 0.5f});
  auto motor = MakeMotor({0.0f, 0.0f, 0.0f});
  RecordingController controller(*motor);
  // The capsule has 1 unit to go to the face at z = 1.5 and covers 1.2 per step, so the hit falls
  // in the first step.
  controller.afterVelocity = [](Vector3& v) { v = {0.0f, 0.0f, 60.0f}; };
  controller.onMovementHit = [&](ColliderHandle) {
    motor->SetEnabled(false);
  };  // a crash turns on the ragdoll
  Run(5);
  ASSERT_EQ(controller.movementHits.size(), 1u);
  // Even AfterCharacterUpdate, normally the closing call, must not follow once the motor is
  // disabled.
  EXPECT_EQ(controller.calls.back(), "OnMovementHit");
  const Vector3 stopped = motor->Position();
  EXPECT_LE(stopped.z, 1.5f - kRadius + 1e-3f);
  // Further steps must add no calls and no movement, which the unchanged last call and the equal
  // position confirm.
  Run(5);
  EXPECT_EQ(controller.calls.back(), "OnMovementHit");
  EXPECT_EQ(motor->Position(), stopped);
}

TEST_F(MotorTest, RejectedCollidersArePassedThrough) {
  AddFloor();
  const ColliderHandle wall = AddBox({0.0f, 1.5f, 3.0f}, {50.0f, 1.5f, 0.25f});
  auto motor = MakeMotor({0.0f, 0.0f, 0.0f});
  RecordingController controller(*motor);
  controller.ignored.push_back(wall);
  controller.targetVelocity = {0.0f, 0.0f, 10.0f};
  // In 1.2 s the runner covers up to 12 units. Passing z = 6 puts it beyond the wall, which spans
  // 2.75 to 3.25, and the empty lists show that the overlap on the way through was not reported
  // either.
  Run(60);
  EXPECT_TRUE(controller.movementHits.empty());
  EXPECT_TRUE(controller.discreteCollisions.empty());
  EXPECT_GT(motor->Position().z, 6.0f);
}

TEST_F(MotorTest, RacersBlockEachOtherButNeverTheirOwnCapsule) {
  AddFloor();
  CharacterMotorSettings settings;
  // Opening the racers' own layer makes each motor's own capsule a candidate too, which is what
  // gives the hit check below its point.
  settings.collidableLayers = (1u << kWorldLayer) | (1u << kRacerLayer);
  auto a = MakeMotor({0.0f, 0.0f, 0.0f}, settings);
  auto b = MakeMotor({0.0f, 0.0f, 3.0f}, settings);
  RecordingController ca(*a);
  RecordingController cb(*b);
  ca.targetVelocity = {0.0f, 0.0f, 5.0f};
  Run(50);
  ASSERT_FALSE(ca.movementHits.empty());
  for (const auto& hit : ca.movementHits) EXPECT_EQ(hit.collider, b->Capsule());
  // Two capsules that touch are two radii, 1 unit, apart; b is read after the run, so the check
  // holds wherever it stands.
  EXPECT_LE(a->Position().z, b->Position().z - 2.0f * kRadius + 1e-3f);
  // An AI-style probe meets racers on their layer.
  QueryHit probe;
  ASSERT_TRUE(
      world.SphereCast({0.0f, 1.0f, -5.0f}, 0.25f, Vector3::Forward, probe, 20.0f, {1u << kRacerLayer}));
  // Both racers are in the probe's path, and a is nearer to its start at z = -5.
  EXPECT_EQ(probe.collider, a->Capsule());
}

TEST_F(MotorTest, CharacterOverlapSeesRealOverlapsOnly) {
  AddFloor();
  const ColliderHandle ceiling = AddBox({0.0f, 2.0f, 0.0f}, {5.0f, 0.5f, 5.0f});  // bottom at y = 1.5
  AddBox({0.0f, 1.0f, 0.0f}, {0.3f, 0.3f, 0.3f}, Quaternion::Identity, true);     // a trigger inside
  CharacterMotorSettings settings;
  settings.capsuleHeight = 1.0f;
  // The offset is the height of the capsule's centre, so half the height keeps its bottom at the
  // motor's position: here it spans y = 0 to 1, below the ceiling at 1.5.
  settings.capsuleYOffset = 0.5f;
  auto motor = MakeMotor({0.0f, 0.0f, 0.0f}, settings);
  RecordingController controller(*motor);
  Run(3);
  ColliderHandle found[8];
  // Crouched: resting on the floor is no overlap, and the trigger does not count.
  EXPECT_EQ(motor->CharacterOverlap(motor->Position(), motor->Rotation(), found), 0);

  // Standing up stretches the capsule to y = 2, through the ceiling.
  motor->SetCapsuleDimensions(0.5f, 2.0f, 1.0f);
  ASSERT_EQ(motor->CharacterOverlap(motor->TransientPosition(), motor->TransientRotation(), found), 1);
  EXPECT_EQ(found[0], ceiling);
  // The controller's filter applies to overlap queries as well as to movement.
  controller.ignored.push_back(ceiling);
  EXPECT_EQ(motor->CharacterOverlap(motor->TransientPosition(), motor->TransientRotation(), found), 0);
}

TEST_F(MotorTest, RunsDownANoisyHeightfieldStayingGrounded) {
  constexpr int kSamples = 65;
  std::vector<float> heights(kSamples * kSamples);
  for (int z = 0; z < kSamples; ++z) {
    for (int x = 0; x < kSamples; ++x) {
      const float fx = static_cast<float>(x);
      const float fz = static_cast<float>(z);
      // Stored row by row along z, as fractions of the grid's 30 units of height. The surface
      // falls from about 27 to 6 over 160 units, with ripples of up to 0.6 on top.
      heights[static_cast<std::size_t>(z * kSamples + x)] =
          0.9f - 0.7f * fz / (kSamples - 1) + 0.02f * std::sin(fz * 0.45f) * std::cos(fx * 0.3f);
    }
  }
  HeightfieldShape grid{heights, kSamples, kSamples, {64.0f, 30.0f, 160.0f}};
  ASSERT_FALSE(world.CreateTerrainCollider(grid, {-32.0f, 0.0f, 0.0f}, kWorldLayer).IsNull());
  auto motor = MakeMotor({0.0f, 30.0f, 8.0f});
  RecordingController controller(*motor);
  controller.targetVelocity = {0.0f, 0.0f, 18.0f};
  Run(50);  // fall onto the terrain
  ASSERT_TRUE(motor->GroundingStatus().isStableOnGround);
  // The entries from the fall are skipped, since the capsule was rightly ungrounded then.
  const std::size_t from = controller.grounding.size();
  // Six seconds at 18 units/s add about 108 units, enough to pass z = 100 yet short of the grid's
  // end at 160.
  Run(300);
  ASSERT_GT(motor->Position().z, 100.0f);
  for (std::size_t i = from; i < controller.grounding.size(); ++i) {
    ASSERT_TRUE(controller.grounding[i].now.isStableOnGround)
        << "z " << controller.grounding[i].transientPosition.z;
  }
}

// A terrain grid over x, z in -20..20 whose surface is `height` everywhere, on its own layer.
constexpr int kTerrainLayer = 3;
// Samples of 0.5 on a vertical size of twice the height put the surface at that height: 0.5 * 20 =
// 10.
ColliderHandle AddFlatTerrain(PhysicsWorld& world, float height) {
  constexpr int kSamples = 33;
  const std::vector<float> heights(kSamples * kSamples, 0.5f);
  HeightfieldShape grid{heights, kSamples, kSamples, {40.0f, 2.0f * height, 40.0f}};
  return world.CreateTerrainCollider(grid, {-20.0f, 0.0f, -20.0f}, kTerrainLayer);
}

// Two separate filters must both let the terrain through: the layer mask in the settings and the
// controller's own verdict. The rows close one at a time.
struct TerrainCase {
  const char* name;
  bool layerCollidable;
  bool acceptedByController;
};

class MotorTerrainTest : public MotorTest, public ::testing::WithParamInterface<TerrainCase> {};

TEST_P(MotorTerrainTest, StandsOnTheTerrainOnlyWhereItMayCollide) {
  const TerrainCase& c = GetParam();
  const ColliderHandle terrain = AddFlatTerrain(world, 10.0f);
  CharacterMotorSettings settings;
  settings.collidableLayers = c.layerCollidable ? kAllLayers : ~(1u << kTerrainLayer);
  auto motor = MakeMotor({0.0f, 10.3f, 0.0f}, settings);
  RecordingController controller(*motor);
  if (!c.acceptedByController) controller.ignored.push_back(terrain);
  Run(30);
  if (c.layerCollidable && c.acceptedByController) {
    ASSERT_TRUE(motor->GroundingStatus().isStableOnGround);
    EXPECT_EQ(motor->GroundingStatus().groundCollider, terrain);
    EXPECT_GE(motor->Position().y, 10.0f);
    EXPECT_LT(motor->Position().y, 10.02f);
    ColliderHandle found[4];
    // Lowering the query by 0.1 sinks the capsule into the surface it rests on. The other branch
    // asks at the same depth and must find nothing.
    EXPECT_EQ(
        motor->CharacterOverlap(motor->Position() - Vector3(0.0f, 0.1f, 0.0f), motor->Rotation(), found), 1);
    EXPECT_EQ(found[0], terrain);
  } else {
    EXPECT_FALSE(motor->GroundingStatus().foundAnyGround);
    // Released at 10.3, the capsule must have dropped clean through the surface at 10 rather than
    // been held up by it.
    EXPECT_LT(motor->Position().y, 8.0f);
    ColliderHandle found[4];
    EXPECT_EQ(motor->CharacterOverlap({0.0f, 9.9f, 0.0f}, motor->Rotation(), found), 0);
  }
}

INSTANTIATE_TEST_SUITE_P(Terrain, MotorTerrainTest,
                         ::testing::Values(TerrainCase{"Collidable", true, true},
                                           TerrainCase{"LayerLeftOut", false, true},
                                           TerrainCase{"RejectedByController", true, false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(MotorTest, ACapsuleSunkIntoTheTerrainIsPushedOutOnTopAndReported) {
  const ColliderHandle terrain = AddFlatTerrain(world, 10.0f);
  // The capsule's bottom starts 0.4 below the surface, and a single step has to lift it out.
  auto motor = MakeMotor({3.0f, 9.6f, 2.0f});
  RecordingController controller(*motor);
  Run(1);
  ASSERT_EQ(controller.discreteCollisions.size(), 1u);
  EXPECT_EQ(controller.discreteCollisions[0], terrain);
  EXPECT_GE(motor->Position().y, 10.0f - 1e-4f);
  EXPECT_LT(motor->Position().y, 10.03f);
  EXPECT_TRUE(motor->GroundingStatus().isStableOnGround);
  // Flat terrain should push straight up, so x and z stay as they were.
  EXPECT_NEAR(motor->Position().x, 3.0f, 1e-4f);
  EXPECT_NEAR(motor->Position().z, 2.0f, 1e-4f);
}

TEST_F(MotorTest, ATerrainCliffStopsSixtyUnitsPerSecond) {
  // Low ground (y = 0) up to z = 10, then within one 0.5-unit cell a rise to y = 10.
  constexpr int kSamplesX = 17, kSamplesZ = 41;
  std::vector<float> heights(kSamplesX * kSamplesZ);
  for (int z = 0; z < kSamplesZ; ++z) {
    for (int x = 0; x < kSamplesX; ++x)
      heights[static_cast<std::size_t>(z * kSamplesX + x)] = z >= 21 ? 1.0f : 0.0f;
  }
  HeightfieldShape grid{heights, kSamplesX, kSamplesZ, {16.0f, 10.0f, 20.0f}};
  const ColliderHandle terrain = world.CreateTerrainCollider(grid, {-8.0f, 0.0f, 0.0f}, kTerrainLayer);
  // Rows are 0.5 units apart along z, so row 20 at z = 10 is the last low one and row 21 at 10.5
  // the first high one.
  auto motor = MakeMotor({0.0f, 0.0f, 2.0f});
  RecordingController controller(*motor);
  controller.gravity = Vector3::Zero;
  controller.afterVelocity = [](Vector3& v) { v = {0.0f, 0.0f, 60.0f}; };
  for (int i = 0; i < 30; ++i) {
    Run(1);
    // At 1.2 units per step the capsule could leap over the whole 0.5-unit rise; checking each
    // step catches that at once.
    ASSERT_LT(motor->Position().z, 10.5f - kRadius) << "step " << i;
  }
  ASSERT_FALSE(controller.movementHits.empty());
  for (const auto& hit : controller.movementHits) {
    EXPECT_EQ(hit.collider, terrain);
    EXPECT_FALSE(hit.stable);
    // A rise of 10 within 0.5 units is nearly vertical: its normal has z of about -0.999.
    EXPECT_LT(hit.normal.z, -0.9f);
  }
  EXPECT_GT(motor->Position().z, 9.0f);
}

TEST_F(MotorTest, SameInputsGiveBitIdenticalRuns) {
  // Builds a fresh world, system and motor each time, so nothing carries over from one run to the
  // next.
  auto run = []() {
    PhysicsWorld w;
    MotorSystem s;
    ColliderDesc floor;
    floor.shape = BoxShape{{100.0f, 1.0f, 100.0f}};
    floor.pose.position = {0.0f, -1.0f, 0.0f};
    w.CreateCollider(floor);
    ColliderDesc wall;
    wall.shape = BoxShape{{2.0f, 1.0f, 0.5f}};
    // Turned by 25 degrees and set across the path, so the comparison can take in contact with a
    // slanted face as well as free running.
    wall.pose = {{0.7f, 1.0f, 6.0f}, Quaternion::AngleAxis(25.0f, Vector3::Up)};
    w.CreateCollider(wall);
    CharacterMotor m(w, {}, {0.0f, 0.5f, 0.0f});
    s.Add(m);
    RecordingController c(m);
    c.recordCalls = false;
    c.targetVelocity = {1.0f, 0.0f, 9.0f};
    for (int i = 0; i < 150; ++i) s.Step(kDt);
    return m.Position();
  };
  const Vector3 first = run();
  const Vector3 second = run();
  // Ordinary equality would accept a small drift between the runs.
  EXPECT_PRED2(Vector3::ExactlyEquals, first, second);
}

TEST_F(MotorTest, SystemStepsInRegistrationOrderAndSurvivesRemovalDuringAStep) {
  AddFloor();
  auto first = MakeMotor({0.0f, 0.0f, 0.0f});
  auto second = MakeMotor({5.0f, 0.0f, 0.0f});
  auto third = MakeMotor({10.0f, 0.0f, 0.0f});
  std::vector<int> order;
  RecordingController c1(*first), c2(*second), c3(*third);
  c1.afterVelocity = [&](Vector3&) { order.push_back(1); };
  c2.afterVelocity = [&](Vector3&) { order.push_back(2); };
  c3.afterVelocity = [&](Vector3&) { order.push_back(3); };
  Run(1);
  EXPECT_EQ(order, (std::vector<int>{1, 2, 3}));

  // The first motor's callback destroys the second one mid-step.
  c1.afterVelocity = [&](Vector3&) {
    order.push_back(1);
    // Destroying the motor must also take it off the system's list, while the system is in the
    // middle of stepping through that list.
    second.reset();
  };
  order.clear();
  Run(2);
  // The third motor must not lose its turn in the very step in which the second one disappears.
  EXPECT_EQ(order, (std::vector<int>{1, 3, 1, 3}));
  EXPECT_EQ(system.Count(), 2);
}

}  // namespace
}  // namespace Engine
