#pragma once
// The native ad SDK's bridge class as the wrappers call it: the class handle, the activity the engine
// runs in, and static calls with flag, text or no result. Failures raised on the Java side reach the
// caller unchanged (platform::AndroidJavaException).

#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>

#include "platform/android/java_bridge.h"

namespace tarn {

// The Java class with the SDK's static methods.
inline constexpr std::string_view kAdsPublicApiClass = "com.lorvane.aar.api.bridge.AdsPublicApi";

// The engine's current activity, read through the engine's player class; the player-class handle is
// released also when the read fails (the failure then propagates).
platform::JavaObjectRef ReadCurrentActivity();

// What one wrapper class keeps for the life of the process: the count of its instances, which numbers
// their aliases, the bridge class handle and the activity taken when the class was first used (never
// refreshed). An engine statics reset forgets all three.
class BridgeWrapperClass {
 public:
  // resetKey names the class among the engine's statics; aliasPrefix starts every alias.
  BridgeWrapperClass(std::string resetKey, std::string aliasPrefix);
  BridgeWrapperClass(const BridgeWrapperClass&) = delete;
  BridgeWrapperClass& operator=(const BridgeWrapperClass&) = delete;

  // Sets the class up when it is not yet: the bridge class handle, then the activity. A failure
  // propagates and the next use tries again.
  void EnsureSetUp();
  // The next instance's alias: the prefix and the number of instances so far, the first getting 1.
  std::string NextAlias();

  // The activity as a call argument.
  platform::JavaValue Activity() const;

  // Static calls on the bridge class, with a flag, a text or no result.
  bool CallFlag(std::string_view method, std::initializer_list<platform::JavaValue> args) const;
  std::optional<std::string> CallText(std::string_view method, std::initializer_list<platform::JavaValue> args) const;

 private:
  void Reset();

  std::string aliasPrefix_;
  int counter_ = 0;
  platform::JavaClassRef bridgeClass_;
  platform::JavaObjectRef hostActivity_;
  bool setUp_ = false;
};

// A text argument.
inline platform::JavaValue JavaText(std::string_view text) { return platform::JavaValue::String(std::string(text)); }

}  // namespace tarn
