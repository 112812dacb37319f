#pragma once
// The drive scene's reward feedback: the flying cash amount and the offer to multiply a cash reward
// for a rewarded ad.

#include "engine/core/mono_behaviour.h"
#include "engine/core/object.h"
#include "engine/tween/tween.h"

namespace engine {
class Button;
class Image;
class Text;
}  // namespace engine

namespace game {

namespace Kestrum::TweenAnimation {
class TweenAnimationBase;
}

// Shows the amount of cash just earned.
class GoldFly : public engine::MonoBehaviour {
 public:
  engine::WeakRef<engine::Text> _valueTxt;
  engine::WeakRef<Kestrum::TweenAnimation::TweenAnimationBase> _tweenAnimationBase;

  // Shows the value on the scene's display; nothing without one.
  static void Show(int value);
  static GoldFly* instance() { return _goldFly.get(); }

 protected:
  void Awake() override;

 private:
  static inline engine::WeakRef<GoldFly> _goldFly;
};

// For a short while after a cash reward, offers the same amount again times a random factor for a
// rewarded ad; the extra cash is paid only when the ad grants its reward.
class MoreGold : public engine::MonoBehaviour {
 public:
  static constexpr const char* kRewardPlacement = "auto_gold";

  float _duration = 5.f;
  int _minXGold = 2;
  int _maxXGold = 5;
  engine::WeakRef<engine::Text> _moreGoldTxt;
  engine::WeakRef<engine::Button> _claimBtn;
  engine::WeakRef<engine::Image> _fill;
  engine::WeakRef<Kestrum::TweenAnimation::TweenAnimationBase> _moreGoldAnimation;

  // Opens the offer on the base amount the caller has already paid; ignored while one shows.
  static void ShowAdsMoreGold(int value);
  static MoreGold* instance() { return _moreGold.get(); }

  // The offer's button: asks for the rewarded ad.
  void Claim();

  bool isShow() const { return _isShow; }
  int xValue() const { return _xValue; }
  int currentValue() const { return _currentValue; }

 protected:
  void Awake() override;
  void OnDestroy() override;

 private:
  void Open(int value);
  void Close();
  bool _isShow = false;
  int _xValue = 0;
  int _currentValue = 0;
  engine::Tween _tweener;
  static inline engine::WeakRef<MoreGold> _moreGold;
};

}  // namespace game
