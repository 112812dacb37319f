/*
 * Exercises JsonUtility in both directions on small records: exact text for writing, value or bit
 * equality for round trips, and kept fields for input that is missing, mistyped or out of range.
 * FromJson starts from a default-constructed record, so the initializers below are what an unread
 * field shows afterwards, and changing one changes what the read tests expect. The last test gives
 * the same texts to the text reader and the tree reader and demands equal results.
 */
#include "engine/json/json_utility.h"

#include <gtest/gtest.h>

#include <bit>
#include <cstring>
#include <random>

namespace engine {
namespace {

// The values leave a gap and no TARN_JSON_ENUM_RANGE is declared, so a number between them, such
// as 2, is stored as it is.
enum class Kind { A = 0, B = 1, C = 7 };

struct Nested {
  int level = 3;
  std::string label = "n";
  TARN_JSON_FIELDS(level, label)
};

struct UserSetting {
  int GrapgicType = 2;
  float musicVolume = 1.f;
  std::vector<int> list;
  Nested nested;
  Kind kind = Kind::A;
  TARN_JSON_FIELDS(GrapgicType, musicVolume, list, nested, kind)
};

// Initializers such as -5, 0.5 and "t" let a field that was left alone be told from one that was
// reset to zero or emptied.
struct Everything {
  bool flag = false;
  std::int32_t i32 = -5;
  std::uint32_t u32 = 5;
  std::int64_t i64 = 0;
  std::uint64_t u64 = 0;
  float f = 0.5f;
  double d = 0.25;
  std::string text = "t";
  Kind kind = Kind::B;
  Nested nested;
  std::vector<Nested> records;
  std::vector<std::string> names;
  std::vector<bool> bits;
  std::vector<std::vector<int>> grid;
  std::array<int, 3> triple{1, 2, 3};
  TARN_JSON_FIELDS(flag, i32, u32, i64, u64, f, d, text, kind, nested, records, names, bits, grid, triple)
  bool operator==(const Everything&) const = default;
};

bool operator==(const Nested& a, const Nested& b) { return a.level == b.level && a.label == b.label; }

}  // namespace

// A type the serializer cannot change, declared from outside.
struct Point3 {
  float x = 0, y = 0, z = 0;
};
TARN_JSON_FIELDS_EXTERNAL(Point3, x, y, z)

namespace {

struct OneFloat {
  float v = 0;
  TARN_JSON_FIELDS(v)
};

struct WithPoint {
  Point3 at;
  std::vector<Point3> path;
  TARN_JSON_FIELDS(at, path)
};

TEST(JsonUtilityWrite, CompactKeysInDeclarationOrder) {
  UserSetting s;
  s.list = {4, 5};
  s.kind = Kind::C;
  EXPECT_EQ(JsonUtility::ToJson(s),
            R"({"GrapgicType":2,"musicVolume":1.0,"list":[4,5],"nested":{"level":3,"label":"n"},"kind":7})");
}

TEST(JsonUtilityWrite, PrettyPrintIndentsByFourSpaces) {
  UserSetting s;
  s.list = {1};
  EXPECT_EQ(JsonUtility::ToJson(s, true),
            "{\n"
            "    \"GrapgicType\": 2,\n"
            "    \"musicVolume\": 1.0,\n"
            "    \"list\": [\n"
            "        1\n"
            "    ],\n"
            "    \"nested\": {\n"
            "        \"level\": 3,\n"
            "        \"label\": \"n\"\n"
            "    },\n"
            "    \"kind\": 0\n"
            "}");
}

TEST(JsonUtilityWrite, FloatsAsShortestText) {
  struct Case {
    float value;
    const char* text;
  };
  // Widening 1.f / 3.f directly would print the digits of the double, 0.3333333432674408. Whole
  // values keep their ".0", so they stay floating-point numbers in the text.
  const Case cases[] = {{0.1f, "0.1"},   {60.f, "60.0"},          {1.f / 3.f, "0.33333334"},
                        {-2.5f, "-2.5"}, {16777216.f, "16777216.0"}, {0.f, "0.0"}};
  for (const auto& c : cases) {
    EXPECT_EQ(JsonUtility::ToJson(OneFloat{c.value}), std::string(R"({"v":)") + c.text + "}") << c.text;
  }
}

// A record never stores a null in place of a number: it would read back as the field's default.
TEST(JsonUtilityWrite, NumbersThatAreNotFiniteBecomeTheNearestFiniteOnes) {
  struct Case {
    double value;
    float f;  // read back
    double d;
  };
  const double inf = std::numeric_limits<double>::infinity();
  const Case cases[] = {{inf, FLT_MAX, DBL_MAX}, {-inf, -FLT_MAX, -DBL_MAX}, {std::nan(""), 0.f, 0.0}};
  for (const Case& c : cases) {
    Everything e;
    e.f = static_cast<float>(c.value);
    e.d = c.value;
    const std::string text = JsonUtility::ToJson(e);
    EXPECT_EQ(text.find("null"), std::string::npos) << text;
    const Everything back = JsonUtility::FromJson<Everything>(text);  // a null would leave 0.5 and 0.25
    EXPECT_EQ(back.f, c.f) << text;
    EXPECT_EQ(back.d, c.d) << text;
  }
}

TEST(JsonUtilityRoundTrip, EveryFloatBitPatternSurvives) {
  using One = OneFloat;
  std::mt19937 random(12345);
  for (int i = 0; i < 5000; ++i) {
    float value = std::bit_cast<float>(static_cast<std::uint32_t>(random()));
    // Infinities and NaN are replaced on writing and cannot come back bit for bit.
    if (!std::isfinite(value)) continue;
    const One back = JsonUtility::FromJson<One>(JsonUtility::ToJson(One{value}));
    // Comparing bits also tells -0.0 from 0.0, which are equal as floats.
    ASSERT_EQ(std::bit_cast<std::uint32_t>(back.v), std::bit_cast<std::uint32_t>(value)) << value;
  }
  // FLT_MAX is written as 3.4028235e+38, slightly above its real value of about 3.40282347e+38, so
  // it returns only because DoubleToFloat accepts values that round to it. FLT_TRUE_MIN is written
  // as 1e-45 and must round up to about 1.4e-45 rather than down to zero.
  const float extremes[] = {FLT_MAX, -FLT_MAX, FLT_MIN, FLT_TRUE_MIN};
  for (float value : extremes) {
    EXPECT_EQ(JsonUtility::FromJson<One>(JsonUtility::ToJson(One{value})).v, value);
  }
}

TEST(JsonUtilityRoundTrip, SixtyFourBitIntegersStayExact) {
  Everything e;
  // 2^53 + 1 would turn into 9007199254740992 if any step went through a double.
  e.i64 = 9007199254740993LL;
  e.u64 = std::numeric_limits<std::uint64_t>::max();
  const std::string text = JsonUtility::ToJson(e);
  EXPECT_NE(text.find(R"("i64":9007199254740993)"), std::string::npos) << text;
  EXPECT_NE(text.find(R"("u64":18446744073709551615)"), std::string::npos) << text;
  const auto back = JsonUtility::FromJson<Everything>(text);
  EXPECT_EQ(back.i64, 9007199254740993LL);
  EXPECT_EQ(back.u64, std::numeric_limits<std::uint64_t>::max());
  // The lowest int64 has a magnitude one above the highest, so reading the digits as a positive
  // int64 and then negating would overflow.
  EXPECT_EQ(JsonUtility::FromJson<Everything>(R"({"i64":-9223372036854775808})").i64,
            std::numeric_limits<std::int64_t>::min());
}

TEST(JsonUtilityRoundTrip, NestedRecordsListsAndEnums) {
  Everything e;
  e.flag = true;
  e.i32 = std::numeric_limits<std::int32_t>::min();
  e.u32 = std::numeric_limits<std::uint32_t>::max();
  // Both are written as 0.1 although the float and the double differ; each must come back as the
  // nearest value of its own type.
  e.f = 0.1f;
  e.d = 0.1;
  e.text = "with \"quotes\"\nand a newline";
  e.kind = Kind::C;
  e.nested = {9, "deep"};
  e.records = {{1, "a"}, {2, "b"}};
  e.names = {"x", "", "z"};
  // std::vector<bool> cannot hand out a bool&, so the reader fills a separate bool for each flag
  // and appends it.
  e.bits = {true, false, true};
  e.grid = {{1, 2}, {}, {3}};
  e.triple = {7, 8, 9};
  const std::string text = JsonUtility::ToJson(e);
  EXPECT_EQ(JsonUtility::FromJson<Everything>(text), e) << text;
  EXPECT_NE(text.find(R"("kind":7)"), std::string::npos);
  EXPECT_NE(text.find(R"("bits":[true,false,true])"), std::string::npos);
  EXPECT_EQ(JsonUtility::FromJson<Everything>(JsonUtility::ToJson(e, true)), e);
}

TEST(JsonUtilityRoundTrip, ExternallyDeclaredFields) {
  WithPoint w{{1.f, 2.5f, -3.f}, {{0.1f, 0.f, 0.f}}};
  const std::string text = JsonUtility::ToJson(w);
  EXPECT_EQ(text, R"({"at":{"x":1.0,"y":2.5,"z":-3.0},"path":[{"x":0.1,"y":0.0,"z":0.0}]})");
  const auto back = JsonUtility::FromJson<WithPoint>(text);
  EXPECT_EQ(back.at.y, 2.5f);
  ASSERT_EQ(back.path.size(), 1u);
  EXPECT_EQ(back.path[0].x, 0.1f);
}

TEST(JsonUtilityRead, MissingKeysKeepDefaultsAndUnknownKeysAreIgnored) {
  // Keys match whole, so GrapgicTypeX does not touch GrapgicType, and null is not an object, so
  // nested keeps its values.
  const auto s = JsonUtility::FromJson<UserSetting>(
      R"({"musicVolume":0.5,"unknown":{"deep":[1,2]},"GrapgicTypeX":9,"nested":null})");
  EXPECT_EQ(s.GrapgicType, 2);
  EXPECT_EQ(s.musicVolume, 0.5f);
  EXPECT_TRUE(s.list.empty());
  EXPECT_EQ(s.nested.level, 3);
  EXPECT_EQ(s.nested.label, "n");
  EXPECT_EQ(s.kind, Kind::A);
  EXPECT_EQ(JsonUtility::FromJson<UserSetting>("{}").GrapgicType, 2);
}

TEST(JsonUtilityRead, OverwriteChangesOnlyTheGivenKeys) {
  // Values other than the defaults show that an absent key leaves what the caller had, not what a
  // new record holds.
  UserSetting s;
  s.GrapgicType = 0;
  s.list = {1, 2, 3};
  s.nested = {10, "keep"};
  // A nested record is merged key by key, so label survives, while a list is replaced as a whole:
  // {1, 2, 3} becomes {9}, not {9, 2, 3}.
  JsonUtility::FromJsonOverwrite(R"({"nested":{"level":11},"kind":1,"list":[9]})", s);
  EXPECT_EQ(s.GrapgicType, 0);
  EXPECT_EQ(s.nested.level, 11);
  EXPECT_EQ(s.nested.label, "keep");
  EXPECT_EQ(s.kind, Kind::B);
  EXPECT_EQ(s.list, std::vector<int>{9});
}

TEST(JsonUtilityRead, InvalidTextThrowsAndLeavesTheRecordAlone) {
  // Broken syntax and valid JSON whose root is not an object are refused alike. FromJsonOverwrite
  // finishes parsing before it touches the record, which is why 42 survives.
  const char* cases[] = {"", "   ", "{", R"({"GrapgicType":})", R"({'a':1})", "[1,2]", "5", "null",
                         R"("text")", R"({"a":1} trailing)", R"({"a":1,})"};
  for (const char* text : cases) {
    UserSetting s;
    s.GrapgicType = 42;
    EXPECT_THROW(JsonUtility::FromJsonOverwrite(text, s), JsonException) << text;
    EXPECT_EQ(s.GrapgicType, 42) << text;
    EXPECT_THROW(JsonUtility::FromJson<UserSetting>(text), std::exception) << text;
  }
}

// A value that does not fit keeps its field, a bad list element becomes a default element, and a
// fixed array changes only at the positions given. For i32, 7.9 truncates to 7, while 1e10 is
// refused because it is not below 2^31 = 2147483648.
TEST(JsonUtilityRead, ValuesOfTheWrongTypeAreLenient) {
  struct Case {
    const char* json;
    const char* expectedAfter;  // the record re-serialized
  };
  // Starting values: flag=false i32=-5 u32=5 f=0.5 text="t" kind=1 nested={3,"n"} names=[] triple=[1,2,3]
  const Case cases[] = {
      {R"({"i32":"12"})", R"("i32":-5)"},                 // text for a number keeps the field
      {R"({"i32":true})", R"("i32":-5)"},                 // so does a bool
      {R"({"i32":7.9})", R"("i32":7)"},                   // float to int truncates
      {R"({"i32":-7.9})", R"("i32":-7)"},
      {R"({"i32":1e10})", R"("i32":-5)"},                 // out of range keeps the field
      {R"({"i32":2147483648})", R"("i32":-5)"},
      {R"({"i32":-2147483648})", R"("i32":-2147483648)"},
      {R"({"u32":-1})", R"("u32":5)"},
      {R"({"u32":4294967295})", R"("u32":4294967295)"},
      {R"({"f":3})", R"("f":3.0)"},                       // int to float converts
      {R"({"f":1e300})", R"("f":0.5)"},                   // cannot be a float
      {R"({"f":"1.5"})", R"("f":0.5)"},
      {R"({"flag":1})", R"("flag":false)"},               // numbers are not bools
      {R"({"text":5})", R"("text":"t")"},
      {R"({"text":null})", R"("text":"t")"},
      {R"({"kind":2.0})", R"("kind":2)"},
      {R"({"kind":"C"})", R"("kind":1)"},
      {R"({"nested":[1,2]})", R"("nested":{"level":3,"label":"n"})"},
      {R"({"nested":{"level":"x","label":4}})", R"("nested":{"level":3,"label":"n"})"},
      {R"({"names":{"a":1}})", R"("names":[])"},
      {R"({"names":["a",1,null]})", R"("names":["a","",""])"},  // bad elements become defaults
      {R"({"triple":[5]})", R"("triple":[5,2,3])"},
      {R"({"triple":[5,6,7,8]})", R"("triple":[5,6,7])"},
  };
  for (const auto& c : cases) {
    const auto e = JsonUtility::FromJson<Everything>(c.json);
    const std::string text = JsonUtility::ToJson(e);
    EXPECT_NE(text.find(c.expectedAfter), std::string::npos) << c.json << " -> " << text;
  }
}

TEST(JsonUtilityText, UnicodeIsWrittenAsUtf8) {
  // The literal is split before the e because a hex escape takes in all the hex digits that
  // follow, so \x9Fe would be a single escape.
  Nested n{1, "Gr\xC3\xBC\xC3\x9F" "e \xF0\x9F\x9A\x97 \xE6\xB1\xBD\xE8\xBD\xA6"};
  const std::string text = JsonUtility::ToJson(n);
  EXPECT_EQ(text, "{\"level\":1,\"label\":\"Gr\xC3\xBC\xC3\x9F" "e \xF0\x9F\x9A\x97 \xE6\xB1\xBD\xE8\xBD\xA6\"}");
  EXPECT_EQ(JsonUtility::FromJson<Nested>(text).label, n.label);
  // The raw string leaves the escapes to the JSON reader: the surrogate pair d83d, de97 combines
  // to U+1F697, which takes four bytes in UTF-8.
  EXPECT_EQ(JsonUtility::FromJson<Nested>(R"({"label":"\u00fc\ud83d\ude97"})").label,
            "\xC3\xBC\xF0\x9F\x9A\x97");
}

TEST(JsonUtilityText, InvalidUtf8IsReplacedNotThrown) {
  // FF never occurs in UTF-8, and C3 starts a two-byte sequence that the end of the string cuts
  // off; each yields its own U+FFFD, the bytes EF BF BD.
  Nested n{1, std::string("ok\xFF\xC3", 4)};
  std::string text;
  ASSERT_NO_THROW(text = JsonUtility::ToJson(n));
  EXPECT_EQ(text, "{\"level\":1,\"label\":\"ok\xEF\xBF\xBD\xEF\xBF\xBD\"}");
}

// Pastes digits onto the prefix, so a gives a0 = 0 up to a7 = 7. The last semicolon is part of the
// macro, so uses need none, and the name list below must stay in step with it.
#define TARN_TEST_FIELDS8(p) \
  int p##0 = 0, p##1 = 1, p##2 = 2, p##3 = 3, p##4 = 4, p##5 = 5, p##6 = 6, p##7 = 7;
#define TARN_TEST_NAMES8(p) p##0, p##1, p##2, p##3, p##4, p##5, p##6, p##7

struct SixtyFour {
  TARN_TEST_FIELDS8(a) TARN_TEST_FIELDS8(b) TARN_TEST_FIELDS8(c) TARN_TEST_FIELDS8(d)
  TARN_TEST_FIELDS8(e) TARN_TEST_FIELDS8(f) TARN_TEST_FIELDS8(g) TARN_TEST_FIELDS8(h)
  TARN_JSON_FIELDS(TARN_TEST_NAMES8(a), TARN_TEST_NAMES8(b), TARN_TEST_NAMES8(c), TARN_TEST_NAMES8(d),
                   TARN_TEST_NAMES8(e), TARN_TEST_NAMES8(f), TARN_TEST_NAMES8(g), TARN_TEST_NAMES8(h))
};

TEST(JsonUtilityFields, SixtyFourFieldsInOrder) {
  SixtyFour s;
  s.h7 = 77;
  const std::string text = JsonUtility::ToJson(s);
  const JsonTree tree = JsonTree::parse(text);
  ASSERT_EQ(tree.size(), 64u);
  std::vector<std::string> keys;
  for (const auto& [key, value] : tree.items()) keys.push_back(key);
  EXPECT_EQ(keys.front(), "a0");
  EXPECT_EQ(keys[8], "b0");
  EXPECT_EQ(keys.back(), "h7");
  // h7 comes before a0 in this text, since fields are found by name and not by position.
  EXPECT_EQ(JsonUtility::FromJson<SixtyFour>(R"({"h7":77,"a0":5})").h7, 77);
}

}  // namespace
}  // namespace engine

namespace {

// Records are read from text by the fast parser and from data assets through the tree: both must
// give the same record for the same text.
TEST(JsonUtilityReaders, TextAndTreeReadersAgree) {
  // The second text holds values that truncate, convert or do not fit. The third adds list
  // elements of the wrong type and a zero byte inside a string, which must not end it early for
  // one reader only. The last repeats a key, and both readers must settle on the same value.
  const char* texts[] = {
      R"({"flag":true,"i32":-7,"u32":4000000000,"i64":9007199254740993,"u64":18446744073709551615,)"
      R"("f":0.1,"d":1e300,"text":"Tiếng Việt","kind":2,"nested":{"level":3,"label":"x"},)"
      R"("records":[{"level":1},{"label":"y"}],"names":["a","b"],"bits":[true,false],"grid":[[1,2],[3]]})",
      R"({"i32":5.9,"u32":-1,"i64":1.5e30,"f":1e40,"d":7,"text":5,"flag":1,"kind":"two","nested":[]})",
      R"({"i32":2147483648,"u64":-3,"records":{"level":1},"names":[1,"ok",null],"text":"a\u0000b"})",
      R"({"i32":1,"i32":2,"unknown":{"deep":[1,2,3]}})",
  };
  for (const char* text : texts) {
    engine::Everything fast;
    engine::JsonUtility::FromJsonOverwrite(text, fast);
    engine::Everything tree;
    engine::json_detail::ReadRecord(engine::JsonTree::parse(text), tree);
    EXPECT_EQ(engine::JsonUtility::ToJson(fast), engine::JsonUtility::ToJson(tree)) << text;
  }
}

}  // namespace
