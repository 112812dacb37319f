#pragma once
// Turns plain records into JSON text and back, with the lenient rules game data relies on.

#include <array>
#include <cmath>
#include <concepts>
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
#include "engine/json/json_view.h"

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

// JSON has no infinity and no NaN, and a null would read back as the field's default: a stored record
// keeps a number, the nearest one (the largest of its sign for an infinity, 0 for NaN).
template <class F>
F FiniteForJson(F value) {
  if (std::isnan(value)) return F(0);
  if (std::isinf(value)) return value > 0 ? std::numeric_limits<F>::max() : std::numeric_limits<F>::lowest();
  return value;
}

JsonTree ParseObject(std::string_view text);
std::string Dump(const JsonTree& tree, bool prettyPrint);

// Access to a parsed value, the same for the tree (JsonTree) and the fast reader's view (JsonView).
inline bool GetBool(const JsonTree& j) { return j.get<bool>(); }
inline bool GetBool(const JsonView& j) { return j.get_boolean(); }
inline bool IsBool(const JsonTree& j) { return j.is_boolean(); }
inline bool IsBool(const JsonView& j) { return j.is_boolean(); }
inline std::uint64_t GetUnsigned(const JsonTree& j) { return j.get<std::uint64_t>(); }
inline std::uint64_t GetUnsigned(const JsonView& j) { return j.get_unsigned(); }
inline std::int64_t GetInteger(const JsonTree& j) { return j.get<std::int64_t>(); }
inline std::int64_t GetInteger(const JsonView& j) { return j.get_integer(); }
inline double GetDouble(const JsonTree& j) { return j.get<double>(); }
inline double GetDouble(const JsonView& j) { return j.get_double(); }
inline std::string_view GetString(const JsonTree& j) { return j.get_ref<const std::string&>(); }
inline std::string_view GetString(const JsonView& j) { return j.get_string(); }
inline std::size_t ArraySize(const JsonTree& j) { return j.size(); }
inline std::size_t ArraySize(const JsonView& j) { return j.size(); }
inline const JsonTree& Element(const JsonTree& j, std::size_t i) { return j[i]; }
inline JsonView Element(const JsonView& j, std::size_t i) { return j.at(i); }
template <class F>
void WithMember(const JsonTree& object, std::string_view name, F&& f) {
  auto it = object.find(std::string(name));
  if (it != object.end()) f(*it);
}
template <class F>
void WithMember(const JsonView& object, std::string_view name, F&& f) {
  if (auto member = object.find(name)) f(*member);
}

// Converts a JSON number to an integer type; false (and out untouched) when it is not a number or
// does not fit.
template <class I, class J>
bool NumberToInteger(const J& j, I& out) {
  using Checked = std::conditional_t<std::is_signed_v<I>, std::make_signed_t<I>, std::make_unsigned_t<I>>;
  if (j.is_number_unsigned()) {
    const auto u = GetUnsigned(j);
    if (!std::in_range<Checked>(u)) return false;
    out = static_cast<I>(u);
    return true;
  }
  if (j.is_number_integer()) {
    const auto s = GetInteger(j);
    if (!std::in_range<Checked>(s)) return false;
    out = static_cast<I>(s);
    return true;
  }
  if (j.is_number_float()) {
    const double t = std::trunc(GetDouble(j));
    const double limit = std::ldexp(1.0, std::numeric_limits<Checked>::digits);
    const double low = std::is_signed_v<Checked> ? -limit : 0.0;
    if (!std::isfinite(t) || t < low || t >= limit) return false;
    out = static_cast<I>(static_cast<Checked>(t));
    return true;
  }
  return false;
}

template <class J>
bool NumberToDouble(const J& j, double& out) {
  if (!j.is_number()) return false;
  out = j.is_number_float() ? GetDouble(j)
                            : (j.is_number_unsigned() ? static_cast<double>(GetUnsigned(j))
                                                      : static_cast<double>(GetInteger(j)));
  return true;
}

// Values a little past FLT_MAX still round to it; anything further does not fit.
bool DoubleToFloat(double d, float& out);

template <class J>
bool NumberToFloat(const J& j, float& out) {
  double d = 0;
  return NumberToDouble(j, d) && DoubleToFloat(d, out);
}

// An enumeration read from data may name the first and last of its values, so that a number past them
// is refused rather than kept: TARN_JSON_ENUM_RANGE(Type, First, Last) beside the enumeration.
template <class E>
struct EnumRange {
  E first;
  E last;
};
#define TARN_JSON_ENUM_RANGE(Enum, First, Last)                            \
  [[maybe_unused]] constexpr ::engine::json_detail::EnumRange<Enum> TarnJsonEnumRange(Enum) { \
    return {Enum::First, Enum::Last};                                      \
  }

template <class E>
concept BoundedEnum = std::is_enum_v<E> && requires(E e) {
  { TarnJsonEnumRange(e) } -> std::same_as<EnumRange<E>>;
};

// The plain field types: a flag, an enumeration, a number or a text.
template <class T>
inline constexpr bool kScalar = std::is_arithmetic_v<T> || std::is_enum_v<T> || std::is_same_v<T, std::string>;

// Whether a value can be read into a plain field of type T as it stands: a whole number that fits an
// int field (and names a value of a bounded enumeration), a number a float can hold, a text, a flag.
template <class T, class J>
bool ScalarFits(const J& value) {
  if constexpr (std::is_same_v<T, bool>) {
    return IsBool(value);
  } else if constexpr (std::is_enum_v<T>) {
    using U = std::underlying_type_t<T>;
    U probe{};
    if (!NumberToInteger(value, probe)) return false;
    if constexpr (BoundedEnum<T>) {
      const EnumRange<T> range = TarnJsonEnumRange(T{});
      return probe >= static_cast<U>(range.first) && probe <= static_cast<U>(range.last);
    }
    return true;
  } else if constexpr (std::is_integral_v<T>) {
    T probe{};
    return NumberToInteger(value, probe);
  } else if constexpr (std::is_same_v<T, float>) {
    float probe = 0;
    return NumberToFloat(value, probe);
  } else if constexpr (std::is_floating_point_v<T>) {
    return value.is_number();
  } else {
    static_assert(std::is_same_v<T, std::string>);
    return value.is_string();
  }
}

// What a plain field of type T takes, for the report of a value that does not fit.
template <class T>
std::string ScalarExpected() {
  if constexpr (std::is_same_v<T, bool>) {
    return "true or false";
  } else if constexpr (BoundedEnum<T>) {
    const EnumRange<T> range = TarnJsonEnumRange(T{});
    return "a whole number from " + std::to_string(static_cast<long long>(range.first)) + " to " +
           std::to_string(static_cast<long long>(range.last));
  } else if constexpr (std::is_enum_v<T> || std::is_integral_v<T>) {
    return "a whole number in the field's range";
  } else if constexpr (std::is_floating_point_v<T>) {
    return "a number in the field's range";
  } else {
    return "a text";
  }
}

// What a number field bounded to lo..hi takes: "a whole number from 0 to 100".
std::string RangeExpected(double lo, double hi, bool whole);

template <class T>
JsonTree ToTree(const T& value);
template <class J, class T>
void ReadValue(const J& j, T& out);

// Adds each visited field to an object, in visiting order.
struct FieldWriter {
  JsonTree& object;
  template <class F>
  void operator()(std::string_view name, const F& field) const {
    object[std::string(name)] = ToTree(field);
  }
};

// Reads each visited field that the object holds; absent keys leave the field alone.
template <class J>
struct FieldReader {
  const J& object;
  template <class F>
  void operator()(std::string_view name, F& field) const {
    WithMember(object, name, [&](const auto& value) { ReadValue(value, field); });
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
    return JsonTree(ShortestFloatAsDouble(FiniteForJson(value)));
  } else if constexpr (std::is_same_v<T, double>) {
    return JsonTree(FiniteForJson(value));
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

template <class J, class T>
void ReadValue(const J& j, T& out) {
  if constexpr (std::is_same_v<T, bool>) {
    if (IsBool(j)) out = GetBool(j);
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
    if (j.is_string()) out.assign(GetString(j));
  } else if constexpr (IsVector<T>::value) {
    if (!j.is_array()) return;
    T result;
    const std::size_t n = ArraySize(j);
    result.reserve(n);
    for (std::size_t i = 0; i < n; ++i) {
      typename T::value_type item{};
      ReadValue(Element(j, i), item);
      result.push_back(std::move(item));
    }
    out = std::move(result);
  } else if constexpr (IsStdArray<T>::value) {
    if (!j.is_array()) return;
    for (std::size_t i = 0; i < out.size() && i < ArraySize(j); ++i) ReadValue(Element(j, i), out[i]);
  } else if constexpr (JsonRecord<T>) {
    if (j.is_object()) VisitFields(out, FieldReader<J>{j});
  } else {
    static_assert(kUnsupported<T>, "this field type has no JSON form");
  }
}

// Reads the fields of a record from an already parsed object.
template <JsonRecord T>
void ReadRecord(const JsonTree& object, T& record) {
  ReadValue(object, record);
}

// A value of a document that did not fit the field it was meant for: where the field stands
// ("Rows[0].Prizes[1].Amount") and what it takes.
struct Misfit {
  std::string field;
  std::string expected;
};

// Reads as ReadValue does, except that a value which does not fit its field (another type, a number out
// of the field's range) keeps the field's value and is added to misfits. place is the field's own.
template <class T>
void ReadChecked(const JsonTree& j, T& out, const std::string& place, std::vector<Misfit>& misfits) {
  if constexpr (kScalar<T>) {
    if (ScalarFits<T>(j)) {
      ReadValue(j, out);
    } else {
      misfits.push_back({place, ScalarExpected<T>()});
    }
  } else if constexpr (IsVector<T>::value || IsStdArray<T>::value) {
    if (!j.is_array()) {
      misfits.push_back({place, "a list"});
      return;
    }
    auto at = [&place](std::size_t i) { return place + "[" + std::to_string(i) + "]"; };
    if constexpr (IsVector<T>::value) {
      T result;
      result.reserve(j.size());
      for (std::size_t i = 0; i < j.size(); ++i) {
        typename T::value_type item{};
        ReadChecked(j[i], item, at(i), misfits);
        result.push_back(std::move(item));
      }
      out = std::move(result);
    } else {
      for (std::size_t i = 0; i < out.size() && i < j.size(); ++i) ReadChecked(j[i], out[i], at(i), misfits);
    }
  } else if constexpr (JsonRecord<T>) {
    if (!j.is_object()) {
      misfits.push_back({place, "an object"});
      return;
    }
    VisitFields(out, [&](std::string_view name, auto& field) {
      auto it = j.find(std::string(name));
      if (it == j.end()) return;
      ReadChecked(*it, field, place.empty() ? std::string(name) : place + "." + std::string(name), misfits);
    });
  } else {
    static_assert(kUnsupported<T>, "this field type has no JSON form");
  }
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
    const json_detail::ParsedJson parsed = json_detail::ParsedJson::ParseObject(text);
    json_detail::ReadValue(parsed.root(), record);
  }
};

}  // namespace engine
