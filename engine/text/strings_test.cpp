/*
 * Checks trimming, splitting, replacing, joining, comparing, indexing and padding of UTF-8
 * strings. Two shared non-ASCII constants make byte counts, code points and UTF-16 units differ,
 * so a function that counts in the wrong unit gives a wrong answer. Expected errors are checked by
 * exception type.
 */
#include "engine/text/strings.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

namespace engine::text {
namespace {

using Parts = std::vector<std::string>;
// One code point, U+1F600, that takes four UTF-8 bytes and two UTF-16 units.
const std::string kGrinning = "\xF0\x9F\x98\x80";
// Ten UTF-16 units in fourteen bytes; the second word starts at unit 6.
const std::string kViet = "Ti\xE1\xBA\xBFng Vi\xE1\xBB\x87t";  // "Tiếng Việt"

TEST(CSharpStrings, TrimUsesUnicodeWhiteSpace) {
  // The literal is split before "a b" because a hex escape takes in any hex digits that follow,
  // and a is one.
  const std::string padded = " \t\n\xC2\xA0\xE3\x80\x80" "a b\xE2\x80\xA8\xE2\x80\x8A\r";  // NBSP, ideographic space, LS, hair space
  EXPECT_EQ(Trim(padded), "a b");
  EXPECT_EQ(TrimStart(padded), "a b\xE2\x80\xA8\xE2\x80\x8A\r");
  EXPECT_EQ(TrimEnd(padded), " \t\n\xC2\xA0\xE3\x80\x80" "a b");
  EXPECT_EQ(Trim("\xE2\x80\x8B" "a"), "\xE2\x80\x8B" "a");  // zero-width space is not white space
  EXPECT_EQ(Trim("   "), "");
  EXPECT_EQ(Trim("\"quoted\"", "\""), "quoted");
  EXPECT_EQ(TrimEnd("1.500", "0"), "1.5");
  EXPECT_EQ(TrimStart("//a/b/", "/"), "a/b/");
  EXPECT_EQ(Trim(kGrinning + "x" + kGrinning, kGrinning), "x");
  EXPECT_TRUE(IsWhiteSpace(0x85));
  EXPECT_FALSE(IsWhiteSpace(0xFEFF));
}

TEST(CSharpStrings, Split) {
  EXPECT_EQ(Split("a,,b", ','), (Parts{"a", "", "b"}));
  EXPECT_EQ(Split("a,,b,", ',', StringSplitOptions::RemoveEmptyEntries), (Parts{"a", "b"}));
  // Empty text still has one part, an empty one; only RemoveEmptyEntries, in the next check, makes
  // the list empty.
  EXPECT_EQ(Split("", ','), (Parts{""}));
  EXPECT_EQ(Split("", ',', StringSplitOptions::RemoveEmptyEntries), Parts{});
  EXPECT_EQ(Split("a--b--", "--"), (Parts{"a", "b", ""}));
  EXPECT_EQ(Split("abc", ""), (Parts{"abc"}));
  EXPECT_EQ(Split("x" + kGrinning + "y", U'\U0001F600'), (Parts{"x", "y"}));
}

TEST(CSharpStrings, ReplaceAndJoin) {
  EXPECT_EQ(Replace("aaa", "a", "bb"), "bbbbbb");
  EXPECT_EQ(Replace("a.b.c", ".", ""), "abc");
  EXPECT_THROW(Replace("abc", "", "x"), std::invalid_argument);
  EXPECT_EQ(Join(", ", std::vector<int>{1, 2, 3}), "1, 2, 3");
  EXPECT_EQ(Join(";", std::vector<double>{0.1, 2.5}), "0.1;2.5");
  // A braced list cannot deduce the template's Range, so this call uses the initializer_list
  // overload.
  EXPECT_EQ(Join("", {"a", "b"}), "ab");
  EXPECT_EQ(Join(",", std::vector<std::string>{}), "");
}

TEST(CSharpStrings, ComparisonsOrdinalAndIgnoreCase) {
  constexpr auto ignoreCase = StringComparison::OrdinalIgnoreCase;
  EXPECT_TRUE(Contains("Hello", "ell"));
  EXPECT_FALSE(Contains("Hello", "ELL"));
  EXPECT_TRUE(Contains("Hello", "ELL", ignoreCase));
  EXPECT_TRUE(StartsWith(kViet, "TI\xE1\xBA\xBENG", ignoreCase));
  EXPECT_FALSE(StartsWith(kViet, "TI\xE1\xBA\xBENG"));
  EXPECT_TRUE(EndsWith("file.PNG", ".png", ignoreCase));
  EXPECT_TRUE(EqualsOrdinalIgnoreCase("\xC7\x85", "\xC7\x86"));  // Dž and dž upper-case alike
  // Upper-casing does not expand the sharp s to SS, so the two words differ.
  EXPECT_FALSE(EqualsOrdinalIgnoreCase("stra\xC3\x9F" "e", "STRASSE"));
  EXPECT_FALSE(EqualsOrdinalIgnoreCase("\xC4\xB1", "I"));  // dotless i is not i
  EXPECT_TRUE(Equals("abc", "abc"));
  EXPECT_FALSE(Equals("abc", "ABC"));
  EXPECT_TRUE(StartsWith("abc", ""));
}

TEST(CSharpStrings, IndexesAreUtf16) {
  EXPECT_EQ(IndexOf(kGrinning + "abc", "a"), 2);
  EXPECT_EQ(IndexOf(kViet, "Vi\xE1\xBB\x87t"), 6);
  EXPECT_EQ(IndexOf("abc", "d"), -1);
  // The search skips the b at 1, and the result 4 counts from the beginning of the text, not from
  // startIndex.
  EXPECT_EQ(IndexOf("abcabc", "b", 2), 4);
  EXPECT_EQ(IndexOf("ABC", "c", StringComparison::OrdinalIgnoreCase), 2);
  EXPECT_EQ(IndexOf("abc", ""), 0);
  EXPECT_EQ(IndexOf("a:b", ':'), 1);
  // Starting at the length is allowed and finds nothing; one further, in the next check, throws.
  EXPECT_EQ(IndexOf("abc", "c", 3), -1);
  EXPECT_THROW(IndexOf("abc", "a", 4), std::out_of_range);
  // Non-ASCII text takes the path that converts to UTF-16, which has to check the start as well.
  EXPECT_THROW(IndexOf(kGrinning, "a", -1), std::out_of_range);

  EXPECT_EQ(Substring(kGrinning + "abc", 2), "abc");
  EXPECT_EQ(Substring(kViet, 6, 4), "Vi\xE1\xBB\x87t");
  // Unit 1 is the second half of the emoji's pair, so the two units taken are that half and the a.
  EXPECT_EQ(Substring(kGrinning + "abc", 1, 2), "\xEF\xBF\xBD" "a");  // half a surrogate pair
  EXPECT_EQ(Substring("abc", 3), "");
  EXPECT_THROW(Substring("abc", 1, 5), std::out_of_range);
  EXPECT_THROW(Substring("abc", 4), std::out_of_range);
  EXPECT_THROW(Substring(kViet, -1, 1), std::out_of_range);
  // The usual ported idiom: everything before a separator.
  const std::string entry = kViet + "=1";
  // IndexOf gives 10 here although the separator is at byte 14; the cut is right because Substring
  // counts in the same units.
  EXPECT_EQ(Substring(entry, 0, IndexOf(entry, '=')), kViet);
}

TEST(CSharpStrings, PaddingAndEmptiness) {
  EXPECT_EQ(PadLeft("5", 3, u'0'), "005");
  // Three bytes but one unit wide, so two spaces are added; the emoji below is two units wide and
  // gets one.
  EXPECT_EQ(PadLeft("\xE1\xBA\xBF", 3), "  \xE1\xBA\xBF");
  EXPECT_EQ(PadRight(kGrinning, 3), kGrinning + " ");
  EXPECT_EQ(PadRight("abcd", 2), "abcd");
  EXPECT_THROW(PadLeft("a", -1), std::out_of_range);
  // The typed pointer selects the const char* overloads, while the std::string further down goes
  // to the string_view one.
  const char* null = nullptr;
  EXPECT_TRUE(IsNullOrEmpty(null));
  EXPECT_TRUE(IsNullOrEmpty(""));
  EXPECT_FALSE(IsNullOrEmpty(" "));
  EXPECT_TRUE(IsNullOrWhiteSpace(null));
  EXPECT_TRUE(IsNullOrWhiteSpace(" \xE3\x80\x80\t"));
  EXPECT_FALSE(IsNullOrWhiteSpace(std::string(" x ")));
}

}  // namespace
}  // namespace engine::text
