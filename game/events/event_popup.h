#pragma once
// The offer of a challenge event while driving in free roam: made when the car drives into an event's
// marker or after a while without offers, shown in slow motion with a real-time count-down that
// accepts by itself; accept and give-up each pass through an interstitial.

#include <string>

#include "engine/core/delegate.h"
#include "engine/core/mono_behaviour.h"
#include "engine/core/object.h"
#include "engine/core/routine.h"

namespace engine {
class Button;
class CanvasGroup;
class Image;
class Text;
}  // namespace engine

namespace tarn {
struct AdInfo;
}

namespace game {

namespace Kestrum::TweenAnimation {
class TweenAnimationBase;
}

class GameEventBase;
class GameEventManager;

// Offers one event at a time; lives on the manager's object.
class EventPopup : public engine::MonoBehaviour {
 public:
  static constexpr const char* kCountDownFormat = "AUTOMATICAL ACCEPT QUEST IN <color=red>{0} SECONDS</color>";
  static constexpr float kSlowMotion = 0.05f;

  engine::WeakRef<engine::CanvasGroup> topParent;
  engine::WeakRef<Kestrum::TweenAnimation::TweenAnimationBase> _eventPopupAnim;
  engine::WeakRef<engine::Text> event_TitleLabel, event_CountDownText, event_RewardText;
  engine::WeakRef<engine::Image> event_Icon;
  engine::WeakRef<engine::Button> event_GiveUpBtn, event_AcceptBtn;
  bool event_Eventable = true;
  bool event_IsActive = false;
  int event_Time = 0;
  engine::Coroutine event_CountDownRoutine;
  float noEventTime = 0.f;
  bool checkNoEvent = false;
  int autoEventTime = 20;
  int timeDisable = 5;
  std::string currentEventType;
  std::string currentEventNo;
  int currentEventLv = 0;
  std::string _startEventId = "TimeTrial_0";

  // A displayed full-screen ad restarts the idle wait.
  void OnFsDisplay(const tarn::AdInfo& info);
  // Offers the event; the flag is not used.
  void ActivateEventTriggerParent(GameEventBase* gameEvent, bool fromIdle);
  // The auto-accept count-down, on real time.
  engine::Routine Event_CountDown();
  // Starts the count-down afresh into the running count-down's handle.
  void RestartCountDown();
  void Event_OnClickAccept();
  void Event_OnClickGiveUp();
  void Event_SetCountDownText(int seconds);
  // Blocks offers for 2 s of game time.
  void DelayPopup();
  void CallDelayDisable() { RestartCountDown(); }
  void SetPosPopup(bool top) { (void)top; }

  GameEventBase* SelectedGameEvent() const { return _selectedGameEvent.get(); }
  bool CountDownRunning() const { return _delayDisableRoutine.running(); }
  bool IsPlayerJoinFirstTimeTrial() const { return _isPlayerJoinFirstTimeTrial; }

 protected:
  void Awake() override;
  void Start() override;
  void Update() override;
  void OnDestroy() override;

 private:
  // The distance mission's reward keeps idle offers back.
  static bool MissionShowsReward();
  void StopCountDowns();
  void SetButtonsInteractable(bool interactable);
  void ToggleTopParent(bool shown);
  // Leaves slow motion for the time scale there was before the offer.
  void EndSlowMotion();
  void SendShowEvent(const char* suffix) const;

  engine::WeakRef<GameEventManager> _gameEventManager;
  engine::WeakRef<GameEventBase> _selectedGameEvent;
  bool _isPlayerJoinFirstTimeTrial = false;
  engine::Coroutine _delayDisableRoutine;
  bool _slowMotion = false;
  float _timeScaleBeforeOffer = 1.f;
  engine::Subscription _fsDisplayed;
  engine::SubscriptionBag _buttons;
};

}  // namespace game
