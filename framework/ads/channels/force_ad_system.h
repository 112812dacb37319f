#pragma once
// The interstitial channel ("force ads") on the persistent root: four gates in a fixed order (channel
// switch, placement switch, pacing since the last full-screen close, developer switch), the lifetime
// impression counters in the preference store, the hand-off of shows to the ad core with the game's
// completion action run exactly once, and the timed break-ad cycle at one configured placement.
//
// Main thread only, except adding and removing the break-ad event handlers.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/delegate.h"
#include "framework/ads/api/ad_channel_system.h"
#include "framework/ads/api/ad_records.h"
#include "framework/ads/api/ad_system_configs.h"
#include "framework/ads/channels/channel_event.h"
#include "framework/tracking/tracking_types.h"

namespace tarn {

// Interstitial gates, pacing, counters and the break-ad cycle.
class ForceAdSystem : public ForceAdChannelBase {
 public:
  static constexpr std::string_view KEY_FA_TOTAL_IMP = "fa_total_impression";
  static constexpr std::string_view KEY_FA_COUNT_PREFIX = "fa_count_";
  static constexpr std::int32_t kNoResetFrame = -999999;

  // What the pacing gate found for one placement.
  struct WaitInfo {
    bool enough = false;
    float deltaTimeAds = 0;
    float minTime = 0;
  };

  // ---- Scene settings ----
  // Developer switch: every show is refused while it is on.
  bool IgnoreAd = false;
  // Starts the break-ad cycle when the channel is created (the channel is not set up then, so the
  // start is refused; kept for the scene's setting).
  bool breakAdAutoStart = false;

  // True until the first interstitial impression of the run is counted; the launch capping applies
  // meanwhile.
  bool IsFirstFA() const { return isFirstFA_; }

  void Setup(AdCoreBase* core, std::shared_ptr<const ForceAdChannelConfig> configs) override;

  bool Show(std::string_view pos, AdAction actionDone) override;
  // Every gate passes (pacing included) and the placement's group is ready. Writes nothing.
  bool AbleToShow(std::string_view pos) override;
  // Asks the core to load the group unless it is one the channel starts by itself.
  void InitManually(std::string_view groupName) override;
  // Asks the core to load the group in any case.
  void ForceInitManually(std::string_view groupName) override;
  bool IsGroupReady(std::string_view groupName);

  // All gates in order; on a refusal reason holds the first failing gate's text.
  bool SystemCheck(std::string_view pos, std::string& reason, bool ignoreTimeCapping) const;
  // The first entry named pos (ordinal), or nullptr.
  const ForceAdPositionConfig* GetPosInfo(std::string_view pos) const;
  WaitInfo IsWaitEnoughTime(const ForceAdPositionConfig& entry) const;
  // Least seconds between the last full-screen close and a show at the entry's placement.
  float CalMinTime(const ForceAdPositionConfig& entry) const;
  static std::int32_t GetImpressionCount(std::string_view pos);
  static std::int32_t GetTotalImpressionCount();
  void IncreaseImpressionCount(std::string_view pos);
  bool IsAutoInitGroup(std::string_view groupName);
  void TryAutoInitializeGroups();
  TrackingReason ResolveSystemCheckTrackingReason(std::string_view pos, bool ignoreTimeCapping) const;
  static TrackingReason DisableTrackingReason() { return TrackingReason::ConfigDisabled; }
  // The record's placements; nullptr without a record or a list.
  const std::vector<ForceAdPositionConfig>* GetListPos() const;
  std::vector<std::string> GetTotalGroup();
  std::string GetDebugInfo() override;
  std::string GetDebugInfoGroup(std::string_view groupName);

  // ---- Break-ad cycle ----
  // Starts (or restarts the count of) the cycle when its enable gate passes.
  void StartBreakAd() override;
  void StopBreakAd() override;
  // Restarts the count of a running cycle.
  void BreakAd_ResetNow(std::string_view reason);
  bool BreakAd_IsRunning() const { return break_isRunning_; }
  bool BreakAd_IsEnable(std::string& reason) const;
  void BreakAd_AddNotifyBeforeShow(const BreakAdNoticeHandler& handler) override;
  void BreakAd_RemoveNotifyBeforeShow(const BreakAdNoticeHandler& handler) override;
  TrackingReason ResolveBreakEnableTrackingReason() const;
  TrackingReason ResolveBreakAutoShowTrackingReason(std::string_view pos, bool ignoreTimeCapping) const;
  std::string GetDebugInfoBreakAd();

  // Placement and seconds left; once per count, the notice lead before the target.
  ChannelEvent<std::string, int> BreakAd_OnNotifyBeforeShow;
  // The full-screen group is about to show the break ad.
  ChannelEvent<std::string> BreakAd_OnShown;
  ChannelEvent<std::string> BreakAd_OnClosed;
  // Placement and reason: an attempt failed after the enable gate, or the break ad failed to show.
  ChannelEvent<std::string, std::string> BreakAd_OnShowFail;

  float break_elapsed() const { return break_elapsed_; }
  bool break_notiSent() const { return break_notiSent_; }
  bool break_isAttemptingShow() const { return break_isAttemptingShow_; }
  const std::string& break_activePos() const { return break_activePos_; }
  const std::string& break_activeGroup() const { return break_activeGroup_; }

 protected:
  void Awake() override;
  void Update() override;
  void OnDestroy() override;

 private:
  enum class Gate { Pass, Disabled, Position, Time, Ignored };
  struct GateResult {
    Gate gate = Gate::Pass;
    WaitInfo wait;
  };
  GateResult EvaluateGates(std::string_view pos, bool ignoreTimeCapping) const;
  std::string GateText(const GateResult& result) const;
  static TrackingReason GateTrackingReason(Gate gate);

  void OnAdCoreInitCompleted();
  // The request steps shared by the manual and the forced start of a group.
  void RequestGroupInit(std::string_view groupName, bool force);
  void OnFsDisplayed(const AdInfo& info);
  void OnFsBeforeOpen(const AdInfo& info);

  const std::string* Break_GetPosSafe() const;
  const ForceAdPositionConfig* Break_GetPosInfoSafe() const;
  std::int32_t Break_GetNotiBeforeTimeSafe() const;
  void Break_Step();
  void Break_TryAttemptShow(std::string_view pos);
  // Why the count restarts. The reset line names it; a failure or the stop also ends the attempt in
  // progress.
  enum class BreakReset {
    StartBreakAd,
    StopBreakAd,
    ResetNow,  // the caller's reason, as given
    OnFsBeforeOpen,
    Break_OnClosed,
    EnableGateFail,  // with the gate's reason
    SystemCheckFail,
    GroupNull,
    NotReady,
    ShowReturnFalse,
    ShowFailException,
    ShowFailEvent,
  };
  // detail: the caller's reason of ResetNow, the gate's reason of EnableGateFail; unused otherwise.
  void Break_ResetCycle(BreakReset reason, bool forceSameFrame, std::string_view detail = {});
  static bool BreakResetEndsAttempt(BreakReset reason);
  static std::string BreakResetText(BreakReset reason, std::string_view detail);
  void Break_ClearAttempt();
  void Break_ClearState();
  void Break_OnFSBeforeOpen(const AdInfo& info);
  void Break_OnFSClosed(const AdInfo& info);
  void Break_OnFSShowFail(const AdInfo& info);

  bool isFirstFA_ = true;
  engine::SubscriptionBag subscriptions_;

  bool break_isRunning_ = false;
  float break_elapsed_ = 0;
  bool break_notiSent_ = false;
  bool break_isAttemptingShow_ = false;
  std::string break_activePos_;
  std::string break_activeGroup_;
  std::int32_t break_lastResetFrame_ = kNoResetFrame;
};

}  // namespace tarn
