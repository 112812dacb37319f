/*
 * Links a distance mission's number and its asset name in both directions: PathOf appends the
 * number to the prefix, and Id parses it back out of the name.
 */
#include "game/save/mission_mileage_data.h"

#include <charconv>

#include "engine/assets/asset_check.h"
#include "game/save/money.h"

namespace game {

int MissionNumberInName(std::string_view name, std::string_view prefix) {
  if (name.size() <= prefix.size() || name.compare(0, prefix.size(), prefix) != 0) return -1;
  int id = -1;
  const char* first = name.data() + prefix.size();
  const char* last = name.data() + name.size();
  const auto [end, error] = std::from_chars(first, last, id);
  // from_chars stops at the first character that is no digit, so "12b" is refused here by the end
  // check.
  if (error != std::errc() || end != last) return -1;
  return id;
}

int MissionMileageData::Id() const { return MissionNumberInName(name(), kNamePrefix); }

void MissionMileageData::CheckValues(engine::AssetCheck& check) {
  money::Check(check.Field("CashReward"), "Value", CashReward.Value);
}

std::string MissionMileageData::PathOf(int number) {
  return std::string(kFolder) + "/" + std::string(kNamePrefix) + std::to_string(number);
}

}  // namespace game
