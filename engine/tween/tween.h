#pragma once
// The tween engine: values that move to a target over time, alone or in sequences, with eases,
// delays, loops and callbacks. Tweens advance once per frame (after the frame's updates and routines)
// on scaled or unscaled time, so runs on the virtual clock repeat exactly; a tween made during a frame
// starts counting in the next one. The engine owns the tweens and callers hold handles. Main thread only.

#include <functional>
#include <memory>

#include "engine/core/math.h"
#include "engine/tween/ease.h"

namespace engine {

class AnimationCurve;
class Object;
namespace tween_detail {
class TweenCore;
}

// How a looping tween repeats: from the start, back and forth, or on from where the last loop ended.
enum class LoopType : std::int32_t { Restart = 0, Yoyo = 1, Incremental = 2 };

// How much the engine writes to the log about tweens.
enum class LogBehaviour : std::int32_t { Default = 0, Verbose = 1, ErrorsOnly = 2 };

// A handle on a tween, a sequence or a delayed call. It stays safe to use after the tween has ended:
// the setters and controls then do nothing and the queries answer for a dead tween. Setters meant for
// set-up (ease, delay, loops, time mode) take effect only before the tween starts moving.
class Tween {
 public:
  Tween() = default;

  // True when the handle refers to a tween at all (alive or not).
  explicit operator bool() const { return core_ != nullptr; }
  bool operator==(const Tween& other) const { return core_ == other.core_; }

  // Not yet killed (a completed tween is killed).
  bool IsActive() const;
  bool IsPlaying() const;
  // Reached its end (through time or Complete) rather than being killed half-way.
  bool IsComplete() const;
  // Part of a sequence: the sequence drives it and it cannot be controlled on its own.
  bool IsNested() const;

  // One loop's duration, or all loops (without the start delay); -1 for endless loops.
  float Duration(bool includeLoops = true) const;
  // Time moved so far without the start delay: within the current loop, or over all loops.
  float Elapsed(bool includeLoops = true) const;
  int CompletedLoops() const;
  int Loops() const;
  float Delay() const;
  bool ignoreTimeScale() const;
  Ease ease() const;
  const Object* target() const;

  Tween& SetEase(Ease ease);
  Tween& SetEase(Ease ease, float overshootOrAmplitude);
  Tween& SetEase(Ease ease, float amplitude, float period);
  Tween& SetEase(const AnimationCurve& curve);
  Tween& SetDelay(float seconds);
  // loops -1 repeats for ever; 0 and 1 both mean one run.
  Tween& SetLoops(int loops, LoopType loopType = LoopType::Restart);
  // True: unscaled time, also while the time scale is 0. False (the default): scaled game time.
  Tween& SetIgnoreTimeScale(bool ignoreTimeScale);
  // The object whose destruction drops the tween (in safe mode) and by which it can be killed.
  Tween& SetTarget(const Object* target);

  // Replaces every completion callback with this one (none when empty).
  Tween& OnComplete(std::function<void()> callback);
  // Adds a completion callback behind those already set; they run in the order they were added.
  Tween& AddOnComplete(std::function<void()> callback);
  Tween& OnStart(std::function<void()> callback);
  Tween& OnUpdate(std::function<void()> callback);
  Tween& OnStepComplete(std::function<void()> callback);
  Tween& OnKill(std::function<void()> callback);

  void Play();
  void Pause();
  // Ends the tween; with complete it first jumps to its end and runs its completion callbacks.
  void Kill(bool complete = false);
  // Jumps to the end (of the current loop for endless loops), runs the completion callbacks, ends.
  void Complete();

 protected:
  friend class Sequence;
  friend class Tweens;
  friend class tween_detail::TweenCore;
  explicit Tween(std::shared_ptr<tween_detail::TweenCore> core) : core_(std::move(core)) {}
  std::shared_ptr<tween_detail::TweenCore> core_;
};

// A timeline of tweens, intervals and callbacks that plays as one tween. Tweens put into a sequence
// are driven by it from then on; a tween that is already nested or dead is refused.
class Sequence : public Tween {
 public:
  Sequence() = default;

  // At the end of the timeline.
  Sequence& Append(const Tween& tween);
  // At the start, moving everything else later by its length.
  Sequence& Prepend(const Tween& tween);
  // At the start of the last tween appended or prepended (the start of the timeline when none was).
  Sequence& Join(const Tween& tween);
  Sequence& Insert(float atSeconds, const Tween& tween);
  Sequence& AppendInterval(float seconds);
  Sequence& PrependInterval(float seconds);
  Sequence& AppendCallback(std::function<void()> callback);
  Sequence& InsertCallback(float atSeconds, std::function<void()> callback);

 private:
  friend class Tweens;
  friend class tween_detail::TweenCore;
  explicit Sequence(std::shared_ptr<tween_detail::TweenCore> core) : Tween(std::move(core)) {}
};

// The engine's tween manager: creation, global settings and control by target.
class Tweens {
 public:
  // Library set-up. Recycling is accepted for the callers' sake but tweens are never reused. In safe
  // mode a tween whose target is destroyed ends quietly; without it the engine also logs an error.
  static void Init(bool recycleAllByDefault, bool useSafeMode, LogBehaviour logBehaviour);
  static void SetTweensCapacity(int tweeners, int sequences);
  static bool useSafeMode();
  static bool recycleAllByDefault();
  static LogBehaviour logBehaviour();
  static int tweenersCapacity();
  static int sequencesCapacity();

  // A value of the given type from what getter reads to end, written through setter each frame.
  static Tween To(std::function<float()> getter, std::function<void(float)> setter, float end, float duration);
  static Tween To(std::function<Vector2()> getter, std::function<void(Vector2)> setter, Vector2 end,
                  float duration);
  static Tween To(std::function<Vector3()> getter, std::function<void(Vector3)> setter, Vector3 end,
                  float duration);
  static Tween To(std::function<Color()> getter, std::function<void(Color)> setter, Color end, float duration);
  // A free value from `from` to `to`, handed to onValue (which may be empty) at every update.
  static Tween Float(float from, float to, float duration, std::function<void(float)> onValue);

  static Sequence CreateSequence();
  // Runs callback once after delay seconds; the handle kills it before it fires.
  static Tween DelayedCall(float delay, std::function<void()> callback, bool ignoreTimeScale);

  // Controls every tween (top-level, not nested) whose target is `target`; each answers how many it touched.
  static int Kill(const Object* target, bool complete = false);
  static int Complete(const Object* target);
  static int Pause(const Object* target);
  static int Play(const Object* target);
  static int KillAll(bool complete = false);

  // True while the target has a top-level tween that is not yet killed, paused or not.
  static bool IsTweening(const Object* target);
  // Top-level tweens not yet killed, and those of them playing.
  static int TotalActiveTweens();
  static int TotalPlayingTweens();

 private:
  friend class tween_detail::TweenCore;
};

}  // namespace engine
