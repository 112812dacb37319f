#pragma once
// Ad revenue to the attribution SDK: the sink that the revenue reporting of the tracking layer sends
// every paid impression to.

#include <string_view>

namespace tarn {

// Reports ad revenue to the attribution SDK.
class AdjustWrapper {
 public:
  // One ad-revenue record for the source (the mediation tag) with its amount, currency, network, unit
  // and placement.
  static void TrackAdRevenue(std::string_view source, double revenue, std::string_view currency,
                             std::string_view network, std::string_view unit, std::string_view placement);
  // Routes NetTrackingSystem's attribution reports here. Main thread; needed again after the
  // process-wide state was reset.
  static void InstallRevenueSink();
};

}  // namespace tarn
