/*
 * Checks the rounding functions, the saturating int conversions and Clamp, mostly with tables of
 * inputs at ties, at range limits and just beside them. The int conversions are run through both
 * the engine::text functions and Mathf, so the two must agree on the same rows.
 */
#include "engine/text/rounding.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <stdexcept>

#include "engine/core/math.h"

namespace engine::text {
namespace {

// The rows include the doubles on either side of 2.5, which are not ties. 4503599627370497 is 2^52
// + 1, where doubles are 1 apart: adding 0.5 and flooring would turn it into ...498.
TEST(Rounding, HalfToEven) {
  const struct {
    double value;
    double expected;
  } cases[] = {
      {2.5, 2}, {3.5, 4}, {-2.5, -2}, {-3.5, -4}, {0.5, 0}, {1.5, 2}, {2.4999999999999996, 2},
      {2.5000000000000004, 3}, {-0.6, -1}, {4503599627370497.0, 4503599627370497.0}, {1e300, 1e300},
  };
  for (const auto& c : cases) EXPECT_EQ(RoundHalfToEven(c.value), c.expected) << c.value;
  // The sign bit is read directly because EXPECT_EQ treats -0.0 and 0.0 as equal.
  EXPECT_TRUE(std::signbit(RoundHalfToEven(-0.4)));
  EXPECT_TRUE(std::isnan(RoundHalfToEven(std::numeric_limits<double>::quiet_NaN())));
  EXPECT_EQ(Round(-2.5, MidpointRounding::AwayFromZero), -3);
  // This is the largest double below 0.5; adding 0.5 to it rounds to exactly 1.0, so an
  // add-and-floor method would fail here.
  EXPECT_EQ(Round(0.49999999999999994, MidpointRounding::AwayFromZero), 0);
}

// The four expected columns differ most on negative values: -2.7 rounds and floors to -3 but has
// ceiling and cast -2. Values beyond int must give the same limit in all four.
TEST(Rounding, ToIntegersLikeTheEngine) {
  constexpr int kMax = std::numeric_limits<int>::max();
  constexpr int kMin = std::numeric_limits<int>::min();
  constexpr float kInf = std::numeric_limits<float>::infinity();
  const struct {
    float value;
    int round, floor, ceil, cast;
  } cases[] = {
      {2.5f, 2, 2, 3, 2},
      {3.5f, 4, 3, 4, 3},
      {-2.5f, -2, -3, -2, -2},
      {-0.5f, 0, -1, 0, 0},
      {0.49999997f, 0, 0, 1, 0},
      {2.7f, 3, 2, 3, 2},
      {-2.7f, -3, -3, -2, -2},
      {1e10f, kMax, kMax, kMax, kMax},
      {-1e10f, kMin, kMin, kMin, kMin},
      {3e9f, kMax, kMax, kMax, kMax},
      {kInf, kMax, kMax, kMax, kMax},
      {-kInf, kMin, kMin, kMin, kMin},
      {std::numeric_limits<float>::quiet_NaN(), 0, 0, 0, 0},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(RoundToInt(c.value), c.round) << c.value;
    EXPECT_EQ(FloorToInt(c.value), c.floor) << c.value;
    EXPECT_EQ(CeilToInt(c.value), c.ceil) << c.value;
    EXPECT_EQ(SaturateToInt(c.value), c.cast) << c.value;
    // The engine's Mathf converts through the same helper.
    EXPECT_EQ(Mathf::RoundToInt(c.value), c.round) << c.value;
    EXPECT_EQ(Mathf::FloorToInt(c.value), c.floor) << c.value;
    EXPECT_EQ(Mathf::CeilToInt(c.value), c.ceil) << c.value;
  }
}

TEST(Rounding, StoredCountersStopAtTheEndsOfTheirRange) {
  constexpr int kMax = std::numeric_limits<int>::max();
  constexpr int kMin = std::numeric_limits<int>::min();
  EXPECT_EQ(AddSaturated(kMax, 1), kMax);
  // Lands exactly on the maximum without passing it, so clamping must not start one early.
  EXPECT_EQ(AddSaturated(kMax - 1, 1), kMax);
  EXPECT_EQ(AddSaturated(kMin, -1), kMin);
  // Operands of opposite sign cannot overflow, so even the two extremes give their plain sum, -1.
  EXPECT_EQ(AddSaturated(kMin, kMax), -1);
  EXPECT_EQ(AddSaturated(41, 1), 42);
}

TEST(Rounding, ToDigitsScalesInBinaryLikeMathRound) {
  const struct {
    double value;
    int digits;
    MidpointRounding mode;
    double expected;
  } cases[] = {
      {2.675, 2, MidpointRounding::ToEven, 2.68},  // 267.49999999999997 scales to 267.5
      {0.125, 2, MidpointRounding::ToEven, 0.12},
      {0.125, 2, MidpointRounding::AwayFromZero, 0.13},
      {1.005, 2, MidpointRounding::AwayFromZero, 1.0},
      {-2.5, 0, MidpointRounding::AwayFromZero, -3},
      {3.14159, 3, MidpointRounding::ToEven, 3.142},
      {1e17 + 0.0, 2, MidpointRounding::ToEven, 1e17},
  };
  for (const auto& c : cases) EXPECT_EQ(Round(c.value, c.digits, c.mode), c.expected) << c.value << " " << c.digits;
  EXPECT_THROW(Round(1.0, 16), std::out_of_range);
  EXPECT_THROW(Round(1.0, -1), std::out_of_range);
}

TEST(Rounding, ClampLikeMathf) {
  EXPECT_EQ(Clamp(5, 0, 3), 3);
  // The int bounds compile because only the first argument deduces T; the bounds are then
  // converted to float.
  EXPECT_EQ(Clamp(-1.0f, 0, 1), 0.0f);
  EXPECT_EQ(Clamp(0.5f, 0, 1), 0.5f);
  EXPECT_EQ(Clamp(0.5f, 1, 0), 1.0f);  // min wins over a max below it
  static_assert(Clamp(7, 1, 5) == 5);
}

}  // namespace
}  // namespace engine::text
