/*
 * Suspends tasks on the main loop and carries cancellation to them. Helpers such as Delay await a
 * LoopWait, which adds itself to the TaskLoop; Poll later asks Due about each parked wait and
 * resumes those that are ready. A cancelled token is noticed when the wait is next polled and
 * leaves the co_await as OperationCanceledException. Completion sources bypass polling: Complete
 * resumes their waiters directly, and the loop keeps weak references to them so that CancelAll can
 * release those waiters.
 */
#include <algorithm>
#include <mutex>

#include "engine/core/log.h"
#include "engine/core/runtime.h"
#include "engine/core/task_loop.h"

namespace engine {

namespace detail {

struct CancelState {
  std::atomic<bool> cancelled{false};
  std::mutex mutex;
  std::vector<std::pair<std::uint64_t, std::function<void()>>> callbacks;
  std::uint64_t nextId = 1;

  void Cancel() {
    // The exchange lets one caller through, so the callbacks are run once at most. They run after
    // the lock is released, so a callback may register or dispose on this same state.
    if (cancelled.exchange(true)) return;
    std::vector<std::pair<std::uint64_t, std::function<void()>>> run;
    {
      std::lock_guard lock(mutex);
      run.swap(callbacks);
    }
    for (auto& [id, cb] : run) SafeCall(cb);
  }
};

namespace {
double ClockNow(TimeKind clock) {
  const TimeState& t = Runtime::Get().time;
  switch (clock) {
    case TimeKind::Scaled: return t.time;
    case TimeKind::Unscaled: return t.unscaledTime;
    case TimeKind::Realtime: return t.realtime;
  }
  return t.time;
}
}  // namespace

bool LoopWait::await_ready() {
  if (token.IsCancellationRequested()) {
    cancelled = true;
    return true;
  }
  switch (kind) {
    case Kind::Frames: return false;
    case Kind::Seconds: return false;
    case Kind::Until: return !predicate || predicate();
    case Kind::While: return !predicate || !predicate();
    case Kind::EndOfFrame: return false;
  }
  return false;
}

void LoopWait::await_suspend(std::coroutine_handle<> h) { Runtime::Get().taskLoop->Add(this, h); }

void TaskLoop::Add(LoopWait* wait, std::coroutine_handle<> h) {
  const TimeState& t = Runtime::Get().time;
  double until = wait->kind == LoopWait::Kind::Seconds ? ClockNow(wait->clock) + wait->amount : 0;
  // The wait lives in the suspended task's frame, so the stored pointer holds until the handle is
  // resumed.
  entries_.push_back({wait, h, t.frameCount, until});
}

bool TaskLoop::Due(Entry& e, bool endOfFrame) {
  LoopWait* w = e.wait;
  if (w->token.IsCancellationRequested()) {
    w->cancelled = true;
    return true;
  }
  const TimeState& t = Runtime::Get().time;
  if (w->kind == LoopWait::Kind::EndOfFrame) return endOfFrame;
  if (endOfFrame || t.frameCount <= e.frameSet) return false;
  switch (w->kind) {
    case LoopWait::Kind::Frames:
      // Set in frame 10, an amount of 3 ends in frame 13; amounts of 0 or less count as 1 and end
      // in frame 11.
      return t.frameCount - e.frameSet >= std::max(1, static_cast<int>(w->amount));
    case LoopWait::Kind::Seconds:
      // The tolerance absorbs rounding in summed frame times: ten steps of 0.1 add up to
      // 0.9999999999999999, which still meets a deadline of 1.0.
      return ClockNow(w->clock) + 1e-9 >= e.until;
    case LoopWait::Kind::Until:
    case LoopWait::Kind::While:
      try {
        bool v = w->predicate();
        return w->kind == LoopWait::Kind::Until ? v : !v;
      } catch (const std::exception& ex) {
        Debug::LogException(ex);
        w->cancelled = true;
        return true;
      }
    case LoopWait::Kind::EndOfFrame:
      return endOfFrame;
  }
  return false;
}

void TaskLoop::Poll(bool endOfFrame) {
  if (entries_.empty()) return;
  // Moved out because conditions and resumed tasks may add waits. All parked waits are judged
  // before a task resumes, and new ones are left to a later Poll, so a task that waits in a loop
  // cannot keep this call going.
  auto current = std::move(entries_);
  entries_.clear();
  std::vector<Entry> waiting;
  std::vector<std::coroutine_handle<>> due;
  for (auto& e : current) {
    if (Due(e, endOfFrame)) {
      due.push_back(e.handle);
    } else {
      waiting.push_back(e);
    }
  }
  for (auto& h : due) h.resume();
  // Waits made while resuming come after the ones that kept waiting, in order of arrival.
  waiting.insert(waiting.end(), entries_.begin(), entries_.end());
  entries_ = std::move(waiting);
}

void TaskLoop::RegisterCompletion(const std::shared_ptr<CompletionStateBase>& state) {
  // Past 64 entries, each call first drops the expired ones. Live ones are kept, so the list can
  // still grow beyond that.
  if (completions_.size() > 64) {
    completions_.erase(std::remove_if(completions_.begin(), completions_.end(),
                                      [](const std::weak_ptr<CompletionStateBase>& w) { return w.expired(); }),
                       completions_.end());
  }
  completions_.push_back(state);
}

void TaskLoop::CancelAll() {
  // A released task may catch the cancellation and wait again, so rounds repeat until one finds
  // nothing to release, 16 at most.
  for (int round = 0; round < 16; ++round) {
    bool any = false;
    auto current = std::move(entries_);
    entries_.clear();
    for (auto& e : current) {
      any = true;
      e.wait->cancelled = true;
      e.handle.resume();
    }
    auto completions = std::move(completions_);
    completions_.clear();
    for (auto& w : completions) {
      if (auto s = w.lock(); s && !s->done) {
        any = true;
        s->error = std::make_exception_ptr(OperationCanceledException());
        s->Complete();
      }
    }
    if (!any) break;
  }
}

void CompletionStateBase::Complete() {
  // Set first, so that a resumed task awaiting this state again does not suspend. The value or
  // error must already be stored, since waiters read it as they resume.
  done = true;
  auto ws = std::move(waiters);
  waiters.clear();
  for (auto& h : ws) h.resume();
}

void CompletionStateBase::Register() { Runtime::Get().taskLoop->RegisterCompletion(shared_from_this()); }

void LogTaskError(std::exception_ptr error) noexcept {
  if (!error) return;
  try {
    // A cancellation is dropped without a log line; its handler must precede the one for
    // std::exception, from which it derives.
    std::rethrow_exception(error);
  } catch (const OperationCanceledException&) {
  } catch (const std::exception& e) {
    Debug::LogException(e);
  } catch (...) {
    Debug::LogException(std::string_view("unknown exception in a task"));
  }
}

}  // namespace detail

// ---------------------------------------------------------------------------------------------
// Cancellation

CancellationRegistration& CancellationRegistration::operator=(CancellationRegistration&& o) noexcept {
  if (this != &o) {
    Dispose();
    state_ = std::move(o.state_);
    id_ = std::exchange(o.id_, 0);
  }
  return *this;
}

void CancellationRegistration::Dispose() {
  if (id_ == 0) return;
  if (auto s = state_.lock()) {
    std::lock_guard lock(s->mutex);
    auto& cbs = s->callbacks;
    cbs.erase(std::remove_if(cbs.begin(), cbs.end(), [&](const auto& p) { return p.first == id_; }), cbs.end());
  }
  id_ = 0;
  state_.reset();
}

bool CancellationToken::IsCancellationRequested() const { return state_ && state_->cancelled.load(); }

CancellationRegistration CancellationToken::Register(std::function<void()> callback) const {
  if (!state_ || !callback) return {};
  if (state_->cancelled.load()) {
    SafeCall(callback);
    return {};
  }
  std::lock_guard lock(state_->mutex);
  std::uint64_t id = state_->nextId++;
  state_->callbacks.emplace_back(id, std::move(callback));
  return CancellationRegistration(state_, id);
}

CancellationTokenSource::CancellationTokenSource() : state_(std::make_shared<detail::CancelState>()) {}
CancellationTokenSource::~CancellationTokenSource() = default;
CancellationTokenSource::CancellationTokenSource(CancellationTokenSource&&) noexcept = default;
CancellationTokenSource& CancellationTokenSource::operator=(CancellationTokenSource&&) noexcept = default;

bool CancellationTokenSource::IsCancellationRequested() const { return state_ && state_->cancelled.load(); }

void CancellationTokenSource::Cancel() {
  if (state_) state_->Cancel();
}

CancellationTokenSource CancellationTokenSource::CreateLinkedTokenSource(std::vector<CancellationToken> tokens) {
  CancellationTokenSource src;
  // Weak, so the parent tokens do not keep the linked state alive. The callback captures the state
  // and not src, which may therefore be moved out. A token that is already cancelled runs it
  // inside Register, so src can come back cancelled.
  std::weak_ptr<detail::CancelState> weak = src.state_;
  for (auto& t : tokens) {
    if (!t.CanBeCanceled()) continue;
    src.links_.push_back(t.Register([weak] {
      if (auto s = weak.lock()) s->Cancel();
    }));
  }
  return src;
}

// ---------------------------------------------------------------------------------------------
// Task helpers

Task<> Delay(double seconds, TimeKind clock, CancellationToken token) {
  // Tasks start when called, so the deadline counts from the call and not from the await. Zero
  // seconds still waits for a later frame.
  co_await detail::LoopWait(detail::LoopWait::Kind::Seconds, clock, seconds, {}, token);
}

Task<> DelayFrame(int frames, CancellationToken token) {
  co_await detail::LoopWait(detail::LoopWait::Kind::Frames, TimeKind::Scaled, static_cast<double>(frames), {}, token);
}

Task<> NextFrameAsync(CancellationToken token) { co_await DelayFrame(1, token); }

Task<> WaitUntilCondition(std::function<bool()> condition, CancellationToken token) {
  co_await detail::LoopWait(detail::LoopWait::Kind::Until, TimeKind::Scaled, 0, std::move(condition), token);
}

Task<> WaitWhileCondition(std::function<bool()> condition, CancellationToken token) {
  co_await detail::LoopWait(detail::LoopWait::Kind::While, TimeKind::Scaled, 0, std::move(condition), token);
}

Task<> WhenAll(std::vector<Task<>> tasks) {
  std::exception_ptr cancelled;
  std::vector<std::exception_ptr> faults;
  for (auto& t : tasks) {
    try {
      // The tasks are already under way, so awaiting them in turn takes as long as the slowest:
      // delays of 1, 3 and 2 s end after about 3 s. Faults are gathered in list order, not by
      // time.
      co_await t;
    } catch (const OperationCanceledException&) {
      if (!cancelled) cancelled = std::current_exception();
    } catch (...) {
      faults.push_back(std::current_exception());
    }
  }
  // A cancelled wait means the awaiter's work is no longer wanted, and its owner may be gone: it must
  // not resume as if a task had merely failed. The faults are logged instead of lost.
  if (cancelled) {
    for (const std::exception_ptr& fault : faults) detail::LogTaskError(fault);
    std::rethrow_exception(cancelled);
  }
  if (!faults.empty()) std::rethrow_exception(faults.front());
}

namespace {
detail::FireAndForget ReportWhenDone(Task<> task, std::size_t index,
                                     std::shared_ptr<TaskCompletionSource<std::size_t>> winner) {
  try {
    co_await task;
  } catch (...) {
  }
  // A failed or cancelled task counts as completed too. The first call wins, as TrySetResult
  // refuses once done.
  winner->TrySetResult(index);
}
}  // namespace

Task<std::size_t> WhenAny(std::vector<Task<>> tasks) {
  auto winner = std::make_shared<TaskCompletionSource<std::size_t>>();
  // Started in list order, so among tasks already complete the lowest index wins: with 0 pending
  // and 1 and 2 done, the result is 1.
  for (std::size_t i = 0; i < tasks.size(); ++i) ReportWhenDone(std::move(tasks[i]), i, winner);
  std::size_t first = co_await winner->GetTask();
  co_return first;
}

// Runs to its end within the call, so awaiting it does not suspend.
Task<> CompletedTask() { co_return; }

}  // namespace engine
