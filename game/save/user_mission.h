#pragma once
// Progress of the distance and progression missions, saved under "UserMission".

#include <string_view>

#include "engine/json/json_fields.h"

namespace game {

// The saved record of UserMission.
struct MissionData {
  // Distance driven toward the current distance mission, and that mission's index.
  struct MileageData {
    float Kilometer = 0.f;
    int MissionId = 0;
    TARN_JSON_FIELDS(Kilometer, MissionId)
  };
  // The current progression mission's index.
  struct ProgressionData {
    int MissionId = 0;
    TARN_JSON_FIELDS(MissionId)
  };

  MileageData Mileage;
  ProgressionData Progression;
  TARN_JSON_FIELDS(Mileage, Progression)
};

// Static store of mission progress; the drive adds to Kilometer in place.
class UserMission {
 public:
  static constexpr std::string_view kKey = "UserMission";

  static MissionData& GetMissionData();
  static void Save();

  static float GetKilometer();
  static int GetMissionMileageId();
  static int GetMissionProgressionId();
  static void CompleteMissionMileage();
  static void CompleteMissionProgression();
};

}  // namespace game
