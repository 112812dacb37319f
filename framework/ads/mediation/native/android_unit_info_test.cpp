/*
 * Checks the ids that native unit records report and the create and show calls their instances
 * send. Records are built directly, the test switch is flipped by rewriting the settings asset,
 * and results are read back from the recorded SDK calls as JSON. The helpers look at the newest
 * call, so a test must create or show before it reads. The parameterized suite covers Id for five
 * record kinds; the plain tests cover one format each, then the full-screen flags.
 */
#include "framework/ads/mediation/native/android_unit_info.h"

#include <gtest/gtest.h>

#include <functional>
#include <limits>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "framework/ads/mediation/native/rect_ad_instance.h"
#include "framework/ads/testing/ads_test_assets.h"
#include "framework/remoteconfig/net_configs_so.h"
#include "platform/android/sim_java_bridge.h"
#include "platform/sdk/sdk_calls.h"
#include "platform/sdks.h"
#include "testsupport/engine_fixture.h"

namespace tarn {
namespace {

// The constants of the implementation sit in an unnamed namespace and cannot be reached from here,
// so these copies have to change along with them.
constexpr const char* kSampleA = "ca-app-pub-3940256099942544/1044960115";
constexpr const char* kSampleB = "ca-app-pub-3940256099942544/2247696110";

class AndroidUnitInfoTest : public testsupport::EngineTest {
 protected:
  void SetUp() override {
    // The tests read the recorded calls straight after making them, without waiting for anything.
    platform::Sdks::SetSynchronous(true);
    UseSampleUnits(false);
  }
  void UseSampleUnits(bool on) {
    assets_.Write("Configs SO", "NetConfigsSO", {{"admob_testId", on}});
    // Unloading after the write makes the next read of the settings see the new value; records
    // already built must follow it too.
    engine::Resources::UnloadAll();
  }
  // Answers the argument lists in call order, or an empty vector when the method was not called.
  static std::vector<nlohmann::json> ArgsOf(std::string_view method) {
    std::vector<nlohmann::json> out;
    for (const auto& c : platform::SdkCalls::Of(platform::SimJavaBridge::kSdk, "AdsPublicApi." + std::string(method)))
      out.push_back(c.args["args"]);
    return out;
  }
  // The config the last instance was created with, and the options of the last show.
  static nlohmann::json LastCreate() { return nlohmann::json::parse(ArgsOf("create").back().at(3).get<std::string>()); }
  // back() on an empty vector is undefined, so a show must come first. The options are argument 2
  // here, while create carries its config as argument 3.
  static nlohmann::json LastShow() { return nlohmann::json::parse(ArgsOf("show").back().at(2).get<std::string>()); }

  testing::ScopedAssetFolder assets_;
};

// Show time 12 and reload time 30 differ, so a mix-up of the two would be seen in the sent
// options.
Android_PUInfo Popup(std::string id, bool disablePostInitReload) {
  return Android_PUInfo(std::move(id), "pu_layout", {}, {}, 12, 30, "pu_main", disablePostInitReload);
}

// Each record kind, built with an id, and the sample it reports under the test switch.
struct SampleCase {
  const char* name;
  // A factory instead of a finished record, because the test needs two of the same kind: one with
  // an id and one without.
  std::function<std::unique_ptr<InfoBase>(std::string id)> make;
  const char* sample;
};

class AndroidUnitInfoSampleTest : public AndroidUnitInfoTest, public ::testing::WithParamInterface<SampleCase> {};

// Both records exist before the switch is turned on, so one that fixed its id at construction
// would fail the last two checks.
TEST_P(AndroidUnitInfoSampleTest, TheTestSwitchGivesTheSampleAtEveryReadAlsoForAnEmptyId) {
  const SampleCase& c = GetParam();
  const auto configured = c.make("ca-app-pub-1111/2222");
  const auto empty = c.make("");
  EXPECT_EQ(configured->Id(), "ca-app-pub-1111/2222");
  EXPECT_EQ(empty->Id(), "");
  UseSampleUnits(true);
  EXPECT_EQ(configured->Id(), c.sample);
  EXPECT_EQ(empty->Id(), c.sample);
}

// The first two kinds share the Id of Android_FSInfo and the other three that of
// Android_RectBaseInfo, hence two samples for five kinds. The case names become part of the test
// names, so they must be unique and free of spaces.
INSTANTIATE_TEST_SUITE_P(
    Kinds, AndroidUnitInfoSampleTest,
    ::testing::Values(
        SampleCase{"Rewarded",
                   [](std::string id) { return std::make_unique<Android_RWInfo>(std::move(id), std::nullopt, false, true); },
                   kSampleA},
        SampleCase{"Interstitial",
                   [](std::string id) {
                     return std::make_unique<Android_FAInfo>(std::move(id), std::nullopt, false, "fa", 3, false, true);
                   },
                   kSampleA},
        SampleCase{"Banner",
                   [](std::string id) {
                     return std::make_unique<Android_BNInfo>(std::move(id), std::vector<std::string>{}, std::vector<std::string>{}, 0);
                   },
                   kSampleB},
        SampleCase{"Popup", [](std::string id) { return std::make_unique<Android_PUInfo>(Popup(std::move(id), false)); },
                   kSampleB},
        SampleCase{"Collapsible",
                   [](std::string id) {
                     return std::make_unique<Android_CLInfo>(std::move(id), "cl", std::vector<std::string>{}, 1, 2, 3, true);
                   },
                   kSampleB}),
    [](const ::testing::TestParamInfo<SampleCase>& info) { return std::string(info.param.name); });

TEST_F(AndroidUnitInfoTest, TheBannerBuildsOnItsConfiguredIdsEvenUnderTheTestSwitch) {
  const Android_BNInfo banner("X", {"Y", "X", " "}, {"bn_a", "bn_b"}, 45);
  // The record keeps the list as given, with the repeated X and the blank entry; the create call
  // further down carries X and Y alone.
  EXPECT_EQ(banner.Ids(), (std::vector<std::string>{"X", "Y", "X", " "}));
  UseSampleUnits(true);
  const auto instance = banner.CreateAdInstance();
  ASSERT_TRUE(instance);
  EXPECT_EQ(LastCreate()["ids"], (nlohmann::json{"X", "Y"}));
  EXPECT_EQ(LastCreate()["autoReload"], true);
  instance->ShowAd();
  EXPECT_EQ(LastShow(), nlohmann::json::parse(R"({"layoutNames":["bn_a","bn_b"],"timeReload":45,"timeCountdown":5})"));
  // A banner built with the empty id reports the sample but its instance gets no unit.
  const Android_BNInfo none("", {}, {}, 0);
  EXPECT_EQ(none.Id(), kSampleB);
  const auto empty = none.CreateAdInstance();
  EXPECT_EQ(LastCreate()["ids"], nlohmann::json::array());
  // The first instance is still held here, so the new one cannot take over its address and the
  // pointers must differ.
  EXPECT_NE(banner.CreateAdInstance(), instance) << "a new instance on every call";
}

TEST_F(AndroidUnitInfoTest, APopupWithoutPostInitReloadNeverReloadsByItself) {
  struct Case {
    bool disable;
    bool autoReload;
    std::int64_t reload;
  };
  // The first round passes the configured 30 through; the second replaces it with the largest
  // 32-bit integer and turns autoReload off.
  for (const Case c : {Case{false, true, 30}, Case{true, false, std::numeric_limits<std::int32_t>::max()}}) {
    SCOPED_TRACE(c.disable);
    const Android_PUInfo info = Popup("pu-unit", c.disable);
    EXPECT_EQ(info.DisablePostInitReload(), c.disable);
    const auto instance = info.CreateAdInstance();
    // Comparing the whole object also catches an extra key in the config.
    EXPECT_EQ(LastCreate(), (nlohmann::json{{"ids", {"pu-unit"}}, {"autoReload", c.autoReload}}));
    instance->PU_UpdatePos(10, 20, 300, 250);
    instance->ShowAd();
    EXPECT_EQ(LastShow()["timeReload"], c.reload);
    EXPECT_EQ(LastShow()["timeShow"], 12);
    EXPECT_EQ(LastShow()["layoutName"], "pu_layout");
  }
  UseSampleUnits(true);
  const auto sample = Popup("pu-unit", false).CreateAdInstance();
  EXPECT_EQ(LastCreate()["ids"], nlohmann::json::array({kSampleB}));
}

TEST_F(AndroidUnitInfoTest, TheCollapsibleShowsWithItsCloseClickAndHiddenReloadSettings) {
  // The numbers 20, 3 and 60 all differ, so swapping any of these same-typed arguments shows: 20
  // must arrive as timeClose, 3 as threshold and 60 as timeReload.
  const Android_CLInfo info("cl-unit", "collap_45", {"collap_25"}, 20, 3, 60, true);
  const auto instance = info.CreateAdInstance();
  EXPECT_EQ(LastCreate(), (nlohmann::json{{"ids", {"cl-unit"}}, {"autoReload", true}}));
  instance->ShowAd();
  EXPECT_EQ(LastShow(), nlohmann::json::parse(R"({"layoutName":"collap_45","mode":"HEIGHT_45","timeClose":20,
                                                   "timeReload":60,"enableReload":true,"threshold":3})"));
  UseSampleUnits(true);
  // The same record now creates with the sample, which shows that Id is read at creation and not
  // kept from the first call.
  const auto sample = info.CreateAdInstance();
  EXPECT_EQ(LastCreate()["ids"], nlohmann::json::array({kSampleB}));
}

TEST_F(AndroidUnitInfoTest, FullScreenRecordsTellRewardedApartAndLeaveAdTimesUnset) {
  const Android_RWInfo rw("rw", std::nullopt, true, false);
  const Android_FAInfo fa("fa", std::nullopt, false, "fa_main", 3, true, true);
  EXPECT_TRUE(rw.IsRewarded());
  EXPECT_FALSE(fa.IsRewarded());
  // The rewarded record inherits the base's false, while the other overrides it with its
  // constructor argument.
  EXPECT_FALSE(rw.DisablePostInitReload());
  EXPECT_TRUE(fa.DisablePostInitReload());
  EXPECT_FALSE(rw.AdTimes().has_value());
  EXPECT_EQ(fa.MaxShowCount(), 3);
}

}  // namespace
}  // namespace tarn
