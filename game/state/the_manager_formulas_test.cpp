/*
 * Checks the number work behind TheManager: car performance from stock values and upgrade levels,
 * player levels, leagues, event rewards, bet heat and prices. Inputs are upgrade levels stored
 * through UserCar, PlayerPrefs keys such as LevelPoint and CurrentEventLevel, or static fields of
 * TheManager. Results are read from return values, from those statics, from a VehicleController or
 * back from PlayerPrefs. The fixture writes a test catalogue and selects TestCar first, which is
 * why the tests store levels and multipliers under that ID. Many tests walk a table with values on
 * both sides of a threshold, so that a shifted boundary shows up.
 */
#include <gtest/gtest.h>

#include <limits>
#include <string>

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/prefs/player_prefs.h"
#include "game/drive/vehicle_controller.h"
#include "game/save/user_car.h"
#include "game/state/car_parts.h"
#include "game/state/state_test_support.h"
#include "game/state/the_manager.h"

namespace game {
namespace {

using engine::PlayerPrefs;

// The base SetUp runs before the catalogue is written and the car is chosen. The expected numbers
// below rest on TestCar's stock values in that catalogue: top speed 200, torque 1000, nitro 50 and
// handling 1.
class TheManagerFormulasTest : public testing::CarStateTest {
 protected:
  void SetUp() override {
    CarStateTest::SetUp();
    WriteCatalogue(testing::TestCatalogue());
    TheManager::set_currentCarID("TestCar");
  }

  // A car object with a controller and a keeper, as SetCarPerformance finds them after the build.
  VehicleController* GiveCar() {
    // Controller and keeper go on one object and both are registered with TheManager, so a test
    // calls this before SetCarPerformance. The returned pointer is the same controller that
    // TheManager refers to, so its fields can be checked directly.
    engine::GameObject* car = engine::GameObject::Create("Car");
    TheManager::vehicle_controller = car->AddComponent<VehicleController>();
    TheManager::set_carKeeper(car->AddComponent<CarKeeper>());
    return TheManager::vehicle_controller.get();
  }
};

// Each level adds a fixed share of the stock value and does not compound: 5% for top speed, 15%
// for torque, 10.5% for nitro and 8% for handling. The four levels differ, so reading one upgrade
// in place of another would give a wrong sum.
TEST_F(TheManagerFormulasTest, UpgradesGrowEachStockValueByItsFactorPerLevel) {
  UserCar::SetUpgradeTopSpeedLevel("TestCar", 3);
  UserCar::SetUpgradeEngineLevel("TestCar", 2);
  UserCar::SetUpgradeNitroLevel("TestCar", 4);
  UserCar::SetUpgradeHandlingLevel("TestCar", 5);
  TheManager::GetStockPerformanceValues();
  TheManager::GetPerformanceValues();

  EXPECT_NEAR(TheManager::maxSpeedToSet, 230.f, 1e-4f);       // 200 + 10 x 3
  EXPECT_NEAR(TheManager::engineTorqueToSet, 1300.f, 1e-3f);  // 1000 + 150 x 2
  EXPECT_NEAR(TheManager::nitroToSet, 71.f, 1e-4f);           // 50 + 5.25 x 4
  EXPECT_NEAR(TheManager::handlingToSet, 1.4f, 1e-6f);        // 1 + 0.08 x 5
  EXPECT_FLOAT_EQ(TheManager::turboToSet, 0.35714287f);
  // This speed does not follow the top speed or nitro level: SetCarPerformanceDrivesTheController
  // expects the same 1506 with neither of them upgraded.
  EXPECT_FLOAT_EQ(TheManager::nitroMaxSpeedToSet, 1506.f);
  // Nitro torque is taken from the upgraded torque, not the stock 1000, so an engine level raises
  // it as well.
  EXPECT_NEAR(TheManager::nitroMaxEngineTorqueToSet, 3263.f, 1e-2f);  // 1300 x 2.51
  EXPECT_EQ(TheManager::nameCar, "Test TestCar");
  EXPECT_EQ(TheManager::countStar, 4);
}

// Pins the rounding and not just the value, so the comparison is exact where the test above allows
// a tolerance.
TEST_F(TheManagerFormulasTest, UpgradesAreWorkedOutInSinglePrecision) {
  UserCar::SetUpgradeTopSpeedLevel("TestCar", 3);
  TheManager::GetStockPerformanceValues();
  TheManager::GetPerformanceValues();
  // 200 x 1.05f is 210.00000762...; the single-precision steps land just above 230.
  volatile float k = 1.05f;
  // Since k is volatile, the expression is worked out at run time in the same steps as the
  // formula: multiply, subtract the stock value, scale by the level, add the stock value. A
  // rewrite that is equal on paper can round differently and fail here.
  const float expected = 200.f + (200.f * k - 200.f) * 3.f;
  EXPECT_EQ(TheManager::maxSpeedToSet, expected);
  // Rules out a formula that works with a clean 10 per level, which would give exactly 230.
  EXPECT_NE(TheManager::maxSpeedToSet, 230.f);
}

// SetCarPerformance works the values out and copies them to the controller in one call, without
// the two Get calls used above. With torque at 1300 the brake comes to 1300 / 2000 x 6000 = 3900;
// dividing by the current car's 1000 would double it to 7800.
TEST_F(TheManagerFormulasTest, SetCarPerformanceDrivesTheController) {
  VehicleController* controller = GiveCar();
  UserCar::SetUpgradeEngineLevel("TestCar", 2);
  TheManager::currentTurboLevel = 0;
  TheManager::SetCarPerformance();

  EXPECT_NEAR(controller->engineTorque, 1300.f, 1e-3f);
  EXPECT_FLOAT_EQ(controller->maxspeed, 200.f);
  EXPECT_FLOAT_EQ(controller->cacheMaxSpeed, 200.f);
  EXPECT_FLOAT_EQ(controller->nitroMaxSpeed, 1506.f);
  EXPECT_NEAR(controller->nitroMaxEngine, 3263.f, 1e-2f);
  EXPECT_EQ(controller->gearShiftingDelay, 0.f);
  EXPECT_EQ(controller->steerHelperLinearVelStrength, 1.f);
  EXPECT_EQ(controller->steerHelperAngularVelStrength, 1.f);
  EXPECT_EQ(controller->tractionHelperStrength, 1.f);
  EXPECT_FLOAT_EQ(controller->turboLevelMultiplier, 0.35714287f);
  // Scaled by the last catalogue car's stock torque (2000), not the current car's (1000).
  EXPECT_NEAR(controller->brakeTorque, 1300.f / 2000.f * 6000.f, 1e-2f);
  EXPECT_FALSE(controller->useTurbo);
  EXPECT_TRUE(controller->useNOS);
  EXPECT_EQ(controller->maxEngineSoundVolume, 1.f);
  EXPECT_EQ(controller->wheelTypeChoise, WheelType::RWD);

  // The turbo level comes from its stored key, as every upgrade level does.
  UserCar::SetLevel("TestCar", UserCar::TURBO_LEVEL_ID, 1);
  // The stored level reaches currentTurboLevel and the controller only through a new call, and
  // level 1 is enough to switch the turbo on.
  TheManager::SetCarPerformance();
  EXPECT_EQ(TheManager::currentTurboLevel, 1);
  EXPECT_TRUE(controller->useTurbo);
}

// The tank holds 100 up to level 7, 200 from 8 to 14 and 300 from 15 on, with no further growth at
// level 40.
TEST_F(TheManagerFormulasTest, NitroTankGrowsAtLevelsEightAndFifteen) {
  GiveCar();
  const struct {
    int level;
    float tank;
  } cases[] = {{0, 100.f}, {7, 100.f}, {8, 200.f}, {14, 200.f}, {15, 300.f}, {40, 300.f}};
  for (const auto& c : cases) {
    UserCar::SetUpgradeNitroLevel("TestCar", c.level);
    TheManager::SetCarPerformance();
    EXPECT_EQ(TheManager::maxNosTank, c.tank) << "nitro level " << c.level;
  }
  // Relies on the last case of the loop, which leaves maxNosTank at 300; the refill copies that
  // into the controller.
  TheManager::RefillNOSTank();
  EXPECT_EQ(TheManager::vehicle_controller->NoS, 300.f);
}

// The engine level is the index into the keeper's pitch table, so level 2 picks the third entry,
// 1.25.
TEST_F(TheManagerFormulasTest, EnginePitchComesFromTheKeeperAtTheEngineLevel) {
  VehicleController* controller = GiveCar();
  CarKeeper* keeper = TheManager::carKeeper();
  keeper->enginePitch = {1.0f, 1.1f, 1.25f};
  // A pitch that is not in the table, so an unwanted copy from the keeper would be noticed.
  controller->maxEngineSoundPitch = 0.5f;

  UserCar::SetUpgradeEngineLevel("TestCar", 2);
  TheManager::SetCarPerformance();
  EXPECT_EQ(controller->maxEngineSoundPitch, 0.5f) << "only when the keeper asks for it";

  keeper->updateEnginePitch = true;
  TheManager::SetCarPerformance();
  EXPECT_EQ(controller->maxEngineSoundPitch, 1.25f);

  // A level past the keeper's table keeps the pitch instead of reading past its end.
  UserCar::SetUpgradeEngineLevel("TestCar", 3);
  TheManager::SetCarPerformance();
  EXPECT_EQ(controller->maxEngineSoundPitch, 1.25f);
  EXPECT_TRUE(log.Contains("No engine pitch for engine level 3"));
}

// No car is built here, so the bars and texts must come from the catalogue and the stored levels
// alone. The torque bar is 50 / 400 + 5 / 50 = 0.125 + 0.1 = 0.225.
TEST_F(TheManagerFormulasTest, NormalizedValuesFillTheBarsAndTheCarTexts) {
  UserCar::SetUpgradeNitroLevel("TestCar", 5);
  // Read back from its stored key with the other levels.
  UserCar::SetLevel("TestCar", UserCar::TRANSMISSION_LEVEL_ID, 4);
  TheManager::GetNormalizedPerformanceValues(false);
  EXPECT_EQ(TheManager::currentTransmissionLevel, 4);
  EXPECT_FLOAT_EQ(TheManager::normalizedTorque, (200.f - 150.f) / 400.f + 5.f / 50.f);
  EXPECT_EQ(TheManager::normalizedHandling, 0.f);  // nothing sets the helper or the bar multiplier
  // A normalized value may be negative, here about -0.133; it is not clamped to 0.
  EXPECT_FLOAT_EQ(TheManager::normalizedOffroad, -0.8f / 6.f);
  EXPECT_EQ(TheManager::currentCarType, "Coupe");
  EXPECT_EQ(TheManager::currentFuelType, "Petrol");
  EXPECT_EQ(TheManager::currentWeight, 1350.f);
  EXPECT_EQ(TheManager::currentDriveline, "RWD");
}

// Levels 0 and 1 give FWD, 2 to 9 RWD, and 10 upwards AWD. The static level is set directly
// because the function reads that field and not the stored key.
TEST_F(TheManagerFormulasTest, DrivelineFollowsTheTransmissionLevel) {
  const struct {
    int level;
    const char* driveline;
  } cases[] = {{0, "FWD"}, {1, "FWD"}, {2, "RWD"}, {9, "RWD"}, {10, "AWD"}, {30, "AWD"}};
  for (const auto& c : cases) {
    TheManager::currentTransmissionLevel = c.level;
    EXPECT_EQ(TheManager::defaultDrivelineTransmission(), c.driveline) << c.level;
  }
}

// Level n starts at (20 x n) squared points: 400, 1600, 3600. The difference is the width of the
// current level, 1600 - 400 = 1200 for level 1, and the progress is counted from its start, 1599 -
// 400 = 1199. Negative points stay in level 0 and show as negative progress.
TEST_F(TheManagerFormulasTest, LevelsStartAtSquaresOfTwentyTimesTheLevel) {
  const struct {
    int points, level, difference, towards;
  } cases[] = {{0, 0, 400, 0},        {399, 0, 400, 399}, {400, 1, 1200, 0},
               {1599, 1, 1200, 1199}, {1600, 2, 2000, 0}, {-50, 0, 400, -50}};
  for (const auto& c : cases) {
    PlayerPrefs::SetInt("LevelPoint", c.points);
    EXPECT_EQ(TheManager::currentLevel(), c.level) << c.points;
    EXPECT_EQ(TheManager::LevelPointDifference(), c.difference) << c.points;
    EXPECT_EQ(TheManager::LevelPointTowardsNextLevel(), c.towards) << c.points;
  }
  EXPECT_EQ(TheManager::requiredLevelPointForLevel(3), 3600);
}

TEST_F(TheManagerFormulasTest, LevelPointsAreReadUnderThePlayerNameAndAddedToThePlainKey) {
  PlayerPrefs::SetString("CurrentPlayerName", "Ann");
  PlayerPrefs::SetInt("AnnLevelPoint", 1600);
  PlayerPrefs::SetInt("LevelPoint", 10);
  EXPECT_EQ(TheManager::currentLevel(), 2);
  // A multiplier has to be stored before points are added, because a missing one reads as 0 and
  // would cancel them.
  PlayerPrefs::SetFloat("TestCarCurrentCarPointMultiplier", 1.f);
  TheManager::AddLevelPoints(5.f);
  EXPECT_EQ(PlayerPrefs::GetInt("LevelPoint"), 15);
  EXPECT_EQ(PlayerPrefs::GetInt("AnnLevelPoint"), 1600);
}

// Halves go to the even neighbour: 2.5 adds 2 but 3.5 adds 4, and -2.5 takes away 2. With a
// multiplier of 1 the rounding is the only change to the points.
TEST_F(TheManagerFormulasTest, AddLevelPointsRoundsHalvesToEven) {
  PlayerPrefs::SetFloat("TestCarCurrentCarPointMultiplier", 1.f);
  const struct {
    float points;
    int added;
  } cases[] = {{2.5f, 2}, {3.5f, 4}, {2.4f, 2}, {2.6f, 3}, {-2.5f, -2}};
  for (const auto& c : cases) {
    PlayerPrefs::SetInt("LevelPoint", 100);
    TheManager::AddLevelPoints(c.points);
    EXPECT_EQ(PlayerPrefs::GetInt("LevelPoint"), 100 + c.added) << c.points;
  }
}

// A multiplier of 2 with an attraction of 50 gives 3, so 10 points add 30.
TEST_F(TheManagerFormulasTest, LevelPointMultiplierIsTheCarsWithItsAttraction) {
  EXPECT_EQ(TheManager::currentLevelPointMultiplier(), 0.f) << "no stored multiplier";
  PlayerPrefs::SetFloat("TestCarCurrentCarPointMultiplier", 2.f);
  PlayerPrefs::SetFloat("TestCarCurrentCarAttraction", 50.f);
  EXPECT_FLOAT_EQ(TheManager::currentLevelPointMultiplier(), 3.f);
  PlayerPrefs::SetInt("LevelPoint", 0);
  TheManager::AddLevelPoints(10.f);
  EXPECT_EQ(PlayerPrefs::GetInt("LevelPoint"), 30);
}

TEST_F(TheManagerFormulasTest, LevelPointSumsClampToTheIntRange) {
  PlayerPrefs::SetFloat("TestCarCurrentCarPointMultiplier", 1.f);
  PlayerPrefs::SetInt("LevelPoint", std::numeric_limits<int>::max() - 5);
  TheManager::AddLevelPoints(100.f);
  EXPECT_EQ(PlayerPrefs::GetInt("LevelPoint"), std::numeric_limits<int>::max());
  PlayerPrefs::SetInt("LevelPoint", std::numeric_limits<int>::min() + 5);
  TheManager::AddLevelPoints(-100.f);
  EXPECT_EQ(PlayerPrefs::GetInt("LevelPoint"), std::numeric_limits<int>::min());
  PlayerPrefs::SetInt("LevelPoint", 0);
  // Here the points alone exceed the int range. Converting such a float to int is undefined in
  // C++, so the clamp has to come before the conversion and not just after the sum.
  TheManager::AddLevelPoints(1e20f);
  EXPECT_EQ(PlayerPrefs::GetInt("LevelPoint"), std::numeric_limits<int>::max());
}

// Reaching the required number exactly is enough: 49 cups are still NOVICE, 50 are ROOKIE. Fewer
// cups than the first league asks for, even -1, give UNRANKED.
TEST_F(TheManagerFormulasTest, LeagueIsTheLastWhoseRequiredCupsAreReached) {
  const struct {
    int cups;
    const char* league;
  } cases[] = {{-1, "UNRANKED"},   {0, "UNRANKED"},    {4, "UNRANKED"},  {5, "NOVICE"},
               {49, "NOVICE"},     {50, "ROOKIE"},     {1999, "RACER"},  {2000, "PRO"},
               {6000, "CHAMPION"}, {7899, "CHAMPION"}, {7900, "LEGEND"}, {100000, "LEGEND"}};
  for (const auto& c : cases) EXPECT_EQ(TheManager::currentLeague(c.cups), c.league) << c.cups;
}

// The league comes from CurrentEventLevel; the argument 99 matches no league and must make no
// difference. A level outside 0 to 10 falls back to no reward, no bonus and a bet of 100.
TEST_F(TheManagerFormulasTest, EventLevelTablesByLeague) {
  const struct {
    int level, cupReward, bonus, desiredBet, cupDifference;
  } cases[] = {{0, 3, 0, 100, 5},          {1, 7, 100, 100, 45},       {2, 11, 200, 200, 150},
               {3, 21, 400, 500, 300},     {4, 52, 600, 1000, 700},    {5, 55, 800, 1500, 800},
               {6, 80, 1000, 2000, 1100},  {7, 105, 1200, 3000, 1400}, {8, 125, 1500, 4000, 1500},
               {9, 150, 2000, 6000, 1900}, {10, 300, 3000, 10000, 0},  {11, 0, 0, 100, 0},
               {-1, 0, 0, 100, 0}};
  for (const auto& c : cases) {
    PlayerPrefs::SetInt("CurrentEventLevel", c.level);
    EXPECT_EQ(TheManager::cupReward(99), c.cupReward) << c.level;
    EXPECT_EQ(TheManager::currentBonus(99), c.bonus) << c.level;
    EXPECT_EQ(TheManager::desiredCashBet(), c.desiredBet) << c.level;
    EXPECT_EQ(TheManager::cupDifference(), c.cupDifference) << c.level;
    // This one is a plain formula with no table, so it goes on outside the range too: level 10
    // gives 15 / 30 = 0.5 and level -1 gives 4 / 30.
    EXPECT_FLOAT_EQ(TheManager::loseDifficulty(), (static_cast<float>(c.level) + 5.f) / 30.f) << c.level;
  }
}

// Progress is the player's cups less those the event level requires: 60 - 50 = 10 at level 2. It
// needs just the entry of the level itself, so level 10 is valid and gives -7840 without a
// warning.
TEST_F(TheManagerFormulasTest, CupLookupsOutsideTheTablesWarnInsteadOfReadingPastThem) {
  PlayerPrefs::SetString("CurrentPlayerName", "Ann");
  PlayerPrefs::SetInt("AnnCup", 60);
  PlayerPrefs::SetInt("CurrentEventLevel", 2);
  EXPECT_EQ(TheManager::cupTowardsNextLeague(), 10);
  PlayerPrefs::SetInt("CurrentEventLevel", 10);
  EXPECT_EQ(TheManager::cupTowardsNextLeague(), 60 - 7900);
  EXPECT_FALSE(log.Contains("no league"));

  // The difference also needs the entry after the level, so level 10 is already out of range here,
  // unlike in the loop below. Clearing the log each time keeps an earlier warning from passing for
  // this one.
  for (int level : {10, 11, -1, 1000}) {
    log.Clear();
    PlayerPrefs::SetInt("CurrentEventLevel", level);
    EXPECT_EQ(TheManager::cupDifference(), 0) << level;
    EXPECT_TRUE(log.Contains("cupDifference: no next league for event level " + std::to_string(level)));
  }
  for (int level : {11, -1}) {
    log.Clear();
    PlayerPrefs::SetInt("CurrentEventLevel", level);
    EXPECT_EQ(TheManager::cupTowardsNextLeague(), 0) << level;
    EXPECT_TRUE(log.Contains("cupTowardsNextLeague: no league for event level"));
  }
}

// Outside the table the three fall back to 0, 500 and 500, which are not the values of league 0
// (0, 200 and 0).
TEST_F(TheManagerFormulasTest, LeagueBonusesLookUpTheirArgument) {
  PlayerPrefs::SetInt("CurrentEventLevel", 0);  // not read by these three
  const struct {
    int league, cash, points, promotion;
  } cases[] = {{0, 0, 200, 0},    {1, 100, 500, 1000}, {5, 800, 2000, 20000}, {10, 3000, 10000, 200000},
               {11, 0, 500, 500}, {-3, 0, 500, 500}};
  for (const auto& c : cases) {
    EXPECT_EQ(TheManager::bonusCashForLeague(c.league), c.cash) << c.league;
    EXPECT_EQ(TheManager::bonusSPForLeague(c.league), c.points) << c.league;
    EXPECT_EQ(TheManager::bonusCashForLeaguePromotion(c.league), c.promotion) << c.league;
  }
}

// The heat is the bet divided by the desired bet, rounded down and held between 0 and 6: 250 / 100
// gives 2, and 100000 stops at 6.
TEST_F(TheManagerFormulasTest, ChallengeHeatCountsWholeDesiredBets) {
  PlayerPrefs::SetInt("CurrentEventLevel", 0);  // desired bet 100
  const struct {
    int bet, heat;
  } cases[] = {{-300, 0}, {0, 0},   {99, 0},  {100, 1}, {199, 1}, {250, 2},
               {300, 3},  {450, 4}, {500, 5}, {599, 5}, {600, 6}, {100000, 6}};
  for (const auto& c : cases) EXPECT_EQ(TheManager::currentChallengeHeat(c.bet), c.heat) << c.bet;
}

// At car level 3 a paint price of 250 becomes 250 x 3 = 750, while the pack's required level is a
// sum, 4 + 3 = 7.
TEST_F(TheManagerFormulasTest, PricesGrowWithTheCarLevelAndClampToTheIntRange) {
  TheManager::currentCarLevel = 3;
  EXPECT_EQ(TheManager::partPrice(100), 3600);
  EXPECT_EQ(TheManager::paintPrice(250), 750);
  EXPECT_EQ(TheManager::performancePackRequiredLevel(4), 7);

  // In 32-bit arithmetic these would wrap around to a negative or small price.
  TheManager::currentCarLevel = 1000;
  EXPECT_EQ(TheManager::partPrice(1000000), std::numeric_limits<int>::max());
  EXPECT_EQ(TheManager::partPrice(-1000000), std::numeric_limits<int>::min());
  // Back to a small car level, to show that even a factor or summand of 3 takes the largest int
  // past its range.
  TheManager::currentCarLevel = 3;
  EXPECT_EQ(TheManager::paintPrice(std::numeric_limits<int>::max()), std::numeric_limits<int>::max());
  EXPECT_EQ(TheManager::performancePackRequiredLevel(std::numeric_limits<int>::max()), std::numeric_limits<int>::max());
}

}  // namespace
}  // namespace game
