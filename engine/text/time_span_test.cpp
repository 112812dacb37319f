/*
 * Pins down the behaviour of TimeSpan: its default and custom texts, its components and totals,
 * and the limits of its conversions and arithmetic. Two tests walk tables of spans with expected
 * texts, and two state single expectations. The spans shared between them are namespace constants,
 * built outside any test body, so an exception while building one would not be reported as a test
 * failure.
 */
#include "engine/text/time_span.h"

#include <gtest/gtest.h>

#include <limits>
#include <stdexcept>

#include "engine/text/format_error.h"

namespace engine::text {
namespace {

// The table below expects exactly 9990000 fraction ticks, so the conversion from this inexact
// double must not lose a tick.
const TimeSpan kAlmostMinute = TimeSpan::FromSeconds(59.999);
// Three arguments mean hours, minutes and seconds, so 25 hours carry into 1 day and 1 hour.
const TimeSpan kDayAndHour(25, 0, 0);
const TimeSpan kMinusNinetySeconds = -TimeSpan::FromSeconds(90);
// Every component differs, so a swapped pair would show.
const TimeSpan kComplete(1, 2, 3, 4, 5);

// MinValue's text ends in 5808 where MaxValue's ends in 5807: its magnitude does not fit a signed
// 64-bit count, so formatting cannot simply negate the ticks.
TEST(TimeSpanText, DefaultAndConstantFormat) {
  const struct {
    TimeSpan span;
    const char* expected;
  } cases[] = {
      {TimeSpan::Zero, "00:00:00"},
      {kAlmostMinute, "00:00:59.9990000"},
      {kDayAndHour, "1.01:00:00"},
      {kMinusNinetySeconds, "-00:01:30"},
      {TimeSpan::FromMilliseconds(1.5), "00:00:00.0015000"},
      {kComplete, "1.02:03:04.0050000"},
      {TimeSpan::FromTicks(1), "00:00:00.0000001"},
      {TimeSpan::MaxValue, "10675199.02:48:05.4775807"},
      {TimeSpan::MinValue, "-10675199.02:48:05.4775808"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(c.span.ToString(), c.expected);
    EXPECT_EQ(c.span.ToString("c"), c.expected);
    EXPECT_EQ(c.span.ToString(""), c.expected);
  }
}

// A custom format drops the sign, so minus ninety seconds reads 00:01:30 unless the format
// supplies the minus as an escaped literal.
TEST(TimeSpanText, CustomFormatsShowMagnitudesOnly) {
  const struct {
    TimeSpan span;
    const char* format;
    const char* expected;
  } cases[] = {
      {TimeSpan::Zero, "hh\\:mm\\:ss", "00:00:00"},
      {kAlmostMinute, "hh\\:mm\\:ss", "00:00:59"},  // seconds are cut, never rounded up
      {kDayAndHour, "hh\\:mm\\:ss", "01:00:00"},    // hours within the day only
      {kMinusNinetySeconds, "hh\\:mm\\:ss", "00:01:30"},
      {kMinusNinetySeconds, "\\-mm\\:ss", "-01:30"},
      {TimeSpan(1, 1, 1), "mm\\:ss", "01:01"},
      {TimeSpan(1, 2, 3), "hh':'mm':'ss", "01:02:03"},
      {TimeSpan(1, 2, 3), "h\\h\\ m\\m", "1h 2m"},
      {TimeSpan(1, 2, 3), "%h", "1"},
      {kDayAndHour, "d\\.hh", "1.01"},
      {kDayAndHour, "ddd", "001"},
      {kAlmostMinute, "ss\\.fff", "59.999"},
      {kAlmostMinute, "ss\\.ff", "59.99"},
      {kAlmostMinute, "ss\\.FFFFF", "59.999"},
      {TimeSpan::FromSeconds(59.5), "s\\.F", "59.5"},
      {kComplete, "\"T+\"d\\:hh", "T+1:02"},
  };
  for (const auto& c : cases) EXPECT_EQ(c.span.ToString(c.format), c.expected) << c.format;
  // Rejected here are unescaped literals, runs longer than a specifier allows, an unclosed quote
  // and a trailing backslash or percent sign. A lone "h" is read as a standard format name, which
  // is why the table above writes "%h".
  for (const char* invalid : {"hh:mm:ss", "hhh", "mmm", "fffffffff", "ddddddddd", "h", "g", "x", "h\\h m\\m", "'open", "hh\\", "%"}) {
    EXPECT_THROW(kComplete.ToString(invalid), FormatError) << invalid;
  }
}

TEST(TimeSpanValue, ComponentsAndTotals) {
  EXPECT_EQ(kComplete.Days(), 1);
  EXPECT_EQ(kComplete.Hours(), 2);
  EXPECT_EQ(kComplete.Minutes(), 3);
  EXPECT_EQ(kComplete.Seconds(), 4);
  EXPECT_EQ(kComplete.Milliseconds(), 5);
  // Division truncates toward zero, so each component of a negative span carries the sign: -1, -1,
  // -1.
  const TimeSpan negative = -TimeSpan(1, 1, 1);
  EXPECT_EQ(negative.Hours(), -1);
  EXPECT_EQ(negative.Minutes(), -1);
  EXPECT_EQ(negative.Seconds(), -1);
  // Exact equality holds because 599,990,000 / 10,000,000 is one correctly rounded division,
  // giving the same double as the literal.
  EXPECT_EQ(kAlmostMinute.TotalSeconds(), 59.999);
  EXPECT_EQ(kDayAndHour.TotalHours(), 25.0);
  EXPECT_EQ(kDayAndHour.TotalDays(), 25.0 / 24);
  EXPECT_EQ(kMinusNinetySeconds.TotalMinutes(), -1.5);
  EXPECT_EQ(TimeSpan::FromMilliseconds(1.5).TotalMilliseconds(), 1.5);
  EXPECT_EQ(TimeSpan(0, 0, 3600 * 24 + 1).Days(), 1);
}

TEST(TimeSpanValue, ConversionKeepsTicksAndRejectsNonsense) {
  EXPECT_EQ(TimeSpan::FromSeconds(1.5).Ticks(), 15'000'000);
  EXPECT_EQ(TimeSpan::FromMilliseconds(0.00005).Ticks(), 0);          // below one tick
  // This is -10,000,000.5 ticks; rounding down instead of truncating would give -10,000,001.
  EXPECT_EQ(TimeSpan::FromSeconds(-1.00000005).Ticks(), -10'000'000);  // truncated toward zero
  EXPECT_EQ(TimeSpan::FromMilliseconds(1e300 * 0), TimeSpan::Zero);
  EXPECT_THROW(TimeSpan::FromSeconds(std::numeric_limits<double>::quiet_NaN()), std::invalid_argument);
  EXPECT_THROW(TimeSpan::FromSeconds(1e300), std::overflow_error);
  EXPECT_THROW(TimeSpan::FromSeconds(-std::numeric_limits<double>::infinity()), std::overflow_error);
  EXPECT_THROW(TimeSpan::MaxValue + TimeSpan::FromTicks(1), std::overflow_error);
  EXPECT_THROW(TimeSpan::MinValue - TimeSpan::FromTicks(1), std::overflow_error);
  EXPECT_THROW(TimeSpan::MinValue.Duration(), std::overflow_error);
  // About 2.1 billion days at 864 billion ticks each is far beyond 64 bits; constructors report
  // that as out_of_range, while conversions and operators use overflow_error.
  EXPECT_THROW(TimeSpan(std::numeric_limits<int>::max(), 0, 0, 0), std::out_of_range);
  EXPECT_EQ(kMinusNinetySeconds.Duration(), TimeSpan::FromSeconds(90));
  EXPECT_LT(kMinusNinetySeconds, TimeSpan::Zero);
  EXPECT_EQ(TimeSpan(0, 1, 0) + TimeSpan(0, 0, 30) - TimeSpan(0, 0, 90), TimeSpan::Zero);
}

}  // namespace
}  // namespace engine::text
