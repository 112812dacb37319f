/*
 * Runs a timed offer that multiplies a cash reward for a rewarded ad, and a message that displays
 * the gold gained. Each class keeps its instance in a static weak reference set in Awake, so the
 * static Show calls do nothing when no such object exists. Open picks the factor and starts the
 * count-down, whose end closes the offer. Claim asks for the ad, and only its reward pays the cash
 * and starts the GoldFly message and the coin fly.
 */
#include "game/garage/reward_offer.h"

#include <algorithm>

#include "engine/core/random.h"
#include "engine/text/format.h"
#include "engine/ui/graphic.h"
#include "engine/ui/selectable.h"
#include "framework/ads/api/net_caller_api.h"
#include "framework/common/tween_helper.h"
#include "game/garage/magnet_coin_control.h"
#include "game/save/money.h"
#include "game/save/user_inventory.h"
#include "game/ui/tween_animation/tween_animation_base.h"

namespace game {
namespace {

// The count-down waits this long after the offer opens, so its show animation is seen first.
constexpr float kCountDownDelay = 0.77f;

void SetClaimable(engine::Button* button, bool on) {
  if (button) button->set_interactable(on);
}

}  // namespace

// ---- GoldFly ----

void GoldFly::Awake() { _goldFly = this; }

void GoldFly::Show(int value) {
  GoldFly* fly = _goldFly.get();
  if (!fly) return;
  if (engine::Text* text = fly->_valueTxt.get()) text->set_text(engine::text::Format("{0}", value));
  if (auto* animation = fly->_tweenAnimationBase.get()) animation->Show();
}

// ---- MoreGold ----

void MoreGold::Awake() {
  SetClaimable(_claimBtn.get(), false);
  if (engine::Button* button = _claimBtn.get()) button->onClick().Add(this, &MoreGold::Claim);
  _moreGold = this;
}

void MoreGold::OnDestroy() {
  if (engine::Button* button = _claimBtn.get()) button->onClick().Remove(this, &MoreGold::Claim);
  // Stops the count-down together with its object. A reward that arrives later then finds it
  // inactive and still pays.
  if (_tweener) _tweener.Kill();
}

void MoreGold::ShowAdsMoreGold(int value) {
  if (MoreGold* offer = _moreGold.get()) offer->Open(value);
}

void MoreGold::Open(int value) {
  // While an offer is open, a further value is dropped and neither the amount nor the count-down
  // changes.
  if (_isShow) return;
  _isShow = true;
  SetClaimable(_claimBtn.get(), true);
  _currentValue = value;
  // Both ends are included.
  _xValue = _maxXGold > _minXGold ? engine::Random::Range(_minXGold, _maxXGold + 1) : _minXGold;
  if (engine::Text* text = _moreGoldTxt.get()) text->set_text(engine::text::Format("<size=65>x<size=81>{0}", _xValue));
  if (auto* animation = _moreGoldAnimation.get()) animation->Show();
  if (engine::Image* fill = _fill.get()) fill->set_fillAmount(1.f);

  engine::WeakRef<MoreGold> self(this);
  // Fill and closing share this tween. With a _duration of 5 the offer can be claimed for 5.77
  // seconds, delay included.
  _tweener = tarn::TweenHelper::TweenFloatTime(1.f, 0.f, _duration, [self](float value) {
    if (MoreGold* offer = self.get())
      if (engine::Image* fill = offer->_fill.get()) fill->set_fillAmount(value);
  });
  _tweener.SetDelay(kCountDownDelay).OnComplete([self] {
    if (MoreGold* offer = self.get()) offer->Close();
  });
}

void MoreGold::Close() {
  SetClaimable(_claimBtn.get(), false);
  _isShow = false;
  if (auto* animation = _moreGoldAnimation.get()) animation->Hide();
}

void MoreGold::Claim() {
  if (!_isShow) return;
  // The amounts are those of the offer the player tapped, whatever opens later.
  const int extra = money::Times(_currentValue, _xValue);
  // The reward closes the offer that was tapped, not one opened for a later reward meanwhile.
  engine::Tween countDown = _tweener;
  // The action captures values and not the object, so the payout works even after the offer is
  // gone. If the count-down still runs, completing it closes the offer through OnComplete; if it
  // ended during the ad, the offer is already closed.
  tarn::NetCallerAPI::RW_Show(kRewardPlacement, [countDown, extra]() mutable {
    if (countDown.IsActive()) countDown.Complete();
    UserInventory::ChangeCurrency(CurrencyType::Cash, extra, true, true);
    GoldFly::Show(extra);
    if (MagnetCoinControl* coins = MagnetCoinControl::Ins()) coins->Play();
  });
}

}  // namespace game
