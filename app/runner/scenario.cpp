#include "app/runner/scenario.h"

#include <fstream>
#include <set>
#include <sstream>

namespace app {

namespace {
const std::set<std::string> kActions = {"tap", "wait", "pause", "resume", "timeScale", "call", "key", "mark", "quit",
                                         "press", "release", "tilt", "loadScene"};
}

std::optional<Scenario> ParseScenario(const std::string& text, std::string& error) {
  nlohmann::json doc;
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
  for (auto& [key, value] : doc.items()) {
    if (key == "seconds") {
      if (!value.is_number() || !(value.get<double>() > 0)) {
        error = "\"seconds\" must be a positive number";
        return std::nullopt;
      }
      s.seconds = value.get<double>();
    } else if (key == "steps") {
      if (!value.is_array()) {
        error = "\"steps\" must be an array";
        return std::nullopt;
      }
      for (std::size_t i = 0; i < value.size(); ++i) {
        const auto& st = value[i];
        std::string where = "step " + std::to_string(i + 1);
        if (!st.is_object() || !st.contains("do") || !st["do"].is_string()) {
          error = where + " needs a \"do\" text";
          return std::nullopt;
        }
        Step step;
        step.action = st["do"].get<std::string>();
        if (!kActions.count(step.action)) {
          error = where + ": unknown action '" + step.action + "'";
          return std::nullopt;
        }
        if (st.contains("at")) {
          if (!st["at"].is_number() || st["at"].get<double>() < 0) {
            error = where + ": \"at\" must be a number of seconds, 0 or more";
            return std::nullopt;
          }
          step.at = st["at"].get<double>();
        }
        for (auto& [k, v] : st.items())
          if (k != "do" && k != "at") step.args[k] = v;
        auto need = [&](const char* field, bool ok) {
          if (ok) return true;
          error = where + " (" + step.action + ") needs \"" + field + "\"";
          return false;
        };
        if (step.action == "tap" && !need("path", step.args.contains("path") && step.args["path"].is_string()))
          return std::nullopt;
        if (step.action == "wait" &&
            !need("seconds", step.args.contains("seconds") && step.args["seconds"].is_number() &&
                                 step.args["seconds"].get<double>() >= 0))
          return std::nullopt;
        if (step.action == "timeScale" &&
            !need("value", step.args.contains("value") && step.args["value"].is_number() &&
                               step.args["value"].get<double>() >= 0))
          return std::nullopt;
        if (step.action == "call" && !need("op", step.args.contains("op") && step.args["op"].is_string()))
          return std::nullopt;
        if (step.action == "key" && !need("key", step.args.contains("key") && step.args["key"].is_string()))
          return std::nullopt;
        if ((step.action == "press" || step.action == "release") &&
            !need("path", step.args.contains("path") && step.args["path"].is_string()))
          return std::nullopt;
        if (step.action == "loadScene" && !need("name", step.args.contains("name") && step.args["name"].is_string()))
          return std::nullopt;
        if (step.action == "tilt") {
          for (const char* axis : {"x", "y", "z"})
            if (step.args.contains(axis) && !need(axis, step.args[axis].is_number())) return std::nullopt;
        }
        s.steps.push_back(std::move(step));
      }
    } else {
      s.sections[key] = value;
    }
  }
  return s;
}

std::optional<Scenario> LoadScenario(const std::string& path, std::string& error) {
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    error = "cannot read the scenario file '" + path + "'";
    return std::nullopt;
  }
  std::stringstream buffer;
  buffer << in.rdbuf();
  return ParseScenario(buffer.str(), error);
}

}  // namespace app
