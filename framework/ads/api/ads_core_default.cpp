/*
 * Runs the start-up steps of an ad core with no mediation behind it: they write flow-log lines,
 * and InitializeMediation also raises the completion event. Each method keeps its flow scope in a
 * local until it returns, so lines logged meanwhile, even by event subscribers, belong to that
 * flow.
 */
#include "framework/ads/api/ads_core_default.h"

#include "engine/text/unicode.h"
#include "framework/ads/api/net_event_system.h"
#include "framework/diagnostics/net_flow_debug_system.h"

namespace tarn {

namespace {

using FDS = NetFlowDebugSystem;

constexpr std::string_view kNoOp = "DefaultCore (no-op)";
constexpr std::string_view kNoMediation = "DefaultCore: No real mediation.";

std::string CoreMessage(const AdsCoreDefault& core) { return "core=" + core.AdCoreName(); }

}  // namespace

void AdsCoreDefault::InitPluginAtAwake() {
  auto scope = FDS::Flow(Layer::adcore, Module::adcore, "InitPluginAtAwake", [this] { return CoreMessage(*this); });
  FDS::Log(Layer::adcore, Module::adcore, "Result", [] { return std::string(kNoOp); });
}

void AdsCoreDefault::InitStats(std::string_view configSt) {
  auto scope = FDS::Flow(Layer::adcore, Module::adcore, "InitStats", [this, configSt] {
    // Counts UTF-16 units, not bytes: {"é":1} takes 8 bytes in UTF-8 but logs len=7.
    return "core=" + AdCoreName() + " len=" + std::to_string(engine::text::Utf16Length(configSt));
  });
  FDS::Log(Layer::adcore, Module::adcore, "Result", [] { return std::string(kNoOp); });
}

void AdsCoreDefault::InitializeMediation() {
  auto scope =
      FDS::Flow(Layer::adcore, Module::adcore, "InitializeMediation", [this] { return CoreMessage(*this); });
  // Subscribers run inside Invoke, so their log lines precede the Emit line. Nothing here
  // remembers an earlier call; a repeat raises the event again.
  NetEventSystem::OnAdCoreInitCompleted().Invoke();
  FDS::Log(Layer::adcore, Module::adcore, "Emit", [] { return std::string("OnAdCoreInitCompleted"); });
}

std::string AdsCoreDefault::DebugRecheckLogic() {
  auto scope =
      FDS::Flow(Layer::adcore, Module::adcore, "DebugRecheckLogic", [this] { return CoreMessage(*this); });
  FDS::Log(Layer::adcore, Module::adcore, "Result", [] { return std::string(kNoMediation); });
  return std::string(kNoMediation);
}

}  // namespace tarn
