/*
 * Holds the indexes of the current distance and progression missions and the distance driven, in
 * one record changed in memory until Save.
 */
#include "game/save/user_mission.h"

#include "engine/core/math.h"
#include "game/save/json_store.h"

namespace game {
namespace {

save_detail::JsonStore<MissionData>& Store() {
  static save_detail::JsonStore<MissionData> store("UserMission", std::string(UserMission::kKey));
  return store;
}

}  // namespace

MissionData& UserMission::GetMissionData() { return Store().Get(); }

void UserMission::Save() { Store().Save(); }

float UserMission::GetKilometer() { return GetMissionData().Mileage.Kilometer; }

int UserMission::GetMissionMileageId() { return GetMissionData().Mileage.MissionId; }

int UserMission::GetMissionProgressionId() { return GetMissionData().Progression.MissionId; }

void UserMission::CompleteMissionMileage() {
  // Advances the index in place, from 0 to 1 for instance. Kilometer is left as it is, so distance
  // already driven carries over unless the caller changes it.
  int& id = GetMissionData().Mileage.MissionId;
  id = engine::AddSaturated(id, 1);
}

void UserMission::CompleteMissionProgression() {
  int& id = GetMissionData().Progression.MissionId;
  id = engine::AddSaturated(id, 1);
}

}  // namespace game
