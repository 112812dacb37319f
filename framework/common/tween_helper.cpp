/*
 * Builds tweens for images, texts, transforms, layout rectangles, sprites and cameras on top of
 * the engine's tween functions. An overload with a start value writes it to the target at once and
 * then usually passes on to the one without. A velocity form reads the target's current value,
 * turns the distance into a duration and passes on to a timed form or builds the tween itself. A
 * start value therefore has to be written before the distance is measured. A null target gives an
 * empty tween or, in the presets that return nothing, no action.
 */
#include "framework/common/tween_helper.h"

#include <cmath>

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/object.h"
#include "engine/core/statics.h"
#include "engine/render/camera.h"
#include "engine/render/sprite_renderer.h"
#include "engine/text/unicode.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/graphic.h"
#include "engine/ui/rect_transform.h"
#include "framework/common/master.h"
#include "framework/common/load_source.h"

namespace tarn {
namespace {

using engine::Color;
using engine::Tween;
using engine::Vector2;
using engine::Vector3;

// The slot is shared by all callers. A statics reset empties it, so the next call to Ins loads the
// asset and sets the library up again.
TweenHelper*& Slot() {
  static TweenHelper* slot = nullptr;
  // The comma expression runs the registration and yields true; as the initialiser of a static it
  // runs once, however often Slot is called.
  static const bool registered = (engine::Statics::OnReset("tarn.tween_helper", [] { slot = nullptr; }), true);
  (void)registered;
  return slot;
}

// Every operation goes through the shared instance, so the library is set up before its first tween.
void Use() { (void)TweenHelper::Ins(); }

// A speed of 0 or less gives no duration rather than an endless one.
float ByVelocity(float distance, float velocity) { return velocity > 0.f ? std::fabs(distance) / velocity : 0.f; }

// With the flag on, the tween runs at normal speed while game time is slowed or paused. The handle
// is returned so that a builder call can be wrapped in place.
Tween Timed(Tween tween, bool isUsingUnscaleTime) {
  tween.SetIgnoreTimeScale(isUsingUnscaleTime);
  return tween;
}

// A separate overload, so that a jump keeps its Sequence type instead of coming back as a Tween.
engine::Sequence Timed(engine::Sequence sequence, bool isUsingUnscaleTime) {
  sequence.SetIgnoreTimeScale(isUsingUnscaleTime);
  return sequence;
}

// Reads in the space SetPosition writes to, so the start and the distance of a move are measured
// alike.
Vector3 Position(const engine::Transform* t, bool isLocal) { return isLocal ? t->localPosition() : t->position(); }
void SetPosition(engine::Transform* t, Vector3 p, bool isLocal) {
  if (isLocal)
    t->set_localPosition(p);
  else
    t->set_position(p);
}

}  // namespace

// A filled slot returns at once, so loading and library set-up belong to the first call and to the
// first one after a reset. While the asset cannot be loaded the slot stays empty, and each call
// tries again, logs the error, sets the library up and returns nullptr. The tween methods go
// through Use, which ignores that result, so they do not depend on the asset.
TweenHelper* TweenHelper::Ins() {
  TweenHelper*& slot = Slot();
  if (slot) return slot;
  slot = LoadSource::LoadObject<TweenHelper>(AssetName);
  if (!slot) engine::Debug::LogError("Create 'Tween helper' in Resources.");
  engine::Tweens::Init(false, true, engine::LogBehaviour::Verbose);
  engine::Tweens::SetTweensCapacity(250, 1000);
  return slot;
}

// ---- Fill amount ----

Tween TweenHelper::TweenFillImageTime(engine::Image* image, float to, float duration, bool isUsingUnscaleTime) {
  // Comes before the null check, so the library is set up even when there is no target.
  Use();
  if (!image) return {};
  return Timed(engine::DOFillAmount(image, to, duration), isUsingUnscaleTime);
}

Tween TweenHelper::TweenFillImageTime(engine::Image* image, float start, float to, float duration,
                                      bool isUsingUnscaleTime) {
  Use();
  if (!image) return {};
  // The image shows start as soon as this returns, without waiting for the tween's first update.
  image->set_fillAmount(start);
  return TweenFillImageTime(image, to, duration, isUsingUnscaleTime);
}

Tween TweenHelper::TweenFillImageVelocity(engine::Image* image, float to, float velocity, bool isUsingUnscaleTime) {
  Use();
  if (!image) return {};
  // The distance is taken from the fill shown now: from 0.25 to 1 at velocity 0.5 the duration is
  // 0.75 / 0.5 = 1.5 seconds.
  return TweenFillImageTime(image, to, ByVelocity(to - image->fillAmount(), velocity), isUsingUnscaleTime);
}

Tween TweenHelper::TweenFillImageVelocity(engine::Image* image, float start, float to, float velocity,
                                          bool isUsingUnscaleTime) {
  Use();
  if (!image) return {};
  // Must come before the call below, which measures from the current fill; otherwise the duration
  // would fit the old value.
  image->set_fillAmount(start);
  return TweenFillImageVelocity(image, to, velocity, isUsingUnscaleTime);
}

// ---- Colours and alphas ----

Tween TweenHelper::TweenChangeAlphaImage(engine::Image* image, float to, float duration, bool isUsingUnscaleTime) {
  Use();
  if (!image) return {};
  // The cast names the Graphic overload of DOFade. Only the alpha is tweened, so the image keeps
  // its red, green and blue.
  return Timed(engine::DOFade(static_cast<engine::Graphic*>(image), to, duration), isUsingUnscaleTime);
}

Tween TweenHelper::TweenChangeAlphaImage(engine::Image* image, float start, float to, float duration,
                                         bool isUsingUnscaleTime) {
  Use();
  if (!image) return {};
  // Sets the starting alpha first, because the shorter overload fades from whatever alpha the
  // image has.
  Master::ChangeAlpha(image, start);
  return TweenChangeAlphaImage(image, to, duration, isUsingUnscaleTime);
}

Tween TweenHelper::TweenColorImage(engine::Image* image, Color to, float duration, bool isUsingUnscaleTime) {
  Use();
  if (!image) return {};
  // Tweens the whole colour, alpha included: to fade nothing, the caller has to pass the image's
  // current alpha in to.
  return Timed(engine::DOColor(static_cast<engine::Graphic*>(image), to, duration), isUsingUnscaleTime);
}

Tween TweenHelper::TweenColorImage(engine::Image* image, Color start, Color to, float duration,
                                   bool isUsingUnscaleTime) {
  Use();
  if (!image) return {};
  image->set_color(start);
  return TweenColorImage(image, to, duration, isUsingUnscaleTime);
}

// The same tween with the time flag ahead of the colours. It only reorders the arguments, so
// set-up and the null check are left to the overload it calls.
Tween TweenHelper::TweenColorImage(engine::Image* image, bool isUsingUnscaleTime, Color start, Color to,
                                   float duration) {
  return TweenColorImage(image, start, to, duration, isUsingUnscaleTime);
}

Tween TweenHelper::TweenerColorText(engine::Text* text, Color to, float duration, bool isUsingUnscaleTime) {
  Use();
  if (!text) return {};
  // Text goes through the same Graphic colour tween as an image, so its alpha moves along with the
  // other channels.
  return Timed(engine::DOColor(static_cast<engine::Graphic*>(text), to, duration), isUsingUnscaleTime);
}

Tween TweenHelper::TweenerColorText(engine::Text* text, Color start, Color to, float duration,
                                    bool isUsingUnscaleTime) {
  Use();
  if (!text) return {};
  text->set_color(start);
  return TweenerColorText(text, to, duration, isUsingUnscaleTime);
}

// Accepts any Graphic, not just a Text, since the fade needs nothing beyond the graphic's own
// colour.
Tween TweenHelper::TweenChangeAlphaText(engine::Graphic* text, float to, float duration, bool isUsingUnscaleTime) {
  Use();
  if (!text) return {};
  return Timed(engine::DOFade(text, to, duration), isUsingUnscaleTime);
}

Tween TweenHelper::TweenChangeAlphaText(engine::Graphic* text, float start, float to, float duration,
                                        bool isUsingUnscaleTime) {
  Use();
  if (!text) return {};
  Master::ChangeAlpha(text, start);
  return TweenChangeAlphaText(text, to, duration, isUsingUnscaleTime);
}

// Fades the group's own alpha, so the colours of the graphics under it are left as they are and
// keep their differences.
Tween TweenHelper::TweenChangeAlphaCanvasGroup(engine::CanvasGroup* cvg, float to, float duration,
                                               bool isUsingUnscaleTime) {
  Use();
  if (!cvg) return {};
  return Timed(engine::DOFade(cvg, to, duration), isUsingUnscaleTime);
}

Tween TweenHelper::TweenChangeAlphaCanvasGroup(engine::CanvasGroup* cvg, float start, float to, float duration,
                                               bool isUsingUnscaleTime) {
  Use();
  if (!cvg) return {};
  // Shows the group at start at once, so there is no frame at the old alpha before the fade.
  cvg->set_alpha(start);
  return TweenChangeAlphaCanvasGroup(cvg, to, duration, isUsingUnscaleTime);
}

Tween TweenHelper::TweenChangeAlphaSpriteRend(engine::SpriteRenderer* sprite, float to, float duration,
                                              bool isUsingUnscaleTime) {
  Use();
  if (!sprite) return {};
  return Timed(engine::DOFade(sprite, to, duration), isUsingUnscaleTime);
}

Tween TweenHelper::TweenChangeAlphaSpriteRend(engine::SpriteRenderer* sprite, float start, float to, float duration,
                                              bool isUsingUnscaleTime) {
  Use();
  if (!sprite) return {};
  // Writes the alpha field alone, so the sprite's red, green and blue stay as they were.
  sprite->color.a = start;
  return TweenChangeAlphaSpriteRend(sprite, to, duration, isUsingUnscaleTime);
}

// Builds the tween here instead of passing on to a shorter overload, so the time flag has to be
// applied here too.
Tween TweenHelper::TweenColorSpriteRend(engine::SpriteRenderer* sprite, Color start, Color to, float duration,
                                        bool isUsingUnscaleTime) {
  Use();
  if (!sprite) return {};
  sprite->color = start;
  return Timed(engine::DOColor(sprite, to, duration), isUsingUnscaleTime);
}

// ---- Text run-up ----

Tween TweenHelper::TweenRunTextTime(engine::Text* text, std::string st, float duration, bool isUsingUnscaleTime) {
  Use();
  if (!text) return {};
  Tween tween = engine::DOText(text, std::move(st), duration, true);
  // An even pace per letter; TweenRunTextVelocity relies on it, as another ease would make some
  // letters take longer than secondPerLetter.
  tween.SetEase(engine::Ease::Linear);
  return Timed(tween, isUsingUnscaleTime);
}

// Despite the name the last number is a time per letter, not a speed, so a larger value runs
// slower: 20 letters at 0.05 take 1 second.
Tween TweenHelper::TweenRunTextVelocity(engine::Text* text, std::string st, float secondPerLetter,
                                        bool isUsingUnscaleTime) {
  // Worked out before st is moved from below. The count is in UTF-16 units, so a character outside
  // the basic plane, such as many emoji, counts as two letters.
  const float duration = static_cast<float>(engine::text::Utf16Length(st)) * secondPerLetter;
  return TweenRunTextTime(text, std::move(st), duration, isUsingUnscaleTime);
}

// ---- Scale ----

Tween TweenHelper::TweenScaleTime(engine::Transform* transform, Vector3 to, float duration, bool isUsingUnscaleTime) {
  Use();
  if (!transform) return {};
  // Each axis heads for its own value within the one duration, so uneven scales also arrive
  // together.
  return Timed(engine::DOScale(transform, to, duration), isUsingUnscaleTime);
}

Tween TweenHelper::TweenScaleTime(engine::Transform* transform, Vector3 start, Vector3 to, float duration,
                                  bool isUsingUnscaleTime) {
  Use();
  if (!transform) return {};
  // The object takes the start scale at once, and the overload below then tweens from the scale it
  // finds.
  transform->set_localScale(start);
  return TweenScaleTime(transform, to, duration, isUsingUnscaleTime);
}

// Uses one factor for all three axes, so an object that was scaled unevenly ends up even.
Tween TweenHelper::TweenScaleTime(engine::Transform* transform, float to, float duration, bool isUsingUnscaleTime) {
  return TweenScaleTime(transform, Vector3(to, to, to), duration, isUsingUnscaleTime);
}

Tween TweenHelper::TweenScaleTime(engine::Transform* transform, float start, float to, float duration,
                                  bool isUsingUnscaleTime) {
  return TweenScaleTime(transform, Vector3(start, start, start), Vector3(to, to, to), duration, isUsingUnscaleTime);
}

// Another name for the uniform TweenScaleTime, with no behaviour of its own.
Tween TweenHelper::TweenScale(engine::Transform* transform, float to, float duration, bool isUsingUnscaleTime) {
  return TweenScaleTime(transform, to, duration, isUsingUnscaleTime);
}

Tween TweenHelper::TweenScale(engine::Transform* transform, float start, float to, float duration,
                              bool isUsingUnscaleTime) {
  return TweenScaleTime(transform, start, to, duration, isUsingUnscaleTime);
}

Tween TweenHelper::TweenScaleY(engine::Transform* transform, float to, float duration, bool isUsingUnscaleTime) {
  Use();
  if (!transform) return {};
  // x and z are read once, when the tween is made, and become part of its target. Another tween
  // that changes them in the meantime would compete with this one.
  const Vector3 s = transform->localScale();
  return TweenScaleTime(transform, Vector3(s.x, to, s.z), duration, isUsingUnscaleTime);
}

Tween TweenHelper::TweenScaleY(engine::Transform* transform, float start, float to, float duration,
                               bool isUsingUnscaleTime) {
  Use();
  if (!transform) return {};
  // Replaces y alone and writes the rest back, since the shorter overload takes x and z from the
  // current scale.
  Vector3 s = transform->localScale();
  s.y = start;
  transform->set_localScale(s);
  return TweenScaleY(transform, to, duration, isUsingUnscaleTime);
}

// Measures the distance on x alone and uses that duration for all axes, so velocity is exact for
// an evenly scaled object. From 1 to 1.5 at velocity 2 it lasts 0.25 seconds.
Tween TweenHelper::TweenScaleVelocity(engine::Transform* transform, float to, float velocity,
                                      bool isUsingUnscaleTime) {
  Use();
  if (!transform) return {};
  return TweenScaleTime(transform, to, ByVelocity(to - transform->localScale().x, velocity), isUsingUnscaleTime);
}

Tween TweenHelper::TweenScaleVelocity(engine::Transform* transform, float start, float to, float velocity,
                                      bool isUsingUnscaleTime) {
  Use();
  if (!transform) return {};
  // Sets all axes, which makes the x measured by the next call equal to start. When start equals
  // to, the distance and so the duration are 0.
  transform->set_localScale(Vector3(start, start, start));
  return TweenScaleVelocity(transform, to, velocity, isUsingUnscaleTime);
}

// ---- Size delta ----

Tween TweenHelper::TweenSizeDelta(engine::RectTransform* rect, Vector2 to, float duration, bool isUsingUnscaleTime) {
  Use();
  if (!rect) return {};
  return Timed(engine::DOSizeDelta(rect, to, duration), isUsingUnscaleTime);
}

Tween TweenHelper::TweenSizeDelta(engine::RectTransform* rect, Vector2 start, Vector2 to, float duration,
                                  bool isUsingUnscaleTime) {
  Use();
  if (!rect) return {};
  // Resizes at once, so the tween made below grows or shrinks from start and not from the size the
  // layout had.
  rect->set_sizeDelta(start);
  return TweenSizeDelta(rect, to, duration, isUsingUnscaleTime);
}

Tween TweenHelper::TweenSizeDeltaY(engine::RectTransform* rect, float to, float duration, bool isUsingUnscaleTime) {
  Use();
  if (!rect) return {};
  // The width read at this moment becomes the target's x, so the tween aims at both axes although
  // only the height is meant to change.
  return TweenSizeDelta(rect, Vector2(rect->sizeDelta().x, to), duration, isUsingUnscaleTime);
}

// ---- Positions ----

Tween TweenHelper::TweenMoveTime(engine::Transform* transform, Vector3 to, float duration, bool isLocal,
                                 bool isUsingUnscaleTime) {
  Use();
  if (!transform) return {};
  // isLocal decides how to is read: relative to the parent, or as a world position. A caller has
  // to work out to in the same space.
  return Timed(isLocal ? engine::DOLocalMove(transform, to, duration) : engine::DOMove(transform, to, duration),
               isUsingUnscaleTime);
}

Tween TweenHelper::TweenMoveTime(engine::Transform* transform, Vector3 start, Vector3 to, float duration, bool isLocal,
                                 bool isUsingUnscaleTime) {
  Use();
  if (!transform) return {};
  // Written in the space the tween will use; mixing the two would start the move elsewhere under a
  // parent that is not at the origin.
  SetPosition(transform, start, isLocal);
  return TweenMoveTime(transform, to, duration, isLocal, isUsingUnscaleTime);
}

Tween TweenHelper::TweenMoveVelocity(engine::Transform* transform, Vector3 to, float velocity, bool isLocal,
                                     bool isUsingUnscaleTime) {
  Use();
  if (!transform) return {};
  // Straight-line distance in the chosen space: from (0, 0, 0) to (3, 4, 0) it is 5, which at
  // velocity 10 gives 0.5 seconds.
  const float duration = ByVelocity(Vector3::Distance(Position(transform, isLocal), to), velocity);
  return TweenMoveTime(transform, to, duration, isLocal, isUsingUnscaleTime);
}

Tween TweenHelper::TweenMoveVelocity(engine::Transform* transform, Vector3 start, Vector3 to, float velocity,
                                     bool isLocal, bool isUsingUnscaleTime) {
  Use();
  if (!transform) return {};
  // The next call measures from the current position, so start has to be in place by then.
  SetPosition(transform, start, isLocal);
  return TweenMoveVelocity(transform, to, velocity, isLocal, isUsingUnscaleTime);
}

Tween TweenHelper::TweenMoveVelocityX(engine::Transform* transform, float to, float velocity, bool isLocal,
                                      bool isUsingUnscaleTime) {
  Use();
  if (!transform) return {};
  // Only the x distance counts. Its sign does not matter, because ByVelocity takes the absolute
  // value, so moves to the left and to the right both get a positive duration.
  const float duration = ByVelocity(Position(transform, isLocal).x - to, velocity);
  return Timed(isLocal ? engine::DOLocalMoveX(transform, to, duration) : engine::DOMoveX(transform, to, duration),
               isUsingUnscaleTime);
}

Tween TweenHelper::TweenMoveVelocityX(engine::Transform* transform, float start, float to, float velocity,
                                      bool isLocal, bool isUsingUnscaleTime) {
  Use();
  if (!transform) return {};
  // Reads the whole position and writes it back with x replaced, so y and z keep their values in
  // the chosen space.
  Vector3 p = Position(transform, isLocal);
  p.x = start;
  SetPosition(transform, p, isLocal);
  return TweenMoveVelocityX(transform, to, velocity, isLocal, isUsingUnscaleTime);
}

Tween TweenHelper::TweenMoveVelocityY(engine::Transform* transform, float to, float velocity, bool isLocal,
                                      bool isUsingUnscaleTime) {
  Use();
  if (!transform) return {};
  // The y counterpart of TweenMoveVelocityX: the distance along y alone sets the duration, and a
  // velocity of 0 or less gives a duration of 0.
  const float duration = ByVelocity(Position(transform, isLocal).y - to, velocity);
  return Timed(isLocal ? engine::DOLocalMoveY(transform, to, duration) : engine::DOMoveY(transform, to, duration),
               isUsingUnscaleTime);
}

Tween TweenHelper::TweenMoveVelocityY(engine::Transform* transform, float start, float to, float velocity,
                                      bool isLocal, bool isUsingUnscaleTime) {
  Use();
  if (!transform) return {};
  // Keeps x and z as they are; the call below then finds start as the current y and measures from
  // it.
  Vector3 p = Position(transform, isLocal);
  p.y = start;
  SetPosition(transform, p, isLocal);
  return TweenMoveVelocityY(transform, to, velocity, isLocal, isUsingUnscaleTime);
}

// ---- Jumps ----

engine::Sequence TweenHelper::TweenJumpTime(engine::Transform* transform, Vector3 to, float jumpPower, int numJump,
                                            float duration, bool isLocal, bool isUsingUnscaleTime) {
  Use();
  if (!transform) return {};
  // A jump is a Sequence, so the caller can go on chaining on it. Jump power and count reach the
  // engine unchanged.
  return Timed(isLocal ? engine::DOLocalJump(transform, to, jumpPower, numJump, duration)
                       : engine::DOJump(transform, to, jumpPower, numJump, duration),
               isUsingUnscaleTime);
}

engine::Sequence TweenHelper::TweenJumpTime(engine::Transform* transform, Vector3 start, Vector3 to, float jumpPower,
                                            int numJump, float duration, bool isLocal, bool isUsingUnscaleTime) {
  Use();
  if (!transform) return {};
  transform->set_position(start);
  return TweenJumpTime(transform, to, jumpPower, numJump, duration, isLocal, isUsingUnscaleTime);
}

// jumpPower and numJump do not enter the duration: it comes from the straight distance and not
// from the longer arc, so higher or more jumps look faster at the same velocity.
engine::Sequence TweenHelper::TweenJumpVelocity(engine::Transform* transform, Vector3 to, float jumpPower,
                                                int numJump, float velocity, bool isLocal, bool isUsingUnscaleTime) {
  Use();
  if (!transform) return {};
  const float duration = ByVelocity(Vector3::Distance(transform->position(), to), velocity);
  return TweenJumpTime(transform, to, jumpPower, numJump, duration, isLocal, isUsingUnscaleTime);
}

engine::Sequence TweenHelper::TweenJumpVelocity(engine::Transform* transform, Vector3 start, Vector3 to,
                                                float jumpPower, int numJump, float velocity, bool isLocal,
                                                bool isUsingUnscaleTime) {
  Use();
  if (!transform) return {};
  transform->set_position(start);
  return TweenJumpVelocity(transform, to, jumpPower, numJump, velocity, isLocal, isUsingUnscaleTime);
}

// ---- Rotation and shake ----

Tween TweenHelper::TweenRotate(engine::Transform* transform, Vector3 to, float duration, engine::RotateMode mode,
                               bool isLocal, bool isUsingUnscaleTime) {
  Use();
  if (!transform) return {};
  // The angles are Euler angles in degrees, and mode decides how the engine gets from the current
  // rotation to them.
  return Timed(isLocal ? engine::DOLocalRotate(transform, to, duration, mode)
                       : engine::DORotate(transform, to, duration, mode),
               isUsingUnscaleTime);
}

Tween TweenHelper::TweenRotate(engine::Transform* transform, Vector3 start, Vector3 to, float duration,
                               engine::RotateMode mode, bool isLocal, bool isUsingUnscaleTime) {
  Use();
  if (!transform) return {};
  // start goes into the space the tween works in. Under a rotated parent, world angles would put a
  // local rotation in the wrong starting pose.
  if (isLocal)
    transform->set_localEulerAngles(start);
  else
    transform->set_eulerAngles(start);
  return TweenRotate(transform, to, duration, mode, isLocal, isUsingUnscaleTime);
}

Tween TweenHelper::TweenShake(engine::Transform* transform, float duration, float strength, int vibrato,
                              float randomness, bool snapping, bool fadeOut, bool isUsingUnscaleTime) {
  Use();
  if (!transform) return {};
  // A shake has no end value, so there is nothing to measure a velocity from. The settings go to
  // the engine as given, and just the time flag is added.
  return Timed(engine::DOShakePosition(transform, duration, strength, vibrato, randomness, snapping, fadeOut),
               isUsingUnscaleTime);
}

// ---- Anchored positions ----

Tween TweenHelper::TweenMoveAnchorTime(engine::RectTransform* rect, Vector2 to, float duration,
                                       bool isUsingUnscaleTime) {
  Use();
  if (!rect) return {};
  // Moves the position relative to the anchors, so the target stays tied to the layout when the
  // screen size differs, unlike the world position of TweenMoveTime.
  return Timed(engine::DOAnchorPos(rect, to, duration), isUsingUnscaleTime);
}

Tween TweenHelper::TweenMoveAnchorTime(engine::RectTransform* rect, Vector2 start, Vector2 to, float duration,
                                       bool isUsingUnscaleTime) {
  Use();
  if (!rect) return {};
  // Places the rectangle at once; the overload below tweens from wherever it then stands.
  rect->set_anchoredPosition(start);
  return TweenMoveAnchorTime(rect, to, duration, isUsingUnscaleTime);
}

Tween TweenHelper::TweenMoveAnchorVelocity(engine::RectTransform* rect, Vector2 to, float velocity,
                                           bool isUsingUnscaleTime) {
  Use();
  if (!rect) return {};
  // The distance is taken between anchored positions, so velocity is in layout units per second.
  const float duration = ByVelocity(Vector2::Distance(rect->anchoredPosition(), to), velocity);
  return TweenMoveAnchorTime(rect, to, duration, isUsingUnscaleTime);
}

Tween TweenHelper::TweenMoveAnchorVelocity(engine::RectTransform* rect, Vector2 start, Vector2 to, float velocity,
                                           bool isUsingUnscaleTime) {
  Use();
  if (!rect) return {};
  // Has to precede the call below, whose duration depends on the anchored position it finds.
  rect->set_anchoredPosition(start);
  return TweenMoveAnchorVelocity(rect, to, velocity, isUsingUnscaleTime);
}

Tween TweenHelper::TweenMoveAnchorTimeX(engine::RectTransform* rect, float to, float duration,
                                        bool isUsingUnscaleTime) {
  Use();
  if (!rect) return {};
  // Tweens x alone, which leaves y free for a second tween running at the same time, such as
  // TweenMoveAnchorTimeY.
  return Timed(engine::DOAnchorPosX(rect, to, duration), isUsingUnscaleTime);
}

Tween TweenHelper::TweenMoveAnchorTimeX(engine::RectTransform* rect, float start, float to, float duration,
                                        bool isUsingUnscaleTime) {
  Use();
  if (!rect) return {};
  // The position is set as a whole, so the current y is read and written back unchanged.
  rect->set_anchoredPosition(Vector2(start, rect->anchoredPosition().y));
  return TweenMoveAnchorTimeX(rect, to, duration, isUsingUnscaleTime);
}

Tween TweenHelper::TweenMoveAnchorVelocityX(engine::RectTransform* rect, float to, float velocity,
                                            bool isUsingUnscaleTime) {
  Use();
  if (!rect) return {};
  // From x 300 to 100 at velocity 400 the difference of 200 gives 0.5 seconds. The y position
  // plays no part.
  return TweenMoveAnchorTimeX(rect, to, ByVelocity(rect->anchoredPosition().x - to, velocity), isUsingUnscaleTime);
}

Tween TweenHelper::TweenMoveAnchorVelocityX(engine::RectTransform* rect, float start, float to, float velocity,
                                            bool isUsingUnscaleTime) {
  Use();
  if (!rect) return {};
  // Moves x to start before the next call reads it; y is carried over.
  rect->set_anchoredPosition(Vector2(start, rect->anchoredPosition().y));
  return TweenMoveAnchorVelocityX(rect, to, velocity, isUsingUnscaleTime);
}

Tween TweenHelper::TweenMoveAnchorTimeY(engine::RectTransform* rect, float to, float duration,
                                        bool isUsingUnscaleTime) {
  Use();
  if (!rect) return {};
  // Tweens y alone, so x can be moved by another tween meanwhile.
  return Timed(engine::DOAnchorPosY(rect, to, duration), isUsingUnscaleTime);
}

Tween TweenHelper::TweenMoveAnchorTimeY(engine::RectTransform* rect, float start, float to, float duration,
                                        bool isUsingUnscaleTime) {
  Use();
  if (!rect) return {};
  // Carries the current x over, so the jump to start is purely vertical.
  rect->set_anchoredPosition(Vector2(rect->anchoredPosition().x, start));
  return TweenMoveAnchorTimeY(rect, to, duration, isUsingUnscaleTime);
}

Tween TweenHelper::TweenMoveAnchorVelocityY(engine::RectTransform* rect, float to, float velocity,
                                            bool isUsingUnscaleTime) {
  Use();
  if (!rect) return {};
  // The duration follows from the y distance alone. A rectangle already at to gets a duration of
  // 0.
  return TweenMoveAnchorTimeY(rect, to, ByVelocity(rect->anchoredPosition().y - to, velocity), isUsingUnscaleTime);
}

Tween TweenHelper::TweenMoveAnchorVelocityY(engine::RectTransform* rect, float start, float to, float velocity,
                                            bool isUsingUnscaleTime) {
  Use();
  if (!rect) return {};
  // The call below reads y again for its distance, so start has to be written first.
  rect->set_anchoredPosition(Vector2(rect->anchoredPosition().x, start));
  return TweenMoveAnchorVelocityY(rect, to, velocity, isUsingUnscaleTime);
}

// ---- Camera ----

Tween TweenHelper::TweenOrthoCameraSize(engine::Camera* camera, float to, float duration, bool isUsingUnscaleTime) {
  Use();
  if (!camera) return {};
  // A smaller orthographic size shows less of the scene, which looks like zooming in.
  return Timed(engine::DOOrthoSize(camera, to, duration), isUsingUnscaleTime);
}

Tween TweenHelper::TweenOrthoCameraSizeVelocity(engine::Camera* camera, float to, float velocity,
                                                bool isUsingUnscaleTime) {
  Use();
  if (!camera) return {};
  // velocity is in size units per second: from 5 to 8 at velocity 2 the change takes 1.5 seconds.
  return TweenOrthoCameraSize(camera, to, ByVelocity(camera->orthographicSize - to, velocity), isUsingUnscaleTime);
}

// ---- Delays and free values ----

Tween TweenHelper::TweenDelay(float delayTime, std::function<void()> callback, bool isUsingUnscaleTime) {
  Use();
  // The delay is not tied to an object, so the callback runs even if something it captured has
  // been destroyed. A caller has to guard for that or kill the returned tween.
  return engine::Tweens::DelayedCall(delayTime, std::move(callback), isUsingUnscaleTime);
}

// Hands the running value to onUpdate instead of writing to a target. It takes no time flag; a
// caller who needs unscaled time can set that on the returned tween.
Tween TweenHelper::TweenFloatTime(float from, float to, float duration, std::function<void(float)> onUpdate) {
  Use();
  return engine::Tweens::Float(from, to, duration, std::move(onUpdate));
}

Tween TweenHelper::TweenFloatVelocity(float from, float to, float velocity, std::function<void(float)> onUpdate) {
  // From 10 down to 0 at velocity 5 lasts 2 seconds; the direction does not matter to ByVelocity.
  return TweenFloatTime(from, to, ByVelocity(from - to, velocity), std::move(onUpdate));
}

// Makes no tween but works out a single point of one. lifetimePercentage is a fraction with 1 as
// the end: from 10 to 20 with a linear ease, 0.25 gives 12.5. An ease that overshoots, such as
// OutBack, can give a value beyond to.
float TweenHelper::TweenEasedValue(float from, float to, float lifetimePercentage, engine::Ease ease) {
  return from + (to - from) * engine::EaseValue(ease, lifetimePercentage, 1.f);
}

// The same blend with a curve in place of a named ease. Where the curve leaves the range 0 to 1,
// the result leaves the range between from and to.
float TweenHelper::TweenEasedValue(float from, float to, float lifetimePercentage,
                                   const engine::AnimationCurve& curve) {
  return from + (to - from) * engine::EaseValue(curve, lifetimePercentage, 1.f);
}

void TweenHelper::KillTween(Tween tween) {
  // A tween that has already ended or been killed is ignored, so killing twice does no harm.
  if (!tween.IsActive()) return;
  tween.Pause();
  // false means without completing, so the target stays at the value it had reached.
  tween.Kill(false);
}

void TweenHelper::KillAllTween() {
  Use();
  // Reaches the library's tweens as a whole, including ones that were not made through this class,
  // and leaves their targets where they are.
  engine::Tweens::KillAll(false);
}

// ---- Presets ----

Tween TweenHelper::ScaleToShow(engine::Transform* transform) {
  Use();
  if (!transform) return {};
  // Begins at 0 whatever the scale was, so the object appears the same way each time.
  transform->set_localScale(Vector3::zero());
  // OutBack goes slightly past full size before settling at 1, which gives the pop.
  return engine::DOScale(transform, Vector3::one(), 0.4f).SetEase(engine::Ease::OutBack);
}

Tween TweenHelper::ScaleToHide(engine::Transform* transform) {
  Use();
  if (!transform) return {};
  // An object that is only half shown jumps to full size before it shrinks. Nothing switches it
  // off afterwards: it stays active at scale 0.
  transform->set_localScale(Vector3::one());
  return engine::DOScale(transform, Vector3::zero(), 0.4f).SetEase(engine::Ease::InBack);
}

engine::Sequence TweenHelper::ShakeFail(engine::Transform* transform) {
  Use();
  if (!transform) return {};
  engine::Sequence sequence = engine::Tweens::CreateSequence();
  // Swings to 15 degrees, across to -15 and back to 0. The middle leg covers 30 degrees and gets
  // 0.2 seconds against 0.1 for the others, so the average speed is the same throughout. The local
  // rotation ends at 0 whatever it was before.
  sequence.Append(engine::DOLocalRotate(transform, Vector3(0.f, 0.f, 15.f), 0.1f, engine::RotateMode::Fast))
      .Append(engine::DOLocalRotate(transform, Vector3(0.f, 0.f, -15.f), 0.2f, engine::RotateMode::Fast))
      .Append(engine::DOLocalRotate(transform, Vector3(0.f, 0.f, 0.f), 0.1f, engine::RotateMode::Fast));
  // Ties the sequence to the transform, so that a kill by target, as in FallToGroundAnim, finds
  // it.
  sequence.SetTarget(transform);
  return sequence;
}

void TweenHelper::ScaleConfirm(engine::Transform* transform, std::function<void()> onComplete) {
  Use();
  // Without a transform onComplete never runs, so a caller must not wait for it in that case.
  if (!transform) return;
  // Held weakly, because the object may be destroyed while it grows. The second step then finds
  // nothing, and onComplete is dropped with it.
  engine::WeakRef<engine::Transform> target(transform);
  engine::DOScale(transform, 1.35f, 0.2f).OnComplete([target, onComplete = std::move(onComplete)] {
    // onComplete belongs to the second tween, so it runs once the object is back at scale 1, 0.3
    // seconds after the start.
    if (engine::Transform* t = target.get()) engine::DOScale(t, 1.f, 0.1f).OnComplete(onComplete);
  });
}

engine::Sequence TweenHelper::JumpTo(engine::Transform* transform, Vector3 to) {
  // A single jump of power 3 to a world position within half a second; set-up and the null check
  // happen in the method called.
  return TweenJumpTime(transform, to, 3.f, 1, 0.5f, false);
}

void TweenHelper::FallToGroundAnim(engine::Transform* transform) {
  Use();
  if (!transform) return;
  // Stops what is already running on the transform, so landings in quick succession do not fight
  // over its scale. This also ends other tweens that target it, such as a move still in progress.
  engine::Tweens::Kill(transform, false);
  engine::Sequence sequence = engine::Tweens::CreateSequence();
  // Squash, stretch and settle take 0.25 seconds together. The last step ends at scale 1, so an
  // object with another resting scale would not get it back.
  sequence.Append(engine::DOScale(transform, Vector3(1.1f, 0.9f, 1.f), 0.1f))
      .Append(engine::DOScale(transform, Vector3(0.9f, 1.1f, 1.f), 0.1f))
      .Append(engine::DOScale(transform, Vector3(1.f, 1.f, 1.f), 0.05f));
  // Lets the kill above find this sequence when the next landing comes before it has ended.
  sequence.SetTarget(transform);
}

}  // namespace tarn
