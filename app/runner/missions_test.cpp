// The drive's missions, pause menu and rating prompt end to end: the real executable answers the
// rating prompt with five stars (the store review runs on the simulated review service), drives far
// enough to complete the first distance mission, pauses and resumes, claims, and the cash is paid once.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "app/runner/scenario_run_test_support.h"
#include "testsupport/trace_reader.h"

namespace {

class MissionsEndToEndTest : public app::testing::ScenarioRunTest {
 protected:
  MissionsEndToEndTest() : ScenarioRunTest("tarn-missions-") {}

  static double RealOf(const testsupport::TraceReader& trace, const std::string& fragment) {
    const nlohmann::json r = trace.FindLog(fragment);
    return r.is_null() ? -1.0 : r["real"].get<double>();
  }
  static double EventAt(const testsupport::TraceReader& trace, const std::string& name) {
    for (const auto& r : trace.OfType("analytics"))
      if (r["name"] == name) return r["real"].get<double>();
    return -1.0;
  }
  static std::vector<int> CashStored(const testsupport::TraceReader& trace) {
    std::vector<int> values;
    for (const auto& r : trace.OfType("prefs"))
      if (r["key"] == "Cash" && r["op"] == "set_int") values.push_back(r["value"].get<int>());
    return values;
  }
  static int Count(const testsupport::TraceReader& trace, const std::string& fragment) {
    int n = 0;
    for (const std::string& text : trace.LogTexts()) n += text.find(fragment) != std::string::npos;
    return n;
  }
};

TEST_F(MissionsEndToEndTest, TheFirstDistanceMissionPaysItsCashOnceAfterAPauseAndTheClaim) {
  const testsupport::TraceReader trace = Run("drive_missions.json", "trace.jsonl");

  // The rating prompt opened with the drive, five stars asked for the store review, which completed.
  const double prompt = RealOf(trace, "[IARPopup] Rating prompt open");
  ASSERT_GE(prompt, 0.0);
  EXPECT_GE(RealOf(trace, "[IARPopup] Rated 5 stars"), prompt);
  std::vector<std::string> review;
  for (const auto& r : trace.OfType("sdk"))
    if (r["sdk"] == "InAppReview") review.push_back(r["call"].get<std::string>());
  EXPECT_EQ(review, (std::vector<std::string>{"CreateReviewManager", "RequestReviewFlow", "callback:RequestReviewFlow",
                                              "LaunchReviewFlow", "callback:LaunchReviewFlow"}));
  EXPECT_GE(RealOf(trace, "Complete review!"), prompt);

  // The mission completed, the menu paused and resumed, and the claim paid.
  const double completed = EventAt(trace, "mission_mileage_complete_0");
  const double paused = RealOf(trace, "[GamePause] Paused");
  const double resumed = RealOf(trace, "[GamePause] Resumed");
  const double paid = RealOf(trace, "[MissionMileage] Mission 0 reward paid: 2000 cash");
  ASSERT_GE(completed, 0.0);
  ASSERT_GE(paused, completed);
  ASSERT_GE(resumed, paused);
  ASSERT_GE(paid, resumed) << "the reward panel waited through the pause for the claim";
  EXPECT_GE(EventAt(trace, "mileage_click_claim_0"), paid);
  EXPECT_EQ(Count(trace, "[MissionMileage] Mission 0 reward paid"), 1);

  // The cash: the mission's 2000 is stored once (beside the pickup's 500 on the way).
  const std::vector<int> cash = CashStored(trace);
  ASSERT_GE(cash.size(), 2u);
  int missionPayments = 0;
  for (std::size_t i = 1; i < cash.size(); ++i) missionPayments += cash[i] - cash[i - 1] == 2000;
  EXPECT_EQ(missionPayments, 1);
  bool pendingWritten = false, pendingCleared = false;
  for (const auto& r : trace.OfType("prefs")) {
    if (r["key"] != "MissionMileagePendingReward") continue;
    if (r["op"] == "set_int") pendingWritten = true;
    if (r["op"] == "delete") pendingCleared = true;
  }
  EXPECT_TRUE(pendingWritten);
  EXPECT_TRUE(pendingCleared);
}

// A remote mileage step so small that one physics step would pass every mission is refused: the drive
// counts with the scene's step, pays nothing it did not drive, and the stored distance stays a number.
TEST_F(MissionsEndToEndTest, ATinyRemoteMileageStepIsRefused) {
  const testsupport::TraceReader trace = RunEdited(
      "drive_missions.json",
      [](nlohmann::json& scenario) {
        nlohmann::json& values = scenario["firebase"]["remoteConfig"]["values"];
        nlohmann::json custom = nlohmann::json::parse(values["custom_config"].get<std::string>());
        custom["missionMileage_DeltaKM"] = 1e-37;
        values["custom_config"] = custom.dump();
        nlohmann::json& steps = scenario["steps"];
        steps.erase(std::remove_if(steps.begin(), steps.end(),
                                   [](const nlohmann::json& step) { return step.value("path", "") == "Missions/Claim"; }),
                    steps.end());
      },
      "tiny.jsonl");
  EXPECT_EQ(Count(trace, "[MissionMileage] custom_config missionMileage_DeltaKM = "), 1);
  EXPECT_LT(EventAt(trace, "mission_mileage_complete_0"), 0.0) << "no mission completes";
  int stored = 0;
  for (const auto& r : trace.OfType("prefs")) {
    if (r["key"] != "UserMission" || r["op"] != "set_string") continue;
    const nlohmann::json mission = nlohmann::json::parse(r["value"].get<std::string>());
    EXPECT_TRUE(mission["Mileage"]["Kilometer"].is_number()) << mission;
    EXPECT_LT(mission["Mileage"]["Kilometer"].get<double>(), 5.0) << mission;
    ++stored;
  }
  EXPECT_GE(stored, 1);
}

}  // namespace
