/*
 * Drives TrackAdImpression through a real AdsLogic hub and records what comes out at three points:
 * the attribution sink, the raw-event listeners and the analytics interface. Start must run before
 * an impression is tracked, since it creates the hub from a small config document and installs the
 * recorders. The tests then compare the recordings, and in some cases the log, with what the flags
 * and the mediation name should yield.
 */
#include "framework/ads/api/net_tracking_revenue.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <stdexcept>

#include "engine/core/game_object.h"
#include "framework/ads/channels/ads_logic.h"
#include "framework/ads/testing/ads_test_assets.h"
#include "framework/tracking/net_tracking_system.h"
#include "platform/sdks.h"
#include "testsupport/engine_fixture.h"

namespace tarn {
namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::IsEmpty;

// Records what reaches Firebase Analytics.
class RecordingAnalytics : public platform::IFirebaseAnalytics {
 public:
  // Each call appends to both vectors, so the same index in events and parameterLists belongs to
  // one event.
  void LogEventWithParameters(std::string_view name, std::vector<platform::Parameter> parameters) override {
    events.emplace_back(name);
    parameterLists.push_back(std::move(parameters));
  }
  void SetUserProperty(std::string_view, std::string_view) override {}
  void SetAnalyticsCollectionEnabled(bool) override {}

  std::vector<std::string> events;
  std::vector<std::vector<platform::Parameter>> parameterLists;
};

// A hub with the document's two revenue flags, attribution and analytics recorded.
class NetTrackingRevenueTest : public testsupport::EngineTest {
 protected:
  void Start(bool alwaysTrackRevenue, bool trackTarn, bool sendToFirebase = true) {
    assets.WriteSettings(DebugPreset::FullDebug, sendToFirebase);
    analyticsUse = platform::Sdks::Use(analytics);
    hub = engine::GameObject::Create("TARN_SETUP")->AddComponent<AdsLogic>();
    // Both channels have their own tracking switched off, so an event that still arrives shows
    // that revenue does not depend on those switches.
    nlohmann::json doc = {{"alwaysTrackRevenue", alwaysTrackRevenue},
                          {"trackTarnAdImpression", trackTarn},
                          {"forceAdChannel", {{"isEnabled", true}, {"trackChannel", false}}},
                          {"rewardedChannel", {{"isEnabled", true}, {"trackChannel", false}}}};
    hub->InitAdsConfig(doc.dump());
    NetTrackingSystem::set_AdjustSink([this](const AdjustAdRevenue& r) { adjust.push_back(r); });
    raw = NetTrackingSystem::OnTrackedRawEvent().Subscribe([this](const std::string& e) { observed.push_back(e); });
    // Cleared last, so that the tests see only the lines logged by the impression itself.
    log.Clear();
  }

  // The text fields all differ, so a mix-up of two fields on the way to a sink shows in the
  // comparison.
  static AdInfo Impression(std::string mediation) {
    AdInfo info;
    info.id = "u1";
    info.adtype = "Interstitial";
    info.mediation = std::move(mediation);
    info.adSource = "network_x";
    info.group = "main";
    info.pos = "fa4_mb";
    info.loadTime = 1530;
    return info;
  }

  testing::ScopedAssetFolder assets;
  RecordingAnalytics analytics;
  // Declared after analytics and therefore destroyed before it, so the registration ends while the
  // recorder still exists.
  engine::Subscription analyticsUse;
  AdsLogic* hub = nullptr;
  std::vector<AdjustAdRevenue> adjust;
  std::vector<std::string> observed;
  // Declared after observed for the same reason: the listener writes into that vector.
  engine::Subscription raw;
};

TEST_F(NetTrackingRevenueTest, EachImpressionGoesToAttributionAndToAnalyticsByTheHubsFlags) {
  struct Case {
    const char* mediation;
    bool always;
    bool tarn;
    const char* adjustSource;
    std::vector<std::string> events;
  };
  // Columns are the mediation, the always flag, the tarn flag, the expected attribution source and
  // the expected events in sending order. The second and fourth rows differ only in the always
  // flag, which alone brings back "ad_impression" for a Google mediation.
  const std::vector<Case> cases = {
      {"applovin_max_sdk", false, false, "applovin_max_sdk", {"ad_impression"}},
      {"admob_sdk", false, false, "admob_sdk", {}},
      {"android_sdk", false, false, "admob_sdk", {}},
      {"admob_sdk", true, false, "admob_sdk", {"ad_impression"}},
      {"android_sdk", false, true, "admob_sdk", {"tarn_ad_impression"}},
      {"applovin_max_sdk", false, true, "applovin_max_sdk", {"ad_impression", "tarn_ad_impression"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.mediation) + (c.always ? " always" : "") + (c.tarn ? " tarn" : ""));
    Start(c.always, c.tarn);
    NetTrackingSystem::TrackAdImpression(Impression(c.mediation), AdValueInfo{0.0125, "USD"});
    ASSERT_EQ(adjust.size(), 1u);
    EXPECT_EQ(adjust[0], (AdjustAdRevenue{c.adjustSource, 0.0125, "USD", "network_x", "u1", "fa4_mb"}));
    EXPECT_EQ(analytics.events, c.events);
    EXPECT_EQ(observed, c.events);  // the channels' tracking is off, revenue goes out all the same
    // Ends the case so that the next Start begins with a new hub. The framework calls TearDown
    // once more after the test, so it must bear repeated calls.
    TearDown();
    // The recorders are members and outlive TearDown; left filled, they would fail the size check
    // of the next case.
    analytics = RecordingAnalytics();
    adjust.clear();
    observed.clear();
  }
}

TEST_F(NetTrackingRevenueTest, BothEventsCarryTheNineParametersInOrder) {
  Start(false, true);
  // A non-Google mediation with the tarn flag on yields both events. The negative revenue and
  // empty currency show that values are passed on without being checked or replaced.
  NetTrackingSystem::TrackAdImpression(Impression("applovin_max_sdk"), AdValueInfo{-0.5, ""});
  const std::vector<platform::Parameter> expected = {
      {"ad_unit_id", "u1"},         {"ad_format", "Interstitial"}, {"ad_platform", "applovin_max_sdk"},
      {"ad_source", "network_x"},   {"ad_group", "main"},          {"ad_pos", "fa4_mb"},
      {"ad_load_time", 1530},       {"value", -0.5},               {"currency", ""}};
  ASSERT_EQ(analytics.parameterLists.size(), 2u);
  EXPECT_EQ(analytics.parameterLists[0], expected);
  EXPECT_EQ(analytics.parameterLists[1], expected);
  const auto lines = log.Messages();
  // One flow-log line for each event, although each line's text spans several rows of details.
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_THAT(lines[0], HasSubstr("[tracking][track_revenue] Revenue ad_impression"));
  EXPECT_THAT(lines[0], HasSubstr("- ad_load_time=1530\n- value=-0.5\n- currency="));
}

TEST_F(NetTrackingRevenueTest, UnroutedEventsAreObservedButNotSentWhileAttributionStillIs) {
  // The always flag lets the Google mediation through, so the missing analytics events can only
  // come from the routing.
  Start(true, true, /*sendToFirebase=*/false);
  NetTrackingSystem::TrackAdImpression(Impression("admob_sdk"), AdValueInfo{0.01, "EUR"});
  EXPECT_THAT(analytics.events, IsEmpty());
  // Listeners are invoked before the analytics sink is consulted, so they see both names.
  EXPECT_THAT(observed, ElementsAre("ad_impression", "tarn_ad_impression"));
  EXPECT_EQ(adjust.size(), 1u);
}

TEST_F(NetTrackingRevenueTest, AFailingSinkDoesNotBreakThePaidCallback) {
  Start(false, false);
  // Replaces the recording sink that Start installed.
  NetTrackingSystem::set_AdjustSink([](const AdjustAdRevenue&) { throw std::runtime_error("sdk down"); });
  EXPECT_NO_THROW(NetTrackingSystem::TrackAdImpression(Impression("applovin_max_sdk"), AdValueInfo{0.01, "USD"}));
  // Attribution is reported first, so this event arriving shows that the exception did not stop
  // the rest.
  EXPECT_THAT(analytics.events, ElementsAre("ad_impression"));
  EXPECT_TRUE(log.Contains("[NetTrackingSystem] attribution sink failed: sdk down"));
}

}  // namespace
}  // namespace tarn
