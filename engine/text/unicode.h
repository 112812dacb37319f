#pragma once
// UTF-16 views of UTF-8 text, invariant case mapping and Unicode normalisation, as C# strings see them.

#include <string>
#include <string_view>

namespace engine::text {

// Invalid UTF-8 becomes U+FFFD (one per maximal ill-formed subsequence).
std::u16string ToUtf16(std::string_view utf8);
// Unpaired surrogates become U+FFFD.
std::string ToUtf8(std::u16string_view utf16);

// What C# string.Length reports for the text: its count of UTF-16 code units.
int Utf16Length(std::string_view utf8);

// Simple (one-to-one) Unicode case mapping of the invariant culture; the UTF-16 length never changes.
std::string ToUpperInvariant(std::string_view text);
std::string ToLowerInvariant(std::string_view text);
std::u16string ToUpperInvariant(std::u16string_view text);
std::u16string ToLowerInvariant(std::u16string_view text);

enum class NormalizationForm { FormC, FormD, FormKC, FormKD };

std::string Normalize(std::string_view text, NormalizationForm form = NormalizationForm::FormC);
bool IsNormalized(std::string_view text, NormalizationForm form = NormalizationForm::FormC);

}  // namespace engine::text
