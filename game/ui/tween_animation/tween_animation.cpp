/*
 * Plays one property animation on an object: the factory picks the kind on first use, and Show and
 * Hide run the tween that the kind returns. Show goes through Kill, which initialises the kind,
 * stops old tweens and sets the start value, then plays the tween once in _tweener or looped
 * inside _sequence. Completion reaches the stored callback, at once if there is nothing to
 * animate. Waking or enabling can start a show; disabling and destruction stop the tweens.
 */
#include "game/ui/tween_animation/tween_animation.h"

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/graphic.h"
#include "game/ui/tween_animation/animation_kinds.h"

namespace game::Kestrum::TweenAnimation {

std::unique_ptr<IAnimation> AnimationFactory::CreateAnimation() {
  std::unique_ptr<IAnimation> kind;
  switch (_tweenAnimation->Animation()) {
    case EAnimation::Move: kind = std::make_unique<MoveAnimation>(); break;
    case EAnimation::MoveLocal: kind = std::make_unique<MoveLocalAnimation>(); break;
    case EAnimation::MoveArchors: kind = std::make_unique<MoveArchorsAnimation>(); break;
    case EAnimation::Scale: kind = std::make_unique<ScaleAnimation>(); break;
    case EAnimation::Rotation: kind = std::make_unique<RotationAnimation>(); break;
    case EAnimation::Fade: kind = std::make_unique<FadeAnimation>(); break;
    case EAnimation::SizeDelta: kind = std::make_unique<SizeDeltaAnimation>(); break;
    case EAnimation::FillAmount: kind = std::make_unique<FillAmountAnimation>(); break;
    case EAnimation::AnchorMin: kind = std::make_unique<AnchorMinAnimation>(); break;
    case EAnimation::AnchorMax: kind = std::make_unique<AnchorMaxAnimation>(); break;
  }
  // The kind keeps a bare pointer to this factory and looks up the component through it, so the
  // factory must outlive the kind.
  if (kind) kind->Initialized(this);
  return kind;
}

void AnimationDebug::Show() const {
  if (auto* a = _tweenAnimation.get()) a->Show(nullptr);
}

void AnimationDebug::Hide() const {
  if (auto* a = _tweenAnimation.get()) a->Hide(nullptr);
}

TweenAnimation::TweenAnimation() = default;
TweenAnimation::~TweenAnimation() = default;

engine::CanvasGroup* TweenAnimation::CanvasGroup() const { return _canvasGroup.get(); }
engine::Image* TweenAnimation::Image() const { return _image.get(); }
// A change here reaches the fade kind only if made before the first Show, Hide, Kill or Complete,
// as the kind takes its reference once, when it is created.
void TweenAnimation::set_canvasGroup(engine::CanvasGroup* canvasGroup) { _canvasGroup = canvasGroup; }
void TweenAnimation::set_image(engine::Image* image) { _image = image; }

const AnimationDebug* TweenAnimation::InitializedDebug() {
  _animationDebug = std::make_unique<AnimationDebug>(this);
  return _animationDebug.get();
}

void TweenAnimation::CheckAndInitialized() {
  // Once made, the kind is kept, so its end value is settled a single time and a later change of
  // Animation() has no effect.
  if (_ianimation) return;
  if (!_factory) _factory = std::make_unique<AnimationFactory>(this);
  _ianimation = _factory->CreateAnimation();
}

void TweenAnimation::Awake() {
  if (_showOn == EShow::Create && !_showing) Show(nullptr);
}

void TweenAnimation::OnEnable() {
  if (_showOn == EShow::Enable && !_showing) Show(nullptr);
}

void TweenAnimation::OnDisable() { StopTweens(); }
void TweenAnimation::OnDestroy() { StopTweens(); }

void TweenAnimation::StopTweens() {
  _sequence.Kill();
  _tweener.Kill();
}

namespace {
// Marks a show or hide under way, so the waking and enabling that its activation of the object causes
// do not start a second show whose callback would run as well.
class ShowingScope {
 public:
  explicit ShowingScope(bool& flag) : flag_(flag), was_(flag) { flag_ = true; }
  // Puts back the earlier value and not false: a callback run inside a Show may show again, and
  // the inner scope must leave the outer one marked.
  ~ShowingScope() { flag_ = was_; }
  ShowingScope(const ShowingScope&) = delete;
  ShowingScope& operator=(const ShowingScope&) = delete;

 private:
  bool& flag_;
  bool was_;
};
}  // namespace

void TweenAnimation::Show(std::function<void()> callback) {
  ShowingScope scope(_showing);
  // Done before the object is activated, so it appears already at its start value.
  Kill();
  _isShow = true;
  gameObject()->SetActive(true);
  OnShowComplete = std::move(callback);
  engine::WeakRef<TweenAnimation> self(this);
  auto complete = [self] {
    if (auto* me = self.get()) me->CallBackShowComplete();
  };
  engine::Tween show = _ianimation ? _ianimation->Show() : engine::Tween{};
  if (!show) {
    // Nothing to wait for: the show is over at once.
    engine::Debug::LogWarning([this] { return "[TweenAnimation] " + name() + " has nothing to animate"; });
    CallBackShowComplete();
    return;
  }
  // 0 plays once without a sequence and -1 repeats without end. With 3, the show and its interval
  // run three times before the callback; 1 also takes this path, so its callback waits for one
  // interval.
  if (_baseOptions.LoopTime > 0 || _baseOptions.LoopTime == -1) {
    _sequence = engine::Tweens::CreateSequence();
    _sequence.Append(show).AppendInterval(_baseOptions.DelayPerOneTimeLoop);
    _sequence.SetLoops(_baseOptions.LoopTime, _baseOptions.LoopType)
        .SetIgnoreTimeScale(_baseOptions.IgnoreTimeScale)
        .OnComplete(complete);
    return;
  }
  _tweener = show;
  // Added and not set, because the fade kind has already put its raycast update on this tween.
  _tweener.AddOnComplete(complete);
}

void TweenAnimation::Hide(std::function<void()> callback) {
  ShowingScope scope(_showing);
  CheckAndInitialized();
  // The object is left active when the hide ends; switching it off is up to the callback.
  gameObject()->SetActive(true);
  OnHideComplete = std::move(callback);
  _isShow = false;
  engine::WeakRef<TweenAnimation> self(this);
  if (_ianimation) _tweener = _ianimation->Hide();
  if (!_ianimation || !_tweener) {
    engine::Debug::LogWarning([this] { return "[TweenAnimation] " + name() + " has nothing to animate"; });
    _tweener = engine::Tween{};
    CallBackHideComplete();
    return;
  }
  _tweener.AddOnComplete([self] {
    if (auto* me = self.get()) me->CallBackHideComplete();
  });
}

void TweenAnimation::Kill() {
  // The order matters: the kind reads its end value before From is written to the target, and the
  // tweens stop first so that none overwrites it.
  CheckAndInitialized();
  StopTweens();
  if (_ianimation) _ianimation->SetAnimationFrom();
}

void TweenAnimation::Complete() {
  CheckAndInitialized();
  _sequence.Kill(true);
  _tweener.Complete();
  if (_ianimation) _ianimation->SetAnimationFrom();
}

void TweenAnimation::CallBackShowComplete() {
  if (OnShowComplete) {
    auto callback = OnShowComplete;  // the callback may show again and replace it
    callback();
  }
}

void TweenAnimation::CallBackHideComplete() {
  if (OnHideComplete) {
    // Copied since the callback may call Hide, which replaces OnHideComplete while it runs.
    auto callback = OnHideComplete;
    callback();
  }
}

}  // namespace game::Kestrum::TweenAnimation
