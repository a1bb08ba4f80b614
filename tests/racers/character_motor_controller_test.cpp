/*
 * Drives racers through fixed 0.02 s steps and compares the character controller's velocity,
 * rotation, jumps, crouching, hits and landing boost with values worked out by hand. A typical
 * test builds a ground or obstacle, makes a racer whose settings are changed in a callback, feeds
 * inputs, steps, and reads the motor and the log. Order matters: velocities and positions are set
 * after the racer has settled, and log lines count from the last clear. Parameterized tables probe
 * both sides of each threshold, while a few hit tests repeat the same rules with real collisions.
 */
#include "racers/character_motor_controller.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

#include "platform/math/keyframed_curve.h"
#include "racer_fixture.h"

namespace Mossbank::Galeway::Testing {
namespace {

using Engine::Quaternion;
using Engine::Vector3;

// Seconds per step. The expected values are built from it, so it has to equal the step the
// simulation really takes.
constexpr float kDt = 0.02f;

// Share of the remaining gap closed in one step by exponential easing. Sharpness 15 gives 1 -
// exp(-0.3), about 0.259, and 7.5 gives about 0.139. Two half-length steps would leave the same
// gap as one full step.
float Smoothing(float sharpness) { return 1.0f - std::exp(-sharpness * kDt); }

// Heading in degrees from +z, positive toward +x, within -180 to 180. It looks at the rotated
// forward axis, so a roll about that axis does not change it.
float YawOf(Quaternion rotation) {
  const Vector3 f = rotation * Vector3::Forward;
  return std::atan2(f.x, f.z) * Engine::Math::RadToDeg;
}

// Unsigned angle between the rotated up axis and world up, which turning about the vertical leaves
// at zero.
float TiltOf(Quaternion rotation) { return Vector3::Angle(rotation * Vector3::Up, Vector3::Up); }

// Half again the speed for 0.8 s, fading out by 1 s.
Engine::KeyframedCurve BoostCurve() {
  // Linear tangents keep the first stretch flat at 0.5 and make the fade a straight line: at 0.9 s
  // the bonus is 0.25, so a speed of 10 becomes 12.5.
  Engine::KeyframedCurve curve{{0.0f, 0.5f}, {0.8f, 0.5f}, {1.0f, 0.0f}};
  curve.SetLinearTangents();
  return curve;
}

class CharacterMotorControllerTest : public RacerFixture {
 protected:
  // Drops a racer from 1.5 units onto the ground and returns its air time at the landing.
  float DropAndLand(Racer& racer, float presetAirTime, float requiredAirTime) {
    // The preset air time lets a short fall count as a long one, since the time spent falling is
    // added on top of it.
    racer = MakeRacer({0.0f, 1.5f, 0.0f}, Quaternion::Identity, [&](Racer& r) {
      r.cc->airTime = presetAirTime;
      r.cc->requiredAirTime = requiredAirTime;
      r.cc->boostCurve = BoostCurve();
    });
    // Stops at the first step that reports stable ground, so the air time returned is the
    // landing's own. The cap of 200 steps, or 4 s, turns a missed landing into a failed
    // expectation instead of an endless loop.
    for (int i = 0; i < 200 && !racer.motor->GroundingStatus().isStableOnGround; ++i) Step();
    EXPECT_TRUE(racer.motor->GroundingStatus().isStableOnGround);
    return racer.cc->airTime;
  }
};

// --- landing boost --------------------------------------------------------------------------------------

struct LandingCase {
  const char* name;
  bool levelStarted;
  bool hasLevelData;
  // Separates "more than" from "at least": one case sits a single float step past the threshold,
  // the other exactly on it.
  bool requiredJustBelowAirTime;  // else required equals the landing's air time exactly
  bool expectBoost;
};

class LandingBoostTest : public CharacterMotorControllerTest,
                         public ::testing::WithParamInterface<LandingCase> {};

TEST_P(LandingBoostTest, BoostsOnlyAfterMoreThanTheRequiredAirTimeWhileTheLevelRuns) {
  const LandingCase& c = GetParam();
  FlatGround();
  Level().levelStarted = c.levelStarted;
  if (!c.hasLevelData) data->levelData.reset();

  // A first drop measures the air time this fall takes; the second repeats it exactly.
  Racer probe;
  // An infinite requirement keeps the probe from earning a boost while its air time is being
  // measured.
  const float landing = DropAndLand(probe, 2.4f, std::numeric_limits<float>::infinity());
  ASSERT_GT(landing, 2.4f);
  // The probe lands where the second racer will, so it has to be gone before the same drop is
  // repeated, and its landing message is cleared with it.
  Engine::DestroyImmediate(probe.object);
  log.Clear();

  // nextafter toward zero yields the largest float below the measured time, the tightest
  // requirement that the landing still exceeds.
  const float required = c.requiredJustBelowAirTime ? std::nextafter(landing, 0.0f) : landing;
  Racer racer;
  // Exact equality is intended: the threshold above is one float step wide, so a drop that
  // differed even slightly would make the boost result meaningless.
  EXPECT_EQ(landing, DropAndLand(racer, 2.4f, required));
  EXPECT_TRUE(log.Contains(Engine::FormatMessage("On landed! Air Time:{0}", {landing})));
  if (c.expectBoost) {
    // A boost in progress has its clock before the curve's end; a clock resting exactly at the end
    // means that none was started.
    EXPECT_LT(racer.cc->boostT, racer.cc->BoostEndTime());
  } else {
    EXPECT_EQ(racer.cc->BoostEndTime(), racer.cc->boostT);
  }
}

INSTANTIATE_TEST_SUITE_P(Cases, LandingBoostTest,
                         ::testing::Values(LandingCase{"LongerThanRequired", true, true, true, true},
                                           LandingCase{"ExactlyRequired", true, true, false, false},
                                           LandingCase{"BeforeTheLevelStarted", false, true, true, false},
                                           LandingCase{"WithoutLevelData", true, false, true, false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(CharacterMotorControllerTest, BoostRaisesTheGroundSpeedAlongItsCurveUntilTheCurveEnds) {
  FlatGround();
  Level().levelStarted = true;
  Racer racer = GroundedRacer([](Racer& r) { r.cc->boostCurve = BoostCurve(); });
  EXPECT_EQ(1.0f, racer.cc->boostT);  // enabled: no boost runs
  // Forty steps at sharpness 15 leave exp(-12) of the gap, so the racer is practically at its
  // normal speed of 10 before the boost begins.
  Drive(racer, Forward(1.0f), 40);
  EXPECT_NEAR(10.0f, racer.cc->magnitude, 0.05f);
  EXPECT_FALSE(racer.cc->IsBoost());

  racer.cc->GetBoost();
  EXPECT_EQ(0.0f, racer.cc->boostT);
  // 25 steps bring the clock to 0.5 s, still on the curve's flat part, so the speed settles at 10
  // * 1.5 = 15.
  Drive(racer, Forward(1.0f), 25);
  EXPECT_NEAR(25 * kDt, racer.cc->boostT, 1e-4f);
  EXPECT_TRUE(racer.cc->IsBoost());
  EXPECT_NEAR(15.0f, racer.cc->magnitude, 0.1f);
  // The bonus needs forward input to count as a running boost.
  Drive(racer, Forward(0.0f), 1);
  EXPECT_FALSE(racer.cc->IsBoost());

  // 60 steps are 1.2 s, more than the boost has left. The clock has to stop exactly at the curve's
  // end, and the remaining steps let the speed ease back to 10.
  Drive(racer, Forward(1.0f), 60);
  EXPECT_EQ(1.0f, racer.cc->boostT);
  EXPECT_FALSE(racer.cc->IsBoost());
  EXPECT_NEAR(10.0f, racer.cc->magnitude, 0.1f);
}

TEST_F(CharacterMotorControllerTest, TimeInTheAirPausesTheBoost) {
  FlatGround();
  Level().levelStarted = true;
  Racer racer = GroundedRacer([](Racer& r) { r.cc->boostCurve = BoostCurve(); });
  racer.cc->GetBoost();
  Drive(racer, Forward(1.0f), 10);
  // Ten grounded steps put the clock near 0.2 s, well before the curve's end, so there is a
  // running boost to pause.
  const float beforeTakeOff = racer.cc->boostT;
  ASSERT_TRUE(racer.cc->IsBoost());

  racer.motor->SetPosition(racer.motor->Position() + Vector3(0.0f, 2.0f, 0.0f));
  Drive(racer, Forward(1.0f), 5);
  ASSERT_FALSE(racer.motor->GroundingStatus().isStableOnGround);
  // Compared exactly, because steps in the air must not advance the clock at all.
  EXPECT_EQ(beforeTakeOff, racer.cc->boostT);
  EXPECT_FALSE(racer.cc->IsBoost());

  // Advances one step at a time so that the loop ends on the landing step itself; the check below
  // allows for just one step of boost time after landing.
  for (int i = 0; i < 100 && !racer.motor->GroundingStatus().isStableOnGround; ++i)
    Drive(racer, Forward(1.0f), 1);
  ASSERT_TRUE(racer.motor->GroundingStatus().isStableOnGround);
  EXPECT_TRUE(racer.cc->IsBoost());
  EXPECT_NEAR(beforeTakeOff + kDt, racer.cc->boostT, 1e-5f);
}

TEST_F(CharacterMotorControllerTest, CurveWithoutKeysNeverBoosts) {
  FlatGround();
  Level().levelStarted = true;
  Racer racer = GroundedRacer();
  // GetBoost still resets the clock to zero, but without keys there is no length to run through,
  // so the clock stays there and the speed keeps its normal 10.
  racer.cc->GetBoost();
  Drive(racer, Forward(1.0f), 30);
  EXPECT_EQ(0.0f, racer.cc->boostT);
  EXPECT_FALSE(racer.cc->IsBoost());
  EXPECT_NEAR(10.0f, racer.cc->magnitude, 0.1f);
}

TEST_F(CharacterMotorControllerTest, IsBoostReadsFalseWhileTheControllerIsDisabled) {
  FlatGround();
  Racer racer = GroundedRacer();
  racer.cc->IsBoost(true);
  EXPECT_TRUE(racer.cc->IsBoost());
  racer.cc->SetEnabled(false);
  // The stored flag survives disabling. The getter combines it with the enabled state, so callers
  // should ask the getter and not the field.
  EXPECT_TRUE(racer.cc->isBoost);
  EXPECT_FALSE(racer.cc->IsBoost());
}

// --- ground and air velocity ------------------------------------------------------------------------------

struct GroundVelocityCase {
  const char* name;
  Vector3 start;
  float forward;
  float right;
  Vector3 expected;
};

class GroundVelocityTest : public CharacterMotorControllerTest,
                           public ::testing::WithParamInterface<GroundVelocityCase> {};

// The expected rates fit a sharpness of 15 * (1 + d) / 2, where d is the cosine between current
// and target direction and counts as 0 when either is zero. Along the motion that is 15, from rest
// or without input 7.5, and straight back 0. For example, 5 heading for 10 becomes 5 + 5 * 0.259,
// about 6.3, after one step.
TEST_P(GroundVelocityTest, ConvergesTowardTheTargetAtARateSetByTheTurn) {
  const GroundVelocityCase& c = GetParam();
  FlatGround();
  Racer racer = GroundedRacer();
  // Set after the racer has settled on the ground, so that the one driven step starts from exactly
  // this velocity.
  racer.motor->SetBaseVelocity(c.start);
  Drive(racer, Forward(c.forward, c.right), 1);
  const Vector3 v = racer.motor->BaseVelocity();
  EXPECT_NEAR(c.expected.x, v.x, 1e-3f);
  EXPECT_NEAR(c.expected.y, v.y, 1e-3f);
  EXPECT_NEAR(c.expected.z, v.z, 1e-3f);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, GroundVelocityTest,
    ::testing::Values(
        // Target along the motion: full rate.
        GroundVelocityCase{"AlongTheMotion", {0, 0, 5}, 1, 0, {0, 0, 5 + 5 * Smoothing(15.0f)}},
        // Zero input: the target is zero, half rate.
        GroundVelocityCase{"ZeroInputDecays", {0, 0, 10}, 0, 0, {0, 0, 10 * (1 - Smoothing(7.5f))}},
        // Straight back: no convergence at all.
        GroundVelocityCase{"StraightBackHolds", {0, 0, 5}, -1, 0, {0, 0, 5}},
        // From rest the target direction is the input's, laid along the ground; half rate.
        GroundVelocityCase{"SidewaysFromRest", {0, 0, 0}, 0, 1, {10 * Smoothing(7.5f), 0, 0}},
        // The length of the input is not limited.
        GroundVelocityCase{"LongInputRunsFaster", {0, 0, 0}, 2, 0, {0, 0, 20 * Smoothing(7.5f)}}),
    [](const auto& info) { return std::string(info.param.name); });

struct AirVelocityCase {
  const char* name;
  Vector3 start;
  float forward;
  // Zero means that no replacement is pending. A non-zero value takes the place of the whole
  // velocity for one step, before gravity and drag.
  Vector3 velocityFix;
  float expectedZ;  // before drag and gravity
  float expectedX;
};

class AirVelocityTest : public CharacterMotorControllerTest,
                        public ::testing::WithParamInterface<AirVelocityCase> {};

// Input adds at most 15 * 0.02 = 0.3 per step and cannot push the speed past 15: from 14.9 the
// gain is cut to 0.1. Above the limit the speed is not clamped, so braking from 20 gives 19.7.
TEST_P(AirVelocityTest, AirControlIsLimitedAndGravityEasesIn) {
  const AirVelocityCase& c = GetParam();
  // Fifty units up there is no ground within reach, so the step is purely an air step.
  Racer racer = MakeRacer({0, 50, 0});
  racer.motor->SetBaseVelocity(c.start);
  racer.cc->velocityFix = c.velocityFix;
  Drive(racer, Forward(c.forward), 1);

  // First air step: the eased gravity is NormalGravity * 3 dt; then drag.
  const float drag = 1.0f / (1.0f + 0.1f * kDt);
  const Vector3 v = racer.motor->BaseVelocity();
  EXPECT_NEAR(c.expectedX * drag, v.x, 1e-4f);
  // The start has no vertical part, so the fix supplies all of it. With a fix of 1, gravity takes
  // 30 * 3 * 0.02 * 0.02 = 0.036, and drag scales the remaining 0.964 by 1 / 1.002.
  EXPECT_NEAR((c.velocityFix.y - 30.0f * 3 * kDt * kDt) * drag, v.y, 1e-4f);
  EXPECT_NEAR(c.expectedZ * drag, v.z, 1e-4f);
  // The replacement is used up by the step; if it stayed, it would overwrite the velocity again on
  // the next one.
  EXPECT_EQ(0.0f, racer.cc->velocityFix.SqrMagnitude());
  EXPECT_FALSE(racer.cc->isBoost);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, AirVelocityTest,
    ::testing::Values(AirVelocityCase{"AcceleratesFromRest", {0, 0, 0}, 1, {}, 15 * kDt, 0},
                      AirVelocityCase{"StopsAtTheAirSpeedLimit", {0, 0, 14.9f}, 1, {}, 15, 0},
                      AirVelocityCase{"NoGainBeyondTheLimit", {0, 0, 15}, 1, {}, 15, 0},
                      AirVelocityCase{"BrakesBeyondTheLimit", {0, 0, 20}, -1, {}, 20 - 15 * kDt, 0},
                      AirVelocityCase{"VelocityFixReplacesTheVelocity", {0, 0, 50}, 0, {2, 1, 3}, 3, 2}),
    [](const auto& info) { return std::string(info.param.name); });

struct TakeOffCase {
  const char* name;
  // The racer moves along +z, so -1 makes the face oppose the motion and +1 makes it lean away.
  float slopeFacingZ;  // sign of the z part of the steep surface's normal
  bool expectFix;
};

class TakeOffTest : public CharacterMotorControllerTest, public ::testing::WithParamInterface<TakeOffCase> {};

TEST_P(TakeOffTest, LeavingStableGroundIntoASteepSurfaceContinuesAlongIt) {
  const TakeOffCase& c = GetParam();
  FlatGround();
  // A 70-degree face high above the ground, unstable to stand on.
  const float angle = 70.0f * Engine::Math::DegToRad;
  const Vector3 normal{0.0f, std::cos(angle), c.slopeFacingZ * std::sin(angle)};
  const Vector3 onFace{30.0f, 10.0f, 0.0f};
  // The box is one unit thick, so moving its centre half a unit back along the normal makes its
  // upper face pass through onFace.
  Box("steep", onFace - normal * 0.5f, {4, 1, 8}, kObstacleLayer,
      Quaternion::FromToRotation(Vector3::Up, normal));

  Racer racer = GroundedRacer();
  Drive(racer, Forward(1.0f), 40);
  // Read before the teleport, because this is the speed the take-off has to carry over.
  const float speed = racer.cc->magnitude;
  ASSERT_GT(speed, 9.0f);
  // Just above the face: the bottom sphere a hair off it, well within the ground detection distance.
  racer.motor->SetPosition(onFace + normal * 0.5068f - Vector3(0.0f, 0.5f, 0.0f));
  // Zero input keeps air control out of the result, leaving the carried velocity, gravity and
  // drag.
  Drive(racer, Forward(0.0f), 1);
  ASSERT_TRUE(racer.motor->GroundingStatus().foundAnyGround);
  ASSERT_FALSE(racer.motor->GroundingStatus().isStableOnGround);

  // The cross product of right and the normal is (0, -nz, ny), a unit vector along the face. For
  // the opposing face it is about (0, 0.94, 0.34), so a speed of 10 turns into 9.4 upward and 3.4
  // forward. A face leaning away needs no redirection.
  const Vector3 carried =
      c.expectFix ? Vector3::Cross(Vector3::Right, normal) * speed : Vector3(0.0f, 0.0f, speed);
  const Vector3 expected = (carried - Vector3(0.0f, 30.0f * 3 * kDt * kDt, 0.0f)) / (1.0f + 0.1f * kDt);
  const Vector3 v = racer.motor->BaseVelocity();
  EXPECT_NEAR(expected.x, v.x, 0.05f);
  EXPECT_NEAR(expected.y, v.y, 0.05f);
  EXPECT_NEAR(expected.z, v.z, 0.05f);
  EXPECT_EQ(0.0f, racer.cc->velocityFix.SqrMagnitude());
  // Taking off resets the air time before the step adds its own, so earlier time on the ground or
  // in the air does not leak in.
  EXPECT_EQ(kDt, racer.cc->airTime);
}

INSTANTIATE_TEST_SUITE_P(Cases, TakeOffTest,
                         ::testing::Values(TakeOffCase{"FacingTheMotion", -1.0f, true},
                                           TakeOffCase{"FacingAwayFromTheMotion", 1.0f, false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(CharacterMotorControllerTest, LeavingASlopeForTheAirWhileMovingIntoItCarriesOnAlongTheSlope) {
  // A 20-degree slope rising along +z through the origin.
  const float angle = 20.0f * Engine::Math::DegToRad;
  const Vector3 normal{0.0f, std::cos(angle), -std::sin(angle)};
  // As the one-unit-thick box is centred half a unit below the surface, its top passes through the
  // origin, where the racer starts.
  Box("slope", -normal * 0.5f, {20, 1, 60}, 0, Quaternion::FromToRotation(Vector3::Up, normal));
  Racer racer = MakeRacer({0.0f, 0.05f, 0.0f});
  Drive(racer, Forward(1.0f), 30);
  ASSERT_TRUE(racer.motor->GroundingStatus().isStableOnGround);
  const float speed = racer.cc->magnitude;
  ASSERT_GT(speed, 9.0f);

  // Thrown off the slope while heading into it.
  racer.motor->SetBaseVelocity({0.0f, 0.0f, speed});
  // Makes the next step treat the racer as airborne although the slope is right beneath it.
  // Without this the motor would find the ground again and take the stable ground path.
  racer.motor->ForceUnground();
  Drive(racer, Forward(0.0f), 1);
  const Engine::CharacterGroundingReport& ground = racer.motor->GroundingStatus();
  ASSERT_FALSE(ground.foundAnyGround);
  EXPECT_GT(Vector3::Dot(ground.groundNormal, normal), 0.9999f);  // the ground it left

  // Here the direction along the slope is about (0, 0.34, 0.94), so a speed of 10 carries on as
  // 3.4 upward and 9.4 forward, using the normal of the ground just left.
  const Vector3 carried = Vector3::Cross(Vector3::Right, normal) * speed;
  const Vector3 expected = (carried - Vector3(0.0f, 30.0f * 3 * kDt * kDt, 0.0f)) / (1.0f + 0.1f * kDt);
  const Vector3 v = racer.motor->BaseVelocity();
  EXPECT_NEAR(expected.x, v.x, 0.05f);
  EXPECT_NEAR(expected.y, v.y, 0.05f);
  EXPECT_NEAR(expected.z, v.z, 0.05f);
  EXPECT_EQ(0.0f, racer.cc->velocityFix.SqrMagnitude());

  // One step later the report has no ground normal left.
  Drive(racer, Forward(0.0f), 1);
  EXPECT_EQ(0.0f, racer.motor->GroundingStatus().groundNormal.SqrMagnitude());
}

// --- rotation ---------------------------------------------------------------------------------------------

struct RotationCase {
  const char* name;
  OrientationMethod method;
  BonusOrientationMethod bonus;
  float forward;
  float right;
  float startYaw;
  float startRoll;
  float expectedYaw;
  float expectedTilt;
};

class RotationTest : public CharacterMotorControllerTest,
                     public ::testing::WithParamInterface<RotationCase> {};

// Each case takes one step in free air, so the result shows the fraction turned and not just the
// final heading. The heading limit cuts at once, 80 to 50, whereas turning toward a look direction
// eases: 80 becomes 80 * 0.819, about 65.5.
TEST_P(RotationTest, HeadingLimitUpAlignmentAndFacing) {
  const RotationCase& c = GetParam();
  // The roll is applied first and the yaw after it, so the starting heading equals startYaw and
  // the tilt equals startRoll, whatever the other is.
  const Quaternion start =
      Quaternion::AngleAxis(c.startYaw, Vector3::Up) * Quaternion::AngleAxis(c.startRoll, Vector3::Forward);
  Racer racer = MakeRacer({0, 50, 0}, start, [&](Racer& r) {
    r.cc->OrientationMethod = c.method;
    r.cc->BonusOrientationMethod = c.bonus;
  });
  Drive(racer, Forward(c.forward, c.right), 1);
  EXPECT_NEAR(c.expectedYaw, YawOf(racer.motor->Rotation()), 0.05f);
  EXPECT_NEAR(c.expectedTilt, TiltOf(racer.motor->Rotation()), 0.05f);
}

// This equals exp(-0.2), about 0.819: a 30 degree error shrinks to 24.6, and a 90 degree turn
// covers 16.3 in its first step.
const float kTurn = 1.0f - Smoothing(10.0f);  // share of an angle left after one step at sharpness 10

INSTANTIATE_TEST_SUITE_P(
    Cases, RotationTest,
    ::testing::Values(
        // Without look input the heading limit keeps the facing within 50 degrees of the track axis.
        RotationCase{"DragZeroInputLimitsRightHeading", OrientationMethod::FromDragInput,
                     BonusOrientationMethod::None, 0, 0, 80, 0, 50, 0},
        RotationCase{"DragZeroInputLimitsLeftHeading", OrientationMethod::FromDragInput,
                     BonusOrientationMethod::None, 0, 0, -70, 0, -50, 0},
        RotationCase{"DragZeroInputKeepsAHeadingInsideTheLimit", OrientationMethod::FromDragInput,
                     BonusOrientationMethod::None, 0, 0, 30, 0, 30, 0},
        // The sideways axis turns the racer toward its own right.
        RotationCase{"DragSteersTowardItsRight", OrientationMethod::FromDragInput,
                     BonusOrientationMethod::None, 0, 1, 0, 0, 90 * (1 - kTurn), 0},
        // The all-zero camera rotation looks along the world's forward axis.
        RotationCase{"CameraTurnsTowardTheTrackAxis", OrientationMethod::TowardsCamera,
                     BonusOrientationMethod::None, 0, 0, 30, 0, 30 * kTurn, 0},
        // A look input replaces the heading limit's result.
        RotationCase{"FacingReplacesTheHeadingLimit", OrientationMethod::TowardsCamera,
                     BonusOrientationMethod::None, 0, 0, 80, 0, 80 * kTurn, 0},
        RotationCase{"MovementFacesTheInput", OrientationMethod::TowardsMovement,
                     BonusOrientationMethod::None, 1, 1, 0, 0, 45 * (1 - kTurn), 0},
        // Without look input the up axis eases toward world up (or against gravity).
        RotationCase{"UpEasesTowardWorldUp", OrientationMethod::FromDragInput, BonusOrientationMethod::None,
                     0, 0, 0, 30, 0, 30 * kTurn},
        RotationCase{"UpEasesAgainstGravity", OrientationMethod::FromDragInput,
                     BonusOrientationMethod::TowardsGravity, 0, 0, 0, 30, 0, 30 * kTurn}),
    [](const auto& info) { return std::string(info.param.name); });

// --- hits -------------------------------------------------------------------------------------------------

enum class HitResult { Crash, Bounce, Neither, OtherCharacter };

struct HitCase {
  const char* name;
  Vector3 normal;
  HitResult expected;
  // Up is taken against this vector. With zero gravity no surface counts as facing up, so even a
  // floor is judged by its head-on part alone.
  Vector3 gravity = {0, -30, 0};
  // Puts the obstacle on the racers' own layer, which marks it as another character and takes
  // precedence over the crash and bounce rules.
  bool sameLayer = false;
};

class HitTest : public CharacterMotorControllerTest, public ::testing::WithParamInterface<HitCase> {};

// The racer faces +z, so the normal's z tells how head-on the hit is and its y how much the
// surface faces up. The table fits these rules: crash when z is below -0.3 and y below 0.2,
// otherwise bounce when z is below 0.2 and y below 0.5, otherwise nothing. A value exactly on a
// limit falls to the milder result.
TEST_P(HitTest, ClassifiesTheHitByHowHeadOnAndHowUpwardTheSurfaceFaces) {
  const HitCase& c = GetParam();
  FlatGround();
  Engine::SceneObject* other =
      Box("obstacle", {0, 1, 10}, {2, 2, 1}, c.sameLayer ? kRacerLayer : kObstacleLayer);
  Racer racer = GroundedRacer([&](Racer& r) { r.cc->NormalGravity = c.gravity; });
  int crashes = 0;
  racer.cc->onCrashed.Add([&] { ++crashes; });
  // Messages logged while the racer was settling must not count as results of the hit.
  log.Clear();

  Engine::HitStabilityReport report;
  racer.cc->OnMovementHit(other->GetComponent<Engine::BoxCollider>()->Handle(), c.normal, {0, 1, 9.5f},
                          report);
  // A still racer without input on flat ground has nothing but the queued velocity to move by.
  Vector3 queued;
  // A bounce does not change the velocity inside the hit callback; it queues a push that the next
  // velocity update adds. Starting from zero exposes that push alone.
  racer.cc->UpdateVelocity(queued, kDt);

  EXPECT_EQ(c.expected == HitResult::Crash ? 1 : 0, crashes);
  EXPECT_EQ(c.expected == HitResult::Crash, log.Contains("Character crashed."));
  EXPECT_EQ(c.expected == HitResult::Bounce, log.Contains("Bounce"));
  EXPECT_EQ(c.expected == HitResult::OtherCharacter,
            log.Contains("Did hit other character. racer > [obstacle:True]"));
  // The push is 20 along the surface normal, so a ceiling hit drives the racer straight down.
  const Vector3 expectedPush = c.expected == HitResult::Bounce ? c.normal * 20.0f : Vector3::Zero;
  EXPECT_NEAR(expectedPush.x, queued.x, 1e-5f);
  EXPECT_NEAR(expectedPush.y, queued.y, 1e-5f);
  EXPECT_NEAR(expectedPush.z, queued.z, 1e-5f);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, HitTest,
    ::testing::Values(
        HitCase{"HeadOnWall", {0, 0, -1}, HitResult::Crash},
        HitCase{"AngledWall", {-0.5f, 0, -0.866f}, HitResult::Crash},
        HitCase{"JustPastTheCrashFacing", {0.95f, 0, -0.31f}, HitResult::Crash},
        HitCase{"AtTheCrashFacing", {0.9539392f, 0, -0.3f}, HitResult::Bounce},
        HitCase{"GlancingWall", {-0.98f, 0, -0.199f}, HitResult::Bounce},
        HitCase{"SideWall", {-1, 0, 0}, HitResult::Bounce},
        HitCase{"JustBeforeFacingAway", {-0.98f, 0, 0.199f}, HitResult::Bounce},
        HitCase{"AtTheBounceFacing", {-0.9797959f, 0, 0.2f}, HitResult::Neither},
        HitCase{"FacingAway", {-0.6f, 0, 0.8f}, HitResult::Neither},
        HitCase{"HeadOnBelowTheCrashUpFacing", {0, 0.19f, -0.9818f}, HitResult::Crash},
        HitCase{"HeadOnAtTheCrashUpFacing", {0, 0.2f, -0.9797959f}, HitResult::Bounce},
        HitCase{"HeadOnSteepRamp", {0, 0.45f, -0.893f}, HitResult::Bounce},
        HitCase{"HeadOnAtTheBounceUpFacing", {0, 0.5f, -0.866f}, HitResult::Neither},
        HitCase{"Floor", {0, 1, 0}, HitResult::Neither}, HitCase{"Ceiling", {0, -1, 0}, HitResult::Bounce},
        HitCase{"FloorWithoutGravityBounces", {0, 1, 0}, HitResult::Bounce, {0, 0, 0}},
        HitCase{"HeadOnWithoutGravityCrashes", {0, 0, -1}, HitResult::Crash, {0, 0, 0}},
        HitCase{"OtherCharacterHeadOn", {0, 0, -1}, HitResult::OtherCharacter, {0, -30, 0}, true},
        HitCase{"OtherCharacterGlancing", {-1, 0, 0}, HitResult::OtherCharacter, {0, -30, 0}, true}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(CharacterMotorControllerTest, RunningHeadOnIntoAWallCrashes) {
  FlatGround();
  Box("wall", {0, 1.5f, 6}, {6, 3, 1}, kObstacleLayer);
  Racer racer = GroundedRacer();
  int crashes = 0;
  racer.cc->onCrashed.Add([&] { ++crashes; });
  Drive(racer, Forward(1.0f), 60);
  // At least one, since holding the input against the wall may report the hit again on later
  // steps.
  EXPECT_GE(crashes, 1);
  EXPECT_TRUE(log.Contains("Character crashed."));
  EXPECT_FALSE(log.Contains("Bounce"));
  // The wall is one unit thick around z = 6, so its near face is at 5.5. Sixty unobstructed steps
  // would have gone well beyond it.
  EXPECT_LT(racer.motor->Position().z, 5.5f);
}

TEST_F(CharacterMotorControllerTest, GrazingAWallBouncesOffIt) {
  FlatGround();
  // Its inner face closes in on the racer's path at 10 degrees and faces it at -sin(10) head-on.
  Box("wall", {2, 1, 15}, {2, 2, 30}, kObstacleLayer, Quaternion::AngleAxis(-10.0f, Vector3::Up));
  Racer racer = GroundedRacer();
  int crashes = 0;
  racer.cc->onCrashed.Add([&] { ++crashes; });
  float leastX = 0.0f;
  for (int i = 0; i < 150 && !log.Contains("Bounce"); ++i) Drive(racer, Forward(1.0f), 1);
  ASSERT_TRUE(log.Contains("Bounce"));
  // The hit is logged while the racer moves, after that step's velocity was settled, so the push
  // shows in the velocity one step later.
  Drive(racer, Forward(1.0f), 1);
  EXPECT_LT(racer.motor->BaseVelocity().x, -5.0f);
  Drive(racer, Forward(1.0f), 10);
  leastX = racer.motor->Position().x;
  EXPECT_LT(leastX, -0.5f);
  EXPECT_EQ(0, crashes);
}

TEST_F(CharacterMotorControllerTest, RunningIntoAnotherRacerOnlyLogs) {
  FlatGround();
  MakeRacer({0, 0.02f, 4}, Quaternion::Identity, {}, "blocker");
  Racer runner = MakeRacer({0, 0.02f, 0}, Quaternion::Identity, {}, "runner");
  int crashes = 0;
  runner.cc->onCrashed.Add([&] { ++crashes; });
  // Both racers start slightly above the ground and need a few steps to settle before the run.
  Step(3);
  Drive(runner, Forward(1.0f), 40);
  EXPECT_TRUE(log.Contains("Did hit other character. runner > [blocker:True]"));
  EXPECT_EQ(0, crashes);
  EXPECT_FALSE(log.Contains("Character crashed."));
  EXPECT_FALSE(log.Contains("Bounce"));
}

TEST_F(CharacterMotorControllerTest, IgnoredCollidersAreRunThrough) {
  FlatGround();
  Engine::SceneObject* wall = Box("wall", {0, 1.5f, 6}, {6, 3, 1}, kObstacleLayer);
  Engine::SceneObject* other = Box("other", {20, 1.5f, 6}, {1, 1, 1}, kObstacleLayer);
  Racer racer = GroundedRacer(
      [&](Racer& r) { r.cc->IgnoredColliders.emplace_back(wall->GetComponent<Engine::BoxCollider>()); });
  EXPECT_FALSE(racer.cc->IsColliderValidForCollisions(wall->GetComponent<Engine::BoxCollider>()->Handle()));
  // The second box shares the wall's layer, which shows that the list excludes single colliders
  // and not a whole layer.
  EXPECT_TRUE(racer.cc->IsColliderValidForCollisions(other->GetComponent<Engine::BoxCollider>()->Handle()));
  int crashes = 0;
  racer.cc->onCrashed.Add([&] { ++crashes; });
  Drive(racer, Forward(1.0f), 60);
  EXPECT_EQ(0, crashes);
  // The wall's far face is at z = 6.5, so passing 8 means that the racer went right through it.
  EXPECT_GT(racer.motor->Position().z, 8.0f);
}

// --- jumps ------------------------------------------------------------------------------------------------

PlayerCharacterInputs Jump() {
  PlayerCharacterInputs inputs;
  inputs.JumpDown = true;
  return inputs;
}

// The request is made once and then acted on in the step. A later input without JumpDown does not
// withdraw a request still waiting, which the air jump cases rely on.
TEST_F(CharacterMotorControllerTest, JumpFromStableGroundLeavesItAtJumpSpeed) {
  FlatGround();
  Racer racer = GroundedRacer();
  racer.cc->SetInputs(Jump());
  Step();
  EXPECT_NEAR(10.0f, racer.motor->BaseVelocity().y, 1e-4f);
  Drive(racer, Forward(0.0f), 5);
  EXPECT_FALSE(racer.motor->GroundingStatus().isStableOnGround);
  EXPECT_GT(racer.motor->Position().y, 0.5f);
}

TEST_F(CharacterMotorControllerTest, JumpAddsTheMoveInputAlongItsDirection) {
  FlatGround();
  Racer racer = GroundedRacer();
  PlayerCharacterInputs inputs = Jump();
  inputs.MoveAxisForward = 0.5f;
  racer.cc->SetInputs(inputs);
  Step();
  const Vector3 v = racer.motor->BaseVelocity();
  EXPECT_NEAR(10.0f, v.y, 1e-4f);
  // The ground step's own convergence toward 5, then half the jump's forward speed on top.
  EXPECT_NEAR(5.0f * Smoothing(7.5f) + 5.0f, v.z, 1e-3f);
}

struct AirJumpCase {
  const char* name;
  // How long a request made in the air is remembered while waiting for ground, in seconds.
  float preGrace;
  // How long after leaving the ground a jump is still accepted, in seconds.
  float postGrace;
  bool afterOwnJump;  // the racer jumped itself, else it was lifted off the ground
  int airStepsBeforeRequest;
  bool expectJumpInAir;
  bool expectJumpOnLanding;
};

class AirJumpTest : public CharacterMotorControllerTest, public ::testing::WithParamInterface<AirJumpCase> {};

TEST_P(AirJumpTest, GraceTimesAndConsumedJumps) {
  const AirJumpCase& c = GetParam();
  FlatGround();
  Racer racer = GroundedRacer([&](Racer& r) {
    r.cc->JumpPreGroundingGraceTime = c.preGrace;
    r.cc->JumpPostGroundingGraceTime = c.postGrace;
  });
  if (c.afterOwnJump) {
    racer.cc->SetInputs(Jump());
  } else {
    racer.motor->SetPosition(racer.motor->Position() + Vector3(0.0f, 1.5f, 0.0f));
  }
  // The extra step takes the racer off the ground. With three more, the request comes roughly 0.06
  // to 0.08 s after leaving, inside a grace of 0.2 and outside one of 0.04.
  Drive(racer, Forward(0.0f), 1 + c.airStepsBeforeRequest);
  ASSERT_FALSE(racer.motor->GroundingStatus().isStableOnGround);

  racer.cc->SetInputs(Jump());
  // A jump replaces the upward speed with JumpUpSpeed, whatever it was.
  auto jumpedThisStep = [&] { return std::fabs(racer.motor->BaseVelocity().y - 10.0f) < 1e-3f; };
  Step();
  const bool jumpedInAir = jumpedThisStep();
  EXPECT_EQ(c.expectJumpInAir, jumpedInAir);

  bool landed = false;
  bool jumpedOnLanding = false;
  // Watches ten steps from the landing on, because the waiting jump may fire a little after the
  // ground is first reported. The outer cap ends the loop if no landing comes.
  for (int i = 0, afterLanding = 0; i < 200 && afterLanding < 10; ++i) {
    Drive(racer, Forward(0.0f), 1);
    // Once set, this stays set: a jump on landing takes the racer off the ground again, which must
    // not erase the landing.
    landed = landed || racer.motor->GroundingStatus().isStableOnGround;
    if (landed && jumpedThisStep()) jumpedOnLanding = true;
    if (landed) ++afterLanding;
  }
  EXPECT_TRUE(landed);
  EXPECT_EQ(c.expectJumpOnLanding, jumpedOnLanding);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, AirJumpTest,
    ::testing::Values(AirJumpCase{"NoGraceInTheAir", 0, 0, false, 3, false, false},
                      AirJumpCase{"WithinPostGroundingGrace", 0, 0.2f, false, 3, true, false},
                      AirJumpCase{"PastPostGroundingGrace", 0, 0.04f, false, 3, false, false},
                      // Grace does not allow a second jump before the racer stood on usable ground again.
                      AirJumpCase{"ConsumedJumpBlocksTheGrace", 0, 10, true, 3, false, false},
                      // A request that waits long enough is honoured on landing.
                      AirJumpCase{"PreGroundingGraceWaitsForTheGround", 5, 0, false, 3, false, true}),
    [](const auto& info) { return std::string(info.param.name); });

// --- crouching --------------------------------------------------------------------------------------------

struct CrouchCase {
  const char* name;
  bool ceiling;
  bool expectStanding;
};

class CrouchTest : public CharacterMotorControllerTest, public ::testing::WithParamInterface<CrouchCase> {};

TEST_P(CrouchTest, StandsUpOnlyWhereTheFullCapsuleFits) {
  const CrouchCase& c = GetParam();
  FlatGround();
  Engine::SceneObject* mesh = nullptr;
  Racer racer = GroundedRacer([&](Racer& r) {
    mesh = Engine::SceneObject::Create("mesh", r.object->GetTransform());
    r.cc->MeshRoot = mesh->GetTransform();
  });
  PlayerCharacterInputs crouch;
  crouch.CrouchDown = true;
  racer.cc->SetInputs(crouch);
  // Crouching takes effect inside SetInputs, before any step. The offset is half the height, so
  // the capsule's foot stays where it was.
  EXPECT_EQ(1.0f, racer.motor->CapsuleHeight());
  EXPECT_EQ(0.5f, racer.motor->CapsuleYOffset());
  EXPECT_EQ(0.5f, mesh->GetTransform()->GetLocalScale().y);
  Step(2);
  // The ceiling's underside is at 1.5, between the crouched height of 1 and the standing height of
  // 2. It is added after the crouch, as a standing capsule would already overlap it.
  if (c.ceiling) Box("ceiling", {0, 2.0f, 0}, {4, 1, 4}, kObstacleLayer);

  PlayerCharacterInputs rise;
  rise.CrouchUp = true;
  racer.cc->SetInputs(rise);
  // Unlike crouching, rising is checked after a step. If the full capsule does not fit, height,
  // offset and mesh scale must all stay crouched together.
  Step();
  EXPECT_EQ(c.expectStanding ? 2.0f : 1.0f, racer.motor->CapsuleHeight());
  EXPECT_EQ(c.expectStanding ? 1.0f : 0.5f, racer.motor->CapsuleYOffset());
  EXPECT_EQ(c.expectStanding ? 1.0f : 0.5f, mesh->GetTransform()->GetLocalScale().y);
}

INSTANTIATE_TEST_SUITE_P(Cases, CrouchTest,
                         ::testing::Values(CrouchCase{"OpenSky", false, true},
                                           CrouchCase{"LowCeiling", true, false}),
                         [](const auto& info) { return std::string(info.param.name); });

// --- figures and state ------------------------------------------------------------------------------------

TEST_F(CharacterMotorControllerTest, AfterEachStepTheSpeedFiguresFollowTheMotor) {
  FlatGround();
  Racer racer = GroundedRacer([](Racer& r) { r.cc->MaxStableMoveSpeed = 8.0f; });
  Drive(racer, Forward(1.0f), 10);
  EXPECT_EQ(racer.motor->BaseVelocity().Magnitude(), racer.cc->Magnitude());
  // The share is measured against the configured ground speed, here changed to 8, so it follows
  // the setting and not a fixed 10.
  EXPECT_FLOAT_EQ(racer.cc->magnitude / 8.0f, racer.cc->CurrentSpeedPercentage());
  EXPECT_EQ(0.0f, racer.cc->AirTime());

  racer.motor->SetPosition(racer.motor->Position() + Vector3(0.0f, 3.0f, 0.0f));
  Drive(racer, Forward(1.0f), 5);
  // Reset on take-off, then one step's time per air step.
  EXPECT_NEAR(5 * kDt, racer.cc->airTime, 1e-6f);
}

TEST_F(CharacterMotorControllerTest, AiInputsSetTheMoveAndLookDirections) {
  FlatGround();
  // A sharpness of 1000 leaves exp(-20) of the angle after one step, so the test sees the final
  // heading and not a partial turn.
  Racer racer = GroundedRacer([](Racer& r) { r.cc->OrientationSharpness = 1000.0f; });
  AICharacterInputs inputs;
  inputs.MoveVector = {1, 0, 0};
  inputs.LookVector = {1, 0, 0};
  // Given once and kept for all twenty steps; the directions stay in force until new inputs
  // replace them.
  racer.cc->SetInputs(inputs);
  Step(20);
  EXPECT_GT(racer.motor->BaseVelocity().x, 5.0f);
  // A look input overrides the heading limit.
  EXPECT_NEAR(90.0f, YawOf(racer.motor->Rotation()), 1.0f);
}

TEST_F(CharacterMotorControllerTest, AddedVelocityIsAppliedOnceAtTheEndOfTheNextStep) {
  FlatGround();
  Racer racer = GroundedRacer();
  racer.cc->AddVelocity({0, 0, 3});
  racer.cc->AddVelocity({0, 0, 1});
  Vector3 v;
  // Both additions are summed to 4 before being applied. The racer is still and without input, so
  // nothing else contributes to v.
  racer.cc->UpdateVelocity(v, kDt);
  EXPECT_NEAR(4.0f, v.z, 1e-6f);
  Vector3 again;
  // The second update adds nothing, because applying the queue also empties it; otherwise a single
  // push would accelerate the racer on each step.
  racer.cc->UpdateVelocity(again, kDt);
  EXPECT_EQ(0.0f, again.z);
}

}  // namespace
}  // namespace Mossbank::Galeway::Testing
