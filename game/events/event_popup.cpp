/*
 * Runs an offer from its trigger to its answer. Update counts idle game time and picks an event,
 * and ActivateEventTriggerParent fills the panel and slows the game. RestartCountDown is a
 * separate step that starts the automatic accept. Both answers silence the buttons and the
 * count-down first, then pass through an interstitial, and only its completion restores the time
 * scale and clears event_IsActive. Callbacks that may come after the scene has gone hold the popup
 * weakly.
 */
#include "game/events/event_popup.h"

#include <algorithm>
#include <cctype>
#include <exception>
#include <string>
#include <vector>

#include "engine/core/log.h"
#include "engine/core/random.h"
#include "engine/core/time.h"
#include "engine/text/format.h"
#include "engine/text/rounding.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/graphic.h"
#include "engine/ui/selectable.h"
#include "framework/ads/api/net_caller_api.h"
#include "framework/ads/api/net_event_system.h"
#include "framework/common/tween_helper.h"
#include "game/events/event_ads.h"
#include "game/events/game_event_base.h"
#include "game/events/game_event_manager.h"
#include "game/save/user_event.h"
#include "game/garage/mission_mileage.h"
#include "game/state/game_manager.h"
#include "game/ui/loading/loading_manager.h"
#include "game/ui/tween_animation/tween_animation_base.h"

namespace game {

namespace {

// The cast to unsigned char matters: std::tolower is undefined for negative char values other than
// EOF.
std::string Lower(std::string text) {
  std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return text;
}

}  // namespace

bool EventPopup::MissionShowsReward() {
  const MissionMileage* missions = MissionMileage::Ins();
  return missions && missions->IsShowReward();
}

// Remote values of 0 or less leave the defaults in place, and fractions are cut: 7.9 becomes 7
// seconds.
void EventPopup::Awake() {
  if (GameManager* gm = GameManager::Ins()) {
    const CustomConfig& config = gm->remoteCustomConfig();
    // The game manager has refused seconds past what an int holds; the conversion saturates all the same.
    if (config.eventPopup_AutoEventTime > 0.f)
      autoEventTime = engine::text::SaturateToInt(config.eventPopup_AutoEventTime);
    if (config.eventPopup_TimeDisable > 0.f) timeDisable = engine::text::SaturateToInt(config.eventPopup_TimeDisable);
  }
  _gameEventManager = GetComponent<GameEventManager>();
  engine::WeakRef<EventPopup> self(this);
  _fsDisplayed = tarn::NetEventSystem::OnFsDisplayed().Subscribe([self](const tarn::AdInfo& info) {
    if (EventPopup* popup = self.get()) popup->OnFsDisplay(info);
  });
}

void EventPopup::Start() {
  engine::WeakRef<EventPopup> self(this);
  if (engine::Button* accept = event_AcceptBtn.get())
    _buttons += accept->onClick().Subscribe([self] {
      if (EventPopup* popup = self.get()) popup->Event_OnClickAccept();
    });
  if (engine::Button* giveUp = event_GiveUpBtn.get())
    _buttons += giveUp->onClick().Subscribe([self] {
      if (EventPopup* popup = self.get()) popup->Event_OnClickGiveUp();
    });
}

void EventPopup::OnDestroy() {
  _fsDisplayed.Disconnect();
  _buttons.Clear();
  // A scene left while an offer shows must not leave the game crawling.
  EndSlowMotion();
}

void EventPopup::OnFsDisplay(const tarn::AdInfo&) { noEventTime = 0.f; }

// The idle clock stands still during an offer or an event. It is not reset when the mission reward
// or a lack of active events holds the offer back, so the offer comes on the first frame that
// allows it.
void EventPopup::Update() {
  GameEventManager* manager = _gameEventManager.get();
  if (event_IsActive || !manager || manager->IsPlayEvent()) return;
  noEventTime += engine::Time::deltaTime();
  if (noEventTime < static_cast<float>(autoEventTime) || MissionShowsReward()) return;
  std::vector<GameEventBase*> shown;
  for (const auto& ref : manager->AllEventIngames())
    if (GameEventBase* gameEvent = ref.get(); gameEvent && gameEvent->gameObject()->activeInHierarchy())
      shown.push_back(gameEvent);
  if (shown.empty()) return;
  manager->set_TeleportOldPosition(true);
  GameEventBase* chosen = nullptr;
  // Until a time trial is on record, the first idle offer of this popup is the event named by
  // _startEventId. Later ones are drawn at random from the active events.
  if (UserEvent::GetEventNo("TimeTrial") != 0 || _isPlayerJoinFirstTimeTrial) {
    chosen = shown[static_cast<std::size_t>(engine::Random::Range(0, static_cast<int>(shown.size())))];
  } else {
    _isPlayerJoinFirstTimeTrial = true;
    // Searches all the events, not just the active ones, so the first offer does not depend on its
    // marker being shown.
    for (const auto& ref : manager->AllEventIngames())
      if (GameEventBase* gameEvent = ref.get(); gameEvent && gameEvent->EventId() == _startEventId) chosen = gameEvent;
    // A catalogue without the first event offers one of the shown events instead.
    if (!chosen) chosen = shown.front();
  }
  ActivateEventTriggerParent(chosen, true);
  // Activation can refuse without telling the caller, so the state is checked before a count-down
  // starts for an offer that was not made.
  if (event_IsActive && _selectedGameEvent.get() == chosen) RestartCountDown();
}

// Fills and shows the offer but starts no count-down; the caller does that next. While an offer is
// up or offers are blocked, a call for the selected event only stops its count-down, ready for a
// restart, and other events are ignored.
void EventPopup::ActivateEventTriggerParent(GameEventBase* gameEvent, bool) {
  if (!gameEvent) return;
  if (!event_Eventable || event_IsActive) {
    if (_selectedGameEvent.get() == gameEvent) StopCoroutine(_delayDisableRoutine);
    return;
  }
  _selectedGameEvent = gameEvent;
  event_IsActive = true;
  currentEventType = gameEvent->GetEventType();
  // Kept zero-based for the analytics name, while the title adds 1: TimeTrial_0 is logged with 0
  // and shown as "TIME TRIAL 1".
  currentEventNo = std::to_string(gameEvent->GetEventNo());
  currentEventLv = 0;
  if (engine::Text* reward = event_RewardText.get())
    reward->set_text(engine::text::Format("REWARD <sprite=0> {0}", gameEvent->WinCash));
  if (engine::Image* icon = event_Icon.get()) icon->set_sprite(gameEvent->EventIcon);
  if (engine::Text* title = event_TitleLabel.get())
    title->set_text(engine::text::Format("{0} {1}", gameEvent->EventDisplayName, gameEvent->GetEventNo() + 1));
  Event_SetCountDownText(timeDisable);
  if (auto* anim = _eventPopupAnim.get()) anim->Show();
  // Saved only on entering slow motion; saving it again during one would make 0.05 the scale to
  // return to.
  if (!_slowMotion) {
    _timeScaleBeforeOffer = engine::Time::timeScale();
    _slowMotion = true;
  }
  engine::Time::set_timeScale(kSlowMotion);
  SetButtonsInteractable(true);
  ToggleTopParent(false);
  StopCoroutine(_delayDisableRoutine);
  SendShowEvent("");
}

void EventPopup::RestartCountDown() {
  // Without the stop, two count-downs would lower event_Time together and accept too early.
  StopCoroutine(_delayDisableRoutine);
  _delayDisableRoutine = StartCoroutine(Event_CountDown());
}

// Waits in real time, because at a scale of 0.05 one game second lasts 20 real ones. From 5 the
// label goes down to 0 after five waits, and the accept follows at once.
engine::Routine EventPopup::Event_CountDown() {
  event_Time = timeDisable;
  while (true) {
    if (event_Time <= 0) {
      // This routine answers the offer: accept must not stop it while it runs.
      _delayDisableRoutine = {};
      Event_OnClickAccept();
      co_return;
    }
    co_await engine::WaitForSecondsRealtime{1.f};
    --event_Time;
    Event_SetCountDownText(event_Time);
  }
}

void EventPopup::Event_SetCountDownText(int seconds) {
  if (engine::Text* label = event_CountDownText.get()) label->set_text(engine::text::Format(kCountDownFormat, seconds));
}

void EventPopup::StopCountDowns() {
  if (event_CountDownRoutine) StopCoroutine(event_CountDownRoutine);
  // The count-down itself may be what accepts: it ends on its own right after.
  if (_delayDisableRoutine) StopCoroutine(_delayDisableRoutine);
}

// Reached from the button and from the count-down. event_IsActive stays true until the
// interstitial is over, so it is the disabled buttons and the stopped count-down that keep a
// second answer out.
void EventPopup::Event_OnClickAccept() {
  if (!event_IsActive) return;
  SetButtonsInteractable(false);
  noEventTime = 0.f;
  StopCountDowns();
  if (auto* anim = _eventPopupAnim.get()) anim->Hide();
  engine::WeakRef<EventPopup> self(this);
  // The overlay outlives the scene: it goes even when the popup went first.
  auto hideOverlay = [] {
    if (LoadingManager::Get(std::string(LoadingConst::SPLASH))) LoadingManager::HideLoading(std::string(LoadingConst::SPLASH));
  };
  // Runs once the interstitial is done. Normal time returns before EventStart, and the overlay
  // goes last, so it covers the start of the event.
  auto start = [self, hideOverlay] {
    if (EventPopup* popup = self.get()) {
      popup->EndSlowMotion();
      popup->event_IsActive = false;
      popup->ToggleTopParent(true);
      if (GameEventManager* manager = popup->_gameEventManager.get())
        manager->EventStart(popup->_selectedGameEvent.get());
    }
    hideOverlay();
  };
  try {
    // The overlay comes up first and the interstitial is asked for from its callback, so the scene
    // is already covered when the ad closes.
    LoadingManager::ShowLoading(std::string(LoadingConst::SPLASH), [self, start, hideOverlay] {
      // A scene left while the overlay came up has no event to start: no interstitial for it.
      if (!self) {
        hideOverlay();
        return;
      }
      ShowInterstitialThen("fa16_accept", start);
    });
  } catch (const std::exception& error) {
    // Without the overlay the event still starts behind the interstitial.
    engine::Debug::LogWarning([&] { return std::string("[EventPopup] ") + error.what(); });
    ShowInterstitialThen("fa16_accept", start);
  }
  // Logs the choice itself, without waiting for the overlay or the ad.
  SendShowEvent("_yes");
}

// Unlike accepting, this uses no overlay, and the panel stays up with dead buttons until the
// interstitial is over.
void EventPopup::Event_OnClickGiveUp() {
  if (!event_IsActive) return;
  SetButtonsInteractable(false);
  noEventTime = 0.f;
  StopCountDowns();
  engine::WeakRef<EventPopup> self(this);
  ShowInterstitialThen("fa15_give_up", [self] {
    EventPopup* popup = self.get();
    if (!popup) return;
    popup->EndSlowMotion();
    popup->event_IsActive = false;
    popup->ToggleTopParent(true);
    if (auto* anim = popup->_eventPopupAnim.get()) anim->Hide();
  });
  SendShowEvent("_no");
}

// Blocks markers and idle offers alike. The idle clock keeps running, so an offer that falls due
// meanwhile is made once the block ends.
void EventPopup::DelayPopup() {
  event_Eventable = false;
  engine::WeakRef<EventPopup> self(this);
  tarn::TweenHelper::TweenDelay(2.f, [self] {
    if (EventPopup* popup = self.get()) popup->event_Eventable = true;
  });
}

void EventPopup::SetButtonsInteractable(bool interactable) {
  for (engine::Button* button : {event_GiveUpBtn.get(), event_AcceptBtn.get()})
    if (button) button->set_interactable(interactable);
}

void EventPopup::ToggleTopParent(bool shown) {
  if (engine::CanvasGroup* group = topParent.get()) {
    group->set_alpha(shown ? 1.f : 0.f);
    // A group with an alpha of 0 would still catch taps, so its raycasts are switched along with
    // it.
    group->set_blocksRaycasts(shown);
  }
}

// Does nothing when no slow motion is on, so OnDestroy can call it after an answer already has. A
// scale of 0.5 before the offer comes back as 0.5, but one set to 0 during the offer stays 0.
void EventPopup::EndSlowMotion() {
  if (!_slowMotion) return;
  _slowMotion = false;
  // Back to what ran before the offer, unless something else has changed the scale meanwhile.
  if (engine::Time::timeScale() == kSlowMotion) engine::Time::set_timeScale(_timeScaleBeforeOffer);
}

// The suffix separates the offer from its answers: "gp_event_show_timetrial_0_0" when shown, with
// "_yes" or "_no" added when answered.
void EventPopup::SendShowEvent(const char* suffix) const {
  tarn::NetCallerAPI::LogEvent(
      engine::text::Format("gp_event_show_{0}_{1}_{2}", Lower(currentEventType), currentEventNo, currentEventLv) + suffix);
}

}  // namespace game
