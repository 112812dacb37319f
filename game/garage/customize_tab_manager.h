#pragma once
// The garage's customisation shop: tabs of items for the shown car, previews of locked items, and
// buying them for cash or rewarded ads.

#include <vector>

#include "engine/core/delegate.h"
#include "engine/core/mono_behaviour.h"
#include "engine/core/object.h"

namespace game {

class ButtonAnimtion;
class ButtonBuyMethod;
class CustomizeCarManager;
class CustomizeElement;
class CustomizeStats;
class CustomizeUpdate;

// Opens and closes the shop, switches its tabs and runs the purchases of the tapped item.
class CustomizeTabManager : public engine::MonoBehaviour {
 public:
  engine::WeakRef<engine::GameObject> _parent;  // the panel
  engine::WeakRef<CustomizeUpdate> _customizeUpdate;
  engine::WeakRef<ButtonBuyMethod> _buttonBuyMethodOptionOne;
  engine::WeakRef<ButtonBuyMethod> _buttonBuyMethodOptionTwo;
  std::vector<engine::WeakRef<CustomizeCarManager>> _customizeCarManagers;  // one per tab
  std::vector<engine::WeakRef<ButtonAnimtion>> _tabBtns;                    // same indexing

  // The customise screen opens (true) or closes (false) the shop; closing drops any preview.
  void ToggleCustomize(bool isEnable);
  // Switches to the tab; the car goes back to its stored look.
  void OpenTab(int index);
  void BuyOptionOne();
  void BuyOptionTwo();
  // Takes the price when the balance covers it at this moment, then unlocks the item and chooses it;
  // otherwise opens the cash offer and grants nothing.
  void BuyForCash(int value);
  // Shows a rewarded ad; each reward counts one ad towards the item the ad was shown for.
  void BuyForAds(int value);
  void UpdateTabBtn();
  // A tapped row: an owned item is chosen and applied; a locked one is previewed with its buy buttons.
  void OnChangeElement(CustomizeElement* element);

  int CurrentTab() const { return _currentTab; }
  CustomizeCarManager* SelectManager() const { return _selectManager.get(); }

 protected:
  void Awake() override;

 private:
  void HideBuyButtons();
  void ShowBuyButtons(const CustomizeStats& item, int adsWatched);
  void Buy(int option);
  CustomizeUpdate* Applier() const { return _customizeUpdate.get(); }

  int _currentTab = -1;
  engine::WeakRef<CustomizeCarManager> _selectManager;
  engine::SubscriptionBag subscriptions_;
};

}  // namespace game
