/*
 * Turns text into integers, floating-point numbers and booleans, reporting failure through the
 * return value and leaving zero or false in the result. The numeric parsers move one position
 * through white space, sign and digits, and accept the text only if nothing but white space and
 * then NULs is left. Integers are gathered as an unsigned magnitude with a separate sign;
 * floating-point text is first reduced to plain digits and a power of ten, which std::from_chars
 * then converts. Text that isn't a number gets a second chance as a symbol such as Infinity or
 * NaN.
 */
#include "engine/text/parse.h"

#include <charconv>
#include <cmath>
#include <limits>
#include <string>

#include "engine/text/strings.h"
#include "engine/text/utf8.h"

namespace engine::text {
namespace {

// Number parsing allows only ASCII white space, unlike string trimming.
bool IsNumberWhite(char c) { return c == ' ' || (c >= '\t' && c <= '\r'); }

void SkipNumberWhite(std::string_view text, std::size_t& pos) {
  while (pos < text.size() && IsNumberWhite(text[pos])) ++pos;
}

// After the number only white space and then NUL characters may follow.
bool OnlyTrailingWhite(std::string_view text, std::size_t pos) {
  // The order is fixed: a NUL after the spaces is accepted, but a space after a NUL is not.
  SkipNumberWhite(text, pos);
  for (; pos < text.size(); ++pos) {
    if (text[pos] != '\0') return false;
  }
  return true;
}

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// Takes at most one sign and moves past it, so in "--5" the second sign meets the digit check and
// the parse fails.
bool ParseSign(std::string_view text, std::size_t& pos) {
  if (pos < text.size() && (text[pos] == '-' || text[pos] == '+')) return text[pos++] == '-';
  return false;
}

bool ParseInteger(std::string_view text, std::uint64_t limitPositive, std::uint64_t& magnitude, bool& negative) {
  std::size_t pos = 0;
  SkipNumberWhite(text, pos);
  negative = ParseSign(text, pos);
  // The negative range reaches one further: for int32 the limit is 2147483648 instead of
  // 2147483647.
  const std::uint64_t limit = negative ? limitPositive + 1 : limitPositive;
  const std::size_t start = pos;
  magnitude = 0;
  for (; pos < text.size() && IsDigit(text[pos]); ++pos) {
    const auto digit = static_cast<std::uint64_t>(text[pos] - '0');
    // Tests before multiplying, so the magnitude can't overflow. For int32, 214748364 followed by
    // 8 fails when positive, since (2147483647 - 8) / 10 is 214748363, but passes when negative.
    if (magnitude > (limit - digit) / 10) return false;
    magnitude = magnitude * 10 + digit;
  }
  return pos > start && OnlyTrailingWhite(text, pos);
}

template <class T>
bool TryParseInteger(std::string_view text, T& result) {
  result = 0;
  std::uint64_t magnitude = 0;
  bool negative = false;
  if (!ParseInteger(text, static_cast<std::uint64_t>(std::numeric_limits<T>::max()), magnitude, negative)) return false;
  // Negating in unsigned arithmetic avoids signed overflow: magnitude 2147483648 converts to the
  // int32 minimum.
  result = negative ? static_cast<T>(0 - magnitude) : static_cast<T>(magnitude);
  return true;
}

// The symbols .NET accepts when the text is not a number.
template <class T>
bool ParseSymbol(std::string_view text, T& result) {
  // The views below point into this string, so it must outlive them. When nothing matches, result
  // keeps the zero set by the caller.
  const std::string trimmed = Trim(text);
  constexpr auto ignoreCase = StringComparison::OrdinalIgnoreCase;
  std::string_view rest = trimmed;
  if (Equals(rest, "Infinity", ignoreCase)) {
    result = std::numeric_limits<T>::infinity();
  } else if (Equals(rest, "-Infinity", ignoreCase)) {
    result = -std::numeric_limits<T>::infinity();
  } else if (Equals(rest, "NaN", ignoreCase)) {
    result = std::numeric_limits<T>::quiet_NaN();
  } else if (rest.starts_with('+')) {
    rest.remove_prefix(1);
    if (Equals(rest, "Infinity", ignoreCase)) {
      result = std::numeric_limits<T>::infinity();
    } else if (Equals(rest, "NaN", ignoreCase)) {
      result = std::numeric_limits<T>::quiet_NaN();
    } else {
      return false;
    }
  } else if (rest.starts_with('-') && Equals(rest.substr(1), "NaN", ignoreCase)) {
    result = std::numeric_limits<T>::quiet_NaN();
  } else {
    return false;
  }
  return true;
}

template <class T>
bool TryParseFloating(std::string_view text, T& result) {
  result = 0;
  std::size_t pos = 0;
  SkipNumberWhite(text, pos);
  const bool negative = ParseSign(text, pos);

  // Significant digits and the power of ten of the point before them: value = 0.digits * 10^exponent.
  std::string digits;
  // "1,234.5" gives digits 12345 and exponent 4; "0.0012" gives digits 12 and exponent -2.
  long long exponent = 0;
  bool sawDigits = false;
  bool sawPoint = false;
  for (; pos < text.size(); ++pos) {
    const char c = text[pos];
    if (IsDigit(c)) {
      sawDigits = true;
      if (c == '0' && digits.empty()) {
        if (sawPoint) --exponent;  // leading zeros after the point shift the scale
      } else {
        digits += c;
        if (!sawPoint) ++exponent;
      }
    } else if (c == ',' && sawDigits && !sawPoint) {
      // group separators are allowed anywhere in the integer part after its first digit
    } else if (c == '.' && !sawPoint) {
      sawPoint = true;
    } else {
      break;
    }
  }
  if (sawDigits && pos < text.size() && (text[pos] == 'e' || text[pos] == 'E')) {
    std::size_t exponentPos = pos + 1;
    const bool negativeExponent = ParseSign(text, exponentPos);
    // An e without digits leaves pos on the letter, so "1e" fails the trailing check.
    if (exponentPos < text.size() && IsDigit(text[exponentPos])) {
      long long value = 0;
      for (; exponentPos < text.size() && IsDigit(text[exponentPos]); ++exponentPos) {
        // Stops growing at a billion or more to avoid overflow, while the loop still consumes the
        // remaining digits.
        if (value < 1'000'000'000) value = value * 10 + (text[exponentPos] - '0');
      }
      exponent += negativeExponent ? -value : value;
      pos = exponentPos;
    }
  }
  if (!sawDigits || !OnlyTrailingWhite(text, pos)) return ParseSymbol(text, result);

  const T sign = negative ? T(-1) : T(1);
  while (!digits.empty() && digits.back() == '0') digits.pop_back();
  // Zero is tested before the large exponent, so "0e999" is zero and not infinity. Below -400 the
  // value is far under the smallest double.
  if (digits.empty() || exponent < -400) {
    result = sign * T(0);
    return true;
  }
  // Overflow counts as success and gives infinity with the sign.
  if (exponent > 400) {
    result = sign * std::numeric_limits<T>::infinity();
    return true;
  }
  const std::string normalized = "0." + digits + "e" + std::to_string(exponent);
  T value = 0;
  const auto [end, error] = std::from_chars(normalized.data(), normalized.data() + normalized.size(), value);
  if (error == std::errc::result_out_of_range) {
    // from_chars leaves value unchanged when out of range. As the digits stand for 0.1 up to 1,
    // the exponent's sign tells the case: "1e39" as a float is too large, "1e-50" too small.
    value = exponent > 0 ? std::numeric_limits<T>::infinity() : T(0);
  } else if (error != std::errc() || end != normalized.data() + normalized.size()) {
    return false;
  }
  // Multiplying by the sign last keeps negative zero for input such as "-1e-390".
  result = sign * value;
  return true;
}

}  // namespace

bool TryParse(std::string_view text, std::int32_t& result) { return TryParseInteger(text, result); }
bool TryParse(std::string_view text, std::int64_t& result) { return TryParseInteger(text, result); }
bool TryParse(std::string_view text, float& result) { return TryParseFloating(text, result); }
bool TryParse(std::string_view text, double& result) { return TryParseFloating(text, result); }

bool TryParse(std::string_view text, bool& result) {
  result = false;
  // White space and NULs around the word are ignored.
  const auto ignorable = [](char32_t c) { return c == 0 || IsWhiteSpace(c); };
  std::size_t begin = 0;
  std::size_t end = 0;
  std::size_t pos = 0;
  bool inWord = false;
  while (pos < text.size()) {
    // Decoding moves pos past the character, so its start is saved first for begin.
    const std::size_t at = pos;
    const char32_t c = detail::DecodeUtf8(text, pos);
    if (ignorable(c)) continue;
    if (!inWord) begin = at;
    inWord = true;
    end = pos;
  }
  // Covers the first to the last character that isn't ignorable, so inner spaces remain and "Tr
  // ue" fails. With no such character the word is empty and matches neither name.
  const std::string_view word = text.substr(begin, end - begin);
  if (Equals(word, "True", StringComparison::OrdinalIgnoreCase)) {
    result = true;
    return true;
  }
  // The result is false both for "False" and for unknown text; the return value tells them apart.
  return Equals(word, "False", StringComparison::OrdinalIgnoreCase);
}

}  // namespace engine::text
