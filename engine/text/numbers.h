#pragma once
// Text of numbers exactly as .NET (Core 3.0+) prints them with the invariant culture: ToString() and
// ToString(format) with standard ("N2", "F0", "D3", "E", "G", "R", "P") and custom ("#,##0.00") formats.

#include <concepts>
#include <cstdint>
#include <string>
#include <string_view>
#include <type_traits>

namespace engine::text {

// The invariant culture's texts for values without digits.
inline constexpr std::string_view kNaNSymbol = "NaN";
inline constexpr std::string_view kPositiveInfinitySymbol = "Infinity";
inline constexpr std::string_view kNegativeInfinitySymbol = "-Infinity";

namespace detail {

template <class T>
concept CharacterType = std::same_as<T, char> || std::same_as<T, wchar_t> || std::same_as<T, char8_t> ||
                        std::same_as<T, char16_t> || std::same_as<T, char32_t>;

// Integers other than bool and the character types (which C# prints as letters, not numbers).
template <class T>
concept Integer = std::integral<T> && !std::same_as<T, bool> && !CharacterType<T>;

std::string FormatSigned(std::int64_t value, std::string_view format);
std::string FormatUnsigned(std::uint64_t value, std::string_view format);

}  // namespace detail

// An empty format is the default text (C# ToString()). A malformed or unsupported format throws
// engine::text::FormatError (format.h).
template <detail::Integer T>
std::string ToString(T value, std::string_view format = {}) {
  if constexpr (std::is_signed_v<T>) {
    return detail::FormatSigned(value, format);
  } else {
    return detail::FormatUnsigned(value, format);
  }
}

// Floats are formatted as floats: shortest round-trip text by default, 7 significant digits before a
// custom format rounds (15 for doubles).
std::string ToString(float value, std::string_view format = {});
std::string ToString(double value, std::string_view format = {});

// "True" / "False".
std::string ToString(bool value);

}  // namespace engine::text
