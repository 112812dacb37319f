#pragma once
// Between the facade and the ad channel systems: the data asset "NetEventsHub" of one delegate per
// facade operation, its locator, and the binder that fills the delegates when the ads hub is created
// (net_events_binder.cpp), so the facade never refers to ad code.
//
// Main thread only.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/assets/scriptable_object.h"
#include "engine/core/math.h"
#include "engine/json/json_fields.h"
#include "framework/ads/api/ad_records.h"
#include "framework/tracking/tracking_types.h"
#include "platform/firebase/firebase_analytics.h"

namespace engine {
class Camera;
class GameObject;
}  // namespace engine

namespace tarn {

class PULayout;

// The facade's banner slots; values outside 1 to 5 mean FullBottom.
enum class NetCallerBannerPlacement : std::int32_t {
  FullBottom = 0,
  FullTop = 1,
  TopLeft = 2,
  TopRight = 3,
  BottomLeft = 4,
  BottomRight = 5,
};

using BreakAdNotice = KeyedHandler<std::string, int>;
using KeyedAction = KeyedHandler<>;
using AnalyticsParameters = std::vector<platform::Parameter>;

// One delegate per facade operation; an empty delegate means "not bound". Loaded once per run from
// the resources; the four status fields show the last bind.
class NetEventsHub : public engine::ScriptableObject {
 public:
  static constexpr std::string_view kAssetType = "NetEventsHub";
  static constexpr std::string_view kAssetName = "NetEventsHub";

  template <class Sig>
  using Fn = std::function<Sig>;

  // Lets engine::WeakRef<NetEventsHub> see the asset go when the resources drop it.
  std::weak_ptr<const void> lifetime() const { return lifetime_.token(); }

  bool IsBound() const { return isBound; }
  const std::string& BoundBy() const { return boundBy; }
  std::int32_t BindCount() const { return bindCount; }
  const std::string& LastBindTimeUtc() const { return lastBindTimeUtc; }

  void MarkBound(std::string_view binderName);
  // Empties every delegate and the bound mark; the bind count and time stay.
  void ClearAllDelegates();

  bool isBound = false;
  std::string boundBy;
  std::int32_t bindCount = 0;
  // UTC, round-trip format: 2026-12-18T09:19:38.1234567Z.
  std::string lastBindTimeUtc;

  TARN_JSON_FIELDS(isBound, boundBy, bindCount, lastBindTimeUtc)

  Fn<std::string(std::string_view key)> RemoteConfig_GetCustom;
  Fn<bool()> RemoteConfig_IsFetchComplete;
  Fn<void(const KeyedAction&)> RemoteConfig_SubAllJsonsComplete;
  Fn<void(const KeyedAction&)> RemoteConfig_UnsubAllJsonsComplete;
  Fn<void(std::string_view eventName)> LogEvent;
  Fn<void(std::string_view eventName, const AnalyticsParameters& parameters)> LogEvent_Params;
  Fn<void(std::string_view propertiesName, std::string_view value)> SetUserProperty;
  Fn<bool()> AdmobMediation_IsInitComplete;
  Fn<bool()> MaxMediation_IsInitComplete;

  Fn<void()> AL_InitManually;
  Fn<void(const KeyedAction&)> AL_SubOnBeforeAdShow;
  Fn<void(const KeyedAction&)> AL_UnsubOnBeforeAdShow;
  Fn<void(const KeyedAction&)> AL_SubOnAdComplete;
  Fn<void(const KeyedAction&)> AL_UnsubOnAdComplete;
  Fn<bool()> AL_AbleToShow;

  Fn<void()> AR_InitManually;

  Fn<void(std::string_view groupName)> FA_InitManually;
  Fn<void(std::string_view groupName)> FA_ForceInit;
  Fn<bool(std::string_view pos, AdAction actionDone)> FA_Show;
  Fn<bool(std::string_view pos)> FA_AbleToShow;
  Fn<void()> FA_StartBreakAd;
  Fn<void()> FA_StopBreakAd;
  Fn<void(const BreakAdNotice&)> BreakAd_SubNotifyBeforeShow;
  Fn<void(const BreakAdNotice&)> BreakAd_UnsubNotifyBeforeShow;

  Fn<void()> RW_InitManually;
  Fn<bool(std::string_view pos, AdAction onRewardSuccess)> RW_Show;
  Fn<bool()> RW_AbleToShow;
  Fn<bool()> RW_GetIgnoreAd;
  Fn<void(bool value)> RW_SetIgnoreAd;

  Fn<void()> BN_InitManually;
  Fn<void(NetCallerBannerPlacement)> BN_InitManually_Placement;
  Fn<void()> BN_Show;
  Fn<void(NetCallerBannerPlacement)> BN_Show_Placement;
  Fn<bool()> BN_ActivateView;
  Fn<bool(NetCallerBannerPlacement)> BN_ActivateView_Placement;
  Fn<void()> BN_Hide;
  Fn<void(NetCallerBannerPlacement)> BN_Hide_Placement;
  Fn<bool()> BN_AbleToShow;
  Fn<bool(NetCallerBannerPlacement)> BN_AbleToShow_Placement;
  Fn<bool(bool enableClick)> BN_Expand;

  Fn<void()> Mrec_InitManually;
  Fn<void()> Mrec_Show;
  Fn<bool()> Mrec_ActivateView;
  Fn<void()> Mrec_Hide;
  Fn<void(std::int32_t adPosition)> Mrec_UpdatePos_AdPosition;
  Fn<void(engine::GameObject* targetObj, engine::Camera* camera)> Mrec_UpdatePos_TargetObj;
  Fn<bool()> Mrec_AbleToShow;
  Fn<engine::Vector2()> Mrec_GetSize;

  Fn<void(std::string_view groupName)> PU_InitManually;
  Fn<void(std::string_view groupName)> PU_ForceInit;
  Fn<void(std::string_view pos)> PU_Show;
  Fn<void(std::string_view pos)> PU_Hide;
  Fn<void(std::string_view pos, PULayout* layout)> PU_UpdatePos;
  Fn<bool(std::string_view pos)> PU_AbleToShow;

  Fn<void()> CL_InitManually;
  Fn<void()> CL_Show;
  Fn<void()> CL_Hide;
  Fn<bool()> CL_AbleToShow;

 private:
  // The hub's identity for weak references. Copies get a fresh one and assignment keeps its own, so
  // resetting the hub's fields by assignment leaves the references held elsewhere valid.
  class Lifetime {
   public:
    Lifetime() : token_(std::make_shared<char>()) {}
    Lifetime(const Lifetime&) : Lifetime() {}
    Lifetime& operator=(const Lifetime&) { return *this; }
    std::weak_ptr<const void> token() const { return token_; }

   private:
    std::shared_ptr<const char> token_;
  };
  Lifetime lifetime_;
};

// Finds the hub asset.
class NetHubLocator {
 public:
  // The hub, loaded once and kept while the resources hold it; nullptr (with the warning
  // "[NetHubLocator] NetEventsHub not found at Resources.") when the asset is missing, which is
  // looked up, and warned about, again at every access.
  static NetEventsHub* Hub() { return GetHub(); }
  static NetEventsHub* GetHub();
  // Forgets the hub; the next access loads it again.
  static void ResetCache();
};

// Where routed analytics go: by default straight to the Firebase Analytics SDK; the queueing
// analytics bridge takes over once it is installed (UseAnalyticsBridge).
struct AnalyticsSink {
  std::function<void(std::string_view eventName)> logEvent;
  std::function<void(std::string_view eventName, const AnalyticsParameters& parameters)> logEventWithParams;
  std::function<void(std::string_view name, std::string_view value)> setUserProperty;
};

// Fills the hub with forwarders to the channel systems of the running ads hub, and routes analytics:
// game events and the framework's tracking events go to analytics or nowhere, by the settings flag
// tracking_SendToFirebase; user properties always go out. Each forwarder fetches the ads hub and its
// channel at every call; when either is gone it warns ("[NetEventsBinder] AdsLogic missing.
// Ignored: " or "... Channel missing. Ignored: " and the operation) and answers the neutral result.
class NetEventsBinder {
 public:
  static constexpr std::string_view BinderName = "AdsLogic";

  // Clears the hub, empties the tracking sinks, routes tracking, binds every channel operation,
  // replays the facade's pending subscriptions and marks the hub bound. Does nothing without the hub.
  static void Bind();
  // Routes tracking again from the settings asset (after its preset or flag changed); nothing else
  // of the bind is repeated. The set-up object's refresh runs it once the hook is installed.
  static void RefreshTrackingRouting();
  // Installs RefreshTrackingRouting as the set-up object's tracking-routing hook (Bind does too).
  static void InstallTrackingRoutingHook();
  static bool ShouldSendTrackingToFirebase();
  static void ConfigureTrackingRouting(NetEventsHub* hub);
  // 1 to 5 map to the slot of the same number, anything else to FullBottom.
  static BannerPlacement ToBannerPlacement(NetCallerBannerPlacement placement);

  // Replaces the analytics path; an empty sink restores the direct one. Cleared with the
  // process-wide state.
  static void SetAnalyticsSink(AnalyticsSink sink);
  // Sends routed analytics through FirebaseAnalyticsBridge, which holds events until remote
  // configuration reports Firebase ready.
  static void UseAnalyticsBridge();
  // The analytics path in use.
  static void SendEvent(std::string_view eventName);
  static void SendEvent(std::string_view eventName, const AnalyticsParameters& parameters);
  static void SendUserProperty(std::string_view name, std::string_view value);
};

}  // namespace tarn
