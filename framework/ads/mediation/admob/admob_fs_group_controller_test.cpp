/*
 * Drives real AdMob interstitial and rewarded groups against a scripted SDK and checks what
 * reaches the base class and the SDK's call record. A test scripts the unit before the group
 * initializes, since the load starts there, then waits with RunUntil, because SDK answers reach
 * the group only through steps posted to the main thread. The fixture's journal keeps the base's
 * events in order, so comparing it whole also proves that no extra event came. One test swaps in a
 * fake SDK whose preloader claims to have an ad and never hands one out.
 */
#include "framework/ads/mediation/admob/admob_fs_group_controller.h"

#include <gtest/gtest.h>

#include <limits>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "framework/ads/mediation/admob/admob_test_fixture.h"

namespace tarn::testing {
namespace {

// Two distinct units, so that a script or preload key of one does not touch the other.
constexpr const char* kFaUnit = "ca-app-pub-1111111111111111/0000000001";
constexpr const char* kRwUnit = "ca-app-pub-1111111111111111/0000000002";

// Builds a normal group by default, with budget 0 for unlimited shows. Groups of different names
// over the same unit get the same preload key, which the shared-pool test relies on.
std::unique_ptr<Admob_FAGroupController> MakeInterstitial(bool preload = false, std::int32_t buffer = 0,
                                                          std::int32_t budget = 0, const char* unit = kFaUnit,
                                                          const char* group = "fa_main") {
  // The budget goes in twice, as the record's show cap and as the constructor's argument; one
  // parameter feeds both, so they cannot disagree.
  return std::make_unique<Admob_FAGroupController>(Admob_FAInfo(unit, preload, buffer, group, budget, false),
                                                   "Interstitial", group, "admob_sdk", budget);
}

std::unique_ptr<Admob_RWGroupController> MakeRewarded() {
  return std::make_unique<Admob_RWGroupController>(Admob_RWInfo(kRwUnit, false, 0), "Rewarded", "admob_rewarded",
                                                   "admob_sdk", 0);
}

// The AdMob group over the simulated SDK answering from its own thread.
class AdmobFSGroupThreaded : public AdmobTest {};

// The full normal cycle: the load answers after 0.5, the ad closes after 2, and the close leads to
// the next load. The paid value of 2000 micros must come out as 2000 / 1000000 = 0.002.
TEST_F(AdmobFSGroupThreaded, AnInterstitialLoadsShowsClosesAndReloads) {
  platform::AdmobUnitScript unit;
  unit.latency = 0.5;
  unit.closeAfter = 2;
  unit.revenueMicros = 2000;
  sdk.SetUnitScript(kFaUnit, unit);
  auto group = MakeInterstitial();
  group->Initialize();
  EXPECT_EQ(SdkCount("InterstitialAd.Load"), 1u);
  ASSERT_TRUE(RunUntil([&] { return group->GetReady(); }));
  EXPECT_EQ(journal, (std::vector<std::string>{"request:", "loaded"}));
  ASSERT_EQ(loadedInfos.size(), 1u);
  EXPECT_EQ(loadedInfos[0].adSource, "com.google.ads.mediation.admob.AdMobAdapter");
  EXPECT_NE(group->Metric().lastLoadedInfo.find("\"Response ID\": \"sim-response-"), std::string::npos)
      << "the loaded info is the response's text";

  // Drops the load's events, so that the later comparison covers the show alone.
  journal.clear();
  bool before = false;
  ASSERT_TRUE(group->Show("fa1_mac", [&] { before = true; }, Completion()));
  EXPECT_TRUE(before);
  // The reload request follows the completion, so waiting for the completion alone could stop too
  // early; the second load is therefore part of the condition.
  ASSERT_TRUE(RunUntil([&] { return CountJournal("complete") == 1 && SdkCount("InterstitialAd.Load") == 2; }));
  EXPECT_EQ(journal, (std::vector<std::string>{"beforeOpen:fa1_mac", "displayed:fa1_mac", "paid:fa1_mac",
                                               "closed:fa1_mac", "complete", "request:"}));
  ASSERT_EQ(paid.size(), 1u);
  EXPECT_DOUBLE_EQ(paid[0].adRevenue, 0.002);
  EXPECT_EQ(paid[0].currencyCode, "USD");
  EXPECT_EQ(paidInfos[0].mediation, "admob_sdk");
  EXPECT_EQ(paidInfos[0].adSource, "com.google.ads.mediation.admob.AdMobAdapter");
  EXPECT_EQ(offMainThread, 0) << "every base event runs on the main thread";
  ASSERT_TRUE(RunUntil([&] { return group->GetReady(); })) << "the reload brings a fresh ad";
  EXPECT_EQ(SdkCount("InterstitialAd.Destroy"), 1u) << "the reload destroyed the shown ad first";
}

// The reward is scripted at 1 and the close at 2, so the journal must have the reward between the
// paid event and the close, with the completion after both.
TEST_F(AdmobFSGroupThreaded, ARewardedAdGrantsItsRewardBeforeTheClose) {
  platform::AdmobUnitScript unit;
  unit.rewardAfter = 1;
  unit.closeAfter = 2;
  sdk.SetUnitScript(kRwUnit, unit);
  auto group = MakeRewarded();
  group->Initialize();
  ASSERT_TRUE(RunUntil([&] { return group->GetReady(); }));
  journal.clear();
  ASSERT_TRUE(group->Show("rw_home", nullptr, Completion()));
  ASSERT_TRUE(RunUntil([&] { return CountJournal("complete") == 1; }));
  EXPECT_EQ(journal, (std::vector<std::string>{"beforeOpen:rw_home", "displayed:rw_home", "paid:rw_home",
                                               "rewarded:rw_home", "closed:rw_home", "complete", "request:"}));
  EXPECT_EQ(offMainThread, 0);
}

// Covers the weak hold on the group: its load is still under way when the group is destroyed, and
// the SDK answers all the same.
TEST_F(AdmobFSGroupThreaded, AGroupDestroyedWhileTheSdkAnswersIsLeftAlone) {
  auto group = MakeInterstitial();
  group->Initialize();
  group.reset();
  ASSERT_TRUE(platform::Sdks::RunUntilIdle(10));
  // Proves that the SDK did answer; without this check, the short journal could just mean that no
  // callback ever came.
  EXPECT_EQ(SdkCount("callback:InterstitialAd.Load"), 1u);
  EXPECT_EQ(journal, std::vector<std::string>{"request:"}) << "the posted step found the group gone";
}

// The AdMob group over the simulated SDK, for the mapping of single callbacks.
class AdmobFSGroupTest : public AdmobTest {};

// The SDK frees (and first scrubs) its error record when the callback returns, before the main
// thread runs: the message arrives intact only when it was copied on the SDK's thread.
TEST_F(AdmobFSGroupTest, LoadFailuresReachTheBaseWithTheSdksCodeAndMessage) {
  struct Case {
    const char* name;
    bool nullResult;
    // The whole journal entry; the part after the prefix must also be the metric's last load
    // error.
    std::string expected;
  };
  // In the second case the callback gets neither an ad nor an error, so the group has to supply
  // the message itself.
  for (const Case& c : {Case{"error", false, "loadFailed:Mediation no fill."},
                        Case{"neither ad nor error", true, "loadFailed:LoadFailed (ad null, error null)"}}) {
    SCOPED_TRACE(c.name);
    journal.clear();
    platform::AdmobUnitScript unit;
    unit.fill = false;
    unit.nullResult = c.nullResult;
    unit.errorMessage = "Mediation no fill.";
    sdk.SetUnitScript(kFaUnit, unit);
    auto group = MakeInterstitial();
    group->Initialize();
    ASSERT_TRUE(RunUntil([&] { return CountJournal(c.expected) == 1; }));
    EXPECT_FALSE(group->GetReady());
    // Cuts off the 11 characters of the prefix, which leaves "Mediation no fill." in the first
    // case.
    EXPECT_EQ(group->Metric().lastLoadedError, c.expected.substr(std::string("loadFailed:").size()));
    // Must be fatal on null, since the next check dereferences the pointer.
    ASSERT_NE(group->RetryLogic(), nullptr);
    EXPECT_TRUE(group->RetryLogic()->IsWaiting()) << "the base schedules its retry";
  }
}

// The SDK accepts the show and reports the failure by callback, so Show still returns true. The
// completion runs before the failure event, the reload request comes last, and neither a displayed
// nor a closed event may appear.
TEST_F(AdmobFSGroupTest, ShowFailuresRunTheCompletionThenRaiseTheFailureAndReload) {
  struct Case {
    const char* name;
    bool errorNull;
    std::string shownError;
  };
  for (const Case& c : {Case{"with error", false, "\"Message\": \"Mediation show error.\""},
                        Case{"without error", true, "(null)"}}) {
    SCOPED_TRACE(c.name);
    platform::AdmobUnitScript unit;
    unit.showFails = true;
    unit.showErrorNull = c.errorNull;
    unit.showErrorCode = 4;
    unit.showErrorMessage = "Mediation show error.";
    sdk.SetUnitScript(kFaUnit, unit);
    auto group = MakeInterstitial();
    group->Initialize();
    ASSERT_TRUE(RunUntil([&] { return group->GetReady(); }));
    // Calls add up over both cases, so the check below is relative to this count: with 1 load
    // here, the reload makes it 2.
    const std::size_t loads = SdkCount("InterstitialAd.Load");
    journal.clear();
    ASSERT_TRUE(group->Show("fa0_ms", nullptr, Completion()));
    ASSERT_TRUE(RunUntil([&] { return CountJournal("showFailed:fa0_ms") == 1; }));
    EXPECT_EQ(journal, (std::vector<std::string>{"beforeOpen:fa0_ms", "complete", "showFailed:fa0_ms", "request:"}));
    EXPECT_NE(group->Metric().lastShownError.find(c.shownError), std::string::npos) << group->Metric().lastShownError;
    EXPECT_EQ(SdkCount("InterstitialAd.Load"), loads + 1) << "a normal group reloads after a show failure";
  }
}

// The SDK takes the show and never calls back. The group has to end the show by its own time
// limit, with the same sequence as a reported failure; otherwise it would go on waiting for a
// callback that never comes.
TEST_F(AdmobFSGroupTest, AShowTheSdkDropsEndsAsAShowFailureAfterTheBoundedWait) {
  platform::AdmobUnitScript unit;
  unit.showDropped = true;
  sdk.SetUnitScript(kFaUnit, unit);
  auto group = MakeInterstitial();
  group->Initialize();
  ASSERT_TRUE(RunUntil([&] { return group->GetReady(); }));
  journal.clear();
  ASSERT_TRUE(group->Show("fa0_ms", nullptr, Completion()));
  // Waits up to twice the group's own limit, so the limit runs out well inside the wait.
  ASSERT_TRUE(RunUntil([&] { return CountJournal("showFailed:fa0_ms") == 1; }, 2 * Admob_FAGroupController::kShowOpenTimeoutSeconds));
  EXPECT_EQ(journal, (std::vector<std::string>{"beforeOpen:fa0_ms", "complete", "showFailed:fa0_ms", "request:"}));
  EXPECT_EQ(SdkCount("InterstitialAd.Load"), 2u) << "the dropped ad is replaced";
  EXPECT_FALSE(group->IsAwaitingTerminalShowCallback());
}

// Micros are divided by one million, so 1234567 becomes 1.234567 and 1 becomes 0.000001. Without a
// value the report still goes out, with revenue 0 and USD, although that case scripts EUR.
TEST_F(AdmobFSGroupTest, PaidEventsConvertMicrosToCurrencyUnits) {
  struct Case {
    std::optional<std::int64_t> micros;
    std::string currency;
    double revenue;
    std::string expectedCurrency;
  };
  for (const Case& c : {Case{2000, "USD", 0.002, "USD"}, Case{1, "EUR", 0.000001, "EUR"},
                        Case{1234567, "JPY", 1.234567, "JPY"}, Case{0, "USD", 0, "USD"},
                        Case{std::nullopt, "EUR", 0, "USD"}}) {
    SCOPED_TRACE(c.micros.value_or(-1));
    // The wait below ends on the first entry, so one left over from the previous case would
    // satisfy it at once.
    paid.clear();
    platform::AdmobUnitScript unit;
    unit.revenueMicros = c.micros;
    unit.currencyCode = c.currency;
    sdk.SetUnitScript(kFaUnit, unit);
    auto group = MakeInterstitial();
    group->Initialize();
    ASSERT_TRUE(RunUntil([&] { return group->GetReady(); }));
    ASSERT_TRUE(group->Show("fa0_ms", nullptr, nullptr));
    ASSERT_TRUE(RunUntil([&] { return !paid.empty(); }));
    EXPECT_DOUBLE_EQ(paid[0].adRevenue, c.revenue);
    EXPECT_EQ(paid[0].currencyCode, c.expectedCurrency);
  }
}

// Checks first the pool size handed to the SDK, then one full show from the pool. No request may
// follow the close, because refilling is the pool's work.
TEST_F(AdmobFSGroupTest, APreloadGroupServesFromThePoolAndDoesNotReload) {
  struct Buffer {
    std::int32_t configured;
    int used;
  };
  // Zero and negative sizes are expected to become 2, sizes 1, 4 and 5 pass through, and 9 is cut
  // to 5.
  for (const Buffer& b : {Buffer{0, 2}, Buffer{-3, 2}, Buffer{1, 1}, Buffer{4, 4}, Buffer{5, 5}, Buffer{9, 5}}) {
    SCOPED_TRACE(b.configured);
    // Empties the call record, so that each size finds just its own Preload call.
    platform::SdkCalls::Clear();
    auto group = MakeInterstitial(true, b.configured, 0, kFaUnit, "fa_pool");
    group->Initialize();
    auto preloads = platform::SdkCalls::Of(platform::SimGoogleMobileAds::kSdk, "InterstitialAdPreloader.Preload");
    ASSERT_EQ(preloads.size(), 1u);
    EXPECT_EQ(preloads[0].args["bufferSize"], b.used);
    EXPECT_EQ(preloads[0].args["preloadId"], std::string("Interstitial_") + kFaUnit);
    // The debug text keeps the configured size: it says 9 where the pool got 5.
    EXPECT_NE(group->GetDebugInfo().find("AdBufferSize: " + std::to_string(b.configured)), std::string::npos);
  }

  // The preload key is built from the format and the unit, so the other unit gives a pool that the
  // loop has not started. That is why the group is not ready at first.
  auto group = MakeInterstitial(true, 1, 0, kRwUnit, "fa_pool");
  group->Initialize();
  EXPECT_FALSE(group->GetReady());
  ASSERT_TRUE(RunUntil([&] { return group->GetReady(); }));
  EXPECT_EQ(SdkCount("InterstitialAd.Load"), 0u) << "the pool loads, the group does not";
  journal.clear();
  ASSERT_TRUE(group->Show("fa2_moc", nullptr, Completion()));
  ASSERT_TRUE(RunUntil([&] { return CountJournal("complete") == 1; }));
  EXPECT_EQ(journal, (std::vector<std::string>{"beforeOpen:fa2_moc", "displayed:fa2_moc", "paid:fa2_moc",
                                               "closed:fa2_moc", "complete"}))
      << "no request after the close";
  EXPECT_EQ(SdkCount("InterstitialAd.Load"), 0u);
}

// The simulated SDK, but with a preloader that reports an ad it then cannot hand out (another
// consumer took it in between).
class RacingPreloaderSdk final : public platform::IGoogleMobileAds {
 public:
  class RacingPreloader final : public platform::AdPreloader {
   public:
    // Accepts the pool without running any of the three callbacks; the test has no load to wait
    // for.
    bool Preload(const std::string&, const platform::PreloadConfiguration&, Preloaded, FailedToPreload,
                 AdsExhausted) override {
      return true;
    }
    bool IsAdAvailable(const std::string&) override { return true; }
    std::shared_ptr<platform::FullScreenAd> DequeueAd(const std::string&) override {
      ++dequeues;
      return nullptr;
    }
    void Destroy(const std::string&) override {}
    void DestroyAll() override {}
    // Counts the attempts to take an ad; one show must make just one.
    int dequeues = 0;
  };

  // Keeps only a reference, so the wrapped SDK must outlive this object.
  explicit RacingPreloaderSdk(platform::IGoogleMobileAds& sim) : sim_(sim) {}
  void Initialize(std::function<void(const platform::InitializationStatus*)> cb) override { sim_.Initialize(std::move(cb)); }
  void SetRequestConfiguration(const platform::RequestConfiguration& c) override { sim_.SetRequestConfiguration(c); }
  platform::RequestConfiguration GetRequestConfiguration() override { return sim_.GetRequestConfiguration(); }
  void SetiOSAppPauseOnBackground(bool pause) override { sim_.SetiOSAppPauseOnBackground(pause); }
  void OpenAdInspector(std::function<void(const platform::AdError*)> onClosed) override {
    sim_.OpenAdInspector(std::move(onClosed));
  }
  void ExecuteInUpdate(std::function<void()> action) override { sim_.ExecuteInUpdate(std::move(action)); }
  void LoadInterstitialAd(const std::string& id, const platform::AdRequest& r,
                          LoadCallback<platform::InterstitialAd> cb) override {
    sim_.LoadInterstitialAd(id, r, std::move(cb));
  }
  void LoadRewardedAd(const std::string& id, const platform::AdRequest& r, LoadCallback<platform::RewardedAd> cb) override {
    sim_.LoadRewardedAd(id, r, std::move(cb));
  }
  void LoadAppOpenAd(const std::string& id, const platform::AdRequest& r, LoadCallback<platform::AppOpenAd> cb) override {
    sim_.LoadAppOpenAd(id, r, std::move(cb));
  }
  // One preloader answers for every format, whichever the group asks for.
  platform::AdPreloader& Preloader(platform::AdFormat) override { return preloader; }
  std::shared_ptr<platform::BannerView> CreateBannerView(const std::string&, platform::AdSize,
                                                         platform::AdPosition) override {
    return nullptr;
  }

  RacingPreloader preloader;

 private:
  platform::IGoogleMobileAds& sim_;
};

// Reading as ready and taking the ad are two steps, and the ad can vanish between them. Show then
// returns false at once and raises the failure without beforeOpen or the completion, unlike a
// failure that the SDK reports later.
TEST_F(AdmobFSGroupTest, APreloadShowThatFindsThePoolEmptyFailsBeforeTheSdk) {
  RacingPreloaderSdk fake(platform::Sdks::SimulatedGoogleMobileAds());
  // Locals are destroyed in reverse order: the group, then the subscription, then the fake. The
  // fake is therefore still alive while the group is torn down.
  engine::Subscription use = platform::Sdks::Use(fake);
  auto group = MakeInterstitial(true, 2);
  group->Initialize();
  ASSERT_TRUE(group->GetReady());
  EXPECT_FALSE(group->Show("fa0_ms", [&] { Note("before"); }, Completion()));
  EXPECT_EQ(fake.preloader.dequeues, 1);
  EXPECT_EQ(journal, std::vector<std::string>{"showFailed:fa0_ms"}) << "neither action ran";
  EXPECT_FALSE(group->IsAwaitingTerminalShowCallback());
  EXPECT_EQ(CountLog("reason=DequeueNull"), 1);
}

// Both keys are "Interstitial_" plus the same unit id, so the second Initialize joins the first
// group's pool, and one loaded ad makes both groups ready.
TEST_F(AdmobFSGroupTest, TwoPreloadGroupsOverOneUnitShareOnePool) {
  auto a = MakeInterstitial(true, 1, 0, kFaUnit, "fa_a");
  auto b = MakeInterstitial(true, 1, 0, kFaUnit, "fa_b");
  EXPECT_EQ(a->PreloadKey(), b->PreloadKey());
  a->Initialize();
  b->Initialize();
  ASSERT_TRUE(RunUntil([&] { return a->GetReady() && b->GetReady(); }));
  EXPECT_EQ(SdkCount("callback:InterstitialAdPreloader.OnAdPreloaded"), 1u) << "one pool of one ad";
  journal.clear();
  // Takes the pool's only ad during the call itself, so the second show, made without a wait in
  // between, finds nothing.
  ASSERT_TRUE(a->Show("fa_a_pos", nullptr, Completion("a done")));
  EXPECT_FALSE(b->Show("fa_b_pos", [&] { Note("b before"); }, Completion("b done")))
      << "the shared pool's only ad went to the first group and its refill is not in yet";
  EXPECT_EQ(CountJournal("showFailed:fa_b_pos"), 1);
  EXPECT_EQ(CountJournal("b before"), 0);
  ASSERT_TRUE(RunUntil([&] { return CountJournal("a done") == 1; }));
}

// One show uses up the budget of 1. The group then stops and gives up its pool, although that was
// sized for 2 ads, and must read as not ready. ForceInitialize starts a pool again, hence 2
// Preload calls in total.
TEST_F(AdmobFSGroupTest, ABudgetedPreloadGroupStopsAndDestroysItsPool) {
  auto group = MakeInterstitial(true, 2, 1);
  group->Initialize();
  ASSERT_TRUE(RunUntil([&] { return group->GetReady(); }));
  ASSERT_TRUE(group->Show("fa0_ms", nullptr, Completion()));
  ASSERT_TRUE(RunUntil([&] { return CountJournal("complete") == 1; }));
  EXPECT_TRUE(group->StopLogic()->IsStopped());
  EXPECT_EQ(SdkCount("InterstitialAdPreloader.Destroy"), 1u);
  EXPECT_FALSE(group->GetReady());
  EXPECT_TRUE(group->ForceInitialize()) << "revived with a fresh budget";
  EXPECT_EQ(SdkCount("InterstitialAdPreloader.Preload"), 2u);
  ASSERT_TRUE(RunUntil([&] { return group->GetReady(); }));
}

// The text must be available before Initialize, while logicCreated is still False, and it gives
// the configured size 9, not the 5 that the pool would get.
TEST_F(AdmobFSGroupTest, DebugTextAppendsTheAdmobLines) {
  auto group = MakeInterstitial(true, 9);
  EXPECT_EQ(group->PreloadKey(), std::string("Interstitial_") + kFaUnit);
  const std::string before = group->GetDebugInfo();
  EXPECT_NE(before.find("\n=== Admob FS Extra ===\nlogicCreated: False\nIsPreloadAd: True\nAdBufferSize: 9\n"
                        "PreloadKey: Interstitial_" +
                        std::string(kFaUnit) + "\nAPI_N_GetAdReady(): False\nAPI_P_GetAdReady(): False"),
            std::string::npos)
      << before;
  group->Initialize();
  EXPECT_NE(group->GetDebugInfo().find("logicCreated: True"), std::string::npos);
}

}  // namespace
}  // namespace tarn::testing
