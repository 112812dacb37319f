// The garage's shop: the diamond-for-cash exchange at its pack's rate, the chained panels and the
// gift cards' prizes by pack power.
#include "game/garage/shop_manager.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <utility>

#include "engine/core/game_object.h"
#include "engine/core/prefab.h"
#include "engine/ui/graphic.h"
#include "engine/text/numbers.h"
#include "engine/ui/selectable.h"
#include "game/garage/purchase_test_support.h"
#include "game/save/user_inventory.h"
#include "game/state/the_manager.h"
#include "testsupport/engine_fixture.h"

namespace game {
namespace {

// Root of the panel in the garage scene; the paths in the tests are relative to it.
constexpr const char* kPanel = "Shop/Panel";

// Path("Exchange") gives "Shop/Panel/Exchange".
std::string Path(const char* rest) { return std::string(kPanel) + "/" + rest; }

class ShopTest : public testing::GarageSceneTest {
 protected:
  void SetUp() override {
    GarageSceneTest::SetUp();
    LoadGarage();
    shop = At(kPanel)->GetComponent<ShopManager>();
    ASSERT_NE(shop, nullptr);
  }
  // Sets both balances outright instead of adding to them, so a test's numbers do not depend on
  // what the garage started with.
  static void SetBalance(int cash, int diamonds) {
    UserInventory::SetCurrency(CurrencyType::Cash, cash, true, false);
    UserInventory::SetCurrency(CurrencyType::Diamond, diamonds, true, false);
  }
  static int Cash() { return UserInventory::GetCurrencyValue(CurrencyType::Cash); }
  static int Diamonds() { return UserInventory::GetCurrencyValue(CurrencyType::Diamond); }
  // Stands for the shop's buttons as a group, which SetActiveAllButtons locks and unlocks
  // together.
  bool ExchangeTappable() const { return At(Path("Exchange"))->GetComponent<engine::Button>()->interactable(); }

  ShopManager* shop = nullptr;
};

TEST_F(ShopTest, ThePanelPublishesItselfAndShowsTheWallet) {
  // Reads what loading the garage logged: an error naming one of these roots means that part of
  // the scene was not built properly.
  for (const std::string& line : log.Messages(engine::LogType::Error))
    for (const char* root : {"Shop", "OldCustomize", "Periphery"})
      EXPECT_EQ(line.find(root), std::string::npos) << "the garage's shop and older panel build cleanly: " << line;
  for (const std::string& line : log.Messages(engine::LogType::Warning))
    EXPECT_EQ(line.find("[TheManager] No "), std::string::npos) << line;
  // Awake publishes the panel, so the reference is there as soon as the scene is loaded.
  EXPECT_EQ(TheManager::shopManager.get(), shop);
  SetBalance(1234567, 1500);
  // A balance set directly does not reach the labels; switching the panel off and on runs
  // OnEnable, which refreshes them.
  shop->gameObject()->SetActive(false);
  shop->gameObject()->SetActive(true);
  EXPECT_EQ(TextAt(Path("Wallet/Cash")), "1,234,567");
  EXPECT_EQ(TextAt(Path("Wallet/Diamond")), "1,500");
}

// The scene's pack: 20 diamonds for 50,000 cash. A balance of exactly the price is enough.
struct ExchangeCase {
  const char* name;
  // The balance before the tap; the price is 20.
  int diamonds;
  bool exchanged;
};

class ShopExchangeTest : public ShopTest, public ::testing::WithParamInterface<ExchangeCase> {};

TEST_P(ShopExchangeTest, TheExchangeTakesThePacksDiamondsForItsCashWhenTheBalanceCoversIt) {
  const ExchangeCase& c = GetParam();
  // The starting cash is not zero, so an exchange that replaced the balance instead of adding to
  // it would be caught.
  SetBalance(5000, c.diamonds);
  Tap(Path("Exchange"));
  EXPECT_FALSE(ExchangeTappable()) << "the shop's buttons wait for the answer";
  // A short balance ends at the not-enough panel; closing it unlocks the shop and leaves both
  // balances untouched.
  if (!c.exchanged) {
    EXPECT_TRUE(Active(Path("NotEnough")));
    EXPECT_FALSE(Active(Path("Confirmation")));
    Tap(Path("NotEnough/Close"));
    EXPECT_FALSE(Active(Path("NotEnough")));
    EXPECT_TRUE(ExchangeTappable());
    EXPECT_EQ(Cash(), 5000);
    EXPECT_EQ(Diamonds(), c.diamonds);
    return;
  }
  ASSERT_TRUE(Active(Path("Confirmation")));
  EXPECT_EQ(TextAt(Path("Confirmation/Label")), "Are you sure you wish to get 50,000 Cash in exchange for 20 Diamonds?");
  // The balance as it was when the question was asked, not yet reduced.
  EXPECT_EQ(shop->currentDiamond, c.diamonds);
  Tap(Path("Confirmation/Yes"));
  // 5,000 plus the pack's 50,000.
  EXPECT_EQ(Cash(), 55000);
  // The "Exact" case ends at 0 and "Plenty" at 30.
  EXPECT_EQ(Diamonds(), c.diamonds - 20);
  EXPECT_FALSE(Active(Path("Confirmation")));
  EXPECT_EQ(TextAt(Path("Wallet/Cash")), "55,000");
  EXPECT_EQ(TextAt(Path("Wallet/Diamond")), std::to_string(c.diamonds - 20));
  // The scene chains the completion panel after an accepted exchange.
  EXPECT_TRUE(Active(Path("Completed")));
  // Confirm unlocks the buttons and the completion panel locks them again, so they must be locked
  // at the end of the chain.
  EXPECT_FALSE(ExchangeTappable());
}

// 19 and 20 sit on either side of the price, where a comparison off by one would show; 0 and 50
// are the clear cases.
INSTANTIATE_TEST_SUITE_P(Balances, ShopExchangeTest,
                         ::testing::Values(ExchangeCase{"Short", 19, false}, ExchangeCase{"Exact", 20, true},
                                           ExchangeCase{"Plenty", 50, true}, ExchangeCase{"None", 0, false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(ShopTest, ACancelledExchangeChangesNothing) {
  SetBalance(5000, 50);
  Tap(Path("Exchange"));
  // Closing the question has to unlock the shop too, or the player could not buy again.
  Tap(Path("Confirmation/No"));
  EXPECT_FALSE(Active(Path("Confirmation")));
  EXPECT_TRUE(ExchangeTappable());
  EXPECT_EQ(Cash(), 5000);
  EXPECT_EQ(Diamonds(), 50);
}

TEST_F(ShopTest, ABalanceThatDroppedSinceTheQuestionExchangesNothingAndShowsNoCompletion) {
  SetBalance(5000, 20);
  Tap(Path("Exchange"));
  ASSERT_TRUE(Active(Path("Confirmation")));
  // The question was asked at 20 diamonds; 15 no longer cover the price, which Confirm must notice
  // by itself.
  UserInventory::ChangeCurrency(CurrencyType::Diamond, -5, true, false);
  // This button runs Confirm and then the completion, so the test covers the refusal as well as
  // the completion that must stay hidden.
  Tap(Path("Confirmation/Yes"));
  EXPECT_EQ(Cash(), 5000);
  EXPECT_EQ(Diamonds(), 15) << "never below zero for an exchange that was not covered";
  EXPECT_TRUE(Active(Path("NotEnough")));
  EXPECT_FALSE(Active(Path("Completed")));
}

TEST_F(ShopTest, TheCardsAreDealtAndThePickedOnePaysItsPrize) {
  SetBalance(5000, 50);
  Tap(Path("Exchange"));
  Tap(Path("Confirmation/Yes"));
  // Leads from the completion panel to ContinueButton, which deals the cards.
  Tap(Path("Completed/Continue"));
  EXPECT_FALSE(Active(Path("Completed")));
  ASSERT_TRUE(Active(Path("Gift")));
  const char* cards[] = {"Gift/Cards/Card1", "Gift/Cards/Card2", "Gift/Cards/Card3"};
  // Expected places from left to right, in the order of the cards above.
  const float xs[] = {-260.f, 0.f, 260.f};
  for (int i = 0; i < 3; ++i) {
    SCOPED_TRACE(cards[i]);
    EXPECT_TRUE(Active(Path(cards[i]) + "/Button"));
    // The middle card is dealt slightly larger than its neighbours.
    EXPECT_FLOAT_EQ(At(Path(cards[i]))->transform()->localScale().x, i == 1 ? 1.1f : 1.f);
  }
  EXPECT_FALSE(Active(Path("Gift/Glow")));
  // Dealt in place: the cards sit where the deal put them until one is picked.
  for (int i = 0; i < 3; ++i) EXPECT_FLOAT_EQ(At(Path(cards[i]))->transform()->localPosition().x, xs[i]);

  // Taken after the exchange, at 55,000 cash and 30 diamonds, so the differences below are the
  // gift alone.
  const int cash = Cash();
  const int diamonds = Diamonds();
  engine::GameObject* glow = At(Path("Gift/Glow"));
  Tap(Path("Gift/Cards/Card2/Button"));
  // The picked card loses its button as well, so neither it nor another can be chosen a second
  // time.
  for (const char* card : cards) EXPECT_FALSE(Active(Path(card) + "/Button")) << card;
  EXPECT_EQ(glow->transform()->parent(), At(Path("Gift/Cards/Card2"))->transform()) << "the glow marks the pick";
  // As the glow is now a child of the card, it is found under the card's path.
  EXPECT_TRUE(Active(Path("Gift/Cards/Card2/Glow")));
  // Power 1: 50,000 or 30,000 cash, or 20 diamonds, shown on the picked card only.
  const bool diamondPrize = Active(Path("Gift/Cards/Card2/Side/Diamond"));
  // Exactly one of the two prize groups may be visible.
  EXPECT_NE(diamondPrize, Active(Path("Gift/Cards/Card2/Side/Cash")));
  if (diamondPrize) {
    EXPECT_EQ(Diamonds(), diamonds + 20);
    EXPECT_EQ(Cash(), cash);
    EXPECT_EQ(TextAt(Path("Gift/Cards/Card2/Side/Diamond/Label")), "20");
  } else {
    // The roll is random, so the prize is worked out from the wallet: 55,000 rising to 85,000
    // means 30,000, and the label must say the same.
    const int prize = Cash() - cash;
    EXPECT_TRUE(prize == 50000 || prize == 30000) << prize;
    EXPECT_EQ(TextAt(Path("Gift/Cards/Card2/Side/Cash/Label")), engine::text::ToString(prize, "n0"));
    EXPECT_EQ(Diamonds(), diamonds);
  }
  // The prize must not appear on the cards that were not picked.
  for (const char* other : {"Gift/Cards/Card1/Side", "Gift/Cards/Card3/Side"}) {
    EXPECT_FALSE(Active(Path(other) + "/Cash"));
    EXPECT_FALSE(Active(Path(other) + "/Diamond"));
  }

  Tap(Path("Gift/Continue"));
  EXPECT_FALSE(Active(Path("Gift")));
  EXPECT_TRUE(ExchangeTappable());
  // The labels were last refreshed before the gift was paid, so this fails if leaving the gift
  // panel does not refresh them.
  EXPECT_EQ(TextAt(Path("Wallet/Cash")), engine::text::ToString(Cash(), "n0"));
}

// Each pack power's three prizes, one per roll; an unknown power has none.
struct PrizeCase {
  int power;
  // Counted from 1, as Find expects.
  int roll;
  CurrencyType currency;
  int amount;  // 0: no prize
};

// Needs no scene, just the engine and the prize table asset.
class ShopGiftTableTest : public testsupport::EngineTest, public ::testing::WithParamInterface<PrizeCase> {};

TEST_P(ShopGiftTableTest, TheTableHoldsThePrizeOfEveryPowerAndRoll) {
  const PrizeCase& c = GetParam();
  const ShopGiftTable* table = ShopGiftTable::Ins();
  ASSERT_NE(table, nullptr) << "the prize table is an asset";
  const ShopGiftTable::Prize* prize = table->Find(c.power, c.roll);
  // The currency of such a case is a mere filler and is not compared.
  if (c.amount == 0) {
    EXPECT_EQ(prize, nullptr);
    return;
  }
  ASSERT_NE(prize, nullptr);
  EXPECT_EQ(prize->Currency, c.currency);
  EXPECT_EQ(prize->Amount, c.amount);
}

constexpr CurrencyType kCash = CurrencyType::Cash;
constexpr CurrencyType kGem = CurrencyType::Diamond;
// Powers 1 to 4 have three prizes each. The last three cases have none: powers 5 and 0 have no
// row, and roll 4 is past the end of row 1.
INSTANTIATE_TEST_SUITE_P(
    Prizes, ShopGiftTableTest,
    ::testing::Values(PrizeCase{1, 1, kCash, 50000}, PrizeCase{1, 2, kGem, 20}, PrizeCase{1, 3, kCash, 30000},
                      PrizeCase{2, 1, kCash, 100000}, PrizeCase{2, 2, kGem, 40}, PrizeCase{2, 3, kCash, 70000},
                      PrizeCase{3, 1, kCash, 200000}, PrizeCase{3, 2, kGem, 100}, PrizeCase{3, 3, kCash, 170000},
                      PrizeCase{4, 1, kCash, 500000}, PrizeCase{4, 2, kGem, 200}, PrizeCase{4, 3, kCash, 300000},
                      PrizeCase{5, 1, kCash, 0}, PrizeCase{0, 2, kCash, 0}, PrizeCase{1, 4, kCash, 0}),
    [](const auto& info) {
      // Power and roll together make each name unique, as googletest requires: {1, 2} becomes
      // "Power1Roll2".
      return "Power" + std::to_string(info.param.power) + "Roll" + std::to_string(info.param.roll);
    });

TEST_F(ShopTest, EveryRollOfAPowerComesUpAndPowerFivePaysNothing) {
  std::map<std::pair<int, int>, int> seen;  // (diamonds, cash) gained -> times
  // Each prize is expected about 100 times in 300 draws, with a standard deviation of about 8, so
  // the bound of 60 lies nearly five deviations below and a chance failure is very unlikely.
  for (int i = 0; i < 300; ++i) {
    // Emptied before each draw, so the balances afterwards are exactly the prize and can serve as
    // the map's key.
    SetBalance(0, 0);
    shop->RandomGift(3);
    seen[{Diamonds(), Cash()}]++;
  }
  // Has to come before the lookups below, since operator[] adds a missing key and would change the
  // size.
  ASSERT_EQ(seen.size(), 3u);
  EXPECT_GT((seen[{100, 0}]), 60) << "about one in three is the diamond prize";
  EXPECT_GT((seen[{0, 200000}]), 60);
  EXPECT_GT((seen[{0, 170000}]), 60);

  SetBalance(0, 0);
  // No row for this power: the call must return without paying anything.
  shop->RandomGift(5);
  EXPECT_EQ(Cash(), 0);
  EXPECT_EQ(Diamonds(), 0);
}

class ShopIconSpawnerTest : public testsupport::EngineTest {};

TEST_F(ShopIconSpawnerTest, TheIconIsCopiedAtTheSpawnersPlaceUnturnedAsItsChild) {
  // Registered under "Misc/", the prefix the spawner puts before its icon name.
  engine::Prefab::Register("Misc/ShopIcon", [](engine::GameObject* root) { root->AddComponent<engine::Image>(); });
  engine::GameObject* spot = engine::GameObject::Create("ShopSpot");
  spot->transform()->SetPositionAndRotation({5.f, 1.f, -3.f}, engine::Quaternion::Euler(0.f, 90.f, 0.f));
  // Awake spawns the icon, so the object stays inactive until the icon name is set; on an active
  // object Awake would run with an empty name.
  spot->SetActive(false);
  spot->AddComponent<ShopIconSpawner>()->iconNameToSpawn = "ShopIcon";
  spot->SetActive(true);
  ASSERT_EQ(spot->transform()->childCount(), 1);
  engine::Transform* icon = spot->transform()->GetChild(0);
  EXPECT_NE(icon->gameObject()->GetComponent<engine::Image>(), nullptr);
  EXPECT_NEAR(icon->position().x, 5.f, 1e-4);
  EXPECT_NEAR(icon->position().z, -3.f, 1e-4);
  const engine::Quaternion turn = icon->rotation();
  // An unturned rotation has w = 1; had the icon taken over the spawner's 90 degrees, w would be
  // about 0.71.
  EXPECT_NEAR(turn.w, 1.f, 1e-4) << "unrotated in the world";

  // A missing template is a warning, not a crash.
  engine::GameObject* other = engine::GameObject::Create("Other");
  // Inactive for the same reason: the name must be in place when Awake runs.
  other->SetActive(false);
  other->AddComponent<ShopIconSpawner>()->iconNameToSpawn = "Nothing";
  other->SetActive(true);
  EXPECT_EQ(other->transform()->childCount(), 0);
  EXPECT_TRUE(log.Contains("[ShopIconSpawner] No icon template Misc/Nothing"));
}

}  // namespace
}  // namespace game
