/*
 * Drives the interstitial channel end to end over fake groups, a fake core and a stepped clock,
 * and reads the outcome from return values, log lines, tracked event names, stored counters and
 * completion callbacks. Most tests build a JSON document, start mediation with it and then request
 * shows through the facade; the minimum-time table and the counter tests go straight to the
 * channel or the event bus. The preference store, the log and the tracked list are shared by the
 * steps of a test, so several tests clear the log or the list just before the step they measure.
 */
#include "framework/ads/channels/force_ad_system.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/prefs/player_prefs.h"
#include "framework/ads/channels/channels_test_fixture.h"
#include "framework/diagnostics/net_flow_debug_system.h"

namespace tarn::testing {
namespace {

using ::testing::ContainsRegex;
using ::testing::ElementsAre;
using ::testing::HasSubstr;
using json = nlohmann::json;

// Keys in extra are merged last, so they add to the three base keys or replace them; {{"autoInit",
// true}} adds a fourth.
json Entry(const std::string& name, bool canShow, float cappingTime, json extra = json::object()) {
  json entry = {{"positionName", name}, {"canShow", canShow}, {"cappingTime", cappingTime}};
  entry.update(extra);
  return entry;
}

// An "ads_config" text with the interstitial record only.
std::string Doc(bool enabled, std::vector<json> entries, json extra = json::object()) {
  // Here extra works at channel level, beside positionConfigs, which is where launchCappingTime
  // and the channel-wide floor belong; per-placement keys go through Entry instead.
  json channel = {{"isEnabled", enabled}, {"positionConfigs", entries}};
  channel.update(extra);
  return json{{"forceAdChannel", channel}}.dump();
}

// The interstitial channel driven through the facade.
class ForceAdChannelTest : public AdsChannelTest {
 protected:
  // Returns the oldest matching warning, so a test that has already caused one refusal must clear
  // the log before it checks the next. With no match the result is empty, and a matcher that
  // expects some text then fails instead of passing unnoticed.
  std::string WarningWith(std::string_view fragment) const {
    for (const auto& m : log.Messages(engine::LogType::Warning))
      if (m.find(fragment) != std::string::npos) return m;
    return {};
  }
};

// ---- Gates ----

// One refusal: the document, the request and what the refusal must say.
struct GateRow {
  const char* name;
  // An empty text stands for a start without any ads document.
  std::string doc;
  std::string pos;
  bool ignoreAd;
  // Time run between the start and the request, in seconds; it is what the pacing gate sees as
  // elapsed when nothing has closed yet.
  double secondsBefore;
  std::string reasonPattern;  // the refusal text after "reason=", as a regular expression
  // The full name, ending in "_n_" and the cause; the test cuts the request event's name out of
  // it, so a row states just this one.
  std::string failEvent;
};
// A failing row shows as its name.
void PrintTo(const GateRow& row, std::ostream* os) { *os << row.name; }

// The gate table.
class ForceAdGateTest : public ForceAdChannelTest, public ::testing::WithParamInterface<GateRow> {};

TEST_P(ForceAdGateTest, RefusalRunsTheActionAtOnceWithItsTextAndTrackingReason) {
  const GateRow& row = GetParam();
  // One group serves all three placements, even the one missing from the document, so a refusal
  // can't come from a missing group.
  FakeFSGroup& group = StartWithGroup(row.doc, {"fa0_ms", "fa_off", "fa9_xx"});
  fa->IgnoreAd = row.ignoreAd;
  RunFor(row.secondsBefore);
  // Starting up also logs and tracks; both records are emptied so that the exact list below holds
  // this one request.
  log.Clear();
  tracked.clear();

  int runs = 0;
  EXPECT_FALSE(NetCallerAPI::FA_Show(row.pos, [&] { ++runs; }));
  EXPECT_EQ(runs, 1);
  EXPECT_THAT(WarningWith("Show Blocked"),
              ContainsRegex("^\\[sys\\]\\[format_fa\\] Show Blocked SystemCheckFail reason=" + row.reasonPattern + " #F"));
  // Exactly two events in this order: the request, then its failure. For "ad_sy_fa_sh_fa0Ms_n_cfg"
  // the cut at the last "_n_" gives "ad_sy_fa_sh_fa0Ms" as the first.
  EXPECT_THAT(tracked, ElementsAre(row.failEvent.substr(0, row.failEvent.rfind("_n_")), row.failEvent));
  EXPECT_EQ(group.showCalls, 0);

  // An empty action is allowed on the same road.
  EXPECT_FALSE(NetCallerAPI::FA_Show(row.pos, {}));
  // A few more frames would bring out an action that was queued for later; the count stays 1 from
  // the first request.
  Step(3);
  EXPECT_EQ(runs, 1);
}

// A capping of 0 lets the pacing gate pass without waiting, so a row built on these entries fails
// at the switch it is about.
const std::vector<json> kEntries = {Entry("fa0_ms", true, 0), Entry("fa_off", false, 0)};

// Two rows depend on their numbers. In LaunchCapping 40 s have passed, more than the placement's
// 30 but less than the launch value 60, so the launch value alone refuses. In the pacing row both
// pacing (10 of 30 s) and the developer switch would refuse, and the text shows which gate is
// asked first. The last argument turns the row name into the test name, so names must be unique
// and alphanumeric.
INSTANTIATE_TEST_SUITE_P(
    Gates, ForceAdGateTest,
    ::testing::Values(
        GateRow{"ChannelSwitchedOff", Doc(false, kEntries), "fa0_ms", false, 0,
                "ForceAd channel disabled\\. isEnabled: False", "ad_sy_fa_sh_fa0Ms_n_cfg"},
        GateRow{"NoDocument", "", "fa0_ms", false, 0, "ForceAd channel disabled\\. isEnabled: False",
                "ad_sy_fa_sh_fa0Ms_n_cfg"},
        GateRow{"UnknownPlacement", Doc(true, kEntries), "fa9_xx", false, 0, "Pos is disable",
                "ad_sy_fa_sh_fa9Xx_n_pos"},
        GateRow{"PlacementSwitchedOff", Doc(true, kEntries), "fa_off", false, 0, "Pos is disable",
                "ad_sy_fa_sh_faOff_n_pos"},
        GateRow{"LaunchCapping", Doc(true, {Entry("fa0_ms", true, 30)}, {{"launchCappingTime", 60}}), "fa0_ms", false,
                40, "Not enough time\\. deltaTimeAds: 40(\\.[0-9]+)?, minTime: 60", "ad_sy_fa_sh_fa0Ms_n_cap"},
        GateRow{"PacingComesBeforeTheDeveloperSwitch", Doc(true, {Entry("fa0_ms", true, 30)}), "fa0_ms", true, 10,
                "Not enough time\\. deltaTimeAds: 10(\\.[0-9]+)?, minTime: 30", "ad_sy_fa_sh_fa0Ms_n_cap"},
        GateRow{"DeveloperSwitch", Doc(true, kEntries), "fa0_ms", true, 0, "Ignore FA by Developer",
                "ad_sy_fa_sh_fa0Ms_n_ign"}),
    [](const ::testing::TestParamInfo<GateRow>& info) { return std::string(info.param.name); });

TEST_F(ForceAdChannelTest, TheFirstEntryOfAPlacementNameDecides) {
  // The second fa0_ms entry is switched on and would let the show pass if the lookup went on after
  // the first match. The nameless entry is switched on too, so the refusal of "" comes from its
  // missing name.
  FakeFSGroup& group =
      StartWithGroup(Doc(true, {Entry("fa0_ms", false, 0), Entry("fa0_ms", true, 0), Entry("", true, 0)}), {"fa0_ms"});
  EXPECT_FALSE(NetCallerAPI::FA_Show("fa0_ms"));
  EXPECT_THAT(WarningWith("Show Blocked"), HasSubstr("reason=Pos is disable"));
  EXPECT_FALSE(NetCallerAPI::FA_Show("")) << "entries without a name are skipped";
  EXPECT_EQ(group.showCalls, 0);
}

// ---- Pacing ----

TEST_F(ForceAdChannelTest, LaunchCappingHoldsUntilTheFirstInterstitialThenThePlacementCappingCountsFromTheClose) {
  // The launch value 60 is above the placement's 30, so the two phases can be told apart: refused
  // at 40 s, allowed at 61 s, then 30 s counted from the close.
  FakeFSGroup& group = StartWithGroup(Doc(true, {Entry("fa0_ms", true, 30)}, {{"launchCappingTime", 60}}), {"fa0_ms"});
  RunFor(40);
  EXPECT_FALSE(NetCallerAPI::FA_AbleToShow("fa0_ms"));
  EXPECT_FALSE(NetCallerAPI::FA_Show("fa0_ms"));
  RunFor(21);
  EXPECT_TRUE(NetCallerAPI::FA_AbleToShow("fa0_ms"));
  int runs = 0;
  ASSERT_TRUE(NetCallerAPI::FA_Show("fa0_ms", [&] { ++runs; }));
  // An accepted show keeps the action until the ad ends. The first-interstitial flag also still
  // holds, because it changes on the display event and not on the request.
  EXPECT_EQ(runs, 0);
  EXPECT_TRUE(fa->IsFirstFA());
  group.DisplayAndClose();
  EXPECT_EQ(runs, 1);
  EXPECT_FALSE(fa->IsFirstFA());
  // The close is stamped at 40 + 21 = 61 s; the tolerance covers the frame steps of the simulated
  // clock.
  EXPECT_NEAR(AdsLogic::LastTimeFSAd(), 61, 0.05);

  // 29 s after the close is about 90 s into the run, so a clock counted from the start would let
  // this show pass.
  RunFor(29);
  log.Clear();
  EXPECT_FALSE(NetCallerAPI::FA_Show("fa0_ms"));
  // Frame steps may add up to slightly under 29, hence the two accepted forms.
  EXPECT_THAT(WarningWith("Show Blocked"), ContainsRegex("deltaTimeAds: (28\\.9|29)[0-9.]*, minTime: 30 #F"));
  RunFor(1.1);
  EXPECT_TRUE(NetCallerAPI::FA_Show("fa0_ms"));
}

TEST_F(ForceAdChannelTest, EveryFullScreenCloseRestartsThePacingClock) {
  FakeFSGroup& group = StartWithGroup(Doc(true, {Entry("fa0_ms", true, 30)}), {"fa0_ms"});
  RunFor(35);
  AdInfo rewarded;
  rewarded.adtype = "Rewarded";
  rewarded.pos = "rw_bonus";
  // Raised directly on the bus, with no display event and no interstitial involved: the close
  // alone moves the clock. At 35 s the show would have passed; 10 s after this close it is
  // refused, and at 30.1 s it passes again.
  NetEventSystem::OnFsClosed().Invoke(rewarded);
  RunFor(10);
  EXPECT_FALSE(NetCallerAPI::FA_Show("fa0_ms"));
  EXPECT_THAT(WarningWith("Show Blocked"), ContainsRegex("deltaTimeAds: (9\\.9|10)[0-9.]*, minTime: 30 #F"));
  RunFor(20.1);
  EXPECT_TRUE(NetCallerAPI::FA_Show("fa0_ms"));
  EXPECT_EQ(group.showCalls, 1);
}

TEST_F(ForceAdChannelTest, TheRealTimePacingClockRunsWhileTheGameIsFrozen) {
  StartWithGroup(Doc(true, {Entry("fa0_ms", true, 30)}), {"fa0_ms"});
  // With the time scale at 0 scaled game time stands still, so the 31 s can only come from the
  // unscaled clock.
  engine::Time::set_timeScale(0);
  RunFor(31);
  EXPECT_TRUE(NetCallerAPI::FA_Show("fa0_ms"));
}

// One pacing case: entry and channel values, stored impressions and the minimum they give.
struct MinTimeRow {
  const char* what;
  // A 0 in the entry's decrease or floor means "not set" and hands over to the channel's value in
  // the next line.
  float cappingTime, entryDecrease, entryFloor;
  float channelDecrease, channelFloor, launch;
  // Written to the preference store as the placement's count, as if left by earlier runs.
  int storedImpressions;
  float expected;
};

TEST_F(ForceAdChannelTest, MinimumTimeShrinksWithImpressionsDownToItsFloorAndIsRaisedUntilTheFirstInterstitial) {
  // The minimum is capping - decrease x impressions, held at the floor: 30 - 2 x 3 = 24, 30 - 2 x
  // 5 = 20, and 30 - 2 x 8 = 14 becomes 20. With the channel's decrease it is 30 - 3 x 2 = 24.
  // Until the first interstitial the launch value raises a smaller result, so 20 becomes 60, while
  // a launch value of 10 leaves 30 alone.
  const std::vector<MinTimeRow> rows = {
      {"no impression", 30, 2, 20, 0, 0, 0, 0, 30},
      {"three impressions", 30, 2, 20, 0, 0, 0, 3, 24},
      {"down to the floor", 30, 2, 20, 0, 0, 0, 5, 20},
      {"never below the floor", 30, 2, 20, 0, 0, 0, 8, 20},
      {"launch capping, nothing counted this run", 30, 2, 20, 0, 0, 60, 0, 60},
      {"launch capping ignores earlier runs' counts", 30, 2, 20, 0, 0, 60, 5, 60},
      {"launch capping below the result", 30, 0, 0, 0, 0, 10, 0, 30},
      {"entry decrease 0 takes the channel's", 30, 0, 0, 3, 0, 0, 2, 24},
      {"entry floor 0 takes the channel's", 10, 0, 0, 0, 15, 0, 0, 15},
      {"an entry floor of its own wins", 0, 0, 5, 0, 15, 0, 0, 5},
      // The result is the floor whenever t does not exceed it, so it never goes negative.
      {"both floors 0, t negative", 10, 5, 0, 0, 0, 0, 3, 0},
  };
  // One channel serves all rows. No display event is raised here, so it stays in its launch phase
  // throughout, and rows with a launch value of 0 are not affected by that.
  CreateRoot();
  for (const auto& row : rows) {
    auto cfg = std::make_shared<ForceAdChannelConfig>();
    cfg->isEnabled = true;
    cfg->launchCappingTime = row.launch;
    cfg->cappingDecreasePerImpression = row.channelDecrease;
    cfg->minimumCappingTime = row.channelFloor;
    ForceAdPositionConfig entry;
    entry.positionName = "p";
    entry.canShow = true;
    entry.cappingTime = row.cappingTime;
    entry.cappingDecreasePerImpression = row.entryDecrease;
    entry.minimumCappingTime = row.entryFloor;
    cfg->positionConfigs.push_back(entry);
    // Each Setup replaces the record of the row before, so the entry is looked up again afterwards
    // and no pointer is kept across rows.
    fa->Setup(core.get(), cfg);
    // Written for every row, zero included, because the value of the previous row would otherwise
    // carry over.
    engine::PlayerPrefs::SetInt("fa_count_p", row.storedImpressions);
    EXPECT_FLOAT_EQ(fa->CalMinTime(*fa->GetPosInfo("p")), row.expected) << row.what;
  }
}

// ---- Counters ----

TEST_F(ForceAdChannelTest, DisplayedInterstitialsCountPerPlacementAndInTotalAcrossRuns) {
  StartWithGroup(Doc(true, {Entry("fa4_mb", true, 0)}), {"fa4_mb"});
  // Raises the display event with just the two fields the counters depend on, without a real show.
  auto display = [](std::string adtype, std::string pos) {
    AdInfo info;
    info.adtype = std::move(adtype);
    info.pos = std::move(pos);
    NetEventSystem::OnFsDisplayed().Invoke(info);
  };
  display("Rewarded", "fa4_mb");
  display("AppOpen", "fa4_mb");
  // The type is compared with its case: "interstitial" is not counted, "Interstitial" is.
  display("interstitial", "fa4_mb");
  EXPECT_FALSE(engine::PlayerPrefs::HasKey("fa_count_fa4_mb"));
  EXPECT_FALSE(engine::PlayerPrefs::HasKey("fa_total_impression"));
  EXPECT_TRUE(fa->IsFirstFA());

  display("Interstitial", "fa4_mb");
  // This placement has no entry in the document and is counted all the same; counting follows the
  // event, not the configuration.
  display("Interstitial", "fa0_ms");
  EXPECT_EQ(engine::PlayerPrefs::GetInt("fa_count_fa4_mb"), 1);
  EXPECT_EQ(engine::PlayerPrefs::GetInt("fa_count_fa0_ms"), 1);
  EXPECT_EQ(engine::PlayerPrefs::GetInt("fa_total_impression"), 2);
  EXPECT_FALSE(fa->IsFirstFA());
  EXPECT_TRUE(log.Contains("[sys][format_fa] Counter pos=fa0_ms newCount=1 total=2 IsFirstFA=False"));

  // The next run: a new channel starts with the launch capping again, the stored counters go on.
  engine::Object::DestroyImmediate(root);
  // The old root is destroyed first, as two living channels would both hear the event and count it
  // twice. The new channel is never set up, which shows that counting does not wait for Setup.
  auto* next = engine::GameObject::Create("NextRun")->AddComponent<ForceAdSystem>();
  EXPECT_TRUE(next->IsFirstFA());
  display("Interstitial", "fa4_mb");
  EXPECT_EQ(engine::PlayerPrefs::GetInt("fa_count_fa4_mb"), 2);
  EXPECT_EQ(engine::PlayerPrefs::GetInt("fa_total_impression"), 3);
}

// ---- Completion action ----

// A group that, like a faulty back-end, calls the completion callback again after the show ended.
class RepeatingGroup : public FakeFSGroup {
 public:
  using FakeFSGroup::FakeFSGroup;
  bool Show(std::string_view pos, AdAction before, AdAction complete) override {
    // The copy must be taken before the callback is moved on to the base class, or kept would hold
    // a moved-from action.
    kept = complete;
    return FakeFSGroup::Show(pos, std::move(before), std::move(complete));
  }
  AdAction kept;
};

// Journals the bus events around the completion action of one show.
class ForceAdCompletionTest : public ForceAdChannelTest {
 protected:
  void SetUp() override {
    ForceAdChannelTest::SetUp();
    // Both handlers and the completion action write to one journal, so a single ElementsAre checks
    // the order and the number of runs together.
    closedSub_ = NetEventSystem::OnFsClosed().Subscribe([this](const AdInfo&) { journal.emplace_back("closed"); });
    failedSub_ = NetEventSystem::OnFsShowFailed().Subscribe([this](const AdInfo&) { journal.emplace_back("failed"); });
  }
  // Starts with the given group serving fa0_ms and shows there.
  bool ShowWith(IFSGroup& group, std::string_view pos = "fa0_ms") {
    // Registered by hand so that a test can pass its own kind of group. Only fa0_ms is mapped to
    // it: fa1_ms passes the gates by its entry but finds no group.
    core->faGroups["fa_main"] = &group;
    core->faGroupByPos["fa0_ms"] = "fa_main";
    CreateRoot();
    StartMediation(Doc(true, {Entry("fa0_ms", true, 0), Entry("fa1_ms", true, 0)}));
    return NetCallerAPI::FA_Show(pos, [this] { journal.emplace_back("done"); });
  }

  FakeFSGroup group{FakeGroupIdentity{"fa_main", "u1", "Interstitial", "admob_sdk", "net", GroupAdType::ForceAd, ""}};
  std::vector<std::string> journal;

 private:
  // Declared after the journal and therefore destroyed before it, which matters because the
  // handlers write into it.
  engine::Subscription closedSub_;
  engine::Subscription failedSub_;
};

TEST_F(ForceAdCompletionTest, OnCloseItRunsOnceAfterOnFsClosed) {
  ASSERT_TRUE(ShowWith(group));
  EXPECT_TRUE(journal.empty());
  group.DisplayAndClose();
  // The extra frames give a second, delayed run of the action the chance to appear in the journal.
  Step(3);
  EXPECT_THAT(journal, ElementsAre("closed", "done"));
}

TEST_F(ForceAdCompletionTest, OnANetworkShowFailureItRunsOnceBeforeOnFsShowFailed) {
  ASSERT_TRUE(ShowWith(group));
  group.FailShow();
  Step(3);
  // The reverse of the close, where the bus event comes first: code in the action can't count on
  // the failure having been announced yet.
  EXPECT_THAT(journal, ElementsAre("done", "failed"));
}

TEST_F(ForceAdCompletionTest, AShowTheGroupDoesNotStartRunsItAtOnce) {
  group.ready = false;
  EXPECT_FALSE(ShowWith(group));
  // The group announces the failure first and the show then returns false, which makes the channel
  // run the action. The order is thus the opposite of a failure that comes after an accepted show.
  EXPECT_THAT(journal, ElementsAre("failed", "done"));
  EXPECT_TRUE(log.Contains("[sys][format_fa] Show Result returned=False"));
  EXPECT_TRUE(log.Contains("[sys][format_fa] Show ReturnFalse invoke actionDone immediately"));
}

TEST_F(ForceAdCompletionTest, APlacementNoGroupServesRunsItAtOnce) {
  EXPECT_FALSE(ShowWith(group, "fa1_ms"));
  // No "failed" entry here, since no group was reached that could announce a failure.
  EXPECT_THAT(journal, ElementsAre("done"));
  EXPECT_EQ(group.showCalls, 0);
  EXPECT_TRUE(log.Contains("[sys][format_fa] Show ReturnFalse"));
}

TEST_F(ForceAdCompletionTest, AGroupThatCallsBackTwiceIsHeardOnce) {
  RepeatingGroup repeating(FakeGroupIdentity{"fa_main", "u1", "Interstitial", "admob_sdk", "net", GroupAdType::ForceAd, ""});
  ASSERT_TRUE(ShowWith(repeating));
  repeating.DisplayAndClose();
  ASSERT_TRUE(repeating.kept);
  // The show has already ended and its action has run; this late second call must be swallowed, or
  // the game would go on twice.
  repeating.kept();
  EXPECT_THAT(journal, ElementsAre("closed", "done"));
}

TEST_F(ForceAdCompletionTest, AGroupThatThrowsPassesTheExceptionOnAfterRunningTheActionOnceAndClosingTheFlow) {
  group.throwOnShow = true;
  // The helper registers the group and starts mediation before the throw, so the second show below
  // can call the facade directly.
  EXPECT_THROW(ShowWith(group), std::runtime_error);
  EXPECT_THAT(journal, ElementsAre("done"));
  // No flow was left open on this thread: a new scope starts a flow of its own.
  auto after = NetFlowDebugSystem::Flow(Layer::sys, Module::format_fa, "After");
  // A scope ends the flow only if it opened it; false here would mean that it had joined a flow
  // left behind by the exception.
  EXPECT_TRUE(after.endsFlow());
  group.throwOnShow = false;
  journal.clear();
  EXPECT_TRUE(NetCallerAPI::FA_Show("fa0_ms", [this] { journal.emplace_back("done"); }));
  group.DisplayAndClose();
  EXPECT_THAT(journal, ElementsAre("closed", "done"));
}

// ---- Readiness and setup ----

TEST_F(ForceAdChannelTest, AbleToShowNeedsEveryGateAndAReadyGroupAndReportsNothing) {
  FakeFSGroup& group = StartWithGroup(Doc(true, {Entry("fa0_ms", true, 0), Entry("fa_off", false, 0)}), {"fa0_ms"});
  EXPECT_TRUE(NetCallerAPI::FA_AbleToShow("fa0_ms"));
  group.ready = false;
  EXPECT_FALSE(NetCallerAPI::FA_AbleToShow("fa0_ms"));
  // Made ready again so that the following refusals come from the gates and not from the group.
  group.ready = true;
  EXPECT_FALSE(NetCallerAPI::FA_AbleToShow("fa_off"));
  fa->IgnoreAd = true;
  EXPECT_FALSE(NetCallerAPI::FA_AbleToShow("fa0_ms"));
  // Asking is silent, unlike a refused Show, so a caller can poll it without filling the log or
  // the tracking.
  EXPECT_EQ(CountLines("[sys][format_fa]"), 0);
  EXPECT_TRUE(tracked.empty());
}

TEST_F(ForceAdChannelTest, BeforeSetupEveryOperationIsRefusedAsByADisabledChannel) {
  // The group is there and serves the placement, so what refuses is the missing Setup: the root is
  // created but mediation is not started.
  core->AddFAGroup("fa_main", {"fa0_ms"});
  CreateRoot();
  log.Clear();
  int runs = 0;
  EXPECT_FALSE(NetCallerAPI::FA_Show("fa0_ms", [&] { ++runs; }));
  EXPECT_EQ(runs, 1);
  EXPECT_THAT(WarningWith("Show Blocked"), HasSubstr("SystemCheckFail reason=ForceAd channel disabled. isEnabled: False"));
  EXPECT_TRUE(Tracked("ad_sy_fa_sh_fa0Ms_n_cfg"));
  EXPECT_FALSE(NetCallerAPI::FA_AbleToShow("fa0_ms"));
  NetCallerAPI::FA_InitManually("fa_main");
  NetCallerAPI::FA_ForceInit("fa_main");
  EXPECT_TRUE(log.Contains("[sys][format_fa] InitManually Blocked IsDisable=true"));
  EXPECT_TRUE(log.Contains("[sys][format_fa] ForceInitManually Blocked IsDisable=true"));
  EXPECT_TRUE(core->calls.empty()) << "the core is not consulted before setup";
  EXPECT_EQ(fa->GetDebugInfoGroup("fa_main"), "ForceAd core = null (mediation not initialized yet)");
  // The queries give empty or false results before Setup instead of reaching for a core.
  EXPECT_TRUE(fa->GetTotalGroup().empty());
  EXPECT_FALSE(fa->IsGroupReady("fa_main"));
  EXPECT_THAT(fa->GetDebugInfo(), HasSubstr("-- Configs --\n(null)\n"));
  EXPECT_THAT(fa->GetDebugInfo(), HasSubstr("Core: (null)"));
}

TEST_F(ForceAdChannelTest, AnAdCoreGoneAfterSetupIsGuardedWithTheNeutralResult) {
  StartWithGroup(Doc(true, {Entry("fa0_ms", true, 0)}), {"fa0_ms"});
  const std::string coreMissing = "core=null (channel not set up, or the ad core is gone)";
  // Destroys the fake core while the channel keeps its enabled record, so the gates can't blame
  // the channel switch and must notice the missing core themselves.
  core.reset();
  int runs = 0;
  EXPECT_FALSE(NetCallerAPI::FA_Show("fa0_ms", [&] { ++runs; }));
  EXPECT_EQ(runs, 1);
  EXPECT_THAT(WarningWith("Show Blocked"), HasSubstr("SystemCheckFail reason=" + coreMissing));
  EXPECT_TRUE(Tracked("ad_sy_fa_sh_fa0Ms_n_cfg"));
  EXPECT_FALSE(NetCallerAPI::FA_AbleToShow("fa0_ms"));
  // Here the readiness query does write a line, in contrast to an ordinary gate refusal.
  EXPECT_TRUE(log.Contains("[sys][format_fa] AbleToShow Blocked " + coreMissing));
  NetCallerAPI::FA_InitManually("fa_main");
  NetCallerAPI::FA_ForceInit("fa_main");
  EXPECT_TRUE(log.Contains("[sys][format_fa] InitManually Blocked " + coreMissing));
  EXPECT_TRUE(log.Contains("[sys][format_fa] ForceInitManually Blocked " + coreMissing));
}

// ---- Initialisation ----

TEST_F(ForceAdChannelTest, AutoInitGroupsStartOnCoreReadyAndRefuseManualInitButNotAForcedOne) {
  FakeFSGroup& autoGroup = core->AddFAGroup("fa_main", {"fa0_ms"});
  FakeFSGroup& manualGroup = core->AddFAGroup("fa_side", {"fa1_ms"});
  CreateRoot();
  // autoInit sits on the placement, not on the group: fa_main starts by itself because it serves
  // fa0_ms, while fa_side has no such placement.
  hub->InitAdsConfig(Doc(true, {Entry("fa0_ms", true, 0, {{"autoInit", true}}), Entry("fa1_ms", true, 0)}));
  hub->InitMediation("");
  EXPECT_TRUE(log.Contains("[sys][format_fa] Setup core=True enable=True posCount=2 breakEnable=False"));
  EXPECT_TRUE(log.Contains("[sys][format_fa] Init Auto CallCore FA_Initialize(fa_main)"));
  EXPECT_EQ(autoGroup.initializeCalls, 1);
  EXPECT_EQ(manualGroup.initializeCalls, 0);

  tracked.clear();
  NetCallerAPI::FA_InitManually("fa_main");
  EXPECT_TRUE(log.Contains("[sys][format_fa] InitManually Rejected group=fa_main AutoInit=true"));
  // A rejected request is logged but not tracked, so it adds nothing to the total of two checked
  // at the end.
  EXPECT_TRUE(tracked.empty());
  EXPECT_EQ(autoGroup.initializeCalls, 1);

  NetCallerAPI::FA_ForceInit("fa_main");
  // The forced road has its own counter in the fake, and it goes through even though the group was
  // already started automatically.
  EXPECT_EQ(autoGroup.forceInitializeCalls, 1);
  NetCallerAPI::FA_InitManually("fa_side");
  EXPECT_EQ(manualGroup.initializeCalls, 1);
  EXPECT_EQ(tracked.size(), 2u) << "one request entry each";
}

TEST_F(ForceAdChannelTest, ADisabledChannelStartsNoGroupAndTracksNothingOnCoreReady) {
  FakeFSGroup& group = core->AddFAGroup("fa_main", {"fa0_ms"});
  CreateRoot();
  hub->InitAdsConfig(Doc(false, {Entry("fa0_ms", true, 0, {{"autoInit", true}})}));
  // Loading the document may track events of its own; only what starting mediation adds is of
  // interest.
  tracked.clear();
  hub->InitMediation("");
  EXPECT_TRUE(log.Contains("[sys][format_fa] Init Auto Blocked IsDisable=true"));
  EXPECT_EQ(group.initializeCalls, 0);
  // Other parts may track during the start, so just the names that carry this channel's "_fa_" are
  // ruled out.
  for (const auto& name : tracked) EXPECT_THAT(name, ::testing::Not(HasSubstr("_fa_"))) << name;
}

// ---- Diagnostics ----

TEST_F(ForceAdChannelTest, DebugInfoShowsConfigsRuntimeGroupsAndStoredCounters) {
  // Both fractions are exact in binary, so the text can be compared without rounding noise.
  StartWithGroup(Doc(true, {Entry("fa0_ms", true, 30), Entry("fa_off", false, 0)},
                     {{"launchCappingTime", 60.5}, {"minimumCappingTime", 12.25}}),
                 {"fa0_ms"});
  // Written straight to the store. The total of 4 differs from the single placement count of 3,
  // which shows that it is read from its own key and not added up; IsFirstFA stays True because
  // stored counts do not touch it.
  engine::PlayerPrefs::SetInt("fa_count_fa0_ms", 3);
  engine::PlayerPrefs::SetInt("fa_total_impression", 4);
  const std::string text = fa->GetDebugInfo();
  EXPECT_THAT(text, HasSubstr("=== ForceAdLogic (FA) Overview ===\n-- Configs --\nisEnabled: True\n"
                              "launchCappingTime: 60.5\nminimumCappingTime: 12.25\ncappingDecreasePerImpression: 0\n"
                              "PosCount: 2\n\n-- Runtime --\nIgnoreAd: False\nIsFirstFA: True\n"));
  EXPECT_THAT(text, HasSubstr("-- Groups --\nAvailableGroups(1):\n - fa_main\n"));
  // fa_off has no stored key and is listed with 0. The switched-off entry still appears in the
  // list and counts on the disabled side.
  EXPECT_THAT(text, HasSubstr("TotalImpression: 4\npositionConfigs.canShow: 1 enabled | 1 disabled\npositionCounts:\n"
                              " - fa0_ms | canShow=True | count=3\n - fa_off | canShow=False | count=0\n"));
  EXPECT_EQ(fa->GetDebugInfoGroup("fa_main"), "FakeFSGroup fa_main");
}

}  // namespace
}  // namespace tarn::testing
