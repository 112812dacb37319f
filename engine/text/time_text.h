#pragma once
// Internal pieces shared by the time span and date custom formatters.

#include <cstdint>
#include <string>
#include <string_view>

namespace engine::text::detail {

void AppendPadded(std::string& out, std::uint64_t value, int minDigits);

// How many times format[pos] repeats from pos on.
int RepeatCount(std::string_view format, std::size_t pos);

// The first `digits` of seven tick digits; with trimZeros ("F") trailing zeros go, and nothing is
// written for zero. Returns whether anything was written.
bool AppendFraction(std::string& out, int fractionTicks, int digits, bool trimZeros);

// Copies the quoted literal starting at format[pos] (backslash escapes inside); returns the
// characters consumed, or -1 when the closing quote is missing.
int AppendQuoted(std::string& out, std::string_view format, std::size_t pos);

// Copies the whole UTF-8 sequence at format[pos]; returns its length in bytes.
int AppendCodePoint(std::string& out, std::string_view format, std::size_t pos);

}  // namespace engine::text::detail
