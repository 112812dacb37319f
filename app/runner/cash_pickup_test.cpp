// Cash pickups end to end: the real executable drives through a pickup of the drive scene, takes the
// multiplier offer, and later launches on the same data folder find the pickup resting until half an
// hour of the phone's wall clock has passed.
#include <unistd.h>

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/text/date_time.h"
#include "engine/text/time_span.h"
#include "testsupport/trace_reader.h"

namespace {

namespace fs = std::filesystem;

constexpr const char* kResting = "[MessageBoard] The gold will be available soon! ";

class CashPickupEndToEndTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dir = fs::temp_directory_path() /
          ("tarn-pickup-" + std::to_string(::getpid()) + "-" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
    fs::remove_all(dir);
    fs::create_directories(dir);
  }
  void TearDown() override { fs::remove_all(dir); }

  // Runs the pickup scenario on the one data folder with the phone's clock at the start of the run.
  testsupport::TraceReader Drive(const std::string& name, const std::string& clock) {
    std::ifstream in(std::string(TARN_SCENARIO_DIR) + "/drive_pickup.json");
    nlohmann::json scenario = nlohmann::json::parse(in);
    scenario["device"]["clock"] = clock;
    const fs::path file = dir / (name + ".json");
    std::ofstream(file) << scenario.dump(2);
    const std::string cmd = std::string(TARN_APP_BINARY) + " --quiet --data-dir '" + (dir / "data").string() +
                            "' --trace '" + (dir / (name + ".jsonl")).string() + "' --scenario '" + file.string() +
                            "' 2>'" + (dir / "err.txt").string() + "'";
    const int status = std::system(cmd.c_str());
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << cmd;
    return testsupport::TraceReader((dir / (name + ".jsonl")).string());
  }

  // The cash the trace stored, in order.
  static std::vector<int> CashStored(const testsupport::TraceReader& trace) {
    std::vector<int> values;
    for (const auto& r : trace.OfType("prefs"))
      if (r["key"] == "Cash" && r["op"] == "set_int") values.push_back(r["value"].get<int>());
    return values;
  }

  fs::path dir;
};

TEST_F(CashPickupEndToEndTest, APickupPaysThenRestsHalfAnHourOfWallClockAcrossLaunches) {
  // 12:00 local: the car drives through the pickup and the player takes the multiplier offer.
  const testsupport::TraceReader first = Drive("first", "2027-01-01T12:00:00+07:00");
  const std::vector<int> cash = CashStored(first);
  ASSERT_EQ(cash.size(), 3u) << "the first-launch default, the pickup, the offer's reward";
  EXPECT_EQ(cash[1] - cash[0], 500);
  const int extra = cash[2] - cash[1];
  EXPECT_EQ(extra % 500, 0);
  EXPECT_GE(extra / 500, 2);
  EXPECT_LE(extra / 500, 5);
  EXPECT_FALSE(first.FindLog("[sys][format_rw] Show pos=auto_gold").is_null());
  EXPECT_FALSE(first.FindLog("Grant Reward Invoke rwAction()").is_null());
  EXPECT_TRUE(first.FindLog(kResting).is_null());
  // The stored rest ends half an hour of local time after the moment of the claim.
  double claimedAt = -1, readyAt = -1;
  for (const auto& r : first.OfType("prefs"))
    if (r["key"] == "Cash" && r["value"] == cash[1]) claimedAt = r["real"].get<double>();
  for (const auto& r : first.OfType("prefs"))
    if (r["key"] == "UserGold" && r["op"] == "set_string")
      readyAt = static_cast<double>(nlohmann::json::parse(r["value"].get<std::string>())["GoldClaimDatas"][0]["dateTimeClaimCash"].get<std::int64_t>());
  const double startLocalMs =
      static_cast<double>(engine::text::DateTime(2027, 1, 1, 12, 0, 0).Ticks() / engine::text::TimeSpan::TicksPerMillisecond);
  EXPECT_NEAR(readyAt - (startLocalMs + claimedAt * 1000.0), 1800000.0, 20.0);
  // The claim is heard: the coin sound starts on the effects group in the frame that pays, while the
  // drive's music plays on the music group.
  int coinSounds = 0;
  bool driveMusic = false;
  for (const auto& r : first.OfType("audio")) {
    if (r["clip"] == "EarnCoin") {
      ++coinSounds;
      EXPECT_EQ(r["group"], "FX");
      EXPECT_DOUBLE_EQ(r["real"].get<double>(), claimedAt);
    }
    driveMusic = driveMusic || (r["clip"] == "DriveMusic" && r["group"] == "Music");
  }
  EXPECT_EQ(coinSounds, 1);
  EXPECT_TRUE(driveMusic);

  // 12:10: the pickup still rests for twenty minutes (less the later launch's shorter way to the
  // pickup: the first launch ran the onboarding intro) and pays nothing.
  const testsupport::TraceReader second = Drive("second", "2027-01-01T12:10:00+07:00");
  EXPECT_TRUE(CashStored(second).empty());
  const nlohmann::json resting = second.FindLog(kResting);
  ASSERT_FALSE(resting.is_null());
  const std::string left = resting["text"].get<std::string>().substr(std::string(kResting).size());
  ASSERT_EQ(left.size(), 8u) << left;
  const int leftSeconds = std::stoi(left.substr(0, 2)) * 3600 + std::stoi(left.substr(3, 2)) * 60 + std::stoi(left.substr(6, 2));
  EXPECT_NEAR(leftSeconds, 1800.0 - (600.0 + resting["real"].get<double>() - claimedAt), 1.5) << left;
  EXPECT_TRUE(second.FindLog("Show pos=auto_gold").is_null()) << "no reward, no offer";

  // 12:31: the rest is over and the same pickup pays again.
  const testsupport::TraceReader third = Drive("third", "2027-01-01T12:31:00+07:00");
  const std::vector<int> later = CashStored(third);
  ASSERT_FALSE(later.empty());
  EXPECT_EQ(later[0], cash[2] + 500);
  EXPECT_TRUE(third.FindLog(kResting).is_null());
}

}  // namespace
