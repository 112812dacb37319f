/*
 * Gives purchase code access to the garage that tolerates a missing one, and a single place where
 * a balance is checked and reduced. The garage helpers turn a null garage or a lost car list into
 * a default value or no action, so callers need no check of their own. CurrencyOf turns a buy
 * method into the currency that CanAfford and Charge work with. Charge runs CanAfford itself, so
 * the balance is tested right before it is reduced.
 */
#include "game/garage/purchase_shared.h"

#include "engine/core/log.h"
#include "engine/ui/graphic.h"
#include "game/garage/home_garage.h"
#include "game/garage/magnet_coin_control.h"
#include "game/garage/special_offer_parent.h"
#include "game/save/user_inventory.h"
#include "game/ui/scrollers/snap_scroll.h"

namespace game::purchase_detail {

void SetText(const engine::WeakRef<engine::Text>& label, std::string text) {
  if (engine::Text* t = label.get()) t->set_text(std::move(text));
}

const GameStats::CarProperties* ShownCar(const HomeGarage* garage) { return garage ? garage->scp : nullptr; }

int ShownPrice(const HomeGarage* garage) { return garage ? garage->currentPrice : 0; }

// The index is read from the car list, so a lost list gives 0 as well, which is also the number of
// the first row.
int ShownIndex(const HomeGarage* garage) {
  const SnapScroll* list = garage ? garage->listCarSnapScroll.get() : nullptr;
  return list ? list->currentNumber : 0;
}

void GetCar(HomeGarage* garage) {
  if (garage) garage->GetCar();
}

void UpdateShowingCar(HomeGarage* garage, int order) {
  if (garage) garage->UpdateShowingCar(order);
}

void EnableCheckReact(HomeGarage* garage) {
  if (garage) garage->EnableCheckReact();
}

void SnapListToShown(HomeGarage* garage) {
  if (SnapScroll* list = garage ? garage->listCarSnapScroll.get() : nullptr) list->UpdateScroll(false);
}

void SetListArrows(HomeGarage* garage, bool interactable) {
  if (SnapScroll* list = garage ? garage->listCarSnapScroll.get() : nullptr) list->SetActiveArrowBtn(interactable);
}

void SetCarPrefs(const GameStats::CarProperties& properties) { HomeGarage::SetCarPrefs(properties); }

// A balance equal to the price is enough: 50 diamonds cover a price of 50, 49 do not. A cash
// shortage opens a panel, so this is no silent query.
bool CanAfford(CurrencyType currency, int price) {
  if (UserInventory::GetCurrencyValue(currency) >= price) return true;
  if (currency == CurrencyType::Cash) {
    engine::Debug::Log("Not enough cash");
    SpecialOfferParent::ShowPanel();
  } else {
    engine::Debug::Log("Not enough diamond");
  }
  return false;
}

bool Charge(CurrencyType currency, int price) {
  if (!CanAfford(currency, price)) return false;
  UserInventory::ChangeCurrency(currency, -price, true, false);
  return true;
}

// The out parameter is written only when the result is true; otherwise the caller's value stays as
// it was.
bool CurrencyOf(BuyMethob method, CurrencyType& currency) {
  switch (method) {
    case BuyMethob::Cash:
      currency = CurrencyType::Cash;
      return true;
    case BuyMethob::Diamond:
      currency = CurrencyType::Diamond;
      return true;
    case BuyMethob::Ads:
    case BuyMethob::DistanceKM:
      break;
  }
  return false;
}

void PlayCoinFly() {
  if (MagnetCoinControl* coins = MagnetCoinControl::Ins()) coins->Play();
}

}  // namespace game::purchase_detail
