/*
 * Runs the shop from a tap to a stored choice. Awake connects the tabs, rows and buy buttons to
 * this class. A tapped row goes through OnChangeElement, which either stores and applies the item
 * or previews it and offers its two prices; Buy then sends the selected row down the cash or the
 * ad path. _currentTab and _selectManager describe the open tab, and purchases read their item
 * from the row selected there. CustomizeUpdate does the painting, while UserCustomize keeps what
 * is unlocked and chosen.
 */
#include "game/garage/customize_tab_manager.h"

#include <string>

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/ui/selectable.h"
#include "framework/ads/api/net_caller_api.h"
#include "game/garage/customize_buy_button.h"
#include "game/garage/customize_car_manager.h"
#include "game/garage/customize_element.h"
#include "game/garage/customize_stats.h"
#include "game/garage/customize_update.h"
#include "game/garage/special_offer_parent.h"
#include "game/save/user_customize.h"
#include "game/save/user_inventory.h"
#include "game/state/the_manager.h"
#include "game/ui/widgets/button_animtion.h"

namespace game {

// Null references are skipped, so a slot may be left empty. Each tab handler holds its own copy of
// i, which ties button i to manager i.
void CustomizeTabManager::Awake() {
  for (const auto& manager : _customizeCarManagers)
    if (manager)
      subscriptions_ += manager->OnChangeElement.Subscribe([this](CustomizeElement* row) { OnChangeElement(row); });
  for (std::size_t i = 0; i < _tabBtns.size(); ++i)
    if (ButtonAnimtion* tab = _tabBtns[i].get())
      subscriptions_ += tab->OnClick.Subscribe([this, i] { OpenTab(static_cast<int>(i)); });
  if (ButtonBuyMethod* one = _buttonBuyMethodOptionOne.get(); one && one->_button)
    subscriptions_ += one->_button->onClick().Subscribe([this] { BuyOptionOne(); });
  if (ButtonBuyMethod* two = _buttonBuyMethodOptionTwo.get(); two && two->_button)
    subscriptions_ += two->_button->onClick().Subscribe([this] { BuyOptionTwo(); });
}

// Opening activates the panel, clears the old rows and then goes through OpenTab like a tap would.
// When there is no first manager, OpenTab logs a warning and the shop is up without an open tab.
void CustomizeTabManager::ToggleCustomize(bool isEnable) {
  if (isEnable) {
    if (_parent) _parent->SetActive(true);
    for (const auto& manager : _customizeCarManagers)
      if (manager) manager->RemoveAllCustomizeElement();
    _selectManager = _customizeCarManagers.empty() ? nullptr : _customizeCarManagers.front().get();
    // The rows were just removed, so tab 0 must be shown again even when it was the open tab.
    _currentTab = -1;
    OpenTab(0);
    return;
  }
  if (_parent) _parent->SetActive(false);
  // Passing null keeps the current car and repaints its stored look over a preview.
  if (CustomizeUpdate* applier = Applier()) applier->UpdateCarCustomize(nullptr);
  _currentTab = -1;
}

void CustomizeTabManager::OpenTab(int index) {
  // A second tap on the open tab ends here, so this method leaves the preview and its buy buttons
  // as they are.
  if (index == _currentTab) return;
  if (index < 0 || index >= static_cast<int>(_customizeCarManagers.size()) ||
      !_customizeCarManagers[static_cast<std::size_t>(index)]) {
    engine::Debug::LogWarning([&] { return "[CustomizeTabManager] No tab " + std::to_string(index); });
    return;
  }
  tarn::NetCallerAPI::FA_Show("fa4_mb");
  // State changes only after the checks above, so a bad index leaves the old tab open. Both fields
  // must be set before the loop, which spares _selectManager, and before UpdateTabBtn, which
  // compares against _currentTab.
  _currentTab = index;
  _selectManager = _customizeCarManagers[static_cast<std::size_t>(index)];
  for (const auto& manager : _customizeCarManagers)
    if (manager && manager.get() != _selectManager.get()) manager->HideCustomize();
  _selectManager->ShowCustomize();
  if (CustomizeUpdate* applier = Applier()) applier->UpdateCarCustomize(nullptr);
  UpdateTabBtn();
}

// The buy buttons are hidden along with the tab change, because they carry the prices of a row
// picked earlier.
void CustomizeTabManager::UpdateTabBtn() {
  for (std::size_t i = 0; i < _tabBtns.size(); ++i)
    if (ButtonAnimtion* tab = _tabBtns[i].get()) tab->Toggle(static_cast<int>(i) == _currentTab);
  HideBuyButtons();
}

void CustomizeTabManager::HideBuyButtons() {
  if (ButtonBuyMethod* one = _buttonBuyMethodOptionOne.get()) one->Disable();
  if (ButtonBuyMethod* two = _buttonBuyMethodOptionTwo.get()) two->Disable();
}

// Both buttons get the same watched count, since ads are counted per item and not per option.
void CustomizeTabManager::ShowBuyButtons(const CustomizeStats& item, int adsWatched) {
  if (ButtonBuyMethod* one = _buttonBuyMethodOptionOne.get())
    one->Initialized(item.BuyMethodOptionOne, item.BuyCostOptionOne, adsWatched);
  if (ButtonBuyMethod* two = _buttonBuyMethodOptionTwo.get())
    two->Initialized(item.BuyMethodOptionTwo, item.BuyCostOptionTwo, adsWatched);
}

// The lock decides the path. A locked row returns before SetUse, so the stored choice stays intact
// for UpdateCarCustomize to go back to. A null row, or one without an item, changes nothing.
void CustomizeTabManager::OnChangeElement(CustomizeElement* element) {
  CustomizeStats* item = element ? element->CustomizeStats() : nullptr;
  if (!item) return;
  const std::string& carId = TheManager::currentCarID();
  CustomizeUpdate* applier = Applier();
  if (element->IsLocked()) {
    // A preview: on the car until the next tab switch, close or choice, never stored.
    if (applier) applier->UpdateMaterial(item);
    ShowBuyButtons(*item, UserCustomize::UnlockAdsCount(carId, item->OptionType, item->GetId()));
    return;
  }
  UserCustomize::SetUse(carId, item->OptionType, item->GetId());
  if (applier) applier->UpdateMaterial(item);
  HideBuyButtons();
}

void CustomizeTabManager::BuyOptionOne() { Buy(1); }

void CustomizeTabManager::BuyOptionTwo() { Buy(2); }

// The row is looked up at the time of the tap, not remembered from the preview. An option other
// than 1 reads the second pair of fields, and a method that is neither cash nor ads has no effect.
void CustomizeTabManager::Buy(int option) {
  CustomizeCarManager* manager = _selectManager.get();
  CustomizeElement* row = manager ? manager->SelectElement() : nullptr;
  const CustomizeStats* item = row ? row->CustomizeStats() : nullptr;
  if (!item) return;
  if (!row->IsLocked()) {
    // Already the player's: nothing to sell twice.
    HideBuyButtons();
    return;
  }
  const BuyMethob method = option == 1 ? item->BuyMethodOptionOne : item->BuyMethodOptionTwo;
  const int cost = option == 1 ? item->BuyCostOptionOne : item->BuyCostOptionTwo;
  if (method == BuyMethob::Cash) BuyForCash(cost);
  if (method == BuyMethob::Ads) BuyForAds(cost);
}

void CustomizeTabManager::BuyForCash(int value) {
  CustomizeCarManager* manager = _selectManager.get();
  CustomizeElement* row = manager ? manager->SelectElement() : nullptr;
  const CustomizeStats* item = row ? row->CustomizeStats() : nullptr;
  if (!item) return;
  // A negative price would pay the player: with -50, a balance of 0 would pass the check below and
  // the change would be +50.
  if (value < 0) {
    engine::Debug::LogWarning([&] { return "[CustomizeTabManager] Refused a negative price for " + item->GetId(); });
    return;
  }
  // The balance is read now, not when the buttons were laid out: it may have changed since.
  if (UserInventory::GetCurrencyValue(CurrencyType::Cash) < value) {
    SpecialOfferParent::ShowPanel();
    return;
  }
  // The price is taken first, then the unlock and the choice are stored, and the row is refreshed
  // last. The car is not repainted, because the tap that brought up the buy buttons already put
  // the preview on it.
  UserInventory::ChangeCurrency(CurrencyType::Cash, -value, true, false);
  const std::string& carId = TheManager::currentCarID();
  UserCustomize::UnlockForCash(carId, item->OptionType, item->GetId());
  UserCustomize::SetUse(carId, item->OptionType, item->GetId());
  HideBuyButtons();
  row->SetupUnlockAndUse();
}

// The cost passed in is ignored: the goal is AdsToUnlock(), so both options work towards one
// target. The placement joins to a name such as "customize_rimcolor".
void CustomizeTabManager::BuyForAds(int /*value*/) {
  CustomizeCarManager* manager = _selectManager.get();
  CustomizeElement* row = manager ? manager->SelectElement() : nullptr;
  const CustomizeStats* item = row ? row->CustomizeStats() : nullptr;
  if (!item) return;
  const std::string placement = "customize_" + std::string(CustomizeStats::LowerName(item->OptionType));
  // The reward counts for the car and the item the ad was shown for, even when the player has moved
  // on (or the shop is gone) by the time it arrives.
  tarn::NetCallerAPI::RW_Show(placement, [self = engine::WeakRef<CustomizeTabManager>(this),
                                          carId = TheManager::currentCarID(), type = item->OptionType,
                                          id = item->GetId(), needed = item->AdsToUnlock(),
                                          shownRow = engine::WeakRef<CustomizeElement>(row)] {
    // Progress is stored before the shop is looked at, so it does not depend on the shop still
    // existing. With a goal of 3 and no ads watched so far, the first two rewards give counts of 1
    // and 2, and the third also makes the item the chosen one.
    UserCustomize::UnlockForAds(carId, type, id);
    const int watched = UserCustomize::UnlockAdsCount(carId, type, id);
    const bool unlocked = watched >= needed;
    if (unlocked) UserCustomize::SetUse(carId, type, id);
    CustomizeTabManager* shop = self.get();
    CustomizeCarManager* tab = shop ? shop->_selectManager.get() : nullptr;
    CustomizeElement* current = tab ? tab->SelectElement() : nullptr;
    // Past this point only the screen is updated, and only if the same row is still selected for
    // the same car. The null test is needed as well as the comparison: with the row gone and
    // nothing selected, both pointers would be null and compare equal.
    if (!current || current != shownRow.get() || TheManager::currentCarID() != carId) return;
    if (unlocked) {
      shop->HideBuyButtons();
      current->SetupUnlockAndUse();
      return;
    }
    if (ButtonBuyMethod* one = shop->_buttonBuyMethodOptionOne.get()) one->SetupContent(watched);
    if (ButtonBuyMethod* two = shop->_buttonBuyMethodOptionTwo.get()) two->SetupContent(watched);
  });
}

}  // namespace game
