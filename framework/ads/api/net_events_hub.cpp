#include "framework/ads/api/net_events_hub.h"

#include <memory>
#include <utility>

#include "engine/core/log.h"
#include "engine/core/statics.h"
#include "engine/core/time.h"
#include "engine/text/date_time.h"
#include "framework/ads/api/ad_channel_system.h"
#include "framework/ads/api/net_caller_api.h"
#include "framework/ads/channels/ads_logic.h"
#include "framework/common/tarn_setup.h"
#include "framework/remoteconfig/net_configs_so.h"
#include "framework/tracking/net_tracking_system.h"
#include "platform/sdks.h"

namespace tarn {

namespace {

// The located hub and the analytics path.
struct HubState {
  std::unique_ptr<NetEventsHub> hub;
  AnalyticsSink analytics;
};

HubState& H() {
  static HubState* state = [] {
    auto* s = new HubState();
    engine::Statics::OnReset("tarn.net_events_hub", [] {
      H().hub.reset();
      H().analytics = {};
    });
    return s;
  }();
  return *state;
}

// The channel of the running ads hub that a forwarder reaches, or nullptr with a warning naming the
// operation: after the bind the ads hub may have been destroyed, or the scene may lack the channel.
template <class TChannel>
TChannel* ChannelOrWarn(engine::WeakRef<TChannel> AdsLogic::*slot, std::string_view operation) {
  AdsLogic* logic = AdsLogic::Ins();
  TChannel* channel = logic ? (logic->*slot).get() : nullptr;
  if (!channel) {
    engine::Debug::LogWarning([&] {
      return std::string(logic ? "[NetEventsBinder] Channel missing. Ignored: " : "[NetEventsBinder] AdsLogic missing. Ignored: ") +
             std::string(operation);
    });
  }
  return channel;
}

ForceAdChannelBase* FA(std::string_view operation) { return ChannelOrWarn(&AdsLogic::FA_ManagerIns, operation); }
RewardedChannelBase* RW(std::string_view operation) { return ChannelOrWarn(&AdsLogic::RW_ManagerIns, operation); }

void BindForceAd(NetEventsHub& hub) {
  hub.FA_InitManually = [](std::string_view groupName) {
    if (auto* c = FA("FA_InitManually")) c->InitManually(groupName);
  };
  hub.FA_ForceInit = [](std::string_view groupName) {
    if (auto* c = FA("FA_ForceInit")) c->ForceInitManually(groupName);
  };
  hub.FA_Show = [](std::string_view pos, AdAction actionDone) {
    auto* c = FA("FA_Show");
    return c ? c->Show(pos, std::move(actionDone)) : false;
  };
  hub.FA_AbleToShow = [](std::string_view pos) {
    auto* c = FA("FA_AbleToShow");
    return c ? c->AbleToShow(pos) : false;
  };
  hub.FA_StartBreakAd = [] {
    if (auto* c = FA("FA_StartBreakAd")) c->StartBreakAd();
  };
  hub.FA_StopBreakAd = [] {
    if (auto* c = FA("FA_StopBreakAd")) c->StopBreakAd();
  };
  hub.BreakAd_SubNotifyBeforeShow = [](const BreakAdNotice& handler) {
    if (!handler) return;
    if (auto* c = FA("BreakAd_SubNotifyBeforeShow")) c->BreakAd_AddNotifyBeforeShow(handler);
  };
  hub.BreakAd_UnsubNotifyBeforeShow = [](const BreakAdNotice& handler) {
    if (!handler) return;
    if (auto* c = FA("BreakAd_UnsubNotifyBeforeShow")) c->BreakAd_RemoveNotifyBeforeShow(handler);
  };
}

void BindRewarded(NetEventsHub& hub) {
  hub.RW_InitManually = [] {
    if (auto* c = RW("RW_InitManually")) c->InitManually();
  };
  hub.RW_Show = [](std::string_view pos, AdAction onRewardSuccess) {
    auto* c = RW("RW_Show");
    return c ? c->Show(pos, std::move(onRewardSuccess)) : false;
  };
  hub.RW_AbleToShow = [] {
    auto* c = RW("RW_AbleToShow");
    return c ? c->AbleToShow() : false;
  };
  hub.RW_GetIgnoreAd = [] {
    auto* c = RW("RW_IgnoreAd");
    return c ? c->IgnoreAd() : false;
  };
  hub.RW_SetIgnoreAd = [](bool value) {
    if (auto* c = RW("RW_IgnoreAd")) c->set_IgnoreAd(value);
  };
}

std::string UtcNowRoundTrip() {
  return engine::text::DateTime::FromUnixMillisecondsUtc(engine::WallClock::NowUnixMilliseconds()).ToString("O");
}

}  // namespace

// ---- NetEventsHub ----

void NetEventsHub::MarkBound(std::string_view binderName) {
  isBound = true;
  boundBy = std::string(binderName);
  ++bindCount;
  lastBindTimeUtc = UtcNowRoundTrip();
}

void NetEventsHub::ClearAllDelegates() {
  const std::int32_t count = bindCount;
  std::string time = std::move(lastBindTimeUtc);
  *this = NetEventsHub();
  bindCount = count;
  lastBindTimeUtc = std::move(time);
}

// ---- NetHubLocator ----

NetEventsHub* NetHubLocator::GetHub() {
  HubState& state = H();
  if (!state.hub) state.hub = std::make_unique<NetEventsHub>();
  return state.hub.get();
}

void NetHubLocator::ResetCache() { H().hub.reset(); }

// ---- NetEventsBinder ----

void NetEventsBinder::SetAnalyticsSink(AnalyticsSink sink) { H().analytics = std::move(sink); }

void NetEventsBinder::SendEvent(std::string_view eventName) {
  const AnalyticsSink& sink = H().analytics;
  if (sink.logEvent) {
    sink.logEvent(eventName);
  } else {
    platform::Sdks::FirebaseAnalytics().LogEvent(eventName);
  }
}

void NetEventsBinder::SendEvent(std::string_view eventName, const AnalyticsParameters& parameters) {
  const AnalyticsSink& sink = H().analytics;
  if (sink.logEventWithParams) {
    sink.logEventWithParams(eventName, parameters);
  } else {
    platform::Sdks::FirebaseAnalytics().LogEvent(eventName, parameters);
  }
}

void NetEventsBinder::SendUserProperty(std::string_view name, std::string_view value) {
  const AnalyticsSink& sink = H().analytics;
  if (sink.setUserProperty) {
    sink.setUserProperty(name, value);
  } else {
    platform::Sdks::FirebaseAnalytics().SetUserProperty(name, value);
  }
}

bool NetEventsBinder::ShouldSendTrackingToFirebase() {
  const NetConfigsSO* settings = NetConfigsSO::Ins();
  return settings && settings->Tracking_SendToFirebase();
}

void NetEventsBinder::ConfigureTrackingRouting(NetEventsHub* hub) {
  if (!hub) return;
  hub->SetUserProperty = [](std::string_view name, std::string_view value) {
    if (!name.empty()) SendUserProperty(name, value);
  };
  if (ShouldSendTrackingToFirebase()) {
    hub->LogEvent = [](std::string_view eventName) {
      if (!eventName.empty()) SendEvent(eventName);
    };
    hub->LogEvent_Params = [](std::string_view eventName, const AnalyticsParameters& parameters) {
      if (!eventName.empty()) SendEvent(eventName, parameters);
    };
    NetTrackingSystem::set_Emit([](std::string_view eventName) { SendEvent(eventName); });
    NetTrackingSystem::set_EmitWithParams(
        [](std::string_view eventName, const AnalyticsParameters& parameters) { SendEvent(eventName, parameters); });
  } else {
    hub->LogEvent = [](std::string_view) {};
    hub->LogEvent_Params = [](std::string_view, const AnalyticsParameters&) {};
    NetTrackingSystem::set_Emit([](std::string_view) {});
    NetTrackingSystem::set_EmitWithParams([](std::string_view, const AnalyticsParameters&) {});
  }
}

void NetEventsBinder::RefreshTrackingRouting() { ConfigureTrackingRouting(NetHubLocator::GetHub()); }

BannerPlacement NetEventsBinder::ToBannerPlacement(NetCallerBannerPlacement placement) {
  const auto value = static_cast<std::int32_t>(placement);
  return value >= 1 && value <= 5 ? static_cast<BannerPlacement>(value) : BannerPlacement::FullBottom;
}

void NetEventsBinder::Bind() {
  NetEventsHub* hub = NetHubLocator::GetHub();
  if (!hub) return;
  hub->ClearAllDelegates();
  NetTrackingSystem::set_Emit(nullptr);
  NetTrackingSystem::set_EmitWithParams(nullptr);
  ConfigureTrackingRouting(hub);
  TARN_SETUP::SetTrackingRoutingHook([] { RefreshTrackingRouting(); });
  BindForceAd(*hub);
  BindRewarded(*hub);
  NetCallerAPI::FlushDeferredEventSubscriptions();
  hub->MarkBound(BinderName);
}

}  // namespace tarn
