/*
 * Supplies short fade, scale and move tweens, and an object that plays them after a delay. The
 * AnimUIObject methods hand Delayed a slot, a target and a small function; when the delay ends,
 * Delayed runs the caller's first callback, builds the tween and attaches the completion callback
 * to it. The four moves share one delay slot and the six fades another, so a new request replaces
 * a pending one of its kind. Values such as start, to and showAlpha are read when the delay ends,
 * not when the method is called.
 */
#include "game/ui/tween_animation/anim_ui.h"

#include "engine/core/game_object.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/graphic.h"
#include "engine/ui/rect_transform.h"
#include "framework/common/tween_helper.h"

namespace game {

using engine::Tween;
using engine::Vector2;
using engine::Vector3;
using tarn::TweenHelper;

// ---- Presets ----

Tween AnimUI::ShowCg(engine::CanvasGroup* cvg) { return TweenHelper::TweenChangeAlphaCanvasGroup(cvg, 0.f, 1.f, 0.1f, true); }
Tween AnimUI::HideCg(engine::CanvasGroup* cvg) { return TweenHelper::TweenChangeAlphaCanvasGroup(cvg, 1.f, 0.f, 0.1f, true); }
Tween AnimUI::ShowImg(engine::Image* img, float targetAlpha) {
  return TweenHelper::TweenChangeAlphaImage(img, 0.f, targetAlpha, 0.1f, true);
}
// Passes only the target alpha, while HideCg and HideTex also give a start of 1; an image may rest
// at a partial alpha chosen through ShowImg.
Tween AnimUI::HideImg(engine::Image* img) { return TweenHelper::TweenChangeAlphaImage(img, 0.f, 0.1f, true); }
Tween AnimUI::ShowTex(engine::Text* tex) { return TweenHelper::TweenChangeAlphaText(tex, 0.f, 1.f, 0.1f, true); }
Tween AnimUI::HideTex(engine::Text* tex) { return TweenHelper::TweenChangeAlphaText(tex, 1.f, 0.f, 0.1f, true); }

Tween AnimUI::ScaleIn(engine::RectTransform* rect) {
  // Begins at three times the size and shrinks. OutBack overshoots its end, so the rect dips a
  // little below full size before it settles at 1.
  Tween tween = TweenHelper::TweenScaleTime(rect, Vector3(3.f, 3.f, 3.f), Vector3(1.f, 1.f, 1.f), 0.2f, true);
  tween.SetEase(engine::Ease::OutBack);
  return tween;
}

Tween AnimUI::ScaleOpenY(engine::RectTransform* rect) {
  // Only y starts at 0, so the rect unfolds vertically at full width.
  return TweenHelper::TweenScaleTime(rect, Vector3(1.f, 0.f, 1.f), Vector3(1.f, 1.f, 1.f), 0.2f, true);
}

Tween AnimUI::ScaleBlink(engine::RectTransform* rect) {
  // A null rect yields an empty tween.
  if (!rect) return {};
  Tween tween = engine::DOScale(rect, 1.2f, 0.15f);
  tween.SetLoops(1, engine::LoopType::Yoyo);
  return tween;
}

Tween AnimUI::MoveX(engine::RectTransform* rect, float targetX) {
  return TweenHelper::TweenMoveAnchorTimeX(rect, targetX, 0.2f, true);
}
Tween AnimUI::MoveX(engine::RectTransform* rect, float startX, float targetX) {
  return TweenHelper::TweenMoveAnchorTimeX(rect, startX, targetX, 0.2f, true);
}
Tween AnimUI::MoveY(engine::RectTransform* rect, float targetY) {
  return TweenHelper::TweenMoveAnchorTimeY(rect, targetY, 0.2f, true);
}
Tween AnimUI::MoveY(engine::RectTransform* rect, float startY, float targetY) {
  return TweenHelper::TweenMoveAnchorTimeY(rect, startY, targetY, 0.2f, true);
}

// ---- AnimUIObject ----

void AnimUIObject::Delayed(Tween& slot, const engine::Object* target, float delay, Action afterDelay,
                           Action onComplete, std::function<Tween(AnimUIObject&)> preset) {
  // The slot holds just the waiting period, so killing it stops a request that has not fired yet.
  // A preset tween already playing is not stored anywhere and has to be found through its target.
  // That second kill is by target, so it reaches tweens on the same object that were started
  // elsewhere too.
  TweenHelper::KillTween(slot);
  if (target) engine::Tweens::Kill(target, false);
  // The object may be destroyed during the wait. The weak reference then comes back empty and
  // neither callback runs.
  engine::WeakRef<AnimUIObject> self(this);
  slot = TweenHelper::TweenDelay(
      delay,
      [self, afterDelay = std::move(afterDelay), onComplete = std::move(onComplete), preset = std::move(preset)] {
        AnimUIObject* me = self.get();
        if (!me) return;
        // Runs before the preset is built, so changes the callback makes to start, to or showAlpha
        // still count for this animation.
        if (afterDelay) afterDelay();
        Tween tween = preset(*me);
        // Attached to the preset's tween rather than to the delay, so it reports the end of the
        // visible animation.
        tween.OnComplete(onComplete);
      },
      true);
}

namespace {
// Reverse mirrors a coordinate about 0: 500 becomes -500.
float Dest(float value, bool reverse) { return reverse ? -value : value; }
}  // namespace

void AnimUIObject::AnimGoOutX(float delay, bool reverse) { AnimGoOutX(delay, nullptr, nullptr, reverse); }
void AnimUIObject::AnimGoOutX(float delay, Action afterDelay, Action onComplete, bool reverse) {
  // Reverse flips the destination but not the starting point. With start.x 0 and to.x 500, a
  // reversed exit runs from 0 to -500.
  Delayed(delayMoveTween_, rect.get(), delay, std::move(afterDelay), std::move(onComplete), [reverse](AnimUIObject& o) {
    return AnimUI::MoveX(o.rect.get(), o.start.x, Dest(o.to.x, reverse));
  });
}

void AnimUIObject::AnimGoInX(float delay, bool reverse) { AnimGoInX(delay, nullptr, nullptr, reverse); }
void AnimUIObject::AnimGoInX(float delay, Action afterDelay, Action onComplete, bool reverse) {
  // The way in swaps the endpoints, beginning at to.x as it stands; reverse negates start.x, the
  // place of arrival.
  Delayed(delayMoveTween_, rect.get(), delay, std::move(afterDelay), std::move(onComplete), [reverse](AnimUIObject& o) {
    return AnimUI::MoveX(o.rect.get(), o.to.x, Dest(o.start.x, reverse));
  });
}

void AnimUIObject::AnimGoOutY(float delay, bool reverse) { AnimGoOutY(delay, nullptr, nullptr, reverse); }
void AnimUIObject::AnimGoOutY(float delay, Action afterDelay, Action onComplete, bool reverse) {
  // Uses the same slot and target as the horizontal moves, so asking for a Y move cancels an X
  // move that is waiting or running. The two cannot be combined into a diagonal by calling both.
  Delayed(delayMoveTween_, rect.get(), delay, std::move(afterDelay), std::move(onComplete), [reverse](AnimUIObject& o) {
    return AnimUI::MoveY(o.rect.get(), o.start.y, Dest(o.to.y, reverse));
  });
}

void AnimUIObject::AnimGoInY(float delay, bool reverse) { AnimGoInY(delay, nullptr, nullptr, reverse); }
void AnimUIObject::AnimGoInY(float delay, Action afterDelay, Action onComplete, bool reverse) {
  Delayed(delayMoveTween_, rect.get(), delay, std::move(afterDelay), std::move(onComplete), [reverse](AnimUIObject& o) {
    return AnimUI::MoveY(o.rect.get(), o.to.y, Dest(o.start.y, reverse));
  });
}

void AnimUIObject::ShowImage(float delay) { ShowImage(delay, nullptr, nullptr); }
void AnimUIObject::ShowImage(float delay, Action afterDelay, Action onComplete) {
  // Images, texts and canvas groups share this delay slot. A later fade on a different one cancels
  // this request while it waits, but once the fade is playing only a request for the same image
  // stops it.
  Delayed(delayAlphaTween_, img.get(), delay, std::move(afterDelay), std::move(onComplete),
          [](AnimUIObject& o) { return AnimUI::ShowImg(o.img.get(), o.showAlpha); });
}

void AnimUIObject::HideImage(float delay) { HideImage(delay, nullptr, nullptr); }
void AnimUIObject::HideImage(float delay, Action afterDelay, Action onComplete) {
  Delayed(delayAlphaTween_, img.get(), delay, std::move(afterDelay), std::move(onComplete),
          [](AnimUIObject& o) { return AnimUI::HideImg(o.img.get()); });
}

void AnimUIObject::ShowTex(float delay) { ShowTex(delay, nullptr, nullptr); }
void AnimUIObject::ShowTex(float delay, Action afterDelay, Action onComplete) {
  Delayed(delayAlphaTween_, tex.get(), delay, std::move(afterDelay), std::move(onComplete),
          [](AnimUIObject& o) { return AnimUI::ShowTex(o.tex.get()); });
}

void AnimUIObject::HideTex(float delay) { HideTex(delay, nullptr, nullptr); }
void AnimUIObject::HideTex(float delay, Action afterDelay, Action onComplete) {
  // HideTex fades from a fixed alpha of 1, so text that is partly transparent jumps to full before
  // it fades.
  Delayed(delayAlphaTween_, tex.get(), delay, std::move(afterDelay), std::move(onComplete),
          [](AnimUIObject& o) { return AnimUI::HideTex(o.tex.get()); });
}

void AnimUIObject::ShowCvg(float delay) { ShowCvg(delay, nullptr, nullptr); }
void AnimUIObject::ShowCvg(float delay, Action afterDelay, Action onComplete) {
  // The group's fade runs from 0 to 1 whatever its alpha was, so it may be requested again on a
  // visible group, which then blinks in anew.
  Delayed(delayAlphaTween_, cvg.get(), delay, std::move(afterDelay), std::move(onComplete),
          [](AnimUIObject& o) { return AnimUI::ShowCg(o.cvg.get()); });
}

void AnimUIObject::HideCvg(float delay) { HideCvg(delay, nullptr, nullptr); }
void AnimUIObject::HideCvg(float delay, Action afterDelay, Action onComplete) {
  Delayed(delayAlphaTween_, cvg.get(), delay, std::move(afterDelay), std::move(onComplete),
          [](AnimUIObject& o) { return AnimUI::HideCg(o.cvg.get()); });
}

void AnimUIObject::SetValueX(bool atStart, bool reverse) {
  engine::RectTransform* r = rect.get();
  if (!r) return;
  // Places the rect at once and keeps its y. Unlike in the animated moves, reverse applies to
  // whichever endpoint is chosen, so start.x is negated as well. A pending or running move is not
  // cancelled and can still shift the rect afterwards.
  r->set_anchoredPosition(Vector2(Dest(atStart ? start.x : to.x, reverse), r->anchoredPosition().y));
}

void AnimUIObject::SetValueY(bool atStart, bool reverse) {
  engine::RectTransform* r = rect.get();
  if (!r) return;
  r->set_anchoredPosition(Vector2(r->anchoredPosition().x, Dest(atStart ? start.y : to.y, reverse)));
}

}  // namespace game
