/*
 * Checks number formatting in two ways: fixed tables of value, format and expected text, and
 * thousands of generated floats and doubles compared with a slow reference. The element type of a
 * table picks the ToString overload, so the same number can give different text in a float table
 * and a double table. ExpectAll compares whole strings and goes on after a mismatch, so one run
 * reports all the failing rows. The reference, ExactScientific, works on the decimal digits from
 * snprintf and shares no code with ToString.
 */
#include "engine/text/numbers.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <limits>
#include <string>
#include <vector>

#include "engine/text/format_error.h"

namespace engine::text {
namespace {

// One row of a formatting table.
template <class T>
struct Case {
  // Its type selects the formatting path: 1.005 under "0.##" is rounded after 15 digits as a
  // double, after 7 as a float.
  T value;
  // Becomes a string_view in the call, so it must be a NUL-terminated string and not null; "" asks
  // for the default text.
  const char* format;
  const char* expected;
};

// Taking the array by reference lets the compiler deduce T and N, so rows can be added without
// keeping a count. The failure message prints the value with stream precision, where close
// neighbours such as 0.49999999999999994 and 0.5 look alike; the format helps to find the row.
template <class T, std::size_t N>
void ExpectAll(const Case<T> (&cases)[N]) {
  for (const auto& c : cases) {
    EXPECT_EQ(ToString(c.value, c.format), c.expected) << "value " << c.value << ", format \"" << c.format << "\"";
  }
}

// The int32 minimum is stored here as an int64, so all rows of the table take the signed 64-bit
// path. Precision means different things per format: digits after the point for N, F, E and P,
// minimum digits without the sign for D ("-005"), and significant digits for G (125 with G2 is
// 1.3E+02).
TEST(NumberText, IntegersWithStandardFormats) {
  const Case<std::int64_t> cases[] = {
      {0, "", "0"},
      {std::numeric_limits<std::int32_t>::min(), "", "-2147483648"},
      {std::numeric_limits<std::int64_t>::min(), "", "-9223372036854775808"},
      {std::numeric_limits<std::int64_t>::max(), "N0", "9,223,372,036,854,775,807"},
      {std::numeric_limits<std::int64_t>::min(), "N0", "-9,223,372,036,854,775,808"},
      {1234567, "N0", "1,234,567"},
      {-1234567, "N2", "-1,234,567.00"},
      {123, "n", "123.00"},
      {5, "D3", "005"},
      {-5, "D3", "-005"},
      {42, "D", "42"},
      {1234, "F2", "1234.00"},
      {1234, "F0", "1234"},
      {123456, "G3", "1.23E+05"},
      {125, "G2", "1.3E+02"},  // integers round half away from zero
      {-125, "g2", "-1.3e+02"},
      {12345, "E2", "1.23E+004"},
      {0, "E", "0.000000E+000"},
      {1, "P0", "100 %"},
      {-1234, "P1", "-123,400.0 %"},
  };
  ExpectAll(cases);
  // The largest unsigned value would not fit in the signed table, so it is checked on its own
  // through FormatUnsigned.
  EXPECT_EQ(ToString(std::numeric_limits<std::uint64_t>::max()), "18446744073709551615");
  // uint8_t is an unsigned char, which the CharacterType concept doesn't list, so it prints as a
  // number and not as a letter.
  EXPECT_EQ(ToString(std::uint8_t{200}, "D4"), "0200");
}

// Scaling comes before rounding: 1500 with one scaling comma is 1.5 and prints 2, while -1 becomes
// -0.001 and prints 0 without a sign. A percent sign multiplies by 100 unless it is quoted or
// escaped.
TEST(NumberText, IntegersWithCustomFormats) {
  const Case<std::int64_t> cases[] = {
      {0, "0.00", "0.00"},
      {1234567, "#,##0", "1,234,567"},
      {1234567, "#,##0.00", "1,234,567.00"},
      {1500, "#,##0,", "2"},  // a comma before the point divides by 1000
      {1234567, "#,##0,", "1,235"},
      {1234567890, "0,,", "1235"},
      {-1, "#,##0,", "0"},  // integer zero never has a sign
      {5, "00", "05"},
      {7, "000", "007"},
      {0, "#", ""},
      {12, "#", "12"},
      {1234567, "#,##0,00", "1,234,567"},  // the commas only group: no scaling, no decimals
      {1234, "#,##0,00", "1,234"},
      {5, "#,##0,00", "005"},
      {-1, "#,##0,00", "-001"},
      {12, "0'%'", "12%"},
      {12, "0\\%", "12%"},
      {12, "0%", "1200%"},
      {12, "0\xE2\x80\xB0", "12000\xE2\x80\xB0"},  // per mille
      {5, "0;(0);zero", "5"},
      {-5, "0;(0);zero", "(5)"},
      {0, "0;(0);zero", "zero"},
      {-5, "0;", "-5"},  // an empty negative section falls back to the first, with its sign
      {12345, "0.00E+00", "1.23E+04"},
      {12345, "0.0e0", "1.2e4"},
      {42, "Score: 0 pts", "Score: 42 pts"},
      {42, "\"#\"0", "#42"},
  };
  ExpectAll(cases);
}

// Two roundings happen in turn, first to 15 significant digits and then to the places of the
// format. That is why 1.005 gives 1.01 here but 1.00 with "F2", which rounds the exact binary
// value once.
TEST(NumberText, DoublesWithCustomFormatsRoundHalfAwayAfterFifteenDigits) {
  const Case<double> cases[] = {
      {0.125, "0.##", "0.13"},
      {2.5, "0", "3"},
      {-2.5, "0", "-3"},
      {0.5, "0", "1"},
      {1234567.891, "#,##0.00", "1,234,567.89"},
      {1.005, "0.##", "1.01"},  // 1.00499999999999989 is 1.005 at 15 digits
      {99.995, "0.00", "100.00"},
      {0.005, "0.##", "0.01"},
      {0.0049, "0.##", "0"},
      {0.05, "0.##", "0.05"},
      {0.5, "#.##", ".5"},
      {1234.5678, "0.0", "1234.6"},
      {1234.5678, "0.###", "1234.568"},
      {1234.5678, "#,##0,00", "1,235"},
      {1234.5, "0,0", "1,235"},
      {12.5, "00.00", "12.50"},
      {3.0, "0.#", "3"},
      {0.1, "0.#################", "0.1"},
      {1.0, "0.0E0", "1.0E0"},
      {0.000123, "0.00e+0", "1.23e-4"},
      {-0.5, "0.0;minus 0.0", "minus 0.5"},
      {0.001, "0.0;(0.0);zero", "zero"},  // rounds to zero: the zero section
      {999999.5, "#,##0", "1,000,000"},   // the carry makes a new group
      {0.5, "#,##0.00", "0.50"},
      {-1234.5, "#,##0.00", "-1,234.50"},
  };
  ExpectAll(cases);
}

// The requested digits come from the exact binary value, with no 15-digit step before. So 0.1 with
// F20 shows the tail 555, and 0.49999999999999994 with F0 stays 0, where an earlier rounding to 15
// digits would have made it 0.5 and then 1.
TEST(NumberText, DoublesWithStandardFormatsRoundTheExactValueHalfAwayFromZero) {
  const Case<double> cases[] = {
      {1234567.891, "N2", "1,234,567.89"},
      {1.005, "F2", "1.00"},  // exactly 1.00499999999999989...
      {0.125, "F2", "0.13"},
      {0.375, "F2", "0.38"},
      {2.5, "F0", "3"},
      {-2.5, "F0", "-3"},
      {3.5, "F0", "4"},
      {0.5, "N0", "1"},
      {1234.5, "G4", "1235"},
      {0.006, "F2", "0.01"},
      {0.0046, "F2", "0.00"},
      {0.49999999999999994, "F0", "0"},  // just under the half: rounds down
      {2.4999999999999996, "F0", "2"},
      {9.996, "F2", "10.00"},
      {0.1, "F20", "0.10000000000000000555"},
      {1e21, "F0", "1000000000000000000000"},
      {1234.5678, "F", "1234.57"},
      {1234.5678, "N", "1,234.57"},
      {1.5, "E", "1.500000E+000"},
      {-1234.5, "e2", "-1.23e+003"},
      {0.123, "P1", "12.3 %"},
      {0.5, "P0", "50 %"},
      {0.1, "G17", "0.10000000000000001"},
      {100.0, "G2", "1E+02"},
      {0.0001234, "G2", "0.00012"},
      {1234.5, "R", "1234.5"},
      {0.1, "R", "0.1"},
  };
  ExpectAll(cases);
}

// The rows around the switch to exponent form matter most: 1e14 is written out but 1e15 is not,
// and 1e7f turns into 1E+07 while 16777216, with its eight significant digits, stays plain. NaN
// and the infinities ignore the format.
TEST(NumberText, DefaultTextIsTheShortestRoundTrip) {
  const Case<double> doubles[] = {
      {0.0, "", "0"},
      {60.0, "", "60"},
      {-60.0, "", "-60"},
      {1e20, "", "1E+20"},
      {1e15, "", "1E+15"},
      {1e14, "", "100000000000000"},
      {123456789.123, "", "123456789.123"},
      {0.0001, "", "0.0001"},
      {0.00001, "", "1E-05"},
      {1.0 / 3, "", "0.3333333333333333"},
      {0.1 + 0.2, "", "0.30000000000000004"},
      {1.618033988749895, "", "1.618033988749895"},
      {123456789012345680.0, "", "1.2345678901234568E+17"},
      {std::numeric_limits<double>::max(), "", "1.7976931348623157E+308"},
      {std::numeric_limits<double>::denorm_min(), "", "5E-324"},
      {std::numeric_limits<double>::quiet_NaN(), "", "NaN"},
      {std::numeric_limits<double>::infinity(), "", "Infinity"},
      {-std::numeric_limits<double>::infinity(), "N2", "-Infinity"},
      {std::numeric_limits<double>::quiet_NaN(), "0.00", "NaN"},
  };
  ExpectAll(doubles);
  const Case<float> floats[] = {
      {0.1f, "", "0.1"},
      {60.0f, "", "60"},
      {1.0e-05f, "", "1E-05"},
      {1e7f, "", "1E+07"},
      {16777216.0f, "", "16777216"},
      {123456.79f, "", "123456.79"},
      {std::numeric_limits<float>::max(), "", "3.4028235E+38"},
      {0.3f, "R", "0.3"},
      {1.1f, "G", "1.1"},
      {std::numeric_limits<float>::quiet_NaN(), "", "NaN"},
  };
  ExpectAll(floats);
  EXPECT_EQ(ToString(true), "True");
  EXPECT_EQ(ToString(false), "False");
}

// Widening a float to double before a custom format would expose its binary tail: 0.1f is about
// 0.10000000149, which "F10" shows as 0.1000000015 but nine optional places must still show as
// 0.1.
TEST(NumberText, FloatsAreFormattedAsFloats) {
  const Case<float> cases[] = {
      {0.1f, "0.#########", "0.1"},  // 7 significant digits before the format rounds
      {1.005f, "0.##", "1.01"},
      {1.005f, "F2", "1.00"},  // the float is 1.00499999523...
      {0.1f, "F10", "0.1000000015"},
      {2.5f, "0", "3"},
      {1234567.0f, "#,##0", "1,234,567"},
      {0.125f, "P1", "12.5 %"},
  };
  ExpectAll(cases);
}

// The first `keep` significant digits of the exact value, rounded half away from zero, as the
// custom format "0.#…E+0" shows them; worked out from every digit printf gives.
std::string ExactScientific(double value, int keep) {
  // Large enough for one digit, the point, 1000 decimals and the exponent; snprintf returns the
  // length without the NUL, and the resize cuts the text to it.
  std::string text(1200, '\0');
  text.resize(static_cast<std::size_t>(std::snprintf(text.data(), text.size(), "%.1000e", std::fabs(value))));
  const std::size_t e = text.find('e');
  std::string digits;
  for (char c : text.substr(0, e))
    if (c >= '0' && c <= '9') digits += c;
  int exponent = std::stoi(text.substr(e + 1));
  // The digits are those of the exact value, so the first dropped digit alone decides: 5 or more
  // means at least half. This needs keep to be smaller than the 1001 digits printed.
  const bool up = digits[static_cast<std::size_t>(keep)] >= '5';
  digits.resize(static_cast<std::size_t>(keep));
  if (up) {
    std::size_t i = digits.size();
    while (i > 0 && digits[i - 1] == '9') digits[--i] = '0';
    // The carry ran through all the digits. Keeping three of 9996 gives 999, then 000, then 100
    // with the exponent raised by one, so the length stays at keep.
    if (i == 0) {
      digits.insert(digits.begin(), '1');
      digits.pop_back();
      ++exponent;
    } else {
      ++digits[i - 1];
    }
  }
  while (digits.size() > 1 && digits.back() == '0') digits.pop_back();
  std::string out = value < 0 ? "-" : "";
  out += digits.substr(0, 1);
  if (digits.size() > 1) out += "." + digits.substr(1);
  // The exponent has an explicit sign and no padding, to match "E+0" in the formats under test.
  out += exponent < 0 ? "E-" : "E+";
  out += std::to_string(exponent < 0 ? -exponent : exponent);
  return out;
}

TEST(NumberText, CustomFormatsTakeTheExactValuesDigitsAcrossMagnitudes) {
  // Ties at the last kept digit, values next to them and spread values from tiny to huge, each
  // against every digit of its exact binary value.
  std::vector<double> doubles = {0.5, 2.5, 0.125, 1.005, 99.995, 999999.5, 123456.7890125, 1e-7, 4.35, 0.3};
  std::vector<float> floats = {0.5f, 2.5f, 1.005f, 12.34565f, 99.99995f, 0.1f, 9999999.0f, 3.4028235e38f, 1e-30f};
  // A fixed seed gives the same values on each run, so a failure can be repeated. It must not be
  // zero, because the shifts and xors below would then return zero forever.
  std::uint64_t seed = 0x9e3779b97f4a7c15ull;
  auto next = [&] {
    seed ^= seed << 13;
    seed ^= seed >> 7;
    seed ^= seed << 17;
    return seed;
  };
  for (int i = 0; i < 4000; ++i) {
    // Dropping 11 of 64 bits leaves 53, which a double holds exactly; dividing by 2^53 gives a
    // value from 0 up to but not including 1.
    const double unit = static_cast<double>(next() >> 11) / 9007199254740992.0;
    // Powers from 10^-20 to 10^19, so that both negative and positive exponents are covered.
    const double magnitude = std::pow(10.0, static_cast<double>(static_cast<int>(next() % 40)) - 20.0);
    const double value = (next() & 1 ? -1.0 : 1.0) * unit * magnitude;
    doubles.push_back(value);
    doubles.push_back(std::nextafter(value, 0.0));
    floats.push_back(static_cast<float>(value));
    // Halves of the last kept digit, exactly representable.
    doubles.push_back((static_cast<double>(next() % 100000000) + 0.5) / 1024.0);
    floats.push_back(static_cast<float>(next() % 100000) + 0.5f);
  }
  for (double v : doubles) {
    // The reference prints zero differently from a plain digit pattern's rules for sign and
    // sections, and zero has its own test, so it is left out.
    if (v == 0) continue;
    // One digit before the point and 14 after make 15, which must equal the keep argument; for
    // floats below it is 1 + 6 = 7. Change the pattern and the count together.
    EXPECT_EQ(ToString(v, "0.##############E+0"), ExactScientific(v, 15)) << "double " << v;
  }
  for (float v : floats) {
    if (v == 0) continue;
    // The float widens to double without loss, so the reference sees the digits of the float
    // itself.
    EXPECT_EQ(ToString(v, "0.######E+0"), ExactScientific(v, 7)) << "float " << v;
  }
}

// For floating-point values the sign survives rounding to zero, unlike the integer case where -1
// with "#,##0," prints 0.
TEST(NumberText, NegativeZeroKeepsItsSignLikeNetFive) {
  const Case<double> cases[] = {
      {-0.0, "", "-0"},
      {-0.0, "R", "-0"},
      {-0.0, "0.00", "-0.00"},
      {-0.001, "0.##", "-0"},
      {-0.001, "#.##", ""},  // nothing printed, so no sign either
      {-0.001, "F2", "-0.00"},
      {-0.4, "N0", "-0"},
      {-0.001, "0.00;(0.00)", "-0.00"},  // no zero section: back to the first, sign included
  };
  ExpectAll(cases);
  EXPECT_EQ(ToString(-0.0f), "-0");
}

// Which letters are valid depends on the type: R is refused for integers, D and X for doubles. 99
// is accepted as a precision and 100 is not; "1." plus 99 decimals makes the 101 characters.
TEST(NumberText, InvalidFormatsThrow) {
  EXPECT_THROW(ToString(42, "R"), FormatError);
  EXPECT_THROW(ToString(42, "Z"), FormatError);
  EXPECT_THROW(ToString(1.5, "D"), FormatError);
  EXPECT_THROW(ToString(1.5, "X2"), FormatError);
  EXPECT_THROW(ToString(1.5, "F100"), FormatError);
  EXPECT_EQ(ToString(1.5, "F99").size(), 101u);
}

}  // namespace
}  // namespace engine::text
