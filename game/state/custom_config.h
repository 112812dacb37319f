#pragma once
// The game's own tuning values, read from the remote configuration key "custom_config".

#include <string>
#include <string_view>
#include <vector>

#include "engine/json/json_fields.h"

namespace game {

// A car that the player may unlock by watching rewarded ads.
struct CarUnlockByReward {
  std::string carId;
  int rewardUnlockCount = 0;  // rewarded ads needed
  TARN_JSON_FIELDS(carId, rewardUnlockCount)
};

// One position of the progression missions.
struct MissionProgressionConfig {
  int missionId = 0;  // number of the progression mission asset used at this position
  TARN_JSON_FIELDS(missionId)
};

// The JSON object under "custom_config"; a missing key leaves its field at the default, unknown keys
// are ignored. An empty list stands for no list.
struct CustomConfig {
  static constexpr std::string_view kRemoteKey = "custom_config";

  float adsRate = 0.f;
  int defaultCash = 0;
  int defaultDiamond = 0;
  bool unlockAllCar = false;
  bool isFakeIntro = false;
  int cooldownFirstOpenLoading = 0;
  float eventPopup_AutoEventTime = 0.f;
  float eventPopup_TimeDisable = 0.f;
  float missionProgression_FirstRequireKM = 0.f;
  float missionProgression_RequireKM = 0.f;
  float missionMileage_DeltaKM = 0.f;
  bool rate = false;
  bool hideRateIapShowAd = false;
  std::vector<CarUnlockByReward> carUnlockByRewards;
  std::vector<MissionProgressionConfig> missionProgressions;

  TARN_JSON_FIELDS(adsRate, defaultCash, defaultDiamond, unlockAllCar, isFakeIntro, cooldownFirstOpenLoading,
                   eventPopup_AutoEventTime, eventPopup_TimeDisable, missionProgression_FirstRequireKM,
                   missionProgression_RequireKM, missionMileage_DeltaKM, rate, hideRateIapShowAd,
                   carUnlockByRewards, missionProgressions)
};

}  // namespace game
