/*
 * Keeps, for each car and option type, the item in use and the unlock progress of items, together
 * with one list of clicked ids, all in a single store. Lookups run from car to option to unlock
 * and add a blank entry where none is found, so query methods such as HasUse and IsUnlock can grow
 * the data. The unlock methods save through UserDataSave at once, while SetUse and Click do not
 * call Save themselves.
 */
#include "game/save/user_customize.h"

#include <algorithm>
#include <limits>

#include "game/save/json_store.h"
#include "game/save/user_data_save.h"

namespace game {
namespace {

save_detail::JsonStore<UserCustomize::Data>& Store() {
  static save_detail::JsonStore<UserCustomize::Data> store("UserCustomize", std::string(UserCustomize::kKey));
  return store;
}

engine::Event<EOptionType>& ClickEvent() {
  static engine::Event<EOptionType> event;
  // The static initializer runs once, so the reset callback is registered a single time, on first
  // use.
  static const bool registered = (engine::Statics::OnReset("game.user_customize.click", [] { event.Clear(); }), true);
  (void)registered;
  return event;
}

}  // namespace

UserCustomize::Data& UserCustomize::GetData() { return Store().Get(); }

void UserCustomize::Save() { Store().Save(); }

CustomizeData& UserCustomize::GetCustomizeData(std::string_view carId, EOptionType optionType) {
  auto& cars = GetData().CarCustomizeDatas;
  CarCustomizeData* car = nullptr;
  for (auto& entry : cars) {
    if (entry.carId == carId) {
      car = &entry;
      break;
    }
  }
  // A new car starts without options, so the search below finds nothing and the option is added as
  // well, with an empty useId.
  if (!car) car = &cars.push_back(CarCustomizeData{std::string(carId), {}});
  for (auto& option : car->CustomizeDatas)
    if (option.optionType == optionType) return option;
  return car->CustomizeDatas.push_back(CustomizeData{optionType, "", {}});
}

CustomizeUnlock& UserCustomize::GetCustomizeUnlock(std::string_view carId, EOptionType optionType,
                                                   std::string_view id) {
  CustomizeData& option = GetCustomizeData(carId, optionType);
  for (auto& unlock : option.unlocks)
    if (unlock.customizeId == id) return unlock;
  return option.unlocks.push_back(CustomizeUnlock{std::string(id), 0, false});
}

bool UserCustomize::HasUse(std::string_view carId, EOptionType optionType) {
  return !GetCustomizeData(carId, optionType).useId.empty();
}

std::string UserCustomize::GetUseId(std::string_view carId, EOptionType optionType) {
  return GetCustomizeData(carId, optionType).useId;
}

bool UserCustomize::IsUse(std::string_view carId, EOptionType optionType, std::string_view id) {
  // The HasUse test matters for an empty id: it would equal the blank useId and report an item in
  // use where there is none.
  return HasUse(carId, optionType) && GetCustomizeData(carId, optionType).useId == id;
}

void UserCustomize::SetUse(std::string_view carId, EOptionType optionType, std::string_view id) {
  GetCustomizeData(carId, optionType).useId = std::string(id);
}

bool UserCustomize::IsUnlock(std::string_view carId, EOptionType optionType, std::string_view id, int adsCount) {
  const CustomizeUnlock& unlock = GetCustomizeUnlock(carId, optionType, id);
  // With adsCount 3, counts 0 to 2 stay locked and 3 unlocks; an adsCount of 0 is met by a fresh
  // entry.
  return unlock.unlockForCash || unlock.unlockCountForAds >= adsCount;
}

int UserCustomize::UnlockAdsCount(std::string_view carId, EOptionType optionType, std::string_view id) {
  return GetCustomizeUnlock(carId, optionType, id).unlockCountForAds;
}

void UserCustomize::UnlockForCash(std::string_view carId, EOptionType optionType, std::string_view id) {
  GetCustomizeUnlock(carId, optionType, id).unlockForCash = true;
  UserDataSave::SavePayment({&UserCustomize::Save});  // with the currency that paid for it
}

void UserCustomize::UnlockForAds(std::string_view carId, EOptionType optionType, std::string_view id) {
  CustomizeUnlock& unlock = GetCustomizeUnlock(carId, optionType, id);
  // Stops at the largest int, because signed overflow is undefined.
  if (unlock.unlockCountForAds < std::numeric_limits<int>::max()) ++unlock.unlockCountForAds;
  UserDataSave::SavePayment({&UserCustomize::Save});  // the watched ad counts at once
}

bool UserCustomize::IsClick(std::string_view id) {
  // Clicks are not split by car or option type, so an id clicked under one option counts for them
  // all.
  const auto& clicks = GetData().clicks;
  return std::find(clicks.begin(), clicks.end(), id) != clicks.end();
}

void UserCustomize::Click(EOptionType optionType, std::string_view id) {
  // Added before the event fires, so a listener that calls IsClick already finds the id. Repeated
  // clicks append duplicates.
  GetData().clicks.emplace_back(id);
  ClickEvent().Invoke(optionType);
}

engine::Event<EOptionType>& UserCustomize::ClickChanged() { return ClickEvent(); }

}  // namespace game
