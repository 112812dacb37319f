#pragma once
// Awaitable tasks on the main loop: Task<T> coroutines that start at once, delays on a chosen clock,
// waits on conditions, WhenAll / WhenAny, cancellation tokens and completion sources.

#include <coroutine>
#include <cstdint>
#include <exception>
#include <functional>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <utility>
#include <variant>
#include <vector>

#include "engine/core/routine.h"
#include "engine/core/time.h"

namespace engine {

// Raised into a task whose token was cancelled while it waited.
class OperationCanceledException : public std::runtime_error {
 public:
  OperationCanceledException() : std::runtime_error("The operation was canceled.") {}
};

namespace detail {
struct CancelState;
}

// Unregisters its cancellation callback when destroyed.
class CancellationRegistration {
 public:
  CancellationRegistration() = default;
  CancellationRegistration(std::weak_ptr<detail::CancelState> state, std::uint64_t id)
      : state_(std::move(state)), id_(id) {}
  CancellationRegistration(CancellationRegistration&& o) noexcept
      : state_(std::move(o.state_)), id_(std::exchange(o.id_, 0)) {}
  CancellationRegistration& operator=(CancellationRegistration&& o) noexcept;
  CancellationRegistration(const CancellationRegistration&) = delete;
  CancellationRegistration& operator=(const CancellationRegistration&) = delete;
  ~CancellationRegistration() { Dispose(); }
  void Dispose();

 private:
  std::weak_ptr<detail::CancelState> state_;
  std::uint64_t id_ = 0;
};

// Lets a waiting task see that its work is no longer wanted.
class CancellationToken {
 public:
  CancellationToken() = default;
  static CancellationToken None() { return {}; }
  bool IsCancellationRequested() const;
  bool CanBeCanceled() const { return static_cast<bool>(state_); }
  void ThrowIfCancellationRequested() const {
    if (IsCancellationRequested()) throw OperationCanceledException();
  }
  // Runs callback at cancellation (at once when already cancelled) until the registration is disposed.
  [[nodiscard]] CancellationRegistration Register(std::function<void()> callback) const;

 private:
  friend class CancellationTokenSource;
  explicit CancellationToken(std::shared_ptr<detail::CancelState> s) : state_(std::move(s)) {}
  std::shared_ptr<detail::CancelState> state_;
};

// Owns a token and cancels it.
class CancellationTokenSource {
 public:
  CancellationTokenSource();
  ~CancellationTokenSource();
  CancellationTokenSource(CancellationTokenSource&&) noexcept;
  CancellationTokenSource& operator=(CancellationTokenSource&&) noexcept;
  CancellationTokenSource(const CancellationTokenSource&) = delete;
  CancellationTokenSource& operator=(const CancellationTokenSource&) = delete;

  CancellationToken Token() const { return CancellationToken(state_); }
  bool IsCancellationRequested() const;
  void Cancel();
  // A source that is cancelled as soon as any of the given tokens is.
  static CancellationTokenSource CreateLinkedTokenSource(std::vector<CancellationToken> tokens);

 private:
  std::shared_ptr<detail::CancelState> state_;
  std::vector<CancellationRegistration> links_;
};

template <class T = void>
class Task;

namespace detail {

// Parks a task on the main loop until a frame, a clock or a condition lets it go.
struct LoopWait {
  enum class Kind : std::uint8_t { Frames, Seconds, Until, While, EndOfFrame };
  explicit LoopWait(Kind k, TimeKind c = TimeKind::Scaled, double a = 0, std::function<bool()> p = {},
                    CancellationToken t = {})
      : kind(k), clock(c), amount(a), predicate(std::move(p)), token(std::move(t)) {}
  LoopWait(LoopWait&&) noexcept = default;
  // Clears what it owns: see the note on WaitUntil (g++ 12 may destroy awaiters twice).
  ~LoopWait() {
    predicate = nullptr;
    token = CancellationToken();
  }
  Kind kind;
  TimeKind clock = TimeKind::Scaled;
  double amount = 0;
  std::function<bool()> predicate;
  CancellationToken token;
  bool cancelled = false;
  bool failed = false;

  bool await_ready();
  void await_suspend(std::coroutine_handle<> h);
  void await_resume() const {
    if (cancelled) throw OperationCanceledException();
  }
};

struct TaskPromiseBase {
  std::coroutine_handle<> continuation;
  std::exception_ptr error;
  bool detached = false;

  std::suspend_never initial_suspend() noexcept { return {}; }
  struct FinalAwaiter {
    bool await_ready() const noexcept { return false; }
    template <class P>
    std::coroutine_handle<> await_suspend(std::coroutine_handle<P> h) noexcept {
      TaskPromiseBase& p = h.promise();
      std::coroutine_handle<> next = p.continuation ? p.continuation : std::noop_coroutine();
      if (p.detached) h.destroy();
      return next;
    }
    void await_resume() const noexcept {}
  };
  FinalAwaiter final_suspend() noexcept { return {}; }
  void unhandled_exception() noexcept { error = std::current_exception(); }

  // Wait instructions of routines work in tasks too, on the main loop.
  LoopWait await_transform(NextFrame) { return LoopWait(LoopWait::Kind::Frames, TimeKind::Scaled, 1); }
  LoopWait await_transform(WaitForSeconds w) {
    return LoopWait(LoopWait::Kind::Seconds, TimeKind::Scaled, w.seconds);
  }
  LoopWait await_transform(WaitForSecondsRealtime w) {
    return LoopWait(LoopWait::Kind::Seconds, TimeKind::Realtime, w.seconds);
  }
  LoopWait await_transform(WaitForEndOfFrame) { return LoopWait(LoopWait::Kind::EndOfFrame); }
  LoopWait await_transform(WaitUntil&& w) {
    return LoopWait(LoopWait::Kind::Until, TimeKind::Scaled, 0, std::move(w.predicate));
  }
  LoopWait await_transform(WaitWhile&& w) {
    return LoopWait(LoopWait::Kind::While, TimeKind::Scaled, 0, std::move(w.predicate));
  }
  template <class A>
  A&& await_transform(A&& awaitable) noexcept {
    return std::forward<A>(awaitable);
  }
};

template <class T>
struct TaskPromise : TaskPromiseBase {
  std::optional<T> value;
  Task<T> get_return_object();
  template <class U>
  void return_value(U&& v) {
    value.emplace(std::forward<U>(v));
  }
};

template <>
struct TaskPromise<void> : TaskPromiseBase {
  Task<void> get_return_object();
  void return_void() noexcept {}
};

// A self-destroying coroutine that nobody awaits.
struct FireAndForget {
  struct promise_type {
    FireAndForget get_return_object() noexcept { return {}; }
    std::suspend_never initial_suspend() noexcept { return {}; }
    std::suspend_never final_suspend() noexcept { return {}; }
    void return_void() noexcept {}
    void unhandled_exception() noexcept {}
  };
};

void LogTaskError(std::exception_ptr error) noexcept;

}  // namespace detail

// An asynchronous operation with a result. It starts when created and runs until its first wait;
// awaiting it resumes the awaiter when it completes. Dropping an unfinished task lets it run on.
template <class T>
class [[nodiscard]] Task {
 public:
  using promise_type = detail::TaskPromise<T>;
  using handle_type = std::coroutine_handle<promise_type>;

  Task() = default;
  explicit Task(handle_type h) : h_(h) {}
  Task(Task&& o) noexcept : h_(std::exchange(o.h_, {})) {}
  Task& operator=(Task&& o) noexcept {
    if (this != &o) {
      Release();
      h_ = std::exchange(o.h_, {});
    }
    return *this;
  }
  Task(const Task&) = delete;
  Task& operator=(const Task&) = delete;
  ~Task() { Release(); }

  bool valid() const { return static_cast<bool>(h_); }
  bool IsCompleted() const { return !h_ || h_.done(); }
  bool IsFaulted() const { return h_ && h_.done() && h_.promise().error; }
  bool IsCanceled() const {
    if (!IsFaulted()) return false;
    try {
      std::rethrow_exception(h_.promise().error);
    } catch (const OperationCanceledException&) {
      return true;
    } catch (...) {
      return false;
    }
  }
  std::exception_ptr Exception() const { return h_ && h_.done() ? h_.promise().error : nullptr; }

  // The result of a completed task; rethrows its error.
  decltype(auto) GetResult() const {
    if (!h_ || !h_.done()) throw std::logic_error("task not completed");
    if (h_.promise().error) std::rethrow_exception(h_.promise().error);
    if constexpr (!std::is_void_v<T>) return *h_.promise().value;
  }

  // Lets the task run on alone; an error it ends with is logged (cancellation is not).
  void Forget() &&;

  struct Awaiter {
    handle_type h;
    bool await_ready() const noexcept { return !h || h.done(); }
    void await_suspend(std::coroutine_handle<> awaiting) noexcept { h.promise().continuation = awaiting; }
    decltype(auto) await_resume() const {
      if (!h) throw std::logic_error("awaiting an empty task");
      if (h.promise().error) std::rethrow_exception(h.promise().error);
      if constexpr (!std::is_void_v<T>) return std::move(*h.promise().value);
    }
  };
  Awaiter operator co_await() const& noexcept { return Awaiter{h_}; }
  // Awaiting a temporary keeps its frame alive until the awaiter resumes.
  auto operator co_await() && noexcept {
    struct Owning : Awaiter {
      Task keep;
    };
    handle_type h = h_;
    return Owning{{h}, std::move(*this)};
  }

 private:
  void Release() {
    if (!h_) return;
    if (h_.done()) {
      h_.destroy();
    } else {
      h_.promise().detached = true;
    }
    h_ = {};
  }
  handle_type h_;
};

namespace detail {
// A named coroutine, not a lambda: g++ 12 mishandles the parameters of immediately invoked coroutine
// lambdas.
template <class T>
FireAndForget RunDetached(Task<T> task) {
  try {
    co_await task;
  } catch (...) {
    LogTaskError(std::current_exception());
  }
}
}  // namespace detail

template <class T>
void Task<T>::Forget() && {
  detail::RunDetached(std::move(*this));
}

namespace detail {
template <class T>
Task<T> TaskPromise<T>::get_return_object() {
  return Task<T>(std::coroutine_handle<TaskPromise<T>>::from_promise(*this));
}
inline Task<void> TaskPromise<void>::get_return_object() {
  return Task<void>(std::coroutine_handle<TaskPromise<void>>::from_promise(*this));
}
}  // namespace detail

// Waits seconds on the chosen clock.
Task<> Delay(double seconds, TimeKind clock = TimeKind::Scaled, CancellationToken token = {});
// Waits a number of frames (at least one).
Task<> DelayFrame(int frames, CancellationToken token = {});
// Resumes on the next frame.
Task<> NextFrameAsync(CancellationToken token = {});
// Polls once per frame until the condition holds; a condition already met completes at once.
// (Templates only to reject, at compile time, lambda temporaries that g++ 12 would destroy twice.)
Task<> WaitUntilCondition(std::function<bool()> condition, CancellationToken token);
Task<> WaitWhileCondition(std::function<bool()> condition, CancellationToken token);
template <class F>
Task<> WaitUntilAsync(F&& condition, CancellationToken token = {}) {
  static_assert(detail::kSafeInCoAwait<F>,
                "a temporary lambda with owning captures inside co_await is destroyed twice by g++ 12: "
                "name the lambda first, or capture by reference");
  return WaitUntilCondition(std::function<bool()>(std::forward<F>(condition)), std::move(token));
}
template <class F>
Task<> WaitWhileAsync(F&& condition, CancellationToken token = {}) {
  static_assert(detail::kSafeInCoAwait<F>,
                "a temporary lambda with owning captures inside co_await is destroyed twice by g++ 12: "
                "name the lambda first, or capture by reference");
  return WaitWhileCondition(std::function<bool()>(std::forward<F>(condition)), std::move(token));
}
// Completes when every task has; the first error (in order) is raised after all have ended. When one of
// them was cancelled the cancellation is raised instead, and the errors are logged.
Task<> WhenAll(std::vector<Task<>> tasks);
// Completes with the index of the first task to complete; the others run on.
Task<std::size_t> WhenAny(std::vector<Task<>> tasks);
Task<> CompletedTask();

template <class... Ts>
  requires(std::is_same_v<std::decay_t<Ts>, Task<>> && ...)
Task<> WhenAll(Ts&&... tasks) {
  std::vector<Task<>> list;
  (list.push_back(std::forward<Ts>(tasks)), ...);
  return WhenAll(std::move(list));
}

namespace detail {
// Shared part of every completion source, so an engine reset can release the tasks still waiting.
struct CompletionStateBase : std::enable_shared_from_this<CompletionStateBase> {
  std::vector<std::coroutine_handle<>> waiters;
  bool done = false;
  std::exception_ptr error;
  void Complete();
  void Register();
  virtual ~CompletionStateBase() = default;
};
template <class T>
struct CompletionState : CompletionStateBase {
  std::optional<T> value;
};
template <>
struct CompletionState<void> : CompletionStateBase {};

template <class T>
struct CompletionAwaiter {
  explicit CompletionAwaiter(std::shared_ptr<CompletionState<T>> s) : state(std::move(s)) {}
  CompletionAwaiter(CompletionAwaiter&&) noexcept = default;
  CompletionAwaiter(const CompletionAwaiter&) = default;
  ~CompletionAwaiter() { state.reset(); }  // see the note on WaitUntil
  std::shared_ptr<CompletionState<T>> state;
  bool await_ready() const noexcept { return state->done; }
  void await_suspend(std::coroutine_handle<> h) { state->waiters.push_back(h); }
  decltype(auto) await_resume() const {
    if (state->error) std::rethrow_exception(state->error);
    if constexpr (!std::is_void_v<T>) return *state->value;
  }
};
}  // namespace detail

// A task completed by hand. Set it on the main thread.
template <class T = void>
class TaskCompletionSource {
 public:
  TaskCompletionSource() : state_(std::make_shared<detail::CompletionState<T>>()) { state_->Register(); }

  Task<T> GetTask() const { return Await(state_); }

  template <class U = T>
    requires(!std::is_void_v<U>)
  bool TrySetResult(U value) {
    if (state_->done) return false;
    state_->value.emplace(std::move(value));
    state_->Complete();
    return true;
  }
  template <class U = T>
    requires std::is_void_v<U>
  bool TrySetResult() {
    if (state_->done) return false;
    state_->Complete();
    return true;
  }
  bool TrySetException(std::exception_ptr error) {
    if (state_->done) return false;
    state_->error = std::move(error);
    state_->Complete();
    return true;
  }
  bool TrySetCanceled() { return TrySetException(std::make_exception_ptr(OperationCanceledException())); }
  bool IsCompleted() const { return state_->done; }

 private:
  // Written without `co_return co_await`: g++ 12 destroys that expression's temporaries twice.
  static Task<T> Await(std::shared_ptr<detail::CompletionState<T>> state) {
    detail::CompletionAwaiter<T> awaiter(std::move(state));
    if constexpr (std::is_void_v<T>) {
      co_await awaiter;
    } else {
      T value = co_await awaiter;
      co_return value;
    }
  }
  std::shared_ptr<detail::CompletionState<T>> state_;
};

}  // namespace engine
