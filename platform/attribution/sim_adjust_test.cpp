/*
 * Scripts the simulated SDK, calls it through Sdks::Adjust() as the game would, then advances time
 * and checks the answers and the call log. Most tests run SDK work on the main thread, so that
 * timing can be checked to the frame. The last one uses the SDK's own thread to show that
 * callbacks still arrive on the main thread.
 */
#include "platform/attribution/sim_adjust.h"

#include <gtest/gtest.h>

#include <optional>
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

// The simulated Adjust SDK with SDK work run on the main thread.
class SimAdjustTest : public testsupport::EngineTest {
 protected:
  void SetUp() override { Sdks::SetSynchronous(true); }
  SimAdjust& adjust = Sdks::SimulatedAdjust();
};

TEST_F(SimAdjustTest, AttributionAnswersTheScriptedRecordAfterItsLatencyNeverInsideTheCall) {
  struct Case {
    const char* name;
    std::optional<AdjustAttribution> record;
  };
  const std::vector<Case> cases = {
      {"organic without cost", AdjustAttribution{"Organic", "", "", std::nullopt}},
      {"paid with cost", AdjustAttribution{"1st Party Ads!", "summer", "banner_a", 0.25}},
      {"no record", std::nullopt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    AdjustScript s;
    s.attribution = c.record;
    s.attributionLatency = 2.0;
    adjust.SetScript(s);
    int calls = 0;
    // A placeholder that matches none of the scripted records. In the "no record" case it proves
    // that the callback really delivered an empty optional.
    std::optional<AdjustAttribution> got = AdjustAttribution{"unset", "", "", std::nullopt};
    Sdks::Adjust().GetAttribution([&](std::optional<AdjustAttribution> a) {
      ++calls;
      got = std::move(a);
      EXPECT_TRUE(engine::Engine::IsMainThread());
    });
    // Even in synchronous mode the answer must not arrive inside the call.
    EXPECT_EQ(calls, 0);
    // Stops one frame short of the 2.0 second latency, where the answer must still be pending.
    RunFor(2.0 - engine::Engine::frameSeconds());
    EXPECT_EQ(calls, 0);
    ASSERT_TRUE(Sdks::RunUntilIdle(1));
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(got, c.record);
  }
}

TEST_F(SimAdjustTest, NeverAnsweringLeavesTheCallbackUncalled) {
  AdjustScript s;
  s.attributionNever = true;
  adjust.SetScript(s);
  bool called = false;
  Sdks::Adjust().GetAttribution([&](std::optional<AdjustAttribution>) { called = true; });
  // Far longer than the default latency of 1.5 seconds, so a late answer would have shown up.
  RunFor(30);
  EXPECT_FALSE(called);
  EXPECT_EQ(SdkCalls::Count(SimAdjust::kSdk, "GetAttribution"), 1u);
  // Callbacks are logged under the method's name with "callback:" in front, so the request and its
  // answer are counted separately.
  EXPECT_EQ(SdkCalls::Count(SimAdjust::kSdk, "callback:GetAttribution"), 0u);
}

TEST_F(SimAdjustTest, EnabledStateIsDecidedWhenAsked) {
  AdjustScript s;
  s.enabledAt = 1.0;
  s.enabledLatency = 0.1;
  adjust.SetScript(s);
  std::vector<bool> answers;
  Sdks::Adjust().IsEnabled([&](bool e) { answers.push_back(e); });
  // The first query is asked before enabledAt (1.0) and answers false. After 1.2 seconds the
  // second is past it and answers true.
  RunFor(1.2);
  Sdks::Adjust().IsEnabled([&](bool e) { answers.push_back(e); });
  ASSERT_TRUE(Sdks::RunUntilIdle(1));
  EXPECT_EQ(answers, (std::vector<bool>{false, true}));

  // enabledAt has already passed, so only this flag can make the answer false.
  s.enabled = false;
  adjust.SetScript(s);
  Sdks::Adjust().IsEnabled([&](bool e) { answers.push_back(e); });
  ASSERT_TRUE(Sdks::RunUntilIdle(1));
  EXPECT_EQ(answers.back(), false) << "a disabled SDK never reports enabled";
}

TEST_F(SimAdjustTest, TrackedAdRevenueIsRecordedAndKept) {
  AdjustAdRevenue r("applovin_max_sdk");
  r.setRevenue(0.0125, "USD");
  r.adRevenueNetwork = "Unity";
  r.adRevenueUnit = "unit-1";
  r.adRevenuePlacement = "home";
  Sdks::Adjust().TrackAdRevenue(r);
  ASSERT_EQ(adjust.adRevenues().size(), 1u);
  EXPECT_EQ(adjust.adRevenues()[0], r);
  auto calls = SdkCalls::Of(SimAdjust::kSdk, "TrackAdRevenue");
  ASSERT_EQ(calls.size(), 1u);
  // The log uses shorter keys than the struct: adRevenueNetwork, adRevenueUnit and
  // adRevenuePlacement appear as "network", "unit" and "placement".
  EXPECT_EQ(calls[0].args, (nlohmann::json{{"source", "applovin_max_sdk"},
                                           {"revenue", 0.0125},
                                           {"currency", "USD"},
                                           {"network", "Unity"},
                                           {"unit", "unit-1"},
                                           {"placement", "home"}}));
}

TEST_F(SimAdjustTest, ConfiguresFromTheScenarioAndRejectsBadSections) {
  // "enabled" and "creative" are left out on purpose: the first keeps its default of true, the
  // second becomes empty.
  Sdks::Configure(nlohmann::json::parse(R"({"attribution": {
      "enabledAt": 2, "enabledLatency": 0.2, "latency": 8,
      "record": {"network": "Facebook Ads", "campaign": "c1", "costAmount": 0.5}}})"));
  AdjustScript s = adjust.script();
  EXPECT_TRUE(s.enabled);
  EXPECT_DOUBLE_EQ(s.enabledAt, 2);
  EXPECT_DOUBLE_EQ(s.enabledLatency, 0.2);
  EXPECT_DOUBLE_EQ(s.attributionLatency, 8);
  EXPECT_EQ(s.attribution, (AdjustAttribution{"Facebook Ads", "c1", "", 0.5}));

  // A null record replaces the one configured above, which shows that null is not treated as an
  // absent key.
  adjust.Configure(nlohmann::json::parse(R"({"record": null, "never": true, "enabled": false})"));
  s = adjust.script();
  EXPECT_EQ(s.attribution, std::nullopt);
  EXPECT_TRUE(s.attributionNever);
  EXPECT_FALSE(s.enabled);
  // A record is replaced whole, not merged, so every field ends up empty here.
  adjust.Configure(nlohmann::json::parse(R"({"record": {"costAmount": null}})"));
  EXPECT_EQ(adjust.script().attribution, (AdjustAttribution{"", "", "", std::nullopt}));

  // In order: a negative time, a record that is not an object, an unknown key inside the record, a
  // cost given as text, a number for a flag, and an unknown key at the top level.
  for (const char* bad : {R"({"latency": -1})", R"({"record": "Organic"})", R"({"record": {"cost": 1}})",
                          R"({"record": {"costAmount": "1"}})", R"({"enabled": 1})", R"({"wait": 7})"}) {
    SCOPED_TRACE(bad);
    EXPECT_THROW(adjust.Configure(nlohmann::json::parse(bad)), ScriptError);
  }
}

TEST_F(SimAdjustTest, ResetForgetsTheScriptAndTheReports) {
  AdjustScript s;
  // Set to none, which differs from the default "Organic" record, so the check after the reset can
  // tell that the script was restored.
  s.attribution = std::nullopt;
  adjust.SetScript(s);
  Sdks::Adjust().TrackAdRevenue(AdjustAdRevenue("admob_sdk"));
  engine::Statics::ResetAll();
  EXPECT_TRUE(adjust.adRevenues().empty());
  EXPECT_EQ(adjust.script().attribution, (AdjustAttribution{"Organic", "", "", std::nullopt}));
}

// The answers come back on the main thread from the SDK's own thread.
class SimAdjustThreadedTest : public testsupport::EngineTest {};

TEST_F(SimAdjustThreadedTest, CallbacksRunOnTheMainThread) {
  Sdks::SetSynchronous(false);
  Sdks::Install();
  std::vector<std::thread::id> threads;
  Sdks::Adjust().IsEnabled([&](bool) { threads.push_back(std::this_thread::get_id()); });
  Sdks::Adjust().GetAttribution(
      [&](std::optional<AdjustAttribution>) { threads.push_back(std::this_thread::get_id()); });
  // The limit of 5 seconds leaves room for the default latencies of 0.05 and 1.5 seconds.
  ASSERT_TRUE(Sdks::RunUntilIdle(5));
  ASSERT_EQ(threads.size(), 2u);
  for (auto id : threads) EXPECT_EQ(id, std::this_thread::get_id());
  // Shows that the SDK's work had a thread of its own, so the callbacks really crossed threads.
  EXPECT_NE(SdkScheduler::ThreadId(SimAdjust::kSdk), std::this_thread::get_id());
}

}  // namespace
}  // namespace platform
