#pragma once
// Operations a scenario step can call by name ("FA_Show" with its arguments). The layers register
// theirs when the app is set up.

#include <functional>
#include <string>

#include <nlohmann/json.hpp>

namespace app {

class Operations {
 public:
  using Fn = std::function<nlohmann::json(const nlohmann::json& args)>;
  static void Register(const std::string& name, Fn fn);
  static bool Has(const std::string& name);
  // Runs the operation; throws std::out_of_range for an unknown name.
  static nlohmann::json Call(const std::string& name, const nlohmann::json& args);
  static void Clear();
};

}  // namespace app
