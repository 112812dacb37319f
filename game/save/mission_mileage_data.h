#pragma once
// A distance mission: the total driven distance it asks for and its car or cash reward.

#include <string>
#include <string_view>

#include "engine/assets/scriptable_object.h"
#include "engine/json/json_utility.h"

namespace engine {
class AssetCheck;
}

namespace game {

// The whole number that follows prefix in a mission asset's name; -1 when the name carries none.
int MissionNumberInName(std::string_view name, std::string_view prefix);

// Read-only data asset under "missions/mileage", named "Mission mileage data " + its number.
class MissionMileageData : public engine::ScriptableObject {
 public:
  static constexpr std::string_view kAssetType = "MissionMileageData";
  static constexpr std::string_view kFolder = "missions/mileage";
  static constexpr std::string_view kNamePrefix = "Mission mileage data ";

  enum class RewardType { CAR = 0, CASH = 1 };

  // The car a mission hands out; the icon is a sprite name.
  struct CarRewardData {
    std::string CarId;
    std::string CarIcon;
    TARN_JSON_FIELDS(CarId, CarIcon)
  };

  // Cash paid as a whole number (truncated).
  struct CashRewardData {
    float Value = 0.f;
    TARN_JSON_FIELDS(Value)
  };

  RewardType Type = RewardType::CAR;
  std::string Title;
  std::string Description;
  float RequireKilometer = 0.f;
  CarRewardData CarReward;
  CashRewardData CashReward;
  TARN_JSON_FIELDS(Type, Title, Description, RequireKilometer, CarReward, CashReward)

  // The cash reward is an authored amount.
  void CheckValues(engine::AssetCheck& check);

  // The number after the name prefix; -1 when the name carries none.
  int Id() const;
  bool IsCarReward() const { return Type == RewardType::CAR; }
  bool IsCashReward() const { return Type == RewardType::CASH; }

  // The resources path of mission number n.
  static std::string PathOf(int number);
};
TARN_JSON_ENUM_RANGE(MissionMileageData::RewardType, CAR, CASH)

}  // namespace game
