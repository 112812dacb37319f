#pragma once
// The car catalogue "Stats SO": every car with its price, buy method, stock values and upgrade limits,
// the shared upgrade costs and the paint, rim and decal price lists.

#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "engine/assets/scriptable_object.h"
#include "engine/core/game_object.h"
#include "engine/core/math.h"
#include "engine/core/object.h"
#include "engine/json/json_fields.h"
#include "game/save/color_json.h"
#include "game/save/upgrade_types.h"

namespace engine {
class AssetCheck;
}

namespace game {

class MissionMileageData;

// How a car is bought: price in cash, in diamonds, in watched rewarded ads, or a driven distance.
enum class BuyMethob { Cash = 0, Diamond = 1, Ads = 2, DistanceKM = 3 };
TARN_JSON_ENUM_RANGE(BuyMethob, Cash, DistanceKM)

// The catalogue data asset. Picture, texture and template fields hold resource names; the default
// customisation items and the unlock mission hold resources paths.
class GameStats : public engine::ScriptableObject {
 public:
  static constexpr std::string_view kAssetType = "GameStats";
  static constexpr std::string_view kAssetName = "Stats SO";

  // The cash price of one upgrade kind: CashCost + CashCostForLevel x the current level.
  struct UpgradeCostStats {
    game::UpgradeType UpgradeType = game::UpgradeType::TOP_SEEED;
    float CashCost = 0.f;
    float CashCostForLevel = 0.f;
    TARN_JSON_FIELDS(UpgradeType, CashCost, CashCostForLevel)
  };

  // The highest level of one upgrade kind for a car.
  struct UpgradeStats {
    game::UpgradeType UpgradeType = game::UpgradeType::TOP_SEEED;
    int UpgradeMaxLevel = 0;
    TARN_JSON_FIELDS(UpgradeType, UpgradeMaxLevel)
  };

  // One car of the catalogue.
  struct CarProperties {
    std::vector<UpgradeStats> Upgrades{{game::UpgradeType::TOP_SEEED, 0},
                                       {game::UpgradeType::ENGINE, 0},
                                       {game::UpgradeType::HANDLING, 0},
                                       {game::UpgradeType::NITRO, 0}};
    std::string UnlockWithMission;  // resources path of a distance mission
    float defaultNitroValue = 0.f;
    float defaultHandlingValue = 0.f;
    std::string carID;
    int requiredLevel = 0;
    std::string nameCar;
    std::string avaCar;
    int countStar = 0;
    int price = 0;
    BuyMethob buyMethob = BuyMethob::Cash;
    int defaultMainColor = 0;
    int defaultRimColor = 0;
    int defaultWindowColor = 0;
    int defaultCaliperColor = 0;
    int defaultRimModel = 0;
    engine::Color defaultMainColorId;
    engine::Color defaultRimColorId;
    engine::Color defaultWindowColorId;
    engine::Color defaultCaliperColorId;
    std::string defaultRimModelId;
    std::string defaultMainColorStats;
    std::string defaultRimColorStats;
    std::string defaultWindowStats;
    std::string defaultCaliperColorStats;
    std::string defaultRimStats;
    std::string defaultCarSkinStats;
    float stockBodySoftness = 0.f;
    std::string stockTireSizeID;
    std::string stockTireType;
    float stockTorque = 0.f;
    float stockTopSpeed = 0.f;
    float stockHandling = 0.f;
    float stockTireTime = 0.f;
    float stockDurability = 0.f;
    std::string stockTransmissionType;
    float stockGearDelay = 0.f;
    float stockAccelerationMenu = 0.f;
    float stockTopSpeedMenu = 0.f;
    float stockHandlingMenu = 0.f;
    int electricLevel = 0;
    float stockRimMetallic = 0.f;
    float stockRimSoftness = 0.f;
    std::string stockBuildType;
    float stockCamber = 0.f;
    float stockSuspensionHeight = 0.f;
    float stockCarAttraction = 0.f;
    float stockLevelPointMultiplier = 0.f;
    engine::Color stockFrontLightColor;
    engine::Color stockRearLightColor;
    float stockCarViewDistance = 0.f;
    float stockOffroadAbility = 0.f;
    float aerodynamicMultiplier = 0.f;
    std::string carType;
    std::string fuelType;
    float weight = 0.f;
    float stockFrontPositionX = 0.f;
    float stockRearPositionX = 0.f;
    // The tyre and rim objects made for each wheel anchor; filled at run time by whoever builds the
    // wheels, not read from the asset.
    std::array<engine::WeakRef<engine::GameObject>, 4> tiresFirst{};
    std::array<engine::WeakRef<engine::GameObject>, 4> rimsFirst{};
    float headLensStrenght = 0.f;

    TARN_JSON_FIELDS(Upgrades, UnlockWithMission, defaultNitroValue, defaultHandlingValue, carID, requiredLevel,
                     nameCar, avaCar, countStar, price, buyMethob, defaultMainColor, defaultRimColor,
                     defaultWindowColor, defaultCaliperColor, defaultRimModel, defaultMainColorId,
                     defaultRimColorId, defaultWindowColorId, defaultCaliperColorId, defaultRimModelId,
                     defaultMainColorStats, defaultRimColorStats, defaultWindowStats, defaultCaliperColorStats,
                     defaultRimStats, defaultCarSkinStats, stockBodySoftness, stockTireSizeID, stockTireType,
                     stockTorque, stockTopSpeed, stockHandling, stockTireTime, stockDurability,
                     stockTransmissionType, stockGearDelay, stockAccelerationMenu, stockTopSpeedMenu,
                     stockHandlingMenu, electricLevel, stockRimMetallic, stockRimSoftness, stockBuildType,
                     stockCamber, stockSuspensionHeight, stockCarAttraction, stockLevelPointMultiplier,
                     stockFrontLightColor, stockRearLightColor, stockCarViewDistance, stockOffroadAbility,
                     aerodynamicMultiplier, carType, fuelType, weight, stockFrontPositionX, stockRearPositionX,
                     headLensStrenght)

    bool IsUnlockWithMission() const { return buyMethob == BuyMethob::DistanceKM; }
    CarProperties Shallowcopy() const { return *this; }
    // The distance mission named by UnlockWithMission, or nullptr.
    MissionMileageData* UnlockMission() const;
  };

  std::vector<UpgradeCostStats> UpgradeCosts{{game::UpgradeType::TOP_SEEED, 200.f, 10.f},
                                             {game::UpgradeType::ENGINE, 300.f, 10.f},
                                             {game::UpgradeType::HANDLING, 150.f, 10.f},
                                             {game::UpgradeType::NITRO, 100.f, 10.f}};
  std::string defaultCar;
  std::vector<CarProperties> ListCarProperties;
  int mainColorPrice = 0;
  std::vector<engine::Color> ListMainColors;
  int rimColorPrice = 0;
  std::vector<engine::Color> ListRimColors;
  int windowColorPrice = 0;
  std::vector<engine::Color> ListWindowColors;
  int caliperColorPrice = 0;
  std::vector<engine::Color> ListCaliperColors;
  int rimModelPrice = 0;
  std::vector<std::string> rimModelTemplates;
  int decalPrice = 0;
  std::vector<std::string> ListDecalTextures;
  TARN_JSON_FIELDS(UpgradeCosts, defaultCar, ListCarProperties, mainColorPrice, ListMainColors, rimColorPrice,
                   ListRimColors, windowColorPrice, ListWindowColors, caliperColorPrice, ListCaliperColors,
                   rimModelPrice, rimModelTemplates, decalPrice, ListDecalTextures)

  // The prices and the upgrade costs are authored amounts.
  void CheckValues(engine::AssetCheck& check);

  // The catalogue "Stats SO" from the resources (loaded once and cached there), or nullptr with an
  // error line when it is missing.
  static GameStats* Ins();

  // The first entry with that id, or nullptr.
  CarProperties* GetCarPropertiesById(std::string_view carId);
  const CarProperties* GetCarPropertiesById(std::string_view carId) const;
  // Its index in the list, or -1.
  int GetCarIndexById(std::string_view carId) const;
  // The index of a uniformly random car the player does not own (its int key is not 1), or -1.
  int GetOrderSpecialCar() const;
  // Marks every car owned (no flush).
  void UnlockAllCar() const;

  // The key of the current car.
  static constexpr std::string_view kCurrentCarKey = "CurrentCarID";
  // The stored current car when it names a car of the list. A stored id that names none ("Car99", "",
  // a path) is replaced by the first owned car of the list, else the default car, and the repair is
  // stored and logged; with no id stored the answer is the default car and nothing is written.
  std::string CurrentCarID() const;
  // CurrentCarID() of the catalogue; the stored text as it is when there is no catalogue.
  static std::string StoredCurrentCarID();
};

}  // namespace game
