#include "platform/android/android_runtime.h"

#include <cstdint>

#include "engine/core/statics.h"
#include "platform/android/sim_android_runtime.h"

namespace platform {

namespace {

struct Registry {
  SimAndroidRuntime sim;
  IAndroidRuntime* fake = nullptr;
  std::uint64_t fakeToken = 0;
};

Registry& R() {
  static Registry* registry = [] {
    auto* r = new Registry();
    engine::Statics::OnReset("platform.android", [] {
      R().fake = nullptr;
      R().sim.Reset();
    });
    return r;
  }();
  return *registry;
}

}  // namespace

IAndroidRuntime& AndroidRuntime::Current() {
  Registry& r = R();
  return r.fake ? *r.fake : static_cast<IAndroidRuntime&>(r.sim);
}

SimAndroidRuntime& AndroidRuntime::Simulated() { return R().sim; }

engine::Subscription AndroidRuntime::Use(IAndroidRuntime& fake) {
  Registry& r = R();
  r.fake = &fake;
  const std::uint64_t token = ++r.fakeToken;
  return engine::Subscription([token] {
    // A later Use (or a reset) has already replaced this fake: leave the newer one alone.
    if (R().fakeToken == token) R().fake = nullptr;
  });
}

}  // namespace platform
