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
#include "framework/tracking/net_tracking_system.h"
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

}  // namespace tarn
