/*
 * Drives a full-screen ad group through a scripted back-end and checks what it leaves behind:
 * journal entries for the events it raised, log lines and tracking event names. A test builds a
 * group with Make or MakeLoaded, plays the SDK's part through the On...Event handlers and Answer
 * helpers, and moves time with RunFor. Clear starts a new phase, so later journal checks see that
 * phase alone, while the back-end's call counters keep running across it. The threaded tests use a
 * back-end that answers from an SDK thread and reaches the group through the main-thread
 * dispatcher.
 */
#include "framework/ads/mediation/base/fs_group_controller_base.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "engine/core/object.h"
#include "engine/core/time.h"
#include "framework/ads/mediation/base/fs_group_test_fixture.h"
#include "framework/common/main_thread_dispatcher.h"
#include "framework/tracking/net_tracking_system.h"
#include "platform/sdk/sdk_scheduler.h"

namespace tarn {
namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::IsEmpty;
using testing::FakeFSBackend;
using testing::FakeFSOptions;
using testing::FSGroupTest;
using NTS = NetTrackingSystem;

// "_n_<reason token>", the refusal part of a request or show event name.
std::string Refused(TrackingReason reason) { return "_n_" + std::string(NTS::ReasonToken(reason)); }
// "_<context token>_", the request context part of an event name.
std::string Ctx(GroupRequestContext context, int attempt = 0) {
  // The closing underscore is the same one that opens Refused's text. To match a context directly
  // followed by a refusal, append "n_" and the reason token, as the consent test does; appending
  // Refused here would double the underscore.
  return "_" + NTS::ContextToken(context, attempt) + "_";
}

// ---- Life cycle and loading ----

class FSGroupLifecycleTest : public FSGroupTest {};

TEST_F(FSGroupLifecycleTest, InitializeLoadsOnceAndRefusesAnEmptyIdOrASecondCall) {
  FakeFSBackend& g = Make();
  g.Initialize();
  EXPECT_TRUE(g.IsInit());
  EXPECT_TRUE(g.IsLoading());
  EXPECT_EQ(g.setupCalls, 1);
  EXPECT_EQ(g.requestCalls, 1);
  // A journal entry is the event, a colon and its detail. A request has no placement yet, so
  // nothing follows the colon.
  EXPECT_THAT(journal, ElementsAre("request:"));
  EXPECT_TRUE(Tracked(Ctx(GroupRequestContext::Init))) << ::testing::PrintToString(tracked);
  EXPECT_EQ(CountLines("[group][fs_group] Init.OK fa_main adtype=Interstitial id=ca-unit-0001"), 1);

  Clear();
  g.Initialize();
  EXPECT_EQ(g.setupCalls, 1);
  EXPECT_EQ(g.requestCalls, 1);
  EXPECT_EQ(CountLines("Init.Skipped fa_main adtype=Interstitial id=ca-unit-0001 isInit=True"), 1);
  EXPECT_TRUE(Tracked(Refused(TrackingReason::AlreadyInitialized)));

  // An empty id is refused before any set-up, so IsInit stays false and the same Init.Skipped line
  // now ends in isInit=False. ForceInitialize does not get round the check: it answers false under
  // its own log line and sends no request.
  FakeFSBackend& empty = Make({.id = ""});
  Clear();
  empty.Initialize();
  EXPECT_FALSE(empty.IsInit());
  EXPECT_EQ(empty.setupCalls, 0);
  EXPECT_EQ(empty.requestCalls, 0);
  EXPECT_EQ(CountLines("Init.Skipped fa_main adtype=Interstitial id= isInit=False"), 1);
  EXPECT_TRUE(Tracked(Refused(TrackingReason::MissingAdUnitId)));
  EXPECT_FALSE(empty.ForceInitialize());
  EXPECT_EQ(CountLines("ForceInit.Skipped fa_main adtype=Interstitial id= reason=MissingAdUnitId"), 1);
  EXPECT_EQ(empty.requestCalls, 0);
}

TEST_F(FSGroupLifecycleTest, TrackingIdentityNamesTheGroupOnlyForInterstitialAndPopUpKinds) {
  struct Case {
    const char* adtype;
    GroupAdType kind;
    const char* identity;
  };
  // The kind is matched with case: "Interstitial" gives ForceAd, but "interstitial" falls through
  // to Other and loses the group from its identity. With group fa_main and id u1, the two naming
  // kinds give "fa_main|u1" and the others plain "u1".
  for (const Case& c : {Case{"Interstitial", GroupAdType::ForceAd, "fa_main|u1"},
                        Case{"PopUp", GroupAdType::Popup, "fa_main|u1"}, Case{"Rewarded", GroupAdType::Rewarded, "u1"},
                        Case{"AppOpen", GroupAdType::AppOpen, "u1"}, Case{"interstitial", GroupAdType::Other, "u1"}}) {
    SCOPED_TRACE(c.adtype);
    FakeFSBackend& g = Make({.id = "u1", .adtype = c.adtype});
    EXPECT_EQ(g.TrackingAdType(), c.kind);
    EXPECT_EQ(g.TrackingIdentitySource(), c.identity);
  }
}

TEST_F(FSGroupLifecycleTest, LoadEventsCarryTheGroupsRecordAndTheResultIsTracked) {
  FakeFSBackend& g = Make();
  std::vector<AdInfo> loaded;
  auto sub = NetEventSystem::OnFsLoaded().Subscribe([&](const AdInfo& info) { loaded.push_back(info); });
  g.Initialize();
  // The answer lands 0.25 s after the request, and loadTime is kept in milliseconds, so about 250
  // is expected.
  RunFor(0.25);
  g.AnswerLoaded("meta_bidding");
  ASSERT_EQ(loaded.size(), 1u);
  EXPECT_EQ(loaded[0].id, "ca-unit-0001");
  EXPECT_EQ(loaded[0].adtype, "Interstitial");
  EXPECT_EQ(loaded[0].mediation, "admob_sdk");
  EXPECT_EQ(loaded[0].adSource, "meta_bidding");
  EXPECT_EQ(loaded[0].group, "fa_main");
  EXPECT_EQ(loaded[0].pos, "");
  EXPECT_NEAR(loaded[0].loadTime, 250, 20);
  EXPECT_EQ(loaded[0].extra, "");
  EXPECT_FALSE(g.IsLoading());
  EXPECT_TRUE(g.GetReady());
  EXPECT_EQ(g.Metric().loadSuccessCount, 1);
  EXPECT_TRUE(Tracked("ad_evt_ls_rq_")) << ::testing::PrintToString(tracked);

  // A failure without a message is reported under a fixed text.
  FakeFSBackend& h = Make({.group = "fa_other"});
  h.Initialize();
  Clear();
  // Two conversions are checked at once: the missing message becomes the fixed text in the
  // journal, and the code loses its sign in the event name, where -7 appears as ec7.
  h.OnAdLoadFailedEvent(-7, std::nullopt);
  EXPECT_THAT(journal, ElementsAre("loadFailed:AdLoadFailed_ErrorMessageNull"));
  EXPECT_TRUE(Tracked("ad_evt_lf_rq_")) << ::testing::PrintToString(tracked);
  EXPECT_TRUE(Tracked("_ec7_net0")) << ::testing::PrintToString(tracked);
  EXPECT_EQ(h.Metric().loadFailCount, 1);
}

// The two guards cover the two states in which a request would be wasted: one already in flight,
// and an ad already held. In both, requestCalls stays at the 1 from Initialize and no request
// event is raised, but the refusal is still tracked under the caller's context.
TEST_F(FSGroupLifecycleTest, LoadGuardsRefuseWithoutCallingTheSdk) {
  FakeFSBackend& g = Make();
  g.Initialize();
  Clear();
  g.N_Load("idle");  // the init request is still in flight
  EXPECT_EQ(g.requestCalls, 1);
  EXPECT_EQ(CountLines("Load.Skipped fa_main adtype=Interstitial reason=IsLoading"), 1);
  EXPECT_TRUE(Tracked(Refused(TrackingReason::LoadingInProgress))) << ::testing::PrintToString(tracked);
  EXPECT_TRUE(Tracked(Ctx(GroupRequestContext::Idle)));

  g.AnswerLoaded();
  Clear();
  g.N_Load("hide");  // the SDK holds an ad
  EXPECT_EQ(g.requestCalls, 1);
  EXPECT_EQ(CountLines("Load.Skipped fa_main adtype=Interstitial reason=APIReady"), 1);
  EXPECT_TRUE(Tracked(Refused(TrackingReason::AlreadyLoaded)));
  EXPECT_TRUE(Tracked(Ctx(GroupRequestContext::HideReload)));
  EXPECT_THAT(journal, IsEmpty());
}

TEST_F(FSGroupLifecycleTest, WithPostInitReloadDisabledOnlyTheInitLoadReachesTheSdk) {
  FakeFSBackend& g = Make({.disablePostInitReload = true});
  g.Initialize();
  EXPECT_EQ(g.requestCalls, 1);
  // The failure would normally start a retry. Here the reload is blocked at its source, so the
  // retry logic is not even left waiting.
  g.AnswerLoadFailed();
  EXPECT_EQ(CountLines("Reload.Blocked fa_main adtype=Interstitial reason=DisablePostInitReload source=load_fail"), 1);
  EXPECT_FALSE(g.RetryLogic()->IsWaiting());
  // Five seconds is longer than the 2 s delay before a first retry, so a timer started in spite of
  // the option would have shown up as a second request.
  RunFor(5);
  EXPECT_EQ(g.requestCalls, 1);

  struct Case {
    const char* context;
    GroupRequestContext mapped;
  };
  for (const Case& c : {Case{"retry", GroupRequestContext::Retry}, Case{"idle", GroupRequestContext::Idle},
                        Case{"hide", GroupRequestContext::HideReload},
                        Case{"difa", GroupRequestContext::DisplayFailReload}}) {
    SCOPED_TRACE(c.context);
    Clear();
    g.N_Load(c.context);
    EXPECT_EQ(g.requestCalls, 1);
    EXPECT_EQ(CountLines(std::string("Load.Blocked fa_main adtype=Interstitial reason=DisablePostInitReload context=") +
                         c.context),
              1);
    EXPECT_TRUE(Tracked(Ctx(c.mapped))) << ::testing::PrintToString(tracked);
    EXPECT_TRUE(Tracked(Refused(TrackingReason::Disabled)));
  }
  // "init" in any case is the first load, and goes through.
  g.N_Load("INIT");
  // The count goes from 1 to 2. The init load failed earlier, so there is neither a request in
  // flight nor a held ad, and the ordinary load guards do not stand in the way.
  EXPECT_EQ(g.requestCalls, 2);
}

TEST_F(FSGroupLifecycleTest, ForceInitializeRestartsFromScratchUnlessAShowIsOnScreen) {
  FakeFSBackend& g = MakeLoaded({.budget = 2});
  ASSERT_TRUE(g.Show("fa0_ms", nullptr, Completion()));
  // A forced restart would drop the completion that the running show still owes its caller. It is
  // therefore refused before anything is destroyed, and the show stays in its waiting state.
  EXPECT_FALSE(g.ForceInitialize());
  EXPECT_EQ(CountLines("ForceInit.Blocked fa_main adtype=Interstitial reason=AlreadyShowing"), 1);
  EXPECT_TRUE(Tracked(Refused(TrackingReason::AlreadyShowing)));
  EXPECT_EQ(g.destroyCalls, 0);
  EXPECT_TRUE(g.IsAwaitingTerminalShowCallback());

  g.OnAdHiddenEvent("net", true);  // closes and reloads
  EXPECT_EQ(CountJournal("complete"), 1);
  g.AnswerLoadFailed();
  // The group now carries leftovers of every sort: one of two shows spent, a failed load, two
  // requests counted and a retry timer running. The restart has to wipe them all.
  ASSERT_TRUE(g.RetryLogic()->IsWaiting());
  const int requests = g.requestCalls;
  Clear();

  EXPECT_TRUE(g.ForceInitialize());
  EXPECT_EQ(g.destroyCalls, 1);
  EXPECT_EQ(g.requestCalls, requests + 1);
  EXPECT_TRUE(Tracked(Ctx(GroupRequestContext::Init)));
  EXPECT_EQ(g.RetryLogic()->Attempt(), 0);
  EXPECT_FALSE(g.RetryLogic()->IsWaiting());
  // The closed show had left 1 of 2, and the restart gives the whole budget back.
  EXPECT_EQ(g.StopLogic()->RemainingShows(), 2);
  // The metrics start over as well: this is the third request the back-end sees, but the first of
  // the new run, so requestCount is 1 and not 3.
  EXPECT_EQ(g.Metric().requestCount, 1);
  EXPECT_EQ(g.Metric().loadFailCount, 0);
  // The dropped retry timer never fires.
  RunFor(3);
  EXPECT_EQ(g.requestCalls, requests + 1);

  // A group that was never initialised starts too.
  FakeFSBackend& fresh = Make({.group = "fa_fresh"});
  EXPECT_TRUE(fresh.ForceInitialize());
  EXPECT_TRUE(fresh.IsInit());
  EXPECT_EQ(fresh.requestCalls, 1);
}

// ---- Showing and the terminal gate ----

class FSGroupShowTest : public FSGroupTest {};

TEST_F(FSGroupShowTest, EachTerminalCallbackRunsTheCompletionOnceInItsOwnOrderThenReloads) {
  struct Case {
    const char* name;
    bool close;
    std::vector<std::string> tail;
    GroupRequestContext reload;
  };
  // The order differs by ending. A close raises its event first and then runs the completion,
  // while a failure runs the completion before the event. In both, the reload comes last, after
  // the caller has been told that its show is over.
  for (const Case& c : {Case{"close", true, {"closed:fa0_ms", "complete", "request:"}, GroupRequestContext::HideReload},
                        Case{"failure", false, {"complete", "showFailed:fa0_ms", "request:"},
                             GroupRequestContext::DisplayFailReload}}) {
    SCOPED_TRACE(c.name);
    FakeFSBackend& g = MakeLoaded();
    ASSERT_TRUE(g.Show("fa0_ms", [this] { journal.push_back("before"); }, Completion()));
    EXPECT_THAT(journal, ElementsAre("before", "beforeOpen:fa0_ms"));
    EXPECT_EQ(g.showCalls, 1);
    g.OnAdDisplayedEvent("net");
    // The opening events are dropped here, so the journal can be compared with the expected tail
    // as a whole.
    journal.clear();
    if (c.close) {
      g.OnAdHiddenEvent("net", true);
    } else {
      g.OnAdDisplayFailedEvent("resp", "internal error", true, 0);
    }
    EXPECT_EQ(journal, c.tail);
    EXPECT_FALSE(g.IsAwaitingTerminalShowCallback());
    // One request from the initial load and one from the reload.
    EXPECT_EQ(g.requestCalls, 2);
    EXPECT_TRUE(Tracked(Ctx(c.reload))) << ::testing::PrintToString(tracked);
  }
}

TEST_F(FSGroupShowTest, DuplicateOrLateTerminalCallbacksOnlyWarn) {
  struct Case {
    bool firstIsClose;
    bool secondIsClose;
    const char* warning;
  };
  for (const Case& c : {Case{true, true, "Event.Closed.DuplicateIgnored fa_main adtype=Interstitial pos=fa0_ms"},
                        Case{true, false, "Event.ShowFail.DuplicateIgnored fa_main adtype=Interstitial pos=fa0_ms"},
                        Case{false, true, "Event.Closed.DuplicateIgnored fa_main"},
                        Case{false, false, "Event.ShowFail.DuplicateIgnored fa_main"}}) {
    SCOPED_TRACE(c.warning);
    // All four pairings of first and second callback are run, since the gate must close after
    // whichever ending comes first, and not just against a repeat of the same one.
    FakeFSBackend& g = MakeLoaded({.budget = 5});
    ASSERT_TRUE(g.Show("fa0_ms", nullptr, Completion()));
    const auto terminal = [&](bool close) {
      if (close) {
        g.OnAdHiddenEvent("net", true);
      } else {
        g.OnAdDisplayFailedEvent("resp", "error", true, 1);
      }
    };
    terminal(c.firstIsClose);
    g.AnswerLoaded();  // the reload lands, so a second reload would be visible as a refusal
    const int requests = g.requestCalls;
    const auto events = journal.size();
    tracked.clear();
    terminal(c.secondIsClose);
    EXPECT_EQ(CountJournal("complete"), 1);
    EXPECT_EQ(journal.size(), events);
    EXPECT_EQ(g.requestCalls, requests);
    // With an ad held again, a second reload would be stopped by the load guard and leave
    // requestCalls unchanged. It would still be tracked as a refusal, so an empty list is what
    // proves that no reload was tried.
    EXPECT_THAT(tracked, IsEmpty());
    EXPECT_EQ(CountLines(c.warning), 1);
    // A first close spends one of the five shows and leaves 4, and a first failure spends none and
    // leaves 5. The ignored callback changes neither figure, even when it is a close that follows
    // a failure.
    EXPECT_EQ(g.StopLogic()->RemainingShows(), c.firstIsClose ? 4 : 5);
  }
}

TEST_F(FSGroupShowTest, ANotReadyShowAnswersFalseAndSelfHealsOnlyOnTheNormalPathWithReloads) {
  struct Case {
    const char* name;
    FakeFSOptions options;
    bool selfHeals;
  };
  for (const Case& c : {Case{"normal", {}, true}, Case{"preload", {.preload = true}, false},
                        Case{"no post-init reload", {.disablePostInitReload = true}, false}}) {
    SCOPED_TRACE(c.name);
    FakeFSBackend& g = Make(c.options);
    g.Initialize();
    // The normal groups load an ad and then lose it, so no request is in flight and a self-heal
    // would be free to go out. The preload pool is not ready simply because preloadReady was never
    // set.
    if (!c.options.preload) {
      g.AnswerLoaded();
      g.sdkHoldsAd = false;  // the loaded ad expired in the SDK
    }
    const int requests = g.requestCalls;
    Clear();
    bool ran = false;
    EXPECT_FALSE(g.Show("fa3_mov", [&] { ran = true; }, [&] { ran = true; }));
    EXPECT_FALSE(ran);
    EXPECT_FALSE(g.IsAwaitingTerminalShowCallback());
    ASSERT_FALSE(journal.empty());
    // Only the first entry is compared, because in the self-healing case a request follows it. The
    // caller's listeners must hear of the failure before the new load starts.
    EXPECT_EQ(journal[0], "showFailed:fa3_mov");
    EXPECT_EQ(CountLines("Show.Blocked fa_main adtype=Interstitial pos=fa3_mov reason=IsReadyFail"), 1);
    EXPECT_TRUE(Tracked(Refused(TrackingReason::NotReady))) << ::testing::PrintToString(tracked);
    EXPECT_EQ(g.requestCalls, requests + (c.selfHeals ? 1 : 0));
    EXPECT_EQ(Tracked(Ctx(GroupRequestContext::Idle) + "faMain_api"), c.selfHeals) << ::testing::PrintToString(tracked);
    // A show refused as not ready still records its placement. A show refused because another is
    // on screen does not, as that would rename the running one.
    EXPECT_EQ(g.Metric().lastPos, "fa3_mov");
  }
}

TEST_F(FSGroupShowTest, ASelfHealWaitsForAPendingRetry) {
  FakeFSBackend& g = Make();
  g.Initialize();
  g.AnswerLoadFailed();
  ASSERT_TRUE(g.RetryLogic()->IsWaiting());
  Clear();
  // The self-heal is attempted as an idle load and then refused, so it is tracked with the reason
  // RetryWaiting. The count stays at 1, and the pending retry remains the one that will send the
  // next request.
  EXPECT_FALSE(g.Show("fa0_ms", nullptr, nullptr));
  EXPECT_EQ(g.requestCalls, 1);
  EXPECT_TRUE(Tracked(Ctx(GroupRequestContext::Idle)));
  EXPECT_TRUE(Tracked(Refused(TrackingReason::RetryWaiting)));
}

TEST_F(FSGroupShowTest, ASecondShowWhileOneIsOnScreenIsRefusedAndTheFirstCompletionSurvives) {
  FakeFSBackend& g = MakeLoaded();
  ASSERT_TRUE(g.Show("fa0_ms", nullptr, Completion("first")));
  // With the SDK claiming readiness, the not-ready check cannot be what refuses the second show.
  // The refusal has to come from the group's own record that a show is still open.
  g.sdkHoldsAd = true;  // an SDK that still reports the shown ad as ready
  journal.clear();
  bool secondRan = false;
  EXPECT_FALSE(g.Show("fa8_gs", [&] { secondRan = true; }, [&] { secondRan = true; }));
  EXPECT_FALSE(secondRan);
  EXPECT_EQ(g.showCalls, 1);
  EXPECT_THAT(journal, IsEmpty()) << "no show-failed event: listeners would take it for the first show's end";
  EXPECT_EQ(CountLines("Show.Blocked fa_main adtype=Interstitial pos=fa8_gs reason=AlreadyShowing"), 1);
  EXPECT_TRUE(Tracked(Refused(TrackingReason::AlreadyShowing)));
  // The later callbacks take their placement from this field. Had the refused show overwritten it
  // with fa8_gs, the close below would be reported for the wrong placement.
  EXPECT_EQ(g.Metric().lastPos, "fa0_ms");

  g.OnAdHiddenEvent("net", true);
  EXPECT_EQ(CountJournal("first"), 1);
  EXPECT_EQ(CountJournal("closed:fa0_ms"), 1);
}

TEST_F(FSGroupShowTest, AShowWithoutAPlacementKeepsThePreviousOneForItsCallbacks) {
  FakeFSBackend& g = MakeLoaded();
  ASSERT_TRUE(g.Show("fa1_mac", nullptr, nullptr));
  g.OnAdHiddenEvent("net", true);
  g.AnswerLoaded();
  journal.clear();
  ASSERT_TRUE(g.Show("", nullptr, nullptr));
  g.OnAdDisplayedEvent("net");
  g.OnAdClickedEvent("net");
  g.OnAdReceivedRewardEvent("resp");
  g.OnAdHiddenEvent("net", false);
  // The event before opening carries the placement exactly as passed, here empty, while the SDK
  // callbacks fall back to the last non-empty one. No request follows the close because it was
  // reported with a false reload flag.
  EXPECT_THAT(journal, ElementsAre("beforeOpen:", "displayed:fa1_mac", "clicked:fa1_mac", "rewarded:fa1_mac",
                                   "closed:fa1_mac"));
}

TEST_F(FSGroupShowTest, RevenueIsCountedTrackedAndRaisedInCurrencyUnits) {
  FakeFSBackend& g = MakeLoaded();
  std::vector<AdjustAdRevenue> adjust;
  NetTrackingSystem::set_AdjustSink([&](const AdjustAdRevenue& r) { adjust.push_back(r); });
  ASSERT_TRUE(g.Show("fa0_ms", nullptr, nullptr));
  g.OnAdDisplayedEvent("applovin");
  g.OnAdRevenuePaidEvent(0.0125, "EUR", "applovin");
  // A payment of zero is still an impression: it brings the count to 2, is tracked and reaches the
  // Adjust sink, while the revenue total stays at 0.0125.
  g.OnAdRevenuePaidEvent(0, "USD", "applovin");
  EXPECT_EQ(g.Metric().totalImpression, 2);
  EXPECT_DOUBLE_EQ(g.Metric().totalRevenue, 0.0125);
  ASSERT_EQ(adjust.size(), 2u);
  EXPECT_EQ(adjust[0], (AdjustAdRevenue{"admob_sdk", 0.0125, "EUR", "applovin", "ca-unit-0001", "fa0_ms"}));
  EXPECT_EQ(CountJournal("paid:fa0_ms:0.012500EUR"), 1);
  ASSERT_FALSE(paidInfos.empty());
  EXPECT_EQ(paidInfos[0].adSource, "applovin");
  // Each payment gives one impression event, whereas the display event comes from the single
  // OnAdDisplayedEvent. A show may thus count more impressions than displays.
  EXPECT_EQ(CountTracked("ad_evt_imp_sh_"), 2);
  EXPECT_EQ(CountTracked("ad_evt_dsp_sh_"), 1);
  EXPECT_EQ(CountLines("Event.Paid fa_main adtype=Interstitial rev=0.0125 EUR pos=fa0_ms"), 1);
  // The sink is set through a static call and holds a reference to the local vector, so it is
  // removed before that vector goes out of scope.
  NetTrackingSystem::set_AdjustSink(nullptr);
}

TEST_F(FSGroupShowTest, AnSdkShowThatThrowsLeavesNoShowOwingACompletion) {
  FakeFSBackend& g = MakeLoaded();
  g.throwOnShow = true;
  // The exception goes on to the caller, and on the way out the group must give up the completion
  // it had stored. If it kept it, the group would refuse later shows as already showing, and the
  // late close would run the completion a second time.
  EXPECT_THROW(g.Show("fa0_ms", nullptr, Completion()), std::runtime_error);
  EXPECT_FALSE(g.IsAwaitingTerminalShowCallback());
  g.OnAdHiddenEvent("net", true);  // a late close of the show that never started
  EXPECT_EQ(CountJournal("complete"), 0) << "the caller that saw the error runs the completion";
  EXPECT_EQ(CountLines("Event.Closed.DuplicateIgnored fa_main"), 1);
}

TEST_F(FSGroupShowTest, PreloadShowsUseTheBackEndsPathAndNeverReload) {
  FakeFSBackend& g = Make({.preload = true});
  g.Initialize();
  EXPECT_EQ(g.preloadStartCalls, 1);
  EXPECT_EQ(g.requestCalls, 0);
  g.preloadReady = true;
  // The pool says it is ready but then fails to start the show.
  g.preloadShowResult = false;
  Clear();
  bool ran = false;
  // A show the pool turns down runs neither the before callback nor the completion, and raises no
  // beforeOpen event. The caller gets false and one showFailed event, so it must carry on by
  // itself.
  EXPECT_FALSE(g.Show("fa0_ms", [&] { ran = true; }, [&] { ran = true; }));
  EXPECT_FALSE(ran);
  EXPECT_FALSE(g.IsAwaitingTerminalShowCallback());
  EXPECT_THAT(journal, ElementsAre("showFailed:fa0_ms"));

  g.preloadShowResult = true;
  ASSERT_TRUE(g.Show("fa0_ms", nullptr, Completion()));
  g.OnAdHiddenEvent("net", false);
  EXPECT_EQ(CountJournal("complete"), 1);
  // Neither a close nor a display failure loads anything by itself in preload mode: requestCalls
  // is still 0 after both endings, because the pool was started once through its own call.
  EXPECT_EQ(g.requestCalls, 0);
  ASSERT_TRUE(g.Show("fa0_ms", nullptr, Completion()));
  g.OnAdDisplayFailedEvent("resp", "expired", false, 4);
  EXPECT_EQ(CountJournal("complete"), 2);
  EXPECT_EQ(g.requestCalls, 0);
}

// A show the SDK took but never opened, failed or closed ends as a failed show after the bounded wait
// of real time, as an SDK failure would: the completion once, the failure event, the reload (not for
// a preloaded pool). A late answer only warns.
struct DroppedShowCase {
  const char* name;
  bool preload;
};

class FSGroupDroppedShowTest : public FSGroupTest, public ::testing::WithParamInterface<DroppedShowCase> {};

TEST_P(FSGroupDroppedShowTest, EndsAsAShowFailureAfterTheBoundedWait) {
  const bool preload = GetParam().preload;
  // MakeLoaded returns a group that is already initialised and holds an ad, but a preload group
  // has to be initialised and marked ready by hand.
  FakeFSBackend& g = preload ? Make({.preload = true}) : MakeLoaded();
  if (preload) {
    g.Initialize();
    g.preloadReady = true;
  }
  Clear();
  ASSERT_TRUE(g.Show("fa0_ms", nullptr, Completion()));
  EXPECT_TRUE(g.IsWaitingForShowOpen());
  // The wait is 10 s, as the log line below states. This stops at 9.5 s, where nothing may have
  // happened yet, and the next step ends at 10.5 s, just past the limit.
  RunFor(FakeFSBackend::kShowOpenTimeoutSeconds - 0.5);
  EXPECT_THAT(journal, ElementsAre("beforeOpen:fa0_ms")) << "nothing before the wait is over";
  RunFor(1);
  const std::vector<std::string> reload = preload ? std::vector<std::string>{} : std::vector<std::string>{"request:"};
  // The completion comes before showFailed, the same order as for a failure reported by the SDK,
  // so callers and listeners need no separate handling for a timeout.
  std::vector<std::string> expected = {"beforeOpen:fa0_ms", "complete", "showFailed:fa0_ms"};
  expected.insert(expected.end(), reload.begin(), reload.end());
  EXPECT_EQ(journal, expected);
  EXPECT_FALSE(g.IsAwaitingTerminalShowCallback());
  EXPECT_FALSE(g.IsWaitingForShowOpen());
  EXPECT_EQ(CountLines("[group][fs_group] Show.Timeout fa_main adtype=Interstitial pos=fa0_ms waited=10s -> show failed"), 1);
  EXPECT_EQ(g.Metric().lastShownError, "Show timed out: the ad did not open");
  EXPECT_EQ(g.requestCalls, preload ? 0 : 2);

  g.OnAdHiddenEvent("net", !preload);  // the SDK wakes up late
  // The 30 s that follow are three whole waits, enough to show that neither the late close nor the
  // finished watch ends the show again.
  RunFor(30);
  EXPECT_EQ(CountJournal("complete"), 1);
  EXPECT_EQ(CountLines("Event.Closed.DuplicateIgnored fa_main"), 1);
}

INSTANTIATE_TEST_SUITE_P(Modes, FSGroupDroppedShowTest,
                         ::testing::Values(DroppedShowCase{"Normal", false}, DroppedShowCase{"Preload", true}),
                         [](const ::testing::TestParamInfo<DroppedShowCase>& info) { return std::string(info.param.name); });

TEST_F(FSGroupShowTest, AnAdThatOpenedIsNeverTimedOutAndAClosedShowLeavesNoWatch) {
  FakeFSBackend& g = MakeLoaded();
  ASSERT_TRUE(g.Show("fa0_ms", nullptr, Completion()));
  g.OnAdDisplayedEvent("net");
  EXPECT_FALSE(g.IsWaitingForShowOpen());
  // Ten waits make 100 s. The watch covers only the time up to the display event, since an opened
  // ad may stay up for as long as the player likes.
  RunFor(10 * FakeFSBackend::kShowOpenTimeoutSeconds);
  EXPECT_TRUE(g.IsAwaitingTerminalShowCallback()) << "the player keeps it open";
  EXPECT_EQ(CountJournal("complete"), 0);
  g.OnAdHiddenEvent("net", true);
  EXPECT_EQ(CountJournal("complete"), 1);

  // A show that fails at once ends its watch with it: the next show gets a whole wait of its own.
  g.AnswerLoaded();
  ASSERT_TRUE(g.Show("fa0_ms", nullptr, Completion()));
  g.OnAdDisplayFailedEvent("resp", "internal error", true, 0);
  EXPECT_FALSE(g.IsWaitingForShowOpen());
  RunFor(2 * FakeFSBackend::kShowOpenTimeoutSeconds);
  // One completion belongs to the first show and one to the failed show. A watch left over from
  // the failure would have added a timeout during the 20 s just run.
  EXPECT_EQ(CountJournal("complete"), 2);
  EXPECT_EQ(CountLines("Show.Timeout"), 0);
}

// While the back-end may not request ads (consent), nothing reaches the SDK: no load, on any path,
// and no show of an ad it may still hold; each refusal is tracked as not ready.
TEST_F(FSGroupLifecycleTest, WhileAdsMayNotBeRequestedNothingLoadsOrShows) {
  FakeFSBackend& g = Make();
  g.mayRequestAds = false;
  // Initialisation succeeds without permission and only the load is refused. The group is then in
  // place, though it holds no ad.
  g.Initialize();
  EXPECT_TRUE(g.IsInit());
  EXPECT_EQ(g.requestCalls, 0);
  EXPECT_TRUE(Tracked(Ctx(GroupRequestContext::Init) + "n_" + std::string(NTS::ReasonToken(TrackingReason::NotReady))))
      << ::testing::PrintToString(tracked);

  g.sdkHoldsAd = true;  // loaded before consent was withdrawn
  // Permission outranks what the SDK reports: a held ad does not make the group ready.
  EXPECT_FALSE(g.GetReady());
  Clear();
  bool ran = false;
  EXPECT_FALSE(g.Show("fa0_ms", [&] { ran = true; }, [&] { ran = true; }));
  EXPECT_FALSE(ran);
  EXPECT_EQ(g.showCalls, 0);
  EXPECT_EQ(g.requestCalls, 0) << "the self-heal is refused too";
  EXPECT_TRUE(Tracked(Refused(TrackingReason::NotReady))) << ::testing::PrintToString(tracked);

  // The preload path needs its own check, because it starts its pool and shows ads through other
  // back-end calls than the normal path.
  FakeFSBackend& pool = Make({.preload = true});
  pool.mayRequestAds = false;
  pool.Initialize();
  EXPECT_EQ(pool.preloadStartCalls, 0);
  pool.preloadReady = true;
  EXPECT_FALSE(pool.GetReady());
  EXPECT_FALSE(pool.Show("fa0_ms", nullptr, nullptr));
  EXPECT_EQ(pool.preloadShowCalls, 0);
}

// ---- Show budget ----

class FSGroupBudgetTest : public FSGroupTest {
 protected:
  // One whole show of the held ad that closes; answers Show's result.
  bool ShowAndClose(FakeFSBackend& g, std::string tag = "complete") {
    // A refused show returns before the close, so no close is ever reported for a show that did
    // not start. The close asks for a reload, which the caller must answer before the next round.
    if (!g.Show("fa0_ms", nullptr, Completion(std::move(tag)))) return false;
    g.OnAdHiddenEvent("net", true);
    return true;
  }
};

TEST_F(FSGroupBudgetTest, TheLastAllowedCloseStopsTheGroupUntilAForcedReinitialisation) {
  FakeFSBackend& g = MakeLoaded({.budget = 3});
  ASSERT_TRUE(ShowAndClose(g));
  g.AnswerLoaded();
  ASSERT_TRUE(ShowAndClose(g));
  g.AnswerLoaded();
  EXPECT_EQ(g.StopLogic()->RemainingShows(), 1);
  const int requests = g.requestCalls;
  Clear();

  // The budget of 3 has gone to 2 and then 1; this close brings it to 0 and stops the group. The
  // reload it would have caused is refused and tracked as BudgetExhausted under the hide context,
  // so the journal ends without a request.
  ASSERT_TRUE(ShowAndClose(g));
  EXPECT_THAT(journal, ElementsAre("beforeOpen:fa0_ms", "closed:fa0_ms", "complete"));
  EXPECT_TRUE(g.StopLogic()->IsStopped());
  EXPECT_EQ(g.StopLogic()->RemainingShows(), 0);
  EXPECT_TRUE(g.StopLogic()->ShouldIgnore());
  EXPECT_EQ(g.destroyCalls, 1);
  EXPECT_EQ(CountLines("FS_StopLogic RemainingShows = 0. Auto call stop"), 1);
  EXPECT_EQ(CountLines("[group][fs_group] FS_StopLogic Stop #F"), 1);
  EXPECT_TRUE(Tracked(Refused(TrackingReason::BudgetExhausted))) << ::testing::PrintToString(tracked);
  EXPECT_TRUE(Tracked(Ctx(GroupRequestContext::HideReload)));
  EXPECT_EQ(g.requestCalls, requests);

  // Even an SDK that offers an ad cannot bring a stopped group back; only ForceInitialize does,
  // and it restores all 3 shows.
  g.sdkHoldsAd = true;
  EXPECT_FALSE(g.GetReady());
  EXPECT_FALSE(g.Show("fa0_ms", nullptr, nullptr));
  EXPECT_EQ(g.requestCalls, requests) << "a stopped group refuses every load silently";

  EXPECT_TRUE(g.ForceInitialize());
  EXPECT_FALSE(g.StopLogic()->IsStopped());
  EXPECT_EQ(g.StopLogic()->RemainingShows(), 3);
  EXPECT_EQ(g.requestCalls, requests + 1);
}

TEST_F(FSGroupBudgetTest, NoBudgetMeansUnlimitedShows) {
  // Zero and negative budgets mean the same. Unlimited is a marker value that closes do not count
  // down, so it is unchanged after six shows.
  for (std::int32_t budget : {0, -4}) {
    SCOPED_TRACE(budget);
    FakeFSBackend& g = MakeLoaded({.budget = budget});
    for (int i = 0; i < 6; ++i) {
      ASSERT_TRUE(ShowAndClose(g));
      g.AnswerLoaded();
    }
    EXPECT_FALSE(g.StopLogic()->IsStopped());
    EXPECT_EQ(g.StopLogic()->RemainingShows(), StopLogic::Unlimited);
  }
}

TEST_F(FSGroupBudgetTest, ShowFailuresUseNoBudget) {
  FakeFSBackend& g = MakeLoaded({.budget = 1});
  for (int i = 0; i < 3; ++i) {
    ASSERT_TRUE(g.Show("fa0_ms", nullptr, nullptr));
    g.OnAdDisplayFailedEvent("resp", "error", true, 0);
    // Each failure reloads, and the answer gives the next round its ad. After three failures the
    // budget of 1 is still whole, and the one show that closes spends it.
    g.AnswerLoaded();
  }
  EXPECT_EQ(g.StopLogic()->RemainingShows(), 1);
  EXPECT_FALSE(g.StopLogic()->IsStopped());
  EXPECT_TRUE(ShowAndClose(g));
  EXPECT_TRUE(g.StopLogic()->IsStopped());
}

TEST_F(FSGroupBudgetTest, ACompletionThatShowsAgainAfterTheLastAllowedShowIsRefused) {
  FakeFSBackend& g = MakeLoaded({.budget = 1});
  std::optional<bool> again;
  // The nested Show runs inside the close handling, at a point where the only allowed show is
  // already spent. The SDK is made to offer an ad so that a lack of readiness cannot explain the
  // refusal, and the optional tells a refusal from a completion that never ran.
  ASSERT_TRUE(g.Show("fa0_ms", nullptr, [&] {
    g.sdkHoldsAd = true;  // an SDK that still offers an ad
    again = g.Show("fa1_mac", nullptr, Completion("second"));
  }));
  g.OnAdHiddenEvent("net", true);
  ASSERT_TRUE(again.has_value());
  EXPECT_FALSE(*again) << "a refused show lets its caller finish; an accepted one would be cleaned away by the stop";
  EXPECT_FALSE(g.IsAwaitingTerminalShowCallback());
  EXPECT_EQ(g.showCalls, 1);
}

TEST_F(FSGroupBudgetTest, ACompletionMayStartTheNextShowWhoseCompletionThenRunsOnItsOwnClose) {
  FakeFSBackend& g = MakeLoaded();
  // The gate must be open again before the completion runs, or the nested show would be refused as
  // already showing. The rest of the first close must then leave the second show's stored
  // completion alone, which the zero count for "second" checks.
  ASSERT_TRUE(g.Show("fa0_ms", nullptr, [&] {
    journal.push_back("first");
    g.sdkHoldsAd = true;
    EXPECT_TRUE(g.Show("fa1_mac", nullptr, Completion("second")));
  }));
  g.OnAdHiddenEvent("net", true);
  EXPECT_EQ(CountJournal("first"), 1);
  EXPECT_EQ(CountJournal("second"), 0);
  EXPECT_TRUE(g.IsAwaitingTerminalShowCallback());
  g.OnAdHiddenEvent("net", true);
  EXPECT_EQ(CountJournal("second"), 1);
  EXPECT_EQ(CountJournal("closed:fa1_mac"), 1);
}

TEST_F(FSGroupBudgetTest, StopLogicRefusesAnUninitialisedGroupAndASecondStop) {
  FakeFSBackend& idle = Make({.budget = 2});
  // A group has no stop logic of its own until it is initialised, so one is built directly on it
  // here. It ignores everything although it is not stopped, because the group behind it was never
  // initialised.
  StopLogic early(idle);
  early.Stop();
  EXPECT_FALSE(early.IsStopped());
  EXPECT_TRUE(early.ShouldIgnore());
  EXPECT_EQ(CountLines("FS_StopLogic Stop failed. Init not yet"), 1);
  EXPECT_EQ(early.GetDebugInfo(), "StopLogic | IsStopped=False | RemainingShows=2 | ShouldIgnore=True");

  FakeFSBackend& g = MakeLoaded();
  g.Stop();
  g.Stop();
  EXPECT_TRUE(g.StopLogic()->IsStopped());
  // The second Stop only logs its refusal; the ad is destroyed once.
  EXPECT_EQ(g.destroyCalls, 1);
  EXPECT_EQ(CountLines("FS_StopLogic Stop failed. Stop already"), 1);
  EXPECT_EQ(g.StopLogic()->GetDebugInfo(),
            "StopLogic | IsStopped=True | RemainingShows=2147483647 | ShouldIgnore=True");
}

TEST_F(FSGroupBudgetTest, ALoadThatLandsAfterTheStopIsReportedAndChangesNothing) {
  FakeFSBackend& g = MakeLoaded({.budget = 1});
  ASSERT_TRUE(ShowAndClose(g));
  ASSERT_TRUE(g.StopLogic()->IsStopped());
  Clear();
  g.AnswerLoaded();
  EXPECT_THAT(journal, ElementsAre("loaded:"));
  // The landing load makes the stopped group call Stop again, and this line is the trace of that
  // refused second stop. The loaded event still goes out, but the group stays not ready.
  EXPECT_EQ(CountLines("FS_StopLogic Stop failed. Stop already"), 1);
  EXPECT_FALSE(g.GetReady());
}

// ---- Debug text ----

class FSGroupDebugTest : public FSGroupTest {};

TEST_F(FSGroupDebugTest, TheDebugTextShowsIdentityStatePoliciesAndTheLastSnapshot) {
  FakeFSBackend& before = Make({.budget = 2});
  const std::string blank = before.GetDebugInfo();
  // Initialize creates both policies, so before it the text has to cope with their absence and
  // prints (null).
  EXPECT_THAT(blank, HasSubstr("StopLogic: (null)\nRetryLogic: (null)\n"));
  EXPECT_THAT(blank, HasSubstr("GetReady(): False"));

  FakeFSBackend& g = MakeLoaded({.budget = 2});
  ASSERT_TRUE(g.Show("fa0_ms", nullptr, nullptr));
  g.OnAdRevenuePaidEvent(0.5, "USD", "net");
  const std::string text = g.GetDebugInfo();
  EXPECT_THAT(text, HasSubstr("=== FS Group Debug ===\n-- Identity --\nGroupName: fa_main\nFormat: Interstitial\n"
                              "Mediation: admob_sdk\nAdUnitId: ca-unit-0001\n\n-- State --\n"
                              "IsInit: True | IsLoading: False | IsPreloadAd: False | Budget: 2 | "
                              "DisablePostInitReload: False | AwaitingTerminalCallback: True\n"));
  EXPECT_THAT(text, HasSubstr("StopLogic | IsStopped=False | RemainingShows=2 | ShouldIgnore=False\n"
                              "Stop.IsStopped: False | Stop.RemainingShows: 2\nStop.ShouldIgnore(): False\n"
                              "RetryLoadLogic | Attempt=0 | IsWaiting=False\n"
                              "Retry.Attempt: 0 | Retry.IsWaiting: False\n"));
  // The match stops at the label because the start time differs from run to run.
  EXPECT_THAT(text, HasSubstr("requestCount: 1 | loadSuccessCount: 1 | loadFailCount: 0\nstartLoadTime: "));
  EXPECT_THAT(text, HasSubstr("totalImpression: 1 | totalRevenue: 0.5\n"));
  EXPECT_THAT(text, HasSubstr("-- Last Snapshot --\nlastPos: fa0_ms\nlastAdSource: net\nlastLoadedInfo: response-info\n"
                              "lastLoadedError: \nlastShownError: "));
}

// ---- SDK answering from its own thread ----

// What the simulated SDK passes to its callbacks; it frees each record as soon as the callback returns.
struct SdkAdRecord {
  std::string responseInfo;
  std::string adapterClassName;
  // Millionths of one currency unit: 12500 stands for 0.0125.
  std::int64_t valueMicros = 0;
  std::string currencyCode;
};
struct SdkError {
  std::int32_t code = 0;
  std::string message;
};

// A back-end whose SDK answers on its own thread, the way every real back-end is wired: the SDK-thread
// callback copies what it needs out of the SDK's records, then posts to the main thread holding the
// group weakly, and only there calls the base.
class ThreadedFakeBackend : public FS_GroupControllerBase<InfoBase> {
 public:
  // Names the scheduler's SDK thread, so a test can compare the threads recorded by the callbacks
  // with this one.
  static constexpr std::string_view kSdk = "fake_fs_sdk";

  ThreadedFakeBackend()
      : FS_GroupControllerBase<InfoBase>(InfoBase("ca-unit-0001"), "Interstitial", "fa_main", "admob_sdk") {}

  // Script: whether each successive load fills (true when the list runs out).
  std::vector<bool> fills;
  // Record, main thread only.
  int requestCalls = 0;
  int handlerCallsOffMainThread = 0;
  std::vector<std::thread::id> sdkCallbackThreads;  // written on the main thread from posted copies

 protected:
  void API_N_RequestAd() override {
    // The counter is read before it is raised, so the first request uses fills[0]. With {false,
    // false, true} the third request is the first to fill, and any request past the end of the
    // list fills as well.
    const bool fill = requestCalls >= static_cast<int>(fills.size()) || fills[static_cast<std::size_t>(requestCalls)];
    ++requestCalls;
    // The answer arrives 0.3 s later, by which time the group may have been destroyed. The weak
    // reference lets the callback find that out without keeping the group alive.
    engine::WeakRef<ThreadedFakeBackend> self(this);
    platform::SdkScheduler::Schedule(kSdk, 0.3, [self, fill] {
      if (fill) {
        auto ad = std::make_unique<SdkAdRecord>(SdkAdRecord{"resp", "AdMobAdapter", 0, ""});
        OnLoadResult(self, ad.get(), nullptr);
      } else {
        auto error = std::make_unique<SdkError>(SdkError{3, "No fill"});
        OnLoadResult(self, nullptr, error.get());
      }
    });
  }
  bool API_N_GetAdReady() const override { return held_; }
  void API_N_Show() override {
    // The ad is given up as soon as it is shown. If it were still held at the close, the reload
    // would be refused because the SDK already has an ad.
    held_ = false;
    engine::WeakRef<ThreadedFakeBackend> self(this);
    platform::SdkScheduler::Schedule(kSdk, 0.1, [self] { OnShowEvent(self, "opened", nullptr); });
    platform::SdkScheduler::Schedule(kSdk, 0.2, [self] {
      auto value = std::make_unique<SdkAdRecord>(SdkAdRecord{"", "AdMobAdapter", 12500, "USD"});
      OnShowEvent(self, "paid", value.get());
    });
    platform::SdkScheduler::Schedule(kSdk, 0.5, [self] { OnShowEvent(self, "closed", nullptr); });
    // The reload goes out at the 0.5 s close and is answered 0.3 s later, so this repeat at 0.6 s
    // arrives while that load is still in flight.
    platform::SdkScheduler::Schedule(kSdk, 0.6, [self] { OnShowEvent(self, "closed", nullptr); });  // a repeat
  }
  void API_N_DestroyAd() override { held_ = false; }

 private:
  // On the SDK thread.
  static void OnLoadResult(engine::WeakRef<ThreadedFakeBackend> self, const SdkAdRecord* ad, const SdkError* error) {
    const bool loaded = ad != nullptr && error == nullptr;
    // The record is freed when the SDK callback returns, and the posted lambda runs later on
    // another thread. It may therefore capture only copies of these values, not the ad or error
    // pointers.
    std::string info = ad ? ad->responseInfo : std::string();
    std::string source = ad ? ad->adapterClassName : std::string();
    const std::int32_t code = error ? error->code : 0;
    std::optional<std::string> message = error ? std::optional<std::string>(error->message) : std::nullopt;
    // Read here, because inside the posted lambda the current thread would already be the main
    // one.
    const std::thread::id thread = std::this_thread::get_id();
    MainThreadDispatcher::EnqueueCallback([self, loaded, info, source, code, message, thread] {
      // The weak reference is resolved only on the main thread, where these tests also destroy the
      // group. A group that is gone gives null and the answer is dropped.
      ThreadedFakeBackend* g = self.get();
      if (!g) return;
      g->Note(thread);
      if (loaded) {
        // Set before the event is raised, so that whatever reacts to the load already finds the ad
        // ready.
        g->held_ = true;
        g->OnAdLoadedEvent(info, source);
      } else {
        g->OnAdLoadFailedEvent(code, message);
      }
    });
  }
  static void OnShowEvent(engine::WeakRef<ThreadedFakeBackend> self, std::string_view kind, const SdkAdRecord* value) {
    const std::string what(kind);
    // For the scripted payment this is 12500 / 1000000 = 0.0125, which the journal prints as
    // 0.012500USD.
    const double revenue = value ? static_cast<double>(value->valueMicros) / 1000000.0 : 0;
    const std::string currency = value ? value->currencyCode : std::string("USD");
    const std::thread::id thread = std::this_thread::get_id();
    MainThreadDispatcher::EnqueueCallback([self, what, revenue, currency, thread] {
      ThreadedFakeBackend* g = self.get();
      if (!g) return;
      g->Note(thread);
      if (what == "opened") g->OnAdDisplayedEvent("AdMobAdapter");
      if (what == "paid") g->OnAdRevenuePaidEvent(revenue, currency, "AdMobAdapter");
      if (what == "closed") g->OnAdHiddenEvent("AdMobAdapter", true);
    });
  }
  void Note(std::thread::id sdkThread) {
    // Counts instead of asserting, so the test can check once at the end that each handler ran on
    // the main thread.
    if (!MainThreadDispatcher::IsMainThread()) ++handlerCallsOffMainThread;
    sdkCallbackThreads.push_back(sdkThread);
  }

  // Read and written on the main thread alone, by the base's calls and the posted callbacks, so it
  // needs no lock.
  bool held_ = false;
};

class FSGroupThreadedTest : public FSGroupTest {
 protected:
  void SetUp() override {
    FSGroupTest::SetUp();
    // SDK answers are posted through the dispatcher, so it has to be running before a test body
    // starts the first load.
    MainThreadDispatcher::Bootstrap();
  }
  // Held by pointer so that a test can destroy the group while SDK answers are still on their way.
  std::unique_ptr<ThreadedFakeBackend> threaded = std::make_unique<ThreadedFakeBackend>();
};

TEST_F(FSGroupThreadedTest, AShowAnsweredFromTheSdkThreadEndsOnceOnTheMainThreadAndReloads) {
  ThreadedFakeBackend& g = *threaded;
  g.Initialize();
  ASSERT_TRUE(platform::SdkScheduler::RunUntilIdle(2));
  ASSERT_TRUE(g.GetReady());
  journal.clear();

  int completions = 0;
  ASSERT_TRUE(g.Show("fa0_ms", nullptr, [&] {
    ++completions;
    journal.push_back("complete");
  }));
  ASSERT_TRUE(platform::SdkScheduler::RunUntilIdle(3));
  EXPECT_EQ(completions, 1);
  // The repeated close falls between the request and the loaded entry and adds nothing to the
  // journal; its only trace is the warning counted below.
  EXPECT_THAT(journal, ElementsAre("beforeOpen:fa0_ms", "displayed:fa0_ms", "paid:fa0_ms:0.012500USD",
                                   "closed:fa0_ms", "complete", "request:", "loaded:"));
  EXPECT_EQ(CountLines("Event.Closed.DuplicateIgnored fa_main"), 1);
  EXPECT_EQ(g.handlerCallsOffMainThread, 0);
  ASSERT_FALSE(g.sdkCallbackThreads.empty());
  for (const std::thread::id& id : g.sdkCallbackThreads) {
    EXPECT_EQ(id, platform::SdkScheduler::ThreadId(ThreadedFakeBackend::kSdk));
    EXPECT_NE(id, std::this_thread::get_id());
  }
  EXPECT_EQ(g.requestCalls, 2);
  EXPECT_TRUE(g.GetReady());
}

TEST_F(FSGroupThreadedTest, FailuresFromTheSdkThreadRetryOnTheHubUntilAFill) {
  ThreadedFakeBackend& g = *threaded;
  g.fills = {false, false, true};
  g.Initialize();
  // The first request fails at 0.3 s, so the first retry is due at 2.3 s and fails at 2.6 s,
  // within the 3.0 s reached by the next step. The second retry is due 4 s after that, at 6.6 s,
  // and fills at 6.9 s, before the last step ends at 7.5 s.
  RunFor(0.5);
  EXPECT_EQ(g.requestCalls, 1);
  EXPECT_EQ(g.RetryLogic()->Attempt(), 1);
  RunFor(2.5);  // retry 1 after 2 s, answered 0.3 s later
  EXPECT_EQ(g.requestCalls, 2);
  EXPECT_EQ(g.RetryLogic()->Attempt(), 2);
  RunFor(4.5);  // retry 2 after 4 s
  EXPECT_EQ(g.requestCalls, 3);
  EXPECT_TRUE(g.GetReady());
  // A fill clears the attempt count, so a later failure starts again from the short delay.
  EXPECT_EQ(g.RetryLogic()->Attempt(), 0);
  EXPECT_EQ(g.handlerCallsOffMainThread, 0);
  EXPECT_EQ(CountJournal("loadFailed:No fill"), 2);
}

TEST_F(FSGroupThreadedTest, CallbacksForAGroupThatIsGoneAreDropped) {
  ThreadedFakeBackend& g = *threaded;
  g.Initialize();
  ASSERT_TRUE(platform::SdkScheduler::RunUntilIdle(2));
  ASSERT_TRUE(g.Show("fa0_ms", nullptr, Completion()));
  threaded.reset();  // the SDK still answers the show
  ASSERT_TRUE(platform::SdkScheduler::RunUntilIdle(3));
  // The completion goes away with the group: the posted answers find no group, so neither the
  // close event nor the caller's completion runs.
  EXPECT_EQ(CountJournal("complete"), 0);
  EXPECT_EQ(CountJournal("closed:fa0_ms"), 0);
}

}  // namespace
}  // namespace tarn
