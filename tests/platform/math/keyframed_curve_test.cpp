/*
 * Checks a curve of sorted keys, written as time, value, in tangent and out tangent, against
 * numbers worked out apart from the curve code. The evaluation tests go from exact key hits and
 * points between keys to times outside the range, curves with one key or none, and infinite
 * tangents. The editing test runs one curve through a chain of adds, moves and removals, so its
 * later expectations depend on the key order left by the earlier steps. The last test builds
 * curves through the factory helpers and evaluates them.
 */
#include "platform/math/keyframed_curve.h"

#include <gtest/gtest.h>

#include <limits>

namespace Engine {
namespace {

// Cubic Hermite basis, written out here so the expectations do not come from the curve code.
float Hermite(float s, float p0, float m0, float p1, float m1) {
  // The weights h00 and h01 sum to 1, so two equal values with zero tangents stay flat. The
  // tangents m0 and m1 must already be multiplied by the segment's span, because s runs from 0 to
  // 1 rather than in curve time.
  const float h00 = 2 * s * s * s - 3 * s * s + 1;
  const float h10 = s * s * s - 2 * s * s + s;
  const float h01 = -2 * s * s * s + 3 * s * s;
  const float h11 = s * s * s - s * s;
  return h00 * p0 + h10 * m0 + h01 * p1 + h11 * m1;
}

// Every key has different in and out tangents, so using the wrong one of a pair shows.
KeyframedCurve ThreeKeys() { return KeyframedCurve{{0, 0, 5, 2}, {2, 4, -1, 3}, {3, 1, 0.5f, -7}}; }

TEST(KeyframedCurve, EvaluatesHermiteWithLeftOutAndRightInTangentsScaledByTheInterval) {
  const KeyframedCurve curve = ThreeKeys();
  struct Case {
    float time, expected;
  };
  // First segment: span 2, tangents 2 * 2 and -1 * 2. Second: span 1, tangents 3 and 0.5.
  const Case cases[] = {
      {0.5f, Hermite(0.25f, 0, 4, 4, -2)},
      {1.0f, Hermite(0.5f, 0, 4, 4, -2)},
      {1.5f, Hermite(0.75f, 0, 4, 4, -2)},
      {2.25f, Hermite(0.25f, 4, 3, 1, 0.5f)},
      {2.5f, Hermite(0.5f, 4, 3, 1, 0.5f)},
      {0.0f, 0.0f},
      {2.0f, 4.0f},
      {3.0f, 1.0f},
  };
  // Here s is the time since the left key divided by the span, so 1.5 in the first segment gives
  // 0.75 and 2.25 in the second gives 0.25.
  for (const auto& c : cases) EXPECT_NEAR(c.expected, curve.Evaluate(c.time), 1e-5f) << "t=" << c.time;
  // The same numbers by hand: h at s = 0.5 is (0.5, 0.125, 0.5, -0.125).
  EXPECT_NEAR(2.75f, curve.Evaluate(1.0f), 1e-5f);
  // The call operator must agree with Evaluate. The values give 0.5 * 4 + 0.5 * 1 = 2.5, and the
  // tangents add 0.125 * 3 and -0.125 * 0.5.
  EXPECT_NEAR(2.5f + 0.375f - 0.0625f, curve(2.5f), 1e-5f);
}

TEST(KeyframedCurve, HoldsTheEndValuesOutsideItsKeysAndHandlesFewKeys) {
  const KeyframedCurve curve = ThreeKeys();
  EXPECT_EQ(0.0f, curve.Evaluate(-1.0f));
  EXPECT_EQ(1.0f, curve.Evaluate(3.5f));
  EXPECT_EQ(1.0f, curve.Evaluate(std::numeric_limits<float>::infinity()));
  // NaN has no place in the key order, yet the result must be a finite number; here it equals the
  // first key's value.
  EXPECT_EQ(0.0f, curve.Evaluate(std::numeric_limits<float>::quiet_NaN()));

  // The tangents of 3 would show up as a slope if a lone key were extrapolated instead of held.
  const KeyframedCurve single{{1.5f, 7.0f, 3.0f, 3.0f}};
  for (const float t : {-10.0f, 1.5f, 2.0f, 100.0f}) EXPECT_EQ(7.0f, single.Evaluate(t)) << t;
  const KeyframedCurve empty;
  EXPECT_EQ(0.0f, empty.Evaluate(0.5f));
  EXPECT_EQ(0.0f, empty.LastKeyTime());
  EXPECT_EQ(0, empty.Length());
}

TEST(KeyframedCurve, InfiniteTangentHoldsTheLeftValueUntilTheRightKey) {
  const float inf = std::numeric_limits<float>::infinity();
  // One infinite tangent on either side of the segment is enough to make it a step, whatever its
  // sign. Put through the Hermite formula, it would give 0 * infinity, which is NaN, at the left
  // key.
  const KeyframedCurve stepOut{{0, 1, 0, inf}, {1, 5, 0, 0}};
  const KeyframedCurve stepIn{{0, 1, 0, 0}, {1, 5, -inf, 0}};
  for (const KeyframedCurve* curve : {&stepOut, &stepIn}) {
    EXPECT_EQ(1.0f, curve->Evaluate(0.0f));
    EXPECT_EQ(1.0f, curve->Evaluate(0.5f));
    EXPECT_EQ(1.0f, curve->Evaluate(0.999f));
    // The step is taken exactly at the right key's time, not after it.
    EXPECT_EQ(5.0f, curve->Evaluate(1.0f));
  }
}

TEST(KeyframedCurve, KeysStaySortedAndDuplicateTimesAreRefused) {
  KeyframedCurve curve{{3, 30}, {1, 10}, {2, 20}};
  ASSERT_EQ(3, curve.Length());
  EXPECT_EQ(1.0f, curve[0].time);
  EXPECT_EQ(3.0f, curve.LastKeyTime());
  EXPECT_EQ(1.0f, curve.FirstKeyTime());
  // AddKey returns the index where the key landed: 1.5 goes between 1 and 2. A taken time gives -1
  // and leaves the old key alone, which the value 20 at index 2 confirms below.
  EXPECT_EQ(1, curve.AddKey(1.5f, 15));
  EXPECT_EQ(-1, curve.AddKey(2, 99));
  EXPECT_EQ(4, curve.AddKey(4, 40));
  const float expectedTimes[] = {1, 1.5f, 2, 3, 4};
  ASSERT_EQ(5u, curve.Keys().size());
  for (int i = 0; i < 5; ++i) EXPECT_EQ(expectedTimes[i], curve.Keys()[i].time);
  EXPECT_EQ(20.0f, curve[2].value);

  EXPECT_EQ(0, curve.MoveKey(4, {0.5f, 5}));  // the last key becomes the first
  EXPECT_EQ(0.5f, curve[0].time);
  // The times are now 0.5, 1, 1.5, 2 and 3, so this move would make a duplicate.
  EXPECT_EQ(-1, curve.MoveKey(0, {3, 0}));  // 3 is taken by another key
  EXPECT_EQ(-1, curve.MoveKey(9, {9, 0}));
  curve.RemoveKey(0);
  // An index past the end is ignored. The length of 4 below also shows that the two refused moves
  // did not drop a key.
  curve.RemoveKey(17);
  EXPECT_EQ(4, curve.Length());
  EXPECT_EQ(1.0f, curve.FirstKeyTime());
}

TEST(KeyframedCurve, AuthoringHelpers) {
  const KeyframedCurve linear = KeyframedCurve::Linear(0, 0, 2, 10);
  for (const float t : {0.0f, 0.5f, 1.0f, 1.5f, 2.0f}) EXPECT_NEAR(5.0f * t, linear.Evaluate(t), 1e-5f) << t;
  const KeyframedCurve constant = KeyframedCurve::Constant(0, 1, 5);
  for (const float t : {-1.0f, 0.3f, 0.7f, 2.0f}) EXPECT_EQ(5.0f, constant.Evaluate(t)) << t;
  const KeyframedCurve ease = KeyframedCurve::EaseInOut(0, 0, 1, 10);
  EXPECT_NEAR(10 * Hermite(0.25f, 0, 0, 1, 0), ease.Evaluate(0.25f), 1e-5f);
  EXPECT_NEAR(5.0f, ease.Evaluate(0.5f), 1e-5f);
  // Both ends share time 2, so one key is left and no slope over a zero span is needed.
  EXPECT_EQ(1, KeyframedCurve::Linear(2, 3, 2, 4).Length());

  // The tangents 9 and -9 are deliberately wrong, so any that SetLinearTangents left in place
  // would bend the line. The slopes are 2 / 1 = 2 and then 1 / 2 = 0.5, which gives the middle key
  // a different tangent on each side.
  KeyframedCurve polyline{{0, 0, 9, -9}, {1, 2, 9, -9}, {3, 3, 9, -9}};
  polyline.SetLinearTangents();
  EXPECT_NEAR(1.0f, polyline.Evaluate(0.5f), 1e-5f);
  EXPECT_NEAR(2.5f, polyline.Evaluate(2.0f), 1e-5f);
  EXPECT_NEAR(2.25f, polyline.Evaluate(1.5f), 1e-5f);
  EXPECT_EQ(0.5f, polyline[1].outTangent);
  EXPECT_EQ(2.0f, polyline[1].inTangent);
}

}  // namespace
}  // namespace Engine
