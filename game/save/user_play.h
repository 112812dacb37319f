#pragma once
// Per-car nitro charges and regeneration, saved under "UserPlayData".

#include <string>
#include <string_view>

#include "engine/json/json_fields.h"
#include "game/save/record_list.h"

namespace game {

// One car's nitro state.
struct NitroData {
  std::string CarId;
  int Nitro = 2;
  float CurrentRegenTime = 0.f;  // seconds of regeneration reached
  TARN_JSON_FIELDS(CarId, Nitro, CurrentRegenTime)
};

// The saved record of UserPlay.
struct PlayData {
  RecordList<NitroData> NitroDatas;
  TARN_JSON_FIELDS(NitroDatas)
};

// Static store of nitro per car. Returned references stay valid for the run.
class UserPlay {
 public:
  static constexpr std::string_view kKey = "UserPlayData";

  static PlayData& GetPlayData();
  static void Save();

  // The car's entry, appended with 2 charges and no regeneration when missing.
  static NitroData& GetNitroData(std::string_view carId);
  static int GetNitroAmount(std::string_view carId);
  static float GetCurrentNitroRegenTime(std::string_view carId);
  static void SetNitroData(std::string_view carId, int nitro, float currentRegenTime);
};

}  // namespace game
