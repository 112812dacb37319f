#pragma once
// The tracking channel of an ad format, shared by the flow log's history filter and the tracking layer.

#include <cstdint>
#include <string_view>

namespace tarn {

enum class Channel : std::int32_t {
  AppLaunch = 0,
  AppResume = 1,
  ForceAd = 2,
  Rewarded = 3,
  Banner = 4,
  Mrec = 5,
  Popup = 6,
  Collap = 7,
};

// "AppLaunch" ... "Collap"; the empty text for a value outside the enumeration.
std::string_view ToString(Channel channel) noexcept;

}  // namespace tarn
