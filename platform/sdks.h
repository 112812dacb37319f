#pragma once
// The installed SDKs (the simulations unless a test put fakes in their place) and the SDK frame.
//
// Configure reads a scenario's "device" section (keys in platform/device/device.h) and its "firebase"
// section: {"dependency": {...}, "analytics": {...}, "remoteConfig": {...}} (keys in
// platform/firebase/sim_firebase_app.h, sim_firebase_analytics.h and sim_firebase_remote_config.h)
// and its "http" section (keys in platform/http/sim_http_client.h) and its "attribution" section (keys
// in platform/attribution/sim_adjust.h) and its "admob" and "ump" sections (keys in
// platform/admob/sim_google_mobile_ads.h and platform/ump/sim_user_messaging_platform.h) and its "max"
// section (keys in platform/max/sim_max_sdk.h) and its "android_ads" section (keys in
// platform/android/sim_android_ads.h).
// Other sections are left to their owners.

#include <nlohmann/json_fwd.hpp>

#include "engine/core/delegate.h"
#include "platform/admob/google_mobile_ads.h"
#include "platform/attribution/adjust.h"
#include "platform/firebase/firebase_analytics.h"
#include "platform/firebase/firebase_app.h"
#include "platform/firebase/firebase_remote_config.h"
#include "platform/http/http_client.h"
#include "platform/max/max_sdk.h"
#include "platform/ump/user_messaging_platform.h"

namespace platform {

class SimFirebaseApp;
class SimFirebaseAnalytics;
class SimFirebaseRemoteConfig;
class SimHttpClient;
class SimAdjust;
class SimGoogleMobileAds;
class SimUserMessagingPlatform;
class SimMaxSdk;

// The registry of installed SDKs and the switches of the SDK frame.
class Sdks {
 public:
  // Installs the SDK frame hook (again after an engine reset) and applies the device. Any SDK accessor
  // does it too when called on the main thread.
  static void Install();
  // Due SDK work runs on the main thread inside the frame hook instead of on SDK threads.
  static void SetSynchronous(bool synchronous);
  // Steps frames until every queued SDK answer has run and the main-thread queue is empty, for at most
  // maxSeconds of real time; answers whether it got there.
  static bool RunUntilIdle(double maxSeconds = 60);

  static IFirebaseApp& FirebaseApp();
  static IFirebaseAnalytics& FirebaseAnalytics();
  static IFirebaseRemoteConfig& FirebaseRemoteConfig();

  static SimFirebaseApp& SimulatedFirebaseApp();
  static SimFirebaseAnalytics& SimulatedFirebaseAnalytics();
  static SimFirebaseRemoteConfig& SimulatedFirebaseRemoteConfig();

  static IHttpClient& Http();
  static SimHttpClient& SimulatedHttp();

  static IAdjust& Adjust();
  static SimAdjust& SimulatedAdjust();

  static IGoogleMobileAds& GoogleMobileAds();
  static SimGoogleMobileAds& SimulatedGoogleMobileAds();
  static IUserMessagingPlatform& UserMessagingPlatform();
  static SimUserMessagingPlatform& SimulatedUserMessagingPlatform();
  static IMaxSdk& Max();
  static SimMaxSdk& SimulatedMax();

  // Puts a fake in the simulation's place until the subscription ends or the next statics reset.
  // The fake must outlive the subscription.
  [[nodiscard]] static engine::Subscription Use(IFirebaseApp& fake);
  [[nodiscard]] static engine::Subscription Use(IFirebaseAnalytics& fake);
  [[nodiscard]] static engine::Subscription Use(IFirebaseRemoteConfig& fake);
  [[nodiscard]] static engine::Subscription Use(IHttpClient& fake);
  [[nodiscard]] static engine::Subscription Use(IAdjust& fake);
  [[nodiscard]] static engine::Subscription Use(IGoogleMobileAds& fake);
  [[nodiscard]] static engine::Subscription Use(IUserMessagingPlatform& fake);
  [[nodiscard]] static engine::Subscription Use(IMaxSdk& fake);

  // Reads the "device", "firebase", "http", "attribution", "admob", "ump", "max" and "android_ads" sections
  // of a scenario; raises
  // platform::ScriptError.
  static void Configure(const nlohmann::json& scenario);
};

}  // namespace platform
