#pragma once
// Each car's upgrade levels, kept as plain preference keys written at once: the four stats and the
// per-part levels of turbo, tyres, transmission and suspension.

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
  static constexpr std::string_view TURBO_LEVEL_ID = "CurrentTurboLevel";
  static constexpr std::string_view TIRE_LEVEL_ID = "CurrentTireLevel";
  static constexpr std::string_view TRANSMISSION_LEVEL_ID = "CurrentTransmissionLevel";
  static constexpr std::string_view SUSPENSION_LEVEL_ID = "CurrentSuspensionLevel";

  static int GetUpgradeTopSpeedLevel(std::string_view carId);
  static int GetUpgradeEngineLevel(std::string_view carId);
  static int GetUpgradeNitroLevel(std::string_view carId);
  static int GetUpgradeHandlingLevel(std::string_view carId);
  static void SetUpgradeTopSpeedLevel(std::string_view carId, int newLevel);
  static void SetUpgradeEngineLevel(std::string_view carId, int newLevel);
  static void SetUpgradeNitroLevel(std::string_view carId, int newLevel);
  static void SetUpgradeHandlingLevel(std::string_view carId, int newLevel);

  // A level under car id + suffix (one of the ids above), 0 when never upgraded; stored at once.
  static int GetLevel(std::string_view carId, std::string_view suffix);
  static void SetLevel(std::string_view carId, std::string_view suffix, int newLevel);
};

}  // namespace game
