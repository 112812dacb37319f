#pragma once
// Internals: tweens of plain values (numbers, vectors, colours) through a getter and a setter.

#include <functional>
#include <memory>

#include "engine/core/math.h"
#include "engine/tween/tween_core.h"

namespace engine::tween_detail {

// start + change × share, without clamping, so back and elastic eases overshoot.
inline float Interpolate(float start, float change, float share) { return start + change * share; }
inline Vector2 Interpolate(Vector2 start, Vector2 change, float share) { return start + change * share; }
inline Vector3 Interpolate(Vector3 start, Vector3 change, float share) { return start + change * share; }
inline Color Interpolate(Color start, Color change, float share) {
  return {start.r + change.r * share, start.g + change.g * share, start.b + change.b * share,
          start.a + change.a * share};
}
inline float Difference(float a, float b) { return a - b; }
inline Vector2 Difference(Vector2 a, Vector2 b) { return a - b; }
inline Vector3 Difference(Vector3 a, Vector3 b) { return a - b; }
inline Color Difference(Color a, Color b) { return {a.r - b.r, a.g - b.g, a.b - b.b, a.a - b.a}; }

// The share of the way at a position of one loop: back and forth on odd loops of a yoyo, and on
// by whole changes for incremental loops (its own and those of incremental sequences around it).
inline float LoopShare(const TweenCore& core, int loopIndex, double position) {
  const bool backward = core.loopType == LoopType::Yoyo && loopIndex % 2 == 1;
  float share;
  if (core.duration > 0.f) {
    const double p = backward ? core.duration - position : position;
    share = core.ease.Evaluate(static_cast<float>(p), core.duration);
  } else {
    share = backward ? 0.f : 1.f;
  }
  const int increment = core.parentIncrement + (core.loopType == LoopType::Incremental ? loopIndex : 0);
  return share + static_cast<float>(increment);
}

template <class T>
class ValueTweener final : public TweenCore {
 public:
  ValueTweener(std::function<T()> get, std::function<void(T)> set, T endValue)
      : TweenCore(Kind::Tweener), getter(std::move(get)), setter(std::move(set)), end(endValue) {}

  bool Startup() override {
    if (TargetLost()) return false;
    if (getter) start = getter();
    return true;
  }
  bool ApplyAt(int loopIndex, double position, bool, bool) override {
    if (TargetLost()) return false;
    if (setter) setter(Interpolate(start, Difference(end, start), LoopShare(*this, loopIndex, position)));
    return true;
  }
  void Release() override {
    getter = nullptr;
    setter = nullptr;
    TweenCore::Release();
  }

  std::function<T()> getter;
  std::function<void(T)> setter;
  T start{};
  T end{};
};

// A tween that only waits: a delayed call or a sequence interval.
class WaitCore final : public TweenCore {
 public:
  WaitCore() : TweenCore(Kind::Callback) {}
  bool ApplyAt(int, double, bool, bool) override { return true; }
};

// Wraps a new core in its handle and hands it to the manager.
template <class Core>
std::shared_ptr<Core> Start(std::shared_ptr<Core> core, float duration, const Object* target) {
  core->duration = duration > 0.f ? duration : 0.f;
  if (target) {
    core->target = WeakRef<const Object>(target);
    core->targetPtr = target;
  }
  Register(core);
  return core;
}

}  // namespace engine::tween_detail
