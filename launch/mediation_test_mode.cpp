/*
 * Switches two ad SDKs into test mode for the same list of device ids, skipping blank ones. The
 * audience-network half works through the Java bridge and catches its own failures, so the AdMob
 * half runs after it either way. That half replaces the device list in the current request
 * configuration and then opens the ad inspector.
 */
#include "launch/mediation_test_mode.h"

#include <exception>
#include <string_view>

#include "engine/core/log.h"
#include "engine/text/strings.h"
#include "platform/admob/google_mobile_ads.h"
#include "platform/android/java_bridge.h"
#include "platform/sdks.h"

namespace launch {

namespace {
// The audience-network SDK's settings class.
constexpr std::string_view kMetaAdSettingsClass = "com.facebook.ads.AdSettings";
}  // namespace

void MediationTestMode::EnableTestMode(const std::vector<std::string>& testDeviceIds) {
  EnableMetaTestMode(testDeviceIds);
  EnableAdmobTestMode(testDeviceIds);
}

void MediationTestMode::EnableMetaTestMode(const std::vector<std::string>& testDeviceIds) {
  try {
    platform::IJavaBridge& bridge = platform::JavaBridge::Current();
    // The handle is released when it leaves this block, also when a call throws.
    const platform::JavaClassRef settings = bridge.FindClass(kMetaAdSettingsClass);
    const platform::JavaValue on[] = {platform::JavaValue::Bool(true)};
    bridge.CallStatic(*settings, "setTestMode", platform::JavaKind::Null, on);
    // A throw ends the loop: with ids a, b, c and a failure on b, a has been added, c is not tried
    // and the success line is not logged.
    for (const std::string& id : testDeviceIds) {
      if (engine::text::IsNullOrWhiteSpace(id)) continue;
      const platform::JavaValue device[] = {platform::JavaValue::String(id)};
      bridge.CallStatic(*settings, "addTestDevice", platform::JavaKind::Null, device);
    }
    engine::Debug::Log("Meta native test mode enabled.");
  } catch (const std::exception& e) {
    engine::Debug::LogError([&] { return std::string("Enable Meta native test mode failed: ") + e.what(); });
  }
}

void MediationTestMode::EnableAdmobTestMode(const std::vector<std::string>& testDeviceIds) {
  platform::IGoogleMobileAds& admob = platform::Sdks::GoogleMobileAds();
  platform::RequestConfiguration configuration = admob.GetRequestConfiguration();
  // The list is replaced, not extended: a call with a, then one with b, leaves just b, and an
  // empty list leaves no test devices.
  configuration.TestDeviceIds.clear();
  for (const std::string& id : testDeviceIds)
    if (!engine::text::IsNullOrWhiteSpace(id)) configuration.TestDeviceIds.push_back(id);
  // The edits were made on a local copy, so they reach the SDK through this call.
  admob.SetRequestConfiguration(configuration);
  // Runs on the SDK's thread; the log takes lines from any thread.
  admob.OpenAdInspector([](const platform::AdError* error) {
    if (error) engine::Debug::LogError(error->ToString());
  });
}

}  // namespace launch
