/*
 * Runs the manager against simulated SDKs, with RunFor moving time forward. Most tests script when
 * the attribution answers and when Firebase becomes ready, then place these two moments on either
 * side of the 7 second wait. Results are read in three places: the manager's accessors, the
 * preference store and the simulated analytics properties. The last test leaves the manager aside
 * and checks how paid impressions become ad revenue records.
 */
#include "framework/tracking/adjust_manager.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/time.h"
#include "engine/prefs/player_prefs.h"
#include "framework/ads/api/net_tracking_revenue.h"
#include "framework/ads/channels/ads_logic.h"
#include "framework/ads/testing/ads_test_assets.h"
#include "framework/remoteconfig/remote_config.h"
#include "framework/tracking/adjust_wrapper.h"
#include "platform/attribution/sim_adjust.h"
#include "platform/firebase/sim_firebase_analytics.h"
#include "platform/firebase/sim_firebase_app.h"
#include "platform/sdk/sdk_calls.h"
#include "platform/sdks.h"
#include "testsupport/engine_fixture.h"

namespace tarn {
namespace {

using ::testing::AnyOf;
using ::testing::HasSubstr;
using platform::AdjustAttribution;
using platform::SdkCalls;
using platform::SimAdjust;

// An attribution manager over the simulated attribution SDK, with remote configuration on the
// persistent root to report Firebase ready when the scripted dependency check answers.
class AdjustManagerTest : public testsupport::EngineTest {
 protected:
  // Also called by hand from the test that loops over cases, so it has to work more than once on
  // the same fixture object.
  void SetUp() override {
    platform::Sdks::SetSynchronous(true);
    platform::Sdks::Install();
    assets.WriteSettings(DebugPreset::Off);
  }

  // The attribution answers latency seconds after it is asked for.
  void ScriptAttribution(std::optional<AdjustAttribution> record, double latency, bool never = false) {
    // Starts from a default script and replaces the whole previous one, so settings made earlier
    // do not carry over.
    platform::AdjustScript script;
    script.attribution = std::move(record);
    script.attributionLatency = latency;
    script.attributionNever = never;
    platform::Sdks::SimulatedAdjust().SetScript(script);
  }

  // Firebase reports itself available readyAfter seconds after start.
  void StartRemoteConfig(double readyAfter) {
    platform::Sdks::SimulatedFirebaseApp().SetScript({platform::DependencyStatus::Available, readyAfter, false});
    engine::GameObject* root = engine::GameObject::Create("TARN_SETUP");
    // The root is inactive while the components are added, so both are in place when it is
    // switched on.
    root->SetActive(false);
    root->AddComponent<AdsLogic>();
    root->AddComponent<RemoteConfig>();
    root->SetActive(true);
  }

  // Awake has run when this returns, but Start has not. A test can therefore still script the SDK
  // after creating the manager, as long as no time has been run.
  AdjustManager* Create() { return engine::GameObject::Create("AdjustManager")->AddComponent<AdjustManager>(); }

  static std::string Stored(std::string_view key) { return engine::PlayerPrefs::GetString(key, "<none>"); }
  static std::string Property(std::string_view name) {
    const auto properties = platform::Sdks::SimulatedFirebaseAnalytics().userProperties();
    auto it = properties.find(name);
    return it == properties.end() ? "<none>" : it->second;
  }

  testing::ScopedAssetFolder assets;
};

// The plain case: Firebase is ready at 0.3 seconds, long before the answer, so the name wait is
// held up only by the attribution and applies it on arrival.
TEST_F(AdjustManagerTest, AnAttributionInTimeIsStoredAndSetAsUserProperties) {
  ScriptAttribution(AdjustAttribution{"Organic", "spring", "banner_b", std::nullopt}, 1.9);
  StartRemoteConfig(0.3);
  AdjustManager* m = Create();
  int raised = 0;
  auto sub = AdjustManager::OnNetworkReady().Subscribe([&] { ++raised; });

  // At 1.5 seconds the request is out and unanswered; the further second takes the clock past the
  // answer at about 2.0.
  RunFor(1.5);
  EXPECT_EQ(m->DebugLifecycle(), "WaitDetectedNetwork");
  EXPECT_EQ(m->LastDebugMessage(), "Requesting attribution");
  EXPECT_TRUE(m->IsAdjustEnabledReady());
  RunFor(1);

  EXPECT_TRUE(m->AttributionFromAdjustReady());
  EXPECT_FALSE(m->DidAdjustWaitTimeout());
  EXPECT_EQ(m->NetworkName(), "organic");
  // Both waits end on the same arrival and each writes the label, so either value may be the last
  // one.
  EXPECT_THAT(m->DebugLifecycle(), AnyOf("AttributionApplied", "OnNetworkReady"));
  EXPECT_TRUE(m->NetworkReadyRaised());
  EXPECT_EQ(raised, 1);
  EXPECT_NEAR(m->AttributionReadyRealtime(), 2.0, 0.1);
  // Equal times show that the event is raised in the frame in which the answer arrives.
  EXPECT_FLOAT_EQ(m->NetworkReadyRealtime(), m->AttributionReadyRealtime());
  for (auto [key, value] : {std::pair{"user_network", "Organic"}, {"user_campaign", "spring"},
                            {"user_creative", "banner_b"}}) {
    SCOPED_TRACE(key);
    EXPECT_EQ(Stored(key), value) << "the raw value is stored";
    EXPECT_EQ(Property(key), value);
  }
  EXPECT_EQ(Stored("user_cost"), "<none>") << "no cost amount leaves the key alone";
  EXPECT_EQ(Property("user_cost"), "<none>");

  // Runs well past the 7 second limit to show that nothing is requested or raised a second time.
  RunFor(10);
  EXPECT_EQ(SdkCalls::Count(SimAdjust::kSdk, "GetAttribution"), 1u) << "asked once per run";
  EXPECT_EQ(raised, 1);
}

TEST_F(AdjustManagerTest, NetworkNamesAreNormalisedAndCostsWrittenInTheirShortestForm) {
  // One record handed to the SDK, with the normalised name and the cost text expected from it.
  struct Case {
    AdjustAttribution record;
    std::string networkName;
    std::string cost;
  };
  // The names cover one rule each: a leading digit and punctuation are dropped, spaces become
  // underscores with letters in lower case, brackets vanish, and long names are cut at 30
  // characters, which here leaves an underscore at the end. For the costs, 12.0 loses its decimals
  // and a third keeps sixteen digits.
  const std::vector<Case> cases = {
      {{"1st Party Ads!", "", "", 0.5}, "st_party_ads", "0.5"},
      {{"Facebook Installs", "c", "k", 0.25}, "facebook_installs", "0.25"},
      {{"Google Ads ACI (Search)", "", "", 1.0 / 3.0}, "google_ads_aci_search", "0.3333333333333333"},
      {{"A very long network name that goes on", "", "", 12.0}, "a_very_long_network_name_that_", "12"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.record.network);
    ScriptAttribution(c.record, 0.3);
    StartRemoteConfig(1.0);  // after the attribution, so the applied line is the last message
    AdjustManager* m = Create();
    RunFor(2);
    EXPECT_EQ(m->NetworkName(), c.networkName);
    EXPECT_EQ(m->LastDebugMessage(), "Adjust attribution applied | network=" + c.networkName);
    EXPECT_EQ(Stored("user_network"), c.record.network);
    EXPECT_EQ(Stored("user_cost"), c.cost);
    EXPECT_EQ(Property("user_cost"), c.cost);
    // Each case gets a newly prepared fixture, so a cost or name from the case before cannot
    // satisfy its checks. The SetUp after the last case pairs with the TearDown that the test
    // framework calls itself.
    TearDown();
    SetUp();
  }
}

// The answer at 8 seconds misses the limit, but the routine is then still held by Firebase, which
// comes at 10. The second look at the arrival flag is what lets the record through.
TEST_F(AdjustManagerTest, ALateAttributionIsStillWrittenWhenFirebaseBecomesReadyAfterIt) {
  ScriptAttribution(AdjustAttribution{"Organic", "", "", std::nullopt}, 8.0);
  StartRemoteConfig(10.0);
  AdjustManager* m = Create();
  // At 9 seconds both flags are true: the timeout was noted at 7 and the answer came at 8.
  RunFor(9);
  EXPECT_TRUE(m->AttributionFromAdjustReady());
  EXPECT_TRUE(m->DidAdjustWaitTimeout());
  EXPECT_EQ(Property("user_network"), "<none>") << "not before Firebase is ready";
  // Now at 10.5 seconds, just after Firebase became ready.
  RunFor(1.5);
  EXPECT_EQ(m->NetworkName(), "organic");
  EXPECT_EQ(Property("user_network"), "Organic");
  EXPECT_EQ(Stored("user_network"), "Organic");
}

// Firebase is ready from 0.3 seconds, so the routine ends at the 7 second limit and nothing is
// left to apply the answer that comes at 12.
TEST_F(AdjustManagerTest, NoAttributionWithinTheWaitIsATimeOutThatKeepsEarlierValues) {
  engine::PlayerPrefs::SetString("user_network", "Earlier");
  ScriptAttribution(AdjustAttribution{"Organic", "", "", 0.5}, 12.0);
  StartRemoteConfig(0.3);
  AdjustManager* m = Create();
  // The checks sit on both sides of the limit: no name at 6.5 seconds, "time_out" at 7.5.
  RunFor(6.5);
  EXPECT_FALSE(m->NetworkName());
  RunFor(1);
  EXPECT_EQ(m->NetworkName(), "time_out");
  EXPECT_TRUE(m->DidAdjustWaitTimeout());
  EXPECT_EQ(m->DebugLifecycle(), "AttributionTimeout");
  EXPECT_EQ(m->LastDebugMessage(), "Adjust attribution timeout after 7 seconds");

  // At 13.5 seconds the answer is in. OnAttribution and the event still work, but the name, the
  // store and the analytics property stay as they were.
  RunFor(6);
  EXPECT_TRUE(m->AttributionFromAdjustReady()) << "the late answer is recorded";
  EXPECT_TRUE(m->NetworkReadyRaised());
  EXPECT_EQ(m->NetworkName(), "time_out");
  EXPECT_EQ(Stored("user_network"), "Earlier");
  EXPECT_EQ(Stored("user_cost"), "<none>");
  EXPECT_EQ(Property("user_network"), "<none>");
}

// The answer takes 10 seconds, longer than the limit, yet no timeout occurs because the wait
// counts game time. The simulated SDK's delay keeps running at time scale 0, so the arrival ends
// the loop.
TEST_F(AdjustManagerTest, TheWaitStandsStillWhileTheTimeScaleIsZero) {
  ScriptAttribution(AdjustAttribution{"Organic", "", "", std::nullopt}, 10.0);
  StartRemoteConfig(0.3);
  AdjustManager* m = Create();
  // Set before any time is run, so the wait starts and stays at the same game time.
  engine::Time::set_timeScale(0.f);
  RunFor(11);
  EXPECT_FALSE(m->DidAdjustWaitTimeout());
  EXPECT_EQ(m->NetworkName(), "organic");
  EXPECT_EQ(Stored("user_network"), "Organic");
}

// A null answer differs from no answer: it ends the wait without a timeout. The name becomes an
// empty string and not an absent value, and the comparison with "" would fail if it were absent.
TEST_F(AdjustManagerTest, ANullRecordStoresNothing) {
  engine::PlayerPrefs::SetString("user_network", "Earlier");
  ScriptAttribution(std::nullopt, 0.3);
  // Firebase comes after the answer, so the applied text is written after the event's text and is
  // the one left to check.
  StartRemoteConfig(1.0);
  AdjustManager* m = Create();
  RunFor(2);
  EXPECT_TRUE(m->AttributionFromAdjustReady());
  EXPECT_EQ(m->NetworkName(), "");
  EXPECT_EQ(m->DebugLifecycle(), "AttributionApplied");
  EXPECT_EQ(m->LastDebugMessage(), "Adjust attribution applied | network=");
  EXPECT_EQ(Stored("user_network"), "Earlier");
  EXPECT_EQ(Property("user_network"), "<none>");
}

// StartRoutine stays joined to the poll, which is why the label never moves beyond "Start" and no
// request goes out.
TEST_F(AdjustManagerTest, AnSdkThatNeverReportsEnabledIsPolledAndNeverAsked) {
  platform::AdjustScript script;
  script.enabled = false;
  platform::Sdks::SimulatedAdjust().SetScript(script);
  StartRemoteConfig(0.3);
  AdjustManager* m = Create();
  RunFor(1);
  EXPECT_EQ(m->DebugLifecycle(), "Start");
  EXPECT_EQ(m->LastDebugMessage(), "Waiting Adjust enabled");
  EXPECT_FALSE(m->IsAdjustEnabledReady());
  // A lower bound, so the test does not depend on the exact number of frames in a second.
  EXPECT_GE(SdkCalls::Count(SimAdjust::kSdk, "IsEnabled"), 50u) << "asked every frame";
  EXPECT_EQ(SdkCalls::Count(SimAdjust::kSdk, "GetAttribution"), 0u);
}

// Remote configuration is never started, so FirebaseReady stays false and the name wait never
// finishes. The event does not depend on it and is still raised, which makes its label the last
// one.
TEST_F(AdjustManagerTest, WithoutFirebaseTheAttributionIsNeverWritten) {
  ScriptAttribution(AdjustAttribution{"Organic", "", "", std::nullopt}, 0.5);
  AdjustManager* m = Create();
  RunFor(10);
  EXPECT_TRUE(m->NetworkReadyRaised());
  EXPECT_FALSE(m->NetworkName());
  EXPECT_EQ(m->DebugLifecycle(), "OnNetworkReady");
  EXPECT_EQ(Stored("user_network"), "<none>");
}

// The second manager's Awake finds the place taken. When the first is destroyed the reference
// reads null; the survivor is not promoted, as only Awake claims the place.
TEST_F(AdjustManagerTest, TheFirstManagerStaysTheInstance) {
  AdjustManager* first = Create();
  Create();
  EXPECT_EQ(AdjustManager::Ins(), first);
  engine::Object::DestroyImmediate(first->gameObject());
  EXPECT_EQ(AdjustManager::Ins(), nullptr);
}

TEST_F(AdjustManagerTest, DebugInfoShowsTheLifeCycleTheStoreAndTheRawRecord) {
  // Seeded without any attribution, to show that the stored section comes from the preferences
  // while the raw section stays empty.
  engine::PlayerPrefs::SetString("user_network", "Organic");
  AdjustManager* m = Create();
  // No time has run yet, so this is the state after Awake alone: times not reached show "-", and
  // the last line has lost its trailing space.
  EXPECT_EQ(m->GetDebugInfo(),
            "Adjust manager\n"
            "- lifecycle: Created\n"
            "- last message: AdjustManager created\n"
            "- adjust enabled: False\n"
            "- attribution ready: False\n"
            "- wait timeout: False\n"
            "- network ready raised: False\n"
            "- user source order: -1\n"
            "- normalized network: \n"
            "- start realtime: 0.00\n"
            "- attribution realtime: -\n"
            "- network ready realtime: -\n"
            "\n"
            "Stored attribution properties\n"
            "- user_network: Organic\n"
            "- user_campaign: \n"
            "- user_creative: \n"
            "- user_cost: \n"
            "\n"
            "Raw attribution\n"
            "- network: \n"
            "- campaign: \n"
            "- creative: \n"
            "- cost amount:");

  // Still early enough to script, because Start has not yet sent its request.
  ScriptAttribution(AdjustAttribution{"Facebook Ads", "c1", "k1", 0.25}, 1.0);
  StartRemoteConfig(0.3);
  RunFor(2);
  const std::string info = m->GetDebugInfo();
  EXPECT_THAT(info, HasSubstr("- adjust enabled: True\n- attribution ready: True\n- wait timeout: False\n"
                              "- network ready raised: True\n"));
  EXPECT_THAT(info, HasSubstr("- normalized network: facebook_ads\n"));
  EXPECT_THAT(info, HasSubstr("- user_cost: 0.25\n"));
  EXPECT_THAT(info, HasSubstr("Raw attribution\n- network: Facebook Ads\n- campaign: c1\n- creative: k1\n"
                              "- cost amount: 0.25"));
  // Formatted with the same "0.00" pattern as the debug text, so the strings match whatever the
  // exact arrival time.
  EXPECT_THAT(info, HasSubstr(engine::text::ToString(m->AttributionReadyRealtime(), "0.00")));
}

// Paid impressions reach the attribution SDK through the revenue reporting.
class AdjustRevenueTest : public testsupport::EngineTest {
 protected:
  testing::ScopedAssetFolder assets;
};

TEST_F(AdjustRevenueTest, EveryPaidImpressionIsTrackedAsAdRevenue) {
  // Comes before the first impression, as the sink is what carries tracked impressions to the
  // attribution SDK.
  AdjustWrapper::InstallRevenueSink();
  struct Case {
    const char* mediation;
    const char* source;
  };
  // Pairs the mediation name of the impression with the source expected in the record:
  // "android_sdk" is reported as "admob_sdk", the other two pass unchanged.
  const std::vector<Case> cases = {
      {"applovin_max_sdk", "applovin_max_sdk"}, {"admob_sdk", "admob_sdk"}, {"android_sdk", "admob_sdk"}};
  std::vector<platform::AdjustAdRevenue> expected;
  for (const Case& c : cases) {
    // Of these fields the expected record takes up the unit, the network "Unity" and the placement
    // "home", besides the source derived from the mediation name.
    AdInfo info{"unit-1", "Interstitial", c.mediation, "Unity", "fa_main", "home", 120, ""};
    NetTrackingSystem::TrackAdImpression(info, AdValueInfo{0.0021, "USD"});
    platform::AdjustAdRevenue r(c.source);
    r.setRevenue(0.0021, "USD");
    r.adRevenueNetwork = "Unity";
    r.adRevenueUnit = "unit-1";
    r.adRevenuePlacement = "home";
    expected.push_back(r);
  }
  // Compares the complete lists, so a missing, repeated or reordered record fails as well as a
  // wrong field.
  EXPECT_EQ(platform::Sdks::SimulatedAdjust().adRevenues(), expected);
}

}  // namespace
}  // namespace tarn
