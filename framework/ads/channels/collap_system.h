#pragma once
// The collapsible banner channel on the persistent root: one slot and no placements. Gates on the
// collapsible record, starts the group by itself when the core is ready (unless the record says
// otherwise) and forwards to the ad core, whose one collapsible group keeps the banner's state. Main
// thread only.

#include <string>

#include "framework/ads/api/ad_channel_system.h"
#include "framework/ads/channels/single_slot_channel.h"

namespace tarn {

// The collapsible native banner: initialise, show, hide.
class CollapSystem : public SingleSlotChannel<CollapChannelBase> {
 public:
  CollapSystem();

  // Does not ask whether the banner is loaded: the group refuses an unloaded show itself.
  void Show() override;

  std::string GetDebugInfo() override;
};

}  // namespace tarn
