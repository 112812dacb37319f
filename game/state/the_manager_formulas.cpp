// Performance, level, league and price formulas of the current car and the player.

#include <cmath>
#include <cstdint>
#include <limits>
#include <string>

#include "engine/core/log.h"
#include "engine/prefs/player_prefs.h"
#include "engine/text/rounding.h"
#include "game/drive/vehicle_controller.h"
#include "game/save/user_car.h"
#include "game/state/car_parts.h"
#include "game/state/the_manager.h"

namespace game {
namespace {

constexpr float kTurboMultiplier = 0.35714287f;
constexpr float kBrakeTorqueScale = 6000.f;

// Per league number: cup reward, bonus cash, bonus points, promotion cash, desired cash bet.
constexpr int kCupReward[11] = {3, 7, 11, 21, 52, 55, 80, 105, 125, 150, 300};
constexpr int kBonusCash[11] = {0, 100, 200, 400, 600, 800, 1000, 1200, 1500, 2000, 3000};
constexpr int kBonusSP[11] = {200, 500, 700, 1000, 1500, 2000, 3000, 4000, 5000, 7000, 10000};
constexpr int kPromotionCash[11] = {0, 1000, 3000, 6000, 10000, 20000, 30000, 50000, 70000, 100000, 200000};
constexpr int kDesiredBet[11] = {100, 100, 200, 500, 1000, 1500, 2000, 3000, 4000, 6000, 10000};

// Valid leagues are 0 to 10. Any other number, including a negative one, gives the caller's
// fallback instead of reading past the table: league 11 with a fallback of 500 returns 500.
int LookUp(const int (&table)[11], int league, int other) { return league >= 0 && league < 11 ? table[league] : other; }

// Callers do their subtraction or sum in 64 bits first, so an extreme result arrives here intact
// and saturates at the int limits instead of overflowing.
int ClampToInt(std::int64_t value) {
  if (value > std::numeric_limits<int>::max()) return std::numeric_limits<int>::max();
  if (value < std::numeric_limits<int>::min()) return std::numeric_limits<int>::min();
  return static_cast<int>(value);
}

// A price in the int range: computed in double (exact for every product of ints that fits), clamped,
// then rounded half to even.
int ClampedPrice(double value) {
  // NaN fails both range tests below and would reach the cast to int, which is undefined for it,
  // so it has to be caught first.
  if (std::isnan(value)) return 0;
  if (value >= static_cast<double>(std::numeric_limits<int>::max())) return std::numeric_limits<int>::max();
  if (value <= static_cast<double>(std::numeric_limits<int>::min())) return std::numeric_limits<int>::min();
  return static_cast<int>(engine::text::RoundHalfToEven(value));
}

// b + (b x k - b) x level, in single precision and in that order.
float Upgraded(float base, float k, int level) { return base + (base * k - base) * static_cast<float>(level); }

std::string PlayerName() { return engine::PlayerPrefs::GetString("CurrentPlayerName", ""); }

// Null means either that there is no GameStats instance, which is not logged, or that the current
// ID has no catalogue entry, which is. Callers must test the result.
const GameStats::CarProperties* CurrentCar() {
  const GameStats* stats = GameStats::Ins();
  const GameStats::CarProperties* car = stats ? stats->GetCarPropertiesById(TheManager::currentCarID()) : nullptr;
  if (stats && !car)
    engine::Debug::LogError(
        [] { return "[TheManager] Car \"" + TheManager::currentCarID() + "\" is not in the catalogue"; });
  return car;
}

}  // namespace

// Resets the working fields to catalogue values, which GetPerformanceValues then upgrades in
// place. Without a catalogue car it returns early and the fields keep what they held.
void TheManager::GetStockPerformanceValues() {
  const GameStats::CarProperties* car = CurrentCar();
  if (!car) return;
  engineTorqueToSet = car->stockTorque;
  maxSpeedToSet = car->stockTopSpeed;
  nitroToSet = car->defaultNitroValue;
  handlingToSet = car->defaultHandlingValue;
  nameCar = car->nameCar;
  countStar = car->countStar;
}

void TheManager::GetCurrentPerformanceValues() {
  const std::string& carId = currentCarID();
  currentTopSpeedLevel = UserCar::GetUpgradeTopSpeedLevel(carId);
  currentEngineLevel = UserCar::GetUpgradeEngineLevel(carId);
  currentNitroLevel = UserCar::GetUpgradeNitroLevel(carId);
  currentHandlingLevel = UserCar::GetUpgradeHandlingLevel(carId);
  // The per-part levels are bought under their own keys and must come back with the car.
  currentTurboLevel = UserCar::GetLevel(carId, UserCar::TURBO_LEVEL_ID);
  currentTireLevel = UserCar::GetLevel(carId, UserCar::TIRE_LEVEL_ID);
  currentTransmissionLevel = UserCar::GetLevel(carId, UserCar::TRANSMISSION_LEVEL_ID);
  currentSuspensionLevel = UserCar::GetLevel(carId, UserCar::SUSPENSION_LEVEL_ID);
}

// Multiplies the fields in place, so GetStockPerformanceValues has to run before each call; a
// second call alone would stack the upgrades on already upgraded values. Growth is linear, not
// compound: a stock top speed of 200 at level 3 gains 10 per level and becomes 230.
void TheManager::GetPerformanceValues() {
  GetCurrentPerformanceValues();
  turboToSet = kTurboMultiplier;
  maxSpeedToSet = Upgraded(maxSpeedToSet, 1.05f, currentTopSpeedLevel);
  engineTorqueToSet = Upgraded(engineTorqueToSet, 1.15f, currentEngineLevel);
  nitroToSet = Upgraded(nitroToSet, 1.105f, currentNitroLevel);
  handlingToSet = Upgraded(handlingToSet, 1.08f, currentHandlingLevel);
  nitroMaxSpeedToSet = maxSpeed + maxSpeed * 1.51f;
  // Needs the engine upgrade above to be applied already, as it takes 2.51 times the upgraded
  // torque.
  nitroMaxEngineTorqueToSet = engineTorqueToSet + engineTorqueToSet * 1.51f;
}

// The fields are computed before the controller is checked, so they are refreshed even when there
// is no controller to receive them.
void TheManager::SetCarPerformance() {
  GetStockPerformanceValues();
  GetPerformanceValues();
  VehicleController* controller = vehicle_controller.get();
  if (!controller) {
    engine::Debug::LogError("[TheManager] SetCarPerformance: there is no vehicle controller");
    return;
  }
  controller->engineTorque = engineTorqueToSet;
  controller->maxspeed = maxSpeedToSet;
  controller->cacheMaxSpeed = maxSpeedToSet;
  controller->nitroMaxSpeed = nitroMaxSpeedToSet;
  controller->nitroMaxEngine = nitroMaxEngineTorqueToSet;
  controller->gearShiftingDelay = gearDelayToSet;
  controller->steerHelperLinearVelStrength = 1.f;
  controller->steerHelperAngularVelStrength = 1.f;
  controller->tractionHelperStrength = 1.f;
  controller->turboLevelMultiplier = turboToSet;

  // Scaled by the last catalogue car's torque, not the current car's.
  const GameStats* stats = GameStats::Ins();
  // Calling back() on an empty list is undefined, so a missing or empty catalogue yields 0, which
  // the test below turns into a warning instead of a division by zero.
  const float lastTorque =
      stats && !stats->ListCarProperties.empty() ? stats->ListCarProperties.back().stockTorque : 0.f;
  if (lastTorque > 0.f) {
    // Uses the upgraded torque, so engine upgrades strengthen the brakes too. A car matching the
    // last catalogue car's stock torque gets 6000, one with half of it 3000.
    controller->brakeTorque = engineTorqueToSet / lastTorque * kBrakeTorqueScale;
  } else {
    engine::Debug::LogWarning("[TheManager] The last catalogue car has no stock torque; brake torque kept");
  }

  controller->useTurbo = currentTurboLevel > 0;
  // Level 0 is enough for NOS, while turbo needs at least level 1.
  controller->useNOS = currentNitroLevel >= 0;
  maxNosTank = 100.f;
  // The two tests are not exclusive and the later one wins: level 15 passes both and ends at 300.
  // Swapping them would leave it at 200.
  if (currentNitroLevel >= 8) maxNosTank = 200.f;
  if (currentNitroLevel >= 15) maxNosTank = 300.f;

  if (CarKeeper* keeper = carKeeper(); keeper && keeper->updateEnginePitch) {
    // The negative check must come before the index is cast to size_t, where -1 would become a
    // huge position. A level outside the table keeps the controller's present pitch.
    if (currentEngineLevel >= 0 && currentEngineLevel < static_cast<int>(keeper->enginePitch.size())) {
      controller->maxEngineSoundPitch = keeper->enginePitch[static_cast<std::size_t>(currentEngineLevel)];
    } else {
      engine::Debug::LogWarning([] {
        return "[TheManager] No engine pitch for engine level " + std::to_string(currentEngineLevel) + "; pitch kept";
      });
    }
  }
  controller->maxEngineSoundVolume = 1.f;
  controller->wheelTypeChoise = WheelType::RWD;
}

// Recomputes the same shared fields as SetCarPerformance, starting again from stock, but does not
// touch the controller.
void TheManager::GetNormalizedPerformanceValues(bool /*getRealStockValues*/) {
  GetStockPerformanceValues();
  GetPerformanceValues();
  normalizedHandling = steerHelperToSet / 1.5f + transmissionBarMultiplier;
  // Not clamped to 0..1. A top speed of 350 with nitro level 5 gives 0.5 + 0.1 = 0.6, and a speed
  // under 150 makes the first term negative.
  normalizedTorque = (maxSpeedToSet - 150.f) / 400.f + static_cast<float>(currentNitroLevel) / 50.f;
  normalizedOffroad = (currentOffroadAbility - 0.8f) / 6.f;
  if (const GameStats::CarProperties* car = CurrentCar()) {
    currentCarType = car->carType;
    currentFuelType = car->fuelType;
    currentWeight = car->weight;
  }
  // Depends on the transmission level that GetPerformanceValues has just reloaded.
  currentDriveline = defaultDrivelineTransmission();
}

std::string TheManager::defaultDrivelineTransmission() {
  if (currentTransmissionLevel < 2) return "FWD";
  if (currentTransmissionLevel < 10) return "RWD";
  return "AWD";
}

int TheManager::currentLevelPoint() { return engine::PlayerPrefs::GetInt(PlayerName() + "LevelPoint", 0); }

// Inverse of requiredLevelPointForLevel: 399 points are still level 0, 400 reach level 1, and 2500
// give 50 / 20 = 2.5, so level 2.
int TheManager::currentLevel() {
  const float root = std::sqrt(static_cast<float>(currentLevelPoint()));
  return engine::text::FloorToInt(std::fabs(root) / 20.f);
}

int TheManager::requiredLevelPointForLevel(int level) {
  const float points = static_cast<float>(level) * 20.f;
  return engine::text::RoundToInt(points * points);
}

// The width of the current level, which grows with it: from level 2 to 3 it is 3600 - 1600 = 2000.
int TheManager::LevelPointDifference() {
  const int level = currentLevel();
  return ClampToInt(static_cast<std::int64_t>(requiredLevelPointForLevel(level + 1)) -
                    requiredLevelPointForLevel(level));
}

// Progress inside the current level: 2500 points are level 2, which starts at 1600, so 900.
int TheManager::LevelPointTowardsNextLevel() {
  return ClampToInt(static_cast<std::int64_t>(currentLevelPoint()) - requiredLevelPointForLevel(currentLevel()));
}

void TheManager::AddLevelPoints(float levelPoint) {
  const int added = engine::text::RoundToInt(levelPoint * currentLevelPointMultiplier());
  const std::int64_t sum = static_cast<std::int64_t>(engine::PlayerPrefs::GetInt("LevelPoint", 0)) + added;
  engine::PlayerPrefs::SetInt("LevelPoint", ClampToInt(sum));
}

// Attraction is a percentage bonus: a point multiplier of 2 with attraction 50 gives 2 x 1.5 = 3.
// Unsaved attraction is neutral, but an unsaved point multiplier reads as 0 and makes the whole
// product 0.
float TheManager::currentLevelPointMultiplier() {
  return currentCarPointMultiplier() * ((currentCarAttraction() + 100.f) / 100.f);
}

float TheManager::currentCarAttraction() {
  return engine::PlayerPrefs::GetFloat(currentCarID() + "CurrentCarAttraction", 0.f);
}

float TheManager::currentCarPointMultiplier() {
  return engine::PlayerPrefs::GetFloat(currentCarID() + "CurrentCarPointMultiplier", 0.f);
}

int TheManager::currentCup() { return engine::PlayerPrefs::GetInt(PlayerName() + "Cup", 0); }

// The loop does not stop at the first match, so the last threshold reached wins; this relies on
// requiredCups being in ascending order. Too few cups for any threshold still gives the first
// league.
std::string TheManager::currentLeague(int cup) {
  std::string league = leagues[0];
  for (std::size_t i = 0; i < leagues.size(); ++i)
    if (requiredCups[i] <= cup) league = leagues[i];
  return league;
}

int TheManager::currentEventLevel(std::string_view /*league*/) {
  return engine::PlayerPrefs::GetInt("CurrentEventLevel", 0);
}

int TheManager::cupDifference() {
  const int level = currentEventLevel();
  // Level 9 is the highest allowed because the entry after it is read as well.
  if (level < 0 || level > 9) {
    engine::Debug::LogWarning(
        [level] { return "[TheManager] cupDifference: no next league for event level " + std::to_string(level); });
    return 0;
  }
  const auto i = static_cast<std::size_t>(level);
  return requiredCups[i + 1] - requiredCups[i];
}

int TheManager::cupTowardsNextLeague() {
  const int level = currentEventLevel();
  // Only the level's own entry is read, so the last league is valid here although cupDifference
  // rejects it. The result is negative when the cups are below that entry.
  if (level < 0 || level >= static_cast<int>(requiredCups.size())) {
    engine::Debug::LogWarning(
        [level] { return "[TheManager] cupTowardsNextLeague: no league for event level " + std::to_string(level); });
    return 0;
  }
  return ClampToInt(static_cast<std::int64_t>(currentCup()) - requiredCups[static_cast<std::size_t>(level)]);
}

// The argument is ignored here and in currentBonus; both go by the saved event level. The three
// bonus lookups after them do use their argument.
int TheManager::cupReward(int /*leagueNo*/) { return LookUp(kCupReward, currentEventLevel(), 0); }
int TheManager::currentBonus(int /*leagueNo*/) { return LookUp(kBonusCash, currentEventLevel(), 0); }
int TheManager::bonusCashForLeague(int leagueNo) { return LookUp(kBonusCash, leagueNo, 0); }
int TheManager::bonusSPForLeague(int leagueNo) { return LookUp(kBonusSP, leagueNo, 500); }
int TheManager::bonusCashForLeaguePromotion(int leagueNo) { return LookUp(kPromotionCash, leagueNo, 500); }
// Never 0, as every table entry and the fallback are positive; currentChallengeHeat divides by it.
int TheManager::desiredCashBet() { return LookUp(kDesiredBet, currentEventLevel(), 100); }

// Rises from 5 / 30, about 0.17, at event level 0 to 0.5 at level 10.
float TheManager::loseDifficulty() { return (static_cast<float>(currentEventLevel()) + 5.f) / 30.f; }

// Integer division drops the remainder: at event level 4 the desired bet is 1000, so a bet of 2500
// gives heat 2. Heat stops at 6, and a bet below the desired one gives 0.
int TheManager::currentChallengeHeat(int currentCashBet) {
  const int q = currentCashBet / desiredCashBet();
  if (q >= 6) return 6;
  if (q >= 5) return 5;
  if (q >= 4) return 4;
  if (q >= 3) return 3;
  if (q == 2) return 2;
  if (q == 1) return 1;
  return 0;
}

int TheManager::partPrice(int price) {
  // Held as a double so that the whole product is computed in floating point and cannot overflow
  // int before ClampedPrice limits it. Level 3 with a price of 500 costs 9 x 500 x 4 = 18000.
  const double level = currentCarLevel;
  return ClampedPrice(level * level * price * 4.0);
}

// Grows linearly with the car level, unlike partPrice: 500 at level 3 costs 1500.
int TheManager::paintPrice(int price) { return ClampedPrice(static_cast<double>(price) * currentCarLevel); }

// Packs 1, 2 and 3 need levels 1, 3 and 5.
int TheManager::performancePackRequiredLevel(int packLevel) {
  return ClampToInt(static_cast<std::int64_t>(packLevel) * 2 - 1);
}

}  // namespace game
