#pragma once
// Fixed UI animation presets (fades, scale-ins, slides) and a component that plays them on one
// element after a delay.

#include <functional>

#include "engine/core/math.h"
#include "engine/core/mono_behaviour.h"
#include "engine/core/object.h"
#include "engine/tween/tween.h"

namespace engine {
class CanvasGroup;
class Image;
class RectTransform;
class Text;
}  // namespace engine

namespace game {

// The presets; each returns the started tween. All run on unscaled time except ScaleBlink.
class AnimUI {
 public:
  static engine::Tween ShowCg(engine::CanvasGroup* cvg);
  static engine::Tween HideCg(engine::CanvasGroup* cvg);
  static engine::Tween ShowImg(engine::Image* img, float targetAlpha);
  static engine::Tween HideImg(engine::Image* img);
  static engine::Tween ShowTex(engine::Text* tex);
  static engine::Tween HideTex(engine::Text* tex);
  static engine::Tween ScaleIn(engine::RectTransform* rect);
  static engine::Tween ScaleOpenY(engine::RectTransform* rect);
  // To 1.2 and, through one back-and-forth loop, ending there; on scaled time.
  static engine::Tween ScaleBlink(engine::RectTransform* rect);
  static engine::Tween MoveX(engine::RectTransform* rect, float targetX);
  static engine::Tween MoveX(engine::RectTransform* rect, float startX, float targetX);
  static engine::Tween MoveY(engine::RectTransform* rect, float targetY);
  static engine::Tween MoveY(engine::RectTransform* rect, float startY, float targetY);
};

// Plays the presets on one element after a delay (in unscaled time), with a hook when the delay ends
// and a completion callback. One pending slide and one pending fade at most: a new one cancels the
// pending one of its slot (the image, text and group fades share a slot).
class AnimUIObject : public engine::MonoBehaviour {
 public:
  using Action = std::function<void()>;

  // Scene data: the element, its shown and hidden anchored positions, and the fade targets.
  engine::WeakRef<engine::RectTransform> rect;
  engine::Vector2 start;
  engine::Vector2 to;
  engine::WeakRef<engine::Image> img;
  float showAlpha = 1.f;
  engine::WeakRef<engine::Text> tex;
  engine::WeakRef<engine::CanvasGroup> cvg;

  engine::RectTransform* Rect() const { return rect.get(); }
  engine::Image* Img() const { return img.get(); }
  engine::Text* Tex() const { return tex.get(); }
  engine::CanvasGroup* Cvg() const { return cvg.get(); }
  const engine::Tween& delayMoveTween() const { return delayMoveTween_; }
  const engine::Tween& delayAlphaTween() const { return delayAlphaTween_; }

  // Slides from `start` to `to` (out) or back (in); reverse negates only the destination.
  void AnimGoOutX(float delay, bool reverse = false);
  void AnimGoOutX(float delay, Action afterDelay, Action onComplete, bool reverse = false);
  void AnimGoInX(float delay, bool reverse = false);
  void AnimGoInX(float delay, Action afterDelay, Action onComplete, bool reverse = false);
  void AnimGoOutY(float delay, bool reverse = false);
  void AnimGoOutY(float delay, Action afterDelay, Action onComplete, bool reverse = false);
  void AnimGoInY(float delay, bool reverse = false);
  void AnimGoInY(float delay, Action afterDelay, Action onComplete, bool reverse = false);

  void ShowImage(float delay);
  void ShowImage(float delay, Action afterDelay, Action onComplete);
  void HideImage(float delay);
  void HideImage(float delay, Action afterDelay, Action onComplete);
  void ShowTex(float delay);
  void ShowTex(float delay, Action afterDelay, Action onComplete);
  void HideTex(float delay);
  void HideTex(float delay, Action afterDelay, Action onComplete);
  void ShowCvg(float delay);
  void ShowCvg(float delay, Action afterDelay, Action onComplete);
  void HideCvg(float delay);
  void HideCvg(float delay, Action afterDelay, Action onComplete);

  // Puts the element at once at its shown (atStart) or hidden place, negated when reversed.
  void SetValueX(bool atStart, bool reverse = false);
  void SetValueY(bool atStart, bool reverse = false);

 private:
  // Cancels the slot's pending call and the target's tweens, then runs the preset after the delay.
  void Delayed(engine::Tween& slot, const engine::Object* target, float delay, Action afterDelay, Action onComplete,
               std::function<engine::Tween(AnimUIObject&)> preset);
  engine::Tween delayMoveTween_;
  engine::Tween delayAlphaTween_;
};

}  // namespace game
