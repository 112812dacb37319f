#pragma once
// The rewarded channel on the persistent root: turns a show request with its reward callback into a
// core show, grants the reward at most once, in the frame loop after the network reported it, and
// counts rewarded impressions under "rw_count" in the preference store. Main thread only.

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "engine/core/delegate.h"
#include "framework/ads/api/ad_channel_system.h"
#include "framework/ads/api/ad_records.h"
#include "framework/ads/api/ad_system_configs.h"

namespace tarn {

// Rewarded shows and the deferred grant of their reward.
class RewardedSystem : public RewardedChannelBase {
 public:
  static constexpr std::string_view KEY_RW_COUNT = "rw_count";

  void Setup(AdCoreBase* core, std::shared_ptr<const RewardedChannelConfig> configs) override;

  // Starts loading the rewarded group when the channel does not start by itself.
  void InitManually() override;
  // False (callback not run) when disabled or the core refuses; true with the callback run at once
  // under IgnoreAd; otherwise the core's answer, the callback pending until the reward.
  bool Show(std::string_view pos, AdAction onRewardSuccess) override;
  bool AbleToShow() override;
  bool IgnoreAd() const override { return ignoreAd_; }
  void set_IgnoreAd(bool value) override { ignoreAd_ = value; }

  static std::int32_t GetImpressionCount();
  bool IsGetReward() const { return isGetReward_; }
  bool rwActionPending() const { return static_cast<bool>(rwAction_); }

  std::string GetDebugInfo() override;
  std::string GetDebugGroup();

 protected:
  void Awake() override;
  void Update() override;
  void OnDestroy() override;

 private:
  void OnAdCoreInitCompleted();
  void OnFsRewarded(const AdInfo& info);
  void OnFsDisplayed(const AdInfo& info);
  void IncreaseImpressionCount();

  bool ignoreAd_ = false;
  bool isGetReward_ = false;
  AdAction rwAction_;
  engine::SubscriptionBag subscriptions_;
};

}  // namespace tarn
