/*
 * Drives the rewarded and interstitial controllers against a simulated SDK and checks what reaches
 * the game as text entries in a journal. The usual path is to script the unit if needed, build a
 * group, load it, which empties the journal, then show it or raise events on its instance
 * directly. Events raised on the test's own thread are journaled at once; those from a second
 * thread wait until the engine is stepped. The threaded tests use that gap to replace or destroy
 * an instance while its callbacks are still under way.
 */
#include "framework/ads/mediation/native/android_fs_group_controller.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "framework/ads/mediation/native/native_test_fixture.h"

namespace tarn::testing {
namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;

class AndroidFSGroupTest : public NativeAdsTest {
 protected:
  std::unique_ptr<Android_RWGroupController> Rewarded(std::optional<LayoutGroupConfig> layouts = Layouts({"native_full"})) {
    return std::make_unique<Android_RWGroupController>(Android_RWInfo("rw-native", std::move(layouts), false, true),
                                                       "Rewarded", "android_rewarded", "android_sdk", 0);
  }
  // The budget goes into both the record and the controller, as in the mediation manager, which
  // takes the controller's budget from the record's maximum show count.
  std::unique_ptr<Android_FAGroupController> Interstitial(
      std::optional<LayoutGroupConfig> layouts = Layouts({"native_full"}), std::int32_t budget = 0) {
    return std::make_unique<Android_FAGroupController>(
        Android_FAInfo("fa-native", std::move(layouts), true, "fa_menu", budget, false, true), "Interstitial",
        "fa_menu", "android_sdk", budget);
  }
  // Initialised and holding a loaded ad, with the journal emptied.
  template <class Group>
  void Load(Group& group) {
    // A failed ASSERT returns from this helper only, so the calling test still runs on. Clearing
    // last leaves the test with just the entries that follow the load.
    group.Initialize();
    ASSERT_TRUE(RunUntil([&] { return group.GetReady(); })) << "the SDK's load reached the group";
    Clear();
  }
  template <class Group>
  void ShowToTheEnd(Group& group, const std::string& pos) {
    ASSERT_TRUE(group.Show(pos, nullptr, Completion()));
    // The wait ends with the terminal callback, but a reward is journaled after the close, the
    // completion and the reload request, so two more steps let late entries arrive.
    ASSERT_TRUE(RunUntil([&] { return !group.IsAwaitingTerminalShowCallback(); }));
    Step(2);
  }
  static AndroidSDK::AdInfo Described(std::string adapter = "com.lorvane.sim.SimAdapter") {
    AndroidSDK::AdInfo info;
    info.mediationAdapter = std::move(adapter);
    return info;
  }
};

// ElementsAre checks order and count, so an extra, missing or swapped entry fails. The unscripted
// unit's revenue is 1500 micros, journaled as 0.001500USD.
TEST_F(AndroidFSGroupTest, ARewardedShowClosesCompletesReloadsAndThenRewards) {
  auto rw = Rewarded();
  Load(*rw);
  ShowToTheEnd(*rw, "rw_home");
  EXPECT_THAT(journal, ElementsAre("beforeOpen:rw_home", "displayed:rw_home", "paid:rw_home:0.001500USD",
                                   "closed:rw_home", "complete", "request:", "rewarded:rw_home"));
  ASSERT_FALSE(paidInfos.empty());
  EXPECT_EQ(paidInfos[0].adSource, "com.lorvane.sim.SimAdapter") << "the adapter name, not the ad source";
  EXPECT_EQ(paidInfos[0].mediation, "android_sdk");
}

// One payment and its journal text: micros divided by 1,000,000, printed with six decimals and
// followed directly by the currency code. 750 micros give "0.000750USD".
struct RevenueCase {
  const char* name;
  std::int64_t micros;
  const char* currency;
  const char* journaled;
};

class AndroidFSRevenue : public AndroidFSGroupTest, public ::testing::WithParamInterface<RevenueCase> {};

TEST_P(AndroidFSRevenue, PaidMicrosReachTheGroupInCurrencyUnits) {
  Script("fa-native", [](platform::AndroidAdsUnitScript& s) {
    s.revenueMicros = GetParam().micros;
    s.currencyCode = GetParam().currency;
  });
  auto fa = Interstitial();
  Load(*fa);
  ShowToTheEnd(*fa, "fa0_ms");
  EXPECT_EQ(CountJournal(std::string("paid:fa0_ms:") + GetParam().journaled), 1);
}

INSTANTIATE_TEST_SUITE_P(Values, AndroidFSRevenue,
                         ::testing::Values(RevenueCase{"TwoAndAHalfEuros", 2500000, "EUR", "2.500000EUR"},
                                           RevenueCase{"AFractionOfACent", 750, "USD", "0.000750USD"},
                                           RevenueCase{"AnEmptyCurrencyStaysEmpty", 1000000, "", "1.000000"}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(AndroidFSGroupTest, APaidCallbackWithoutAValueReportsNothingEarnedInDollars) {
  auto fa = Interstitial();
  Load(*fa);
  const AndroidSDK::AdInfo info = Described();
  // Raised without a show, so the entry has no position between its colons. The null value ends as
  // 0 in USD, whereas an empty currency in a present value stays empty. No step is needed before
  // the check, because the raise is on the main thread.
  fa->AndroidLogic()->Instance()->events().OnPaidAdImpressionEvent.Invoke(&info, nullptr);
  EXPECT_THAT(journal, ElementsAre("paid::0.000000USD"));
}

TEST_F(AndroidFSGroupTest, EveryShowEndsOnceAndOnlyAnArmedRewardedCloseRewards) {
  auto rw = Rewarded();
  Load(*rw);
  ShowToTheEnd(*rw, "rw_home");
  ASSERT_EQ(CountJournal("rewarded:rw_home"), 1);
  const AndroidSDK::AdInfo info = Described();
  rw->AndroidLogic()->Instance()->events().OnAdHiddenEvent.Invoke(&info);
  EXPECT_EQ(CountJournal("closed:rw_home"), 1) << "a second close of the same show raises nothing";
  EXPECT_EQ(CountJournal("complete"), 1);
  EXPECT_EQ(CountJournal("rewarded:rw_home"), 1) << "and grants nothing";

  auto fa = Interstitial();
  // Load() empties the journal, so the completion counted below is the interstitial's own and is
  // not added to the rewarded show's.
  Load(*fa);
  ShowToTheEnd(*fa, "fa0_ms");
  EXPECT_EQ(CountJournal("closed:fa0_ms"), 1);
  EXPECT_EQ(CountJournal("complete"), 1);
  EXPECT_EQ(CountJournal("rewarded:fa0_ms"), 0) << "an interstitial never rewards";
}

TEST_F(AndroidFSGroupTest, AShowTheSdkDropsEndsAsAFailedShowAfterTheWatchAndTheNextShowWorks) {
  Script("fa-native", [](platform::AndroidAdsUnitScript& s) { s.dropShows = 1; });
  auto fa = Interstitial();
  Load(*fa);
  ASSERT_TRUE(fa->Show("fa0_ms", nullptr, Completion()));
  // One second short of the watch's time the show must still be pending; the two seconds after it
  // end one second past that time.
  RunFor(FS_GroupControllerCore::kShowOpenTimeoutSeconds - 1);
  EXPECT_TRUE(fa->IsAwaitingTerminalShowCallback()) << "the watch waits its time";
  EXPECT_EQ(CountJournal("complete"), 0);
  RunFor(2);
  EXPECT_FALSE(fa->IsAwaitingTerminalShowCallback());
  EXPECT_EQ(CountJournal("complete"), 1);
  EXPECT_EQ(CountJournal("showFailed:fa0_ms"), 1);
  ASSERT_TRUE(RunUntil([&] { return fa->GetReady(); })) << "the group loads again after the failed show";
  Clear();
  ShowToTheEnd(*fa, "fa0_ms");
  EXPECT_EQ(CountJournal("closed:fa0_ms"), 1);
  EXPECT_EQ(CountJournal("complete"), 1);
}

TEST_F(AndroidFSGroupTest, AShowWithNoLayoutToShowInFailsAtOnceAndSendsNothing) {
  auto fa = Interstitial(std::nullopt);
  Load(*fa);
  const std::size_t showsBefore = BridgeCalls("show");
  // Loading needs no layout, only showing does. Show() still returns true: the show was accepted,
  // and its failure and completion are journaled before the call returns.
  EXPECT_TRUE(fa->Show("fa0_ms", nullptr, Completion()));
  EXPECT_FALSE(fa->IsAwaitingTerminalShowCallback()) << "nothing would ever close a show that was not sent";
  EXPECT_EQ(CountJournal("complete"), 1);
  EXPECT_EQ(CountJournal("showFailed:fa0_ms"), 1);
  EXPECT_EQ(BridgeCalls("show"), showsBefore);
  RunFor(FS_GroupControllerCore::kShowOpenTimeoutSeconds + 1);
  EXPECT_EQ(CountJournal("complete"), 1) << "the watch finds the show already ended";
}

TEST_F(AndroidFSGroupTest, AfterAForcedInitialisationTheGroupBuildsANewInstanceLoadsAndShows) {
  auto fa = Interstitial();
  Load(*fa);
  ASSERT_TRUE(fa->ForceInitialize());
  // A non-null pointer alone does not prove a new instance; the single alias left on the Java
  // side, checked below, does.
  EXPECT_NE(fa->AndroidLogic()->Instance(), nullptr) << "the re-initialisation's load builds a new instance";
  EXPECT_TRUE(fa->IsLoading());
  ASSERT_TRUE(RunUntil([&] { return fa->GetReady(); }));
  EXPECT_FALSE(fa->IsLoading());
  EXPECT_EQ(Sdk().aliases().size(), 1u) << "the old ad was destroyed on the Java side";
  Clear();
  ShowToTheEnd(*fa, "fa0_ms");
  EXPECT_THAT(journal, ElementsAre("beforeOpen:fa0_ms", "displayed:fa0_ms", "paid:fa0_ms:0.001500USD", "closed:fa0_ms",
                                   "complete", "request:"));
}

TEST_F(AndroidFSGroupTest, AUsedUpBudgetDropsTheInstanceItsLateCallbacksAreIgnoredAndARevivalLoadsAgain) {
  auto fa = Interstitial(Layouts({"native_full"}), 1);
  Load(*fa);
  // Held as a Java thread in the middle of a raise holds them.
  const std::shared_ptr<FSInstance::Events> oldEvents = fa->AndroidLogic()->Instance()->EventsHandle();
  ShowToTheEnd(*fa, "fa0_ms");
  EXPECT_FALSE(fa->AndroidLogic()->HasAdInstance()) << "the stopped group dropped its instance";
  Clear();
  const AndroidSDK::AdInfo info = Described();
  // The shared handle keeps the events alive after their instance is gone, so raising them is
  // still valid; a plain reference would dangle here.
  oldEvents->OnAdHiddenEvent.Invoke(&info);
  oldEvents->OnAdLoadedEvent.Invoke(&info);
  EXPECT_TRUE(journal.empty());

  ASSERT_TRUE(fa->ForceInitialize()) << "the revival with a full budget";
  ASSERT_TRUE(RunUntil([&] { return fa->GetReady(); })) << "loads into a new instance, not into none";
  // A live instance exists again, so testing for one would not stop this event: it has to be told
  // apart by the instance it came from.
  oldEvents->OnAdLoadedEvent.Invoke(&info);
  EXPECT_EQ(CountJournal("loaded:"), 1) << "the dropped instance still reaches nothing";
}

TEST_F(AndroidFSGroupTest, ALoadFailureWithoutAMessageIsReportedAsNull) {
  auto fa = Interstitial();
  // Initialize() instead of Load() leaves the load unanswered when the failure is raised.
  fa->Initialize();
  Clear();
  fa->AndroidLogic()->Instance()->events().OnAdLoadFailedEvent.Invoke(std::string("fa-native"), 3, std::nullopt);
  EXPECT_THAT(journal, ElementsAre("loadFailed:LoadFailed (null)"));
  EXPECT_GE(CountLines("errNull=True"), 1);
}

TEST_F(AndroidFSGroupTest, TheDebugTextAddsTheNativeLines) {
  auto fa = Interstitial(std::nullopt);
  // Read before initialisation, when the SDK half does not exist yet; an absent layout config
  // counts as 0 layouts.
  EXPECT_THAT(fa->GetDebugInfo(), HasSubstr("\n=== Android FS Extra ===\nlogicCreated: False\nLayouts: 0"));
  EXPECT_THAT(fa->GetDebugInfo(), HasSubstr("\nAdTimes: (empty)"));
  Load(*fa);
  EXPECT_THAT(fa->GetDebugInfo(), HasSubstr("\nLogic.GetAdReady(): True\nHasAdInstance: True"));
  EXPECT_EQ(Android_FAGroupController::FormatLayouts({"a", "b"}), "[a,b]");
  EXPECT_EQ(Android_FAGroupController::FormatLayouts({}), "(empty)");
}

// The instance's events raised on the Java side's thread, handed to the main thread.
class AndroidFSGroupThreadedTest : public AndroidFSGroupTest {};

TEST_F(AndroidFSGroupThreadedTest, CallbacksFromTheJavaThreadReachTheGroupOnTheMainThreadInOrder) {
  // With no show steps the simulated SDK stays silent after the show, so the entries below come
  // from the thread alone.
  Script("rw-native", [](platform::AndroidAdsUnitScript& s) { s.show = std::vector<platform::AndroidAdsShowStep>{}; });
  auto rw = Rewarded();
  Load(*rw);
  std::atomic<int> offMain{0};
  subs.push_back(NetEventSystem::OnFsClosed().Subscribe([&](const AdInfo&) {
    if (!engine::Engine::IsMainThread()) ++offMain;
  }));
  ASSERT_TRUE(rw->Show("rw_home", nullptr, Completion()));
  FSInstance::Events& events = rw->AndroidLogic()->Instance()->events();
  Clear();
  std::thread java([&events] {
    const AndroidSDK::AdInfo info = Described("adapter.A");
    AndroidSDK::AdValue value{2500000, std::string("EUR"), 0};
    events.OnAdDisplayedEvent.Invoke(&info);
    events.OnPaidAdImpressionEvent.Invoke(&info, &value);
    events.OnAdHiddenEvent.Invoke(&info);
    events.OnAdHiddenEvent.Invoke(&info);
  });
  // Joined before the journal is read, so an empty journal means the callbacks are queued, not
  // that they are still to be raised. Both closes are queued, but only the first ends the show.
  java.join();
  EXPECT_TRUE(journal.empty()) << "nothing runs on the Java thread";
  Step(2);
  EXPECT_THAT(journal, ElementsAre("displayed:rw_home", "paid:rw_home:2.500000EUR", "closed:rw_home", "complete",
                                   "request:", "rewarded:rw_home"));
  EXPECT_EQ(offMain.load(), 0);
}

// A load the SDK answers after the group built a new instance reaches the destroyed one, not the group.
TEST_F(AndroidFSGroupThreadedTest, ALoadAnsweredAfterTheInstanceWasReplacedNeverReachesTheGroup) {
  // The first load starts at 0 and is answered at 1.0; the new instance is built at 0.5, so its
  // answer is due at 1.5. The check at 0.5 + 0.7 = 1.2 falls between the two, when only the old
  // answer has come in.
  Script("fa-native", [](platform::AndroidAdsUnitScript& s) {
    s.latency = 1.0;
    s.lateCallbacks = true;
  });
  auto fa = Interstitial();
  fa->Initialize();
  RunFor(0.5);
  Clear();
  ASSERT_TRUE(fa->ForceInitialize());
  RunFor(0.7);
  EXPECT_EQ(platform::SdkCalls::Count(platform::SimJavaBridge::kSdk, "callback:FullscreenNativeAdCallback.onFSNALoaded"),
            1u)
      << "the first load's answer was delivered, late";
  EXPECT_EQ(CountJournal("loaded:"), 0);
  ASSERT_TRUE(RunUntil([&] { return fa->GetReady(); }, 5));
  EXPECT_EQ(CountJournal("loaded:"), 1) << "only the new instance's load counts";
}

// Callbacks the Java side posted before the game destroyed their instance run after it: the group
// drops them.
TEST_F(AndroidFSGroupThreadedTest, CallbacksPostedBeforeTheInstanceWasDestroyedAreDropped) {
  auto fa = Interstitial();
  Load(*fa);
  // A plain reference into the instance, so the thread using it must be joined before
  // ForceInitialize() destroys the instance.
  FSInstance::Events& events = fa->AndroidLogic()->Instance()->events();
  std::thread java([&events] {
    const AndroidSDK::AdInfo info = Described();
    AndroidSDK::AdValue value{2500000, std::string("EUR"), 0};
    events.OnAdLoadedEvent.Invoke(&info);
    events.OnAdDisplayedEvent.Invoke(&info);
    events.OnPaidAdImpressionEvent.Invoke(&info, &value);
    events.OnAdHiddenEvent.Invoke(&info);
  });
  java.join();
  ASSERT_TRUE(fa->ForceInitialize()) << "destroys the instance whose callbacks wait in the queue";
  // The queued callbacks run here, naming an instance that is gone. The new load is still
  // unanswered, so a "loaded:" entry could only come from the old one.
  Step(2);
  EXPECT_EQ(CountJournal("loaded:"), 0);
  EXPECT_EQ(CountJournal("displayed:"), 0);
  EXPECT_EQ(CountJournal("closed:"), 0);
  EXPECT_TRUE(paidInfos.empty());
  ASSERT_TRUE(RunUntil([&] { return fa->GetReady(); }, 5));
  EXPECT_EQ(CountJournal("loaded:"), 1);
}

}  // namespace
}  // namespace tarn::testing
