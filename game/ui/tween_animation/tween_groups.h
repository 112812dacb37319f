#pragma once
// Animation components made of other animation components: a group played together, a sequence of
// steps played one after another, and a list of entries each started after its own delay.

#include <memory>
#include <vector>

#include "engine/core/object.h"
#include "engine/tween/tween.h"
#include "game/ui/tween_animation/tween_animation.h"
#include "game/ui/tween_animation/tween_animation_base.h"

namespace game::Kestrum::TweenAnimation {

// Plays every other animation component of its object together; completes with the longest
// single-property member (start delay plus duration, the earlier member winning ties).
class TweenAnimationObject : public TweenAnimationBase {
 public:
  void Show(std::function<void()> callback = nullptr) override;
  void Hide(std::function<void()> callback = nullptr) override;
  void Kill() override {}
  void Complete() override {}

  const std::vector<engine::WeakRef<TweenAnimationBase>>& tweenAnimations() const { return _tweenAnimations; }
  const AnimationDebug* animationDebug() const { return AnimationDebug_.get(); }

 protected:
  void Awake() override;

 private:
  std::unique_ptr<AnimationDebug> AnimationDebug_;
  std::vector<engine::WeakRef<TweenAnimationBase>> _tweenAnimations;
};

// One step of a sequence: its animation and whether the base is shown or hidden after it.
struct AnimationSequenceSetting {
  engine::WeakRef<TweenAnimationBase> tweenAnimation;
  bool IsShowBase = false;
  bool IsHideBase = false;
};

struct SequenceOption {
  std::vector<AnimationSequenceSetting> Sequences;
};

// Plays its show (or hide) steps strictly one after another after a start delay, as a routine of its
// object; a step's own Show plays also in a hide (the hide steps are animations of a hiding effect).
class TweenSequenceAnimation : public TweenAnimationBase {
 public:
  // Scene data.
  engine::WeakRef<engine::GameObject> Base;
  EShow _showOnAction = EShow::None;
  float _startDelay = 0.f;
  bool _ignoreTimeScale = false;
  bool _deActivateOnShowComplete = false;
  SequenceOption _showOption;
  SequenceOption _hideOption;

  void Show(std::function<void()> callback = nullptr) override;
  void Hide(std::function<void()> callback = nullptr) override;
  // Not offered: both throw std::logic_error.
  void Kill() override;
  void Complete() override;

  // Shows (enable) or hides the base through its animation component, or switches the base itself.
  void ToggleBase(bool enable);

 protected:
  void Awake() override;
  void OnEnable() override;

 private:
  engine::Routine Run(const SequenceOption* option, std::function<void()> callback);
  std::unique_ptr<AnimationDebug> _sequenceDebugOption;
};

// One entry of a custom sequence.
struct AnimationCustom {
  engine::WeakRef<TweenAnimationBase> tweenAnimation;
  bool DeActivateOnComplete = false;
  float DelayShow = 0.f;
};

// Starts each entry after its own delay; completes with the entry of the largest delay (the earlier
// entry winning ties), and at once when its list is empty.
class TweenSequenceCustom : public TweenAnimationBase {
 public:
  // Scene data.
  EShow _showOnAction = EShow::None;
  bool _ignoreTimeScale = false;
  std::vector<AnimationCustom> _showAnimation;
  std::vector<AnimationCustom> _hideAnimation;

  void Show(std::function<void()> callback = nullptr) override;
  void Hide(std::function<void()> callback = nullptr) override;
  void Kill() override {}
  void Complete() override {}

  void CallBack_OnShowComplete();
  void CallBack_OnHideComplete();

 protected:
  void Awake() override;
  void OnEnable() override;

 private:
  void Play(std::vector<AnimationCustom>& entries, bool show);
  std::unique_ptr<AnimationDebug> _debug;
};

}  // namespace game::Kestrum::TweenAnimation
