/*
 * Runs the real runner over a scripted store and scripted handlers, so that load and show times
 * are exact and the order of steps can be compared line by line. The fakes write to one shared
 * journal, stamped with game time, and share statuses through the store. The tests cover both ways
 * of running the entries, the reasons for skipping one, and the launcher ad held back for its
 * trigger.
 */
#include "launch/earlier/splash_ads_runner.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/engine.h"
#include "engine/core/time.h"
#include "launch/ad_storage.h"
#include "launch/launch_records_provider.h"
#include "testsupport/engine_fixture.h"

namespace AppBootstrap::Splash {
namespace {

using ::testing::ElementsAre;

// What the fakes did, with the game time of each step in whole seconds.
struct Journal {
  // Loads, shows and closings in the order they happened; the tests compare this whole list.
  std::vector<std::string> lines;
  void Add(const std::string& line) {
    // The cast cuts off the fraction, so the 0.01 keeps a time summed from frames from falling a
    // second short: 0.995 becomes 1.005 and reads 1s. Half seconds still round down, so 2.5 reads
    // 2s.
    lines.push_back(std::to_string(static_cast<int>(engine::Time::time() + 0.01)) + "s " + line);
  }
};

// A store whose loads answer a scripted status after a scripted time of game time.
class ScriptedStore : public IAdStorage {
 public:
  struct Answer {
    AdGroupStatus status = AdGroupStatus::AdsReady;
    double seconds = 1;
  };
  explicit ScriptedStore(Journal& journal) : journal_(journal) {}

  // Looked up by group name alone, whatever the kind. A group not listed here fails after 0.5 s.
  std::map<std::string, Answer> answers;

  void Initialize() override {}
  AdGroupStatus GetStatus(AdGroupType kind, std::string_view group) const override {
    auto it = statuses_.find(AdStorageService::Key(kind, group));
    return it == statuses_.end() ? AdGroupStatus::NotCalledLoadAds : it->second;
  }
  void SetStatus(AdGroupType kind, std::string_view group, AdGroupStatus status) override {
    statuses_[AdStorageService::Key(kind, group)] = status;
  }
  // These records are separate from the statuses: a SetStatus does not show in them.
  AdGroupDataEntry* GetAdGroupDataEntry(AdGroupType kind, std::string_view group) override {
    return &entries_[AdStorageService::Key(kind, group)];
  }
  // The time-out argument is ignored, so a test that wants TimeOut scripts it as the answer.
  // Overlapping loads of one group are not joined here, unlike in the real store.
  engine::Task<AdGroupStatus> LoadAdsAsync(ISplashAdHandler*, AdGroupType kind, std::string group, float,
                                           engine::CancellationToken token) override {
    // Written before the first wait, so the stamp is the time the load started.
    journal_.Add("load " + group);
    // Copied into the frame, so a change to the script during the wait does not alter a load under
    // way.
    const Answer answer = answers.count(group) ? answers.at(group) : Answer{AdGroupStatus::LoadAdsFailed, 0.5};
    // Stands during the wait, as in the real store, so code that watches the status sees a load in
    // progress.
    SetStatus(kind, group, AdGroupStatus::WaitingLoadAds);
    co_await engine::Delay(answer.seconds, engine::TimeKind::Scaled, token);
    SetStatus(kind, group, answer.status);
    co_return answer.status;
  }

 private:
  Journal& journal_;
  std::map<std::string, AdGroupStatus, std::less<>> statuses_;
  std::map<std::string, AdGroupDataEntry, std::less<>> entries_;
};

// A handler whose shows last a scripted time of game time, watched under the entry's primary group.
class ScriptedHandler : public ISplashAdHandler {
 public:
  ScriptedHandler(AdGroupType kind, Journal& journal, double showSeconds)
      : kind_(kind), journal_(journal), showSeconds_(showSeconds) {}

  AdGroupType GroupType() const override { return kind_; }
  void Initialize(std::string_view) override {}
  bool IsReady(std::string_view) const override { return true; }
  // The journal names the selected group, while the status goes under the entry's primary group. A
  // backup showing therefore reads as show fa_spare and later closed fa_main.
  void AdShow(const AdGroupEntry& entry, const AdInfoConfig*, IAdStorage& storage,
              const SplashAdExecutionResult& result, const SplashAdShowContext&, engine::CancellationToken) override {
    journal_.Add("show " + result.SelectedGroupName + " at " + result.SelectedAdsPosition);
    // Set before returning, so a wait made straight after AdShow already finds the ad showing.
    storage.SetStatus(entry.type, entry.groupName, AdGroupStatus::AdsShowing);
    Finish(&storage, entry.type, entry.groupName, showSeconds_, &journal_).Forget();
  }
  std::string_view Name() const override { return "ScriptedHandler"; }

 private:
  // Static and given pointers, so it does not depend on the handler; the store and the journal
  // must outlive the showing.
  static engine::Task<> Finish(IAdStorage* storage, AdGroupType kind, std::string group, double seconds,
                               Journal* journal) {
    // The empty token means that cancelling a run does not cut a showing short.
    co_await engine::Delay(seconds, engine::TimeKind::Scaled, {});
    storage->SetStatus(kind, group, AdGroupStatus::AdsComplete);
    journal->Add("closed " + group);
  }
  AdGroupType kind_;
  Journal& journal_;
  double showSeconds_;
};

// "ads_info_config" from a fixed text.
class FixedProvider : public IConfigProvider {
 public:
  std::string adInfo;

 protected:
  // The same text for any key. The runner reads it on each run, so a test can change adInfo
  // between two runs.
  std::string ReadRemoteText(std::string_view) override { return adInfo; }
};

// Type 8 is PU and type 3 is RW, a kind the fixture has no handler for. pu_quiet loads without
// showing, and pu_first is meant for a first open.
constexpr const char* kAdInfo = R"({"adEntrys": [
  {"type": 8, "groupName": "pu_a", "adsPosition": "pos_a", "loadSeconds": 5, "autoShowOnLoaded": true},
  {"type": 8, "groupName": "pu_b", "adsPosition": "pos_b", "loadSeconds": 5, "autoShowOnLoaded": true},
  {"type": 8, "groupName": "pu_quiet", "adsPosition": "pos_q", "loadSeconds": 5, "autoShowOnLoaded": false},
  {"type": 8, "groupName": "pu_first", "adsPosition": "pos_f", "onlyLoadOnFirstOpen": true, "autoShowOnLoaded": true},
  {"type": 3, "groupName": "rw_x", "adsPosition": "pos_x"}]})";

// A runner over the scripted store, a pop-up handler whose shows last 3 s and a full-screen one whose
// shows last 1 s, on a booted app.
class SplashAdsRunnerTest : public testsupport::EngineTest {
 protected:
  void SetUp() override {
    engine::Engine::Boot();
    provider.adInfo = kAdInfo;
    // Made as a shared pointer because the runner's coroutines call shared_from_this().
    runner = std::make_shared<SplashAdsRunner>(
        std::vector<std::shared_ptr<ISplashAdHandler>>{
            std::make_shared<ScriptedHandler>(AdGroupType::PU, journal, 3.0),
            std::make_shared<ScriptedHandler>(AdGroupType::FA, journal, 1.0)},
        engine::WeakRef<tarn::PULayout>(), store, provider);
    // Different load times for pu_a and pu_b, so the journal can tell loads that overlap from
    // loads in turn.
    store.answers["pu_a"] = {AdGroupStatus::AdsReady, 1};
    store.answers["pu_b"] = {AdGroupStatus::AdsReady, 2};
    store.answers["pu_quiet"] = {AdGroupStatus::AdsReady, 1};
  }
  // Has no app launcher entry; the launcher tests add their own.
  static SplashConfig Config(std::vector<std::string> entries, bool oneAfterAnother) {
    SplashConfig config;
    config.adEntryLoadings = std::move(entries);
    config.isAdsLoadAsync = oneAfterAnother;
    return config;
  }
  // Runs until the task ends (or the limit), answering the game time it ended at.
  double RunUntilDone(const engine::Task<>& task, double limit = 30) {
    while (!task.IsCompleted() && engine::Time::time() < limit) Step();
    // The limit is a point in game time, not a span from the call: a task started at 20 s has 10 s
    // left by default. A task that hangs is given up here, and its late end time shows in the
    // test.
    return engine::Time::time();
  }

  // Declared before the store, which keeps a reference to it and is built from it.
  Journal journal;
  ScriptedStore store{journal};
  FixedProvider provider;
  std::shared_ptr<SplashAdsRunner> runner;
};

// The loads of 1 s, 2 s and 1 s all start at 0 s, so the run ends at 2 s. The waits for the
// showings were made at 0 s, when no ad was up, and hold nothing back: pu_a, shown at 1 s for 3 s,
// is still open at the end.
TEST_F(SplashAdsRunnerTest, SideBySideTheRunEndsOnceEveryLoadAndShowStartHasFinished) {
  engine::Task<> run = runner->RunAsync(Config({"pu_a", "pu_b", "pu_quiet"}, false), {});
  const double ended = RunUntilDone(run);
  EXPECT_NEAR(ended, 2.0, 0.05) << "the slowest load, not the showings";
  EXPECT_FALSE(run.IsFaulted());
  EXPECT_THAT(journal.lines, ElementsAre("0s load pu_a", "0s load pu_b", "0s load pu_quiet", "1s show pu_a at pos_a",
                                         "2s show pu_b at pos_b"));
  EXPECT_TRUE(log.Contains("Ad loaded without auto show type=PU group=pu_quiet"));
}

// pu_a loads until 1 s and shows until 4 s; pu_b starts loading at 1 s, shows at 3 s and closes at
// 6 s. The second load thus overlaps the first showing, and the run ends with the last closing.
TEST_F(SplashAdsRunnerTest, OneAfterAnotherEachLoadWaitsForTheLastAndTheRunWaitsForEveryShowing) {
  engine::Task<> run = runner->RunAsync(Config({"pu_a", "pu_b"}, true), {});
  const double ended = RunUntilDone(run);
  EXPECT_THAT(journal.lines, ElementsAre("0s load pu_a", "1s show pu_a at pos_a", "1s load pu_b",
                                         "3s show pu_b at pos_b", "4s closed pu_a", "6s closed pu_b"));
  EXPECT_NEAR(ended, 6.0, 0.05);
}

TEST_F(SplashAdsRunnerTest, SkipsWhatItCannotRunAndSaysWhy) {
  // Three entries, three reasons: not a first open, a name absent from the ad info, and a kind
  // without a handler. None of them reaches the store, so the journal stays empty.
  engine::Task<> run = runner->RunAsync(Config({"pu_first", "missing", "rw_x"}, false), {});
  RunUntilDone(run);
  EXPECT_TRUE(journal.lines.empty());
  EXPECT_TRUE(log.Contains("Skip splash ad because onlyLoadOnFirstOpen=true type=PU group=pu_first"));
  EXPECT_TRUE(log.Contains("Missing splash ad entry for key=missing"));
  EXPECT_TRUE(log.Contains("Missing handler for splash ad type=RW"));

  // Ends within the call, with no Step needed.
  engine::Task<> none = runner->RunAsync(std::nullopt, {});
  EXPECT_TRUE(none.IsCompleted());
  EXPECT_TRUE(log.Contains("Splash config is null in ads runner"));

  // Empty text gives no ad info. With no launcher either, the task list stays empty, which is why
  // both warnings appear.
  provider.adInfo = "";
  engine::Task<> noInfo = runner->RunAsync(Config({"pu_a"}, false), {});
  EXPECT_TRUE(noInfo.IsCompleted());
  EXPECT_TRUE(log.Contains("ads_info_config is null while splash config requested ad entries"));
  EXPECT_TRUE(log.Contains("Splash config has no runnable ad entries"));
}

TEST_F(SplashAdsRunnerTest, TheAppLauncherAdWaitsForItsOwnTrigger) {
  store.answers["fa_launch"] = {AdGroupStatus::AdsReady, 1};
  SplashConfig config = Config({}, false);
  AdAppLauncherEntry launcher;
  launcher.type = AdGroupType::FA;
  launcher.groupName = "fa_launch";
  launcher.adsPosition = "fa_pos";
  launcher.loadSeconds = 5;
  // The extra wait after the trigger, kept apart from the 1 s load and the 1 s showing so that the
  // times below can be told apart.
  launcher.delayShowSeconds = 0.5f;
  launcher.showTriggerType = AdShowTriggerType::OnNextSceneStarted;
  config.appLauncherEntry = launcher;
  engine::Task<> run = runner->RunAsync(config, {});
  RunUntilDone(run);
  EXPECT_EQ(runner->PendingDeferredTrigger(), AdShowTriggerType::OnNextSceneStarted);
  EXPECT_TRUE(log.Contains("AppLauncher entry ready and deferred by trigger=OnNextSceneStarted type=FA"));

  // The wrong trigger ends at once and leaves the ad for the right one.
  engine::Task<> early = runner->CheckAndShowDeferredAsync(AdShowTriggerType::OnCloseAndNextScene, {});
  EXPECT_TRUE(early.IsCompleted());
  EXPECT_TRUE(
      log.Contains("Deferred app launcher trigger mismatch current=OnNextSceneStarted requested=OnCloseAndNextScene"));
  EXPECT_EQ(runner->PendingDeferredTrigger(), AdShowTriggerType::OnNextSceneStarted) << "still held back";

  const double asked = engine::Time::time();
  engine::Task<> shown = runner->CheckAndShowDeferredAsync(AdShowTriggerType::OnNextSceneStarted, {});
  // Checked with no Step since the call: the state is taken before the delay starts.
  EXPECT_EQ(runner->PendingDeferredTrigger(), AdShowTriggerType::None) << "taken";
  const double ended = RunUntilDone(shown);
  // 0.5 s of delay and 1 s of showing make 1.5 s. The load had ended at 1 s, so the ad closes at
  // 2.5 s, which the journal cuts to 2s.
  EXPECT_NEAR(ended - asked, 1.5, 0.05) << "the extra wait, then the whole showing";
  EXPECT_EQ(journal.lines.back(), "2s closed fa_launch");
  EXPECT_TRUE(log.Contains("Delay show seconds=0.5"));
  engine::Task<> again = runner->CheckAndShowDeferredAsync(AdShowTriggerType::OnNextSceneStarted, {});
  EXPECT_TRUE(log.Contains("No deferred app launcher entry for trigger=OnNextSceneStarted"));
}

// The failed result still names the backup group and position, and the trigger passes them to the
// handler, which in this fake shows regardless.
TEST_F(SplashAdsRunnerTest, AnAppLauncherWhoseLoadsBothFailedIsStillHandedOverWithItsBackup) {
  // The primary fails at 1 s and the backup, started then, times out 2 s later, so the launcher is
  // held back from 3 s on.
  store.answers["fa_main"] = {AdGroupStatus::LoadAdsFailed, 1};
  store.answers["fa_spare"] = {AdGroupStatus::TimeOut, 2};
  SplashConfig config = Config({}, false);
  AdAppLauncherEntry launcher;
  launcher.type = AdGroupType::FA;
  launcher.groupName = "fa_main";
  launcher.adsPosition = "main_pos";
  launcher.isBackup = true;
  launcher.groupNameBackup = "fa_spare";
  launcher.adsPositionBackup = "spare_pos";
  launcher.showTriggerType = AdShowTriggerType::OnCloseAndNextScene;
  config.appLauncherEntry = launcher;
  engine::Task<> run = runner->RunAsync(config, {});
  RunUntilDone(run);
  ASSERT_TRUE(runner->deferredAppLauncherState().has_value());
  EXPECT_FALSE(runner->deferredAppLauncherState()->Result.IsReady());
  EXPECT_TRUE(
      log.Contains("Primary group not ready type=FA group=fa_main status=LoadAdsFailed, switching backup=fa_spare"));
  EXPECT_TRUE(log.Contains(
      "Init ad end type=FA primary=fa_main primaryReady=False backup=fa_spare backupReady=False ready=False"));

  // The backup's status is TimeOut, not WaitingLoadAds, so nothing delays the showing: it starts
  // at 3 s and closes at 4 s under the primary group's name.
  engine::Task<> shown = runner->CheckAndShowDeferredAsync(AdShowTriggerType::OnCloseAndNextScene, {});
  RunUntilDone(shown);
  EXPECT_THAT(journal.lines,
              ElementsAre("0s load fa_main", "1s load fa_spare", "3s show fa_spare at spare_pos", "4s closed fa_main"));
}

}  // namespace
}  // namespace AppBootstrap::Splash
