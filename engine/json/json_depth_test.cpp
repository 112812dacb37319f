// Documents nested far deeper than any real one: every parser refuses them as malformed, without
// running out of stack.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "engine/json/json_tree.h"
#include "engine/json/json_utility.h"

namespace engine {
namespace {

// Has no field for "ads_config" or "a", so documents using those keys also check that unknown keys
// do no harm.
struct Probe {
  std::string s;
  std::vector<int> list;
  TARN_JSON_FIELDS(s, list)
};

std::string Repeat(std::string_view piece, std::size_t n) {
  std::string out;
  out.reserve(piece.size() * n);
  for (std::size_t i = 0; i < n; ++i) out += piece;
  return out;
}

// `levels` arrays, one inside the other, as the value of "ads_config".
std::string ArraysUnderAKey(std::size_t levels) {
  // The enclosing object counts as a level too, so the text nests levels + 1 deep. That is why
  // kJsonMaxDepth - 1 arrays are exactly at the limit and kJsonMaxDepth arrays are one past it.
  return "{\"ads_config\": " + Repeat("[", levels) + Repeat("]", levels) + "}";
}

constexpr std::size_t kHostile = 100000;

struct DepthCase {
  const char* name;
  // A function, so the long text is built when its test runs and not when the cases are
  // registered.
  std::function<std::string()> text;
  bool parses;
};

class JsonDepthTest : public testing::TestWithParam<DepthCase> {};

// Puts one text through the tree parser, the record reader and ParseObject, which must all accept
// it or all refuse it.
TEST_P(JsonDepthTest, EveryParserAgreesAndNoneRecurses) {
  const std::string text = GetParam().text();
  const bool parses = GetParam().parses;

  const JsonParseResult tree = ParseJsonTree(text);
  EXPECT_EQ(tree.ok(), parses) << tree.error;

  // Starts with values that are not defaults, so that a partial overwrite by a refused document
  // would show.
  Probe probe{"kept", {7}};
  if (parses) {
    EXPECT_NO_THROW(JsonUtility::FromJsonOverwrite(text, probe));
    EXPECT_NO_THROW(json_detail::ParseObject(text));
  } else {
    EXPECT_FALSE(JsonDepthWithin(text));
    // Comparing the message proves that depth was the reason. NeverClosed is malformed anyway, and
    // a plain syntax error would not pass here.
    EXPECT_EQ(tree.error, JsonTooDeepMessage());
    try {
      JsonUtility::FromJsonOverwrite(text, probe);
      ADD_FAILURE() << "the record reader took it";
    } catch (const JsonException& e) {
      EXPECT_EQ(std::string(e.what()), JsonTooDeepMessage());
    }
    EXPECT_EQ(probe.s, "kept") << "a refused document changes nothing";
    EXPECT_THROW(json_detail::ParseObject(text), JsonException);
  }
}

// The last two cases hold brackets inside a string, which must not count as nesting. In the
// escaped one the string begins with an escaped quote, an escaped backslash and another escaped
// quote; a scan that paired these wrongly would leave the string early and count the brackets. The
// case names become test names, so they use letters only.
INSTANTIATE_TEST_SUITE_P(
    Documents, JsonDepthTest,
    testing::Values(
        DepthCase{"ArraysUnderAKey", [] { return ArraysUnderAKey(kHostile); }, false},
        DepthCase{"ObjectsUnderAKey",
                  [] { return Repeat("{\"a\":", kHostile) + "1" + Repeat("}", kHostile); }, false},
        DepthCase{"ArraysAtTheTop", [] { return Repeat("[", kHostile) + Repeat("]", kHostile); }, false},
        DepthCase{"NeverClosed", [] { return "{\"list\": " + Repeat("[", kHostile); }, false},
        DepthCase{"OneLevelPastTheLimit", [] { return ArraysUnderAKey(kJsonMaxDepth); }, false},
        DepthCase{"AtTheLimit", [] { return ArraysUnderAKey(kJsonMaxDepth - 1); }, true},
        DepthCase{"BracketsInsideAString",
                  [] { return "{\"s\": \"" + Repeat("[{", kHostile) + "\", \"list\": [1]}"; }, true},
        DepthCase{"EscapedQuotesKeepTheStringOpen",
                  [] { return "{\"s\": \"\\\"\\\\\\\"" + Repeat("[", kHostile) + "\"}"; }, true}),
    [](const testing::TestParamInfo<DepthCase>& info) { return std::string(info.param.name); });

TEST(JsonDepth, TextInsideStringsIsReadWhole) {
  const std::string text = "{\"s\": \"" + Repeat("[", kHostile) + "\"}";
  // All 100000 brackets must arrive as characters of the string.
  EXPECT_EQ(JsonUtility::FromJson<Probe>(text).s.size(), kHostile);
}

}  // namespace
}  // namespace engine
