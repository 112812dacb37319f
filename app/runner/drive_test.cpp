// The drive scene end to end: the real executable loads "Freeroam_Newmap", a scenario drives the car
// through its controls, and the trace shows how it went.
#include <unistd.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "testsupport/trace_reader.h"

namespace {

namespace fs = std::filesystem;

class DriveSceneTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dir = fs::temp_directory_path() /
          ("tarn-drive-" + std::to_string(::getpid()) + "-" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
    fs::remove_all(dir);
    fs::create_directories(dir);
  }
  void TearDown() override { fs::remove_all(dir); }

  // Runs a drive scenario (a shipped one by its name, else a file by its path) with the data folder
  // and trace of those names.
  testsupport::TraceReader Drive(const std::string& data, const std::string& trace,
                                 const std::string& scenario = "drive_freeroam.json") {
    const std::string file = scenario.starts_with('/') ? scenario : std::string(TARN_SCENARIO_DIR) + "/" + scenario;
    const std::string cmd = std::string(TARN_APP_BINARY) + " --quiet --data-dir '" + (dir / data).string() +
                            "' --trace '" + (dir / trace).string() + "' --scenario '" + file + "' 2>'" +
                            (dir / "err.txt").string() + "'";
    const int status = std::system(cmd.c_str());
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << cmd;
    return testsupport::TraceReader((dir / trace).string());
  }

  // The values the trace stored under the key, in order.
  static std::vector<double> Stored(const testsupport::TraceReader& trace, const std::string& key) {
    std::vector<double> values;
    for (const auto& r : trace.OfType("prefs"))
      if (r["key"] == key && (r["op"] == "set_int" || r["op"] == "set_float")) values.push_back(r["value"].get<double>());
    return values;
  }
  // The text of the logged lines that start with the prefix, in order.
  static std::vector<std::string> Lines(const testsupport::TraceReader& trace, const std::string& prefix) {
    std::vector<std::string> lines;
    for (const auto& r : trace.OfType("log")) {
      const std::string text = r["text"];
      if (text.rfind(prefix, 0) == 0) lines.push_back(text);
    }
    return lines;
  }

  // The shipped scenario without its steps on that path, written to the test's folder: the same run
  // with those taps left out.
  std::string Without(const std::string& scenario, const std::string& path) const {
    std::ifstream in(std::string(TARN_SCENARIO_DIR) + "/" + scenario);
    nlohmann::json file = nlohmann::json::parse(in);
    auto& steps = file["steps"];
    steps.erase(std::remove_if(steps.begin(), steps.end(), [&](const nlohmann::json& s) { return s.value("path", "") == path; }),
                steps.end());
    const fs::path out = dir / ("without-" + scenario);
    std::ofstream(out) << file.dump(1);
    return out.string();
  }
  // The game time of the first step on that path.
  static double StepTime(const testsupport::TraceReader& trace, const std::string& path) {
    for (const auto& s : trace.OfType("step"))
      if (s.value("path", "") == path) return s["time"].get<double>();
    ADD_FAILURE() << "no step on " << path;
    return 0.0;
  }
  // The nitro charges of the car in the last stored play data.
  static int StoredNitro(const testsupport::TraceReader& trace, const std::string& carId) {
    std::string value;
    for (const auto& r : trace.OfType("prefs"))
      if (r["key"] == "UserPlayData" && r["op"] == "set_string") value = r["value"];
    if (value.empty()) return -1;
    const nlohmann::json data = nlohmann::json::parse(value);
    for (const auto& entry : data["NitroDatas"])
      if (entry.value("CarId", "") == carId) return entry.value("Nitro", -1);
    return -1;
  }

  // The last value the trace stored under the float key.
  static double LastStored(const testsupport::TraceReader& trace, const std::string& key) {
    double value = -1.0;
    for (const auto& r : trace.OfType("prefs"))
      if (r["key"] == key && r["op"] == "set_float") value = r["value"].get<double>();
    return value;
  }

  fs::path dir;
};

TEST_F(DriveSceneTest, HoldingGasDrivesAKilometreOverTheRampAndStoresTheDistance) {
  const testsupport::TraceReader trace = Drive("data", "trace.jsonl");
  std::vector<std::string> scenes;
  for (const auto& s : trace.OfType("scene")) scenes.push_back(s["name"]);
  ASSERT_NE(std::find(scenes.begin(), scenes.end(), "Freeroam_Newmap"), scenes.end());

  const auto cars = trace.OfType("car");
  ASSERT_GT(cars.size(), 40u);
  // The scenario's times count from the garage's arrival, which its waitScene step waits for.
  const auto waits = trace.OfType("step");
  ASSERT_FALSE(waits.empty());
  ASSERT_EQ(waits[0]["do"], "waitScene");
  double origin = 0;
  for (const auto& s : trace.OfType("scene"))
    if (s["name"] == "Garage") {
      origin = s["time"].get<double>();
      break;
    }
  const auto at = [&](double seconds) {
    for (const auto& c : cars)
      if (c["time"].get<double>() >= origin + seconds) return c;
    return cars.back();
  };
  // The car settles on its four wheels before the gas is pressed at 12 s.
  EXPECT_EQ(at(11)["groundedWheels"], 4);
  EXPECT_LT(at(11)["speed"].get<double>(), 1.0);
  // With the gas held the speed rises second by second on the road.
  double last = -1.0;
  for (double t = 13; t <= 26; t += 1) {
    const double speed = at(t)["speed"].get<double>();
    EXPECT_GT(speed, last) << "at " << t << " s";
    last = speed;
  }
  EXPECT_GT(last, 120.0);
  // The ramp throws the car into the air and it comes down on all four wheels again.
  bool airborne = false, landed = false;
  for (const auto& c : cars) {
    if (c["groundedWheels"] == 0 && c["position"][1].get<double>() > 1.0) airborne = true;
    if (airborne && c["groundedWheels"] == 4) landed = true;
  }
  EXPECT_TRUE(airborne);
  EXPECT_TRUE(landed);
  // The speed camera on the straight asks for more than the car has there.
  EXPECT_FALSE(trace.FindLog("[MenuController] Too slow: ").is_null());

  const double trip = cars.back()["tripKM"].get<double>();
  EXPECT_GT(trip, 1.0);
  EXPECT_LT(trip, 1.25);
  EXPECT_NEAR(LastStored(trace, "DriveKM"), trip, 0.002);
  EXPECT_NEAR(LastStored(trace, "Car01TotalDrive"), trip, 0.002);
  // Hard knocks buzz the phone within the platform's amplitudes.
  for (const auto& sdk : trace.OfType("sdk"))
    if (sdk["call"] == "Vibrate") {
      EXPECT_GE(sdk["args"]["amplitude"].get<int>(), 1);
      EXPECT_LE(sdk["args"]["amplitude"].get<int>(), 255);
      EXPECT_EQ(sdk["args"]["milliseconds"], 200);
    }

  // A second drive on the same phone adds its trip to the stored total.
  const testsupport::TraceReader again = Drive("data", "again.jsonl");
  const double secondTrip = again.OfType("car").back()["tripKM"].get<double>();
  EXPECT_NEAR(LastStored(again, "DriveKM"), LastStored(trace, "DriveKM") + secondTrip, 0.004);
}

TEST_F(DriveSceneTest, TheSameDriveTwiceGivesTheSameCarTrace) {
  const auto first = Drive("one", "one.jsonl").OfType("car");
  const auto second = Drive("two", "two.jsonl").OfType("car");
  ASSERT_EQ(first.size(), second.size());
  for (std::size_t i = 0; i < first.size(); ++i) EXPECT_EQ(first[i], second[i]) << "record " << i;
}

// The score scenario reverses the car through a diamond, a map piece and a speed camera it captures,
// goes on past the capture panel, then drives through a cash pick-up, a speed camera it is too slow for,
// over the ramp and into a handbrake turn.
constexpr const char* kScore = "drive_score.json";

TEST_F(DriveSceneTest, TheScoreDriveCapturesPaysCollectsOnceAndScoresTheJump) {
  const testsupport::TraceReader trace = Drive("data", "trace.jsonl", kScore);
  EXPECT_EQ(Stored(trace, "DiamondCollected02"), std::vector<double>{1});
  EXPECT_EQ(Stored(trace, "CollectibleMap01"), std::vector<double>{1});
  EXPECT_EQ(Stored(trace, "SpeedCameraLevel2"), std::vector<double>{1});
  EXPECT_EQ(Stored(trace, "TotalWin"), std::vector<double>{1});
  EXPECT_TRUE(Stored(trace, "SpeedCameraLevel1").empty()) << "too slow for the one on the straight";
  ASSERT_EQ(Lines(trace, "[MenuController] Speed camera 2 captured at ").size(), 1u);
  const std::vector<std::string> tooSlow = Lines(trace, "[MenuController] Too slow: ");
  ASSERT_EQ(tooSlow.size(), 1u);
  EXPECT_TRUE(tooSlow[0].ends_with(" of 160")) << tooSlow[0];
  EXPECT_FALSE(trace.FindLog("[sys][format_fa] Show pos=fa13_geb").is_null()) << "the continue button's interstitial";

  // The capture pays its 800 at once and again on continue; the cash pick-up pays 200.
  const std::vector<double> cash = Stored(trace, "Cash");
  ASSERT_GE(cash.size(), 4u);
  EXPECT_EQ(cash[1] - cash[0], 800);
  EXPECT_EQ(cash[2] - cash[1], 800);
  bool pickup = false;
  for (std::size_t i = 1; i < cash.size(); ++i) pickup = pickup || cash[i] - cash[i - 1] == 200;
  EXPECT_TRUE(pickup);

  // Over the ramp: the captions grow with the jump, which is the car's best and pays its bonus.
  const std::vector<std::string> captions = Lines(trace, "[MenuController] Score ");
  ASSERT_GE(captions.size(), 3u);
  EXPECT_EQ(captions[0], "[MenuController] Score JUMP");
  EXPECT_EQ(captions[1], "[MenuController] Score GOOD JUMP!");
  EXPECT_EQ(captions[2], "[MenuController] Score AWESOME JUMP!");
  const std::vector<double> best = Stored(trace, "Car01BestJump");
  ASSERT_FALSE(best.empty());
  EXPECT_GT(best[0], 20.0);
  // Then a handbrake turn: a drift run with its captions, the car's best drift and its distance.
  const auto has = [&](const std::string& caption) {
    return std::find(captions.begin(), captions.end(), "[MenuController] Score " + caption) != captions.end();
  };
  EXPECT_TRUE(has("DRIFT"));
  EXPECT_TRUE(has("GOOD DRIFT!"));
  const std::vector<double> bestDrift = Stored(trace, "Car01BestDrift");
  ASSERT_FALSE(bestDrift.empty());
  EXPECT_GT(bestDrift[0], 20.0);
  EXPECT_GT(LastStored(trace, "Car01TotalDrift"), bestDrift[0] / 1000.0 - 1e-6);

  // Each bonus paid is a cash change of its own amount; the jump's is ten times its metres.
  const std::vector<std::string> bonus = Lines(trace, "[MenuController] Cash bonus ");
  ASSERT_FALSE(bonus.empty());
  EXPECT_NEAR(std::stod(bonus[0].substr(bonus[0].rfind(' ') + 1)), best[0] * 10.0, 0.5 + best[0] * 0.05);
  for (const std::string& line : bonus) {
    const double paid = std::stod(line.substr(line.rfind(' ') + 1));
    bool found = false;
    for (std::size_t i = 1; i < cash.size(); ++i) found = found || cash[i] - cash[i - 1] == paid;
    EXPECT_TRUE(found) << line;
  }

  // A later drive finds the diamond and the map piece gone; the camera is back for a new drive.
  const testsupport::TraceReader again = Drive("data", "again.jsonl", kScore);
  EXPECT_TRUE(Stored(again, "DiamondCollected02").empty());
  EXPECT_TRUE(Stored(again, "CollectibleMap01").empty());
  EXPECT_EQ(Stored(again, "SpeedCameraLevel2"), std::vector<double>{2});
  EXPECT_EQ(Stored(again, "TotalWin"), std::vector<double>{2});
}

// At full speed on the straight, a kick of the handbrake with the wheel turned right slides the car
// into the straight's east wall.
constexpr const char* kWallDrift = "drive_wall_drift.json";

TEST_F(DriveSceneTest, ADriftEndedByTheWallIsLostUnscoredAndUnpaid) {
  const testsupport::TraceReader trace = Drive("data", "trace.jsonl", kWallDrift);
  const std::vector<std::string> captions = Lines(trace, "[MenuController] Score ");
  const auto lost = std::find(captions.begin(), captions.end(), "[MenuController] Score LOST!");
  ASSERT_NE(lost, captions.end());
  ASSERT_NE(lost, captions.begin());
  EXPECT_TRUE((lost - 1)->ends_with("DRIFT!") || (lost - 1)->ends_with("DRIFT")) << "a drift was running: " << *(lost - 1);
  EXPECT_TRUE(Lines(trace, "[MenuController] BEST DRIFT!").empty());
  EXPECT_TRUE(Stored(trace, "Car01BestDrift").empty());
  EXPECT_TRUE(Lines(trace, "[MenuController] Cash bonus ").empty()) << "its bonus is lost with it";
}

TEST_F(DriveSceneTest, TheScoreDriveTwiceGivesTheSameScoresAndKeys) {
  const testsupport::TraceReader one = Drive("one", "one.jsonl", kScore);
  const testsupport::TraceReader two = Drive("two", "two.jsonl", kScore);
  EXPECT_EQ(Lines(one, "[MenuController] "), Lines(two, "[MenuController] "));
  EXPECT_EQ(Stored(one, "Cash"), Stored(two, "Cash"));
  EXPECT_EQ(Stored(one, "Car01BestJump"), Stored(two, "Car01BestJump"));
}

// A nitro tap at about 85 km/h on the gas, and the same run without the tap.
constexpr const char* kNitro = "drive_nitro.json";
constexpr const char* kNitroButton = "Canvas/HUD/Nitro";

TEST_F(DriveSceneTest, NitroAtEightyFiveIsFasterTwoSecondsLaterThanTheSameRunWithout) {
  const testsupport::TraceReader with = Drive("with", "with.jsonl", kNitro);
  const testsupport::TraceReader without = Drive("without", "without.jsonl", Without(kNitro, kNitroButton));
  const double tap = StepTime(with, kNitroButton);
  const auto cars = with.OfType("car");
  const auto plain = without.OfType("car");
  ASSERT_EQ(cars.size(), plain.size());
  std::size_t i = 0;
  for (; i < cars.size() && cars[i]["time"].get<double>() < tap; ++i) ASSERT_EQ(cars[i], plain[i]) << "before the tap";
  ASSERT_GT(i, 0u);
  const double speedAtTap = cars[i - 1]["speed"].get<double>();
  EXPECT_GT(speedAtTap, 70.0);
  EXPECT_LT(speedAtTap, 95.0);
  const int gearAtTap = cars[i - 1]["gear"].get<int>();
  for (; i < cars.size() && cars[i]["time"].get<double>() < tap + 2.0; ++i)
    EXPECT_GE(cars[i]["gear"].get<int>(), gearAtTap) << "the boost keeps the car in its gear";
  ASSERT_LT(i, cars.size());
  EXPECT_GT(cars[i]["speed"].get<double>(), plain[i]["speed"].get<double>() + 2.0)
      << "two seconds after the tap, at " << cars[i]["time"];
  EXPECT_EQ(StoredNitro(with, "Car01"), 1) << "one charge spent";
  EXPECT_EQ(StoredNitro(without, "Car01"), 2);
}

// The camera button switches to the inside view before the gas and back to the third person on the
// way; the same run without the taps stays behind the car.
constexpr const char* kCameraViews = "drive_camera_views.json";

TEST_F(DriveSceneTest, TheInsideViewDrivesExactlyLikeTheThirdPerson) {
  const testsupport::TraceReader views = Drive("views", "views.jsonl", kCameraViews);
  const testsupport::TraceReader behind =
      Drive("behind", "behind.jsonl", Without(kCameraViews, "Canvas/HUD/Buttons/Camera"));
  const std::vector<std::string> shows = Lines(views, "[sys][format_fa] Show pos=fa7_gmb");
  EXPECT_EQ(shows.size(), 2u) << "each tap asks for the interstitial";
  const auto cars = views.OfType("car");
  const auto plain = behind.OfType("car");
  ASSERT_EQ(cars.size(), plain.size());
  for (std::size_t i = 0; i < cars.size(); ++i) EXPECT_EQ(cars[i], plain[i]) << "record " << i;
  EXPECT_GT(cars.back()["tripKM"].get<double>(), 0.2);
}

// Taps on the nitro button about 4 s and 30 s after the drive starts, the car standing still.
TEST_F(DriveSceneTest, NitroAtAStandstillShowsTheToastAndSpendsNothing) {
  const testsupport::TraceReader trace = Drive("data", "trace.jsonl", "drive_nitro_standstill.json");
  EXPECT_EQ(Lines(trace, "[MessageBoard] Cant use NITRO when you're not press gar button").size(), 2u);
  EXPECT_EQ(StoredNitro(trace, "Car01"), 2);
  // The car read as standing at each tap.
  const auto cars = trace.OfType("car");
  for (const auto& step : trace.OfType("step")) {
    if (step.value("path", "") != kNitroButton) continue;
    const nlohmann::json* before = nullptr;
    for (const auto& c : cars)
      if (c["time"].get<double>() <= step["time"].get<double>()) before = &c;
    ASSERT_NE(before, nullptr);
    EXPECT_EQ((*before)["speed"].get<double>(), 0.0) << *before;
  }
}

}  // namespace
