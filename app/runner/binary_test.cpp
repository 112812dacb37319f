// Runs the real executable the way a user does and reads its trace.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <regex>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <thread>

#include "engine/prefs/sqlite_pref_store.h"
#include "testsupport/trace_reader.h"

namespace {

namespace fs = std::filesystem;

// Each test gets an empty folder that holds the data folder, the trace and the captured output.
// Several runs in one test share the data folder, so the first is a first launch and the next ones
// find its preferences and caches. The trace and output files are replaced by each run, so read
// what you need from them before starting the next.
class AppBinaryTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // One folder per test and process: other builds may run these tests at the same time.
    std::string name = ::testing::UnitTest::GetInstance()->current_test_info()->name();
    // A parameterised test is named like "ExitsWithItsCodeAndSaysWhy/WaitHuge"; left in, the slash
    // would make a nested folder.
    std::replace(name.begin(), name.end(), '/', '-');
    dir = fs::temp_directory_path() / ("tarn-binary-" + std::to_string(::getpid()) + "-" + name);
    // An earlier process with the same id may have left a folder behind if it died before
    // TearDown. Stored preferences in it would turn a first launch into a later one.
    fs::remove_all(dir);
    fs::create_directories(dir);
  }
  void TearDown() override { fs::remove_all(dir); }

  // Passes the test's own --data-dir and --trace before the given arguments. An option may be
  // given once, so a test that needs another value for either must build its command and use
  // RunCommand. The single quotes keep a path with spaces in one piece.
  int Run(const std::string& args) {
    return RunCommand(std::string(TARN_APP_BINARY) + " --data-dir '" + (dir / "data").string() + "' --trace '" +
                      (dir / "trace.jsonl").string() + "' " + args);
  }
  // Runs a shell command with stdout and stderr to out.txt and err.txt; answers its exit code.
  int RunCommand(const std::string& command) {
    // The braces group the command so that both redirections cover all of it, even a list with
    // loops and background jobs. The shell needs the semicolon before the closing brace.
    std::string cmd =
        "{ " + command + "; } >'" + (dir / "out.txt").string() + "' 2>'" + (dir / "err.txt").string() + "'";
    int status = std::system(cmd.c_str());
    // std::system answers a wait status, not an exit code: it has to be decoded before comparing
    // it with 2 or 130. A shell that did not exit normally, or could not be started, gives -1,
    // which no expected code equals.
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  }
  // A file that is missing reads as no lines, so tests assert that the result is not empty before
  // they index it.
  std::vector<std::string> Lines(const std::string& name) {
    std::ifstream in(dir / name);
    std::vector<std::string> out;
    for (std::string line; std::getline(in, line);) out.push_back(line);
    return out;
  }
  // An absolute name replaces dir in the path join, which lets tests read a scenario from
  // TARN_SCENARIO_DIR through the same helper. A missing file reads as an empty string, and
  // StartAndHold relies on that while it polls for a trace that may not exist yet.
  std::string Read(const std::string& name) {
    std::ifstream in(dir / name);
    return std::string(std::istreambuf_iterator<char>(in), {});
  }
  fs::path dir;
};

TEST_F(AppBinaryTest, DefaultSessionBootsTheFirstSceneAndStoresPrefs) {
  // The error text is attached to the assertion, so a run that exits with another code shows its
  // own reason in the test report.
  ASSERT_EQ(Run("--seconds 40"), 0) << Read("err.txt");
  testsupport::TraceReader trace((dir / "trace.jsonl").string());
  std::vector<std::string> scenes;
  for (const auto& s : trace.OfType("scene")) scenes.push_back(s["name"]);
  // A first launch: the splash runs its launch sequence, then the onboarding intro, then the garage.
  EXPECT_EQ(scenes, (std::vector<std::string>{"Boot", "Splash", "Intro", "Garage"}));
  // The first scene comes in behind the loading screen, whose stages the trace shows in order; the
  // splash and the intro load their next scenes behind their own views.
  std::vector<std::string> stages;
  for (const auto& s : trace.OfType("scene_stage")) stages.push_back(s["stage"]);
  const std::vector<std::string> load{"BeforeExitScene", "OnLoadingScene", "OnLoadSceneDone", "OnSceneReady"};
  // Must be an assertion that stops the test: the next line takes four elements from the start and
  // would run past the end of a shorter list.
  ASSERT_GE(stages.size(), load.size());
  EXPECT_EQ(std::vector<std::string>(stages.begin(), stages.begin() + 4), load);
  // Four scenes load but a single exit stage is traced, which shows that the later changes of
  // scene did not go through the loading screen.
  EXPECT_EQ(std::count(stages.begin(), stages.end(), "BeforeExitScene"), 1);
  for (const auto& line : trace.OfType("log")) EXPECT_NE(line["level"], "Error") << line["text"];
  EXPECT_TRUE(fs::exists(dir / "data" / "prefs.db"));
  EXPECT_NE(Read("out.txt").find("scene Splash loaded"), std::string::npos);
  EXPECT_NE(Read("out.txt").find("scene Garage loaded"), std::string::npos);
}

TEST_F(AppBinaryTest, ScenarioStepsShowInTheTrace) {
  ASSERT_EQ(Run("--scenario '" + std::string(TARN_SCENARIO_DIR) + "/steps.json'"), 0) << Read("err.txt");
  testsupport::TraceReader trace((dir / "trace.jsonl").string());
  std::vector<std::string> done;
  for (const auto& s : trace.OfType("step")) done.push_back(s["do"]);
  // Compares the whole list, so a step that is skipped, repeated or run out of order fails, as
  // well as a missing one.
  EXPECT_EQ(done,
            (std::vector<std::string>{"mark", "pause", "resume", "listTappables", "key", "timeScale", "wait", "mark"}));
  auto marks = trace.OfType("mark");
  ASSERT_EQ(marks.size(), 2u);
  EXPECT_NEAR(marks[0]["real"].get<double>(), 1.0, 1e-6);
  // Paused from 2 s to 5 s: three seconds of real time, none of game time. The second at half speed
  // adds half a second of game time: the splash is still running its launch then.
  EXPECT_NEAR(marks[1]["real"].get<double>(), 6.0, 1e-6);
  EXPECT_NEAR(marks[1]["time"].get<double>(), 2.0 + 0.5, 0.02);
  // The splash scene has nothing that takes taps, and the pause holds it in its launch sequence: the
  // list is there, and empty.
  auto tappables = trace.OfType("tappables");
  ASSERT_EQ(tappables.size(), 1u);
  EXPECT_NEAR(tappables[0]["real"].get<double>(), 5.0, 1e-6);
  // Compared with an explicit empty array, since a null or absent list would not be equal to it.
  EXPECT_EQ(tappables[0]["paths"], nlohmann::json::array());
  // The last session record is the one written at the end, so its time is the length of the whole
  // run.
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
  // Counts exact texts, not fragments: a completion without the "(refused)" ending would leave the
  // count at 0, and a second refusal would make it 2.
  int done = 0;
  for (const auto& text : trace.LogTexts())
    if (text == "[Scenario] FA_Show done: fa0_ms (refused)") ++done;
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
  // Positions count log lines alone, so they can be compared with each other but not with indexes
  // into all records. Since -1 is below every real position, a missing first fragment would pass
  // an order check such as 5 > -1; that is why callers test for a position of at least 0 first.
  auto texts = trace.LogTexts();
  std::vector<int> out;
  for (const auto& f : fragments) {
    int at = -1;
    // The loop stops at the first match, so a fragment that shows up again later does not move its
    // position.
    for (std::size_t i = 0; i < texts.size() && at < 0; ++i)
      if (texts[i].find(f) != std::string::npos) at = static_cast<int>(i);
    out.push_back(at);
  }
  return out;
}

TEST_F(AppBinaryTest, TheEightChannelsStartInTheHubsOrderAndEachAnswersTheFacade) {
  ASSERT_EQ(Run("--scenario '" + std::string(TARN_SCENARIO_DIR) + "/channels_noop.json'"), 0) << Read("err.txt");
  testsupport::TraceReader trace((dir / "trace.jsonl").string());
  // This one order serves three checks: set-up order, start order, and the pairing of step i in
  // the scenario with module i. Changing the steps of channels_noop.json means changing this list
  // too.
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
      // Comparing neighbours is enough for the whole order, because each position has to exceed
      // the one before it.
      EXPECT_GT(setupAt[i], setupAt[i - 1]) << modules[i] << " is set up after " << modules[i - 1];
      EXPECT_GT(initAt[i], initAt[i - 1]) << modules[i] << " starts after " << modules[i - 1];
    }
  }
  // Both lists are rising by now, so one comparison of the first start with the last set-up puts
  // all eight starts after all eight set-ups.
  EXPECT_GT(initAt[0], setupAt.back()) << "groups start once every channel is set up and the core is ready";
  // Each facade call reaches its channel: a line of that channel's module after the step.
  auto steps = trace.OfType("step");
  // The loop below pairs steps and modules by index, so their counts must match before it runs.
  ASSERT_EQ(steps.size(), modules.size());
  auto records = trace.records();
  for (std::size_t i = 0; i < steps.size(); ++i) {
    bool reached = false;
    bool after = false;
    for (const auto& r : records) {
      // The scan ignores records until it meets the one equal to this step; lines that the channel
      // logged during start-up therefore do not count as an answer to the call.
      if (r == steps[i]) after = true;
      // The fragment begins with the closing bracket of the previous tag, so "[sys][format_ar] "
      // and "[adcore][format_ar] " both match, whichever layer logged the line.
      if (after && r.value("type", "") == "log" &&
          r.value("text", "").find("][" + modules[i] + "] ") != std::string::npos) {
        reached = true;
        break;
      }
      // The next step closes the window, so a line caused by a later call is not credited to this
      // one. The comparison with the step itself keeps its own record from closing the window at
      // once.
      if (after && r.value("type", "") == "step" && r != steps[i]) break;
    }
    EXPECT_TRUE(reached) << steps[i].dump();
  }
}

// The two runs share one data folder: the first fetches and caches the documents, the second fails
// its fetch and has to start from that cache.
TEST_F(AppBinaryTest, RemoteConfigurationAppliesAndALaterRunFallsBackOnTheCache) {
  ASSERT_EQ(Run("--seconds 3"), 0) << Read("err.txt");
  testsupport::TraceReader first((dir / "trace.jsonl").string());
  auto order = Positions(first, {"[sys][rc] Fetch Status Success", "[sys][rc] Apply Start", "[sys][adslogic] InitAdsConfig",
                                 "[sys][adslogic] InitMediation", "[sys][rc] Real Custom", "[sys][rc] Apply Done"});
  for (std::size_t i = 0; i < order.size(); ++i) {
    // Stops the test on a missing line before the order is compared, since -1 in the first place
    // would let the second line pass.
    ASSERT_GE(order[i], 0) << i;
    if (i > 0) {
      EXPECT_GT(order[i], order[i - 1]) << i;
    }
  }
  std::string cachedAds;
  std::vector<std::string> cached;
  for (const auto& p : first.OfType("prefs")) {
    // The operation is checked before key and value are read: prefs records also include saves,
    // and a const JSON object may be indexed only by keys it has.
    if (p["op"] != "set_string") continue;
    cached.push_back(p["key"]);
    // A later write replaces an earlier one, so this ends as the text that the cache holds when
    // the run is over.
    if (p["key"] == "ads_config") cachedAds = p["value"];
  }
  for (const char* key : {"ads_config", "adcore_main_android", "custom_config", "splash_config", "devices"})
    EXPECT_NE(std::find(cached.begin(), cached.end(), key), cached.end()) << key << " is cached";
  // The second run is checked against the length of this text, so an empty one would leave nothing
  // to compare.
  ASSERT_FALSE(cachedAds.empty());

  ASSERT_EQ(Run("--scenario '" + std::string(TARN_SCENARIO_DIR) + "/remote_fetch_fails.json'"), 0) << Read("err.txt");
  testsupport::TraceReader second((dir / "trace.jsonl").string());
  EXPECT_FALSE(second.FindLog("[sys][rc] Fetch Fail reason=Error").is_null());
  // Ties the two processes together: the length logged by the second run must equal that of the
  // text the first one stored.
  EXPECT_FALSE(second.FindLog("[sys][rc] Defaults Base key=ads_config len=" + std::to_string(cachedAds.size())).is_null())
      << "the defaults handed to Firebase come from the first run's cache";
  EXPECT_FALSE(second.FindLog("[sys][rc] Apply Done").is_null());
}

TEST_F(AppBinaryTest, MalformedRemoteDocumentsFallBackOnTheirDefaultsAndTheFetchStillCompletes) {
  ASSERT_EQ(Run("--scenario '" + std::string(TARN_SCENARIO_DIR) + "/remote_malformed.json'"), 0) << Read("err.txt");
  testsupport::TraceReader trace((dir / "trace.jsonl").string());
  for (const char* line : {"[sys][rc] Apply Step Fail step=devices", "[AdsLogic] ads_config is not valid JSON; the defaults apply",
                           "[GameManager] custom_config could not be read; the defaults stay in force"}) {
    // The record is kept as a whole because both its presence and its level matter: a malformed
    // document has to be reported as an error, not as a mere warning.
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
  // One start and one end. A process that died halfway would leave the start record alone.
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
  // All four lines must exist and come in this order, so channels that start their groups before
  // consent or before the SDK is up fail here.
  for (std::size_t i = 0; i < start.size(); ++i) {
    ASSERT_GE(start[i], 0) << i;
    if (i > 0) {
      EXPECT_GT(start[i], start[i - 1]) << i;
    }
  }
  // Positions reports the first match alone, so a second ready signal would go unnoticed there;
  // this count rules it out.
  int ready = 0;
  for (const auto& text : trace.LogTexts())
    if (text.find("Emit OnAdCoreInitCompleted") != std::string::npos) ++ready;
  EXPECT_EQ(ready, 1);

  std::vector<std::string> events;
  for (const auto& a : trace.OfType("analytics")) events.push_back(a["name"]);
  // Answers the index of the first event with that name among the analytics events, or -1.
  auto index = [&](const std::string& name) {
    auto it = std::find(events.begin(), events.end(), name);
    return it == events.end() ? -1 : static_cast<int>(it - events.begin());
  };
  // The interstitial: shown, displayed, paid, closed, then reloaded.
  const int shown = index("ad_gr_sh_fa712km_fa0Ms_api");
  const int displayed = index("ad_evt_dsp_sh_fa712km_fa0Ms");
  const int closed = index("ad_evt_cls_sh_fa712km_fa0Ms");
  const int reload = index("ad_gr_fa_rq_fa712km_hdr_faMenu_api");
  // Only the first index needs the test against 0. Each later one has to exceed the one before it,
  // and -1 cannot.
  ASSERT_GE(shown, 0);
  EXPECT_GT(displayed, shown);
  EXPECT_GT(closed, displayed);
  // The index is that of the first event with this name, so the check also says that no such
  // reload request came before the close.
  EXPECT_GT(reload, closed);
  bool paid = false;
  // Other ads are paid in this run too, so impressions are picked by their ad unit, the first
  // parameter. The emptiness test has to come before that parameter is read. The remaining fields
  // are found by position, so a change in the order of the event's parameters breaks these lines.
  for (const auto& a : trace.OfType("analytics")) {
    if (a["name"] != "ad_impression" || a["params"].empty() || a["params"][0]["value"] !=
                                                                  "ca-app-pub-3940256099942544/1033173712")
      continue;
    paid = true;
    EXPECT_EQ(a["params"][2]["value"], "admob_sdk");
    EXPECT_EQ(a["params"][5]["value"], "fa0_ms");
    // Paid values arrive in millionths: 2,000 / 1,000,000 = 0.002 in the event.
    EXPECT_DOUBLE_EQ(a["params"][7]["value"].get<double>(), 0.002) << "2,000 micros";
  }
  EXPECT_TRUE(paid) << "the paid impression reaches analytics as ad_impression";
  bool revenue = false;
  // Each record for this placement overwrites the flag, so the last one decides, and with no such
  // record the flag stays false.
  for (const auto& r : trace.OfType("revenue"))
    if (r["placement"] == "fa0_ms") revenue = r["revenue"] == 0.002 && r["source"] == "admob_sdk";
  EXPECT_TRUE(revenue) << "and attribution as ad revenue";

  // Exact texts again: "(refused)" at the end of the interstitial's line would keep it from being
  // counted.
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
  // Matches part of the call name, and callbacks are traced beside calls under a "callback:"
  // prefix. A count for "Load" therefore includes load callbacks, and an expected 0 rules out
  // both.
  int n = 0;
  for (const auto& r : trace.OfType("sdk"))
    if (r["sdk"] == "GoogleMobileAds" && r["call"].get<std::string>().find(fragment) != std::string::npos) ++n;
  return n;
}
int CountLogs(const testsupport::TraceReader& trace, const std::string& fragment) {
  int n = 0;
  // Adds 1 for each line that holds the fragment, so two occurrences within one line still count
  // once.
  for (const auto& text : trace.LogTexts()) n += text.find(fragment) != std::string::npos;
  return n;
}

// The composition hands the ads hub its no-op core asset: the default run chooses its named core
// without a warning that the no-op one is missing, and a core name the settings do not list (here the
// empty one of channels_noop.json) runs on that asset.
TEST_F(AppBinaryTest, TheAdsHubHasItsNoOpCoreAndFallsBackOnItForACoreItDoesNotKnow) {
  ASSERT_EQ(Run("--seconds 3"), 0) << Read("err.txt");
  testsupport::TraceReader named((dir / "trace.jsonl").string());
  EXPECT_EQ(CountLogs(named, "adsCoreDefault not set"), 0);
  EXPECT_FALSE(named.FindLog("[sys][adslogic] AdCore Choose success -> adcore_main_android").is_null());

  ASSERT_EQ(Run("--scenario '" + std::string(TARN_SCENARIO_DIR) + "/channels_noop.json'"), 0) << Read("err.txt");
  testsupport::TraceReader unknown((dir / "trace.jsonl").string());
  EXPECT_EQ(CountLogs(unknown, "adsCoreDefault not set"), 0);
  // Exactly one line: the choice falls back once, and the same run must then report its core ready
  // once, just as a named core does.
  EXPECT_EQ(CountLogs(unknown, "[sys][adslogic] AdCore Choose not found -> adsCoreDefault"), 1);
  EXPECT_FALSE(unknown.FindLog("[adcore][adcore] Result DefaultCore (no-op)").is_null()) << "the no-op core runs";
  EXPECT_EQ(CountLogs(unknown, "[adcore][adcore] Emit OnAdCoreInitCompleted"), 1);
}

TEST_F(AppBinaryTest, ConsentThatForbidsAdRequestsKeepsEveryAdOffWhileTheLaunchGoesOn) {
  ASSERT_EQ(Run("--scenario '" + std::string(TARN_SCENARIO_DIR) + "/consent_denied.json'"), 0) << Read("err.txt");
  testsupport::TraceReader trace((dir / "trace.jsonl").string());
  EXPECT_FALSE(trace.FindLog("[adcore][med_admob] InitSDK complete (CannotRequestAds)").is_null());
  EXPECT_EQ(CountLogs(trace, "Emit OnAdCoreInitCompleted"), 1) << "the start-up still completes";
  // The SDK itself is never started, so this and the next two zero counts together say that
  // nothing but the consent step took place on the ad side.
  EXPECT_EQ(AdmobCalls(trace, "Initialize"), 0);
  EXPECT_EQ(AdmobCalls(trace, "Load"), 0) << "no ad is requested";
  EXPECT_EQ(AdmobCalls(trace, "Show"), 0) << "none is shown";
  EXPECT_EQ(CountLogs(trace, "CannotRequestAds -> every load and show refused (NotReady)"), 1) << "said once";
  EXPECT_EQ(CountLogs(trace, "[Scenario] FA_Show done: fa0_ms (refused)"), 1) << "the refused show completes at once";
  const auto calls = trace.OfType("call");
  ASSERT_EQ(calls.size(), 2u);
  // Both show calls of the scenario are turned down. The log count above adds that the refused
  // interstitial still ran its completion, which the game may be waiting for.
  EXPECT_EQ(calls[0]["result"], false);
  EXPECT_EQ(calls[1]["result"], false);
}

TEST_F(AppBinaryTest, NoFullScreenAdStartsOverAnotherOne) {
  ASSERT_EQ(Run("--scenario '" + std::string(TARN_SCENARIO_DIR) + "/fullscreen_overlap.json'"), 0) << Read("err.txt");
  testsupport::TraceReader trace((dir / "trace.jsonl").string());
  // The launch app-open is on screen from 3 s to 6 s; the rewarded from 70 s to 73 s.
  EXPECT_EQ(AdmobCalls(trace, "AppOpenAd.Show"), 1);
  // The scenario asks for the rewarded ad twice. The call made over the app-open ad must not reach
  // the SDK, so the count is 1 and not 2.
  EXPECT_EQ(AdmobCalls(trace, "RewardedAd.Show"), 1) << "the rewarded asked for over the app-open is refused";
  EXPECT_EQ(AdmobCalls(trace, "InterstitialAd.Show"), 0) << "the interstitial asked for over the rewarded is refused";
  const auto calls = trace.OfType("call");
  ASSERT_EQ(calls.size(), 3u);
  // In call order: the rewarded over the app-open is refused, the rewarded at 70 s is accepted,
  // and the interstitial asked for while that one is on screen is refused.
  EXPECT_EQ(calls[0]["result"], false);
  EXPECT_EQ(calls[1]["result"], true);
  EXPECT_EQ(calls[2]["result"], false);
  EXPECT_EQ(CountLogs(trace, "Core.Show.Blocked pos=rw_home reason=FullScreenAdOpen"), 1);
  EXPECT_EQ(CountLogs(trace, "Core.Show.Blocked pos=fa0_ms reason=FullScreenAdOpen"), 1);
  const nlohmann::json done = trace.FindLog("[Scenario] FA_Show done: fa0_ms");
  ASSERT_FALSE(done.is_null());
  // The rewarded ad stays up until 73 s, so a completion at 71 s shows that a refusal does not
  // wait for the ad in front to close.
  EXPECT_NEAR(done["real"].get<double>(), 71.0, 1e-6) << "the refused show completes at once";
  EXPECT_EQ(CountLogs(trace, "[Scenario] RW_Show rewarded: rw_home"), 1) << "the rewarded on screen is not disturbed";
}

TEST_F(AppBinaryTest, AShowTheSdkDropsEndsAsAShowFailureAfterABoundedWait) {
  ASSERT_EQ(Run("--scenario '" + std::string(TARN_SCENARIO_DIR) + "/show_dropped.json'"), 0) << Read("err.txt");
  testsupport::TraceReader trace((dir / "trace.jsonl").string());
  // The show does reach the SDK here, unlike a refusal, but no open or close callback follows; the
  // wait below exists for that case.
  EXPECT_EQ(AdmobCalls(trace, "InterstitialAd.Show"), 1);
  EXPECT_EQ(AdmobCalls(trace, "OnAdFullScreenContent"), 2) << "only the launch app-open opens and closes";
  EXPECT_EQ(CountLogs(trace, "[Scenario] FA_Show done: fa0_ms"), 1) << "the completion runs once";
  const nlohmann::json done = trace.FindLog("[Scenario] FA_Show done: fa0_ms");
  ASSERT_FALSE(done.is_null());
  // The show is asked for at 70 s and the wait gives up after 10, which makes 80. The tolerance of
  // a tenth of a second leaves room for the moment at which the wait is checked.
  EXPECT_NEAR(done["real"].get<double>(), 80.0, 0.1) << "ten seconds after the show";
  bool failed = false;
  // The event name is compared by its beginning, so anything appended to it does not matter here.
  for (const auto& a : trace.OfType("analytics")) failed = failed || a["name"].get<std::string>().starts_with("ad_evt_shf_sh_fa712km_fa0Ms");
  EXPECT_TRUE(failed) << "the show failure is tracked";
  // Counts loads from the moment of failure on, which leaves out those that filled the group
  // during launch.
  int reloadsAfter = 0;
  for (const auto& r : trace.OfType("sdk"))
    if (r["call"] == "InterstitialAd.Load" && r["real"].get<double>() >= 80.0) ++reloadsAfter;
  EXPECT_EQ(reloadsAfter, 1) << "and the dropped ad is replaced";
}

TEST_F(AppBinaryTest, RemoteDataCannotOverwriteTheSavedCashThroughTheMediationCache) {
  ASSERT_EQ(Run("--scenario '" + std::string(TARN_SCENARIO_DIR) + "/remote_cash_key.json'"), 0) << Read("err.txt");
  testsupport::TraceReader trace((dir / "trace.jsonl").string());
  EXPECT_FALSE(trace.FindLog("[sys][rc] Real Med Key Unknown adCoreKey=Cash").is_null());
  // Joins operation and key, so the one pair "set_string Cash" is forbidden while an ordinary
  // integer write of the cash stays allowed. The lookups with a default cope with records that
  // have no key.
  for (const auto& p : trace.OfType("prefs")) EXPECT_NE(p.value("op", "") + " " + p.value("key", ""), "set_string Cash");
  EXPECT_FALSE(trace.FindLog("[sys][rc] Apply Done").is_null());
}

// A remote "custom_config" whose values have the wrong type: each is refused with a warning naming its
// field, the field keeps its default, and the rest of the document applies.
TEST_F(AppBinaryTest, RemoteCustomValuesOfTheWrongTypeAreRefusedAloudAndKeepTheirDefaults) {
  // Starts from an existing scenario and replaces just its remote values, so device, ads and steps
  // stay as that file has them.
  nlohmann::json scenario = nlohmann::json::parse(Read(fs::path(TARN_SCENARIO_DIR) / "remote_cash_key.json"));
  scenario["firebase"]["remoteConfig"]["values"] = {
      {"custom_config", R"({"defaultCash": "5000", "unlockAllCar": "yes", "adsRate": "x", "defaultDiamond": 7})"}};
  // The stream is a temporary that is destroyed at the end of this statement, so the file is
  // flushed and closed before the app opens it. A named stream would need closing first.
  std::ofstream(dir / "types.json") << scenario.dump();
  ASSERT_EQ(Run("--scenario '" + (dir / "types.json").string() + "'"), 0) << Read("err.txt");
  testsupport::TraceReader trace((dir / "trace.jsonl").string());
  for (const char* refused : {R"(defaultCash = "5000" refused (not a number))",
                              R"(unlockAllCar = "yes" refused (not true or false))",
                              R"(adsRate = "x" refused (not a number))"}) {
    const nlohmann::json line = trace.FindLog(std::string("[GameManager] custom_config ") + refused +
                                              "; the default stays in force");
    ASSERT_FALSE(line.is_null()) << refused;
    EXPECT_EQ(line["level"], "Warning");
  }
  // The refused "x" leaves the rate at its default of 0, and this line shows that the value was
  // still applied.
  EXPECT_FALSE(trace.FindLog("SET Rate 0").is_null());
  std::vector<std::string> starting;
  for (const auto& p : trace.OfType("prefs"))
    if (p["op"] == "set_int" && (p["key"] == "Cash" || p["key"] == "Diamond"))
      starting.push_back(p["key"].get<std::string>() + "=" + p["value"].dump());
  // Comparing the full list also rejects extra writes. Cash shows 0 because its text "5000" was
  // refused, and Diamond shows 7, which comes after two bad fields in the same document and proves
  // that the rest was read.
  EXPECT_EQ(starting, (std::vector<std::string>{"Cash=0", "Diamond=7"})) << "the default cash, the remote diamonds";
}

TEST_F(AppBinaryTest, AMalformedRemoteDocumentIsNotCachedSoALaterOfflineLaunchKeepsTheLastGoodOne) {
  // Three launches on one data folder: the first caches good documents, the second gets malformed
  // ones, and the third has no fetch and shows what the cache still holds.
  ASSERT_EQ(Run("--seconds 3"), 0) << Read("err.txt");
  std::string lastGood;
  // Remembers the last text stored, because the third launch is compared with it by length.
  for (const auto& p : testsupport::TraceReader((dir / "trace.jsonl").string()).OfType("prefs"))
    if (p.value("op", "") == "set_string" && p["key"] == "ads_config") lastGood = p["value"];
  ASSERT_FALSE(lastGood.empty());
  ASSERT_EQ(Run("--scenario '" + std::string(TARN_SCENARIO_DIR) + "/remote_malformed.json'"), 0) << Read("err.txt");
  testsupport::TraceReader malformed((dir / "trace.jsonl").string());
  // The lengths belong to the malformed texts in the scenario file, so editing those texts means
  // changing these numbers.
  for (const char* line : {"[sys][rc] Cache Rejected key=ads_config len=24", "[sys][rc] Cache Rejected key=custom_config len=17",
                           "[sys][rc] Cache Rejected key=devices len=9"})
    EXPECT_FALSE(malformed.FindLog(line).is_null()) << line;
  // A rejected line alone would not prove that the cache was spared, so the preference writes are
  // checked as well.
  for (const auto& p : malformed.OfType("prefs"))
    EXPECT_FALSE(p.value("op", "") == "set_string" && (p["key"] == "ads_config" || p["key"] == "custom_config"))
        << p.dump();

  ASSERT_EQ(Run("--scenario '" + std::string(TARN_SCENARIO_DIR) + "/remote_fetch_fails.json'"), 0) << Read("err.txt");
  // The length searched for next ends in a space, because without it a length of 12 would also
  // match a line that says 123.
  testsupport::TraceReader offline((dir / "trace.jsonl").string());
  // Firebase holds the cached document as its default, so the chain takes it as the remote text.
  EXPECT_FALSE(offline.FindLog("[sys][rc] Real Ads src=rc len=" + std::to_string(lastGood.size()) + " ").is_null())
      << "the last good document, " << lastGood.size() << " characters";
  // Neither reader complains, so the third launch worked with whole documents and not with the
  // malformed ones of the launch before.
  EXPECT_TRUE(offline.FindLog("ads_config is not valid JSON").is_null());
  EXPECT_TRUE(offline.FindLog("custom_config could not be read").is_null());
}

TEST_F(AppBinaryTest, AnUnreadableMediationDocumentIsRetriedOnABackOffNotEveryFrame) {
  ASSERT_EQ(Run("--scenario '" + std::string(TARN_SCENARIO_DIR) + "/mediation_unreadable.json'"), 0) << Read("err.txt");
  testsupport::TraceReader trace((dir / "trace.jsonl").string());
  EXPECT_FALSE(trace.FindLog("[adcore][adcore] Deserialize Configs unreadable").is_null());
  // At least 2 attempts show that it tries again at all; at most 12 show that it waits in between,
  // as one attempt per frame would pass that bound within moments.
  const int attempts = CountLogs(trace, "[adcore][adcore] Fail configs null");
  EXPECT_GE(attempts, 2);
  EXPECT_LE(attempts, 12) << "a minute of launch and resume asks";
}

namespace {

// The calls of one simulated SDK in trace order, as "call" names.
std::vector<std::string> SdkCallNames(const testsupport::TraceReader& trace, std::string_view sdk) {
  // Compares the SDK name exactly but keeps all of its records, callbacks included; those carry a
  // "callback:" prefix in their name.
  std::vector<std::string> calls;
  for (const auto& r : trace.OfType("sdk"))
    if (r["sdk"] == sdk) calls.push_back(r["call"]);
  return calls;
}

// Matches whole names, unlike AdmobCalls: "BannerView.LoadAd" does not count
// "callback:BannerView.LoadAd", so a call and its answer can be checked apart.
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
  // Two views are created and both load, but one is shown: the MREC waits until it is asked for.
  EXPECT_EQ(CountOf(calls, "BannerView.Show"), 1) << "the banner shows itself on its first load";
  EXPECT_GE(CountOf(calls, "callback:BannerView.OnAdPaid"), 1);
  EXPECT_EQ(CountOf(calls, "BannerView.SetPosition"), 1) << "an MREC never placed goes to the bottom right";
}

TEST_F(AppBinaryTest, ABannerWhoseFirstLoadFailsIsRebuiltByItsRecoveryWatchAndTheMrecShows) {
  ASSERT_EQ(Run("--scenario '" + std::string(TARN_SCENARIO_DIR) + "/view_ads_recovery.json'"), 0) << Read("err.txt");
  testsupport::TraceReader trace((dir / "trace.jsonl").string());
  auto order = Positions(trace, {"[adcore][format_bn] RectFB IF o=BN.FB", "[adcore][format_bn] RectFB TO o=BN.FB",
                                 "[adcore][format_bn] RectFB RB o=BN.FB", "[adcore][format_bn] RectFB PR o=BN.FB"});
  // The four stages of the banner's recovery must all be there before their order means something.
  // Each position is that of the stage's first line.
  for (std::size_t i = 0; i < order.size(); ++i) {
    ASSERT_GE(order[i], 0) << i;
    if (i > 0) {
      EXPECT_GT(order[i], order[i - 1]) << i;
    }
  }
  const auto calls = SdkCallNames(trace, "GoogleMobileAds");
  // One destroy, although the scenario uses two views: the MREC loaded normally and keeps the view
  // it has.
  EXPECT_EQ(CountOf(calls, "BannerView.Destroy"), 1) << "the failed view is dropped before the new one";
  EXPECT_EQ(CountOf(calls, "BannerView.Show"), 2) << "the MREC and the rebuilt banner";
  EXPECT_FALSE(trace.FindLog("[adcore][format_mrec] RectFB PR o=MR").is_null());
}

TEST_F(AppBinaryTest, AMaxUnitServesTheInterstitialsAndTheRewardedThroughTheFacade) {
  ASSERT_EQ(Run("--scenario '" + std::string(TARN_SCENARIO_DIR) + "/max_fullscreen.json'"), 0) << Read("err.txt");
  testsupport::TraceReader trace((dir / "trace.jsonl").string());
  const auto calls = SdkCallNames(trace, "AppLovinMax");
  EXPECT_EQ(CountOf(calls, "InitializeSdk"), 1) << "MAX starts once";
  // Each of the two groups gets one show and one hidden callback. A callback that went to both
  // groups sharing the unit would make one of the completion counts below 2.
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
  // A MAX show and an AdMob show for the same request would satisfy the counts above, so this
  // excludes the second.
  EXPECT_EQ(CountOf(SdkCallNames(trace, "GoogleMobileAds"), "InterstitialAd.Show"), 0) << "served by MAX, not AdMob";
}

// The native SDK's bridge calls in trace order, each as its method and arguments.
static std::vector<nlohmann::json> BridgeCalls(const testsupport::TraceReader& trace, std::string_view method) {
  // Keeps the record's argument object. Its own "args" list is what callers index: element 1 holds
  // the kind of ad for "create" and the alias for "show" and "hide", and element 2 of a "show"
  // holds the options as JSON text.
  std::vector<nlohmann::json> calls;
  for (const auto& r : trace.OfType("sdk"))
    if (r["sdk"] == "AndroidJava" && r["call"] == "AdsPublicApi." + std::string(method)) calls.push_back(r["args"]);
  return calls;
}

TEST_F(AppBinaryTest, TheDefaultRunStartsTheNativeCollapsibleBanner) {
  ASSERT_EQ(Run("--seconds 5"), 0) << Read("err.txt");
  testsupport::TraceReader trace((dir / "trace.jsonl").string());
  EXPECT_FALSE(trace.FindLog("Create Android_MediationManager(configs)").is_null());
  // The collapsible channel starts its native group by itself; the splash's launch ads start the
  // native pop-up "pu_splash" and the full-screen native group "fa_splash_native".
  std::vector<std::string> kinds;
  for (const auto& call : BridgeCalls(trace, "create")) kinds.push_back(call["args"][1].get<std::string>());
  EXPECT_EQ(CountOf(kinds, "COLLAPSE"), 1) << ::testing::PrintToString(kinds);
  EXPECT_EQ(CountOf(kinds, "POPUP"), 1) << ::testing::PrintToString(kinds);
  EXPECT_EQ(CountOf(kinds, "FULLSCREEN"), 1) << ::testing::PrintToString(kinds);
  // The three counts above leave room for a fourth ad of some other kind; the total closes that
  // gap.
  EXPECT_EQ(kinds.size(), 3u) << ::testing::PrintToString(kinds);
  EXPECT_EQ(CountOf(SdkCallNames(trace, "AndroidJava"), "callback:OverlayCollapseNativeAdCallback.onONACollapseLoaded"),
            1);
}

TEST_F(AppBinaryTest, WithoutAdmobFillTheNativeSourcesServeTheInterstitialTheRewardedAndThePopup) {
  ASSERT_EQ(Run("--scenario '" + std::string(TARN_SCENARIO_DIR) + "/native_fallback.json'"), 0) << Read("err.txt");
  testsupport::TraceReader trace((dir / "trace.jsonl").string());
  // Two candidates per request: AdMob comes first by priority and the native source stands behind
  // it as backup, which is what the rest of the test relies on.
  EXPECT_FALSE(trace.FindLog("FA BuildCandidates group=fa_menu priority=Admob useBackup=True count=2").is_null());
  EXPECT_FALSE(trace.FindLog("RW BuildCandidates priority=Admob useBackup=True count=2").is_null());

  // One show per native ad, each under its own alias, with the options of its format.
  std::map<std::string, nlohmann::json> shows;
  for (const auto& args : BridgeCalls(trace, "show")) {
    const std::string alias = args["args"][1];
    // The map is keyed by alias, so a second show would silently replace the first one's options.
    // Checking before the assignment makes it visible.
    EXPECT_EQ(shows.count(alias), 0u) << alias << " shown twice";
    // The options travel over the bridge as JSON text inside a JSON argument, so they need a parse
    // of their own; text that does not parse throws and fails the test.
    shows[alias] = nlohmann::json::parse(args["args"][2].get<std::string>());
  }
  // Has to come before the lookups: indexing the map with an unknown alias adds an empty entry and
  // would change its size.
  ASSERT_EQ(shows.size(), 4u);
  EXPECT_EQ(shows["popup_1"]["layoutName"], "native_popup");
  EXPECT_GT(shows["popup_1"]["adWidthDp"].get<double>(), 0) << "placed by its layout before the show";
  EXPECT_GT(shows["popup_1"]["adHeightDp"].get<double>(), 0);
  EXPECT_EQ(shows["collapse_reload_1"]["mode"], "HEIGHT_45");
  EXPECT_EQ(shows["fullscreen_1"]["pauseGameplay"], true) << "the interstitial's unit pauses the game";
  EXPECT_EQ(shows["fullscreen_2"]["pauseGameplay"], false);

  // The collapsible expands on its show and collapses when its close button hides the group.
  auto order = Positions(trace, {"[Scenario] FA_Show done: fa0_ms", "[Scenario] RW_Show rewarded: rw_home"});
  EXPECT_GE(order[0], 0);
  EXPECT_GE(order[1], 0);
  const auto calls = SdkCallNames(trace, "AndroidJava");
  EXPECT_EQ(CountOf(calls, "callback:OverlayCollapseNativeAdCallback.onONACollapseClickCloseButton"), 1);
  // Counts hides of this one alias, since the pop-up and the full-screen ads may be hidden through
  // the same bridge method.
  int collapsibleHidden = 0;
  for (const auto& args : BridgeCalls(trace, "hide"))
    if (args["args"][1] == "collapse_reload_1") ++collapsibleHidden;
  EXPECT_EQ(collapsibleHidden, 1);

  EXPECT_EQ(CountLogs(trace, "[Scenario] FA_Show done: fa0_ms"), 1) << "each completion exactly once";
  EXPECT_EQ(CountLogs(trace, "[Scenario] RW_Show rewarded: rw_home"), 1);
  // The interstitial and the rewarded are both served as full-screen native ads, so each
  // contributes one close.
  EXPECT_EQ(CountOf(calls, "callback:FullscreenNativeAdCallback.onFSNAClosed"), 2);
  const auto admob = SdkCallNames(trace, "GoogleMobileAds");
  EXPECT_EQ(CountOf(admob, "InterstitialAd.Show"), 0) << "AdMob had no fill";
  EXPECT_EQ(CountOf(admob, "RewardedAd.Show"), 0);
  std::map<std::string, double> revenue;
  // Sums per unit, so an impression reported twice would give 0.003 where 0.0015 is expected.
  for (const auto& r : trace.OfType("revenue")) revenue[r["unit"]] += r["revenue"].get<double>();
  EXPECT_DOUBLE_EQ(revenue["native-fa-menu"], 0.0015) << "1500 micros";
  EXPECT_DOUBLE_EQ(revenue["native-rw"], 0.0015);
}

TEST_F(AppBinaryTest, TheSavedProgressOfOneRunIsWhatTheNextProcessReads) {
  ASSERT_EQ(Run("--seconds 3"), 0) << Read("err.txt");
  testsupport::TraceReader first((dir / "trace.jsonl").string());
  std::vector<std::string> stores;
  bool startingCash = false;
  for (const auto& p : first.OfType("prefs")) {
    // Each write of the cash overwrites the flag, so the test looks at the last value written in
    // this session.
    if (p["op"] == "set_int" && p["key"] == "Cash") startingCash = p["value"] == 5000;
    // Searching backwards from position 0 can match only at the very start, so this is a prefix
    // test: "UserGold" passes and a key with "User" in its middle does not.
    if (p["op"] == "set_string" && std::string(p["key"]).rfind("User", 0) == 0) stores.push_back(p["key"]);
  }
  EXPECT_TRUE(startingCash) << "the first launch gets the starting cash of custom_config";
  // On pause the stores are written in their fixed order (and again on quit).
  const std::vector<std::string> order = {"UserEvent",   "UserGold",     "UserMission",   "UserPlayData",
                                          "UserSetting", "UserTracking", "UserCustomize", "UserDaily"};
  // Guards the next line, which copies eight entries. The stores are written again on quit, so the
  // list may be longer, and only the first round is compared.
  ASSERT_GE(stores.size(), order.size());
  EXPECT_EQ(std::vector<std::string>(stores.begin(), stores.begin() + 8), order);

  ASSERT_EQ(Run("--seconds 3"), 0) << Read("err.txt");
  testsupport::TraceReader second((dir / "trace.jsonl").string());
  // Any integer write to the cash fails, even one with the same value, because the starting amount
  // must be given once in the life of a data folder.
  for (const auto& p : second.OfType("prefs"))
    EXPECT_FALSE(p["op"] == "set_int" && p["key"] == "Cash") << "a later launch keeps the saved cash";
}

// A command line or scenario the runner refuses or cannot keep, and how it says so.
struct BadInput {
  // Becomes part of the test's name, so it has to be unique and made of letters, digits and
  // underscores.
  const char* name;
  const char* scenario;  // written to bad.json and passed as --scenario; empty: none
  const char* args;      // more arguments; "{dir}" is the test's folder
  // In these cases 2 refuses the input before a session runs, 1 reports steps that missed, and 3
  // reports that a trace or preferences could not be kept.
  int code;
  // A fragment to be found anywhere in the error output, so a case can name just the part that
  // matters to it.
  const char* stderrSays;
};

// GoogleTest finds this by argument-dependent lookup when it prints a parameter. Without it a
// failure would show the raw bytes of the struct.
void PrintTo(const BadInput& c, std::ostream* os) { *os << c.name; }

class AppBadInputTest : public AppBinaryTest, public ::testing::WithParamInterface<BadInput> {};

TEST_P(AppBadInputTest, ExitsWithItsCodeAndSaysWhy) {
  const BadInput& c = GetParam();
  // The braces are escaped because a regular expression would otherwise read them as a repeat
  // count.
  std::string args = std::regex_replace(c.args, std::regex("\\{dir\\}"), dir.string());
  // Tests the first character: an empty text means that the case has no scenario file, and no
  // --scenario is passed.
  if (*c.scenario) {
    std::ofstream(dir / "bad.json") << c.scenario;
    args += " --scenario '" + (dir / "bad.json").string() + "'";
  }
  // An option may be given once: the case's own --trace or --data-dir stand for the defaults.
  std::string command = TARN_APP_BINARY;
  // Looks in the finished arguments, so a case that names its own folder keeps it and the option
  // is still given once.
  if (args.find("--data-dir") == std::string::npos) command += " --data-dir '" + (dir / "data").string() + "'";
  if (args.find("--trace") == std::string::npos) command += " --trace '" + (dir / "trace.jsonl").string() + "'";
  EXPECT_EQ(RunCommand(command + " " + args), c.code);
  const std::string err = Read("err.txt");
  EXPECT_NE(err.find(c.stderrSays), std::string::npos) << err;
  // Codes 1 and 3 are given by sessions that ran, so their trace has to close with an end record.
  // Code 2 has no session to look at.
  if (c.code == 1 || c.code == 3) {
    testsupport::TraceReader trace((dir / "trace.jsonl").string());
    // A case with its own --trace wrote its records elsewhere, so there is nothing of its session
    // to check here.
    if (std::string(c.args).find("--trace") == std::string::npos) {
      ASSERT_FALSE(trace.OfType("session").empty());
      EXPECT_EQ(trace.OfType("session").back()["event"], "end") << "the session still ran to its end";
    }
  }
}

// The clock cases are sums. A start at 23:59:56 on the last day of 9999 plus 5 s ends at 00:00:01
// of the next year, and 23:00:00 plus 3600 s lands exactly on midnight; both are refused. A local
// 23:59:59 at offset -14:00 is already 14 hours further on in UTC. In the step cases the path
// counts from 0, so a bad second step is reported as /steps/1.
INSTANTIATE_TEST_SUITE_P(
    Cases, AppBadInputTest,
    ::testing::Values(
        BadInput{"SecondsWithAComma", "", "--seconds 1,5", 2, "--seconds: needs a positive number of seconds"},
        BadInput{"SecondsHugeAfterEquals", "", "--seconds=1e300", 2, "got '1e300'"},
        BadInput{"SecondsNotANumber", "", "--seconds nan", 2, "got 'nan'"},
        BadInput{"SecondsWord", "", "--seconds nope", 2, "got 'nope'"},
        BadInput{"UnknownOption", "", "--sceanrio x.json", 2, "--sceanrio"},
        BadInput{"AnOptionGivenTwice", "", "--seconds 1 --seconds 2", 2, "--seconds"},
        BadInput{"ScenarioSecondsHuge", R"({"seconds": 1e300})", "", 2, "bad.json: /seconds: must be a number"},
        BadInput{"ScenarioSecondsAsText", R"({"seconds": "1,5"})", "", 2, "/seconds: must be a number"},
        BadInput{"TimeScaleHuge", R"({"steps": [{"do": "timeScale", "value": 1e300}]})", "", 2,
                 "/steps/0/value: must be a time scale from 0 to 100"},
        BadInput{"WaitHuge", R"({"steps": [{"do": "wait", "seconds": 1e300}]})", "", 2,
                 "/steps/0/seconds: must be a number of seconds"},
        BadInput{"UnknownSection", R"({"firebse": {}})", "", 2, "bad.json: /firebse: unknown section"},
        BadInput{"UnknownStepField", R"({"steps": [{"do": "mark"}, {"do": "mark", "txt": "x"}]})", "", 2,
                 "bad.json: /steps/1/txt: unknown field of a \"mark\" step"},
        BadInput{"UnknownAction", R"({"steps": [{"do": "explode"}]})", "", 2, "unknown action 'explode'"},
        BadInput{"UnknownKey", R"({"steps": [{"do": "key", "key": "F99"}]})", "", 2, "/steps/0/key: unknown key 'F99'"},
        BadInput{"KeyHeldForNegativeSeconds", R"({"steps": [{"do": "key", "key": "UpArrow", "seconds": -1}]})", "", 2,
                 "bad.json: /steps/0/seconds: must be a number of seconds from 0 to 86400"},
        BadInput{"KeyHeldForTooLong", R"({"steps": [{"do": "mark"}, {"do": "key", "key": "UpArrow", "seconds": 1e300}]})",
                 "", 2, "bad.json: /steps/1/seconds: must be a number of seconds from 0 to 86400"},
        BadInput{"KeyHeldForAText", R"({"steps": [{"do": "key", "key": "UpArrow", "seconds": "3"}]})", "", 2,
                 "/steps/0/seconds: must be a number of seconds"},
        BadInput{"DirectoryAsScenario", "", "--scenario '{dir}'", 2, "is a directory, not a scenario file"},
        BadInput{"MissingScenario", "", "--scenario '{dir}/missing.json'", 2, "cannot read the scenario file"},
        BadInput{"InvalidSdkSection", R"({"http": {"routes": [{"status": 42}]}})", "", 2,
                 "the scenario's device or SDK section is invalid"},
        BadInput{"TraceInAMissingFolder", "", "--seconds 1 --trace '{dir}/no/such/trace.jsonl'", 2,
                 "cannot write the trace file"},
        BadInput{"TapOnAMissingObject", R"({"seconds": 2, "steps": [{"at": 1, "do": "tap", "path": "Canvas/Play"}]})",
                 "", 1, "bad.json: /steps/0: tap: no active object at 'Canvas/Play'"},
        BadInput{"TapOnAnObjectThatTakesNoTaps",
                 R"({"seconds": 2, "steps": [{"at": 1, "do": "tap", "path": "GameManager"}]})", "", 1, "bad.json: /steps/0: tap: 'GameManager' takes no taps"},
        BadInput{"CallOfAnUnknownOperation",
                 R"({"seconds": 2, "steps": [{"do": "mark"}, {"at": 1, "do": "call", "op": "FA_Sho"}]})", "", 1,
                 "bad.json: /steps/1: call: no operation named 'FA_Sho'"},
        BadInput{"PressOnAMissingControl",
                 R"({"seconds": 2, "steps": [{"at": 1, "do": "press", "path": "Canvas/HUD/Controls/Gas"}]})", "", 1,
                 "bad.json: /steps/0: press: no active object at 'Canvas/HUD/Controls/Gas'"},
        BadInput{"ReleaseOnAnObjectThatTakesNoPresses",
                 R"({"seconds": 2, "steps": [{"at": 1, "do": "release", "path": "GameManager"}]})", "", 1,
                 "bad.json: /steps/0: release: 'GameManager' takes no presses"},
        BadInput{"LoadSceneOfAMissingScene",
                 R"({"seconds": 2, "steps": [{"do": "mark"}, {"at": 1, "do": "loadScene", "name": "Freeroam_Oldmap"}]})",
                 "", 1, "bad.json: /steps/1: loadScene: no scene named 'Freeroam_Oldmap'"},
        BadInput{"DragOnAnObjectThatTakesNoDrags",
                 R"({"seconds": 2, "steps": [{"at": 1, "do": "drag", "path": "GameManager", "from": [0, 0], "to": [9, 9]}]})",
                 "", 1, "bad.json: /steps/0: drag: 'GameManager' takes no drags"},
        BadInput{"TextOfAnObjectThatIsNoLabel",
                 R"({"seconds": 2, "steps": [{"at": 1, "do": "text", "path": "GameManager"}]})", "", 1,
                 "bad.json: /steps/0: text: 'GameManager' is no label"},
        BadInput{"TiltPastAFloat", R"({"steps": [{"do": "tilt", "x": 1e308}]})", "", 2,
                 "bad.json: /steps/0/x: must be a number of g from -16 to 16"},
        BadInput{"DpiThatMakesNoDensity", R"({"device": {"screen": {"dpi": 1e-38}}})", "", 2,
                 "bad.json: the scenario's device or SDK section is invalid: \"device.screen.dpi\" must be from 1 to 10000"},
        BadInput{"ClockPastYear9999", R"({"device": {"clock": "9999-12-31T23:59:59-14:00"}})", "", 2,
                 "bad.json: the scenario's device or SDK section is invalid: \"device.clock\" must be a moment from"},
        BadInput{"ClockThatRollsPastYear9999", R"({"seconds": 5, "device": {"clock": "9999-12-31T23:59:56Z"}})", "", 2,
                 "bad.json: /device/clock: a run from 9999-12-31T23:59:56Z that may last 5 s"},
        BadInput{"ClockThatRollsPastYear9999ByTheSecondsOption", R"({"device": {"clock": "9999-12-31T23:00:00Z"}})",
                 "--seconds 3600", 2, "/device/clock: a run from 9999-12-31T23:00:00Z that may last 3600 s"},
        BadInput{"ClockThatRollsPastYear9999WhileWaitingForAScene",
                 R"({"seconds": 10, "device": {"clock": "9999-12-31T23:58:00Z"},
                     "steps": [{"do": "waitScene", "name": "Garage", "seconds": 100}]})",
                 "", 2, "/device/clock: a run from 9999-12-31T23:58:00Z that may last 120 s"},
        BadInput{"AStepPastTheSessionsSeconds",
                 R"({"seconds": 5, "steps": [{"at": 1, "do": "mark"}, {"at": 10, "do": "mark"}, {"do": "mark"}]})", "", 1,
                 "bad.json: /steps/1: mark: not run, the session ended before its turn; nor was the step after it"},
        BadInput{"StepsBehindAWaitThatOutlastsTheSession",
                 R"({"seconds": 5, "steps": [{"do": "wait", "seconds": 6}, {"do": "mark"}, {"do": "mark"}, {"do": "mark"}]})",
                 "", 1, "bad.json: /steps/1: mark: not run, the session ended before its turn; nor were the 2 steps after it"},
        BadInput{"AStepAfterAQuit", R"({"seconds": 5, "steps": [{"at": 1, "do": "quit"}, {"do": "mark"}]})", "", 1,
                 "bad.json: /steps/1: mark: not run, the session ended before its turn"},
        BadInput{"AStepPastTheSecondsOption", R"({"seconds": 5, "steps": [{"at": 3, "do": "mark"}]})", "--seconds 2", 1,
                 "bad.json: /steps/0: mark: not run, the session ended before its turn"},
        BadInput{"TraceOnAFullDisk", "", "--seconds 1 --trace /dev/full", 3,
                 "trace records could not be written to '/dev/full' (No space left on device)"},
        // A folder no process may create files in: the store runs in memory and nothing is saved.
        BadInput{"PreferencesThatCannotBeSaved", "", "--seconds 1 --data-dir /proc/self", 3,
                 "the preferences could not be saved to '/proc/self/prefs.db'"}),
    [](const ::testing::TestParamInfo<BadInput>& info) { return std::string(info.param.name); });

TEST_F(AppBinaryTest, EveryMissedStepIsAnErrorLineInTheTraceTheAccountAndStderrNamedByItsPath) {
  std::ofstream(dir / "miss.json") << R"({"seconds": 2, "steps": [{"at": 1, "do": "tap", "path": "Canvas/Play"},
    {"do": "call", "op": "FA_Sho"}, {"do": "press", "path": "Canvas/HUD/Controls/Gas"},
    {"do": "release", "path": "Canvas/HUD/Controls/Gas"}, {"do": "loadScene", "name": "Nowhere"},
    {"do": "text", "path": "Canvas/Timer"}, {"do": "drag", "path": "Screens/DragScreen", "from": [0, 0], "to": [1, 1]}]})";
  // The exit code is 1 however many steps missed; here all seven do.
  ASSERT_EQ(Run("--scenario '" + (dir / "miss.json").string() + "'"), 1);
  testsupport::TraceReader trace((dir / "trace.jsonl").string());
  const std::string err = Read("err.txt");
  for (const char* missed :
       {"/steps/0: tap: no active object at 'Canvas/Play'", "/steps/1: call: no operation named 'FA_Sho'",
        "/steps/2: press: no active object at 'Canvas/HUD/Controls/Gas'",
        "/steps/3: release: no active object at 'Canvas/HUD/Controls/Gas'", "/steps/4: loadScene: no scene named 'Nowhere'",
        "/steps/5: text: no active object at 'Canvas/Timer'", "/steps/6: drag: no active object at 'Screens/DragScreen'"}) {
    // The same reason is looked for in three places, each with its own frame: the trace adds the
    // "[Runner]" tag, the account on stdout puts "Error: " before that, and stderr has the
    // program's name and the scenario's full path instead.
    const std::string line = "[Runner] " + std::string(missed);
    auto record = trace.FindLog(line);
    ASSERT_FALSE(record.is_null()) << line;
    EXPECT_EQ(record["level"], "Error");
    // The first step alone has a time, 1 s. The others follow without waiting, so a miss takes no
    // session time.
    EXPECT_NEAR(record["real"].get<double>(), 1.0, 1e-6);
    EXPECT_NE(Read("out.txt").find("Error: " + line), std::string::npos) << line;
    // The line break is part of the search, so nothing may follow the reason on its line.
    EXPECT_NE(err.find("tarn_app: " + (dir / "miss.json").string() + ": " + missed + "\n"), std::string::npos) << err;
  }
}

// A long session's misses are all in the log; the exit names the first hundred and counts the rest.
TEST_F(AppBinaryTest, ManyMissedStepsExitWithTheFirstReasonsAndACountOfTheRest) {
  nlohmann::json steps = nlohmann::json::array();
  // A list of pairs whose first parts are strings becomes a JSON object, so each entry is a step
  // with "do" and "path". The index in the path makes each of the 130 misses recognisable.
  for (int i = 0; i < 130; ++i) steps.push_back({{"do", "tap"}, {"path", "Canvas/Play" + std::to_string(i)}});
  std::ofstream(dir / "misses.json") << nlohmann::json{{"seconds", 1}, {"steps", steps}}.dump();
  ASSERT_EQ(Run("--scenario '" + (dir / "misses.json").string() + "'"), 1);
  const std::string err = Read("err.txt");
  EXPECT_NE(err.find("misses.json: /steps/0: tap: no active object at 'Canvas/Play0'\n"), std::string::npos) << err;
  EXPECT_NE(err.find("misses.json: /steps/99: tap: no active object at 'Canvas/Play99'\n"), std::string::npos) << err;
  // Steps count from 0, so the first hundred are 0 to 99 and number 100 must be absent from
  // stderr.
  EXPECT_EQ(err.find("/steps/100:"), std::string::npos) << err;
  // 130 misses less the 100 named leaves 30 in the closing line.
  EXPECT_NE(err.find("misses.json: and 30 more steps missed\n"), std::string::npos) << err;
  testsupport::TraceReader trace((dir / "trace.jsonl").string());
  // The limit holds for stderr alone: the last miss, number 129, still has its own line in the
  // trace.
  EXPECT_FALSE(trace.FindLog("[Runner] /steps/129: tap: no active object at 'Canvas/Play129'").is_null());
}

TEST_F(AppBinaryTest, HelpAndVersionAnswerAnywhereOnTheLineAndValuesMayFollowAnEqualsSign) {
  // Run is not used here, so the command line holds just these two options, with the one under
  // test in last place.
  EXPECT_EQ(RunCommand(std::string(TARN_APP_BINARY) + " --quiet --help"), 0);
  const std::string help = Read("out.txt");
  EXPECT_NE(help.find("--seconds"), std::string::npos);
  EXPECT_NE(help.find("Exit codes:"), std::string::npos);
  EXPECT_NE(help.find("130"), std::string::npos);
  EXPECT_EQ(RunCommand(std::string(TARN_APP_BINARY) + " --seconds 3 --version"), 0);
  // The version line must begin the output, which the search at position 0 checks; text printed
  // ahead of it would fail.
  EXPECT_EQ(Read("out.txt").rfind("tarn_app ", 0), 0u) << Read("out.txt");
  EXPECT_EQ(Run("--quiet --seconds=2.5"), 0) << Read("err.txt");
  testsupport::TraceReader trace((dir / "trace.jsonl").string());
  EXPECT_NEAR(trace.OfType("session").back()["real"].get<double>(), 2.5, 1e-6);
  EXPECT_TRUE(Read("out.txt").empty()) << "--quiet leaves the console alone";
}

TEST_F(AppBinaryTest, AnInterruptEndsTheSessionSavesAndExits130) {
  // A real-time session, interrupted once its start is in the trace (its handler is in place by then).
  const std::string trace = (dir / "trace.jsonl").string();
  // The shell starts the app in the background and polls up to 600 times at 0.05 s, about 30 s,
  // for the start record. It then gives the app another half second, sends SIGINT and waits. A
  // shell without job control starts background commands with SIGINT ignored, so the signal takes
  // effect only once the app has set its own handler. The wait comes last, which makes the app's
  // exit code that of the whole command.
  int code = RunCommand(std::string(TARN_APP_BINARY) + " --realtime --quiet --seconds 60 --data-dir '" +
                        (dir / "data").string() + "' --trace '" + trace + "' & app=$!; for i in $(seq 600); do " +
                        "grep -q '\"event\":\"start\"' '" + trace + "' && break; sleep 0.05; done; sleep 0.5; " +
                        "kill -INT $app; wait $app");
  EXPECT_EQ(code, 130) << Read("err.txt");
  testsupport::TraceReader records(trace);
  auto session = records.OfType("session");
  // The code alone is not enough, since a shell also reports 130 (128 + 2) for a process that
  // SIGINT killed outright. The end record and the final save show that the app left by its own
  // path.
  ASSERT_EQ(session.size(), 2u);
  EXPECT_EQ(session[1]["event"], "end");
  // The session was to last 60 s, so an end before 30 s comes from the signal and not from the
  // clock.
  EXPECT_LT(session[1]["real"].get<double>(), 30.0);
  auto prefs = records.OfType("prefs");
  ASSERT_FALSE(prefs.empty());
  // The save has to be the last preference record, because a write after it would not be covered
  // by it.
  EXPECT_EQ(prefs.back()["op"], "save") << "the session saves on its way out";
  EXPECT_TRUE(fs::exists(dir / "data" / "prefs.db"));
}

TEST_F(AppBinaryTest, TheAccountStampsEveryLineSaysEachEventOnceAndTellsLaunchesAndConnectivityApart) {
  std::ofstream(dir / "net.json") << R"({"seconds": 6,
    "device": {"connectivity": [{"at": 0, "online": true}, {"at": 3, "online": false}, {"at": 4.5, "online": true}]}})";
  // The leading space is harmless in Run and is needed where the text is appended straight to a
  // command.
  const std::string scenario = " --scenario '" + (dir / "net.json").string() + "'";
  ASSERT_EQ(Run(scenario), 0) << Read("err.txt");
  auto lines = Lines("out.txt");
  ASSERT_FALSE(lines.empty());
  EXPECT_NE(lines[0].find("session starts: the first launch"), std::string::npos) << lines[0];
  // A stamp is a bracket, padding spaces, digits, two decimals and "s", as in "[    3.00s] ". The
  // whole line has to match, so output without a stamp fails.
  const std::regex stamped(R"(^\[ *[0-9]+\.[0-9]{2}s\] .*)");
  int details = 0;
  for (const auto& line : lines) {
    EXPECT_TRUE(std::regex_match(line, stamped)) << line;
    if (line.find("] - ") != std::string::npos) ++details;
  }
  EXPECT_GT(details, 0) << "detail lines are there, stamped";
  // Every analytics event of the session shows on exactly one line: as many lines name an event as
  // the session sent events of that name.
  testsupport::TraceReader trace((dir / "trace.jsonl").string());
  auto events = trace.OfType("analytics");
  ASSERT_FALSE(events.empty());
  // An event may be sent several times in a session, so the comparison is by count per name and
  // not by presence.
  std::map<std::string, int> sent;
  for (const auto& event : events) ++sent[event["name"].get<std::string>()];
  for (const auto& [name, count] : sent) {
    // The name must stand between a space or equals sign and a space or the line's end, so an
    // event is not counted in a line about a longer name that starts the same way. It goes into
    // the pattern as it is, so a name with special characters would need escaping.
    const std::regex named("[ =]" + name + "( |$)");
    int mentioned = 0;
    for (const auto& line : lines)
      if (std::regex_search(line, named)) ++mentioned;
    EXPECT_EQ(mentioned, count) << name;
  }
  // Answers the stamp of the first line holding the text, up to and including the bracket. The
  // word "missing" equals no stamp, so an absent line gives a readable failure.
  auto at = [&](const std::string& text) {
    for (const auto& line : lines)
      if (line.find(text) != std::string::npos) return line.substr(0, line.find(']') + 1);
    return std::string("missing");
  };
  // The padding belongs to the expected text, so these two lines also fix the width of the stamp.
  EXPECT_EQ(at("] the device goes offline"), "[    3.00s]");
  EXPECT_EQ(at("] the device is back online"), "[    4.50s]");

  // The same data folder again, and the stored preferences are what makes this a later launch. The
  // scenario is unchanged, so the different first line can only come from that folder.
  ASSERT_EQ(Run(scenario), 0) << Read("err.txt");
  lines = Lines("out.txt");
  ASSERT_FALSE(lines.empty());
  EXPECT_NE(lines[0].find("session starts: a later launch"), std::string::npos) << lines[0];
  testsupport::TraceReader later((dir / "trace.jsonl").string());
  EXPECT_EQ(later.records().front()["launch"], "later");
}

TEST_F(AppBinaryTest, TheTraceOfAScenarioIsAlikeWhereverItsDataFolderIs) {
  const std::string scenario = " --scenario '" + std::string(TARN_SCENARIO_DIR) + "/steps.json'";
  ASSERT_EQ(Run(scenario), 0) << Read("err.txt");
  testsupport::TraceReader here((dir / "trace.jsonl").string());
  // Uses a second, unused data folder two levels down. Sharing the first one would turn this run
  // into a later launch, and the opening records would differ for that reason.
  ASSERT_EQ(RunCommand(std::string(TARN_APP_BINARY) + " --data-dir '" + (dir / "elsewhere" / "deeper").string() +
                       "' --trace '" + (dir / "trace2.jsonl").string() + "'" + scenario),
            0);
  testsupport::TraceReader there((dir / "trace2.jsonl").string());
  const auto& first = here.records().front();
  EXPECT_EQ(first, there.records().front());
  EXPECT_EQ(first["scenario"], "steps.json");
  // A path of the test folder in the opening record would make traces from two machines differ.
  EXPECT_EQ(first.dump().find(dir.string()), std::string::npos) << first.dump();
  // Beyond the opening record it is the number of records that is compared, not their contents.
  EXPECT_EQ(here.records().size(), there.records().size());
}

// The README's example commands and scenario, run as a reader would.
class ReadmeExampleTest : public AppBinaryTest {
 protected:
  // Reads the file from the source tree, so a change to the README is tested without a rebuild.
  std::string Readme() {
    std::ifstream in(std::string(TARN_SOURCE_DIR) + "/README.md");
    return std::string(std::istreambuf_iterator<char>(in), {});
  }
  // A README command with /tmp/ moved into the test's folder and ./run.sh as the built app.
  std::string AsRun(std::string command) {
    // Goes to the source folder first, so relative paths in a command mean what they mean to a
    // reader. XDG_DATA_HOME points into the test's folder, which keeps a session without
    // --data-dir away from the user's own data. The pattern for the script is anchored, so it is
    // replaced only at the start of the command.
    command = std::regex_replace(command, std::regex("/tmp/"), dir.string() + "/");
    return "cd '" + std::string(TARN_SOURCE_DIR) + "' && XDG_DATA_HOME='" + dir.string() + "' " +
           std::regex_replace(command, std::regex("^\\./run\\.sh"), TARN_APP_BINARY) + " --quiet";
  }
};

TEST_F(ReadmeExampleTest, TheScenarioExampleAndTheCommandsRunAsWritten) {
  const std::string readme = Readme();
  std::smatch block;
  // Takes the first JSON block under the "Scenarios" heading. The capture ends at the first
  // backtick, so the example itself must not contain one.
  ASSERT_TRUE(std::regex_search(readme, block, std::regex("### Scenarios\\s*```json\\n([^`]*)```")));
  // Written where AsRun sends a /tmp/scenario.json, so the README's command finds the example that
  // was just taken from it.
  std::ofstream(dir / "scenario.json") << block[1].str();
  std::vector<std::string> commands;
  const std::regex command("`(\\./run\\.sh [^`]+)`");
  // The iterator keeps pointing at both the text and the expression, so each is a named variable
  // that lives as long as the loop.
  for (std::sregex_iterator it(readme.begin(), readme.end(), command), end; it != end; ++it)
    commands.push_back((*it)[1].str());
  ASSERT_GE(commands.size(), 2u) << "the set-up's example and the scenario's";
  for (const auto& c : commands) {
    EXPECT_EQ(RunCommand(AsRun(c)), 0) << c << "\n" << Read("err.txt");
    // Exit code 0 is not enough here: a command shown to readers must not print a complaint
    // either.
    EXPECT_TRUE(Read("err.txt").empty()) << c << "\n" << Read("err.txt");
  }
  // The example scenario runs to its quit at 25 s, with each of its steps.
  testsupport::TraceReader trace((dir / "trace.jsonl").string());
  // All the commands ran before this, so the trace read here is the one that the last writer of
  // this file left.
  EXPECT_NEAR(trace.OfType("session").back()["real"].get<double>(), 25.0, 1e-6);
  EXPECT_EQ(trace.OfType("step").size(), 9u);
  EXPECT_EQ(trace.OfType("tappables").size(), 1u);
}

// Each README row must be backed by the help text, and the fixed counts keep the tables from
// losing or gaining rows unnoticed. A new option or exit code needs its row, its help line and a
// new count here.
TEST_F(ReadmeExampleTest, TheOptionsAndExitCodesAreThoseOfHelp) {
  ASSERT_EQ(RunCommand(std::string(TARN_APP_BINARY) + " --help"), 0);
  const std::string help = Read("out.txt");
  const std::string readme = Readme();
  int options = 0, codes = 0;
  // Matches table rows by the line break and bar in front of them, so an option mentioned in
  // running text is not counted.
  const std::regex optionRow("\\n\\| `(--[a-z-]+)");
  const std::regex codeRow("\\n\\| ([0-9]+) \\|");
  for (std::sregex_iterator it(readme.begin(), readme.end(), optionRow), end; it != end; ++it, ++options)
    EXPECT_NE(help.find((*it)[1].str()), std::string::npos) << (*it)[1].str();
  for (std::sregex_iterator it(readme.begin(), readme.end(), codeRow), end; it != end; ++it, ++codes)
    EXPECT_NE(help.find("\n  " + (*it)[1].str() + " "), std::string::npos) << "exit code " << (*it)[1].str();
  EXPECT_EQ(options, 7);
  EXPECT_EQ(codes, 5);
}

// One remote document nested about 100,000 levels deep, and the error line that refuses it.
struct DeepDocument {
  // Also serves as the name of the test case, so it has to be a valid test name.
  const char* key;
  const char* opening;  // the text before the nested arrays
  // Has to occur in the same log line as the reason for the refusal, because the test looks for
  // the depth in the text of the record it finds.
  const char* refusal;
};

class AppDeepDocumentTest : public AppBinaryTest, public ::testing::WithParamInterface<DeepDocument> {};

TEST_P(AppDeepDocumentTest, IsMalformedAndTheRunGoesOnWithTheDefaults) {
  // The brackets are balanced, so the text is well-formed JSON and its depth is the one thing that
  // can get it refused.
  const std::string levels = std::string(100000, '[') + std::string(100000, ']');
  nlohmann::json scenario = nlohmann::json::parse(Read(fs::path(TARN_SCENARIO_DIR) / "remote_malformed.json"));
  // The mediation document is read only for the core that "ads_config" selects.
  nlohmann::json values = {{"ads_config", "{\"selectedAdCoreName\": \"adcore_main_android\"}"}};
  // Puts the document together as in {"devices": [[...]]}: the opening supplies the first brace
  // and this the last. For "ads_config" it replaces the good entry made above; for the other keys
  // it stands beside it.
  values[GetParam().key] = GetParam().opening + levels + "}";
  scenario["firebase"]["remoteConfig"]["values"] = values;
  std::ofstream(dir / "deep.json") << scenario.dump();
  ASSERT_EQ(Run("--scenario '" + (dir / "deep.json").string() + "'"), 0) << Read("err.txt");

  testsupport::TraceReader trace((dir / "trace.jsonl").string());
  const nlohmann::json record = trace.FindLog(GetParam().refusal);
  ASSERT_FALSE(record.is_null()) << GetParam().refusal;
  EXPECT_EQ(record["level"], "Error");
  // The refusal line exists for other malformed texts too, so the depth limit has to be named as
  // the cause.
  EXPECT_NE(record["text"].get<std::string>().find("deeper than 256 levels"), std::string::npos) << record["text"];
  EXPECT_FALSE(trace.FindLog("[sys][rc] Apply Done").is_null()) << "the apply goes on past the refusal";
  const auto calls = trace.OfType("call");
  ASSERT_FALSE(calls.empty());
  // The first call's answer is true, so a refused document does not keep the game waiting for a
  // fetch that would never be reported as done.
  EXPECT_EQ(calls[0]["result"], true) << "the fetch completes";
  const auto session = trace.OfType("session");
  ASSERT_EQ(session.size(), 2u);
  EXPECT_EQ(session[1]["event"], "end") << "the run ends as planned";
}

// One case for each reader of a remote document: every one of them has to apply the limit and
// report it in its own words.
INSTANTIATE_TEST_SUITE_P(
    RemoteDocuments, AppDeepDocumentTest,
    ::testing::Values(
        DeepDocument{"ads_config", "{\"selectedAdCoreName\": ", "[AdsLogic] ads_config is not valid JSON; the defaults apply"},
        DeepDocument{"adcore_main_android", "{\"admob\": ", "Configs unreadable, running without configs"},
        DeepDocument{"custom_config", "{\"adsRate\": ", "[GameManager] custom_config could not be read; the defaults stay in force"},
        DeepDocument{"devices", "{\"devices\": ", "[sys][rc] Apply Step Fail step=devices"}),
    [](const ::testing::TestParamInfo<DeepDocument>& info) { return std::string(info.param.key); });

TEST_F(AppBinaryTest, AScenarioNestedWithoutBoundIsRefusedWithItsReason) {
  std::ofstream(dir / "deep.json") << "{\"steps\": [{\"do\": \"mark\", \"text\": " << std::string(100000, '[')
                                   << std::string(100000, ']') << "}]}";
  // A scenario is the user's own input, so it is refused with code 2 where a remote document would
  // fall back on its defaults.
  EXPECT_EQ(Run("--scenario '" + (dir / "deep.json").string() + "'"), 2);
  EXPECT_NE(Read("err.txt").find("the scenario is not valid JSON: JSON text nests arrays and objects deeper than 256"),
            std::string::npos)
      << Read("err.txt");
}

TEST_F(AppBinaryTest, APreferenceFileThatCannotBeOpenedIsLeftWhereItIs) {
  // Not a damaged database: something the app may not open in its place.
  fs::create_directories(dir / "data" / "prefs.db");
  // A file inside the folder makes any attempt to move, replace or empty it show up at the end of
  // the test.
  std::ofstream(dir / "data" / "prefs.db" / "keep.txt") << "the player's";
  Run("--seconds 1");
  testsupport::TraceReader trace((dir / "trace.jsonl").string());
  const nlohmann::json record = trace.FindLog("left as it is and tried again at the next launch");
  ASSERT_FALSE(record.is_null()) << Read("err.txt");
  EXPECT_EQ(record["level"], "Error");
  // Setting a file aside leaves a name with "corrupt" in it, as the next test shows. None may
  // appear here, because the store could not be opened and is not known to be damaged.
  for (const auto& e : fs::directory_iterator(dir / "data"))
    EXPECT_EQ(e.path().filename().string().find("corrupt"), std::string::npos) << e.path();
  EXPECT_TRUE(fs::exists(dir / "data" / "prefs.db" / "keep.txt"));
  const auto session = trace.OfType("session");
  ASSERT_EQ(session.size(), 2u);
  EXPECT_EQ(session[1]["event"], "end") << "the run still ends as planned";
}

TEST_F(AppBinaryTest, ACorruptedPreferenceFileIsSetAsideNotFatal) {
  fs::create_directories(dir / "data");
  // The text matters: SQLite takes an empty file for a new database, so an empty one would not
  // count as corrupted.
  std::ofstream(dir / "data" / "prefs.db") << "this is not a database";
  ASSERT_EQ(Run("--seconds 1"), 0) << Read("err.txt");
  // The name is searched for a fragment, as the exact name given to the set-aside file does not
  // matter here.
  bool setAside = false;
  for (const auto& e : fs::directory_iterator(dir / "data"))
    if (e.path().filename().string().find("corrupt") != std::string::npos) setAside = true;
  EXPECT_TRUE(setAside);
  // With nothing read from the store the game runs its first launch, and the account says so.
  testsupport::TraceReader trace((dir / "trace.jsonl").string());
  ASSERT_FALSE(trace.OfType("session").empty());
  // The damaged file did exist at launch, so the choice between first and later has to follow what
  // was read and not whether a file was there.
  EXPECT_EQ(trace.OfType("session").front()["launch"], "first");
  const std::string account = Read("out.txt");
  EXPECT_NE(account.find("] session starts: the first launch, data in"), std::string::npos) << account.substr(0, 2000);
  bool firstOpenEvent = false;
  for (const auto& event : trace.OfType("analytics"))
    firstOpenEvent = firstOpenEvent || event["name"].get<std::string>().starts_with("f_");
  EXPECT_TRUE(firstOpenEvent) << "the launch's own first-launch events";
}

// Sessions started in the background on the test's data folder, as a second terminal would.
class AppDataFolderTest : public AppBinaryTest {
 protected:
  // A held session is stopped and would stay so for good. SIGKILL works on a stopped process, and
  // the wait removes its entry from the process table. This comes before the base class deletes
  // the folder, so no session is still using it.
  void TearDown() override {
    for (pid_t pid : started_) {
      ::kill(pid, SIGKILL);
      ::waitpid(pid, nullptr, 0);
    }
    AppBinaryTest::TearDown();
  }
  // Differs from Run in letting the caller name the trace, so the held session and the one that
  // competes with it write to separate files in the same data folder.
  std::string Command(const std::string& scenario, const std::string& trace) {
    return std::string(TARN_APP_BINARY) + " --quiet --data-dir '" + (dir / "data").string() + "' --trace '" +
           (dir / trace).string() + "' --scenario '" + std::string(TARN_SCENARIO_DIR) + "/" + scenario + "'";
  }
  // Starts a session on a new data folder and stops it (SIGSTOP) once its trace shows it running;
  // answers its process. An optimised build may finish a short session before it is caught: it is then
  // started again.
  pid_t StartAndHold(const std::string& scenario, const std::string& trace) {
    // With exec the app takes the place of the shell and keeps the process id that fork returned.
    // Without it the signals would reach the shell and the app would run on. Errors go to a file
    // of their own, because err.txt belongs to RunCommand.
    const std::string command = "exec " + Command(scenario, trace) + " 2>'" + (dir / (trace + ".err")).string() + "'";
    for (int attempt = 0; attempt < 20; ++attempt) {
      // Each attempt starts from nothing. A trace left by the attempt before would satisfy the
      // poll below at once, and its data would make this a later launch.
      fs::remove_all(dir / "data");
      fs::remove(dir / trace);
      // The child does nothing but exec. If that fails it leaves through _exit, so the test
      // program's exit handlers and buffered output do not run a second time.
      const pid_t pid = ::fork();
      if (pid == 0) {
        ::execl("/bin/sh", "sh", "-c", command.c_str(), static_cast<char*>(nullptr));
        ::_exit(127);
      }
      // Recorded before the wait starts, so TearDown ends the process even if the test stops in
      // between.
      started_.push_back(pid);
      // The limit keeps a session that writes no record from blocking the test. The loop yields
      // and does not sleep, because a short session may be over within a few milliseconds.
      const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(60);
      while (Read(trace).find("\"type\":\"session\"") == std::string::npos && std::chrono::steady_clock::now() < until)
        std::this_thread::yield();
      ::kill(pid, SIGSTOP);
      int status = 0;
      // WUNTRACED makes the wait answer for a stopped child as well as for one that has ended. In
      // the second case the session was too quick, and the loop starts another.
      EXPECT_EQ(::waitpid(pid, &status, WUNTRACED), pid);
      if (WIFSTOPPED(status)) return pid;
      // The wait has already collected this process, so its id may be given to another one and
      // must not be signalled in TearDown.
      std::erase(started_, pid);
    }
    ADD_FAILURE() << "every session ended before it was held";
    // Callers have to assert a positive id before going on, since a signal sent to process -1 goes
    // to every process the user may signal.
    return -1;
  }
  // Lets a held session go on and answers its exit code.
  int Finish(pid_t pid) {
    ::kill(pid, SIGCONT);
    // This wait returns when the process has ended, not when it continues. A session that ended by
    // a signal has no exit code and answers -1. Either way its id leaves the list, so TearDown
    // does not signal it again.
    int status = 0;
    EXPECT_EQ(::waitpid(pid, &status, 0), pid);
    std::erase(started_, pid);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  }
  // The last value the trace set under the int key.
  static int LastStored(const testsupport::TraceReader& trace, const std::string& key) {
    // A later write replaces an earlier one, and -1 stands for a key that was not written.
    int value = -1;
    for (const auto& r : trace.OfType("prefs"))
      if (r["key"] == key && r["op"] == "set_int") value = r["value"].get<int>();
    return value;
  }

 private:
  // The processes started and not yet collected by a wait. An id must leave this list as soon as a
  // wait has reported its end.
  std::vector<pid_t> started_;
};

TEST_F(AppDataFolderTest, ASecondSessionOnAFolderInUseIsRefusedAtOnceAndTheFirstKeepsItsPayments) {
  const pid_t shop = StartAndHold("garage_shop.json", "shop.jsonl");
  ASSERT_GT(shop, 0);
  // Tries a different scenario and the very one that is being held, so the refusal depends on the
  // folder and not on what the session would do.
  for (const char* scenario : {"drive_pickup.json", "garage_shop.json"}) {
    SCOPED_TRACE(scenario);
    const auto start = std::chrono::steady_clock::now();
    EXPECT_EQ(RunCommand(Command(scenario, "second.jsonl")), 3);
    // The first session is stopped and gives nothing up meanwhile, so a second one that waited for
    // the folder would hang here.
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(20)) << "refused before it ran";
    EXPECT_NE(Read("err.txt").find("the data folder '" + (dir / "data").string() + "' is in use by another session"),
              std::string::npos)
        << Read("err.txt");
    // The refused session must not even create its trace, which also shows that the check comes
    // before any output is opened.
    EXPECT_FALSE(fs::exists(dir / "second.jsonl")) << "nothing ran";
  }
  // The held session goes on to its end first; what it has in memory reaches the store before that
  // is opened below.
  ASSERT_EQ(Finish(shop), 0) << Read("shop.jsonl.err");
  const testsupport::TraceReader trace((dir / "shop.jsonl").string());
  const int cash = LastStored(trace, "Cash");
  ASSERT_GE(cash, 55000) << "the exchange paid";
  // Opens the store directly, so the amounts are compared with what is really on disk and not with
  // what a later session reports.
  engine::SqlitePrefStore store(dir / "data" / "prefs.db");
  ASSERT_TRUE(store.Get("Cash").has_value());
  // The variant has to hold a 32-bit integer: a value stored under another type throws and fails
  // the test.
  EXPECT_EQ(std::get<std::int32_t>(*store.Get("Cash")), cash);
  EXPECT_EQ(std::get<std::int32_t>(*store.Get("Diamond")), LastStored(trace, "Diamond"));
}

TEST_F(AppDataFolderTest, AKilledSessionLeavesNothingThatHoldsTheNext) {
  const pid_t killed = StartAndHold("garage_shop.json", "killed.jsonl");
  ASSERT_GT(killed, 0);
  ::kill(killed, SIGKILL);
  // The process is already dead, so this call just collects it; -1 confirms that it ended by the
  // signal and had no chance to clean up.
  EXPECT_EQ(Finish(killed), -1);
  // The file alone must therefore not count as a folder in use: the next session starts with it
  // there and has to succeed.
  ASSERT_TRUE(fs::exists(dir / "data" / "session.lock")) << "the lock file stays behind";
  EXPECT_EQ(RunCommand(Command("garage_shop.json", "next.jsonl")), 0) << Read("err.txt");
}

}  // namespace
