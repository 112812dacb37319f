#pragma once
// The static facade through which the game, the launch sequence and the debug console reach the whole
// ad framework: the eight ad channels, the remote-configuration texts and analytics.
//
// Every operation invokes the hub delegate of its name. Before the ads hub binds the hub, an
// operation degrades to its neutral result with the engine warning "[NetCallerAPI] Hub missing.
// Ignored: " or "[NetCallerAPI] Delegate null (not bound). Ignored: " and its name (the argument-free
// status queries, BN_AbleToShowAt and Mrec_GetSize stay silent). Subscriptions made before the bind
// wait in pending sets (one entry per handler identity) and are replayed by the bind. Main thread only.

#include <cstdint>
#include <string>
#include <string_view>

#include "engine/core/math.h"
#include "framework/ads/api/ad_records.h"
#include "framework/ads/api/net_events_hub.h"

namespace engine {
class Camera;
class GameObject;
}  // namespace engine

namespace tarn {

class PULayout;

// The one entry of game code into ads, remote configuration and analytics.
class NetCallerAPI {
 public:
  static NetEventsHub* Hub() { return NetHubLocator::Hub(); }

  // Mediation start-up flags.
  static bool AdmobMediation_IsInitComplete();
  static bool MaxMediation_IsInitComplete();

  // Remote configuration.
  static std::string RemoteConfig_GetCustom(std::string_view key);
  static bool RemoteConfig_IsFetchComplete();
  static void RemoteConfig_SubAllJsonsComplete(const KeyedAction& handler);
  static void RemoteConfig_UnsubAllJsonsComplete(const KeyedAction& handler);

  // Analytics.
  static void LogEvent(std::string_view eventName);
  static void LogEvent(std::string_view eventName, const AnalyticsParameters& parameters);
  static void SetUserProperty(std::string_view propertiesName, std::string_view value);

  // App-open at launch.
  static void AL_InitManually();
  static void AL_SubOnBeforeAdShow(const KeyedAction& handler);
  static void AL_UnsubOnBeforeAdShow(const KeyedAction& handler);
  static void AL_SubOnAdComplete(const KeyedAction& handler);
  static void AL_UnsubOnAdComplete(const KeyedAction& handler);
  static bool AL_AbleToShow();

  // App-open on resume.
  static void AR_InitManually();

  // Interstitial. FA_Show answers whether a show started; when the hub is not bound actionDone is
  // not run at all; once forwarded the channel runs it exactly once.
  static void FA_InitManually(std::string_view groupName);
  static void FA_ForceInit(std::string_view groupName);
  static bool FA_Show(std::string_view pos, AdAction actionDone = {});
  static bool FA_AbleToShow(std::string_view pos);
  static void FA_StartBreakAd();
  static void FA_StopBreakAd();
  static void BreakAd_SubNotifyBeforeShow(const BreakAdNotice& handler);
  static void BreakAd_UnsubNotifyBeforeShow(const BreakAdNotice& handler);

  // Rewarded. The facade never runs onRewardSuccess itself.
  static void RW_InitManually();
  static bool RW_Show(std::string_view pos, AdAction onRewardSuccess = {});
  static bool RW_AbleToShow();
  static bool RW_IgnoreAd();
  static void set_RW_IgnoreAd(bool value);

  // Banner; the forms without a slot mean FullBottom.
  static void BN_InitManually();
  static void BN_InitManually(NetCallerBannerPlacement placement);
  static void BN_Show();
  static void BN_Show(NetCallerBannerPlacement placement);
  static bool BN_ActivateView();
  static bool BN_ActivateView(NetCallerBannerPlacement placement);
  static void BN_Hide();
  static void BN_Hide(NetCallerBannerPlacement placement);
  static bool BN_AbleToShow();
  static bool BN_AbleToShowAt(NetCallerBannerPlacement placement);
  static bool BN_Expand(bool enableClick);

  // MREC.
  static void Mrec_InitManually();
  static void Mrec_Show();
  static bool Mrec_ActivateView();
  static void Mrec_Hide();
  static void Mrec_UpdatePos(std::int32_t adPosition);
  static void Mrec_UpdatePos(engine::GameObject* targetObj, engine::Camera* camera);
  static bool Mrec_AbleToShow();
  static engine::Vector2 Mrec_GetSize();

  // Native pop-up.
  static void PU_InitManually(std::string_view groupName);
  static void PU_ForceInit(std::string_view groupName);
  static void PU_Show(std::string_view pos);
  static void PU_Hide(std::string_view pos);
  static void PU_UpdatePos(std::string_view pos, PULayout* layout);
  static bool PU_AbleToShow(std::string_view pos);

  // Collapsible banner.
  static void CL_InitManually();
  static void CL_Show();
  static void CL_Hide();
  static bool CL_AbleToShow();

  // Replays the pending subscriptions through the bound delegates; run by the binder.
  static void FlushDeferredEventSubscriptions();

  // Pending subscriptions, for diagnostics and tests.
  static std::size_t PendingRemoteConfigAllJsonsCompleteCount();
  static std::size_t PendingALOnBeforeAdShowCount();
  static std::size_t PendingALOnAdCompleteCount();
  static std::size_t PendingBreakAdNotifyBeforeShowCount();
};

}  // namespace tarn
