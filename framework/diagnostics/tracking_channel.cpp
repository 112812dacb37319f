#include "framework/diagnostics/tracking_channel.h"

#include <array>

namespace tarn {

std::string_view ToString(Channel channel) noexcept {
  static constexpr std::array<std::string_view, 8> kNames = {"AppLaunch", "AppResume", "ForceAd", "Rewarded",
                                                             "Banner",    "Mrec",      "Popup",   "Collap"};
  const auto index = static_cast<std::uint32_t>(channel);
  return index < kNames.size() ? kNames[index] : std::string_view();
}

}  // namespace tarn
