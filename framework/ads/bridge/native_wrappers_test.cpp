/*
 * Drives the banner, full-screen, collapse and popup wrappers against the simulated Java bridge. A
 * wrapper call is recorded by the simulation, ArgsOf reads the recorded arguments back, and
 * LastShow decodes the options text of the newest show. Other checks read the log, the return
 * values and the events raised by the simulated ads. Loads and events need RunUntilIdle before
 * their results can be seen, so tests that depend on them pump it between steps.
 */
#include "framework/ads/bridge/native_wrappers.h"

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
using Names = std::vector<std::string>;

class NativeWrappersTest : public testsupport::EngineTest {
 protected:
  void SetUp() override { platform::Sdks::SetSynchronous(true); }

  // Returns one positional argument array per recorded call of the method, oldest first, so [0] is
  // the first call and back() the latest. Calls of several wrappers are mixed together; the alias
  // inside the arguments tells them apart.
  static std::vector<nlohmann::json> ArgsOf(std::string_view method) {
    std::vector<nlohmann::json> out;
    for (const auto& c : SdkCalls::Of(platform::SimJavaBridge::kSdk, "AdsPublicApi." + std::string(method)))
      out.push_back(c.args["args"]);
    return out;
  }
  // The options JSON of the last show.
  static nlohmann::ordered_json LastShow() {
    // At least one show must have been recorded, because back() on an empty vector is undefined.
    // The ordered JSON type keeps the keys as they were sent, so comparing dump() also checks
    // field order, which the plain json type would lose by sorting the keys.
    return nlohmann::ordered_json::parse(ArgsOf("show").back().at(2).get<std::string>());
  }
};

TEST_F(NativeWrappersTest, EachClassCreatesItsTypeUnderItsPrefixAndRegistersItsProxy) {
  BNNAInstance banner({"b1", "b2"});
  FSNAInstance fullscreen(AndroidNAConfig({"f"}, true));
  ONACollapseReloadByTimeClickInstance collapse(AndroidNAConfig({"c"}, true));
  ONAPopupInstace popup(AndroidNAConfig({"p"}, false));
  BNNAInstance banner2(std::vector<std::string>{});
  EXPECT_EQ(banner.Alias(), "banner_1");
  // The counter runs per prefix, not over all wrappers: three other wrappers were created between
  // the two banners, yet the second banner is still number 2.
  EXPECT_EQ(banner2.Alias(), "banner_2");
  EXPECT_EQ(fullscreen.Alias(), "fullscreen_1");
  EXPECT_EQ(collapse.Alias(), "collapse_reload_1");
  EXPECT_EQ(popup.Alias(), "popup_1");

  const auto creates = ArgsOf("create");
  // A fatal check, since the indexing below would run past the end if a creation were absent.
  ASSERT_EQ(creates.size(), 5u);
  EXPECT_EQ(creates[0][1], "BANNER");
  // The configuration travels as JSON text, so this comparison is sensitive to key order and
  // spacing.
  EXPECT_EQ(creates[0][3], R"({"ids":["b1","b2"],"autoReload":true})");
  EXPECT_EQ(creates[1][1], "FULLSCREEN");
  EXPECT_EQ(creates[2][1], "COLLAPSE");
  EXPECT_EQ(creates[3][1], "POPUP");
  EXPECT_EQ(creates[3][3], R"({"ids":["p"],"autoReload":false})");
  // The full-screen registration alone goes without the activity.
  EXPECT_EQ(ArgsOf("setFullscreenNativeCallback")[0].size(), 2u);
  EXPECT_EQ(ArgsOf("setBannerNativeCallback")[0].size(), 3u);
  EXPECT_EQ(ArgsOf("setCollapseNativeCallback")[0].size(), 3u);
  EXPECT_EQ(ArgsOf("setPopupNativeCallback")[0].size(), 3u);
  EXPECT_TRUE(log.Contains(R"([FSNAInstance] create=True setCallback=True alias=fullscreen_1 config={"ids":["f"],"autoReload":true})"));
  // Aliases are listed in creation order across types, which is why banner_2 comes last.
  EXPECT_EQ(platform::JavaBridge::SimulatedAds().aliases(),
            (Names{"banner_1", "fullscreen_1", "collapse_reload_1", "popup_1", "banner_2"}));
}

// One row of the mode table. The name becomes part of the test's name, so it must be unique and
// hold only letters, digits or underscores.
struct ModeCase {
  const char* name;
  Names names;
  bool ctr;
  const char* mode;
};

class FullscreenModeTest : public NativeWrappersTest, public ::testing::WithParamInterface<ModeCase> {};

// The names are normalised before the mode is resolved, so blank entries cannot influence the
// result: {" ", ""} ends as an empty list and gives SINGLE, just like no names.
TEST_P(FullscreenModeTest, TheSingleModeFollowsTheLayoutNames) {
  const ModeCase& c = GetParam();
  EXPECT_EQ(FSNAInstance::ResolveSingleMode(NativeBridgeWrapper::NormalizeLayoutNames(c.names), c.ctr), c.mode);
}

// The rows fix the precedence. Without ctr, overlay plus transparent combine into one mode; with
// ctr, an overlay name gives OVERLAY_CTR even when a transparent name is present. Matching is by
// substring and ignores case, as "Native_OVERLAY_Big" shows.
INSTANTIATE_TEST_SUITE_P(
    Modes, FullscreenModeTest,
    ::testing::Values(ModeCase{"OverlayAndTransparentFromTwoNames", {"fs_overlay", "fs_transparent"}, false,
                               "OVERLAY_TRANSPARENT"},
                      ModeCase{"OverlayInAnyCase", {"Native_OVERLAY_Big"}, false, "OVERLAY"},
                      ModeCase{"Transparent", {"transparent_2"}, false, "TRANSPARENT"},
                      ModeCase{"Plain", {"fs_default"}, false, "SINGLE"},
                      ModeCase{"OnlyBlankNames", {" ", ""}, false, "SINGLE"},
                      ModeCase{"NoNames", {}, false, "SINGLE"},
                      ModeCase{"CtrWithoutNames", {}, true, "CTR"},
                      ModeCase{"CtrWithOverlay", {"x_overlay", "transparent"}, true, "OVERLAY_CTR"}),
    [](const ::testing::TestParamInfo<ModeCase>& info) { return std::string(info.param.name); });

TEST_F(NativeWrappersTest, FullscreenShowsNormaliseNamesAndDurations) {
  FSNAInstance fs(AndroidNAConfig({"f"}, true));
  // Trimming comes before the search for repeats: " a " and "a" become one entry, "" is dropped,
  // and ["a","b"] remains.
  fs.ShowSingle({" a ", "a", "", "b"}, 7, "landscape");
  EXPECT_EQ(LastShow().dump(),
            R"({"mode":"SINGLE","layoutNames":["a","b"],"duration":7,"durations":[],"orientation":"landscape","pauseGameplay":false,"enableAdComeback":true})");
  // The logged result is False, yet the options were recorded: the wrapper passes the call to the
  // bridge whether or not an ad can be shown.
  EXPECT_TRUE(log.Contains("[FSNAInstance] showSingle=False alias=fullscreen_1 options={\"mode\":\"SINGLE\""));

  // The flags differ from the values ShowSingle sends (pause false, comeback true), so this proves
  // that they are really passed through.
  fs.ShowSingleWithPauseOption({"x_overlay"}, 3, true, "portrait", false);
  EXPECT_EQ(LastShow()["mode"], "OVERLAY");
  EXPECT_EQ(LastShow()["pauseGameplay"], true);
  EXPECT_EQ(LastShow()["enableAdComeback"], false);
  EXPECT_TRUE(log.Contains("[FSNAInstance] showSinglePause=False alias=fullscreen_1"));

  // Unlike the single show, a multiple show keeps repeats, since each entry stands for one layout
  // to show: "a" and " a" both stay, and only the blank one goes.
  fs.ShowMultiple({"a", " a", "  "}, 4, "portrait", false, true);
  EXPECT_EQ(LastShow()["mode"], "MULTIPLE");
  EXPECT_EQ(LastShow()["layoutNames"], (nlohmann::json{"a", "a"}));

  // Durations of zero or less are removed and the first one left also becomes the single duration:
  // {0, 5, -1, 7} gives [5, 7] and 5.
  fs.ShowSequence({"a", "b"}, {0, 5, -1, 7}, "portrait", true, true);
  EXPECT_EQ(LastShow()["mode"], "SEQUENCE");
  EXPECT_EQ(LastShow()["durations"], (nlohmann::json{5, 7}));
  EXPECT_EQ(LastShow()["duration"], 5);
  // With no positive duration left, the list is sent empty and the single duration falls back to
  // 0.
  fs.ShowSequence({"a"}, {0, -2}, "portrait", true, true);
  EXPECT_EQ(LastShow()["durations"], nlohmann::json::array());
  EXPECT_EQ(LastShow()["duration"], 0);
  EXPECT_TRUE(log.Contains("[FSNAInstance] showSequence=False"));
}

// One row of the height table: a layout name and the mode expected from it.
struct HeightCase {
  const char* name;
  const char* layout;
  const char* mode;
};

class CollapseHeightTest : public NativeWrappersTest, public ::testing::WithParamInterface<HeightCase> {};

TEST_P(CollapseHeightTest, TheHeightComesFromTheLayoutNameWhichIsSentUnchanged) {
  ONACollapseReloadByTimeClickInstance collapse(AndroidNAConfig({"c"}, true));
  collapse.ShowCollapseReloadAuto(GetParam().layout, 30, 60, true, 4);
  const auto options = LastShow();
  EXPECT_EQ(options["mode"], GetParam().mode);
  EXPECT_EQ(options["layoutName"], GetParam().layout);
  // The expected text is parsed and dumped again so that both sides share the same formatting. The
  // layout is pasted in raw, so a row's name must not need JSON escaping.
  EXPECT_EQ(options.dump(), nlohmann::ordered_json::parse(
                                std::string(R"({"layoutName":")") + GetParam().layout + R"(","mode":")" +
                                GetParam().mode + R"(","timeClose":30,"timeReload":60,"enableReload":true,"threshold":4})")
                                .dump());
}

// 45 is tested before 25, so "c_25_45" gives HEIGHT_45; a name with neither, or an empty one,
// gives HEIGHT_35. The spaces in " collap_big " must survive, because this path does not trim the
// name.
INSTANTIATE_TEST_SUITE_P(Heights, CollapseHeightTest,
                         ::testing::Values(HeightCase{"FortyFive", "collap_45", "HEIGHT_45"},
                                           HeightCase{"BothPicksFortyFive", "c_25_45", "HEIGHT_45"},
                                           HeightCase{"TwentyFiveAnyCase", "COLLAP_25_Big", "HEIGHT_25"},
                                           HeightCase{"Other", " collap_big ", "HEIGHT_35"},
                                           HeightCase{"Empty", "", "HEIGHT_35"}),
                         [](const ::testing::TestParamInfo<HeightCase>& info) { return std::string(info.param.name); });

TEST_F(NativeWrappersTest, CollapseFixedHeightsAndItsHideAndStop) {
  ONACollapseReloadByTimeClickInstance collapse(AndroidNAConfig({"c"}, true));
  // The layout names contradict the methods on purpose: a fixed-height call must take its mode
  // from the method and ignore the digits in the name.
  collapse.ShowCollapseReload45("collap_25", 1, 2, false, 3);
  EXPECT_EQ(LastShow()["mode"], "HEIGHT_45");
  collapse.ShowCollapseReload35("collap_45", 1, 2, false, 3);
  EXPECT_EQ(LastShow()["mode"], "HEIGHT_35");
  collapse.Hide();
  collapse.Stop();
  EXPECT_EQ(ArgsOf("hide").back().size(), 2u);
  EXPECT_EQ(ArgsOf("stopCollapse").back(), nlohmann::json::array({"collapse_reload_1"}));
  EXPECT_TRUE(log.Contains("[ONACollapseReloadInstance] show=False alias=collapse_reload_1"));
}

TEST_F(NativeWrappersTest, BannerCountdownLoadsExpandAndTheCollapsedEventThatNeverComes) {
  BNNAInstance banner({"b1"});
  // The two times are treated differently: a negative reload time is sent as it is, while a
  // negative countdown is raised to 0.
  banner.Show({"b", "b", " c"}, -5, -3);
  EXPECT_EQ(LastShow().dump(), R"({"layoutNames":["b","c"],"timeReload":-5,"timeCountdown":0})");
  // A blank id and a missing id both mean "load all", hence two preloadAll calls; only a real id
  // reaches preloadOne.
  banner.LoadAd(std::string("  "));
  banner.LoadAd(std::nullopt);
  banner.LoadAd(std::string("b1"));
  EXPECT_EQ(ArgsOf("preloadAll").size(), 2u);
  ASSERT_EQ(ArgsOf("preloadOne").size(), 1u);
  EXPECT_EQ(ArgsOf("preloadOne")[0][2], "b1");
  EXPECT_TRUE(log.Contains("[BNNAInstance] preloadAll=True alias=banner_1"));
  // The load has been requested but its result has not been pumped yet, so expanding fails here
  // and succeeds after RunUntilIdle.
  EXPECT_FALSE(banner.ExpandAd(true));
  ASSERT_TRUE(platform::Sdks::RunUntilIdle(30));
  EXPECT_TRUE(banner.Expand(false));
  EXPECT_TRUE(log.Contains("[BNNAInstance] expandBanner=True alias=banner_1 enableClick=False"));
  EXPECT_EQ(banner.LatestNativeMediationAdapter(), "com.lorvane.sim.SimAdapter");
  int collapsed = 0;
  // Adding a listener to this event leaves it without listeners, so the counter must still be 0
  // after hide, stop and destroy.
  banner.OnBannerCollapsed().Add([&] { ++collapsed; });
  EXPECT_FALSE(banner.OnBannerCollapsed().HasListeners());
  banner.HideAd();
  banner.StopAd();
  banner.DestroyAd();
  EXPECT_EQ(ArgsOf("stopBanner").size(), 1u);
  EXPECT_EQ(ArgsOf("destroy").size(), 1u);
  EXPECT_EQ(collapsed, 0);
}

TEST_F(NativeWrappersTest, PopupAutoAndManualCloseDifferOnlyInAutoCloseAndTheLabel) {
  ONAPopupInstace popup(AndroidNAConfig({"p"}, true));
  // 1.5 and 2.25 are exact in binary, so turning the floats into JSON text adds no rounding digits
  // to the comparison.
  popup.ShowManualClose("pu_layout", 10, 20, 1.5f, 2.25f, 300.f, 250.f);
  const std::string manual = LastShow().dump();
  EXPECT_EQ(manual,
            R"({"layoutName":"pu_layout","timeShow":10,"timeReload":20,"xDp":1.5,"yDp":2.25,"adWidthDp":300.0,"adHeightDp":250.0,"autoClose":false,"enableCtrOverlay":false})");
  popup.ShowAutoClose("pu_layout", 10, 20, 1.5f, 2.25f, 300.f, 250.f);
  auto automatic = LastShow();
  EXPECT_EQ(automatic["autoClose"], true);
  // Undoing the one expected difference and comparing the whole text proves that no other field
  // changed.
  automatic["autoClose"] = false;
  EXPECT_EQ(automatic.dump(), manual);
  EXPECT_TRUE(log.Contains("[ONAPopupInstance] showManual=False alias=popup_1 options="));
  EXPECT_TRUE(log.Contains("[ONAPopupInstance] showAuto=False alias=popup_1 options="));
  popup.Close();
  popup.Hide();
  EXPECT_EQ(ArgsOf("closePopup").back(), nlohmann::json::array({"popup_1"}));
  EXPECT_EQ(ArgsOf("hide").back().size(), 2u);
}

TEST_F(NativeWrappersTest, PopupEventsComeFromItsProxy) {
  ONAPopupInstace popup(AndroidNAConfig({"p"}, true));
  std::vector<std::string> seen;
  popup.OnONAPopupLoaded().Add([&](const NativeAdInfo& i) { seen.push_back("loaded " + i.adSourceId.value_or("")); });
  popup.OnONAPopupFailedToload().Add(
      [&](const std::optional<std::string>& u, std::int32_t code, const std::optional<std::string>&) {
        seen.push_back("failed " + u.value_or("") + " " + std::to_string(code));
      });
  popup.OnONAPopupPaidImpression().Add(
      [&](const NativeAdInfo&, const NativeAdPaidInfo& p) { seen.push_back("paid " + std::to_string(p.revenueMicros)); });
  popup.OnONAPopupClosed().Add([&](const NativeAdInfo&) { seen.push_back("closed"); });
  // The first load of unit "p" is set to fail and later ones succeed, so one test covers both the
  // failure and the loaded event.
  platform::JavaBridge::SimulatedAds().Configure(nlohmann::json::parse(R"({"units": {"p": {"failLoads": 1}}})"));
  popup.PreloadAll();
  // Each step is pumped to the end before the next, which makes the order of the events in the
  // list predictable.
  ASSERT_TRUE(platform::Sdks::RunUntilIdle(30));
  popup.PreloadOne("p");
  ASSERT_TRUE(platform::Sdks::RunUntilIdle(30));
  popup.ShowManualClose("l", 5, 5, 0, 0, 300, 250);
  ASSERT_TRUE(platform::Sdks::RunUntilIdle(30));
  popup.Close();
  ASSERT_TRUE(platform::Sdks::RunUntilIdle(30));
  // The exact list also proves that no event was raised twice or out of turn.
  EXPECT_EQ(seen, (Names{"failed p 3", "loaded sim-source-1", "paid 1500", "closed"}));
}

}  // namespace
}  // namespace tarn
