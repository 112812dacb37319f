#pragma once
// Ready-made tweens of scene and UI properties. Each starts at once, from the property's value when
// it starts moving, and has its object as target, so safe mode drops it when the object goes.

#include <string>

#include "engine/core/math.h"
#include "engine/tween/tween.h"

namespace engine {

class Camera;
class CanvasGroup;
class Graphic;
class Image;
class RectTransform;
class SpriteRenderer;
class Text;
class Transform;

// How a rotation tween reaches its end: the shortest way, through the Euler angles as given (so
// beyond 360 degrees), or by adding the angles about world or local axes.
enum class RotateMode : std::int32_t { Fast = 0, FastBeyond360 = 1, WorldAxisAdd = 2, LocalAxisAdd = 3 };

Tween DOMove(Transform* transform, Vector3 end, float duration);
Tween DOMoveX(Transform* transform, float end, float duration);
Tween DOMoveY(Transform* transform, float end, float duration);
Tween DOLocalMove(Transform* transform, Vector3 end, float duration);
Tween DOLocalMoveX(Transform* transform, float end, float duration);
Tween DOLocalMoveY(Transform* transform, float end, float duration);
Tween DOScale(Transform* transform, Vector3 end, float duration);
Tween DOScale(Transform* transform, float end, float duration);
Tween DORotate(Transform* transform, Vector3 endEuler, float duration, RotateMode mode = RotateMode::Fast);
Tween DOLocalRotate(Transform* transform, Vector3 endEuler, float duration, RotateMode mode = RotateMode::Fast);

// numJumps hops of height jumpPower on the way to end (world or local position); the hops rise with
// an out-quad and fall with an in-quad shape while the sequence's ease carries the way across.
Sequence DOJump(Transform* transform, Vector3 end, float jumpPower, int numJumps, float duration);
Sequence DOLocalJump(Transform* transform, Vector3 end, float jumpPower, int numJumps, float duration);

// Shakes the local position around where it was: vibrato shakes a second, each turned from the last
// by up to randomness degrees, fading to nothing when fadeOut is set; it ends where it began.
Tween DOShakePosition(Transform* transform, float duration, float strength = 1.f, int vibrato = 10,
                      float randomness = 90.f, bool snapping = false, bool fadeOut = true);

Tween DOAnchorPos(RectTransform* rect, Vector2 end, float duration);
Tween DOAnchorPosX(RectTransform* rect, float end, float duration);
Tween DOAnchorPosY(RectTransform* rect, float end, float duration);
Tween DOSizeDelta(RectTransform* rect, Vector2 end, float duration);
Tween DOAnchorMin(RectTransform* rect, Vector2 end, float duration);
Tween DOAnchorMax(RectTransform* rect, Vector2 end, float duration);

Tween DOColor(Graphic* graphic, Color end, float duration);
// Only the alpha moves; red, green and blue stay as they are at each update.
Tween DOFade(Graphic* graphic, float endAlpha, float duration);

Tween DOFade(CanvasGroup* group, float endAlpha, float duration);
Tween DOFillAmount(Image* image, float end, float duration);
Tween DOOrthoSize(Camera* camera, float end, float duration);
Tween DOColor(SpriteRenderer* sprite, Color end, float duration);
Tween DOFade(SpriteRenderer* sprite, float endAlpha, float duration);

// Types the text up to `end` with a linear ease. Rich-text tags count as no letters: a tag is written
// whole once the letters before it are shown, and the tags after the shown letters are kept so that
// open tags stay closed. Letters the old text has beyond those shown stay until overwritten.
Tween DOText(Text* text, std::string end, float duration, bool richTextEnabled = true);

}  // namespace engine
