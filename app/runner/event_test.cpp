// A challenge event end to end: the real executable loads the drive scene, the idle offer of the
// first time trial accepts itself, a scripted drive passes its checkpoints, the result screen's claim
// pays, and the trace shows the events, the stored keys and the cash.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

#include "app/runner/scenario_run_test_support.h"
#include "testsupport/trace_reader.h"

namespace {

constexpr const char* kScenario = "event_time_trial.json";

class EventSceneTest : public app::testing::ScenarioRunTest {
 protected:
  EventSceneTest() : ScenarioRunTest("tarn-event-") {}

  // The analytics events of the challenge events, with their parameters.
  static std::vector<std::string> GameEvents(const testsupport::TraceReader& trace) {
    std::vector<std::string> out;
    for (const auto& a : trace.OfType("analytics")) {
      const std::string name = a["name"];
      if (name.rfind("gp_event", 0) != 0 && name.find("challenge_") == std::string::npos) continue;
      std::string line = name;
      for (const auto& p : a["params"]) line += " " + p["name"].get<std::string>() + "=" + p["value"].get<std::string>();
      out.push_back(line);
    }
    return out;
  }
  // The values the trace stored under the key, in order.
  static std::vector<nlohmann::json> Stored(const testsupport::TraceReader& trace, const std::string& key) {
    std::vector<nlohmann::json> out;
    for (const auto& r : trace.OfType("prefs"))
      if (r["key"] == key && r["op"] != "save") out.push_back(r["value"]);
    return out;
  }
};

TEST_F(EventSceneTest, TheFirstTimeTrialIsOfferedAcceptedDrivenWonAndClaimed) {
  const testsupport::TraceReader trace = Run(kScenario, "trace.jsonl");
  EXPECT_EQ(GameEvents(trace), (std::vector<std::string>{
                                   "gp_event_show_timetrial_0_0",
                                   "gp_event_show_timetrial_0_0_yes",
                                   "gamestep_startchallenge_0 value=timetrial",
                                   "gp_event_play_TimeTrial_0_0_0",
                                   "gp_event_play_TimeTrial_0_0_1",
                                   "gp_event_play_TimeTrial_0_0_2",
                                   "gamestep_endchallenge_0 value=True",
                                   "gp_event_play_TimeTrial_0_0_3",
                                   "gp_event_play_timetrial_0_0_True",
                               }));
  EXPECT_FALSE(trace.FindLog("Show pos=fa16_accept").is_null()) << "the accept goes through its interstitial";
  EXPECT_FALSE(trace.FindLog("Show pos=fa12_gf").is_null()) << "and so does the claim";

  EXPECT_EQ(Stored(trace, "event_count"), std::vector<nlohmann::json>{1});
  const auto cash = Stored(trace, "Cash");
  ASSERT_GE(cash.size(), 2u);
  EXPECT_EQ(cash.back().get<int>() - cash[cash.size() - 2].get<int>(), 1250) << "1000 and the 25 % success bonus";
  const auto userEvent = Stored(trace, "UserEvent");
  ASSERT_FALSE(userEvent.empty()) << "saved when the app pauses";
  const nlohmann::json record = nlohmann::json::parse(userEvent.back().get<std::string>());
  EXPECT_EQ(record["EventCompletes"], nlohmann::json::array({"TimeTrial_0"}));
  bool numbered = false;
  for (const auto& entry : record["EventNoDatas"])
    if (entry["EventType"] == "TimeTrial") numbered = entry["EventNo"] == 1;
  EXPECT_TRUE(numbered) << "the next time trial is number 1";

  // The car ends the run standing still after its spin, then goes back where the offer found it.
  const auto cars = trace.OfType("car");
  ASSERT_FALSE(cars.empty());
  EXPECT_LT(cars.back()["position"][2].get<double>(), 1.0);
}

// What a scored jump or drift leaves in the trace: its lines and its stored bests.
constexpr const char* kScoreLines[] = {"[MenuController] Score JUMP", "BEST JUMP", "BEST DRIFT"};
constexpr const char* kBestKeys[] = {"Car01BestJump", "Car01BestDrift"};

// The run's start puts the car on the course and its finish spins it to a stop: neither is a jump or
// a drift of the player's, so the run leaves no best score.
TEST_F(EventSceneTest, TheTimeTrialsTeleportAndFinishSpinMakeNoJumpAndNoBest) {
  const testsupport::TraceReader trace = Run(kScenario, "trace.jsonl");
  ASSERT_FALSE(GameEvents(trace).empty());
  for (const char* line : kScoreLines) EXPECT_TRUE(trace.FindLog(line).is_null()) << line;
  for (const char* key : kBestKeys) EXPECT_TRUE(Stored(trace, key).empty()) << key;

  // Both happened, by the game's clock. The start moved the standing car farther at once than it could
  // have driven, onto the course; the finish turned it round and took it from speed to a standstill
  // within its spin (a tenth of a second's wait and three quarters of a second), where braking would
  // take seconds.
  auto at = [&](const char* event) {
    for (const auto& a : trace.OfType("analytics"))
      if (a["name"] == event) return a["time"].get<double>();
    return -1.0;
  };
  const double start = at("gamestep_startchallenge_0");
  const double finish = at("gamestep_endchallenge_0");
  ASSERT_GE(start, 0);
  ASSERT_GT(finish, start);
  const auto cars = trace.OfType("car");
  auto lastBefore = [&](double t) {
    nlohmann::json found;
    for (const auto& car : cars)
      if (car["time"].get<double>() < t) found = car;
    return found;
  };
  auto firstAfter = [&](double t) {
    for (const auto& car : cars)
      if (car["time"].get<double>() > t) return car;
    return nlohmann::json();
  };
  const nlohmann::json beforeStart = lastBefore(start), afterStart = firstAfter(start);
  ASSERT_FALSE(beforeStart.is_null() || afterStart.is_null());
  EXPECT_LT(beforeStart["speed"].get<double>(), 1.0) << "the offer found the car standing";
  EXPECT_LT(afterStart["time"].get<double>() - beforeStart["time"].get<double>(), 1.1);
  double moved = 0;
  for (int i = 0; i < 3; ++i)
    moved += std::pow(afterStart["position"][i].get<double>() - beforeStart["position"][i].get<double>(), 2);
  EXPECT_GT(std::sqrt(moved), 10.0) << "the start put the car on the course";
  const nlohmann::json atFinish = lastBefore(finish), afterSpin = firstAfter(finish + 0.85);
  ASSERT_FALSE(atFinish.is_null() || afterSpin.is_null());
  EXPECT_GT(atFinish["speed"].get<double>(), 100.0) << "the car raced to the finish";
  EXPECT_LT(afterSpin["time"].get<double>() - finish, 1.9);
  EXPECT_LT(afterSpin["speed"].get<double>(), 1.0) << "and the finish stopped it";
  const double turned = std::remainder(afterSpin["heading"].get<double>() - atFinish["heading"].get<double>(), 360.0);
  EXPECT_GT(std::abs(turned), 90.0) << "turning it round";
}

// The same lines and keys show when the player scores: the drive over the ramp and into a handbrake
// turn makes a best jump and a best drift.
TEST_F(EventSceneTest, TheScoreLinesTheTimeTrialLacksShowForAScoredJumpAndDrift) {
  const testsupport::TraceReader trace = Run("drive_score.json", "score.jsonl");
  for (const char* line : kScoreLines) EXPECT_FALSE(trace.FindLog(line).is_null()) << line;
  for (const char* key : kBestKeys) EXPECT_FALSE(Stored(trace, key).empty()) << key;
}

TEST_F(EventSceneTest, TheSameScenarioTwiceGivesTheSameTrace) {
  const testsupport::TraceReader first = Run(kScenario, "one.jsonl");
  std::filesystem::remove_all(dir / "data");  // the second run is a first launch too
  const testsupport::TraceReader second = Run(kScenario, "two.jsonl");
  for (const char* type : {"analytics", "prefs", "car", "step", "log", "sdk"}) {
    const auto a = first.OfType(type);
    const auto b = second.OfType(type);
    ASSERT_EQ(a.size(), b.size()) << type;
    for (std::size_t i = 0; i < a.size(); ++i) EXPECT_EQ(a[i], b[i]) << type << " record " << i;
  }
}

}  // namespace
