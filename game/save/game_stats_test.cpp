/*
 * Tests the catalogue in two ways: lookups, random picks and the current-car repair run on small
 * catalogues built in code, while the last tests read the shipped assets and check that their
 * values fit together. Ownership and the current car are set up through player preferences, as the
 * catalogue itself reads them. The log kept by the base fixture shows whether a repair or a failed
 * load was reported.
 */
#include "game/save/game_stats.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "engine/assets/resources.h"
#include "engine/prefs/player_prefs.h"
#include "game/save/mission_mileage_data.h"
#include "testsupport/engine_fixture.h"
#include "testsupport/temp_folder.h"

namespace game {
namespace {

using Car = GameStats::CarProperties;

// Sets only the id and name. The rest keeps its defaults, so such a car costs 0 cash and names no
// unlock mission.
Car MakeCar(std::string id, std::string name = "") {
  Car car;
  car.carID = std::move(id);
  car.nameCar = std::move(name);
  return car;
}

class CatalogueTest : public testsupport::EngineTest {};

TEST_F(CatalogueTest, NewRecordsHoldTheDocumentedDefaults) {
  const GameStats stats;
  // Must stop the test on failure, because the loop below indexes four entries.
  ASSERT_EQ(stats.UpgradeCosts.size(), 4u);
  const std::pair<UpgradeType, float> costs[] = {
      {UpgradeType::TOP_SEEED, 200.f}, {UpgradeType::ENGINE, 300.f}, {UpgradeType::HANDLING, 150.f}, {UpgradeType::NITRO, 100.f}};
  for (std::size_t i = 0; i < 4; ++i) {
    EXPECT_EQ(stats.UpgradeCosts[i].UpgradeType, costs[i].first);
    EXPECT_EQ(stats.UpgradeCosts[i].CashCost, costs[i].second);
    EXPECT_EQ(stats.UpgradeCosts[i].CashCostForLevel, 10.f);
  }
  const Car car;
  ASSERT_EQ(car.Upgrades.size(), 4u);
  const UpgradeType order[] = {UpgradeType::TOP_SEEED, UpgradeType::ENGINE, UpgradeType::HANDLING, UpgradeType::NITRO};
  for (std::size_t i = 0; i < 4; ++i) {
    EXPECT_EQ(car.Upgrades[i].UpgradeType, order[i]);
    EXPECT_EQ(car.Upgrades[i].UpgradeMaxLevel, 0);
  }
}

TEST_F(CatalogueTest, LookupsFindTheFirstEntry) {
  GameStats stats;
  // Two cars share the id "A" so that the result shows which of them a lookup returns.
  stats.ListCarProperties = {MakeCar("A", "first"), MakeCar("B"), MakeCar("A", "second")};
  EXPECT_EQ(stats.GetCarIndexById("A"), 0);
  EXPECT_EQ(stats.GetCarIndexById("B"), 1);
  EXPECT_EQ(stats.GetCarIndexById("Z"), -1);
  // An empty id is no wildcard; it matches only a car whose own id is empty, and there is none
  // here.
  EXPECT_EQ(stats.GetCarIndexById(""), -1);
  ASSERT_NE(stats.GetCarPropertiesById("A"), nullptr);
  EXPECT_EQ(stats.GetCarPropertiesById("A")->nameCar, "first");
  EXPECT_EQ(stats.GetCarPropertiesById("Z"), nullptr);

  Car distance = MakeCar("D");
  distance.buyMethob = BuyMethob::DistanceKM;
  EXPECT_TRUE(distance.IsUnlockWithMission());
  EXPECT_FALSE(stats.ListCarProperties[0].IsUnlockWithMission());
  EXPECT_EQ(distance.Shallowcopy().carID, "D");
}

TEST_F(CatalogueTest, SpecialCarIsARandomCarNotOwned) {
  GameStats stats;
  stats.ListCarProperties = {MakeCar("A"), MakeCar("B"), MakeCar("C"), MakeCar("D")};
  engine::PlayerPrefs::SetInt("A", 1);
  engine::PlayerPrefs::SetInt("C", 1);
  engine::PlayerPrefs::SetInt("D", 2);  // only 1 means owned
  std::map<int, int> seen;
  // B and D are the cars not owned, so only the indices 1 and 3 may turn up.
  for (int i = 0; i < 200; ++i) ++seen[stats.GetOrderSpecialCar()];
  // Comes before the two lines below because operator[] on a map inserts a missing key, which
  // would raise the size.
  EXPECT_EQ(seen.size(), 2u);
  // An even pick gives about 100 of the 200 draws to each car, with a standard deviation near 7,
  // so a bound of 50 practically never fails by chance.
  EXPECT_GT(seen[1], 50);
  EXPECT_GT(seen[3], 50);

  stats.UnlockAllCar();
  for (const char* id : {"A", "B", "C", "D"}) EXPECT_EQ(engine::PlayerPrefs::GetInt(id), 1) << id;
  EXPECT_EQ(stats.GetOrderSpecialCar(), -1);
  // A catalogue with no cars gives the same answer as one whose cars are all owned.
  EXPECT_EQ(GameStats().GetOrderSpecialCar(), -1);
}

TEST_F(CatalogueTest, AStoredCurrentCarThatIsNoCatalogueCarIsRepairedToAnOwnedOne) {
  GameStats stats;
  stats.defaultCar = "B";
  stats.ListCarProperties = {MakeCar("A"), MakeCar("B"), MakeCar("C")};
  const struct {
    const char* name;
    // nullopt leaves the key unset, which differs from storing "": the first gives the default car
    // without writing, the second is repaired.
    std::optional<std::string> stored;
    // Lists ids to mark as owned. Their order here has no effect: with C and B owned the repair
    // picks B, which comes first in the catalogue.
    std::vector<std::string> owned;
    std::string expected;
    bool repaired;
  } cases[] = {
      {"a catalogue car", "C", {"B"}, "C", false},
      {"an unknown id", "Car99", {"C", "B"}, "B", true},  // the first owned in the catalogue's order
      {"empty", "", {"C"}, "C", true},
      {"null", "null", {}, "B", true},  // nothing owned: the default car
      {"a path", "../Cars/A", {"A"}, "A", true},
      {"none stored", std::nullopt, {"C"}, "B", false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Clears the owned cars and the current car of the case before, which would otherwise change
    // the repair.
    engine::PlayerPrefs::DeleteAll();
    // Emptied for each case, since the warnings are counted below.
    log.Clear();
    if (c.stored) engine::PlayerPrefs::SetString("CurrentCarID", *c.stored);
    for (const std::string& id : c.owned) engine::PlayerPrefs::SetInt(id, 1);
    EXPECT_EQ(stats.CurrentCarID(), c.expected);
    // With nothing stored, the call must answer the default car and still leave the key unset.
    EXPECT_EQ(engine::PlayerPrefs::HasKey("CurrentCarID"), c.stored.has_value());
    if (c.stored) {
      EXPECT_EQ(engine::PlayerPrefs::GetString("CurrentCarID"), c.expected) << "the repair is stored";
    }
    // Counted before the second call, so it covers the first answer alone: one warning for a
    // repair and none otherwise.
    EXPECT_EQ(log.Messages(engine::LogType::Warning).size(), c.repaired ? 1u : 0u);
    EXPECT_EQ(stats.CurrentCarID(), c.expected) << "and holds";
  }
}

TEST_F(CatalogueTest, MissingAssetIsNothingWithAnError) {
  const testsupport::TempFolder empty("empty_assets");
  // Points Resources at an empty folder, so the catalogue cannot be found there.
  engine::Resources::SetAssetRoot(empty.path());
  EXPECT_EQ(GameStats::Ins(), nullptr);
  EXPECT_TRUE(log.Contains("[GameStats] Can't load the car catalogue \"Stats SO\""));
}

// The shipped catalogue: something for the garage to sell, with values that make sense together.
TEST_F(CatalogueTest, ShippedCatalogueIsCoherent) {
  GameStats* stats = GameStats::Ins();
  ASSERT_NE(stats, nullptr);
  EXPECT_EQ(GameStats::Ins(), stats);  // cached
  const auto& cars = stats->ListCarProperties;
  // Stops the test on failure, since front() on an empty list is undefined.
  ASSERT_GE(cars.size(), 8u);

  // A cheap default car comes first.
  EXPECT_EQ(stats->defaultCar, cars.front().carID);
  EXPECT_EQ(cars.front().buyMethob, BuyMethob::Cash);
  EXPECT_EQ(cars.front().price, 0);

  std::set<std::string> ids;
  std::set<BuyMethob> methods;
  // Kept for each buy method because the prices are in different units: cash, diamonds, ads or
  // kilometres. A method not seen before starts at 0 through operator[], so its first car passes
  // with any price that is not negative.
  std::map<BuyMethob, int> lastPrice;
  for (std::size_t i = 0; i < cars.size(); ++i) {
    const Car& car = cars[i];
    SCOPED_TRACE(car.carID);
    EXPECT_TRUE(ids.insert(car.carID).second) << "duplicate id";
    EXPECT_FALSE(car.nameCar.empty());
    methods.insert(car.buyMethob);
    EXPECT_GE(car.price, lastPrice[car.buyMethob]) << "a later car of the same buy method is not cheaper";
    lastPrice[car.buyMethob] = car.price;
    EXPECT_GT(car.stockTorque, 0.f);
    EXPECT_GT(car.stockTopSpeed, 0.f);
    EXPECT_GT(car.stockCarViewDistance, 0.f);
    EXPECT_GT(car.stockLevelPointMultiplier, 0.f);
    EXPECT_GE(car.stockSuspensionHeight, 0.06f);
    EXPECT_LE(car.stockSuspensionHeight, 0.5f);
    EXPECT_EQ(car.stockTireType, "Standard");
    EXPECT_EQ(car.stockTireSizeID.size(), 3u);
    ASSERT_EQ(car.Upgrades.size(), 4u);
    for (const auto& upgrade : car.Upgrades) EXPECT_GT(upgrade.UpgradeMaxLevel, 0);
    // The first car has nothing before it to compare with, and it alone may cost nothing.
    if (i > 0) {
      // Better cars follow: more torque, more speed, a higher level.
      EXPECT_GT(car.stockTorque, cars[i - 1].stockTorque);
      EXPECT_GT(car.stockTopSpeed, cars[i - 1].stockTopSpeed);
      EXPECT_GE(car.requiredLevel, cars[i - 1].requiredLevel);
      EXPECT_GT(car.price, 0);
    }
    if (car.buyMethob == BuyMethob::DistanceKM) {
      // A car bought by distance names a car mission that rewards it, at its price in kilometres.
      const MissionMileageData* mission = car.UnlockMission();
      // Stops the test before the mission is dereferenced, and prints the path that failed to
      // load.
      ASSERT_NE(mission, nullptr) << car.UnlockWithMission;
      EXPECT_TRUE(mission->IsCarReward());
      EXPECT_EQ(mission->CarReward.CarId, car.carID);
      // Float holds whole numbers exactly up to 16777216, and catalogue prices are limited to
      // 10000000, so comparing for equality is sound.
      EXPECT_EQ(mission->RequireKilometer, static_cast<float>(car.price));
      EXPECT_GE(mission->Id(), 0);
    } else {
      // For the other buy methods the mission path has to be empty or lead to nothing.
      EXPECT_EQ(car.UnlockMission(), nullptr);
    }
    for (int index : {car.defaultMainColor, car.defaultRimColor, car.defaultWindowColor, car.defaultCaliperColor})
      EXPECT_GE(index, 0);
    // The default is an index into the shared colour list, so it must be below the list's size; an
    // empty list fails for every car.
    EXPECT_LT(car.defaultMainColor, static_cast<int>(stats->ListMainColors.size()));
    EXPECT_LT(car.defaultRimColor, static_cast<int>(stats->ListRimColors.size()));
    EXPECT_LT(car.defaultWindowColor, static_cast<int>(stats->ListWindowColors.size()));
    EXPECT_LT(car.defaultCaliperColor, static_cast<int>(stats->ListCaliperColors.size()));
    EXPECT_LT(car.defaultRimModel, static_cast<int>(stats->rimModelTemplates.size()));
  }
  // Every buy method must be used by at least one shipped car.
  EXPECT_EQ(methods, (std::set<BuyMethob>{BuyMethob::Cash, BuyMethob::Diamond, BuyMethob::Ads, BuyMethob::DistanceKM}));
  for (int price : {stats->mainColorPrice, stats->rimColorPrice, stats->windowColorPrice, stats->caliperColorPrice,
                    stats->rimModelPrice, stats->decalPrice})
    EXPECT_GT(price, 0);
  EXPECT_FALSE(stats->ListDecalTextures.empty());
}

TEST_F(CatalogueTest, MissionChainStartsAtZeroAndGrows) {
  float last = 0.f;
  // The loop has no upper bound and ends at the first number without an asset. Missions are
  // therefore numbered without gaps, as any beyond a gap would not be reached.
  for (int n = 0;; ++n) {
    const MissionMileageData* mission = engine::Resources::Load<MissionMileageData>(MissionMileageData::PathOf(n));
    if (!mission) {
      // Ending at 2 or later means that missions 0 and 1 both exist.
      EXPECT_GE(n, 2);
      break;
    }
    EXPECT_EQ(mission->Id(), n);
    // Strictly greater, and last starts at 0, so the first mission needs a distance above zero and
    // no two in a row may be equal.
    EXPECT_GT(mission->RequireKilometer, last);
    last = mission->RequireKilometer;
    if (mission->IsCashReward()) {
      EXPECT_GT(mission->CashReward.Value, 0.f);
    } else {
      // A mission that pays no cash must reward a car, and its id has to be one that the catalogue
      // knows.
      EXPECT_NE(GameStats::Ins()->GetCarPropertiesById(mission->CarReward.CarId), nullptr);
    }
  }
}

}  // namespace
}  // namespace game
