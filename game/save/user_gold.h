#pragma once
// When each map cash pickup is available again, saved under "UserGold".

#include <cstdint>
#include <string_view>

#include "engine/json/json_fields.h"
#include "game/save/record_list.h"

namespace game {

// One pickup's claim state.
struct GoldClaimData {
  int GoldId = 0;
  // Local-clock milliseconds since 0001-01-01 from which the pickup is available again.
  std::int64_t dateTimeClaimCash = 0;
  TARN_JSON_FIELDS(GoldId, dateTimeClaimCash)
};

// The saved record of UserGold.
struct GoldData {
  RecordList<GoldClaimData> GoldClaimDatas;
  TARN_JSON_FIELDS(GoldClaimDatas)
};

// Static store of pickup cooldowns on the local clock. Returned references stay valid for the run.
class UserGold {
 public:
  static constexpr std::string_view kKey = "UserGold";

  static GoldData& GetData();
  static void Save();

  // The pickup's entry, appended with time 0 when missing.
  static GoldClaimData& GetGoldClaimData(int id);
  // Available again cooldown milliseconds from now.
  static void ClaimGold(int cashId, std::int64_t cooldown);
  // How many pickups are still cooling down.
  static int GetClaimCount();
};

}  // namespace game
