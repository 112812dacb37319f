#pragma once
// The framework's JSON toolbox: records from and to JSON text with the engine's serializer, a pretty
// printer for reading documents, JSON files under the app's data folder, and top-level arrays.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/json/json_utility.h"

namespace tarn {

class JsonTool {
 public:
  // One nesting level of FormatJson.
  static constexpr std::string_view INDENT_STRING = "    ";

  // A record of type T read from the text: field names as keys, absent keys keep the defaults, unknown
  // keys are ignored. Nothing for an empty text; text that is not a JSON object raises
  // engine::JsonException.
  template <engine::json_detail::JsonRecord T>
  static std::optional<T> DeserializeObject(std::string_view st) {
    if (st.empty()) return std::nullopt;
    return engine::JsonUtility::FromJson<T>(st);
  }

  // The serializer's compact text of the record, re-indented by FormatJson.
  template <engine::json_detail::JsonRecord T>
  static std::string SerializeObject(const T& obj) {
    return FormatJson(engine::JsonUtility::ToJson(obj));
  }

  // Re-indents a JSON text: a line break after each opening bracket and comma outside strings, closing
  // brackets on their own lines, four spaces per level, one space after a colon outside strings. Every
  // other character is copied, whitespace included. Never fails, even on unbalanced text.
  static std::string FormatJson(std::string_view str);

  // Writes the text to the data folder's file `path` + ".json" (path may start with its separator).
  // Paths that climb out of the data folder raise tarn::UnsafePathError; write failures raise too.
  static void CreateJsonFile(std::string_view path, std::string_view jsonString);
  // The same file, created or cut to zero length, written as UTF-8 text.
  static void SaveJson(std::string_view path, std::string_view jsonString);
};

// Top-level JSON arrays through a wrapper record {"Items": [...]}, as the engine's serializer only
// reads and writes objects.
class JsonArrays {
 public:
  template <class T>
  struct Wrapper {
    std::vector<T> Items;
    TARN_JSON_FIELDS(Items)
  };

  // The Items of the wrapper read from the text; raises engine::JsonException for text that is not an
  // object.
  template <class T>
  static std::vector<T> FromJson(std::string_view json) {
    return engine::JsonUtility::FromJson<Wrapper<T>>(json).Items;
  }

  // The wrapper holding the array, compact or in the serializer's own indented form.
  template <class T>
  static std::string ToJson(const std::vector<T>& array, bool prettyPrint = false) {
    Wrapper<T> wrapper;
    wrapper.Items = array;
    return engine::JsonUtility::ToJson(wrapper, prettyPrint);
  }
};

}  // namespace tarn
