#pragma once
// The shape the ads hub and the facade's binding rely on in every ad channel system: a behaviour on
// the persistent root that the hub sets up once with the chosen core and the channel's own record.
//
// The core is held weakly (it may be gone, and is absent before setup), the record as a share of the
// document it came from, so a later "ads_config" does not change what the channel was given.

#include <memory>
#include <string>
#include <string_view>
#include <utility>

#include "engine/core/mono_behaviour.h"
#include "engine/core/object.h"
#include "framework/ads/api/ad_core_base.h"
#include "framework/ads/api/ad_records.h"
#include "framework/ads/api/ad_system_configs.h"
#include "framework/diagnostics/tracking_channel.h"

namespace tarn {

// Every channel system.
class AdChannelSystem : public engine::MonoBehaviour {
 public:
  // The tracking channel of the channel's format.
  virtual Channel TrackingChannel() const = 0;
  virtual std::string GetDebugInfo() = 0;
};

// A channel system whose record is TConfig.
template <class TConfig>
class AdChannelSystemOf : public AdChannelSystem {
 public:
  using Config = TConfig;

  // Called once by the ads hub when mediation starts; configs is null when no document was applied.
  // Overrides call this first, then write their own "Setup" line.
  virtual void Setup(AdCoreBase* core, std::shared_ptr<const TConfig> configs) {
    core_ = core;
    configs_ = std::move(configs);
    setUp_ = true;
  }

  bool isSetUp() const { return setUp_; }
  // nullptr before setup and once the core is gone.
  AdCoreBase* core() const { return core_.get(); }
  // nullptr before setup or without a document.
  const TConfig* configs() const { return configs_.get(); }

 private:
  engine::WeakRef<AdCoreBase> core_;
  std::shared_ptr<const TConfig> configs_;
  bool setUp_ = false;
};

// The interstitial channel with its break-ad cycle, as the facade reaches it.
class ForceAdChannelBase : public AdChannelSystemOf<ForceAdChannelConfig> {
 public:
  using BreakAdNoticeHandler = KeyedHandler<std::string, int>;

  Channel TrackingChannel() const override { return Channel::ForceAd; }

  // True when the show was handed to the core and accepted; actionDone then runs once, later.
  // Otherwise actionDone (may be empty) has run before this returns false.
  virtual bool Show(std::string_view pos, AdAction actionDone) = 0;
  virtual bool AbleToShow(std::string_view pos) = 0;
  virtual void InitManually(std::string_view groupName) = 0;
  virtual void ForceInitManually(std::string_view groupName) = 0;
  virtual void StartBreakAd() = 0;
  virtual void StopBreakAd() = 0;
  // The notice raised ahead of each break-ad attempt (placement, seconds left). Adding twice adds
  // twice; removing takes off the last registration with the handler's identity.
  virtual void BreakAd_AddNotifyBeforeShow(const BreakAdNoticeHandler& handler) = 0;
  virtual void BreakAd_RemoveNotifyBeforeShow(const BreakAdNoticeHandler& handler) = 0;
};

// The rewarded channel, as the facade reaches it.
class RewardedChannelBase : public AdChannelSystemOf<RewardedChannelConfig> {
 public:
  Channel TrackingChannel() const override { return Channel::Rewarded; }

  virtual void InitManually() = 0;
  // onRewardSuccess runs at most once: in the frame after the reward, or at once under IgnoreAd.
  virtual bool Show(std::string_view pos, AdAction onRewardSuccess) = 0;
  virtual bool AbleToShow() = 0;
  virtual bool IgnoreAd() const = 0;
  virtual void set_IgnoreAd(bool value) = 0;
};

// The channels whose facade operations come with their own channel systems; the hub sets them up
// through these slots already.
using AppLaunchChannelBase = AdChannelSystemOf<AppLaunchChannelConfig>;
using AppResumeChannelBase = AdChannelSystemOf<AppResumeChannelConfig>;
using BannerChannelBase = AdChannelSystemOf<BannerChannelConfig>;
using MrecChannelBase = AdChannelSystemOf<MrecChannelConfig>;
using PopupChannelBase = AdChannelSystemOf<PopupChannelConfig>;
using CollapChannelBase = AdChannelSystemOf<CollapChannelConfig>;

}  // namespace tarn
