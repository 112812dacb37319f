/*
 * Holds the non-template steps behind JSON reading and writing: parsing to an object tree,
 * printing, narrowing doubles to float and wording a number range.
 */
#include "engine/json/json_utility.h"

#include <cfloat>
#include <charconv>
#include <system_error>

namespace engine::json_detail {

double ShortestFloatAsDouble(float value) {
  if (!std::isfinite(value)) return value;
  char text[64];
  // 0.1f gives the text "0.1" and so the double 0.1; a plain cast would be written as
  // 0.10000000149011612.
  const auto written = std::to_chars(text, text + sizeof text, value);
  double result = value;
  if (written.ec == std::errc()) std::from_chars(text, written.ptr, result);
  return result;
}

JsonTree ParseObject(std::string_view text) {
  // Must come before the parse, so that text nested too deeply never becomes a tree.
  if (!JsonDepthWithin(text)) throw JsonException(JsonTooDeepMessage());
  JsonTree tree;
  try {
    tree = JsonTree::parse(text.begin(), text.end());
  } catch (const JsonTree::exception& e) {
    throw JsonException(e.what());
  }
  if (!tree.is_object()) throw JsonException("JSON text must be an object, got " + std::string(tree.type_name()));
  return tree;
}

std::string Dump(const JsonTree& tree, bool prettyPrint) {
  return tree.dump(prettyPrint ? 4 : -1, ' ', false, JsonTree::error_handler_t::replace);
}

bool DoubleToFloat(double d, float& out) {
  // FLT_MAX is 2^128 - 2^104, so this is 2^128 - 2^103, the halfway point where rounding to even
  // would give infinity; hence the strict comparison below.
  const double roundsToMax = static_cast<double>(FLT_MAX) + std::ldexp(1.0, 103);
  if (std::fabs(d) <= static_cast<double>(FLT_MAX)) {
    out = static_cast<float>(d);
  } else if (std::fabs(d) < roundsToMax) {
    out = d < 0 ? -FLT_MAX : FLT_MAX;
  } else {
    // NaN fails both comparisons and ends here too, with out untouched.
    return false;
  }
  return true;
}

std::string RangeExpected(double lo, double hi, bool whole) {
  auto text = [](double value) {
    // 100000 prints as "100000", where to_chars would pick the shorter "1e+05".
    if (value == std::trunc(value) && std::fabs(value) < 1e15) return std::to_string(static_cast<long long>(value));
    char buffer[64];
    const auto written = std::to_chars(buffer, buffer + sizeof buffer, value);
    return std::string(buffer, written.ptr);
  };
  return std::string(whole ? "a whole number" : "a number") + " from " + text(lo) + " to " + text(hi);
}

}  // namespace engine::json_detail
