#pragma once
// Easing: how a tween's progress over its duration maps to the share of the way its value has gone.

#include <cstdint>

namespace engine {

class AnimationCurve;

// The named easing curves. The numbers are those scene data stores.
enum class Ease : std::int32_t {
  Unset = 0,
  Linear = 1,
  InSine = 2,
  OutSine = 3,
  InOutSine = 4,
  InQuad = 5,
  OutQuad = 6,
  InOutQuad = 7,
  InCubic = 8,
  OutCubic = 9,
  InOutCubic = 10,
  InQuart = 11,
  OutQuart = 12,
  InOutQuart = 13,
  InQuint = 14,
  OutQuint = 15,
  InOutQuint = 16,
  InExpo = 17,
  OutExpo = 18,
  InOutExpo = 19,
  InCirc = 20,
  OutCirc = 21,
  InOutCirc = 22,
  InElastic = 23,
  OutElastic = 24,
  InOutElastic = 25,
  InBack = 26,
  OutBack = 27,
  InOutBack = 28,
  InBounce = 29,
  OutBounce = 30,
  InOutBounce = 31,
  // Flash eases blink between start and end: overshootOrAmplitude is the number of blinks (an odd
  // count ends at the end value, an even one back at the start).
  Flash = 32,
  InFlash = 33,
  OutFlash = 34,
  InOutFlash = 35,
};

// The ease a tween gets when none is set.
inline constexpr Ease kDefaultEase = Ease::OutQuad;
// The overshoot of the back eases and the amplitude of the elastic ones when none is given.
inline constexpr float kDefaultOvershoot = 1.70158f;

// The eased share (0 at the start, 1 at the end, beyond them for back and elastic eases) after
// `time` of `duration` seconds. period 0 lets the elastic eases use 0.3 of the duration.
float EaseValue(Ease ease, float time, float duration, float overshootOrAmplitude = kDefaultOvershoot,
                float period = 0.f);

// The same shaped by an animation curve read from its first to its last key.
float EaseValue(const AnimationCurve& curve, float time, float duration);

}  // namespace engine
