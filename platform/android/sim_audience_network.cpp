/*
 * Registers two static methods on the simulated Java bridge whose shared body answers null, so a
 * call has no effect beyond being recorded.
 */
#include "platform/android/sim_audience_network.h"

#include "platform/android/sim_java_bridge.h"

namespace platform {

void DefineAudienceNetworkSettings(SimJavaBridge& bridge) {
  const auto none = [](std::span<const JavaValue>) { return JavaValue(); };
  bridge.DefineStatic(kAudienceNetworkSettingsClass, "setTestMode", {SimJavaBridge::Bool()}, JavaKind::Null, none);
  bridge.DefineStatic(kAudienceNetworkSettingsClass, "addTestDevice", {SimJavaBridge::Text()}, JavaKind::Null, none);
}

}  // namespace platform
