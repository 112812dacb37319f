#pragma once
// The steps the two one-slot view channels (MREC and collapsible banner) share: the automatic start
// when the core is ready (unless the record says otherwise), the manual start, the hide, the load
// query and the group's debug text. Each format names its calls on the core. Main thread only.

#include <memory>
#include <string>
#include <string_view>

#include "engine/core/delegate.h"
#include "framework/ads/api/ad_channel_system.h"
#include "framework/diagnostics/net_flow_debug_system.h"

namespace tarn {

// The core calls and texts of one single-slot view format.
struct SlotFormat {
  Module module;
  // The tracking placement token of the one slot.
  std::string_view defaultPos;
  std::string_view initializeText;
  std::string_view hideText;
  // GetDebugGroup without a core.
  std::string_view noCoreDebug;
  void (AdCoreBase::*initialize)();
  bool (AdCoreBase::*isLoaded)();
  void (AdCoreBase::*hide)();
  std::string (AdCoreBase::*debugInfo)();
};

// A channel with one slot and no placements, over TBase (the facade's view of the format).
template <class TBase>
class SingleSlotChannel : public TBase {
 public:
  void Setup(AdCoreBase* core, std::shared_ptr<const typename TBase::Config> configs) override;

  // Starts the group when the channel does not start by itself.
  void InitManually() override;
  // Not gated: a disabled channel still hides what is on screen.
  void Hide() override;
  bool AbleToShow() override;

  std::string GetDebugGroup();

 protected:
  explicit SingleSlotChannel(const SlotFormat& format) : format_(format) {}

  void Awake() override;
  void OnDestroy() override;

  const SlotFormat& format() const { return format_; }
  // The tracking hint of the slot.
  std::string Hint() const;

 private:
  void OnAdCoreInitCompleted();
  // The request steps shared by the automatic and the manual start.
  void RequestInit(std::string_view blockedTitle, std::string_view callTitle);

  const SlotFormat& format_;
  engine::Subscription onAdCoreInitCompleted_;
};

extern template class SingleSlotChannel<MrecChannelBase>;
extern template class SingleSlotChannel<CollapChannelBase>;

}  // namespace tarn
