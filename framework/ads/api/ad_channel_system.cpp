#include "framework/ads/api/ad_channel_system.h"

#include <optional>

#include "framework/ads/channels/channel_texts.h"
#include "framework/diagnostics/net_flow_debug_system.h"
#include "framework/tracking/net_tracking_system.h"

namespace tarn {

namespace {

// The flow-log module of a channel's format.
Module FormatModuleOf(Channel channel) {
  for (auto m = static_cast<std::int32_t>(Module::format_fa); m <= static_cast<std::int32_t>(Module::format_cl); ++m) {
    if (ChannelOfModule(static_cast<Module>(m)) == channel) return static_cast<Module>(m);
  }
  return Module::adslogic;  // every channel has a format module; kept for a channel added later
}

}  // namespace

AdCoreBase* AdChannelSystem::PassCoreGate(Channel channel, bool disabled, AdCoreBase* core, const CoreCall& call,
                                          const MessageFactory& callText) {
  const Module module = FormatModuleOf(channel);
  if (disabled || core == nullptr) {
    NetFlowDebugSystem::Warn(Layer::sys, module, call.blockedTitle,
                             [disabled] { return channel_texts::BlockedText(disabled); });
    switch (call.fail) {
      case FailEvent::None:
        break;
      case FailEvent::Request:
        NetTrackingSystem::RequestSystemFail(channel, call.reason, call.hint);
        break;
      case FailEvent::Show:
        NetTrackingSystem::ShowSystemFail(channel, call.reason, call.hint);
        break;
      case FailEvent::Activate:
        NetTrackingSystem::ActivateSystemFail(channel, call.reason, call.hint);
        break;
    }
    return nullptr;
  }
  if (!call.callTitle.empty()) NetFlowDebugSystem::Log(Layer::sys, module, call.callTitle, callText);
  return core;
}

}  // namespace tarn
