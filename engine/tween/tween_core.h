#pragma once
// Internals of the tween engine shared by its sources. Not for use outside engine/tween.

#include <functional>
#include <memory>
#include <vector>

#include "engine/core/object.h"
#include "engine/tween/animation_curve.h"
#include "engine/tween/tween.h"

namespace engine::tween_detail {

inline constexpr double kTimeEpsilon = 1e-5;

struct EaseSpec {
  Ease ease = kDefaultEase;
  float overshoot = kDefaultOvershoot;
  float period = 0.f;
  std::shared_ptr<const AnimationCurve> curve;  // replaces the named ease when set
  float Evaluate(float time, float duration) const;
};

class SequenceCore;

// One tween, sequence or delayed call. Its own timeline runs from 0 to loops × duration, after its delay.
class TweenCore : public std::enable_shared_from_this<TweenCore> {
 public:
  enum class Kind { Tweener, Sequence, Callback };

  explicit TweenCore(Kind kind);
  virtual ~TweenCore() = default;
  TweenCore(const TweenCore&) = delete;
  TweenCore& operator=(const TweenCore&) = delete;

  Kind kind;
  float delay = 0.f;
  float duration = 0.f;
  int loops = 1;  // -1: endless
  LoopType loopType = LoopType::Restart;
  EaseSpec ease;
  bool ignoreTimeScale = false;
  WeakRef<const Object> target;
  const Object* targetPtr = nullptr;  // identity for kill-by-target; only compared, never followed

  std::function<void()> onStart, onUpdate, onStepComplete, onKill;
  std::vector<std::function<void()>> onComplete;

  bool active = true;
  bool playing = true;
  bool complete = false;
  bool started = false;  // its start values are taken
  bool moved = false;    // time has reached it: set-up is locked
  bool nested = false;
  int createdFrame = 0;
  double delayElapsed = 0;
  double elapsed = 0;  // on its own timeline, without the delay
  int stepsFired = 0;  // loop ends already reported
  int parentIncrement = 0;  // loops of an incremental sequence around it
  int appliedLoop = -1;     // the loop last written

  bool hasTarget() const { return targetPtr != nullptr; }
  bool TargetLost() const;
  bool endless() const { return loops < 0; }
  int loopCount() const { return loops < 0 ? 1 : (loops == 0 ? 1 : loops); }
  // The length it takes inside a sequence: one loop when endless.
  double NestedLength() const { return static_cast<double>(duration) * loopCount(); }

  // Moves a top-level tween on by dt seconds of its clock.
  void Advance(double dt);
  // Ends a tween whose target is gone, without callbacks.
  void DropLost();
  // Moves to a time of its own timeline (clamped), firing callbacks as it goes. False when a target
  // is gone.
  bool GotoTime(double time, bool allowEndlessBeyond, bool fireCallbacks);
  // The end of its last loop (of the current one when endless), with the completion callbacks.
  void CompleteNow();
  // Ends it; the kill callback runs, then every callback and setter is let go.
  void KillNow(bool runKillCallback = true);

  // Takes the start values; false when a target is gone.
  virtual bool Startup() { return true; }
  // Writes the value for a time within one loop; false when a target is gone.
  virtual bool ApplyAt(int loopIndex, double position, bool loopChanged, bool fireCallbacks) = 0;
  // Lets go of everything it holds of the caller's (setters, getters, children).
  virtual void Release();

  void Fire(const std::function<void()>& callback);
  static Tween MakeHandle(std::shared_ptr<TweenCore> core);
  static Sequence MakeSequenceHandle(std::shared_ptr<TweenCore> core);
  void FireComplete();
};

// A timeline of tweens and callbacks that plays as one tween.
class SequenceCore final : public TweenCore {
 public:
  struct Item {
    double at = 0;
    std::shared_ptr<TweenCore> tween;  // or a callback
    std::function<void()> callback;
  };

  SequenceCore();
  bool ApplyAt(int loopIndex, double position, bool loopChanged, bool fireCallbacks) override;
  void Release() override;

  void Add(double at, std::shared_ptr<TweenCore> tween);
  void AddCallback(double at, std::function<void()> callback);
  void ShiftAll(double by);

  std::vector<Item> items;
  double lastAppendAt = 0;
  double lastTime = -1;  // sequence time last applied; -1 before the loop's start
  int lastLoop = -1;

 private:
  bool MoveTo(double time, bool fireCallbacks);
};

// The manager's hooks for the cores.
void Register(const std::shared_ptr<TweenCore>& core);
bool SafeMode();
bool Verbose();
void LogMisuse(const char* what);
// Defers releasing while callbacks run, so nothing is freed under a running callback.
void RetireLater(const std::shared_ptr<TweenCore>& core);
bool Busy();
struct BusyScope {
  BusyScope();
  ~BusyScope();
  BusyScope(const BusyScope&) = delete;
  BusyScope& operator=(const BusyScope&) = delete;
};
// The next draw of the engine's own shake generator (repeatable per run).
std::uint32_t NextShakeSeed();

}  // namespace engine::tween_detail
