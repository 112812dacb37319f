/*
 * Parses JSON text into a JsonTree and reads typed values out of it with fallbacks. ParseJsonTree
 * checks the nesting depth before the parser sees the text, and reports failures in the result's
 * error instead of throwing. The getters look a key up through Find and fall back when it is
 * missing or its value has the wrong type.
 */
#include "engine/json/json_tree.h"

#include "engine/json/json_utility.h"

namespace engine {
namespace {

// The pointer refers into object and is good only while that tree lives unchanged. Null covers
// both a missing key and a tree that is not an object.
const JsonTree* Find(const JsonTree& object, std::string_view key) {
  if (!object.is_object()) return nullptr;
  auto it = object.find(std::string(key));
  return it == object.end() ? nullptr : &*it;
}

}  // namespace

// One pass with a counter and no recursion, so deep input costs no stack. "[[1]]" passes with
// maxDepth 2 and fails with 1, at the second bracket. It does not match bracket kinds; syntax is
// left to the parser.
bool JsonDepthWithin(std::string_view text, std::size_t maxDepth) {
  std::size_t depth = 0;
  bool inString = false;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (inString) {
      if (c == '\\') {
        ++i;  // the escaped character, a quote included
      } else if (c == '"') {
        inString = false;
      }
    } else if (c == '"') {
      inString = true;
    } else if (c == '[' || c == '{') {
      if (++depth > maxDepth) return false;
    } else if ((c == ']' || c == '}') && depth > 0) {
      // Reached only above 0, because the unsigned counter would wrap to a huge value on a stray
      // closing bracket.
      --depth;
    }
  }
  return true;
}

std::string JsonTooDeepMessage() {
  return "JSON text nests arrays and objects deeper than " + std::to_string(kJsonMaxDepth) + " levels";
}

JsonParseResult ParseJsonTree(std::string_view text) {
  JsonParseResult result;
  if (!JsonDepthWithin(text)) {
    result.error = JsonTooDeepMessage();
    return result;
  }
  try {
    result.tree = JsonTree::parse(text.begin(), text.end());
  } catch (const JsonTree::exception& e) {
    result.tree = JsonTree();
    result.error = e.what();
  } catch (const std::exception& e) {
    result.tree = JsonTree();
    result.error = e.what();
  }
  return result;
}

std::string JsonGetString(const JsonTree& object, std::string_view key, std::string_view def) {
  const JsonTree* value = Find(object, key);
  if (value && value->is_string()) return value->get<std::string>();
  return std::string(def);
}

std::int64_t JsonGetInt(const JsonTree& object, std::string_view key, std::int64_t def) {
  const JsonTree* value = Find(object, key);
  // def is also where the converted number goes, so the return below serves both outcomes.
  if (value) json_detail::NumberToInteger(*value, def);
  return def;
}

double JsonGetFloat(const JsonTree& object, std::string_view key, double def) {
  const JsonTree* value = Find(object, key);
  if (value) json_detail::NumberToDouble(*value, def);
  return def;
}

bool JsonGetBool(const JsonTree& object, std::string_view key, bool def) {
  const JsonTree* value = Find(object, key);
  // Only a real boolean counts; the number 1 gives def.
  if (value && value->is_boolean()) return value->get<bool>();
  return def;
}

// Returns a reference into object, or to one shared empty array, so callers can loop without a
// null check but must keep object alive.
const JsonTree& JsonGetArray(const JsonTree& object, std::string_view key) {
  static const JsonTree kEmpty = JsonTree::array();
  const JsonTree* value = Find(object, key);
  return value && value->is_array() ? *value : kEmpty;
}

// The empty fallback lets lookups be chained: reading a key from a missing section simply gives
// that getter's default.
const JsonTree& JsonGetObject(const JsonTree& object, std::string_view key) {
  static const JsonTree kEmpty = JsonTree::object();
  const JsonTree* value = Find(object, key);
  return value && value->is_object() ? *value : kEmpty;
}

}  // namespace engine
