#pragma once
// The collapsible banner channel on the persistent root: one slot and no placements. Gates on the
// collapsible record, starts the group by itself when the core is ready (unless the record says
// otherwise) and forwards to the ad core, whose one collapsible group keeps the banner's state. Main
// thread only.

#include <memory>
#include <string>

#include "engine/core/delegate.h"
#include "framework/ads/api/ad_channel_system.h"
#include "framework/ads/api/ad_system_configs.h"

namespace tarn {

// The collapsible native banner: initialise, show, hide.
class CollapSystem : public CollapChannelBase {
 public:
  void Setup(AdCoreBase* core, std::shared_ptr<const CollapChannelConfig> configs) override;

  // Starts the collapsible group when the channel does not start by itself.
  void InitManually() override;
  // Does not ask whether the banner is loaded: the group refuses an unloaded show itself.
  void Show() override;
  // Not gated: a disabled channel still hides what is on screen.
  void Hide() override;
  bool AbleToShow() override;


  std::string GetDebugInfo() override;
  std::string GetDebugGroup();

 protected:
  void Awake() override;
  void OnDestroy() override;

 private:
  void OnAdCoreInitCompleted();
  // The request steps shared by the automatic and the manual initialisation.
  void RequestInit(const char* blockedTitle, const char* callTitle);

  engine::Subscription onMediationCompleted_;
};

}  // namespace tarn
