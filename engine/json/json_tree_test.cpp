/*
 * Checks that malformed text comes back as an error message with a null tree, and that lookups
 * fall back to the caller's default or an empty container when the tree has no fitting value.
 */
#include "engine/json/json_tree.h"

#include <gtest/gtest.h>

namespace engine {
namespace {

TEST(JsonTree, ParseReportsErrorsInsteadOfThrowing) {
  for (const char* bad : {"", "{", "{\"a\":}", "[1,,2]", "nul", "{\"a\":1} x"}) {
    JsonParseResult result;
    ASSERT_NO_THROW(result = ParseJsonTree(bad)) << bad;
    EXPECT_FALSE(result.ok()) << bad;
    EXPECT_FALSE(result.error.empty()) << bad;
    EXPECT_TRUE(result.tree.is_null()) << bad;
  }
  const auto good = ParseJsonTree(R"({"b":1,"a":[true]})");
  ASSERT_TRUE(good) << good.error;
  // An object type that sorts its keys would start with "a" here.
  EXPECT_EQ(good.tree.begin().key(), "b");  // document order kept
  EXPECT_TRUE(ParseJsonTree("[1,2]").ok());
}

TEST(JsonTree, LookupsWithDefaults) {
  // i is 2^53 + 1, the first whole number a double cannot hold, and u is 2^64 - 1, too big for a
  // signed 64-bit result.
  const JsonTree doc = ParseJsonTree(R"({"s":"text","i":9007199254740993,"u":18446744073709551615,
      "f":2.5,"b":true,"a":[1,2],"o":{"k":1},"n":null})").tree;

  EXPECT_EQ(JsonGetString(doc, "s"), "text");
  EXPECT_EQ(JsonGetString(doc, "i", "def"), "def");
  EXPECT_EQ(JsonGetString(doc, "missing", "def"), "def");

  EXPECT_EQ(JsonGetInt(doc, "i"), 9007199254740993LL);
  EXPECT_EQ(JsonGetInt(doc, "f"), 2);
  EXPECT_EQ(JsonGetInt(doc, "u", -1), -1);  // does not fit
  EXPECT_EQ(JsonGetInt(doc, "s", -1), -1);
  EXPECT_EQ(JsonGetInt(doc, "n", -1), -1);

  EXPECT_EQ(JsonGetFloat(doc, "f"), 2.5);
  // The conversion to double rounds 2^53 + 1 to its even neighbour 2^53.
  EXPECT_EQ(JsonGetFloat(doc, "i"), 9007199254740992.0);
  EXPECT_EQ(JsonGetFloat(doc, "b", 1.5), 1.5);

  EXPECT_TRUE(JsonGetBool(doc, "b"));
  EXPECT_TRUE(JsonGetBool(doc, "i", true));
  EXPECT_FALSE(JsonGetBool(doc, "missing"));

  EXPECT_EQ(JsonGetArray(doc, "a").size(), 2u);
  EXPECT_TRUE(JsonGetArray(doc, "o").is_array());
  EXPECT_TRUE(JsonGetArray(doc, "o").empty());
  EXPECT_EQ(JsonGetInt(JsonGetObject(doc, "o"), "k"), 1);
  EXPECT_TRUE(JsonGetObject(doc, "a").is_object());
  EXPECT_TRUE(JsonGetObject(doc, "missing").empty());
}

TEST(JsonTree, LookupsOnSomethingOtherThanAnObjectGiveDefaults) {
  const JsonTree array = JsonTree::parse("[1,2]");
  const JsonTree null;
  EXPECT_EQ(JsonGetString(array, "0", "d"), "d");
  EXPECT_EQ(JsonGetInt(null, "x", 3), 3);
  EXPECT_TRUE(JsonGetArray(null, "x").empty());
  // Both inner lookups miss and yield an empty object rather than null, so a chain needs no checks
  // between its steps and ends in the default 4.
  EXPECT_EQ(JsonGetInt(JsonGetObject(JsonGetObject(null, "a"), "b"), "c", 4), 4);
}

}  // namespace
}  // namespace engine
