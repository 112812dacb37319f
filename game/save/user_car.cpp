#include "game/save/user_car.h"

#include "engine/prefs/player_prefs.h"

namespace game {
namespace {

std::string Key(std::string_view carId, std::string_view suffix) {
  std::string key(carId);
  key += suffix;
  return key;
}

// An upgrade is bought with cash that is flushed at once, so the level is flushed with it: a run that
// ends before the next pause must not keep the charge and lose the level.
void StoreLevel(std::string_view carId, std::string_view suffix, int newLevel) {
  engine::PlayerPrefs::SetInt(Key(carId, suffix), newLevel);
  engine::PlayerPrefs::Save();
}

}  // namespace

int UserCar::GetLevel(std::string_view carId, std::string_view suffix) {
  return engine::PlayerPrefs::GetInt(Key(carId, suffix), 0);
}
void UserCar::SetLevel(std::string_view carId, std::string_view suffix, int newLevel) { StoreLevel(carId, suffix, newLevel); }

int UserCar::GetUpgradeTopSpeedLevel(std::string_view carId) {
  return engine::PlayerPrefs::GetInt(Key(carId, TOP_SPEED_LEVEL_ID), 0);
}
int UserCar::GetUpgradeEngineLevel(std::string_view carId) {
  return engine::PlayerPrefs::GetInt(Key(carId, ENGINE_LEVEL_ID), 0);
}
int UserCar::GetUpgradeNitroLevel(std::string_view carId) {
  return engine::PlayerPrefs::GetInt(Key(carId, NITRO_LEVEL_ID), 0);
}
int UserCar::GetUpgradeHandlingLevel(std::string_view carId) {
  return engine::PlayerPrefs::GetInt(Key(carId, HANDLING_LEVEL_ID), 0);
}

void UserCar::SetUpgradeTopSpeedLevel(std::string_view carId, int newLevel) {
  StoreLevel(carId, TOP_SPEED_LEVEL_ID, newLevel);
}
void UserCar::SetUpgradeEngineLevel(std::string_view carId, int newLevel) {
  StoreLevel(carId, ENGINE_LEVEL_ID, newLevel);
}
void UserCar::SetUpgradeNitroLevel(std::string_view carId, int newLevel) {
  StoreLevel(carId, NITRO_LEVEL_ID, newLevel);
}
void UserCar::SetUpgradeHandlingLevel(std::string_view carId, int newLevel) {
  StoreLevel(carId, HANDLING_LEVEL_ID, newLevel);
}

}  // namespace game
