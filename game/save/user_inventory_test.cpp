/*
 * Checks the currency store through its visible effects: the stored amounts, the ordered log of
 * preference writes and flushes, and the events received. A shared fixture records each currency
 * event in a list that the tests compare or clear. The last test covers the per-car upgrade
 * levels, which use the same preference store.
 */
#include "game/save/user_inventory.h"

#include <gtest/gtest.h>

#include <limits>
#include <stdexcept>
#include <tuple>
#include <vector>

#include "engine/prefs/player_prefs.h"
#include "game/save/save_test_support.h"
#include "game/save/user_car.h"
#include "testsupport/engine_fixture.h"

namespace game {
namespace {

using Lines = std::vector<std::string>;
using Change = std::tuple<CurrencyType, int, int>;
constexpr int kMax = std::numeric_limits<int>::max();
constexpr int kMin = std::numeric_limits<int>::min();

class CurrencyTest : public testsupport::EngineTest {
 protected:
  std::vector<Change> changes;
  // Declared after changes because its handler writes there: members are destroyed in reverse
  // order, so the subscription goes before the vector.
  engine::Subscription subscription = UserInventory::CurrencyChangedHandler().Subscribe(
      [this](CurrencyType type, int old, int value) { changes.emplace_back(type, old, value); });
};

TEST_F(CurrencyTest, ChangeWritesAtOnceFlushesWhenAskedAndReportsTheChange) {
  engine::PlayerPrefs::SetInt("Cash", 1000);
  // Created after the starting amount is set, so that write stays out of the expected lines.
  testing::PrefsLog prefs;
  UserInventory::ChangeCurrency(CurrencyType::Cash, -300, true, true);
  EXPECT_EQ(UserInventory::GetCurrencyValue(CurrencyType::Cash), 700);
  // The order is part of the check: the amount must be written before the flush.
  EXPECT_EQ(prefs.Take(), (Lines{"set_int Cash 700", "save"}));
  EXPECT_EQ(changes, (std::vector<Change>{{CurrencyType::Cash, 1000, -300}}));

  // No event and no flush unless asked; no lower bound on spending.
  changes.clear();
  // Diamond has no amount yet, so the change starts from the default 0 and ends at -5.
  UserInventory::ChangeCurrency(CurrencyType::Diamond, -5, false, false);
  EXPECT_EQ(prefs.Take(), (Lines{"set_int Diamond -5"}));
  EXPECT_TRUE(changes.empty());
}

TEST_F(CurrencyTest, SumsAreComputedWideAndClamped) {
  struct Case {
    int stored;
    int change;
    int expected;
  };
  // Rows are stored amount, change and expected result. The int maximum plus the minimum gives -1
  // and must not be clamped, while doubling either end must stay at that end.
  const Case cases[] = {
      {kMax - 10, 100, kMax}, {kMax, kMax, kMax},    {kMin + 10, -100, kMin},
      {kMin, kMin, kMin},     {kMax, kMin, -1},      {-50, 20, -30},
  };
  for (const Case& c : cases) {
    engine::PlayerPrefs::SetInt("Cash", c.stored);
    // Cleared for each row, so the size check below sees only this row's event.
    changes.clear();
    UserInventory::ChangeCurrency(CurrencyType::Cash, c.change, true, false);
    EXPECT_EQ(UserInventory::GetCurrencyValue(CurrencyType::Cash), c.expected) << c.stored << " + " << c.change;
    // The event reports what was really added, so a display adding it to the old amount agrees.
    ASSERT_EQ(changes.size(), 1u);
    // Widened so that the check itself cannot overflow; for the first row it adds 10, not 100, to
    // the old amount.
    EXPECT_EQ(static_cast<long long>(std::get<1>(changes[0])) + std::get<2>(changes[0]), c.expected);
  }
}

TEST_F(CurrencyTest, SetReportsTheNewAmountAndDefaultsOnlyFillAbsentKeys) {
  engine::PlayerPrefs::SetInt("Diamond", 9);
  UserInventory::SetCurrency(CurrencyType::Diamond, 40, true, false);
  EXPECT_EQ(changes, (std::vector<Change>{{CurrencyType::Diamond, 9, 40}}));

  // Removes both keys, including the Diamond amount set above, so the first call below finds
  // neither.
  engine::PlayerPrefs::DeleteAll();
  testing::PrefsLog prefs;
  UserInventory::SetDefaultCurrency(500, 5);
  UserInventory::SetDefaultCurrency(900, 90);
  // The second call adds no lines because both keys exist by then, and no save line appears
  // because defaults are not flushed.
  EXPECT_EQ(prefs.Take(), (Lines{"set_int Cash 500", "set_int Diamond 5"}));
  EXPECT_EQ(UserInventory::GetCurrencyValue(CurrencyType::Cash), 500);
  EXPECT_EQ(UserInventory::GetCurrencyValue(CurrencyType::Diamond), 5);

  // A player with diamonds but no cash key gets only the cash default.
  engine::PlayerPrefs::DeleteKey("Cash");
  // Diamond still holds 5, so the 70 is ignored.
  UserInventory::SetDefaultCurrency(700, 70);
  EXPECT_EQ(UserInventory::GetCurrencyValue(CurrencyType::Cash), 700);
  EXPECT_EQ(UserInventory::GetCurrencyValue(CurrencyType::Diamond), 5);
  // The one event comes from SetCurrency; filling in defaults raises none.
  EXPECT_EQ(changes.size(), 1u);
}

TEST_F(CurrencyTest, UnknownCurrencyIsAnError) {
  EXPECT_EQ(UserInventory::GetCurrencyId(CurrencyType::Cash), "Cash");
  EXPECT_EQ(UserInventory::GetCurrencyId(CurrencyType::Diamond), "Diamond");
  // A value outside the named currencies, to reach the throw after the switch.
  const auto bad = static_cast<CurrencyType>(7);
  try {
    UserInventory::ChangeCurrency(bad, 1, true, true);
    // Reached only if nothing was thrown.
    FAIL() << "expected an error";
  } catch (const std::invalid_argument& e) {
    EXPECT_STREQ(e.what(), "Can't find id currency type 7");
  }
  EXPECT_THROW(UserInventory::GetCurrencyValue(bad), std::invalid_argument);
  // An event was requested above, so an empty list shows that the error came before it was raised.
  EXPECT_TRUE(changes.empty());
}

TEST_F(CurrencyTest, UpgradeLevelsArePerCarKeysFlushedWithThePurchase) {
  // A level that was never stored reads as 0.
  EXPECT_EQ(UserCar::GetUpgradeNitroLevel("Car07"), 0);
  testing::PrefsLog prefs;
  UserCar::SetUpgradeTopSpeedLevel("Car07", 1);
  UserCar::SetUpgradeEngineLevel("Car07", 2);
  UserCar::SetUpgradeNitroLevel("Car07", 3);
  UserCar::SetUpgradeHandlingLevel("Car07", 4);
  // Each key is the car id followed by the level's name, and each setter flushes by itself, hence
  // a save after every write.
  EXPECT_EQ(prefs.Take(), (Lines{"set_int Car07CurrentTopSpeedLevel 1", "save", "set_int Car07CurrentEngineLevel 2",
                                 "save", "set_int Car07CurrentNitroLevel 3", "save",
                                 "set_int Car07CurrentHandlingLevel 4", "save"}));
  EXPECT_EQ(UserCar::GetUpgradeTopSpeedLevel("Car07"), 1);
  EXPECT_EQ(UserCar::GetUpgradeEngineLevel("Car07"), 2);
  EXPECT_EQ(UserCar::GetUpgradeNitroLevel("Car07"), 3);
  EXPECT_EQ(UserCar::GetUpgradeHandlingLevel("Car07"), 4);
  // Another car's level stays 0, which shows that the keys do not mix cars.
  EXPECT_EQ(UserCar::GetUpgradeHandlingLevel("Car01"), 0);
}

}  // namespace
}  // namespace game
