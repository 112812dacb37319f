/*
 * Implements C#-style string operations on UTF-8 text. Trimming and white-space tests decode code
 * points, while splitting, replacing and ordinal matching work directly on bytes. Comparisons that
 * ignore case upper-case both sides as UTF-16, with a shortcut for ASCII in Equals. IndexOf and
 * Substring count in UTF-16 units: for ASCII text these equal byte offsets and no conversion is
 * needed, otherwise the text is converted first. Indexes from one can therefore be passed to the
 * other.
 */
#include "engine/text/strings.h"

#include <algorithm>
#include <stdexcept>

#include "engine/text/unicode.h"
#include "engine/text/utf8.h"

namespace engine::text {
namespace {

// Bit flags: Both is Start | End, so TrimWhere can test the two sides separately.
enum class TrimSide { Start = 1, End = 2, Both = 3 };

// Finds both ends in one forward pass, since UTF-8 is decoded from the front. For " a b " begin
// becomes 1 and keepEnd 4; the inner space is skipped at first, then covered when b moves keepEnd
// past it.
template <class Predicate>
std::string TrimWhere(std::string_view text, TrimSide side, Predicate trimmed) {
  std::size_t begin = 0;
  std::size_t end = text.size();
  std::size_t keepEnd = 0;  // end of the last code point that stays
  bool started = false;
  std::size_t pos = 0;
  while (pos < text.size()) {
    const std::size_t at = pos;
    const char32_t c = detail::DecodeUtf8(text, pos);
    if (trimmed(c)) continue;
    if (!started) begin = at;
    started = true;
    keepEnd = pos;
  }
  // Nothing stays, so the result is empty whichever side was asked for.
  if (!started) return {};
  // The scan has set begin in any case; a trim of the end alone must put it back to keep the
  // leading characters.
  if ((static_cast<int>(side) & static_cast<int>(TrimSide::Start)) == 0) begin = 0;
  if ((static_cast<int>(side) & static_cast<int>(TrimSide::End)) != 0) end = keepEnd;
  return std::string(text.substr(begin, end - begin));
}

// The set is decoded to code points so that a multi-byte character matches as a whole. Comparing
// bytes could cut off part of another character that shares a byte with it.
std::string TrimChars(std::string_view text, std::string_view trimChars, TrimSide side) {
  if (trimChars.empty()) return TrimWhere(text, side, IsWhiteSpace);
  std::u32string set;
  std::size_t pos = 0;
  while (pos < trimChars.size()) set += detail::DecodeUtf8(trimChars, pos);
  return TrimWhere(text, side, [&set](char32_t c) { return set.find(c) != std::u32string::npos; });
}

std::string Encode(char32_t c) {
  std::string out;
  detail::AppendUtf8(out, c);
  return out;
}

// Common form for matching without case: two texts match when their upper-cased UTF-16 units do.
std::u16string Upper16(std::string_view text) { return ToUpperInvariant(ToUtf16(text)); }

// An index equal to length passes, because the end of the text is a valid place to start a search
// or an empty substring.
void CheckIndex(int index, int length) {
  if (index < 0 || index > length) throw std::out_of_range("Index was out of range. Must be non-negative and less than or equal to the size of the string.");
}

}  // namespace

bool IsWhiteSpace(char32_t c) {
  switch (c) {
    case 0x09: case 0x0A: case 0x0B: case 0x0C: case 0x0D:
    case 0x20: case 0x85: case 0xA0: case 0x1680:
    case 0x2028: case 0x2029: case 0x202F: case 0x205F: case 0x3000:
      return true;
    default:
      // The run of typographic spaces ends at U+200A; the zero-width space U+200B just after it
      // does not count.
      return c >= 0x2000 && c <= 0x200A;
  }
}

std::string Trim(std::string_view text) { return TrimWhere(text, TrimSide::Both, IsWhiteSpace); }
std::string TrimStart(std::string_view text) { return TrimWhere(text, TrimSide::Start, IsWhiteSpace); }
std::string TrimEnd(std::string_view text) { return TrimWhere(text, TrimSide::End, IsWhiteSpace); }
std::string Trim(std::string_view text, std::string_view trimChars) { return TrimChars(text, trimChars, TrimSide::Both); }
std::string TrimStart(std::string_view text, std::string_view trimChars) { return TrimChars(text, trimChars, TrimSide::Start); }
std::string TrimEnd(std::string_view text, std::string_view trimChars) { return TrimChars(text, trimChars, TrimSide::End); }

std::vector<std::string> Split(std::string_view text, char32_t separator, StringSplitOptions options) {
  return Split(text, Encode(separator), options);
}

// Cuts at matches from left to right that do not overlap. "a--b--" with "--" gives "a", "b" and
// "", and empty text gives one empty part unless empty parts are removed.
std::vector<std::string> Split(std::string_view text, std::string_view separator, StringSplitOptions options) {
  const bool removeEmpty = options == StringSplitOptions::RemoveEmptyEntries;
  std::vector<std::string> parts;
  auto add = [&](std::string_view part) {
    if (!removeEmpty || !part.empty()) parts.emplace_back(part);
  };
  // Needed for the loop to end: an empty separator would be found at start each time and start
  // would never move.
  if (separator.empty()) {
    add(text);
    return parts;
  }
  std::size_t start = 0;
  while (true) {
    const std::size_t found = text.find(separator, start);
    if (found == std::string_view::npos) break;
    add(text.substr(start, found - start));
    start = found + separator.size();
  }
  // The rest after the last match is a part too, so without removal there is one more part than
  // matches. After a match at the very end, start equals the size, which substr accepts.
  add(text.substr(start));
  return parts;
}

std::string Replace(std::string_view text, std::string_view oldValue, std::string_view newValue) {
  if (oldValue.empty()) throw std::invalid_argument("String cannot be of zero length.");
  std::string out;
  out.reserve(text.size());
  std::size_t start = 0;
  while (true) {
    const std::size_t found = text.find(oldValue, start);
    if (found == std::string_view::npos) break;
    out += text.substr(start, found - start);
    out += newValue;
    // Continues behind the match in the source text, so inserted text is not searched again:
    // replacing a with bb in "aaa" gives "bbbbbb" and ends.
    start = found + oldValue.size();
  }
  out += text.substr(start);
  return out;
}

bool Equals(std::string_view a, std::string_view b, StringComparison comparison) {
  if (comparison == StringComparison::Ordinal) return a == b;
  if (detail::IsAscii(a) && detail::IsAscii(b)) {
    // The form with both end iterators also compares lengths, so texts of different size are
    // unequal and neither is read past its end.
    return std::equal(a.begin(), a.end(), b.begin(), b.end(), [](char x, char y) {
      const auto upper = [](char c) { return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 32) : c; };
      return upper(x) == upper(y);
    });
  }
  return Upper16(a) == Upper16(b);
}

bool EqualsOrdinalIgnoreCase(std::string_view a, std::string_view b) {
  return Equals(a, b, StringComparison::OrdinalIgnoreCase);
}

bool Contains(std::string_view text, std::string_view value, StringComparison comparison) {
  // Bytes suffice here: in valid UTF-8 the encoding of one character cannot match from the middle
  // of another.
  if (comparison == StringComparison::Ordinal) return text.find(value) != std::string_view::npos;
  return Upper16(text).find(Upper16(value)) != std::u16string::npos;
}

bool StartsWith(std::string_view text, std::string_view value, StringComparison comparison) {
  if (comparison == StringComparison::Ordinal) return text.starts_with(value);
  return Upper16(text).starts_with(Upper16(value));
}

bool EndsWith(std::string_view text, std::string_view value, StringComparison comparison) {
  if (comparison == StringComparison::Ordinal) return text.ends_with(value);
  return Upper16(text).ends_with(Upper16(value));
}

int IndexOf(std::string_view text, std::string_view value, StringComparison comparison) {
  return IndexOf(text, value, 0, comparison);
}

int IndexOf(std::string_view text, std::string_view value, int startIndex, StringComparison comparison) {
  // Only text needs to be ASCII for byte offsets to be UTF-16 indexes; a non-ASCII value simply
  // isn't found in it.
  if (comparison == StringComparison::Ordinal && detail::IsAscii(text)) {
    CheckIndex(startIndex, static_cast<int>(text.size()));
    const std::size_t found = text.find(value, static_cast<std::size_t>(startIndex));
    return found == std::string_view::npos ? -1 : static_cast<int>(found);
  }
  std::u16string haystack = ToUtf16(text);
  std::u16string needle = ToUtf16(value);
  CheckIndex(startIndex, static_cast<int>(haystack.size()));
  if (comparison == StringComparison::OrdinalIgnoreCase) {
    // startIndex was checked against the length before upper-casing and the result is an index
    // into the upper-cased text, so this relies on upper-casing keeping the number of units.
    haystack = ToUpperInvariant(haystack);
    needle = ToUpperInvariant(needle);
  }
  const std::size_t found = haystack.find(needle, static_cast<std::size_t>(startIndex));
  return found == std::u16string::npos ? -1 : static_cast<int>(found);
}

int IndexOf(std::string_view text, char32_t value, int startIndex) {
  return IndexOf(text, Encode(value), startIndex, StringComparison::Ordinal);
}

std::string Substring(std::string_view text, int startIndex) {
  const int length = detail::IsAscii(text) ? static_cast<int>(text.size()) : Utf16Length(text);
  // Checked before the subtraction below, so the length handed on is never negative; startIndex
  // equal to the length gives an empty string.
  CheckIndex(startIndex, length);
  return Substring(text, startIndex, length - startIndex);
}

std::string Substring(std::string_view text, int startIndex, int length) {
  if (detail::IsAscii(text)) {
    const int size = static_cast<int>(text.size());
    // Compares with size - length because startIndex + length could overflow int. For "abc" with
    // start 1 and length 5 this reads 1 > -2 and throws.
    if (startIndex < 0 || length < 0 || startIndex > size - length) throw std::out_of_range("Index and length must refer to a location within the string.");
    return std::string(text.substr(static_cast<std::size_t>(startIndex), static_cast<std::size_t>(length)));
  }
  const std::u16string units = ToUtf16(text);
  const int size = static_cast<int>(units.size());
  if (startIndex < 0 || length < 0 || startIndex > size - length) throw std::out_of_range("Index and length must refer to a location within the string.");
  return ToUtf8(std::u16string_view(units).substr(static_cast<std::size_t>(startIndex), static_cast<std::size_t>(length)));
}

std::string PadLeft(std::string_view text, int totalWidth, char16_t paddingChar) {
  if (totalWidth < 0) throw std::out_of_range("Non-negative number required.");
  // Zero or negative when the text is already wide enough; the loop then does not run and the text
  // is returned uncut. A char16_t is one UTF-16 unit, so each pass closes the gap by one.
  const int missing = totalWidth - Utf16Length(text);
  std::string out;
  for (int i = 0; i < missing; ++i) detail::AppendUtf8(out, paddingChar);
  out += text;
  return out;
}

std::string PadRight(std::string_view text, int totalWidth, char16_t paddingChar) {
  if (totalWidth < 0) throw std::out_of_range("Non-negative number required.");
  const int missing = totalWidth - Utf16Length(text);
  std::string out(text);
  for (int i = 0; i < missing; ++i) detail::AppendUtf8(out, paddingChar);
  return out;
}

bool IsNullOrEmpty(const char* text) { return text == nullptr || *text == '\0'; }
bool IsNullOrEmpty(std::string_view text) { return text.empty(); }
// The null test must come first, because building a string_view from a null pointer is undefined.
bool IsNullOrWhiteSpace(const char* text) { return text == nullptr || IsNullOrWhiteSpace(std::string_view(text)); }

// Stops at the first character that isn't white space; DecodeUtf8 moves pos forward. Empty text
// never enters the loop and counts as white.
bool IsNullOrWhiteSpace(std::string_view text) {
  std::size_t pos = 0;
  while (pos < text.size()) {
    if (!IsWhiteSpace(detail::DecodeUtf8(text, pos))) return false;
  }
  return true;
}

}  // namespace engine::text
