/*
 * Exercises the simulated ads SDK through the interface that callers get from Sdks, and checks its
 * answers, its ad events and the calls it records. A test usually installs a script through sim,
 * makes the call, and then advances time with RunFor or RunUntilIdle before it looks at what the
 * callbacks wrote down. Under the first fixture the callbacks run on the main thread, so they
 * write to captured locals without a lock. The threaded fixture at the end keeps the SDK's own
 * thread and therefore needs atomics and a mutex.
 */
#include "platform/admob/sim_google_mobile_ads.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "engine/core/engine.h"
#include "platform/sdk/script_reader.h"
#include "platform/sdk/sdk_calls.h"
#include "platform/sdk/sdk_scheduler.h"
#include "platform/sdks.h"
#include "testsupport/engine_fixture.h"

namespace platform {
namespace {

// This string is both the key of the unit's script and the id given to the load; if the two
// differ, the load runs with the default script.
constexpr const char* kUnit = "ca-app-pub-3940256099942544/1033173712";
constexpr const char* kRewardedUnit = "ca-app-pub-3940256099942544/5224354917";

// The simulated SDK with its work run on the main thread inside the frame hook.
class SimGoogleMobileAdsTest : public testsupport::EngineTest {
 protected:
  // Without this the answers would arrive on the SDK's thread and race with the plain locals that
  // the callbacks below capture by reference.
  void SetUp() override { Sdks::SetSynchronous(true); }

  // Loads one interstitial and runs until it has answered.
  std::shared_ptr<InterstitialAd> LoadInterstitial(const std::string& unit = kUnit) {
    // Captured by reference in the callback, so the load has to be answered before this function
    // returns; that is why it runs until idle here.
    std::shared_ptr<InterstitialAd> loaded;
    Sdks::GoogleMobileAds().LoadInterstitialAd(unit, {}, [&](std::shared_ptr<InterstitialAd> ad, const LoadAdError*) {
      loaded = std::move(ad);
    });
    // EXPECT rather than ASSERT, because a fatal assertion needs a function that returns void. The
    // result is null when the load failed, so callers check it themselves.
    EXPECT_TRUE(Sdks::RunUntilIdle(10));
    return loaded;
  }

  // The names of the ad events recorded for the unit, in order.
  static std::vector<std::string> EventNames() {
    // Keeps the callbacks whose name contains ".On", which leaves out answers such as
    // "callback:InterstitialAd.Load", and cuts the prefix: "callback:RewardedAd.OnAdPaid" becomes
    // "RewardedAd.OnAdPaid". There is no filter by unit, so ads of several units would be mixed in
    // one list.
    std::vector<std::string> out;
    for (const SdkCall& c : SdkCalls::Of(SimGoogleMobileAds::kSdk))
      if (c.IsCallback() && c.call.find(".On") != std::string::npos) out.push_back(c.call.substr(kCallbackPrefix.size()));
    return out;
  }

  // Used to set scripts; the calls under test go through Sdks::GoogleMobileAds() instead.
  SimGoogleMobileAds& sim = Sdks::SimulatedGoogleMobileAds();
};

// Covers an answer with a status, an answer without one, and no answer at all. The call itself is
// recorded in all three cases, the callback only when it really ran.
TEST_F(SimGoogleMobileAdsTest, InitializeAnswersAsScripted) {
  struct Case {
    AdmobInitOutcome outcome;
    bool answers;
    bool withStatus;
  };
  for (const Case& c : {Case{AdmobInitOutcome::Ok, true, true}, Case{AdmobInitOutcome::Null, true, false},
                        Case{AdmobInitOutcome::Never, false, false}}) {
    SCOPED_TRACE(static_cast<int>(c.outcome));
    // The counts at the end of the loop are exact, so calls recorded by the previous case have to
    // go first; otherwise the second case would count two Initialize calls.
    SdkCalls::Clear();
    GoogleMobileAdsScript s;
    s.initialize.outcome = c.outcome;
    s.initialize.latency = 0.5;
    s.initialize.adapters = {{"com.google.android.gms.ads.MobileAds", {AdapterState::Ready, "", 0}},
                             {"com.example.Adapter", {AdapterState::NotReady, "timeout", 30}}};
    sim.SetScript(s);
    int answers = 0;
    std::map<std::string, AdapterStatus> seen;
    Sdks::GoogleMobileAds().Initialize([&](const InitializationStatus* status) {
      ++answers;
      // The Null outcome passes a null pointer, which leaves the map empty and is told apart from
      // Never by the answer count.
      if (status) seen = status->getAdapterStatusMap();
    });
    // Stops one frame short of the scripted latency, so an answer that comes too early is caught.
    RunFor(0.5 - engine::Engine::frameSeconds());
    EXPECT_EQ(answers, 0);
    // Has to succeed for Never as well: an initialisation that will not answer must not keep the
    // scheduler busy.
    ASSERT_TRUE(Sdks::RunUntilIdle(5));
    EXPECT_EQ(answers, c.answers ? 1 : 0);
    EXPECT_EQ(seen.size(), c.withStatus ? 2u : 0u);
    if (c.withStatus) {
      // The subscript would insert a missing key, so the size is compared before this line.
      EXPECT_EQ(seen["com.example.Adapter"].InitializationState, AdapterState::NotReady);
    }
    EXPECT_EQ(SdkCalls::Count(SimGoogleMobileAds::kSdk, "MobileAds.Initialize"), 1u);
    EXPECT_EQ(SdkCalls::Count(SimGoogleMobileAds::kSdk, "callback:MobileAds.Initialize"), c.answers ? 1u : 0u);
  }
}

// Each case must be answered exactly once, whether with an ad, an error or neither.
TEST_F(SimGoogleMobileAdsTest, LoadsAnswerPerUnitScript) {
  struct Case {
    const char* name;
    AdmobUnitScript unit;
    std::string adUnitId;
    bool ad;
    std::optional<int> errorCode;
  };
  AdmobUnitScript fill;
  AdmobUnitScript noFill;
  noFill.fill = false;
  noFill.errorCode = 9;
  noFill.errorMessage = "Mediation no fill.";
  AdmobUnitScript neither;
  neither.nullResult = true;
  // The last id consists of two spaces and counts as empty. Its script would fill, so code 1 can
  // only come from the check of the id and not from the scripted error.
  for (const Case& c : {Case{"fill", fill, kUnit, true, std::nullopt}, Case{"no fill", noFill, kUnit, false, 9},
                        Case{"neither", neither, kUnit, false, std::nullopt},
                        Case{"empty id", fill, "  ", false, 1}}) {
    SCOPED_TRACE(c.name);
    sim.SetUnitScript(c.adUnitId, c.unit);
    std::shared_ptr<InterstitialAd> ad;
    std::optional<int> code;
    std::string message;
    int answers = 0;
    Sdks::GoogleMobileAds().LoadInterstitialAd(c.adUnitId, {}, [&](std::shared_ptr<InterstitialAd> a, const LoadAdError* e) {
      ++answers;
      ad = std::move(a);
      if (e) {
        // Code and message are copied here because the error record is gone once the callback
        // returns.
        code = e->GetCode();
        message = e->GetMessage();
      }
    });
    ASSERT_TRUE(Sdks::RunUntilIdle(5));
    EXPECT_EQ(answers, 1);
    EXPECT_EQ(ad != nullptr, c.ad);
    EXPECT_EQ(code, c.errorCode);
    // The name is a const char*, so it is compared as a std::string; comparing the bare pointers
    // would test addresses and not text.
    if (c.name == std::string("no fill")) {
      EXPECT_EQ(message, "Mediation no fill.");
    }
    if (ad) {
      EXPECT_TRUE(ad->CanShowAd());
      EXPECT_EQ(ad->GetAdUnitID(), kUnit);
      ResponseInfo info = ad->GetResponseInfo();
      EXPECT_EQ(info.GetMediationAdapterClassName(), "com.google.ads.mediation.admob.AdMobAdapter");
      EXPECT_EQ(info.GetLoadedAdapterResponseInfo().AdSourceName, "AdMob Network");
      // Pins the text form, including the quotes and the space after the colon, for code that
      // reads the adapter out of the string.
      EXPECT_NE(info.ToString().find("\"Mediation Adapter Class Name\": \"com.google.ads.mediation.admob.AdMobAdapter\""),
                std::string::npos);
    }
  }
}

// Click, reward and close are counted from the opening, not from Show. With an opening at 0.5 they
// fall at 1.5, 2.5 and 3.5 seconds after Show, and each RunFor below ends just before or after one
// of these times.
TEST_F(SimGoogleMobileAdsTest, AShownRewardedAdRunsItsEventsAtTheScriptedTimes) {
  AdmobUnitScript unit;
  unit.latency = 0.1;
  unit.openLatency = 0.5;
  unit.clickAfter = 1.0;
  unit.rewardAfter = 2.0;
  unit.closeAfter = 3.0;
  unit.revenueMicros = 12345;
  unit.currencyCode = "EUR";
  sim.SetUnitScript(kRewardedUnit, unit);
  std::shared_ptr<RewardedAd> ad;
  Sdks::GoogleMobileAds().LoadRewardedAd(kRewardedUnit, {}, [&](std::shared_ptr<RewardedAd> a, const LoadAdError*) {
    ad = std::move(a);
  });
  ASSERT_TRUE(Sdks::RunUntilIdle(5));
  ASSERT_TRUE(ad);
  std::vector<std::string> seen;
  std::int64_t micros = 0;
  std::string currency;
  double rewardAmount = 0;
  ad->OnAdFullScreenContentOpened.Add([&] { seen.push_back("opened"); });
  ad->OnAdImpressionRecorded.Add([&] { seen.push_back("impression"); });
  ad->OnAdPaid.Add([&](const AdValue* v) {
    seen.push_back("paid");
    // The pointer is not null here because the script gives a revenue; the fields are copied since
    // the record does not outlive the callback.
    micros = v->Value;
    currency = v->CurrencyCode;
  });
  ad->OnAdClicked.Add([&] { seen.push_back("clicked"); });
  ad->OnAdFullScreenContentClosed.Add([&] { seen.push_back("closed"); });
  ad->OnAdFullScreenContentFailed.Add([&](const AdError*) { seen.push_back("failed"); });
  ad->Show([&](const Reward* r) {
    seen.push_back("reward");
    rewardAmount = r->Amount;
  });
  // Show uses the ad up at once, well before it opens.
  EXPECT_FALSE(ad->CanShowAd());
  // Ends one frame before the opening at 0.5. The next two steps keep that offset and so end one
  // frame before 2.5 and one frame before 3.5.
  RunFor(0.5 - engine::Engine::frameSeconds());
  EXPECT_TRUE(seen.empty());
  // Now at 2.5 seconds less one frame: the click at 1.5 has happened and the reward is still one
  // frame away.
  RunFor(2.0);
  EXPECT_EQ(seen, (std::vector<std::string>{"opened", "impression", "paid", "clicked"}));
  RunFor(1.0);
  EXPECT_EQ(seen, (std::vector<std::string>{"opened", "impression", "paid", "clicked", "reward"}));
  // Passes 3.5 seconds, where the ad closes; the reward must already have been given by then.
  RunFor(0.1);
  EXPECT_EQ(seen, (std::vector<std::string>{"opened", "impression", "paid", "clicked", "reward", "closed"}));
  EXPECT_EQ(micros, 12345);
  EXPECT_EQ(currency, "EUR");
  EXPECT_EQ(rewardAmount, 10);
  // The reward reaches the caller through the callback given to Show, yet it is recorded as an
  // event of the ad, between the click and the close.
  EXPECT_EQ(EventNames(), (std::vector<std::string>{"RewardedAd.OnAdFullScreenContentOpened",
                                                    "RewardedAd.OnAdImpressionRecorded", "RewardedAd.OnAdPaid",
                                                    "RewardedAd.OnAdClicked", "RewardedAd.OnUserEarnedReward",
                                                    "RewardedAd.OnAdFullScreenContentClosed"}));
}

// The close comes 1 second after opening and the reward would be due at 2, so it is dropped.
// Clearing the revenue does not suppress the paid event; it arrives with a null value, which
// handlers have to expect.
TEST_F(SimGoogleMobileAdsTest, ClosingBeforeTheRewardGrantsNoneAndAPaidEventMayCarryNoValue) {
  AdmobUnitScript unit;
  unit.closeAfter = 1.0;
  unit.rewardAfter = 2.0;
  unit.revenueMicros.reset();
  sim.SetUnitScript(kRewardedUnit, unit);
  std::shared_ptr<RewardedAd> ad;
  Sdks::GoogleMobileAds().LoadRewardedAd(kRewardedUnit, {}, [&](std::shared_ptr<RewardedAd> a, const LoadAdError*) {
    ad = std::move(a);
  });
  ASSERT_TRUE(Sdks::RunUntilIdle(5));
  ASSERT_TRUE(ad);
  int rewards = 0, closes = 0, paidWithoutValue = 0;
  // Adds 1 for a null value and 0 otherwise, so the final 1 shows both that the event came and
  // that it was empty.
  ad->OnAdPaid.Add([&](const AdValue* v) { paidWithoutValue += v == nullptr; });
  ad->OnAdFullScreenContentClosed.Add([&] { ++closes; });
  ad->Show([&](const Reward*) { ++rewards; });
  ASSERT_TRUE(Sdks::RunUntilIdle(10));
  EXPECT_EQ(rewards, 0);
  EXPECT_EQ(closes, 1);
  EXPECT_EQ(paidWithoutValue, 1);
}

// Four ways for Show to fail, each raising the failure event exactly once.
TEST_F(SimGoogleMobileAdsTest, ShowFailuresCarryTheirErrors) {
  struct Case {
    const char* name;
    bool scriptedFailure;
    bool errorNull;
    bool destroyFirst;
    bool showTwice;
    std::optional<int> code;
  };
  // Every case scripts error code 4, but it is used only where showFails is set. Codes 2 and 1 are
  // the simulation's own, for a destroyed ad and for one already shown.
  for (const Case& c : {Case{"scripted", true, false, false, false, 4}, Case{"scripted null", true, true, false, false, std::nullopt},
                        Case{"destroyed", false, false, true, false, 2}, Case{"shown twice", false, false, false, true, 1}}) {
    SCOPED_TRACE(c.name);
    AdmobUnitScript unit;
    unit.showFails = c.scriptedFailure;
    unit.showErrorNull = c.errorNull;
    unit.showErrorCode = 4;
    unit.showErrorMessage = "Mediation show error.";
    sim.SetUnitScript(kUnit, unit);
    std::shared_ptr<InterstitialAd> ad = LoadInterstitial();
    ASSERT_TRUE(ad);
    int failures = 0, opens = 0;
    std::optional<int> code;
    ad->OnAdFullScreenContentFailed.Add([&](const AdError* e) {
      ++failures;
      // A null error leaves the code empty, just as if no event had come; the failure count tells
      // the two apart.
      code = e ? std::optional<int>(e->GetCode()) : std::nullopt;
    });
    ad->OnAdFullScreenContentOpened.Add([&] { ++opens; });
    if (c.destroyFirst) ad->Destroy();
    // Lets the first show run through to its close. The handlers stay attached, so the single
    // failure expected below must come from the second Show.
    if (c.showTwice) {
      ad->Show();
      ASSERT_TRUE(Sdks::RunUntilIdle(10));
      ASSERT_EQ(opens, 1);
    }
    ad->Show();
    ASSERT_TRUE(Sdks::RunUntilIdle(10));
    EXPECT_EQ(failures, 1);
    EXPECT_EQ(code, c.code);
    EXPECT_EQ(opens, c.showTwice ? 1 : 0);
  }
}

TEST_F(SimGoogleMobileAdsTest, ADroppedShowNeitherOpensNorFails) {
  // Builds {"units": {"<unit id>": {"showDropped": true}}} and goes through Configure, so the
  // key's parsing is tested along with its effect.
  sim.Configure(nlohmann::json::parse(R"({"units": {")" + std::string(kUnit) + R"(": {"showDropped": true}}})"));
  ASSERT_TRUE(sim.script().ForUnit(kUnit).showDropped);
  std::shared_ptr<InterstitialAd> ad = LoadInterstitial();
  ASSERT_TRUE(ad);
  int callbacks = 0;
  ad->OnAdFullScreenContentFailed.Add([&](const AdError*) { ++callbacks; });
  ad->OnAdFullScreenContentOpened.Add([&] { ++callbacks; });
  ad->OnAdFullScreenContentClosed.Add([&] { ++callbacks; });
  ad->Show();
  // Reaching idle without a callback shows that the silence is final and not just a long delay.
  ASSERT_TRUE(Sdks::RunUntilIdle(60));
  EXPECT_EQ(callbacks, 0);
  EXPECT_EQ(SdkCalls::Count(SimGoogleMobileAds::kSdk, "InterstitialAd.Show"), 1u);
}

// Follows a pool of two slots from filling, through being emptied and refilled, to its destruction
// while a load is still pending.
TEST_F(SimGoogleMobileAdsTest, ThePreloaderKeepsItsPoolFilled) {
  AdmobUnitScript unit;
  unit.latency = 0.5;
  sim.SetUnitScript(kUnit, unit);
  AdPreloader& preloader = Sdks::GoogleMobileAds().Preloader(AdFormat::Interstitial);
  std::vector<std::string> events;
  // Wrapped in a lambda so that the same request can be made twice; the second one must return
  // false and leave the running pool as it is.
  auto preload = [&] {
    return preloader.Preload("Interstitial_x", PreloadConfiguration{kUnit, 2, {}},
                             [&](const std::string& id, const ResponseInfo* r) {
                               events.push_back("preloaded " + id + " " + r->GetMediationAdapterClassName());
                             },
                             [&](const std::string& id, const AdError*) { events.push_back("failed " + id); },
                             [&](const std::string& id) { events.push_back("exhausted " + id); });
  };
  EXPECT_TRUE(preload());
  EXPECT_FALSE(preload()) << "a second preload keeps the pool";
  // Both loads take 0.5 seconds, so nothing can be ready yet.
  EXPECT_FALSE(preloader.IsAdAvailable("Interstitial_x"));
  ASSERT_TRUE(Sdks::RunUntilIdle(5));
  // One event per slot. Had the second request started loads of its own, there would be more than
  // two.
  EXPECT_EQ(events.size(), 2u);
  EXPECT_TRUE(preloader.IsAdAvailable("Interstitial_x"));

  std::shared_ptr<FullScreenAd> a = preloader.DequeueAd("Interstitial_x");
  std::shared_ptr<FullScreenAd> b = preloader.DequeueAd("Interstitial_x");
  // The second take emptied the pool and raised the exhausted event; this third one gets null and
  // must not raise it again, as the count of 1 below confirms.
  EXPECT_EQ(preloader.DequeueAd("Interstitial_x"), nullptr);
  ASSERT_TRUE(a && b);
  EXPECT_NE(a, b);
  EXPECT_EQ(a->Format(), AdFormat::Interstitial);
  EXPECT_FALSE(preloader.IsAdAvailable("Interstitial_x"));
  ASSERT_TRUE(Sdks::RunUntilIdle(5));
  EXPECT_EQ(std::count(events.begin(), events.end(), "exhausted Interstitial_x"), 1);
  // Two first fills plus two replacements make 4. The failed take adds no load.
  EXPECT_EQ(std::count(events.begin(), events.end(),
                       "preloaded Interstitial_x com.google.ads.mediation.admob.AdMobAdapter"),
            4)
      << "both taken ads were replaced";

  (void)preloader.DequeueAd("Interstitial_x");
  // The take just before this leaves one ad ready and starts a replacement load, so the pool is
  // destroyed with an answer outstanding.
  preloader.Destroy("Interstitial_x");
  // Read after Destroy, so only events raised later would change the size.
  const std::size_t before = events.size();
  ASSERT_TRUE(Sdks::RunUntilIdle(5));
  EXPECT_EQ(events.size(), before) << "a destroyed pool's pending loads answer nothing";
  EXPECT_FALSE(preloader.IsAdAvailable("Interstitial_x"));
}

// A failed slot is not retried by itself, so exactly one error is expected and the run can become
// idle. The other two callbacks are null, which the preloader has to accept.
TEST_F(SimGoogleMobileAdsTest, AFailedPreloadReportsItsError) {
  AdmobUnitScript unit;
  unit.fill = false;
  unit.errorCode = 3;
  sim.SetUnitScript(kUnit, unit);
  std::vector<int> codes;
  Sdks::GoogleMobileAds().Preloader(AdFormat::Rewarded).Preload(
      "Rewarded_x", PreloadConfiguration{kUnit, 1, {}}, nullptr,
      [&](const std::string&, const AdError* e) { codes.push_back(e->GetCode()); }, nullptr);
  ASSERT_TRUE(Sdks::RunUntilIdle(5));
  EXPECT_EQ(codes, std::vector<int>{3});
  EXPECT_FALSE(Sdks::GoogleMobileAds().Preloader(AdFormat::Rewarded).IsAdAvailable("Rewarded_x"));
}

TEST_F(SimGoogleMobileAdsTest, RecordsTheRequestConfigurationAndEveryCall) {
  RequestConfiguration config;
  config.TestDeviceIds = {"ABC", "SIMULATOR"};
  config.MaxAdContentRating = MaxAdContentRating::T;
  config.TagForUnderAgeOfConsent = TagForUnderAgeOfConsent::False;
  Sdks::GoogleMobileAds().SetRequestConfiguration(config);
  EXPECT_EQ(Sdks::GoogleMobileAds().GetRequestConfiguration(), config);
  auto calls = SdkCalls::Of(SimGoogleMobileAds::kSdk, "MobileAds.SetRequestConfiguration");
  ASSERT_EQ(calls.size(), 1u);
  // A braced list of two strings makes a JSON array, not a key and a value.
  EXPECT_EQ(calls[0].args["testDeviceIds"], (nlohmann::json{"ABC", "SIMULATOR"}));
  EXPECT_EQ(calls[0].args["maxAdContentRating"], "T");
  EXPECT_EQ(calls[0].args["tagForUnderAgeOfConsent"], "False");
  // The test never sets this tag; it is recorded with its default and not left out.
  EXPECT_EQ(calls[0].args["tagForChildDirectedTreatment"], "Unspecified");

  std::shared_ptr<InterstitialAd> ad = LoadInterstitial();
  ASSERT_TRUE(ad);
  ad->Show();
  ASSERT_TRUE(Sdks::RunUntilIdle(10));
  std::vector<std::string> names;
  for (const SdkCall& c : SdkCalls::Of(SimGoogleMobileAds::kSdk)) names.push_back(c.call);
  // Compares the whole record in order, so any extra call breaks it. The GetRequestConfiguration
  // entry comes from the comparison above, and there is no click because the default script has
  // none.
  EXPECT_EQ(names, (std::vector<std::string>{
                       "MobileAds.SetRequestConfiguration", "MobileAds.GetRequestConfiguration",
                       "InterstitialAd.Load", "callback:InterstitialAd.Load", "InterstitialAd.Show",
                       "callback:InterstitialAd.OnAdFullScreenContentOpened",
                       "callback:InterstitialAd.OnAdImpressionRecorded", "callback:InterstitialAd.OnAdPaid",
                       "callback:InterstitialAd.OnAdFullScreenContentClosed"}));
  auto paid = SdkCalls::Of(SimGoogleMobileAds::kSdk, "callback:InterstitialAd.OnAdPaid");
  EXPECT_EQ(paid[0].args["valueMicros"], 2000);
  EXPECT_EQ(paid[0].args["currencyCode"], "USD");
}

// Checks that absent keys are inherited, null clears an optional value, and both forms of an
// adapter entry are read.
TEST_F(SimGoogleMobileAdsTest, ConfiguresFromTheScenarioSection) {
  sim.Configure(nlohmann::json::parse(R"({
    "initialize": {"latency": 1.5, "outcome": "null",
                   "adapters": {"a": "NotReady", "b": {"state": "Ready", "description": "ok", "latency": 12}}},
    "default": {"fill": false, "latency": 2, "closeAfter": null},
    "units": {"u1": {"fill": true, "revenueMicros": 999, "precision": "Precise", "clickAfter": 0.5}}
  })"));
  GoogleMobileAdsScript s = sim.script();
  EXPECT_DOUBLE_EQ(s.initialize.latency, 1.5);
  EXPECT_EQ(s.initialize.outcome, AdmobInitOutcome::Null);
  EXPECT_EQ(s.initialize.adapters["b"], (AdapterStatus{AdapterState::Ready, "ok", 12}));
  EXPECT_EQ(s.initialize.adapters["a"].InitializationState, AdapterState::NotReady);
  EXPECT_FALSE(s.defaults.fill);
  EXPECT_FALSE(s.defaults.closeAfter.has_value());
  // Refers to an entry inside s, so s must stay alive and its units unchanged while u1 is used.
  const AdmobUnitScript& u1 = s.ForUnit("u1");
  EXPECT_TRUE(u1.fill);
  EXPECT_DOUBLE_EQ(u1.latency, 2) << "a unit starts from the default";
  EXPECT_EQ(u1.revenueMicros, 999);
  EXPECT_EQ(u1.precision, AdValuePrecision::Precise);
  EXPECT_EQ(u1.clickAfter, 0.5);
  // An unlisted unit gets the default script, which this section set to not fill.
  EXPECT_FALSE(s.ForUnit("other").fill);

  // Covers unknown names for each enum, a number in place of a boolean, a negative latency,
  // fractional micros, and unknown keys both at the top and inside a script.
  for (const char* bad : {R"({"initialize": {"outcome": "maybe"}})", R"({"initialize": {"adapters": {"a": "Up"}}})",
                          R"({"default": {"fill": 1}})", R"({"default": {"latency": -1}})",
                          R"({"units": {"u": {"revenueMicros": 1.5}}})", R"({"units": {"u": {"precision": "Exact"}}})",
                          R"({"unknown": 1})", R"({"default": {"colour": "red"}})"}) {
    SCOPED_TRACE(bad);
    EXPECT_THROW(sim.Configure(nlohmann::json::parse(bad)), ScriptError);
  }
  // Goes in through the full scenario this time. The default fill was false until here, so reading
  // true proves that the "admob" section reached this simulation.
  EXPECT_NO_THROW(Sdks::Configure(nlohmann::json::parse(R"({"admob": {"default": {"fill": true}}})")));
  EXPECT_TRUE(sim.script().defaults.fill);
}

// The SDK answering from its own thread.
class SimGoogleMobileAdsThreaded : public testsupport::EngineTest {};

// Checks the thread of two answers and three ad events. The counters are atomic and the ad pointer
// is guarded because the callbacks run beside the main thread.
TEST_F(SimGoogleMobileAdsThreaded, CallbacksAndAdEventsRunOnTheSdkThread) {
  std::atomic<int> offMain{0};
  std::atomic<int> calls{0};
  std::shared_ptr<InterstitialAd> ad;
  std::mutex mutex;
  auto note = [&] {
    ++calls;
    // Being off the main thread is not enough; it must be the one thread that the scheduler keeps
    // for this SDK.
    if (!engine::Engine::IsMainThread() && std::this_thread::get_id() == SdkScheduler::ThreadId(SimGoogleMobileAds::kSdk))
      ++offMain;
  };
  Sdks::GoogleMobileAds().Initialize([&](const InitializationStatus*) { note(); });
  Sdks::GoogleMobileAds().LoadInterstitialAd(kUnit, {}, [&](std::shared_ptr<InterstitialAd> a, const LoadAdError*) {
    note();
    std::lock_guard lock(mutex);
    ad = std::move(a);
  });
  ASSERT_TRUE(Sdks::RunUntilIdle(10));
  std::shared_ptr<InterstitialAd> shown;
  {
    // Copies the pointer under the lock; handlers are then added before Show, so no event can be
    // missed.
    std::lock_guard lock(mutex);
    shown = ad;
  }
  ASSERT_TRUE(shown);
  shown->OnAdFullScreenContentOpened.Add(note);
  shown->OnAdPaid.Add([&](const AdValue*) { note(); });
  shown->OnAdFullScreenContentClosed.Add(note);
  shown->Show();
  ASSERT_TRUE(Sdks::RunUntilIdle(10));
  // Five calls: initialisation, load, opened, paid and closed. The next line requires the same
  // five to have been on the SDK's thread.
  EXPECT_EQ(calls.load(), 5);
  EXPECT_EQ(offMain.load(), 5);
}

}  // namespace
}  // namespace platform
