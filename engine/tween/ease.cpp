/*
 * Turns a moment within a duration into the share of the way from start to end, by a named formula
 * or by sampling a curve. The first overload clamps the time and then picks the formula, with the
 * bounce, elastic and flash families going through small helpers. The second stretches the curve's
 * key range over the duration. No state is kept, so calls may come in any order.
 */
#include "engine/tween/ease.h"

#include <algorithm>
#include <cmath>

#include "engine/tween/animation_curve.h"

namespace engine {
namespace {

constexpr float kPi = 3.14159265358979f;
constexpr float kHalfPi = kPi / 2.f;
constexpr float kTwoPi = kPi * 2.f;

// Four parabolas that meet at 1. 7.5625 is 2.75 squared, so the first arc reaches 1 at t = 1/2.75;
// the later ones dip to 0.75, 0.9375 and 0.984375 at their centres. Halfway through, t = 0.5 falls
// in the second arc and gives about 0.766.
float BounceOut(float t, float d) {
  t /= d;
  if (t < 1.f / 2.75f) return 7.5625f * t * t;
  if (t < 2.f / 2.75f) {
    t -= 1.5f / 2.75f;
    return 7.5625f * t * t + 0.75f;
  }
  if (t < 2.5f / 2.75f) {
    t -= 2.25f / 2.75f;
    return 7.5625f * t * t + 0.9375f;
  }
  t -= 2.625f / 2.75f;
  return 7.5625f * t * t + 0.984375f;
}
float BounceIn(float t, float d) { return 1.f - BounceOut(d - t, d); }

// The elastic phase shift for an amplitude and period.
float ElasticShift(float& amplitude, float period) {
  // Below 1, asin(1 / amplitude) would be undefined, so the caller's amplitude is raised too,
  // through the reference. A quarter period is what the general formula gives at exactly 1.
  if (amplitude < 1.f) {
    amplitude = 1.f;
    return period / 4.f;
  }
  return period / kTwoPi * std::asin(1.f / amplitude);
}

// Blinks: `flashes` legs alternating up and down, each shaped by the in, out or in-out quad.
float FlashValue(Ease ease, float t, float d, float flashes) {
  const int legs = std::max(1, static_cast<int>(std::ceil(flashes)));
  float u = t / d * static_cast<float>(legs);
  int leg = static_cast<int>(std::floor(u));
  // At t == d the floor lands one past the last leg; this stays on the last leg with f at 1. Three
  // legs then end at 1, two at 0.
  if (leg >= legs) {
    leg = legs - 1;
    u = static_cast<float>(legs);
  }
  float f = u - static_cast<float>(leg);
  switch (ease) {
    case Ease::InFlash: f = f * f; break;
    case Ease::OutFlash: f = -f * (f - 2.f); break;
    case Ease::InOutFlash: f = f < 0.5f ? 2.f * f * f : -2.f * f * f + 4.f * f - 1.f; break;
    default: break;
  }
  return leg % 2 == 0 ? f : 1.f - f;
}

}  // namespace

float EaseValue(Ease ease, float t, float d, float s, float period) {
  // Written as a negation so that NaN is caught along with zero and negative durations; all count
  // as finished.
  if (!(d > 0.f)) return 1.f;
  // The exact comparisons with 0 and d below and the square roots of the circ eases rely on this
  // range.
  t = std::clamp(t, 0.f, d);
  float a = s;
  switch (ease) {
    case Ease::Linear: return t / d;
    case Ease::InSine: return -std::cos(t / d * kHalfPi) + 1.f;
    case Ease::OutSine: return std::sin(t / d * kHalfPi);
    case Ease::InOutSine: return -0.5f * (std::cos(kPi * t / d) - 1.f);
    case Ease::InQuad: t /= d; return t * t;
    case Ease::Unset:
    case Ease::OutQuad: t /= d; return -t * (t - 2.f);
    case Ease::InOutQuad:
      t /= d * 0.5f;
      if (t < 1.f) return 0.5f * t * t;
      t -= 1.f;
      return -0.5f * (t * (t - 2.f) - 1.f);
    case Ease::InCubic: t /= d; return t * t * t;
    case Ease::OutCubic: t = t / d - 1.f; return t * t * t + 1.f;
    case Ease::InOutCubic:
      t /= d * 0.5f;
      if (t < 1.f) return 0.5f * t * t * t;
      t -= 2.f;
      return 0.5f * (t * t * t + 2.f);
    case Ease::InQuart: t /= d; return t * t * t * t;
    case Ease::OutQuart: t = t / d - 1.f; return -(t * t * t * t - 1.f);
    case Ease::InOutQuart:
      t /= d * 0.5f;
      if (t < 1.f) return 0.5f * t * t * t * t;
      t -= 2.f;
      return -0.5f * (t * t * t * t - 2.f);
    case Ease::InQuint: t /= d; return t * t * t * t * t;
    case Ease::OutQuint: t = t / d - 1.f; return t * t * t * t * t + 1.f;
    case Ease::InOutQuint:
      t /= d * 0.5f;
      if (t < 1.f) return 0.5f * t * t * t * t * t;
      t -= 2.f;
      return 0.5f * (t * t * t * t * t + 2.f);
    // 2^-10 is about 0.001 rather than 0, so the start is answered separately to avoid a small
    // jump.
    case Ease::InExpo: return t == 0.f ? 0.f : std::pow(2.f, 10.f * (t / d - 1.f));
    case Ease::OutExpo: return t == d ? 1.f : -std::pow(2.f, -10.f * t / d) + 1.f;
    case Ease::InOutExpo:
      if (t == 0.f) return 0.f;
      if (t == d) return 1.f;
      t /= d * 0.5f;
      if (t < 1.f) return 0.5f * std::pow(2.f, 10.f * (t - 1.f));
      t -= 1.f;
      return 0.5f * (-std::pow(2.f, -10.f * t) + 2.f);
    case Ease::InCirc: t /= d; return -(std::sqrt(1.f - t * t) - 1.f);
    case Ease::OutCirc: t = t / d - 1.f; return std::sqrt(1.f - t * t);
    case Ease::InOutCirc:
      t /= d * 0.5f;
      if (t < 1.f) return -0.5f * (std::sqrt(1.f - t * t) - 1.f);
      t -= 2.f;
      return 0.5f * (std::sqrt(1.f - t * t) + 1.f);
    case Ease::InElastic: {
      if (t == 0.f) return 0.f;
      t /= d;
      if (t == 1.f) return 1.f;
      // The period is in the unit of the duration, which is why t is multiplied by d again inside
      // the sine.
      const float p = period == 0.f ? d * 0.3f : period;
      const float shift = ElasticShift(a, p);
      t -= 1.f;
      return -(a * std::pow(2.f, 10.f * t) * std::sin((t * d - shift) * kTwoPi / p));
    }
    case Ease::OutElastic: {
      if (t == 0.f) return 0.f;
      t /= d;
      if (t == 1.f) return 1.f;
      const float p = period == 0.f ? d * 0.3f : period;
      const float shift = ElasticShift(a, p);
      return a * std::pow(2.f, -10.f * t) * std::sin((t * d - shift) * kTwoPi / p) + 1.f;
    }
    case Ease::InOutElastic: {
      if (t == 0.f) return 0.f;
      t /= d * 0.5f;
      if (t == 2.f) return 1.f;
      const float p = period == 0.f ? d * (0.3f * 1.5f) : period;
      const float shift = ElasticShift(a, p);
      t -= 1.f;
      if (t < 0.f) return -0.5f * (a * std::pow(2.f, 10.f * t) * std::sin((t * d - shift) * kTwoPi / p));
      return a * std::pow(2.f, -10.f * t) * std::sin((t * d - shift) * kTwoPi / p) * 0.5f + 1.f;
    }
    // Dips below 0 first: with s = 1.70158 the halfway share is about -0.088.
    case Ease::InBack: t /= d; return t * t * ((s + 1.f) * t - s);
    case Ease::OutBack: t = t / d - 1.f; return t * t * ((s + 1.f) * t + s) + 1.f;
    case Ease::InOutBack: {
      const float s2 = s * 1.525f;
      t /= d * 0.5f;
      if (t < 1.f) return 0.5f * (t * t * ((s2 + 1.f) * t - s2));
      t -= 2.f;
      return 0.5f * (t * t * ((s2 + 1.f) * t + s2) + 2.f);
    }
    case Ease::InBounce: return BounceIn(t, d);
    case Ease::OutBounce: return BounceOut(t, d);
    case Ease::InOutBounce:
      if (t < d * 0.5f) return BounceIn(t * 2.f, d) * 0.5f;
      return BounceOut(t * 2.f - d, d) * 0.5f + 0.5f;
    case Ease::Flash:
    case Ease::InFlash:
    case Ease::OutFlash:
    case Ease::InOutFlash: return FlashValue(ease, t, d, s);
  }
  // Reached by a number that has no case above, such as one cast from stored data; it gets the
  // OutQuad shape.
  t /= d;
  return -t * (t - 2.f);
}

float EaseValue(const AnimationCurve& curve, float time, float duration) {
  if (curve.length() == 0) return 0.f;
  const auto& keys = curve.keys();
  const float first = keys.front().time;
  const float last = keys.back().time;
  // A zero duration reads the last key. With keys at 2 and 6, a quarter of the duration reads the
  // curve at 3.
  const float share = duration > 0.f ? std::clamp(time / duration, 0.f, 1.f) : 1.f;
  return curve.Evaluate(first + (last - first) * share);
}

}  // namespace engine
