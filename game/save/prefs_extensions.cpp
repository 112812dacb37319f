/*
 * Keeps text arrays and colours as JSON text under one preference key each. The array reader
 * checks the parse result and the kind of value, while the colour reader relies on catching the
 * JSON exception.
 */
#include "game/save/prefs_extensions.h"

#include "engine/json/json_tree.h"
#include "engine/json/json_utility.h"
#include "engine/prefs/player_prefs.h"
#include "game/save/color_json.h"

namespace game {
std::vector<std::string> PlayerPrefsX::GetStringArray(std::string_view key) {
  std::vector<std::string> values;
  const engine::JsonParseResult parsed = engine::ParseJsonTree(engine::PlayerPrefs::GetString(key));
  if (!parsed.ok() || !parsed.tree.is_array()) return values;
  // An item that is no text becomes an empty string and is not skipped, so later items keep their
  // index: ["a",5,"b"] reads as "a", "", "b".
  for (const auto& item : parsed.tree) values.push_back(item.is_string() ? item.get<std::string>() : std::string());
  return values;
}

void PlayerPrefsX::SetStringArray(std::string_view key, const std::vector<std::string>& values) {
  engine::JsonTree array = engine::JsonTree::array();
  for (const std::string& value : values) array.push_back(value);
  // Invalid UTF-8 is written as the replacement character; the strict handler would throw here.
  engine::PlayerPrefs::SetString(key, array.dump(-1, ' ', false, engine::JsonTree::error_handler_t::replace));
}

engine::Color PlayerPrefsX::GetColor(std::string_view key) {
  engine::Color color = engine::Color::black();
  const std::string text = engine::PlayerPrefs::GetString(key);
  if (text.empty()) return color;
  try {
    engine::JsonUtility::FromJsonOverwrite(text, color);
  } catch (const engine::JsonException&) {
    // Returns a new black and not color, which may already hold some of the fields read before the
    // exception.
    return engine::Color::black();
  }
  return color;
}

void PlayerPrefsX::SetColor(std::string_view key, engine::Color value) {
  engine::PlayerPrefs::SetString(key, engine::JsonUtility::ToJson(value));
}

}  // namespace game
