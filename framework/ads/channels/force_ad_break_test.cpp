/*
 * Drives the break-ad cycle of the force-ad channel against fake ad groups and an engine loop
 * stepped by the tests. Most cases go through the fixture's Start(), which builds a config
 * document, records the cycle's events in notices and events, and starts the cycle; simulated
 * seconds are then run and the count, events, log lines and tracking names are compared. The cases
 * cover the count to the target, what restarts it, the ways an attempt can fail, and start, stop
 * and reset. Tests that need a special group or a document the cycle refuses do their own setup
 * instead of calling Start(). The last test leaves the cycle out and exercises the event type with
 * several threads.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <ostream>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/prefs/player_prefs.h"
#include "framework/ads/channels/channels_test_fixture.h"
#include "framework/ads/channels/force_ad_system.h"

namespace tarn::testing {
namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::Pair;
using json = nlohmann::json;

// The count advances a frame at a time, so a threshold is noticed up to one frame late. A check
// for 60 s therefore accepts 59.998 up to about 60.019, while a second late frame (about 60.033)
// fails.
constexpr float kFrame = 1.f / 60.f;
constexpr float kSlack = 2e-3f;  // float sums of 1/60 over a minute

// An "ads_config" with the break placement fa_break (capping 60 s by default) and fa0_ms.
std::string BreakDoc(json breakCfg = json::object(), json breakEntry = json::object(), json channel = json::object()) {
  // Defaults are written first and then overwritten key by key, so a test names just the fields it
  // changes. An argument passed as {} arrives as JSON null, on which update() would throw; the
  // is_object() checks let it mean "keep the defaults".
  json entry = {{"positionName", "fa_break"}, {"canShow", true}, {"cappingTime", 60}};
  if (breakEntry.is_object()) entry.update(breakEntry);
  json brk = {{"isEnabled", true}, {"positionName", "fa_break"}, {"notificationLeadTimeSeconds", 5}};
  if (breakCfg.is_object()) brk.update(breakCfg);
  // The inner list becomes a JSON array because its elements are objects, not name and value
  // pairs.
  json fa = {{"isEnabled", true},
             {"positionConfigs", {entry, {{"positionName", "fa0_ms"}, {"canShow", true}, {"cappingTime", 0}}}},
             {"breakAdConfig", brk}};
  // This merge is shallow: a channel argument holding "positionConfigs" or "breakAdConfig" would
  // replace that whole value, including what the other two arguments put there.
  if (channel.is_object()) fa.update(channel);
  return json{{"forceAdChannel", fa}}.dump();
}

// The break-ad cycle with its four events collected.
class BreakAdTest : public AdsChannelTest {
 protected:
  // Starts mediation with the group serving both placements, subscribes to the four break-ad events
  // (the notice through the facade) and starts the cycle.
  FakeFSGroup& Start(const std::string& doc, bool startCycle = true) {
    FakeFSGroup& group = StartWithGroup(doc, {"fa_break", "fa0_ms"});
    // The handlers are added before the cycle starts, so the first notice or attempt cannot be
    // missed. Each gets its own unique key.
    NetCallerAPI::BreakAd_SubNotifyBeforeShow(BreakAdNotice(engine::HandlerKey::Unique(), [this](std::string pos, int left) {
      notices.emplace_back(std::move(pos), left);
      elapsedAtNotice = fa->break_elapsed();
    }));
    fa->BreakAd_OnShown.Add(engine::HandlerKey::Unique(), [this](std::string pos) {
      events.push_back("shown:" + pos);
      // OnShown is raised before the open of the ad resets the count, so this is the last moment
      // at which the elapsed time of the attempt can be read.
      elapsedAtAttempt = fa->break_elapsed();
    });
    fa->BreakAd_OnClosed.Add(engine::HandlerKey::Unique(), [this](std::string pos) { events.push_back("closed:" + pos); });
    fa->BreakAd_OnShowFail.Add(engine::HandlerKey::Unique(), [this](std::string pos, std::string reason) {
      events.push_back("fail:" + pos + ":" + reason);
    });
    // Passing false leaves the cycle stopped, so that a test can add its own handlers first.
    if (startCycle) NetCallerAPI::FA_StartBreakAd();
    return group;
  }

  // Steps until the group got one more show call, or maxSeconds pass.
  bool RunToAttempt(FakeFSGroup& group, double maxSeconds = 200) {
    // Compares with the count at entry, so the helper can be called again for later attempts in
    // the same test. It returns false on a timeout, which is why callers wrap it in ASSERT_TRUE.
    // Attempts that fail before reaching the group's show do not end the wait.
    const int before = group.showCalls;
    return engine::Engine::RunUntil([&] { return group.showCalls > before; }, maxSeconds);
  }

  std::vector<std::pair<std::string, int>> notices;
  std::vector<std::string> events;
  // Starts at -1, below any real count, so the lower-bound checks fail if the event never came.
  float elapsedAtNotice = -1;
  float elapsedAtAttempt = -1;  // the count when the group was about to show the break ad
};

// ---- Timing ----

TEST_F(BreakAdTest, TheNoticeComesAtTheLeadAndTheAttemptAtTheTargetThenTheCountRestartsAtTheClose) {
  FakeFSGroup& group = Start(BreakDoc());
  ASSERT_TRUE(fa->BreakAd_IsRunning());
  EXPECT_TRUE(log.Contains("[sys][format_fa] Break ResetCycle reason=StartBreakAd"));
  ASSERT_TRUE(RunToAttempt(group));
  ASSERT_THAT(notices, ElementsAre(Pair("fa_break", 5)));
  // With a target of 60 and a lead of 5 the notice is due at 60 - 5 = 55.
  EXPECT_GE(elapsedAtNotice, 55.f - kSlack);
  EXPECT_LT(elapsedAtNotice, 55.f + kFrame + kSlack);
  EXPECT_GE(elapsedAtAttempt, 60.f - kSlack);
  EXPECT_LT(elapsedAtAttempt, 60.f + kFrame + kSlack);
  EXPECT_EQ(group.lastShowPos(), "fa_break");
  EXPECT_THAT(events, ElementsAre("shown:fa_break"));
  EXPECT_TRUE(fa->break_isAttemptingShow());
  EXPECT_TRUE(Tracked("ad_atsy_fa_sh_faBreak"));

  // The count stands while the break ad is on screen; its own open reset it to 0.
  RunFor(30);
  EXPECT_EQ(group.showCalls, 1);
  EXPECT_FLOAT_EQ(fa->break_elapsed(), 0.f);
  group.DisplayAndClose();
  EXPECT_THAT(events, ElementsAre("shown:fa_break", "closed:fa_break"));
  EXPECT_FALSE(fa->break_isAttemptingShow());
  EXPECT_TRUE(log.Contains("[sys][format_fa] Break ResetCycle reason=Break_OnClosed"));
  EXPECT_EQ(engine::PlayerPrefs::GetInt("fa_count_fa_break"), 1) << "the break ad counts like any interstitial";

  // The next count starts at the close, with the notice armed again.
  RunFor(54.5);
  // 54.5 s is just short of the next notice at 55, so the list still holds the one from the first
  // count. It is not cleared between cycles, hence 2 after the second attempt.
  EXPECT_EQ(notices.size(), 1u);
  ASSERT_TRUE(RunToAttempt(group));
  EXPECT_EQ(notices.size(), 2u);
  EXPECT_GE(elapsedAtAttempt, 60.f - kSlack);
}

// One notice lead and when its notice must come.
struct LeadRow {
  const char* name;
  int lead;
  // When false, the two fields below are not compared.
  bool notice;
  // The number handed to the handler: the lead, but no more than the target.
  int secondsLeft;
  float elapsedAtNotice;
};
// A failing row shows as its name.
void PrintTo(const LeadRow& row, std::ostream* os) { *os << row.name; }

// The lead table.
class BreakAdLeadTest : public BreakAdTest, public ::testing::WithParamInterface<LeadRow> {};

// Runs a row up to the first attempt. The attempt must fall at 60 s for every lead, so the lead
// can move or suppress the notice but not delay the ad.
TEST_P(BreakAdLeadTest, TheNoticeLeadDecidesWhenTheNoticeComesButNotTheAttempt) {
  const LeadRow& row = GetParam();
  FakeFSGroup& group = Start(BreakDoc({{"notificationLeadTimeSeconds", row.lead}}));
  ASSERT_TRUE(RunToAttempt(group));
  EXPECT_GE(elapsedAtAttempt, 60.f - kSlack);
  EXPECT_LT(elapsedAtAttempt, 60.f + kFrame + kSlack);
  if (!row.notice) {
    EXPECT_TRUE(notices.empty());
    return;
  }
  ASSERT_THAT(notices, ElementsAre(Pair("fa_break", row.secondsLeft)));
  EXPECT_GE(elapsedAtNotice, row.elapsedAtNotice - kSlack);
  EXPECT_LT(elapsedAtNotice, row.elapsedAtNotice + kFrame + kSlack);
}

// The target is 60 in each row. A lead of 1 gives 60 - 1 = 59; leads of 60 and 90 both make the
// notice due at once, so it comes on the first frame with 60 seconds left; 0 and below give no
// notice. The names become test name suffixes and so must be unique and alphanumeric.
INSTANTIATE_TEST_SUITE_P(Leads, BreakAdLeadTest,
                         ::testing::Values(LeadRow{"Zero", 0, false, 0, 0}, LeadRow{"Negative", -3, false, 0, 0},
                                           LeadRow{"One", 1, true, 1, 59}, LeadRow{"LongerThanTheTarget", 90, true, 60, kFrame},
                                           LeadRow{"AsLongAsTheTarget", 60, true, 60, kFrame}),
                         [](const ::testing::TestParamInfo<LeadRow>& info) { return std::string(info.param.name); });

// The count follows game time, unlike the capping clock in ForceAdSystem::IsWaitEnoughTime, which
// uses real time. After 20 s counted and 120 s paused, another 39.5 s makes 59.5, still short of
// the target; an attempt must then come within a second.
TEST_F(BreakAdTest, TheCountStandsStillWhileTheTimeScaleIsZero) {
  FakeFSGroup& group = Start(BreakDoc());
  RunFor(20);
  engine::Time::set_timeScale(0);
  RunFor(120);
  EXPECT_NEAR(fa->break_elapsed(), 20.f, 0.05f);
  EXPECT_TRUE(notices.empty());
  EXPECT_EQ(group.showCalls, 0);
  engine::Time::set_timeScale(1);
  RunFor(39.5);
  EXPECT_EQ(group.showCalls, 0);
  ASSERT_TRUE(RunToAttempt(group, 1));
}

// The old count would have given its notice 5 s after the open and its attempt 10 s after it.
// Seeing no show after 59.5 s, and a single notice, proves that the count began again at the open.
TEST_F(BreakAdTest, AnyFullScreenOpenRestartsTheCount) {
  FakeFSGroup& group = Start(BreakDoc());
  RunFor(50);
  AdInfo rewarded;
  rewarded.adtype = "Rewarded";
  rewarded.pos = "rw_bonus";
  NetEventSystem::OnFsBeforeOpen().Invoke(rewarded);
  EXPECT_FLOAT_EQ(fa->break_elapsed(), 0.f);
  NetEventSystem::OnFsClosed().Invoke(rewarded);  // no break ad while the rewarded one is on screen
  RunFor(59.5);
  EXPECT_EQ(group.showCalls, 0);
  EXPECT_EQ(notices.size(), 1u) << "the notice of the new count";
  ASSERT_TRUE(RunToAttempt(group, 1));
}

TEST_F(BreakAdTest, AnOpenInTheFrameOfAForcedResetIsTheSameRestart) {
  Start(BreakDoc());
  RunFor(10);
  // Drops the lines of the first start, so the counts below cover just the forced reset and the
  // opens.
  log.Clear();
  NetCallerAPI::FA_StartBreakAd();  // a forced reset ...
  AdInfo info;
  info.adtype = "Interstitial";
  info.pos = "fa0_ms";
  NetEventSystem::OnFsBeforeOpen().Invoke(info);  // ... and an open in the same frame
  // The open is logged but does not reset a second time. The text of the next check has
  // "Break_ResetCycle" with an underscore, so it does not add to this count.
  EXPECT_EQ(CountLines("Break ResetCycle"), 1);
  EXPECT_EQ(CountLines("Break Reset OnFsBeforeOpen => Break_ResetCycle"), 1);
  // A new frame ends the merging, and the same open now resets under its own reason.
  Step();
  NetEventSystem::OnFsBeforeOpen().Invoke(info);
  EXPECT_EQ(CountLines("Break ResetCycle reason=OnFsBeforeOpen"), 1);
}

TEST_F(BreakAdTest, ImpressionsAtTheBreakPlacementAndTheLaunchCappingSetTheTarget) {
  FakeFSGroup& group = Start(BreakDoc({}, {{"cappingDecreasePerImpression", 5}}, {{"launchCappingTime", 90}}));
  // Three stored impressions give 60 - 5 * 3 = 45, which the launch capping raises to 90.
  // Displaying the first ad makes the count 4 and ends the launch capping, so the next target is
  // 60 - 5 * 4 = 40.
  engine::PlayerPrefs::SetInt("fa_count_fa_break", 3);
  ASSERT_TRUE(RunToAttempt(group));
  EXPECT_GE(elapsedAtAttempt, 90.f - kSlack) << "raised to the launch capping until the first interstitial";
  EXPECT_LT(elapsedAtAttempt, 90.f + kFrame + kSlack);
  group.DisplayAndClose();
  ASSERT_TRUE(RunToAttempt(group));
  EXPECT_GE(elapsedAtAttempt, 40.f - kSlack) << "60 less 5 for each of 4 impressions";
  EXPECT_LT(elapsedAtAttempt, 40.f + kFrame + kSlack);
}

// ---- Failed attempts ----

TEST_F(BreakAdTest, AGroupNotReadyAtTheTargetFailsTheAttemptAndRestartsTheCount) {
  FakeFSGroup& group = Start(BreakDoc());
  group.ready = false;
  // Runs just past one target, so that exactly one attempt has happened and about 0.1 s of the new
  // count has passed. The later 59.5 s brings it to about 59.6, without a second attempt, and 0.6
  // s more crosses 60.
  RunFor(60.1);
  EXPECT_THAT(events, ElementsAre("fail:fa_break:Core not ready"));
  EXPECT_TRUE(Tracked("ad_atsy_fa_sh_faBreak_n_nready"));
  EXPECT_TRUE(log.Contains("[sys][format_fa] Break Attempt Fail group=fa_main Core not ready"));
  EXPECT_TRUE(log.Contains("[sys][format_fa] Break ResetCycle reason=NotReady"));
  EXPECT_EQ(group.showCalls, 0);
  EXPECT_LT(fa->break_elapsed(), 0.2f);
  RunFor(59.5);
  EXPECT_EQ(events.size(), 1u);
  RunFor(0.6);
  EXPECT_EQ(events.size(), 2u);
}

// The cycle does its own timing and skips the capping gate, so the developer switch is the gate
// that refuses here. The refusal raises the fail event and restarts the count instead of stopping
// the cycle.
TEST_F(BreakAdTest, TheDeveloperSwitchFailsEachAttempt) {
  FakeFSGroup& group = Start(BreakDoc());
  fa->IgnoreAd = true;
  RunFor(60.1);
  EXPECT_THAT(events, ElementsAre("fail:fa_break:Ignore FA by Developer"));
  EXPECT_TRUE(Tracked("ad_atsy_fa_sh_faBreak_n_ign"));
  EXPECT_TRUE(log.Contains("Break Attempt Fail SystemCheckFail (time gate bypassed) reason=Ignore FA by Developer"));
  EXPECT_TRUE(log.Contains("[sys][format_fa] Break ResetCycle reason=SystemCheckFail"));
  EXPECT_EQ(group.showCalls, 0);
}

TEST_F(BreakAdTest, APlacementNoGroupServesFailsWithNullData) {
  FakeFSGroup& group = Start(BreakDoc());
  // Removed after the start, so the cycle is running normally when the lookup at the target finds
  // no group. This has its own tracking suffix and reset reason, apart from those of a group that
  // is not ready.
  core->faGroupByPos.erase("fa_break");
  RunFor(60.1);
  EXPECT_THAT(events, ElementsAre("fail:fa_break:GroupByPos returned null/empty"));
  EXPECT_TRUE(Tracked("ad_atsy_fa_sh_faBreak_n_null"));
  EXPECT_TRUE(log.Contains("[sys][format_fa] Break ResetCycle reason=GroupNull"));
  EXPECT_EQ(group.showCalls, 0);
}

// canShow does not belong to the enable gate, so the start succeeds. The count is held at 0
// instead: 200 s, more than three targets, bring no notice, event or show.
TEST_F(BreakAdTest, ABreakPlacementThatMayNotShowHoldsTheCountWithoutAttempts) {
  FakeFSGroup& group = Start(BreakDoc({}, {{"canShow", false}}));
  EXPECT_TRUE(fa->BreakAd_IsRunning());
  EXPECT_TRUE(log.Contains("[sys][format_fa] Break Start OK pos=fa_break"));
  RunFor(200);
  EXPECT_FLOAT_EQ(fa->break_elapsed(), 0.f);
  EXPECT_TRUE(notices.empty());
  EXPECT_TRUE(events.empty());
  EXPECT_EQ(group.showCalls, 0);
}

// A group that answers a ready show with false without raising anything.
class RefusingGroup : public FakeFSGroup {
 public:
  using FakeFSGroup::FakeFSGroup;
  // Neither callback is run, so the channel learns of the refusal from the return value alone.
  bool Show(std::string_view pos, AdAction, AdAction) override {
    ++showCalls;
    shownPositions.emplace_back(pos);
    return false;
  }
};

TEST_F(BreakAdTest, ACoreThatRefusesTheShowFailsTheAttemptWithoutATrackingFailure) {
  RefusingGroup refusing(FakeGroupIdentity{"fa_main", "u1", "Interstitial", "admob_sdk", "net", GroupAdType::ForceAd, ""});
  // The group is registered by hand, as Start() would supply the ordinary fake. This comes before
  // CreateRoot() and StartMediation(), so the channel finds it from the beginning.
  core->faGroups["fa_main"] = &refusing;
  core->faGroupByPos["fa_break"] = "fa_main";
  CreateRoot();
  StartMediation(BreakDoc());
  fa->BreakAd_OnShowFail.Add(engine::HandlerKey::Unique(),
                             [this](std::string pos, std::string reason) { events.push_back(pos + ":" + reason); });
  NetCallerAPI::FA_StartBreakAd();
  // Leaves just the names tracked by the attempt, so that ElementsAre can prove there is no
  // failure entry beside the show entry.
  tracked.clear();
  RunFor(60.1);
  EXPECT_EQ(refusing.showCalls, 1);
  EXPECT_THAT(events, ElementsAre("fa_break:FA_ShowAd returned false"));
  EXPECT_THAT(tracked, ElementsAre("ad_atsy_fa_sh_faBreak")) << "no refusal of its own";
  EXPECT_TRUE(log.Contains("[sys][format_fa] Break ResetCycle reason=ShowReturnFalse"));
  EXPECT_FALSE(fa->break_isAttemptingShow());
}

TEST_F(BreakAdTest, AShowFailureOfTheBreakAdRestartsTheCount) {
  FakeFSGroup& group = Start(BreakDoc());
  ASSERT_TRUE(RunToAttempt(group));
  // The failure arrives 5 s after the attempt, as a separate event and not as the result of the
  // show call. The next attempt must come a full 60 s after that failure, within the 61 s allowed.
  RunFor(5);
  group.FailShow();
  EXPECT_THAT(events, ElementsAre("shown:fa_break", "fail:fa_break:OnFsShowFailed"));
  EXPECT_TRUE(log.Contains("[sys][format_fa] Break ShowFail Event pos=fa_break"));
  EXPECT_TRUE(log.Contains("[sys][format_fa] Break ResetCycle reason=ShowFailEvent"));
  EXPECT_FALSE(fa->break_isAttemptingShow());
  ASSERT_TRUE(RunToAttempt(group, 61));
  EXPECT_GE(elapsedAtAttempt, 60.f - kSlack);
}

// The exception must stay inside the cycle: it is logged once, the attempt ends as a failure and
// the count restarts. Once the group stops throwing, the next attempt succeeds without a new
// start.
TEST_F(BreakAdTest, AGroupThatThrowsIsReportedAndTheCycleGoesOn) {
  FakeFSGroup& group = Start(BreakDoc());
  group.throwOnShow = true;
  RunFor(60.1);  // the frame loop goes on
  EXPECT_EQ(group.showCalls, 1);
  EXPECT_THAT(events, ElementsAre("fail:fa_break:FA_ShowAd threw"));
  EXPECT_TRUE(log.Contains("[sys][format_fa] Break ResetCycle reason=ShowFailException"));
  EXPECT_THAT(log.Messages(engine::LogType::Exception), ElementsAre(HasSubstr("FakeFSGroup.Show failed")));
  EXPECT_FALSE(fa->break_isAttemptingShow());
  group.throwOnShow = false;
  ASSERT_TRUE(RunToAttempt(group, 61));
  EXPECT_GE(elapsedAtAttempt, 60.f - kSlack);
  EXPECT_EQ(group.lastShowPos(), "fa_break");
}

TEST_F(BreakAdTest, AThrowingSubscriberDoesNotStallTheCycle) {
  FakeFSGroup& group = Start(BreakDoc());
  // Added beside the handler from Start(). An exception from one handler must neither keep the
  // others from being called nor prevent the attempt 5 s later.
  fa->BreakAd_OnNotifyBeforeShow.Add(engine::HandlerKey::Unique(), [](std::string, int) { throw std::runtime_error("ui"); });
  ASSERT_TRUE(RunToAttempt(group, 61));
  EXPECT_EQ(notices.size(), 1u) << "the other subscriber still heard it";
  EXPECT_EQ(log.Messages(engine::LogType::Exception).size(), 1u);
}

// ---- Start, stop, reset ----

TEST_F(BreakAdTest, StoppingWhileTheBreakAdIsOnScreenLeavesItsCloseToItself) {
  FakeFSGroup& group = Start(BreakDoc());
  ASSERT_TRUE(RunToAttempt(group));
  NetCallerAPI::FA_StopBreakAd();
  EXPECT_FALSE(fa->BreakAd_IsRunning());
  EXPECT_FALSE(fa->break_isAttemptingShow());
  EXPECT_TRUE(log.Contains("[sys][format_fa] Break ResetCycle reason=StopBreakAd"));
  EXPECT_TRUE(group.showing()) << "the ad stays on screen";
  group.DisplayAndClose();
  // The stop has already ended the attempt, so the close of the ad raises no "closed" event, and
  // the following 120 s bring no new attempt.
  EXPECT_THAT(events, ElementsAre("shown:fa_break"));
  RunFor(120);
  EXPECT_EQ(group.showCalls, 1);
}

TEST_F(BreakAdTest, ResetNowRestartsARunningCountAndSkipsAStoppedOne) {
  FakeFSGroup& group = Start(BreakDoc());
  RunFor(40);
  fa->BreakAd_ResetNow("screen change");
  EXPECT_TRUE(log.Contains("[sys][format_fa] Break ResetCycle reason=screen change"));
  // Without the reset the total would be 40 + 59.5 = 99.5 s, well past the target, so the absence
  // of a show proves the restart.
  RunFor(59.5);
  EXPECT_EQ(group.showCalls, 0);
  NetCallerAPI::FA_StopBreakAd();
  fa->BreakAd_ResetNow("again");
  EXPECT_TRUE(log.Contains("[sys][format_fa] Break ResetNow Skip not running"));
}

// A reason a caller gives ResetNow, spelled like one of the cycle's own.
struct CallerReasonRow {
  const char* name;
  const char* reason;
};
void PrintTo(const CallerReasonRow& row, std::ostream* os) { *os << row.name; }

// The caller-reason table.
class BreakAdCallerReasonTest : public BreakAdTest, public ::testing::WithParamInterface<CallerReasonRow> {};

// The reason is free text from the caller. Whether a reset ends the attempt must not be decided
// from that text, or a caller's "StopBreakAd" would drop an ad on screen and its close would go
// unreported.
TEST_P(BreakAdCallerReasonTest, AResetNowDuringTheAttemptKeepsItWhateverItsReasonSays) {
  FakeFSGroup& group = Start(BreakDoc());
  ASSERT_TRUE(RunToAttempt(group));
  fa->BreakAd_ResetNow(GetParam().reason);
  EXPECT_TRUE(log.Contains(std::string("[sys][format_fa] Break ResetCycle reason=") + GetParam().reason));
  EXPECT_TRUE(fa->break_isAttemptingShow());
  EXPECT_EQ(fa->break_activePos(), "fa_break");
  group.DisplayAndClose();
  EXPECT_THAT(events, ElementsAre("shown:fa_break", "closed:fa_break")) << "the close still ends the attempt";
}

// Rows match a reset reason of the cycle either in full or by its beginning, so both whole-string
// and prefix comparisons would be caught.
INSTANTIATE_TEST_SUITE_P(Reasons, BreakAdCallerReasonTest,
                         ::testing::Values(CallerReasonRow{"Stop", "StopBreakAd"},
                                           CallerReasonRow{"ShowFailPrefix", "ShowFail by the caller"},
                                           CallerReasonRow{"EnableGatePrefix", "EnableGateFail: caller"},
                                           CallerReasonRow{"NotReady", "NotReady"}),
                         [](const ::testing::TestParamInfo<CallerReasonRow>& info) {
                           return std::string(info.param.name);
                         });

TEST_F(BreakAdTest, ARecordSwitchedOffWhileRunningFailsTheAttemptAtTheEnableGate) {
  FakeFSGroup& group = Start(BreakDoc());
  const AdSystemConfigs off = AdSystemConfigs::Parse(BreakDoc({}, {}, {{"isEnabled", false}}));
  // Swaps the config under a running cycle. The count goes on to its target, and the enable gate
  // is what then stops the attempt.
  fa->Setup(core.get(), std::make_shared<const ForceAdChannelConfig>(off.forceAdChannel));
  tracked.clear();
  RunFor(60.1);
  EXPECT_TRUE(log.Contains("[sys][format_fa] Break Attempt Blocked EnableGateFail: ForceAd configs disabled"));
  EXPECT_TRUE(log.Contains("[sys][format_fa] Break ResetCycle reason=EnableGateFail: ForceAd configs disabled"));
  EXPECT_TRUE(events.empty()) << "no show-fail event at the enable gate";
  EXPECT_FALSE(fa->break_isAttemptingShow());
  EXPECT_EQ(group.showCalls, 0);
  EXPECT_LT(fa->break_elapsed(), 0.2f) << "the count restarted";
}

TEST_F(BreakAdTest, TheNoticeHandlerCanBeRemovedThroughTheFacade) {
  FakeFSGroup& group = Start(BreakDoc(), false);
  int heard = 0;
  const BreakAdNotice handler(engine::HandlerKey::Unique(), [&](std::string, int) { ++heard; });
  // The same handler, with the same key, is added twice. Additions are not merged and one removal
  // takes away one of them, so a single call is left at the notice.
  NetCallerAPI::BreakAd_SubNotifyBeforeShow(handler);
  NetCallerAPI::BreakAd_SubNotifyBeforeShow(handler);
  NetCallerAPI::BreakAd_UnsubNotifyBeforeShow(handler);
  NetCallerAPI::FA_StartBreakAd();
  ASSERT_TRUE(RunToAttempt(group));
  EXPECT_EQ(heard, 1) << "added twice, removed once";
}

// One document the enable gate refuses, with its reason.
struct EnableRow {
  const char* name;
  std::string doc;  // empty: the channel is never set up
  std::string reason;
};
// A failing row shows as its name.
void PrintTo(const EnableRow& row, std::ostream* os) { *os << row.name; }

// The enable-gate table.
class BreakAdEnableTest : public BreakAdTest, public ::testing::WithParamInterface<EnableRow> {};

// The start must be refused with the row's reason in the log, and BreakAd_IsEnable() must report
// the same reason. The 100 s run, longer than a target, confirms that no count was left running.
TEST_P(BreakAdEnableTest, AStartTheEnableGateRefusesLeavesTheCycleStopped) {
  const EnableRow& row = GetParam();
  FakeFSGroup& group = core->AddFAGroup("fa_main", {"fa_break"});
  CreateRoot();
  if (!row.doc.empty()) StartMediation(row.doc);
  log.Clear();
  NetCallerAPI::FA_StartBreakAd();
  EXPECT_FALSE(fa->BreakAd_IsRunning());
  EXPECT_TRUE(log.Contains("[sys][format_fa] Break Start Blocked " + row.reason));
  std::string reason;
  EXPECT_FALSE(fa->BreakAd_IsEnable(reason));
  EXPECT_EQ(reason, row.reason);
  RunFor(100);
  EXPECT_EQ(group.showCalls, 0);
}

// Each row breaks one condition and leaves the others at the BreakDoc() defaults, so the reason
// can come from that condition alone. The last reason also carries the placement name that was
// looked up.
INSTANTIATE_TEST_SUITE_P(
    Gates, BreakAdEnableTest,
    ::testing::Values(EnableRow{"NotSetUp", "", "Configs null"},
                      EnableRow{"ChannelDisabled", BreakDoc({}, {}, {{"isEnabled", false}}), "ForceAd configs disabled"},
                      EnableRow{"BreakRecordDisabled", BreakDoc({{"isEnabled", false}}), "BreakAdConfig disabled/null"},
                      EnableRow{"NoBreakPlacement", BreakDoc({{"positionName", ""}}), "Break pos empty"},
                      EnableRow{"UnknownBreakPlacement", BreakDoc({{"positionName", "fa_x"}}),
                                "Break position not found in positionConfigs: fa_x"}),
    [](const ::testing::TestParamInfo<EnableRow>& info) { return std::string(info.param.name); });

TEST_F(BreakAdTest, TheSceneSettingStartsNothingBeforeSetup) {
  core->AddFAGroup("fa_main", {"fa_break"});
  // With the flag set, Awake() itself calls the start. No config has been handed over by then, so
  // the attempt to start is logged and refused.
  CreateRoot(/*breakAdAutoStart=*/true);
  EXPECT_TRUE(log.Contains("[sys][format_fa] Break AutoStart breakAdAutoStart=true"));
  EXPECT_TRUE(log.Contains("[sys][format_fa] Break Start Blocked Configs null"));
  EXPECT_FALSE(fa->BreakAd_IsRunning());
}

// A group that runs the before-show callback only when told, as a slow back-end might.
class DeferredGroup : public FakeFSGroup {
 public:
  using FakeFSGroup::FakeFSGroup;
  bool Show(std::string_view pos, AdAction before, AdAction) override {
    ++showCalls;
    shownPositions.emplace_back(pos);
    // Keeps the callback past the end of the show call, so a test can run it at a moment of its
    // choosing. Returning true makes the channel treat the show as accepted.
    deferredBefore = std::move(before);
    return true;
  }
  AdAction deferredBefore;
};

TEST_F(BreakAdTest, ACallbackThatComesAfterTheChannelIsGoneIsDropped) {
  DeferredGroup deferred(FakeGroupIdentity{"fa_main", "u1", "Interstitial", "admob_sdk", "net", GroupAdType::ForceAd, ""});
  core->faGroups["fa_main"] = &deferred;
  core->faGroupByPos["fa_break"] = "fa_main";
  CreateRoot();
  StartMediation(BreakDoc());
  NetCallerAPI::FA_StartBreakAd();
  RunFor(60.1);
  ASSERT_EQ(deferred.showCalls, 1);
  // Destroys the channel while the group still holds its callback. The close event raised
  // afterwards finds no handler either, because OnDestroy() drops the subscriptions.
  engine::Object::DestroyImmediate(root);
  ASSERT_TRUE(deferred.deferredBefore);
  deferred.deferredBefore();  // must not reach the destroyed channel
  AdInfo closed = deferred.MakeAdInfo("fa_break");
  NetEventSystem::OnFsClosed().Invoke(closed);
  EXPECT_FALSE(log.Contains("Break OnShown"));
}

// ---- Diagnostics ----

TEST_F(BreakAdTest, DebugInfoShowsTheCycleAndItsGates) {
  FakeFSGroup& group = Start(BreakDoc());
  RunFor(10);
  const std::string text = fa->GetDebugInfoBreakAd();
  // The literals span several lines, so these checks fix the order of the entries as well as their
  // text.
  EXPECT_THAT(text, HasSubstr("-- Configs (Break) --\nforceAd.isEnabled: True\nbreakAdConfig: OK\n"
                              "breakAdConfig.isEnabled: True\nbreakAdConfig.positionName: fa_break\n"
                              "breakAdConfig.notificationLeadTimeSeconds: 5\nbreakPositionConfig: OK\n"
                              " - isShow: True\n - capping: 60\n"));
  EXPECT_THAT(text, HasSubstr(" - targetTime(CalMinTime): 60\n - impressionCount: 0\n"));
  EXPECT_THAT(text, HasSubstr("break_isRunning: True\nbreak_isAttemptingShow: False\n"));
  EXPECT_THAT(text, HasSubstr("break_activePos: (null)\nbreak_activeGroup: (null)\n"));
  // After 10 s of a 60 s target, 50 s remain.
  EXPECT_THAT(text, HasSubstr("BreakPos: fa_break\nbreak_targetTime: 60\nbreak_remaining: 50\n"));
  EXPECT_THAT(text, HasSubstr("CoreNull: False\nBreakAd_IsEnable: TRUE\n"));
  EXPECT_THAT(text, HasSubstr("GroupByPos: fa_main\nFA_GetReady: True\n"));
  // Readiness is asked for on each call, so the second text changes without a step of the loop.
  group.ready = false;
  EXPECT_THAT(fa->GetDebugInfoBreakAd(), HasSubstr("FA_GetReady: False\n"));
}

// ---- Handlers from other threads ----

TEST(BreakAdEventThreadedTest, HandlersAddedAndRemovedOnOtherThreadsWhileTheMainThreadRaises) {
  ChannelEvent<std::string, int> event;
  std::atomic<int> calls{0};
  event.Add(engine::HandlerKey::Unique(), [&](std::string, int) { calls.fetch_add(1); });
  std::atomic<bool> stop{false};
  std::vector<std::thread> threads;
  for (int t = 0; t < 4; ++t) {
    threads.emplace_back([&] {
      // The flag is read only between rounds, so a thread that has added its handler also removes
      // it before leaving. That is what makes the final Count() of 1 exact.
      while (!stop.load()) {
        const engine::HandlerKey key = engine::HandlerKey::Unique();
        event.Add(key, [](std::string, int) {});
        event.Remove(key);
      }
    });
  }
  for (int i = 0; i < 2000; ++i) event.Invoke("fa_break", i);
  stop = true;
  // Joined before the checks, so no handler is being added or removed while Count() is read. The
  // permanent handler must have been called once for each of the 2000 raises, with none lost to
  // the concurrent changes.
  for (auto& th : threads) th.join();
  EXPECT_EQ(calls.load(), 2000);
  EXPECT_EQ(event.Count(), 1u);
}

}  // namespace
}  // namespace tarn::testing
