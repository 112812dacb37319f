/*
 * Keeps one process-wide registry that pairs each simulation with a slot where a test can put a
 * fake. The interface accessors go through Installed, which picks the fake or the simulation at
 * the moment of the call, and Use goes through Put, whose subscription takes the fake out again. A
 * statics reset first empties the slots and then resets the simulations in place, so references to
 * them stay good. Configure hands the sections of a scenario to the simulations, the device and
 * the Java bridge.
 */
#include "platform/sdks.h"

#include <cstdint>
#include <mutex>
#include <nlohmann/json.hpp>

#include "engine/core/engine.h"
#include "engine/core/statics.h"
#include "platform/admob/sim_google_mobile_ads.h"
#include "platform/android/java_bridge.h"
#include "platform/android/sim_android_ads.h"
#include "platform/attribution/sim_adjust.h"
#include "platform/device/device.h"
#include "platform/firebase/sim_firebase_analytics.h"
#include "platform/firebase/sim_firebase_app.h"
#include "platform/firebase/sim_firebase_remote_config.h"
#include "platform/http/sim_http_client.h"
#include "platform/max/sim_max_sdk.h"
#include "platform/sdk/script_reader.h"
#include "platform/sdk/sdk_scheduler.h"
#include "platform/ump/sim_user_messaging_platform.h"

namespace platform {

namespace {

// One interface's installed implementation: a fake, or the simulation when none.
template <class I>
struct Slot {
  // Not owned, so the test keeps the fake alive.
  I* fake = nullptr;
  // Grows with each Put and each reset and never goes back, so a subscription can tell whether the
  // slot still holds its own fake.
  std::uint64_t generation = 0;
};

struct Registry {
  // Guards the slots only; the simulations are reached without it.
  std::mutex mutex;
  SimFirebaseApp app;
  SimFirebaseAnalytics analytics;
  SimFirebaseRemoteConfig remoteConfig;
  SimHttpClient http;
  SimAdjust adjust;
  SimGoogleMobileAds mobileAds;
  SimUserMessagingPlatform ump;
  SimMaxSdk max;
  Slot<IFirebaseApp> appSlot;
  Slot<IFirebaseAnalytics> analyticsSlot;
  Slot<IFirebaseRemoteConfig> remoteConfigSlot;
  Slot<IHttpClient> httpSlot;
  Slot<IAdjust> adjustSlot;
  Slot<IGoogleMobileAds> mobileAdsSlot;
  Slot<IUserMessagingPlatform> umpSlot;
  Slot<IMaxSdk> maxSlot;
};

// The reset handler calls R() itself, so it must not run before this static's initializer has
// finished.
Registry& R() {
  static Registry* registry = [] {
    // Never deleted, so a subscription that ends late, even during process exit, still finds its
    // slot and the mutex.
    auto* r = new Registry();
    engine::Statics::OnReset("platform.sdks", [] {
      Registry& s = R();
      {
        std::lock_guard lock(s.mutex);
        // Raising the generation makes subscriptions from before the reset stale. Say a Put got
        // generation 1: the reset makes it 2 and a newer Put 3, so ending the first compares 3
        // with 1 and leaves the newer fake in place.
        s.appSlot = {nullptr, s.appSlot.generation + 1};
        s.analyticsSlot = {nullptr, s.analyticsSlot.generation + 1};
        s.remoteConfigSlot = {nullptr, s.remoteConfigSlot.generation + 1};
        s.httpSlot = {nullptr, s.httpSlot.generation + 1};
        s.adjustSlot = {nullptr, s.adjustSlot.generation + 1};
        s.mobileAdsSlot = {nullptr, s.mobileAdsSlot.generation + 1};
        s.umpSlot = {nullptr, s.umpSlot.generation + 1};
        s.maxSlot = {nullptr, s.maxSlot.generation + 1};
      }
      // Runs after the lock is released, so the simulations' own Reset code is not called with the
      // slot mutex held.
      s.app.Reset();
      s.analytics.Reset();
      s.remoteConfig.Reset();
      s.http.Reset();
      s.adjust.Reset();
      s.mobileAds.Reset();
      s.ump.Reset();
      s.max.Reset();
    });
    return r;
  }();
  return *registry;
}

template <class I, class Sim>
I& Installed(Slot<I>& slot, Sim& sim) {
  // On other threads the hook is not installed here, so they rely on an earlier main-thread call.
  if (engine::Engine::IsMainThread()) SdkScheduler::Install();
  std::lock_guard lock(R().mutex);
  // The lock covers the choice, not the use: the caller works with the reference after it is
  // released.
  return slot.fake ? *slot.fake : static_cast<I&>(sim);
}

template <class I>
engine::Subscription Put(Slot<I>& slot, I& fake) {
  std::uint64_t generation;
  {
    std::lock_guard lock(R().mutex);
    // Fakes do not stack. A second Put replaces the first, and ending the second brings back the
    // simulation, not the first fake.
    slot.fake = &fake;
    generation = ++slot.generation;
  }
  return engine::Subscription([&slot, generation] {
    std::lock_guard lock(R().mutex);
    if (slot.generation == generation) slot.fake = nullptr;
  });
}

}  // namespace

void Sdks::Install() { SdkScheduler::Install(); }
void Sdks::SetSynchronous(bool synchronous) { SdkScheduler::SetSynchronous(synchronous); }
bool Sdks::RunUntilIdle(double maxSeconds) { return SdkScheduler::RunUntilIdle(maxSeconds); }

IFirebaseApp& Sdks::FirebaseApp() { return Installed(R().appSlot, R().app); }
IFirebaseAnalytics& Sdks::FirebaseAnalytics() { return Installed(R().analyticsSlot, R().analytics); }
IFirebaseRemoteConfig& Sdks::FirebaseRemoteConfig() { return Installed(R().remoteConfigSlot, R().remoteConfig); }

IHttpClient& Sdks::Http() { return Installed(R().httpSlot, R().http); }

// The Simulated accessors bypass the slot, so they reach the simulation even while a fake is
// installed, and they do not install the frame hook.
SimFirebaseApp& Sdks::SimulatedFirebaseApp() { return R().app; }
SimFirebaseAnalytics& Sdks::SimulatedFirebaseAnalytics() { return R().analytics; }
SimFirebaseRemoteConfig& Sdks::SimulatedFirebaseRemoteConfig() { return R().remoteConfig; }
SimHttpClient& Sdks::SimulatedHttp() { return R().http; }

IAdjust& Sdks::Adjust() { return Installed(R().adjustSlot, R().adjust); }
SimAdjust& Sdks::SimulatedAdjust() { return R().adjust; }

IGoogleMobileAds& Sdks::GoogleMobileAds() { return Installed(R().mobileAdsSlot, R().mobileAds); }
SimGoogleMobileAds& Sdks::SimulatedGoogleMobileAds() { return R().mobileAds; }
IUserMessagingPlatform& Sdks::UserMessagingPlatform() { return Installed(R().umpSlot, R().ump); }
SimUserMessagingPlatform& Sdks::SimulatedUserMessagingPlatform() { return R().ump; }
IMaxSdk& Sdks::Max() { return Installed(R().maxSlot, R().max); }
SimMaxSdk& Sdks::SimulatedMax() { return R().max; }

engine::Subscription Sdks::Use(IFirebaseApp& fake) { return Put(R().appSlot, fake); }
engine::Subscription Sdks::Use(IFirebaseAnalytics& fake) { return Put(R().analyticsSlot, fake); }
engine::Subscription Sdks::Use(IFirebaseRemoteConfig& fake) { return Put(R().remoteConfigSlot, fake); }
engine::Subscription Sdks::Use(IHttpClient& fake) { return Put(R().httpSlot, fake); }
engine::Subscription Sdks::Use(IAdjust& fake) { return Put(R().adjustSlot, fake); }
engine::Subscription Sdks::Use(IGoogleMobileAds& fake) { return Put(R().mobileAdsSlot, fake); }
engine::Subscription Sdks::Use(IUserMessagingPlatform& fake) { return Put(R().umpSlot, fake); }
engine::Subscription Sdks::Use(IMaxSdk& fake) { return Put(R().maxSlot, fake); }

void Sdks::Configure(const nlohmann::json& scenario) {
  // Sections are applied one after another with no rollback: if "http" raises, "device" and
  // "firebase" have already taken effect.
  if (!scenario.is_object()) throw ScriptError("a scenario must be a JSON object");
  if (auto it = scenario.find("device"); it != scenario.end()) Device::Current().Configure(*it);
  if (auto it = scenario.find("firebase"); it != scenario.end()) {
    ScriptReader firebase(*it, "firebase");
    if (const nlohmann::json* s = firebase.Find("dependency")) R().app.Configure(*s);
    if (const nlohmann::json* s = firebase.Find("analytics")) R().analytics.Configure(*s);
    if (const nlohmann::json* s = firebase.Find("remoteConfig")) R().remoteConfig.Configure(*s);
    // Raises for keys not asked for above, such as a misspelled "remoteconfig".
    firebase.Finish();
  }
  if (auto it = scenario.find("http"); it != scenario.end()) R().http.Configure(*it);
  if (auto it = scenario.find("attribution"); it != scenario.end()) R().adjust.Configure(*it);
  if (auto it = scenario.find("admob"); it != scenario.end()) R().mobileAds.Configure(*it);
  if (auto it = scenario.find("ump"); it != scenario.end()) R().ump.Configure(*it);
  if (auto it = scenario.find("max"); it != scenario.end()) R().max.Configure(*it);
  if (auto it = scenario.find("android_ads"); it != scenario.end()) JavaBridge::SimulatedAds().Configure(*it);
}

IFirebaseRemoteConfig& IFirebaseRemoteConfig::DefaultInstance() { return Sdks::FirebaseRemoteConfig(); }

}  // namespace platform
