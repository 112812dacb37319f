/*
 * Checks the global generator's repeatable sequence and the bounds of its integer and float
 * ranges. The tests share that one generator, so each seeds it before drawing and does not depend
 * on test order.
 */
#include "engine/core/random.h"

#include <gtest/gtest.h>

#include <set>
#include <vector>

#include "engine/core/statics.h"

namespace {

using engine::Random;

std::vector<std::uint32_t> Draws(int n) {
  std::vector<std::uint32_t> out;
  for (int i = 0; i < n; ++i) out.push_back(Random::NextUInt());
  return out;
}

TEST(RandomTest, SeedRepeatsTheSequenceAndResetReturnsToTheDefaultSeed) {
  Random::InitState(42);
  auto a = Draws(8);
  Random::InitState(42);
  EXPECT_EQ(Draws(8), a);
  Random::InitState(43);
  EXPECT_NE(Draws(8), a);

  Random::InitState(Random::kDefaultSeed);
  auto fresh = Draws(8);
  Draws(3);
  // Runs the reset hook that the generator registered on first use, which seeds it with the
  // default again.
  engine::Statics::ResetAll();
  EXPECT_EQ(Draws(8), fresh);
}

TEST(RandomTest, IntegerRangeIsHalfOpenAndReachesEveryValue) {
  Random::InitState(7);
  std::set<int> seen;
  for (int i = 0; i < 2000; ++i) {
    int v = Random::Range(-3, 4);
    ASSERT_GE(v, -3);
    ASSERT_LT(v, 4);
    seen.insert(v);
  }
  // The seven values are -3 to 3; the fixed seed makes the outcome repeatable.
  EXPECT_EQ(seen.size(), 7u);
}

TEST(RandomTest, IntegerRangeEdgeCases) {
  Random::InitState(7);
  EXPECT_EQ(Random::Range(5, 5), 5);
  std::set<int> reversed;
  // Here the span is 3 and a remainder of 0 to 2 is subtracted from 5.
  for (int i = 0; i < 500; ++i) reversed.insert(Random::Range(5, 2));
  EXPECT_EQ(reversed, (std::set<int>{3, 4, 5}));  // (max, min]
  for (int i = 0; i < 500; ++i) {
    // The span is 2^32 - 1, too wide for int arithmetic.
    int v = Random::Range(std::numeric_limits<int>::min(), std::numeric_limits<int>::max());
    ASSERT_LT(v, std::numeric_limits<int>::max());
  }
}

TEST(RandomTest, FloatRangeIsClosed) {
  Random::InitState(11);
  // Start at the opposite ends so that draws pull them apart.
  float lo = 1, hi = 0;
  for (int i = 0; i < 20000; ++i) {
    float v = Random::value();
    ASSERT_GE(v, 0.f);
    ASSERT_LE(v, 1.f);
    lo = std::min(lo, v);
    hi = std::max(hi, v);
    float r = Random::Range(0.1f, 0.3f);
    ASSERT_GE(r, 0.1f);
    ASSERT_LE(r, 0.3f);
  }
  EXPECT_LT(lo, 0.001f);
  EXPECT_GT(hi, 0.999f);
}

}  // namespace
