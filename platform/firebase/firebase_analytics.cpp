/*
 * Converts a parameter value to JSON by its held type, so the double 1.0 stays a real number.
 */
#include "platform/firebase/firebase_analytics.h"

#include <nlohmann/json.hpp>

namespace platform {

nlohmann::json ToJson(const ParameterValue& value) {
  return std::visit([](const auto& v) { return nlohmann::json(v); }, value);
}

}  // namespace platform
