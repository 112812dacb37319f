#pragma once
// Two timed overlays: the diamond badge that slides in every 30 seconds of play with an offer for a
// rewarded ad, and the countdown shown before a break interstitial of the ad framework.

#include <string>

#include "engine/core/math.h"
#include "engine/core/mono_behaviour.h"
#include "engine/core/object.h"
#include "engine/core/routine.h"
#include "game/garage/purchase_button.h"

namespace engine {
class Image;
class RectTransform;
class Text;
}  // namespace engine

namespace game {

namespace Kestrum::TweenAnimation {
class TweenAnimationBase;
}

// Every 30 s of scaled time while away, slides in an offer of 1 to 4 diamonds for a rewarded ad; the
// offer drains a ring over 5 s and slides away unless claimed. The diamonds are paid only in the
// rewarded ad's reward action.
class AutoDiamondReward : public engine::MonoBehaviour, public IButtonOperations {
 public:
  static constexpr const char* kRewardPlacement = "auto_diamond";
  static constexpr float kWaitSeconds = 30.f;
  static constexpr float kSlideSeconds = 0.5f;
  static constexpr float kPulseSeconds = 0.5f;
  static constexpr float kDrainSeconds = 5.f;

  engine::WeakRef<engine::RectTransform> parent;
  engine::WeakRef<engine::Text> text;
  engine::WeakRef<engine::Image> fillImg;
  int MaxTime = 30;  // kept for the scene; the wait is kWaitSeconds
  engine::Vector2 hidePos{450.f, 902.f};

  // The badge's button: asks for the rewarded ad while an offer shows.
  void Callback_OnClick();
  void Show();
  void SetOff();
  bool Invoke(std::string_view operation) override;

  float timer() const { return timer_; }
  bool isShowing() const { return isShowing_; }
  int value() const { return value_; }

 protected:
  void Start() override;
  void Update() override;
  void OnDestroy() override;

 private:
  void KillTweens();
  float timer_ = 0.f;
  bool isShowing_ = false;
  int value_ = 0;
  // Which offer a reward belongs to: one that ended before its reward came is not paid again.
  int offerNo_ = 0;
};

// Shows a countdown over the seconds before a break interstitial, and stops the break-ad cycle when
// it goes.
class AdBreakDisplay : public engine::MonoBehaviour {
 public:
  engine::WeakRef<Kestrum::TweenAnimation::TweenAnimationBase> _animation;  // not used
  engine::WeakRef<engine::GameObject> _breakAdUI;
  engine::WeakRef<engine::Image> _fillCountDown;
  engine::WeakRef<engine::Text> _timeTxt;

  // The break-ad notice: the ad's placement and the seconds until it shows.
  void OnBreakAdNotification(std::string adPos, int time);
  void DisplayTime(float time);
  void StopDisplay();

  bool counting() const { return _countDownRoutine.running(); }

 protected:
  void Awake() override;
  void OnDestroy() override;

 private:
  engine::Routine CountDown(float time);
  void SetOverlay(bool shown);
  engine::Coroutine _countDownRoutine;
};

}  // namespace game
