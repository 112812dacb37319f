/*
 * Converts between tick counts, calendar dates and text, with the tick count as the stored form of
 * a time. Building a date goes through ValidDate and DateToTicks, and PartsOf undoes that sum.
 * ToString runs standard and custom patterns through FormatCustom, except for the round-trip form,
 * while parsing moves a Reader forward over the trimmed text. Arithmetic ends in AddTicks, which
 * holds the calendar's limits. Ticks count wall-clock time, so a Local value's offset is
 * subtracted to reach UTC and added to come back.
 */
#include "engine/text/date_time.h"

#include <array>
#include <cmath>
#include <stdexcept>

#include "engine/text/format_error.h"
#include "engine/text/strings.h"
#include "engine/text/time_text.h"

namespace engine::text {
namespace {

constexpr std::int64_t kTicksPerDay = TimeSpan::TicksPerDay;
// A cycle of 400 years has 97 leap days (400 * 365 + 97), a century that does not close such a
// cycle has 24 (100 * 365 + 24), and a full four-year group has one (4 * 365 + 1).
constexpr std::int64_t kDaysPer400Years = 146097;
constexpr std::int64_t kDaysPer100Years = 36524;
constexpr std::int64_t kDaysPer4Years = 1461;
constexpr std::int64_t kDaysPerYear = 365;
constexpr std::int64_t kMaxDays = 3'652'059;  // days in 0001-01-01 .. 9999-12-31
constexpr std::int64_t kMaxSeconds = kMaxDays * 86400;

// Days of the year before each month, then the whole year's length. Month m, counted from 1, runs
// from entry m - 1 up to entry m, so December needs no special case.
constexpr std::array<int, 13> kDaysToMonth365 = {0, 31, 59, 90, 120, 151, 181, 212, 243, 273, 304, 334, 365};
constexpr std::array<int, 13> kDaysToMonth366 = {0, 31, 60, 91, 121, 152, 182, 213, 244, 274, 305, 335, 366};

constexpr std::array<std::string_view, 7> kDayNames = {"Sunday", "Monday", "Tuesday", "Wednesday", "Thursday", "Friday", "Saturday"};
constexpr std::array<std::string_view, 7> kAbbreviatedDayNames = {"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"};
constexpr std::array<std::string_view, 12> kMonthNames = {"January", "February", "March", "April", "May", "June",
                                                         "July", "August", "September", "October", "November", "December"};
constexpr std::array<std::string_view, 12> kAbbreviatedMonthNames = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                                                    "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};

[[noreturn]] void ThrowOutOfRange() {
  throw std::out_of_range("The added or subtracted value results in an un-representable DateTime.");
}

[[noreturn]] void ThrowInvalidFormat() { throw FormatError("Input string was not in a correct format."); }

bool IsLeapYear(int year) { return year % 4 == 0 && (year % 100 != 0 || year % 400 == 0); }

const std::array<int, 13>& DaysToMonth(int year) { return IsLeapYear(year) ? kDaysToMonth366 : kDaysToMonth365; }

// The month is checked before it indexes the table. A month's length is the gap between two
// entries: February 2026 gives 59 - 31 = 28, so day 29 is refused, while 2024 gives 60 - 31 = 29.
bool ValidDate(int year, int month, int day) {
  if (year < 1 || year > 9999 || month < 1 || month > 12 || day < 1) return false;
  const auto& days = DaysToMonth(year);
  return day <= days[static_cast<std::size_t>(month)] - days[static_cast<std::size_t>(month - 1)];
}

// Expects a date that ValidDate accepts, as the month indexes the table unchecked. Only finished
// years add leap days here. For 2026-12-26, y is 2025: 739125 + 506 - 20 + 5 days of whole years,
// then 334 + 26 - 1, makes day 739975, with 0001-01-01 as day 0.
std::int64_t DateToTicks(int year, int month, int day) {
  const std::int64_t y = year - 1;
  const std::int64_t days = y * 365 + y / 4 - y / 100 + y / 400 + DaysToMonth(year)[static_cast<std::size_t>(month - 1)] + day - 1;
  return days * kTicksPerDay;
}

void CheckOffset(int offsetMinutes) {
  if (offsetMinutes > DateTime::MaxOffsetMinutes || offsetMinutes < -DateTime::MaxOffsetMinutes) {
    throw std::out_of_range("Offset must be within plus or minus 14 hours.");
  }
}

// The calendar date of a tick count.
struct DateParts {
  int year;
  int month;
  int day;
  int dayOfYear;  // 1-based
};

// Takes off the largest cycles first, leaving n as the zero-based day within the year. Day 739250
// (2024-12-31) holds five 400-year cycles, no century and five four-year groups, with 1460 days
// left. That divides into four years, capped to three, so n is 365 and the year 2000 + 20 + 3 + 1.
// Without the two caps such a last day would land in the following year.
DateParts PartsOf(std::int64_t ticks) {
  std::int64_t n = ticks / kTicksPerDay;
  const std::int64_t y400 = n / kDaysPer400Years;
  n -= y400 * kDaysPer400Years;
  std::int64_t y100 = n / kDaysPer100Years;
  if (y100 == 4) y100 = 3;  // the last day of a 400-year cycle
  n -= y100 * kDaysPer100Years;
  const std::int64_t y4 = n / kDaysPer4Years;
  n -= y4 * kDaysPer4Years;
  std::int64_t y1 = n / kDaysPerYear;
  if (y1 == 4) y1 = 3;  // the last day of a leap year
  n -= y1 * kDaysPerYear;
  const int year = static_cast<int>(y400 * 400 + y100 * 100 + y4 * 4 + y1 + 1);
  const auto& days = DaysToMonth(year);
  int month = 1;
  while (n >= days[static_cast<std::size_t>(month)]) ++month;
  return DateParts{year, month, static_cast<int>(n - days[static_cast<std::size_t>(month - 1)] + 1), static_cast<int>(n + 1)};
}

std::int64_t ClampTicks(std::int64_t ticks) { return ticks < 0 ? 0 : ticks > DateTime::MaxTicks ? DateTime::MaxTicks : ticks; }

// The offset a format shows for z and K: none is known for Utc times.
int OffsetFor(const DateTime& value) { return value.Kind() == DateTimeKind::Utc ? 0 : value.UtcOffsetMinutes(); }

// The parts come from the magnitude, because a negative remainder cast to unsigned would become a
// huge number. An offset of -210 gives -3, -03 or -03:30 for token lengths 1, 2 and 3 or more; the
// shorter two drop the minutes.
void AppendOffset(std::string& out, int offsetMinutes, int tokenLength) {
  out += offsetMinutes < 0 ? '-' : '+';
  const int magnitude = offsetMinutes < 0 ? -offsetMinutes : offsetMinutes;
  detail::AppendPadded(out, static_cast<std::uint64_t>(magnitude / 60), tokenLength <= 1 ? 1 : 2);
  if (tokenLength >= 3) {
    out += ':';
    detail::AppendPadded(out, static_cast<std::uint64_t>(magnitude % 60), 2);
  }
}

void AppendKind(std::string& out, const DateTime& value) {
  if (value.Kind() == DateTimeKind::Utc) {
    out += 'Z';
  } else if (value.Kind() == DateTimeKind::Local) {
    AppendOffset(out, value.UtcOffsetMinutes(), 3);
  }
}

// Fields have fixed widths, so the longest result, one with an offset, has the 33 characters
// reserved. The fraction is padded to seven digits, which keeps the exact tick.
std::string FormatRoundTrip(const DateTime& value) {
  const DateParts date = PartsOf(value.Ticks());
  std::string out;
  out.reserve(33);
  detail::AppendPadded(out, static_cast<std::uint64_t>(date.year), 4);
  out += '-';
  detail::AppendPadded(out, static_cast<std::uint64_t>(date.month), 2);
  out += '-';
  detail::AppendPadded(out, static_cast<std::uint64_t>(date.day), 2);
  out += 'T';
  detail::AppendPadded(out, static_cast<std::uint64_t>(value.Hour()), 2);
  out += ':';
  detail::AppendPadded(out, static_cast<std::uint64_t>(value.Minute()), 2);
  out += ':';
  detail::AppendPadded(out, static_cast<std::uint64_t>(value.Second()), 2);
  out += '.';
  detail::AppendPadded(out, static_cast<std::uint64_t>(value.Ticks() % TimeSpan::TicksPerSecond), 7);
  AppendKind(out, value);
  return out;
}

// Each case writes its text and leaves in tokenLength how many format characters it used, which
// the end of the loop adds to i. A wrong length would skip or repeat part of the format.
std::string FormatCustom(const DateTime& value, std::string_view format) {
  const DateParts date = PartsOf(value.Ticks());
  const int fraction = static_cast<int>(value.Ticks() % TimeSpan::TicksPerSecond);
  std::string out;
  std::size_t i = 0;
  while (i < format.size()) {
    const char ch = format[i];
    int tokenLength = 1;
    switch (ch) {
      case 'g':
        tokenLength = detail::RepeatCount(format, i);
        out += "A.D.";
        break;
      case 'h': {
        tokenLength = detail::RepeatCount(format, i);
        const int hour12 = value.Hour() % 12;
        detail::AppendPadded(out, static_cast<std::uint64_t>(hour12 == 0 ? 12 : hour12), tokenLength <= 2 ? tokenLength : 2);
        break;
      }
      case 'H':
      case 'm':
      case 's': {
        tokenLength = detail::RepeatCount(format, i);
        const int number = ch == 'H' ? value.Hour() : ch == 'm' ? value.Minute() : value.Second();
        detail::AppendPadded(out, static_cast<std::uint64_t>(number), tokenLength <= 2 ? tokenLength : 2);
        break;
      }
      case 'f':
      case 'F':
        tokenLength = detail::RepeatCount(format, i);
        if (tokenLength > 7) ThrowInvalidFormat();
        // The point was copied earlier as a plain literal, so it has to be taken back here when an
        // F token writes nothing.
        if (!detail::AppendFraction(out, fraction, tokenLength, ch == 'F') && !out.empty() && out.back() == '.') {
          out.pop_back();  // "ss.FFF" shows no point when there is no fraction
        }
        break;
      case 't': {
        tokenLength = detail::RepeatCount(format, i);
        const std::string_view designator = value.Hour() < 12 ? "AM" : "PM";
        out += tokenLength == 1 ? designator.substr(0, 1) : designator;
        break;
      }
      case 'd':
        tokenLength = detail::RepeatCount(format, i);
        if (tokenLength <= 2) {
          detail::AppendPadded(out, static_cast<std::uint64_t>(date.day), tokenLength);
        } else {
          const auto weekday = static_cast<std::size_t>(value.DayOfWeek());
          out += tokenLength == 3 ? kAbbreviatedDayNames[weekday] : kDayNames[weekday];
        }
        break;
      case 'M':
        tokenLength = detail::RepeatCount(format, i);
        if (tokenLength <= 2) {
          detail::AppendPadded(out, static_cast<std::uint64_t>(date.month), tokenLength);
        } else {
          const auto month = static_cast<std::size_t>(date.month - 1);
          out += tokenLength == 3 ? kAbbreviatedMonthNames[month] : kMonthNames[month];
        }
        break;
      case 'y':
        tokenLength = detail::RepeatCount(format, i);
        // Up to two letters show the year within its century, longer tokens the full year padded
        // to their length: 2005 gives 5, 05, 2005 and 02005 for y, yy, yyy and yyyyy.
        detail::AppendPadded(out, static_cast<std::uint64_t>(tokenLength <= 2 ? date.year % 100 : date.year), tokenLength);
        break;
      case 'z':
        tokenLength = detail::RepeatCount(format, i);
        AppendOffset(out, OffsetFor(value), tokenLength);
        break;
      case 'K':
        AppendKind(out, value);
        break;
      case ':':
      case '/':
        out += ch;  // the invariant time and date separators
        break;
      case '\'':
      case '"':
        tokenLength = detail::AppendQuoted(out, format, i);
        if (tokenLength < 0) ThrowInvalidFormat();
        break;
      case '%':
        // The percent sign makes one following character a custom token, where a lone letter would
        // mean a standard format. Refusing a second percent sign also keeps the call below from
        // nesting further.
        if (i + 1 >= format.size() || format[i + 1] == '%') ThrowInvalidFormat();
        out += FormatCustom(value, format.substr(i + 1, 1));
        tokenLength = 2;
        break;
      case '\\':
        if (i + 1 >= format.size()) ThrowInvalidFormat();
        tokenLength = 1 + detail::AppendCodePoint(out, format, i + 1);
        break;
      default:
        out += ch;  // other characters are literals
        break;
    }
    i += static_cast<std::size_t>(tokenLength);
  }
  return out;
}

// The invariant culture's patterns for the standard formats.
std::string_view StandardPattern(char format) {
  // Quotes mark literals; without them the M in GMT would print the month. Only U is converted to
  // UTC by the caller, while r, R and u put GMT or Z after the time as it stands.
  switch (format) {
    case 'd': return "MM/dd/yyyy";
    case 'D': return "dddd, dd MMMM yyyy";
    case 'f': return "dddd, dd MMMM yyyy HH:mm";
    case 'F':
    case 'U': return "dddd, dd MMMM yyyy HH:mm:ss";
    case 'g': return "MM/dd/yyyy HH:mm";
    case 'G': return "MM/dd/yyyy HH:mm:ss";
    case 'm':
    case 'M': return "MMMM dd";
    case 'r':
    case 'R': return "ddd, dd MMM yyyy HH':'mm':'ss 'GMT'";
    case 's': return "yyyy'-'MM'-'dd'T'HH':'mm':'ss";
    case 't': return "HH:mm";
    case 'T': return "HH:mm:ss";
    case 'u': return "yyyy'-'MM'-'dd HH':'mm':'ss'Z'";
    case 'y':
    case 'Y': return "yyyy MMMM";
    default: ThrowInvalidFormat();
  }
}

// A small cursor over the text being parsed.
class Reader {
 public:
  explicit Reader(std::string_view text) : text_(text) {}
  bool AtEnd() const { return pos_ >= text_.size(); }
  char Peek() const { return AtEnd() ? '\0' : text_[pos_]; }
  bool Accept(char c) {
    if (Peek() != c) return false;
    ++pos_;
    return true;
  }
  // Reads minDigits..maxDigits digits.
  bool Number(int minDigits, int maxDigits, int& value) {
    value = 0;
    int count = 0;
    // Stops at maxDigits even if more digits follow, which lets +0700 be read as two numbers of
    // two digits. A failed read does not move the position back; callers give up on the whole text
    // instead.
    while (count < maxDigits && Peek() >= '0' && Peek() <= '9') {
      value = value * 10 + (text_[pos_++] - '0');
      ++count;
    }
    return count >= minDigits;
  }
  // Fractional seconds as ticks, rounded at the eighth digit; any number of digits is read.
  bool Fraction(std::int64_t& ticks) {
    ticks = 0;
    int count = 0;
    bool roundUp = false;
    while (Peek() >= '0' && Peek() <= '9') {
      const int digit = text_[pos_++] - '0';
      if (count < 7) ticks = ticks * 10 + digit;
      if (count == 7) roundUp = digit >= 5;
      ++count;
    }
    // Short fractions are scaled up to ticks: .5 reads as 5, and six more factors of ten make
    // 5,000,000.
    for (int i = count; i < 7; ++i) ticks *= 10;
    if (roundUp) ++ticks;
    return count > 0;
  }

 private:
  std::string_view text_;
  std::size_t pos_ = 0;
};

// A time of day read from text.
struct ParsedTime {
  std::int64_t ticks = 0;  // within the day
  bool valid = true;
};

// [H]H:mm[:ss[.fffffff]]
ParsedTime ReadTime(Reader& reader) {
  ParsedTime time;
  int hour = 0;
  int minute = 0;
  int second = 0;
  std::int64_t fraction = 0;
  if (!reader.Number(1, 2, hour) || !reader.Accept(':') || !reader.Number(2, 2, minute)) return {0, false};
  if (reader.Accept(':')) {
    if (!reader.Number(2, 2, second)) return {0, false};
    if (reader.Accept('.') && !reader.Fraction(fraction)) return {0, false};
  }
  if (hour > 23 || minute > 59 || second > 59) return {0, false};
  // With a fraction rounded up, 23:59:59.99999995 gives exactly 24 hours here, and the caller's
  // addition moves it to midnight of the next day.
  time.ticks = hour * TimeSpan::TicksPerHour + minute * TimeSpan::TicksPerMinute + second * TimeSpan::TicksPerSecond + fraction;
  return time;
}

// Writes result only on success. The separator after the first number decides the layout, and text
// left over at the end is an error.
bool ParseDateTime(std::string_view input, DateTime& result) {
  const std::string trimmed = Trim(input);
  Reader reader(trimmed);
  int year = 0;
  int month = 0;
  int day = 0;
  int first = 0;
  if (!reader.Number(1, 4, first)) return false;
  bool iso = false;
  if (reader.Accept('-')) {  // yyyy-MM-dd
    iso = true;
    year = first;
    if (!reader.Number(1, 2, month) || !reader.Accept('-') || !reader.Number(1, 2, day)) return false;
  } else if (reader.Accept('/')) {  // MM/dd/yyyy, the invariant culture's order
    month = first;
    if (!reader.Number(1, 2, day) || !reader.Accept('/') || !reader.Number(4, 4, year)) return false;
  } else {
    return false;
  }
  if (!ValidDate(year, month, day)) return false;
  std::int64_t ticks = DateToTicks(year, month, day);

  DateTimeKind kind = DateTimeKind::Unspecified;
  int offsetMinutes = 0;
  if (!reader.AtEnd()) {
    if (!reader.Accept('T') && !reader.Accept(' ')) return false;
    const ParsedTime time = ReadTime(reader);
    if (!time.valid) return false;
    ticks += time.ticks;
    // A zone belongs to the year-first layout only. After a slash date, Z or an offset stays
    // unread and fails the check for leftover text.
    if (iso && reader.Accept('Z')) {
      kind = DateTimeKind::Utc;
    } else if (iso && (reader.Peek() == '+' || reader.Peek() == '-')) {
      const bool negative = reader.Peek() == '-';
      reader.Accept(reader.Peek());
      int hours = 0;
      int minutes = 0;
      if (!reader.Number(2, 2, hours)) return false;
      if (reader.Accept(':')) {
        if (!reader.Number(2, 2, minutes)) return false;
      } else if (!reader.AtEnd() && !reader.Number(2, 2, minutes)) {
        return false;
      }
      if (minutes > 59) return false;
      // The sign covers hours and minutes together: -03:30 gives -(3 * 60 + 30) = -210.
      offsetMinutes = (negative ? -1 : 1) * (hours * 60 + minutes);
      // Checked here because SpecifyKind would throw std::out_of_range, while callers expect a
      // false.
      if (offsetMinutes > DateTime::MaxOffsetMinutes || offsetMinutes < -DateTime::MaxOffsetMinutes) return false;
      kind = DateTimeKind::Local;
    }
  }
  // Rounding can push the last moment of 9999 one tick past MaxTicks, which the constructor below
  // would answer with an exception.
  if (!reader.AtEnd() || ticks > DateTime::MaxTicks) return false;
  result = DateTime::SpecifyKind(DateTime(ticks), kind, offsetMinutes);
  return true;
}

}  // namespace

DateTime::DateTime(std::int64_t ticks, DateTimeKind kind) : ticks_(ticks), kind_(kind) {
  if (ticks < 0 || ticks > MaxTicks) throw std::out_of_range("Ticks must be between DateTime.MinValue.Ticks and DateTime.MaxValue.Ticks.");
}

// The seventh int selects the millisecond constructor, since an int does not convert to
// DateTimeKind. That constructor makes all the checks.
DateTime::DateTime(int year, int month, int day) : DateTime(year, month, day, 0, 0, 0, 0) {}

DateTime::DateTime(int year, int month, int day, int hour, int minute, int second, DateTimeKind kind)
    : DateTime(year, month, day, hour, minute, second, 0, kind) {}

DateTime::DateTime(int year, int month, int day, int hour, int minute, int second, int millisecond, DateTimeKind kind)
    : kind_(kind) {
  if (!ValidDate(year, month, day)) throw std::out_of_range("Year, Month, and Day parameters describe an un-representable DateTime.");
  if (hour < 0 || hour > 23 || minute < 0 || minute > 59 || second < 0 || second > 59 || millisecond < 0 || millisecond > 999) {
    throw std::out_of_range("Hour, Minute, and Second parameters describe an un-representable DateTime.");
  }
  ticks_ = DateToTicks(year, month, day) + hour * TimeSpan::TicksPerHour + minute * TimeSpan::TicksPerMinute +
           second * TimeSpan::TicksPerSecond + millisecond * TimeSpan::TicksPerMillisecond;
}

// The four-argument constructor skips the range check, as value already passed it. Other kinds get
// offset 0, so an Unspecified time counts as UTC in the conversions.
DateTime DateTime::SpecifyKind(DateTime value, DateTimeKind kind, int utcOffsetMinutes) {
  if (kind != DateTimeKind::Local) return DateTime(value.ticks_, kind, 0, true);
  CheckOffset(utcOffsetMinutes);
  return DateTime(value.ticks_, kind, utcOffsetMinutes, true);
}

DateTime DateTime::FromUnixMilliseconds(std::int64_t milliseconds, int utcOffsetMinutes) {
  return FromUnixMillisecondsUtc(milliseconds).ToLocalTime(utcOffsetMinutes);
}

DateTime DateTime::FromUnixMillisecondsUtc(std::int64_t milliseconds) {
  constexpr std::int64_t kMinMilliseconds = -UnixEpochTicks / TimeSpan::TicksPerMillisecond;
  constexpr std::int64_t kMaxMilliseconds = (MaxTicks - UnixEpochTicks) / TimeSpan::TicksPerMillisecond;
  if (milliseconds < kMinMilliseconds || milliseconds > kMaxMilliseconds) {
    throw std::out_of_range("Valid values are between -62135596800000 and 253402300799999, inclusive.");
  }
  return DateTime(UnixEpochTicks + milliseconds * TimeSpan::TicksPerMillisecond, DateTimeKind::Utc, 0, true);
}

std::int64_t DateTime::ToUnixMilliseconds() const {
  const std::int64_t utcTicks = ticks_ - static_cast<std::int64_t>(OffsetFor(*this)) * TimeSpan::TicksPerMinute;
  const std::int64_t relative = utcTicks - UnixEpochTicks;
  // Division truncates towards zero: one tick before the epoch gives 0 with remainder -1 and must
  // become -1, while exactly -10,000 ticks give -1 with no remainder.
  std::int64_t milliseconds = relative / TimeSpan::TicksPerMillisecond;
  if (relative % TimeSpan::TicksPerMillisecond < 0) --milliseconds;  // whole milliseconds before the epoch round down
  return milliseconds;
}

DateTime DateTime::ToUniversalTime() const {
  const std::int64_t utcTicks = ticks_ - static_cast<std::int64_t>(OffsetFor(*this)) * TimeSpan::TicksPerMinute;
  return DateTime(ClampTicks(utcTicks), DateTimeKind::Utc, 0, true);
}

DateTime DateTime::ToLocalTime(int utcOffsetMinutes) const {
  CheckOffset(utcOffsetMinutes);
  // Goes through UTC, so a Local time can change zones: 09:15 at +07:00 is 02:15 in UTC and
  // becomes 01:15 at -01:00.
  const std::int64_t utcTicks = ToUniversalTime().ticks_;
  return DateTime(ClampTicks(utcTicks + static_cast<std::int64_t>(utcOffsetMinutes) * TimeSpan::TicksPerMinute),
                  DateTimeKind::Local, utcOffsetMinutes, true);
}

bool DateTime::TryParse(std::string_view text, DateTime& result) {
  result = DateTime();
  return ParseDateTime(text, result);
}

DateTime DateTime::Parse(std::string_view text) {
  DateTime result;
  if (!ParseDateTime(text, result)) throw FormatError("String was not recognized as a valid DateTime.");
  return result;
}

int DateTime::Year() const { return PartsOf(ticks_).year; }
int DateTime::Month() const { return PartsOf(ticks_).month; }
int DateTime::Day() const { return PartsOf(ticks_).day; }
int DateTime::DayOfYear() const { return PartsOf(ticks_).dayOfYear; }

text::DayOfWeek DateTime::DayOfWeek() const {
  return static_cast<text::DayOfWeek>((ticks_ / kTicksPerDay + 1) % 7);  // 0001-01-01 was a Monday
}

DateTime DateTime::Date() const { return DateTime(ticks_ - ticks_ % kTicksPerDay, kind_, offsetMinutes_, true); }

DateTime DateTime::AddDays(double days) const {
  // NaN needs its own test because it compares false with the limit. The limit keeps the cast to
  // an integer defined and the product below within 64 bits.
  if (std::isnan(days) || std::fabs(days) > static_cast<double>(kMaxDays)) ThrowOutOfRange();
  // Whole days are multiplied as integers, since a double holds only about 16 digits and ticks can
  // have 19. 1.5 days add 864,000,000,000 ticks and then half as many; a fraction of a tick is cut
  // off.
  const double integral = std::trunc(days);
  return AddTicks(static_cast<std::int64_t>(integral) * kTicksPerDay +
                  static_cast<std::int64_t>((days - integral) * static_cast<double>(kTicksPerDay)));
}

DateTime DateTime::AddSeconds(double seconds) const {
  if (std::isnan(seconds) || std::fabs(seconds) > static_cast<double>(kMaxSeconds)) ThrowOutOfRange();
  const double integral = std::trunc(seconds);
  return AddTicks(static_cast<std::int64_t>(integral) * TimeSpan::TicksPerSecond +
                  static_cast<std::int64_t>((seconds - integral) * static_cast<double>(TimeSpan::TicksPerSecond)));
}

DateTime DateTime::AddTicks(std::int64_t ticks) const {
  std::int64_t sum = 0;
  // The overflow test comes first, because overflow of a signed sum is undefined and a wrapped sum
  // could look valid.
  if (__builtin_add_overflow(ticks_, ticks, &sum) || sum < 0 || sum > MaxTicks) ThrowOutOfRange();
  return DateTime(sum, kind_, offsetMinutes_, true);
}

DateTime DateTime::operator-(TimeSpan span) const {
  // The smallest 64-bit value has no positive counterpart, so negating it would overflow.
  if (span.Ticks() == INT64_MIN) ThrowOutOfRange();
  return AddTicks(-span.Ticks());
}

std::string DateTime::ToString() const { return FormatCustom(*this, StandardPattern('G')); }

std::string DateTime::ToString(std::string_view format) const {
  if (format.empty()) return ToString();
  // One character means a standard format: d gives the whole date, while %d has two characters and
  // gives the day alone.
  if (format.size() == 1) {
    const char standard = format[0];
    if (standard == 'o' || standard == 'O') return FormatRoundTrip(*this);
    if (standard == 'U') return FormatCustom(ToUniversalTime(), StandardPattern(standard));
    return FormatCustom(*this, StandardPattern(standard));
  }
  return FormatCustom(*this, format);
}

}  // namespace engine::text
