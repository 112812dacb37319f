// Buying in the garage end to end: the real executable on a fresh data folder claims the first day's
// cash doubled for a rewarded ad, runs short for a car and takes the cash offer, buys a cash car and a
// diamond car, and a second launch on the same folder finds them owned and the day claimed.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "app/runner/scenario_run_test_support.h"

namespace {

class GaragePurchaseTest : public app::testing::ScenarioRunTest {
 protected:
  GaragePurchaseTest() : ScenarioRunTest("tarn-purchase-") {}

  // Every value the trace stored under the int key, in order.
  static std::vector<int> Stored(const testsupport::TraceReader& trace, const std::string& key) {
    std::vector<int> values;
    for (const auto& r : trace.OfType("prefs"))
      if (r["key"] == key && r["op"] == "set_int") values.push_back(r["value"].get<int>());
    return values;
  }
  static std::vector<std::string> Events(const testsupport::TraceReader& trace, const std::string& prefix) {
    std::vector<std::string> names;
    for (const auto& r : trace.OfType("analytics"))
      if (r["name"].get<std::string>().rfind(prefix, 0) == 0) names.push_back(r["name"]);
    return names;
  }
};

TEST_F(GaragePurchaseTest, CashOfferAndDoubledDailyCashPayForACarAndASecondLaunchKeepsThem) {
  const testsupport::TraceReader first = Run("garage_purchase.json", "first.jsonl");
  // 5,000 to start; the first day's 500 doubled; 5,000 from the cash offer; 5,000 for Car02.
  EXPECT_EQ(Stored(first, "Cash"), (std::vector<int>{5000, 6000, 11000, 6000}));
  // 50 to start, all of it for Car06.
  EXPECT_EQ(Stored(first, "Diamond"), (std::vector<int>{50, 0}));
  EXPECT_FALSE(first.FindLog("Not enough cash").is_null()) << "Car04 costs 15,000";
  EXPECT_FALSE(first.FindLog("[sys][format_rw] Show pos=daily_login_x2").is_null());
  EXPECT_FALSE(first.FindLog("[sys][format_rw] Show pos=special_offer_cash").is_null());
  EXPECT_EQ(Events(first, "get_car_"), (std::vector<std::string>{"get_car_Car02", "get_car_Car06"}));
  EXPECT_EQ(Stored(first, "Car02"), std::vector<int>{1});
  EXPECT_EQ(Stored(first, "Car06"), std::vector<int>{1});
  EXPECT_TRUE(Stored(first, "Car04").empty());

  const testsupport::TraceReader again = Run("garage_purchase_again.json", "again.jsonl");
  const auto taps = again.OfType("tappables");
  ASSERT_EQ(taps.size(), 1u);
  const std::vector<std::string> paths = taps[0]["paths"];
  const auto has = [&](const std::string& path) { return std::find(paths.begin(), paths.end(), path) != paths.end(); };
  EXPECT_TRUE(has("Garage/Drive")) << "Car02 is owned";
  EXPECT_FALSE(has("Purchase/LockCarPanel/BuyButton"));
  EXPECT_FALSE(has("DailyLogin/ClaimAndReward")) << "the day is claimed and no new date has come";
  EXPECT_TRUE(Stored(again, "Cash").empty());
  EXPECT_FALSE(again.FindLog("[UIAnyWhere] Open HOME").is_null()) << "no reward waits, so home opens first";
}

}  // namespace
