#pragma once
// Firebase-style futures: a shared, thread-safe completion that SDK threads settle and callers continue
// from, on the completing thread or on the main thread. Engine tasks can co_await them.

#include <exception>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <stdexcept>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include "engine/core/engine.h"
#include "engine/core/task.h"

namespace platform {

// The error of a faulted future, raised when its result is read or it is awaited.
class FutureException : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

template <class T = void>
class Future;
template <class T = void>
class Promise;

namespace detail {

enum class FutureStatus { Pending, Succeeded, Canceled, Faulted };

// Where a future keeps its value; nothing for Future<void>.
template <class T>
struct FutureValue {
  std::optional<T> value;
};
template <>
struct FutureValue<void> {};

// The state copies of a future and its promise share.
template <class T>
struct FutureState : FutureValue<T> {
  std::mutex mutex;
  FutureStatus status = FutureStatus::Pending;
  std::string error;
  std::vector<std::function<void(Future<T>)>> continuations;
};

// Runs a continuation, logging what it throws: an SDK thread must not be torn down by caller code.
void RunContinuation(const std::function<void()>& call) noexcept;

template <class T>
engine::Task<T> AwaitFuture(Future<T> future);

}  // namespace detail

// The result of an asynchronous SDK call. Copies share one state. A default-constructed future never
// completes.
template <class T>
class Future {
 public:
  Future() = default;

  bool IsCompleted() const { return Status() != detail::FutureStatus::Pending; }
  bool IsCanceled() const { return Status() == detail::FutureStatus::Canceled; }
  bool IsFaulted() const { return Status() == detail::FutureStatus::Faulted; }
  bool IsCompletedSuccessfully() const { return Status() == detail::FutureStatus::Succeeded; }

  // The value of a successful future. Raises FutureException when faulted,
  // engine::OperationCanceledException when canceled and std::logic_error while pending (blocking
  // here would stall the frame loop that the simulated SDKs need).
  template <class U = T>
    requires(!std::is_void_v<U>)
  U Result() const {
    if (!state_) throw std::logic_error("the future has not completed");
    std::lock_guard lock(state_->mutex);
    switch (state_->status) {
      case detail::FutureStatus::Succeeded: return *state_->value;
      case detail::FutureStatus::Faulted: throw FutureException(state_->error);
      case detail::FutureStatus::Canceled: throw engine::OperationCanceledException();
      case detail::FutureStatus::Pending: break;
    }
    throw std::logic_error("the future has not completed");
  }

  // The error message of a faulted future; empty otherwise.
  std::string Exception() const {
    if (!state_) return {};
    std::lock_guard lock(state_->mutex);
    return state_->status == detail::FutureStatus::Faulted ? state_->error : std::string();
  }

  // Runs fn with this future once it completes: on the thread that completes it, or at once here when
  // it already has.
  void ContinueWith(std::function<void(Future)> fn) const {
    if (!state_ || !fn) return;
    {
      std::lock_guard lock(state_->mutex);
      if (state_->status == detail::FutureStatus::Pending) {
        state_->continuations.push_back(std::move(fn));
        return;
      }
    }
    Future self = *this;
    detail::RunContinuation([&] { fn(self); });
  }

  // Runs fn on the main thread, from the frame loop's queue, once this future completes.
  void ContinueWithOnMainThread(std::function<void(Future)> fn) const {
    if (!fn) return;
    ContinueWith([fn = std::move(fn)](Future done) {
      engine::MainThread::Post([fn, done] { fn(done); });
    });
  }

  // In an engine task: resumes on the main thread with the result, or raises the error.
  auto operator co_await() const { return detail::AwaitFuture(*this).operator co_await(); }

 private:
  friend class Promise<T>;
  explicit Future(std::shared_ptr<detail::FutureState<T>> state) : state_(std::move(state)) {}

  detail::FutureStatus Status() const {
    if (!state_) return detail::FutureStatus::Pending;
    std::lock_guard lock(state_->mutex);
    return state_->status;
  }

  std::shared_ptr<detail::FutureState<T>> state_;
};

// The completing side of a future. The first Set wins; later ones answer false.
template <class T>
class Promise {
 public:
  Promise() : state_(std::make_shared<detail::FutureState<T>>()) {}

  Future<T> GetFuture() const { return Future<T>(state_); }

  template <class U = T>
    requires(!std::is_void_v<U>)
  bool SetResult(U value) const {
    return Settle(detail::FutureStatus::Succeeded, {}, [&] { state_->value.emplace(std::move(value)); });
  }
  template <class U = T>
    requires std::is_void_v<U>
  bool SetResult() const {
    return Settle(detail::FutureStatus::Succeeded, {}, [] {});
  }
  bool SetCanceled() const { return Settle(detail::FutureStatus::Canceled, {}, [] {}); }
  bool SetException(std::string message) const {
    return Settle(detail::FutureStatus::Faulted, std::move(message), [] {});
  }

  bool IsCompleted() const { return GetFuture().IsCompleted(); }

 private:
  template <class F>
  bool Settle(detail::FutureStatus status, std::string error, F&& store) const {
    std::vector<std::function<void(Future<T>)>> continuations;
    {
      std::lock_guard lock(state_->mutex);
      if (state_->status != detail::FutureStatus::Pending) return false;
      store();
      state_->error = std::move(error);
      state_->status = status;
      continuations.swap(state_->continuations);
    }
    Future<T> done(state_);
    for (auto& c : continuations) detail::RunContinuation([&] { c(done); });
    return true;
  }

  std::shared_ptr<detail::FutureState<T>> state_;
};

namespace detail {

// A task that settles from the future on the main thread, so an engine reset can cancel its waiters.
template <class T>
engine::Task<T> AwaitFuture(Future<T> future) {
  engine::TaskCompletionSource<T> source;
  auto settle = [source](const Future<T>& done) mutable {
    if (done.IsCanceled()) {
      source.TrySetCanceled();
    } else if (done.IsFaulted()) {
      source.TrySetException(std::make_exception_ptr(FutureException(done.Exception())));
    } else if constexpr (std::is_void_v<T>) {
      source.TrySetResult();
    } else {
      source.TrySetResult(done.Result());
    }
  };
  if (future.IsCompleted()) {
    settle(future);
  } else {
    future.ContinueWithOnMainThread(settle);
  }
  if constexpr (std::is_void_v<T>) {
    co_await source.GetTask();
  } else {
    T value = co_await source.GetTask();  // not `co_return co_await`: g++ 12 mishandles its temporaries
    co_return value;
  }
}

}  // namespace detail

}  // namespace platform
