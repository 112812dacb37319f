/*
 * Holds the process-wide slot behind AndroidRuntime, created on first use and never deleted.
 */
#include "platform/android/android_runtime.h"

#include "engine/core/statics.h"
#include "platform/android/sim_android_runtime.h"
#include "platform/sdk/service_slot.h"

namespace platform {

namespace {

ServiceSlot<IAndroidRuntime, SimAndroidRuntime>& R() {
  static auto* slot = [] {
    auto* r = new ServiceSlot<IAndroidRuntime, SimAndroidRuntime>();
    // On a statics reset any installed fake is dropped first and then the simulation is reset, so
    // neither carries over into the next run.
    engine::Statics::OnReset("platform.android", [] {
      R().DropFake();
      R().Simulated().Reset();
    });
    return r;
  }();
  return *slot;
}

}  // namespace

IAndroidRuntime& AndroidRuntime::Current() { return R().Current(); }

SimAndroidRuntime& AndroidRuntime::Simulated() { return R().Simulated(); }

engine::Subscription AndroidRuntime::Use(IAndroidRuntime& fake) { return R().Use(fake); }

}  // namespace platform
