#include "framework/ads/mediation/admob/admob_unit_info.h"

#include "framework/remoteconfig/net_configs_so.h"

namespace tarn {

namespace {

// The stored id, or the sample unit while the test switch is on; the switch is read every time so a
// change at run time shows at the next read.
std::string IdOrSample(const std::string& configured, std::string_view sample) {
  return AdmobUseSampleUnits() ? std::string(sample) : configured;
}

}  // namespace

bool AdmobUseSampleUnits() {
  const NetConfigsSO* settings = NetConfigsSO::Ins();
  return settings != nullptr && settings->Admob_TestId();
}

std::string Admob_AOInfo::Id() const { return IdOrSample(id, AdmobSampleUnits::AppOpen); }

std::string Admob_RWInfo::Id() const { return IdOrSample(id, AdmobSampleUnits::Rewarded); }

std::string Admob_FAInfo::Id() const { return IdOrSample(id, AdmobSampleUnits::Interstitial); }

std::string Admob_BNInfo::Id() const {
  const bool fullWidth = placement == AdmobRectPlacement::FullBottom || placement == AdmobRectPlacement::FullTop;
  return IdOrSample(id, fullWidth ? AdmobSampleUnits::AdaptiveBanner : AdmobSampleUnits::FixedSizeBanner);
}

std::string Admob_MrecInfo::Id() const { return IdOrSample(id, AdmobSampleUnits::FixedSizeBanner); }

std::string_view ToString(AdmobRectPlacement placement) {
  switch (placement) {
    case AdmobRectPlacement::Mrec: return "Mrec";
    case AdmobRectPlacement::FullBottom: return "FullBottom";
    case AdmobRectPlacement::FullTop: return "FullTop";
    case AdmobRectPlacement::TopLeft: return "TopLeft";
    case AdmobRectPlacement::TopRight: return "TopRight";
    case AdmobRectPlacement::BottomLeft: return "BottomLeft";
    case AdmobRectPlacement::BottomRight: return "BottomRight";
  }
  return "Unknown";
}

}  // namespace tarn
