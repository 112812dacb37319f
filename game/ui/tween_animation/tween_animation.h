#pragma once
// The single-property animation component: one property of its object (or of its canvas group or
// image) tweened between a start value and an end value on show and back on hide.

#include <functional>
#include <memory>

#include "engine/core/math.h"
#include "engine/core/object.h"
#include "engine/tween/tween.h"
#include "game/ui/tween_animation/tween_animation_base.h"

namespace engine {
class CanvasGroup;
class Image;
class RectTransform;
}  // namespace engine

namespace game::Kestrum::TweenAnimation {

// The property kind; the numbers are those scene data stores.
enum class EAnimation : std::int32_t {
  Move = 0,
  MoveLocal = 1,
  MoveArchors = 2,
  Scale = 3,
  Rotation = 4,
  Fade = 5,
  SizeDelta = 6,
  FillAmount = 7,
  AnchorMin = 8,
  AnchorMax = 9,
};

// Timing, eases and loops of a component's show and hide.
struct BaseOptions {
  engine::Ease ShowEase = engine::Ease::OutBack;
  engine::Ease HideEase = engine::Ease::InBack;
  float Duration = 0.1925f;
  float StartDelay = 0.f;
  bool IgnoreTimeScale = false;
  // Loops of the show: -1 for ever, 0 for none.
  int LoopTime = 0;
  engine::LoopType LoopType = engine::LoopType::Restart;
  // Pause at the end of each loop.
  float DelayPerOneTimeLoop = 0.f;
};

// Start and end of the vector kinds. The default EndTo marks it unset: the kind then takes the
// target's current value as its end when it is initialised.
struct Vector3Options {
  engine::Vector3 From{0.f, 0.f, 0.f};
  engine::Vector3 EndTo{-1.f, -1.f, -1.f};
};

struct FloatOptions {
  float From = 0.f;
  float To = 1.f;
};

// The record of the fade kind.
struct CanvasGroupOptions : FloatOptions {};

class AnimationFactory;

// A property kind bound to its component.
class IAnimation {
 public:
  virtual ~IAnimation() = default;
  virtual void Initialized(AnimationFactory* factory) = 0;
  // Puts the property at its start value at once.
  virtual void SetAnimationFrom() = 0;
  virtual engine::Tween Show() = 0;
  virtual engine::Tween Hide() = 0;
};

class TweenAnimation;

// Creates the kind object of its component's property kind.
class AnimationFactory {
 public:
  explicit AnimationFactory(game::Kestrum::TweenAnimation::TweenAnimation* tweenAnimation)
      : _tweenAnimation(tweenAnimation) {}
  game::Kestrum::TweenAnimation::TweenAnimation* TweenAnimation() const { return _tweenAnimation; }
  // A new, initialised kind object; none for a kind outside the known ones.
  std::unique_ptr<IAnimation> CreateAnimation();

 private:
  game::Kestrum::TweenAnimation::TweenAnimation* _tweenAnimation;
};

// Shows or hides its component without a callback, for trying an animation out by hand.
class AnimationDebug {
 public:
  explicit AnimationDebug(TweenAnimationBase* tweenAnimation) : _tweenAnimation(tweenAnimation) {}
  void Show() const;
  void Hide() const;

 private:
  engine::WeakRef<TweenAnimationBase> _tweenAnimation;
};

class TweenAnimation : public TweenAnimationBase {
 public:
  TweenAnimation();
  ~TweenAnimation() override;

  void Show(std::function<void()> callback = nullptr) override;
  void Hide(std::function<void()> callback = nullptr) override;
  // Stops the running tweens without completing them and puts the property at its start value.
  void Kill() override;
  // Completes the running tweens (their callbacks run), then puts the property at its start value.
  void Complete() override;

  EAnimation Animation() const { return _animation; }
  EShow ShowOn() const { return _showOn; }
  bool IsRegisterScreenToggle() const { return _registerScreenToggle; }
  // True from a Show until the next Hide, whether or not a tween still runs.
  bool IsShow() const { return _isShow; }
  engine::CanvasGroup* CanvasGroup() const;
  engine::Image* Image() const;
  const ::game::Kestrum::TweenAnimation::BaseOptions& BaseOptions() const { return _baseOptions; }
  const ::game::Kestrum::TweenAnimation::Vector3Options& Vector3Options() const { return _vector3Options; }
  const ::game::Kestrum::TweenAnimation::CanvasGroupOptions& CanvasGroupOptions() const {
    return _canvasGroupOptions;
  }
  const ::game::Kestrum::TweenAnimation::FloatOptions& FloatOptions() const { return _floatOptions; }

  bool IsFadeAnimation() const { return _animation == EAnimation::Fade; }
  bool IsFloatOption() const { return _animation == EAnimation::FillAmount; }
  bool IsImageAnimation() const { return _animation == EAnimation::FillAmount; }
  bool IsVector3Option() const { return !IsFadeAnimation() && !IsFloatOption(); }

  // Scene data, set while the object is built (before it wakes).
  void set_animation(EAnimation animation) { _animation = animation; }
  void set_showOn(EShow showOn) { _showOn = showOn; }
  void set_registerScreenToggle(bool value) { _registerScreenToggle = value; }
  void set_canvasGroup(engine::CanvasGroup* canvasGroup);
  void set_image(engine::Image* image);
  void set_baseOptions(const ::game::Kestrum::TweenAnimation::BaseOptions& options) { _baseOptions = options; }
  void set_vector3Options(const ::game::Kestrum::TweenAnimation::Vector3Options& options) {
    _vector3Options = options;
  }
  void set_canvasGroupOptions(const ::game::Kestrum::TweenAnimation::CanvasGroupOptions& options) {
    _canvasGroupOptions = options;
  }
  void set_floatOptions(const ::game::Kestrum::TweenAnimation::FloatOptions& options) { _floatOptions = options; }

  // Creates the kind object (and the factory) when it does not exist yet.
  void CheckAndInitialized();
  const AnimationDebug* InitializedDebug();
  void CallBackShowComplete();
  void CallBackHideComplete();

  // The kind object's access to the records it works on.
  ::game::Kestrum::TweenAnimation::BaseOptions& baseOptionsRecord() { return _baseOptions; }
  ::game::Kestrum::TweenAnimation::Vector3Options& vector3OptionsRecord() { return _vector3Options; }
  ::game::Kestrum::TweenAnimation::CanvasGroupOptions& canvasGroupOptionsRecord() { return _canvasGroupOptions; }
  ::game::Kestrum::TweenAnimation::FloatOptions& floatOptionsRecord() { return _floatOptions; }

 protected:
  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;

 private:
  void StopTweens();

  EAnimation _animation = EAnimation::Move;
  EShow _showOn = EShow::Create;
  bool _registerScreenToggle = true;
  engine::WeakRef<engine::CanvasGroup> _canvasGroup;
  engine::WeakRef<engine::Image> _image;
  ::game::Kestrum::TweenAnimation::BaseOptions _baseOptions;
  ::game::Kestrum::TweenAnimation::Vector3Options _vector3Options;
  ::game::Kestrum::TweenAnimation::CanvasGroupOptions _canvasGroupOptions;
  ::game::Kestrum::TweenAnimation::FloatOptions _floatOptions;
  std::unique_ptr<AnimationDebug> _animationDebug;
  std::unique_ptr<AnimationFactory> _factory;
  std::unique_ptr<IAnimation> _ianimation;
  engine::Tween _tweener;
  engine::Sequence _sequence;
  bool _isShow = false;
  bool _showing = false;  // inside Show: the activation it causes must not start a second show
};

}  // namespace game::Kestrum::TweenAnimation
