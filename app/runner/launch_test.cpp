// The app's start end to end: the real executable on a fresh data folder runs the splash's launch
// sequence with its launch ads, the onboarding intro and then the garage; a second launch on the same
// folder goes from the splash straight to the garage; a start without a network link waits behind the
// connectivity guard; unreadable launch configurations still end in the garage.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "app/runner/scenario_run_test_support.h"
#include "testsupport/trace_reader.h"

namespace {

class LaunchEndToEndTest : public app::testing::ScenarioRunTest {
 protected:
  LaunchEndToEndTest() : ScenarioRunTest("tarn-launch-") {}

  static std::vector<std::string> Scenes(const testsupport::TraceReader& trace) {
    std::vector<std::string> names;
    for (const auto& s : trace.OfType("scene")) names.push_back(s["name"]);
    return names;
  }
  // The analytics events whose names start with the prefix, in order.
  static std::vector<std::string> Events(const testsupport::TraceReader& trace, const std::string& prefix) {
    std::vector<std::string> names;
    for (const auto& a : trace.OfType("analytics")) {
      const std::string name = a["name"];
      if (name.rfind(prefix, 0) == 0) names.push_back(name);
    }
    return names;
  }
  // The launch's own steps (not its ad events), without the launch prefix.
  static std::vector<std::string> Steps(const testsupport::TraceReader& trace, const std::string& prefix) {
    std::vector<std::string> steps;
    for (const std::string& name : Events(trace, prefix)) {
      const std::string step = name.substr(prefix.size());
      if (step.rfind("5_", 0) != 0 || step == "5_ads_start" || step == "5_ads_end") steps.push_back(step);
    }
    return steps;
  }
  static nlohmann::json First(const testsupport::TraceReader& trace, const std::string& name) {
    for (const auto& a : trace.OfType("analytics"))
      if (a["name"] == name) return a;
    return nullptr;
  }
  static std::vector<nlohmann::json> Stored(const testsupport::TraceReader& trace, const std::string& key) {
    std::vector<nlohmann::json> values;
    for (const auto& r : trace.OfType("prefs"))
      if (r["key"] == key && r["op"] != "save") values.push_back(r["value"]);
    return values;
  }
  static std::size_t BridgeCalls(const testsupport::TraceReader& trace, const std::string& method) {
    std::size_t n = 0;
    for (const auto& r : trace.OfType("sdk"))
      if (r["sdk"] == "AndroidJava" && r["call"] == "AdsPublicApi." + method) ++n;
    return n;
  }
  // Where the record stands in the trace.
  static std::size_t IndexOf(const testsupport::TraceReader& trace, const nlohmann::json& record) {
    const auto& all = trace.records();
    return static_cast<std::size_t>(std::find(all.begin(), all.end(), record) - all.begin());
  }
};

const std::vector<std::string> kSteps = {"1_firebase_end", "2_internet_start", "2_internet_end", "3_admob_start",
                                         "3_admob_end",    "4_remote_start",   "4_remote_end",   "5_ads_start",
                                         "5_ads_end",      "6_end_splash"};

TEST_F(LaunchEndToEndTest, AFreshFolderGoesThroughTheSplashAndTheIntroAndALaterLaunchStraightToTheGarage) {
  const testsupport::TraceReader first = Run("launch.json", "first.jsonl");
  EXPECT_EQ(Scenes(first), (std::vector<std::string>{"Boot", "Splash", "Intro", "Garage"}));
  EXPECT_EQ(Steps(first, "f_"), kSteps);
  EXPECT_TRUE(Events(first, "n_").empty());
  // Every step is sent twice: for first launches, then for all launches.
  const auto all = first.OfType("analytics");
  for (std::size_t i = 0; i < all.size(); ++i) {
    const std::string name = all[i]["name"];
    if (name.rfind("f_", 0) != 0) continue;
    ASSERT_LT(i + 1, all.size());
    EXPECT_EQ(all[i + 1]["name"], "a_" + name.substr(2));
  }
  // The first-launch flag is stored before the first step is sent; the start is counted.
  const auto flag = first.OfType("prefs");
  const auto marked =
      std::find_if(flag.begin(), flag.end(), [](const auto& r) { return r["key"] == "user_first_open"; });
  ASSERT_NE(marked, flag.end());
  EXPECT_EQ((*marked)["value"], 1);
  EXPECT_LT(IndexOf(first, *marked), IndexOf(first, First(first, "f_1_firebase_end")));
  EXPECT_EQ(Stored(first, "PlayerSessionPlay"), std::vector<nlohmann::json>{1});

  // The launch ads over the splash: the native splash is shown and paid before the interstitial's show.
  const std::vector<std::string> ads = Events(first, "f_5_");
  const auto at = [&](const std::string& name) { return std::find(ads.begin(), ads.end(), name) - ads.begin(); };
  ASSERT_LT(at("f_5_na_s_s_paid"), static_cast<long>(ads.size()));
  EXPECT_LT(at("f_5_na_s_e"), at("f_5_it_s_s"));
  ASSERT_LT(at("f_5_it_s_s_closed"), static_cast<long>(ads.size())) << "the interstitial's close is sent";
  EXPECT_LT(at("f_5_it_s_s"), at("f_5_it_s_s_closed"));
  EXPECT_LT(at("f_5_it_s_s_closed"), at("f_5_it_s_e"));
  EXPECT_EQ(BridgeCalls(first, "showInterstitial"), 1u);
  // The pop-up group's paid impression, counted over the app's life.
  const nlohmann::json ltv = First(first, "ad_tracking_ltv");
  ASSERT_FALSE(ltv.is_null());
  EXPECT_EQ(ltv["params"], nlohmann::json::parse(R"([{"name": "ad_group", "value": "pu_splash"},
      {"name": "ad_source", "value": "SimAdapter"}, {"name": "session_play", "value": "1"},
      {"name": "paid_group_count", "value": "1"}, {"name": "paid_total_count", "value": "1"},
      {"name": "revenue", "value": 0.0015}, {"name": "currency_code", "value": "USD"}])"));
  EXPECT_EQ(Stored(first, "pu_splash"), std::vector<nlohmann::json>{1});
  // The intro ran its screens and opened the garage.
  const std::vector<std::string> intro = Events(first, "ff_5_intro_");
  ASSERT_FALSE(intro.empty());
  EXPECT_EQ(intro.front(), "ff_5_intro_init");
  EXPECT_EQ(intro.back(), "ff_5_intro_next_d");
  EXPECT_FALSE(first.FindLog("Bootstrap V2 done").is_null());

  const testsupport::TraceReader second = Run("launch.json", "second.jsonl");
  EXPECT_EQ(Scenes(second), (std::vector<std::string>{"Boot", "Splash", "Garage"}));
  EXPECT_EQ(Steps(second, "n_"), kSteps);
  EXPECT_TRUE(Events(second, "f_").empty());
  EXPECT_TRUE(Events(second, "ff_").empty());
  EXPECT_EQ(Stored(second, "PlayerSessionPlay"), std::vector<nlohmann::json>{2});
  const nlohmann::json again = First(second, "ad_tracking_ltv");
  ASSERT_FALSE(again.is_null());
  EXPECT_EQ(again["params"][2]["value"], "2") << "session_play";
  EXPECT_EQ(again["params"][3]["value"], "2") << "paid_group_count";
}

// How often the native SDK reported the interstitial closed.
long InterstitialCloses(const testsupport::TraceReader& trace) {
  const std::vector<std::string> lines = trace.LogTexts();
  return std::count(lines.begin(), lines.end(), "[InterstitialCallback] onInterstitialClosed");
}

// Each launch ad's show ends with one mark that says what happened: "_s_e" only after the report the
// show waits for (the close of the interstitial and of the full-screen ad, the paid impression of the
// native splash), "_s_m" for a show refused, failed or never finished; and every close the native SDK
// reports for the interstitial is its closed event, also when the splash lets go of it in that frame.
void ExpectShowMarksMatchWhatHappened(const testsupport::TraceReader& trace, const std::string& prefix) {
  std::vector<std::string> ads;
  for (const auto& a : trace.OfType("analytics")) {
    const std::string name = a["name"];
    if (name.rfind(prefix + "5_", 0) == 0) ads.push_back(name.substr(prefix.size()));
  }
  const auto count = [&](const std::string& name) { return std::count(ads.begin(), ads.end(), name); };
  const auto at = [&](const std::string& name) { return std::find(ads.begin(), ads.end(), name) - ads.begin(); };
  for (const auto& [pos, awaited] : std::vector<std::pair<std::string, std::string>>{
           {"na", "_s_s_paid"}, {"it", "_s_s_closed"}, {"naf", "_s_s_closed"}}) {
    SCOPED_TRACE(pos);
    const std::string start = "5_" + pos + "_s_s", success = "5_" + pos + "_s_e", missed = "5_" + pos + "_s_m";
    EXPECT_LE(count(start), 1);
    EXPECT_EQ(count(success) + count(missed), count(start)) << "one end mark per show";
    if (count(start) == 0) continue;
    const long end = std::min(at(success), at(missed));
    const bool reported = at("5_" + pos + awaited) < end;
    EXPECT_EQ(count(success) == 1, reported) << (reported ? "a finished show is a success" : "no report, no success");
  }
  EXPECT_EQ(count("5_it_s_s_closed"), InterstitialCloses(trace));
  if (!trace.FindLog("Native after inter show not started").is_null()) {
    EXPECT_EQ(count("5_naf_s_m"), 1) << "a refused show is missed";
  }
}

class LaunchShippedScenarioTest : public LaunchEndToEndTest, public ::testing::WithParamInterface<const char*> {};

TEST_P(LaunchShippedScenarioTest, TheStepEventsOfTheLaunchAdsMatchWhatHappened) {
  const testsupport::TraceReader trace = Run(GetParam(), "shipped.jsonl");
  EXPECT_EQ(Steps(trace, "f_"), kSteps);
  ExpectShowMarksMatchWhatHappened(trace, "f_");
  EXPECT_GT(InterstitialCloses(trace), 0) << "the interstitial was shown and closed";
}

INSTANTIATE_TEST_SUITE_P(Scenarios, LaunchShippedScenarioTest,
                         ::testing::Values("launch.json", "launch_offline.json", "launch_native_after.json",
                                           "launch_malformed.json", "garage_session.json"),
                         [](const auto& info) {
                           std::string name = info.param;
                           name = name.substr(0, name.find('.'));
                           name.erase(std::remove(name.begin(), name.end(), '_'), name.end());
                           return name;
                         });

// A phone outside the target country, so the remote values apply rather than the country variants.
void UseForeignPhone(nlohmann::json& scenario) {
  scenario["device"] = {{"simCountry", "us"}, {"networkCountry", "us"}};
  scenario["region"] = {{"systemLanguage", "English"}, {"culture", "en-US"}, {"uiCulture", "en-US"},
                        {"timeZone", "America/New_York"}, {"utcOffset", -5}};
}

// A remote next scene that would start the launch again is refused like an unknown one: the garage
// comes, on the first launch and on a later one that falls back on the cached document; an intro whose
// next scene is the intro goes to the garage too.
TEST_F(LaunchEndToEndTest, ANextSceneThatLoopsBackIsRefusedAndTheGarageComes) {
  const auto splashConfig = [](const std::string& first, const std::string& next) {
    return nlohmann::json{{"nativeSplashGroup", ""},   {"interSplashAdUnitId", ""}, {"interLoadAdTimeout", 1.0},
                          {"preloadAdTimeOut", 0.5},   {"firstOpenNextScene", first}, {"nextScene", next}}
        .dump();
  };
  const testsupport::TraceReader first = RunEdited(
      "launch.json",
      [&](nlohmann::json& scenario) {
        UseForeignPhone(scenario);
        scenario["firebase"]["remoteConfig"]["values"]["splash_config"] = splashConfig("Splash", "Boot");
      },
      "loop_first.jsonl");
  EXPECT_EQ(Scenes(first), (std::vector<std::string>{"Boot", "Splash", "Garage"}));
  EXPECT_FALSE(first.FindLog("Refused splash_config firstOpenNextScene scene sceneName=Splash (it leads back to the "
                             "launch), using Garage").is_null());
  EXPECT_FALSE(first.FindLog("Refused splash_config nextScene scene sceneName=Boot (it leads back to the launch), "
                             "using Garage").is_null());

  // Offline now: the cached document still names the boot scene.
  const testsupport::TraceReader later = RunEdited(
      "launch.json",
      [](nlohmann::json& scenario) {
        UseForeignPhone(scenario);
        scenario["firebase"]["remoteConfig"]["fetch"] = {{"outcome", "failure"}, {"reason", "Error"}, {"latency", 0.5}};
      },
      "loop_later.jsonl");
  EXPECT_FALSE(later.FindLog("[sys][rc] Fetch Fail reason=Error").is_null());
  EXPECT_EQ(Scenes(later), (std::vector<std::string>{"Boot", "Splash", "Garage"}));
  EXPECT_FALSE(later.FindLog("Refused splash_config nextScene scene sceneName=Boot").is_null());

  std::filesystem::remove_all(dir / "data");
  const testsupport::TraceReader intro = RunEdited(
      "launch.json",
      [](nlohmann::json& scenario) {
        UseForeignPhone(scenario);
        scenario["firebase"]["remoteConfig"]["values"]["intro_config"] =
            R"({"nextSceneName": "Intro", "IntroEntries": [{"type": 0, "actionType": 1, "introTime": 1}]})";
      },
      "loop_intro.jsonl");
  EXPECT_EQ(Scenes(intro), (std::vector<std::string>{"Boot", "Splash", "Intro", "Garage"}));
  EXPECT_FALSE(intro.FindLog("Refused intro next scene sceneName=Intro (it leads back to the scene it leaves), using "
                             "Garage").is_null());
}

// The splash loaded again and again in one run finds the framework running: no second remote
// configuration, no second count of the start, and each load costs what the one before cost.
TEST_F(LaunchEndToEndTest, TenSplashLoadsCostTheSameAsOne) {
  constexpr int kLoads = 10;
  const testsupport::TraceReader trace = RunEdited(
      "launch.json",
      [&](nlohmann::json& scenario) {
        nlohmann::json steps = nlohmann::json::array({{{"do", "waitScene"}, {"name", "Garage"}}});
        for (int i = 0; i < kLoads; ++i) {
          steps.push_back({{"do", "mark"}, {"text", "load " + std::to_string(i)}});
          steps.push_back({{"do", "loadScene"}, {"name", "Splash"}});
          steps.push_back({{"do", "waitScene"}, {"name", "Splash"}});
          steps.push_back({{"do", "waitScene"}, {"name", "Garage"}});
        }
        steps.push_back({{"do", "mark"}, {"text", "end"}});
        scenario["steps"] = steps;
        scenario["seconds"] = 400;
      },
      "reload.jsonl");
  // What each load did, from its mark to the next one.
  struct Cost {
    int remoteReads = 0, remoteLines = 0, hubsMade = 0, starts = 0, events = 0, garages = 0;
  };
  std::vector<Cost> costs;
  for (const auto& r : trace.records()) {
    const std::string type = r.value("type", "");
    if (type == "mark") {
      costs.emplace_back();
      continue;
    }
    if (costs.empty()) continue;
    Cost& c = costs.back();
    if (type == "sdk" && r["sdk"] == "FirebaseRemoteConfig") ++c.remoteReads;
    if (type == "log" && r.value("text", "").rfind("[sys][rc] ", 0) == 0) ++c.remoteLines;
    if (type == "log" && r.value("text", "").rfind("[sys][adslogic] Awake", 0) == 0) ++c.hubsMade;
    if (type == "prefs" && r["key"] == "PlayerSessionPlay" && r["op"] != "save") ++c.starts;
    if (type == "analytics") ++c.events;
    if (type == "scene" && r["name"] == "Garage") ++c.garages;
  }
  ASSERT_EQ(costs.size(), static_cast<std::size_t>(kLoads + 1));
  costs.pop_back();  // after the last load
  for (std::size_t i = 0; i < costs.size(); ++i) {
    SCOPED_TRACE("load " + std::to_string(i));
    EXPECT_EQ(costs[i].garages, 1);
    EXPECT_EQ(costs[i].remoteReads, 0) << "remote configuration is not fetched or read from Firebase again";
    EXPECT_EQ(costs[i].remoteLines, 1) << "the splash reads its applied record, nothing more";
    EXPECT_EQ(costs[i].hubsMade, 0) << "no second ads hub";
    EXPECT_EQ(costs[i].starts, 0) << "a splash load is not a start of the app";
  }
  // The first load still finds ad groups to make once; from the second on each load is the one before.
  for (std::size_t i = 2; i < costs.size(); ++i) EXPECT_EQ(costs[i].events, costs[1].events) << "load " << i;
  EXPECT_EQ(Stored(trace, "PlayerSessionPlay"), std::vector<nlohmann::json>{1});
}

// The shipped pacing refuses the full-screen native ad that follows the interstitials (a launch capping
// of 30 s, a floor of 25 s, the app-open ad on screen); remote values that lift them show it end to end.
TEST_F(LaunchEndToEndTest, TheFullScreenNativeAdAfterTheInterstitialsShowsWhenThePacingLetsIt) {
  const testsupport::TraceReader trace = Run("launch_native_after.json", "native_after.jsonl");
  EXPECT_EQ(Scenes(trace), (std::vector<std::string>{"Boot", "Splash", "Intro", "Garage"}));
  EXPECT_EQ(Steps(trace, "f_"), kSteps);
  const std::vector<std::string> ads = Events(trace, "f_5_");
  std::vector<std::string> road;
  for (const std::string& name : ads)
    if (name.rfind("f_5_naf_", 0) == 0) road.push_back(name);
  EXPECT_EQ(road, (std::vector<std::string>{"f_5_naf_l_s", "f_5_naf_l_s_loaded", "f_5_naf_l_e", "f_5_naf_s_s",
                                            "f_5_naf_s_s_displayed", "f_5_naf_s_s_paid", "f_5_naf_s_s_closed",
                                            "f_5_naf_s_e"}));
  const auto at = [&](const std::string& name) { return std::find(ads.begin(), ads.end(), name) - ads.begin(); };
  EXPECT_LT(at("f_5_na_s_e"), at("f_5_naf_s_s")) << "after the native splash";
  EXPECT_LT(at("f_5_it_s_s"), at("f_5_naf_s_s")) << "beside the interstitial";
  EXPECT_LT(at("f_5_naf_s_e"), at("f_5_it_s_e"));
  EXPECT_TRUE(trace.FindLog("Native after inter show not started group=fa_splash_native").is_null());

  // Shown by the native SDK in its full-screen layout, counted, paid and reported.
  std::size_t fullScreenShows = 0;
  for (const auto& r : trace.OfType("sdk"))
    if (r["sdk"] == "AndroidJava" && r["call"] == "AdsPublicApi.show" && r["args"]["args"][1] == "fullscreen_1")
      ++fullScreenShows;
  EXPECT_EQ(fullScreenShows, 1u);
  EXPECT_EQ(Stored(trace, "fa_count_fa_splash_native"), std::vector<nlohmann::json>{1});
  EXPECT_EQ(Stored(trace, "fa_total_impression"), std::vector<nlohmann::json>{1});
  bool revenue = false;
  for (const auto& r : trace.OfType("sdk"))
    revenue |= r["sdk"] == "Adjust" && r["call"] == "TrackAdRevenue" && r["args"]["placement"] == "fa_splash_native";
  EXPECT_TRUE(revenue);
  EXPECT_EQ(Stored(trace, "fa_splash_native"), std::vector<nlohmann::json>{1}) << "its paid impressions over the app's life";
}

TEST_F(LaunchEndToEndTest, OfflineAtStartTheGuardHoldsTheLaunchUntilTheLinkComesBack) {
  const testsupport::TraceReader trace = Run("launch_offline.json", "offline.jsonl");
  const nlohmann::json waiting = First(trace, "f_2_internet_start");
  const nlohmann::json linked = First(trace, "f_2_internet_end");
  ASSERT_FALSE(waiting.is_null());
  ASSERT_FALSE(linked.is_null());
  EXPECT_LT(waiting["real"].get<double>(), 1.0);
  EXPECT_GE(linked["real"].get<double>(), 6.0) << "the device comes back online at 6 s";
  EXPECT_LT(linked["real"].get<double>(), 6.5);
  EXPECT_LT(linked["time"].get<double>() - waiting["time"].get<double>(), 0.1) << "game time stood still";
  EXPECT_EQ(Scenes(trace), (std::vector<std::string>{"Boot", "Splash", "Intro", "Garage"}));
  EXPECT_EQ(Steps(trace, "f_"), kSteps);
}

TEST_F(LaunchEndToEndTest, UnreadableSplashAndIntroConfigurationsStillEndInTheGarage) {
  const testsupport::TraceReader trace = Run("launch_malformed.json", "malformed.jsonl");
  EXPECT_FALSE(trace.FindLog("splash_config missing or malformed, using the settings default").is_null());
  EXPECT_FALSE(trace.FindLog("Intro config is null").is_null());
  EXPECT_EQ(Scenes(trace), (std::vector<std::string>{"Boot", "Splash", "Intro", "Garage"}));
  EXPECT_EQ(Steps(trace, "f_"), kSteps);
}

// The simulated native ad SDK throws a Java exception from one bridge method every time: the launch ads
// that need it end, logged, the others run, the launch reaches the garage and the quit is clean.
class LaunchNativeFaultTest : public LaunchEndToEndTest, public ::testing::WithParamInterface<const char*> {};

TEST_P(LaunchNativeFaultTest, EndsTheFailingAdsAndTheLaunchGoesOnToTheGarage) {
  const std::string method = GetParam();
  const testsupport::TraceReader trace = RunEdited(
      "launch.json",
      [&](nlohmann::json& scenario) {
        scenario["android_ads"]["calls"] =
            nlohmann::json::array({{{"method", method}, {"throws", "java.lang.IllegalStateException: scripted"}}});
      },
      "fault.jsonl");
  EXPECT_GE(BridgeCalls(trace, method), 1u) << "the scripted method was reached";
  EXPECT_EQ(Scenes(trace), (std::vector<std::string>{"Boot", "Splash", "Intro", "Garage"}));
  EXPECT_EQ(Steps(trace, "f_"), kSteps);
  EXPECT_FALSE(trace.FindLog("failed, going on without it: java.lang.IllegalStateException: scripted").is_null());
  EXPECT_TRUE(trace.FindLog("Launch ads failed").is_null()) << "the ad phase ran to its end";
  ExpectShowMarksMatchWhatHappened(trace, "f_");
  if (method == "showInterstitial") {
    EXPECT_FALSE(First(trace, "f_5_it_s_m").is_null()) << "the show that failed is missed";
    EXPECT_TRUE(First(trace, "f_5_it_s_e").is_null());
  }
  EXPECT_FALSE(trace.FindLog("Bootstrap V2 done").is_null());
}

INSTANTIATE_TEST_SUITE_P(BridgeMethods, LaunchNativeFaultTest,
                         ::testing::Values("create", "createInterstitial", "preloadAll", "showInterstitial"),
                         [](const auto& info) { return std::string(info.param); });

// A quit asked for while the intro runs ends it as it stands: the normal end, no error line.
TEST_F(LaunchEndToEndTest, AQuitDuringTheIntroIsNoError) {
  const testsupport::TraceReader trace = RunEdited(
      "launch.json",
      [](nlohmann::json& scenario) {
        scenario["steps"] = nlohmann::json::parse(R"([{"do": "waitScene", "name": "Intro"}, {"at": 0.5, "do": "quit"}])");
      },
      "quit.jsonl");
  EXPECT_EQ(Scenes(trace), (std::vector<std::string>{"Boot", "Splash", "Intro"}));
  EXPECT_FALSE(trace.FindLog("[Splash] Intro bootstrap ended: cancelled").is_null());
  for (const auto& line : trace.OfType("log"))
    EXPECT_TRUE(line["level"] != "Error" && line["level"] != "Exception") << line["text"];
}

}  // namespace
