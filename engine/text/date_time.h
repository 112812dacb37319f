#pragma once
// A .NET DateTime: 100 ns ticks since 0001-01-01 with a kind. A Local time also carries its UTC offset,
// since the port has no machine time zone: the clock reports it with the time.

#include <compare>
#include <cstdint>
#include <string>
#include <string_view>

#include "engine/text/time_span.h"

namespace engine::text {

enum class DateTimeKind { Unspecified, Utc, Local };
enum class DayOfWeek { Sunday, Monday, Tuesday, Wednesday, Thursday, Friday, Saturday };

// A point in time on the proleptic Gregorian calendar, years 1 to 9999.
class DateTime {
 public:
  static constexpr std::int64_t MaxTicks = 3'155'378'975'999'999'999;  // 9999-12-31 23:59:59.9999999
  static constexpr std::int64_t UnixEpochTicks = 621'355'968'000'000'000;
  static constexpr int MaxOffsetMinutes = 14 * 60;

  static const DateTime MinValue;
  static const DateTime MaxValue;
  static const DateTime UnixEpoch;  // Utc

  constexpr DateTime() = default;
  // Out-of-range values throw std::out_of_range, as in .NET. A Local time made here has offset 0:
  // use SpecifyKind or FromUnixMilliseconds to give it one.
  explicit DateTime(std::int64_t ticks, DateTimeKind kind = DateTimeKind::Unspecified);
  DateTime(int year, int month, int day);
  DateTime(int year, int month, int day, int hour, int minute, int second,
           DateTimeKind kind = DateTimeKind::Unspecified);
  DateTime(int year, int month, int day, int hour, int minute, int second, int millisecond,
           DateTimeKind kind = DateTimeKind::Unspecified);

  // Same ticks, new kind; the offset is kept only for Local (|offset| <= 14 h, else std::out_of_range).
  static DateTime SpecifyKind(DateTime value, DateTimeKind kind, int utcOffsetMinutes = 0);
  // The local time at a Unix time as the wall clock reports it (milliseconds and the zone's offset).
  static DateTime FromUnixMilliseconds(std::int64_t milliseconds, int utcOffsetMinutes);
  static DateTime FromUnixMillisecondsUtc(std::int64_t milliseconds);
  // Unspecified times count as UTC.
  std::int64_t ToUnixMilliseconds() const;
  DateTime ToUniversalTime() const;
  DateTime ToLocalTime(int utcOffsetMinutes) const;

  // Reads the round-trip form ("2026-12-26T09:15:30.1234567+07:00", "...Z"), other ISO 8601 dates and
  // times, and the invariant "MM/dd/yyyy HH:mm:ss". "Z" gives a Utc time; an offset gives a Local
  // time with that offset; neither gives Unspecified. Parse throws FormatError.
  static bool TryParse(std::string_view text, DateTime& result);
  static DateTime Parse(std::string_view text);

  constexpr std::int64_t Ticks() const { return ticks_; }
  constexpr DateTimeKind Kind() const { return kind_; }
  constexpr int UtcOffsetMinutes() const { return offsetMinutes_; }
  int Year() const;
  int Month() const;
  int Day() const;
  int Hour() const { return static_cast<int>(ticks_ / TimeSpan::TicksPerHour % 24); }
  int Minute() const { return static_cast<int>(ticks_ / TimeSpan::TicksPerMinute % 60); }
  int Second() const { return static_cast<int>(ticks_ / TimeSpan::TicksPerSecond % 60); }
  int Millisecond() const { return static_cast<int>(ticks_ / TimeSpan::TicksPerMillisecond % 1000); }
  int DayOfYear() const;
  text::DayOfWeek DayOfWeek() const;
  DateTime Date() const;  // midnight, same kind and offset

  // Full tick precision; results outside the calendar throw std::out_of_range.
  DateTime AddDays(double days) const;
  DateTime AddSeconds(double seconds) const;
  DateTime AddTicks(std::int64_t ticks) const;
  DateTime operator+(TimeSpan span) const { return AddTicks(span.Ticks()); }
  DateTime operator-(TimeSpan span) const;
  // Like .NET, comparisons and differences use the ticks alone, whatever the kinds.
  TimeSpan operator-(const DateTime& other) const { return TimeSpan(ticks_ - other.ticks_); }
  friend constexpr bool operator==(const DateTime& a, const DateTime& b) { return a.ticks_ == b.ticks_; }
  friend constexpr std::strong_ordering operator<=>(const DateTime& a, const DateTime& b) { return a.ticks_ <=> b.ticks_; }

  // Invariant culture: the default is "G" ("MM/dd/yyyy HH:mm:ss"). Standard formats d D f F g G m M o O
  // r R s t T u U y Y, or custom ones ("yyyy-MM-dd", "dd/MM/yyyy HH:mm"). Throws FormatError.
  std::string ToString() const;
  std::string ToString(std::string_view format) const;

 private:
  constexpr DateTime(std::int64_t ticks, DateTimeKind kind, int offsetMinutes, bool)
      : ticks_(ticks), kind_(kind), offsetMinutes_(offsetMinutes) {}

  std::int64_t ticks_ = 0;
  DateTimeKind kind_ = DateTimeKind::Unspecified;
  int offsetMinutes_ = 0;
};

inline constexpr DateTime DateTime::MinValue{0, DateTimeKind::Unspecified, 0, true};
inline constexpr DateTime DateTime::MaxValue{DateTime::MaxTicks, DateTimeKind::Unspecified, 0, true};
inline constexpr DateTime DateTime::UnixEpoch{DateTime::UnixEpochTicks, DateTimeKind::Utc, 0, true};

}  // namespace engine::text
