/*
 * Building blocks for custom formatters: each appends to the caller's string or measures a run in
 * the format. Those that read the format return how many characters they used, so the caller can
 * advance its position.
 */
#include "engine/text/time_text.h"

#include "engine/text/utf8.h"

namespace engine::text::detail {

void AppendPadded(std::string& out, std::uint64_t value, int minDigits) {
  const std::string digits = std::to_string(value);
  if (static_cast<int>(digits.size()) < minDigits) out.append(static_cast<std::size_t>(minDigits) - digits.size(), '0');
  out += digits;
}

int RepeatCount(std::string_view format, std::size_t pos) {
  std::size_t end = pos + 1;
  while (end < format.size() && format[end] == format[pos]) ++end;
  return static_cast<int>(end - pos);
}

// Drops low digits without rounding: 9990000 ticks at 2 digits give "99". Padding restores leading
// zeros, so 50000 ticks at 3 digits give "005".
bool AppendFraction(std::string& out, int fractionTicks, int digits, bool trimZeros) {
  int value = fractionTicks;
  for (int i = digits; i < 7; ++i) value /= 10;
  if (trimZeros) {
    while (digits > 0 && value % 10 == 0) {
      value /= 10;
      --digits;
    }
    if (digits == 0) return false;
  }
  AppendPadded(out, static_cast<std::uint64_t>(value), digits);
  return true;
}

int AppendQuoted(std::string& out, std::string_view format, std::size_t pos) {
  const char quote = format[pos];
  std::size_t i = pos + 1;
  while (i < format.size()) {
    const char ch = format[i++];
    // i is already past the closing quote, so the count includes both quotes. On -1, text copied
    // so far stays in out.
    if (ch == quote) return static_cast<int>(i - pos);
    if (ch == '\\') {
      if (i >= format.size()) return -1;
      out += format[i++];
    } else {
      out += ch;
    }
  }
  return -1;
}

int AppendCodePoint(std::string& out, std::string_view format, std::size_t pos) {
  std::size_t end = pos;
  DecodeUtf8(format, end);
  out += format.substr(pos, end - pos);
  return static_cast<int>(end - pos);
}

}  // namespace engine::text::detail
