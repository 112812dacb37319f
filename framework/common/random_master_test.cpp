/*
 * Checks the random helpers in two ways: RateIndexAt with fixed draws, where the result is exact,
 * and the drawing helpers over many calls, where frequencies are compared within a margin. The
 * fixture seeds the generator before each of its tests, so the draws repeat from run to run. A
 * separate test at the end covers the two-level dictionary.
 */
#include "framework/common/random_master.h"

#include <gtest/gtest.h>

#include <limits>
#include <map>
#include <set>

#include "framework/common/multi_key_dictionary.h"
#include "testsupport/engine_fixture.h"

namespace {

using tarn::RandomMaster;
using tarn::RandomNoRepeat;

class RandomMasterTest : public testsupport::EngineTest {
 protected:
  void SetUp() override { engine::Random::InitState(1234); }
};

TEST_F(RandomMasterTest, WeightedPickMapsDrawsOntoRunningIntervals) {
  struct Case {
    std::vector<float> weights;
    float draw;
    int index;
  };
  // A draw equal to a running sum belongs to the next weight: 50 gives index 1 and 80 gives index
  // 2. A draw of 100, or of 60 over {40, 20}, lies past the last interval and gives the number of
  // weights.
  const Case cases[] = {
      {{50, 30, 20}, 0, 0},     {{50, 30, 20}, 49.99f, 0}, {{50, 30, 20}, 50, 1},  {{50, 30, 20}, 79.9f, 1},
      {{50, 30, 20}, 80, 2},    {{50, 30, 20}, 99.99f, 2}, {{50, 30, 20}, 100, 3}, {{0, 100}, 0, 1},
      {{40, 20}, 60, 2},        {{40, 20}, 75, 2},         {{}, 10, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << "draw " << c.draw << " over " << c.weights.size() << " weights");
    EXPECT_EQ(RandomMaster::RateIndexAt(c.weights, c.draw), c.index);
  }
}

TEST_F(RandomMasterTest, ChancesFollowTheirPercentages) {
  int hits = 0, beyond = 0;
  // These weights sum to 60, so index 2, meaning nothing picked, is expected for the other 40
  // percent of draws.
  const std::vector<float> sixty = {40, 20};
  for (int i = 0; i < 20000; ++i) {
    ASSERT_FALSE(RandomMaster::RandomRate(0.f));
    // Slightly above 100, so that even a draw of exactly 100 counts as a hit.
    ASSERT_TRUE(RandomMaster::RandomRate(100.01f));
    hits += RandomMaster::RandomRate(30.f) ? 1 : 0;
    beyond += RandomMaster::RandomRate(sixty) == 2 ? 1 : 0;
  }
  EXPECT_NEAR(hits / 20000.0, 0.30, 0.02);
  EXPECT_NEAR(beyond / 20000.0, 0.40, 0.02);
}

TEST_F(RandomMasterTest, ListPicksAreUniformAndAnEmptyListGivesTheDefault) {
  EXPECT_EQ(RandomMaster::RandomInList(std::vector<int>{}), 0);
  EXPECT_EQ(RandomMaster::RandomInList(std::vector<std::string>{}), "");
  std::map<std::string, int> counts;
  const std::vector<std::string> names = {"a", "b", "c"};
  for (int i = 0; i < 3000; ++i) ++counts[RandomMaster::RandomInList(names)];
  ASSERT_EQ(counts.size(), 3u);
  for (auto& [name, n] : counts) EXPECT_NEAR(n, 1000, 120) << name;
}

TEST_F(RandomMasterTest, RangeExceptPicksOnlyAllowedValuesAndNoneWhenNothingIsAllowed) {
  std::map<int, int> counts;
  const std::vector<int> excepts = {2, 2, 4, -7, 99};  // duplicates and values outside are harmless
  for (int i = 0; i < 6000; ++i) {
    auto v = RandomMaster::RandomRangeExcept(0, 6, excepts);
    ASSERT_TRUE(v.has_value());
    ++counts[*v];
  }
  // Of 0 to 5 only 0, 1, 3 and 5 remain, so 6000 draws give about 1500 each.
  EXPECT_EQ(counts.size(), 4u);
  for (int allowed : {0, 1, 3, 5}) EXPECT_NEAR(counts[allowed], 1500, 150) << allowed;

  // One value is left, so k is 0: the value starts at 10, steps over 10 and 11 and stops at 12.
  for (int i = 0; i < 50; ++i) EXPECT_EQ(RandomMaster::RandomRangeExcept(10, 14, std::vector<int>{10, 11, 13}), 12);

  EXPECT_FALSE(RandomMaster::RandomRangeExcept(0, 3, std::vector<int>{0, 1, 2}).has_value());
  EXPECT_FALSE(RandomMaster::RandomRangeExcept(5, 5, {}).has_value());
  EXPECT_FALSE(RandomMaster::RandomRangeExcept(5, 2, {}).has_value());
  // One warning for each of the three calls that gave nothing.
  EXPECT_EQ(log.Messages(engine::LogType::Warning).size(), 3u);

  // More values are allowed here than an int can count, which takes the 64-bit path. The end is
  // exclusive, so hi itself must not come up.
  const int lo = std::numeric_limits<int>::min(), hi = std::numeric_limits<int>::max();
  for (int i = 0; i < 100; ++i) {
    auto v = RandomMaster::RandomRangeExcept(lo, hi, std::vector<int>{0});
    ASSERT_TRUE(v.has_value());
    ASSERT_NE(*v, 0);
    ASSERT_NE(*v, hi);
  }
}

TEST_F(RandomMasterTest, NoRepeatPickerDrawsEachValueOncePerCycle) {
  RandomNoRepeat<int> picker(std::vector<int>{0, 1, 2});
  for (int cycle = 0; cycle < 50; ++cycle) {
    std::multiset<int> drawn;
    for (int i = 0; i < 3; ++i) drawn.insert(picker.Random());
    ASSERT_EQ(drawn, (std::multiset<int>{0, 1, 2}));
    // The third draw leaves the cycle empty; the refill waits for the next call to Random.
    ASSERT_TRUE(picker.ListTemp().empty());
  }

  // Each draw erases one matching entry, so the second x stays for a later draw of the same cycle.
  RandomNoRepeat<std::string> twice(std::vector<std::string>{"x", "x", "y"});
  std::multiset<std::string> drawn;
  for (int i = 0; i < 3; ++i) drawn.insert(twice.Random());
  EXPECT_EQ(drawn, (std::multiset<std::string>{"x", "x", "y"}));

  // Replaces only what is left of the cycle: the next draw must be 2, while the whole set keeps
  // its three values.
  picker.set_ListTemp({2});
  EXPECT_EQ(picker.Random(), 2);
  EXPECT_EQ(picker.listRandom().size(), 3u);

  RandomNoRepeat<int> empty(std::vector<int>{});
  EXPECT_EQ(empty.Random(), 0);
  EXPECT_EQ(empty.Random(), 0);
}

TEST(MultiKeyDictionaryTest, ReadingAFirstKeyCreatesItsInnerMapButContainsKeyCreatesNothing) {
  tarn::MultiKeyDictionary<std::string, int, float> map;
  EXPECT_FALSE(map.ContainsKey("car", 1));
  EXPECT_TRUE(map.empty());
  EXPECT_TRUE(map["car"].empty());
  // Reading the first key above inserted an empty inner map, hence the size of 1.
  EXPECT_EQ(map.size(), 1u);
  map["car"][1] = 2.5f;
  EXPECT_TRUE(map.ContainsKey("car", 1));
  EXPECT_FALSE(map.ContainsKey("car", 2));
  EXPECT_FALSE(map.ContainsKey("bike", 1));
  EXPECT_EQ(map.size(), 1u);
}

}  // namespace
