/*
 * Turns a scene or UI object and an end value into a running tween and hands back the handle.
 * Plain properties go through ValueTween with a getter and a setter, while rotations, jumps,
 * shakes and typed text have their own TweenCore subclasses. Those cores take start values in
 * Startup and then write an absolute value in ApplyAt, so the result depends on the time and not
 * on the previous write. The cores and lambdas hold raw object pointers, which is why the object
 * is also registered as the tween's target. A null object gives an empty handle and creates no
 * tween.
 */
#include "engine/tween/tween_shortcuts.h"

#include <cmath>
#include <random>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/render/camera.h"
#include "engine/render/sprite_renderer.h"
#include "engine/tween/tween_core.h"
#include "engine/tween/tween_values.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/graphic.h"
#include "engine/ui/rect_transform.h"

namespace engine {
namespace tween_detail {
namespace {

// Eased share without the whole loops that incremental loops add, and those loops.
struct Share {
  // May fall below 0 or rise above 1 when the ease overshoots.
  float eased;
  int increment;
};
// Splits LoopShare into the part inside one loop and the whole loops to stack on top. For an
// incremental tween halfway through loop index 2, a linear share of 2.5 becomes eased 0.5 and
// increment 2. The loops of a surrounding incremental sequence count too, through parentIncrement.
Share SplitShare(const TweenCore& core, int loopIndex, double position) {
  const int increment = core.parentIncrement + (core.loopType == LoopType::Incremental ? loopIndex : 0);
  return {LoopShare(core, loopIndex, position) - static_cast<float>(increment), increment};
}

// Scaled and Sum work component by component and generally leave a quaternion that is not of unit
// length, so their result has to go through Normalized before it is used as a rotation.
Quaternion Scaled(Quaternion q, float s) { return {q.x * s, q.y * s, q.z * s, q.w * s}; }
Quaternion Sum(Quaternion a, Quaternion b) { return {a.x + b.x, a.y + b.y, a.z + b.z, a.w + b.w}; }
Quaternion Normalized(Quaternion q) {
  const float m = std::sqrt(Quaternion::Dot(q, q));
  // A length near zero has no direction to keep, so identity is returned instead of dividing by
  // it.
  return m > 1e-8f ? Scaled(q, 1.f / m) : Quaternion::identity();
}

// Spherical interpolation the short way round that also runs past both ends (for overshooting eases).
Quaternion SlerpUnclamped(Quaternion a, Quaternion b, float t) {
  float dot = Quaternion::Dot(a, b);
  // A quaternion and its negative are the same rotation. Flipping one when the dot is negative
  // picks the shorter of the two arcs.
  if (dot < 0.f) {
    b = Scaled(b, -1.f);
    dot = -dot;
  }
  // Nearly equal rotations make sinTheta approach zero, so the division below would lose its
  // precision. Here a straight line between the two, normalized afterwards, is close enough to the
  // arc.
  if (dot > 0.9995f) return Normalized(Sum(a, Scaled(Sum(b, Scaled(a, -1.f)), t)));
  const float theta = std::acos(std::min(dot, 1.f));
  const float sinTheta = std::sin(theta);
  // With t outside 0 to 1 one weight turns negative and the rotation runs past that end. For theta
  // 60 degrees and t 1.2 the weights are about -0.24 and 1.10.
  return Normalized(Sum(Scaled(a, std::sin((1.f - t) * theta) / sinTheta), Scaled(b, std::sin(t * theta) / sinTheta)));
}

// Computes the rotation from the stored start at every update. The local flag must select the same
// space for reading in Startup and for writing in ApplyAt, or the object would jump on the first
// write.
class RotationTweener final : public TweenCore {
 public:
  RotationTweener(Transform* t, bool isLocal, Vector3 endEuler, RotateMode rotateMode)
      : TweenCore(Kind::Tweener), transform(t), local(isLocal), end(endEuler), mode(rotateMode) {}

  bool Startup() override {
    if (TargetLost()) return false;
    start = local ? transform->localRotation() : transform->rotation();
    // FastBeyond360 interpolates from these angles, while the other modes work from the
    // quaternion.
    startEuler = start.eulerAngles();
    endRotation = Quaternion::Euler(end);
    return true;
  }
  bool ApplyAt(int loopIndex, double position, bool, bool) override {
    if (TargetLost()) return false;
    const Share s = SplitShare(*this, loopIndex, position);
    // The Euler modes can take the loops as a plain multiple of the angles. Fast cannot, because a
    // quaternion forgets full turns, so it uses the two parts separately.
    const float whole = s.eased + static_cast<float>(s.increment);
    Quaternion q;
    switch (mode) {
      case RotateMode::Fast: {
        q = SlerpUnclamped(start, endRotation, s.eased);
        // The turn that leads from start to end, applied once more for every finished incremental
        // loop. From 0 to 90 degrees about one axis, with eased 0.5 and increment 2, this gives 45
        // + 90 + 90 = 225 degrees.
        const Quaternion step = endRotation * Quaternion::Inverse(start);
        for (int k = 0; k < s.increment; ++k) q = step * q;
        break;
      }
      // Interpolates the angles as numbers, so no shorter way is sought: from 0 to 720 the object
      // makes two full turns and stands at 360 halfway.
      case RotateMode::FastBeyond360: q = Quaternion::Euler(startEuler + (end - startEuler) * whole); break;
      // In the two add modes end is an amount to turn by, not an orientation to reach. Multiplying
      // on the left turns about the outer axes, on the right about the object's own axes, so the
      // order of the factors is the whole difference between them.
      case RotateMode::WorldAxisAdd: q = Quaternion::Euler(end * whole) * start; break;
      case RotateMode::LocalAxisAdd: q = start * Quaternion::Euler(end * whole); break;
    }
    if (local)
      transform->set_localRotation(q);
    else
      transform->set_rotation(q);
    return true;
  }

  Transform* transform;
  bool local;
  Vector3 end;
  RotateMode mode;
  Quaternion start;
  Quaternion endRotation;
  Vector3 startEuler;
};

// Moves in a straight line from start to end and adds a vertical arc on the y axis of the chosen
// space. At least one hop is made, whatever count is passed in.
class JumpTweener final : public TweenCore {
 public:
  JumpTweener(Transform* t, bool isLocal, Vector3 endPosition, float power, int jumps)
      : TweenCore(Kind::Tweener), transform(t), local(isLocal), end(endPosition), jumpPower(power),
        numJumps(jumps < 1 ? 1 : jumps) {}

  bool Startup() override {
    if (TargetLost()) return false;
    start = local ? transform->localPosition() : transform->position();
    return true;
  }
  bool ApplyAt(int loopIndex, double position, bool, bool) override {
    if (TargetLost()) return false;
    // The share keeps its whole loops here, so incremental loops carry on from the last landing
    // point.
    const float share = LoopShare(*this, loopIndex, position);
    const float hops = share * static_cast<float>(numJumps);
    // The fraction of the current hop. Using floor keeps it from 0 up to 1 even for a negative
    // share. With 2 hops and share 0.25, hops is 0.5 and f is 0.5, the top of the first arc at
    // exactly jumpPower; at share 1, f is 0 and the object lands on end.
    const float f = hops - std::floor(hops);
    // Rises with an out-quad and falls with an in-quad: one parabola per hop.
    const float height = jumpPower * 4.f * f * (1.f - f);
    const Vector3 p = Interpolate(start, end - start, share) + Vector3(0.f, height, 0.f);
    if (local)
      transform->set_localPosition(p);
    else
      transform->set_position(p);
    return true;
  }

  Transform* transform;
  bool local;
  Vector3 end;
  float jumpPower;
  int numJumps;
  Vector3 start;
};

// Draws a list of random offsets once in Startup and then walks through them in straight lines.
// Since ApplyAt only reads the list, going back to an earlier time gives the same position again.
class ShakeTweener final : public TweenCore {
 public:
  ShakeTweener(Transform* t, float shakeStrength, int shakeVibrato, float shakeRandomness, bool snap, bool fade)
      : TweenCore(Kind::Tweener), transform(t), strength(shakeStrength), vibrato(shakeVibrato),
        randomness(shakeRandomness), snapping(snap), fadeOut(fade) {}

  bool Startup() override {
    if (TargetLost()) return false;
    origin = transform->localPosition();
    // One offset per shake: vibrato 10 over 0.5 seconds gives 5. The minimum of 2 keeps the
    // divisor n - 1 in the fade above zero and leaves room for one real offset before the closing
    // zero.
    const int n = std::max(2, static_cast<int>(std::lround(static_cast<double>(vibrato) * duration)));
    std::minstd_rand rng(NextShakeSeed() | 1u);
    std::uniform_real_distribution<float> unit(0.f, 1.f);
    const float spread = std::clamp(randomness, 0.f, 180.f);
    float angle = unit(rng) * 360.f;
    // The loop below fills all but the last entry, which stays zero so that the path leads back to
    // origin.
    points.assign(static_cast<std::size_t>(n), Vector3::zero());
    for (int i = 0; i < n - 1; ++i) {
      // Swings to the opposite side, give or take spread: with randomness 90 the turn lies between
      // 90 and 270 degrees, with 0 it is exactly 180. The number and order of the draws decide the
      // shake a seed gives, so changing them changes every shake.
      if (i > 0) angle += 180.f + (unit(rng) * 2.f - 1.f) * spread;
      // With n 5 the fade gives 1, 0.75, 0.5 and 0.25 of strength, and the closing zero completes
      // the line.
      const float s = fadeOut ? strength * (1.f - static_cast<float>(i) / static_cast<float>(n - 1)) : strength;
      const float rad = angle * Mathf::Deg2Rad;
      const Vector3 dir = Vector3(std::cos(rad), std::sin(rad), (unit(rng) * 2.f - 1.f) * 0.5f).normalized();
      points[static_cast<std::size_t>(i)] = dir * s;
    }
    return true;
  }
  bool ApplyAt(int loopIndex, double position, bool, bool) override {
    if (TargetLost()) return false;
    // Overshooting eases are cut off because the share picks an index into points. Whole
    // incremental loops are left out, so the shake repeats around the same origin.
    const float share = std::clamp(SplitShare(*this, loopIndex, position).eased, 0.f, 1.f);
    const int n = static_cast<int>(points.size());
    const float x = share * static_cast<float>(n);
    // With 5 points and share 0.5, x is 2.5, so the position is halfway from points[1] to
    // points[2]. At share 1, x is 5; the index is held at 4 and f becomes 1, which lands on the
    // last point.
    const int i = std::min(n - 1, static_cast<int>(std::floor(x)));
    const float f = std::min(1.f, x - static_cast<float>(i));
    const Vector3 from = i == 0 ? Vector3::zero() : points[static_cast<std::size_t>(i - 1)];
    Vector3 p = origin + Vector3::LerpUnclamped(from, points[static_cast<std::size_t>(i)], f);
    // Rounds the resulting local position, not just the offset from origin.
    if (snapping) p = Vector3(std::round(p.x), std::round(p.y), std::round(p.z));
    transform->set_localPosition(p);
    return true;
  }

  Transform* transform;
  float strength;
  int vibrato;
  float randomness;
  bool snapping;
  bool fadeOut;
  Vector3 origin;
  std::vector<Vector3> points;
};

// The end text cut into letters (code points) and, with rich text, whole tags.
struct TextPiece {
  std::string text;
  bool tag = false;
};

// Cuts "<b>Hi</b>" into a tag, two letters and a tag when richText is set, and into nine letters
// when it is not. Joining the pieces gives the input back unchanged.
std::vector<TextPiece> SplitText(const std::string& s, bool richText) {
  std::vector<TextPiece> pieces;
  std::size_t i = 0;
  while (i < s.size()) {
    if (richText && s[i] == '<') {
      const std::size_t close = s.find('>', i + 1);
      const std::size_t nextOpen = s.find('<', i + 1);
      // A '<' opens a tag only when a '>' follows before the next '<' with something in between.
      // Otherwise, as in "<>" or "a < b", it is treated as an ordinary letter.
      if (close != std::string::npos && (nextOpen == std::string::npos || nextOpen > close) && close > i + 1) {
        pieces.push_back({s.substr(i, close - i + 1), true});
        i = close + 1;
        continue;
      }
    }
    // The first byte of a UTF-8 character tells its length, so a multi-byte letter is not cut in
    // half. A stray continuation byte counts as one piece, and a sequence cut short at the end of
    // the string is limited to the bytes left.
    std::size_t len = 1;
    const auto lead = static_cast<unsigned char>(s[i]);
    if (lead >= 0xF0) len = 4;
    else if (lead >= 0xE0) len = 3;
    else if (lead >= 0xC0) len = 2;
    len = std::min(len, s.size() - i);
    pieces.push_back({s.substr(i, len), false});
    i += len;
  }
  return pieces;
}

// Rebuilds the whole text at every update from the end pieces and the old text's pieces, so it can
// also run backwards, as in a yoyo loop.
class TextTweener final : public TweenCore {
 public:
  TextTweener(Text* t, std::string endText, bool richText)
      : TweenCore(Kind::Tweener), text(t), pieces(SplitText(endText, richText)) {
    for (const auto& p : pieces)
      if (!p.tag) ++letters;
  }

  bool Startup() override {
    if (TargetLost()) return false;
    // The old text is split without tags, so its markup characters count as letters when they are
    // overwritten.
    startPieces = SplitText(text->text(), false);
    return true;
  }
  bool ApplyAt(int loopIndex, double position, bool, bool) override {
    if (TargetLost()) return false;
    const float share = std::clamp(SplitShare(*this, loopIndex, position).eased, 0.f, 1.f);
    const int shown = std::clamp(static_cast<int>(std::lround(share * static_cast<float>(letters))), 0, letters);
    std::string out;
    int written = 0;
    for (const auto& p : pieces) {
      if (p.tag) {
        out += p.text;  // tags before the cut open, those after it close what is open
      } else if (written < shown) {
        out += p.text;
        ++written;
      }
    }
    // Old letters give way one for one to the letters shown. Typing "<b>Hi</b>" over "ab" at share
    // 0.5 shows one letter and writes "<b>H</b>b".
    for (std::size_t i = static_cast<std::size_t>(shown); i < startPieces.size(); ++i) out += startPieces[i].text;
    text->set_text(std::move(out));
    return true;
  }

  Text* text;
  std::vector<TextPiece> pieces;
  std::vector<TextPiece> startPieces;
  int letters = 0;
};

// Callers name T explicitly, since it cannot be deduced from a lambda passed as a std::function.
// The target is the object that getter and setter point into, so that the tween is dropped along
// with it.
template <class T>
Tween ValueTween(const Object* target, std::function<T()> getter, std::function<void(T)> setter, T end,
                 float duration) {
  auto core = std::make_shared<ValueTweener<T>>(std::move(getter), std::move(setter), end);
  return TweenCore::MakeHandle(Start(core, duration, target));
}

}  // namespace
}  // namespace tween_detail

using tween_detail::ValueTween;

Tween DOMove(Transform* t, Vector3 end, float duration) {
  if (!t) return {};
  return ValueTween<Vector3>(t, [t] { return t->position(); }, [t](Vector3 v) { t->set_position(v); }, end, duration);
}

// The setter reads the position afresh and replaces x alone, so DOMoveX and DOMoveY can run on one
// transform together. A DOMove beside them writes all three axes, and the later write in the frame
// wins.
Tween DOMoveX(Transform* t, float end, float duration) {
  if (!t) return {};
  return ValueTween<float>(
      t, [t] { return t->position().x; },
      [t](float x) {
        Vector3 p = t->position();
        p.x = x;
        t->set_position(p);
      },
      end, duration);
}

Tween DOMoveY(Transform* t, float end, float duration) {
  if (!t) return {};
  return ValueTween<float>(
      t, [t] { return t->position().y; },
      [t](float y) {
        Vector3 p = t->position();
        p.y = y;
        t->set_position(p);
      },
      end, duration);
}

Tween DOLocalMove(Transform* t, Vector3 end, float duration) {
  if (!t) return {};
  return ValueTween<Vector3>(
      t, [t] { return t->localPosition(); }, [t](Vector3 v) { t->set_localPosition(v); }, end, duration);
}

Tween DOLocalMoveX(Transform* t, float end, float duration) {
  if (!t) return {};
  return ValueTween<float>(
      t, [t] { return t->localPosition().x; },
      [t](float x) {
        Vector3 p = t->localPosition();
        p.x = x;
        t->set_localPosition(p);
      },
      end, duration);
}

Tween DOLocalMoveY(Transform* t, float end, float duration) {
  if (!t) return {};
  return ValueTween<float>(
      t, [t] { return t->localPosition().y; },
      [t](float y) {
        Vector3 p = t->localPosition();
        p.y = y;
        t->set_localPosition(p);
      },
      end, duration);
}

Tween DOScale(Transform* t, Vector3 end, float duration) {
  if (!t) return {};
  return ValueTween<Vector3>(
      t, [t] { return t->localScale(); }, [t](Vector3 v) { t->set_localScale(v); }, end, duration);
}

// All three axes reach the same end, but they start from their own current scales. Null is handled
// by the overload it calls.
Tween DOScale(Transform* t, float end, float duration) { return DOScale(t, Vector3(end, end, end), duration); }

namespace {
Tween Rotate(Transform* t, Vector3 endEuler, float duration, RotateMode mode, bool local) {
  if (!t) return {};
  auto core = std::make_shared<tween_detail::RotationTweener>(t, local, endEuler, mode);
  return tween_detail::TweenCore::MakeHandle(tween_detail::Start(core, duration, t));
}

// Wraps a single JumpTweener in a sequence, which is what the caller controls from then on.
Sequence Jump(Transform* t, Vector3 end, float jumpPower, int numJumps, float duration, bool local) {
  if (!t) return {};
  auto core = std::make_shared<tween_detail::JumpTweener>(t, local, end, jumpPower, numJumps);
  // Progress within the hop stays even, leaving the shape of the motion to an ease set on the
  // returned sequence.
  core->ease.ease = Ease::Linear;
  Tween hop = tween_detail::TweenCore::MakeHandle(tween_detail::Start(core, duration, t));
  Sequence sequence = Tweens::CreateSequence();
  sequence.Append(hop);
  // Control by target reaches only top-level tweens, and the hop is nested once appended. Without
  // a target of its own the sequence would not be found by Tweens::Kill(t).
  sequence.SetTarget(t);
  return sequence;
}
}  // namespace

Tween DORotate(Transform* t, Vector3 endEuler, float duration, RotateMode mode) {
  return Rotate(t, endEuler, duration, mode, false);
}

Tween DOLocalRotate(Transform* t, Vector3 endEuler, float duration, RotateMode mode) {
  return Rotate(t, endEuler, duration, mode, true);
}

Sequence DOJump(Transform* t, Vector3 end, float jumpPower, int numJumps, float duration) {
  return Jump(t, end, jumpPower, numJumps, duration, false);
}

Sequence DOLocalJump(Transform* t, Vector3 end, float jumpPower, int numJumps, float duration) {
  return Jump(t, end, jumpPower, numJumps, duration, true);
}

Tween DOShakePosition(Transform* t, float duration, float strength, int vibrato, float randomness, bool snapping,
                      bool fadeOut) {
  if (!t) return {};
  auto core = std::make_shared<tween_detail::ShakeTweener>(t, strength, vibrato, randomness, snapping, fadeOut);
  // The offsets are evenly spaced along the share, so a linear ease keeps the shakes evenly spaced
  // in time.
  core->ease.ease = Ease::Linear;
  return tween_detail::TweenCore::MakeHandle(tween_detail::Start(core, duration, t));
}

Tween DOAnchorPos(RectTransform* r, Vector2 end, float duration) {
  if (!r) return {};
  return ValueTween<Vector2>(
      r, [r] { return r->anchoredPosition(); }, [r](Vector2 v) { r->set_anchoredPosition(v); }, end, duration);
}

Tween DOAnchorPosX(RectTransform* r, float end, float duration) {
  if (!r) return {};
  return ValueTween<float>(
      r, [r] { return r->anchoredPosition().x; },
      [r](float x) {
        Vector2 p = r->anchoredPosition();
        p.x = x;
        r->set_anchoredPosition(p);
      },
      end, duration);
}

Tween DOAnchorPosY(RectTransform* r, float end, float duration) {
  if (!r) return {};
  return ValueTween<float>(
      r, [r] { return r->anchoredPosition().y; },
      [r](float y) {
        Vector2 p = r->anchoredPosition();
        p.y = y;
        r->set_anchoredPosition(p);
      },
      end, duration);
}

Tween DOSizeDelta(RectTransform* r, Vector2 end, float duration) {
  if (!r) return {};
  return ValueTween<Vector2>(
      r, [r] { return r->sizeDelta(); }, [r](Vector2 v) { r->set_sizeDelta(v); }, end, duration);
}

// Writes the minimum anchor alone; moving both anchors takes a DOAnchorMax running beside it.
Tween DOAnchorMin(RectTransform* r, Vector2 end, float duration) {
  if (!r) return {};
  return ValueTween<Vector2>(
      r, [r] { return r->anchorMin(); }, [r](Vector2 v) { r->set_anchorMin(v); }, end, duration);
}

Tween DOAnchorMax(RectTransform* r, Vector2 end, float duration) {
  if (!r) return {};
  return ValueTween<Vector2>(
      r, [r] { return r->anchorMax(); }, [r](Vector2 v) { r->set_anchorMax(v); }, end, duration);
}

// Alpha is part of the colour written here, so a DOFade on the same graphic competes with this
// tween.
Tween DOColor(Graphic* g, Color end, float duration) {
  if (!g) return {};
  return ValueTween<Color>(g, [g] { return g->color(); }, [g](Color c) { g->set_color(c); }, end, duration);
}

Tween DOFade(Graphic* g, float endAlpha, float duration) {
  if (!g) return {};
  return ValueTween<float>(
      g, [g] { return g->color().a; },
      [g](float a) {
        Color c = g->color();
        c.a = a;
        g->set_color(c);
      },
      endAlpha, duration);
}

Tween DOFade(CanvasGroup* group, float endAlpha, float duration) {
  if (!group) return {};
  return ValueTween<float>(
      group, [group] { return group->alpha(); }, [group](float a) { group->set_alpha(a); }, endAlpha, duration);
}

// The value is not clamped here, so an overshooting ease passes values beyond end to
// set_fillAmount.
Tween DOFillAmount(Image* image, float end, float duration) {
  if (!image) return {};
  return ValueTween<float>(
      image, [image] { return image->fillAmount(); }, [image](float f) { image->set_fillAmount(f); }, end, duration);
}

Tween DOOrthoSize(Camera* camera, float end, float duration) {
  if (!camera) return {};
  return ValueTween<float>(
      camera, [camera] { return camera->orthographicSize; }, [camera](float s) { camera->orthographicSize = s; }, end,
      duration);
}

Tween DOColor(SpriteRenderer* sprite, Color end, float duration) {
  if (!sprite) return {};
  return ValueTween<Color>(
      sprite, [sprite] { return sprite->color; }, [sprite](Color c) { sprite->color = c; }, end, duration);
}

// The colour is a plain field, so alpha can be written in place without the copy that the Graphic
// version needs.
Tween DOFade(SpriteRenderer* sprite, float endAlpha, float duration) {
  if (!sprite) return {};
  return ValueTween<float>(
      sprite, [sprite] { return sprite->color.a; }, [sprite](float a) { sprite->color.a = a; }, endAlpha, duration);
}

Tween DOText(Text* text, std::string end, float duration, bool richTextEnabled) {
  if (!text) return {};
  auto core = std::make_shared<tween_detail::TextTweener>(text, std::move(end), richTextEnabled);
  // Letters appear at a steady rate: 60 letters over 2 seconds makes 30 a second.
  core->ease.ease = Ease::Linear;
  return tween_detail::TweenCore::MakeHandle(tween_detail::Start(core, duration, text));
}

}  // namespace engine
