/*
 * Answers lookups on the car catalogue and joins it with the player's stored state. Ownership is
 * not in the catalogue: it is an int preference keyed by the car's id, where 1 alone means owned,
 * and the random pick, the unlock and the current-car repair all rely on that. The static entry
 * points go through Ins(), which may give nullptr.
 */
#include "game/save/game_stats.h"

#include "engine/assets/asset_check.h"
#include "engine/core/log.h"
#include "engine/core/random.h"
#include "engine/prefs/player_prefs.h"
#include "framework/common/load_source.h"
#include "game/save/mission_mileage_data.h"
#include "game/save/money.h"

namespace game {

GameStats* GameStats::Ins() {
  // Not held here: the resources cache owns the asset, and asking it each time never hands out an
  // asset it has since dropped.
  GameStats* stats = tarn::LoadSource::LoadObject<GameStats>(kAssetName);
  if (!stats) engine::Debug::LogError("[GameStats] Can't load the car catalogue \"Stats SO\"");
  return stats;
}

void GameStats::CheckValues(engine::AssetCheck& check) {
  for (std::size_t i = 0; i < UpgradeCosts.size(); ++i) {
    // Entry puts the list position in front of the field name, so a bad cost is reported as, say,
    // "UpgradeCosts[0].CashCost".
    const engine::AssetCheck cost = check.Entry("UpgradeCosts", i);
    money::Check(cost, "CashCost", UpgradeCosts[i].CashCost);
    money::Check(cost, "CashCostForLevel", UpgradeCosts[i].CashCostForLevel);
  }
  for (std::size_t i = 0; i < ListCarProperties.size(); ++i)
    money::Check(check.Entry("ListCarProperties", i), "price", ListCarProperties[i].price);
  money::Check(check, "mainColorPrice", mainColorPrice);
  money::Check(check, "rimColorPrice", rimColorPrice);
  money::Check(check, "windowColorPrice", windowColorPrice);
  money::Check(check, "caliperColorPrice", caliperColorPrice);
  money::Check(check, "rimModelPrice", rimModelPrice);
  money::Check(check, "decalPrice", decalPrice);
}

MissionMileageData* GameStats::CarProperties::UnlockMission() const {
  // An empty path is normal for a car sold without a mission, so no load is attempted.
  if (UnlockWithMission.empty()) return nullptr;
  return tarn::LoadSource::LoadObject<MissionMileageData>(UnlockWithMission);
}

// The pointer refers into the list itself; adding or removing cars can leave it dangling.
GameStats::CarProperties* GameStats::GetCarPropertiesById(std::string_view carId) {
  for (CarProperties& car : ListCarProperties)
    if (car.carID == carId) return &car;
  return nullptr;
}

const GameStats::CarProperties* GameStats::GetCarPropertiesById(std::string_view carId) const {
  for (const CarProperties& car : ListCarProperties)
    if (car.carID == carId) return &car;
  return nullptr;
}

int GameStats::GetCarIndexById(std::string_view carId) const {
  for (std::size_t i = 0; i < ListCarProperties.size(); ++i)
    if (ListCarProperties[i].carID == carId) return static_cast<int>(i);
  return -1;
}

int GameStats::GetOrderSpecialCar() const {
  std::vector<int> locked;
  for (std::size_t i = 0; i < ListCarProperties.size(); ++i)
    if (engine::PlayerPrefs::GetInt(ListCarProperties[i].carID, 0) != 1) locked.push_back(static_cast<int>(i));
  if (locked.empty()) return -1;
  // The upper bound is exclusive. With cars 1 and 3 locked the roll is 0 or 1, giving index 1 or
  // 3.
  return locked[static_cast<std::size_t>(engine::Random::Range(0, static_cast<int>(locked.size())))];
}

void GameStats::UnlockAllCar() const {
  for (const CarProperties& car : ListCarProperties) engine::PlayerPrefs::SetInt(car.carID, 1);
}

std::string GameStats::CurrentCarID() const {
  // An absent key is kept apart from a stored empty id, which goes on to be repaired.
  if (!engine::PlayerPrefs::HasKey(kCurrentCarKey)) return defaultCar;
  std::string stored = engine::PlayerPrefs::GetString(kCurrentCarKey);
  if (GetCarPropertiesById(stored)) return stored;
  // Stands when no car is owned. With cars A, B, C and both B and C owned, the loop picks B.
  std::string repaired = defaultCar;
  for (const CarProperties& car : ListCarProperties) {
    if (engine::PlayerPrefs::GetInt(car.carID, 0) == 1) {
      repaired = car.carID;
      break;
    }
  }
  engine::Debug::LogWarning([&] {
    return "[GameStats] The stored current car \"" + stored + "\" is no car of the catalogue; now \"" + repaired + "\"";
  });
  engine::PlayerPrefs::SetString(kCurrentCarKey, repaired);
  // Flushed at once; the next call then finds a listed car and neither writes nor warns, provided
  // the default car is in the list.
  engine::PlayerPrefs::Save();
  return repaired;
}

std::string GameStats::StoredCurrentCarID() {
  if (const GameStats* stats = Ins()) return stats->CurrentCarID();
  return engine::PlayerPrefs::GetString(kCurrentCarKey);
}

}  // namespace game
