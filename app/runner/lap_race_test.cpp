// The lap-race demo end to end: the real executable starts, reaches the garage and loads the demo's
// scene from there; the start lamps light one after another, the cars are released and the player,
// on the arrow keys, drives car 0 through its laps to a finishing position.
#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <regex>
#include <string>

#include <nlohmann/json.hpp>

#include "app/runner/scenario_run_test_support.h"

namespace {

class LapRaceEndToEndTest : public app::testing::ScenarioRunTest {
 protected:
  LapRaceEndToEndTest() : ScenarioRunTest("tarn-race-") {}

  static long Index(const testsupport::TraceReader& trace, long from, const std::function<bool(const nlohmann::json&)>& match) {
    const auto& records = trace.records();
    for (std::size_t i = static_cast<std::size_t>(from + 1); i < records.size(); ++i)
      if (match(records[i])) return static_cast<long>(i);
    return -1;
  }
  static std::function<bool(const nlohmann::json&)> Logs(const std::string& text) {
    return [text](const nlohmann::json& r) { return r["type"] == "log" && r.value("text", "").find(text) != std::string::npos; };
  }
};

TEST_F(LapRaceEndToEndTest, TheLampsReleaseTheCarsAndThePlayersCarFinishesTheRace) {
  const testsupport::TraceReader trace = Run("lap_race_demo.json", "race.jsonl");
  const auto& records = trace.records();
  const long garage = Index(trace, -1, [](const auto& r) { return r["type"] == "scene" && r["name"] == "Garage"; });
  ASSERT_GE(garage, 0);
  // From the garage, which leaves the vehicle layer frozen for its menu.
  const long scene = Index(trace, garage, [](const auto& r) { return r["type"] == "scene" && r["name"] == "LapRaceDemo"; });
  ASSERT_GT(scene, garage);
  EXPECT_EQ(Index(trace, scene, [](const auto& r) { return r["type"] == "log" && r["level"] == "Error"; }), -1)
      << "the scene builds without errors";

  long at = scene;
  for (const char* lamp : {"[UiManager] Start lamp 1", "[UiManager] Start lamp 2", "[UiManager] Start lamp 3"}) {
    const long next = Index(trace, at, Logs(lamp));
    ASSERT_GT(next, at) << lamp;
    at = next;
  }
  const long go = Index(trace, at, Logs("[UiManager] Go: 2 laps"));
  ASSERT_GT(go, at);
  const double released = records[static_cast<std::size_t>(go)]["time"].get<double>();
  const double loaded = records[static_cast<std::size_t>(scene)]["time"].get<double>();
  // Five seconds before the first lamp, then two between lamps and two to the green light.
  EXPECT_NEAR(released - loaded, 11.0, 0.2);

  const long over = Index(trace, go, Logs("[UiManager] Race over after 2 laps: "));
  ASSERT_GT(over, go) << "the race reaches its finish";
  const std::string text = records[static_cast<std::size_t>(over)]["text"].get<std::string>();
  EXPECT_TRUE(std::regex_search(text, std::regex("You finished (1st|2nd|3rd|4th)\\.$"))) << text;
  EXPECT_EQ(Index(trace, over, Logs("[UiManager] Race over")), -1) << "the finish is reported once";

  // The player's keys come after the green light and carry the car to the finish.
  const auto keys = trace.OfType("step");
  long held = 0;
  for (const auto& step : keys) {
    if (step["do"] != "key") continue;
    ++held;
    EXPECT_GE(step["real"].get<double>(), records[static_cast<std::size_t>(go)]["real"].get<double>()) << step.dump();
    EXPECT_TRUE(step.contains("seconds")) << step.dump();
  }
  EXPECT_GT(held, 10);
}

TEST_F(LapRaceEndToEndTest, WithoutThePlayersKeysCarZeroStaysOnTheGridAndTheRaceDoesNotEnd) {
  nlohmann::json scenario;
  std::ifstream(std::string(TARN_SCENARIO_DIR) + "/lap_race_demo.json") >> scenario;
  nlohmann::json steps = nlohmann::json::array();
  for (const auto& step : scenario["steps"])
    if (step["do"] != "key") steps.push_back(step);
  scenario["steps"] = steps;
  const std::string path = (dir / "no_keys.json").string();
  std::ofstream(path) << scenario.dump();
  const testsupport::TraceReader trace = RunPath(path, "still.jsonl");
  const long go = Index(trace, -1, Logs("[UiManager] Go: 2 laps"));
  ASSERT_GE(go, 0) << "the other cars are released";
  EXPECT_EQ(Index(trace, go, Logs("[UiManager] Race over")), -1) << "the player's car does not drive itself";
}

}  // namespace
