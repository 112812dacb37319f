#pragma once
// Revenue of paid impressions: every paid impression of every ad source goes once to attribution as
// ad revenue and to analytics as "ad_impression" (and "tarn_ad_impression" when "ads_config" asks),
// by the ads hub's two flags, whatever the channels' own tracking switches say. Main thread only.
//
// The analytics events take the tracking layer's sending path: observed by the raw-event listeners,
// written as a revenue line of the flow log, then sent through NetTrackingSystem::EmitWithParams
// (which the binder routes to analytics or to nothing). The attribution report goes to the sink that
// the attribution layer installs; until then it is dropped.

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "framework/ads/api/ad_records.h"
#include "platform/firebase/firebase_analytics.h"

namespace tarn {

// One ad-revenue record as the attribution SDK takes it.
struct AdjustAdRevenue {
  std::string source;
  double revenue = 0;
  std::string currency;
  std::string network;
  std::string adUnit;
  std::string placement;

  bool operator==(const AdjustAdRevenue&) const = default;
};

// Reports paid impressions to attribution and analytics.
class NetTrackingRevenue {
 public:
  static constexpr std::string_view EventTarnAdImpression = "tarn_ad_impression";
  static constexpr std::string_view EventAdImpression = "ad_impression";

  static constexpr std::string_view ParamAd_UnitId = "ad_unit_id";
  static constexpr std::string_view ParamAd_Format = "ad_format";
  static constexpr std::string_view ParamAd_Mediation = "ad_platform";
  static constexpr std::string_view ParamAd_AdSource = "ad_source";
  static constexpr std::string_view ParamAd_Group = "ad_group";
  static constexpr std::string_view ParamAd_Pos = "ad_pos";
  static constexpr std::string_view ParamAd_LoadTime = "ad_load_time";
  static constexpr std::string_view ParamAd_Revenue = "value";
  static constexpr std::string_view ParamAd_CurrencyCode = "currency";

  // Reports one paid impression.
  static void TrackAdImpression(const AdInfo& adInfo, const AdValueInfo& adValue);
  // The attribution part alone: source "admob_sdk" for Google mediation, else the tag itself.
  static void TrackAdjustAdRevenue(std::string_view mediation, double revenue, std::string_view currencyCode,
                                   std::string_view adSource, std::string_view adUnitId, std::string_view placement);
  // "admob_sdk" and "android_sdk", byte for byte.
  static bool IsGoogleMediation(std::string_view mediation);
  // The hub's IsAlwaysTrackingRev, or a mediation that is not Google's.
  static bool ShouldTrackFirebaseAdImpression(std::string_view mediation);
  // The nine parameters of both analytics events, in their fixed order.
  static std::vector<platform::Parameter> BuildParameters(const AdInfo& adInfo, const AdValueInfo& adValue);

  // Where attribution reports go; installed by the attribution layer, cleared with the process-wide state.
  using AdjustSink = std::function<void(const AdjustAdRevenue& record)>;
  static void set_AdjustSink(AdjustSink sink);
};

}  // namespace tarn
