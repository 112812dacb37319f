/*
 * Carries a finished event from its outcome to a cash payment. FinishedGame computes the amounts,
 * opens the screen and fills the matching panel; the buttons bound in Awake then lead either to
 * the rewarded ad for the tripled total or, through ChooseBehindInterstitial, to the plain total.
 * IsOpen and _answering together keep a result to one payment. On both routes the screen closes
 * and the manager resets or retries the event before PayCash runs.
 */
#include "game/events/finish_event_gameplay.h"

#include "engine/text/format.h"
#include "engine/ui/graphic.h"
#include "engine/ui/selectable.h"
#include "framework/ads/api/net_caller_api.h"
#include "game/events/event_ads.h"
#include "game/events/game_event_base.h"
#include "game/events/game_event_manager.h"
#include "game/garage/magnet_coin_control.h"
#include "game/garage/reward_offer.h"
#include "game/save/user_data_save.h"
#include "game/save/user_event.h"
#include "game/save/money.h"
#include "game/save/user_inventory.h"

#include <algorithm>
#include <cctype>
#include <string>

namespace game {

// Stops at the shorter of the two lists, so surplus values or labels are ignored, and a label that
// no longer exists is skipped.
void FinishRewardUI::SetValue(const std::vector<int>& values) const {
  for (std::size_t i = 0; i < values.size() && i < _rewardTexts.size(); ++i)
    if (engine::Text* label = _rewardTexts[i].get()) label->set_text(engine::text::Format("+{0}", values[i]));
}

void FinishEventGameplay::Awake() {
  if (engine::GameObject* screen = finishedParent.get()) screen->SetActive(false);
  engine::WeakRef<FinishEventGameplay> self(this);
  // The handler holds a weak reference, so a click that arrives after the screen is destroyed does
  // nothing. The subscriptions are collected in _buttons, which ties them to this component.
  auto bind = [&](engine::Button* button, void (FinishEventGameplay::*action)()) {
    if (button)
      _buttons += button->onClick().Subscribe([self, action] {
        if (FinishEventGameplay* screen = self.get()) (screen->*action)();
      });
  };
  bind(x3Button.get(), &FinishEventGameplay::Success_OnClickX3);
  bind(claimButton.get(), &FinishEventGameplay::OnClickMissOut);
  bind(retryButton.get(), &FinishEventGameplay::Fail_OnClickRetry);
  // Exit shares the claim handler because both leave the event; what differs is the total
  // FinishedGame stored.
  bind(exitButton.get(), &FinishEventGameplay::OnClickMissOut);
}

// An unset finishedParent counts as closed, which makes the click handlers return at once.
bool FinishEventGameplay::IsOpen() const {
  engine::GameObject* screen = finishedParent.get();
  return screen && screen->activeSelf();
}

void FinishEventGameplay::FinishedGame(bool success, GameEventBase* gameEvent) {
  if (!gameEvent) return;
  std::string type = gameEvent->GetEventType();
  // Passing the character as unsigned char matters, since tolower is undefined for negative
  // values. A won first time trial is logged as gp_event_play_timetrial_0_0_True.
  std::transform(type.begin(), type.end(), type.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  tarn::NetCallerAPI::LogEvent(
      engine::text::Format("gp_event_play_{0}_{1}_{2}_{3}", type, gameEvent->GetEventNo(), 0, success));
  // A claim or retry leaves this flag set, so without the reset the next result would ignore its
  // buttons.
  _answering = false;
  if (engine::GameObject* screen = finishedParent.get()) screen->SetActive(true);
  tarn::NetCallerAPI::Mrec_UpdatePos(mrecPos.get(), uiCamera.get());
  tarn::NetCallerAPI::Mrec_ActivateView();
  _missionReward = success ? gameEvent->WinCash : gameEvent->LoseCash;
  // Integer division drops the fraction: a win of 1003 gives a bonus of 250 and a total of 1253. A
  // loss has no bonus, so its total is just LoseCash.
  _bonusReward = success ? _missionReward / 4 : 0;
  _totalReward = money::Add(_missionReward, _bonusReward);
  if (FinishRewardUI* panel = successParent.get()) panel->gameObject()->SetActive(success);
  if (FinishRewardUI* panel = failParent.get()) panel->gameObject()->SetActive(!success);
  if (success) {
    if (FinishRewardUI* panel = successParent.get())
      panel->SetValue({_missionReward, _bonusReward, _totalReward, money::Times(_totalReward, 3)});
  } else if (FinishRewardUI* panel = failParent.get()) {
    // The last label repeats the total because a retry pays the same amount as leaving.
    panel->SetValue({_missionReward, _bonusReward, _totalReward, _totalReward});
  }
}

void FinishEventGameplay::Close() {
  if (engine::GameObject* screen = finishedParent.get()) screen->SetActive(false);
}

void FinishEventGameplay::PayCash(int amount) {
  // The event's completion was recorded when the result closed; it goes to disk with the cash.
  UserInventory::ChangeCurrency(CurrencyType::Cash, amount, true, false);
  UserDataSave::SavePayment({&UserEvent::Save});
  if (MagnetCoinControl* coins = MagnetCoinControl::Ins()) coins->Play();
}

// Does not set _answering before the ad, so if no reward is granted the player can still claim or
// try again. The callback therefore repeats the checks itself.
void FinishEventGameplay::Success_OnClickX3() {
  if (!IsOpen() || _answering) return;
  tarn::NetCallerAPI::Mrec_Hide();
  engine::WeakRef<FinishEventGameplay> self(this);
  tarn::NetCallerAPI::RW_Show(kTripleRewardPlacement, [self] {
    FinishEventGameplay* screen = self.get();
    // One payment per result: a reward that arrives after another choice was made pays nothing.
    if (!screen || !screen->IsOpen() || screen->_answering) return;
    screen->_answering = true;
    const int reward = money::Times(screen->_totalReward, 3);
    screen->Close();
    if (GameEventManager* manager = screen->gameEventManager.get()) manager->ResetEvent();
    PayCash(reward);
  });
}

void FinishEventGameplay::Fail_OnClickRetry() { ChooseBehindInterstitial(false); }

void FinishEventGameplay::OnClickMissOut() { ChooseBehindInterstitial(true); }

void FinishEventGameplay::ChooseBehindInterstitial(bool leave) {
  if (!IsOpen() || _answering) return;
  // Set before the ad is requested, so taps made while it shows are dropped. It stays set until
  // the next FinishedGame.
  _answering = true;
  tarn::NetCallerAPI::Mrec_Hide();
  engine::WeakRef<FinishEventGameplay> self(this);
  ShowInterstitialThen(kInterstitialPlacement, [self, leave] {
    FinishEventGameplay* screen = self.get();
    if (!screen) return;
    // Copied before the manager is called, so nothing a reset or retry does to this screen can
    // change the amount paid.
    const int reward = screen->_totalReward;
    screen->Close();
    if (GameEventManager* manager = screen->gameEventManager.get()) leave ? manager->ResetEvent() : manager->RetryEvent();
    if (leave) MoreGold::ShowAdsMoreGold(reward);
    PayCash(reward);
  });
}

}  // namespace game
