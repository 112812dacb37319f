/*
 * Tests the registry through its public face: fakes coming and going, statics resets, scenario
 * reading and the call record. Analytics serves as the sample service, since an event ends up
 * either in the fake's list of names or in the simulation's events, which shows who was installed.
 * The registry outlives a single test, so the tests compare behaviour and never look at slot
 * generations.
 */
#include "platform/sdks.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/statics.h"
#include "platform/device/device.h"
#include "platform/firebase/sim_firebase_analytics.h"
#include "platform/firebase/sim_firebase_app.h"
#include "platform/firebase/sim_firebase_remote_config.h"
#include "platform/sdk/script_reader.h"
#include "platform/sdk/sdk_calls.h"
#include "testsupport/engine_fixture.h"

namespace platform {
namespace {

// The registry, scenario reading and the call record together.
class SdksTest : public testsupport::EngineTest {};

// A stand-in analytics that keeps event names only.
class FakeAnalytics final : public IFirebaseAnalytics {
 public:
  // The interface's LogEvent forms end up here, which is why the tests can call LogEvent and look
  // only at names.
  void LogEventWithParameters(std::string_view name, std::vector<Parameter>) override { names.emplace_back(name); }
  void SetUserProperty(std::string_view, std::string_view) override {}
  void SetAnalyticsCollectionEnabled(bool) override {}
  std::vector<std::string> names;
};

TEST_F(SdksTest, AFakeStandsInForTheSimulationWhileItsSubscriptionLives) {
  FakeAnalytics fake;
  {
    engine::Subscription use = Sdks::Use(fake);
    // The accessor is called anew for each event; a reference kept from here would go on pointing
    // at the fake after the scope ends.
    Sdks::FirebaseAnalytics().LogEvent("to_fake", "n", 1);
  }
  Sdks::FirebaseAnalytics().LogEvent("to_sim");
  EXPECT_EQ(fake.names, std::vector<std::string>{"to_fake"});
  auto simEvents = Sdks::SimulatedFirebaseAnalytics().events();
  ASSERT_EQ(simEvents.size(), 1u);
  EXPECT_EQ(simEvents[0].name, "to_sim");
}

TEST_F(SdksTest, AResetPutsTheSimulationBackAndALateUnsubscribeLeavesANewerFakeAlone) {
  FakeAnalytics first, second;
  engine::Subscription a = Sdks::Use(first);
  // The first subscription is still alive here, so only the reset can have removed the fake.
  engine::Statics::ResetAll();
  Sdks::FirebaseAnalytics().LogEvent("after_reset");
  EXPECT_TRUE(first.names.empty());
  engine::Subscription b = Sdks::Use(second);
  // The reset and the second Use have each raised the slot's generation since this subscription
  // was made, so ending it must change nothing.
  a.Disconnect();
  Sdks::FirebaseAnalytics().LogEvent("still_second");
  EXPECT_EQ(second.names, std::vector<std::string>{"still_second"});
}

TEST_F(SdksTest, AResetBringsScriptsAndRecordsBackToDefaults) {
  Sdks::SimulatedFirebaseApp().SetScript({DependencyStatus::UnavailableOther, 2, true});
  Sdks::SimulatedFirebaseRemoteConfig().SetScript({.values = {{"a", "b"}}});
  // Leaves both an analytics event and an SdkCalls record, and both must be gone after the reset.
  Sdks::FirebaseAnalytics().LogEvent("e");
  Device::Current().Configure({{"androidId", "x"}});
  engine::Statics::ResetAll();
  EXPECT_EQ(Sdks::SimulatedFirebaseApp().script().status, DependencyStatus::Available);
  EXPECT_FALSE(Sdks::SimulatedFirebaseApp().script().never);
  EXPECT_TRUE(Sdks::SimulatedFirebaseRemoteConfig().script().values.empty());
  EXPECT_TRUE(Sdks::SimulatedFirebaseAnalytics().events().empty());
  EXPECT_TRUE(SdkCalls::All().empty());
  EXPECT_EQ(Device::Current().androidId(), "a1b2c3d4e5f60718");
}

TEST_F(SdksTest, AScenarioConfiguresTheDeviceAndEachSdk) {
  // The "ads" section has no reader in Configure and must pass without an error, unlike an unknown
  // key inside "firebase".
  Sdks::Configure(nlohmann::json::parse(R"({
    "device": {"androidId": "feedface", "simCountry": "id"},
    "firebase": {
      "dependency": {"status": "UnavailableUpdaterequired", "latency": 0.3},
      "analytics": {"collectionEnabled": false},
      "remoteConfig": {"values": {"ads_config": "{}"}, "fetch": {"outcome": "never"}}
    },
    "ads": {"owned": "elsewhere"}
  })"));
  EXPECT_EQ(Device::Current().androidId(), "feedface");
  EXPECT_EQ(Device::Current().simCountry(), "id");
  EXPECT_EQ(Sdks::SimulatedFirebaseApp().script().status, DependencyStatus::UnavailableUpdaterequired);
  EXPECT_FALSE(Sdks::SimulatedFirebaseAnalytics().collectionEnabled());
  EXPECT_EQ(Sdks::SimulatedFirebaseRemoteConfig().script().fetchOutcome, FetchOutcome::Never);
  EXPECT_EQ(Sdks::SimulatedFirebaseRemoteConfig().script().values.at("ads_config"), "{}");

  // The lower-case "c" means no reader asks for the key, so the error comes from the check for
  // leftover keys.
  EXPECT_THROW(Sdks::Configure(nlohmann::json::parse(R"({"firebase": {"remoteconfig": {}}})")), ScriptError);
  EXPECT_THROW(Sdks::Configure(nlohmann::json::parse(R"([])")), ScriptError);
}

TEST_F(SdksTest, ObserversSeeEachRecordUntilTheirSubscriptionEnds) {
  std::vector<std::string> seen;
  {
    engine::Subscription watch = SdkCalls::Observe([&](const SdkCall& c) { seen.push_back(c.sdk + "." + c.call); });
    Sdks::FirebaseAnalytics().SetUserProperty("p", "v");
    // Callback records get the prefix "callback:" before their name, hence "Custom.callback:Done"
    // below.
    SdkCalls::RecordCallback("Custom", "Done", {{"ok", true}});
  }
  Sdks::FirebaseAnalytics().LogEvent("unseen");
  EXPECT_EQ(seen, (std::vector<std::string>{"FirebaseAnalytics.SetUserProperty", "Custom.callback:Done"}));
  // Three records: the user property, the custom callback and the event logged after the observer
  // left. Recording does not depend on anyone watching.
  EXPECT_EQ(SdkCalls::All().size(), 3u);
}

}  // namespace
}  // namespace platform
