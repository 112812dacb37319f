/*
 * Tests the static AdsUtility calls against the simulated Java bridge: which arguments reach the
 * SDK class, when the activity is read, what is logged, and that Java failures come back as
 * exceptions. The tests make their calls first, then look at the recorded SDK calls through ArgsOf
 * and at the bridge's counters and the fixture's log.
 */
#include "framework/ads/bridge/ads_utility.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "platform/android/sim_android_ads.h"
#include "platform/android/sim_java_bridge.h"
#include "platform/sdk/sdk_calls.h"
#include "testsupport/engine_fixture.h"

namespace tarn {
namespace {

using platform::SdkCalls;

class AdsUtilityTest : public testsupport::EngineTest {
 protected:
  // Gives the arguments of the latest recorded call, so after two calls of one method the second
  // is seen. With no call it gives JSON null, whose size is 0.
  static nlohmann::json ArgsOf(std::string_view method) {
    const auto calls = SdkCalls::Of(platform::SimJavaBridge::kSdk, "AdsPublicApi." + std::string(method));
    return calls.empty() ? nlohmann::json() : calls.back().args["args"];
  }
};

TEST_F(AdsUtilityTest, SetEnvironmentSendsExactlyTheTextAndNoActivity) {
  AdsUtility::SetEnvironment("staging");
  EXPECT_EQ(ArgsOf("setEnvironment"), nlohmann::json::array({"staging"}));
  EXPECT_EQ(platform::JavaBridge::SimulatedAds().environment(), "staging");
  EXPECT_EQ(platform::JavaBridge::Simulated().activityReads(), 0);
  EXPECT_TRUE(log.Contains("[AdsUtility][JavaBridge] SetEnvironment(staging)"));
}

TEST_F(AdsUtilityTest, LanguageIntroAdsSendFourArgumentsAndLogNoJson) {
  AdsUtility::ShowLanguageIntroAds("intro_1", "portrait", R"({"secret":"rc"})");
  const auto args = ArgsOf("showLanguageIntroAds");
  // Stops the test on a wrong count, since reading args[3] from a shorter const array would be
  // undefined.
  ASSERT_EQ(args.size(), 4u);
  EXPECT_TRUE(args[0].contains("object"));
  EXPECT_EQ(args[3], R"({"secret":"rc"})");
  EXPECT_TRUE(log.Contains("[AdsUtility][JavaBridge] ShowLanguageIntroAds(alias=intro_1, orientation=portrait)"));
  EXPECT_FALSE(log.Contains("secret"));
}

TEST_F(AdsUtilityTest, EachCallReadsTheActivityAnewAndFailuresReachTheCaller) {
  auto& bridge = platform::JavaBridge::Simulated();
  AdsUtility::InitAds();
  const auto replaced = bridge.ReplaceActivity();
  AdsUtility::InitAds();
  EXPECT_EQ(bridge.activityReads(), 2);
  // The identity is that of the replacement, so the second call cannot have used the first
  // activity.
  EXPECT_EQ(ArgsOf("initAds"), nlohmann::json::array({nlohmann::json{{"object", replaced->identity()}}}));
  AdsUtility::OpenAdInspector();
  AdsUtility::StartInternetChecking();
  AdsUtility::OpenDebugPanel();
  EXPECT_EQ(ArgsOf("openDebugPanel").size(), 1u);
  bridge.SetActivityFails(true);
  EXPECT_THROW(AdsUtility::OpenAdInspector(), platform::AndroidJavaException);
  EXPECT_EQ(bridge.liveClassHandles(), 1);  // only the bridge class handle stays open
  // Activity reads must work again here, or the next throw could come from them instead of the
  // scripted initAds failure.
  bridge.SetActivityFails(false);
  bridge.ScriptThrow(platform::kAdsBridgeClass, "initAds", -1, "java.lang.IllegalStateException: twice");
  EXPECT_THROW(AdsUtility::InitAds(), platform::AndroidJavaException);
}

}  // namespace
}  // namespace tarn
