/*
 * Expands a composite format in one left-to-right pass: literal bytes are copied, and each item
 * such as "{0,5:F2}" is replaced by its argument's text. FormatWith owns the cursor `pos` and
 * passes it by reference to ReadNumber and SkipSpaces, which move it past what they accept.
 * Malformed text leaves by exception, so a caller gets the whole result or none.
 */
#include "engine/text/format.h"

#include "engine/text/unicode.h"
#include "engine/text/utf8.h"

namespace engine::text {
namespace detail {

void AppendCharacter(std::string& out, char32_t character) { AppendUtf8(out, character); }

void AppendUtf16Text(std::string& out, std::u16string_view text) { out += ToUtf8(text); }

}  // namespace detail

namespace {

// The limits .NET puts on an index and an alignment.
constexpr int kIndexLimit = 1'000'000;
constexpr int kWidthLimit = 1'000'000;

[[noreturn]] void ThrowInvalid() { throw FormatError("Input string was not in a correct format."); }

int ReadNumber(std::string_view format, std::size_t& pos, int limit) {
  if (pos >= format.size() || format[pos] < '0' || format[pos] > '9') ThrowInvalid();
  int value = 0;
  while (pos < format.size() && format[pos] >= '0' && format[pos] <= '9') {
    value = value * 10 + (format[pos] - '0');
    // Checking after each digit keeps value under the limit before the next multiplication, so int
    // cannot overflow: with a limit of 1,000,000 the largest intermediate is 9,999,999.
    if (value >= limit) ThrowInvalid();
    ++pos;
  }
  return value;
}

void SkipSpaces(std::string_view format, std::size_t& pos) {
  while (pos < format.size() && format[pos] == ' ') ++pos;
}

}  // namespace

std::string FormatWith(std::string_view format, std::span<const FormatArg> args) {
  std::string out;
  out.reserve(format.size() + 16 * args.size());
  std::size_t pos = 0;
  while (pos < format.size()) {
    const char ch = format[pos];
    if (ch == '}') {
      if (pos + 1 < format.size() && format[pos + 1] == '}') {
        out += '}';
        pos += 2;
        continue;
      }
      ThrowInvalid();
    }
    if (ch != '{') {
      out += ch;
      ++pos;
      continue;
    }
    // Doubled braces are taken before an item is tried: "{{{0}}}" with 1 yields '{', then the
    // item, then '}' from the last pair.
    if (pos + 1 < format.size() && format[pos + 1] == '{') {
      out += '{';
      pos += 2;
      continue;
    }

    ++pos;
    const int index = ReadNumber(format, pos, kIndexLimit);
    SkipSpaces(format, pos);
    int width = 0;
    bool leftAlign = false;
    if (pos < format.size() && format[pos] == ',') {
      ++pos;
      SkipSpaces(format, pos);
      if (pos < format.size() && format[pos] == '-') {
        leftAlign = true;
        ++pos;
      }
      width = ReadNumber(format, pos, kWidthLimit);
      SkipSpaces(format, pos);
    }
    std::string_view itemFormat;
    if (pos < format.size() && format[pos] == ':') {
      const std::size_t start = ++pos;
      while (true) {
        if (pos >= format.size()) ThrowInvalid();
        if (format[pos] == '}') break;
        if (format[pos] == '{') ThrowInvalid();  // braces cannot appear inside an item's format
        ++pos;
      }
      itemFormat = format.substr(start, pos - start);
    }
    if (pos >= format.size() || format[pos] != '}') ThrowInvalid();
    ++pos;
    // Comes after the closing brace, so "{5" is reported as malformed, not as a missing argument.
    if (index >= static_cast<int>(args.size())) {
      throw FormatError("Index (zero based) must be greater than or equal to zero and less than the size of the argument list.");
    }

    // Without a width the text goes straight into out; padding needs a separate string, because
    // its length must be known before any left padding is written.
    if (width == 0) {
      args[static_cast<std::size_t>(index)].Append(out, itemFormat);
      continue;
    }
    std::string item;
    args[static_cast<std::size_t>(index)].Append(item, itemFormat);
    // Width 5 and "42" give 3 spaces; width 2 and "12345" give -3, so the text is written uncut.
    const int padding = width - Utf16Length(item);  // C# pads to a width in UTF-16 code units
    if (!leftAlign && padding > 0) out.append(static_cast<std::size_t>(padding), ' ');
    out += item;
    if (leftAlign && padding > 0) out.append(static_cast<std::size_t>(padding), ' ');
  }
  return out;
}

}  // namespace engine::text
