#pragma once
// The simulated Android runtime: display metrics from the simulated screen, every bridge walk
// recorded, and failures scriptable at any step of the walk.
//
// Scenario section "android" (every key optional):
//   "displayMetrics": {"failAt": step}  where step is "" (no failure, the default), "currentActivity",
//                     "getWindowManager", "getDefaultDisplay" or "getMetrics"
// Wrong types, unknown keys or unknown steps raise platform::ScriptError.

#include <mutex>
#include <string>
#include <string_view>

#include <nlohmann/json_fwd.hpp>

#include "platform/android/android_runtime.h"

namespace platform {

// How the simulated runtime answers.
struct AndroidScript {
  // The bridge step that fails while reading the display metrics; empty for none.
  std::string displayMetricsFailAt;
};

// The simulation behind IAndroidRuntime: the density is the simulated screen's dpi over 160; the id and
// the country codes are the simulated device's.
class SimAndroidRuntime final : public IAndroidRuntime {
 public:
  static constexpr std::string_view kSdk = "Android";

  float CurrentActivityDisplayDensity() override;
  std::string SecureAndroidId() override;
  std::string SimCountryIso() override;
  std::string NetworkCountryIso() override;

  void SetScript(AndroidScript script);
  AndroidScript script() const;
  void Configure(const nlohmann::json& section);
  void Reset();

  // Bridge objects made and not yet released; 0 between calls.
  int liveBridgeObjects() const;

 private:
  mutable std::mutex mutex_;
  AndroidScript script_;
  int liveObjects_ = 0;
};

}  // namespace platform
