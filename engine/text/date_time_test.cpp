/*
 * Checks date formatting, parsing, conversion and arithmetic, mostly as tables of a value or text
 * and its expected result. The three constants share one tick count and differ in kind, so a
 * difference between their outputs comes from the kind and offset alone. Equality of dates looks
 * at ticks only, and so tests that care about kind or offset compare those separately. Table loops
 * pass the case's format, text or date along, which names the failing row.
 */
#include "engine/text/date_time.h"

#include <gtest/gtest.h>

#include <limits>
#include <stdexcept>

#include "engine/text/format_error.h"

namespace engine::text {
namespace {

// 2026-12-26 09:15:30.1234567, a Saturday.
const DateTime kMoment = DateTime(2026, 12, 26, 9, 15, 30).AddTicks(1'234'567);
// Same clock reading as kMoment, which is 02:15:30 in UTC for an offset of 420 minutes. It is
// built from kMoment and so must stay below it, since objects in one file are initialised in
// order.
const DateTime kLocal = DateTime::SpecifyKind(kMoment, DateTimeKind::Local, 7 * 60);
const DateTime kUtc = DateTime::SpecifyKind(kMoment, DateTimeKind::Utc);

TEST(DateTimeText, CustomFormats) {
  // A late hour with one-digit month, day, minute and second, so that padding and the 12-hour
  // clock show in the results.
  const DateTime evening(2005, 3, 7, 21, 5, 9);
  const struct {
    DateTime value;
    const char* format;
    const char* expected;
  } cases[] = {
      {kMoment, "MM/dd/yyyy", "12/26/2026"},
      {kMoment, "yyyy-MM-dd", "2026-12-26"},
      {kMoment, "HH:mm:ss", "09:15:30"},
      {kMoment, "dd/MM/yyyy HH:mm", "26/12/2026 09:15"},
      {kMoment, "ddd, dd MMM yyyy", "Sat, 26 Dec 2026"},
      {kMoment, "dddd d MMMM", "Saturday 26 December"},
      {kMoment, "h:mm tt", "9:15 AM"},
      {evening, "h:mm t", "9:05 P"},
      {evening, "hh H HH", "09 21 21"},
      {evening, "y yy yyy yyyyy", "5 05 2005 02005"},
      {evening, "M/d", "3/7"},
      {kMoment, "HH:mm:ss.fff", "09:15:30.123"},
      {kMoment, "fffffff FFFFFFF", "1234567 1234567"},
      {evening, "HH:mm:ss.FFF", "21:05:09"},  // no fraction, no point
      {DateTime(2026, 1, 1).AddTicks(5'000'000), "ss.FFF", "00.5"},
      {kMoment, "'Day' d", "Day 26"},
      {kMoment, "HH\\h", "09h"},
      {kMoment, "%d", "26"},
      {kMoment, "yyyy g", "2026 A.D."},
      {kLocal, "zzz zz z K", "+07:00 +07 +7 +07:00"},
      {DateTime::SpecifyKind(kMoment, DateTimeKind::Local, -210), "zzz|K", "-03:30|-03:30"},
      {kUtc, "zzz K", "+00:00 Z"},
      {kMoment, "[K]", "[]"},
  };
  for (const auto& c : cases) EXPECT_EQ(c.value.ToString(c.format), c.expected) << c.format;
  for (const char* invalid : {"ffffffff", "'open", "\\", "%", "X", "HH%"}) {
    EXPECT_THROW(kMoment.ToString(invalid), FormatError) << invalid;
  }
}

// Single letters here select standard formats, and the empty format falls back to G. The U row is
// the one that shifts the time, from 09:15:30 at +07:00 to 02:15:30, while u and R add Z and GMT
// to the clock reading unchanged.
TEST(DateTimeText, StandardFormats) {
  const struct {
    DateTime value;
    const char* format;
    const char* expected;
  } cases[] = {
      {kMoment, "", "12/26/2026 09:15:30"},
      {kMoment, "G", "12/26/2026 09:15:30"},
      {kMoment, "d", "12/26/2026"},
      {kMoment, "D", "Saturday, 26 December 2026"},
      {kMoment, "g", "12/26/2026 09:15"},
      {kMoment, "t", "09:15"},
      {kMoment, "T", "09:15:30"},
      {kMoment, "s", "2026-12-26T09:15:30"},
      {kMoment, "u", "2026-12-26 09:15:30Z"},
      {kMoment, "R", "Sat, 26 Dec 2026 09:15:30 GMT"},
      {kMoment, "M", "December 26"},
      {kMoment, "Y", "2026 December"},
      {kLocal, "U", "Saturday, 26 December 2026 02:15:30"},
      {kLocal, "O", "2026-12-26T09:15:30.1234567+07:00"},
      {kUtc, "o", "2026-12-26T09:15:30.1234567Z"},
      {kMoment, "O", "2026-12-26T09:15:30.1234567"},
      {DateTime::FromUnixMillisecondsUtc(0), "O", "1970-01-01T00:00:00.0000000Z"},
  };
  for (const auto& c : cases) EXPECT_EQ(c.value.ToString(c.format), c.expected) << c.format;
  EXPECT_EQ(kMoment.ToString(), "12/26/2026 09:15:30");
  EXPECT_THROW(kMoment.ToString("Q"), FormatError);
}

TEST(DateTimeText, RoundTripFormParsesBack) {
  // Covers the three kinds, a negative offset with half an hour, and both ends of the calendar,
  // where a slip of one tick could leave the range.
  for (const DateTime& value : {kLocal, kUtc, kMoment, DateTime::SpecifyKind(kMoment, DateTimeKind::Local, -210),
                                DateTime::MinValue, DateTime::MaxValue}) {
    const DateTime parsed = DateTime::Parse(value.ToString("O"));
    EXPECT_EQ(parsed.Ticks(), value.Ticks()) << value.ToString("O");
    // Needed besides the ticks, because a lost Z or offset would leave the ticks equal.
    EXPECT_EQ(parsed.Kind(), value.Kind()) << value.ToString("O");
    EXPECT_EQ(parsed.UtcOffsetMinutes(), value.UtcOffsetMinutes()) << value.ToString("O");
    EXPECT_EQ(parsed.ToUnixMilliseconds(), value.ToUnixMilliseconds());
  }
}

TEST(DateTimeText, ParsingOtherForms) {
  const struct {
    const char* text;
    DateTime expected;
    DateTimeKind kind;
  } accepted[] = {
      {"2026-12-26", DateTime(2026, 12, 26), DateTimeKind::Unspecified},
      {" 2026-12-26T09:15:30Z ", DateTime(2026, 12, 26, 9, 15, 30), DateTimeKind::Utc},
      {"2026-12-26 09:15", DateTime(2026, 12, 26, 9, 15, 0), DateTimeKind::Unspecified},
      {"2026-12-26T09:15:30.5+0700", DateTime(2026, 12, 26, 9, 15, 30, 500), DateTimeKind::Local},
      {"2026-12-26T09:15:30-02", DateTime(2026, 12, 26, 9, 15, 30), DateTimeKind::Local},
      {"12/26/2026 09:15:30", DateTime(2026, 12, 26, 9, 15, 30), DateTimeKind::Unspecified},  // the default text
      {"2/3/2024", DateTime(2024, 2, 3), DateTimeKind::Unspecified},
      {"2024-02-29T23:59:59.99999995Z", DateTime(2024, 3, 1), DateTimeKind::Utc},  // the eighth digit rounds
  };
  for (const auto& c : accepted) {
    DateTime parsed;
    ASSERT_TRUE(DateTime::TryParse(c.text, parsed)) << c.text;
    EXPECT_EQ(parsed, c.expected) << c.text;
    EXPECT_EQ(parsed.Kind(), c.kind) << c.text;
  }
  // Among the rules broken: 2026 has no 29 February, hour 24 and minute 60 are out of range,
  // +15:00 exceeds 14 hours, a slash date needs a year of four digits and a point needs digits
  // after it.
  for (const char* text : {"", "garbage", "2026-02-29", "2026-13-01", "2026-12-26T24:00:00", "2026-12-26T09:60",
                           "2026-12-26T09:15:30+15:00", "2026-12-26T09:15:30Zjunk", "26.12.2026", "12/26/26",
                           "10000-01-01", "2026-12-26T09:15:30.Z"}) {
    // Starts from a real date, so the check for MinValue shows that a failed parse resets it.
    DateTime parsed = kMoment;
    EXPECT_FALSE(DateTime::TryParse(text, parsed)) << text;
    EXPECT_EQ(parsed, DateTime::MinValue) << text;
    EXPECT_THROW(DateTime::Parse(text), FormatError) << text;
  }
}

TEST(DateTimeValue, UnixTimeAndOffsets) {
  const DateTime local = DateTime::FromUnixMilliseconds(1'798'251'330'123, 7 * 60);
  EXPECT_EQ(local.Kind(), DateTimeKind::Local);
  EXPECT_EQ(local.ToString("O"), "2026-12-26T09:15:30.1230000+07:00");
  EXPECT_EQ(local.ToUnixMilliseconds(), 1'798'251'330'123);
  EXPECT_EQ(local.ToUniversalTime().ToString("O"), "2026-12-26T02:15:30.1230000Z");
  EXPECT_EQ(local.ToUniversalTime().ToLocalTime(-60).ToString("HH:mm K"), "01:15 -01:00");
  EXPECT_EQ(DateTime::FromUnixMillisecondsUtc(-1).ToString("O"), "1969-12-31T23:59:59.9990000Z");
  EXPECT_EQ(DateTime::FromUnixMillisecondsUtc(-1).ToUnixMilliseconds(), -1);
  EXPECT_EQ(DateTime::UnixEpoch.AddTicks(-1).ToUnixMilliseconds(), -1);  // partial milliseconds round down
  // Equal although one is Utc and the other Unspecified.
  EXPECT_EQ(DateTime::UnixEpoch, DateTime(1970, 1, 1));
  EXPECT_THROW(DateTime::FromUnixMilliseconds(0, 15 * 60), std::out_of_range);
  // One millisecond past the last one allowed, which the next line accepts.
  EXPECT_THROW(DateTime::FromUnixMillisecondsUtc(253'402'300'800'000), std::out_of_range);
  EXPECT_EQ(DateTime::FromUnixMillisecondsUtc(253'402'300'799'999).ToString("O"), "9999-12-31T23:59:59.9990000Z");
}

// Several rows sit where leap years matter: the last day of 2024 and of 2000, which end a
// four-year and a 400-year cycle, and 1 March 2100, which is day 60 because that century year has
// no leap day.
TEST(DateTimeValue, CalendarParts) {
  const struct {
    DateTime value;
    int year, month, day, dayOfYear;
    DayOfWeek weekday;
  } cases[] = {
      {kMoment, 2026, 12, 26, 360, DayOfWeek::Saturday},
      {DateTime::MinValue, 1, 1, 1, 1, DayOfWeek::Monday},
      {DateTime::MaxValue, 9999, 12, 31, 365, DayOfWeek::Friday},
      {DateTime(2024, 12, 31), 2024, 12, 31, 366, DayOfWeek::Tuesday},
      {DateTime(2024, 2, 29), 2024, 2, 29, 60, DayOfWeek::Thursday},
      {DateTime(2023, 3, 1), 2023, 3, 1, 60, DayOfWeek::Wednesday},
      {DateTime(2000, 12, 31), 2000, 12, 31, 366, DayOfWeek::Sunday},
      {DateTime(2100, 3, 1), 2100, 3, 1, 60, DayOfWeek::Monday},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(c.value.Year(), c.year) << c.value.ToString("O");
    EXPECT_EQ(c.value.Month(), c.month) << c.value.ToString("O");
    EXPECT_EQ(c.value.Day(), c.day) << c.value.ToString("O");
    EXPECT_EQ(c.value.DayOfYear(), c.dayOfYear) << c.value.ToString("O");
    EXPECT_EQ(c.value.DayOfWeek(), c.weekday) << c.value.ToString("O");
  }
  EXPECT_EQ(kMoment.Hour(), 9);
  EXPECT_EQ(kMoment.Minute(), 15);
  EXPECT_EQ(kMoment.Second(), 30);
  EXPECT_EQ(kMoment.Millisecond(), 123);
  EXPECT_EQ(kLocal.Date().ToString("O"), "2026-12-26T00:00:00.0000000+07:00");
  EXPECT_THROW(DateTime(2023, 2, 29), std::out_of_range);
  EXPECT_THROW(DateTime(2023, 1, 1, 24, 0, 0), std::out_of_range);
  EXPECT_THROW(DateTime(-1), std::out_of_range);
}

TEST(DateTimeValue, ArithmeticAndComparison) {
  EXPECT_EQ(kMoment.AddDays(1.5) - kMoment, TimeSpan(36, 0, 0));
  // Goes back over midnight: the whole part is 0 and the half day is subtracted as a fraction.
  EXPECT_EQ(kMoment.AddDays(-0.5).ToString("O"), "2026-12-25T21:15:30.1234567");
  EXPECT_EQ(kMoment.AddSeconds(0.0000001) - kMoment, TimeSpan::FromTicks(1));
  EXPECT_EQ(DateTime(2026, 12, 31, 23, 59, 59).AddSeconds(1), DateTime(2027, 1, 1));
  EXPECT_EQ(kMoment + TimeSpan(24, 0, 0), DateTime(2026, 12, 27, 9, 15, 30).AddTicks(1'234'567));
  EXPECT_EQ((kMoment - TimeSpan::FromSeconds(30)).Second(), 0);
  EXPECT_EQ(kLocal.AddDays(1).Kind(), DateTimeKind::Local);
  EXPECT_EQ(kLocal.AddDays(1).UtcOffsetMinutes(), 420);
  EXPECT_THROW(DateTime::MaxValue.AddTicks(1), std::out_of_range);
  EXPECT_THROW(DateTime::MinValue.AddSeconds(-1), std::out_of_range);
  EXPECT_THROW(kMoment.AddDays(std::numeric_limits<double>::quiet_NaN()), std::out_of_range);
  // Refused before any multiplication, as 1e10 days in ticks would not fit 64 bits.
  EXPECT_THROW(kMoment.AddDays(1e10), std::out_of_range);
  // Kinds do not take part in comparisons, as in .NET.
  EXPECT_EQ(kLocal, kUtc);
  EXPECT_LT(kMoment, kMoment.AddTicks(1));
  EXPECT_GT(DateTime::MaxValue, kMoment);
  // Zero although the two moments lie seven hours apart, since a difference ignores offsets.
  EXPECT_EQ(kUtc - kLocal, TimeSpan::Zero);
}

}  // namespace
}  // namespace engine::text
