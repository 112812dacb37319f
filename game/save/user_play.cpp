/*
 * Keeps each car's nitro charges and regeneration time in one record; the getters and the setter
 * all go through GetNitroData.
 */
#include "game/save/user_play.h"

#include "game/save/json_store.h"

namespace game {
namespace {

save_detail::JsonStore<PlayData>& Store() {
  static save_detail::JsonStore<PlayData> store("UserPlay", std::string(UserPlay::kKey));
  return store;
}

}  // namespace

PlayData& UserPlay::GetPlayData() { return Store().Get(); }

void UserPlay::Save() { Store().Save(); }

NitroData& UserPlay::GetNitroData(std::string_view carId) {
  auto& entries = GetPlayData().NitroDatas;
  for (auto& entry : entries)
    if (entry.CarId == carId) return entry;
  // These values repeat the defaults in NitroData, so change both together. Reading an unknown car
  // also lands here and adds it to the record.
  return entries.push_back(NitroData{std::string(carId), 2, 0.f});
}

int UserPlay::GetNitroAmount(std::string_view carId) { return GetNitroData(carId).Nitro; }

float UserPlay::GetCurrentNitroRegenTime(std::string_view carId) { return GetNitroData(carId).CurrentRegenTime; }

void UserPlay::SetNitroData(std::string_view carId, int nitro, float currentRegenTime) {
  NitroData& entry = GetNitroData(carId);
  // Stored as given, without a range check.
  entry.Nitro = nitro;
  entry.CurrentRegenTime = currentRegenTime;
}

}  // namespace game
