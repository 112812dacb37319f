// Runs the real executable the way a user does and reads its trace.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "testsupport/trace_reader.h"

namespace {

namespace fs = std::filesystem;

class AppBinaryTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dir = fs::temp_directory_path() / ("tarn-binary-" + std::string(::testing::UnitTest::GetInstance()
                                                                          ->current_test_info()
                                                                          ->name()));
    fs::remove_all(dir);
    fs::create_directories(dir);
  }
  void TearDown() override { fs::remove_all(dir); }

  int Run(const std::string& args) {
    std::string cmd = std::string(TARN_APP_BINARY) + " --data-dir '" + (dir / "data").string() + "' --trace '" +
                      (dir / "trace.jsonl").string() + "' " + args + " >'" + (dir / "out.txt").string() +
                      "' 2>'" + (dir / "err.txt").string() + "'";
    int status = std::system(cmd.c_str());
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  }
  std::string Read(const std::string& name) {
    std::ifstream in(dir / name);
    return std::string(std::istreambuf_iterator<char>(in), {});
  }
  fs::path dir;
};

TEST_F(AppBinaryTest, DefaultSessionBootsTheFirstSceneAndStoresPrefs) {
  ASSERT_EQ(Run("--seconds 3"), 0) << Read("err.txt");
  testsupport::TraceReader trace((dir / "trace.jsonl").string());
  std::vector<std::string> scenes;
  for (const auto& s : trace.OfType("scene")) scenes.push_back(s["name"]);
  EXPECT_EQ(scenes, (std::vector<std::string>{"Boot", "Splash"}));
  // The first scene comes in behind the loading screen, whose stages the trace shows in order.
  std::vector<std::string> stages;
  for (const auto& s : trace.OfType("scene_stage")) stages.push_back(s["stage"]);
  EXPECT_EQ(stages, (std::vector<std::string>{"BeforeExitScene", "OnLoadingScene", "OnLoadSceneDone", "OnSceneReady"}));
  EXPECT_TRUE(fs::exists(dir / "data" / "prefs.db"));
  EXPECT_NE(Read("out.txt").find("scene Splash loaded"), std::string::npos);
}

TEST_F(AppBinaryTest, ScenarioStepsShowInTheTrace) {
  ASSERT_EQ(Run("--scenario '" + std::string(TARN_SCENARIO_DIR) + "/steps.json'"), 0) << Read("err.txt");
  testsupport::TraceReader trace((dir / "trace.jsonl").string());
  std::vector<std::string> done;
  for (const auto& s : trace.OfType("step")) done.push_back(s["do"]);
  EXPECT_EQ(done, (std::vector<std::string>{"mark", "pause", "resume", "tap", "key", "timeScale", "wait", "mark"}));
  auto marks = trace.OfType("mark");
  ASSERT_EQ(marks.size(), 2u);
  EXPECT_NEAR(marks[0]["real"].get<double>(), 1.0, 1e-6);
  // Paused from 2 s to 5 s: three seconds of real time, none of game time.
  EXPECT_NEAR(marks[1]["real"].get<double>(), 6.0, 1e-6);
  EXPECT_NEAR(marks[1]["time"].get<double>(), 2.0 + 0.5, 1e-6);
  EXPECT_FALSE(trace.FindLog("[Runner] tap: no active object at 'Canvas/Play'").is_null());
  EXPECT_NEAR(trace.OfType("session").back()["real"].get<double>(), 8.0, 1e-6);
}

TEST_F(AppBinaryTest, AnInterstitialOnTheNoOpCoreIsRefusedAndItsActionRunsOnce) {
  ASSERT_EQ(Run("--scenario '" + std::string(TARN_SCENARIO_DIR) + "/interstitial_noop.json'"), 0) << Read("err.txt");
  testsupport::TraceReader trace((dir / "trace.jsonl").string());
  std::vector<std::string> events;
  for (const auto& a : trace.OfType("analytics")) events.push_back(a["name"]);
  auto has = [&](const std::string& name) { return std::find(events.begin(), events.end(), name) != events.end(); };
  EXPECT_TRUE(has("ad_sy_fa_sh_fa0Ms")) << "the system entry event";
  EXPECT_TRUE(has("ad_ac_fa_sh_fa0Ms_n_group")) << "the ad core found no group";
  EXPECT_FALSE(trace.FindLog("[adcore][format_fa] Core.Show core=adcore_default_editor group= pos=fa0_ms").is_null());
  EXPECT_FALSE(trace.FindLog("ResolveGroup result=NULL => show=false").is_null());
  int done = 0;
  for (const auto& text : trace.LogTexts())
    if (text == "[Scenario] FA_Show done: fa0_ms") ++done;
  EXPECT_EQ(done, 1) << "the completion action runs exactly once";
  auto refused = trace.FindLog("[sys][format_fa] Show ReturnFalse invoke actionDone immediately");
  ASSERT_FALSE(refused.is_null());
  EXPECT_EQ(refused["level"], "Warning");
  auto calls = trace.OfType("call");
  ASSERT_EQ(calls.size(), 2u);
  EXPECT_EQ(calls[0]["result"], false);
}

// The position of the first log line containing each fragment, in trace order; -1 when missing.
std::vector<int> Positions(const testsupport::TraceReader& trace, const std::vector<std::string>& fragments) {
  auto texts = trace.LogTexts();
  std::vector<int> out;
  for (const auto& f : fragments) {
    int at = -1;
    for (std::size_t i = 0; i < texts.size() && at < 0; ++i)
      if (texts[i].find(f) != std::string::npos) at = static_cast<int>(i);
    out.push_back(at);
  }
  return out;
}

TEST_F(AppBinaryTest, TheEightChannelsStartInTheHubsOrderAndEachAnswersTheFacade) {
  ASSERT_EQ(Run("--scenario '" + std::string(TARN_SCENARIO_DIR) + "/channels_noop.json'"), 0) << Read("err.txt");
  testsupport::TraceReader trace((dir / "trace.jsonl").string());
  const std::vector<std::string> modules = {"format_ar", "format_al", "format_fa", "format_rw",
                                            "format_bn", "format_mrec", "format_pu", "format_cl"};
  std::vector<std::string> setup, init;
  for (const auto& m : modules) {
    setup.push_back("[sys][" + m + "] Setup core=True");
    init.push_back("[sys][" + m + "] Init Auto OnAdCoreInitCompleted");
  }
  auto setupAt = Positions(trace, setup);
  auto initAt = Positions(trace, init);
  for (std::size_t i = 0; i < modules.size(); ++i) {
    EXPECT_GE(setupAt[i], 0) << modules[i];
    EXPECT_GE(initAt[i], 0) << modules[i];
    if (i > 0) {
      EXPECT_GT(setupAt[i], setupAt[i - 1]) << modules[i] << " is set up after " << modules[i - 1];
      EXPECT_GT(initAt[i], initAt[i - 1]) << modules[i] << " starts after " << modules[i - 1];
    }
  }
  EXPECT_GT(initAt[0], setupAt.back()) << "groups start once every channel is set up and the core is ready";
  // Each facade call reaches its channel: a line of that channel's module after the step.
  auto steps = trace.OfType("step");
  ASSERT_EQ(steps.size(), modules.size());
  auto records = trace.records();
  for (std::size_t i = 0; i < steps.size(); ++i) {
    bool reached = false;
    bool after = false;
    for (const auto& r : records) {
      if (r == steps[i]) after = true;
      if (after && r.value("type", "") == "log" &&
          r.value("text", "").find("][" + modules[i] + "] ") != std::string::npos) {
        reached = true;
        break;
      }
      if (after && r.value("type", "") == "step" && r != steps[i]) break;
    }
    EXPECT_TRUE(reached) << steps[i].dump();
  }
}

TEST_F(AppBinaryTest, RemoteConfigurationAppliesAndALaterRunFallsBackOnTheCache) {
  ASSERT_EQ(Run("--seconds 3"), 0) << Read("err.txt");
  testsupport::TraceReader first((dir / "trace.jsonl").string());
  auto order = Positions(first, {"[sys][rc] Fetch Status Success", "[sys][rc] Apply Start", "[sys][adslogic] InitAdsConfig",
                                 "[sys][adslogic] InitMediation", "[sys][rc] Real Custom", "[sys][rc] Apply Done"});
  for (std::size_t i = 0; i < order.size(); ++i) {
    ASSERT_GE(order[i], 0) << i;
    if (i > 0) {
      EXPECT_GT(order[i], order[i - 1]) << i;
    }
  }
  std::string cachedAds;
  std::vector<std::string> cached;
  for (const auto& p : first.OfType("prefs")) {
    if (p["op"] != "set_string") continue;
    cached.push_back(p["key"]);
    if (p["key"] == "ads_config") cachedAds = p["value"];
  }
  for (const char* key : {"ads_config", "adcore_main_android", "custom_config", "splash_config", "devices"})
    EXPECT_NE(std::find(cached.begin(), cached.end(), key), cached.end()) << key << " is cached";
  ASSERT_FALSE(cachedAds.empty());

  ASSERT_EQ(Run("--scenario '" + std::string(TARN_SCENARIO_DIR) + "/remote_fetch_fails.json'"), 0) << Read("err.txt");
  testsupport::TraceReader second((dir / "trace.jsonl").string());
  EXPECT_FALSE(second.FindLog("[sys][rc] Fetch Fail reason=Error").is_null());
  EXPECT_FALSE(second.FindLog("[sys][rc] Defaults Base key=ads_config len=" + std::to_string(cachedAds.size())).is_null())
      << "the defaults handed to Firebase come from the first run's cache";
  EXPECT_FALSE(second.FindLog("[sys][rc] Apply Done").is_null());
}

TEST_F(AppBinaryTest, MalformedRemoteDocumentsFallBackOnTheirDefaultsAndTheFetchStillCompletes) {
  ASSERT_EQ(Run("--scenario '" + std::string(TARN_SCENARIO_DIR) + "/remote_malformed.json'"), 0) << Read("err.txt");
  testsupport::TraceReader trace((dir / "trace.jsonl").string());
  for (const char* line : {"[sys][rc] Apply Step Fail step=devices", "[AdsLogic] ads_config is not valid JSON; the defaults apply",
                           "[GameManager] custom_config could not be read; the defaults stay in force"}) {
    const nlohmann::json record = trace.FindLog(line);
    ASSERT_FALSE(record.is_null()) << line;
    EXPECT_EQ(record["level"], "Error") << line;
  }
  EXPECT_FALSE(trace.FindLog("[sys][rc] Apply Done").is_null()) << "the apply goes on past each failure";
  const auto calls = trace.OfType("call");
  ASSERT_EQ(calls.size(), 2u);
  EXPECT_EQ(calls[0]["op"], "RemoteConfig_IsFetchComplete");
  EXPECT_EQ(calls[0]["result"], true);
  const auto session = trace.OfType("session");
  ASSERT_EQ(session.size(), 2u);
  EXPECT_EQ(session[1]["event"], "end") << "the run ends as planned";
}

TEST_F(AppBinaryTest, InterstitialAndRewardedAdsAreServedByTheSimulatedAdMobThroughEveryLayer) {
  ASSERT_EQ(Run("--scenario '" + std::string(TARN_SCENARIO_DIR) + "/admob_fullscreen.json'"), 0) << Read("err.txt");
  testsupport::TraceReader trace((dir / "trace.jsonl").string());
  // Consent, then the SDK, then the core reports ready once and the channels start their groups.
  auto start = Positions(trace, {"[adcore][med_admob] InitSDK Consent done -> CanRequestAds=True",
                                 "[adcore][med_admob] InitSDK complete (SDK initialized)",
                                 "[sys][format_fa] Init Auto CallCore FA_Initialize(fa_menu)",
                                 "[adcore][adcore] Emit OnAdCoreInitCompleted"});
  for (std::size_t i = 0; i < start.size(); ++i) {
    ASSERT_GE(start[i], 0) << i;
    if (i > 0) {
      EXPECT_GT(start[i], start[i - 1]) << i;
    }
  }
  int ready = 0;
  for (const auto& text : trace.LogTexts())
    if (text.find("Emit OnAdCoreInitCompleted") != std::string::npos) ++ready;
  EXPECT_EQ(ready, 1);

  std::vector<std::string> events;
  for (const auto& a : trace.OfType("analytics")) events.push_back(a["name"]);
  auto index = [&](const std::string& name) {
    auto it = std::find(events.begin(), events.end(), name);
    return it == events.end() ? -1 : static_cast<int>(it - events.begin());
  };
  // The interstitial: shown, displayed, paid, closed, then reloaded.
  const int shown = index("ad_gr_sh_fa712km_fa0Ms_api");
  const int displayed = index("ad_evt_dsp_sh_fa712km_fa0Ms");
  const int closed = index("ad_evt_cls_sh_fa712km_fa0Ms");
  const int reload = index("ad_gr_fa_rq_fa712km_hdr_faMenu_api");
  ASSERT_GE(shown, 0);
  EXPECT_GT(displayed, shown);
  EXPECT_GT(closed, displayed);
  EXPECT_GT(reload, closed);
  bool paid = false;
  for (const auto& a : trace.OfType("analytics")) {
    if (a["name"] != "ad_impression" || a["params"].empty() || a["params"][0]["value"] !=
                                                                  "ca-app-pub-3940256099942544/1033173712")
      continue;
    paid = true;
    EXPECT_EQ(a["params"][2]["value"], "admob_sdk");
    EXPECT_EQ(a["params"][5]["value"], "fa0_ms");
    EXPECT_DOUBLE_EQ(a["params"][7]["value"].get<double>(), 0.002) << "2,000 micros";
  }
  EXPECT_TRUE(paid) << "the paid impression reaches analytics as ad_impression";
  bool revenue = false;
  for (const auto& r : trace.OfType("revenue"))
    if (r["placement"] == "fa0_ms") revenue = r["revenue"] == 0.002 && r["source"] == "admob_sdk";
  EXPECT_TRUE(revenue) << "and attribution as ad revenue";

  int done = 0, rewarded = 0;
  for (const auto& text : trace.LogTexts()) {
    if (text == "[Scenario] FA_Show done: fa0_ms") ++done;
    if (text == "[Scenario] RW_Show rewarded: rw_home") ++rewarded;
  }
  EXPECT_EQ(done, 1) << "the completion action runs exactly once, after the close";
  EXPECT_EQ(rewarded, 1) << "the reward is granted once";
  auto order = Positions(trace, {"[sys][format_fa] Show Result returned=True", "[Scenario] FA_Show done: fa0_ms",
                                 "[sys][format_rw] Event Reward OnFsRewarded", "[Scenario] RW_Show rewarded: rw_home"});
  for (std::size_t i = 1; i < order.size(); ++i) EXPECT_GT(order[i], order[i - 1]) << i;
}

// Calls into the simulated AdMob SDK whose name contains the fragment.
int AdmobCalls(const testsupport::TraceReader& trace, const std::string& fragment) {
  int n = 0;
  for (const auto& r : trace.OfType("sdk"))
    if (r["sdk"] == "GoogleMobileAds" && r["call"].get<std::string>().find(fragment) != std::string::npos) ++n;
  return n;
}
int CountLogs(const testsupport::TraceReader& trace, const std::string& fragment) {
  int n = 0;
  for (const auto& text : trace.LogTexts()) n += text.find(fragment) != std::string::npos;
  return n;
}

TEST_F(AppBinaryTest, ConsentThatForbidsAdRequestsKeepsEveryAdOffWhileTheLaunchGoesOn) {
  ASSERT_EQ(Run("--scenario '" + std::string(TARN_SCENARIO_DIR) + "/consent_denied.json'"), 0) << Read("err.txt");
  testsupport::TraceReader trace((dir / "trace.jsonl").string());
  EXPECT_FALSE(trace.FindLog("[adcore][med_admob] InitSDK complete (CannotRequestAds)").is_null());
  EXPECT_EQ(CountLogs(trace, "Emit OnAdCoreInitCompleted"), 1) << "the start-up still completes";
  EXPECT_EQ(AdmobCalls(trace, "Initialize"), 0);
  EXPECT_EQ(AdmobCalls(trace, "Load"), 0) << "no ad is requested";
  EXPECT_EQ(AdmobCalls(trace, "Show"), 0) << "none is shown";
  EXPECT_EQ(CountLogs(trace, "CannotRequestAds -> every load and show refused (NotReady)"), 1) << "said once";
  EXPECT_EQ(CountLogs(trace, "[Scenario] FA_Show done: fa0_ms"), 1) << "the refused show completes at once";
  const auto calls = trace.OfType("call");
  ASSERT_EQ(calls.size(), 2u);
  EXPECT_EQ(calls[0]["result"], false);
  EXPECT_EQ(calls[1]["result"], false);
}

TEST_F(AppBinaryTest, NoFullScreenAdStartsOverAnotherOne) {
  ASSERT_EQ(Run("--scenario '" + std::string(TARN_SCENARIO_DIR) + "/fullscreen_overlap.json'"), 0) << Read("err.txt");
  testsupport::TraceReader trace((dir / "trace.jsonl").string());
  // The launch app-open is on screen from 3 s to 6 s; the rewarded from 70 s to 73 s.
  EXPECT_EQ(AdmobCalls(trace, "AppOpenAd.Show"), 1);
  EXPECT_EQ(AdmobCalls(trace, "RewardedAd.Show"), 1) << "the rewarded asked for over the app-open is refused";
  EXPECT_EQ(AdmobCalls(trace, "InterstitialAd.Show"), 0) << "the interstitial asked for over the rewarded is refused";
  const auto calls = trace.OfType("call");
  ASSERT_EQ(calls.size(), 3u);
  EXPECT_EQ(calls[0]["result"], false);
  EXPECT_EQ(calls[1]["result"], true);
  EXPECT_EQ(calls[2]["result"], false);
  EXPECT_EQ(CountLogs(trace, "Core.Show.Blocked pos=rw_home reason=FullScreenAdOpen"), 1);
  EXPECT_EQ(CountLogs(trace, "Core.Show.Blocked pos=fa0_ms reason=FullScreenAdOpen"), 1);
  const nlohmann::json done = trace.FindLog("[Scenario] FA_Show done: fa0_ms");
  ASSERT_FALSE(done.is_null());
  EXPECT_NEAR(done["real"].get<double>(), 71.0, 1e-6) << "the refused show completes at once";
  EXPECT_EQ(CountLogs(trace, "[Scenario] RW_Show rewarded: rw_home"), 1) << "the rewarded on screen is not disturbed";
}

TEST_F(AppBinaryTest, AShowTheSdkDropsEndsAsAShowFailureAfterABoundedWait) {
  ASSERT_EQ(Run("--scenario '" + std::string(TARN_SCENARIO_DIR) + "/show_dropped.json'"), 0) << Read("err.txt");
  testsupport::TraceReader trace((dir / "trace.jsonl").string());
  EXPECT_EQ(AdmobCalls(trace, "InterstitialAd.Show"), 1);
  EXPECT_EQ(AdmobCalls(trace, "OnAdFullScreenContent"), 2) << "only the launch app-open opens and closes";
  EXPECT_EQ(CountLogs(trace, "[Scenario] FA_Show done: fa0_ms"), 1) << "the completion runs once";
  const nlohmann::json done = trace.FindLog("[Scenario] FA_Show done: fa0_ms");
  ASSERT_FALSE(done.is_null());
  EXPECT_NEAR(done["real"].get<double>(), 80.0, 0.1) << "ten seconds after the show";
  bool failed = false;
  for (const auto& a : trace.OfType("analytics")) failed = failed || a["name"].get<std::string>().starts_with("ad_evt_shf_sh_fa712km_fa0Ms");
  EXPECT_TRUE(failed) << "the show failure is tracked";
  int reloadsAfter = 0;
  for (const auto& r : trace.OfType("sdk"))
    if (r["call"] == "InterstitialAd.Load" && r["real"].get<double>() >= 80.0) ++reloadsAfter;
  EXPECT_EQ(reloadsAfter, 1) << "and the dropped ad is replaced";
}

TEST_F(AppBinaryTest, RemoteDataCannotOverwriteTheSavedCashThroughTheMediationCache) {
  ASSERT_EQ(Run("--scenario '" + std::string(TARN_SCENARIO_DIR) + "/remote_cash_key.json'"), 0) << Read("err.txt");
  testsupport::TraceReader trace((dir / "trace.jsonl").string());
  EXPECT_FALSE(trace.FindLog("[sys][rc] Real Med Key Unknown adCoreKey=Cash").is_null());
  for (const auto& p : trace.OfType("prefs")) EXPECT_NE(p.value("op", "") + " " + p.value("key", ""), "set_string Cash");
  EXPECT_FALSE(trace.FindLog("[sys][rc] Apply Done").is_null());
}

TEST_F(AppBinaryTest, AMalformedRemoteDocumentIsNotCachedSoALaterOfflineLaunchKeepsTheLastGoodOne) {
  ASSERT_EQ(Run("--seconds 3"), 0) << Read("err.txt");
  ASSERT_EQ(Run("--scenario '" + std::string(TARN_SCENARIO_DIR) + "/remote_malformed.json'"), 0) << Read("err.txt");
  testsupport::TraceReader malformed((dir / "trace.jsonl").string());
  for (const char* line : {"[sys][rc] Cache Rejected key=ads_config len=24", "[sys][rc] Cache Rejected key=custom_config len=17",
                           "[sys][rc] Cache Rejected key=devices len=9"})
    EXPECT_FALSE(malformed.FindLog(line).is_null()) << line;
  for (const auto& p : malformed.OfType("prefs"))
    EXPECT_FALSE(p.value("op", "") == "set_string" && (p["key"] == "ads_config" || p["key"] == "custom_config"))
        << p.dump();

  ASSERT_EQ(Run("--scenario '" + std::string(TARN_SCENARIO_DIR) + "/remote_fetch_fails.json'"), 0) << Read("err.txt");
  testsupport::TraceReader offline((dir / "trace.jsonl").string());
  EXPECT_FALSE(offline.FindLog("[sys][rc] Real Ads src=cache").is_null()) << "the label says the value is the cache's";
  EXPECT_TRUE(offline.FindLog("ads_config is not valid JSON").is_null());
  EXPECT_TRUE(offline.FindLog("custom_config could not be read").is_null());
}

TEST_F(AppBinaryTest, AnUnreadableMediationDocumentIsRetriedOnABackOffNotEveryFrame) {
  ASSERT_EQ(Run("--scenario '" + std::string(TARN_SCENARIO_DIR) + "/mediation_unreadable.json'"), 0) << Read("err.txt");
  testsupport::TraceReader trace((dir / "trace.jsonl").string());
  EXPECT_FALSE(trace.FindLog("[adcore][adcore] Deserialize Configs unreadable").is_null());
  const int attempts = CountLogs(trace, "[adcore][adcore] Fail configs null");
  EXPECT_GE(attempts, 2);
  EXPECT_LE(attempts, 12) << "a minute of launch and resume asks";
}

namespace {

// The calls of one simulated SDK in trace order, as "call" names.
std::vector<std::string> SdkCallNames(const testsupport::TraceReader& trace, std::string_view sdk) {
  std::vector<std::string> calls;
  for (const auto& r : trace.OfType("sdk"))
    if (r["sdk"] == sdk) calls.push_back(r["call"]);
  return calls;
}

int CountOf(const std::vector<std::string>& items, std::string_view item) {
  return static_cast<int>(std::count(items.begin(), items.end(), item));
}

}  // namespace

TEST_F(AppBinaryTest, TheDefaultRunServesTheBannerAndLoadsTheMrecThroughAdmob) {
  ASSERT_EQ(Run("--seconds 10"), 0) << Read("err.txt");
  testsupport::TraceReader trace((dir / "trace.jsonl").string());
  const auto calls = SdkCallNames(trace, "GoogleMobileAds");
  EXPECT_EQ(CountOf(calls, "BannerView.Create"), 2) << "the full-bottom banner and the MREC";
  EXPECT_EQ(CountOf(calls, "callback:BannerView.LoadAd"), 2);
  EXPECT_EQ(CountOf(calls, "BannerView.Show"), 1) << "the banner shows itself on its first load";
  EXPECT_GE(CountOf(calls, "callback:BannerView.OnAdPaid"), 1);
  EXPECT_EQ(CountOf(calls, "BannerView.SetPosition"), 1) << "an MREC never placed goes to the bottom right";
}

TEST_F(AppBinaryTest, ABannerWhoseFirstLoadFailsIsRebuiltByItsRecoveryWatchAndTheMrecShows) {
  ASSERT_EQ(Run("--scenario '" + std::string(TARN_SCENARIO_DIR) + "/view_ads_recovery.json'"), 0) << Read("err.txt");
  testsupport::TraceReader trace((dir / "trace.jsonl").string());
  auto order = Positions(trace, {"[adcore][format_bn] RectFB IF o=BN.FB", "[adcore][format_bn] RectFB TO o=BN.FB",
                                 "[adcore][format_bn] RectFB RB o=BN.FB", "[adcore][format_bn] RectFB PR o=BN.FB"});
  for (std::size_t i = 0; i < order.size(); ++i) {
    ASSERT_GE(order[i], 0) << i;
    if (i > 0) {
      EXPECT_GT(order[i], order[i - 1]) << i;
    }
  }
  const auto calls = SdkCallNames(trace, "GoogleMobileAds");
  EXPECT_EQ(CountOf(calls, "BannerView.Destroy"), 1) << "the failed view is dropped before the new one";
  EXPECT_EQ(CountOf(calls, "BannerView.Show"), 2) << "the MREC and the rebuilt banner";
  EXPECT_FALSE(trace.FindLog("[adcore][format_mrec] RectFB PR o=MR").is_null());
}

TEST_F(AppBinaryTest, AMaxUnitServesTheInterstitialsAndTheRewardedThroughTheFacade) {
  ASSERT_EQ(Run("--scenario '" + std::string(TARN_SCENARIO_DIR) + "/max_fullscreen.json'"), 0) << Read("err.txt");
  testsupport::TraceReader trace((dir / "trace.jsonl").string());
  const auto calls = SdkCallNames(trace, "AppLovinMax");
  EXPECT_EQ(CountOf(calls, "InitializeSdk"), 1) << "MAX starts once";
  EXPECT_EQ(CountOf(calls, "Interstitial.ShowAd"), 2) << "one show per interstitial group over the shared unit";
  EXPECT_EQ(CountOf(calls, "Rewarded.ShowAd"), 1);
  EXPECT_EQ(CountOf(calls, "callback:Interstitial.OnAdHiddenEvent"), 2);
  int menu = 0, gameplay = 0, rewarded = 0;
  for (const auto& text : trace.LogTexts()) {
    if (text == "[Scenario] FA_Show done: fa0_ms") ++menu;
    if (text == "[Scenario] FA_Show done: fa7_gmb") ++gameplay;
    if (text == "[Scenario] RW_Show rewarded: rw_home") ++rewarded;
  }
  EXPECT_EQ(menu, 1);
  EXPECT_EQ(gameplay, 1) << "the second group's show completes, once";
  EXPECT_EQ(rewarded, 1);
  EXPECT_EQ(CountOf(SdkCallNames(trace, "GoogleMobileAds"), "InterstitialAd.Show"), 0) << "served by MAX, not AdMob";
}

TEST_F(AppBinaryTest, TheSavedProgressOfOneRunIsWhatTheNextProcessReads) {
  ASSERT_EQ(Run("--seconds 3"), 0) << Read("err.txt");
  testsupport::TraceReader first((dir / "trace.jsonl").string());
  std::vector<std::string> stores;
  bool startingCash = false;
  for (const auto& p : first.OfType("prefs")) {
    if (p["op"] == "set_int" && p["key"] == "Cash") startingCash = p["value"] == 5000;
    if (p["op"] == "set_string" && std::string(p["key"]).rfind("User", 0) == 0) stores.push_back(p["key"]);
  }
  EXPECT_TRUE(startingCash) << "the first launch gets the starting cash of custom_config";
  // On pause the stores are written in their fixed order (and again on quit).
  const std::vector<std::string> order = {"UserEvent",   "UserGold",     "UserMission",   "UserPlayData",
                                          "UserSetting", "UserTracking", "UserCustomize", "UserDaily"};
  ASSERT_GE(stores.size(), order.size());
  EXPECT_EQ(std::vector<std::string>(stores.begin(), stores.begin() + 8), order);

  ASSERT_EQ(Run("--seconds 3"), 0) << Read("err.txt");
  testsupport::TraceReader second((dir / "trace.jsonl").string());
  for (const auto& p : second.OfType("prefs"))
    EXPECT_FALSE(p["op"] == "set_int" && p["key"] == "Cash") << "a later launch keeps the saved cash";
}

TEST_F(AppBinaryTest, BadArgumentsAndScenariosExitWithAReason) {
  EXPECT_EQ(Run("--seconds nope"), 2);
  EXPECT_NE(Read("err.txt").find("--seconds needs a positive number"), std::string::npos);
  std::ofstream(dir / "bad.json") << R"({"steps": [{"do": "explode"}]})";
  EXPECT_EQ(Run("--scenario '" + (dir / "bad.json").string() + "'"), 2);
  EXPECT_NE(Read("err.txt").find("unknown action 'explode'"), std::string::npos);
  EXPECT_EQ(Run("--scenario '" + (dir / "missing.json").string() + "'"), 2);
  EXPECT_NE(Read("err.txt").find("cannot read the scenario file"), std::string::npos);
  std::ofstream(dir / "bad_section.json") << R"({"http": {"routes": [{"status": 42}]}})";
  EXPECT_EQ(Run("--scenario '" + (dir / "bad_section.json").string() + "'"), 2);
  EXPECT_NE(Read("err.txt").find("the scenario's device or SDK section is invalid"), std::string::npos);
}

TEST_F(AppBinaryTest, ACorruptedPreferenceFileIsSetAsideNotFatal) {
  fs::create_directories(dir / "data");
  std::ofstream(dir / "data" / "prefs.db") << "this is not a database";
  ASSERT_EQ(Run("--seconds 1"), 0) << Read("err.txt");
  bool setAside = false;
  for (const auto& e : fs::directory_iterator(dir / "data"))
    if (e.path().filename().string().find("corrupt") != std::string::npos) setAside = true;
  EXPECT_TRUE(setAside);
}

}  // namespace
