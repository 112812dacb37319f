/*
 * Holds the two steps that channel systems share in front of their core: a gate that either hands
 * the core back or logs and tracks the refusal, and the start of a named group by hand, which goes
 * through that gate. Both are static and keep no state; channel, switch and core come in as
 * arguments.
 */
#include "framework/ads/api/ad_channel_system.h"

#include <optional>
#include <string>

#include "framework/ads/channels/channel_texts.h"
#include "framework/diagnostics/net_flow_debug_system.h"
#include "framework/tracking/net_tracking_system.h"

namespace tarn {

namespace {

// The flow-log module of a channel's format.
Module FormatModuleOf(Channel channel) {
  // Walks the enum by value, so the format modules must stay contiguous between format_fa and
  // format_cl; one placed outside that range is not found.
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
    // The text is chosen by the disabled flag alone, so a channel that is both disabled and
    // without a core is reported as disabled.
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
  // An empty title drops only the log line; the core is still returned.
  if (!call.callTitle.empty()) NetFlowDebugSystem::Log(Layer::sys, module, call.callTitle, callText);
  return core;
}

void AdChannelSystem::StartGroupByHand(Channel channel, bool disabled, AdCoreBase* core, std::string_view groupName,
                                       bool force, std::string_view corePrefix,
                                       const std::function<bool()>& isAutoInitGroup,
                                       const std::function<void(AdCoreBase&)>& start) {
  using channel_texts::Text;
  const Module module = FormatModuleOf(channel);
  const std::string_view step = force ? "ForceInitManually" : "InitManually";
  auto scope = NetFlowDebugSystem::Flow(Layer::sys, module, step, [&] { return Text("group=", groupName); });
  // With force the test stops at its first half, so isAutoInitGroup is not called and may be
  // empty. A rejection returns ahead of the request entry and sends no tracking event.
  if (!force && isAutoInitGroup()) {
    NetFlowDebugSystem::Warn(Layer::sys, module, "InitManually Rejected",
                             [&] { return Text(Text("group=", groupName), " AutoInit=true"); });
    return;
  }
  // CoreCall keeps only a view of the hint, so this string has to live until the gate has
  // returned.
  const std::string hint = NetTrackingSystem::GroupTargetHint(groupName);
  NetTrackingSystem::RequestSystemEntry(channel, hint);
  const CoreCall call =
      force ? CoreCall{"ForceInitManually Blocked", "ForceInitManually CallCore", FailEvent::Request, hint}
            : CoreCall{"InitManually Blocked", "InitManually CallCore", FailEvent::Request, hint};
  AdCoreBase* ready = PassCoreGate(channel, disabled, core, call, [&] {
    return Text(Text(Text(corePrefix, force ? "ForceInitialize(" : "Initialize("), groupName), ")");
  });
  if (ready != nullptr) start(*ready);
}

}  // namespace tarn
