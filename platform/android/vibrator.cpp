/*
 * Sends one-shot vibration requests to whichever IVibrator the slot holds, normally the
 * simulation. That one moves nothing: it checks the arguments and writes each request to the SDK
 * call log.
 */
#include "platform/android/vibrator.h"

#include <stdexcept>

#include "engine/core/statics.h"
#include "platform/sdk/sdk_calls.h"
#include "platform/sdk/service_slot.h"

namespace platform {

namespace {

ServiceSlot<IVibrator, SimVibrator>& R() {
  static auto* slot = [] {
    auto* r = new ServiceSlot<IVibrator, SimVibrator>();
    // The handler calls R() only when a reset runs, after the static is initialised, so it does
    // not re-enter the initialiser.
    engine::Statics::OnReset("platform.vibrator", [] { R().DropFake(); });
    return r;
  }();
  return *slot;
}

}  // namespace

void SimVibrator::Vibrate(std::int64_t milliseconds, int amplitude) {
  const bool amplitudeOk = amplitude == kDefaultAmplitude || (amplitude >= kMinAmplitude && amplitude <= kMaxAmplitude);
  if (!amplitudeOk || milliseconds <= 0) {
    // The refusal is logged before the throw, marked "refused", so the log also counts rejected
    // requests.
    SdkCalls::Record(kSdk, "Vibrate", {{"milliseconds", milliseconds}, {"amplitude", amplitude}, {"refused", true}});
    throw std::invalid_argument(!amplitudeOk ? "amplitude must be between 1 and 255, or the default"
                                             : "the vibration time must be positive");
  }
  SdkCalls::Record(kSdk, "Vibrate", {{"milliseconds", milliseconds}, {"amplitude", amplitude}});
}

IVibrator& Vibrator::Current() { return R().Current(); }

SimVibrator& Vibrator::Simulated() { return R().Simulated(); }

engine::Subscription Vibrator::Use(IVibrator& fake) { return R().Use(fake); }

}  // namespace platform
