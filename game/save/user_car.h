#pragma once
// Each car's four upgrade levels, kept as plain preference keys written at once.

#include <string>
#include <string_view>

#include "game/save/upgrade_types.h"

namespace game {

// Static store of per-car upgrade levels under car id + suffix; 0 when never upgraded.
class UserCar {
 public:
  static constexpr std::string_view TOP_SPEED_LEVEL_ID = "CurrentTopSpeedLevel";
  static constexpr std::string_view ENGINE_LEVEL_ID = "CurrentEngineLevel";
  static constexpr std::string_view NITRO_LEVEL_ID = "CurrentNitroLevel";
  static constexpr std::string_view HANDLING_LEVEL_ID = "CurrentHandlingLevel";

  static int GetUpgradeTopSpeedLevel(std::string_view carId);
  static int GetUpgradeEngineLevel(std::string_view carId);
  static int GetUpgradeNitroLevel(std::string_view carId);
  static int GetUpgradeHandlingLevel(std::string_view carId);
  static void SetUpgradeTopSpeedLevel(std::string_view carId, int newLevel);
  static void SetUpgradeEngineLevel(std::string_view carId, int newLevel);
  static void SetUpgradeNitroLevel(std::string_view carId, int newLevel);
  static void SetUpgradeHandlingLevel(std::string_view carId, int newLevel);
};

}  // namespace game
