/*
 * Plays several animations as one behind the TweenAnimationBase interface, in three ways. The
 * object group starts the other animations on its own object together and reports completion
 * through the longest of them. The sequence plays its steps one after another in a coroutine,
 * while the custom sequence starts each entry after a delay of its own and reports completion
 * through the one that starts last.
 */
#include "game/ui/tween_animation/tween_groups.h"

#include <stdexcept>

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/routine.h"

namespace game::Kestrum::TweenAnimation {

namespace {

void SetActive(TweenAnimationBase* animation, bool active) {
  if (animation && animation->gameObject()) animation->gameObject()->SetActive(active);
}

// The member whose start delay plus duration is largest; the earlier one wins ties.
TweenAnimationBase* Longest(const std::vector<engine::WeakRef<TweenAnimationBase>>& members) {
  TweenAnimation* longest = nullptr;
  float longestTime = 0.f;
  for (const auto& member : members) {
    // Only single-property animations carry a start delay and a duration, so the cast drops nested
    // groups. Of 0.5 + 0.25 and 0 + 0.5, the first wins with 0.75.
    auto* single = dynamic_cast<TweenAnimation*>(member.get());
    if (!single) continue;
    const float time = single->BaseOptions().StartDelay + single->BaseOptions().Duration;
    if (!longest || time > longestTime) {
      longest = single;
      longestTime = time;
    }
  }
  return longest;
}

}  // namespace

// ---- TweenAnimationObject ----

void TweenAnimationObject::Awake() {
  AnimationDebug_ = std::make_unique<AnimationDebug>(this);
  _tweenAnimations.clear();
  // The query also returns this group, itself a TweenAnimationBase; if it were kept in the list,
  // its Show would call itself without end.
  for (TweenAnimationBase* member : gameObject()->GetComponents<TweenAnimationBase>())
    if (member != this) _tweenAnimations.emplace_back(member);
}

void TweenAnimationObject::Show(std::function<void()> callback) {
  gameObject()->SetActive(true);
  OnShowComplete = std::move(callback);
  TweenAnimationBase* longest = Longest(_tweenAnimations);
  const auto members = _tweenAnimations;
  for (const auto& member : members)
    if (auto* m = member.get()) m->Show(nullptr);
  engine::WeakRef<TweenAnimationObject> self(this);
  auto complete = [self] {
    if (auto* me = self.get(); me && me->OnShowComplete) {
      // Called through a copy: the callback may start another Show, which assigns OnShowComplete
      // and would destroy the function while it runs.
      auto call = me->OnShowComplete;
      call();
    }
  };
  // Set after the members have started, because each Show above takes a callback of its own, here
  // an empty one, that would replace it.
  if (longest) {
    longest->OnShowComplete = complete;
  } else {
    complete();  // no single-property member carries the completion: nothing to wait for
  }
}

void TweenAnimationObject::Hide(std::function<void()> callback) {
  gameObject()->SetActive(true);
  OnHideComplete = std::move(callback);
  TweenAnimationBase* longest = Longest(_tweenAnimations);
  const auto members = _tweenAnimations;
  for (const auto& member : members)
    if (auto* m = member.get()) m->Hide(nullptr);
  engine::WeakRef<TweenAnimationObject> self(this);
  auto complete = [self] {
    if (auto* me = self.get(); me && me->OnHideComplete) {
      auto call = me->OnHideComplete;
      call();
    }
  };
  if (longest) {
    longest->OnHideComplete = complete;
  } else {
    complete();
  }
}

// ---- TweenSequenceAnimation ----

void TweenSequenceAnimation::Awake() {
  _sequenceDebugOption = std::make_unique<AnimationDebug>(this);
  if (_showOnAction == EShow::Create) Show(nullptr);
}

void TweenSequenceAnimation::OnEnable() {
  if (_showOnAction == EShow::Enable) Show(nullptr);
}

void TweenSequenceAnimation::Show(std::function<void()> callback) {
  gameObject()->SetActive(true);
  // The base and the objects of both step lists go inactive first, so nothing an earlier run left
  // on screen remains when the first step begins.
  if (auto* base = Base.get()) base->SetActive(false);
  for (const auto& step : _showOption.Sequences) SetActive(step.tweenAnimation.get(), false);
  for (const auto& step : _hideOption.Sequences) SetActive(step.tweenAnimation.get(), false);
  StartCoroutine(Run(&_showOption, std::move(callback)));
}

void TweenSequenceAnimation::Hide(std::function<void()> callback) {
  gameObject()->SetActive(true);
  for (const auto& step : _showOption.Sequences) SetActive(step.tweenAnimation.get(), false);
  for (const auto& step : _hideOption.Sequences) SetActive(step.tweenAnimation.get(), false);
  // The hide steps go through the same Run, which calls Show on them as well; the base stays as it
  // is until a step toggles it.
  StartCoroutine(Run(&_hideOption, std::move(callback)));
}

void TweenSequenceAnimation::Kill() { throw std::logic_error("The method or operation is not implemented."); }
void TweenSequenceAnimation::Complete() { throw std::logic_error("The method or operation is not implemented."); }

void TweenSequenceAnimation::ToggleBase(bool enable) {
  engine::GameObject* base = Base.get();
  if (!base) {
    engine::Debug::LogWarning([this] { return "[TweenSequenceAnimation] " + name() + " has no base to toggle"; });
    return;
  }
  // A base with a single-property animation is animated without a callback, so the sequence does
  // not wait for it, and hiding it that way leaves its object active. Any other base is switched
  // on or off.
  if (auto* animation = base->GetComponent<TweenAnimation>()) {
    if (enable)
      animation->Show(nullptr);
    else
      animation->Hide(nullptr);
    return;
  }
  base->SetActive(enable);
}

engine::Routine TweenSequenceAnimation::Run(const SequenceOption* option, std::function<void()> callback) {
  // The steps as they are at the start of the run.
  const std::vector<AnimationSequenceSetting> steps = option->Sequences;
  if (_ignoreTimeScale)
    co_await engine::WaitForSecondsRealtime{_startDelay};
  else
    co_await engine::WaitForSeconds{_startDelay};
  for (const auto& step : steps) {
    TweenAnimationBase* animation = step.tweenAnimation.get();
    if (animation) {
      // Shared by this coroutine and the callback, because either may outlive the other: the flag
      // must exist for as long as the animation can still call back.
      auto done = std::make_shared<bool>(false);
      animation->Show([done] { *done = true; });
      auto isDone = [done] { return *done; };
      co_await engine::WaitUntil{isDone};
      if (_deActivateOnShowComplete) SetActive(step.tweenAnimation.get(), false);
    }
    // Reached by a step without an animation too, so such a step can toggle the base alone. With
    // both flags set, the base is shown and then hidden.
    if (step.IsShowBase) ToggleBase(true);
    if (step.IsHideBase) ToggleBase(false);
  }
  if (callback) callback();
}

// ---- TweenSequenceCustom ----

void TweenSequenceCustom::Awake() {
  _debug = std::make_unique<AnimationDebug>(this);
  if (_showOnAction == EShow::Create) Show(nullptr);
}

void TweenSequenceCustom::OnEnable() {
  if (_showOnAction == EShow::Enable) Show(nullptr);
}

void TweenSequenceCustom::Show(std::function<void()> callback) {
  gameObject()->SetActive(true);
  OnShowComplete = std::move(callback);
  Play(_showAnimation, true);
}

void TweenSequenceCustom::Hide(std::function<void()> callback) {
  OnHideComplete = std::move(callback);
  Play(_hideAnimation, false);
}

void TweenSequenceCustom::CallBack_OnShowComplete() {
  if (OnShowComplete) {
    auto call = OnShowComplete;
    call();
  }
}

void TweenSequenceCustom::CallBack_OnHideComplete() {
  if (OnHideComplete) {
    auto call = OnHideComplete;
    call();
  }
}

void TweenSequenceCustom::Play(std::vector<AnimationCustom>& entries, bool show) {
  // With nothing to wait for, the sequence is complete at once.
  if (entries.empty()) {
    if (show)
      CallBack_OnShowComplete();
    else
      CallBack_OnHideComplete();
    return;
  }
  // Completion rides on the entry with the largest delay, the first among equals: delays of 0, 0.5
  // and 0.5 pick index 1. Durations play no part.
  std::size_t last = 0;
  for (std::size_t i = 1; i < entries.size(); ++i)
    if (entries[i].DelayShow > entries[last].DelayShow) last = i;
  engine::WeakRef<TweenSequenceCustom> self(this);
  for (std::size_t i = 0; i < entries.size(); ++i) {
    // Copied because the delayed call runs later, when the vector may have changed.
    const AnimationCustom entry = entries[i];
    const bool isLast = i == last;
    // For a show, each entry stays out of sight until its delay is over; for a hide, it is left as
    // it is until its turn.
    if (show) SetActive(entry.tweenAnimation.get(), false);
    auto finish = [self, isLast, show] {
      auto* me = self.get();
      if (!me || !isLast) return;
      if (show)
        me->CallBack_OnShowComplete();
      else
        me->CallBack_OnHideComplete();
    };
    engine::Tweens::DelayedCall(
        entry.DelayShow,
        [entry, show, finish] {
          TweenAnimationBase* animation = entry.tweenAnimation.get();
          if (!animation) {
            finish();  // a lost entry still lets the sequence finish
            return;
          }
          SetActive(animation, true);
          auto done = [entry, finish] {
            if (entry.DeActivateOnComplete) SetActive(entry.tweenAnimation.get(), false);
            finish();
          };
          if (show)
            animation->Show(done);
          else
            animation->Hide(done);
        },
        _ignoreTimeScale);
  }
}

}  // namespace game::Kestrum::TweenAnimation
