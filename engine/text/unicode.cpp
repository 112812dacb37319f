#include "engine/text/unicode.h"

#include <unicode/normalizer2.h>
#include <unicode/uchar.h>
#include <unicode/unistr.h>

#include <stdexcept>

#include "engine/text/utf8.h"

namespace engine::text {
namespace detail {

char32_t DecodeUtf8(std::string_view text, std::size_t& pos) {
  const auto lead = static_cast<unsigned char>(text[pos++]);
  if (lead < 0x80) return lead;
  int trailing = 0;
  char32_t codePoint = 0;
  // The accepted range of the first continuation byte excludes overlongs, surrogates and > U+10FFFF.
  unsigned char low = 0x80;
  unsigned char high = 0xBF;
  if (lead >= 0xC2 && lead <= 0xDF) {
    trailing = 1;
    codePoint = lead & 0x1Fu;
  } else if (lead >= 0xE0 && lead <= 0xEF) {
    trailing = 2;
    codePoint = lead & 0x0Fu;
    if (lead == 0xE0) low = 0xA0;
    if (lead == 0xED) high = 0x9F;
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    trailing = 3;
    codePoint = lead & 0x07u;
    if (lead == 0xF0) low = 0x90;
    if (lead == 0xF4) high = 0x8F;
  } else {
    return kReplacementCharacter;
  }
  for (int i = 0; i < trailing; ++i) {
    if (pos >= text.size()) return kReplacementCharacter;
    const auto next = static_cast<unsigned char>(text[pos]);
    if (next < low || next > high) return kReplacementCharacter;
    low = 0x80;
    high = 0xBF;
    codePoint = (codePoint << 6) | (next & 0x3Fu);
    ++pos;
  }
  return codePoint;
}

void AppendUtf8(std::string& out, char32_t codePoint) {
  if ((codePoint >= 0xD800 && codePoint <= 0xDFFF) || codePoint > 0x10FFFF) codePoint = kReplacementCharacter;
  if (codePoint < 0x80) {
    out += static_cast<char>(codePoint);
  } else if (codePoint < 0x800) {
    out += static_cast<char>(0xC0 | (codePoint >> 6));
    out += static_cast<char>(0x80 | (codePoint & 0x3F));
  } else if (codePoint < 0x10000) {
    out += static_cast<char>(0xE0 | (codePoint >> 12));
    out += static_cast<char>(0x80 | ((codePoint >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (codePoint & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (codePoint >> 18));
    out += static_cast<char>(0x80 | ((codePoint >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((codePoint >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (codePoint & 0x3F));
  }
}

}  // namespace detail

namespace {

void AppendUtf16(std::u16string& out, char32_t codePoint) {
  if (codePoint < 0x10000) {
    out += static_cast<char16_t>(codePoint);
  } else {
    codePoint -= 0x10000;
    out += static_cast<char16_t>(0xD800 + (codePoint >> 10));
    out += static_cast<char16_t>(0xDC00 + (codePoint & 0x3FF));
  }
}

// Windows' invariant casing, which .NET keeps on every platform, leaves the Turkish dotted and
// dotless i alone even though ICU maps them.
char32_t UpperInvariant(char32_t c) {
  if (c < 0x80) return (c >= 'a' && c <= 'z') ? c - 32 : c;
  if (c == 0x0131) return c;
  const auto mapped = static_cast<char32_t>(u_toupper(static_cast<UChar32>(c)));
  return ((mapped >= 0x10000) == (c >= 0x10000)) ? mapped : c;
}

char32_t LowerInvariant(char32_t c) {
  if (c < 0x80) return (c >= 'A' && c <= 'Z') ? c + 32 : c;
  if (c == 0x0130) return c;
  const auto mapped = static_cast<char32_t>(u_tolower(static_cast<UChar32>(c)));
  return ((mapped >= 0x10000) == (c >= 0x10000)) ? mapped : c;
}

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
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char16_t unit = text[i];
    if (unit >= 0xD800 && unit <= 0xDBFF && i + 1 < text.size() && text[i + 1] >= 0xDC00 && text[i + 1] <= 0xDFFF) {
      const char32_t codePoint = 0x10000 + ((unit - 0xD800) << 10) + (text[i + 1] - 0xDC00);
      AppendUtf16(out, map(codePoint));
      ++i;
    } else if (unit >= 0xD800 && unit <= 0xDFFF) {
      out += unit;  // a lone surrogate has no case
    } else {
      AppendUtf16(out, map(unit));
    }
  }
  return out;
}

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
  std::u16string out;
  out.reserve(utf8.size());
  std::size_t pos = 0;
  while (pos < utf8.size()) AppendUtf16(out, detail::DecodeUtf8(utf8, pos));
  return out;
}

std::string ToUtf8(std::u16string_view utf16) {
  std::string out;
  out.reserve(utf16.size());
  for (std::size_t i = 0; i < utf16.size(); ++i) {
    const char16_t unit = utf16[i];
    if (unit >= 0xD800 && unit <= 0xDBFF && i + 1 < utf16.size() && utf16[i + 1] >= 0xDC00 && utf16[i + 1] <= 0xDFFF) {
      detail::AppendUtf8(out, 0x10000 + ((unit - 0xD800) << 10) + (utf16[i + 1] - 0xDC00));
      ++i;
    } else {
      detail::AppendUtf8(out, unit);  // lone surrogates are replaced there
    }
  }
  return out;
}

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
  const icu::UnicodeString alias(false, source.data(), static_cast<int32_t>(source.size()));
  UErrorCode status = U_ZERO_ERROR;
  const icu::UnicodeString normalized = NormalizerFor(form).normalize(alias, status);
  if (U_FAILURE(status)) throw std::runtime_error("Unicode normalisation failed");
  return ToUtf8(std::u16string_view(normalized.getBuffer(), static_cast<std::size_t>(normalized.length())));
}

bool IsNormalized(std::string_view text, NormalizationForm form) {
  const std::u16string source = ToUtf16(text);
  const icu::UnicodeString alias(false, source.data(), static_cast<int32_t>(source.size()));
  UErrorCode status = U_ZERO_ERROR;
  const bool normalized = NormalizerFor(form).isNormalized(alias, status);
  if (U_FAILURE(status)) throw std::runtime_error("Unicode normalisation failed");
  return normalized;
}

}  // namespace engine::text
