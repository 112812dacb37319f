// Payments end to end on the real executable. The database changes only when the preferences are
// saved, so the trace's preference records tell what a kill at any moment leaves on disk: the state of
// the last save before it. Every such state that holds a payment holds the record that stops it
// repeating, and a launch on the state a kill left right after a payment does not pay it again.
#include <unistd.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/prefs/sqlite_pref_store.h"
#include "testsupport/trace_reader.h"

namespace {

namespace fs = std::filesystem;
using nlohmann::json;

// One preference as the trace wrote it: its set operation and value.
struct Stored {
  std::string op;
  json value;
};
using SavedState = std::map<std::string, Stored>;

class PaymentKillEndToEndTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dir = fs::temp_directory_path() / ("tarn-paykill-" + std::to_string(::getpid()) + "-" +
                                       ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(dir);
    fs::create_directories(dir);
  }
  void TearDown() override { fs::remove_all(dir); }

  static json Scenario(const std::string& name) {
    std::ifstream in(std::string(TARN_SCENARIO_DIR) + "/" + name);
    return json::parse(in);
  }
  // One launch of the scenario on the data folder; it must exit with 0.
  testsupport::TraceReader Launch(const json& scenario, const std::string& data, const std::string& name) {
    const fs::path file = dir / (name + ".json");
    std::ofstream(file) << scenario.dump(2);
    const std::string cmd = std::string(TARN_APP_BINARY) + " --quiet --data-dir '" + (dir / data).string() +
                            "' --trace '" + (dir / (name + ".jsonl")).string() + "' --scenario '" + file.string() +
                            "' 2>'" + (dir / "err.txt").string() + "'";
    const int status = std::system(cmd.c_str());
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << cmd;
    return testsupport::TraceReader((dir / (name + ".jsonl")).string());
  }

  // What the database holds after each save of the run, in order.
  static std::vector<SavedState> SavedStates(const testsupport::TraceReader& trace) {
    std::vector<SavedState> saves;
    SavedState now;
    for (const json& r : trace.OfType("prefs")) {
      const std::string op = r["op"];
      if (op == "save") {
        saves.push_back(now);
      } else if (op == "delete") {
        now.erase(r["key"]);
      } else if (op == "delete_all") {
        now.clear();
      } else {
        now[r["key"]] = Stored{op, r["value"]};
      }
    }
    return saves;
  }
  // Whether a save follows the preference record at that index before the next frame starts, so that a
  // kill from then on finds the change on disk.
  static bool SavedBeforeTheNextFrame(const std::vector<json>& prefs, std::size_t index) {
    for (std::size_t i = index + 1; i < prefs.size() && prefs[i]["frame"] == prefs[index]["frame"]; ++i)
      if (prefs[i]["op"] == "save") return true;
    return false;
  }
  // The index of the first change of the cash from that index on and at or after that time, or the
  // records' count.
  static std::size_t NextCashChange(const std::vector<json>& prefs, std::size_t from, double notBefore = 0) {
    for (std::size_t i = from; i < prefs.size(); ++i)
      if (prefs[i]["key"] == "Cash" && prefs[i]["op"] == "set_int" && prefs[i]["real"].get<double>() >= notBefore)
        return i;
    return prefs.size();
  }
  static int Cash(const SavedState& state) {
    const auto it = state.find("Cash");
    return it == state.end() ? 0 : it->second.value.get<int>();
  }
  static json Record(const SavedState& state, const std::string& key) {
    const auto it = state.find(key);
    return it == state.end() ? json() : json::parse(it->second.value.get<std::string>());
  }
  // The database a kill leaves in that state.
  void WriteDatabase(const SavedState& state, const std::string& data) {
    engine::SqlitePrefStore store(dir / data / "prefs.db");
    for (const auto& [key, stored] : state) {
      if (stored.op == "set_int") store.Set(key, stored.value.get<std::int32_t>());
      if (stored.op == "set_float") store.Set(key, stored.value.get<float>());
      if (stored.op == "set_string") store.Set(key, stored.value.get<std::string>());
    }
    ASSERT_TRUE(store.Save());
  }

  fs::path dir;
};

TEST_F(PaymentKillEndToEndTest, APickupPaidAndKilledAfterTheMultipliersAdNeverPaysAgain) {
  // The pickup pays, then the multiplier's rewarded ad counts its impression (a save of its own).
  const testsupport::TraceReader first = Launch(Scenario("drive_pickup.json"), "data", "first");
  const std::vector<SavedState> saves = SavedStates(first);
  const std::vector<json> prefs = first.OfType("prefs");
  const std::size_t defaults = NextCashChange(prefs, 0);
  ASSERT_LT(defaults, prefs.size());
  const int start = prefs[defaults]["value"].get<int>();  // the first launch's default
  ASSERT_GT(start, 0);
  const std::size_t pickup = NextCashChange(prefs, defaults + 1);
  ASSERT_LT(pickup, prefs.size()) << "the pickup paid";
  EXPECT_TRUE(SavedBeforeTheNextFrame(prefs, pickup)) << "the pickup's pay waited for another save";
  const SavedState* afterPayment = nullptr;
  for (const SavedState& state : saves) {
    if (!state.contains("Cash") || Cash(state) == start) continue;
    const json gold = Record(state, "UserGold");
    ASSERT_TRUE(gold.is_object()) << "cash " << Cash(state) << " reached the disk without the pickup's rest";
    ASSERT_FALSE(gold["GoldClaimDatas"].empty());
    EXPECT_GT(gold["GoldClaimDatas"][0]["dateTimeClaimCash"].get<std::int64_t>(), 0);
    if (!afterPayment) afterPayment = &state;
  }
  ASSERT_NE(afterPayment, nullptr) << "the pickup paid";
  EXPECT_EQ(Cash(*afterPayment) - start, 500);

  // Killed right there: the next launch drives through the pickup again and it rests.
  ASSERT_NO_FATAL_FAILURE(WriteDatabase(*afterPayment, "killed"));
  json again = Scenario("drive_pickup.json");
  json& steps = again["steps"];
  for (auto it = steps.begin(); it != steps.end();)
    it = it->value("path", "").ends_with("MoreGold/Claim") ? steps.erase(it) : it + 1;
  const testsupport::TraceReader relaunch = Launch(again, "killed", "relaunch");
  EXPECT_FALSE(relaunch.FindLog("[MessageBoard] The gold will be available soon! ").is_null());
  for (const json& r : relaunch.OfType("prefs")) {
    if (r["key"] == "Cash" && r["op"] == "set_int") {
      EXPECT_EQ(r["value"].get<int>(), Cash(*afterPayment)) << "paid again";
    }
  }
}

TEST_F(PaymentKillEndToEndTest, AClaimedEventReachesTheDiskWithItsCompletion) {
  // The claim, then the offer that follows it: its rewarded ad saves the impression counters.
  json scenario = Scenario("event_time_trial.json");
  scenario["steps"].push_back({{"at", 67}, {"do", "tap"}, {"path", "Canvas/HUD/Rewards/MoreGold/Claim"}});
  const testsupport::TraceReader run = Launch(scenario, "data", "event");
  double claimedAt = -1;
  for (const json& r : run.OfType("step"))
    if (r.value("path", "").ends_with("/Success/Claim")) claimedAt = r["real"].get<double>();
  ASSERT_GE(claimedAt, 0);
  const std::vector<json> prefs = run.OfType("prefs");
  const std::size_t claim = NextCashChange(prefs, 0, claimedAt);
  ASSERT_LT(claim, prefs.size()) << "the claim paid";
  const int claimCash = prefs[claim]["value"].get<int>();
  EXPECT_TRUE(SavedBeforeTheNextFrame(prefs, claim)) << "the claim's pay waited for another save";
  int states = 0;
  for (const SavedState& state : SavedStates(run)) {
    if (Cash(state) < claimCash) continue;
    ++states;
    const json events = Record(state, "UserEvent");
    ASSERT_TRUE(events.is_object()) << "cash " << Cash(state) << " reached the disk without the event's record";
    EXPECT_NE(std::find(events["EventCompletes"].begin(), events["EventCompletes"].end(), "TimeTrial_0"),
              events["EventCompletes"].end());
  }
  EXPECT_GE(states, 2) << "the claim's own save and the ones after it";
}

TEST_F(PaymentKillEndToEndTest, AnExchangeKilledBeforeACardIsPickedDealsTheCardsAgainAndTheGiftPaysOnce) {
  // The exchange, then the run ends before a card is picked.
  const testsupport::TraceReader first = Launch(Scenario("garage_shop_again.json"), "data", "first");
  const SavedState* afterExchange = nullptr;
  const std::vector<SavedState> saves = SavedStates(first);
  for (const SavedState& state : saves)
    if (!afterExchange && state.contains("Diamond") && state.at("Diamond").value == 30) afterExchange = &state;
  ASSERT_NE(afterExchange, nullptr) << "the exchange took 20 of the first launch's 50 diamonds";
  EXPECT_EQ(Cash(*afterExchange), 55000);
  ASSERT_TRUE(afterExchange->contains("ShopPendingGift")) << "the owed gift goes to disk with the exchange";
  EXPECT_EQ(afterExchange->at("ShopPendingGift").value, 1) << "the pack's power";

  // Killed right there: the next launch deals the cards at once, and a picked card pays its prize with
  // the owed gift taken off in the one save.
  ASSERT_NO_FATAL_FAILURE(WriteDatabase(*afterExchange, "killed"));
  const json pick = json::parse(R"({"seconds": 20, "steps": [
    {"do": "waitScene", "name": "Garage"},
    {"at": 2, "do": "tap", "path": "Shop/Panel/Gift/Cards/Card1/Button"},
    {"do": "wait", "seconds": 0.5},
    {"do": "tap", "path": "Shop/Panel/Gift/Continue"},
    {"at": 4, "do": "quit"}]})");
  const testsupport::TraceReader relaunch = Launch(pick, "killed", "relaunch");
  EXPECT_FALSE(relaunch.FindLog("[ShopManager] A gift card of an earlier exchange is owed").is_null());
  const std::vector<SavedState> later = SavedStates(relaunch);
  ASSERT_FALSE(later.empty());
  const SavedState& end = later.back();
  EXPECT_FALSE(end.contains("ShopPendingGift"));
  const int cashPrize = Cash(end) - Cash(*afterExchange);
  const int diamondPrize = end.at("Diamond").value.get<int>() - 30;
  EXPECT_TRUE((cashPrize == 50000 || cashPrize == 30000) != (diamondPrize == 20)) << cashPrize << " " << diamondPrize;
  for (const SavedState& state : later) {
    if (Cash(state) != Cash(*afterExchange) || state.at("Diamond").value != 30) {
      EXPECT_FALSE(state.contains("ShopPendingGift")) << "a paid prize reaches the disk without the owed gift";
    }
  }

  // And a launch after that deals no cards.
  const json look = json::parse(R"({"seconds": 6, "steps": [{"do": "waitScene", "name": "Garage"}, {"at": 4, "do": "quit"}]})");
  const testsupport::TraceReader again = Launch(look, "killed", "again");
  EXPECT_TRUE(again.FindLog("[ShopManager] A gift card of an earlier exchange is owed").is_null());
}

}  // namespace
