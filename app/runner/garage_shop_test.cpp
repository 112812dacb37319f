// The garage's shop end to end: the real executable exchanges 20 diamonds for 50,000 cash, deals the
// gift cards and pays the picked card's prize; a second launch on the same data folder exchanges
// again from the balance the first one left.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/runner/scenario_run_test_support.h"

namespace {

class GarageShopEndToEndTest : public app::testing::ScenarioRunTest {
 protected:
  GarageShopEndToEndTest() : ScenarioRunTest("tarn-shop-") {}

  // Every value the trace stored under the int key, in order.
  static std::vector<int> Stored(const testsupport::TraceReader& trace, const std::string& key) {
    std::vector<int> values;
    for (const auto& r : trace.OfType("prefs"))
      if (r["key"] == key && r["op"] == "set_int") values.push_back(r["value"].get<int>());
    return values;
  }
};

TEST_F(GarageShopEndToEndTest, TheExchangePaysThePackAndOneGiftAndTheNextLaunchGoesOnFromThatBalance) {
  const testsupport::TraceReader first = Run("garage_shop.json", "first.jsonl");
  const std::vector<int> cash = Stored(first, "Cash");
  const std::vector<int> diamonds = Stored(first, "Diamond");
  // 5,000 cash and 50 diamonds to start; the pack takes 20 diamonds for 50,000 cash.
  ASSERT_GE(cash.size(), 2u);
  ASSERT_GE(diamonds.size(), 2u);
  EXPECT_EQ(cash[0], 5000);
  EXPECT_EQ(cash[1], 55000);
  EXPECT_EQ(diamonds[0], 50);
  EXPECT_EQ(diamonds[1], 30);
  // The picked card of a power-1 pack: 50,000 or 30,000 cash, or 20 diamonds; exactly one prize.
  const std::vector<int> cashPrize(cash.begin() + 2, cash.end());
  const std::vector<int> diamondPrize(diamonds.begin() + 2, diamonds.end());
  EXPECT_EQ(cashPrize.size() + diamondPrize.size(), 1u);
  if (!cashPrize.empty()) {
    EXPECT_TRUE(cashPrize[0] == 105000 || cashPrize[0] == 85000) << cashPrize[0];
  }
  if (!diamondPrize.empty()) {
    EXPECT_EQ(diamondPrize[0], 50);
  }

  const testsupport::TraceReader second = Run("garage_shop_again.json", "second.jsonl");
  // No first-run defaults on a later launch: the one exchange starts from what the first launch left.
  EXPECT_EQ(Stored(second, "Diamond"), std::vector<int>{diamonds.back() - 20});
  EXPECT_EQ(Stored(second, "Cash"), std::vector<int>{cash.back() + 50000});
}

}  // namespace
