/*
 * Rounds doubles to whole numbers or to a number of decimal digits, and converts floating-point
 * values to int with saturation. The float-to-int functions widen to double, round there, and
 * leave the cast to SaturateToInt.
 */
#include "engine/text/rounding.h"

#include <array>
#include <cmath>
#include <limits>
#include <stdexcept>

namespace engine::text {
namespace {

constexpr int kMaxRoundingDigits = 15;
// Above this every double is an integer at the scaled precision; .NET leaves such values alone.
constexpr double kRoundLimit = 1e16;
constexpr std::array<double, kMaxRoundingDigits + 1> kPowersOf10 = {
    1e0, 1e1, 1e2, 1e3, 1e4, 1e5, 1e6, 1e7, 1e8, 1e9, 1e10, 1e11, 1e12, 1e13, 1e14, 1e15};

// Works on the cut-off fraction instead of adding 0.5 first, which would lift 0.49999999999999994
// to 1. For -2.5 the parts are -2 and -0.5, giving -3.
double RoundAwayFromZero(double value) {
  const double integral = std::trunc(value);
  const double fraction = value - integral;
  if (std::fabs(fraction) >= 0.5) return integral + (fraction > 0 ? 1.0 : -1.0);
  return integral;
}

}  // namespace

int SaturateToInt(double value) {
  // NaN fails both comparisons below and would reach the cast, which is undefined for it.
  if (std::isnan(value)) return 0;
  if (value >= 2147483647.0) return std::numeric_limits<int>::max();
  if (value <= -2147483648.0) return std::numeric_limits<int>::min();
  return static_cast<int>(value);
}

double RoundHalfToEven(double value) {
  if (!std::isfinite(value)) return value;
  const double floor = std::floor(value);
  const double difference = value - floor;  // exact for every double
  double rounded = floor;
  if (difference > 0.5 || (difference == 0.5 && std::fmod(floor, 2.0) != 0.0)) rounded = floor + 1.0;
  // Restores the sign lost when a small negative rounds up to zero: -0.4 has floor -1 and
  // difference 0.6, and must give -0.0.
  return std::copysign(rounded, value);
}

double Round(double value, MidpointRounding mode) {
  return mode == MidpointRounding::ToEven ? RoundHalfToEven(value) : RoundAwayFromZero(value);
}

double Round(double value, int digits, MidpointRounding mode) {
  if (digits < 0 || digits > kMaxRoundingDigits) throw std::out_of_range("Rounding digits must be between 0 and 15, inclusive.");
  // NaN and infinities fail this test too and are returned unchanged.
  if (std::fabs(value) < kRoundLimit) {
    const double power10 = kPowersOf10[static_cast<std::size_t>(digits)];
    value = Round(value * power10, mode) / power10;
  }
  return value;
}

int RoundToInt(float value) { return SaturateToInt(RoundHalfToEven(value)); }
int FloorToInt(float value) { return SaturateToInt(std::floor(static_cast<double>(value))); }
int CeilToInt(float value) { return SaturateToInt(std::ceil(static_cast<double>(value))); }

}  // namespace engine::text
