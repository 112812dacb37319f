#include "engine/text/numbers.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <limits>
#include <vector>

#include "engine/text/format_error.h"

namespace engine::text {
namespace {

// .NET accepted precisions up to 99 for years; larger ones only waste memory here.
constexpr int kMaxPrecision = 99;
constexpr int kDoubleCustomDigits = 15;
constexpr int kSingleCustomDigits = 7;
constexpr int kDoubleGeneralDigits = 15;
constexpr int kSingleGeneralDigits = 7;
constexpr int kGroupSize = 3;

// A decimal number as digits and a scale: value = 0.d1d2d3... * 10^scale. No leading or trailing
// zeros are kept; zero has no digits.
struct NumberBuffer {
  std::string digits;
  int scale = 0;
  bool negative = false;
  bool floating = false;  // floating-point zero keeps its sign; integer zero never has one
};

[[noreturn]] void ThrowBadFormat() { throw FormatError("Format specifier was invalid."); }

void TrimTrailingZeros(std::string& digits) {
  while (!digits.empty() && digits.back() == '0') digits.pop_back();
}

NumberBuffer IntegerNumber(std::uint64_t magnitude, bool negative) {
  NumberBuffer number;
  if (magnitude == 0) return number;
  std::array<char, 24> buffer{};
  const auto end = std::to_chars(buffer.data(), buffer.data() + buffer.size(), magnitude).ptr;
  number.digits.assign(buffer.data(), end);
  number.scale = static_cast<int>(number.digits.size());
  number.negative = negative;
  TrimTrailingZeros(number.digits);
  return number;
}

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// Reads "d[.ddd]e[+-]xx", as printf's %e and to_chars' scientific form write it. Whatever the C
// locale uses as its point is skipped.
void ReadScientific(std::string_view text, NumberBuffer& number) {
  std::size_t pos = 0;
  while (pos < text.size() && text[pos] != 'e') {
    if (IsDigit(text[pos])) number.digits += text[pos];
    ++pos;
  }
  int exponent = 0;
  if (pos < text.size()) std::from_chars(text.data() + pos + 1 + (text[pos + 1] == '+' ? 1 : 0), text.data() + text.size(), exponent);
  number.scale = exponent + 1;
  TrimTrailingZeros(number.digits);
  if (number.digits.empty()) number.scale = 0;
}

NumberBuffer FloatingNumber(double value) {
  NumberBuffer number;
  number.floating = true;
  number.negative = std::signbit(value);
  return number;
}

// Rounds a run of decimal digits to `keep` digits, half away from zero: the exact expansion follows, so
// a '5' or more in the first dropped place rounds up. Answers whether a carry added a leading digit.
bool RoundDigitsAwayFromZero(std::string& digits, std::size_t keep) {
  if (digits.size() <= keep) return false;
  const bool up = digits[keep] >= '5';
  digits.resize(keep);
  if (!up) return false;
  for (std::size_t i = keep; i-- > 0;) {
    if (digits[i] != '9') {
      ++digits[i];
      return false;
    }
    digits[i] = '0';
  }
  digits.insert(digits.begin(), '1');
  return true;
}

// A "5" with only zeros behind it in a rounded printout may hide a value just under the half; only
// then are all the exact digits printed.
bool AmbiguousHalf(const std::string& digits, std::size_t keep) {
  if (digits.size() <= keep || digits[keep] != '5') return false;
  for (std::size_t i = keep + 1; i < digits.size(); ++i)
    if (digits[i] != '0') return false;
  return true;
}

// Every digit of the exact binary value: a double has at most 767 significant digits and its
// expansion ends at most 1074 places after the point.
constexpr int kExactSignificant = 780;
constexpr int kExactFraction = 1100;
// Digits printed past the rounding place. Any number of them rounds right, since a tail that reads
// exactly "5000…" is worked out again from every exact digit; a few keep that rare and the print short.
constexpr int kGuardDigits = 4;

void ScientificDigits(double magnitude, int precision, std::string& digits, int& exponent) {
  // Digits as printf's "%.*e" writes them (the standard fixes it so), without its slow path for every
  // read-out on the screen.
  std::array<char, 96> small;
  std::string large;
  char* first = small.data();
  std::size_t room = small.size();
  if (static_cast<std::size_t>(precision) + 32 > room) {
    large.assign(static_cast<std::size_t>(precision) + 32, '\0');
    first = large.data();
    room = large.size();
  }
  const auto written = std::to_chars(first, first + room, magnitude, std::chars_format::scientific, precision);
  const std::string_view text(first, static_cast<std::size_t>(written.ptr - first));
  const std::size_t e = text.find('e');
  digits.clear();
  digits.reserve(e);
  for (char c : text.substr(0, e))
    if (IsDigit(c)) digits += c;
  exponent = 0;
  std::from_chars(text.data() + e + 1 + (text[e + 1] == '+' ? 1 : 0), text.data() + text.size(), exponent);
}

// The same digits by whole-number arithmetic, for the read-outs a screen shows every frame: a value
// with a fraction whose first `count` digits need at most 22 more places than its whole part. The
// value is m * 2^-s exactly, so m * 10^p, shifted right by s, has them with the exact remainder
// below. Answers false when the value is outside that range.
bool QuickSignificantDigits(double magnitude, int count, std::string& digits, int& scale) {
  __extension__ typedef unsigned __int128 u128;
  if (count < 1 || count > 17 || !(magnitude > 0) || !std::isfinite(magnitude)) return false;
  int binary = 0;
  const double fraction = std::frexp(magnitude, &binary);  // magnitude = fraction * 2^binary
  const auto mantissa = static_cast<std::uint64_t>(std::ldexp(fraction, 53));
  const int shift = 53 - binary;  // magnitude = mantissa / 2^shift
  if (shift <= 0 || shift > 120) return false;
  static constexpr std::uint64_t kPow10[] = {1ull,
                                             10ull,
                                             100ull,
                                             1000ull,
                                             10000ull,
                                             100000ull,
                                             1000000ull,
                                             10000000ull,
                                             100000000ull,
                                             1000000000ull,
                                             10000000000ull,
                                             100000000000ull,
                                             1000000000000ull,
                                             10000000000000ull,
                                             100000000000000ull,
                                             1000000000000000ull,
                                             10000000000000000ull,
                                             100000000000000000ull,
                                             1000000000000000000ull,
                                             10000000000000000000ull};
  auto pow10 = [&](int n) -> u128 {
    u128 r = 1;
    while (n > 19) {
      r *= kPow10[19];
      n -= 19;
    }
    return r * kPow10[n];
  };
  const u128 low = kPow10[count - 1], high = kPow10[count];
  int exponent = static_cast<int>(std::floor(std::log10(magnitude)));
  for (int attempt = 0; attempt < 3; ++attempt) {
    const int places = count - 1 - exponent;
    // m < 2^53 and 10^22 < 2^74: the product stays within 127 bits.
    if (places < 0 || places > 22) return false;
    const u128 scaled = static_cast<u128>(mantissa) * pow10(places);
    u128 whole = scaled >> shift;
    if (whole >= high) {
      ++exponent;
      continue;
    }
    if (whole < low) {
      --exponent;
      continue;
    }
    const u128 rest = scaled - (whole << shift);
    if (rest >= (static_cast<u128>(1) << (shift - 1))) ++whole;  // half away from zero
    scale = exponent + 1;
    if (whole == high) {
      whole = low;
      ++scale;
    }
    char buffer[24];
    auto n = static_cast<std::uint64_t>(whole);
    int length = 0;
    for (; n > 0; n /= 10) buffer[length++] = static_cast<char>('0' + n % 10);
    digits.assign(static_cast<std::size_t>(length), '0');
    for (int i = 0; i < length; ++i) digits[static_cast<std::size_t>(i)] = buffer[length - 1 - i];
    return true;
  }
  return false;
}

// The first `count` significant digits of the exact binary value, rounded half away from zero.
NumberBuffer SignificantDigits(double value, int count) {
  NumberBuffer number = FloatingNumber(value);
  if (value == 0) return number;
  if (int scale = 0; QuickSignificantDigits(std::fabs(value), count, number.digits, scale)) {
    TrimTrailingZeros(number.digits);
    number.scale = number.digits.empty() ? 0 : scale;
    return number;
  }
  const std::size_t keep = static_cast<std::size_t>(std::max(count, 1));
  std::string digits;
  int exponent = 0;
  ScientificDigits(std::fabs(value), static_cast<int>(keep) + kGuardDigits, digits, exponent);
  if (AmbiguousHalf(digits, keep)) ScientificDigits(std::fabs(value), kExactSignificant, digits, exponent);
  int scale = exponent + 1;
  if (RoundDigitsAwayFromZero(digits, keep)) {
    digits.pop_back();
    ++scale;
  }
  TrimTrailingZeros(digits);
  number.digits = std::move(digits);
  number.scale = number.digits.empty() ? 0 : scale;
  return number;
}

void FixedDigits(double magnitude, int places, std::string& digits, std::size_t& point) {
  std::string buffer(static_cast<std::size_t>(places) + 340, '\0');
  const auto written =
      std::to_chars(buffer.data(), buffer.data() + buffer.size(), magnitude, std::chars_format::fixed, places);
  const std::string_view text(buffer.data(), static_cast<std::size_t>(written.ptr - buffer.data()));
  point = 0;
  while (point < text.size() && IsDigit(text[point])) ++point;
  digits.clear();
  for (char c : text)
    if (IsDigit(c)) digits += c;
}

// The exact binary value rounded half away from zero to `count` digits after the point.
NumberBuffer FractionDigits(double value, int count) {
  NumberBuffer number = FloatingNumber(value);
  if (value == 0) return number;
  const int places = std::max(count, 0);
  std::string digits;
  std::size_t point = 0;
  FixedDigits(std::fabs(value), places + kGuardDigits, digits, point);
  if (AmbiguousHalf(digits, point + static_cast<std::size_t>(places)))
    FixedDigits(std::fabs(value), kExactFraction, digits, point);
  int scale = static_cast<int>(point);
  if (RoundDigitsAwayFromZero(digits, point + static_cast<std::size_t>(places))) ++scale;
  std::size_t leading = 0;
  while (leading < digits.size() && digits[leading] == '0') ++leading;
  digits.erase(0, leading);
  scale -= static_cast<int>(leading);
  TrimTrailingZeros(digits);
  if (digits.empty()) scale = 0;
  number.digits = std::move(digits);
  number.scale = scale;
  return number;
}

// The shortest digits that read back as the same float or double.
template <class T>
NumberBuffer ShortestDigits(T value) {
  NumberBuffer number = FloatingNumber(value);
  if (value == 0) return number;
  std::array<char, 64> buffer{};
  const auto end = std::to_chars(buffer.data(), buffer.data() + buffer.size(), std::fabs(value), std::chars_format::scientific).ptr;
  ReadScientific(std::string_view(buffer.data(), static_cast<std::size_t>(end - buffer.data())), number);
  return number;
}

// Splits a format into its standard letter and precision; '\0' marks a custom format. An empty
// format is "G".
char ParseFormatSpecifier(std::string_view format, int& precision) {
  precision = -1;
  if (format.empty()) return 'G';
  const char c = format[0];
  if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z')) {
    std::size_t i = 1;
    int n = 0;
    while (i < format.size() && format[i] >= '0' && format[i] <= '9') {
      n = n * 10 + (format[i] - '0');
      if (n > kMaxPrecision) ThrowBadFormat();
      ++i;
    }
    if (i == format.size() || format[i] == '\0') {
      if (i > 1) precision = n;
      return c;
    }
  }
  return c == '\0' ? 'G' : '\0';
}

// Keeps the first `pos` digits. Unless the digits are already correctly rounded there, a dropped
// digit of 5 or more rounds away from zero.
void RoundNumber(NumberBuffer& number, int pos, bool isCorrectlyRounded) {
  std::string& digits = number.digits;
  const int count = static_cast<int>(digits.size());
  int i = 0;
  while (i < pos && i < count) ++i;
  if (i == pos && i < count && !isCorrectlyRounded && digits[static_cast<std::size_t>(i)] >= '5') {
    while (i > 0 && digits[static_cast<std::size_t>(i - 1)] == '9') --i;
    if (i > 0) {
      ++digits[static_cast<std::size_t>(i - 1)];
    } else {
      ++number.scale;
      digits[0] = '1';
      i = 1;
    }
  } else {
    while (i > 0 && digits[static_cast<std::size_t>(i - 1)] == '0') --i;
  }
  if (i == 0) {
    if (!number.floating) number.negative = false;
    number.scale = 0;
  }
  digits.resize(static_cast<std::size_t>(i));
}

void AppendExponent(std::string& out, int value, char expChar, int minDigits, bool positiveSign) {
  out += expChar;
  if (value < 0) {
    out += '-';
    value = -value;
  } else if (positiveSign) {
    out += '+';
  }
  const std::string digits = std::to_string(value);
  if (static_cast<int>(digits.size()) < minDigits) out.append(static_cast<std::size_t>(minDigits) - digits.size(), '0');
  out += digits;
}

// Digits of the number read in order, '0' once they run out.
class DigitReader {
 public:
  explicit DigitReader(const std::string& digits) : digits_(digits) {}
  bool HasMore() const { return pos_ < digits_.size(); }
  char Peek() const { return HasMore() ? digits_[pos_] : '\0'; }
  char NextOrZero() { return HasMore() ? digits_[pos_++] : '0'; }
  char Next() { return digits_[pos_++]; }

 private:
  const std::string& digits_;
  std::size_t pos_ = 0;
};

void FormatFixed(std::string& out, const NumberBuffer& number, int fractionDigits, bool grouped) {
  DigitReader reader(number.digits);
  int digPos = number.scale;
  if (digPos > 0) {
    for (int i = digPos; i > 0; --i) {
      out += reader.NextOrZero();
      if (grouped && i > 1 && (i - 1) % kGroupSize == 0) out += ',';
    }
  } else {
    out += '0';
  }
  if (fractionDigits > 0) {
    out += '.';
    if (digPos < 0) {
      const int zeroes = std::min(-digPos, fractionDigits);
      out.append(static_cast<std::size_t>(zeroes), '0');
      fractionDigits -= zeroes;
    }
    for (; fractionDigits > 0; --fractionDigits) out += reader.NextOrZero();
  }
}

void FormatScientific(std::string& out, const NumberBuffer& number, int maxDigits, char expChar) {
  DigitReader reader(number.digits);
  out += reader.NextOrZero();
  if (maxDigits != 1) out += '.';
  while (--maxDigits > 0) out += reader.NextOrZero();
  AppendExponent(out, number.digits.empty() ? 0 : number.scale - 1, expChar, 3, true);
}

void FormatGeneral(std::string& out, const NumberBuffer& number, int maxDigits, char expChar) {
  DigitReader reader(number.digits);
  int digPos = number.scale;
  bool scientific = false;
  if (digPos > maxDigits || digPos < -3) {
    digPos = 1;
    scientific = true;
  }
  if (digPos > 0) {
    do {
      out += reader.NextOrZero();
    } while (--digPos > 0);
  } else {
    out += '0';
  }
  if (reader.HasMore() || digPos < 0) {
    out += '.';
    for (; digPos < 0; ++digPos) out += '0';
    while (reader.HasMore()) out += reader.Next();
  }
  if (scientific) AppendExponent(out, number.scale - 1, expChar, 2, true);
}

// The standard formats shared by integers and floating-point numbers.
void NumberToString(std::string& out, NumberBuffer& number, char format, int maxDigits, bool isCorrectlyRounded) {
  switch (format) {
    case 'F':
    case 'f':
    case 'N':
    case 'n': {
      if (maxDigits < 0) maxDigits = 2;
      RoundNumber(number, number.scale + maxDigits, isCorrectlyRounded);
      if (number.negative) out += '-';
      FormatFixed(out, number, maxDigits, format == 'N' || format == 'n');
      return;
    }
    case 'E':
    case 'e': {
      if (maxDigits < 0) maxDigits = 6;
      ++maxDigits;
      RoundNumber(number, maxDigits, isCorrectlyRounded);
      if (number.negative) out += '-';
      FormatScientific(out, number, maxDigits, format);
      return;
    }
    case 'G':
    case 'g': {
      if (maxDigits < 1) maxDigits = static_cast<int>(number.digits.size());
      RoundNumber(number, maxDigits, isCorrectlyRounded);
      if (number.negative) out += '-';
      FormatGeneral(out, number, maxDigits, format == 'G' ? 'E' : 'e');
      return;
    }
    case 'P':
    case 'p': {
      if (maxDigits < 0) maxDigits = 2;
      number.scale += 2;
      RoundNumber(number, number.scale + maxDigits, isCorrectlyRounded);
      if (number.negative) out += '-';
      FormatFixed(out, number, maxDigits, true);
      out += " %";  // the invariant culture's percent pattern is "n %"
      return;
    }
    default:
      ThrowBadFormat();
  }
}

// Start of the format section for a positive (0), negative (1) or zero (2) value; 0 when that
// section is missing or empty.
std::size_t FindSection(std::string_view format, int section) {
  if (section == 0) return 0;
  std::size_t src = 0;
  while (true) {
    if (src >= format.size()) return 0;
    const char ch = format[src++];
    switch (ch) {
      case '\'':
      case '"':
        while (src < format.size() && format[src] != '\0' && format[src++] != ch) {
        }
        break;
      case '\\':
        if (src < format.size() && format[src] != '\0') ++src;
        break;
      case ';':
        if (--section != 0) break;
        if (src < format.size() && format[src] != '\0' && format[src] != ';') return src;
        return 0;
      case '\0':
        return 0;
      default:
        break;
    }
  }
}

bool IsPerMille(std::string_view format, std::size_t pos) {  // U+2030 in UTF-8
  return format.substr(pos, 3) == "\xE2\x80\xB0";
}

// A custom format ("#,##0.00", "0.##;(0.##);zero", "0.0E+00", "0'%'") applied to the number.
std::string NumberToStringFormat(NumberBuffer& number, std::string_view format) {
  int digitCount = 0;
  int decimalPos = 0;
  int firstDigit = 0;
  int lastDigit = 0;
  bool scientific = false;
  int thousandPos = 0;
  int thousandCount = 0;
  bool thousandSeps = false;
  int scaleAdjust = 0;
  const std::size_t length = format.size();

  std::size_t section = FindSection(format, number.digits.empty() ? 2 : number.negative ? 1 : 0);
  while (true) {
    digitCount = 0;
    decimalPos = -1;
    firstDigit = std::numeric_limits<int>::max();
    lastDigit = 0;
    scientific = false;
    thousandPos = -1;
    thousandSeps = false;
    scaleAdjust = 0;
    std::size_t src = section;
    char ch = 0;
    while (src < length && (ch = format[src++]) != '\0' && ch != ';') {
      switch (ch) {
        case '#':
          ++digitCount;
          break;
        case '0':
          if (firstDigit == std::numeric_limits<int>::max()) firstDigit = digitCount;
          ++digitCount;
          lastDigit = digitCount;
          break;
        case '.':
          if (decimalPos < 0) decimalPos = digitCount;
          break;
        case ',':
          // Commas between digits group; commas right before the point (or the end) divide by 1000.
          if (digitCount > 0 && decimalPos < 0) {
            if (thousandPos >= 0) {
              if (thousandPos == digitCount) {
                ++thousandCount;
                break;
              }
              thousandSeps = true;
            }
            thousandPos = digitCount;
            thousandCount = 1;
          }
          break;
        case '%':
          scaleAdjust += 2;
          break;
        case '\'':
        case '"':
          while (src < length && format[src] != '\0' && format[src++] != ch) {
          }
          break;
        case '\\':
          if (src < length && format[src] != '\0') ++src;
          break;
        case 'E':
        case 'e':
          if ((src < length && format[src] == '0') ||
              (src + 1 < length && (format[src] == '+' || format[src] == '-') && format[src + 1] == '0')) {
            while (++src < length && format[src] == '0') {
            }
            scientific = true;
          }
          break;
        default:
          if (IsPerMille(format, src - 1)) {
            scaleAdjust += 3;
            src += 2;
          }
          break;
      }
    }

    if (decimalPos < 0) decimalPos = digitCount;
    if (thousandPos >= 0) {
      if (thousandPos == decimalPos) {
        scaleAdjust -= thousandCount * 3;
      } else {
        thousandSeps = true;
      }
    }

    if (!number.digits.empty()) {
      number.scale += scaleAdjust;
      const int pos = scientific ? digitCount : number.scale + digitCount - decimalPos;
      RoundNumber(number, pos, false);
      if (number.digits.empty()) {
        const std::size_t zeroSection = FindSection(format, 2);
        if (zeroSection != section) {
          section = zeroSection;
          continue;
        }
      }
    } else {
      if (!number.floating) number.negative = false;
      number.scale = 0;
    }
    break;
  }

  firstDigit = firstDigit < decimalPos ? decimalPos - firstDigit : 0;
  lastDigit = lastDigit > decimalPos ? decimalPos - lastDigit : 0;
  int digPos = 0;
  int adjust = 0;
  if (scientific) {
    digPos = decimalPos;
    adjust = 0;
  } else {
    digPos = number.scale > decimalPos ? number.scale : decimalPos;
    adjust = number.scale - decimalPos;
  }

  // Integer positions after which a group separator goes, highest last.
  std::vector<int> separatorAfter;
  if (thousandSeps) {
    const int totalDigits = digPos + (adjust < 0 ? adjust : 0);
    const int numDigits = firstDigit > totalDigits ? firstDigit : totalDigits;
    for (int group = kGroupSize; numDigits > group; group += kGroupSize) separatorAfter.push_back(group);
  }
  int separatorIndex = static_cast<int>(separatorAfter.size()) - 1;
  auto appendDigit = [&](std::string& out, char digit) {
    out += digit;
    if (thousandSeps && digPos > 1 && separatorIndex >= 0 &&
        digPos == separatorAfter[static_cast<std::size_t>(separatorIndex)] + 1) {
      out += ',';
      --separatorIndex;
    }
  };

  std::string out;
  if (number.negative && section == 0 && number.scale != 0) out += '-';
  bool decimalWritten = false;
  DigitReader reader(number.digits);
  std::size_t src = section;
  char ch = 0;
  while (src < length && (ch = format[src++]) != '\0' && ch != ';') {
    if (adjust > 0 && (ch == '#' || ch == '0' || ch == '.')) {
      // The number has more integer digits than the format has places: all go before the first.
      while (adjust > 0) {
        appendDigit(out, reader.NextOrZero());
        --digPos;
        --adjust;
      }
    }
    switch (ch) {
      case '#':
      case '0': {
        char digit = '\0';
        if (adjust < 0) {
          ++adjust;
          digit = digPos <= firstDigit ? '0' : '\0';
        } else {
          digit = reader.HasMore() ? reader.Next() : digPos > lastDigit ? '0' : '\0';
        }
        if (digit != '\0') appendDigit(out, digit);
        --digPos;
        break;
      }
      case '.':
        if (digPos != 0 || decimalWritten) break;  // repeated points are not echoed
        if (lastDigit < 0 || (decimalPos < digitCount && reader.HasMore())) {
          out += '.';
          decimalWritten = true;
        }
        break;
      case ',':
        break;
      case '\'':
      case '"':
        while (src < length && format[src] != '\0' && format[src] != ch) out += format[src++];
        if (src < length && format[src] != '\0') ++src;
        break;
      case '\\':
        if (src < length && format[src] != '\0') out += format[src++];
        break;
      case 'E':
      case 'e': {
        bool positiveSign = false;
        int minDigits = 0;
        if (scientific) {
          if (src < length && format[src] == '0') {
            ++minDigits;
          } else if (src + 1 < length && format[src] == '+' && format[src + 1] == '0') {
            positiveSign = true;
          } else if (src + 1 < length && format[src] == '-' && format[src + 1] == '0') {
            // "E-0" shows only negative signs
          } else {
            out += ch;
            break;
          }
          while (++src < length && format[src] == '0') ++minDigits;
          minDigits = std::min(minDigits, 10);
          const int exponent = number.digits.empty() ? 0 : number.scale - decimalPos;
          AppendExponent(out, exponent, ch, minDigits, positiveSign);
          scientific = false;
        } else {
          out += ch;
          if (src < length) {
            if (format[src] == '+' || format[src] == '-') out += format[src++];
            while (src < length && format[src] == '0') out += format[src++];
          }
        }
        break;
      }
      default:
        out += ch;  // '%', per mille and every other literal byte
        break;
    }
  }
  if (number.negative && section == 0 && number.scale == 0 && !out.empty()) out.insert(out.begin(), '-');
  return out;
}

std::string FormatInteger(std::uint64_t magnitude, bool negative, std::string_view format) {
  int precision = -1;
  const char fmt = ParseFormatSpecifier(format, precision);
  const char upper = static_cast<char>(fmt & ~0x20);
  if (fmt != '\0' && (upper == 'G' ? precision < 1 : upper == 'D')) {
    std::string out;
    if (negative) out += '-';
    const std::string digits = std::to_string(magnitude);
    if (static_cast<int>(digits.size()) < precision) out.append(static_cast<std::size_t>(precision) - digits.size(), '0');
    out += digits;
    return out;
  }
  NumberBuffer number = IntegerNumber(magnitude, negative);
  if (fmt == '\0') return NumberToStringFormat(number, format);
  if (upper == 'R') ThrowBadFormat();  // round-trip is for floating-point numbers only
  std::string out;
  NumberToString(out, number, fmt, precision, false);
  return out;
}

std::string FormatFloating(double value, bool single, std::string_view format) {
  if (std::isnan(value)) return std::string(kNaNSymbol);
  if (std::isinf(value)) return std::string(value > 0 ? kPositiveInfinitySymbol : kNegativeInfinitySymbol);

  int precision = -1;
  char fmt = ParseFormatSpecifier(format, precision);
  if (fmt == '\0') {
    NumberBuffer number = SignificantDigits(value, single ? kSingleCustomDigits : kDoubleCustomDigits);
    return NumberToStringFormat(number, format);
  }

  NumberBuffer number;
  int maxDigits = precision;
  switch (fmt) {
    case 'E':
    case 'e':
      number = SignificantDigits(value, (precision < 0 ? 6 : precision) + 1);
      break;
    case 'F':
    case 'f':
    case 'N':
    case 'n':
      number = FractionDigits(value, precision < 0 ? 2 : precision);
      break;
    case 'P':
    case 'p':
      number = FractionDigits(value, (precision < 0 ? 2 : precision) + 2);
      break;
    case 'R':
    case 'r':
      fmt = fmt == 'R' ? 'G' : 'g';
      precision = 0;
      [[fallthrough]];
    case 'G':
    case 'g':
      if (precision > 0) {
        number = SignificantDigits(value, precision);
      } else {
        number = single ? ShortestDigits(static_cast<float>(value)) : ShortestDigits(value);
        // Short values stay in plain notation ("60", not "6E+01").
        maxDigits = std::max(static_cast<int>(number.digits.size()), single ? kSingleGeneralDigits : kDoubleGeneralDigits);
      }
      break;
    default:
      ThrowBadFormat();
  }
  std::string out;
  NumberToString(out, number, fmt, maxDigits, true);
  return out;
}

}  // namespace

namespace detail {

std::string FormatSigned(std::int64_t value, std::string_view format) {
  const bool negative = value < 0;
  const std::uint64_t magnitude = negative ? 0 - static_cast<std::uint64_t>(value) : static_cast<std::uint64_t>(value);
  return FormatInteger(magnitude, negative, format);
}

std::string FormatUnsigned(std::uint64_t value, std::string_view format) { return FormatInteger(value, false, format); }

}  // namespace detail

std::string ToString(float value, std::string_view format) { return FormatFloating(value, true, format); }
std::string ToString(double value, std::string_view format) { return FormatFloating(value, false, format); }
std::string ToString(bool value) { return value ? "True" : "False"; }

}  // namespace engine::text
