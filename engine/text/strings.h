#pragma once
// C# string helpers over UTF-8 text. Indexes, lengths and widths count UTF-16 code units, as C# does,
// so ported index arithmetic keeps working on non-ASCII text.

#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

#include "engine/text/format.h"

namespace engine::text {

enum class StringComparison { Ordinal, OrdinalIgnoreCase };
enum class StringSplitOptions { None, RemoveEmptyEntries };

// char.IsWhiteSpace: the Unicode White_Space characters.
bool IsWhiteSpace(char32_t c);

std::string Trim(std::string_view text);
std::string TrimStart(std::string_view text);
std::string TrimEnd(std::string_view text);
// Trims the code points listed in trimChars (white space when it is empty), like Trim(params char[]).
std::string Trim(std::string_view text, std::string_view trimChars);
std::string TrimStart(std::string_view text, std::string_view trimChars);
std::string TrimEnd(std::string_view text, std::string_view trimChars);

std::vector<std::string> Split(std::string_view text, char32_t separator,
                               StringSplitOptions options = StringSplitOptions::None);
// An empty separator does not split.
std::vector<std::string> Split(std::string_view text, std::string_view separator,
                               StringSplitOptions options = StringSplitOptions::None);

// Throws std::invalid_argument for an empty oldValue, as C# does.
std::string Replace(std::string_view text, std::string_view oldValue, std::string_view newValue);

bool Equals(std::string_view a, std::string_view b, StringComparison comparison = StringComparison::Ordinal);
bool EqualsOrdinalIgnoreCase(std::string_view a, std::string_view b);
bool Contains(std::string_view text, std::string_view value, StringComparison comparison = StringComparison::Ordinal);
bool StartsWith(std::string_view text, std::string_view value, StringComparison comparison = StringComparison::Ordinal);
bool EndsWith(std::string_view text, std::string_view value, StringComparison comparison = StringComparison::Ordinal);

// UTF-16 index of the first match at or after startIndex, or -1. Throws std::out_of_range when
// startIndex is outside the text.
int IndexOf(std::string_view text, std::string_view value, StringComparison comparison = StringComparison::Ordinal);
int IndexOf(std::string_view text, std::string_view value, int startIndex,
            StringComparison comparison = StringComparison::Ordinal);
int IndexOf(std::string_view text, char32_t value, int startIndex = 0);

// UTF-16 start and length; throws std::out_of_range outside the text. Cutting a surrogate pair
// leaves U+FFFD for the cut half.
std::string Substring(std::string_view text, int startIndex);
std::string Substring(std::string_view text, int startIndex, int length);

// Pads to totalWidth UTF-16 code units; throws std::out_of_range for a negative width.
std::string PadLeft(std::string_view text, int totalWidth, char16_t paddingChar = u' ');
std::string PadRight(std::string_view text, int totalWidth, char16_t paddingChar = u' ');

// C# has null strings; a null pointer counts as one here.
bool IsNullOrEmpty(const char* text);
bool IsNullOrEmpty(std::string_view text);
bool IsNullOrWhiteSpace(const char* text);
bool IsNullOrWhiteSpace(std::string_view text);

// string.Join: items are written with their C# text form (see AppendText).
template <class Range>
std::string Join(std::string_view separator, const Range& items) {
  std::string out;
  bool first = true;
  for (const auto& item : items) {
    if (!first) out += separator;
    first = false;
    AppendText(out, item);
  }
  return out;
}

inline std::string Join(std::string_view separator, std::initializer_list<std::string_view> items) {
  return Join<std::initializer_list<std::string_view>>(separator, items);
}

}  // namespace engine::text
