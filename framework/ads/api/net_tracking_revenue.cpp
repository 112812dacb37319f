/*
 * Turns one paid impression into an attribution record and up to two analytics events.
 * TrackAdImpression drives it: it reports to the attribution sink first, then builds one parameter
 * list and hands it to SendRevenueEvent once for each event that the ads hub's flags allow. The
 * attribution sink is shared state held behind Adjust(), filled by set_AdjustSink and emptied when
 * the engine's statics are reset. Calls into listeners and sinks go through RunOutside, so an
 * exception in one of them is logged and the later steps still run.
 */
#include "framework/ads/api/net_tracking_revenue.h"

#include <exception>

#include "engine/core/log.h"
#include "engine/core/statics.h"
#include "framework/ads/channels/ads_logic.h"
#include "framework/diagnostics/net_flow_debug_system.h"
#include "framework/tracking/net_tracking_system.h"

namespace tarn {

namespace {

NetTrackingSystem::AdjustSink& Adjust() {
  // The holder is allocated once and not deleted, so a report made during static destruction still
  // finds it. The initializer runs once, which also registers the reset hook once.
  static auto* sink = [] {
    auto* s = new NetTrackingSystem::AdjustSink();
    // This callback must run later, not while it is being registered: Adjust() would then re-enter
    // its own unfinished static initialization.
    engine::Statics::OnReset("tarn.net_tracking_revenue", [] { Adjust() = nullptr; });
    return s;
  }();
  return *sink;
}

// Listeners and sinks are outside code; a failing one must not break the paid callback that reports.
template <class F>
void RunOutside(const char* what, F&& f) {
  try {
    f();
  } catch (const std::exception& e) {
    engine::Debug::LogError(std::string("[NetTrackingSystem] ") + what + " failed: " + e.what());
  } catch (...) {
    engine::Debug::LogError(std::string("[NetTrackingSystem] ") + what + " failed");
  }
}

// The revenue variant of the tracking layer's sending step: no channel gate, a revenue line.
void SendRevenueEvent(std::string_view eventName, const std::vector<platform::Parameter>& parameters,
                      const AdInfo& adInfo, const AdValueInfo& adValue) {
  // An empty name stops here, before the listeners, the flow log and the sink.
  if (eventName.empty()) return;
  const std::string name(eventName);
  if (NetTrackingSystem::OnTrackedRawEvent().HasListeners())
    RunOutside("raw-event listener", [&] { NetTrackingSystem::OnTrackedRawEvent().Invoke(name); });
  if (NetFlowDebugSystem::EnableTrackingParamDetails()) {
    // Keep these keys and their order in step with BuildParameters, so that the log shows what is
    // sent.
    auto details = [&](FlowLogDetail& d) {
      d.AddKV(NetTrackingSystem::ParamAd_UnitId, adInfo.id)
          .AddKV(NetTrackingSystem::ParamAd_Format, adInfo.adtype)
          .AddKV(NetTrackingSystem::ParamAd_Mediation, adInfo.mediation)
          .AddKV(NetTrackingSystem::ParamAd_AdSource, adInfo.adSource)
          .AddKV(NetTrackingSystem::ParamAd_Group, adInfo.group)
          .AddKV(NetTrackingSystem::ParamAd_Pos, adInfo.pos)
          .AddKV(NetTrackingSystem::ParamAd_LoadTime, adInfo.loadTime)
          .AddKV(NetTrackingSystem::ParamAd_Revenue, adValue.adRevenue)
          .AddKV(NetTrackingSystem::ParamAd_CurrencyCode, adValue.currencyCode);
    };
    NetFlowDebugSystem::LogTracking(Module::track_revenue, name, true, details);
  } else {
    NetFlowDebugSystem::LogTracking(Module::track_revenue, name, true);
  }
  // With no sink set nothing is sent, though the listeners and the flow log have already had the
  // event.
  if (const auto& emit = NetTrackingSystem::EmitWithParams())
    RunOutside("analytics sink", [&] { emit(name, parameters); });
}

}  // namespace

// Replaces the earlier sink; an empty function turns attribution reports off.
void NetTrackingSystem::set_AdjustSink(AdjustSink sink) { Adjust() = std::move(sink); }

// The comparison is exact and case-sensitive, so any other spelling counts as non-Google.
bool NetTrackingSystem::IsGoogleMediation(std::string_view mediation) {
  return mediation == "admob_sdk" || mediation == "android_sdk";
}

// With the always flag off, "admob_sdk" gives false and "applovin_max_sdk" gives true; with it on,
// both give true.
bool NetTrackingSystem::ShouldTrackFirebaseAdImpression(std::string_view mediation) {
  return AdsLogic::IsAlwaysTrackingRev() || !IsGoogleMediation(mediation);
}

void NetTrackingSystem::TrackAdjustAdRevenue(std::string_view mediation, double revenue,
                                              std::string_view currencyCode, std::string_view adSource,
                                              std::string_view adUnitId, std::string_view placement) {
  AdjustAdRevenue record;
  // Both Google names are reported under one source, so "android_sdk" becomes "admob_sdk"; other
  // names pass unchanged.
  record.source = IsGoogleMediation(mediation) ? "admob_sdk" : std::string(mediation);
  record.revenue = revenue;
  record.currency = std::string(currencyCode);
  record.network = std::string(adSource);
  record.adUnit = std::string(adUnitId);
  record.placement = std::string(placement);
  // Without a sink the record is dropped, not queued for a sink installed later.
  if (const AdjustSink& sink = Adjust()) RunOutside("attribution sink", [&] { sink(record); });
}

std::vector<platform::Parameter> NetTrackingSystem::BuildParameters(const AdInfo& adInfo,
                                                                     const AdValueInfo& adValue) {
  std::vector<platform::Parameter> parameters;
  // One slot for each parameter below; raise it when adding one.
  parameters.reserve(9);
  parameters.emplace_back(std::string(ParamAd_UnitId), adInfo.id);
  parameters.emplace_back(std::string(ParamAd_Format), adInfo.adtype);
  parameters.emplace_back(std::string(ParamAd_Mediation), adInfo.mediation);
  parameters.emplace_back(std::string(ParamAd_AdSource), adInfo.adSource);
  parameters.emplace_back(std::string(ParamAd_Group), adInfo.group);
  parameters.emplace_back(std::string(ParamAd_Pos), adInfo.pos);
  parameters.emplace_back(std::string(ParamAd_LoadTime), adInfo.loadTime);
  parameters.emplace_back(std::string(ParamAd_Revenue), adValue.adRevenue);
  parameters.emplace_back(std::string(ParamAd_CurrencyCode), adValue.currencyCode);
  return parameters;
}

void NetTrackingSystem::TrackAdImpression(const AdInfo& adInfo, const AdValueInfo& adValue) {
  TrackAdjustAdRevenue(adInfo.mediation, adValue.adRevenue, adValue.currencyCode, adInfo.adSource, adInfo.id,
                       adInfo.pos);
  const std::vector<platform::Parameter> parameters = BuildParameters(adInfo, adValue);
  // The two events are decided independently: "android_sdk" with the always flag off and the tarn
  // flag on sends only the second.
  if (ShouldTrackFirebaseAdImpression(adInfo.mediation))
    SendRevenueEvent(EventAdImpression, parameters, adInfo, adValue);
  if (AdsLogic::IsTrackingTarnAdImpression()) SendRevenueEvent(EventTarnAdImpression, parameters, adInfo, adValue);
}

}  // namespace tarn
