/*
 * Checks helpers for centres and boxes, rotations, throws, interpolation and curve lengths against
 * values worked out by hand. Most tests walk a table of inputs and expected results and print the
 * index or input of a failing case. Those that create scene objects or depend on frame time set up
 * a local runtime first, and the throw cases run through two kits that must agree.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <iterator>
#include <ostream>
#include <vector>

#include "kit/core/utils/mossbank/utils.h"
#include "kit/core/utils/utils.h"
#include "platform/core/runtime.h"
#include "platform/core/scene_object.h"
#include "platform/core/transform.h"
#include "support/math_printers.h"

namespace Tellwick::Kit::Core {
namespace {

using Engine::Bounds;
using Engine::Quaternion;
using Engine::Vector3;

// Heights are dropped and the box spans the extremes in x and z. Here x runs from -3 to 5 and z
// from 2 to 10, which gives the centre (1, 0, 6) and the size (8, 0, 8).
TEST(UtilsCentres, GroundPlaneCentreAndBoxOverPositions) {
  const std::vector<Vector3> positions{{1, 7, 2}, {-3, -4, 10}, {5, 100, 6}};
  EXPECT_EQ(Vector3(1, 0, 6), Utils::GetCenter(positions));
  const Bounds box = Utils::GetBounds(positions);
  EXPECT_EQ(Vector3(1, 0, 6), box.center);
  EXPECT_EQ(Vector3(8, 0, 8), box.Size());
  // One position: its ground point and an empty box.
  EXPECT_EQ(Vector3(4, 0, -2), Utils::GetCenter({Vector3{4, 9, -2}}));
  EXPECT_EQ(Vector3::Zero, Utils::GetBounds({Vector3{4, 9, -2}}).Size());
}

TEST(UtilsCentres, ObjectsAndComponentsUseTheirWorldPositions) {
  Engine::Runtime runtime;
  auto* parent = Engine::SceneObject::Create("parent");
  parent->GetTransform()->SetPosition({10, 0, 10});
  auto* child = Engine::SceneObject::Create("child", parent->GetTransform());
  child->GetTransform()->SetLocalPosition({2, 3, -4});  // world (12, 3, 6)
  auto* other = Engine::SceneObject::Create("other");
  other->GetTransform()->SetPosition({-2, 0, 0});

  // Local positions would give a different answer: the child's (2, 3, -4) and the other's (-2, 0,
  // 0) would centre on (0, 0, -2) instead of (5, 0, 3).
  const std::vector<Engine::SceneObject*> objects{child, other};
  EXPECT_EQ(Vector3(5, 0, 3), Utils::GetCenter(objects));
  const std::vector<Engine::Transform*> transforms{child->GetTransform(), other->GetTransform()};
  EXPECT_EQ(Vector3(14, 0, 6), Utils::GetBounds(transforms).Size());
}

TEST(UtilsCentres, Intersects2DIgnoresDepthAndIsInBoundsTakesEitherCorner) {
  // Far apart in z only: flattened onto XY they overlap.
  const Bounds a({0, 0, 0}, {2, 2, 2});
  const Bounds farInZ({0.5f, 0.5f, 50}, {2, 2, 2});
  EXPECT_TRUE(Utils::Intersects2D(a, farInZ));
  EXPECT_FALSE(a.Intersects(farInZ));
  EXPECT_FALSE(Utils::Intersects2D(a, Bounds({0, 5, 0}, {2, 2, 2})));
  EXPECT_TRUE(Utils::Intersects2D(a, Bounds({2, 0, 0}, {2, 2, 2})));  // touching edges count

  struct Case {
    Bounds other;
    bool expected;
  };
  // True when the minimum or the maximum corner of the second box lies inside the first, boundary
  // included. This is not an overlap test: a box from -2 to 2 surrounds the first one and still
  // gives false, so the order of the arguments matters.
  const Case cases[] = {
      {Bounds({0.5f, 0.5f, 0.5f}, {1, 1, 1}), true},     // fully inside
      {Bounds({1.5f, 1.5f, 1.5f}, {2, 2, 2}), true},     // only its minimum corner inside
      {Bounds({-1.5f, -1.5f, -1.5f}, {2, 2, 2}), true},  // only its maximum corner inside
      {Bounds({2, 2, 2}, {2, 2, 2}), true},              // minimum corner on the boundary
      {Bounds({0, 0, 0}, {4, 4, 4}), false},             // encloses a, but neither corner is inside
      {Bounds({5, 0, 0}, {1, 1, 1}), false},
  };
  for (const auto& c : cases) {
    // The loop variable is a reference into the array, so its address minus the start is the index
    // of the case.
    SCOPED_TRACE(testing::Message() << "case " << (&c - &*std::begin(cases)));
    EXPECT_EQ(c.expected, Utils::IsInBounds(a, c.other)) << c.other.center.x << " " << c.other.Size().x;
  }
}

TEST(UtilsDirections, RotateYTurnsInTheGroundPlaneAndNormalizes) {
  struct Case {
    Vector3 vector;
    float angle;
    Vector3 expected;
  };
  // A positive angle turns +z towards -x and +x towards +z. The vector is flattened and brought to
  // unit length, so (0, 5, 3) counts as (0, 0, 1). What is too short to have a direction gives
  // zero: (4e-6, 0, 4e-6) has a length of about 5.7e-6.
  const Case cases[] = {
      {{0, 0, 1}, 90, {-1, 0, 0}},        {{0, 0, 1}, 0, {0, 0, 1}},   {{0, 0, 1}, 180, {0, 0, -1}},
      {{1, 0, 0}, 90, {0, 0, 1}},         {{0, 5, 3}, -90, {1, 0, 0}},  // y dropped, then unit length
      {{0, 1, 0}, 45, {0, 0, 0}},                                       // nothing left in the ground plane
      {{4e-6f, 0, 4e-6f}, 30, {0, 0, 0}},                               // length below 1e-5
  };
  for (const auto& c : cases) EXPECT_EQ(c.expected, Utils::RotateY(c.vector, c.angle)) << c.angle;

  // The two variants start from different axes. In degrees, angle 0 points along +z unless a start
  // direction is passed; in radians it points along +x. The same angle therefore lands a quarter
  // turn apart.
  EXPECT_EQ(Vector3(0, 0, 2), Utils::GetCirclePositionDeg(2, 0));
  EXPECT_EQ(Vector3(-3, 0, 0), Utils::GetCirclePositionDeg(3, 90));
  EXPECT_EQ(Vector3(0, 0, 2), Utils::GetCirclePositionDeg(2, 90, {1, 0, 0}));
  EXPECT_EQ(Vector3(0, 0, 2), Utils::GetCirclePositionRad(2, Engine::Math::PI / 2));
  EXPECT_EQ(Vector3(2, 0, 0), Utils::GetCirclePositionRad(2, 0));
}

TEST(UtilsDirections, RotationTowardsATargetIsTheAngleFromItPlus90) {
  struct Case {
    Engine::Vector2 body, target;
    float expected;
  };
  // The angle is that of body minus target, plus 90. The last case has the offset (1, 1), so 45 +
  // 90 = 135.
  const Case cases[] = {
      {{0, 0}, {0, 1}, 0},    // atan2(-1, 0) = -90
      {{0, 0}, {1, 0}, 270},  // atan2(0, -1) = 180
      {{0, 0}, {-1, 0}, 90},
      {{3, 3}, {2, 2}, 135},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << "case " << (&c - &*std::begin(cases)));
    EXPECT_NEAR(c.expected, Utils::GetRotationTowards(c.body, c.target), 1e-4f)
        << c.target.x << "," << c.target.y;
  }
}

TEST(UtilsDirections, RotationZIsOffsetOrReplacedOnTheWorldRotation) {
  Engine::Runtime runtime;
  auto* object = Engine::SceneObject::Create("spinner");
  Engine::Transform* t = object->GetTransform();
  t->SetEulerAngles({0, 30, 350});
  // 350 + 20 = 370 reads back as 10, and the -45 set below reads back as 315. The y angle must
  // come through both calls unchanged.
  Utils::OffsetRotationZ(t, 20);
  EXPECT_NEAR(30.0f, t->GetEulerAngles().y, 1e-3f);
  EXPECT_NEAR(10.0f, t->GetEulerAngles().z, 1e-3f);
  Utils::SetRotationZ(t, -45);
  EXPECT_NEAR(30.0f, t->GetEulerAngles().y, 1e-3f);
  EXPECT_NEAR(315.0f, t->GetEulerAngles().z, 1e-3f);

  Utils::SetScale2D(t, 3);
  EXPECT_EQ(Vector3(3, 3, 1), t->GetLocalScale());
}

TEST(UtilsDirections, AngularVelocityIsNineTenthsOfTheAngleInRadiansPerSecond) {
  Engine::Runtime runtime;
  // Written directly, without running a frame, so the divisor of the angular velocity is known
  // exactly.
  runtime.Time().deltaTime = 0.5f;
  // 0.9 * pi / 180, divided by the frame time. A turn of 90 degrees in 0.5 s comes out at about
  // 2.83 radians per second.
  const float perDegree = 0.015707962f / 0.5f;
  const Quaternion quarterTurn = Quaternion::AngleAxis(90, Vector3::Up);
  EXPECT_EQ(Vector3(0, 90 * perDegree, 0), Utils::GetAngularVelocity(quarterTurn));
  // Above 180 degrees it turns the short way round.
  EXPECT_EQ(Vector3(0, -90 * perDegree, 0),
            Utils::GetAngularVelocity(Quaternion::AngleAxis(270, Vector3::Up)));
  EXPECT_EQ(Vector3::Zero, Utils::GetAngularVelocity(Quaternion::Identity));

  const Quaternion from = Quaternion::AngleAxis(30, Vector3::Right);
  // The turn is applied on the left, in world space, so the delta has to be `to` times the inverse
  // of `from`. Multiplying in the other order would give a turn about an axis tilted by the
  // starting rotation.
  const Quaternion to = quarterTurn * from;
  EXPECT_EQ(quarterTurn, Utils::GetQuaternionDelta(from, to));
  EXPECT_EQ(Vector3(0, 90 * perDegree, 0), Utils::GetAngularVelocity(from, to));
}

TEST(UtilsDirections, DistanceBetweenWorldPositions) {
  Engine::Runtime runtime;
  auto* a = Engine::SceneObject::Create("a");
  auto* b = Engine::SceneObject::Create("b");
  a->GetTransform()->SetPosition({1, 2, 3});
  b->GetTransform()->SetPosition({4, 6, 3});
  // The offset is (3, 4, 0), so the length is 5.
  EXPECT_FLOAT_EQ(5.0f, Utils::GetDistance(a, b));
}

// Both kits compute the same throw.
template <class KitUtils>
void ExpectLaunch(Vector3 start, Vector3 target, float h, float gravity, Vector3 velocity, float time) {
  // The result is taken with auto because each kit may return a type of its own; only the two
  // members read below have to exist in both.
  const auto data = KitUtils::CalculateLaunchData(start, target, h, gravity);
  EXPECT_NEAR(time, data.timeToTarget, 1e-5f);
  EXPECT_EQ(velocity, data.initialVelocity);
}

TEST(UtilsLaunchData, ThrowOverAnApexOntoTheTarget) {
  struct Case {
    Vector3 start, target;
    float h, gravity;
    Vector3 velocity;
    float time;
  };
  // h is the apex height above the start. The upward speed is sqrt(2 * 10 * 5) = 10, which lasts 1
  // s. The fall takes sqrt(2 * drop / 10), with the drop measured from the apex to the target: 20
  // in the third case, so 2 s. Horizontal speed is the offset over the whole time, -6 / 3 = -2 and
  // 9 / 3 = 3.
  const Case cases[] = {
      // up 1 s to the apex, down 1 s to the same height
      {{0, 0, 0}, {10, 0, 0}, 5, -10, {5, 10, 0}, 2},
      // offsets count, not positions; z as x
      {{3, 1, -2}, {3, 1, 6}, 5, -10, {0, 10, 4}, 2},
      // target 15 below the start: 1 s up, 2 s down from the apex 20 above the target
      {{0, 0, 0}, {-6, -15, 9}, 5, -10, {-2, 10, 3}, 3},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << "case " << (&c - &*std::begin(cases)));
    ExpectLaunch<Utils>(c.start, c.target, c.h, c.gravity, c.velocity, c.time);
    ExpectLaunch<Mossbank::Kit::Core::Utils>(c.start, c.target, c.h, c.gravity, c.velocity, c.time);
  }
}

TEST(UtilsLaunchData, UpwardGravityThrowsDownwards) {
  // Mirrored: h below the start under upward acceleration.
  const LaunchData data = Utils::CalculateLaunchData({0, 0, 0}, {10, 0, 0}, -5, 10);
  EXPECT_NEAR(2.0f, data.timeToTarget, 1e-5f);
  EXPECT_EQ(Vector3(5, -10, 0), data.initialVelocity);
}

TEST(UtilsInterpolation, RemapAndEasing) {
  struct Case {
    float value, expected;
  };
  // The position of the value between 2 and 6, clamped to 0..1: 3 gives (3 - 2) / 4 = 0.25, while
  // 1 and 9 stop at the ends.
  for (const Case c : {Case{1, 0}, Case{2, 0}, Case{3, 0.25f}, Case{6, 1}, Case{9, 1}})
    EXPECT_FLOAT_EQ(c.expected, Utils::Remap(c.value, 2, 6)) << c.value;
  // The same fraction is then mapped to an output range: 5 is halfway from 0 to 10, so 150. Input
  // outside the range stops at its ends, and without an output range the result runs from 0 to 1.
  EXPECT_FLOAT_EQ(150.0f, Utils::Remap2(5, 0, 10, 100, 200));
  EXPECT_FLOAT_EQ(100.0f, Utils::Remap2(-5, 0, 10, 100, 200));
  EXPECT_FLOAT_EQ(200.0f, Utils::Remap2(15, 0, 10, 100, 200));
  EXPECT_FLOAT_EQ(0.25f, Utils::Remap2(2.5f, 0, 10));

  // Two mirrored halves that meet at 0.5: 4 * 0.25^3 = 0.0625 in the first, and 1 - 0.0625 =
  // 0.9375 at the matching point of the second.
  for (const Case c : {Case{0, 0}, Case{0.25f, 0.0625f}, Case{0.5f, 0.5f}, Case{0.75f, 0.9375f}, Case{1, 1}})
    EXPECT_FLOAT_EQ(c.expected, Utils::InOutCubic(c.value)) << c.value;
}

TEST(UtilsInterpolation, PolylineLerpCountsSegmentsAndClamps) {
  const Vector3 a{0, 0, 0}, b{10, 0, 0}, c{10, 0, 20};
  struct Case {
    float t;
    Vector3 expected;
  };
  // The whole part of t picks the segment and the fraction the place on it, so 1.5 is halfway from
  // b to c. Every segment takes one unit of t however long it is: the second is twice as long as
  // the first. Values outside 0 to 2 stop at the end points.
  const Case cases[] = {{1.5f, {10, 0, 10}}, {0.25f, {2.5f, 0, 0}}, {5, c}, {-1, a}, {1, b}, {2, c}};
  const std::vector<Vector3> list{a, b, c};
  for (const auto& k : cases) EXPECT_EQ(k.expected, Utils::Lerp(list, k.t)) << k.t;
  // A single point has no segment, so it is the answer for any t.
  EXPECT_EQ(a, Utils::Lerp({a}, 0.7f));

  // This overload also stores its result in the first argument, so the calls build on each other:
  // 2 becomes 6, then 10, and the last call, with its factor clamped to 0, leaves it at 10.
  float current = 2;
  EXPECT_FLOAT_EQ(6.0f, Utils::Lerp(current, 10, 0.5f));
  EXPECT_FLOAT_EQ(6.0f, current);
  EXPECT_FLOAT_EQ(10.0f, Utils::Lerp(current, 10, 3));  // factor clamped
  EXPECT_FLOAT_EQ(10.0f, Utils::Lerp(current, 0, -1));
}

TEST(UtilsInterpolation, NearestPointStaysOnTheSegment) {
  struct Case {
    Vector3 origin, end, point, expected;
  };
  // The point is projected onto the line and the result is held between the two ends, so x = 20
  // stops at 10 and x = -3 at 0. When both ends coincide there is no direction to project on, and
  // the shared point is returned.
  const Case cases[] = {
      {{0, 0, 0}, {10, 0, 0}, {20, 5, 0}, {10, 0, 0}},
      {{0, 0, 0}, {10, 0, 0}, {-3, 1, 0}, {0, 0, 0}},
      {{0, 0, 0}, {10, 0, 0}, {4, 7, -2}, {4, 0, 0}},
      {{1, 1, 1}, {1, 1, 1}, {5, 5, 5}, {1, 1, 1}},  // degenerate segment
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << "case " << (&c - &*std::begin(cases)));
    EXPECT_EQ(c.expected, Utils::FindNearestPointOnLine(c.origin, c.end, c.point));
  }
}

TEST(UtilsInterpolation, MaxTimeSkipsCurvesWithoutKeys) {
  const Engine::KeyframedCurve empty;
  // The arguments are start time, start value, end time and end value, so this curve ends at 0.5.
  const Engine::KeyframedCurve short_ = Engine::KeyframedCurve::Linear(0, 0, 0.5f, 1);
  const Engine::KeyframedCurve long_ = Engine::KeyframedCurve::Linear(0.2f, 0, 2.5f, 1);
  const Engine::KeyframedCurve negative = Engine::KeyframedCurve::Linear(-3, 0, -1, 1);
  EXPECT_EQ(0.0f, Utils::GetMaxTime(empty));
  EXPECT_EQ(2.5f, Utils::GetMaxTime(long_));
  const std::vector<Engine::KeyframedCurve> curves{short_, empty, long_};
  EXPECT_EQ(2.5f, Utils::GetMaxTimeFromCurves(curves));
  // An empty curve does not count as 0 against curves that end before 0.
  const std::vector<Engine::KeyframedCurve> earlier{empty, negative};
  EXPECT_EQ(-1.0f, Utils::GetMaxTimeFromCurves(earlier));
  // With no keys in any curve there is no end time to report, and the result is 0.
  EXPECT_EQ(0.0f, Utils::GetMaxTimeFromCurves(std::vector<Engine::KeyframedCurve>{empty}));
  // A null pointer is skipped in the same way as a curve without keys.
  const std::vector<const Engine::KeyframedCurve*> pointers{nullptr, &short_, &empty};
  EXPECT_EQ(0.5f, Utils::GetMaxTimeFromCurves(pointers));
}

}  // namespace
}  // namespace Tellwick::Kit::Core
