/*
 * Builds, combines and prints durations held as one signed 64-bit count of ticks. Constructors and
 * factories check the range before they store a value, and the arithmetic throws instead of
 * wrapping. For printing, PartsOf splits the magnitude into days, hours, minutes, seconds and
 * leftover ticks. ToString then writes either the constant form, sign included, or a custom format
 * read token by token.
 */
#include "engine/text/time_span.h"

#include <cmath>
#include <stdexcept>

#include "engine/text/format_error.h"
#include "engine/text/time_text.h"

namespace engine::text {
namespace {

// Largest whole seconds and milliseconds that still fit when multiplied into ticks; the
// constructors compare with these first, so the multiplication cannot overflow.
constexpr std::int64_t kMaxSeconds = INT64_MAX / TimeSpan::TicksPerSecond;
constexpr std::int64_t kMaxMilliseconds = INT64_MAX / TimeSpan::TicksPerMillisecond;

[[noreturn]] void ThrowInvalidFormat() { throw FormatError("Input string was not in a correct format."); }

// Shared by the factories that take a double; scale is ticks per unit. A fraction of a tick is cut
// toward zero by the cast.
TimeSpan FromDoubleTicks(double value, double scale) {
  if (std::isnan(value)) throw std::invalid_argument("TimeSpan does not accept floating point Not-a-Number values.");
  const double ticks = value * scale;
  constexpr double kLimit = 9223372036854775808.0;  // 2^63
  if (ticks > kLimit || ticks < -kLimit || std::isnan(ticks)) throw std::overflow_error("TimeSpan overflowed because the duration is too long.");
  // 2^63 itself is one more than an int64 can hold, so casting it would be undefined; it becomes
  // MaxValue. -2^63 does fit and goes through the cast.
  if (ticks == kLimit) return TimeSpan::MaxValue;
  return TimeSpan(static_cast<std::int64_t>(ticks));
}

// The magnitude of each component: custom formats never print a sign.
struct Parts {
  std::uint64_t days;
  int hours;
  int minutes;
  int seconds;
  int fraction;  // ticks within the second
};

Parts PartsOf(std::int64_t ticks) {
  // Negated as unsigned because -INT64_MIN overflows a signed 64-bit integer; the unsigned result
  // is the correct 2^63.
  const std::uint64_t magnitude = ticks < 0 ? 0 - static_cast<std::uint64_t>(ticks) : static_cast<std::uint64_t>(ticks);
  const auto perSecond = static_cast<std::uint64_t>(TimeSpan::TicksPerSecond);
  const std::uint64_t totalSeconds = magnitude / perSecond;
  // Days are not wrapped, the smaller units are: 90061 seconds give 1 day, 1 hour, 1 minute and 1
  // second.
  return Parts{totalSeconds / 86400, static_cast<int>(totalSeconds / 3600 % 24), static_cast<int>(totalSeconds / 60 % 60),
               static_cast<int>(totalSeconds % 60), static_cast<int>(magnitude % perSecond)};
}

// Writes [-][d.]hh:mm:ss[.fffffff]. The sign comes once, before the first part, and days and
// fraction are left out when zero.
std::string FormatConstant(std::int64_t ticks) {
  const Parts parts = PartsOf(ticks);
  std::string out;
  if (ticks < 0) out += '-';
  if (parts.days != 0) {
    out += std::to_string(parts.days);
    out += '.';
  }
  detail::AppendPadded(out, static_cast<std::uint64_t>(parts.hours), 2);
  out += ':';
  detail::AppendPadded(out, static_cast<std::uint64_t>(parts.minutes), 2);
  out += ':';
  detail::AppendPadded(out, static_cast<std::uint64_t>(parts.seconds), 2);
  if (parts.fraction != 0) {
    out += '.';
    // Padded to seven digits because the leading zeros carry value: 500000 ticks must read
    // .0500000.
    detail::AppendPadded(out, static_cast<std::uint64_t>(parts.fraction), 7);
  }
  return out;
}

// Handles one token per pass and moves on by its length in bytes. In hh':'mm the run hh gives two
// digits, the quoted colon is copied, and mm follows, so 1 hour 5 minutes prints 01:05.
std::string FormatCustom(std::int64_t ticks, std::string_view format) {
  const Parts parts = PartsOf(ticks);
  std::string out;
  std::size_t i = 0;
  while (i < format.size()) {
    const char ch = format[i];
    int tokenLength = 1;
    switch (ch) {
      case 'h':
      case 'm':
      case 's': {
        tokenLength = detail::RepeatCount(format, i);
        if (tokenLength > 2) ThrowInvalidFormat();
        const int value = ch == 'h' ? parts.hours : ch == 'm' ? parts.minutes : parts.seconds;
        detail::AppendPadded(out, static_cast<std::uint64_t>(value), tokenLength);
        break;
      }
      case 'f':
      case 'F':
        tokenLength = detail::RepeatCount(format, i);
        // A fraction of a second has seven digits of ticks, so a longer run has nothing to show.
        if (tokenLength > 7) ThrowInvalidFormat();
        detail::AppendFraction(out, parts.fraction, tokenLength, ch == 'F');
        break;
      case 'd':
        tokenLength = detail::RepeatCount(format, i);
        if (tokenLength > 8) ThrowInvalidFormat();
        detail::AppendPadded(out, parts.days, tokenLength);
        break;
      case '\'':
      case '"':
        tokenLength = detail::AppendQuoted(out, format, i);
        // A negative length means failure and must be caught here: cast to size_t below, it would
        // throw the position off.
        if (tokenLength < 0) ThrowInvalidFormat();
        break;
      case '%': {
        // "%h" is the single specifier h written as a custom format.
        if (i + 1 >= format.size() || format[i + 1] == '%') ThrowInvalidFormat();
        out += FormatCustom(ticks, format.substr(i + 1, 1));
        tokenLength = 2;
        break;
      }
      case '\\':
        if (i + 1 >= format.size()) ThrowInvalidFormat();
        // Takes the whole code point after the backslash, so an escaped multi-byte character is
        // not split; the added 1 is the backslash.
        tokenLength = 1 + detail::AppendCodePoint(out, format, i + 1);
        break;
      default:
        ThrowInvalidFormat();  // unlike dates, time spans allow no unquoted literals
    }
    i += static_cast<std::size_t>(tokenLength);
  }
  return out;
}

}  // namespace

TimeSpan::TimeSpan(int hours, int minutes, int seconds) {
  // Widened before multiplying, since hours * 3600 would overflow an int from 596,524 hours on.
  // Parts may have mixed signs; only their total is checked.
  const std::int64_t total = static_cast<std::int64_t>(hours) * 3600 + static_cast<std::int64_t>(minutes) * 60 + seconds;
  if (total > kMaxSeconds || total < -kMaxSeconds) throw std::out_of_range("TimeSpan overflowed because the duration is too long.");
  ticks_ = total * TicksPerSecond;
}

TimeSpan::TimeSpan(int days, int hours, int minutes, int seconds, int milliseconds) {
  const std::int64_t total = (static_cast<std::int64_t>(days) * 86400 + static_cast<std::int64_t>(hours) * 3600 +
                              static_cast<std::int64_t>(minutes) * 60 + seconds) * 1000 + milliseconds;
  if (total > kMaxMilliseconds || total < -kMaxMilliseconds) throw std::out_of_range("TimeSpan overflowed because the duration is too long.");
  ticks_ = total * TicksPerMillisecond;
}

TimeSpan TimeSpan::FromSeconds(double seconds) { return FromDoubleTicks(seconds, static_cast<double>(TicksPerSecond)); }

TimeSpan TimeSpan::FromMilliseconds(double milliseconds) {
  return FromDoubleTicks(milliseconds, static_cast<double>(TicksPerMillisecond));
}

TimeSpan TimeSpan::Duration() const {
  // The minimum has no positive counterpart in 64 bits, so it must be refused before the negation
  // below.
  if (ticks_ == INT64_MIN) throw std::overflow_error("The duration cannot be returned for TimeSpan.MinValue because the absolute value of TimeSpan.MinValue exceeds the value of TimeSpan.MaxValue.");
  return TimeSpan(ticks_ < 0 ? -ticks_ : ticks_);
}

TimeSpan TimeSpan::Negate() const {
  if (ticks_ == INT64_MIN) throw std::overflow_error("Negating the minimum value of a twos complement number is invalid.");
  return TimeSpan(-ticks_);
}

TimeSpan TimeSpan::operator+(TimeSpan other) const {
  std::int64_t sum = 0;
  // The builtin reports overflow as its result, whereas a plain signed addition would already be
  // undefined by the time it could be checked.
  if (__builtin_add_overflow(ticks_, other.ticks_, &sum)) throw std::overflow_error("TimeSpan overflowed because the duration is too long.");
  return TimeSpan(sum);
}

TimeSpan TimeSpan::operator-(TimeSpan other) const {
  std::int64_t difference = 0;
  // Subtracts directly instead of adding Negate(), which would throw for a MinValue operand even
  // when the difference fits: -1 tick minus MinValue is exactly MaxValue.
  if (__builtin_sub_overflow(ticks_, other.ticks_, &difference)) throw std::overflow_error("TimeSpan overflowed because the duration is too long.");
  return TimeSpan(difference);
}

std::string TimeSpan::ToString() const { return FormatConstant(ticks_); }

std::string TimeSpan::ToString(std::string_view format) const {
  if (format.empty()) return FormatConstant(ticks_);
  // A single character is read as a standard format, so "h" throws, while "%h" has two characters
  // and reaches FormatCustom.
  if (format.size() == 1) {
    if (format[0] == 'c' || format[0] == 't' || format[0] == 'T') return FormatConstant(ticks_);
    ThrowInvalidFormat();  // "g" and "G" are not supported; a lone specifier needs "%"
  }
  return FormatCustom(ticks_, format);
}

}  // namespace engine::text
