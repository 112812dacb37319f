// The customisation shop end to end: the real executable opens the garage's shop, a scenario buys one
// item for cash and watches rewarded ads for another across two launches on the same data folder, and
// drives off with the result.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "app/runner/scenario_run_test_support.h"
#include "testsupport/trace_reader.h"

namespace {

class CustomizeShopRunTest : public app::testing::ScenarioRunTest {
 protected:
  CustomizeShopRunTest() : ScenarioRunTest("tarn-customize-") {}

  // The car's stored record of the option type, from the last save of the store in the trace.
  static nlohmann::json Stored(const testsupport::TraceReader& trace, int optionType) {
    nlohmann::json last;
    for (const auto& r : trace.OfType("prefs"))
      if (r["key"] == "UserCustomize" && r["op"] == "set_string") last = nlohmann::json::parse(r["value"].get<std::string>());
    for (const auto& car : last.value("CarCustomizeDatas", nlohmann::json::array()))
      if (car["carId"] == "Car01")
        for (const auto& option : car["CustomizeDatas"])
          if (option["optionType"] == optionType) return option;
    return {};
  }
  static nlohmann::json Unlock(const nlohmann::json& option, const std::string& id) {
    for (const auto& unlock : option.value("unlocks", nlohmann::json::array()))
      if (unlock["customizeId"] == id) return unlock;
    return {};
  }
  static std::vector<std::string> RewardedShows(const testsupport::TraceReader& trace) {
    std::vector<std::string> shows;
    for (const std::string& text : trace.LogTexts())
      if (text.rfind("[sys][format_rw] Show pos=", 0) == 0) shows.push_back(text.substr(26, text.find(' ', 26) - 26));
    return shows;
  }
};

TEST_F(CustomizeShopRunTest, CashAndAdsPurchasesLastAcrossLaunchesAndTheDriveStartsWithThem) {
  const testsupport::TraceReader first = Run("customize.json", "first.jsonl");
  EXPECT_EQ(RewardedShows(first), std::vector<std::string>{"customize_maincolor"});
  // The rim was bought for cash: 1000 off the balance the daily reward left.
  std::vector<int> cash;
  for (const auto& r : first.OfType("prefs"))
    if (r["key"] == "Cash" && r["op"] == "set_int") cash.push_back(r["value"].get<int>());
  ASSERT_GE(cash.size(), 2u);
  EXPECT_EQ(cash[cash.size() - 2] - cash.back(), 1000);
  const nlohmann::json rim = Stored(first, 1);
  EXPECT_EQ(rim["useId"], "Rim_02");
  EXPECT_EQ(Unlock(rim, "Rim_02")["unlockForCash"], true);
  const nlohmann::json color = Stored(first, 0);
  EXPECT_EQ(color["useId"], "") << "one ad of three only counts";
  EXPECT_EQ(Unlock(color, "MainColor_2")["unlockCountForAds"], 1);
  bool drove = false;
  for (const auto& s : first.OfType("scene")) drove = drove || s["name"] == "Freeroam_Newmap";
  EXPECT_TRUE(drove);
  for (const std::string& text : first.LogTexts()) EXPECT_EQ(text.find("[CustomizeUpdate]"), std::string::npos) << text;

  // The next launch counts on from the first one's ad: two more make three.
  const testsupport::TraceReader second = Run("customize_again.json", "second.jsonl");
  EXPECT_EQ(RewardedShows(second), std::vector<std::string>(2, "customize_maincolor"));
  const nlohmann::json later = Stored(second, 0);
  EXPECT_EQ(later["useId"], "MainColor_2");
  EXPECT_EQ(Unlock(later, "MainColor_2")["unlockCountForAds"], 3);
  EXPECT_EQ(Stored(second, 1)["useId"], "Rim_02");
}

}  // namespace
