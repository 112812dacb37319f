/*
 * Implements loading, the ready check, hiding and debug output once for two ad channels, chosen by
 * the base class TBase. What differs between them sits in format_: the log module, the texts, the
 * default position and pointers to the core's member functions, which are called through core->*.
 * Automatic and manual init test ShouldAutoInit() with opposite outcomes and meet in RequestInit.
 */
#include "framework/ads/channels/single_slot_channel.h"

#include <utility>

#include "engine/text/format.h"
#include "framework/ads/api/net_event_system.h"
#include "framework/tracking/net_tracking_system.h"

namespace tarn {

namespace {

using FDS = NetFlowDebugSystem;
using NTS = NetTrackingSystem;
using engine::text::Format;

constexpr Layer kLayer = Layer::sys;

}  // namespace

// ---- Life cycle ----

template <class TBase>
void SingleSlotChannel<TBase>::Awake() {
  FDS::Log(kLayer, format_.module, "Awake", [] { return "bind OnAdCoreInitCompleted"; });
  // The handler captures a bare this, so OnDestroy has to disconnect it before the channel goes
  // away.
  onAdCoreInitCompleted_ = NetEventSystem::OnAdCoreInitCompleted().Subscribe([this] { OnAdCoreInitCompleted(); });
}

template <class TBase>
void SingleSlotChannel<TBase>::OnDestroy() {
  onAdCoreInitCompleted_.Disconnect();
}

template <class TBase>
void SingleSlotChannel<TBase>::Setup(AdCoreBase* core, std::shared_ptr<const typename TBase::Config> configs) {
  TBase::Setup(core, std::move(configs));
  // TBase is a template parameter, so an unqualified IsDisable() would not be looked up in it;
  // this-> delays the lookup until instantiation.
  FDS::Log(kLayer, format_.module, "Setup",
           [&] { return Format("core={0} enable={1}", this->core() != nullptr, !this->IsDisable()); });
}

template <class TBase>
std::string SingleSlotChannel<TBase>::Hint() const {
  // Hide takes no position from its caller, so its tracking falls back on the format's default
  // one.
  return NTS::PosTargetHint(format_.defaultPos);
}

// ---- State ----

template <class TBase>
bool SingleSlotChannel<TBase>::AbleToShow() {
  if (this->IsDisable()) return false;
  AdCoreBase* core = this->CoreOrWarn({"AbleToShow Blocked"}, nullptr);
  // The null test must stay first, because calling a member pointer through a null core is
  // undefined. format_.isLoaded itself must be set as well.
  return core != nullptr && (core->*format_.isLoaded)();
}

// ---- Initialisation ----

template <class TBase>
void SingleSlotChannel<TBase>::OnAdCoreInitCompleted() {
  auto scope = FDS::Flow(kLayer, format_.module, "Init Auto", [] { return "OnAdCoreInitCompleted"; });
  if (!this->ShouldAutoInit()) {
    FDS::Warn(kLayer, format_.module, "Init Auto Skip", [] { return "AutoInit=false"; });
    return;
  }
  RequestInit("Init Auto Blocked", "Init Auto CallCore");
}

template <class TBase>
void SingleSlotChannel<TBase>::InitManually() {
  auto scope = FDS::Flow(kLayer, format_.module, "InitManually", [] { return "call"; });
  if (this->ShouldAutoInit()) {
    FDS::Warn(kLayer, format_.module, "InitManually Rejected", [] { return "AutoInit=true"; });
    return;
  }
  RequestInit("InitManually Blocked", "InitManually CallCore");
}

template <class TBase>
void SingleSlotChannel<TBase>::RequestInit(std::string_view blockedTitle, std::string_view callTitle) {
  const Channel channel = this->TrackingChannel();
  // Tracked before the gate, so a request that finds no core is still recorded; the two titles let
  // the log tell automatic from manual starts.
  NTS::RequestSystemEntry(channel, {});
  const auto callText = [this] { return std::string(format_.initializeText); };
  if (AdCoreBase* core = this->GateCore({blockedTitle, callTitle, AdChannelSystem::FailEvent::Request}, callText))
    (core->*format_.initialize)();
}

// ---- Hide ----

template <class TBase>
void SingleSlotChannel<TBase>::Hide() {
  auto scope = FDS::Flow(kLayer, format_.module, "Hide", [] { return "call"; });
  NTS::HideSystemEntry(this->TrackingChannel(), Hint());
  const auto callText = [this] { return std::string(format_.hideText); };
  // Hide makes no IsDisable() check of its own, unlike AbleToShow; a missing core ends in a
  // warning and no call.
  if (AdCoreBase* core = this->CoreOrWarn({"Hide Blocked", "Hide CallCore"}, callText)) (core->*format_.hide)();
}

// ---- Diagnostics ----

template <class TBase>
std::string SingleSlotChannel<TBase>::GetDebugGroup() {
  AdCoreBase* core = this->core();
  if (core == nullptr) return std::string(format_.noCoreDebug);
  return (core->*format_.debugInfo)();
}

// The template bodies are visible only in this source file, so a further base class needs its own
// line here or its users fail to link.
template class SingleSlotChannel<MrecChannelBase>;
template class SingleSlotChannel<CollapChannelBase>;

}  // namespace tarn
