/*
 * Checks which calls reach the simulated Java bridge and the simulated AdMob SDK, and what ends up
 * in the log. The first two tests read the shared call record, which they clear before the call
 * under test. The inspector's callback is run by RunUntilIdle, so its result is checked after
 * that.
 */
#include "launch/mediation_test_mode.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/admob/sim_google_mobile_ads.h"
#include "platform/android/java_bridge.h"
#include "platform/android/sim_java_bridge.h"
#include "platform/sdk/sdk_calls.h"
#include "platform/sdks.h"
#include "testsupport/engine_fixture.h"

namespace launch {
namespace {

using ::testing::ElementsAre;

constexpr const char* kSettings = "com.facebook.ads.AdSettings";

class MediationTestModeTest : public testsupport::EngineTest {
 protected:
  void SetUp() override { platform::Sdks::SetSynchronous(true); }

  // The calls of both SDKs, in the order they were made, as "<sdk>:<call> <args>".
  static std::vector<std::string> Calls() {
    std::vector<std::string> out;
    for (const platform::SdkCall& c : platform::SdkCalls::All()) {
      // Calls of other SDKs are left out, so they cannot upset the exact list a test expects.
      if (c.sdk != platform::SimJavaBridge::kSdk && c.sdk != platform::SimGoogleMobileAds::kSdk) continue;
      // Java calls carry their arguments as JSON, such as "AdSettings.setTestMode [true]"; AdMob
      // calls get an empty string, so their entries end in the space after the name.
      out.push_back(c.call + " " + (c.sdk == platform::SimJavaBridge::kSdk ? c.args["args"].dump() : std::string()));
    }
    return out;
  }

  platform::SimJavaBridge& java = platform::JavaBridge::Simulated();
};

TEST_F(MediationTestModeTest, TheAudienceNetworkThenAdmobGetTheTestDevices) {
  platform::RequestConfiguration before;
  // A setting the code under test does not touch, given a value so that a lost configuration would
  // show.
  before.TagForChildDirectedTreatment = platform::TagForChildDirectedTreatment::True;
  platform::Sdks::GoogleMobileAds().SetRequestConfiguration(before);
  // Drops the preparation's own SetRequestConfiguration from the record; otherwise it would head
  // the list below.
  platform::SdkCalls::Clear();

  const std::vector<std::string> ids = {"dev-1", "  ", "", "dev-2"};
  MediationTestMode::EnableTestMode(ids);
  // Four ids, two of them blank, give one setTestMode and two addTestDevice calls.
  EXPECT_THAT(Calls(), ElementsAre("AdSettings.setTestMode [true]", "AdSettings.addTestDevice [\"dev-1\"]",
                                   "AdSettings.addTestDevice [\"dev-2\"]", "MobileAds.GetRequestConfiguration ",
                                   "MobileAds.SetRequestConfiguration ", "MobileAds.OpenAdInspector "));
  EXPECT_EQ(java.liveClassHandles(), 0) << "the class handle is released";
  EXPECT_TRUE(log.Contains("Meta native test mode enabled."));

  // This read is itself recorded as a call, so it comes after the check of the call list.
  const platform::RequestConfiguration now = platform::Sdks::GoogleMobileAds().GetRequestConfiguration();
  EXPECT_EQ(now.TestDeviceIds, (std::vector<std::string>{"dev-1", "dev-2"})) << "AdMob gets the non-blank ids too";
  EXPECT_EQ(now.TagForChildDirectedTreatment, platform::TagForChildDirectedTreatment::True)
      << "the other request settings stay";

  ASSERT_TRUE(platform::Sdks::RunUntilIdle(5));
  EXPECT_EQ(platform::SdkCalls::Count(platform::SimGoogleMobileAds::kSdk, "callback:MobileAds.OpenAdInspector"), 1u);
  EXPECT_TRUE(log.Messages(engine::LogType::Error).empty()) << "an inspector closed without an error logs nothing";
}

TEST_F(MediationTestModeTest, AFailingJavaSideIsLoggedReleasedAndAdmobStillFollows) {
  struct Case {
    const char* name;
    std::string error;
  };
  java.ScriptThrow(kSettings, "addTestDevice", 1, "java.lang.IllegalStateException: not ready");
  const std::vector<Case> cases = {
      {"throwing call", "Enable Meta native test mode failed: java.lang.IllegalStateException: not ready"},
      {"missing class",
       "Enable Meta native test mode failed: java.lang.ClassNotFoundException: com.facebook.ads.AdSettings"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The class is dropped for the last case, so the throw comes from FindClass, before any static
    // call. The order of the cases matters, since nothing puts the class back.
    if (std::string(c.name) == "missing class") java.DropClass(kSettings);
    log.Clear();
    platform::SdkCalls::Clear();
    MediationTestMode::EnableTestMode({"dev-1"});
    EXPECT_THAT(log.Messages(engine::LogType::Error), ElementsAre(c.error));
    EXPECT_FALSE(log.Contains("Meta native test mode enabled."));
    // In the first case the throw comes while the handle is held, so a count of 0 shows that
    // unwinding released it.
    EXPECT_EQ(java.liveClassHandles(), 0);
    EXPECT_EQ(platform::SdkCalls::Count(platform::SimGoogleMobileAds::kSdk, "MobileAds.OpenAdInspector"), 1u);
  }
}

TEST_F(MediationTestModeTest, AnInspectorErrorIsLogged) {
  platform::GoogleMobileAdsScript script;
  script.adInspectorError = platform::AdError(3, "com.google.android.gms.ads", "Ad inspector cannot be opened.");
  platform::Sdks::SimulatedGoogleMobileAds().SetScript(script);
  // With no ids the inspector still opens, which is all this test needs.
  MediationTestMode::EnableAdmobTestMode({});
  EXPECT_TRUE(log.Messages(engine::LogType::Error).empty()) << "not inside the call";
  ASSERT_TRUE(platform::Sdks::RunUntilIdle(5));
  const auto errors = log.Messages(engine::LogType::Error);
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_NE(errors[0].find("Ad inspector cannot be opened."), std::string::npos) << errors[0];
}

}  // namespace
}  // namespace launch
