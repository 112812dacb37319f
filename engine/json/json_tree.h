#pragma once
// A JSON document tree for code that reads documents by hand, with lookups that never throw.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

namespace engine {

// Objects keep their keys in the order they were read or inserted.
using JsonTree = nlohmann::ordered_json;

// The outcome of parsing text into a tree: either a tree or the parser's message.
struct JsonParseResult {
  JsonTree tree;
  std::string error;

  bool ok() const { return error.empty(); }
  explicit operator bool() const { return ok(); }
};

// The deepest nesting of arrays and objects a document may have. Deeper text is malformed: trees are
// copied, printed and read by recursion, and outside text must not decide how deep that goes.
inline constexpr std::size_t kJsonMaxDepth = 256;

// Whether no array or object in the text lies deeper than maxDepth (brackets inside strings do not
// count). Looks only at brackets, so it answers for invalid text too.
bool JsonDepthWithin(std::string_view text, std::size_t maxDepth = kJsonMaxDepth);

// The parsers' message for text that nests deeper than kJsonMaxDepth.
std::string JsonTooDeepMessage();

// Parses text; never throws for bad input (the message says where it went wrong). Text nested
// deeper than kJsonMaxDepth does not parse.
JsonParseResult ParseJsonTree(std::string_view text);

// Lookups by key on an object. Each returns the default when the tree is not an object, the key is
// missing or the value has another type; numbers convert between integer and floating point.
std::string JsonGetString(const JsonTree& object, std::string_view key, std::string_view def = {});
std::int64_t JsonGetInt(const JsonTree& object, std::string_view key, std::int64_t def = 0);
double JsonGetFloat(const JsonTree& object, std::string_view key, double def = 0.0);
bool JsonGetBool(const JsonTree& object, std::string_view key, bool def = false);
// An empty array or object (never null) when the value is missing or of another type.
const JsonTree& JsonGetArray(const JsonTree& object, std::string_view key);
const JsonTree& JsonGetObject(const JsonTree& object, std::string_view key);

}  // namespace engine
