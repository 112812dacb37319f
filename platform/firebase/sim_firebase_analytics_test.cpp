/*
 * Calls the simulated analytics through the interface the registry hands out and reads the effects
 * back through the concrete object, so both must be the same instance. Two views are checked: the
 * events and properties the simulation holds, and the SdkCalls record, which still lists calls
 * whose value has since been replaced.
 */
#include "platform/firebase/sim_firebase_analytics.h"

#include <gtest/gtest.h>

#include "platform/sdk/script_reader.h"
#include "platform/sdk/sdk_calls.h"
#include "platform/sdks.h"
#include "testsupport/engine_fixture.h"

namespace platform {
namespace {

// The simulated analytics reached through the registry.
class SimFirebaseAnalyticsTest : public testsupport::EngineTest {
 protected:
  SimFirebaseAnalytics& sim = Sdks::SimulatedFirebaseAnalytics();
};

// A day of play logs events without end: only the latest are kept, oldest out first.
TEST_F(SimFirebaseAnalyticsTest, KeepsTheLatestEventsOnly) {
  IFirebaseAnalytics& analytics = Sdks::FirebaseAnalytics();
  // Gives 1005 events with n from 0 to 1004. The first five, 0 to 4, drop out, which leaves 5 at
  // the front and 1004 at the back.
  const int logged = static_cast<int>(SimFirebaseAnalytics::kKeptEvents) + 5;
  for (int i = 0; i < logged; ++i) analytics.LogEvent("tick", "n", i);
  const auto events = sim.events();
  ASSERT_EQ(events.size(), SimFirebaseAnalytics::kKeptEvents);
  EXPECT_EQ(events.front().parameters, (std::vector<Parameter>{{"n", 5}}));
  EXPECT_EQ(events.back().parameters, (std::vector<Parameter>{{"n", logged - 1}}));
}

TEST_F(SimFirebaseAnalyticsTest, EveryOverloadKeepsItsParametersTypedAndInOrder) {
  IFirebaseAnalytics& analytics = Sdks::FirebaseAnalytics();
  analytics.LogEvent("app_open");
  analytics.LogEvent("level_start", "level", 3);
  analytics.LogEvent("level_end", "time", 12.5);
  // A string literal converts to bool more readily than to std::string, so a literal and a
  // std::string are both tried.
  analytics.LogEvent("shop", "item", "car_red");
  analytics.LogEvent("shop", "item", std::string("car_blue"));
  // The names are not in alphabetical order, so sorting would show, and 9000000000 does not fit in
  // 32 bits, so a narrowed integer would show as well.
  analytics.LogEvent("ad_impression", {{"zeta", "z"}, {"alpha", std::int64_t{9000000000}}, {"mid", 0.25}});

  auto events = sim.events();
  ASSERT_EQ(events.size(), 6u);
  EXPECT_EQ(events[0].name, "app_open");
  EXPECT_TRUE(events[0].parameters.empty());
  EXPECT_EQ(events[1].parameters, (std::vector<Parameter>{{"level", 3}}));
  // The comparison above builds both sides the same way and can't tell which type holds the 3.
  // This pins an int argument to std::int64_t rather than double.
  EXPECT_TRUE(std::holds_alternative<std::int64_t>(events[1].parameters[0].value));
  EXPECT_EQ(events[2].parameters, (std::vector<Parameter>{{"time", 12.5}}));
  EXPECT_EQ(events[3].parameters, (std::vector<Parameter>{{"item", "car_red"}}));
  EXPECT_EQ(events[4].parameters, (std::vector<Parameter>{{"item", "car_blue"}}));
  EXPECT_EQ(events[5].parameters,
            (std::vector<Parameter>{{"zeta", "z"}, {"alpha", std::int64_t{9000000000}}, {"mid", 0.25}}));
  EXPECT_EQ(sim.events("shop").size(), 2u);

  // The record keeps the order and the JSON types (integer vs real).
  auto records = SdkCalls::Of(SimFirebaseAnalytics::kSdk, "LogEvent");
  ASSERT_EQ(records.size(), 6u);
  // Object keys are dumped in sorted order, so "name" precedes "parameters", while the array keeps
  // the call's order: zeta, alpha, mid.
  EXPECT_EQ(records[5].args.dump(),
            R"({"name":"ad_impression","parameters":[{"name":"zeta","value":"z"},)"
            R"({"name":"alpha","value":9000000000},{"name":"mid","value":0.25}]})");
  // A real number would dump as 3.0, so this text shows that the level was stored as an integer.
  EXPECT_EQ(records[1].args["parameters"][0]["value"].dump(), "3");
  EXPECT_EQ(records[2].args["parameters"][0]["value"].dump(), "12.5");
}

TEST_F(SimFirebaseAnalyticsTest, UserPropertiesKeepTheLastValueByName) {
  IFirebaseAnalytics& analytics = Sdks::FirebaseAnalytics();
  analytics.SetUserProperty("segment", "whale");
  analytics.SetUserProperty("country", "vn");
  analytics.SetUserProperty("segment", "minnow");
  // The second "segment" replaced the first, yet the call record below still counts all three
  // calls.
  EXPECT_EQ(sim.userProperties(), (std::map<std::string, std::string, std::less<>>{{"country", "vn"}, {"segment", "minnow"}}));
  EXPECT_EQ(SdkCalls::Count(SimFirebaseAnalytics::kSdk, "SetUserProperty"), 3u);
}

TEST_F(SimFirebaseAnalyticsTest, EventsLoggedWhileCollectionIsOffAreMarkedNotCollected) {
  IFirebaseAnalytics& analytics = Sdks::FirebaseAnalytics();
  analytics.LogEvent("before");
  analytics.SetAnalyticsCollectionEnabled(false);
  analytics.LogEvent("during");
  analytics.SetAnalyticsCollectionEnabled(true);
  analytics.LogEvent("after");
  auto events = sim.events();
  ASSERT_EQ(events.size(), 3u);
  EXPECT_TRUE(events[0].collected);
  // The mark is fixed when the event is logged; switching collection back on does not change it.
  EXPECT_FALSE(events[1].collected);
  EXPECT_TRUE(events[2].collected);
  auto switches = SdkCalls::Of(SimFirebaseAnalytics::kSdk, "SetAnalyticsCollectionEnabled");
  ASSERT_EQ(switches.size(), 2u);
  EXPECT_EQ(switches[0].args, (nlohmann::json{{"enabled", false}}));
}

TEST_F(SimFirebaseAnalyticsTest, ConfiguresCollectionFromJson) {
  sim.Configure(nlohmann::json::parse(R"({"collectionEnabled": false})"));
  // Configuring flips the live switch at once, so the event logged next is already marked.
  EXPECT_FALSE(sim.collectionEnabled());
  Sdks::FirebaseAnalytics().LogEvent("x");
  EXPECT_FALSE(sim.events()[0].collected);
  // Two kinds of mistake must be refused: a string where a boolean belongs, and a key that the
  // section does not know.
  EXPECT_THROW(sim.Configure(nlohmann::json::parse(R"({"collectionEnabled": "no"})")), ScriptError);
  EXPECT_THROW(sim.Configure(nlohmann::json::parse(R"({"enabled": true})")), ScriptError);
}

}  // namespace
}  // namespace platform
