#pragma once
// The player's customisation choices and unlocks per car, saved under "UserCustomize".

#include <string>
#include <string_view>
#include <vector>

#include "engine/core/delegate.h"
#include "engine/json/json_utility.h"
#include "game/save/record_list.h"

namespace game {

// Option types of the customisation items, stored as integers.
enum class EOptionType { MainColor = 0, Rim = 1, RimColor = 2, WindowColor = 3, Skin = 4, CaliperColor = 5 };
TARN_JSON_ENUM_RANGE(EOptionType, MainColor, CaliperColor)

// One item's unlock state: rewarded ads watched for it, or bought for cash.
struct CustomizeUnlock {
  std::string customizeId;
  int unlockCountForAds = 0;
  bool unlockForCash = false;
  TARN_JSON_FIELDS(customizeId, unlockCountForAds, unlockForCash)
};

// A car's choice and unlocks for one option type.
struct CustomizeData {
  EOptionType optionType = EOptionType::MainColor;
  std::string useId;
  RecordList<CustomizeUnlock> unlocks;
  TARN_JSON_FIELDS(optionType, useId, unlocks)
};

// Everything customised on one car.
struct CarCustomizeData {
  std::string carId;
  RecordList<CustomizeData> CustomizeDatas;
  TARN_JSON_FIELDS(carId, CustomizeDatas)
};

// Static store of customisation. Lookups append the entry they miss, so reads grow the record.
// Returned references stay valid for the run.
class UserCustomize {
 public:
  // The saved record.
  struct Data {
    RecordList<CarCustomizeData> CarCustomizeDatas;
    std::vector<std::string> clicks;  // ids of items the player has tapped
    TARN_JSON_FIELDS(CarCustomizeDatas, clicks)
  };

  static constexpr std::string_view kKey = "UserCustomize";

  static Data& GetData();
  static void Save();

  static CustomizeData& GetCustomizeData(std::string_view carId, EOptionType optionType);
  static CustomizeUnlock& GetCustomizeUnlock(std::string_view carId, EOptionType optionType, std::string_view id);

  static bool HasUse(std::string_view carId, EOptionType optionType);
  static std::string GetUseId(std::string_view carId, EOptionType optionType);
  static bool IsUse(std::string_view carId, EOptionType optionType, std::string_view id);
  static void SetUse(std::string_view carId, EOptionType optionType, std::string_view id);

  // Bought for cash, or at least adsCount rewarded ads watched for it.
  static bool IsUnlock(std::string_view carId, EOptionType optionType, std::string_view id, int adsCount);
  static int UnlockAdsCount(std::string_view carId, EOptionType optionType, std::string_view id);
  // Both record a purchase and so write this store and flush at once.
  static void UnlockForCash(std::string_view carId, EOptionType optionType, std::string_view id);
  static void UnlockForAds(std::string_view carId, EOptionType optionType, std::string_view id);

  static bool IsClick(std::string_view id);
  // Appends the id (repeats kept) and raises ClickChanged.
  static void Click(EOptionType optionType, std::string_view id);

  static engine::Event<EOptionType>& ClickChanged();
};

}  // namespace game
