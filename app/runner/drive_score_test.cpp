// Score runs, speed cameras and collectibles end to end: the real executable reverses the car through
// a diamond, a map piece and a speed camera it captures, goes on past the capture panel, then drives
// through a cash pick-up, a speed camera it is too slow for and over the ramp.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "testsupport/trace_reader.h"

namespace {

namespace fs = std::filesystem;

class DriveScoreEndToEndTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dir = fs::temp_directory_path() /
          ("tarn-score-" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
    fs::remove_all(dir);
    fs::create_directories(dir);
  }
  void TearDown() override { fs::remove_all(dir); }

  testsupport::TraceReader Drive(const std::string& data, const std::string& trace) {
    const std::string cmd = std::string(TARN_APP_BINARY) + " --quiet --data-dir '" + (dir / data).string() +
                            "' --trace '" + (dir / trace).string() + "' --scenario '" + TARN_SCENARIO_DIR +
                            "/drive_score.json' 2>'" + (dir / "err.txt").string() + "'";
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

  fs::path dir;
};

TEST_F(DriveScoreEndToEndTest, CapturesPaysCollectsOnceAndScoresTheJump) {
  const testsupport::TraceReader trace = Drive("data", "trace.jsonl");
  EXPECT_EQ(Stored(trace, "DiamondCollected02"), std::vector<double>{1});
  EXPECT_EQ(Stored(trace, "CollectibleMap01"), std::vector<double>{1});
  EXPECT_EQ(Stored(trace, "SpeedCameraLevel2"), std::vector<double>{1});
  EXPECT_EQ(Stored(trace, "TotalWin"), std::vector<double>{1});
  EXPECT_TRUE(Stored(trace, "SpeedCameraLevel1").empty()) << "too slow for the one on the straight";
  ASSERT_EQ(Lines(trace, "[MenuController] Speed camera 2 captured at ").size(), 1u);
  EXPECT_EQ(Lines(trace, "[MenuController] Too slow: "), std::vector<std::string>{"[MenuController] Too slow: 150 of 160"});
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
  const std::vector<std::string> bonus = Lines(trace, "[MenuController] Cash bonus ");
  ASSERT_FALSE(bonus.empty());
  const double paid = std::stod(bonus[0].substr(bonus[0].rfind(' ') + 1));
  EXPECT_GT(paid, 200.0);
  EXPECT_EQ(cash.back() - cash[cash.size() - 2], paid) << "paid last, a real second after the landing";

  // A later drive finds the diamond and the map piece gone; the camera is back for a new drive.
  const testsupport::TraceReader again = Drive("data", "again.jsonl");
  EXPECT_TRUE(Stored(again, "DiamondCollected02").empty());
  EXPECT_TRUE(Stored(again, "CollectibleMap01").empty());
  EXPECT_EQ(Stored(again, "SpeedCameraLevel2"), std::vector<double>{2});
  EXPECT_EQ(Stored(again, "TotalWin"), std::vector<double>{2});
}

TEST_F(DriveScoreEndToEndTest, TheSameDriveTwiceGivesTheSameScoresAndKeys) {
  const testsupport::TraceReader one = Drive("one", "one.jsonl");
  const testsupport::TraceReader two = Drive("two", "two.jsonl");
  EXPECT_EQ(Lines(one, "[MenuController] "), Lines(two, "[MenuController] "));
  EXPECT_EQ(Stored(one, "Cash"), Stored(two, "Cash"));
  EXPECT_EQ(Stored(one, "Car01BestJump"), Stored(two, "Car01BestJump"));
}

}  // namespace
