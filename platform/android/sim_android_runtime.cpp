/*
 * Answers display density, device id and country codes from the simulated screen and device, and
 * records each query in SdkCalls. The density query also walks through the bridge steps, where the
 * script can make one of them fail. The script and the count of live bridge objects share one
 * mutex, which is held only for short copies and updates.
 */
#include "platform/android/sim_android_runtime.h"

#include <array>
#include <optional>
#include <utility>

#include "engine/core/screen.h"
#include "platform/device/device.h"
#include "platform/sdk/script_reader.h"
#include "platform/sdk/sdk_calls.h"

namespace platform {

namespace {

// The walk through the bridge, in order: each step makes one bridge object.
constexpr std::array<std::string_view, 4> kSteps = {"currentActivity", "getWindowManager", "getDefaultDisplay",
                                                    "getMetrics"};

// The empty string is not a step, so Configure has to let "no failure" through separately.
bool IsStep(std::string_view s) {
  for (auto step : kSteps)
    if (step == s) return true;
  return false;
}

}  // namespace

float SimAndroidRuntime::CurrentActivityDisplayDensity() {
  std::string failAt;
  {
    // The step is copied out and the lock released at once, because BridgeObject takes the same
    // non-recursive mutex and would deadlock under it.
    std::lock_guard lock(mutex_);
    failAt = script_.displayMetricsFailAt;
  }
  // Objects made on the way are counted while they live so a test can see that each is released.
  struct BridgeObject {
    SimAndroidRuntime* owner;
    explicit BridgeObject(SimAndroidRuntime* o) : owner(o) {
      std::lock_guard lock(owner->mutex_);
      ++owner->liveObjects_;
    }
    ~BridgeObject() {
      std::lock_guard lock(owner->mutex_);
      --owner->liveObjects_;
    }
    // A copy would lower the count twice for one increment.
    BridgeObject(const BridgeObject&) = delete;
    BridgeObject& operator=(const BridgeObject&) = delete;
  };
  // Filled slots are destroyed on return and on throw alike. With a failure at
  // "getDefaultDisplay", two objects exist when the exception leaves, and unwinding brings the
  // count back down by two.
  std::array<std::optional<BridgeObject>, kSteps.size()> objects;
  for (std::size_t i = 0; i < kSteps.size(); ++i) {
    if (failAt == kSteps[i]) {
      SdkCalls::Record(kSdk, "GetDisplayMetrics", {{"failedAt", failAt}});
      throw AndroidJavaException("java.lang.NullPointerException at " + failAt);
    }
    objects[i].emplace(this);
  }
  // Android's baseline is 160 dpi for density 1, so a 320 dpi screen gives 2.0.
  const float density = engine::Screen::dpi() / 160.f;
  SdkCalls::Record(kSdk, "GetDisplayMetrics", {{"density", density}});
  return density;
}

std::string SimAndroidRuntime::SecureAndroidId() {
  std::string id = Device::Current().androidId();
  // The id identifies the device: the record says only whether there was one.
  SdkCalls::Record(kSdk, "GetSecureAndroidId", {{"present", !id.empty()}});
  return id;
}

std::string SimAndroidRuntime::SimCountryIso() {
  std::string code = Device::Current().simCountry();
  SdkCalls::Record(kSdk, "GetSimCountryIso", {{"code", code}});
  return code;
}

std::string SimAndroidRuntime::NetworkCountryIso() {
  std::string code = Device::Current().networkCountry();
  SdkCalls::Record(kSdk, "GetNetworkCountryIso", {{"code", code}});
  return code;
}

void SimAndroidRuntime::SetScript(AndroidScript script) {
  std::lock_guard lock(mutex_);
  script_ = std::move(script);
}

AndroidScript SimAndroidRuntime::script() const {
  std::lock_guard lock(mutex_);
  return script_;
}

// Works on a copy of the current script and stores it last, so a section that raises an error
// changes nothing and an absent key keeps its value.
void SimAndroidRuntime::Configure(const nlohmann::json& section) {
  AndroidScript next = script();
  ScriptReader reader(section, "android");
  if (const auto* metrics = reader.Find("displayMetrics")) {
    ScriptReader m(*metrics, reader.PathOf("displayMetrics"));
    m.Read("failAt", next.displayMetricsFailAt);
    if (!next.displayMetricsFailAt.empty() && !IsStep(next.displayMetricsFailAt))
      m.Fail("failAt", "is not a bridge step (currentActivity, getWindowManager, getDefaultDisplay, getMetrics)");
    m.Finish();
  }
  reader.Finish();
  SetScript(std::move(next));
}

// Clears the script only; the live count is left to the objects' own destructors.
void SimAndroidRuntime::Reset() { SetScript({}); }

int SimAndroidRuntime::liveBridgeObjects() const {
  std::lock_guard lock(mutex_);
  return liveObjects_;
}

}  // namespace platform
