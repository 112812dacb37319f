#pragma once
// The Android runtime as the framework reaches it through the engine's Java bridge, and the registry
// that hands out the installed one (the simulation unless a test put a fake in its place).

#include <stdexcept>
#include <string>

#include "engine/core/delegate.h"

namespace platform {

// Raised when a step through the Java bridge fails: no current activity, a null object on the way, or
// an exception thrown on the Java side.
class AndroidJavaException : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// The calls into the Android runtime that the framework makes.
class IAndroidRuntime {
 public:
  virtual ~IAndroidRuntime() = default;
  // The density field of the display metrics filled from the current activity's default display
  // (1 at the 160 dpi baseline, 2 at twice it). Bridge objects made on the way are released before it
  // returns. Raises AndroidJavaException when any step fails.
  virtual float CurrentActivityDisplayDensity() = 0;
  // The secure Android id of the device; raises AndroidJavaException when it cannot be read.
  virtual std::string SecureAndroidId() = 0;
  // The telephony manager's SIM and network country codes as the device reports them (any case;
  // empty without a SIM or a network); raise AndroidJavaException when they cannot be read.
  virtual std::string SimCountryIso() = 0;
  virtual std::string NetworkCountryIso() = 0;
};

class SimAndroidRuntime;

class AndroidRuntime {
 public:
  static IAndroidRuntime& Current();
  static SimAndroidRuntime& Simulated();
  // Puts a fake in the simulation's place until the subscription ends or the next statics reset.
  // The fake must outlive the subscription.
  [[nodiscard]] static engine::Subscription Use(IAndroidRuntime& fake);
};

}  // namespace platform
