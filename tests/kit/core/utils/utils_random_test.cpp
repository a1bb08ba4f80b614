/*
 * Checks the random pick and shuffle helpers against the engine's own random stream. The helpers
 * draw from the shared Random::Global(), which the fixture seeds before each test, while a local
 * Random with the same seed replays the draws they should make. Comparing the next raw number of
 * both streams shows that a helper drew nothing. The number, order and ranges of the draws are
 * thus part of what is tested, not just the picked values.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <iterator>
#include <string>
#include <vector>

#include "kit/core/utils/mossbank/utils.h"
#include "kit/core/utils/utils.h"
#include "platform/math/random.h"

namespace Tellwick::Kit::Core {
namespace {

// Every test starts the shared stream from a known seed; a private stream with the same seed shows
// which draws the helpers are expected to make.
class UtilsRandom : public ::testing::Test {
 protected:
  static constexpr int kSeed = 1234;
  void SetUp() override { Engine::Random::Global().InitState(kSeed); }
  // The stream outlives the test, so it is left in a fixed state for whatever runs next in the
  // process.
  void TearDown() override { Engine::Random::Global().InitState(0); }
};

TEST_F(UtilsRandom, SinglePickUsesTheEngineRangeWithTheUpperBoundExcluded) {
  const std::vector<std::string> list{"a", "b", "c", "d", "e"};
  const std::array<int, 3> array{10, 20, 30};
  Engine::Random reference(kSeed);
  // Both kits take turns on one stream, so each pick must draw exactly once. An extra draw in
  // either would shift the picks after it.
  for (int i = 0; i < 200; ++i) {
    EXPECT_EQ(list[static_cast<std::size_t>(reference.Range(0, 5))], Utils::GetRandom(list));
    EXPECT_EQ(array[static_cast<std::size_t>(reference.Range(0, 3))],
              Mossbank::Kit::Core::Utils::GetRandom(array));
  }
}

TEST_F(UtilsRandom, SinglePickFromNothingIsNoneAndDrawsNothing) {
  const std::vector<const int*> pointers;
  EXPECT_EQ(nullptr, Utils::GetRandom(pointers));
  // With no element to return, the result is the element type's default: null for pointers, 0 for
  // int.
  EXPECT_EQ(0, Utils::GetRandom(std::vector<int>{}));
  Engine::Random reference(kSeed);
  EXPECT_EQ(reference.NextUInt(), Engine::Random::Global().NextUInt());
}

TEST_F(UtilsRandom, SeveralPicksOfDistinctValues) {
  const std::vector<int> five{1, 2, 3, 4, 5};
  struct Case {
    std::vector<int> list;
    int amount;
    std::size_t size;  // of the result
  };
  const Case cases[] = {
      {five, 0, 0},
      {five, -3, 0},
      {{}, 2, 0},
      {five, 2, 2},
      {five, 4, 4},
      {{7, 7, 8, 8, 9}, 3, 3},
      // fewer distinct values than asked for: all of them, and the picking ends
      {{7, 7, 7, 8}, 3, 2},
      {{4, 4, 4, 4, 4, 4}, 5, 1},
  };
  // The stream is not seeded again between rounds, so each round meets other draws.
  for (int round = 0; round < 20; ++round)
    for (const auto& c : cases) {
      SCOPED_TRACE(testing::Message() << "case " << (&c - &*std::begin(cases)));
      const std::vector<int> picked = Utils::GetRandom(c.list, c.amount);
      ASSERT_EQ(c.size, picked.size()) << "amount " << c.amount << " round " << round;
      for (std::size_t i = 0; i < picked.size(); ++i) {
        EXPECT_NE(c.list.end(), std::find(c.list.begin(), c.list.end(), picked[i]));
        // The first place where a value occurs must be its own index, which fails as soon as the
        // same value was picked earlier.
        EXPECT_EQ(picked.begin() + static_cast<std::ptrdiff_t>(i),
                  std::find(picked.begin(), picked.end(), picked[i]))
            << "repeated value " << picked[i];
      }
    }
}

TEST_F(UtilsRandom, SeveralPicksKeepPickOrder) {
  const std::vector<int> list{7, 7, 7, 8, 9, 9};
  Engine::Random reference(kSeed);
  std::vector<int> expected;
  // Models the picking: draw from all six entries and skip a value already taken. A skipped draw
  // still uses up the stream, and the loop ends because 7, 8 and 9 are three distinct values.
  while (expected.size() < 3) {
    const int pick = list[static_cast<std::size_t>(reference.Range(0, 6))];
    if (std::find(expected.begin(), expected.end(), pick) == expected.end()) expected.push_back(pick);
  }
  // Asking for more than there are gives the same order, however the values fall.
  Engine::Random::Global().InitState(kSeed);
  // Five is below the list's length of six, so picking takes place and stops at the three distinct
  // values.
  EXPECT_EQ(expected, Mossbank::Kit::Core::Utils::GetRandom(list, 5));
  Engine::Random::Global().InitState(kSeed);
  EXPECT_EQ(expected, Utils::GetRandom(list, 3));
}

TEST_F(UtilsRandom, AmountOfTheWholeListOrMoreCopiesItInOrder) {
  const std::vector<int> list{5, 3, 5, 1, 9};
  // From the list's length upwards the list comes back as it is, with the repeated 5 and without a
  // draw.
  EXPECT_EQ(list, Utils::GetRandom(list, 5));
  EXPECT_EQ(list, Utils::GetRandom(list, 50));
  Engine::Random reference(kSeed);
  EXPECT_EQ(reference.NextUInt(), Engine::Random::Global().NextUInt());
}

TEST_F(UtilsRandom, ShuffleReordersInPlaceKeepingEveryElement) {
  std::vector<int> list{1, 2, 2, 3, 4, 5, 6, 7};
  std::vector<int>& result = Utils::Shuffle(list);
  EXPECT_EQ(&list, &result);
  std::vector<int> sorted = list;
  std::sort(sorted.begin(), sorted.end());
  EXPECT_EQ((std::vector<int>{1, 2, 2, 3, 4, 5, 6, 7}), sorted);

  // Index by index, a uniform pick from what is left of the working copy.
  std::vector<int> pool{10, 20, 30, 40};
  Engine::Random reference(kSeed + 1);
  std::vector<int> expected;
  while (!pool.empty()) {
    // The ranges shrink from 4 to 1 as the pool empties, and erasing keeps the rest in order, so
    // later indexes depend on earlier picks.
    const auto k = static_cast<std::size_t>(reference.Range(0, static_cast<int>(pool.size())));
    expected.push_back(pool[k]);
    pool.erase(pool.begin() + static_cast<std::ptrdiff_t>(k));
  }
  Engine::Random::Global().InitState(kSeed + 1);
  std::vector<int> shuffled{10, 20, 30, 40};
  EXPECT_EQ(expected, Utils::Shuffle(shuffled));

  std::vector<int> empty;
  EXPECT_TRUE(Utils::Shuffle(empty).empty());
}

}  // namespace
}  // namespace Tellwick::Kit::Core
