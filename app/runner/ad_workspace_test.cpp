// The console's ad workspace end to end: the real executable opens the console with its key, picks
// the rewarded channel and taps Show; the trace shows the channel asked through the facade and the ad
// shown and paid on the ad SDK.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "app/runner/scenario_run_test_support.h"
#include "testsupport/trace_reader.h"

namespace {

class AdWorkspaceEndToEndTest : public app::testing::ScenarioRunTest {
 protected:
  AdWorkspaceEndToEndTest() : ScenarioRunTest("tarn-ad-workspace-") {}

  // The index of the first record from `from` on that matches.
  template <class Match>
  static std::size_t IndexOf(const std::vector<nlohmann::json>& records, std::size_t from, Match match) {
    for (std::size_t i = from; i < records.size(); ++i)
      if (match(records[i])) return i;
    return records.size();
  }
};

TEST_F(AdWorkspaceEndToEndTest, TheShowButtonAsksTheRewardedChannelThroughTheFacadeAndTheAdIsShownAndPaid) {
  const testsupport::TraceReader trace = Run("ad_workspace.json", "trace.jsonl");
  const std::vector<nlohmann::json>& records = trace.records();
  const std::size_t end = records.size();
  EXPECT_TRUE(trace.OfType("call").empty()) << "nothing reaches the ads but the console's own buttons";

  const std::size_t mark = IndexOf(records, 0, [](const nlohmann::json& r) { return r.value("type", "") == "mark"; });
  ASSERT_LT(mark, end);
  const std::size_t show = IndexOf(records, mark, [](const nlohmann::json& r) {
    return r.value("type", "") == "log" && r.value("text", "").starts_with("[sys][format_rw] Show pos=debug_rw");
  });
  ASSERT_LT(show, end) << "the workspace's Show calls RW_Show at its debug position";
  const std::size_t sdkShow = IndexOf(records, show, [](const nlohmann::json& r) {
    return r.value("type", "") == "sdk" && r.value("sdk", "") == "GoogleMobileAds" && r.value("call", "") == "RewardedAd.Show";
  });
  ASSERT_LT(sdkShow, end) << "the rewarded ad is shown on the ad SDK";
  const std::size_t paid = IndexOf(records, sdkShow, [](const nlohmann::json& r) {
    return r.value("type", "") == "revenue" && r.value("placement", "") == "debug_rw";
  });
  EXPECT_LT(paid, end) << "and its impression is paid at the debug position";
}

}  // namespace
