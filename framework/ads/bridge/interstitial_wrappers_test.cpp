/*
 * Checks the interstitial wrappers against the simulated Java bridge, from the exact arguments
 * sent to the events that come back. SdkCalls records the bridge calls, ArgsOf picks out those of
 * one method, and the captured log shows the reported flags. The tests that need SDK events drive
 * them with RunUntilIdle, while failures are scripted on the bridge before the call they should
 * hit.
 */
#include "framework/ads/bridge/interstitial_wrappers.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "platform/android/sim_android_ads.h"
#include "platform/android/sim_java_bridge.h"
#include "platform/sdk/sdk_calls.h"
#include "platform/sdks.h"
#include "testsupport/engine_fixture.h"

namespace tarn {
namespace {

using platform::SdkCalls;

constexpr std::string_view kSdk = platform::SimJavaBridge::kSdk;

class InterstitialWrappersTest : public testsupport::EngineTest {
 protected:
  void SetUp() override { platform::Sdks::SetSynchronous(true); }

  // The argument lists of the bridge method's calls, in order.
  static std::vector<nlohmann::json> ArgsOf(std::string_view method) {
    // Calls are recorded under the bridge class and method name, and their order is kept, so index
    // 0 is the first wrapper that sent one.
    std::vector<nlohmann::json> out;
    for (const auto& c : SdkCalls::Of(kSdk, "AdsPublicApi." + std::string(method))) out.push_back(c.args["args"]);
    return out;
  }
  // The create call carries activity, alias and JSON text, so the config is argument 2. A call
  // that was never made makes at() throw instead of reading past the end.
  static nlohmann::json ConfigSent(std::size_t i = 0) {
    return nlohmann::json::parse(ArgsOf("createInterstitial").at(i).at(2).get<std::string>());
  }
};

TEST_F(InterstitialWrappersTest, TheAndroidWrapperCleansMessyIdsAndTheCreateCallCarriesTheExactJson) {
  // The first id is trimmed to the same text as the second, which is then dropped as a repeat. The
  // empty and the tab entries are skipped, leaving two ids, and the size 0 becomes 1.
  InterstitialAndroidInstance first(InterstitialBridgeConfig(
      std::vector<std::string>{"  ca-app-pub-1/2 ", "ca-app-pub-1/2", "", " \t", "ca-app-pub-1/3"}, false, 0));
  InterstitialAndroidInstance second;
  EXPECT_EQ(first.Alias(), "interstitial_1");
  EXPECT_EQ(second.Alias(), "interstitial_2");

  const auto creates = ArgsOf("createInterstitial");
  ASSERT_EQ(creates.size(), 2u);
  const std::string activity = platform::JavaBridge::Simulated().currentActivity()->identity();
  EXPECT_EQ(creates[0][0], (nlohmann::json{{"object", activity}}));
  EXPECT_EQ(creates[0][1], "interstitial_1");
  // Compared as text, not as parsed JSON, so the order of the keys and the lack of spaces are
  // fixed too.
  EXPECT_EQ(creates[0][2], R"({"ids":["ca-app-pub-1/2","ca-app-pub-1/3"],"autoReload":false,"preloadBufferSize":1})");
  EXPECT_EQ(creates[1][2], R"({"ids":[],"autoReload":true,"preloadBufferSize":1})");
  const auto callbacks = ArgsOf("setInterstitialCallback");
  ASSERT_EQ(callbacks.size(), 2u);
  EXPECT_EQ(callbacks[0][2], (nlohmann::json{{"proxy", "com.lorvane.aar.features.interstitial.InterstitialAdCallback"}}));
  EXPECT_TRUE(log.Contains(R"([InterstitialAndroidInstance] create=True setCallback=True alias=interstitial_1 config={"ids":["ca-app-pub-1/2","ca-app-pub-1/3"],"autoReload":false,"preloadBufferSize":1})"));
  EXPECT_EQ(platform::JavaBridge::SimulatedAds().idsOf("interstitial_1"),
            (std::vector<std::string>{"ca-app-pub-1/2", "ca-app-pub-1/3"}));
}

TEST_F(InterstitialWrappersTest, ThePlainWrapperSendsItsIdsUntouchedAndNumbersItsOwnAliases) {
  // Created first, so the plain wrapper's config is create call 1. Its alias is still
  // "interstitial_1", because each wrapper class counts for itself.
  InterstitialAndroidInstance android;
  InterstitialAdInstance plain(InterstitialBridgeConfig(std::vector<std::string>{" a ", "a", ""}, true, 4));
  EXPECT_EQ(plain.Alias(), "interstitial_1");
  EXPECT_EQ(ConfigSent(1), nlohmann::json::parse(R"({"ids":[" a ","a",""],"autoReload":true,"preloadBufferSize":4})"));
  // A load without an argument sends the size 4 from the config.
  plain.Load();
  EXPECT_EQ(ArgsOf("loadInterstitial").back()[2], 4);
}

// The size passed to a load and the size the bridge must receive for it.
struct SizeCase {
  const char* name;
  std::int32_t given;
  std::int32_t sent;
};

class InterstitialLoadSizeTest : public InterstitialWrappersTest, public ::testing::WithParamInterface<SizeCase> {};

TEST_P(InterstitialLoadSizeTest, ASizeBelowTwoIsSentAsOne) {
  // The plain wrapper loads first, so loads[0] is its call and loads[1] the Android wrapper's.
  InterstitialAdInstance plain;
  InterstitialAndroidInstance android;
  plain.Load(GetParam().given);
  android.LoadInterstitial(GetParam().given);
  const auto loads = ArgsOf("loadInterstitial");
  ASSERT_EQ(loads.size(), 2u);
  EXPECT_EQ(loads[0][2], GetParam().sent);
  EXPECT_EQ(loads[1][2], GetParam().sent);
  EXPECT_TRUE(log.Contains("[InterstitialAdInstance] load=True alias=interstitial_1 preloadBufferSize=" +
                           std::to_string(GetParam().sent)));
}

// Two is the smallest size above the limit and goes out unchanged; zero and -3 are raised to 1.
INSTANTIATE_TEST_SUITE_P(Sizes, InterstitialLoadSizeTest,
                         ::testing::Values(SizeCase{"Five", 5, 5}, SizeCase{"One", 1, 1}, SizeCase{"Zero", 0, 1},
                                           SizeCase{"Negative", -3, 1}, SizeCase{"Two", 2, 2}),
                         [](const ::testing::TestParamInfo<SizeCase>& info) { return std::string(info.param.name); });

TEST_F(InterstitialWrappersTest, LoadShowAndCloseThroughTheSdkWithTheirOverloadsAndEvents) {
  // Sets the revenue that the simulated SDK reports, which comes back below as "paid 990".
  platform::JavaBridge::SimulatedAds().Configure(nlohmann::json::parse(R"({"default": {"revenueMicros": 990}})"));
  InterstitialAndroidInstance ad(InterstitialBridgeConfig(std::vector<std::string>{"unit"}, false, 1));
  std::vector<std::string> seen;
  ad.OnInterstitialLoaded().Add([&](const InterstitialInfo& i) { seen.push_back("loaded " + i.adUnitId.value_or("")); });
  ad.OnInterstitialDisplayed().Add([&](const InterstitialInfo&) { seen.push_back("displayed"); });
  ad.OnInterstitialPaidImpression().Add(
      [&](const InterstitialInfo&, const InterstitialPaidInfo& p) { seen.push_back("paid " + std::to_string(p.revenueMicros)); });
  ad.OnInterstitialClosed().Add([&](const InterstitialInfo&) { seen.push_back("closed"); });
  ad.OnAdFullScreenContentClosed().Add([&] { seen.push_back("compat closed"); });
  ad.LoadInterstitial();
  // Just the activity and the alias: the overload without a size must not add a third argument.
  EXPECT_EQ(ArgsOf("loadInterstitial").back().size(), 2u);
  // The load result arrives through the SDK's queue, so readiness is checked once that queue has
  // drained.
  ASSERT_TRUE(platform::Sdks::RunUntilIdle(30));
  EXPECT_TRUE(ad.IsReady());
  ad.ShowInterstitial(false);
  EXPECT_EQ(ArgsOf("showInterstitial").back()[2], R"({"immersiveMode":false})");
  EXPECT_TRUE(log.Contains(R"([InterstitialAndroidInstance] show=True alias=interstitial_1 options={"immersiveMode":false})"));
  ASSERT_TRUE(platform::Sdks::RunUntilIdle(30));
  // Fixes the order of the events: the paid impression falls between display and close, and the
  // interstitial's own closed event precedes the compatibility one.
  EXPECT_EQ(seen, (std::vector<std::string>{"loaded unit", "displayed", "paid 990", "closed", "compat closed"}));
  ad.Clear();
  EXPECT_EQ(ArgsOf("destroy").back(), nlohmann::json::array({"interstitial_1"}));
}

TEST_F(InterstitialWrappersTest, FalseFlagsAreOnlyLoggedAndJavaFailuresReachTheCaller) {
  auto& bridge = platform::JavaBridge::Simulated();
  // Scripts the create call with its three arguments to answer false. The constructor must finish
  // anyway and log both flags.
  bridge.ScriptReturn(platform::kAdsBridgeClass, "createInterstitial", 3, platform::JavaValue::Bool(false));
  InterstitialAndroidInstance ad;
  EXPECT_TRUE(log.Contains("[InterstitialAndroidInstance] create=False setCallback=False alias=interstitial_1"));
  // Unlike a false flag, a Java exception is not swallowed: it leaves ShowInterstitial as an
  // AndroidJavaException.
  bridge.ScriptThrow(platform::kAdsBridgeClass, "showInterstitial", -1, "java.lang.IllegalStateException: no window");
  EXPECT_THROW(ad.ShowInterstitial(true), platform::AndroidJavaException);
}

TEST_F(InterstitialWrappersTest, AFailedActivityReadPropagatesAndTheNextInstanceTriesAgain) {
  auto& bridge = platform::JavaBridge::Simulated();
  // The activity is read while the wrapper's class is set up, so this failure comes out of the
  // constructor.
  bridge.SetActivityFails(true);
  EXPECT_THROW(InterstitialAndroidInstance(), platform::AndroidJavaException);
  EXPECT_EQ(bridge.liveClassHandles(), 0);  // the player-class handle was released
  bridge.SetActivityFails(false);
  InterstitialAndroidInstance ad;
  // The failed attempt took no alias, and the failed setup was not remembered as done, so the
  // second try starts afresh with number 1.
  EXPECT_EQ(ad.Alias(), "interstitial_1");
  // The activity is taken once per class, not at every call.
  const int reads = bridge.activityReads();
  // Both calls pass the activity, yet the read count stays as it was, since they use the one held
  // for the class.
  ad.LoadInterstitial();
  ad.ShowInterstitial(false);
  EXPECT_EQ(bridge.activityReads(), reads);
}

}  // namespace
}  // namespace tarn
