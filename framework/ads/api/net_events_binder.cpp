/*
 * Fills the hub's delegates with forwarders to the ad channels, the remote configuration, the
 * mediation flags and analytics. Bind empties the hub, sets each group of delegates, replays the
 * subscriptions that waited and marks the hub as bound at the end. Channel and remote
 * configuration forwarders look their target up at call time instead of capturing it, so a missing
 * one gives a neutral answer rather than a dangling pointer. Tracking has its own routing, which
 * can be renewed without a bind; its events leave through a replaceable sink or, where that has no
 * function, straight through the Firebase SDK.
 */
#include "framework/ads/api/net_events_binder.h"

#include <utility>

#include "engine/core/log.h"
#include "engine/core/statics.h"
#include "framework/ads/api/ad_channel_system.h"
#include "framework/ads/api/net_caller_api.h"
#include "framework/ads/channels/ads_logic.h"
#include "framework/ads/mediation/admob/admob_mediation_manager.h"
#include "framework/ads/mediation/max/max_mediation_manager.h"
#include "framework/common/tarn_setup.h"
#include "framework/remoteconfig/net_configs_so.h"
#include "framework/remoteconfig/remote_config.h"
#include "framework/tracking/firebase_analytics_bridge.h"
#include "framework/tracking/net_tracking_system.h"
#include "platform/sdks.h"

namespace tarn {

namespace {

// One sink for the whole run, built on first use and never freed. A statics reset empties it,
// after which sending falls back to the SDK until a sink is set again.
AnalyticsSink& Sink() {
  static AnalyticsSink* sink = [] {
    auto* s = new AnalyticsSink();
    engine::Statics::OnReset("tarn.net_events_binder", [] { Sink() = {}; });
    return s;
  }();
  return *sink;
}

// The channel of the running ads hub that a forwarder reaches, or nullptr with a warning naming the
// operation: after the bind the ads hub may have been destroyed, or the scene may lack the channel.
template <class TChannel>
TChannel* ChannelOrWarn(engine::WeakRef<TChannel> AdsLogic::*slot, std::string_view operation) {
  AdsLogic* logic = AdsLogic::Ins();
  // The slot is a weak reference, so get() can answer null even where the scene once filled it. A
  // missing hub and a missing channel both end as null here, and only the warning tells them
  // apart.
  TChannel* channel = logic ? (logic->*slot).get() : nullptr;
  if (!channel) {
    engine::Debug::LogWarning([&] {
      return std::string(logic ? "[NetEventsBinder] Channel missing. Ignored: "
                               : "[NetEventsBinder] AdsLogic missing. Ignored: ") +
             std::string(operation);
    });
  }
  return channel;
}

// In these helpers op only feeds the warning. It is the operation's name rather than the
// delegate's, so both BN_Show forms pass BN_Show.
AppLaunchChannelBase* AL(std::string_view op) { return ChannelOrWarn(&AdsLogic::AL_ManagerIns, op); }
AppResumeChannelBase* AR(std::string_view op) { return ChannelOrWarn(&AdsLogic::AR_ManagerIns, op); }
ForceAdChannelBase* FA(std::string_view op) { return ChannelOrWarn(&AdsLogic::FA_ManagerIns, op); }
RewardedChannelBase* RW(std::string_view op) { return ChannelOrWarn(&AdsLogic::RW_ManagerIns, op); }
BannerChannelBase* BN(std::string_view op) { return ChannelOrWarn(&AdsLogic::BN_ManagerIns, op); }
MrecChannelBase* MREC(std::string_view op) { return ChannelOrWarn(&AdsLogic::Mrec_ManagerIns, op); }
PopupChannelBase* PU(std::string_view op) { return ChannelOrWarn(&AdsLogic::PU_ManagerIns, op); }
CollapChannelBase* CL(std::string_view op) { return ChannelOrWarn(&AdsLogic::CL_ManagerIns, op); }

// The running remote configuration, or nullptr; the status query stays silent, as the facade's do,
// because the launch sequence polls it every frame.
RemoteConfig* RC(std::string_view operation, bool warn = true) {
  RemoteConfig* rc = RemoteConfig::Ins();
  if (!rc && warn) {
    engine::Debug::LogWarning(
        [&] { return "[NetEventsBinder] RemoteConfig missing. Ignored: " + std::string(operation); });
  }
  return rc;
}

void BindRemoteConfig(NetEventsHub& hub) {
  hub.RemoteConfig_GetCustom = [](std::string_view key) {
    const RemoteConfig* rc = RC("RemoteConfig_GetCustom");
    return rc ? rc->GetCustomRemoteConfigs(key) : std::string();
  };
  hub.RemoteConfig_IsFetchComplete = [] {
    const RemoteConfig* rc = RC("RemoteConfig_IsFetchComplete", /*warn=*/false);
    return rc && rc->IsDataFetched();
  };
  // Removed before it is added, so a handler is never held twice.
  hub.RemoteConfig_SubAllJsonsComplete = [](const KeyedAction& handler) {
    if (!handler) return;
    // The event is static, so subscribing needs no running RemoteConfig and gives no warning.
    // Subscribing again moves a handler to the end: A, B, then A once more leaves the order B, A.
    RemoteConfig::OnAllJsonsComplete().Remove(handler.key);
    RemoteConfig::OnAllJsonsComplete().Add(handler.key, handler.fn);
  };
  hub.RemoteConfig_UnsubAllJsonsComplete = [](const KeyedAction& handler) {
    if (handler) RemoteConfig::OnAllJsonsComplete().Remove(handler.key);
  };
}

void BindAppLaunch(NetEventsHub& hub) {
  hub.AL_InitManually = [] {
    if (auto* c = AL("AL_InitManually")) c->InitManually();
  };
  // Plain adds: the same handler added twice is held twice.
  hub.AL_SubOnBeforeAdShow = [](const KeyedAction& handler) {
    // Tested before the lookup, so an empty handler is dropped without a warning about a missing
    // channel.
    if (!handler) return;
    if (auto* c = AL("AL_SubOnBeforeAdShow")) c->AddOnAdLaunchBeforeShow(handler);
  };
  hub.AL_UnsubOnBeforeAdShow = [](const KeyedAction& handler) {
    if (!handler) return;
    if (auto* c = AL("AL_UnsubOnBeforeAdShow")) c->RemoveOnAdLaunchBeforeShow(handler);
  };
  hub.AL_SubOnAdComplete = [](const KeyedAction& handler) {
    if (!handler) return;
    if (auto* c = AL("AL_SubOnAdComplete")) c->AddOnAdLaunchComplete(handler);
  };
  hub.AL_UnsubOnAdComplete = [](const KeyedAction& handler) {
    if (!handler) return;
    if (auto* c = AL("AL_UnsubOnAdComplete")) c->RemoveOnAdLaunchComplete(handler);
  };
  hub.AL_AbleToShow = [] {
    auto* c = AL("AL_AbleToShow");
    // False is the neutral answer, so a scene without this channel looks to the caller like one
    // with no ad ready.
    return c ? c->AbleToShow() : false;
  };
}

void BindAppResume(NetEventsHub& hub) {
  hub.AR_InitManually = [] {
    if (auto* c = AR("AR_InitManually")) c->InitManually();
  };
}

void BindForceAd(NetEventsHub& hub) {
  hub.FA_InitManually = [](std::string_view groupName) {
    if (auto* c = FA("FA_InitManually")) c->InitManually(groupName);
  };
  hub.FA_ForceInit = [](std::string_view groupName) {
    if (auto* c = FA("FA_ForceInit")) c->ForceInitManually(groupName);
  };
  // Without a channel the action is discarded unrun and the answer is false, so a caller must not
  // rely on it to continue. With a channel, the channel decides when to run it, and false does not
  // prove that it was not run: a refusing channel may run it as well.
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
  // The reward action is handed on and not run here, so a missing channel cannot grant a reward.
  hub.RW_Show = [](std::string_view pos, AdAction onRewardSuccess) {
    auto* c = RW("RW_Show");
    return c ? c->Show(pos, std::move(onRewardSuccess)) : false;
  };
  hub.RW_AbleToShow = [] {
    auto* c = RW("RW_AbleToShow");
    return c ? c->AbleToShow() : false;
  };
  hub.RW_GetIgnoreAd = [] {
    // Getter and setter share this name, so the warning does not tell a read from a write.
    auto* c = RW("RW_IgnoreAd");
    return c ? c->IgnoreAd() : false;
  };
  hub.RW_SetIgnoreAd = [](bool value) {
    if (auto* c = RW("RW_IgnoreAd")) c->set_IgnoreAd(value);
  };
}

// The forms without a slot are the full-bottom banner; the show forms drop ActivateView's answer.
void BindBanner(NetEventsHub& hub) {
  using P = NetCallerBannerPlacement;
  // Being constexpr and used by value, it needs no capture in the lambdas below. An ordinary local
  // would have to be captured by copy, since the delegates outlive this function.
  constexpr BannerPlacement bottom = BannerPlacement::FullBottom;
  hub.BN_InitManually = [] {
    if (auto* c = BN("BN_InitManually")) c->InitManually(bottom);
  };
  hub.BN_InitManually_Placement = [](P placement) {
    // The conversion sends a slot outside 1 to 5 to the full-bottom banner, the same one the form
    // without a slot uses.
    if (auto* c = BN("BN_InitManually")) c->InitManually(NetEventsBinder::ToBannerPlacement(placement));
  };
  hub.BN_Show = [] {
    if (auto* c = BN("BN_Show")) c->ActivateView(bottom);
  };
  hub.BN_Show_Placement = [](P placement) {
    if (auto* c = BN("BN_Show")) c->ActivateView(NetEventsBinder::ToBannerPlacement(placement));
  };
  hub.BN_ActivateView = [] {
    auto* c = BN("BN_ActivateView");
    return c ? c->ActivateView(bottom) : false;
  };
  hub.BN_ActivateView_Placement = [](P placement) {
    auto* c = BN("BN_ActivateView");
    return c ? c->ActivateView(NetEventsBinder::ToBannerPlacement(placement)) : false;
  };
  hub.BN_Hide = [] {
    if (auto* c = BN("BN_Hide")) c->Hide(bottom);
  };
  hub.BN_Hide_Placement = [](P placement) {
    if (auto* c = BN("BN_Hide")) c->Hide(NetEventsBinder::ToBannerPlacement(placement));
  };
  hub.BN_AbleToShow = [] {
    auto* c = BN("BN_AbleToShow");
    return c ? c->AbleToShowAt(bottom) : false;
  };
  hub.BN_AbleToShow_Placement = [](P placement) {
    auto* c = BN("BN_AbleToShowAt");
    return c ? c->AbleToShowAt(NetEventsBinder::ToBannerPlacement(placement)) : false;
  };
  // Bound for the full-bottom banner only; there is no counterpart here that takes a placement.
  hub.BN_Expand = [](bool enableClick) {
    auto* c = BN("BN_Expand");
    return c ? c->Expand(bottom, enableClick) : false;
  };
}

void BindMrec(NetEventsHub& hub) {
  hub.Mrec_InitManually = [] {
    if (auto* c = MREC("Mrec_InitManually")) c->InitManually();
  };
  // Makes the same call as Mrec_ActivateView but drops the answer, so a caller who needs the
  // result has to use that one.
  hub.Mrec_Show = [] {
    if (auto* c = MREC("Mrec_Show")) c->ActivateView();
  };
  hub.Mrec_ActivateView = [] {
    auto* c = MREC("Mrec_ActivateView");
    return c ? c->ActivateView() : false;
  };
  hub.Mrec_Hide = [] {
    if (auto* c = MREC("Mrec_Hide")) c->Hide();
  };
  hub.Mrec_UpdatePos_AdPosition = [](std::int32_t adPosition) {
    if (auto* c = MREC("Mrec_UpdatePos")) c->UpdatePos(adPosition);
  };
  // The second way to place the view has its own delegate because its arguments differ. Both
  // pointers are passed on unchecked, so null handling is left to the channel.
  hub.Mrec_UpdatePos_TargetObj = [](engine::GameObject* targetObj, engine::Camera* camera) {
    if (auto* c = MREC("Mrec_UpdatePos")) c->UpdatePos(targetObj, camera);
  };
  hub.Mrec_AbleToShow = [] {
    auto* c = MREC("Mrec_AbleToShow");
    return c ? c->AbleToShow() : false;
  };
  hub.Mrec_GetSize = [] {
    auto* c = MREC("Mrec_GetSize");
    // A default Vector2 stands for no channel, so layout code has to cope with that size.
    return c ? c->GetSize() : engine::Vector2();
  };
}

void BindPopup(NetEventsHub& hub) {
  hub.PU_InitManually = [](std::string_view groupName) {
    if (auto* c = PU("PU_InitManually")) c->InitManually(groupName);
  };
  hub.PU_ForceInit = [](std::string_view groupName) {
    if (auto* c = PU("PU_ForceInit")) c->ForceInitManually(groupName);
  };
  // Reports nothing back, so a caller who needs to know beforehand has to ask PU_AbleToShow.
  hub.PU_Show = [](std::string_view pos) {
    if (auto* c = PU("PU_Show")) c->Show(pos);
  };
  hub.PU_Hide = [](std::string_view pos) {
    if (auto* c = PU("PU_Hide")) c->Hide(pos);
  };
  // The layout pointer is passed through as it is, null included, and is not kept here.
  hub.PU_UpdatePos = [](std::string_view pos, PULayout* layout) {
    if (auto* c = PU("PU_UpdatePos")) c->UpdatePos(pos, layout);
  };
  hub.PU_AbleToShow = [](std::string_view pos) {
    auto* c = PU("PU_AbleToShow");
    return c ? c->AbleToShow(pos) : false;
  };
}

void BindCollap(NetEventsHub& hub) {
  hub.CL_InitManually = [] {
    if (auto* c = CL("CL_InitManually")) c->InitManually();
  };
  hub.CL_Show = [] {
    if (auto* c = CL("CL_Show")) c->Show();
  };
  hub.CL_Hide = [] {
    if (auto* c = CL("CL_Hide")) c->Hide();
  };
  hub.CL_AbleToShow = [] {
    // Logs a warning on each call while the channel is missing, so polling it every frame in such
    // a scene fills the log.
    auto* c = CL("CL_AbleToShow");
    return c ? c->AbleToShow() : false;
  };
}

}  // namespace

// Replaces the whole sink. A function left empty in the new one is not kept from the old one; that
// kind of call then goes to the SDK.
void NetEventsBinder::SetAnalyticsSink(AnalyticsSink sink) { Sink() = std::move(sink); }

void NetEventsBinder::UseAnalyticsBridge() {
  // Fills the sink by position: plain event, event with parameters, user property. The order has
  // to follow the fields of AnalyticsSink.
  SetAnalyticsSink({[](std::string_view eventName) { FirebaseAnalyticsBridge::LogEvent(eventName); },
                    [](std::string_view eventName, const AnalyticsParameters& parameters) {
                      FirebaseAnalyticsBridge::LogEvent(eventName, parameters);
                    },
                    [](std::string_view name, std::string_view value) {
                      FirebaseAnalyticsBridge::SetUserProperty(name, value);
                    }});
}

// Does not look at the settings flag; the routing has decided that before this is called.
void NetEventsBinder::SendEvent(std::string_view eventName) {
  const AnalyticsSink& sink = Sink();
  if (sink.logEvent) {
    sink.logEvent(eventName);
  } else {
    platform::Sdks::FirebaseAnalytics().LogEvent(eventName);
  }
}

void NetEventsBinder::SendEvent(std::string_view eventName, const AnalyticsParameters& parameters) {
  const AnalyticsSink& sink = Sink();
  // Each sink function is tested by itself, so a sink with only logEvent set still lets events
  // with parameters go to the SDK.
  if (sink.logEventWithParams) {
    sink.logEventWithParams(eventName, parameters);
  } else {
    platform::Sdks::FirebaseAnalytics().LogEvent(eventName, parameters);
  }
}

void NetEventsBinder::SendUserProperty(std::string_view name, std::string_view value) {
  const AnalyticsSink& sink = Sink();
  if (sink.setUserProperty) {
    sink.setUserProperty(name, value);
  } else {
    platform::Sdks::FirebaseAnalytics().SetUserProperty(name, value);
  }
}

bool NetEventsBinder::ShouldSendTrackingToFirebase() {
  const NetConfigsSO* settings = NetConfigsSO::Ins();
  // Missing settings count as off, so no event is sent without them.
  return settings && settings->Tracking_SendToFirebase();
}

// Reads the flag once, when called, and stores the matching functions, so a later change of the
// flag takes effect only after another call. A null hub returns early and leaves the tracking
// system's emitters as they were.
void NetEventsBinder::ConfigureTrackingRouting(NetEventsHub* hub) {
  if (!hub) return;
  // Set ahead of the flag test because user properties go out whatever the flag says. An empty
  // name is dropped.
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
    // The tracking system does not go through the hub but holds two emitters of its own. Both
    // branches have to set both pairs, or the old routing would survive a change of the flag.
    // Unlike the hub's delegates, these pass names on without testing for empty ones.
    NetTrackingSystem::set_Emit([](std::string_view eventName) { SendEvent(eventName); });
    NetTrackingSystem::set_EmitWithParams(
        [](std::string_view eventName, const AnalyticsParameters& parameters) { SendEvent(eventName, parameters); });
  } else {
    // Dropped silently: no warning, unlike an unbound delegate.
    hub->LogEvent = [](std::string_view) {};
    hub->LogEvent_Params = [](std::string_view, const AnalyticsParameters&) {};
    NetTrackingSystem::set_Emit([](std::string_view) {});
    NetTrackingSystem::set_EmitWithParams([](std::string_view, const AnalyticsParameters&) {});
  }
}

// Renews only the tracking functions: channel delegates, waiting subscriptions and the bind count
// stay as they are.
void NetEventsBinder::RefreshTrackingRouting() { ConfigureTrackingRouting(NetHubLocator::GetHub()); }

// Lets the set-up object's refresh run the routing again after the flag has changed.
void NetEventsBinder::InstallTrackingRoutingHook() { TARN_SETUP::SetTrackingRoutingHook(&RefreshTrackingRouting); }

BannerPlacement NetEventsBinder::ToBannerPlacement(NetCallerBannerPlacement placement) {
  // Tested as a number because an enum variable can hold a value that no enumerator names. 2
  // becomes TopLeft, while 0, 6 and -1 become FullBottom. The cast relies on both enums giving
  // slots 1 to 5 the same numbers.
  const auto value = static_cast<std::int32_t>(placement);
  return value >= 1 && value <= 5 ? static_cast<BannerPlacement>(value) : BannerPlacement::FullBottom;
}

// May run more than once: each run starts from empty delegates, so nothing from an earlier bind is
// left over, and adds one to the bind count.
void NetEventsBinder::Bind() {
  NetEventsHub* hub = NetHubLocator::GetHub();
  if (!hub) return;
  hub->ClearAllDelegates();
  // The emitters live outside the hub, so ClearAllDelegates does not reach them.
  // ConfigureTrackingRouting below sets them anew.
  NetTrackingSystem::set_Emit(nullptr);
  NetTrackingSystem::set_EmitWithParams(nullptr);
  BindRemoteConfig(*hub);
  ConfigureTrackingRouting(hub);
  // The start-up flags of the back-ends.
  hub->AdmobMediation_IsInitComplete = [] { return Admob_MediationManager::IsInitComplete(); };
  hub->MaxMediation_IsInitComplete = [] { return Max_MediationManager::IsInitComplete(); };
  InstallTrackingRoutingHook();
  BindAppLaunch(*hub);
  BindAppResume(*hub);
  BindForceAd(*hub);
  BindRewarded(*hub);
  BindBanner(*hub);
  BindMrec(*hub);
  BindPopup(*hub);
  BindCollap(*hub);
  // Has to come after the groups above, because the replay goes through their delegates. Run
  // before BindForceAd, for example, it would find BreakAd_SubNotifyBeforeShow still empty.
  NetCallerAPI::FlushDeferredEventSubscriptions();
  // Comes last, so that the hub reports itself bound only once its delegates are set and the
  // waiting subscriptions have been replayed.
  hub->MarkBound(BinderName);
}

}  // namespace tarn
