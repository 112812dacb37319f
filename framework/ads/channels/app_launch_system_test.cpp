/*
 * Runs the launch channel over the scripted core in simulated time and checks when its two events
 * are raised, how often, and with which logged reason. Start wires the recorders and boots the
 * hub; a test then moves time with RunFor and reads events, the log, the tracked names and the
 * counters of alGroup. RunFor counts real seconds, while the launch clock counts game seconds, so
 * the two differ as soon as a test changes the time scale. Times sit just beside a bound, such as
 * 4.9 and 5.1 around a minimum of 5.
 */
#include "framework/ads/channels/app_launch_system.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/delegate.h"
#include "engine/core/engine.h"
#include "engine/core/object.h"
#include "engine/core/statics.h"
#include "engine/core/time.h"
#include "engine/text/numbers.h"
#include "framework/ads/channels/app_open_banner_test_fixture.h"

namespace tarn::testing {
namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::IsEmpty;

// Values go into the text unchecked, so zero and negative seconds reach the channel as written.
// LaunchDoc(5, 0) gives isEnabled true, autoInit true, minWaitSeconds 5 and timeoutSeconds 0.
std::string LaunchDoc(int minWait, int timeout, bool autoInit = true, bool enabled = true) {
  return R"({"appLaunchChannel":{"isEnabled":)" + std::string(enabled ? "true" : "false") + R"(,"autoInit":)" +
         (autoInit ? "true" : "false") + R"(,"minWaitSeconds":)" + std::to_string(minWait) + R"(,"timeoutSeconds":)" +
         std::to_string(timeout) + "}}";
}

// The launch channel over the scripted core, with its two events recorded as "before@<elapsed>" and
// "complete@<elapsed>" (launch-clock seconds, one decimal) and the frame each fired in.
class AppLaunchTest : public AppOpenBannerTest {
 protected:
  // Handlers are added before the hub starts, so an event raised during start-up would be recorded
  // too. The document has to come before InitMediation: the core's readiness is what reads
  // autoInit, and without a document it reads false.
  void Start(const std::string& doc, bool ignoreAd = false) {
    CreateAppOpenRoot(ignoreAd);
    AppLaunchChannelBase& channel = *al;  // subscribed the way the facade's binding does
    channel.AddOnAdLaunchBeforeShow(AppLaunchChannelBase::LaunchHandler(engine::HandlerKey::Unique(), [this] {
      events.push_back("before@" + Elapsed());
      frames.push_back(engine::Time::frameCount());
    }));
    channel.AddOnAdLaunchComplete(AppLaunchChannelBase::LaunchHandler(engine::HandlerKey::Unique(), [this] {
      events.push_back("complete@" + Elapsed());
      frames.push_back(engine::Time::frameCount());
    }));
    hub->InitAdsConfig(doc);
    hub->InitMediation("");
    // Start-up tracks events of its own; dropping them lets a test count only what follows.
    tracked.clear();
  }

  std::string Elapsed() const { return engine::text::ToString(al->GetLaunchElapsed(), "0.0"); }
  bool Completed(std::string_view reason) const {
    return log.Contains("[sys][format_al] OnAdLaunchComplete invoke once, reason=" + std::string(reason));
  }

  // The two lists grow together, so frames[i] belongs to events[i]. Tests that subscribe by
  // themselves fill only events.
  std::vector<std::string> events;
  std::vector<int> frames;
};

TEST_F(AppLaunchTest, TheWindowBoundsFollowTheRecord) {
  struct Row {
    int minWait, timeout;
    float min, window;
  };
  // Columns are minWait, timeout, expected minimum, expected window end. A minimum of zero or less
  // becomes 5. A time-out that is unset or below the minimum becomes the minimum plus 5, so 8/6
  // ends at 13 and 3/0 at 8; one at or above the minimum stays, as in 4/20 and 8/8.
  const Row rows[] = {{0, 0, 5, 10}, {8, 6, 8, 13}, {4, 20, 4, 20}, {8, 8, 8, 8}, {-3, -1, 5, 10}, {3, 0, 3, 8}};
  CreateAppOpenRoot();
  for (const Row& row : rows) {
    auto cfg = std::make_shared<AppLaunchChannelConfig>();
    cfg->minWaitSeconds = row.minWait;
    cfg->timeoutSeconds = row.timeout;
    // The same channel is set up again for each row, so the bounds must follow the latest record
    // and keep nothing of the one before.
    al->Setup(core.get(), cfg);
    EXPECT_EQ(al->GetTimeMinSeconds(), row.min) << row.minWait << "/" << row.timeout;
    EXPECT_EQ(al->GetEffectiveTimeoutSeconds(), row.window) << row.minWait << "/" << row.timeout;
  }
  // A null record gives the same bounds as the 0/0 row.
  al->Setup(core.get(), nullptr);
  EXPECT_EQ(al->GetTimeMinSeconds(), 5.f);
  EXPECT_EQ(al->GetEffectiveTimeoutSeconds(), 10.f);
}

TEST_F(AppLaunchTest, AGroupReadyBeforeTheMinimumIsRequestedAtTheMinimumAndCompletesOnClose) {
  alGroup.ready = false;
  Start(LaunchDoc(5, 0));
  EXPECT_TRUE(log.Contains("[sys][format_al] ALClock Start reason=adcore_init_completed"));
  EXPECT_TRUE(log.Contains("[sys][format_al] Init Auto Done AL_Initialize"));
  EXPECT_EQ(alGroup.initializeCalls, 1);
  RunFor(3);
  alGroup.ready = true;
  // 3 + 1.9 = 4.9 seconds: the group has been ready for a while, yet the minimum of 5 is not
  // reached.
  RunFor(1.9);
  EXPECT_EQ(alGroup.showCalls, 0) << "the minimum wait holds the ready group back";
  EXPECT_FALSE(al->AbleToShow());
  RunFor(0.2);
  ASSERT_EQ(alGroup.showCalls, 1);
  EXPECT_THAT(alGroup.shownPositions, ElementsAre("app_launch"));
  ASSERT_THAT(events, ElementsAre(::testing::StartsWith("before@5.0")));
  EXPECT_TRUE(log.Contains("[sys][format_al] OnAdLaunchBeforeShow invoke once, reason=before_show_core"));
  EXPECT_TRUE(log.Contains("[sys][format_al] AutoShow Return result=True"));
  // The routine is over once the show has started; the wait for the close is a separate state that
  // outlives it.
  EXPECT_TRUE(al->waitingAdCloseCallback());
  EXPECT_TRUE(al->routineEnded());

  // The clock passes 7 seconds before the close, hence the "complete@7." prefix below.
  RunFor(2);
  alGroup.DisplayAndClose();
  EXPECT_EQ(events.size(), 2u);
  EXPECT_THAT(events[1], ::testing::StartsWith("complete@7."));
  EXPECT_TRUE(Completed("ad_closed_callback"));
  EXPECT_FALSE(al->waitingAdCloseCallback());
  // Longer than the 15 second close fallback, so a fallback left armed after the close would show
  // up as a third event.
  RunFor(20);
  EXPECT_EQ(events.size(), 2u) << "no fallback after the close";
  EXPECT_FALSE(log.Contains("Close Callback Timeout"));
}

TEST_F(AppLaunchTest, ATimeOutEqualToTheMinimumLetsNoAdThrough) {
  // Both bounds are 8, so minimum and time-out are reached together, and the time-out wins
  // although the group is ready.
  Start(LaunchDoc(8, 8));
  RunFor(7.9);
  EXPECT_THAT(events, IsEmpty());
  RunFor(0.2);
  EXPECT_EQ(alGroup.showCalls, 0);
  EXPECT_THAT(events, ElementsAre(::testing::StartsWith("before@8.0"), ::testing::StartsWith("complete@8.0")));
  EXPECT_TRUE(log.Contains("[sys][format_al] ALClock Timeout elapsed=8"));
  // Completion raises the missing before event first, so listeners get the pair in order even when
  // no ad was requested. The prefix complete_guard marks that path, and the rest is the completion
  // reason.
  EXPECT_TRUE(
      log.Contains("[sys][format_al] OnAdLaunchBeforeShow invoke once, reason=complete_guard:timeout_fallback"));
  EXPECT_TRUE(Completed("timeout_fallback"));
  EXPECT_TRUE(Tracked("ad_atsy_al_sh_apLaunc_n_tmo")) << ::testing::PrintToString(tracked);
}

TEST_F(AppLaunchTest, AGroupReadyOnlyAfterTheTimeOutIsNeverRequested) {
  alGroup.ready = false;
  // 0/0 resolves to a minimum of 5 and a window end of 10, so the group stays unready through the
  // whole window.
  Start(LaunchDoc(0, 0));
  RunFor(9.9);
  EXPECT_THAT(events, IsEmpty());
  RunFor(0.2);
  EXPECT_THAT(events, ElementsAre(::testing::StartsWith("before@10.0"), ::testing::StartsWith("complete@10.0")));
  // Readiness after completion must not reopen the phase: no request, and no third event.
  alGroup.ready = true;
  RunFor(5);
  EXPECT_EQ(alGroup.showCalls, 0);
  EXPECT_FALSE(al->AbleToShow());
  EXPECT_EQ(events.size(), 2u);
}

TEST_F(AppLaunchTest, ACloseThatNeverComesEndsThePhaseAfter15UnscaledSecondsEvenAtTimeScaleZero) {
  Start(LaunchDoc(5, 0));
  RunFor(5.1);
  ASSERT_EQ(alGroup.showCalls, 1);
  // Freezes the launch clock at about 5.1 seconds; only a timer on unscaled time can still run
  // out.
  engine::Time::set_timeScale(0);
  // The show started at about 5.0, so 5.1 + 14.8 = 19.9 is roughly 14.9 seconds into the wait. The
  // next 0.3 carries it past 15.
  RunFor(14.8);
  EXPECT_EQ(events.size(), 1u);
  RunFor(0.3);
  ASSERT_EQ(events.size(), 2u);
  EXPECT_TRUE(log.Contains("[sys][format_al] Close Callback Timeout fallback after 15s"));
  EXPECT_TRUE(Completed("ad_close_callback_timeout_fallback"));
  alGroup.Close();  // the late close is not heard twice
  EXPECT_EQ(events.size(), 2u);
}

TEST_F(AppLaunchTest, ARefusedShowRaisesBothEventsInTheSameFrameInOrder) {
  // This direct call already counts as one show, which is why the channel's refused attempt brings
  // showCalls to 2.
  alGroup.Show("elsewhere", {}, {});  // the group is busy: ready, but it starts no second show
  Start(LaunchDoc(5, 0));
  RunFor(5.1);
  ASSERT_EQ(alGroup.showCalls, 2);
  ASSERT_THAT(events, ElementsAre(::testing::StartsWith("before@"), ::testing::StartsWith("complete@")));
  // A refused show has no close to wait for, so completion follows at once instead of after the 15
  // second fallback.
  EXPECT_EQ(frames[0], frames[1]);
  EXPECT_TRUE(log.Contains("[sys][format_al] AutoShow ReturnFalse AL_ShowAd returned false"));
  EXPECT_TRUE(Completed("al_showad_return_false"));
  EXPECT_FALSE(al->waitingAdCloseCallback());
}

TEST_F(AppLaunchTest, WithoutADocumentAManualInitCompletesAsDisabledAfterFiveSecondsOfGameTime) {
  CreateAppOpenRoot();
  // Only the complete event is recorded here, so the single entry expected below says nothing
  // about the before event.
  al->AddOnAdLaunchComplete(AppLaunchChannelBase::LaunchHandler(engine::HandlerKey::Unique(),
                                                                [this] { events.push_back("complete@" + Elapsed()); }));
  hub->InitMediation("");
  EXPECT_TRUE(log.Contains("[sys][format_al] Init Auto Skip AutoInit=false"));
  tracked.clear();
  // A manual call starts the clock even though the channel is disabled, and that is what lets the
  // phase complete later.
  al->InitManually();
  EXPECT_TRUE(log.Contains("[sys][format_al] ALClock Start reason=manual_init"));
  EXPECT_TRUE(log.Contains("[sys][format_al] Init Auto Blocked IsDisable=True"));
  EXPECT_EQ(tracked.size(), 2u) << "request entry and its failure";
  engine::Time::set_timeScale(0.5f);
  // At half speed 9.9 real seconds are 4.95 game seconds, and the next 0.2 brings them to 5.05. A
  // disabled channel completes at the minimum of 5 and does not wait for the time-out at 10.
  RunFor(9.9);
  EXPECT_THAT(events, IsEmpty()) << "five seconds of game time take ten real ones";
  RunFor(0.2);
  EXPECT_THAT(events, ElementsAre(::testing::StartsWith("complete@5.0")));
  EXPECT_TRUE(log.Contains("[sys][format_al] AutoShow Blocked IsDisable=True IgnoreAd=False"));
  EXPECT_TRUE(Completed("deterministic_no_show_disable_or_ignore"));
  EXPECT_TRUE(Tracked("ad_atsy_al_sh_apLaunc_n_cfg")) << ::testing::PrintToString(tracked);
  EXPECT_EQ(alGroup.initializeCalls, 0);
}

TEST_F(AppLaunchTest, AutoInitOnADisabledChannelNeverStartsTheClock) {
  // Disabled with autoInit on: the block comes before the clock start, so neither bound can ever
  // be reached and no event is raised, unlike the manual start of a disabled channel.
  Start(LaunchDoc(0, 0, true, false));
  EXPECT_TRUE(log.Contains("[sys][format_al] Init Auto Blocked IsDisable=true"));
  RunFor(30);
  EXPECT_FALSE(al->isLaunchClockStarted());
  EXPECT_FALSE(al->AbleToShow());
  EXPECT_THAT(events, IsEmpty());
  EXPECT_EQ(alGroup.initializeCalls, 0);
}

TEST_F(AppLaunchTest, ManualInitIsRejectedUnderAutoInitAndKeepsTheFirstClockStartOtherwise) {
  alGroup.ready = false;
  // The first half uses a disabled channel with autoInit on. The manual call is turned down for
  // autoInit, before any request is tracked or the clock is touched.
  Start(LaunchDoc(0, 0, true, false));
  log.Clear();
  tracked.clear();
  al->InitManually();
  EXPECT_TRUE(log.Contains("[sys][format_al] InitManually Rejected AutoInit=true"));
  EXPECT_TRUE(tracked.empty());
  EXPECT_FALSE(al->isLaunchClockStarted());

  // A second run inside one test needs the process-wide state cleared and a new core with the
  // group attached again, because SetUp did that only for the first core. alGroup itself carries
  // over with its counters; the disabled first half left initializeCalls at 0.
  engine::Statics::ResetAll();
  core = std::make_unique<FakeAdCore>();
  core->alGroup = &alGroup;
  Start(LaunchDoc(0, 0, false));
  EXPECT_FALSE(al->isLaunchClockStarted()) << "without autoInit the core's readiness starts nothing";
  RunFor(2);
  al->InitManually();
  // Two seconds later the second manual call must leave this value alone, otherwise repeated calls
  // would keep pushing the minimum wait and the time-out back.
  const float start = al->launchTime();
  EXPECT_TRUE(log.Contains("[sys][format_al] InitManually CallCore AL_Initialize"));
  RunFor(2);
  al->InitManually();
  EXPECT_EQ(al->launchTime(), start);
  EXPECT_EQ(alGroup.initializeCalls, 2) << "each manual call asks the core";
  EXPECT_TRUE(al->isInitCalled());
}

TEST_F(AppLaunchTest, TheMinimumWaitStandsStillAtTimeScaleZero) {
  Start(LaunchDoc(5, 0));
  engine::Time::set_timeScale(0);
  // Thirty real seconds exceed both the minimum of 5 and the window end of 10, so this also shows
  // that the time-out follows game time.
  RunFor(30);
  EXPECT_EQ(alGroup.showCalls, 0);
  EXPECT_EQ(al->GetLaunchElapsed(), 0.f);
  EXPECT_THAT(events, IsEmpty());
  engine::Time::set_timeScale(1);
  // The wait starts from zero once time runs again; nothing of the frozen period counts.
  RunFor(5.1);
  EXPECT_EQ(alGroup.showCalls, 1);
}

TEST_F(AppLaunchTest, TheDeveloperSwitchCompletesThePhaseWithoutAShow) {
  Start(LaunchDoc(3, 0), /*ignoreAd=*/true);
  EXPECT_FALSE(al->AbleToShow());
  // The window would last until 8, but with the switch on the outcome is settled at the minimum of
  // 3. The group is ready, so only the switch holds the ad back.
  RunFor(3.1);
  EXPECT_EQ(alGroup.showCalls, 0);
  EXPECT_THAT(events, ElementsAre(::testing::StartsWith("before@3.0"), ::testing::StartsWith("complete@3.0")));
  EXPECT_TRUE(log.Contains("[sys][format_al] AutoShow Blocked IsDisable=False IgnoreAd=True"));
  EXPECT_TRUE(Tracked("ad_atsy_al_sh_apLaunc_n_ign")) << ::testing::PrintToString(tracked);
  // Failure names carry "_n_" before their reason, as in the one expected above, while entry names
  // do not. Counting the marker catches a second failure of another kind as well.
  const auto fails = std::count_if(tracked.begin(), tracked.end(),
                                   [](const std::string& name) { return name.find("_n_") != std::string::npos; });
  EXPECT_EQ(fails, 1) << "one failure event per run";
}

TEST_F(AppLaunchTest, AbleToShowOpensOnlyInsideTheWindow) {
  Start(LaunchDoc(2, 4));
  EXPECT_FALSE(al->AbleToShow()) << "before the minimum";
  // The routine asks the core first; keep the group busy so the window stays observable.
  alGroup.ready = false;
  RunFor(2.1);
  EXPECT_FALSE(al->AbleToShow()) << "group not ready";
  alGroup.ready = true;
  // No frame runs between the two changes of ready, so the routine cannot take the group and end
  // the wait before the check.
  EXPECT_TRUE(al->AbleToShow());
  alGroup.ready = false;
  // Elapsed time is now 4.1, just past the window end of 4, so readiness no longer helps.
  RunFor(2);
  alGroup.ready = true;
  EXPECT_FALSE(al->AbleToShow()) << "after the time-out";
}

TEST_F(AppLaunchTest, ACoreGoneAfterSetupIsGuardedAndThePhaseStillTimesOut) {
  Start(LaunchDoc(0, 0));
  // The channel does not own the core. From here its core reads as null, and every use has to cope
  // with that.
  core.reset();
  EXPECT_FALSE(al->AbleToShow());
  RunFor(5.1);
  EXPECT_FALSE(al->AbleToShow());
  EXPECT_TRUE(
      log.Contains("[sys][format_al] AbleToShow Blocked core=null (channel not set up, or the ad core is gone)"));
  EXPECT_EQ(CountLines("[sys][format_al] AutoShow Skip core=null"), 1) << "written once, not every frame";
  // The total is 10.1 seconds, past the default window end of 10: the time-out needs no core to
  // complete the phase.
  RunFor(5);
  EXPECT_TRUE(Completed("timeout_fallback"));
  EXPECT_EQ(al->GetDebugGroup(), "AdCore = null (debug disabled)");
}

TEST_F(AppLaunchTest, ABeforeSetupManualInitIsGuarded) {
  CreateAppOpenRoot();
  // Neither a document nor mediation was started, so the channel has no record and no core. The
  // missing record is reported first, as IsDisable=True.
  al->InitManually();
  EXPECT_TRUE(log.Contains("[sys][format_al] Init Auto Blocked IsDisable=True"));
  EXPECT_FALSE(al->AbleToShow());
  EXPECT_EQ(al->GetDebugGroup(), "AdCore = null (debug disabled)");
}

TEST_F(AppLaunchTest, AShowThatThrowsStillEndsThePhaseOnce) {
  alGroup.throwOnShow = true;
  Start(LaunchDoc(1, 0));
  RunFor(1.1);
  EXPECT_EQ(alGroup.showCalls, 1);
  // The exception is logged and does not leave the frame, so the phase can go on to complete with
  // its own reason.
  EXPECT_THAT(log.Messages(engine::LogType::Exception), ElementsAre(HasSubstr("FakeFSGroup.Show failed")));
  EXPECT_TRUE(Completed("al_showad_exception"));
  // Further frames show that a throwing group is not asked again and that the pair of events is
  // not repeated.
  RunFor(2);
  EXPECT_EQ(alGroup.showCalls, 1);
  EXPECT_EQ(events.size(), 2u);
}

TEST_F(AppLaunchTest, ACloseAfterTheChannelIsGoneIsIgnored) {
  Start(LaunchDoc(1, 0));
  RunFor(1.1);
  ASSERT_EQ(alGroup.showCalls, 1);
  // The group still holds the close callback of the running show when the channel is destroyed.
  // The callback must then do nothing; al is not used again in this test.
  engine::Object::DestroyImmediate(al);
  alGroup.Close();
  Step();
  EXPECT_EQ(events.size(), 1u);
}

TEST_F(AppLaunchTest, DebugInfoShowsConfigsRuntimeAndGates) {
  Start(LaunchDoc(2, 7));
  RunFor(1);
  // No frame runs after this change, so it affects only the readiness line of the dump.
  alGroup.ready = false;
  const std::string info = al->GetDebugInfo();
  // The launchTime value depends on the engine clock, so the dump is matched in two pieces around
  // it.
  EXPECT_THAT(info, HasSubstr("=== AppLaunchLogic (AL) Overview ===\n\n-- Configs --\nisEnabled: True\n"
                              "timeoutSeconds: 7\nminWaitSeconds: 2\n\n-- Runtime --\nIgnoreAd: False\n"
                              "clockStarted: True\nlaunchTime: "));
  EXPECT_THAT(info, HasSubstr("\ntimeScale: 1\nisInitCalled: True\nisTimedOut: False\n\n-- Gates --\n"
                              "IsDisable: False\nIsTimeoutReached(): False\nIsTimeMinReached(): False\n"
                              "AL_GetReady(): False\nAbleToShow: False\n\n-- Notes --\n"
                              "\xE2\x80\xA2 Group debug: call GetDebugGroup()\n"));
  EXPECT_EQ(al->GetDebugGroup(), "FakeFSGroup ao_launch");
}

TEST_F(AppLaunchTest, OnTheNoOpCoreTheChannelsStartAndTheLaunchPhaseEndsByTimeOut) {
  CreateAppOpenRoot();
  hub->adsCoreDefault = engine::WeakRef<AdCoreBase>();  // the hub's own no-op core
  al->AddOnAdLaunchComplete(AppLaunchChannelBase::LaunchHandler(engine::HandlerKey::Unique(),
                                                                [this] { events.push_back("complete@" + Elapsed()); }));
  hub->InitAdsConfig(R"({"appLaunchChannel":{"isEnabled":true},"appResumeChannel":{"isEnabled":true},)"
                     R"("bannerChannel":{"isEnabled":true,"fullBottom":{"isEnabled":true,"autoInit":true}}})");
  hub->InitMediation("");
  EXPECT_TRUE(log.Contains("[sys][format_ar] Init Auto Done AR_Initialize"));
  EXPECT_TRUE(log.Contains("[sys][format_al] Init Auto Done AL_Initialize"));
  EXPECT_TRUE(log.Contains("[sys][format_bn] Init Auto CallCore BN_Initialize(FullBottom)"));
  RunFor(10.1);
  EXPECT_THAT(events, ElementsAre(::testing::StartsWith("complete@10.0")));
  EXPECT_TRUE(Completed("timeout_fallback"));
  // The fixture created the root while the app was running, which used up the resume channel's
  // first return, and it reports remote configuration as fetched. This return therefore gets as
  // far as the readiness gate, which the no-op core fails.
  engine::Engine::SetPaused(true);
  engine::Engine::SetPaused(false);
  EXPECT_TRUE(log.Contains("[sys][format_ar] Resume Blocked AR_GetReady=false"));
  EXPECT_FALSE(bn->ActivateView(BannerPlacement::FullBottom));
}

}  // namespace
}  // namespace tarn::testing
