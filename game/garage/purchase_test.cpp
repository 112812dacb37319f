// The garage's purchase panels on the garage scene: buying by cash, diamonds, rewarded ads and driven
// distance, the cash offer, the half-price offer with its confirmation, and the remote reward unlock.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/prefs/player_prefs.h"
#include "engine/ui/graphic.h"
#include "engine/ui/canvas_group.h"
#include "game/garage/car_first_selected.h"
#include "game/garage/confirmation_parent.h"
#include "game/garage/lock_car_panel.h"
#include "game/garage/purchase_test_support.h"
#include "game/garage/reward_ad_success_panel.h"
#include "game/garage/special_offer_car.h"
#include "game/garage/special_offer_parent.h"
#include "game/save/mission_mileage_data.h"
#include "game/save/user_inventory.h"
#include "game/save/user_mission.h"
#include "game/state/game_manager.h"
#include "game/state/the_manager.h"

namespace game {
namespace {

// Object paths in the garage scene. kLock is a plain character pointer, so it has to be wrapped in
// std::string before another literal can be appended. As a constexpr it is also ready before the
// strings built from it at start-up.
constexpr const char* kLock = "Purchase/LockCarPanel";
const std::string kBuy = std::string(kLock) + "/BuyButton";
const std::string kClaim = std::string(kLock) + "/ClaimButton";
const std::string kCashOffer = "Purchase/SpecialOfferCash/Popup";
const std::string kConfirm = "Purchase/Confirmation/Panel";

int Cash() { return UserInventory::GetCurrencyValue(CurrencyType::Cash); }
int Diamonds() { return UserInventory::GetCurrencyValue(CurrencyType::Diamond); }
// Sets absolute amounts for both currencies, so a test's sums do not depend on what the save
// starts with.
void SetBalance(int cash, int diamonds) {
  UserInventory::SetCurrency(CurrencyType::Cash, cash, false, false);
  UserInventory::SetCurrency(CurrencyType::Diamond, diamonds, false, false);
}

class PurchaseTest : public testing::GarageSceneTest {};

// Car03 is bought with 3 rewarded ads.
TEST_F(PurchaseTest, AdsCarCountsEachRewardAndTheThirdGrantsIt) {
  // A fatal assertion inside a helper ends only that helper. The wrapper ends the test too, which
  // would otherwise go on without a garage.
  ASSERT_NO_FATAL_FAILURE(LoadGarage());
  ShowCar("Car03");
  EXPECT_EQ(TextAt(std::string(kLock) + "/AdsPrice/Label"), "WATCH ADS 0/3");
  EXPECT_TRUE(Active(kBuy));

  Tap(kBuy);
  // Drops the stored reward action without running it, so the count must stay at 0 and the next
  // three rewards are the ones that matter.
  CloseAdEarly();
  EXPECT_EQ(LockCarPanel::GetWatchedAds("Car03"), 0) << "an ad closed before its reward counts nothing";

  Tap(kBuy);
  Reward();
  Tap(kBuy);
  Reward();
  EXPECT_EQ(TextAt(std::string(kLock) + "/AdsPrice/Label"), "WATCH ADS 2/3");
  EXPECT_EQ(LockCarPanel::GetWatchedAds("Car03"), 2);
  EXPECT_FALSE(Owned("Car03"));

  Tap(kBuy);
  Reward();
  EXPECT_TRUE(Owned("Car03"));
  EXPECT_EQ(TheManager::currentCarID(), "Car03");
  // The first two rewards store 1 and 2; the third grants the car instead of storing 3.
  EXPECT_EQ(LockCarPanel::GetWatchedAds("Car03"), 2) << "the count is kept when the car is granted";
  // Four requests for three rewards, because the ad that was closed early was asked for as well.
  EXPECT_EQ(ads, (std::vector<std::string>{"RW buy_car", "RW buy_car", "RW buy_car", "RW buy_car"}));
}

// The lock panel of the distance car Car05 against the distance driven.
struct DistanceCase {
  const char* name;
  float km;
  // Replaces the car's catalogue requirement for the run, so the expected texts do not hang on the
  // catalogue's own number.
  float required;
  // The percentage is cut, not rounded: 12.34 of 20 is 61.7%, shown as 61%.
  const char* title;
  // One decimal while the distance is short of the goal, as 12.34 gives 12.3. From the goal on it
  // is the goal itself without a decimal, so 27.5 of 20 reads 20.
  const char* value;
  bool claimable;
};

class DistanceCarTest : public testing::GarageSceneTest, public ::testing::WithParamInterface<DistanceCase> {};

TEST_P(DistanceCarTest, LabelFillAndClaimFollowTheDistance) {
  const DistanceCase& c = GetParam();
  ASSERT_NO_FATAL_FAILURE(LoadGarage());
  // The requirement and the mileage are set before the car is shown, because the texts are
  // compared straight after ShowCar with no frame in between.
  GameStats::Ins()->GetCarPropertiesById("Car05")->UnlockMission()->RequireKilometer = c.required;
  UserMission::GetMissionData().Mileage.Kilometer = c.km;
  ShowCar("Car05");

  EXPECT_EQ(TextAt(std::string(kLock) + "/Distance/Title"), c.title);
  EXPECT_EQ(TextAt(std::string(kLock) + "/Distance/Value"), c.value);
  EXPECT_TRUE(Active(std::string(kLock) + "/Distance"));
  EXPECT_FALSE(Active(kBuy));
  EXPECT_EQ(Active(kClaim), c.claimable);
  // The texts are right at once, but the fill is only compared after a second, when it has to
  // stand at its final value.
  RunFor(1.0);
  // The fill stops at full: 27.5 of 20 gives 1, while 12.34 of 20 gives 0.617.
  const float ratio = c.km >= c.required ? 1.f : c.km / c.required;
  EXPECT_NEAR(At(std::string(kLock) + "/Distance/Fill")->GetComponent<engine::Image>()->fillAmount(), ratio, 1e-4f);

  // The handler is called directly since the buy button is hidden for this car. It must check the
  // distance itself: a call at 12.34 of 20 km may not grant the car.
  Garage()->lockPanel->OnClickBuyBtn();
  EXPECT_EQ(Owned("Car05"), c.claimable);
}

// The name of each case becomes the end of its test's name, so it must be unique and made of
// letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(
    Distances, DistanceCarTest,
    ::testing::Values(DistanceCase{"PartWay", 12.34f, 20.f, "UNLOCK STATUS: <color=#FFC708>61%", "12.3<color=black>/20", false},
                      DistanceCase{"Nothing", 0.f, 20.f, "UNLOCK STATUS: <color=#FFC708>0%", "0.0<color=black>/20", false},
                      DistanceCase{"Exactly", 20.f, 20.f, "UNLOCK STATUS: <color=#FFC708>100%", "20<color=black>/20", true},
                      DistanceCase{"Beyond", 27.5f, 20.f, "UNLOCK STATUS: <color=#FFC708>100%", "20<color=black>/20", true}),
    [](const ::testing::TestParamInfo<DistanceCase>& info) { return std::string(info.param.name); });

// Browsing from car to car shows only the price group of the shown car's buy method.
TEST_F(PurchaseTest, BrowsingShowsOnlyThePriceOfTheShownCarsBuyMethod) {
  ASSERT_NO_FATAL_FAILURE(LoadGarage());
  ASSERT_TRUE(Owned("Car01"));
  // Neighbouring rows always differ in the group they expect, so a price group left on from the
  // car before shows up as a failure. Rows with three false values must hide whatever the previous
  // car showed.
  const struct {
    const char* car;
    bool ads, cash, diamond;
  } browsed[] = {
      {"Car03", true, false, false},   // rewarded ads
      {"Car04", false, true, false},   // cash
      {"Car01", false, false, false},  // owned
      {"Car06", false, false, true},   // diamonds
      {"Car08", true, false, false},   // rewarded ads
      {"Car05", false, false, false},  // driven distance
      {"Car02", false, true, false},   // cash
      {"Car09", false, false, false},  // driven distance
  };
  for (const auto& c : browsed) {
    SCOPED_TRACE(c.car);
    ShowCar(c.car);
    EXPECT_EQ(Active(std::string(kLock) + "/AdsPrice"), c.ads);
    EXPECT_EQ(Active(std::string(kLock) + "/CashPrice"), c.cash);
    EXPECT_EQ(Active(std::string(kLock) + "/DiamondPrice"), c.diamond);
  }
}

TEST_F(PurchaseTest, DiamondCarAtExactlyTheBalanceLeavesNoDiamondsAndTheCashAlone) {
  ASSERT_NO_FATAL_FAILURE(LoadGarage());
  // The diamonds match the price exactly, so the purchase passes with 50 >= 50 and leaves 0. The
  // odd cash amount would reveal a charge to the wrong currency.
  SetBalance(1234, 50);
  ShowCar("Car06");  // 50 diamonds
  EXPECT_EQ(TextAt(std::string(kLock) + "/DiamondPrice/Label"), "50");
  Tap(kBuy);
  EXPECT_TRUE(Owned("Car06"));
  EXPECT_EQ(Diamonds(), 0);
  EXPECT_EQ(Cash(), 1234);
}

TEST_F(PurchaseTest, ShortBalanceChargesNothingAndCashShortOpensTheCashOffer) {
  ASSERT_NO_FATAL_FAILURE(LoadGarage());
  // Each balance is one below its price: 4,999 against 5,000 cash and 49 against 50 diamonds.
  SetBalance(4999, 49);
  ShowCar("Car06");
  Tap(kBuy);
  EXPECT_TRUE(log.Contains("Not enough diamond"));
  EXPECT_FALSE(Owned("Car06"));
  EXPECT_EQ(Diamonds(), 49);
  // This has to be checked before the cash purchase below, which opens the same popup. A diamond
  // shortage only logs.
  EXPECT_FALSE(Active(kCashOffer));

  ShowCar("Car02");  // 5,000 cash
  EXPECT_EQ(TextAt(std::string(kLock) + "/CashPrice/Label"), "<sprite=0> 5,000");
  Tap(kBuy);
  EXPECT_TRUE(log.Contains("Not enough cash"));
  EXPECT_FALSE(Owned("Car02"));
  EXPECT_EQ(Cash(), 4999);
  EXPECT_TRUE(Active(kCashOffer));
}

TEST_F(PurchaseTest, CashOfferPaysFiveThousandOnlyForTheReward) {
  ASSERT_NO_FATAL_FAILURE(LoadGarage());
  SetBalance(100, 0);
  SpecialOfferParent::ShowPanel();
  Step();
  EXPECT_TRUE(Active(kCashOffer));
  EXPECT_EQ(ads, (std::vector<std::string>{"Mrec_UpdatePos Mrec", "Mrec_ActivateView"}));

  // Emptying the record lets the next comparison cover just the calls that the tap causes, in
  // their order.
  ads.clear();
  Tap(kCashOffer + "/Claim");
  EXPECT_EQ(ads, (std::vector<std::string>{"Mrec_Hide", "RW special_offer_cash"}));
  EXPECT_EQ(Cash(), 100) << "nothing before the reward";
  Reward();
  RunFor(0.5);
  // The balance of 100 plus the 5,000 of the offer; skipping the second offer below must leave
  // this sum alone.
  EXPECT_EQ(Cash(), 5100);
  EXPECT_FALSE(Active(kCashOffer));

  SpecialOfferParent::ShowPanel();
  Step();
  ads.clear();
  Tap(kCashOffer + "/Skip");
  RunFor(0.5);
  EXPECT_EQ(ads, (std::vector<std::string>{"Mrec_Hide", "FA fa4_mb", "Mrec_Hide"}));
  EXPECT_FALSE(Active(kCashOffer));
  EXPECT_EQ(Cash(), 5100);
}

struct OfferPriceCase {
  int price;
  int offer;
};

class OfferPriceTest : public ::testing::TestWithParam<OfferPriceCase> {};

// Halving cuts the fraction, and the result never falls below 1: 15 gives 7, 3 gives 1, and 1
// would give 0 but is raised to 1, as are 0 and -1.
TEST_P(OfferPriceTest, HalfThePriceAndNeverNothing) {
  EXPECT_EQ(SpecialOfferCar::OfferPrice(GetParam().price), GetParam().offer);
}

INSTANTIATE_TEST_SUITE_P(Prices, OfferPriceTest,
                         ::testing::Values(OfferPriceCase{0, 1}, OfferPriceCase{1, 1}, OfferPriceCase{-1, 1},
                                           OfferPriceCase{2, 1}, OfferPriceCase{3, 1}, OfferPriceCase{15, 7},
                                           OfferPriceCase{5000, 2500}),
                         [](const ::testing::TestParamInfo<OfferPriceCase>& info) {
                           // A test name may not contain a minus sign, so a negative price is
                           // written as 100 minus the price: -1 becomes Price101. That keeps it
                           // apart from Price1, but a case with price 101 would clash with it.
                           return "Price" + std::to_string(info.param.price < 0 ? 100 - info.param.price
                                                                                   : info.param.price);
                         });

// The half-price offer with Car06 (50 diamonds) as the only car left to buy.
class HalfPriceOfferTest : public testing::GarageSceneTest {
 protected:
  void OpenOfferFor(const std::string& carId) {
    // Ownership is written before the scene loads and leaves a single candidate, so the offer
    // cannot pick another car. The offer is fetched after loading because it is looked up in the
    // running scene.
    OwnEveryCarBut(carId);
    ASSERT_NO_FATAL_FAILURE(LoadGarage());
    offer = SpecialOfferCar::Instance();
    ASSERT_NE(offer, nullptr);
    ASSERT_TRUE(offer->ShowSpecialOffer());
    RunFor(0.5);
    ASSERT_EQ(TheManager::currentCarID(), carId);
  }
  // Not owned by the test; it stays null until OpenOfferFor has succeeded.
  SpecialOfferCar* offer = nullptr;
};

TEST_F(HalfPriceOfferTest, DiamondOfferIsJudgedByItsOwnPriceAndConfirmChargesThenGrants) {
  // Half of the 50 diamond price. Judged by the full price, 25 would be refused, so passing shows
  // that the offer price is the one compared.
  SetBalance(0, 25);
  ASSERT_NO_FATAL_FAILURE(OpenOfferFor("Car06"));
  EXPECT_EQ(TextAt("Purchase/SpecialOfferCar/Panel/DiamondPrice/Label"), "25");

  Tap("Purchase/SpecialOfferCar/Panel/Buy");
  EXPECT_FALSE(log.Contains("Not enough diamond")) << "25 diamonds pay the offer price of 25";
  ASSERT_TRUE(Active(kConfirm));
  EXPECT_EQ(TextAt(kConfirm + "/Pivot/Diamond/Price"), "25");
  EXPECT_EQ(TextAt(kConfirm + "/Pivot/Diamond/Bank"), "25");
  EXPECT_FALSE(Owned("Car06")) << "showing the confirmation charges nothing";
  EXPECT_EQ(Diamonds(), 25);

  // Only this tap charges: 25 - 25 leaves 0. The wait lets both panels finish closing before they
  // are checked.
  Tap(kConfirm + "/Pivot/Confirm");
  RunFor(0.5);
  EXPECT_TRUE(Owned("Car06"));
  EXPECT_EQ(Diamonds(), 0);
  EXPECT_FALSE(Active(kConfirm));
  EXPECT_FALSE(offer->IsOpen());
  EXPECT_FALSE(Active("Purchase/SpecialOfferCar/Panel"));
}

// The tap on Buy passes with 25 diamonds against a price of 25. The balance then drops to 24,
// which only a second check at the moment of confirming can catch. The refused charge must leave
// the 24 diamonds, the car and the open offer as they are.
TEST_F(HalfPriceOfferTest, ConfirmChecksTheBalanceAgainAndARefusedChargeGrantsNothing) {
  SetBalance(0, 25);
  ASSERT_NO_FATAL_FAILURE(OpenOfferFor("Car06"));
  Tap("Purchase/SpecialOfferCar/Panel/Buy");
  ASSERT_TRUE(Active(kConfirm));
  UserInventory::SetCurrency(CurrencyType::Diamond, 24, true, false);  // spent while the panel showed

  Tap(kConfirm + "/Pivot/Confirm");
  EXPECT_TRUE(log.Contains("Not enough diamond"));
  EXPECT_FALSE(Owned("Car06"));
  EXPECT_EQ(Diamonds(), 24);
  EXPECT_TRUE(offer->IsOpen()) << "the offer stays for another try";
}

TEST_F(HalfPriceOfferTest, CancelChargesNothingAndShortCashOpensTheCashOffer) {
  // Exactly half of 5,000, so the confirmation opens and Cancel has a payable purchase to call
  // off.
  SetBalance(2500, 0);
  ASSERT_NO_FATAL_FAILURE(OpenOfferFor("Car02"));  // 5,000 cash: 2,500 on offer
  EXPECT_EQ(TextAt("Purchase/SpecialOfferCar/Panel/CashPrice/Label"), "2,500");
  Tap("Purchase/SpecialOfferCar/Panel/Buy");
  ASSERT_TRUE(Active(kConfirm));
  EXPECT_EQ(TextAt(kConfirm + "/Pivot/Cash/Price"), "2,500");
  Tap(kConfirm + "/Pivot/Cancel");
  EXPECT_FALSE(Active(kConfirm));
  EXPECT_EQ(Cash(), 2500);
  EXPECT_FALSE(Owned("Car02"));

  // One below the offer price. The shortage is now found at the tap on Buy, so the cash offer
  // appears in place of the confirmation.
  UserInventory::SetCurrency(CurrencyType::Cash, 2499, false, false);
  Tap("Purchase/SpecialOfferCar/Panel/Buy");
  EXPECT_TRUE(log.Contains("Not enough cash"));
  EXPECT_FALSE(Active(kConfirm));
  EXPECT_TRUE(Active(kCashOffer));
}

TEST_F(HalfPriceOfferTest, AdsOfferGrantsAtItsOwnCountAndCloseShowsTheCarBefore) {
  ASSERT_NO_FATAL_FAILURE(OpenOfferFor("Car08"));  // 8 ads: 4 on offer
  EXPECT_EQ(TextAt("Purchase/SpecialOfferCar/Panel/AdsPrice/Label"), "0/4");
  // Ads need no confirmation: each tap asks for one ad at once. Three rewards bring the label to
  // 3/4, and the fourth, taken outside the loop, grants the car.
  for (int i = 0; i < 3; ++i) {
    Tap("Purchase/SpecialOfferCar/Panel/Buy");
    Reward();
  }
  EXPECT_EQ(TextAt("Purchase/SpecialOfferCar/Panel/AdsPrice/Label"), "3/4");
  EXPECT_FALSE(Owned("Car08"));
  Tap("Purchase/SpecialOfferCar/Panel/Buy");
  Reward();
  EXPECT_TRUE(Owned("Car08"));
  EXPECT_EQ(LockCarPanel::GetWatchedAds("Car08"), 0) << "offer ads do not count toward the full price";
}

TEST_F(HalfPriceOfferTest, CloseShowsTheCarShownBeforeTheOffer) {
  ASSERT_NO_FATAL_FAILURE(OpenOfferFor("Car08"));
  Tap("Purchase/SpecialOfferCar/Panel/Close");
  RunFor(0.5);
  // OpenOfferFor made Car08 the current car, so any other id here means the offer gave up its
  // selection when it closed.
  EXPECT_NE(TheManager::currentCarID(), "Car08");
  EXPECT_FALSE(Active("Purchase/SpecialOfferCar/Panel"));
  // Only the last call is compared, so Mrec calls made while the offer was open do not matter.
  EXPECT_EQ(ads.back(), "FA fa4_mb");
}

TEST_F(PurchaseTest, NoLockedCarLeftOffersNothing) {
  OwnEveryCarBut("");
  ASSERT_NO_FATAL_FAILURE(LoadGarage());
  // Kept as a copy, so the comparison below still holds the id from before the call.
  const std::string before = TheManager::currentCarID();
  EXPECT_FALSE(SpecialOfferCar::Instance()->ShowSpecialOffer());
  EXPECT_EQ(TheManager::currentCarID(), before);
}

TEST_F(PurchaseTest, RemoteRewardUnlockCountsItsOwnStepsAndGrantsAtTheCount) {
  // The other tests run without a GameManager, so this one adds its own before the scene loads.
  // The configuration goes in before ShowCar, as the button's state is checked right after the car
  // is shown.
  engine::GameObject::Create("GameManager")->AddComponent<GameManager>();
  ASSERT_NO_FATAL_FAILURE(LoadGarage());
  ASSERT_NE(GameManager::Ins(), nullptr);
  ASSERT_TRUE(GameManager::Ins()->ApplyCustomConfig(R"({"carUnlockByRewards": [{"carId": "Car04", "rewardUnlockCount": 2}]})"));
  ShowCar("Car04");
  const std::string button = std::string(kLock) + "/RewardUnlockButton";
  ASSERT_TRUE(Active(button));
  EXPECT_EQ(TextAt(button + "/Label"), "WATCH AD <color=white>(0/2)");
  Tap(button);
  Reward();
  EXPECT_EQ(TextAt(button + "/Label"), "WATCH AD <color=white>(1/2)");
  EXPECT_FALSE(Owned("Car04"));
  Tap(button);
  Reward();
  EXPECT_TRUE(Owned("Car04"));
  // As with the buy button's count, the granting reward is not stored: the first of two stores 1
  // and the second grants the car.
  EXPECT_EQ(LockCarPanel::GetWatchedAdCurrent("Car04"), 1) << "the step keeps its last value";

  // The button was on for Car04, so this also shows that moving to another car switches it off.
  ShowCar("Car02");
  EXPECT_FALSE(Active(button)) << "a car without a remote entry";
}

TEST_F(PurchaseTest, FirstCarChooserWrapsRoundAndMakesThePickCurrentWithoutOwningIt) {
  ASSERT_NO_FATAL_FAILURE(LoadGarage());
  const std::string panel = "Purchase/FirstCar/Panel";
  auto* chooser = At("Purchase/FirstCar")->GetComponent<CarFirstSelected>();
  chooser->Toggle(true);
  EXPECT_EQ(TextAt(panel + "/Title"), "SELECT YOUR CAR");
  // Looks the image up on each call, so it returns the sprite shown at that moment.
  const auto preview = [&] { return At(panel + "/Preview")->GetComponent<engine::Image>()->sprite(); };
  EXPECT_EQ(preview(), "CarIcons/Car01");
  Tap(panel + "/Buttons/Back");
  EXPECT_EQ(chooser->currentOrder, 9) << "back from the first car wraps to the last";
  EXPECT_EQ(preview(), "CarIcons/Car10");
  // Two steps on from the last car: order 9 wraps to 0, then goes to 1, which is Car02.
  Tap(panel + "/Buttons/Next");
  Tap(panel + "/Buttons/Next");
  EXPECT_EQ(preview(), "CarIcons/Car02");

  Tap(panel + "/Buttons/Confirm");
  EXPECT_EQ(TextAt(panel + "/Title"), "Please wait for loading ...");
  EXPECT_FALSE(Active(panel + "/Buttons"));
  EXPECT_TRUE(Active(panel + "/Selected"));
  EXPECT_EQ(engine::PlayerPrefs::GetString("CurrentCarID"), "Car02");
  EXPECT_EQ(TheManager::currentCarID(), "Car02");
  // Confirm also writes the car's own settings. The car still does not count as owned, since that
  // takes the value 1 under its plain id.
  EXPECT_TRUE(engine::PlayerPrefs::HasKey("Car02CurrentSuspensionHeightValue"));
  EXPECT_FALSE(Owned("Car02"));
  // Runs the selection check after a pick was made; it must not replace Car02 with another car.
  chooser->CheckSelectCar();
  EXPECT_EQ(engine::PlayerPrefs::GetString("CurrentCarID"), "Car02") << "a pick stands";
}

TEST_F(PurchaseTest, RewardPanelPopsUpWithTheAmountAndCloses) {
  ASSERT_NO_FATAL_FAILURE(LoadGarage());
  const std::string panel = "Purchase/RewardAdSuccess/Panel";
  EXPECT_FALSE(Active(panel)) << "hidden once active";
  At("Purchase/RewardAdSuccess")->GetComponent<RewardAdSuccessPanel>()->ShowPanel(5000);
  // Longer than the panel's 0.25 second pop, so the alpha and scale below are read at their end
  // value of 1.
  RunFor(0.5);
  EXPECT_TRUE(Active(panel));
  // The amount appears without a thousands separator, unlike the prices on the lock panel.
  EXPECT_EQ(TextAt(panel + "/Box/Value"), "5000");
  EXPECT_FLOAT_EQ(At(panel)->GetComponent<engine::CanvasGroup>()->alpha(), 1.f);
  EXPECT_FLOAT_EQ(At(panel + "/Box")->transform()->localScale().x, 1.f);
  Tap(panel + "/Box/Close");
  EXPECT_FALSE(Active(panel));
}

}  // namespace
}  // namespace game
