/*
 * Shows a customisation item's price as cash or as a count of ads; Initialized stores the method
 * and price, and SetupContent can then be called again as the ad count grows.
 */
#include "game/garage/customize_buy_button.h"

#include "engine/core/game_object.h"
#include "engine/text/format.h"
#include "engine/ui/graphic.h"
#include "game/ui/tween_animation/tween_animation_base.h"

namespace game {

void ButtonBuyMethod::Initialized(BuyMethob buyMethob, int price, int adsWatched) {
  _buyMethob = buyMethob;
  _price = price;
  if (Kestrum::TweenAnimation::TweenAnimationBase* animation = _animation.get())
    animation->Show();
  else
    gameObject()->SetActive(true);
  // Runs after the button is shown, because for diamonds or distance it hides the object again.
  SetupContent(adsWatched);
}

void ButtonBuyMethod::SetupContent(int adsWatched) {
  _currentValue = adsWatched;
  const bool cash = _buyMethob == BuyMethob::Cash;
  const bool ads = _buyMethob == BuyMethob::Ads;
  if (!cash && !ads) {
    Disable();
    return;
  }
  if (_cashParent) _cashParent->SetActive(cash);
  if (_adsParent) _adsParent->SetActive(ads);
  if (cash && _cashPrice) _cashPrice->set_text(engine::text::Format("<sprite=0> {0}", _price));
  // A price of 3 with 1 ad watched ends in "(1/3)"; a price of 1 needs no count.
  if (ads && _adsPrice)
    _adsPrice->set_text(_price < 2 ? std::string("WATCH AD")
                                   : engine::text::Format("WATCH AD <color=white>({0}/{1})", _currentValue, _price));
}

void ButtonBuyMethod::Disable() { gameObject()->SetActive(false); }

}  // namespace game
