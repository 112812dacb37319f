#pragma once
// The MREC channel on the persistent root: gates the single medium-rectangle slot on its record and
// forwards to the ad core, where the MREC group keeps the ad's position and load state. Main thread only.

#include <cstdint>
#include <memory>
#include <string>

#include "engine/core/delegate.h"
#include "engine/core/math.h"
#include "framework/ads/api/ad_channel_system.h"
#include "framework/ads/api/ad_system_configs.h"

namespace tarn {

// The medium-rectangle ad: initialise, show, hide, place and measure.
class MrecSystem : public MrecChannelBase {
 public:
  void Setup(AdCoreBase* core, std::shared_ptr<const MrecChannelConfig> configs) override;

  // Starts the MREC group when the channel does not start by itself.
  void InitManually() override;
  void Show() override;
  bool ActivateView() override;
  // Not gated: a disabled channel still hides what is on screen.
  void Hide() override;
  // The preset number goes to the group unchanged (it reads anything outside 0..6 as bottom right).
  void UpdatePos(std::int32_t adPosition) override;
  void UpdatePos(engine::GameObject* targetObj, engine::Camera* camera) override;
  bool AbleToShow() override;
  engine::Vector2 GetSize() override;


  std::string GetDebugInfo() override;
  std::string GetDebugGroup();

 protected:
  void Awake() override;
  void OnDestroy() override;

 private:
  void OnAdCoreInitCompleted();
  // The request steps shared by the automatic and the manual initialisation.
  void RequestInit(const char* blockedTitle, const char* callTitle);

  engine::Subscription onAdCoreInitCompleted_;
};

}  // namespace tarn
