/*
 * Checks Format and ToText against literal expected strings, covering item syntax, padding,
 * argument types and errors. Two small structs exercise the two kinds of ToString() member that
 * AppendText tells apart. The cases share no state, so they can run in any order.
 */
#include "engine/text/format.h"

#include <gtest/gtest.h>

#include <string>

#include "engine/text/date_time.h"
#include "engine/text/time_span.h"

namespace engine::text {
namespace {

// A game type with a plain text form.
struct Score {
  int points;
  std::string ToString() const { return "Score(" + std::to_string(points) + ")"; }
};

// A game type that takes the item's format, like IFormattable.
struct Price {
  double amount;
  // The text:: qualifier is needed because the member's own name hides the free ToString for
  // numbers.
  std::string ToString(std::string_view format) const { return "$" + text::ToString(amount, format.empty() ? "0.00" : format); }
};

TEST(CompositeFormat, ItemsIndexesAlignmentAndEscapes) {
  EXPECT_EQ(Format("{0}", 5), "5");
  EXPECT_EQ(Format("{0:0.##}", 3.14159), "3.14");
  EXPECT_EQ(Format("{1}-{0}-{1}", "a", "b"), "b-a-b");
  EXPECT_EQ(Format("[{0,5}]", 42), "[   42]");
  EXPECT_EQ(Format("[{0,-5}]", 42), "[42   ]");
  EXPECT_EQ(Format("[{0,2}]", 12345), "[12345]");
  EXPECT_EQ(Format("[{0,6:F2}]", 3.14159), "[  3.14]");
  // Spaces may follow the index, the comma and the width; a space before the index is an error, as
  // "{ 0}" shows below.
  EXPECT_EQ(Format("[{0, -4 :0}|{1 }]", 7, 8), "[7   |8]");
  EXPECT_EQ(Format("{{{0}}}", 1), "{1}");
  EXPECT_EQ(Format("a{{b}}c"), "a{b}c");
  EXPECT_EQ(Format("{0:#,##0} coins", 1234567), "1,234,567 coins");
  EXPECT_EQ(Format("{0}%", 0.5f), "0.5%");
}

TEST(CompositeFormat, AlignmentCountsUtf16CodeUnits) {
  // The word takes 6 bytes in UTF-8 but 4 UTF-16 units, so width 6 leaves 2 spaces; counting bytes
  // would add none.
  EXPECT_EQ(Format("[{0,6}]", "Việt"), "[  Việt]");
  EXPECT_EQ(Format("[{0,-4}]", "\xF0\x9F\x98\x80"), "[\xF0\x9F\x98\x80  ]");  // an emoji is two units
}

TEST(CompositeFormat, ArgumentsOfMixedTypes) {
  const std::string s = "str";
  const std::string_view view = "view";
  const char* null = nullptr;
  EXPECT_EQ(Format("{0} {1} {2} {3} {4} {5}", true, 'x', 1.5f, s, view, 2.25), "True x 1.5 str view 2.25");
  EXPECT_EQ(Format("[{0}]", null), "[]");
  EXPECT_EQ(Format("{0}{1}", u"\u00FC", U'\U0001F600'), "\xC3\xBC\xF0\x9F\x98\x80");
  EXPECT_EQ(Format("{0:0.0}", std::int64_t{-3}), "-3.0");
  EXPECT_EQ(Format("{0:F2}", Score{3}), "Score(3)");  // no format hook: the format is ignored
  EXPECT_EQ(Format("{0} {0:0.0}", Price{2.5}), "$2.50 $2.5");
  // Only the first colon starts the item's format; the escaped one stays in the text handed to the
  // TimeSpan.
  EXPECT_EQ(Format("{0:mm\\:ss}", TimeSpan::FromSeconds(75)), "01:15");
  EXPECT_EQ(Format("{0:yyyy-MM-dd}", DateTime(2026, 12, 26)), "2026-12-26");
  EXPECT_EQ(ToText(Score{4}), "Score(4)");
}

TEST(CompositeFormat, MalformedFormatsAndMissingArgumentsThrow) {
  const char* malformed[] = {"{", "}", "{0", "{a}", "{ 0}", "{0,}", "{-1}", "x}y", "{0:{}", "{0:abc", "{0,a}", "{0 1}",
                             "{1000000}"};
  for (const char* format : malformed) {
    EXPECT_THROW(Format(format, 1), FormatError) << format;
  }
  EXPECT_THROW(Format("{1}", 1), FormatError);
  EXPECT_THROW(Format("{0}"), FormatError);
  // EXPECT_THROW sees only the type, and both kinds of failure throw FormatError, so the message
  // is read to tell a missing argument from bad syntax.
  try {
    Format("{2}", 1);
    FAIL() << "no error";
  } catch (const std::exception& error) {
    EXPECT_NE(std::string(error.what()).find("Index"), std::string::npos);
  }
}

}  // namespace
}  // namespace engine::text
