#pragma once
// Composite formatting like C# string.Format: "{0}", "{1:0.##}", "{0,5}", "{0,-5}", "{{" and "}}".
// Arguments may be numbers, bools, characters, strings, or any type with a ToString() member
// (a ToString(std::string_view format) member receives the item's format, like IFormattable).

#include <concepts>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>

#include "engine/text/format_error.h"
#include "engine/text/numbers.h"

namespace engine::text {

namespace detail {

template <class T>
concept FormattableToString = requires(const T& value, std::string_view format) {
  { value.ToString(format) } -> std::convertible_to<std::string>;
};

template <class T>
concept PlainToString = requires(const T& value) {
  { value.ToString() } -> std::convertible_to<std::string>;
};

void AppendCharacter(std::string& out, char32_t character);
void AppendUtf16Text(std::string& out, std::u16string_view text);

}  // namespace detail

// Appends what C# prints for the value in a format item with the given format (empty for none).
// Strings, bools and characters ignore the format, as they do in C#.
template <class T>
void AppendText(std::string& out, const T& value, std::string_view format = {}) {
  if constexpr (std::is_same_v<T, bool>) {
    out += value ? "True" : "False";
  } else if constexpr (std::is_same_v<T, char>) {
    out += value;
  } else if constexpr (std::is_same_v<T, char16_t> || std::is_same_v<T, char32_t> || std::is_same_v<T, char8_t>) {
    detail::AppendCharacter(out, static_cast<char32_t>(value));
  } else if constexpr (detail::Integer<T> || std::is_same_v<T, float> || std::is_same_v<T, double>) {
    out += ToString(value, format);
  } else if constexpr (std::is_pointer_v<T> && std::is_same_v<std::remove_cv_t<std::remove_pointer_t<T>>, char>) {
    if (value != nullptr) out += value;  // C# prints a null argument as nothing
  } else if constexpr (std::is_convertible_v<const T&, std::string_view>) {
    out += std::string_view(value);
  } else if constexpr (std::is_convertible_v<const T&, std::u16string_view>) {
    detail::AppendUtf16Text(out, std::u16string_view(value));
  } else if constexpr (detail::FormattableToString<T>) {
    out += value.ToString(format);
  } else if constexpr (detail::PlainToString<T>) {
    out += value.ToString();
  } else {
    static_assert(sizeof(T) == 0, "this type has no text form: give it a ToString() member");
  }
}

// The text of any value AppendText accepts, without a format.
template <class T>
std::string ToText(const T& value) {
  std::string out;
  AppendText(out, value);
  return out;
}

// One argument of a composite format; it refers to the caller's value, so it lives only for the call.
class FormatArg {
 public:
  template <class T>
  FormatArg(const T& value)  // NOLINT: implicit so argument packs convert
      : value_(&value), append_([](const void* v, std::string_view format, std::string& out) {
          AppendText(out, *static_cast<const T*>(v), format);
        }) {}

  void Append(std::string& out, std::string_view format) const { append_(value_, format, out); }

 private:
  const void* value_;
  void (*append_)(const void*, std::string_view, std::string&);
};

// Throws FormatError for a malformed format or an index without an argument.
std::string FormatWith(std::string_view format, std::span<const FormatArg> args);

template <class... Args>
std::string Format(std::string_view format, const Args&... args) {
  if constexpr (sizeof...(Args) == 0) {
    return FormatWith(format, {});
  } else {
    const FormatArg list[] = {FormatArg(args)...};
    return FormatWith(format, list);
  }
}

}  // namespace engine::text
