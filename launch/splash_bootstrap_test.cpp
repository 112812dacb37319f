// The splash launch sequence over a scripted facade: its waits and their bounds, the step events in
// order, the three launch ads, the first-launch preload and the choice of the next scene.
#include "launch/splash_bootstrap.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/scene.h"
#include "engine/core/time.h"
#include "engine/json/json_utility.h"
#include "engine/prefs/player_prefs.h"
#include "framework/ads/api/net_caller_api.h"
#include "framework/ads/api/net_event_system.h"
#include "framework/ads/api/net_events_hub.h"
#include "framework/ads/api/pu_layout.h"
#include "framework/common/load_scene_manager.h"
#include "framework/common/main_thread_dispatcher.h"
#include "platform/android/android_runtime.h"
#include "platform/android/java_bridge.h"
#include "platform/android/sim_android_ads.h"
#include "platform/android/sim_java_bridge.h"
#include "platform/firebase/sim_firebase_analytics.h"
#include "platform/sdk/sdk_calls.h"
#include "platform/sdks.h"
#include "testsupport/engine_fixture.h"

namespace launch {
namespace {

using tarn::AdInfo;
using tarn::NetEventSystem;

// Fills only the two fields the tests need. The default source does not contain "admob" in any
// letter case, so an ad built without a second argument leads to the plain rectangle.
AdInfo Of(std::string group, std::string source = "com.lorvane.sim.SimAdapter") {
  AdInfo info;
  info.group = std::move(group);
  info.adSource = std::move(source);
  return info;
}

// The record with every launch ad configured; tests change what they need.
SplashConfigV2 FullConfig() {
  // The native splash and the full-screen native ad are answered at once by the scripted hub, so
  // their 2 s load limits matter only in tests that withhold an answer. The empty preloadAd means
  // no onboarding wait, and the backup unit id stays empty.
  SplashConfigV2 c;
  c.nativeSplashGroup = "pu_splash";
  c.nativeSplashShowTime = 1;
  c.nativeSplashLoadTimeOut = 2;
  c.preloadAd = "";
  c.preloadAdTimeOut = 2;
  c.interSplashAdUnitId = "unit-it";
  c.interLoadAdTimeout = 2;
  c.nativeAfterInterGroup = "fa_splash_native";
  c.nativeAfterInterLoadTimeout = 2;
  c.firstOpenNextScene = "Intro";
  c.nextScene = "Garage";
  return c;
}

// The facade answered by the test: every call is noted, and the pop-up and full-screen groups load
// and show the way a back-end reports them, unless the test says otherwise.
class SplashSequenceTest : public testsupport::EngineTest {
 protected:
  void SetUp() override {
    engine::PlayerPrefs::SetStore(nullptr);
    platform::Sdks::SetSynchronous(true);
    platform::Sdks::Install();
    tarn::MainThreadDispatcher::CreateHiddenInstance();
    // ReadConfig accepts only known scenes. Without this registration "Intro" would be replaced by
    // the garage, and the first-launch tests could not tell the two outcomes apart. The empty
    // builders make both scenes loadable with nothing in them.
    for (const char* scene : {"Intro", "Garage"}) engine::SceneManager::RegisterScene(scene, [] {});
    // The interstitial answers after 0.5, inside the 2 s of interLoadAdTimeout and before the
    // native splash has been shown for its 1 s. The expected event order of the first-launch test
    // depends on both relations.
    Script("unit-it", [](auto& s) { s.latency = 0.5; });

    tarn::NetEventsHub* hub = tarn::NetHubLocator::Hub();
    ASSERT_NE(hub, nullptr);
    // The hub functions capture the fixture and read its fields when they are called, so a test
    // can still change configText, remoteReady or preloadReady after SetUp, even while the
    // sequence is running.
    hub->RemoteConfig_GetCustom = [this](std::string_view key) {
      return key == "splash_config" ? configText : std::string();
    };
    hub->RemoteConfig_IsFetchComplete = [this] { return remoteReady; };
    hub->AdmobMediation_IsInitComplete = [] { return true; };
    // The load is reported from inside the call that asks for it, so a listener that subscribes
    // only after the call misses it. With popupLoads false there is no answer at all, not even a
    // failure, and only the caller's time-out ends the wait.
    hub->PU_InitManually = [this](std::string_view group) {
      calls.push_back("PU_InitManually " + std::string(group));
      if (popupLoads) NetEventSystem::OnRectLoaded().Invoke(Of(std::string(group), popupSource));
    };
    hub->PU_ForceInit = [this](std::string_view group) { calls.push_back("PU_ForceInit " + std::string(group)); };
    hub->PU_UpdatePos = [this](std::string_view pos, tarn::PULayout* layout) {
      calls.push_back("PU_UpdatePos " + std::string(pos));
      placedOn = layout;
    };
    // Displayed and paid are raised before the call returns, in the order in which the expected
    // list has 5_na_s_s_displayed and 5_na_s_s_paid.
    hub->PU_Show = [this](std::string_view pos) {
      calls.push_back("PU_Show " + std::string(pos));
      NetEventSystem::OnRectDisplayed().Invoke(Of(std::string(pos)));
      NetEventSystem::OnRectPaid().Invoke(Of(std::string(pos)), tarn::AdValueInfo{0.001, "USD"});
    };
    hub->PU_Hide = [this](std::string_view pos) { calls.push_back("PU_Hide " + std::string(pos)); };
    // Only the onboarding group can become showable, and only once a test sets preloadReady. The
    // load event that PU_InitManually raises for it does not change this answer.
    hub->PU_AbleToShow = [this](std::string_view pos) { return preloadReady && pos == "pu_onboarding"; };
    hub->FA_InitManually = [this](std::string_view group) {
      calls.push_back("FA_InitManually " + std::string(group));
      NetEventSystem::OnFsLoaded().Invoke(Of(std::string(group)));
    };
    // A successful show has three parts: the displayed and closed events, the done callback after
    // them, and true as the result. The refused-show tests leave out the events and still call
    // done, so the callback alone must not count as a success.
    hub->FA_Show = [this](std::string_view pos, tarn::AdAction done) {
      calls.push_back("FA_Show " + std::string(pos));
      NetEventSystem::OnFsDisplayed().Invoke(Of(std::string(pos)));
      NetEventSystem::OnFsClosed().Invoke(Of(std::string(pos)));
      if (done) done();
      return true;
    };
  }

  // The edit works on the script that ForUnit gives for the unit and the whole script is then
  // stored again, so a test changes just the fields its lambda names.
  static void Script(const std::string& unit, const std::function<void(platform::AndroidAdsUnitScript&)>& edit) {
    platform::SimAndroidAds& sdk = platform::JavaBridge::SimulatedAds();
    platform::AndroidAdsUnitScript script = sdk.script().ForUnit(unit);
    edit(script);
    sdk.SetUnitScript(unit, script);
  }

  // The record goes through JSON text, so each sequence test also runs the parsing in ReadConfig.
  // Call it before the launch reaches its configuration step, since the text is read there.
  void UseConfig(const SplashConfigV2& config) { configText = engine::JsonUtility::ToJson(config); }

  // The splash object as the first scene holds it, with its two pop-up rectangles.
  SplashBoostrapV2* CreateSplash() {
    auto* layouts = engine::GameObject::Create("Layouts");
    layout = engine::GameObject::Create("Plain", layouts->transform())->AddComponent<tarn::PULayout>();
    admobLayout = engine::GameObject::Create("Admob", layouts->transform())->AddComponent<tarn::PULayout>();
    auto* go = engine::GameObject::Create("Splash");
    // The component is added while its object is inactive, so the launch cannot begin before both
    // rectangles are assigned. Activating the object starts it, and part of the work is done
    // before this function returns: the first-open mark is already set by then.
    go->SetActive(false);
    auto* splash = go->AddComponent<SplashBoostrapV2>();
    splash->_nativeSplashLayout = layout;
    splash->_nativeSplashAdmobLayout = admobLayout;
    go->SetActive(true);
    return splash;
  }

  // The launch events (their f_/n_ form), in order.
  static std::vector<std::string> StepEvents() {
    std::vector<std::string> names;
    // rfind with position 0 is a starts-with test. Each step is also sent with an a_ prefix;
    // leaving that form out keeps one entry per step. For example, "f_5_it_l_s" and "n_5_it_l_s"
    // both become "5_it_l_s", so the result does not tell a first launch from a later one; use
    // Sent with the full name for that.
    for (const auto& e : platform::Sdks::SimulatedFirebaseAnalytics().events())
      if (e.name.rfind("f_", 0) == 0 || e.name.rfind("n_", 0) == 0) names.push_back(e.name.substr(2));
    return names;
  }
  static bool Sent(const std::string& name) {
    return !platform::Sdks::SimulatedFirebaseAnalytics().events(name).empty();
  }
  static std::size_t BridgeCalls(std::string_view method) {
    return platform::SdkCalls::Count(platform::SimJavaBridge::kSdk, "AdsPublicApi." + std::string(method));
  }
  static std::string Active() { return engine::SceneManager::GetActiveScene().name(); }

  // While this is empty, ReadConfig falls back to the settings asset's default, so a sequence test
  // that needs its own values has to call UseConfig.
  std::string configText;
  bool remoteReady = true;
  bool popupLoads = true;
  bool preloadReady = false;
  std::string popupSource = "com.lorvane.sim.SimAdapter";
  std::vector<std::string> calls;
  // The rectangle passed to the latest PU_UpdatePos call, or null if nothing was placed; compare
  // it with layout and admobLayout.
  tarn::PULayout* placedOn = nullptr;
  tarn::PULayout* layout = nullptr;
  tarn::PULayout* admobLayout = nullptr;
};

TEST_F(SplashSequenceTest, AFirstLaunchShowsTheLaunchAdsInOrderAndOpensTheFirstLaunchScene) {
  UseConfig(FullConfig());
  // Held weakly because the object is destroyed when "Intro" replaces its scene; a plain pointer
  // would dangle by the time of the alive() check below.
  engine::WeakRef<SplashBoostrapV2> splash(CreateSplash());
  // The stored mark is already 1 here, yet this run still sends f_ events and opens "Intro". The
  // sequence therefore cannot decide on a first launch by reading this key again at a later step.
  EXPECT_EQ(engine::PlayerPrefs::GetInt("user_first_open", 0), 1) << "marked before anything else runs";
  ASSERT_TRUE(engine::Engine::RunUntil([&] { return Active() == "Intro"; }, 30));

  // The whole list is compared, so an added, missing or moved event fails the test. The
  // interleaving comes from the scripted times: the interstitial answers at 0.5, which puts
  // 5_it_l_e ahead of 5_na_s_e, sent when the 1 s show time is over.
  EXPECT_EQ(StepEvents(),
            (std::vector<std::string>{
                "1_firebase_end", "2_internet_start", "2_internet_end", "3_admob_start", "3_admob_end",
                "4_remote_start", "4_remote_end", "5_ads_start",
                // The native splash loads (here at once) and shows; the interstitial loads beside it.
                "5_na_l_s", "5_na_l_s_loaded", "5_na_l_e", "5_na_s_s", "5_na_s_s_displayed", "5_na_s_s_paid",
                "5_it_l_s",
                // The full-screen native ad loads once the native splash has its outcome.
                "5_naf_l_s", "5_naf_l_s_loaded", "5_naf_l_e", "5_it_l_s_loaded", "5_it_l_e", "5_na_s_e",
                // The show phase: the interstitial and, in the same frame, the full-screen native ad.
                "5_it_s_s", "5_naf_s_s", "5_naf_s_s_displayed", "5_naf_s_s_closed", "5_naf_s_e",
                "5_it_s_s_displayed", "5_it_s_s_paid", "5_it_s_s_closed", "5_it_s_e", "5_ads_end",
                "6_end_splash"}));
  EXPECT_TRUE(Sent("a_6_end_splash")) << "every step also counts in the all-launches form";
  // The pop-up is hidden only after the full-screen native ad has been shown, although its own
  // show step ended earlier with 5_na_s_e.
  EXPECT_EQ(calls, (std::vector<std::string>{"PU_InitManually pu_splash", "PU_UpdatePos pu_splash",
                                             "PU_Show pu_splash", "FA_InitManually fa_splash_native",
                                             "FA_Show fa_splash_native", "PU_Hide pu_splash"}));
  EXPECT_EQ(placedOn, layout) << "a source without \"admob\" takes the plain rectangle";
  EXPECT_FALSE(splash.alive()) << "it went with its scene";
  EXPECT_EQ(NetEventSystem::OnRectPaid().Count(), 0u) << "the repositories let go when the splash ends";
  EXPECT_EQ(NetEventSystem::OnFsClosed().Count(), 0u);
}

TEST_F(SplashSequenceTest, ALaterLaunchOpensTheOtherSceneAndNeverWaitsForThePreload) {
  // Set before the splash exists, because the mark is read and written while the splash starts.
  engine::PlayerPrefs::SetInt("user_first_open", 1);
  SplashConfigV2 config = FullConfig();
  // A group is configured on purpose: the missing PU_InitManually call then proves that the kind
  // of launch left the preload out, and not an empty group name.
  config.preloadAd = "pu_onboarding";
  config.preloadAdTimeOut = 20;
  UseConfig(config);
  CreateSplash();
  ASSERT_TRUE(engine::Engine::RunUntil([&] { return Active() == "Garage"; }, 30));
  EXPECT_EQ(std::count(calls.begin(), calls.end(), "PU_InitManually pu_onboarding"), 0);
  EXPECT_EQ(StepEvents().front(), "1_firebase_end");
  EXPECT_TRUE(Sent("n_6_end_splash"));
  EXPECT_FALSE(Sent("f_6_end_splash"));
}

TEST_F(SplashSequenceTest, TheFirstLaunchGivesTheOnboardingGroupItsTimeAndStopsEarlyWhenItIsReady) {
  SplashConfigV2 config = FullConfig();
  config.preloadAd = "pu_onboarding";
  config.preloadAdTimeOut = 20;
  UseConfig(config);
  CreateSplash();
  ASSERT_TRUE(engine::Engine::RunUntil([&] { return Sent("f_5_ads_end"); }, 30));
  // The scripted hub has already reported this group as loaded, but the wait goes on. It ends on
  // PU_AbleToShow, not on the load event.
  EXPECT_EQ(std::count(calls.begin(), calls.end(), "PU_InitManually pu_onboarding"), 1);
  // 5 s is well inside the 20 s time-out, so a missing end event means the wait is still open.
  // After preloadReady changes, two steps are enough to finish it, which a time-out could not
  // explain.
  RunFor(5);
  EXPECT_FALSE(Sent("f_6_end_splash")) << "waiting for the onboarding group";
  preloadReady = true;
  Step(2);
  EXPECT_TRUE(Sent("f_6_end_splash"));
}

TEST_F(SplashSequenceTest, TheOnboardingWaitEndsOnItsLoadFailureOrItsTimeOut) {
  SplashConfigV2 config = FullConfig();
  config.preloadAd = "pu_onboarding";
  config.preloadAdTimeOut = 3;
  UseConfig(config);
  CreateSplash();
  // A failure of another group, and one before the configuration was read, change nothing.
  NetEventSystem::OnRectLoadFailed().Invoke(Of("pu_onboarding"), 3, "No fill");
  ASSERT_TRUE(engine::Engine::RunUntil([&] { return Sent("f_5_ads_end"); }, 30));
  // preloadReady stays false in this test, so only a failure report or the 3 s time-out can end
  // the wait. The report for another group has to leave it open, and the next one, for the
  // configured group, has to close it within two steps.
  NetEventSystem::OnRectLoadFailed().Invoke(Of("pu_other"), 3, "No fill");
  Step(2);
  EXPECT_FALSE(Sent("f_6_end_splash"));
  NetEventSystem::OnRectLoadFailed().Invoke(Of("pu_onboarding"), 3, "No fill");
  Step(2);
  EXPECT_TRUE(Sent("f_6_end_splash"));
  // Without the report the wait ends with its time-out.
  ASSERT_TRUE(engine::Engine::RunUntil([&] { return Active() == "Intro"; }, 5));
}

TEST_F(SplashSequenceTest, AnInterstitialThatLoadsAfterItsTimeOutIsStillShown) {
  SplashConfigV2 config = FullConfig();
  // Counted from the start of the load, the wait gives up at 0.5 s and sends the timeout and
  // missed events, and the ad arrives at 1.5 s. The native splash holds back the show phase for 4
  // s, so the interstitial is ready when its status is checked there.
  config.interLoadAdTimeout = 0.5;
  config.nativeSplashShowTime = 4;  // the show phase starts long after the interstitial's answer
  UseConfig(config);
  Script("unit-it", [](auto& s) { s.latency = 1.5; });
  CreateSplash();
  ASSERT_TRUE(engine::Engine::RunUntil([&] { return Active() == "Intro"; }, 40));
  EXPECT_TRUE(Sent("f_5_it_l_s_timeout"));
  EXPECT_TRUE(Sent("f_5_it_l_m"));
  EXPECT_TRUE(Sent("f_5_it_s_s")) << "the status at the show phase decides";
  EXPECT_EQ(BridgeCalls("showInterstitial"), 1u);
}

TEST_F(SplashSequenceTest, WithoutNativeGroupsOnlyTheInterstitialRunsAndAMissingOneSkipsTheShow) {
  SplashConfigV2 config = FullConfig();
  config.nativeSplashGroup = "";
  config.nativeAfterInterGroup = "";
  config.interSplashAdUnitId = "";
  UseConfig(config);
  CreateSplash();
  ASSERT_TRUE(engine::Engine::RunUntil([&] { return Active() == "Intro"; }, 30));
  // The text "_na" occurs in the events of the native splash (5_na_) and of the full-screen native
  // ad (5_naf_), so one search rules out both.
  for (const auto& e : StepEvents()) EXPECT_TRUE(e.find("_na") == std::string::npos) << e;
  EXPECT_TRUE(Sent("f_5_it_l_s"));
  EXPECT_TRUE(Sent("f_5_it_l_m")) << "an empty unit id still loads, and fails";
  EXPECT_TRUE(log.Contains("Interstitial it load failed skipped"));
  EXPECT_TRUE(log.Contains("Native after inter skipped"));
  // With both groups empty, not even the final PU_Hide is made. The interstitial does not appear
  // in this list, as it goes through the Java bridge and not through the hub.
  EXPECT_TRUE(calls.empty());
}

TEST_F(SplashSequenceTest, ANativeSplashServedByAdmobTakesItsOwnRectangle) {
  // The adapter name has capitals and does not contain "admob" as written. It matches only because
  // the source is lower-cased before the search.
  popupSource = "com.google.ads.mediation.AdMobAdapter";
  UseConfig(FullConfig());
  CreateSplash();
  ASSERT_TRUE(engine::Engine::RunUntil([&] { return Active() == "Intro"; }, 30));
  EXPECT_EQ(placedOn, admobLayout);
}

TEST_F(SplashSequenceTest, ANativeSplashThatDoesNotLoadIsSkipped) {
  // No load report and no failure arrive, so the native splash branch ends through its 2 s load
  // time-out.
  popupLoads = false;
  UseConfig(FullConfig());
  CreateSplash();
  ASSERT_TRUE(engine::Engine::RunUntil([&] { return Active() == "Intro"; }, 30));
  EXPECT_TRUE(Sent("f_5_na_l_s_timeout"));
  EXPECT_TRUE(Sent("f_5_na_l_m"));
  EXPECT_FALSE(Sent("f_5_na_s_s"));
  // The hide does not depend on a show having taken place: the group was asked to load, so it is
  // hidden once at the end.
  EXPECT_EQ(std::count(calls.begin(), calls.end(), "PU_Hide pu_splash"), 1) << "hidden in any case";
}

TEST_F(SplashSequenceTest, WaitsWithoutAnEndAreBoundedAndTheLaunchGoesOn) {
  remoteReady = false;  // no Firebase at all, and the remote configuration never arrives
  UseConfig(FullConfig());
  CreateSplash();
  // Checks both sides of the bound: at 4.5 s the step must still be waiting, and at 5.5 s it must
  // be over.
  RunFor(SplashBoostrapV2::kFirebaseWaitBoundSeconds - 0.5);
  EXPECT_FALSE(Sent("f_1_firebase_end"));
  RunFor(1);
  EXPECT_TRUE(Sent("f_1_firebase_end"));
  EXPECT_TRUE(log.Contains("Firebase not initialized after 5 s, going on"));
  // The second wait starts at about 5 s and ends at about 15 s; this run reaches 16 s. The hub
  // reports AdMob as ready throughout, which is why the warning names only the remote
  // configuration as missing.
  RunFor(SplashBoostrapV2::kRemoteAndAdmobWaitBoundSeconds + 0.5);
  EXPECT_TRUE(Sent("f_3_admob_end"));
  EXPECT_TRUE(log.Contains("Remote & Admob not ready after 10 s (remote=False admob=True), going on"));
  ASSERT_TRUE(engine::Engine::RunUntil([&] { return Active() == "Intro"; }, 30));
}

TEST_F(SplashSequenceTest, TheNextSceneWaitsForTheLoadingScreenWithinItsBound) {
  SplashConfigV2 config = FullConfig();
  // No native ads, a zero interstitial time-out and the empty preloadAd leave nothing to wait for
  // after 5_ads_end except the loading screen. The time measured from there is that one bound, 10
  // s give or take 0.2.
  config.nativeSplashGroup = "";
  config.nativeAfterInterGroup = "";
  config.interLoadAdTimeout = 0;
  UseConfig(config);
  tarn::LoadSceneManager::set_IsLoading(true);  // a load behind the loading screen that never ends
  CreateSplash();
  ASSERT_TRUE(engine::Engine::RunUntil([&] { return Sent("f_5_ads_end"); }, 30));
  const double from = engine::Time::realtimeSinceStartupAsDouble();
  ASSERT_TRUE(engine::Engine::RunUntil([&] { return Active() == "Intro"; }, 30));
  EXPECT_NEAR(engine::Time::realtimeSinceStartupAsDouble() - from, SplashBoostrapV2::kLoadingScreenWaitBoundSeconds,
              0.2);
  // The flag is static and does not belong to the splash, so it is put back by hand for whatever
  // runs next.
  tarn::LoadSceneManager::set_IsLoading(false);
}

TEST_F(SplashSequenceTest, ASplashDestroyedMidwayLoadsNothingAndLetsGoOfTheBus) {
  UseConfig(FullConfig());
  SplashBoostrapV2* splash = CreateSplash();
  // Firebase holds the launch for 5 s at most and the other waits are already satisfied, so one
  // second more lands in the ad phase, with its subscriptions in place.
  RunFor(SplashBoostrapV2::kFirebaseWaitBoundSeconds + 1);
  ASSERT_TRUE(Sent("f_5_ads_start"));
  engine::Object::Destroy(splash->gameObject());
  // Long enough for the rest of the sequence to have reached "Intro" if the destruction had not
  // cancelled it.
  RunFor(20);
  EXPECT_NE(Active(), "Intro");
  EXPECT_FALSE(Sent("f_6_end_splash"));
  EXPECT_EQ(NetEventSystem::OnRectLoadFailed().Count(), 0u);
  EXPECT_EQ(NetEventSystem::OnFsLoaded().Count(), 0u);
}

// ---- A fault of the ad SDK in one launch ad ----

constexpr const char* kJavaFault = "java.lang.IllegalStateException: scripted fault";

// Throws with the same text that the Java bridge cases are scripted with, so one log expectation
// fits faults from the hub and from the bridge.
void ThrowJava() { throw platform::AndroidJavaException(kJavaFault); }

// One fault and its expected traces. The name becomes part of the test's name, where GoogleTest
// accepts only letters, digits and underscores. The position is the event code of the ad (na, it
// or naf), which the log line also uses. Events are listed without their launch prefix.
struct AdFaultCase {
  const char* name;
  const char* position;  // of the launch ad that fails
  std::function<void(tarn::NetEventsHub&)> script;
  std::vector<std::string> stillSent;  // what the other launch ads still did, and the failed show's miss
  std::vector<std::string> notSent;    // a failed show is never a success
  // GoogleTest finds this through argument-dependent lookup and prints the case by its name in
  // failure messages, instead of as raw bytes.
  friend void PrintTo(const AdFaultCase& c, std::ostream* os) { *os << c.name; }
};

class SplashAdFaultTest : public SplashSequenceTest, public ::testing::WithParamInterface<AdFaultCase> {};

// One launch ad whose SDK throws ends alone: the others load and show, and the launch reaches its scene.
TEST_P(SplashAdFaultTest, EndsThatAdAloneAndTheLaunchGoesOn) {
  tarn::NetEventsHub* hub = tarn::NetHubLocator::Hub();
  // Runs after SetUp and before the splash exists, so it replaces just the call that should fail
  // and the other ads keep their normal answers.
  GetParam().script(*hub);
  UseConfig(FullConfig());
  CreateSplash();
  ASSERT_TRUE(engine::Engine::RunUntil([&] { return Active() == "Intro"; }, 30)) << "the splash hands over";
  EXPECT_TRUE(log.Contains(std::string("[Splash] Launch ad ") + GetParam().position +
                           " failed, going on without it: " + kJavaFault));
  EXPECT_FALSE(log.Contains("Launch ads failed")) << "the ad phase itself ran to its end";
  // These are first launches, as nothing sets user_first_open beforehand, hence the f_ prefix.
  for (const std::string& event : GetParam().stillSent) EXPECT_TRUE(Sent("f_" + event)) << event;
  for (const std::string& event : GetParam().notSent) EXPECT_FALSE(Sent("f_" + event)) << event;
  EXPECT_TRUE(Sent("f_5_ads_end"));
  EXPECT_TRUE(Sent("f_6_end_splash"));
  EXPECT_EQ(std::count(calls.begin(), calls.end(), "PU_Hide pu_splash"), 1);
}

INSTANTIATE_TEST_SUITE_P(
    Sites, SplashAdFaultTest,
    ::testing::Values(
        AdFaultCase{"NativeSplashLoad", "na",
                    [](tarn::NetEventsHub& hub) { hub.PU_InitManually = [](std::string_view) { ThrowJava(); }; },
                    {"5_naf_l_s", "5_naf_s_s", "5_it_s_s", "5_it_s_e"},
                    {}},
        AdFaultCase{"NativeSplashShow", "na",
                    [](tarn::NetEventsHub& hub) { hub.PU_Show = [](std::string_view) { ThrowJava(); }; },
                    {"5_na_s_s", "5_na_s_m", "5_naf_s_s", "5_naf_s_e", "5_it_s_s", "5_it_s_e"},
                    {"5_na_s_e"}},
        AdFaultCase{"InterstitialCreate", "it",
                    [](tarn::NetEventsHub&) {
                      // The interstitial is created through the Java bridge, so the fault is
                      // scripted there and the hub argument is unused. An ad that was never
                      // created has no show step, so 5_it_s_s must be absent.
                      platform::JavaBridge::Simulated().ScriptThrow(platform::kAdsBridgeClass, "createInterstitial",
                                                                    3, kJavaFault);
                    },
                    {"5_na_s_e", "5_naf_s_s", "5_naf_s_e"},
                    {"5_it_s_s"}},
        AdFaultCase{"InterstitialShow", "it",
                    [](tarn::NetEventsHub&) {
                      // Here the load succeeds and the show throws: 5_it_s_s is sent first, then
                      // the missed event 5_it_s_m in place of 5_it_s_e.
                      platform::JavaBridge::Simulated().ScriptThrow(platform::kAdsBridgeClass, "showInterstitial", 3,
                                                                    kJavaFault);
                    },
                    {"5_na_s_e", "5_it_s_s", "5_naf_s_e", "5_it_s_m"},
                    {"5_it_s_e"}},
        AdFaultCase{"NativeAfterInterLoad", "naf",
                    [](tarn::NetEventsHub& hub) { hub.FA_InitManually = [](std::string_view) { ThrowJava(); }; },
                    {"5_na_s_e", "5_it_s_s", "5_it_s_e"},
                    {"5_naf_s_s"}},
        AdFaultCase{"NativeAfterInterShow", "naf",
                    [](tarn::NetEventsHub& hub) {
                      // ThrowJava is not declared noreturn, so the return after it gives the bool
                      // lambda a value on every path the compiler sees. It is not reached when the
                      // test runs.
                      hub.FA_Show = [](std::string_view, tarn::AdAction) -> bool {
                        ThrowJava();
                        return false;
                      };
                    },
                    {"5_na_s_e", "5_naf_s_s", "5_naf_s_m", "5_it_s_s", "5_it_s_e"},
                    {"5_naf_s_e"}}),
    [](const auto& info) { return std::string(info.param.name); });

// A show the facade refuses, or one that fails after it started, was not a success: its missed event.
class SplashRefusedShowTest : public SplashSequenceTest, public ::testing::WithParamInterface<bool> {};

TEST_P(SplashRefusedShowTest, ARefusedOrFailedFullScreenShowIsMissed) {
  const bool started = GetParam();
  // Both variants call done and raise neither the displayed nor the closed event; they differ only
  // in the result. In both the show must end as 5_naf_s_m.
  tarn::NetHubLocator::Hub()->FA_Show = [started](std::string_view, tarn::AdAction done) {
    if (done) done();  // at once for a refusal, at the show failure for a started show
    return started;
  };
  UseConfig(FullConfig());
  CreateSplash();
  ASSERT_TRUE(engine::Engine::RunUntil([&] { return Active() == "Intro"; }, 30));
  EXPECT_TRUE(Sent("f_5_naf_s_s"));
  EXPECT_TRUE(Sent("f_5_naf_s_m"));
  EXPECT_FALSE(Sent("f_5_naf_s_e"));
  EXPECT_TRUE(Sent("f_5_it_s_e")) << "the interstitial beside it closed";
  // The log line belongs to a refusal alone: with started false it must be there, with started
  // true it must not.
  EXPECT_EQ(log.Contains("Native after inter show not started group=fa_splash_native"), !started);
}

INSTANTIATE_TEST_SUITE_P(Shows, SplashRefusedShowTest, ::testing::Values(false, true),
                         [](const auto& info) { return std::string(info.param ? "FailedAfterItsStart" : "Refused"); });

// The quit destroys the splash while the interstitial still loads beside the failed native splash: the
// cancelled sequence ends there and touches nothing of the splash that is gone.
TEST_F(SplashSequenceTest, AQuitAfterAnAdFaultEndsTheSequenceWithoutResumingIt) {
  // The fault ends the native splash at once, which lets the full-screen native ad load and send
  // 5_naf_l_e. The interstitial never answers and has 30 s, so its wait is certainly open when the
  // quit comes.
  tarn::NetHubLocator::Hub()->PU_InitManually = [](std::string_view) { ThrowJava(); };
  Script("unit-it", [](auto& s) { s.silentLoads = true; });
  SplashConfigV2 config = FullConfig();
  config.interLoadAdTimeout = 30;
  UseConfig(config);
  CreateSplash();
  ASSERT_TRUE(engine::Engine::RunUntil([&] { return Sent("f_5_naf_l_e"); }, 10));
  ASSERT_FALSE(Sent("f_5_it_l_m")) << "the interstitial still loads";
  engine::Engine::QuitNow();
  EXPECT_FALSE(log.Contains("Launch ads failed")) << "no fault raised into the gone sequence";
  EXPECT_FALSE(Sent("f_5_ads_end"));
  EXPECT_FALSE(Sent("f_6_end_splash"));
}

// ---- The configuration record ----

struct ConfigCase {
  const char* name;
  std::string remote;
  std::string firstOpenNextScene;  // what the sequence then uses
  std::string nextScene;
  // True when the whole record came from the settings asset. It stays false when only a scene name
  // was replaced in an otherwise accepted remote record.
  bool fromSettings;
  std::vector<std::string> warnings = {};
};

class SplashConfigReadTest : public testsupport::EngineTest, public ::testing::WithParamInterface<ConfigCase> {
 protected:
  // "Boot" and "Splash" are registered too, so their refusal shows the rule against restarting the
  // launch and not the one against unknown names.
  void SetUp() override {
    for (const char* scene : {"Intro", "Garage", "Freeroam_Newmap", "Boot", "Splash"})
      engine::SceneManager::RegisterScene(scene, [] {});
  }
};

TEST_P(SplashConfigReadTest, FallsBackToTheSettingsDefaultAndToKnownScenes) {
  const SplashConfigV2 config = SplashBoostrapV2::ReadConfig(GetParam().remote);
  EXPECT_EQ(config.firstOpenNextScene, GetParam().firstOpenNextScene);
  // The two names are checked one by one: with "Nowhere" and "Intro", only the first becomes
  // "Garage". Paths are not resolved: "Garage/../Intro" gives "Garage", the replacement, and not
  // "Intro".
  EXPECT_EQ(config.nextScene, GetParam().nextScene);
  // Compared in both directions. An empty text, broken JSON and an array bring in the settings
  // default, while "{}" is a valid record whose two empty scene names are each replaced by the
  // garage.
  EXPECT_EQ(log.Contains("using the settings default"), GetParam().fromSettings);
  for (const std::string& warned : GetParam().warnings) EXPECT_TRUE(log.Contains(warned)) << warned;
  if (GetParam().fromSettings) {
    EXPECT_EQ(config.nativeSplashGroup, "pu_splash") << "the settings asset's record";
  }
}

INSTANTIATE_TEST_SUITE_P(
    SplashConfigTexts, SplashConfigReadTest,
    ::testing::Values(
        ConfigCase{"Valid", R"({"firstOpenNextScene":"Freeroam_Newmap","nextScene":"Garage"})", "Freeroam_Newmap",
                   "Garage", false},
        ConfigCase{"Empty", "", "Intro", "Garage", true},
        ConfigCase{"Malformed", "{\"nextScene\": ", "Intro", "Garage", true},
        ConfigCase{"NotAnObject", "[1, 2]", "Intro", "Garage", true},
        ConfigCase{"UnknownScene", R"({"firstOpenNextScene":"Nowhere","nextScene":"Intro"})", "Garage", "Intro", false},
        ConfigCase{"PathAsScene", R"({"firstOpenNextScene":"../Scenes/Garage","nextScene":"Garage/../Intro"})",
                   "Garage", "Garage", false},
        ConfigCase{"NoScenes", "{}", "Garage", "Garage", false},
        // Known scenes that would start the launch again, for ever.
        ConfigCase{"BackToTheLaunch", R"({"firstOpenNextScene":"Splash","nextScene":"Boot"})", "Garage", "Garage", false,
                   {"Refused splash_config firstOpenNextScene scene sceneName=Splash (it leads back to the launch), "
                    "using Garage",
                    "Refused splash_config nextScene scene sceneName=Boot (it leads back to the launch), using Garage"}}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace launch
