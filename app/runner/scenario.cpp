/*
 * Turns scenario text into a checked Scenario, so that the runner can read each step's fields
 * without testing their types again. LoadScenario reads the file and hands its text to
 * ParseScenario, which walks the top-level keys and passes each entry of "steps" to ParseStep.
 * ParseStep looks the action up in the Actions table and has CheckField judge each value by its
 * Kind. The first fault ends the parse: its reason goes into the caller's error text and nullopt
 * travels back up.
 */
#include "app/runner/scenario.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "app/runner/options.h"
#include "engine/core/input.h"
#include "engine/json/json_tree.h"

namespace app {

namespace {

// A pointer position far off any screen is a mistake in the scenario.
constexpr double kMaxScreen = 100000.0;

// The sections a simulation reads; see the README's table.
const std::vector<std::string> kSections = {"device", "attribution", "admob",  "android", "android_ads",
                                            "firebase", "http",      "max",    "region",  "ump",
                                            "review", "device_info"};

// Selects the test CheckField applies to a value; Any accepts whatever JSON is there, as for the
// arguments of a "call" step.
enum class Kind { Text, Seconds, TimeScale, KeyName, Tilt, ScreenPoint, Any };

struct FieldRule {
  const char* name;
  Kind kind;
  bool required;
};

struct ActionRule {
  const char* action;
  std::vector<FieldRule> fields;
};

// Both the check and the lists of names in the error texts come from this table. An action added
// here also needs a branch in Runner::Execute, which passes over a name it does not know without
// an error. "at" is left out because ParseStep takes it for every action.
const std::vector<ActionRule>& Actions() {
  static const std::vector<ActionRule> rules = {
      {"tap", {{"path", Kind::Text, true}}},
      {"listTappables", {}},
      {"wait", {{"seconds", Kind::Seconds, true}}},
      {"pause", {}},
      {"resume", {}},
      {"timeScale", {{"value", Kind::TimeScale, true}}},
      {"call", {{"op", Kind::Text, true}, {"args", Kind::Any, false}}},
      {"key", {{"key", Kind::KeyName, true}, {"seconds", Kind::Seconds, false}}},
      {"mark", {{"text", Kind::Text, false}}},
      {"quit", {}},
      {"press", {{"path", Kind::Text, true}, {"position", Kind::ScreenPoint, false}}},
      {"release", {{"path", Kind::Text, true}, {"position", Kind::ScreenPoint, false}}},
      {"touch", {{"position", Kind::ScreenPoint, true}}},
      {"drag",
       {{"path", Kind::Text, true},
        {"from", Kind::ScreenPoint, true},
        {"to", Kind::ScreenPoint, true},
        {"seconds", Kind::Seconds, false}}},
      {"text", {{"path", Kind::Text, true}}},
      {"tilt", {{"x", Kind::Tilt, false}, {"y", Kind::Tilt, false}, {"z", Kind::Tilt, false}}},
      {"loadScene", {{"name", Kind::Text, true}}},
      {"waitScene", {{"name", Kind::Text, true}, {"seconds", Kind::Seconds, false}}},
  };
  return rules;
}

std::string Join(const std::vector<std::string>& names) {
  std::string out;
  for (const auto& n : names) out += (out.empty() ? "" : ", ") + n;
  return out;
}

// Escapes a key as JSON Pointer does, one source character at a time, so the "~" of an escape is
// not escaped again: "a/b~c" under "/steps/0" gives "/steps/0/a~1b~0c".
std::string Pointer(const std::string& parent, const std::string& key) {
  std::string escaped;
  for (char c : key) escaped += c == '~' ? "~0" : c == '/' ? "~1" : std::string(1, c);
  return parent + "/" + escaped;
}

// Both bounds are allowed. The type test comes first because get<double> throws on a text, an
// array or null.
bool InRange(const nlohmann::json& v, double low, double high) {
  if (!v.is_number()) return false;
  double d = v.get<double>();
  return std::isfinite(d) && d >= low && d <= high;
}

// Drops the fraction, which suits the whole-numbered limits used here: 86400.0 reads "86400",
// where to_string of the double would read "86400.000000".
std::string Bound(double v) { return std::to_string(static_cast<long long>(v)); }

// Checks one field of a step; answers the reason it is refused, or an empty text.
std::string CheckField(const FieldRule& rule, const nlohmann::json& v) {
  switch (rule.kind) {
    case Kind::Text:
      return v.is_string() ? "" : "must be a text";
    case Kind::Seconds:
      return InRange(v, 0, kMaxSeconds) ? "" : "must be a number of seconds from 0 to " + Bound(kMaxSeconds);
    case Kind::TimeScale:
      return InRange(v, 0, kMaxTimeScale) ? "" : "must be a time scale from 0 to " + Bound(kMaxTimeScale);
    case Kind::KeyName:
      if (!v.is_string()) return "must be a key name";
      return engine::KeyCodeFromName(v.get<std::string>()) != engine::KeyCode::None
                 ? ""
                 : "unknown key '" + v.get<std::string>() + "'";
    case Kind::Tilt:
      return InRange(v, -kMaxTilt, kMaxTilt) ? "" : "must be a number of g from -" + Bound(kMaxTilt) + " to " + Bound(kMaxTilt);
    case Kind::ScreenPoint:
      // The size is tested before the elements are read, so a shorter array is refused without
      // indexing past its end.
      return v.is_array() && v.size() == 2 && InRange(v[0], -kMaxScreen, kMaxScreen) &&
                     InRange(v[1], -kMaxScreen, kMaxScreen)
                 ? ""
                 : "must be a screen position [x, y]";
    case Kind::Any:
      return "";
  }
  return "";
}

// where is the step's own pointer, such as "/steps/2"; error is written only when the step is
// refused.
std::optional<Step> ParseStep(const nlohmann::json& st, const std::string& where, std::string& error) {
  // The order matters: indexing a const object by a key it lacks is undefined, so contains must
  // come before st["do"].
  if (!st.is_object() || !st.contains("do") || !st["do"].is_string()) {
    error = where + ": a step needs a \"do\" text";
    return std::nullopt;
  }
  Step step;
  step.action = st["do"].get<std::string>();
  const auto& actions = Actions();
  auto rule =
      std::find_if(actions.begin(), actions.end(), [&](const ActionRule& r) { return step.action == r.action; });
  if (rule == actions.end()) {
    std::vector<std::string> names;
    for (const auto& r : actions) names.emplace_back(r.action);
    error = Pointer(where, "do") + ": unknown action '" + step.action + "' (the actions are " + Join(names) + ")";
    return std::nullopt;
  }
  // The library hands out keys in sorted order, not in file order, so of several bad fields the
  // alphabetically first is reported.
  for (const auto& [key, value] : st.items()) {
    if (key == "do") continue;
    if (key == "at") {
      if (!InRange(value, 0, kMaxSeconds)) {
        error = Pointer(where, key) + ": must be a number of seconds from 0 to " + Bound(kMaxSeconds);
        return std::nullopt;
      }
      step.at = value.get<double>();
      continue;
    }
    auto field = std::find_if(rule->fields.begin(), rule->fields.end(),
                              [&](const FieldRule& f) { return key == f.name; });
    if (field == rule->fields.end()) {
      std::vector<std::string> names{"at"};
      for (const auto& f : rule->fields) names.emplace_back(f.name);
      error = Pointer(where, key) + ": unknown field of a \"" + step.action + "\" step (it takes " + Join(names) + ")";
      return std::nullopt;
    }
    if (std::string reason = CheckField(*field, value); !reason.empty()) {
      error = Pointer(where, key) + ": " + reason;
      return std::nullopt;
    }
    // Values stay as JSON and no defaults are filled in; an absent optional field stays absent,
    // and the runner chooses its default when the step runs.
    step.args[key] = value;
  }
  // Absent fields show only once the given ones are read. For {"do": "drag", "path": "A"} the loop
  // above passes, "path" is found here, and "from" is the first one missing, so the error ends
  // with: a "drag" step needs "from".
  for (const auto& f : rule->fields) {
    if (f.required && !step.args.contains(f.name)) {
      error = where + ": a \"" + step.action + "\" step needs \"" + f.name + "\"";
      return std::nullopt;
    }
  }
  return step;
}

}  // namespace

std::optional<Scenario> ParseScenario(const std::string& text, std::string& error) {
  nlohmann::json doc;
  // Sections are copied and printed by recursion: a document nested without bound would end the run.
  if (!engine::JsonDepthWithin(text)) {
    error = "the scenario is not valid JSON: " + engine::JsonTooDeepMessage();
    return std::nullopt;
  }
  try {
    doc = nlohmann::json::parse(text);
  } catch (const std::exception& e) {
    error = std::string("the scenario is not valid JSON: ") + e.what();
    return std::nullopt;
  }
  if (!doc.is_object()) {
    error = "the scenario must be a JSON object";
    return std::nullopt;
  }
  Scenario s;
  // An empty object is a valid scenario: seconds stays unset, so the session falls back to its
  // default length, and there are no steps.
  for (auto& [key, value] : doc.items()) {
    if (key == "seconds") {
      // InRange lets 0 through, so the second test refuses it; a session needs some length, while
      // a step's "seconds" may be 0.
      if (!InRange(value, 0, kMaxSeconds) || !(value.get<double>() > 0)) {
        error = "/seconds: must be a number of seconds above 0, at most " + Bound(kMaxSeconds);
        return std::nullopt;
      }
      s.seconds = value.get<double>();
    } else if (key == "steps") {
      if (!value.is_array()) {
        error = "/steps: must be an array of steps";
        return std::nullopt;
      }
      for (std::size_t i = 0; i < value.size(); ++i) {
        auto step = ParseStep(value[i], "/steps/" + std::to_string(i), error);
        if (!step) return std::nullopt;
        s.steps.push_back(std::move(*step));
      }
    } else if (std::find(kSections.begin(), kSections.end(), key) != kSections.end()) {
      // The content is taken as it stands. RunSession hands it to the simulations' Configure calls
      // and answers kExitBadInput if one of them throws.
      s.sections[key] = value;
    } else {
      error = Pointer("", key) + ": unknown section (the sections are seconds, steps, " + Join(kSections) + ")";
      return std::nullopt;
    }
  }
  return s;
}

std::optional<Scenario> LoadScenario(const std::string& path, std::string& error) {
  std::error_code ec;
  // The error_code overload does not throw: for a path that does not exist it answers false, and
  // the failed open below reports it.
  if (std::filesystem::is_directory(path, ec)) {
    error = "the scenario '" + path + "' is a directory, not a scenario file";
    return std::nullopt;
  }
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    error = "cannot read the scenario file '" + path + "'";
    return std::nullopt;
  }
  std::stringstream buffer;
  buffer << in.rdbuf();
  if (in.bad()) {
    error = "cannot read the scenario file '" + path + "'";
    return std::nullopt;
  }
  auto scenario = ParseScenario(buffer.str(), error);
  // Puts the file in front of the pointer, as in "a.json: /steps/2/path: must be a text"; the
  // errors above already name the path themselves.
  if (!scenario) error = path + ": " + error;
  return scenario;
}

}  // namespace app
