#pragma once
// Strict reading of scenario sections into script structs: wrong types and unknown keys are errors.

#include <functional>
#include <optional>
#include <set>
#include <stdexcept>
#include <string>
#include <string_view>

#include <nlohmann/json_fwd.hpp>

namespace platform {

// A scenario section that cannot be read; the message names the offending key path.
class ScriptError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// Reads the keys of one JSON object; each Read leaves the target alone when the key is absent.
class ScriptReader {
 public:
  ScriptReader(const nlohmann::json& object, std::string path);

  bool Has(std::string_view key) const;
  // The value under key (marked as read), or null when absent.
  const nlohmann::json* Find(std::string_view key);

  void Read(std::string_view key, double& out);
  void Read(std::string_view key, float& out);
  void Read(std::string_view key, int& out);
  void Read(std::string_view key, bool& out);
  void Read(std::string_view key, std::string& out);
  // A non-negative, finite number of seconds.
  void ReadSeconds(std::string_view key, double& out);

  std::string PathOf(std::string_view key) const;
  [[noreturn]] void Fail(std::string_view key, std::string_view problem) const;
  // Raises for any key that no Read or Find asked for.
  void Finish() const;

 private:
  const nlohmann::json& object_;
  std::string path_;
  std::set<std::string, std::less<>> seen_;
};

// A number of seconds, or null for none; the target is left alone when the key is absent.
void ReadOptionalSeconds(ScriptReader& reader, std::string_view key, std::optional<double>& out);

// A scripted latency as the simulations keep it: negative or NaN seconds count as none.
inline void ClampSeconds(double& seconds) {
  if (!(seconds >= 0)) seconds = 0;
}

}  // namespace platform
