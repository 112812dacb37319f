#pragma once
// Turns plain records into JSON text and back, with the lenient rules game data relies on.

#include <array>
#include <cmath>
#include <cstdint>
#include <limits>
#include <stdexcept>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include "engine/json/json_fields.h"
#include "engine/json/json_tree.h"

namespace engine {

// Raised when text handed to the reader is not a JSON object.
class JsonException : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

namespace json_detail {

// Recognise the container field types.
template <class T>
struct IsVector : std::false_type {};
template <class T, class A>
struct IsVector<std::vector<T, A>> : std::true_type {};

template <class T>
struct IsStdArray : std::false_type {};
template <class T, std::size_t N>
struct IsStdArray<std::array<T, N>> : std::true_type {};

template <class>
inline constexpr bool kUnsupported = false;

// The double whose shortest text equals the float's shortest text, so 0.1f is written as 0.1.
double ShortestFloatAsDouble(float value);

JsonTree ParseObject(std::string_view text);
std::string Dump(const JsonTree& tree, bool prettyPrint);

// Converts a JSON number to an integer type; false (and out untouched) when it is not a number or
// does not fit.
template <class I>
bool NumberToInteger(const JsonTree& j, I& out) {
  using Checked = std::conditional_t<std::is_signed_v<I>, std::make_signed_t<I>, std::make_unsigned_t<I>>;
  if (j.is_number_unsigned()) {
    const auto u = j.get<std::uint64_t>();
    if (!std::in_range<Checked>(u)) return false;
    out = static_cast<I>(u);
    return true;
  }
  if (j.is_number_integer()) {
    const auto s = j.get<std::int64_t>();
    if (!std::in_range<Checked>(s)) return false;
    out = static_cast<I>(s);
    return true;
  }
  if (j.is_number_float()) {
    const double t = std::trunc(j.get<double>());
    const double limit = std::ldexp(1.0, std::numeric_limits<Checked>::digits);
    const double low = std::is_signed_v<Checked> ? -limit : 0.0;
    if (!std::isfinite(t) || t < low || t >= limit) return false;
    out = static_cast<I>(static_cast<Checked>(t));
    return true;
  }
  return false;
}

bool NumberToFloat(const JsonTree& j, float& out);
bool NumberToDouble(const JsonTree& j, double& out);

template <class T>
JsonTree ToTree(const T& value);
template <class T>
void ReadValue(const JsonTree& j, T& out);

// Adds each visited field to an object, in visiting order.
struct FieldWriter {
  JsonTree& object;
  template <class F>
  void operator()(std::string_view name, const F& field) const {
    object[std::string(name)] = ToTree(field);
  }
};

// Reads each visited field that the object holds; absent keys leave the field alone.
struct FieldReader {
  const JsonTree& object;
  template <class F>
  void operator()(std::string_view name, F& field) const {
    auto it = object.find(std::string(name));
    if (it != object.end()) ReadValue(*it, field);
  }
};

template <class T>
JsonTree ToTree(const T& value) {
  if constexpr (std::is_same_v<T, bool>) {
    return JsonTree(value);
  } else if constexpr (std::is_enum_v<T>) {
    return ToTree(static_cast<std::underlying_type_t<T>>(value));
  } else if constexpr (std::is_integral_v<T>) {
    if constexpr (std::is_signed_v<T>) {
      return JsonTree(static_cast<std::int64_t>(value));
    } else {
      return JsonTree(static_cast<std::uint64_t>(value));
    }
  } else if constexpr (std::is_same_v<T, float>) {
    return JsonTree(ShortestFloatAsDouble(value));
  } else if constexpr (std::is_same_v<T, double>) {
    return JsonTree(value);
  } else if constexpr (std::is_same_v<T, std::string>) {
    return JsonTree(value);
  } else if constexpr (IsVector<T>::value || IsStdArray<T>::value) {
    JsonTree array = JsonTree::array();
    for (const auto& element : value) {
      array.push_back(ToTree(static_cast<const typename T::value_type&>(element)));
    }
    return array;
  } else if constexpr (JsonRecord<T>) {
    JsonTree object = JsonTree::object();
    VisitFields(value, FieldWriter{object});
    return object;
  } else {
    static_assert(kUnsupported<T>, "this field type has no JSON form");
  }
}

template <class T>
void ReadValue(const JsonTree& j, T& out) {
  if constexpr (std::is_same_v<T, bool>) {
    if (j.is_boolean()) out = j.get<bool>();
  } else if constexpr (std::is_enum_v<T>) {
    auto raw = static_cast<std::underlying_type_t<T>>(out);
    ReadValue(j, raw);
    out = static_cast<T>(raw);
  } else if constexpr (std::is_integral_v<T>) {
    NumberToInteger(j, out);
  } else if constexpr (std::is_same_v<T, float>) {
    NumberToFloat(j, out);
  } else if constexpr (std::is_same_v<T, double>) {
    NumberToDouble(j, out);
  } else if constexpr (std::is_same_v<T, std::string>) {
    if (j.is_string()) out = j.get_ref<const std::string&>();
  } else if constexpr (IsVector<T>::value) {
    if (!j.is_array()) return;
    T result;
    result.reserve(j.size());
    for (const auto& element : j) {
      typename T::value_type item{};
      ReadValue(element, item);
      result.push_back(std::move(item));
    }
    out = std::move(result);
  } else if constexpr (IsStdArray<T>::value) {
    if (!j.is_array()) return;
    for (std::size_t i = 0; i < out.size() && i < j.size(); ++i) ReadValue(j[i], out[i]);
  } else if constexpr (JsonRecord<T>) {
    if (j.is_object()) VisitFields(out, FieldReader{j});
  } else {
    static_assert(kUnsupported<T>, "this field type has no JSON form");
  }
}

// Reads the fields of a record from an already parsed object.
template <JsonRecord T>
void ReadRecord(const JsonTree& object, T& record) {
  ReadValue(object, record);
}

}  // namespace json_detail

// Field names become keys in declaration order; missing keys keep the record's values, unknown keys
// are ignored, and a value of the wrong type keeps the field (numbers convert between int and float).
class JsonUtility {
 public:
  // Compact (no spaces) unless prettyPrint, which indents by four spaces. Text is written as UTF-8;
  // bytes that are not valid UTF-8 become U+FFFD.
  template <json_detail::JsonRecord T>
  static std::string ToJson(const T& record, bool prettyPrint = false) {
    return json_detail::Dump(json_detail::ToTree(record), prettyPrint);
  }

  // Throws JsonException when text is not a JSON object.
  template <json_detail::JsonRecord T>
  static T FromJson(std::string_view text) {
    T record{};
    FromJsonOverwrite(text, record);
    return record;
  }

  // Throws JsonException when text is not a JSON object; record is then left as it was.
  template <json_detail::JsonRecord T>
  static void FromJsonOverwrite(std::string_view text, T& record) {
    const JsonTree object = json_detail::ParseObject(text);
    json_detail::ReadRecord(object, record);
  }
};

}  // namespace engine
