#pragma once
// Rounding as the C# port expects it: Math.Round (ties to even unless asked otherwise) and the
// engine's Mathf.RoundToInt / FloorToInt / CeilToInt / Clamp.

#include <type_traits>

namespace engine::text {

enum class MidpointRounding { ToEven, AwayFromZero };

// Math.Round(x): 2.5 -> 2, 3.5 -> 4, -2.5 -> -2; keeps the sign of zero, NaN and infinities.
double RoundHalfToEven(double value);
double Round(double value, MidpointRounding mode = MidpointRounding::ToEven);

// Math.Round(x, digits[, mode]) for digits 0..15 (std::out_of_range otherwise). Like .NET it scales by
// 10^digits in binary, so Round(2.675, 2) is 2.68.
double Round(double value, int digits, MidpointRounding mode = MidpointRounding::ToEven);

// Mathf.RoundToInt (ties to even), FloorToInt, CeilToInt. Results outside int saturate and NaN gives
// 0, as the ARM devices the game ships on convert.
int RoundToInt(float value);
int FloorToInt(float value);
int CeilToInt(float value);
// The cast to int (toward zero) with the same saturation: every float-to-int conversion of a remote,
// stored or physics value goes through here or the three above, never through a bare cast.
int SaturateToInt(double value);

// Mathf.Clamp: min wins when min > max is passed by mistake.
template <class T>
constexpr T Clamp(T value, std::type_identity_t<T> min, std::type_identity_t<T> max) {
  if (value < min) return min;
  if (value > max) return max;
  return value;
}

}  // namespace engine::text
