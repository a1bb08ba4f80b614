/*
 * Checks the random generator at two levels: the raw integer stream, which must repeat exactly for
 * a given seed or state, and the ranges and shapes derived from it. The statistical tests use
 * fixed seeds, so their outcome repeats from run to run, but a change in how many raw values a
 * call consumes can shift their samples. Global returns one shared generator, so a draw made
 * anywhere advances the stream for its other users.
 */
#include "platform/math/random.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <climits>
#include <cmath>
#include <iterator>
#include <vector>

namespace Engine {
namespace {

TEST(Random, FollowsTheXoshiro128StarStarReferenceSequence) {
  // Published outputs of xoshiro128** from the state {1, 2, 3, 4}; pins the stream across platforms.
  Random random;
  random.SetState({{1, 2, 3, 4}});
  const std::uint32_t expected[] = {11520u, 0u, 5927040u, 70819200u, 2031721883u, 1637235492u};
  for (const std::uint32_t value : expected) EXPECT_EQ(value, random.NextUInt());
}

TEST(Random, SameSeedGivesTheSameSequenceAndStateResumesIt) {
  Random a(1234), b(1234), other(1235);
  bool differs = false;
  for (int i = 0; i < 200; ++i) {
    const std::uint32_t fromA = a.NextUInt();
    ASSERT_EQ(fromA, b.NextUInt());
    // Once a difference is found, the short circuit stops drawing from other; one mismatch is
    // enough to show that neighbouring seeds diverge.
    differs = differs || fromA != other.NextUInt();
  }
  EXPECT_TRUE(differs);

  a.InitState(77);
  // The state is copied out before the draws, so restoring it replays the same twenty floats.
  const Random::State saved = a.GetState();
  std::vector<float> first;
  for (int i = 0; i < 20; ++i) first.push_back(a.Range(-5.0f, 5.0f));
  a.SetState(saved);
  for (int i = 0; i < 20; ++i) EXPECT_EQ(first[i], a.Range(-5.0f, 5.0f));

  Random zero;
  zero.SetState({});  // an all-zero state would only ever give zeros
  // A single output of 0 is legal, as the second value of the sequence above shows, so two draws
  // are combined before testing for zero.
  EXPECT_NE(0u, zero.NextUInt() | zero.NextUInt());
}

TEST(Random, GlobalIsOneSharedSeedableStream) {
  EXPECT_EQ(&Random::Global(), &Random::Global());
  Random::Global().InitState(42);
  const int first = Random::Global().Range(0, 1000000);
  Random::Global().InitState(42);
  EXPECT_EQ(first, Random::Global().Range(0, 1000000));
  // Seeding through InitState and through the constructor must lead to the same stream.
  EXPECT_EQ(first, Random(42).Range(0, 1000000));
}

TEST(Random, IntRangeExcludesTheUpperBoundAndCoversTheRest) {
  struct Case {
    int min, maxExclusive;
  };
  const Case cases[] = {{0, 2}, {-3, 3}, {5, 6}, {0, 7}};
  Random random(9);
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << "case " << (&c - &*std::begin(cases)));
    // There is one slot per possible value, offset by min: for -3..3, the value -3 lands in slot 0
    // and 2 in slot 5.
    std::vector<int> seen(static_cast<std::size_t>(c.maxExclusive - c.min), 0);
    // With at most seven values, 2000 draws make it vanishingly unlikely that one is missed by
    // chance.
    for (int i = 0; i < 2000; ++i) {
      const int value = random.Range(c.min, c.maxExclusive);
      ASSERT_GE(value, c.min);
      ASSERT_LT(value, c.maxExclusive);
      ++seen[static_cast<std::size_t>(value - c.min)];
    }
    for (const int count : seen) EXPECT_GT(count, 0) << c.min << ".." << c.maxExclusive;
  }
  // An empty or reversed range has nothing to choose from, so min is returned.
  EXPECT_EQ(5, random.Range(5, 5));
  EXPECT_EQ(5, random.Range(5, 3));
  for (int i = 0; i < 1000; ++i) {
    // The width of this range does not fit in an int, so computing it with signed arithmetic would
    // overflow.
    const int wide = random.Range(INT_MIN, INT_MAX);
    ASSERT_LT(wide, INT_MAX);
  }
}

TEST(Random, IntRangeIsRoughlyUniform) {
  Random random(3);
  int counts[3] = {};
  for (int i = 0; i < 30000; ++i) ++counts[random.Range(0, 3)];
  for (const int count : counts) {
    // Each count should be near 10000 with a standard deviation of about 82, so the margin of 500
    // is roughly six deviations.
    EXPECT_GT(count, 9500);
    EXPECT_LT(count, 10500);
  }
}

TEST(Random, FloatRangeAndValueStayInsideTheirBounds) {
  struct Case {
    float min, max;
  };
  // Equal and reversed bounds are accepted. For the last case max - min overflows to infinity in
  // float, which a plain min + t * (max - min) would not survive.
  const Case cases[] = {{-2.5f, 7.0f}, {0.1f, 0.31f}, {3.0f, 3.0f}, {6.0f, -6.0f}, {-FLT_MAX, FLT_MAX}};
  Random random(5);
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << "case " << (&c - &*std::begin(cases)));
    const float lo = std::fmin(c.min, c.max), hi = std::fmax(c.min, c.max);
    for (int i = 0; i < 5000; ++i) {
      const float value = random.Range(c.min, c.max);
      ASSERT_GE(value, lo);
      ASSERT_LE(value, hi);
    }
  }
  // The extremes start at the opposite ends, so the first draw replaces them.
  float smallest = 1, largest = 0, sum = 0;
  for (int i = 0; i < 20000; ++i) {
    const float value = random.Value();
    ASSERT_GE(value, 0.0f);
    ASSERT_LE(value, 1.0f);
    smallest = std::fmin(smallest, value);
    largest = std::fmax(largest, value);
    sum += value;
  }
  // Of 20000 draws, about 20 should fall below 0.001 and as many above 0.999.
  EXPECT_LT(smallest, 0.001f);
  EXPECT_GT(largest, 0.999f);
  EXPECT_NEAR(0.5f, sum / 20000, 0.01f);
}

TEST(Random, GeometricSamplesLieInsideOrOnTheUnitShapes) {
  Random random(11);
  Vector3 sphereSum;
  for (int i = 0; i < 5000; ++i) {
    ASSERT_LE(random.InsideUnitCircle().SqrMagnitude(), 1.0f);
    ASSERT_LE(random.InsideUnitSphere().SqrMagnitude(), 1.0f);
    const Vector3 onSphere = random.OnUnitSphere();
    ASSERT_NEAR(1.0f, onSphere.Magnitude(), 1e-5f);
    // The mean of 5000 independent unit vectors has a length of about 1 / sqrt(5000) = 0.014, well
    // under the limit of 0.05 used below.
    sphereSum += onSphere;
    const Quaternion q = random.RotationUniform();
    ASSERT_NEAR(1.0f, Quaternion::Dot(q, q), 1e-5f);
  }
  // Uniform directions average out near the centre.
  EXPECT_LT((sphereSum / 5000.0f).Magnitude(), 0.05f);
}

}  // namespace
}  // namespace Engine
