#include "game/garage/home_garage.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/core/scene.h"
#include "engine/prefs/player_prefs.h"
#include "engine/ui/rect_transform.h"
#include "framework/common/load_scene_manager.h"
#include "game/drive/drive_scene.h"
#include "game/garage/car_upgrade.h"
#include "game/garage/home_garage_test_support.h"
#include "game/garage/splash_curtain.h"
#include "game/save/game_stats.h"
#include "game/state/game_manager.h"
#include "game/ui/loading/anim_load_scene.h"
#include "game/ui/scrollers/snap_scroll.h"

namespace game::testing {
namespace {

using engine::PlayerPrefs;

TEST_F(GarageTest, AFreshInstallWritesTheDefaultsOnceAndRevealsTheDefaultCar) {
  LoadGarage();
  MakeScreens();
  EXPECT_EQ(PlayerPrefs::GetInt("GameStatus"), 1);
  EXPECT_EQ(PlayerPrefs::GetInt("CurrentGraphicsLevel"), 1);
  EXPECT_EQ(PlayerPrefs::GetString("DistanceUnit"), "KM");
  EXPECT_FLOAT_EQ(PlayerPrefs::GetFloat("SoundFxVolume"), 0.75f);
  EXPECT_FLOAT_EQ(PlayerPrefs::GetFloat("AudioVolume"), 0.75f);
  EXPECT_FLOAT_EQ(PlayerPrefs::GetFloat("CarViewDistanceMultiplier"), 1.f);
  EXPECT_EQ(PlayerPrefs::GetInt("MainGarageOpenedNew"), 1);
  const GameStats::CarProperties* car = GameStats::Ins()->GetCarPropertiesById("Car01");
  ASSERT_NE(car, nullptr);
  EXPECT_EQ(PlayerPrefs::GetString("CurrentCarID"), "Car01");
  EXPECT_EQ(PlayerPrefs::GetInt("Car01"), 1);
  EXPECT_FLOAT_EQ(PlayerPrefs::GetFloat("Car01CurrentSuspensionHeightValue"), car->stockSuspensionHeight);
  EXPECT_FLOAT_EQ(PlayerPrefs::GetFloat("Car01CurrentCamberValue"), car->stockCamber);
  EXPECT_FLOAT_EQ(PlayerPrefs::GetFloat("Car01StockCarViewDistance"), car->stockCarViewDistance);
  EXPECT_FLOAT_EQ(PlayerPrefs::GetFloat("Car01CurrentCarPointMultiplier"), car->stockLevelPointMultiplier);
  EXPECT_EQ(TheManager::currentCarID(), "Car01");
  EXPECT_EQ(ActiveCars(), std::vector<int>{0});
  EXPECT_EQ(garage()->cars.size(), GameStats::Ins()->ListCarProperties.size());
  ASSERT_FALSE(garage()->listCarOptions.empty());
  EXPECT_TRUE(garage()->listCarOptions[0]->selectFrame->activeSelf());
  EXPECT_FALSE(garage()->listCarOptions[1]->selectFrame->activeSelf());
  EXPECT_TRUE(garage()->listCarOptions[1]->lockObj->activeSelf());
  EXPECT_EQ(events, std::vector<std::string>{"gamestep_completeload"});

  // The reveal ends on the unlock screen; the home screen does not open by itself.
  RunFor(4.0);
  EXPECT_TRUE(Opened(EUIName::UNLOCK_CAR));
  EXPECT_FALSE(Opened(EUIName::HOME));
  EXPECT_EQ(Count(events, "gamestep_cardefault"), 1);
  garage()->UnlockViewOK();
  garage()->UnlockViewOK();
  EXPECT_EQ(Count(events, "gamestep_car1 value=0"), 1) << "the first claim is tracked once";

  // The next wake is a later launch: nothing of the first run again.
  LoadGarage();
  RunFor(2.0);
  EXPECT_EQ(PlayerPrefs::GetInt("MainGarageOpenedNew"), 2);
  EXPECT_EQ(Count(events, "gamestep_completeload"), 1);
  EXPECT_EQ(Count(events, "gamestep_cardefault"), 1);
}

TEST_F(GarageTest, AShowingCarKeyShowsThatCarOnTheGarageScreenAndIsDeleted) {
  LaterLaunch();
  PlayerPrefs::SetInt("Car02", 1);
  PlayerPrefs::SetString("Showing Car", "Car02");
  // The first day's reward is claimed already, so no calendar opens in front of the garage screen.
  PlayerPrefs::SetString("UserDaily", R"({"claimDays": [1], "lastLogin": "", "day": 0})");
  std::vector<float> fades;
  SplashCurtain::Install({[] { return true; }, [&fades](float seconds) { fades.push_back(seconds); }});
  LoadGarage();
  MakeScreens();
  RunFor(0.5);
  EXPECT_EQ(TheManager::currentCarID(), "Car02");
  EXPECT_EQ(ActiveCars(), std::vector<int>{1});
  EXPECT_FALSE(PlayerPrefs::HasKey("Showing Car"));
  EXPECT_TRUE(Opened(EUIName::GARAGE));
  EXPECT_FALSE(Opened(EUIName::HOME));
  EXPECT_EQ(fades, std::vector<float>{0.1f});
  EXPECT_TRUE(events.empty()) << "no first-run event on a later launch";
}

TEST_F(GarageTest, BrowsingKeepsTheCurrentCarOnTheShownCarAndHomeShowsTheLastOwnedOne) {
  LaterLaunch();
  LoadGarage();
  MakeScreens();
  garage()->UpdateShowingCar(3);
  EXPECT_EQ(TheManager::currentCarID(), "Car04");
  EXPECT_EQ(ActiveCars(), std::vector<int>{3});
  EXPECT_EQ(garage()->currentPrice, 15000);
  EXPECT_EQ(garage()->listCarSnapScroll->currentNumber, 3);
  EXPECT_TRUE(garage()->listCarOptions[3]->selectFrame->activeSelf());
  EXPECT_FALSE(garage()->listCarOptions[0]->selectFrame->activeSelf());
  EXPECT_EQ(PlayerPrefs::GetString("CurrentCarID"), "Car01") << "browsing stores nothing";
  EXPECT_EQ(garage()->useCarId, 0);

  // The arrow acts after its interstitial, which the stand-in refuses at once.
  garage()->Callback_ArrowCar(1);
  EXPECT_EQ(TheManager::currentCarID(), "Car05");
  garage()->UpdateShowingCar(99);
  EXPECT_EQ(TheManager::currentCarID(), "Car05") << "an order outside the catalogue names no car";

  garage()->BackToHome();
  EXPECT_EQ(TheManager::currentCarID(), "Car01");
  EXPECT_EQ(ActiveCars(), std::vector<int>{0});
  EXPECT_TRUE(Opened(EUIName::HOME));
  EXPECT_EQ(interstitials, (std::vector<std::string>{"fa2_moc", "fa3_mov"}));

  // A row tap shows its car and asks for a selection interstitial.
  ASSERT_TRUE(garage()->RunOperation("OnClickCar", 2));
  EXPECT_EQ(TheManager::currentCarID(), "Car03");
  EXPECT_FALSE(garage()->RunOperation("NoSuchOperation", 0));
}

TEST_F(GarageTest, GrantingTheShownCarStoresItMakesItCurrentAndRevealsIt) {
  LaterLaunch();
  LoadGarage();
  MakeScreens();
  garage()->UpdateShowingCar(1);
  ASSERT_EQ(PlayerPrefs::GetInt("Car02"), 0);
  garage()->GetCar();
  const GameStats::CarProperties* car = GameStats::Ins()->GetCarPropertiesById("Car02");
  EXPECT_EQ(PlayerPrefs::GetInt("Car02"), 1);
  EXPECT_EQ(PlayerPrefs::GetString("CurrentCarID"), "Car02");
  EXPECT_EQ(TheManager::currentCarID(), "Car02");
  EXPECT_FLOAT_EQ(PlayerPrefs::GetFloat("Car02CurrentSuspensionHeightValue"), car->stockSuspensionHeight);
  EXPECT_EQ(events, std::vector<std::string>{"get_car_Car02"});
  EXPECT_TRUE(garage()->listCarOptions[1]->unlockObj->activeSelf());
  EXPECT_FALSE(garage()->listCarOptions[1]->lockObj->activeSelf());
  RunFor(6.0);
  EXPECT_TRUE(Opened(EUIName::UNLOCK_CAR));
  // Going home keeps the granted car on show.
  garage()->BackToHome();
  EXPECT_EQ(TheManager::currentCarID(), "Car02");
}

// Whether a rating popup is registered when the remote switch asks for the prompt after a new car.
class GarageRatePromptTest : public GarageTest, public ::testing::WithParamInterface<bool> {};

TEST_P(GarageRatePromptTest, TheRatePromptOpensOnlyWhenAPopupIsRegistered) {
  const bool registered = GetParam();
  LaterLaunch();
  LoadGarage();
  MakeScreens();
  if (registered) MakePopup(EPopupName::RATE, &journal);
  auto* manager = engine::GameObject::Create("GameManager")->AddComponent<GameManager>();
  ASSERT_TRUE(manager->ApplyCustomConfig(R"({"rate": true})"));
  garage()->UpdateShowingCar(1);
  garage()->GetCar();
  RunFor(6.0);
  ASSERT_TRUE(Opened(EUIName::UNLOCK_CAR));
  FinishShows();
  const bool opened = std::find(journal.begin(), journal.end(), "RATE.OnPopupOpen") != journal.end();
  EXPECT_EQ(opened, registered);
  EXPECT_EQ(log.Contains("No rating popup is registered"), !registered);
  EXPECT_FALSE(log.Contains("Cant find popup"));
  // The callback is gone after its one run.
  journal.clear();
  UIAnyWhere::Get(EUIName::UNLOCK_CAR)->Open();
  FinishShows();
  EXPECT_EQ(std::find(journal.begin(), journal.end(), "RATE.OnPopupOpen"), journal.end());
}

INSTANTIATE_TEST_SUITE_P(Registered, GarageRatePromptTest, ::testing::Bool(),
                         [](const ::testing::TestParamInfo<bool>& info) {
                           return info.param ? std::string("WithPopup") : std::string("WithoutPopup");
                         });

// Health of the current car and whether the garage offers its repair.
struct RepairCase {
  const char* name;
  int health;
  bool offered;
};

class GarageRepairTest : public GarageTest, public ::testing::WithParamInterface<RepairCase> {};

TEST_P(GarageRepairTest, TheRepairButtonShowsAtEightyOrLessAndARewardRepairs) {
  LaterLaunch();
  PlayerPrefs::SetInt("Car01_health", GetParam().health);
  LoadGarage();
  engine::RectTransform* button = garage()->fixCarBtn.get();
  ASSERT_NE(button, nullptr);
  EXPECT_EQ(button->gameObject()->activeSelf(), GetParam().offered);
  if (!GetParam().offered) return;
  garage()->Callback_RepaireCarButton();
  EXPECT_EQ(events, std::vector<std::string>{"menu_click_repaire_car"});
  EXPECT_EQ(rewarded, std::vector<std::string>{"repaire_car"});
  EXPECT_EQ(PlayerPrefs::GetInt("Car01_health"), GetParam().health) << "nothing before the reward";
  ASSERT_TRUE(pendingReward);
  pendingReward();
  EXPECT_EQ(PlayerPrefs::GetInt("Car01_health"), 99);
  EXPECT_FALSE(button->gameObject()->activeSelf());
  RunFor(2.5);
}

INSTANTIATE_TEST_SUITE_P(Health, GarageRepairTest,
                         ::testing::Values(RepairCase{"Eighty", 80, true}, RepairCase{"EightyOne", 81, false},
                                           RepairCase{"Wrecked", 10, true}),
                         [](const ::testing::TestParamInfo<RepairCase>& info) { return std::string(info.param.name); });

TEST_F(GarageTest, TheDriveButtonStoresTheShownCarAndLoadsTheFreeRoamSceneOnce) {
  LaterLaunch();
  PlayerPrefs::SetInt("Car03", 1);
  RegisterDriveScene();
  tarn::LoadSceneManager::RegisterTemplate();
  AnimLoadScene::RegisterTemplate();
  LoadGarage();
  garage()->UpdateShowingCar(2);
  garage()->DriveButton();
  garage()->DriveButton();
  EXPECT_EQ(Count(events, "menu_click_play"), 2);
  EXPECT_EQ(interstitials, (std::vector<std::string>{"fa5_mp", "fa5_mp"}));
  EXPECT_EQ(PlayerPrefs::GetString("CurrentCarID"), "Car03");
  EXPECT_TRUE(TheManager::trafficMode);
  RunFor(5.0);
  EXPECT_EQ(engine::SceneManager::GetActiveScene().name(), "Freeroam_Newmap");
  EXPECT_EQ(HomeGarage::Ins(), nullptr);
  EXPECT_EQ(TheManager::currentCarID(), "Car03");
}

TEST_F(GarageTest, TheRimSizeLevelFollowsTheTyreSizeAndAnUnknownOneIsTheMiddle) {
  EXPECT_EQ(HomeGarage::RimSizeLevel("070"), 0);
  EXPECT_EQ(HomeGarage::RimSizeLevel("040"), 3);
  EXPECT_EQ(HomeGarage::RimSizeLevel("010"), 6);
  EXPECT_EQ(HomeGarage::RimSizeLevel("999"), 3);
  EXPECT_FLOAT_EQ(TheManager::RimSize("999"), 1.f);
}

}  // namespace
}  // namespace game::testing
