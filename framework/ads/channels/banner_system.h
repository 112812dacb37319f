#pragma once
// The banner channel on the persistent root: six screen slots, each with its own switches in the
// record (enabled, initialises by itself when the core is ready, shows itself on its first load).
// Each slot's group is asked to initialise at most once per run and each slot shows itself at most
// once; later shows, activations, expands and hides are the game's. Main thread only.

#include <array>
#include <memory>
#include <set>
#include <string>
#include <string_view>

#include "engine/core/delegate.h"
#include "framework/ads/api/ad_channel_system.h"
#include "framework/ads/api/ad_records.h"
#include "framework/ads/api/ad_system_configs.h"
#include "framework/tracking/tracking_types.h"

namespace tarn {

// The six banner slots, their initialisation and their automatic first show.
class BannerSystem : public BannerChannelBase {
 public:
  // Every pass over the slots goes in this order.
  static constexpr std::array<BannerPlacement, 6> ManagedPlacements = {
      BannerPlacement::FullBottom, BannerPlacement::FullTop,    BannerPlacement::TopLeft,
      BannerPlacement::TopRight,   BannerPlacement::BottomLeft, BannerPlacement::BottomRight,
  };

  // The slot's name ("FullBottom"); the number for a value that names no slot.
  static std::string PlacementName(BannerPlacement placement);

  void Setup(AdCoreBase* core, std::shared_ptr<const BannerChannelConfig> configs) override;

  // Initialises a slot that does not initialise by itself.
  void InitManually(BannerPlacement placement) override;
  // Consults neither the slot's own switch nor its initialisation.
  bool ActivateView(BannerPlacement placement) override;
  void Show(BannerPlacement placement) override;
  bool Expand(BannerPlacement placement, bool enableClick) override;
  // No gate: a disabled channel still hides.
  void Hide(BannerPlacement placement) override;
  bool AbleToShowAt(BannerPlacement placement) override;

  static TrackingReason DisableTrackingReason() { return TrackingReason::ConfigDisabled; }
  // The slot's record; nullptr without a record or for a value that names no slot.
  const BannerSlotChannelConfig* GetSlotConfig(BannerPlacement placement) const;
  bool IsPlacementEnabled(BannerPlacement placement) const;
  bool ShouldAutoInitPlacement(BannerPlacement placement) const;
  bool ShouldAutoShowPlacement(BannerPlacement placement) const;
  static std::string PlacementTrackingHint(BannerPlacement placement);
  // Asks the core once per run to initialise the slot's group; source is "Init Auto" or
  // "InitManually" and begins every line title.
  void TryInitializePlacement(BannerPlacement placement, std::string_view source);

  bool IsInitialized(BannerPlacement placement) const { return initializedPlacements_.count(placement) > 0; }
  bool IsAutoShown(BannerPlacement placement) const { return autoShownPlacements_.count(placement) > 0; }

  std::string GetDebugInfo() override;
  std::string GetDebugGroup(BannerPlacement placement);

 protected:
  void Awake() override;
  void OnDestroy() override;

 private:
  void OnAdCoreInitCompleted();
  void OnBannerLoaded(const AdInfo& info);
  bool IsLoadedSafe(BannerPlacement placement);

  std::set<BannerPlacement> initializedPlacements_;
  std::set<BannerPlacement> autoShownPlacements_;
  engine::SubscriptionBag subscriptions_;
};

}  // namespace tarn
