/*
 * Checks the TryParse overloads that turn text into 32-bit and 64-bit integers, floats, doubles
 * and bools. The broader tests loop over a table of text, expected return and expected value,
 * while limits and special values get single calls. Both the return and the written value are
 * compared, because a failed parse still has to write zero or false.
 */
#include "engine/text/parse.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

namespace engine::text {
namespace {

using namespace std::string_literals;

TEST(ParseNumbers, Int32) {
  const struct {
    // Held as std::string so that the rows with the s suffix keep their embedded NULs; built from
    // a plain char pointer, the text would end at the first one.
    std::string text;
    bool ok;
    std::int32_t value;
  } cases[] = {
      {"42", true, 42}, {" 42 ", true, 42}, {"\t-7\n", true, -7}, {"+5", true, 5}, {"007", true, 7},
      {"2147483647", true, 2147483647}, {"-2147483648", true, std::numeric_limits<std::int32_t>::min()},
      {"5\0\0"s, true, 5}, {"-0", true, 0},
      {"2147483648", false, 0}, {"-2147483649", false, 0}, {"99999999999999999999", false, 0},
      {"1,000", false, 0}, {"1e5", false, 0}, {"1.0", false, 0}, {"", false, 0}, {" ", false, 0},
      {"-", false, 0}, {"12a", false, 0}, {"0x10", false, 0}, {"- 5", false, 0}, {"1 2", false, 0},
      {"\xEF\xBC\x91", false, 0},  // a fullwidth digit
      {"\xC2\xA0" "5", false, 0},  // no-break space is not number white space
      {"5\0 "s, false, 0},
  };
  for (const auto& c : cases) {
    // No row expects 99, so a failing row that compares equal to 0 proves that the parser
    // overwrote the old value.
    std::int32_t value = 99;
    EXPECT_EQ(TryParse(c.text, value), c.ok) << '"' << c.text << '"';
    EXPECT_EQ(value, c.value) << '"' << c.text << '"';
  }
}

TEST(ParseNumbers, Int64) {
  std::int64_t value = 0;
  EXPECT_TRUE(TryParse("9223372036854775807", value));
  EXPECT_EQ(value, std::numeric_limits<std::int64_t>::max());
  EXPECT_TRUE(TryParse("-9223372036854775808", value));
  EXPECT_EQ(value, std::numeric_limits<std::int64_t>::min());
  // Twenty-six digits, more than the largest value has, yet the result is 1: overflow depends on
  // the value and not on the digit count.
  EXPECT_TRUE(TryParse("00000000000000000000000001", value));
  EXPECT_EQ(value, 1);
  // One past the maximum. The variable still holds 1 from the parse before, so the 0 below shows
  // the reset.
  EXPECT_FALSE(TryParse("9223372036854775808", value));
  EXPECT_EQ(value, 0);
}

TEST(ParseNumbers, Doubles) {
  const double inf = std::numeric_limits<double>::infinity();
  const struct {
    std::string text;
    bool ok;
    double value;
  } cases[] = {
      {"1e5", true, 1e5}, {"1.5", true, 1.5}, {" -0.25 ", true, -0.25}, {".5", true, 0.5}, {"5.", true, 5},
      {"1,000.5", true, 1000.5}, {"1,,2", true, 12}, {"1E+3", true, 1000}, {"1e-3", true, 0.001}, {"+7", true, 7},
      {"0.1", true, 0.1}, {"1.7976931348623157e308", true, std::numeric_limits<double>::max()},
      {"4.9e-324", true, std::numeric_limits<double>::denorm_min()},
      {"0.1000000000000000055511151231257827021181583404541015625", true, 0.1},
      {"123456789012345678901234567890", true, 1.2345678901234568e29},
      {"0.000000000000000000000000000000000000000000001e45", true, 1},
      {"1e400", true, inf}, {"-1e400", true, -inf}, {"1e99999999999999", true, inf}, {"1e-400", true, 0},
      {"Infinity", true, inf}, {" -infinity ", true, -inf}, {"+INFINITY", true, inf},
      {"\xE2\x88\x9E", false, 0}, {"1e", false, 0}, {"1e+", false, 0}, {"e5", false, 0}, {",", false, 0}, {",5", false, 0},
      {"1.2.3", false, 0}, {"", false, 0}, {".", false, 0}, {"1.5f", false, 0}, {"1.5,0", false, 0}, {"- 1", false, 0},
  };
  for (const auto& c : cases) {
    double value = 99;
    EXPECT_EQ(TryParse(c.text, value), c.ok) << '"' << c.text << '"';
    // The comparison is exact, so the long decimals in the table must reach the nearest double.
    // Underflow counts as success with 0, just as overflow does with infinity.
    EXPECT_EQ(value, c.value) << '"' << c.text << '"';
  }
  // Negative zero and NaN cannot go in the table: -0.0 compares equal to 0.0, and NaN compares
  // unequal even to itself.
  double value = 0;
  EXPECT_TRUE(TryParse("-0", value));
  EXPECT_TRUE(std::signbit(value));
  for (const char* nan : {"NaN", "nan", "-NaN", "+nan"}) {
    EXPECT_TRUE(TryParse(nan, value)) << nan;
    EXPECT_TRUE(std::isnan(value)) << nan;
  }
}

TEST(ParseNumbers, FloatsRoundOnceToFloat) {
  float value = 0;
  EXPECT_TRUE(TryParse("0.1", value));
  EXPECT_EQ(value, 0.1f);
  EXPECT_TRUE(TryParse("3.4028235e38", value));
  EXPECT_EQ(value, std::numeric_limits<float>::max());
  EXPECT_TRUE(TryParse("3.5e38", value));
  EXPECT_EQ(value, std::numeric_limits<float>::infinity());
  EXPECT_TRUE(TryParse("1e-46", value));
  EXPECT_EQ(value, 0.0f);
  // Half way between two floats but a hair above: rounding via double would land on the even one.
  EXPECT_TRUE(TryParse("1.00000005960464477550", value));
  // The midpoint between 1 and the next float is 1.000000059604644775390625. The text exceeds it
  // by about 1e-19, which a double near 1 cannot hold, so a detour through double would see an
  // exact tie and give 1.
  EXPECT_EQ(value, 1.00000011920928955078125f);
}

TEST(ParseNumbers, Bools) {
  const struct {
    std::string text;
    bool ok;
    bool value;
  } cases[] = {
      {"true", true, true}, {"True", true, true}, {" TRUE ", true, true}, {"false", true, false},
      {"FALSE\0"s, true, false}, {"\xE3\x80\x80true\t", true, true},
      {"yes", false, false}, {"1", false, false}, {"", false, false}, {"t", false, false}, {"true1", false, false},
  };
  for (const auto& c : cases) {
    // Starts as true so that the rejected rows, which expect false, show the reset.
    bool value = true;
    EXPECT_EQ(TryParse(c.text, value), c.ok) << '"' << c.text << '"';
    EXPECT_EQ(value, c.value) << '"' << c.text << '"';
  }
}

}  // namespace
}  // namespace engine::text
