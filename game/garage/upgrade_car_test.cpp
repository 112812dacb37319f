// The per-part upgrade mode of the older customisation panel: prices by part, level and car level,
// cash or ad upgrades, the level cap, and every part's level kept across a restart.
#include "game/garage/upgrade_car.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/statics.h"
#include "engine/prefs/player_prefs.h"
#include "engine/prefs/sqlite_pref_store.h"
#include "engine/ui/graphic.h"
#include "game/garage/purchase_test_support.h"
#include "game/save/user_car.h"
#include "game/save/user_inventory.h"
#include "game/state/the_manager.h"
#include "testsupport/temp_folder.h"

namespace game {
namespace {

constexpr const char* kMode = "OldCustomize/Panel/Upgrade";

// Loads the garage scene and works the mode mostly by tapping its objects, so the wiring from row
// and button to UpgradeCar is tested too. The ads list records each request as text, such as "FA
// fa4_mb" for an interstitial; Reward and CloseAdEarly are the two ways a test ends a rewarded ad.
class UpgradeCarTest : public testing::GarageSceneTest {
 protected:
  void SetUp() override {
    // Progress goes through the app's preference database so a test can start the app again.
    engine::PlayerPrefs::SetStore(std::make_unique<engine::SqlitePrefStore>(folder_.path() / "prefs.db"));
    GarageSceneTest::SetUp();
    LoadGarage();
    panel = At("OldCustomize")->GetComponent<CustomizeCar>();
    upgrade = At(kMode)->GetComponent<UpgradeCar>();
    ASSERT_NE(panel, nullptr);
    ASSERT_NE(upgrade, nullptr);
    car = TheManager::currentCarID();
  }
  // Opens the panel and its upgrade mode on a car of the level.
  void OpenUpgrades(int carLevel) {
    // Set before the panel opens, since the prices are worked out from it on the way in.
    TheManager::currentCarLevel = carLevel;
    panel->OpenCustomize();
    panel->Callback_OnClickModeBtn(7);
    Step();
    // Requests made while opening are dropped, so a test sees just those it causes itself.
    ads.clear();
  }
  void Select(int part) { Tap(std::string(kMode) + "/View/Part" + std::to_string(part)); }
  void Buy() { Tap("OldCustomize/Panel/Buy"); }
  static void SetCash(int cash) { UserInventory::SetCurrency(CurrencyType::Cash, cash, true, false); }
  static int Cash() { return UserInventory::GetCurrencyValue(CurrencyType::Cash); }
  static engine::Color Pip(int part, int pip) {
    return At(std::string(kMode) + "/View/Part" + std::to_string(part) + "/Pips/Pip" + std::to_string(pip))
        ->GetComponent<engine::Image>()
        ->color();
  }

  // Declared first: the database file outlives the store the fixture's tear-down closes.
  const testsupport::TempFolder folder_{"upgrade_car"};
  CustomizeCar* panel = nullptr;
  UpgradeCar* upgrade = nullptr;
  std::string car;
};

TEST_F(UpgradeCarTest, AnEnginePriceGrowsWithItsLevelAndTheCarsLevel) {
  SetCash(10000);
  OpenUpgrades(2);
  // At car level 2 with the part at level 0 a price is 2 * 1 * unit, here 2 * 400 = 800.
  EXPECT_EQ(upgrade->price[UpgradeCar::Engine], 800);
  EXPECT_EQ(upgrade->price[UpgradeCar::Turbo], 600);
  EXPECT_EQ(upgrade->price[UpgradeCar::Tires], 500);
  EXPECT_EQ(upgrade->price[UpgradeCar::Suspension], 400);
  EXPECT_EQ(upgrade->price[UpgradeCar::Nitro], 1000);
  EXPECT_EQ(TextAt("OldCustomize/Panel/Buy/Cash/Label"), "<sprite=0> 800");
  Buy();
  EXPECT_EQ(Cash(), 9200);
  EXPECT_EQ(TheManager::currentEngineLevel, 1);
  EXPECT_EQ(UserCar::GetUpgradeEngineLevel(car), 1) << "the stats panel's own engine key";
  // The engine now stands at level 1, so its next level costs 2 * 2 * 400 = 1600. The label groups
  // the thousands, while price[] holds the plain number.
  EXPECT_EQ(upgrade->price[UpgradeCar::Engine], 1600);
  EXPECT_EQ(TextAt("OldCustomize/Panel/Buy/Cash/Label"), "<sprite=0> 1,600");
  EXPECT_EQ(Pip(UpgradeCar::Engine, 0), UpgradeCar::pink);
  EXPECT_EQ(Pip(UpgradeCar::Engine, 1), UpgradeCar::black);
}

TEST_F(UpgradeCarTest, TheLastNitroLevelHidesTheBuyButton) {
  // Written to the save before the panel opens, so the price below is right only if opening reads
  // the stored level.
  UserCar::SetUpgradeNitroLevel(car, 4);
  SetCash(10000);
  OpenUpgrades(1);
  Select(UpgradeCar::Nitro);
  // Car level 1 * (4 + 1) * 500 = 2500, which leaves 7500 of the 10000.
  EXPECT_EQ(upgrade->price[UpgradeCar::Nitro], 2500);
  EXPECT_TRUE(Active("OldCustomize/Panel/Buy"));
  Buy();
  EXPECT_EQ(Cash(), 7500);
  EXPECT_EQ(TheManager::currentNitroLevel, UpgradeCar::MaxLevel);
  EXPECT_FALSE(Active("OldCustomize/Panel/Buy"));
  for (int pip = 0; pip < 5; ++pip) EXPECT_EQ(Pip(UpgradeCar::Nitro, pip), UpgradeCar::pink) << pip;
  // The hidden button can't be tapped, so the handler is called directly to reach its own level
  // check.
  upgrade->Callback_OnClickBuyBtn();
  EXPECT_EQ(Cash(), 7500) << "nothing above the last level";
}

TEST_F(UpgradeCarTest, SelectingAnotherPartAsksForAnInterstitialAndMarksIt) {
  OpenUpgrades(1);
  // Setup has already selected the engine, so SetSelect returns before the ad request.
  Select(UpgradeCar::Engine);
  EXPECT_TRUE(ads.empty()) << "the selected part asks for nothing";
  Select(UpgradeCar::Tires);
  EXPECT_EQ(ads, (std::vector<std::string>{"FA fa4_mb"}));
  EXPECT_EQ(upgrade->currentMode, UpgradeCar::Tires);
  auto border = [](int part) {
    return At(std::string(kMode) + "/View/Part" + std::to_string(part) + "/Border")->GetComponent<engine::Image>()->color();
  };
  EXPECT_EQ(border(UpgradeCar::Tires), UpgradeCar::pink);
  // The row left behind must go back to white, or two parts would look selected.
  EXPECT_EQ(border(UpgradeCar::Engine), (engine::Color{1.f, 1.f, 1.f, 1.f}));
}

TEST_F(UpgradeCarTest, ShortOfCashAnUpgradeCostsOneRewardedAd) {
  // The transmission costs 3 * 1 * 300 = 900 at car level 3, so 100 is too little and the button
  // offers an ad.
  SetCash(100);
  OpenUpgrades(3);
  Select(UpgradeCar::Transmission);
  EXPECT_TRUE(Active("OldCustomize/Panel/Buy/Ads"));
  Buy();
  // Only the last entry is compared, because selecting the transmission has already logged an
  // interstitial.
  EXPECT_EQ(ads.back(), "RW upgrade");
  EXPECT_EQ(TheManager::currentTransmissionLevel, 0) << "asking for the ad upgrades nothing";
  CloseAdEarly();
  EXPECT_EQ(TheManager::currentTransmissionLevel, 0);
  // An ad closed early leaves the offer standing, so a second tap asks again and this time earns
  // the level.
  Buy();
  Reward();
  EXPECT_EQ(TheManager::currentTransmissionLevel, 1);
  EXPECT_EQ(Cash(), 100);
}

TEST_F(UpgradeCarTest, TheAdUpgradesThePartItWasWatchedForAndACashDropChargesNothing) {
  SetCash(100);
  OpenUpgrades(2);
  Select(UpgradeCar::Suspension);
  Buy();
  Select(UpgradeCar::Turbo);  // the player moves on while the ad shows
  // Turbo is selected by now, yet the callback kept the suspension's number from the moment of the
  // click.
  Reward();
  EXPECT_EQ(TheManager::currentSuspensionLevel, 1);
  EXPECT_EQ(TheManager::currentTurboLevel, 0);

  // The cash is set before the engine is selected, because selecting is what lays out the button
  // again: 900 covers 800, so it offers cash.
  SetCash(900);
  Select(UpgradeCar::Engine);  // 800 at car level 2
  ASSERT_TRUE(Active("OldCustomize/Panel/Buy/Cash"));
  SetCash(10);  // spent elsewhere after the button was laid out
  // The button still stands for cash, so the click takes the cash path and meets the second
  // balance check, which charges nothing and lays the button out again.
  Buy();
  EXPECT_EQ(Cash(), 10);
  EXPECT_EQ(TheManager::currentEngineLevel, 0);
  EXPECT_TRUE(Active("OldCustomize/Panel/Buy/Ads")) << "the button now stands for an ad";
}

TEST_F(UpgradeCarTest, EveryPartsLevelComesBackAfterARestart) {
  // The purchases below come to 10,300 at car level 1, so each Buy is paid in cash and none waits
  // for an ad.
  SetCash(1000000);
  OpenUpgrades(1);
  // Neighbouring parts get different counts, so keys swapped between them would show; the
  // suspension goes right up to the cap.
  const int bought[] = {1, 2, 3, 4, 5, 2};  // engine, turbo, tyres, transmission, suspension, nitro
  for (int part = 0; part < UpgradeCar::kParts; ++part) {
    Select(part);
    for (int n = 0; n < bought[part]; ++n) Buy();
  }
  for (int part = 0; part < UpgradeCar::kParts; ++part) ASSERT_EQ(UpgradeCar::Level(part), bought[part]) << part;

  // The app ends and starts again on the same data folder.
  engine::Engine::QuitNow();
  // Clears the levels held in memory, so whatever comes back later can only have come from the
  // database file.
  engine::Statics::ResetAll();
  engine::PlayerPrefs::SetStore(std::make_unique<engine::SqlitePrefStore>(folder_.path() / "prefs.db"));
  for (int part = 0; part < UpgradeCar::kParts; ++part) ASSERT_EQ(UpgradeCar::Level(part), 0) << "nothing in memory";
  // The load reads the levels of the current car, so its id has to be set first.
  TheManager::set_currentCarID(car);
  TheManager::GetCurrentPerformanceValues();
  for (int part = 0; part < UpgradeCar::kParts; ++part) EXPECT_EQ(UpgradeCar::Level(part), bought[part]) << part;
  // Read by raw key, the car id followed by the suffix, so a changed suffix fails here even if
  // saving and loading still agree with each other.
  EXPECT_EQ(engine::PlayerPrefs::GetInt(car + "CurrentTurboLevel"), 2);
  EXPECT_EQ(engine::PlayerPrefs::GetInt(car + "CurrentTireLevel"), 3);
  EXPECT_EQ(engine::PlayerPrefs::GetInt(car + "CurrentTransmissionLevel"), 4);
  EXPECT_EQ(engine::PlayerPrefs::GetInt(car + "CurrentSuspensionLevel"), 5);
}

}  // namespace
}  // namespace game
