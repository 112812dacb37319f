/*
 * Runs two independent timed overlays. The diamond badge counts scaled time in Update until Show
 * starts a chain of tweens in which each completion starts the next: slide in, drain, slide out,
 * then SetOff, which restarts the wait. A tap asks for a rewarded ad, whose reward can end that
 * chain early through SetOff. The break countdown is a coroutine on real time, started by the ad
 * facade's notice; the display subscribes in Awake and has to unsubscribe in OnDestroy.
 */
#include "game/garage/timed_diamond_offer.h"

#include <cmath>

#include "engine/core/delegate.h"
#include "engine/core/game_object.h"
#include "engine/core/random.h"
#include "engine/core/time.h"
#include "engine/text/format.h"
#include "engine/text/rounding.h"
#include "engine/tween/tween.h"
#include "engine/ui/graphic.h"
#include "engine/ui/rect_transform.h"
#include "framework/ads/api/net_caller_api.h"
#include "framework/common/tween_helper.h"
#include "game/garage/magnet_coin_control.h"
#include "game/save/user_inventory.h"

namespace game {

// ---- AutoDiamondReward ----

void AutoDiamondReward::Start() {
  if (engine::RectTransform* badge = parent.get()) badge->set_anchoredPosition(hidePos);
}

void AutoDiamondReward::Update() {
  // The timer stands still while an offer shows. An unclaimed offer lasts 0.5 + 5 + 0.5 = 6 s, so
  // offers start about 36 s apart.
  if (isShowing_) return;
  if (timer_ >= kWaitSeconds) {
    Show();
    return;
  }
  timer_ += engine::Time::deltaTime();
}

void AutoDiamondReward::Show() {
  isShowing_ = true;
  // Gives each showing its own number, which Callback_OnClick captures to tell this offer from a
  // later one.
  ++offerNo_;
  value_ = engine::Random::Range(1, 5);  // 1 to 4
  if (engine::Text* label = text.get()) label->set_text(engine::text::Format("CLAIM <color=yellow>X{0}</color>", value_));
  engine::Image* fill = fillImg.get();
  if (fill) fill->set_fillAmount(1.f);
  engine::RectTransform* badge = parent.get();
  if (!badge) return;
  badge->set_localScale({1.f, 1.f, 1.f});
  engine::WeakRef<AutoDiamondReward> self(this);
  // Only x moves, from hidePos.x to 0; y stays where Start or SetOff put it.
  tarn::TweenHelper::TweenMoveAnchorTimeX(badge, hidePos.x, 0.f, kSlideSeconds).OnComplete([self] {
    AutoDiamondReward* offer = self.get();
    if (!offer) return;
    engine::RectTransform* rect = offer->parent.get();
    if (!rect) return;
    // The pulse loops without end, so it runs on through the drain and the slide out until
    // KillTweens stops it.
    tarn::TweenHelper::TweenScaleTime(rect, 1.f, 1.15f, kPulseSeconds).SetLoops(-1, engine::LoopType::Yoyo);
    // The drain is tweened on the fill image (or the badge when there is none), so SetOff finds it.
    const auto drained = [self] {
      AutoDiamondReward* shown = self.get();
      if (!shown) return;
      engine::RectTransform* out = shown->parent.get();
      if (!out) return;
      tarn::TweenHelper::TweenMoveAnchorTimeX(out, 0.f, shown->hidePos.x, kSlideSeconds).OnComplete([self] {
        if (AutoDiamondReward* gone = self.get()) gone->SetOff();
      });
    };
    if (engine::Image* ring = offer->fillImg.get())
      tarn::TweenHelper::TweenFillImageTime(ring, 1.f, 0.f, kDrainSeconds).OnComplete(drained);
    else
      tarn::TweenHelper::TweenDelay(kDrainSeconds, drained).SetTarget(rect);
  });
}

// Both targets are needed: the slides and the pulse run on the badge, the drain on the fill image.
void AutoDiamondReward::KillTweens() {
  if (engine::RectTransform* badge = parent.get()) engine::Tweens::Kill(badge);
  if (engine::Image* fill = fillImg.get()) engine::Tweens::Kill(fill);
}

void AutoDiamondReward::SetOff() {
  isShowing_ = false;
  timer_ = 0.f;
  // Killed before the values below are reset, because a running tween would overwrite them on its
  // next update.
  KillTweens();
  if (engine::Image* fill = fillImg.get()) fill->set_fillAmount(1.f);
  if (engine::RectTransform* badge = parent.get()) {
    badge->set_anchoredPosition(hidePos);
    badge->set_localScale({1.f, 1.f, 1.f});
  }
}

void AutoDiamondReward::Callback_OnClick() {
  if (!isShowing_) return;
  engine::WeakRef<AutoDiamondReward> self(this);
  // Number and amount are copied at the tap, since the next Show changes both. If an offer of 3 is
  // tapped and its reward comes while an offer of 1 shows, 3 diamonds are paid and the new offer
  // stays.
  const int offer = offerNo_;
  const int diamonds = value_;
  tarn::NetCallerAPI::RW_Show(kRewardPlacement, [self, offer, diamonds] {
    AutoDiamondReward* badge = self.get();
    // The offer the ad was watched for pays once, also when it slid away meanwhile.
    if (badge && badge->isShowing_ && badge->offerNo_ == offer) badge->SetOff();
    // Outside the check above, so the reward is paid even when the badge is gone.
    UserInventory::ChangeCurrency(CurrencyType::Diamond, diamonds, true, true);
    if (MagnetCoinControl* coins = MagnetCoinControl::Ins()) coins->Play();
  });
}

void AutoDiamondReward::OnDestroy() { KillTweens(); }

bool AutoDiamondReward::Invoke(std::string_view operation) {
  if (operation != "Callback_OnClick") return false;
  Callback_OnClick();
  return true;
}

// ---- AdBreakDisplay ----

namespace {

// The display's identity in the facade's notice list.
engine::HandlerKey NoticeKey(const AdBreakDisplay* display) {
  // Built from the display's address, so Awake and OnDestroy get equal keys although their
  // handlers differ.
  return engine::HandlerKey::Of(static_cast<const void*>(display), 1);
}

}  // namespace

void AdBreakDisplay::Awake() {
  SetOverlay(false);
  // The notice holds a handle, never the display itself: the display may go before the facade.
  engine::WeakRef<AdBreakDisplay> self(this);
  tarn::NetCallerAPI::BreakAd_SubNotifyBeforeShow(tarn::BreakAdNotice(NoticeKey(this), [self](std::string pos, int time) {
    if (AdBreakDisplay* display = self.get()) display->OnBreakAdNotification(std::move(pos), time);
  }));
}

void AdBreakDisplay::OnDestroy() {
  StopDisplay();
  tarn::NetCallerAPI::FA_StopBreakAd();
  // The empty handler only fills the notice; the key identifies the subscription to remove.
  tarn::NetCallerAPI::BreakAd_UnsubNotifyBeforeShow(tarn::BreakAdNotice(NoticeKey(this), [](std::string, int) {}));
}

void AdBreakDisplay::OnBreakAdNotification(std::string /*adPos*/, int time) { DisplayTime(static_cast<float>(time)); }

void AdBreakDisplay::DisplayTime(float time) {
  // Ends an earlier countdown first, or its end would hide the overlay of the new one.
  StopDisplay();
  if (!gameObject()->activeInHierarchy()) return;
  _countDownRoutine = StartCoroutine(CountDown(time));
}

void AdBreakDisplay::StopDisplay() {
  if (_countDownRoutine) {
    StopCoroutine(_countDownRoutine);
    _countDownRoutine = {};
  }
  SetOverlay(false);
}

void AdBreakDisplay::SetOverlay(bool shown) {
  if (engine::GameObject* overlay = _breakAdUI.get(); overlay && overlay->activeSelf() != shown) overlay->SetActive(shown);
}

engine::Routine AdBreakDisplay::CountDown(float time) {
  SetOverlay(true);
  // The end is fixed once in real time, so slow frames do not stretch the countdown and a paused
  // game does not hold it. With a time of 0 or less the loop is skipped and the overlay goes off
  // again at once.
  const double end = engine::Time::realtimeSinceStartupAsDouble() + time;
  for (double now = engine::Time::realtimeSinceStartupAsDouble(); now < end;
       now = engine::Time::realtimeSinceStartupAsDouble()) {
    const double left = end - now;
    // Of 3 s with 2.5 left, the ring is at 0.83 and the label reads "2", because the seconds are
    // rounded down.
    if (engine::Image* fill = _fillCountDown.get()) fill->set_fillAmount(time > 0.f ? static_cast<float>(left / time) : 0.f);
    if (engine::Text* label = _timeTxt.get())
      label->set_text(engine::text::Format("{0}", engine::text::FloorToInt(left)));
    co_await engine::NextFrame{};
  }
  SetOverlay(false);
  _countDownRoutine = {};
}

}  // namespace game
