/*
 * Answers questions about one shop item and its option type: its order in a tab, whether it is a
 * colour, where its assets lie and how its ads are named. The answers are computed from the id or
 * the option type on each call, with nothing cached. Folder feeds the asset lookup in
 * CustomizeUpdate, and LowerName feeds the ad placement in CustomizeTabManager.
 */
#include "game/garage/customize_stats.h"

#include <charconv>

#include "engine/assets/asset_check.h"
#include "game/save/money.h"

namespace game {

int CustomizeStats::GetIndex() const {
  const std::string& id = GetId();
  const std::size_t underscore = id.rfind('_');
  if (underscore == std::string::npos) return 0;
  int index = 0;
  // Parsing stops at the first character that is not part of the number, so "Rim_12b" gives 12. An
  // empty tail or a number too big for int is an error and gives 0.
  const char* first = id.data() + underscore + 1;
  const char* last = id.data() + id.size();
  // A name without a number after its last "_" sorts first rather than failing the whole tab.
  if (std::from_chars(first, last, index).ec != std::errc{}) return 0;
  return index;
}

void CustomizeStats::CheckValues(engine::AssetCheck& check) {
  money::Check(check, "BuyCostOptionOne", BuyCostOptionOne);
  money::Check(check, "BuyCostOptionTwo", BuyCostOptionTwo);
}

bool CustomizeStats::IsColor() const {
  return OptionType == EOptionType::MainColor || OptionType == EOptionType::RimColor ||
         OptionType == EOptionType::WindowColor || OptionType == EOptionType::CaliperColor;
}

std::optional<std::string> CustomizeStats::Folder(EOptionType optionType, std::string_view carId) {
  switch (optionType) {
    case EOptionType::MainColor:
      return "MainColors";
    case EOptionType::Rim:
      return "Rims";
    case EOptionType::RimColor:
      return "RimColors";
    case EOptionType::WindowColor:
      return "WindowColors";
    case EOptionType::Skin:
      return "Skins/" + std::string(carId);
    case EOptionType::CaliperColor:
      return "CaliperColors";
  }
  // Reached only by a value cast from outside the enum.
  return std::nullopt;
}

std::string_view CustomizeStats::LowerName(EOptionType optionType) {
  switch (optionType) {
    case EOptionType::MainColor:
      return "maincolor";
    case EOptionType::Rim:
      return "rim";
    case EOptionType::RimColor:
      return "rimcolor";
    case EOptionType::WindowColor:
      return "windowcolor";
    case EOptionType::Skin:
      return "skin";
    case EOptionType::CaliperColor:
      return "calipercolor";
  }
  return {};
}

bool SameItem(const CustomizeStats* a, const CustomizeStats* b) {
  // Two null pointers do not match either, so a missing item is never the same as another.
  if (!a || !b) return false;
  return a->GetId() == b->GetId();
}

}  // namespace game
