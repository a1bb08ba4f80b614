/*
 * Checks the rounding helpers of both kits and the bit and layer mask helpers. One table of cases
 * drives both kits: Apply and ApplyNewerKit turn an Op into the matching call and widen int
 * results to float, so a single comparison serves each operation. The double forms have a table of
 * their own, because they ignore the decimal count and work in single precision. The bit tests
 * stand apart and use small literal masks.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <iterator>
#include <string>
#include <vector>

#include "kit/core/utils/mossbank/utils.h"
#include "kit/core/utils/utils.h"

namespace Tellwick::Kit::Core {
namespace {

// A new operation also needs a case in Name, Apply and ApplyNewerKit. Their fallbacks after the
// switch return "?" or 0, which would show up only as odd test output.
enum class Op { Round, RoundToInt, FloorToInt, Floor, Ceil, CeilToInt };

const char* Name(Op op) {
  switch (op) {
    case Op::Round:
      return "Round";
    case Op::RoundToInt:
      return "RoundToInt";
    case Op::FloorToInt:
      return "FloorToInt";
    case Op::Floor:
      return "Floor";
    case Op::Ceil:
      return "Ceil";
    case Op::CeilToInt:
      return "CeilToInt";
  }
  return "?";
}

// One row of the shared table: the call to make, its two arguments and the result wanted from both
// kits.
struct RoundingCase {
  Op op;
  float value;
  int count;
  float expected;  // int results compare as floats; every expected value here is exact
};

std::string Describe(const RoundingCase& c) {
  char text[96];
  // Nine significant digits tell any two floats apart, so 2.5000002f is not printed as 2.5.
  std::snprintf(text, sizeof text, "%s(%.9g, %d)", Name(c.op), c.value, c.count);
  return text;
}

float Apply(Op op, float value, int count) {
  switch (op) {
    case Op::Round:
      return Utils::Round(value, count);
    case Op::RoundToInt:
      // Rounds twice: first to count decimals, then to a whole number. With two decimals 3.499
      // becomes 3.50 and then 4, where a single rounding would give 3. The largest int has no
      // exact float, but the cast and the literal in the table both round to the same 2147483648.
      return static_cast<float>(Utils::RoundToInt(value, count));
    case Op::FloorToInt:
      // Also rounds to count decimals first: 2.96 with one decimal becomes 3.0 and gives 3, while
      // Floor cuts the same input to 2.9.
      return static_cast<float>(Utils::FloorToInt(value, count));
    case Op::Floor:
      return Utils::Floor(value, count);
    case Op::Ceil:
      return Utils::Ceil(value, count);
    case Op::CeilToInt:
      // Differs from the floor form: 2.01 with one decimal gives 3. Rounding to the nearest
      // decimal first would make it 2.0 and then 2.
      return static_cast<float>(Utils::CeilToInt(value, count));
  }
  return 0.0f;
}

// Mirrors Apply case by case, so a table row means the same call in either kit.
float ApplyNewerKit(Op op, float value, int count) {
  using M = Mossbank::Kit::Core::Utils;
  switch (op) {
    case Op::Round:
      return M::Round(value, count);
    case Op::RoundToInt:
      return static_cast<float>(M::RoundToInt(value, count));
    case Op::FloorToInt:
      return static_cast<float>(M::FloorToInt(value, count));
    case Op::Floor:
      return M::Floor(value, count);
    case Op::Ceil:
      return M::Ceil(value, count);
    case Op::CeilToInt:
      return static_cast<float>(M::CeilToInt(value, count));
  }
  return 0.0f;
}

// Exact halves go to the even neighbour; decimals scale by 10^count in single precision, so a value
// whose float product is an exact half ties even where double arithmetic would not tie at all.
const std::vector<RoundingCase> kRoundingCases = {
    // whole numbers, exact halves
    {Op::Round, 0.5f, 0, 0.0f},
    {Op::Round, 1.5f, 0, 2.0f},
    {Op::Round, 2.5f, 0, 2.0f},
    {Op::Round, 3.5f, 0, 4.0f},
    {Op::Round, -0.5f, 0, -0.0f},
    {Op::Round, -1.5f, 0, -2.0f},
    {Op::Round, -2.5f, 0, -2.0f},
    {Op::Round, 2.5000002f, 0, 3.0f},
    {Op::Round, 2.5f, -1, 2.0f},  // a negative count works on whole numbers
    // decimals
    {Op::Round, 1.25f, 1, 1.2f},
    {Op::Round, 1.35f, 1, 1.4f},
    {Op::Round, 0.05f, 1, 0.0f},  // 0.05f * 10 is 0.5 in float (0.50000000745 in double)
    {Op::Round, 0.35f, 1, 0.4f},  // 3.5 in float, 3.4999999 in double
    {Op::Round, 0.85f, 1, 0.8f},  // 8.5 ties to 8
    {Op::Round, 0.95f, 1, 1.0f},
    {Op::Round, 1.45f, 1, 1.4f},    // 14.5 ties to 14; double would give 1.5
    {Op::Round, 2.675f, 2, 2.68f},  // 267.5 ties to 268; double would give 2.67
    {Op::Round, 2.345f, 2, 2.34f},
    {Op::Round, -1.25f, 1, -1.2f},
    {Op::RoundToInt, 0.5f, 0, 0.0f},
    {Op::RoundToInt, 1.5f, 0, 2.0f},
    {Op::RoundToInt, 2.5f, 0, 2.0f},
    {Op::RoundToInt, 3.5f, 0, 4.0f},
    {Op::RoundToInt, -0.5f, 0, 0.0f},
    {Op::RoundToInt, -2.5f, 0, -2.0f},
    {Op::RoundToInt, -3.5f, 0, -4.0f},
    {Op::RoundToInt, 3.499f, 2, 4.0f},  // 3.50 first, then ties to 4
    {Op::RoundToInt, 2.499f, 2, 2.0f},  // 2.50 first, then ties to 2
    {Op::RoundToInt, -3.499f, 2, -4.0f},
    {Op::RoundToInt, 2.45f, 1, 2.0f},
    {Op::RoundToInt, 3e9f, 0, 2147483647.0f},  // saturates
    // floor
    {Op::Floor, 2.96f, 1, 2.9f},
    {Op::Floor, 0.7f, 1, 0.7f},  // 0.7f * 10 is 7 in float (6.9999999 in double)
    {Op::Floor, 8.2f, 1, 8.2f},
    {Op::Floor, -2.94f, 1, -3.0f},
    {Op::Floor, 2.5f, 0, 2.0f},
    {Op::Floor, -0.5f, 0, -1.0f},
    {Op::FloorToInt, 2.96f, 1, 3.0f},  // rounded to 3.0 first
    {Op::FloorToInt, 2.94f, 1, 2.0f},
    {Op::FloorToInt, 2.95f, 1, 3.0f},  // 29.5 ties to 30
    {Op::FloorToInt, -2.94f, 1, -3.0f},
    {Op::FloorToInt, 2.96f, 0, 2.0f},
    {Op::FloorToInt, -0.5f, 0, -1.0f},
    // ceil
    {Op::Ceil, 2.01f, 1, 2.1f},
    {Op::Ceil, 0.3f, 1, 0.3f},  // 0.3f * 10 is 3 in float (3.0000001 in double)
    {Op::Ceil, 1.1f, 1, 1.1f},
    {Op::Ceil, -2.01f, 1, -2.0f},
    {Op::Ceil, 2.01f, 0, 3.0f},
    {Op::Ceil, -0.5f, 0, -0.0f},
    {Op::CeilToInt, 2.01f, 1, 3.0f},
    {Op::CeilToInt, 2.0f, 1, 2.0f},
    {Op::CeilToInt, 1.1f, 1, 2.0f},
    {Op::CeilToInt, -2.01f, 1, -2.0f},
    {Op::CeilToInt, 0.5f, 0, 1.0f},
    {Op::CeilToInt, -0.5f, 0, 0.0f},
};

TEST(UtilsRounding, TableOfCases) {
  for (const auto& c : kRoundingCases) {
    // The elements lie next to each other in memory, so the distance from the first one is the row
    // index. This needs c to be a reference and not a copy.
    SCOPED_TRACE(testing::Message() << "case " << (&c - &*std::begin(kRoundingCases)));
    // The comparison is exact, with no tolerance, but 0 and -0 count as equal, so the rows
    // expecting -0.0f accept either zero.
    EXPECT_EQ(c.expected, Apply(c.op, c.value, c.count)) << Describe(c);
  }
}

TEST(UtilsRounding, NewerKitGivesTheSameResults) {
  for (const auto& c : kRoundingCases) {
    SCOPED_TRACE(testing::Message() << "case " << (&c - &*std::begin(kRoundingCases)));
    EXPECT_EQ(c.expected, ApplyNewerKit(c.op, c.value, c.count)) << Describe(c);
  }
}

TEST(UtilsRounding, DoubleFormsWorkInSinglePrecisionOnWholeNumbers) {
  struct Case {
    double value;
    double round, floor, ceil;
  };
  const Case cases[] = {
      {0.5, 0.0, 0.0, 1.0},
      {1.5, 2.0, 1.0, 2.0},
      {2.5, 2.0, 2.0, 3.0},
      {-0.5, -0.0, -1.0, -0.0},
      {-2.5, -2.0, -3.0, -2.0},
      {2.5000000001, 2.0, 2.0, 3.0},  // becomes exactly 2.5 in single precision
      {2.9999999999, 3.0, 3.0, 3.0},  // becomes 3 in single precision, so the floor is 3
      {1.25, 1.0, 1.0, 2.0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << "case " << (&c - &*std::begin(cases)));
    // Exact comparison is fine here because each expected value is a whole number.
    EXPECT_EQ(c.round, Utils::Round(c.value)) << c.value;
    EXPECT_EQ(c.floor, Utils::Floor(c.value)) << c.value;
    EXPECT_EQ(c.ceil, Utils::Ceil(c.value)) << c.value;
    EXPECT_EQ(c.round, Mossbank::Kit::Core::Utils::Round(c.value)) << c.value;
  }
  // count has no effect on the double forms.
  EXPECT_EQ(1.0, Utils::Round(1.25, 1));
  EXPECT_EQ(2.0, Utils::Floor(2.96, 1));
  EXPECT_EQ(3.0, Utils::Ceil(2.01, 1));
}

TEST(UtilsBits, ContainsCombineAndRemove) {
  // Bits 0, 1 and 3 are set and bit 2 is clear; the cases below turn on that gap.
  const int master = 0b1011;
  struct ContainsCase {
    int value;
    bool expected;
  };
  const ContainsCase contains[] = {
      {0b0011, true}, {0b0100, false}, {0, true}, {0b1011, true}, {0b1111, false}, {0b1000, true},
  };
  // A value is contained when each of its bits is set in master. So 0b1111 fails on bit 2 alone,
  // and 0, which asks for nothing, passes.
  for (const auto& c : contains) EXPECT_EQ(c.expected, Utils::BitContains(master, c.value)) << c.value;
  // -1 has every bit set, while 0x7fffffff lacks the sign bit, so containment holds in one
  // direction only.
  EXPECT_TRUE(Utils::BitContains(-1, 0x7fffffff));
  EXPECT_FALSE(Utils::BitContains(0x7fffffff, -1));

  // An empty list makes no demand, so it is contained.
  EXPECT_TRUE(Utils::BitContainsAll(master, {}));
  EXPECT_TRUE(Utils::BitContainsAll(master, {0b0001, 0b0010, 0b1000}));
  EXPECT_FALSE(Utils::BitContainsAll(master, {0b0001, 0b0100}));

  EXPECT_EQ(0b1011, Utils::BitCombine(0b1000, {0b0001, 0b0010}));
  EXPECT_EQ(0b1011, Utils::BitCombine(master, {}));
  EXPECT_EQ(0b1011, Utils::BitCombine(master, {0b0011}));

  // Exclusive-or: clear bits get set, set bits get cleared, in turn.
  EXPECT_EQ(0b1111, Utils::BitRemove(master, {0b0100}));
  // 1011 xor 0011 leaves 1000.
  EXPECT_EQ(0b1000, Utils::BitRemove(master, {0b0011}));
  // The same bit is toggled twice, which restores the start value; duplicates in the list
  // therefore matter.
  EXPECT_EQ(0b1011, Utils::BitRemove(master, {0b0001, 0b0001}));
  const std::vector<int> values{0b0001, 0b0010};
  EXPECT_EQ(0b1000, Utils::BitRemove(master, values));
}

TEST(UtilsBits, LayerInMaskUsesTheLayerModulo32) {
  // The unsigned 1u keeps the shift into bit 31 clear of the sign bit of int.
  const Engine::LayerMask mask{(1u << 3) | (1u << 31)};
  struct Case {
    int layer;
    bool expected;
  };
  // Layers wrap around at 32: 35 falls on bit 3, while 63 and -1 both fall on bit 31. Layers 4 and
  // 0 meet clear bits.
  const Case cases[] = {{3, true}, {4, false}, {35, true}, {31, true}, {-1, true}, {0, false}, {63, true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << "case " << (&c - &*std::begin(cases)));
    EXPECT_EQ(c.expected, Utils::LayerInMask(c.layer, mask)) << c.layer;
    EXPECT_EQ(c.expected, Mossbank::Kit::Core::Utils::LayerInMask(c.layer, mask)) << c.layer;
  }
}

}  // namespace
}  // namespace Tellwick::Kit::Core
