#pragma once
// The app-open channel on resume on the persistent root: each return to the foreground asks the core
// for an app-open ad at "app_resume", except the first return of the run, a return that follows the
// opening of any full-screen ad or a banner click (blocked once), and any return before remote
// configuration has applied its fetched data. Main thread only.

#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "engine/core/delegate.h"
#include "framework/ads/api/ad_channel_system.h"
#include "framework/ads/api/ad_records.h"
#include "framework/ads/api/ad_system_configs.h"
#include "framework/tracking/tracking_types.h"

namespace tarn {

// Resume ads with their skip and block rules.
class AppResumeSystem : public AppResumeChannelBase {
 public:
  static constexpr std::string_view kPlacement = "app_resume";

  // ---- Scene settings ----
  // Developer switch: no resume ad is requested.
  bool IgnoreAd = false;

  void Setup(AdCoreBase* core, std::shared_ptr<const AppResumeChannelConfig> configs) override;

  // Starts the resume group when the channel does not start by itself.
  void InitManually() override;
  // The gates and, when they pass, the core's show; run on a return that is neither blocked nor the
  // first.
  void TryShowOnResume();

  static TrackingReason DisableTrackingReason() { return TrackingReason::ConfigDisabled; }
  // Remote configuration has applied its fetched data: the running RemoteConfig exists and its
  // IsDataFetched is set, unless a query was installed.
  static bool IsRemoteConfigReady();
  // Answers IsRemoteConfigReady instead of the running RemoteConfig (tests); empty restores it.
  // Cleared with the process-wide state.
  static void set_RemoteConfigReadyQuery(std::function<bool()> query);

  bool blockAppOpenAfterAds() const { return blockAppOpenAfterAds_; }
  bool firstTimeOpenApp() const { return firstTimeOpenApp_; }

  std::string GetDebugInfo() override;
  std::string GetDebugGroup();

 protected:
  void Awake() override;
  void OnDestroy() override;
  // The app going to the background (true) or coming back (false).
  void OnApplicationPause(bool pauseStatus) override;

 private:
  void OnAdCoreInitCompleted();
  void OnAnyFSBeforeOpen(const AdInfo& info);
  void OnBannerClickedHandler(const AdInfo& info);

  bool blockAppOpenAfterAds_ = false;
  bool firstTimeOpenApp_ = true;
  engine::SubscriptionBag subscriptions_;
};

}  // namespace tarn
