/*
 * Shows a badge while some customisation item is still untapped. Being enabled, a new car id and a
 * matching click change all lead to UpdateNotification, which works the answer out afresh from the
 * item lists and the stored clicks and ends in ToggleNoti. Awake has to run first, as it finds the
 * canvas group and subscribes to the clicks.
 */
#include "game/garage/noti_customize_toggle.h"

#include <utility>

#include "engine/ui/canvas_group.h"
#include "game/garage/customize_car_manager.h"
#include "game/garage/customize_stats.h"

namespace game {

void NotiCustomizeToggle::Awake() {
  if (!_canvasGroup) _canvasGroup = GetComponent<engine::CanvasGroup>();
  clickChanged_ = UserCustomize::ClickChanged().Subscribe([this](EOptionType type) { OnClickChanged(type); });
}

void NotiCustomizeToggle::OnEnable() { UpdateNotification(); }

void NotiCustomizeToggle::SetCarId(std::string carId) {
  _carId = std::move(carId);
  UpdateNotification();
}

void NotiCustomizeToggle::UpdateNotification() {
  if (_checkAllOption)
    CheckAllOption();
  else
    CheckOption();
}

void NotiCustomizeToggle::CheckOption() { ToggleNoti(!IsClickAllItemFromOption(_optionType)); }

void NotiCustomizeToggle::CheckAllOption() {
  // Goes by enum value from 0 up to and including CaliperColor; a type with a higher value would
  // not be looked at.
  for (int type = 0; type <= static_cast<int>(EOptionType::CaliperColor); ++type) {
    if (!IsClickAllItemFromOption(static_cast<EOptionType>(type))) {
      ToggleNoti(true);
      return;
    }
  }
  ToggleNoti(false);
}

bool NotiCustomizeToggle::IsClickAllItemFromOption(EOptionType optionType) const {
  // With no car set yet there is nothing to announce, so the badge stays hidden.
  if (_checkCarId && _carId.empty()) return true;
  const std::vector<CustomizeStats*> items = _checkCarId ? CustomizeCarManager::GetStatsForCarId(optionType, _carId)
                                                         : CustomizeCarManager::GetStats(optionType);
  const CustomizeStats* defaultItem = _checkCarId
                                          ? CustomizeCarManager::GetDefaultRefCustomizeStatsByCarId(optionType, _carId)
                                          : CustomizeCarManager::GetDefaultRefCustomizeStats(optionType);
  for (const CustomizeStats* item : items) {
    // The default item needs no tap; counting it would keep the badge lit for a type that offers
    // nothing else.
    if (SameItem(item, defaultItem)) continue;
    if (!UserCustomize::IsClick(item->GetId())) return false;
  }
  return true;
}

void NotiCustomizeToggle::ToggleNoti(bool isEnable) {
  // Recorded before the group is checked, so IsShown is right even without a canvas group.
  _shown = isEnable;
  engine::CanvasGroup* group = _canvasGroup.get();
  if (!group) return;
  group->set_alpha(isEnable ? 1.f : 0.f);
  group->set_blocksRaycasts(isEnable);
}

void NotiCustomizeToggle::OnClickChanged(EOptionType optionType) {
  if (_checkAllOption || optionType == _optionType) UpdateNotification();
}

}  // namespace game
