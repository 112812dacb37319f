#pragma once
// Internal UTF-8 code point reading and writing shared by the text helpers.

#include <cstddef>
#include <string>
#include <string_view>

namespace engine::text::detail {

inline constexpr char32_t kReplacementCharacter = 0xFFFD;

// Reads the code point at pos and moves pos past it. An ill-formed sequence yields U+FFFD and
// consumes its maximal valid prefix (at least one byte), as .NET and ICU decode UTF-8.
char32_t DecodeUtf8(std::string_view text, std::size_t& pos);

// Appends the UTF-8 form of a code point; surrogates and out-of-range values become U+FFFD.
void AppendUtf8(std::string& out, char32_t codePoint);

inline bool IsAscii(std::string_view text) {
  for (char c : text) {
    if (static_cast<unsigned char>(c) >= 0x80) return false;
  }
  return true;
}

}  // namespace engine::text::detail
