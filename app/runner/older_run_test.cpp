// An older time trial end to end: the real executable loads the drive, a tap starts the run, the car
// drives through the course's three checkpoints and the run pays its cash once.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "app/runner/scenario_run_test_support.h"

namespace {

// Both helpers read a finished trace in record order: Index to prove that one event follows
// another, IntsStored to collect the integers written to one preference key.
class OlderRunEndToEndTest : public app::testing::ScenarioRunTest {
 protected:
  OlderRunEndToEndTest() : ScenarioRunTest("tarn-older-") {}

  // Searches strictly after `from`, so -1 starts at record 0 and a found index can be passed back
  // without matching itself. Returns -1 when nothing matches.
  static long Index(const testsupport::TraceReader& trace, long from, const std::function<bool(const nlohmann::json&)>& match) {
    const auto& records = trace.records();
    for (std::size_t i = static_cast<std::size_t>(from + 1); i < records.size(); ++i)
      if (match(records[i])) return static_cast<long>(i);
    return -1;
  }
  static std::vector<int> IntsStored(const testsupport::TraceReader& trace, const std::string& key) {
    std::vector<int> values;
    for (const auto& r : trace.records())
      if (r["type"] == "prefs" && r.value("key", "") == key && r["op"] == "set_int") values.push_back(r["value"].get<int>());
    return values;
  }
};

TEST_F(OlderRunEndToEndTest, TheCarDrivesThroughTheCheckpointsAndTheRunPaysOnce) {
  const testsupport::TraceReader trace = Run("older_time_trial.json", "run.jsonl");
  const long tap = Index(trace, -1, [](const auto& r) {
    return r["type"] == "step" && r.value("path", "") == "OlderRuns/Hud/Start/TimeTrial";
  });
  ASSERT_GE(tap, 0);
  // `at` moves to the analytics record of each checkpoint, so the next search starts behind it:
  // the three pairs must come in order, interstitial first, and one log line cannot serve two
  // checkpoints.
  long at = tap;
  for (const char* event : {"gp_event_play_timetrial_1_0_0", "gp_event_play_timetrial_1_0_1", "gp_event_play_timetrial_1_0_2"}) {
    const long shown = Index(trace, at, [](const auto& r) {
      return r["type"] == "log" && r.value("text", "").find("Show pos=fa11_gcp") != std::string::npos;
    });
    ASSERT_GT(shown, at) << "each checkpoint asks for its interstitial";
    const long sent = Index(trace, shown, [event](const auto& r) { return r["type"] == "analytics" && r["name"] == event; });
    ASSERT_GT(sent, shown) << event;
    at = sent;
  }
  const long finished = Index(trace, at, [](const auto& r) {
    return r["type"] == "log" && r.value("text", "") == "[MenuController] TimeTrial 1 finished, won 500";
  });
  ASSERT_GT(finished, at);

  const std::vector<int> cash = IntsStored(trace, "Cash");
  // front() and back() need a stored value, and with just one the difference below would be 0.
  ASSERT_GE(cash.size(), 2u);
  EXPECT_EQ(cash.back() - cash.front(), 500) << "the run pays once";
  // The whole sequence is compared, so an extra or missing write fails: 1 is stored first and 0
  // later, taking the loss back.
  EXPECT_EQ(IntsStored(trace, "TotalLose"), (std::vector<int>{1, 0})) << "lost until it finished";
  EXPECT_EQ(IntsStored(trace, "TotalWin"), std::vector<int>{1});
  EXPECT_EQ(IntsStored(trace, "TimeTrialLevel1"), std::vector<int>{1});
}

}  // namespace
