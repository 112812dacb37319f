/*
 * Maps a placement value to its name by using it as an index into a fixed table.
 */
#include "framework/ads/api/placement_names.h"

#include <array>

namespace tarn {

std::string_view ToString(ConstValue::PositionAds pos) noexcept {
  // The order must follow the enum's values: 4 gives "fa4_mb", while -1 and 17 give an empty view.
  static constexpr std::array<std::string_view, 17> kNames = {
      "fa0_ms",  "fa1_mac", "fa2_moc",  "fa3_mov",  "fa4_mb",  "fa5_mp",    "fa6_mbk",      "fa7_gmb",     "fa8_gs",
      "fa9_grc", "fa10_gea", "fa11_gcp", "fa12_gf", "fa13_geb", "fa14_gttc", "fa15_give_up", "fa16_accept"};
  const auto index = static_cast<std::int64_t>(pos);
  return index >= 0 && index < static_cast<std::int64_t>(kNames.size()) ? kNames[static_cast<std::size_t>(index)]
                                                                        : std::string_view();
}

}  // namespace tarn
