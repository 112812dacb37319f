#include "engine/text/unicode.h"

#include <gtest/gtest.h>

#include <string>

namespace engine::text {
namespace {

// "Tiếng Việt" composed, and decomposed (e + circumflex + acute, e + dot below + circumflex).
const std::string kVietnameseNfc = "Ti\xE1\xBA\xBFng Vi\xE1\xBB\x87t";
const std::string kVietnameseNfd = "Tie\xCC\x82\xCC\x81ng Vie\xCC\xA3\xCC\x82t";
const std::string kGrinning = "\xF0\x9F\x98\x80";  // U+1F600

TEST(Utf16, LengthsAreCSharpLengths) {
  const struct {
    std::string text;
    int length;
  } cases[] = {
      {"", 0}, {"abc", 3}, {kGrinning, 2}, {kGrinning + "a", 3}, {kVietnameseNfc, 10}, {kVietnameseNfd, 14},
      {"\xF0\x9F\x87\xBB\xF0\x9F\x87\xB3", 4},  // a flag: two regional indicators
      {"\xC3\x28", 2},                          // an invalid byte counts as one U+FFFD
  };
  for (const auto& c : cases) EXPECT_EQ(Utf16Length(c.text), c.length) << c.text;
}

TEST(Utf16, ConversionRoundTripsAndReplacesInvalidSequences) {
  EXPECT_EQ(ToUtf16(kGrinning + "a"), u"\U0001F600a");
  EXPECT_EQ(ToUtf8(ToUtf16(kVietnameseNfd)), kVietnameseNfd);
  const struct {
    std::string utf8;
    std::u16string utf16;
  } invalid[] = {
      {"\xC3\x28", u"\uFFFD("},               // a lead byte without its continuation
      {"\xE2\x82", u"\uFFFD"},                // a truncated sequence is one replacement
      {"\xF0\x9F\x98", u"\uFFFD"},
      {"\xED\xA0\x80", u"\uFFFD\uFFFD\uFFFD"},  // an encoded surrogate is not UTF-8
      {"\xC0\xAF", u"\uFFFD\uFFFD"},          // overlong
      {"a\xFF" "b", u"a\uFFFDb"},
      {"\xF4\x90\x80\x80", u"\uFFFD\uFFFD\uFFFD\uFFFD"},  // above U+10FFFF
  };
  for (const auto& c : invalid) EXPECT_EQ(ToUtf16(c.utf8), c.utf16) << c.utf8;
  EXPECT_EQ(ToUtf8(u"\xD800" u"a\xDC00"), "\xEF\xBF\xBD" "a\xEF\xBF\xBD");
}

TEST(Utf16, InvariantCaseMappingIsSimpleAndKeepsTurkishIs) {
  const struct {
    std::string text;
    std::string upper;
    std::string lower;
  } cases[] = {
      {"ti\xE1\xBA\xBFng vi\xE1\xBB\x87t", "TI\xE1\xBA\xBENG VI\xE1\xBB\x86T", "ti\xE1\xBA\xBFng vi\xE1\xBB\x87t"},
      {"Stra\xC3\x9F" "e", "STRA\xC3\x9F" "E", "stra\xC3\x9F" "e"},  // no ß -> SS
      {"\xC4\xB1", "\xC4\xB1", "\xC4\xB1"},                         // dotless i stays
      {"\xC4\xB0", "\xC4\xB0", "\xC4\xB0"},                         // dotted capital I stays
      {"\xC7\x85", "\xC7\x84", "\xC7\x86"},                         // the title-case digraph Dž
      {"\xD0\x96\xD0\xB6", "\xD0\x96\xD0\x96", "\xD0\xB6\xD0\xB6"},  // Cyrillic
      {kGrinning, kGrinning, kGrinning},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(ToUpperInvariant(c.text), c.upper) << c.text;
    EXPECT_EQ(ToLowerInvariant(c.text), c.lower) << c.text;
    EXPECT_EQ(Utf16Length(ToUpperInvariant(c.text)), Utf16Length(c.text));
  }
  EXPECT_EQ(ToUpperInvariant(std::u16string(u"a\xD800z")), u"A\xD800Z");
}

TEST(Utf16, Normalization) {
  EXPECT_EQ(Normalize(kVietnameseNfc, NormalizationForm::FormD), kVietnameseNfd);
  EXPECT_EQ(Normalize(kVietnameseNfd), kVietnameseNfc);
  EXPECT_TRUE(IsNormalized(kVietnameseNfc));
  EXPECT_FALSE(IsNormalized(kVietnameseNfd));
  EXPECT_TRUE(IsNormalized(kVietnameseNfd, NormalizationForm::FormD));
  EXPECT_EQ(Normalize("\xEF\xAC\x81", NormalizationForm::FormKC), "fi");  // the ﬁ ligature
  EXPECT_EQ(Normalize("\xE2\x91\xA0", NormalizationForm::FormKD), "1");   // circled one
  EXPECT_EQ(Normalize("\xEF\xAC\x81", NormalizationForm::FormC), "\xEF\xAC\x81");
}

}  // namespace
}  // namespace engine::text
