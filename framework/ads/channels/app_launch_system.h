#pragma once
// The app-open channel at launch on the persistent root: once per run it tries one app-open ad at
// "app_launch" inside a window on the scaled launch clock (not before the minimum wait, not once the
// time-out has passed), and tells listeners, once each and in this order, that the ad is about to be
// requested and that the launch phase is over, whatever happened. An unscaled 15 s fallback ends the
// phase when the core never reports the close, so the launch flow always goes on.
//
// Main thread only, except adding and removing the two events' handlers.

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "engine/core/delegate.h"
#include "framework/ads/api/ad_channel_system.h"
#include "framework/ads/api/ad_system_configs.h"
#include "framework/ads/channels/channel_event.h"
#include "framework/tracking/tracking_types.h"

namespace tarn {

// The launch window, its clocks and the launch phase's two events.
class AppLaunchSystem : public AppLaunchChannelBase {
 public:
  static constexpr std::string_view kPlacement = "app_launch";
  static constexpr float AdCloseCallbackFallbackSeconds = 15;

  // What one show attempt came to.
  enum class AutoShowAttemptResult : std::int32_t { ContinueWaiting = 0, Started = 1, Completed = 2 };

  // ---- Scene settings ----
  // Developer switch: the launch ad is never requested (the phase still completes).
  bool IgnoreAd = false;

  void Setup(AdCoreBase* core, std::shared_ptr<const AppLaunchChannelConfig> configs) override;

  // Starts the launch clock and the launch group when the channel does not start by itself.
  void InitManually() override;
  // Inside the window, the channel enabled and not ignored, and the launch group ready.
  bool AbleToShow() override;
  void AddOnAdLaunchBeforeShow(const LaunchHandler& handler) override;
  void RemoveOnAdLaunchBeforeShow(const LaunchHandler& handler) override;
  void AddOnAdLaunchComplete(const LaunchHandler& handler) override;
  void RemoveOnAdLaunchComplete(const LaunchHandler& handler) override;

  static TrackingReason DisableTrackingReason() { return TrackingReason::ConfigDisabled; }

  // Scaled game time since start: stands still while the time scale is 0.
  static float GetLaunchClockTime();
  // Unscaled time since start.
  static float GetCloseFallbackClockTime();
  // The least wait before the ad may be requested (5 s unless the record sets more than 0).
  float GetTimeMinSeconds() const;
  // When the window closes: the record's value when above 0 and not below the minimum, else the
  // minimum + 5 s; 10 s without a record.
  float GetEffectiveTimeoutSeconds() const;
  // Seconds on the launch clock since it started; 0 before.
  float GetLaunchElapsed() const;
  bool IsTimeMinReached() const;
  bool IsTimeoutReached() const;

  bool isLaunchClockStarted() const { return isLaunchClockStarted_; }
  float launchTime() const { return launchTime_; }
  bool isInitCalled() const { return isInitCalled_; }
  bool isTimedOut() const { return isTimedOut_; }
  bool waitingAdCloseCallback() const { return waitingAdCloseCallback_; }
  bool isBeforeShowCalled() const { return isBeforeShowCalled_; }
  bool isCompleteCalled() const { return isCompleteCalled_; }
  // The launch routine has ended (shown, completed or handed to the core).
  bool routineEnded() const { return routineEnded_; }

  std::string GetDebugInfo() override;
  std::string GetDebugGroup();

  // Raised just before the ad is requested from the core, or just before the completion when no ad
  // is shown; at most once per run.
  ChannelEvent<> OnAdLaunchBeforeShow;
  // Raised when the launch phase is over; at most once per run, always after OnAdLaunchBeforeShow.
  ChannelEvent<> OnAdLaunchComplete;

 protected:
  void Awake() override;
  void Update() override;
  void OnDestroy() override;

 private:
  void OnAdCoreInitCompleted();
  void StartLaunchClockIfNeeded(std::string_view reason);
  // One step of the launch routine; true when the routine ends.
  bool LaunchStep();
  void TryLogTimeMinReached();
  void TryCallBeforeShowOnce(std::string_view reason);
  void TryCallCompleteOnce(std::string_view reason);
  void TrackAutoShowEntry();
  void TrackAutoShowFail(TrackingReason reason);
  void StartAdCloseCallbackFallback();
  void CheckCloseFallback();
  AutoShowAttemptResult TryStartAutoShow();
  bool CoreReady();

  float launchTime_ = 0;
  bool isLaunchClockStarted_ = false;
  bool isInitCalled_ = false;
  bool isTimedOut_ = false;
  bool enterTracked_ = false;
  bool enterFailTracked_ = false;
  bool waitingAdCloseCallback_ = false;
  float adCloseFallbackStartTime_ = 0;
  bool timeMinReachedLogged_ = false;
  bool isBeforeShowCalled_ = false;
  bool isCompleteCalled_ = false;
  bool routineEnded_ = false;
  bool noCoreLogged_ = false;
  engine::SubscriptionBag subscriptions_;
};

}  // namespace tarn
