#include "platform/android/vibrator.h"

#include <stdexcept>

#include "engine/core/statics.h"
#include "platform/sdk/sdk_calls.h"

namespace platform {

namespace {

struct Registry {
  SimVibrator sim;
  IVibrator* fake = nullptr;
  std::uint64_t fakeToken = 0;
};

Registry& R() {
  static Registry* registry = [] {
    auto* r = new Registry();
    engine::Statics::OnReset("platform.vibrator", [] { R().fake = nullptr; });
    return r;
  }();
  return *registry;
}

}  // namespace

void SimVibrator::Vibrate(std::int64_t milliseconds, int amplitude) {
  const bool amplitudeOk = amplitude == kDefaultAmplitude || (amplitude >= kMinAmplitude && amplitude <= kMaxAmplitude);
  if (!amplitudeOk || milliseconds <= 0) {
    SdkCalls::Record(kSdk, "Vibrate", {{"milliseconds", milliseconds}, {"amplitude", amplitude}, {"refused", true}});
    throw std::invalid_argument(!amplitudeOk ? "amplitude must be between 1 and 255, or the default"
                                             : "the vibration time must be positive");
  }
  SdkCalls::Record(kSdk, "Vibrate", {{"milliseconds", milliseconds}, {"amplitude", amplitude}});
}

IVibrator& Vibrator::Current() {
  Registry& r = R();
  return r.fake ? *r.fake : static_cast<IVibrator&>(r.sim);
}

SimVibrator& Vibrator::Simulated() { return R().sim; }

engine::Subscription Vibrator::Use(IVibrator& fake) {
  Registry& r = R();
  r.fake = &fake;
  const std::uint64_t token = ++r.fakeToken;
  return engine::Subscription([token] {
    if (R().fakeToken == token) R().fake = nullptr;
  });
}

}  // namespace platform
