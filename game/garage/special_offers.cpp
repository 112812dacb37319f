/*
 * Drives two garage popups through the ad facade: one pays cash for a rewarded ad, the other sells
 * the garage's shown car at a reduced price. Button operations arrive by name in Invoke, and the
 * results of ads come back in callbacks that hold weak handles, so they do nothing to a popup
 * destroyed meanwhile. ShowSpecialOffer has to run before a purchase: it puts the offered car on
 * show and sets the price and ad count that Callback_ClickBuy works with. ShowSpecialOffer and
 * TurnOff share one fade tween, and each kills the running one before it starts its own.
 */
#include "engine/core/log.h"
#include "engine/text/format.h"
#include "engine/text/numbers.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/graphic.h"
#include "framework/ads/api/net_caller_api.h"
#include "framework/common/tween_helper.h"
#include "game/garage/confirmation_parent.h"
#include "game/garage/purchase_shared.h"
#include "game/garage/special_offer_car.h"
#include "game/garage/special_offer_parent.h"
#include "game/save/user_inventory.h"
#include "game/ui/tween_animation/tween_groups.h"

namespace game {

namespace {

using purchase_detail::SetActive;
using purchase_detail::SetText;

constexpr std::string_view kCashOfferPlacement = "special_offer_cash";
constexpr std::string_view kOfferCarPlacement = "buy_car_offer";
constexpr std::string_view kCloseOfferInterstitial = "fa4_mb";
constexpr float kOfferFade = 0.35f;

}  // namespace

// ---- SpecialOfferParent ----

void SpecialOfferParent::Awake() {
  _specialOfferParent = this;
  SetActive(popup, false);
}

void SpecialOfferParent::ShowPanel() {
  SpecialOfferParent* offer = _specialOfferParent.get();
  // One null check below covers both cases: no popup in the scene, and a popup whose sequence is
  // unset or gone.
  auto* sequence = offer ? offer->popup.get() : nullptr;
  if (!sequence) {
    engine::Debug::LogWarning("[SpecialOfferParent] No cash offer in this scene");
    return;
  }
  sequence->Show();
}

void SpecialOfferParent::HidePopup() {
  auto* sequence = popup.get();
  if (!sequence) return;
  // The object is deactivated in Hide's callback, not here, so the hide sequence can play. The
  // callback holds the sequence weakly because it may be destroyed before then.
  engine::WeakRef<Kestrum::TweenAnimation::TweenSequenceCustom> hiding(sequence);
  sequence->Hide([hiding] {
    if (auto* s = hiding.get()) s->gameObject()->SetActive(false);
  });
}

void SpecialOfferParent::Callback_ClickClaim() {
  // The embedded ad is taken down at the tap, not in the reward callback, which comes later or not
  // at all.
  tarn::NetCallerAPI::Mrec_Hide();
  engine::WeakRef<SpecialOfferParent> self(this);
  tarn::NetCallerAPI::RW_Show(kCashOfferPlacement, [self] {
    SpecialOfferParent* offer = self.get();
    if (!offer) return;
    offer->HidePopup();
    UserInventory::ChangeCurrency(CurrencyType::Cash, kCashReward, true, true);
    purchase_detail::EnableCheckReact(offer->garage.get());
    purchase_detail::PlayCoinFly();
  });
}

void SpecialOfferParent::Callback_ClickSkip() {
  tarn::NetCallerAPI::Mrec_Hide();
  engine::WeakRef<SpecialOfferParent> self(this);
  tarn::NetCallerAPI::FA_Show(kCloseOfferInterstitial, [self] {
    SpecialOfferParent* offer = self.get();
    if (!offer) return;
    offer->HidePopup();
    purchase_detail::EnableCheckReact(offer->garage.get());
  });
}

bool SpecialOfferParent::Invoke(std::string_view operation) {
  if (operation == "Callback_ClickClaim") {
    Callback_ClickClaim();
  } else if (operation == "Callback_ClickSkip") {
    Callback_ClickSkip();
  } else {
    return false;
  }
  return true;
}

// ---- CashOfferMrecView ----

void CashOfferMrecView::OnEnable() {
  tarn::NetCallerAPI::Mrec_UpdatePos(mrecPos.get(), uiCamera.get());
  tarn::NetCallerAPI::Mrec_ActivateView();
}

void CashOfferMrecView::OnDisable() { tarn::NetCallerAPI::Mrec_Hide(); }

// ---- SpecialOfferCar ----

void SpecialOfferCar::Awake() {
  _instance = this;
  SetActive(parent, false);
}

void SpecialOfferCar::Show() {
  if (SpecialOfferCar* offer = _instance.get()) offer->gameObject()->SetActive(true);
}

// An odd price loses its remainder: 4,999 gives 2,499. A price of 1 halves to 0 and is raised to
// 1, so the offer price is never zero and a car paid in ads needs at least one ad.
int SpecialOfferCar::OfferPrice(int price) {
  const int half = price / 2;
  return half == 0 ? 1 : half;
}

bool SpecialOfferCar::ShowSpecialOffer() {
  HomeGarage* garage = mainGarage.get();
  GameStats* stats = GameStats::Ins();
  if (!garage || !stats) return false;
  // Read before UpdateShowingCar replaces the shown car; read later, it would name the offered car
  // and closing could not bring the earlier one back.
  lastCarNumber = purchase_detail::ShownIndex(garage);
  const int order = stats->GetOrderSpecialCar();
  // A negative order means there is no car to offer. It must be caught before the cast below,
  // which would turn it into a huge index.
  if (order < 0) return false;
  purchase_detail::UpdateShowingCar(garage, order);
  const GameStats::CarProperties& car = stats->ListCarProperties[static_cast<std::size_t>(order)];

  if (engine::CanvasGroup* group = parent.get()) {
    group->gameObject()->SetActive(true);
    // The buttons stay off until the fade-in completes.
    group->set_interactable(false);
    // A closing fade may still be running, and its completion would deactivate the group that was
    // just shown.
    fade_.Kill();
    engine::WeakRef<engine::CanvasGroup> fading(group);
    fade_ = tarn::TweenHelper::TweenChangeAlphaCanvasGroup(group, 0.f, 1.f, kOfferFade).OnComplete([fading] {
      if (engine::CanvasGroup* g = fading.get()) g->set_interactable(true);
    });
  }
  _isOpen = true;
  currentPrice = OfferPrice(car.price);
  currentWatchedVideo = 0;
  // Each priced case also hides the other two rows, since an earlier offer may have left one of
  // them on.
  switch (car.buyMethob) {
    case BuyMethob::Ads:
      // An ads car with a catalogue price of 6 has an offer price of 3 and starts at "0/3".
      SetText(adsPriceLabel, engine::text::Format("0/{0}", currentPrice));
      SetActive(adsPriceParent, true);
      SetActive(cashPriceParent, false);
      SetActive(diamondPriceParent, false);
      break;
    case BuyMethob::Cash:
      SetText(cashPriceLabel, engine::text::ToString(currentPrice, "n0"));
      SetActive(cashPriceParent, true);
      SetActive(diamondPriceParent, false);
      SetActive(adsPriceParent, false);
      break;
    case BuyMethob::Diamond:
      SetText(diamondPriceLabel, engine::text::ToString(currentPrice, "n0"));
      SetActive(diamondPriceParent, true);
      SetActive(cashPriceParent, false);
      SetActive(adsPriceParent, false);
      break;
    case BuyMethob::DistanceKM:
      break;
  }
  return true;
}

void SpecialOfferCar::TurnOff() {
  // Cleared first, even when there is no group to fade, so that a reward arriving after the close
  // is ignored.
  _isOpen = false;
  engine::CanvasGroup* group = parent.get();
  if (!group) return;
  group->set_interactable(false);
  fade_.Kill();
  engine::WeakRef<engine::CanvasGroup> fading(group);
  fade_ = tarn::TweenHelper::TweenChangeAlphaCanvasGroup(group, 1.f, 0.f, kOfferFade).OnComplete([fading] {
    // The object stays active for the whole fade and goes only at its end.
    if (engine::CanvasGroup* g = fading.get()) g->gameObject()->SetActive(false);
  });
}

// The offer and its car stay in view until the interstitial's callback runs.
void SpecialOfferCar::Callback_ClickX() {
  engine::WeakRef<SpecialOfferCar> self(this);
  tarn::NetCallerAPI::FA_Show(kCloseOfferInterstitial, [self] {
    SpecialOfferCar* offer = self.get();
    if (!offer) return;
    offer->TurnOff();
    purchase_detail::UpdateShowingCar(offer->mainGarage.get(), offer->lastCarNumber);
    purchase_detail::EnableCheckReact(offer->mainGarage.get());
  });
}

void SpecialOfferCar::Callback_ClickBuy() {
  // The car comes from what the garage shows, while the amount comes from currentPrice;
  // ShowSpecialOffer sets both.
  const GameStats::CarProperties* car = purchase_detail::ShownCar(mainGarage.get());
  if (!car) return;
  switch (car->buyMethob) {
    case BuyMethob::Ads: {
      engine::WeakRef<SpecialOfferCar> self(this);
      tarn::NetCallerAPI::RW_Show(kOfferCarPlacement, [self] {
        SpecialOfferCar* offer = self.get();
        // Once TurnOff has run, further rewards stop here, so they cannot grant the car again.
        if (!offer || !offer->_isOpen) return;
        ++offer->currentWatchedVideo;
        // With currentPrice 3, the first two rewards change the label to "1/3" and "2/3"; the
        // third closes the offer and gets the car.
        if (offer->currentWatchedVideo >= offer->currentPrice) {
          offer->TurnOff();
          purchase_detail::GetCar(offer->mainGarage.get());
          purchase_detail::EnableCheckReact(offer->mainGarage.get());
        } else {
          SetText(offer->adsPriceLabel,
                  engine::text::Format("{0}/{1}", offer->currentWatchedVideo, offer->currentPrice));
        }
      });
      return;
    }
    case BuyMethob::Cash:
    case BuyMethob::Diamond: {
      CurrencyType currency = CurrencyType::Cash;
      purchase_detail::CurrencyOf(car->buyMethob, currency);
      // The offer is judged by the price it shows; the confirmation checks again when it charges.
      if (!purchase_detail::CanAfford(currency, currentPrice)) return;
      // The halved price is handed over explicitly, so the confirmation does not have to take it
      // from the catalogue.
      if (ConfirmationParent* confirmation = confirmationPanel.get()) confirmation->ShowConfirmBuyCar(currentPrice, false);
      return;
    }
    case BuyMethob::DistanceKM:
      return;
  }
}

// True means only that the name was known: a buy that stops because the player cannot afford it
// still returns true.
bool SpecialOfferCar::Invoke(std::string_view operation) {
  if (operation == "Callback_ClickX") {
    Callback_ClickX();
  } else if (operation == "Callback_ClickBuy") {
    Callback_ClickBuy();
  } else {
    return false;
  }
  return true;
}

}  // namespace game
