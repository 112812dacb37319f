#include "game/save/mission_mileage_data.h"

#include <charconv>

namespace game {

int MissionMileageData::Id() const {
  const std::string& n = name();
  if (n.size() <= kNamePrefix.size() || n.compare(0, kNamePrefix.size(), kNamePrefix) != 0) return -1;
  int id = -1;
  const char* first = n.data() + kNamePrefix.size();
  const char* last = n.data() + n.size();
  const auto [end, error] = std::from_chars(first, last, id);
  if (error != std::errc() || end != last) return -1;
  return id;
}

std::string MissionMileageData::PathOf(int number) {
  return std::string(kFolder) + "/" + std::string(kNamePrefix) + std::to_string(number);
}

}  // namespace game
