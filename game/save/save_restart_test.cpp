#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/statics.h"
#include "engine/prefs/player_prefs.h"
#include "engine/prefs/sqlite_pref_store.h"
#include "game/save/user_car.h"
#include "game/save/user_customize.h"
#include "game/save/user_data_save.h"
#include "game/save/user_inventory.h"
#include "game/save/user_mission.h"
#include "game/save/user_play.h"
#include "game/save/user_setting.h"
#include "testsupport/engine_fixture.h"
#include "testsupport/temp_folder.h"

namespace game {
namespace {

// Progress written through the app's preference database, read back by a later launch.
class SaveRestartTest : public testsupport::EngineTest {
 protected:
  void SetUp() override {
    Launch();
  }

  // A fresh start on the same data folder: nothing of the last run is held in memory.
  void Launch() {
    engine::Statics::ResetAll();
    engine::PlayerPrefs::SetStore(std::make_unique<engine::SqlitePrefStore>(folder_.path() / "prefs.db"));
    engine::GameObject::Create("Saver")->AddComponent<UserDataSave>();
  }

  // A run that buys a car paint, drives and upgrades.
  static void Play() {
    UserInventory::SetDefaultCurrency(1000, 10);
    UserInventory::ChangeCurrency(CurrencyType::Cash, -400, true, true);
    UserCustomize::UnlockForCash("Car02", EOptionType::MainColor, "Red");
    UserCustomize::SetUse("Car02", EOptionType::MainColor, "Red");
    UserCar::SetUpgradeEngineLevel("Car02", 3);
    UserMission::GetMissionData().Mileage.Kilometer += 7.5f;
    UserPlay::SetNitroData("Car02", 1, 2.5f);
    UserSetting::SetGraphic(EGrapgicType::High);
  }

  static void ExpectPlayed() {
    EXPECT_EQ(UserInventory::GetCurrencyValue(CurrencyType::Cash), 600);
    EXPECT_EQ(UserInventory::GetCurrencyValue(CurrencyType::Diamond), 10);
    EXPECT_TRUE(UserCustomize::IsUnlock("Car02", EOptionType::MainColor, "Red", 1));
    EXPECT_TRUE(UserCustomize::IsUse("Car02", EOptionType::MainColor, "Red"));
    EXPECT_EQ(UserCar::GetUpgradeEngineLevel("Car02"), 3);
    EXPECT_EQ(UserMission::GetKilometer(), 7.5f);
    EXPECT_EQ(UserPlay::GetNitroAmount("Car02"), 1);
    EXPECT_EQ(UserPlay::GetCurrentNitroRegenTime("Car02"), 2.5f);
    EXPECT_EQ(UserSetting::GetGraphicID(), "High");
  }

  // Removed after TearDown has closed the database in it.
  const testsupport::TempFolder folder_{"saved_progress"};
};

TEST_F(SaveRestartTest, PauseThenQuitKeepsEverything) {
  Play();
  engine::Engine::SetPaused(true);
  engine::Engine::QuitNow();
  Launch();
  ExpectPlayed();
}

TEST_F(SaveRestartTest, QuitWithoutPauseKeepsEverything) {
  Play();
  engine::Engine::QuitNow();
  Launch();
  ExpectPlayed();
}

TEST_F(SaveRestartTest, APurchaseSurvivesARunThatEndsWithoutPauseOrQuit) {
  // Killed right after buying: the charge and the item are both on disk, or neither is.
  UserInventory::SetDefaultCurrency(1000, 10);
  UserInventory::ChangeCurrency(CurrencyType::Cash, -400, true, true);
  UserCustomize::UnlockForCash("Car02", EOptionType::Rim, "R3");
  UserInventory::ChangeCurrency(CurrencyType::Cash, -100, true, true);
  UserCar::SetUpgradeNitroLevel("Car02", 1);
  UserCustomize::UnlockForAds("Car02", EOptionType::Skin, "S1");  // a rewarded ad watched for the skin
  Launch();
  EXPECT_EQ(UserCustomize::UnlockAdsCount("Car02", EOptionType::Skin, "S1"), 1);
  EXPECT_EQ(UserInventory::GetCurrencyValue(CurrencyType::Cash), 500);
  EXPECT_TRUE(UserCustomize::IsUnlock("Car02", EOptionType::Rim, "R3", 1));
  EXPECT_EQ(UserCar::GetUpgradeNitroLevel("Car02"), 1);
}

}  // namespace
}  // namespace game
