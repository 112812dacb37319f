// The drive scene end to end: the real executable loads "Freeroam_Newmap", a scenario drives the car
// through its controls, and the trace shows how it went.
#include <unistd.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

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

  // Runs the drive scenario with the data folder and trace of those names.
  testsupport::TraceReader Drive(const std::string& data, const std::string& trace) {
    const std::string cmd = std::string(TARN_APP_BINARY) + " --quiet --data-dir '" + (dir / data).string() +
                            "' --trace '" + (dir / trace).string() + "' --scenario '" + TARN_SCENARIO_DIR +
                            "/drive_freeroam.json' 2>'" + (dir / "err.txt").string() + "'";
    const int status = std::system(cmd.c_str());
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << cmd;
    return testsupport::TraceReader((dir / trace).string());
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
  const auto at = [&](double seconds) {
    for (const auto& c : cars)
      if (c["time"].get<double>() >= seconds) return c;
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
  EXPECT_FALSE(trace.FindLog("[CarCollision] Nothing reacts to \"speedCamera\" yet").is_null());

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

}  // namespace
