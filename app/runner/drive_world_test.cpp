// The drive's world and its settings panel end to end: the real executable drives through the echo
// zone, pauses, steps the control type, chooses miles and goes back to the garage; the trace shows the
// zone, the stored keys and the garage loading after the drive.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "testsupport/trace_reader.h"

namespace {

namespace fs = std::filesystem;

class DriveWorldEndToEndTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dir = fs::temp_directory_path() /
          ("tarn-world-" + std::to_string(::getpid()) + "-" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
    fs::remove_all(dir);
    fs::create_directories(dir);
  }
  void TearDown() override { fs::remove_all(dir); }

  testsupport::TraceReader Run(const std::string& name) {
    const std::string trace = (dir / (name + ".jsonl")).string();
    const std::string cmd = std::string(TARN_APP_BINARY) + " --quiet --data-dir '" + (dir / name).string() +
                            "' --trace '" + trace + "' --scenario '" + TARN_SCENARIO_DIR + "/drive_world.json' 2>'" +
                            (dir / "err.txt").string() + "'";
    const int status = std::system(cmd.c_str());
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << cmd;
    return testsupport::TraceReader(trace);
  }

  // The position of the first record of that type matching, after the record at from; -1 when none.
  static long Index(const testsupport::TraceReader& trace, long from, const std::function<bool(const nlohmann::json&)>& match) {
    const auto& records = trace.records();
    for (std::size_t i = static_cast<std::size_t>(from + 1); i < records.size(); ++i)
      if (match(records[i])) return static_cast<long>(i);
    return -1;
  }
  static bool IsStep(const nlohmann::json& r, const std::string& path) {
    return r["type"] == "step" && r.value("path", "") == path;
  }
  static bool IsScene(const nlohmann::json& r, const std::string& name) {
    return r["type"] == "scene" && r["name"] == name;
  }
  static bool Stores(const nlohmann::json& r, const std::string& key) {
    return r["type"] == "prefs" && r.value("key", "") == key && r["op"] != "save";
  }
  static bool Logs(const nlohmann::json& r, const std::string& text) {
    return r["type"] == "log" && r.value("text", "").find(text) != std::string::npos;
  }

  fs::path dir;
};

TEST_F(DriveWorldEndToEndTest, TheCarPassesTheEchoZoneAndThePanelStoresItsChoicesAndLeavesForTheGarage) {
  const testsupport::TraceReader trace = Run("first");
  const auto& records = trace.records();

  const long drive = Index(trace, -1, [](const auto& r) { return IsScene(r, "Freeroam_Newmap"); });
  ASSERT_GE(drive, 0);
  const long echoOn = Index(trace, drive, [](const auto& r) { return Logs(r, "[MenuController] Echo zone on"); });
  ASSERT_GT(echoOn, drive);
  EXPECT_GT(Index(trace, echoOn, [](const auto& r) { return Logs(r, "[MenuController] Echo zone off"); }), echoOn);

  // The panel opens behind its interstitial; the control type goes to the shared settings record.
  const long open = Index(trace, drive, [](const auto& r) { return IsStep(r, "Pause/Open"); });
  ASSERT_GT(open, echoOn);
  EXPECT_GT(Index(trace, open, [](const auto& r) { return Logs(r, "Show pos=fa8_gs"); }), open);
  const long control = Index(trace, open, [](const auto& r) { return IsStep(r, "Pause/Panel/Freeroam/ControlNext"); });
  ASSERT_GT(control, open);
  const long setting = Index(trace, control, [](const auto& r) { return Stores(r, "UserSetting"); });
  ASSERT_GT(setting, control);
  EXPECT_EQ(nlohmann::json::parse(records[setting]["value"].get<std::string>())["ControlType"], 1) << "Buttons to Steering";
  for (const auto& r : trace.OfType("prefs")) EXPECT_NE(r.value("key", ""), "CurrentControllerType");

  const long mile = Index(trace, control, [](const auto& r) { return IsStep(r, "Pause/Panel/Freeroam/Mile"); });
  const long unit = Index(trace, mile, [](const auto& r) { return Stores(r, "DistanceUnit"); });
  ASSERT_GT(unit, mile);
  EXPECT_EQ(records[unit]["value"], "Mile");

  // Back to the garage: the drive's panel stores its sensitivities and volumes as the drive unloads.
  const long back = Index(trace, mile, [](const auto& r) { return IsStep(r, "Pause/Panel/Freeroam/Garage"); });
  ASSERT_GT(back, mile);
  const long garage = Index(trace, back, [](const auto& r) { return IsScene(r, "Garage"); });
  ASSERT_GT(garage, back);
  for (const char* key : {"ArrowSensitivity", "SteeringWheelSensitivity", "TiltSensitivity", "SoundFxVolume", "AudioVolume"}) {
    const long stored = Index(trace, back, [&](const auto& r) { return Stores(r, key); });
    EXPECT_GT(stored, back) << key;
    EXPECT_LT(stored, garage) << key;
  }
  EXPECT_LT(Index(trace, garage, [](const auto& r) { return IsScene(r, "Freeroam_Newmap"); }), 0) << "the garage stays";
  // The panel paused the drive; the garage runs on game time again.
  EXPECT_GT(records.back()["time"].get<double>(), records[garage]["time"].get<double>() + 5.0);
}

TEST_F(DriveWorldEndToEndTest, TheSameRunTwiceGivesTheSameScenesStepsAndStoredKeys) {
  const auto essentials = [](const testsupport::TraceReader& trace) {
    std::vector<nlohmann::json> out;
    for (const auto& r : trace.records())
      if (r["type"] == "scene" || r["type"] == "step" || r["type"] == "prefs" || r["type"] == "car") out.push_back(r);
    return out;
  };
  const auto first = essentials(Run("one"));
  const auto second = essentials(Run("two"));
  ASSERT_EQ(first.size(), second.size());
  for (std::size_t i = 0; i < first.size(); ++i) EXPECT_EQ(first[i], second[i]) << "record " << i;
}

}  // namespace
