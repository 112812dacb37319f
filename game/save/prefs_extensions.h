#pragma once
// Text arrays and colours in the preference store, as the older key layout kept them.

#include <string>
#include <string_view>
#include <vector>

#include "engine/core/math.h"

namespace game {

// A text array is stored as a JSON array of texts, a colour as a JSON object {"r","g","b","a"}.
// A missing or unreadable value reads as the default: an empty array, or opaque black.
class PlayerPrefsX {
 public:
  static std::vector<std::string> GetStringArray(std::string_view key);
  static void SetStringArray(std::string_view key, const std::vector<std::string>& values);
  static engine::Color GetColor(std::string_view key);
  static void SetColor(std::string_view key, engine::Color value);
};

}  // namespace game
