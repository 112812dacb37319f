#pragma once
// The shape the ads hub and the facade's binding rely on in every ad channel system: a behaviour on
// the persistent root that the hub sets up once with the chosen core and the channel's own record.
//
// The core is held weakly (it may be gone, and is absent before setup), the record as a share of the
// document it came from, so a later "ads_config" does not change what the channel was given.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <utility>

#include "engine/core/math.h"
#include "engine/core/mono_behaviour.h"
#include "engine/core/object.h"
#include "framework/ads/api/ad_core_base.h"
#include "framework/ads/api/ad_records.h"
#include "framework/ads/api/ad_system_configs.h"
#include "framework/diagnostics/tracking_channel.h"
#include "framework/tracking/tracking_types.h"

namespace engine {
class Camera;
class GameObject;
}  // namespace engine

namespace tarn {

class MessageFactory;
class PULayout;

// Every channel system.
class AdChannelSystem : public engine::MonoBehaviour {
 public:
  // The tracking channel of the channel's format.
  virtual Channel TrackingChannel() const = 0;
  virtual std::string GetDebugInfo() = 0;

 protected:
  // The tracking event a refused call into the core sends.
  enum class FailEvent { None, Request, Show, Activate };

  // One call into the core as the flow log and tracking name it.
  struct CoreCall {
    // The warning when the call is refused.
    std::string_view blockedTitle;
    // The info line right before the call; empty for none.
    std::string_view callTitle = {};
    FailEvent fail = FailEvent::None;
    std::string_view hint = {};
    TrackingReason reason = TrackingReason::ConfigDisabled;
  };

  // The step in front of every call a channel makes into its core. Refused when the channel is
  // disabled or has no core: the warning says which, the fail event goes out, and the answer is
  // nullptr. Otherwise writes the call line (callText, built only when written) and answers the core.
  static AdCoreBase* PassCoreGate(Channel channel, bool disabled, AdCoreBase* core, const CoreCall& call,
                                  const MessageFactory& callText);

  // The start of a named group by hand, as the channels with named groups share it: InitManually
  // (rejected for a group the channel starts by itself, which only it asks isAutoInitGroup about) or,
  // with force, ForceInitManually. Inside the step's flow: the request entry, the gate, the call line
  // "<corePrefix>Initialize(<group>)" or "<corePrefix>ForceInitialize(<group>)", then start on the core.
  static void StartGroupByHand(Channel channel, bool disabled, AdCoreBase* core, std::string_view groupName,
                               bool force, std::string_view corePrefix, const std::function<bool()>& isAutoInitGroup,
                               const std::function<void(AdCoreBase&)>& start);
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
  }

  // nullptr before setup and once the core is gone.
  AdCoreBase* core() const { return core_.get(); }
  // nullptr before setup or without a document.
  const TConfig* configs() const { return configs_.get(); }

  // No record, or the record is switched off.
  bool IsDisable() const { return configs_ == nullptr || !configs_->isEnabled; }
  // The record asks the channel to start its groups once the core is ready.
  bool ShouldAutoInit() const
    requires requires(const TConfig& c) { c.autoInit; }
  {
    return configs_ != nullptr && configs_->autoInit;
  }

 protected:
  // The core for a call made only while the channel is enabled (PassCoreGate), or nullptr.
  AdCoreBase* GateCore(const CoreCall& call, const MessageFactory& callText) const {
    return PassCoreGate(TrackingChannel(), IsDisable(), core(), call, callText);
  }
  // The core for a call made even while the channel is disabled (hiding, queries), or nullptr.
  AdCoreBase* CoreOrWarn(const CoreCall& call, const MessageFactory& callText) const {
    return PassCoreGate(TrackingChannel(), false, core(), call, callText);
  }
  void StartGroupByHand(std::string_view groupName, bool force, std::string_view corePrefix,
                        const std::function<bool()>& isAutoInitGroup,
                        const std::function<void(AdCoreBase&)>& start) const {
    AdChannelSystem::StartGroupByHand(TrackingChannel(), IsDisable(), core(), groupName, force, corePrefix,
                                      isAutoInitGroup, start);
  }

 private:
  engine::WeakRef<AdCoreBase> core_;
  std::shared_ptr<const TConfig> configs_;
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

// The app-open channel at launch, as the facade reaches it.
class AppLaunchChannelBase : public AdChannelSystemOf<AppLaunchChannelConfig> {
 public:
  using LaunchHandler = KeyedHandler<>;

  Channel TrackingChannel() const override { return Channel::AppLaunch; }

  virtual void InitManually() = 0;
  virtual bool AbleToShow() = 0;
  // The launch phase's two events, each raised at most once per run. Adding twice adds twice;
  // removing takes off the last registration with the handler's identity; empty handlers are ignored.
  virtual void AddOnAdLaunchBeforeShow(const LaunchHandler& handler) = 0;
  virtual void RemoveOnAdLaunchBeforeShow(const LaunchHandler& handler) = 0;
  virtual void AddOnAdLaunchComplete(const LaunchHandler& handler) = 0;
  virtual void RemoveOnAdLaunchComplete(const LaunchHandler& handler) = 0;
};

// The app-open channel on resume, as the facade reaches it.
class AppResumeChannelBase : public AdChannelSystemOf<AppResumeChannelConfig> {
 public:
  Channel TrackingChannel() const override { return Channel::AppResume; }

  virtual void InitManually() = 0;
};

// The banner channel, as the facade reaches it; every operation names one of the six slots.
class BannerChannelBase : public AdChannelSystemOf<BannerChannelConfig> {
 public:
  Channel TrackingChannel() const override { return Channel::Banner; }

  virtual void InitManually(BannerPlacement placement) = 0;
  // The core's answer; false when refused.
  virtual bool ActivateView(BannerPlacement placement) = 0;
  // ActivateView without the result.
  virtual void Show(BannerPlacement placement) = 0;
  virtual bool Expand(BannerPlacement placement, bool enableClick) = 0;
  virtual void Hide(BannerPlacement placement) = 0;
  // An enabled channel and the slot's banner loaded.
  virtual bool AbleToShowAt(BannerPlacement placement) = 0;
};

// The MREC channel, as the facade reaches it: one slot, placed by preset number or over a scene anchor.
class MrecChannelBase : public AdChannelSystemOf<MrecChannelConfig> {
 public:
  Channel TrackingChannel() const override { return Channel::Mrec; }

  virtual void InitManually() = 0;
  // ActivateView without the result.
  virtual void Show() = 0;
  // True when the core showed the ad.
  virtual bool ActivateView() = 0;
  virtual void Hide() = 0;
  // Neither form shows the ad; callers follow with ActivateView.
  virtual void UpdatePos(std::int32_t adPosition) = 0;
  virtual void UpdatePos(engine::GameObject* targetObj, engine::Camera* camera) = 0;
  virtual bool AbleToShow() = 0;
  // Screen pixels; (0, 0) without a core.
  virtual engine::Vector2 GetSize() = 0;
};

// The native pop-up channel, as the facade and the launch sequence reach it; placements map to groups.
class PopupChannelBase : public AdChannelSystemOf<PopupChannelConfig> {
 public:
  Channel TrackingChannel() const override { return Channel::Popup; }

  virtual void InitManually(std::string_view groupName) = 0;
  virtual void ForceInitManually(std::string_view groupName) = 0;
  // The placement must have been laid out with UpdatePos first, or the back-end refuses the show.
  virtual void Show(std::string_view pos) = 0;
  virtual void Hide(std::string_view pos) = 0;
  // layout may be null (refused).
  virtual void UpdatePos(std::string_view pos, PULayout* layout) = 0;
  virtual bool AbleToShow(std::string_view pos) = 0;
  virtual bool IsGroupReady(std::string_view groupName) = 0;
};

// The collapsible banner channel, as the facade reaches it: one slot, no placements.
class CollapChannelBase : public AdChannelSystemOf<CollapChannelConfig> {
 public:
  Channel TrackingChannel() const override { return Channel::Collap; }

  virtual void InitManually() = 0;
  virtual void Show() = 0;
  virtual void Hide() = 0;
  virtual bool AbleToShow() = 0;
};

}  // namespace tarn
