#pragma once
// Reading numbers and bools from text like int/long/float/double/bool.TryParse with the invariant
// culture. On failure the result is set to zero / false, as C#'s out parameter is.

#include <cstdint>
#include <string_view>

namespace engine::text {

// [white][+|-]digits[white]; no group separators, no exponent; false on overflow.
bool TryParse(std::string_view text, std::int32_t& result);
bool TryParse(std::string_view text, std::int64_t& result);

// [white][+|-]digits[,digits...][.digits][e[+|-]digits][white], as NumberStyles.Float |
// AllowThousands (the .NET default for floating point): "1,000.5" reads as 1000.5. Also "Infinity",
// "-Infinity" and "NaN" in any letter case. Values too large become infinities.
bool TryParse(std::string_view text, float& result);
bool TryParse(std::string_view text, double& result);

// "true" / "false" in any letter case, white space around allowed.
bool TryParse(std::string_view text, bool& result);

}  // namespace engine::text
