#pragma once
// Small texts the channel systems share in their flow-log lines.

#include <string>
#include <string_view>

namespace tarn::channel_texts {

// The warning detail of an operation that needs the ad core when there is none.
inline constexpr std::string_view kNoCoreText = "core=null (channel not set up, or the ad core is gone)";

// The warning detail of an operation refused before it reaches the core.
inline std::string BlockedText(bool disabled) { return disabled ? std::string("IsDisable=true") : std::string(kNoCoreText); }

// Floats as the debug texts print them: up to three decimals.
std::string Fixed3(float value);

// Booleans as the lines print them.
inline const char* TrueFalse(bool value) { return value ? "True" : "False"; }

inline std::string Text(std::string_view a, std::string_view b) {
  std::string out;
  out.reserve(a.size() + b.size());
  out.append(a).append(b);
  return out;
}

}  // namespace tarn::channel_texts
