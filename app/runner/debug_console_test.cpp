// The debug console end to end: the real executable opens the console with its key, the sections
// show (the tappables list them), the build section's public IP lookup goes out through the HTTP layer,
// the tracking view is copied to the clipboard, and the key closes the console again.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <ostream>
#include <regex>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "app/runner/scenario.h"
#include "app/runner/scenario_run_test_support.h"
#include "app/runner/session.h"
#include "engine/assets/resources.h"
#include "testsupport/trace_reader.h"

namespace {

constexpr std::string_view kPanel = "Debug Overlay Canvas/Canvas/Safe area/Flow + Tracking panel";

class DebugConsoleEndToEndTest : public app::testing::ScenarioRunTest {
 protected:
  DebugConsoleEndToEndTest() : ScenarioRunTest("tarn-debug-console-") {}

  static std::vector<nlohmann::json> Sdk(const testsupport::TraceReader& trace, const std::string& sdk,
                                         const std::string& call) {
    std::vector<nlohmann::json> out;
    for (const auto& r : trace.OfType("sdk"))
      if (r["sdk"] == sdk && r["call"] == call) out.push_back(r);
    return out;
  }
  static double KeyTime(const testsupport::TraceReader& trace, std::size_t index) {
    std::vector<double> times;
    for (const auto& r : trace.OfType("step"))
      if (r["do"] == "key") times.push_back(r["real"].get<double>());
    return index < times.size() ? times[index] : -1;
  }
};

TEST_F(DebugConsoleEndToEndTest, TheKeyOpensTheConsoleItsSectionsWorkAndTheKeyClosesIt) {
  const testsupport::TraceReader trace = Run("debug_console.json", "trace.jsonl");

  const std::vector<nlohmann::json> listed = trace.OfType("tappables");
  ASSERT_EQ(listed.size(), 2u);
  auto lists = [&](std::size_t i, const std::string& path) {
    for (const auto& p : listed[i]["paths"])
      if (p.get<std::string>() == path) return true;
    return false;
  };
  const std::string page = std::string(kPanel) + "/Pages/Flow + Tracking panel";
  EXPECT_TRUE(lists(0, page + "/Tracking system/Body/Sequential")) << listed[0].dump();
  EXPECT_TRUE(lists(0, page + "/Build device network/Body/Open"));
  EXPECT_TRUE(lists(0, page + "/Adjust/Body/Open"));
  EXPECT_TRUE(lists(0, std::string(kPanel) + "/Close"));
  EXPECT_FALSE(lists(1, page + "/Tracking system/Body/Sequential")) << "closed again by the key";

  // The console was closed until the key: its first-frame lookup goes out only then, once.
  std::vector<nlohmann::json> lookups;
  for (const auto& r : Sdk(trace, "Http", "Send"))
    if (r["args"]["url"] == "https://ipwho.is/") lookups.push_back(r);
  ASSERT_EQ(lookups.size(), 1u);
  EXPECT_EQ(lookups[0]["args"]["method"], "GET");
  EXPECT_EQ(lookups[0]["args"]["timeout"], 6);
  EXPECT_GE(lookups[0]["real"].get<double>(), KeyTime(trace, 0));
  EXPECT_FALSE(Sdk(trace, "Device", "SystemInfo").empty()) << "the section asked the device";

  const std::vector<nlohmann::json> copies = Sdk(trace, "Clipboard", "SetText");
  ASSERT_EQ(copies.size(), 1u);
  EXPECT_GT(copies[0]["args"]["length"].get<int>(), 0);

  // Every tap reached its button and the address stayed on screen, out of the log.
  for (const auto& r : trace.OfType("step")) EXPECT_FALSE(r.contains("error")) << r.dump();
  for (const std::string& line : trace.LogTexts()) EXPECT_EQ(line.find("203.0.113.7"), std::string::npos) << line;
}

// Three taps in the top-left corner open the console; what its tracking block and its count viewer show
// is read from the screen.
TEST_F(DebugConsoleEndToEndTest, TheCornerGestureOpensTheConsoleAndItsCountersAreReadFromTheScreen) {
  const testsupport::TraceReader trace = Run("debug_console_gesture.json", "trace.jsonl");
  const std::vector<nlohmann::json> texts = trace.OfType("text");
  ASSERT_EQ(texts.size(), 2u) << "both labels were on screen: the gesture opened the console";
  std::smatch summary, viewer;
  const std::string summaryText = texts[0]["text"], viewerText = texts[1]["text"];
  ASSERT_TRUE(std::regex_search(summaryText, summary, std::regex(R"(Total: (\d+) \| Stored: (\d+))"))) << summaryText;
  ASSERT_TRUE(std::regex_search(viewerText, viewer, std::regex(R"(^Total tracked events: (\d+)\n)"))) << viewerText;
  EXPECT_GT(std::stoi(summary[1].str()), 0);
  EXPECT_EQ(summary[1], summary[2]) << "every tracked event is still stored";
  EXPECT_GE(std::stoi(viewer[1].str()), std::stoi(summary[1].str()));
  EXPECT_NE(viewerText.find("ad_impression | count="), std::string::npos) << viewerText;
  // The close button shut it again.
  const std::vector<nlohmann::json> listed = trace.OfType("tappables");
  ASSERT_EQ(listed.size(), 1u);
  for (const auto& path : listed[0]["paths"])
    EXPECT_FALSE(path.get<std::string>().starts_with(std::string(kPanel) + "/Pages")) << path;
}

// The same taps in the bottom-left corner open nothing: the label the scenario reads is not on screen.
TEST_F(DebugConsoleEndToEndTest, TapsOutsideTheCornerLeaveTheConsoleShut) {
  nlohmann::json scenario;
  std::ifstream(std::string(TARN_SCENARIO_DIR) + "/debug_console_gesture.json") >> scenario;
  for (auto& step : scenario["steps"])
    if (step["do"] == "touch") step["position"] = {50, 50};
  std::ofstream(dir / "low.json") << scenario.dump();
  const std::string cmd = std::string(TARN_APP_BINARY) + " --quiet --data-dir '" + (dir / "data").string() +
                          "' --trace '" + (dir / "low.jsonl").string() + "' --scenario '" + (dir / "low.json").string() +
                          "' 2>'" + (dir / "err.txt").string() + "'";
  const int status = std::system(cmd.c_str());
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 1);
  const testsupport::TraceReader trace((dir / "low.jsonl").string());
  EXPECT_TRUE(trace.OfType("text").empty());
  EXPECT_FALSE(trace.FindLog("[Runner] /steps/4: text: no active object at 'Debug Overlay Canvas/").is_null());
}

// A session on a copy of the assets whose settings asset carries the given debug preset: the key opens
// the console only while the preset is on.
struct PresetCase {
  std::string name;
  int preset;
  bool opens;
  friend void PrintTo(const PresetCase& c, std::ostream* os) { *os << c.name; }
};

class DebugConsolePresetTest : public ::testing::TestWithParam<PresetCase> {
 protected:
  void SetUp() override {
    dir = std::filesystem::temp_directory_path() / ("tarn-console-preset-" + std::to_string(::getpid()) + "-" +
                                                    GetParam().name);
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    std::filesystem::copy(TARN_ASSET_DIR, dir / "assets", std::filesystem::copy_options::recursive);
    nlohmann::json settings;
    std::ifstream(dir / "assets" / "Configs SO.json") >> settings;
    settings["debug_Preset"] = GetParam().preset;
    std::ofstream(dir / "assets" / "Configs SO.json") << settings.dump();
    options.dataDir = (dir / "data").string();
    options.tracePath = (dir / "trace.jsonl").string();
    options.quiet = true;
  }
  void TearDown() override { std::filesystem::remove_all(dir); }

  std::filesystem::path dir;
  app::Options options;
};

TEST_P(DebugConsolePresetTest, TheKeyOpensTheConsoleOnlyWhileTheDebugPresetIsOn) {
  std::string error;
  auto scenario = app::ParseScenario(
      R"({"seconds": 3, "steps": [{"at": 1, "do": "key", "key": "F10"}, {"at": 1.5, "do": "listTappables"}]})", error);
  ASSERT_TRUE(scenario) << error;
  const std::string root = (dir / "assets").string();
  ASSERT_EQ(app::RunSession(options, *scenario, [root] {
              engine::Resources::SetAssetRoot(root);
              app::ComposeApp();
            }),
            0);
  const testsupport::TraceReader trace(options.tracePath);
  const auto listed = trace.OfType("tappables");
  ASSERT_EQ(listed.size(), 1u);
  bool consoleListed = false;
  for (const auto& path : listed[0]["paths"])
    consoleListed = consoleListed || path.get<std::string>().starts_with("Debug Overlay Canvas/");
  EXPECT_EQ(consoleListed, GetParam().opens) << listed[0].dump();
}

INSTANTIATE_TEST_SUITE_P(Presets, DebugConsolePresetTest,
                         ::testing::Values(PresetCase{"NormalDebugOpens", 1, true},
                                           PresetCase{"OffAsAPlayersBuildStaysShut", 3, false}),
                         [](const auto& info) { return info.param.name; });

}  // namespace
