#pragma once
// The framework's single entry for starting tweens: fixed recipes of fades, colours, scaling, moves,
// anchored slides, jumps, rotations, shakes, fill and text run-ups, camera sizes, free values and
// delayed calls, each returning the started tween for the caller to ease, chain or kill.

#include <functional>
#include <string>
#include <string_view>

#include "engine/assets/scriptable_object.h"
#include "engine/core/math.h"
#include "engine/json/json_fields.h"
#include "engine/tween/animation_curve.h"
#include "engine/tween/tween.h"
#include "engine/tween/tween_shortcuts.h"

namespace engine {
class Camera;
class CanvasGroup;
class Graphic;
class Image;
class RectTransform;
class SpriteRenderer;
class Text;
class Transform;
}  // namespace engine

namespace tarn {

// A data asset with no fields: it exists so that one shared instance is found by name. The operations
// are static and work also while the asset is missing; each one goes through Ins() first, so the
// tween engine is set up before the first tween.
//
// Common rules: isUsingUnscaleTime false runs on scaled game time (frozen while the time scale is 0),
// true on unscaled time; isLocal chooses local over world coordinates. A form with a `start` argument
// writes the start value at once, before the tween is made, then behaves as the form without it (so
// a speed-based duration is measured from `start`). Velocity forms take the duration as the distance
// from the value at the call divided by the speed (a speed of 0 or less gives a duration of 0).
class TweenHelper final : public engine::ScriptableObject {
 public:
  static constexpr std::string_view kAssetType = "TweenHelper";
  static constexpr std::string_view AssetName = "Tween helper";

  // The shared instance; loads the asset and sets up the tween engine while the slot is empty (so
  // every access runs the set-up again while the asset is missing). May be nullptr.
  static TweenHelper* Ins();

  // Image fill amount.
  static engine::Tween TweenFillImageTime(engine::Image* image, float to, float duration, bool isUsingUnscaleTime = false);
  static engine::Tween TweenFillImageTime(engine::Image* image, float start, float to, float duration,
                                          bool isUsingUnscaleTime = false);
  static engine::Tween TweenFillImageVelocity(engine::Image* image, float to, float velocity,
                                              bool isUsingUnscaleTime = false);
  static engine::Tween TweenFillImageVelocity(engine::Image* image, float start, float to, float velocity,
                                              bool isUsingUnscaleTime = false);

  // Colours and alphas.
  static engine::Tween TweenChangeAlphaImage(engine::Image* image, float to, float duration,
                                             bool isUsingUnscaleTime = false);
  static engine::Tween TweenChangeAlphaImage(engine::Image* image, float start, float to, float duration,
                                             bool isUsingUnscaleTime = false);
  static engine::Tween TweenColorImage(engine::Image* image, engine::Color to, float duration,
                                       bool isUsingUnscaleTime = false);
  static engine::Tween TweenColorImage(engine::Image* image, engine::Color start, engine::Color to, float duration,
                                       bool isUsingUnscaleTime = false);
  // The garage's order of the start form: the time mode first.
  static engine::Tween TweenColorImage(engine::Image* image, bool isUsingUnscaleTime, engine::Color start,
                                       engine::Color to, float duration);
  static engine::Tween TweenerColorText(engine::Text* text, engine::Color to, float duration,
                                        bool isUsingUnscaleTime = false);
  static engine::Tween TweenerColorText(engine::Text* text, engine::Color start, engine::Color to, float duration,
                                        bool isUsingUnscaleTime = false);
  // Any text graphic: the UI text and the mesh text.
  static engine::Tween TweenChangeAlphaText(engine::Graphic* text, float to, float duration,
                                            bool isUsingUnscaleTime = false);
  static engine::Tween TweenChangeAlphaText(engine::Graphic* text, float start, float to, float duration,
                                            bool isUsingUnscaleTime = false);
  static engine::Tween TweenChangeAlphaCanvasGroup(engine::CanvasGroup* cvg, float to, float duration,
                                                   bool isUsingUnscaleTime = false);
  static engine::Tween TweenChangeAlphaCanvasGroup(engine::CanvasGroup* cvg, float start, float to, float duration,
                                                   bool isUsingUnscaleTime = false);
  static engine::Tween TweenChangeAlphaSpriteRend(engine::SpriteRenderer* sprite, float to, float duration,
                                                  bool isUsingUnscaleTime = false);
  static engine::Tween TweenChangeAlphaSpriteRend(engine::SpriteRenderer* sprite, float start, float to,
                                                  float duration, bool isUsingUnscaleTime = false);
  static engine::Tween TweenColorSpriteRend(engine::SpriteRenderer* sprite, engine::Color start, engine::Color to,
                                            float duration, bool isUsingUnscaleTime = false);

  // Text run-up: the content types up to st, rich-text tags honoured, linear.
  static engine::Tween TweenRunTextTime(engine::Text* text, std::string st, float duration,
                                        bool isUsingUnscaleTime = false);
  // The duration is the length of st in UTF-16 units times secondPerLetter.
  static engine::Tween TweenRunTextVelocity(engine::Text* text, std::string st, float secondPerLetter,
                                            bool isUsingUnscaleTime = false);

  // Local scale.
  static engine::Tween TweenScaleTime(engine::Transform* transform, engine::Vector3 to, float duration,
                                      bool isUsingUnscaleTime = false);
  static engine::Tween TweenScaleTime(engine::Transform* transform, engine::Vector3 start, engine::Vector3 to,
                                      float duration, bool isUsingUnscaleTime = false);
  static engine::Tween TweenScaleTime(engine::Transform* transform, float to, float duration,
                                      bool isUsingUnscaleTime = false);
  static engine::Tween TweenScaleTime(engine::Transform* transform, float start, float to, float duration,
                                      bool isUsingUnscaleTime = false);
  static engine::Tween TweenScale(engine::Transform* transform, float to, float duration, bool isUsingUnscaleTime = false);
  static engine::Tween TweenScale(engine::Transform* transform, float start, float to, float duration,
                                  bool isUsingUnscaleTime = false);
  static engine::Tween TweenScaleY(engine::Transform* transform, float to, float duration,
                                   bool isUsingUnscaleTime = false);
  static engine::Tween TweenScaleY(engine::Transform* transform, float start, float to, float duration,
                                   bool isUsingUnscaleTime = false);
  static engine::Tween TweenScaleVelocity(engine::Transform* transform, float to, float velocity,
                                          bool isUsingUnscaleTime = false);
  static engine::Tween TweenScaleVelocity(engine::Transform* transform, float start, float to, float velocity,
                                          bool isUsingUnscaleTime = false);

  // Size delta.
  static engine::Tween TweenSizeDelta(engine::RectTransform* rect, engine::Vector2 to, float duration,
                                      bool isUsingUnscaleTime = false);
  static engine::Tween TweenSizeDelta(engine::RectTransform* rect, engine::Vector2 start, engine::Vector2 to,
                                      float duration, bool isUsingUnscaleTime = false);
  static engine::Tween TweenSizeDeltaY(engine::RectTransform* rect, float to, float duration,
                                       bool isUsingUnscaleTime = false);

  // Positions.
  static engine::Tween TweenMoveTime(engine::Transform* transform, engine::Vector3 to, float duration,
                                     bool isLocal = true, bool isUsingUnscaleTime = false);
  static engine::Tween TweenMoveTime(engine::Transform* transform, engine::Vector3 start, engine::Vector3 to,
                                     float duration, bool isLocal = true, bool isUsingUnscaleTime = false);
  static engine::Tween TweenMoveVelocity(engine::Transform* transform, engine::Vector3 to, float velocity,
                                         bool isLocal = true, bool isUsingUnscaleTime = false);
  static engine::Tween TweenMoveVelocity(engine::Transform* transform, engine::Vector3 start, engine::Vector3 to,
                                         float velocity, bool isLocal = true, bool isUsingUnscaleTime = false);
  static engine::Tween TweenMoveVelocityX(engine::Transform* transform, float to, float velocity, bool isLocal = true,
                                          bool isUsingUnscaleTime = false);
  static engine::Tween TweenMoveVelocityX(engine::Transform* transform, float start, float to, float velocity,
                                          bool isLocal = true, bool isUsingUnscaleTime = false);
  static engine::Tween TweenMoveVelocityY(engine::Transform* transform, float to, float velocity, bool isLocal = true,
                                          bool isUsingUnscaleTime = false);
  static engine::Tween TweenMoveVelocityY(engine::Transform* transform, float start, float to, float velocity,
                                          bool isLocal = true, bool isUsingUnscaleTime = false);

  // Jumps; the start forms always set the world position.
  static engine::Sequence TweenJumpTime(engine::Transform* transform, engine::Vector3 to, float jumpPower, int numJump,
                                        float duration, bool isLocal = true, bool isUsingUnscaleTime = false);
  static engine::Sequence TweenJumpTime(engine::Transform* transform, engine::Vector3 start, engine::Vector3 to,
                                        float jumpPower, int numJump, float duration, bool isLocal = true,
                                        bool isUsingUnscaleTime = false);
  static engine::Sequence TweenJumpVelocity(engine::Transform* transform, engine::Vector3 to, float jumpPower,
                                            int numJump, float velocity, bool isLocal = true,
                                            bool isUsingUnscaleTime = false);
  static engine::Sequence TweenJumpVelocity(engine::Transform* transform, engine::Vector3 start, engine::Vector3 to,
                                            float jumpPower, int numJump, float velocity, bool isLocal = true,
                                            bool isUsingUnscaleTime = false);

  // Rotation to Euler angles along the path mode chooses.
  static engine::Tween TweenRotate(engine::Transform* transform, engine::Vector3 to, float duration,
                                   engine::RotateMode mode, bool isLocal = true, bool isUsingUnscaleTime = false);
  static engine::Tween TweenRotate(engine::Transform* transform, engine::Vector3 start, engine::Vector3 to,
                                   float duration, engine::RotateMode mode, bool isLocal,
                                   bool isUsingUnscaleTime = false);

  static engine::Tween TweenShake(engine::Transform* transform, float duration, float strength = 1.0f,
                                  int vibrato = 10, float randomness = 90.0f, bool snapping = false,
                                  bool fadeOut = true, bool isUsingUnscaleTime = false);

  // Anchored positions.
  static engine::Tween TweenMoveAnchorTime(engine::RectTransform* rect, engine::Vector2 to, float duration,
                                           bool isUsingUnscaleTime = false);
  static engine::Tween TweenMoveAnchorTime(engine::RectTransform* rect, engine::Vector2 start, engine::Vector2 to,
                                           float duration, bool isUsingUnscaleTime = false);
  static engine::Tween TweenMoveAnchorVelocity(engine::RectTransform* rect, engine::Vector2 to, float velocity,
                                               bool isUsingUnscaleTime = false);
  static engine::Tween TweenMoveAnchorVelocity(engine::RectTransform* rect, engine::Vector2 start, engine::Vector2 to,
                                               float velocity, bool isUsingUnscaleTime = false);
  static engine::Tween TweenMoveAnchorTimeX(engine::RectTransform* rect, float to, float duration,
                                            bool isUsingUnscaleTime = false);
  static engine::Tween TweenMoveAnchorTimeX(engine::RectTransform* rect, float start, float to, float duration,
                                            bool isUsingUnscaleTime = false);
  static engine::Tween TweenMoveAnchorVelocityX(engine::RectTransform* rect, float to, float velocity,
                                                bool isUsingUnscaleTime = false);
  static engine::Tween TweenMoveAnchorVelocityX(engine::RectTransform* rect, float start, float to, float velocity,
                                                bool isUsingUnscaleTime = false);
  static engine::Tween TweenMoveAnchorTimeY(engine::RectTransform* rect, float to, float duration,
                                            bool isUsingUnscaleTime = false);
  static engine::Tween TweenMoveAnchorTimeY(engine::RectTransform* rect, float start, float to, float duration,
                                            bool isUsingUnscaleTime = false);
  static engine::Tween TweenMoveAnchorVelocityY(engine::RectTransform* rect, float to, float velocity,
                                                bool isUsingUnscaleTime = false);
  static engine::Tween TweenMoveAnchorVelocityY(engine::RectTransform* rect, float start, float to, float velocity,
                                                bool isUsingUnscaleTime = false);

  // Orthographic camera size.
  static engine::Tween TweenOrthoCameraSize(engine::Camera* camera, float to, float duration,
                                            bool isUsingUnscaleTime = false);
  static engine::Tween TweenOrthoCameraSizeVelocity(engine::Camera* camera, float to, float velocity,
                                                    bool isUsingUnscaleTime = false);

  // Calls callback once after delayTime seconds.
  static engine::Tween TweenDelay(float delayTime, std::function<void()> callback, bool isUsingUnscaleTime = false);

  // Free values, always on scaled game time; onUpdate (may be empty) receives each value.
  static engine::Tween TweenFloatTime(float from, float to, float duration, std::function<void(float)> onUpdate = nullptr);
  static engine::Tween TweenFloatVelocity(float from, float to, float velocity,
                                          std::function<void(float)> onUpdate = nullptr);

  // The value at lifetimePercentage (0 to 1) of the way from `from` to `to`, shaped by the ease or curve.
  static float TweenEasedValue(float from, float to, float lifetimePercentage, engine::Ease ease);
  static float TweenEasedValue(float from, float to, float lifetimePercentage, const engine::AnimationCurve& curve);

  // Pauses and kills a tween that is still active, without completing it; nothing otherwise.
  static void KillTween(engine::Tween tween);
  static void KillAllTween();

  // Presets on a transform, on scaled game time.
  static engine::Tween ScaleToShow(engine::Transform* transform);
  static engine::Tween ScaleToHide(engine::Transform* transform);
  static engine::Sequence ShakeFail(engine::Transform* transform);
  // Up to 1.35 in 0.2 s, then back to 1 in 0.1 s; onComplete runs at the end of the second tween.
  static void ScaleConfirm(engine::Transform* transform, std::function<void()> onComplete = nullptr);
  static engine::Sequence JumpTo(engine::Transform* transform, engine::Vector3 to);
  static void FallToGroundAnim(engine::Transform* transform);

  TARN_JSON_FIELDS()
};

}  // namespace tarn
