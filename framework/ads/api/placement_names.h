#pragma once
// The interstitial placements of the game. FA_Show takes a placement as its name ("fa4_mb"), which
// must equal the positionName of an entry in "ads_config" for the interstitial channel to show.

#include <cstdint>
#include <string_view>

namespace tarn {

// Constants the game hands to the ad framework.
class ConstValue {
 public:
  enum class PositionAds : std::int32_t {
    fa0_ms = 0,
    fa1_mac = 1,
    fa2_moc = 2,
    fa3_mov = 3,
    fa4_mb = 4,
    fa5_mp = 5,
    fa6_mbk = 6,
    fa7_gmb = 7,
    fa8_gs = 8,
    fa9_grc = 9,
    fa10_gea = 10,
    fa11_gcp = 11,
    fa12_gf = 12,
    fa13_geb = 13,
    fa14_gttc = 14,
    fa15_give_up = 15,
    fa16_accept = 16,
  };
};

// The placement's name as FA_Show takes it; "" for a value outside the list.
std::string_view ToString(ConstValue::PositionAds pos) noexcept;

}  // namespace tarn
