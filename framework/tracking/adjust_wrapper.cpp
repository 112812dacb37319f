/*
 * Copies an ad-revenue report into the attribution SDK's record and sends it; the sink given to
 * NetTrackingSystem unpacks its report into the same call.
 */
#include "framework/tracking/adjust_wrapper.h"

#include <string>

#include "framework/ads/api/net_tracking_revenue.h"
#include "platform/attribution/adjust.h"
#include "platform/sdks.h"

namespace tarn {

void AdjustWrapper::TrackAdRevenue(std::string_view source, double revenue, std::string_view currency,
                                   std::string_view network, std::string_view unit, std::string_view placement) {
  platform::AdjustAdRevenue record{std::string(source)};
  record.setRevenue(revenue, std::string(currency));
  record.adRevenueNetwork = std::string(network);
  record.adRevenueUnit = std::string(unit);
  record.adRevenuePlacement = std::string(placement);
  platform::Sdks::Adjust().TrackAdRevenue(record);
}

void AdjustWrapper::InstallRevenueSink() {
  // The lambda captures nothing, so no object has to stay alive for as long as the sink is
  // installed.
  NetTrackingSystem::set_AdjustSink([](const AdjustAdRevenue& r) {
    TrackAdRevenue(r.source, r.revenue, r.currency, r.network, r.adUnit, r.placement);
  });
}

}  // namespace tarn
