// The launch interstitial hears its SDK on the Java side's thread: its reports are posted to the main
// thread, where each sends its launch event before its status is set, and none is lost to a release.
#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "engine/prefs/player_prefs.h"
#include "framework/common/main_thread_dispatcher.h"
#include "launch/ad_repository.h"
#include "launch/first_session_data.h"
#include "platform/android/java_bridge.h"
#include "platform/android/sim_android_ads.h"
#include "platform/sdks.h"
#include "testsupport/engine_fixture.h"

namespace launch {
namespace {

// Firebase Analytics that notes whether each event came on the main thread.
class ThreadNotingAnalytics final : public platform::IFirebaseAnalytics {
 public:
  void LogEventWithParameters(std::string_view name, std::vector<platform::Parameter>) override {
    if (!tarn::MainThreadDispatcher::IsMainThread()) offMain.fetch_add(1);
    std::lock_guard lock(mutex);
    names.emplace_back(name);
  }
  void SetUserProperty(std::string_view, std::string_view) override {}
  void SetAnalyticsCollectionEnabled(bool) override {}

  std::vector<std::string> Names() {
    std::lock_guard lock(mutex);
    return names;
  }
  std::atomic<int> offMain{0};

 private:
  std::mutex mutex;
  std::vector<std::string> names;
};

class LaunchInterstitialThreadedTest : public testsupport::EngineTest {
 protected:
  void SetUp() override {
    engine::PlayerPrefs::SetStore(nullptr);
    tarn::MainThreadDispatcher::Bootstrap();
    platform::Sdks::Install();
    analyticsSlot_ = platform::Sdks::Use(analytics);
    FirstSessionData::CheckAndCacheFirstOpenData();
  }

  ThreadNotingAnalytics analytics;

 private:
  engine::Subscription analyticsSlot_;
};

TEST_F(LaunchInterstitialThreadedTest, TheEventsGoOutOnTheMainThreadInTheOrderOfTheReports) {
  platform::AndroidAdsUnitScript script = platform::JavaBridge::SimulatedAds().script().ForUnit("unit-it");
  script.latency = 0.2;
  platform::JavaBridge::SimulatedAds().SetUnitScript("unit-it", script);
  InterstitialAdRepository it("it", "unit-it", 5);
  std::vector<AdStatus> heard;
  it.SetOnAdStatusChanged([&](AdStatus s) { heard.push_back(s); });

  auto load = it.LoadAsync({});
  ASSERT_TRUE(platform::Sdks::RunUntilIdle(30));
  ASSERT_TRUE(engine::Engine::RunUntil([&] { return load.IsCompleted(); }, 5));
  EXPECT_EQ(load.GetResult(), AdStatus::Loaded);

  auto show = it.ShowAsync({});
  ASSERT_TRUE(engine::Engine::RunUntil([&] { return show.IsCompleted(); }, 10));
  ASSERT_TRUE(platform::Sdks::RunUntilIdle(30));
  EXPECT_EQ(analytics.offMain.load(), 0);
  EXPECT_EQ(analytics.Names(),
            (std::vector<std::string>{"f_5_it_l_s_loaded", "a_5_it_l_s_loaded", "f_5_it_s_s_displayed",
                                      "a_5_it_s_s_displayed", "f_5_it_s_s_paid", "a_5_it_s_s_paid",
                                      "f_5_it_s_s_closed", "a_5_it_s_s_closed"}));
  EXPECT_EQ(heard, (std::vector<AdStatus>{AdStatus::Loaded, AdStatus::AdDisplayed, AdStatus::AdPaidImpression,
                                          AdStatus::AdClosed}));
}

// A launch repository whose reporter a test drives from a thread of its own, as the Java side does.
class ReportedRepository final : public LaunchAdRepository {
 public:
  ReportedRepository() : LaunchAdRepository("it", 5) {}
  engine::Task<AdStatus> LoadAsync(engine::CancellationToken) override { co_return Status(); }
  using LaunchAdRepository::AnyThreadReporter;
};

// The splash releases its repositories as soon as its waits see the close: a report the Java side made
// before that must still send its event, and its status must not be seen before the event is sent.
TEST_F(LaunchInterstitialThreadedTest, AReportOnItsWaySendsItsEventBeforeItsStatusAndDespiteARelease) {
  auto it = std::make_unique<ReportedRepository>();
  std::vector<AdStatus> heard;
  it->SetOnAdStatusChanged([&](AdStatus s) { heard.push_back(s); });
  const auto report = it->AnyThreadReporter();
  std::thread([&] { report("_s_s_displayed", AdStatus::AdDisplayed); }).join();
  EXPECT_EQ(it->Status(), AdStatus::None) << "no status ahead of its event";
  engine::Engine::RunFrames(1);
  EXPECT_EQ(analytics.Names(), (std::vector<std::string>{"f_5_it_s_s_displayed", "a_5_it_s_s_displayed"}));
  EXPECT_EQ(it->Status(), AdStatus::AdDisplayed);

  std::thread([&] { report("_s_s_closed", AdStatus::AdClosed); }).join();
  EXPECT_FALSE(it->ClosedSeen());
  it->ReleaseSubscriptions();
  it.reset();
  engine::Engine::RunFrames(2);
  std::thread([&] { report("_s_s_paid", AdStatus::AdPaidImpression); }).join();  // after the release
  engine::Engine::RunFrames(2);
  EXPECT_EQ(analytics.offMain.load(), 0);
  EXPECT_EQ(analytics.Names(), (std::vector<std::string>{"f_5_it_s_s_displayed", "a_5_it_s_s_displayed",
                                                         "f_5_it_s_s_closed", "a_5_it_s_s_closed"}));
  EXPECT_EQ(heard, (std::vector<AdStatus>{AdStatus::AdDisplayed})) << "a released repository tells no listener";
}

TEST_F(LaunchInterstitialThreadedTest, ARepositoryGoneBeforeItsAnswerArrivesIsNotTouched) {
  platform::AndroidAdsUnitScript script = platform::JavaBridge::SimulatedAds().script().ForUnit("unit-late");
  script.latency = 0.3;
  platform::JavaBridge::SimulatedAds().SetUnitScript("unit-late", script);
  {
    auto it = std::make_unique<InterstitialAdRepository>("it", "unit-late", 5);
    auto load = it->LoadAsync({});
    it.reset();
  }
  ASSERT_TRUE(platform::Sdks::RunUntilIdle(30));
  engine::Engine::RunFrames(3);
  EXPECT_TRUE(analytics.Names().empty());
}

}  // namespace
}  // namespace launch
