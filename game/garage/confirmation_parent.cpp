/*
 * Fills and opens a confirmation panel for a car or a customisation, and completes a car purchase
 * when the player confirms. The two Show methods write price and balance into the labels, record
 * in pending_ what the panel was opened for and call Open. Confirm and cancel arrive by name
 * through Invoke, and both go through Close, which resets pending_. The charge and the grant
 * happen only in Callback_ClickConfirm, which uses the carPrice and isNormal kept from the last
 * ShowConfirmBuyCar.
 */
#include "game/garage/confirmation_parent.h"

#include "engine/text/numbers.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/graphic.h"
#include "game/garage/purchase_shared.h"
#include "game/garage/special_offer_car.h"
#include "game/garage/special_offer_parent.h"
#include "game/save/user_inventory.h"
#include "game/state/the_manager.h"

namespace game {

namespace {

using purchase_detail::SetActive;

void SetAmount(const engine::WeakRef<engine::Text>& label, int amount) {
  if (engine::Text* t = label.get()) t->set_text(engine::text::ToString(amount, "n0"));
}

}  // namespace

void ConfirmationParent::ShowConfirmBuyCar(int price, bool normal) {
  carPrice = price;
  isNormal = normal;
  const GameStats::CarProperties* car = purchase_detail::ShownCar(homeGarage.get());
  if (!car) return;
  // The currency block that matches the car is shown and the other one hidden, because the panel
  // keeps whichever block its last use left active.
  switch (car->buyMethob) {
    case BuyMethob::Cash:
      SetAmount(buyPriceLabel, price);
      SetAmount(buyBankLabel, UserInventory::GetCurrencyValue(CurrencyType::Cash));
      SetActive(cashPriceConfirmationParent, true);
      SetActive(diamondPriceConfirmationParent, false);
      break;
    case BuyMethob::Diamond:
      SetAmount(diamondConfirmPriceLabel, price);
      SetAmount(diamondConfirmBankLabel, UserInventory::GetCurrencyValue(CurrencyType::Diamond));
      SetActive(diamondPriceConfirmationParent, true);
      SetActive(cashPriceConfirmationParent, false);
      break;
    // Cars earned by ads or distance have no price to confirm, so the panel stays closed and
    // pending_ is left as it was.
    case BuyMethob::Ads:
    case BuyMethob::DistanceKM:
      return;
  }
  pending_ = Pending::Car;
  Open();
}

void ConfirmationParent::ShowConfirmCustomize(int currentCustomizationPrice) {
  // With 400 cash and a price of 500 the offer panel opens instead; with exactly 500 the
  // confirmation does.
  if (UserInventory::GetCurrencyValue(CurrencyType::Cash) < currentCustomizationPrice) {
    SpecialOfferParent::ShowPanel();
    SetActive(buyConfirmationParent, false);
    return;
  }
  pending_ = Pending::Customize;
  Open();
  SetAmount(buyPriceLabel, currentCustomizationPrice);
  SetAmount(buyBankLabel, UserInventory::GetCurrencyValue(CurrencyType::Cash));
  SetActive(cashPriceConfirmationParent, true);
  SetActive(diamondPriceConfirmationParent, false);
}

void ConfirmationParent::Open() {
  engine::GameObject* panel = buyConfirmationParent.get();
  if (panel) {
    // Alpha is zeroed before AlphaTweener gets the panel and before SetActive(true), so the panel
    // does not appear at the alpha its last use left.
    if (auto* group = panel->GetComponent<engine::CanvasGroup>()) group->set_alpha(0.f);
    TheManager::AlphaTweener(panel);
  }
  if (engine::GameObject* pivot = buyConfirmationPivot.get()) TheManager::ScaleTweener(pivot);
  if (panel) panel->SetActive(true);
  purchase_detail::SetListArrows(homeGarage.get(), false);
}

void ConfirmationParent::Close() {
  pending_ = Pending::None;
  SetActive(buyConfirmationParent, false);
  purchase_detail::SetListArrows(homeGarage.get(), true);
}

void ConfirmationParent::Callback_ClickConfirm() {
  // Close resets pending_ to None, so the value has to be copied first.
  const Pending what = pending_;
  Close();
  if (what != Pending::Car) return;
  const GameStats::CarProperties* car = purchase_detail::ShownCar(homeGarage.get());
  CurrencyType currency = CurrencyType::Cash;
  if (!car || !purchase_detail::CurrencyOf(car->buyMethob, currency)) return;
  // A refused charge ends here, before the offer is turned off or the car granted.
  if (!purchase_detail::Charge(currency, carPrice)) return;
  if (!isNormal) {
    if (SpecialOfferCar* offer = offerCar.get()) offer->TurnOff();
  }
  purchase_detail::GetCar(homeGarage.get());
  if (isNormal) {
    purchase_detail::SnapListToShown(homeGarage.get());
  } else {
    purchase_detail::EnableCheckReact(homeGarage.get());
  }
}

void ConfirmationParent::Callback_ClickCancel() { Close(); }

bool ConfirmationParent::Invoke(std::string_view operation) {
  if (operation == "Callback_ClickConfirm") {
    Callback_ClickConfirm();
  } else if (operation == "Callback_ClickCancel") {
    Callback_ClickCancel();
  } else {
    return false;
  }
  return true;
}

}  // namespace game
