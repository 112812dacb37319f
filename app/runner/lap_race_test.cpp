// The lap-race demo end to end: the real executable starts, reaches the garage and loads the demo's
// scene from there; the start lamps light one after another, the cars are released and the player,
// on the arrow keys, drives car 0 through its laps to a finishing position.
#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <map>
#include <regex>
#include <string>
#include <vector>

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

  // The grid camera moves in to the grid, which starts the lamps over.
  const long grid = Index(trace, scene, Logs("[UiManager] On the grid"));
  ASSERT_GT(grid, scene);
  long at = grid;
  for (const char* lamp : {"[UiManager] Start lamp 1", "[UiManager] Start lamp 2", "[UiManager] Start lamp 3"}) {
    const long next = Index(trace, at, Logs(lamp));
    ASSERT_GT(next, at) << lamp;
    at = next;
  }
  const long go = Index(trace, at, Logs("[UiManager] Go: 2 laps"));
  ASSERT_GT(go, at);
  auto timeOf = [&records](long index) { return records[static_cast<std::size_t>(index)]["time"].get<double>(); };
  EXPECT_NEAR(timeOf(grid) - timeOf(scene), 2.1, 0.2) << "a short move to the grid";
  // Five seconds before the first lamp, then two between lamps and two to the green light.
  EXPECT_NEAR(timeOf(go) - timeOf(grid), 11.0, 0.2);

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

  // The race view's read-outs follow the car, and its button switches the cameras.
  std::vector<std::string> speeds, labels;
  for (const auto& r : trace.OfType("text")) {
    if (r["path"] == "RaceHud/Speedometer/Speed") speeds.push_back(r["text"].get<std::string>());
    if (r["path"] == "RaceHud/CameraButton/Label") labels.push_back(r["text"].get<std::string>());
    if (r["path"] == "RaceHud/Speedometer/Revs") {
      EXPECT_GT(std::stoi(r["text"].get<std::string>()), 1000) << r.dump();
    }
    if (r["path"] == "RaceHud/InteriorLow/Panel") {
      EXPECT_TRUE(std::regex_match(r["text"].get<std::string>(), std::regex("\\d{3} Km/h"))) << r.dump();
    }
  }
  ASSERT_EQ(speeds.size(), 2u);
  EXPECT_EQ(speeds[0], "000") << "on the grid";
  EXPECT_TRUE(std::regex_match(speeds[1], std::regex("\\d{3}")) && speeds[1] != "000") << speeds[1];
  EXPECT_EQ(labels, (std::vector<std::string>{"Driver Camera", "Ariel Camera", "Static Camera"}));
}

TEST_F(LapRaceEndToEndTest, ACarThatLeavesTheRouteNeverFinishesAheadOfTheCarsOnIt) {
  // Only the up arrow, held for a hundred seconds from the green light: the car runs straight off the
  // round route and away.
  const testsupport::TraceReader trace = Run("lap_race_off_route.json", "off.jsonl");
  const long go = Index(trace, -1, Logs("[UiManager] Go: 2 laps"));
  ASSERT_GE(go, 0);
  EXPECT_EQ(Index(trace, go, Logs("[UiManager] Race over")), -1) << "no laps are counted off the route";
  std::map<std::string, std::string> read;
  for (const auto& r : trace.OfType("text")) read[r["path"].get<std::string>()] = r["text"].get<std::string>();
  EXPECT_EQ(read["RaceHud/Lap"], "1");
  EXPECT_EQ(read["RaceHud/Position"], "4") << "behind the three cars that drive the route";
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
