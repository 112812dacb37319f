#pragma once
// Firebase Analytics as our code calls it: events with parameters, user properties, collection switch.

#include <concepts>
#include <cstdint>
#include <string>
#include <string_view>
#include <type_traits>
#include <variant>
#include <vector>

#include <nlohmann/json_fwd.hpp>

namespace platform {

using ParameterValue = std::variant<std::string, std::int64_t, double>;

// One event parameter: text, whole number or real number.
struct Parameter {
  std::string name;
  ParameterValue value;

  Parameter(std::string n, std::string v) : name(std::move(n)), value(std::move(v)) {}
  Parameter(std::string n, const char* v) : name(std::move(n)), value(std::string(v)) {}
  Parameter(std::string n, std::string_view v) : name(std::move(n)), value(std::string(v)) {}
  template <std::integral I>
    requires(!std::is_same_v<I, bool>)
  Parameter(std::string n, I v) : name(std::move(n)), value(static_cast<std::int64_t>(v)) {}
  Parameter(std::string n, double v) : name(std::move(n)), value(v) {}
  Parameter(std::string n, float v) : name(std::move(n)), value(static_cast<double>(v)) {}
  Parameter(std::string, bool) = delete;  // Firebase has no boolean parameters

  bool operator==(const Parameter&) const = default;
};

// A parameter value as JSON (text, integer or real).
nlohmann::json ToJson(const ParameterValue& value);

// Firebase Analytics as our code sees it. Every overload ends in LogEventWithParameters.
class IFirebaseAnalytics {
 public:
  virtual ~IFirebaseAnalytics() = default;

  void LogEvent(std::string_view name) { LogEventWithParameters(name, {}); }
  void LogEvent(std::string_view name, std::string_view parameterName, std::string_view value) {
    LogEventWithParameters(name, {Parameter(std::string(parameterName), value)});
  }
  void LogEvent(std::string_view name, std::string_view parameterName, const char* value) {
    LogEvent(name, parameterName, std::string_view(value));
  }
  template <std::integral I>
    requires(!std::is_same_v<I, bool>)
  void LogEvent(std::string_view name, std::string_view parameterName, I value) {
    LogEventWithParameters(name, {Parameter(std::string(parameterName), static_cast<std::int64_t>(value))});
  }
  void LogEvent(std::string_view name, std::string_view parameterName, double value) {
    LogEventWithParameters(name, {Parameter(std::string(parameterName), value)});
  }
  void LogEvent(std::string_view name, std::vector<Parameter> parameters) {
    LogEventWithParameters(name, std::move(parameters));
  }

  virtual void LogEventWithParameters(std::string_view name, std::vector<Parameter> parameters) = 0;
  virtual void SetUserProperty(std::string_view name, std::string_view value) = 0;
  virtual void SetAnalyticsCollectionEnabled(bool enabled) = 0;
};

}  // namespace platform
