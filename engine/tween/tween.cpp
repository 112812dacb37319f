/*
 * Runs tweens from creation to release. One manager owns the top-level cores, and a hook at the
 * end of the frame advances each playing one: Advance uses up the delay, GotoTime works out loop
 * and position, and ApplyAt writes the value or, for a sequence, moves its children. Handles are
 * thin shared pointers to cores, so they stay usable after a tween has ended. User callbacks may
 * kill or create tweens at almost any point, so a busy depth holds back sweeping and releasing
 * until the outermost scope closes, and the code checks active again after callbacks. Settings and
 * sequence building are open only until time first reaches the core.
 */
#include "engine/tween/tween.h"

#include <algorithm>
#include <cmath>
#include <exception>
#include <limits>

#include "engine/core/delegate.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/core/statics.h"
#include "engine/core/time.h"
#include "engine/tween/tween_core.h"
#include "engine/tween/tween_values.h"

namespace engine {
namespace tween_detail {
namespace {

// The state shared by all tweens. busy is the depth of open BusyScopes; retired holds cores killed
// while it was above zero, whose callbacks may still be on the stack. The capacities are only
// reserve hints for the list, not limits.
struct Manager {
  std::vector<std::shared_ptr<TweenCore>> tweens;  // top-level, in creation order
  bool safeMode = true;
  bool recycle = false;
  LogBehaviour log = LogBehaviour::Default;
  int tweenersCapacity = 200;
  int sequencesCapacity = 50;
  int busy = 0;
  std::vector<std::shared_ptr<TweenCore>> retired;
  Subscription hook;
  std::uint32_t shakeState = 0x2545F491u;
};

void ResetManager();

Manager& M() {
  static Manager manager;
  // Runs once, on the first use of the manager, so the reset handler is registered a single time.
  static const bool registered = (Statics::OnReset("engine.tween", ResetManager), true);
  (void)registered;
  return manager;
}

// Nested cores leave the list here, as their sequence holds them by then. Erasing shifts the
// indices that UpdateAll walks by, so this must not run while an update is under way.
void Sweep(Manager& m) {
  std::erase_if(m.tweens, [](const std::shared_ptr<TweenCore>& t) { return !t->active || t->nested; });
}

// Destroying a callback also destroys what it captured, and that can run code that retires further
// cores. The batch is therefore moved out before it is walked, and the loop repeats until nothing
// new has arrived.
void ReleaseRetired(Manager& m) {
  while (!m.retired.empty()) {
    auto retired = std::move(m.retired);
    m.retired.clear();
    for (auto& core : retired) core->Release();
  }
}

// Ends every tween without running onKill or onComplete and puts the settings back to their
// initial values. The list is moved out first so that code run by the releases cannot disturb the
// walk.
void ResetManager() {
  Manager& m = M();
  auto tweens = std::move(m.tweens);
  m.tweens.clear();
  for (auto& t : tweens) {
    t->active = false;
    t->playing = false;
    t->Release();
  }
  m.busy = 0;
  ReleaseRetired(m);
  m.safeMode = true;
  m.recycle = false;
  m.log = LogBehaviour::Default;
  m.tweenersCapacity = 200;
  m.sequencesCapacity = 50;
  m.hook = Subscription{};
  m.shakeState = 0x2545F491u;
}

void UpdateAll() {
  Manager& m = M();
  // An update or callback further up the stack may still be using the list.
  if (m.busy == 0) Sweep(m);
  if (m.tweens.empty()) return;
  const double scaled = Time::deltaTime();
  const double unscaled = Time::unscaledDeltaTime();
  const int frame = Time::frameCount();
  BusyScope busy;
  // Tweens made during this update wait for the next frame: their time starts now.
  const std::size_t count = m.tweens.size();
  // The second bound matters because a callback can reset the manager, which empties the list
  // mid-loop.
  for (std::size_t i = 0; i < count && i < m.tweens.size(); ++i) {
    // A copy rather than a reference: a callback that creates a tween can make the vector
    // reallocate, and this core must outlive its own step.
    std::shared_ptr<TweenCore> core = m.tweens[i];
    // The frame check also holds back tweens made earlier in this frame, so one created in frame
    // 10 first moves in frame 11.
    if (!core->active || core->nested || !core->playing || core->createdFrame == frame) continue;
    core->Advance(core->ignoreTimeScale ? unscaled : scaled);
  }
}

void EnsureHook() {
  Manager& m = M();
  // The engine drops its hooks on reset; the subscription then reads as disconnected.
  if (m.hook.connected()) return;
  // After the frame's routines and updates, so a step that waits on a tween starts its next one in
  // a later frame.
  m.hook = Engine::AddFrameHook(FramePhase::End, [] { UpdateAll(); });
}

}  // namespace

// Scopes nest. While one is open, a killed core keeps its callbacks, so a function that kills its
// own tween is not destroyed while it runs.
BusyScope::BusyScope() { ++M().busy; }
BusyScope::~BusyScope() {
  Manager& m = M();
  if (--m.busy > 0) return;
  // A reset inside an open scope has already set the depth to 0, so the decrement can reach -1;
  // this brings it back.
  m.busy = 0;
  ReleaseRetired(m);
}

bool Busy() { return M().busy > 0; }
void RetireLater(const std::shared_ptr<TweenCore>& core) { M().retired.push_back(core); }
bool SafeMode() { return M().safeMode; }
bool Verbose() { return M().log == LogBehaviour::Verbose; }

// The pointer itself is captured, not the text; callers pass string literals, which live for the
// whole run.
void LogMisuse(const char* what) {
  if (M().log == LogBehaviour::ErrorsOnly) return;
  Debug::LogWarning([what] { return std::string("[Tween] ") + what; });
}

// A xorshift step. The state must never be 0, since zero would map to itself forever; a reset
// restores the first seed, so the same series follows again.
std::uint32_t NextShakeSeed() {
  std::uint32_t& x = M().shakeState;
  x ^= x << 13;
  x ^= x >> 17;
  x ^= x << 5;
  return x;
}

// Stamps the frame that UpdateAll compares against, then lists the core. The hook is checked on
// each call because a reset disconnects it.
void Register(const std::shared_ptr<TweenCore>& core) {
  Manager& m = M();
  core->createdFrame = Time::frameCount();
  if (m.tweens.capacity() < static_cast<std::size_t>(m.tweenersCapacity + m.sequencesCapacity))
    m.tweens.reserve(static_cast<std::size_t>(m.tweenersCapacity + m.sequencesCapacity));
  m.tweens.push_back(core);
  EnsureHook();
}

// A curve takes precedence over the named ease, which is why choosing a named ease has to clear
// the curve.
float EaseSpec::Evaluate(float time, float duration) const {
  if (curve) return EaseValue(*curve, time, duration);
  return EaseValue(ease, time, duration, overshoot, period);
}

// ---- TweenCore ----

TweenCore::TweenCore(Kind k) : kind(k) {}

// An object already marked for destruction counts as lost even though the reference still
// resolves. A tween without a target cannot lose one.
bool TweenCore::TargetLost() const {
  if (!hasTarget()) return false;
  const Object* obj = target.get();
  return obj == nullptr || obj->destroyPending();
}

// Exceptions stop here, so one failing callback neither leaves the tween half moved nor keeps the
// others from being updated.
void TweenCore::Fire(const std::function<void()>& callback) {
  if (!callback) return;
  BusyScope busy;
  std::function<void()> call = callback;  // the original may be let go while it runs
  try {
    call();
  } catch (const std::exception& e) {
    Debug::LogException(e);
  } catch (...) {
    Debug::LogException(std::string_view("unknown exception in a tween callback"));
  }
}

void TweenCore::FireComplete() {
  BusyScope busy;
  // Indexed, with the size read on each round, because a callback may add another one and make the
  // vector reallocate; the added one runs too. A kill from one callback does not stop the rest,
  // since releasing waits for the scope.
  for (std::size_t i = 0; i < onComplete.size(); ++i) {
    std::function<void()> call = onComplete[i];
    Fire(call);
  }
}

// The tween is killed in both modes, without onKill; safe mode only decides whether an error is
// logged.
void TweenCore::DropLost() {
  if (!active) return;
  if (!SafeMode()) Debug::LogError("[Tween] The target of a running tween was destroyed; the tween was killed");
  KillNow(false);
}

void TweenCore::Advance(double dt) {
  if (!active || !playing) return;
  if (TargetLost()) {
    DropLost();
    return;
  }
  // Negative steps count as zero, so the update never runs a tween backwards.
  double step = dt > 0 ? dt : 0;
  if (delayElapsed < delay) {
    delayElapsed += step;
    if (delayElapsed + kTimeEpsilon < delay) return;
    // Time left over from the delay goes into the tween. With a delay of 0.5, 0.4 already waited
    // and a step of 0.25, the tween moves by 0.15.
    step = std::max(0.0, delayElapsed - static_cast<double>(delay));
    delayElapsed = delay;
  }
  if (!GotoTime(elapsed + step, true, true)) {
    DropLost();
    return;
  }
  // A finished tween is killed in the same step, so it takes no further updates.
  if (active && complete) KillNow();
}

// Moves to an absolute time counted over all loops, forwards or back. False means Startup or
// ApplyAt failed, which callers treat as a lost target; a tween killed by one of its callbacks
// still returns true. With allowEndlessBeyond false, even an endless tween stops after loopCount()
// loops, which is how children inside a sequence are bounded.
bool TweenCore::GotoTime(double time, bool allowEndlessBeyond, bool fire) {
  // From here on Settable and Buildable refuse changes, even if Startup fails.
  moved = true;
  if (!started) {
    // Startup and onStart get one chance only: if the first move is silent, onStart does not run
    // later.
    started = true;
    if (!Startup()) return false;
    if (fire) Fire(onStart);
    if (!active) return true;
  }
  const bool unbounded = endless() && allowEndlessBeyond;
  const int count = loopCount();
  const double d = duration;
  const double total = d * count;
  double t = std::max(0.0, time);
  bool atEnd = false;
  // Times within the margin snap to the exact end, so rounding in summed steps cannot leave a
  // tween just short of it. A bounded tween of zero length is at its end at once.
  if (!unbounded && t >= total - kTimeEpsilon) {
    t = total;
    atEnd = true;
  }
  int loop = 0;
  double pos = 0;
  if (atEnd) {
    // The end belongs to the last loop at full length, not to the start of one more: with 3 loops
    // of 2 seconds, time 6 is loop 2 at position 2, while time 5 is loop 2 at position 1. An
    // endless tween of zero length skips both branches and stays at loop 0, position 0, avoiding a
    // division by zero.
    loop = count - 1;
    pos = d;
  } else if (d > 0) {
    loop = static_cast<int>(std::floor(t / d));
    pos = std::max(0.0, t - loop * d);
  }
  const int done = atEnd ? count : loop;
  // Lowering the count lets the step callbacks of those loops run again when they are passed
  // again.
  if (done < stepsFired) stepsFired = done;  // moved back
  // Loops passed on the way: each ends where it ends before the next begins.
  for (int k = stepsFired; k < std::min(done, loop); ++k) {
    // A jump from 0 to 2.5 with loops of 1 second applies the ends of loops 0 and 1, each with its
    // step callback, before loop 2 is set to 0.5 below.
    if (!ApplyAt(k, d, k != appliedLoop, fire)) return false;
    appliedLoop = k;
    stepsFired = k + 1;
    if (fire) Fire(onStepComplete);
    if (!active) return true;
  }
  if (!ApplyAt(loop, pos, loop != appliedLoop, fire)) return false;
  appliedLoop = loop;
  // Stored before the callbacks, so onUpdate reads the new time from the handle.
  elapsed = t;
  // Applying a sequence runs its children's callbacks, and one of those may have killed it.
  if (!active) return true;
  if (fire) Fire(onUpdate);
  if (!active) return true;
  // The last loop's step callback waits until after onUpdate, and the count keeps it from running
  // twice.
  if (atEnd && stepsFired < count) {
    stepsFired = count;
    if (fire) Fire(onStepComplete);
    if (!active) return true;
  }
  if (atEnd) {
    if (!complete) {
      complete = true;
      if (fire) FireComplete();
    }
  } else {
    // Moving back off the end lets completion be reported again on the next arrival.
    complete = false;
  }
  return true;
}

// Jumps to the end with callbacks and skips any remaining delay. It does not kill; callers follow
// it with KillNow.
void TweenCore::CompleteNow() {
  if (!active || complete) return;
  BusyScope busy;
  delayElapsed = delay;
  if (endless()) {
    // Ends with the loop under way.
    const int current = duration > 0 ? static_cast<int>(std::floor(elapsed / duration)) : 0;
    // An endless tween becomes a finite one: with a duration of 2 and 5 seconds elapsed, it gets 3
    // loops and ends at time 6.
    loops = current + 1;
  }
  if (!GotoTime(static_cast<double>(duration) * loopCount(), true, true)) DropLost();
}

// active is cleared before onKill runs, so a second kill from inside that callback returns at once
// and handles already read the tween as ended. The core stays in the manager's list until the next
// sweep.
void TweenCore::KillNow(bool runKillCallback) {
  if (!active) return;
  active = false;
  playing = false;
  if (runKillCallback) Fire(onKill);
  if (Busy())
    RetireLater(shared_from_this());
  else
    Release();
}

// Dropping the callbacks also breaks the ownership cycle that arises when one of them captures a
// handle to its own tween.
void TweenCore::Release() {
  onStart = nullptr;
  onUpdate = nullptr;
  onStepComplete = nullptr;
  onKill = nullptr;
  onComplete.clear();
}

Tween TweenCore::MakeHandle(std::shared_ptr<TweenCore> core) { return Tween(std::move(core)); }
Sequence TweenCore::MakeSequenceHandle(std::shared_ptr<TweenCore> core) { return Sequence(std::move(core)); }

// ---- SequenceCore ----

SequenceCore::SequenceCore() : TweenCore(Kind::Sequence) { ease.ease = Ease::Linear; }

// `at` is where the tween itself begins, with its delay already added. Items stay sorted by start,
// and upper_bound places equal starts after those already there, so they run in the order added.
// The length only grows: a tween of length 3 added at 1 takes a sequence of 2 seconds to 4.
void SequenceCore::Add(double at, std::shared_ptr<TweenCore> tween) {
  const double end = at + tween->NestedLength();
  auto pos = std::upper_bound(items.begin(), items.end(), at, [](double a, const Item& it) { return a < it.at; });
  items.insert(pos, Item{at, std::move(tween), nullptr});
  duration = static_cast<float>(std::max(static_cast<double>(duration), end));
}

void SequenceCore::AddCallback(double at, std::function<void()> callback) {
  auto pos = std::upper_bound(items.begin(), items.end(), at, [](double a, const Item& it) { return a < it.at; });
  items.insert(pos, Item{at, nullptr, std::move(callback)});
  duration = static_cast<float>(std::max(static_cast<double>(duration), at));
}

// Moving everything by the same amount keeps the items sorted.
void SequenceCore::ShiftAll(double by) {
  for (auto& it : items) it.at += by;
  duration = static_cast<float>(duration + by);
}

// Odd Yoyo loops read the timeline from its end, and the sequence's own ease then bends the time
// the children see. With a duration of 4 and a linear ease, position 1 of loop 1 becomes time 3.
bool SequenceCore::ApplyAt(int loopIndex, double position, bool loopChanged, bool fire) {
  if (TargetLost()) return false;
  const bool backward = loopType == LoopType::Yoyo && loopIndex % 2 == 1;
  const double local = backward ? duration - position : position;
  const double time = duration > 0 ? ease.Evaluate(static_cast<float>(local), duration) * duration : 0.0;
  // Nested sequences add up: one that was handed 2 and is in its own incremental loop 3 passes 5
  // to its children.
  const int increment = parentIncrement + (loopType == LoopType::Incremental ? loopIndex : 0);
  for (auto& it : items)
    if (it.tween) it.tween->parentIncrement = increment;
  // Yoyo is left out because its next loop continues from where the last one stopped. A negative
  // lastTime means there is nothing to rewind.
  if (loopChanged && loopType != LoopType::Yoyo && lastTime >= 0) {
    // A new loop from the start: everything goes back to where it began, without callbacks.
    if (!MoveTo(0, false)) return false;
    // Marks the timeline as not yet entered, so that callbacks placed at time 0 run again in the
    // new loop.
    lastTime = -1;
  }
  lastLoop = loopIndex;
  return MoveTo(time, fire);
}

// Brings the children to a point on the timeline. Going forward, items are visited in order and
// callbacks may run; going back, they are visited in reverse and silently, so that where two
// children drive the same value the earlier one writes last. An early return leaves lastTime as it
// was.
bool SequenceCore::MoveTo(double time, bool fire) {
  const double prev = lastTime;
  if (time >= prev) {
    for (std::size_t i = 0; i < items.size(); ++i) {
      Item& it = items[i];
      if (!it.tween) {
        // Reached when the time comes within the margin of it, so once reached it is not reached again.
        const bool passed = (prev < 0 ? it.at >= 0 : it.at > prev + kTimeEpsilon) && it.at <= time + kTimeEpsilon;
        if (fire && passed) {
          std::function<void()> call = it.callback;
          Fire(call);
          // The callback may have killed the sequence or reset the manager, so the items must not
          // be touched again.
          if (!active) return true;
        }
        continue;
      }
      TweenCore& child = *it.tween;
      if (time + kTimeEpsilon < it.at) continue;  // not reached yet
      const double length = child.NestedLength();
      const double local = std::min(std::max(0.0, time - it.at), length);
      // Without this a finished child would write its end value and run onUpdate on each later
      // frame.
      if (child.complete && local >= length) continue;  // already at its end
      if (!child.GotoTime(local, false, fire)) return false;
      if (!active) return true;
    }
  } else {
    for (std::size_t i = items.size(); i-- > 0;) {
      Item& it = items[i];
      if (!it.tween) continue;
      TweenCore& child = *it.tween;
      // A child that never started has nothing to undo, and moving it would run its Startup.
      if (!child.started) continue;
      const double length = child.NestedLength();
      // For a child at 1 with length 2, time 2.5 gives 1.5, and 0.5 gives 0, its start.
      const double local = std::min(std::max(0.0, time - it.at), length);
      if (child.complete && local >= length) continue;
      if (!child.complete && local <= 0 && child.elapsed <= 0) continue;  // already at its start
      if (!child.GotoTime(local, false, false)) return false;
      if (!active) return true;
    }
  }
  lastTime = time;
  return true;
}

// Children end with their sequence but without their onKill callbacks. The items are moved out
// first, so code run by a release finds the sequence already empty.
void SequenceCore::Release() {
  auto children = std::move(items);
  items.clear();
  for (auto& it : children) {
    if (!it.tween) continue;
    it.tween->active = false;
    it.tween->playing = false;
    it.tween->Release();
  }
  TweenCore::Release();
}

}  // namespace tween_detail

using tween_detail::BusyScope;
using tween_detail::SequenceCore;
using tween_detail::TweenCore;

// ---- Tween handle ----

namespace {

// Set-up is locked once time has reached the tween, and nested tweens follow their sequence.
TweenCore* Settable(const std::shared_ptr<TweenCore>& core) {
  if (!core || !core->active) return nullptr;
  // The change is dropped silently unless logging is verbose.
  if (core->moved) {
    if (tween_detail::Verbose()) tween_detail::LogMisuse("A tween's settings cannot change once it has started");
    return nullptr;
  }
  return core.get();
}

}  // namespace

bool Tween::IsActive() const { return core_ && core_->active; }
bool Tween::IsPlaying() const { return core_ && core_->active && core_->playing; }
// Does not ask for active: a completed tween is killed straight away, and its handle should still
// report completion.
bool Tween::IsComplete() const { return core_ && core_->complete; }
bool Tween::IsNested() const { return core_ && core_->nested; }

// Excludes the delay; an endless tween reports -1 when loops are included.
float Tween::Duration(bool includeLoops) const {
  if (!core_) return 0.f;
  if (!includeLoops) return core_->duration;
  if (core_->endless()) return -1.f;
  return core_->duration * static_cast<float>(core_->loopCount());
}

float Tween::Elapsed(bool includeLoops) const {
  if (!core_) return 0.f;
  const double e = core_->elapsed;
  if (includeLoops || core_->duration <= 0.f) return static_cast<float>(e);
  // At the end fmod would give 0, for example 6 over 2, although the last loop stands at its full
  // length.
  if (core_->complete) return core_->duration;
  return static_cast<float>(std::fmod(e, static_cast<double>(core_->duration)));
}

int Tween::CompletedLoops() const { return core_ ? core_->stepsFired : 0; }
int Tween::Loops() const { return core_ ? core_->loops : 0; }
float Tween::Delay() const { return core_ ? core_->delay : 0.f; }
bool Tween::ignoreTimeScale() const { return core_ && core_->ignoreTimeScale; }
Ease Tween::ease() const { return core_ ? core_->ease.ease : kDefaultEase; }
const Object* Tween::target() const { return core_ ? core_->target.get() : nullptr; }

// Clears everything an earlier call may have left, so a curve or a custom overshoot does not carry
// over.
Tween& Tween::SetEase(Ease ease) {
  if (TweenCore* c = Settable(core_)) {
    c->ease.ease = ease;
    c->ease.curve.reset();
    c->ease.overshoot = kDefaultOvershoot;
    c->ease.period = 0.f;
  }
  return *this;
}

Tween& Tween::SetEase(Ease ease, float overshootOrAmplitude) {
  if (TweenCore* c = Settable(core_)) {
    c->ease.ease = ease;
    c->ease.curve.reset();
    c->ease.overshoot = overshootOrAmplitude;
    c->ease.period = 0.f;
  }
  return *this;
}

Tween& Tween::SetEase(Ease ease, float amplitude, float period) {
  if (TweenCore* c = Settable(core_)) {
    c->ease.ease = ease;
    c->ease.curve.reset();
    c->ease.overshoot = amplitude;
    c->ease.period = period;
  }
  return *this;
}

// Keeps its own copy, so the caller's curve need not outlive the tween. The named ease is left
// alone, and ease() goes on reporting it.
Tween& Tween::SetEase(const AnimationCurve& curve) {
  if (TweenCore* c = Settable(core_)) c->ease.curve = std::make_shared<const AnimationCurve>(curve);
  return *this;
}

Tween& Tween::SetDelay(float seconds) {
  if (TweenCore* c = Settable(core_)) {
    // The delay was already added to the child's start when it joined, so a later change would
    // have no effect on its place.
    if (c->nested) {
      tween_detail::LogMisuse("A nested tween's delay is set before it joins its sequence");
      return *this;
    }
    c->delay = seconds > 0.f ? seconds : 0.f;
  }
  return *this;
}

Tween& Tween::SetLoops(int loops, LoopType loopType) {
  if (TweenCore* c = Settable(core_)) {
    // The sequence worked out its duration from the child's full length when it was added.
    if (c->nested) {
      tween_detail::LogMisuse("A nested tween's loops are set before it joins its sequence");
      return *this;
    }
    // Any negative count means endless and is stored as -1; 0 is treated as a single loop.
    c->loops = loops < 0 ? -1 : (loops == 0 ? 1 : loops);
    c->loopType = loopType;
  }
  return *this;
}

// Matters for top-level tweens only, as a child takes its time from its sequence.
Tween& Tween::SetIgnoreTimeScale(bool ignoreTimeScale) {
  if (TweenCore* c = Settable(core_)) c->ignoreTimeScale = ignoreTimeScale;
  return *this;
}

// Allowed after the start, unlike the settings above. The weak reference detects a lost target;
// the raw pointer is what the calls by target compare with.
Tween& Tween::SetTarget(const Object* target) {
  if (core_ && core_->active) {
    core_->target = WeakRef<const Object>(target);
    core_->targetPtr = target;
  }
  return *this;
}

// Replaces all completion callbacks, including the one DelayedCall stores there; AddOnComplete
// keeps them.
Tween& Tween::OnComplete(std::function<void()> callback) {
  if (core_ && core_->active) {
    core_->onComplete.clear();
    if (callback) core_->onComplete.push_back(std::move(callback));
  }
  return *this;
}

Tween& Tween::AddOnComplete(std::function<void()> callback) {
  if (core_ && core_->active && callback) core_->onComplete.push_back(std::move(callback));
  return *this;
}

Tween& Tween::OnStart(std::function<void()> callback) {
  if (core_ && core_->active) core_->onStart = std::move(callback);
  return *this;
}

Tween& Tween::OnUpdate(std::function<void()> callback) {
  if (core_ && core_->active) core_->onUpdate = std::move(callback);
  return *this;
}

Tween& Tween::OnStepComplete(std::function<void()> callback) {
  if (core_ && core_->active) core_->onStepComplete = std::move(callback);
  return *this;
}

Tween& Tween::OnKill(std::function<void()> callback) {
  if (core_ && core_->active) core_->onKill = std::move(callback);
  return *this;
}

void Tween::Play() {
  if (!core_ || !core_->active) return;
  if (core_->nested) {
    tween_detail::LogMisuse("A nested tween plays with its sequence");
    return;
  }
  core_->playing = true;
}

void Tween::Pause() {
  if (!core_ || !core_->active) return;
  if (core_->nested) {
    tween_detail::LogMisuse("A nested tween pauses with its sequence");
    return;
  }
  core_->playing = false;
}

void Tween::Kill(bool complete) {
  if (!core_ || !core_->active) return;
  if (core_->nested) {
    tween_detail::LogMisuse("A nested tween is killed with its sequence");
    return;
  }
  // A callback may reassign or destroy this handle, so the core is held separately. It is declared
  // before the scope and therefore outlives the release that the scope's end can trigger.
  std::shared_ptr<TweenCore> keep = core_;
  BusyScope busy;
  if (complete) keep->CompleteNow();
  keep->KillNow();
}

void Tween::Complete() { Kill(true); }

// ---- Sequence ----

namespace {

// The check of kind is what makes the cast below valid. On refusal the tween being added is not
// touched and goes on by itself.
SequenceCore* Buildable(const std::shared_ptr<TweenCore>& core) {
  if (!core || !core->active || core->kind != TweenCore::Kind::Sequence) return nullptr;
  if (core->moved) {
    tween_detail::LogMisuse("A sequence cannot grow once it has started");
    return nullptr;
  }
  return static_cast<SequenceCore*>(core.get());
}

// Takes a tween out of the manager's hands into a sequence.
std::shared_ptr<TweenCore> Adopt(SequenceCore* sequence, const std::shared_ptr<TweenCore>& core) {
  if (!core || !core->active || core->nested || core->moved || core.get() == sequence) {
    tween_detail::LogMisuse("Only a fresh tween of its own can join a sequence");
    return nullptr;
  }
  // The core may stay in the manager's list until the next sweep; this flag keeps it from being
  // updated twice or found by the calls on Tweens.
  core->nested = true;
  return core;
}

}  // namespace

Sequence& Sequence::Append(const Tween& tween) {
  if (SequenceCore* s = Buildable(core_)) {
    if (auto child = Adopt(s, tween.core_)) {
      // Read before Add, which extends the duration. In a sequence of 2 seconds, a child with a
      // delay of 0.5 and length 1 starts at 2.5 and brings the duration to 3.5.
      const double slot = s->duration;
      s->lastAppendAt = slot;
      s->Add(slot + child->delay, child);
    }
  }
  return *this;
}

Sequence& Sequence::Prepend(const Tween& tween) {
  if (SequenceCore* s = Buildable(core_)) {
    if (auto child = Adopt(s, tween.core_)) {
      const double length = child->delay + child->NestedLength();
      // Must come before Add, or the new child would be shifted as well. A delay of 0.5 and a
      // length of 1 move the rest by 1.5.
      s->ShiftAll(length);
      s->lastAppendAt = 0;
      s->Add(child->delay, child);
    }
  }
  return *this;
}

// Lines up with the slot of the last append, before that tween's delay: if the slot began at 3, a
// joined tween with a delay of 0.5 starts at 3.5.
Sequence& Sequence::Join(const Tween& tween) {
  if (SequenceCore* s = Buildable(core_)) {
    if (auto child = Adopt(s, tween.core_)) s->Add(s->lastAppendAt + child->delay, child);
  }
  return *this;
}

// May overlap what is already there; a negative time counts as 0, and the child's delay comes on
// top.
Sequence& Sequence::Insert(float atSeconds, const Tween& tween) {
  if (SequenceCore* s = Buildable(core_)) {
    if (auto child = Adopt(s, tween.core_)) s->Add(std::max(0.f, atSeconds) + child->delay, child);
  }
  return *this;
}

Sequence& Sequence::AppendInterval(float seconds) {
  if (SequenceCore* s = Buildable(core_)) {
    // No item is added; the longer duration alone makes the pause, so a trailing one counts too.
    if (seconds > 0.f) s->duration += seconds;
  }
  return *this;
}

Sequence& Sequence::PrependInterval(float seconds) {
  if (SequenceCore* s = Buildable(core_)) {
    if (seconds > 0.f) s->ShiftAll(seconds);
  }
  return *this;
}

// Leaves lastAppendAt alone, so a Join afterwards still lines up with the last appended tween.
Sequence& Sequence::AppendCallback(std::function<void()> callback) {
  if (SequenceCore* s = Buildable(core_)) {
    if (callback) s->AddCallback(s->duration, std::move(callback));
  }
  return *this;
}

Sequence& Sequence::InsertCallback(float atSeconds, std::function<void()> callback) {
  if (SequenceCore* s = Buildable(core_)) {
    if (callback) s->AddCallback(std::max(0.f, atSeconds), std::move(callback));
  }
  return *this;
}

// ---- Tweens ----

void Tweens::Init(bool recycleAllByDefault, bool useSafeMode, LogBehaviour logBehaviour) {
  auto& m = tween_detail::M();
  m.recycle = recycleAllByDefault;
  m.safeMode = useSafeMode;
  m.log = logBehaviour;
}

// Negative values count as 0, and the list never shrinks; more tweens than this can still be
// created.
void Tweens::SetTweensCapacity(int tweeners, int sequences) {
  auto& m = tween_detail::M();
  m.tweenersCapacity = std::max(0, tweeners);
  m.sequencesCapacity = std::max(0, sequences);
  m.tweens.reserve(static_cast<std::size_t>(m.tweenersCapacity + m.sequencesCapacity));
}

bool Tweens::useSafeMode() { return tween_detail::M().safeMode; }
bool Tweens::recycleAllByDefault() { return tween_detail::M().recycle; }
LogBehaviour Tweens::logBehaviour() { return tween_detail::M().log; }
int Tweens::tweenersCapacity() { return tween_detail::M().tweenersCapacity; }
int Tweens::sequencesCapacity() { return tween_detail::M().sequencesCapacity; }

// The core takes over both functions, so anything they capture by reference must live as long as
// the tween can run.
Tween Tweens::To(std::function<float()> getter, std::function<void(float)> setter, float end, float duration) {
  auto core = std::make_shared<tween_detail::ValueTweener<float>>(std::move(getter), std::move(setter), end);
  return Tween(tween_detail::Start(core, duration, nullptr));
}

Tween Tweens::To(std::function<Vector2()> getter, std::function<void(Vector2)> setter, Vector2 end, float duration) {
  auto core = std::make_shared<tween_detail::ValueTweener<Vector2>>(std::move(getter), std::move(setter), end);
  return Tween(tween_detail::Start(core, duration, nullptr));
}

Tween Tweens::To(std::function<Vector3()> getter, std::function<void(Vector3)> setter, Vector3 end, float duration) {
  auto core = std::make_shared<tween_detail::ValueTweener<Vector3>>(std::move(getter), std::move(setter), end);
  return Tween(tween_detail::Start(core, duration, nullptr));
}

Tween Tweens::To(std::function<Color()> getter, std::function<void(Color)> setter, Color end, float duration) {
  auto core = std::make_shared<tween_detail::ValueTweener<Color>>(std::move(getter), std::move(setter), end);
  return Tween(tween_detail::Start(core, duration, nullptr));
}

// The getter returns the fixed `from`, so no live value is read back.
Tween Tweens::Float(float from, float to, float duration, std::function<void(float)> onValue) {
  auto core = std::make_shared<tween_detail::ValueTweener<float>>([from] { return from; }, std::move(onValue), to);
  return Tween(tween_detail::Start(core, duration, nullptr));
}

// The update skips the sequence in the frame it is created, which leaves the rest of that frame to
// fill it; once it has been moved, Buildable refuses.
Sequence Tweens::CreateSequence() {
  auto core = std::make_shared<SequenceCore>();
  tween_detail::Register(core);
  return Sequence(core);
}

// The delay serves as the duration of a core without a value, and the callback is its completion.
// Completing it early thus runs the call at once, while a plain kill drops it.
Tween Tweens::DelayedCall(float delay, std::function<void()> callback, bool ignoreTimeScale) {
  auto core = std::make_shared<tween_detail::WaitCore>();
  core->ignoreTimeScale = ignoreTimeScale;
  if (callback) core->onComplete.push_back(std::move(callback));
  return Tween(tween_detail::Start(core, delay, nullptr));
}

namespace {
// Collects the matches before acting on them, because callbacks run by f may add tweens to the
// list. The result counts the matches, including tweens that were already in the state asked for.
template <class F>
int ForTarget(const Object* target, F&& f) {
  if (!target) return 0;
  auto& m = tween_detail::M();
  std::vector<std::shared_ptr<TweenCore>> matching;
  for (const auto& t : m.tweens)
    if (t->active && !t->nested && t->targetPtr == target) matching.push_back(t);
  BusyScope busy;
  for (auto& t : matching) f(*t);
  return static_cast<int>(matching.size());
}
}  // namespace

int Tweens::Kill(const Object* target, bool complete) {
  return ForTarget(target, [complete](TweenCore& t) {
    if (complete) t.CompleteNow();
    t.KillNow();
  });
}

int Tweens::Complete(const Object* target) {
  return ForTarget(target, [](TweenCore& t) {
    t.CompleteNow();
    t.KillNow();
  });
}

int Tweens::Pause(const Object* target) {
  return ForTarget(target, [](TweenCore& t) { t.playing = false; });
}

int Tweens::Play(const Object* target) {
  return ForTarget(target, [](TweenCore& t) { t.playing = true; });
}

// Works on a snapshot, so tweens created by the callbacks it sets off survive.
int Tweens::KillAll(bool complete) {
  auto& m = tween_detail::M();
  std::vector<std::shared_ptr<TweenCore>> all;
  for (const auto& t : m.tweens)
    if (t->active && !t->nested) all.push_back(t);
  BusyScope busy;
  for (auto& t : all) {
    if (complete) t->CompleteNow();
    t->KillNow();
  }
  return static_cast<int>(all.size());
}

// Paused tweens count as well, since only active is checked.
bool Tweens::IsTweening(const Object* target) {
  if (!target) return false;
  for (const auto& t : tween_detail::M().tweens)
    if (t->active && !t->nested && t->targetPtr == target) return true;
  return false;
}

// Killed cores can linger in the list until the next sweep, so its size would be too high. A
// sequence counts as one.
int Tweens::TotalActiveTweens() {
  int n = 0;
  for (const auto& t : tween_detail::M().tweens)
    if (t->active && !t->nested) ++n;
  return n;
}

int Tweens::TotalPlayingTweens() {
  int n = 0;
  for (const auto& t : tween_detail::M().tweens)
    if (t->active && !t->nested && t->playing) ++n;
  return n;
}

}  // namespace engine
