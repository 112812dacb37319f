#pragma once
// One day's reward of the daily login calendar, a data asset under "DailyLoginDatas".

#include <string>
#include <string_view>

#include "engine/assets/scriptable_object.h"
#include "engine/json/json_utility.h"

namespace engine {
class AssetCheck;
}

namespace game {

// What a day pays; the numbers are stored in the assets.
enum class ERewardType { Gold = 0, Car = 1, Skin = 2 };
TARN_JSON_ENUM_RANGE(ERewardType, Gold, Skin)

// Read-only data asset named "Daily Login Day " + its day number.
class DailyLoginStats : public engine::ScriptableObject {
 public:
  static constexpr std::string_view kAssetType = "DailyLoginStats";
  static constexpr std::string_view kNamePrefix = "Daily Login Day ";

  ERewardType RewardType = ERewardType::Gold;
  std::string Icon;     // sprite name
  std::string carId;    // the car of a car or skin reward
  std::string carSkin;  // the skin item id of a skin reward
  int gold = 0;         // cash of a gold reward
  TARN_JSON_FIELDS(RewardType, Icon, carId, carSkin, gold)

  // The gold is an authored amount.
  void CheckValues(engine::AssetCheck& check);

  // The number after the name prefix; -1 when the name carries none.
  int Day() const;
  bool IsGoldReward() const { return RewardType == ERewardType::Gold; }
  bool IsCarReward() const { return RewardType == ERewardType::Car; }
  bool IsSkinReward() const { return RewardType == ERewardType::Skin; }
};

}  // namespace game
