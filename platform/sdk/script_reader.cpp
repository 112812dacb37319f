/*
 * Copies values out of one JSON object into typed targets and turns a wrong type, a bad range or
 * an unasked key into a ScriptError. Typed reads go through Find, which notes the key as seen, and
 * Finish compares that set with the object, so it belongs after the last read. The object is held
 * by reference and must outlive the reader.
 */
#include "platform/sdk/script_reader.h"

#include <cmath>
#include <cstdint>
#include <limits>
#include <nlohmann/json.hpp>

namespace platform {

ScriptReader::ScriptReader(const nlohmann::json& object, std::string path)
    : object_(object), path_(std::move(path)) {
  if (!object_.is_object()) throw ScriptError("\"" + path_ + "\" must be a JSON object");
}

bool ScriptReader::Has(std::string_view key) const { return object_.contains(key); }

const nlohmann::json* ScriptReader::Find(std::string_view key) {
  auto it = object_.find(key);
  if (it == object_.end()) return nullptr;
  // Marked before its type is checked; an absent key is never marked. Has does not mark, so a key
  // only tested with Has still fails Finish.
  seen_.emplace(key);
  return &*it;
}

std::string ScriptReader::PathOf(std::string_view key) const { return path_ + "." + std::string(key); }

void ScriptReader::Fail(std::string_view key, std::string_view problem) const {
  throw ScriptError("\"" + PathOf(key) + "\" " + std::string(problem));
}

void ScriptReader::Read(std::string_view key, double& out) {
  const nlohmann::json* v = Find(key);
  if (!v) return;
  if (!v->is_number()) Fail(key, "must be a number");
  double d = v->get<double>();
  if (!std::isfinite(d)) Fail(key, "must be finite");
  out = d;
}

void ScriptReader::Read(std::string_view key, float& out) {
  double d = out;
  Read(key, d);
  out = static_cast<float>(d);
}

void ScriptReader::Read(std::string_view key, int& out) {
  const nlohmann::json* v = Find(key);
  if (!v) return;
  // A value stored as floating point is refused even when it is whole, such as 3.0.
  if (!v->is_number_integer()) Fail(key, "must be a whole number");
  // Checked as unsigned first, because 18446744073709551615 read as int64 would become -1 and pass
  // the range test below.
  if (v->is_number_unsigned() && v->get<std::uint64_t>() > static_cast<std::uint64_t>(std::numeric_limits<int>::max()))
    Fail(key, "is out of range");
  auto i = v->get<std::int64_t>();
  if (i < std::numeric_limits<int>::min() || i > std::numeric_limits<int>::max()) Fail(key, "is out of range");
  out = static_cast<int>(i);
}

void ScriptReader::Read(std::string_view key, bool& out) {
  const nlohmann::json* v = Find(key);
  if (!v) return;
  if (!v->is_boolean()) Fail(key, "must be true or false");
  out = v->get<bool>();
}

void ScriptReader::Read(std::string_view key, std::string& out) {
  const nlohmann::json* v = Find(key);
  if (!v) return;
  if (!v->is_string()) Fail(key, "must be text");
  out = v->get<std::string>();
}

void ScriptReader::ReadSeconds(std::string_view key, double& out) {
  // Works on a local so a rejected negative never reaches the caller's target.
  double d = out;
  Read(key, d);
  if (d < 0) Fail(key, "must not be negative");
  out = d;
}

void ScriptReader::Finish() const {
  for (auto it = object_.begin(); it != object_.end(); ++it)
    if (!seen_.contains(it.key())) throw ScriptError("\"" + PathOf(it.key()) + "\" is not a known key");
}

void ReadOptionalSeconds(ScriptReader& reader, std::string_view key, std::optional<double>& out) {
  const nlohmann::json* v = reader.Find(key);
  if (!v) return;
  // Null has to be handled here, since ReadSeconds would refuse it as not a number.
  if (v->is_null()) {
    out.reset();
    return;
  }
  double d = out.value_or(0);
  reader.ReadSeconds(key, d);
  out = d;
}

}  // namespace platform
