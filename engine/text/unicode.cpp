/*
 * Converts between UTF-8 and UTF-16, maps case and normalises text, using ICU for the Unicode
 * data. Case mapping runs one code point at a time: a template decodes, applies the upper or lower
 * rule and encodes again, so the UTF-8 and UTF-16 overloads share the same rules. Normalisation
 * goes through UTF-16 and back, because the ICU normaliser works on UTF-16 strings. Ill-formed
 * UTF-8 is replaced while decoding rather than reported; exceptions are kept for oversized text
 * and ICU failures.
 */
#include "engine/text/unicode.h"

#include <unicode/normalizer2.h>
#include <unicode/uchar.h>
#include <unicode/unistr.h>
#include <unicode/ustring.h>
#include <unicode/utf16.h>
#include <unicode/utf8.h>

#include <array>
#include <climits>
#include <cstdint>
#include <stdexcept>

#include "engine/text/utf8.h"

namespace engine::text {
namespace detail {

// pos must be below text.size(): the ICU macro reads the first byte before it checks the length.
char32_t DecodeUtf8(std::string_view text, std::size_t& pos) {
  // ICU's reader replaces each maximal ill-formed subsequence by one U+FFFD, as .NET does.
  const auto* bytes = reinterpret_cast<const std::uint8_t*>(text.data());
  auto offset = static_cast<std::int64_t>(pos);
  const auto length = static_cast<std::int64_t>(text.size());
  UChar32 codePoint = 0;
  U8_NEXT_OR_FFFD(bytes, offset, length, codePoint);
  pos = static_cast<std::size_t>(offset);
  return static_cast<char32_t>(codePoint);
}

void AppendUtf8(std::string& out, char32_t codePoint) {
  // The append macro below does no checking, so surrogates and values above U+10FFFF have to be
  // replaced first.
  if (codePoint > 0x10FFFF || U_IS_SURROGATE(codePoint)) codePoint = kReplacementCharacter;
  std::array<std::uint8_t, U8_MAX_LENGTH> bytes{};
  std::int32_t length = 0;
  U8_APPEND_UNSAFE(bytes.data(), length, codePoint);
  out.append(reinterpret_cast<const char*>(bytes.data()), static_cast<std::size_t>(length));
}

}  // namespace detail

namespace {

// Expects a valid code point, as the macro does not check; one at or above U+10000 becomes a
// surrogate pair.
void AppendUtf16(std::u16string& out, char32_t codePoint) {
  std::array<char16_t, U16_MAX_LENGTH> units{};
  std::int32_t length = 0;
  U16_APPEND_UNSAFE(units.data(), length, codePoint);
  out.append(units.data(), static_cast<std::size_t>(length));
}

// Windows' invariant casing, which .NET keeps on every platform, leaves the Turkish dotted and
// dotless i alone even though ICU maps them.
char32_t UpperInvariant(char32_t c) {
  if (c < 0x80) return (c >= 'a' && c <= 'z') ? c - 32 : c;
  // ICU would map dotless i to a plain ASCII I.
  if (c == 0x0131) return c;
  const auto mapped = static_cast<char32_t>(u_toupper(static_cast<UChar32>(c)));
  // Keeps the original if the mapping would cross U+10000, since that would turn one UTF-16 unit
  // into two or the reverse.
  return ((mapped >= 0x10000) == (c >= 0x10000)) ? mapped : c;
}

char32_t LowerInvariant(char32_t c) {
  if (c < 0x80) return (c >= 'A' && c <= 'Z') ? c + 32 : c;
  if (c == 0x0130) return c;
  const auto mapped = static_cast<char32_t>(u_tolower(static_cast<UChar32>(c)));
  return ((mapped >= 0x10000) == (c >= 0x10000)) ? mapped : c;
}

// The reserve is only a first guess: byte length can change, for example when one invalid byte
// becomes the three bytes of U+FFFD. DecodeUtf8 moves pos on, which ends the loop.
template <class Map>
std::string MapUtf8(std::string_view text, Map map) {
  std::string out;
  out.reserve(text.size());
  std::size_t pos = 0;
  while (pos < text.size()) detail::AppendUtf8(out, map(detail::DecodeUtf8(text, pos)));
  return out;
}

template <class Map>
std::u16string MapUtf16(std::u16string_view text, Map map) {
  std::u16string out;
  out.reserve(text.size());
  const auto length = static_cast<std::int64_t>(text.size());
  for (std::int64_t i = 0; i < length;) {
    UChar32 codePoint = 0;
    U16_NEXT(text.data(), i, length, codePoint);
    // U16_NEXT returns an unpaired surrogate as it is. It is copied unchanged here, so unlike the
    // UTF-8 overload this one keeps ill-formed input intact.
    if (U_IS_SURROGATE(codePoint)) {
      out += static_cast<char16_t>(codePoint);  // a lone surrogate has no case
    } else {
      AppendUtf16(out, map(static_cast<char32_t>(codePoint)));
    }
  }
  return out;
}

// The instance belongs to ICU and must not be deleted. The null check also catches a form value
// outside the enum, for which no case runs.
const icu::Normalizer2& NormalizerFor(NormalizationForm form) {
  UErrorCode status = U_ZERO_ERROR;
  const icu::Normalizer2* normalizer = nullptr;
  switch (form) {
    case NormalizationForm::FormC: normalizer = icu::Normalizer2::getNFCInstance(status); break;
    case NormalizationForm::FormD: normalizer = icu::Normalizer2::getNFDInstance(status); break;
    case NormalizationForm::FormKC: normalizer = icu::Normalizer2::getNFKCInstance(status); break;
    case NormalizationForm::FormKD: normalizer = icu::Normalizer2::getNFKDInstance(status); break;
  }
  if (U_FAILURE(status) || normalizer == nullptr) throw std::runtime_error("Unicode normalisation data is not available");
  return *normalizer;
}

}  // namespace

std::u16string ToUtf16(std::string_view utf8) {
  if (utf8.empty()) return {};
  // ICU takes 32-bit signed lengths, so the casts below depend on this limit.
  if (utf8.size() > static_cast<std::size_t>(INT32_MAX)) throw std::length_error("text too long for UTF-16");
  // At most one UTF-16 unit per UTF-8 byte, invalid bytes included.
  std::u16string out(utf8.size(), u'\0');
  std::int32_t length = 0;
  UErrorCode status = U_ZERO_ERROR;
  // Pure ASCII fills the buffer exactly, leaving no room for a terminator. ICU reports that as a
  // warning, which U_FAILURE does not count as an error.
  u_strFromUTF8WithSub(out.data(), static_cast<std::int32_t>(out.size()), &length, utf8.data(),
                       static_cast<std::int32_t>(utf8.size()), detail::kReplacementCharacter, nullptr, &status);
  if (U_FAILURE(status)) throw std::runtime_error("UTF-8 to UTF-16 conversion failed");
  out.resize(static_cast<std::size_t>(length));
  return out;
}

std::string ToUtf8(std::u16string_view utf16) {
  if (utf16.empty()) return {};
  // Dividing by 3 keeps the tripled buffer size within ICU's 32-bit lengths.
  if (utf16.size() > static_cast<std::size_t>(INT32_MAX / 3)) throw std::length_error("text too long for UTF-8");
  // At most three UTF-8 bytes per UTF-16 unit (a pair of units makes four).
  std::string out(utf16.size() * 3, '\0');
  std::int32_t length = 0;
  UErrorCode status = U_ZERO_ERROR;
  u_strToUTF8WithSub(out.data(), static_cast<std::int32_t>(out.size()), &length, utf16.data(),
                     static_cast<std::int32_t>(utf16.size()), detail::kReplacementCharacter, nullptr, &status);
  if (U_FAILURE(status)) throw std::runtime_error("UTF-16 to UTF-8 conversion failed");
  out.resize(static_cast<std::size_t>(length));
  return out;
}

// Counts without building the UTF-16 text: code points from U+10000 up take a surrogate pair, so
// they add 2.
int Utf16Length(std::string_view utf8) {
  int length = 0;
  std::size_t pos = 0;
  while (pos < utf8.size()) length += detail::DecodeUtf8(utf8, pos) >= 0x10000 ? 2 : 1;
  return length;
}

std::string ToUpperInvariant(std::string_view text) { return MapUtf8(text, UpperInvariant); }
std::string ToLowerInvariant(std::string_view text) { return MapUtf8(text, LowerInvariant); }
std::u16string ToUpperInvariant(std::u16string_view text) { return MapUtf16(text, UpperInvariant); }
std::u16string ToLowerInvariant(std::u16string_view text) { return MapUtf16(text, LowerInvariant); }

std::string Normalize(std::string_view text, NormalizationForm form) {
  const std::u16string source = ToUtf16(text);
  // The alias reads source's buffer without copying it, so source must outlive it. The false says
  // that no terminator is promised.
  const icu::UnicodeString alias(false, source.data(), static_cast<int32_t>(source.size()));
  UErrorCode status = U_ZERO_ERROR;
  const icu::UnicodeString normalized = NormalizerFor(form).normalize(alias, status);
  if (U_FAILURE(status)) throw std::runtime_error("Unicode normalisation failed");
  // The view points into normalized's own buffer, which stays alive until ToUtf8 has copied it.
  return ToUtf8(std::u16string_view(normalized.getBuffer(), static_cast<std::size_t>(normalized.length())));
}

// Judges the text after decoding, so invalid bytes are tested as U+FFFD.
bool IsNormalized(std::string_view text, NormalizationForm form) {
  const std::u16string source = ToUtf16(text);
  const icu::UnicodeString alias(false, source.data(), static_cast<int32_t>(source.size()));
  UErrorCode status = U_ZERO_ERROR;
  const bool normalized = NormalizerFor(form).isNormalized(alias, status);
  if (U_FAILURE(status)) throw std::runtime_error("Unicode normalisation failed");
  return normalized;
}

}  // namespace engine::text
