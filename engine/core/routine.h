#pragma once
// Timed routines: coroutines owned by a behaviour that wait for frames, seconds, conditions or other
// routines, run by the frame loop. A started routine runs at once up to its first wait.

#include <coroutine>
#include <cstdint>
#include <exception>
#include <functional>
#include <memory>
#include <type_traits>
#include <utility>

namespace engine {

class AsyncOperation;
class MonoBehaviour;
class Routine;

// Wait instructions. In a routine, `co_await NextFrame{}` resumes after the next frame's updates.
struct NextFrame {};
// Scaled game time: stands still while the time scale is 0.
struct WaitForSeconds {
  float seconds;
};
// Real time: goes on whatever the time scale.
struct WaitForSecondsRealtime {
  float seconds;
};
struct WaitForEndOfFrame {};
struct WaitForFixedUpdate {};
// Polled once per frame after the updates; a condition already met does not wait.
//
// g++ 12 may run the destructor of a temporary in a co_await expression twice; every type that is
// awaited, or made in the operand of co_await, therefore clears what it owns in its destructor, so the
// second run finds nothing left to free.
namespace detail {
// g++ 12 destroys a lambda temporary made inside a co_await expression twice. Temporaries whose
// destructor does nothing (captures by reference, pointers, numbers) are safe; for the others, name
// the lambda before the co_await.
template <class F>
inline constexpr bool kSafeInCoAwait =
    std::is_lvalue_reference_v<F> || std::is_trivially_destructible_v<std::remove_cvref_t<F>>;
}  // namespace detail

struct WaitUntil {
  template <class F>
  explicit WaitUntil(F&& f) : predicate(std::forward<F>(f)) {
    static_assert(detail::kSafeInCoAwait<F>,
                  "a temporary lambda with owning captures inside co_await is destroyed twice by g++ 12: "
                  "name the lambda first, or capture by reference");
  }
  WaitUntil(WaitUntil&&) noexcept = default;
  WaitUntil(const WaitUntil&) = default;
  ~WaitUntil() { predicate = nullptr; }
  std::function<bool()> predicate;
};
struct WaitWhile {
  template <class F>
  explicit WaitWhile(F&& f) : predicate(std::forward<F>(f)) {
    static_assert(detail::kSafeInCoAwait<F>,
                  "a temporary lambda with owning captures inside co_await is destroyed twice by g++ 12: "
                  "name the lambda first, or capture by reference");
  }
  WaitWhile(WaitWhile&&) noexcept = default;
  WaitWhile(const WaitWhile&) = default;
  ~WaitWhile() { predicate = nullptr; }
  std::function<bool()> predicate;
};

// The handle of a started routine; empty when the start failed.
class Coroutine {
 public:
  Coroutine() = default;
  explicit Coroutine(std::uint64_t id) : id_(id) {}
  std::uint64_t id() const { return id_; }
  explicit operator bool() const { return id_ != 0; }
  // True while the routine has not ended or been stopped.
  bool running() const;
  bool operator==(const Coroutine&) const = default;

 private:
  std::uint64_t id_ = 0;
};

namespace detail {

enum class WaitKind : std::uint8_t {
  None,
  NextFrame,
  ScaledSeconds,
  RealSeconds,
  EndOfFrame,
  FixedUpdate,
  Until,
  While,
  Routine,
};

struct RoutineEntry;

// Parks the current routine on a wait instruction.
struct RoutineWait {
  RoutineWait(RoutineEntry* e, WaitKind k, double s = 0, std::function<bool()> p = {})
      : entry(e), kind(k), seconds(s), predicate(std::move(p)) {}
  RoutineWait(RoutineWait&&) noexcept = default;
  ~RoutineWait() { predicate = nullptr; }
  RoutineEntry* entry;
  WaitKind kind;
  double seconds = 0;
  std::function<bool()> predicate;
  bool await_ready();
  void await_suspend(std::coroutine_handle<>) noexcept;
  void await_resume() const noexcept {}
};

// Starts a nested routine in place and waits for it to end.
struct RoutineNested {
  RoutineEntry* entry;
  std::coroutine_handle<> child;
  bool await_ready() const noexcept { return false; }
  bool await_suspend(std::coroutine_handle<>);
  void await_resume() const noexcept {}
};

// Waits for another started routine.
struct RoutineJoin {
  RoutineEntry* entry;
  std::uint64_t target;
  bool await_ready() const;
  void await_suspend(std::coroutine_handle<>) noexcept;
  void await_resume() const noexcept {}
};

}  // namespace detail

// The coroutine type of a timed routine. It does nothing until started on a behaviour.
class Routine {
 public:
  struct promise_type {
    detail::RoutineEntry* entry = nullptr;
    std::exception_ptr error;

    Routine get_return_object() { return Routine(std::coroutine_handle<promise_type>::from_promise(*this)); }
    std::suspend_always initial_suspend() noexcept { return {}; }
    std::suspend_always final_suspend() noexcept { return {}; }
    void return_void() noexcept {}
    void unhandled_exception() noexcept { error = std::current_exception(); }

    detail::RoutineWait await_transform(NextFrame) { return {entry, detail::WaitKind::NextFrame}; }
    detail::RoutineWait await_transform(WaitForSeconds w) {
      return {entry, detail::WaitKind::ScaledSeconds, w.seconds};
    }
    detail::RoutineWait await_transform(WaitForSecondsRealtime w) {
      return {entry, detail::WaitKind::RealSeconds, w.seconds};
    }
    detail::RoutineWait await_transform(WaitForEndOfFrame) { return {entry, detail::WaitKind::EndOfFrame}; }
    detail::RoutineWait await_transform(WaitForFixedUpdate) { return {entry, detail::WaitKind::FixedUpdate}; }
    detail::RoutineWait await_transform(WaitUntil&& w) {
      return {entry, detail::WaitKind::Until, 0, std::move(w.predicate)};
    }
    detail::RoutineWait await_transform(WaitWhile&& w) {
      return {entry, detail::WaitKind::While, 0, std::move(w.predicate)};
    }
    detail::RoutineWait await_transform(const std::shared_ptr<AsyncOperation>& op);
    detail::RoutineNested await_transform(Routine&& nested);
    detail::RoutineJoin await_transform(Coroutine started) { return {entry, started.id()}; }
  };
  using handle_type = std::coroutine_handle<promise_type>;

  Routine() = default;
  Routine(Routine&& o) noexcept : h_(std::exchange(o.h_, {})) {}
  Routine& operator=(Routine&& o) noexcept {
    if (this != &o) {
      if (h_) h_.destroy();
      h_ = std::exchange(o.h_, {});
    }
    return *this;
  }
  Routine(const Routine&) = delete;
  Routine& operator=(const Routine&) = delete;
  ~Routine() {
    if (h_) h_.destroy();
  }
  explicit operator bool() const { return static_cast<bool>(h_); }
  handle_type release() { return std::exchange(h_, {}); }

 private:
  explicit Routine(handle_type h) : h_(h) {}
  handle_type h_;
};

}  // namespace engine
