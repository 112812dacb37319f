#pragma once
// The MREC channel on the persistent root: gates the single medium-rectangle slot on its record and
// forwards to the ad core, where the MREC group keeps the ad's position and load state. Main thread only.

#include <cstdint>
#include <string>

#include "engine/core/math.h"
#include "framework/ads/api/ad_channel_system.h"
#include "framework/ads/channels/single_slot_channel.h"

namespace tarn {

// The medium-rectangle ad: initialise, show, hide, place and measure.
class MrecSystem : public SingleSlotChannel<MrecChannelBase> {
 public:
  MrecSystem();

  void Show() override;
  bool ActivateView() override;
  // The preset number goes to the group unchanged (it reads anything outside 0..6 as bottom right).
  void UpdatePos(std::int32_t adPosition) override;
  void UpdatePos(engine::GameObject* targetObj, engine::Camera* camera) override;
  engine::Vector2 GetSize() override;

  std::string GetDebugInfo() override;
};

}  // namespace tarn
