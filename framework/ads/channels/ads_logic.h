#pragma once
// The ads hub: a behaviour on the persistent root that binds the facade, holds the applied
// "ads_config" document, chooses the ad core when the mediation document arrives, sets up the eight
// channel systems, starts mediation, keeps the pacing clock of full-screen ads and answers whether a
// channel's ad events are tracked. It never goes away, so other components run their timed routines
// on it (AdsLogic::Ins()->StartCoroutine(...)).
//
// Main thread only. The static state is process-wide and cleared by a statics reset.

#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "engine/core/mono_behaviour.h"
#include "engine/core/object.h"
#include "framework/ads/api/ad_channel_system.h"
#include "framework/ads/api/ad_core_base.h"
#include "framework/ads/api/ad_system_configs.h"
#include "framework/diagnostics/tracking_channel.h"

namespace tarn {

class AdsCoreDefault;

// The ads hub on the persistent root.
class AdsLogic : public engine::MonoBehaviour {
 public:
  AdsLogic();
  ~AdsLogic() override;

  // ---- Process-wide state ----
  // The running hub, or nullptr (none created yet, or destroyed).
  static AdsLogic* Ins();
  static bool IsAlwaysTrackingRev();
  static bool IsTrackingTarnAdImpression();
  // Real seconds since start at the last close of any full-screen ad; 0 until the first close.
  static float LastTimeFSAd();
  // A full-screen ad reached its SDK's show and has not closed or failed yet (from the event bus).
  static bool IsFullScreenAdOpen();
  static bool IsCallInitMediation();
  // The applied document; nullptr until InitAdsConfig.
  static std::shared_ptr<const AdSystemConfigs> AdsConfigIns();
  // The chosen core; nullptr until InitMediation (or once it is gone).
  static AdCoreBase* AdsCoreIns();

  // The document's selectedAdCoreName, "" without a document.
  std::string AdCoreName() const;
  // The active scene's name folded to at most 15 of A-Z and 0-9 (accents dropped).
  static std::string ScreenName();

  // Applies an "ads_config" text: empty gives the defaults; text that is not a JSON object is
  // reported as an error and the defaults apply, so the remote-configuration apply goes on.
  void InitAdsConfig(std::string_view adsConfigJson);
  // Chooses the core, sets up the channels, hands the core its mediation document and starts it.
  // Only the first call acts.
  void InitMediation(std::string_view mediation_config);

  // The channel's record in the applied document (valid until the next InitAdsConfig), or nullptr.
  static const BaseChannelConfig* GetChannelConfig(std::optional<Channel> channel);
  // False only when the channel has a record whose trackChannel is false.
  static bool ShouldTrackChannel(std::optional<Channel> channel);

  std::string GetDebugInfo() const;

  // ---- Scene references (the persistent root provides them) ----
  // A missing channel is skipped at setup with a warning; a missing no-op core is replaced by one the
  // hub owns.
  engine::WeakRef<AppLaunchChannelBase> AL_ManagerIns;
  engine::WeakRef<AppResumeChannelBase> AR_ManagerIns;
  engine::WeakRef<ForceAdChannelBase> FA_ManagerIns;
  engine::WeakRef<RewardedChannelBase> RW_ManagerIns;
  engine::WeakRef<BannerChannelBase> BN_ManagerIns;
  engine::WeakRef<MrecChannelBase> Mrec_ManagerIns;
  engine::WeakRef<PopupChannelBase> PU_ManagerIns;
  engine::WeakRef<CollapChannelBase> CL_ManagerIns;
  engine::WeakRef<AdCoreBase> adsCoreDefault;

 protected:
  void Awake() override;
  void Start() override;
  void OnDestroy() override;

 private:
  AdCoreBase* ChooseCore();
  void SetupChannels(AdCoreBase* core);

  engine::Subscription onFsClosed_;
  engine::Subscription onFsBeforeOpen_;
  engine::Subscription onFsShowFailed_;
  std::unique_ptr<AdsCoreDefault> ownedDefaultCore_;
};

}  // namespace tarn
