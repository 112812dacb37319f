// The launch ad repositories: loads with their time-outs, shows and their ends, the launch events of
// every report, and the scoped subscriptions.
#include "launch/ad_repository.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/engine.h"
#include "engine/prefs/player_prefs.h"
#include "framework/ads/api/net_event_system.h"
#include "framework/ads/channels/channels_test_fixture.h"
#include "framework/common/main_thread_dispatcher.h"
#include "launch/first_session_data.h"
#include "platform/android/java_bridge.h"
#include "platform/android/sim_android_ads.h"
#include "platform/firebase/sim_firebase_analytics.h"
#include "platform/sdks.h"

namespace launch {
namespace {

using tarn::AdInfo;
using tarn::NetEventSystem;

// The launch events sent so far (their first-launch form), in order.
std::vector<std::string> LaunchEvents() {
  // Only the f_ and n_ names are kept. A launch event can also go out under an a_ name, as the
  // threaded test shows, and skipping that twin leaves one entry for each report, so the tests can
  // compare whole lists.
  std::vector<std::string> names;
  for (const auto& e : platform::Sdks::SimulatedFirebaseAnalytics().events())
    if (e.name.rfind("f_", 0) == 0 || e.name.rfind("n_", 0) == 0) names.push_back(e.name);
  return names;
}

// The repositories match on the group alone; the source matters only to the test that reads the
// adapter name back.
AdInfo Of(std::string group, std::string source = "com.google.ads.mediation.admob.AdMobAdapter") {
  AdInfo info;
  info.group = std::move(group);
  info.adSource = std::move(source);
  return info;
}

// The repositories are locals of the test bodies, so they go before this fixture does, and a
// listener may safely hold the fixture's this pointer.
class LaunchAdRepositoryTest : public tarn::testing::AdsChannelTest {
 protected:
  void SetUp() override {
    AdsChannelTest::SetUp();
    engine::PlayerPrefs::SetStore(nullptr);
    platform::Sdks::Install();
    tarn::MainThreadDispatcher::CreateHiddenInstance();
    // The expected names all start with f_, so the first-open data is cached here, before a test
    // can send its first report.
    FirstSessionData::CheckAndCacheFirstOpenData();
  }

  // Records every status the listener hears.
  template <class R>
  void Listen(R& repository) {
    // The listener hears callbacks and the time-out, not the Loading that LoadAsync sets itself,
    // which is why no expected list holds "Loading".
    repository.SetOnAdStatusChanged([this](AdStatus s) { heard.push_back(AdStatusName(s)); });
  }

  std::vector<std::string> heard;
};

// ---- Pop-up ----

TEST_F(LaunchAdRepositoryTest, APopupLoadsShowsAndReportsEveryStepAsALaunchEvent) {
  // The pop-up constructor takes the group first and the position second, and the full-screen one
  // takes them the other way round; both are strings, so a swap compiles. Position "na" gives
  // event names such as f_5_na_l_s_loaded.
  PopupAdRepository splash("pu_splash", "na", 5, 3);
  Listen(splash);
  auto load = splash.LoadAsync({});
  EXPECT_EQ(splash.Status(), AdStatus::Loading);
  Step(10);
  NetEventSystem::OnRectLoaded().Invoke(Of("pu_splash"));
  // The report changes the status at once, but the load task sees it only when its wait is checked
  // again, so a step comes before the result is read.
  Step();
  ASSERT_TRUE(load.IsCompleted());
  EXPECT_EQ(load.GetResult(), AdStatus::Loaded);
  EXPECT_TRUE(splash.IsReady());
  EXPECT_EQ(splash.AdSourceAdapterClassName(), "com.google.ads.mediation.admob.AdMobAdapter");

  auto show = splash.ShowAsync(nullptr, {});
  NetEventSystem::OnRectDisplayed().Invoke(Of("pu_splash"));
  NetEventSystem::OnRectPaid().Invoke(Of("pu_splash"), tarn::AdValueInfo{0.01, "USD"});
  // The paid report is already in, yet it does not cut the show short: at 2.9 of 3 seconds the
  // task still waits. The next 0.2 brings it to 3.1, where both conditions hold.
  RunFor(2.9);
  EXPECT_FALSE(show.IsCompleted()) << "the show time is not over";
  RunFor(0.2);
  EXPECT_TRUE(show.IsCompleted());
  EXPECT_EQ(LaunchEvents(), (std::vector<std::string>{"f_5_na_l_s_loaded", "f_5_na_s_s_displayed", "f_5_na_s_s_paid"}));
  EXPECT_EQ(heard, (std::vector<std::string>{"Loaded", "AdDisplayed", "AdPaidImpression"}));
}

TEST_F(LaunchAdRepositoryTest, APaidReportHiddenByADisplayedOneInTheSameFrameStillEndsTheShow) {
  PopupAdRepository splash("pu_splash", "na", 5, 1);
  // No load was started. The constructor makes the subscriptions, so a report reaches the
  // repository even without LoadAsync.
  NetEventSystem::OnRectLoaded().Invoke(Of("pu_splash"));
  auto show = splash.ShowAsync(nullptr, {});
  // Paid comes first and the displayed report replaces it as the status. A wait that compared the
  // status would miss the payment and run to its bound of 1 + 10 = 11 seconds; the latch lets it
  // end after the show time of 1.
  NetEventSystem::OnRectPaid().Invoke(Of("pu_splash"), tarn::AdValueInfo{0.01, "USD"});
  NetEventSystem::OnRectDisplayed().Invoke(Of("pu_splash"));
  EXPECT_EQ(splash.Status(), AdStatus::AdDisplayed);
  RunFor(1.1);
  EXPECT_TRUE(show.IsCompleted()) << "paid seen is latched";
}

TEST_F(LaunchAdRepositoryTest, APopupShowThatIsNeverPaidEndsAfterItsBound) {
  PopupAdRepository splash("pu_splash", "na", 5, 3);
  auto show = splash.ShowAsync(nullptr, {});
  NetEventSystem::OnRectDisplayed().Invoke(Of("pu_splash"));
  // The bound is 3 + 10 = 13 seconds. The show is still waiting at 12.9 and has ended at 13.1,
  // with a warning in the log.
  RunFor(3 + LaunchAdRepository::kPaidWaitGraceSeconds - 0.1);
  EXPECT_FALSE(show.IsCompleted());
  RunFor(0.2);
  EXPECT_TRUE(show.IsCompleted());
  EXPECT_TRUE(log.Contains("had no paid impression"));
}

TEST_F(LaunchAdRepositoryTest, ReportsOfOtherGroupsChangeNothing) {
  PopupAdRepository splash("pu_splash", "na", 5, 3);
  NativeForceAdRepository native("naf", "fa_splash_native", 5);
  auto pu = splash.LoadAsync({});
  auto fa = native.LoadAsync({});
  // The names differ by a suffix, by case or by being cut short, so the match has to be exact and
  // case-sensitive. The last one is the full-screen repository's own group, raised on the
  // rectangle events, which that repository must not hear.
  for (const char* other : {"pu_splash_2", "PU_SPLASH", "pu", "fa_splash_native"}) {
    NetEventSystem::OnRectLoaded().Invoke(Of(other));
    NetEventSystem::OnRectLoadFailed().Invoke(Of(other), 3, "No fill");
  }
  // The same check the other way round: the pop-up's own group on the full-screen events must
  // leave the pop-up alone.
  for (const char* other : {"fa_splash", "FA_SPLASH_NATIVE", "pu_splash"})
    NetEventSystem::OnFsLoaded().Invoke(Of(other));
  NetEventSystem::OnFsClosed().Invoke(Of("fa_menu"));
  EXPECT_EQ(splash.Status(), AdStatus::Loading);
  EXPECT_EQ(native.Status(), AdStatus::Loading);
  EXPECT_TRUE(LaunchEvents().empty());
  // The log line has the closed group first, then the repository's own group and its status, so it
  // is written before or regardless of the group match.
  EXPECT_TRUE(log.Contains("Ad Closed fa_menu | fa_splash_native | Loading | False"))
      << "closed ads of every group are logged";
}

TEST_F(LaunchAdRepositoryTest, ALoadWithoutAnswerTimesOutInGameTimeAndALateAnswerStillCounts) {
  PopupAdRepository splash("pu_splash", "na", 2, 3);
  Listen(splash);
  auto load = splash.LoadAsync({});
  engine::Time::set_timeScale(0);  // the connectivity guard stops game time: the time-out stands still
  // Five seconds pass with game time stopped, more than the time-out of 2, and none of it counts.
  // The 2.05 seconds after the scale is back to 1 use the time-out up.
  RunFor(5);
  EXPECT_FALSE(load.IsCompleted());
  engine::Time::set_timeScale(1);
  RunFor(2.05);
  ASSERT_TRUE(load.IsCompleted());
  EXPECT_EQ(load.GetResult(), AdStatus::LoadTimeOut);
  // The load task has already returned LoadTimeOut and keeps that result, while the subscription
  // still moves the status to Loaded. A caller that wants to know whether the ad can be shown must
  // ask the repository, not the old result.
  NetEventSystem::OnRectLoaded().Invoke(Of("pu_splash"));
  EXPECT_EQ(splash.Status(), AdStatus::Loaded);
  EXPECT_EQ(LaunchEvents(), (std::vector<std::string>{"f_5_na_l_s_timeout", "f_5_na_l_s_loaded"}));
  EXPECT_EQ(heard, (std::vector<std::string>{"LoadTimeOut", "Loaded"}));
}

TEST_F(LaunchAdRepositoryTest, ALoadFailureEndsTheLoadAtOnce) {
  PopupAdRepository splash("pu_splash", "na", 5, 3);
  auto load = splash.LoadAsync({});
  // A failure also takes the status out of Loading, so one step is enough and the 5 seconds are
  // not waited for.
  NetEventSystem::OnRectLoadFailed().Invoke(Of("pu_splash"), 3, "No fill");
  Step();
  ASSERT_TRUE(load.IsCompleted());
  EXPECT_EQ(load.GetResult(), AdStatus::LoadFailed);
  EXPECT_EQ(LaunchEvents(), (std::vector<std::string>{"f_5_na_l_s_failed"}));
}

TEST_F(LaunchAdRepositoryTest, ASecondPopupLoadForcesTheGroupToLoadAgain) {
  PopupAdRepository splash("pu_splash", "na", 0, 3);
  // Neither task is awaited or stepped: LoadAsync makes its API call before it first suspends, so
  // both calls are in the log when the two lines are done.
  auto first = splash.LoadAsync({});
  auto second = splash.LoadAsync({});
  std::vector<std::string> calls;
  for (const auto& m : log.Messages(engine::LogType::Warning))
    if (m.find("[NetCallerAPI]") != std::string::npos) calls.push_back(m.substr(m.rfind(' ') + 1));
  EXPECT_EQ(calls, (std::vector<std::string>{"PU_InitManually", "PU_ForceInit"}));
}

TEST_F(LaunchAdRepositoryTest, ReleasedSubscriptionsHearNothingMore) {
  PopupAdRepository splash("pu_splash", "na", 5, 3);
  NativeForceAdRepository native("naf", "fa_splash_native", 5);
  Listen(splash);
  splash.ReleaseSubscriptions();
  native.ReleaseSubscriptions();
  NetEventSystem::OnRectLoaded().Invoke(Of("pu_splash"));
  NetEventSystem::OnFsLoaded().Invoke(Of("fa_splash_native"));
  NetEventSystem::OnFsPaid().Invoke(Of("fa_splash_native"), tarn::AdValueInfo{1, "USD"});
  EXPECT_EQ(splash.Status(), AdStatus::None);
  EXPECT_EQ(native.Status(), AdStatus::None);
  EXPECT_TRUE(LaunchEvents().empty());
  EXPECT_TRUE(heard.empty());
  // A count of zero shows that the handlers are really gone, not just that they ignore the report.
  // The fixture adds no subscriber of its own to these events.
  EXPECT_EQ(NetEventSystem::OnRectLoaded().Count(), 0u);
  EXPECT_EQ(NetEventSystem::OnFsClosed().Count(), 0u);
}

TEST_F(LaunchAdRepositoryTest, ARepositoryThatGoesTakesItsSubscriptionsWithIt) {
  {
    PopupAdRepository splash("pu_splash", "na", 5, 3);
    NativeForceAdRepository native("naf", "fa_splash_native", 5);
    // One subscriber on each side: the pop-up listens to the rectangle events only and the
    // full-screen repository to the full-screen ones only.
    EXPECT_EQ(NetEventSystem::OnRectPaid().Count(), 1u);
    EXPECT_EQ(NetEventSystem::OnFsPaid().Count(), 1u);
  }
  EXPECT_EQ(NetEventSystem::OnRectPaid().Count(), 0u);
  EXPECT_EQ(NetEventSystem::OnFsPaid().Count(), 0u);
}

// ---- Full-screen group through the interstitial channel ----

class NativeForceAdShowTest : public LaunchAdRepositoryTest {
 protected:
  // Starts the ads hub with one fake full-screen group. The show passes the group name as its
  // placement, so the configuration needs a position of exactly that name.
  tarn::testing::FakeFSGroup& Start() {
    const nlohmann::json doc = {
        {"forceAdChannel",
         {{"isEnabled", true},
          {"positionConfigs", {{{"positionName", "fa_splash_native"}, {"canShow", true}, {"cappingTime", 0}}}}}}};
    tarn::testing::FakeFSGroup& group = StartWithGroup(doc.dump(), {"fa_splash_native"});
    // The repository accepts only reports that carry its group name, so the fake must bear it
    // before it reports anything.
    group.identity().name = "fa_splash_native";
    return group;
  }
};

TEST_F(NativeForceAdShowTest, AStartedShowEndsWithItsClose) {
  auto& group = Start();
  NativeForceAdRepository native("naf", "fa_splash_native", 5);
  Listen(native);
  auto load = native.LoadAsync({});
  NetEventSystem::OnFsLoaded().Invoke(group.MakeAdInfo(""));
  Step();
  ASSERT_EQ(load.GetResult(), AdStatus::Loaded);
  auto show = native.ShowAsync({});
  // The show is started inside ShowAsync before its first suspension, so the group is showing
  // without a step.
  ASSERT_TRUE(group.showing());
  group.Display();
  NetEventSystem::OnFsPaid().Invoke(group.MakeAdInfo("fa_splash_native"), tarn::AdValueInfo{0.2, "USD"});
  // Displayed and paid reports leave a full-screen show waiting; a payment ends only the pop-up's
  // wait.
  Step(30);
  EXPECT_FALSE(show.IsCompleted());
  group.Close();
  Step();
  EXPECT_TRUE(show.IsCompleted());
  EXPECT_EQ(heard, (std::vector<std::string>{"Loaded", "AdDisplayed", "AdPaidImpression", "AdClosed"}));
  EXPECT_EQ(LaunchEvents(), (std::vector<std::string>{"f_5_naf_l_s_loaded", "f_5_naf_s_s_displayed",
                                                      "f_5_naf_s_s_paid", "f_5_naf_s_s_closed"}));
  EXPECT_TRUE(log.Contains("Ad Tracking fa_splash_native | fa_splash_native"));
}

TEST_F(NativeForceAdShowTest, ARefusedShowEndsAtOnceWithoutAClose) {
  auto& group = Start();
  // A group that is not ready makes the facade refuse the show. The task is then complete on
  // return, without a step, and no report has touched the status.
  group.ready = false;
  NativeForceAdRepository native("naf", "fa_splash_native", 5);
  auto show = native.ShowAsync({});
  EXPECT_TRUE(show.IsCompleted()) << "the refusal is the show's result";
  EXPECT_EQ(native.Status(), AdStatus::None);
}

TEST_F(NativeForceAdShowTest, WithoutTheAdsHubTheShowEndsAtOnce) {
  // Start is not called here, so there is no hub to take the show and only the log tells that it
  // did not start.
  NativeForceAdRepository native("naf", "fa_splash_native", 5);
  auto show = native.ShowAsync({});
  EXPECT_TRUE(show.IsCompleted());
  EXPECT_TRUE(log.Contains("Native after inter show not started group=fa_splash_native"));
}

TEST_F(NativeForceAdShowTest, AShowThatFailsEndsWithItsCompletion) {
  auto& group = Start();
  NativeForceAdRepository native("naf", "fa_splash_native", 5);
  auto show = native.ShowAsync({});
  ASSERT_FALSE(show.IsCompleted());
  group.FailShow();
  Step();
  EXPECT_TRUE(show.IsCompleted());
  // No closed report came, so the wait ended through the show-over action and not through the
  // closed latch.
  EXPECT_FALSE(native.ClosedSeen());
}

TEST_F(NativeForceAdShowTest, AShowThatNeverReportsBackEndsAfterItsBoundInRealTime) {
  Start();
  NativeForceAdRepository native("naf", "fa_splash_native", 5);
  auto show = native.ShowAsync({});
  // With game time stopped a scaled bound would never run out. The bound counts real time: still
  // waiting at 59.5 seconds, over at 60.5.
  engine::Time::set_timeScale(0);  // a full-screen ad that pauses the game
  RunFor(LaunchAdRepository::kCloseWaitBoundSeconds - 0.5);
  EXPECT_FALSE(show.IsCompleted());
  RunFor(1);
  EXPECT_TRUE(show.IsCompleted());
  EXPECT_TRUE(log.Contains("Native after inter naf not closed after 60 s, going on"));
}

TEST_F(NativeForceAdShowTest, ALateCloseAfterAPaidOneInTheSameFrameIsNotLost) {
  auto& group = Start();
  NativeForceAdRepository native("naf", "fa_splash_native", 5);
  auto show = native.ShowAsync({});
  // The close comes first and the paid report overwrites it as the status before the wait is
  // checked again. Only the closed latch still tells that the show is over.
  group.Close();
  NetEventSystem::OnFsPaid().Invoke(group.MakeAdInfo("fa_splash_native"), tarn::AdValueInfo{0.2, "USD"});
  EXPECT_EQ(native.Status(), AdStatus::AdPaidImpression);
  Step();
  EXPECT_TRUE(show.IsCompleted());
}

TEST_F(NativeForceAdShowTest, CancellingTheTokenEndsAWaitAndKeepsTheStatus) {
  NativeForceAdRepository native("naf", "fa_splash_native", 30);
  engine::CancellationTokenSource source;
  auto load = native.LoadAsync(source.Token());
  // The wait ends as cancelled, not as a time-out: the status stays Loading instead of becoming
  // LoadTimeOut.
  source.Cancel();
  Step();
  ASSERT_TRUE(load.IsCompleted());
  EXPECT_TRUE(load.IsCanceled());
  EXPECT_EQ(native.Status(), AdStatus::Loading);
}

// ---- Interstitial of the native SDK, answered in the frame loop ----

class InterstitialRepositoryTest : public LaunchAdRepositoryTest {
 protected:
  void SetUp() override {
    LaunchAdRepositoryTest::SetUp();
    // The simulated SDK answers while the test runs its frames, so RunFor alone decides which
    // answers have arrived.
    platform::Sdks::SetSynchronous(true);
  }
  // Edits a copy of the unit's current script and stores it back, so the values a test does not
  // set stay as they were. Tests call it before they load.
  static void Script(const std::string& unit, const std::function<void(platform::AndroidAdsUnitScript&)>& edit) {
    platform::SimAndroidAds& sdk = platform::JavaBridge::SimulatedAds();
    platform::AndroidAdsUnitScript script = sdk.script().ForUnit(unit);
    edit(script);
    sdk.SetUnitScript(unit, script);
  }
};

TEST_F(InterstitialRepositoryTest, LoadsShowsAndClosesWithItsEvents) {
  InterstitialRepositoryTest::Script("unit-it", [](auto& s) { s.latency = 0.5; });
  InterstitialAdRepository it("it", "unit-it", 5);
  auto load = it.LoadAsync({});
  RunFor(0.6);
  ASSERT_TRUE(load.IsCompleted());
  EXPECT_EQ(load.GetResult(), AdStatus::Loaded);
  auto show = it.ShowAsync({});
  // The bound is 60 seconds, so a show that is over after 3.1 was ended by its close.
  RunFor(3.1);
  EXPECT_TRUE(show.IsCompleted());
  EXPECT_EQ(LaunchEvents(), (std::vector<std::string>{"f_5_it_l_s_loaded", "f_5_it_s_s_displayed", "f_5_it_s_s_paid",
                                                      "f_5_it_s_s_closed"}));
  EXPECT_TRUE(log.Contains("Interstitial splash loaded"));
}

TEST_F(InterstitialRepositoryTest, ALoadThatTimesOutIsReadyOnceItsLateAnswerComes) {
  InterstitialRepositoryTest::Script("unit-it", [](auto& s) { s.latency = 3; });
  InterstitialAdRepository it("it", "unit-it", 1);
  auto load = it.LoadAsync({});
  // The time-out of 1 second passes before the answer at 3. The next 2 seconds bring the clock to
  // 3.1, and the late answer makes the ad ready.
  RunFor(1.1);
  EXPECT_EQ(load.GetResult(), AdStatus::LoadTimeOut);
  RunFor(2);
  EXPECT_TRUE(it.IsReady());
}

TEST_F(InterstitialRepositoryTest, AnEmptyUnitIdEndsWithItsFailure) {
  InterstitialAdRepository it("it", "", 5);
  auto load = it.LoadAsync({});
  // The run stops at 1.5 seconds, well before the time-out of 5, so LoadFailed can only come from
  // a failure report.
  RunFor(1.5);
  ASSERT_TRUE(load.IsCompleted());
  EXPECT_EQ(load.GetResult(), AdStatus::LoadFailed);
}

TEST_F(InterstitialRepositoryTest, ADroppedShowEndsAfterItsBound) {
  InterstitialRepositoryTest::Script("unit-it", [](auto& s) {
    s.latency = 0.1;
    // The SDK swallows one show and reports neither a display nor a close, so only the bound can
    // end the wait.
    s.dropShows = 1;
  });
  InterstitialAdRepository it("it", "unit-it", 5);
  auto load = it.LoadAsync({});
  RunFor(0.2);
  auto show = it.ShowAsync({});
  RunFor(LaunchAdRepository::kCloseWaitBoundSeconds + 0.1);
  EXPECT_TRUE(show.IsCompleted());
  EXPECT_TRUE(log.Contains("Interstitial it not closed after 60 s, going on"));
}

}  // namespace
}  // namespace launch
