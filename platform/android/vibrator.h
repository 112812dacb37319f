#pragma once
// The device's vibration motor as the game reaches it, and the registry that hands out the installed
// one (the simulation unless a test put a fake in its place).

#include <cstdint>
#include <string_view>

#include "engine/core/delegate.h"

namespace platform {

// One-shot vibrations of the device.
class IVibrator {
 public:
  // The amplitude the platform picks itself.
  static constexpr int kDefaultAmplitude = -1;
  static constexpr int kMinAmplitude = 1;
  static constexpr int kMaxAmplitude = 255;

  virtual ~IVibrator() = default;
  // Vibrates once for the given milliseconds at an amplitude of 1 to 255 (or kDefaultAmplitude).
  // Raises std::invalid_argument for any other amplitude or a duration that is not positive, as the
  // platform does.
  virtual void Vibrate(std::int64_t milliseconds, int amplitude) = 0;
};

// The simulation: every request is recorded as the SDK call "Android" / "Vibrate".
class SimVibrator final : public IVibrator {
 public:
  static constexpr std::string_view kSdk = "Android";
  void Vibrate(std::int64_t milliseconds, int amplitude) override;
};

class Vibrator {
 public:
  static IVibrator& Current();
  static SimVibrator& Simulated();
  // Puts a fake in the simulation's place until the subscription ends or the next statics reset.
  // The fake must outlive the subscription.
  [[nodiscard]] static engine::Subscription Use(IVibrator& fake);
};

}  // namespace platform
