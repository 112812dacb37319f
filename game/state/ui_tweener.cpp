/*
 * Turns elapsed time into a share from 0 to 1, eases it and passes it to the subclass's Apply,
 * which blends its two end values and writes the result to the object. Progress and the time
 * already waited sit in the base class, so the subclasses hold only end values.
 */
#include "game/state/ui_tweener.h"

#include <algorithm>

#include "engine/core/time.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/graphic.h"
#include "framework/common/master.h"

namespace game {

void PropertyTweener::ResetToBeginning() {
  factor_ = 0.f;
  waited_ = 0.f;
  Apply(0.f);
}

void PropertyTweener::Update() {
  float dt = ignoreTimeScale ? engine::Time::unscaledDeltaTime() : engine::Time::deltaTime();
  if (waited_ < delay) {
    waited_ += dt;
    if (waited_ < delay) return;
    dt = waited_ - delay;  // the part of this frame past the delay already moves the tween
    waited_ = delay;
  }
  // A tween with no duration jumps straight to its end.
  factor_ = duration > 0.f ? std::min(1.f, factor_ + dt / duration) : 1.f;
  Apply(engine::EaseValue(ease, factor_, 1.f));
  // Switching off stops further updates; ResetToBeginning clears the progress but does not enable
  // the tween again, so a replay needs both.
  if (factor_ >= 1.f) set_enabled(false);
}

void AlphaTween::Apply(float t) {
  // Unclamped, so an ease that overshoots 1 can carry the value past its end.
  const float alpha = engine::Mathf::LerpUnclamped(from, to, t);
  if (auto* group = GetComponent<engine::CanvasGroup>()) {
    group->set_alpha(alpha);
  } else {
    tarn::Master::ChangeAlpha(GetComponent<engine::Graphic>(), alpha);
  }
}

void ScaleTween::Apply(float t) { transform()->set_localScale(engine::Vector3::LerpUnclamped(from, to, t)); }

void RotationTween::Apply(float t) {
  transform()->set_localEulerAngles(engine::Vector3::LerpUnclamped(from, to, t));
}

void PositionTween::Apply(float t) { transform()->set_localPosition(engine::Vector3::LerpUnclamped(from, to, t)); }

void ColorTween::Apply(float t) {
  if (auto* graphic = GetComponent<engine::Graphic>()) graphic->set_color(engine::Color::LerpUnclamped(from, to, t));
}

}  // namespace game
