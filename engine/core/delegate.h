#pragma once
// Multicast events with the semantics of the original language's delegates: Add appends (the same
// handler twice is called twice), Remove takes off the last registration of an equal handler, and a
// raise works on a snapshot so handlers may add or remove during it.

#include <array>
#include <atomic>
#include <cstdint>
#include <cstring>
#include <functional>
#include <memory>
#include <type_traits>
#include <utility>
#include <vector>

namespace engine {

// The identity of a handler: the same function bound to the same object compares equal.
class HandlerKey {
 public:
  HandlerKey() = default;

  // A fresh identity for a handler that has no natural one (a lambda).
  static HandlerKey Unique() {
    static std::atomic<std::uint64_t> next{1};
    HandlerKey k;
    k.token_ = next.fetch_add(1, std::memory_order_relaxed);
    return k;
  }

  template <class C, class M>
    requires std::is_member_function_pointer_v<M>
  static HandlerKey Of(const C* target, M method) {
    HandlerKey k;
    k.target_ = target;
    static_assert(sizeof(M) <= sizeof(k.fn_));
    std::memcpy(k.fn_.data(), &method, sizeof(M));
    return k;
  }

  template <class R, class... A>
  static HandlerKey Of(R (*fn)(A...)) {
    HandlerKey k;
    static_assert(sizeof(fn) <= sizeof(k.fn_));
    std::memcpy(k.fn_.data(), &fn, sizeof(fn));
    return k;
  }

  // Identity taken from an object and a caller-chosen tag (one handler per tag and object).
  static HandlerKey Of(const void* target, std::uintptr_t tag) {
    HandlerKey k;
    k.target_ = target;
    k.fn_[0] = tag;
    k.fn_[2] = 1;  // keeps tag identities apart from member-function identities
    return k;
  }

  bool empty() const { return target_ == nullptr && token_ == 0 && fn_ == std::array<std::uintptr_t, 3>{}; }
  bool operator==(const HandlerKey&) const = default;

 private:
  const void* target_ = nullptr;
  std::array<std::uintptr_t, 3> fn_{};
  std::uint64_t token_ = 0;
};

// Disconnects its handler when destroyed; movable, not copyable. A subscription to an event knows
// when the event itself is gone: it is then no longer connected.
class Subscription {
 public:
  Subscription() = default;
  explicit Subscription(std::function<void()> disconnect, std::weak_ptr<const void> source = {})
      : disconnect_(std::move(disconnect)), source_(std::move(source)), tracksSource_(!source_.expired()) {}
  Subscription(Subscription&& o) noexcept
      : disconnect_(std::move(o.disconnect_)), source_(std::move(o.source_)), tracksSource_(o.tracksSource_) {
    o.disconnect_ = nullptr;
  }
  Subscription& operator=(Subscription&& o) noexcept {
    if (this != &o) {
      Disconnect();
      disconnect_ = std::move(o.disconnect_);
      source_ = std::move(o.source_);
      tracksSource_ = o.tracksSource_;
      o.disconnect_ = nullptr;
    }
    return *this;
  }
  Subscription(const Subscription&) = delete;
  Subscription& operator=(const Subscription&) = delete;
  ~Subscription() { Disconnect(); }

  void Disconnect() {
    if (disconnect_) {
      auto d = std::move(disconnect_);
      disconnect_ = nullptr;
      d();
    }
  }
  bool connected() const { return disconnect_ && !(tracksSource_ && source_.expired()); }

 private:
  std::function<void()> disconnect_;
  std::weak_ptr<const void> source_;
  bool tracksSource_ = false;
};

// Holds any number of subscriptions and drops them together.
class SubscriptionBag {
 public:
  void Add(Subscription s) { subs_.push_back(std::move(s)); }
  SubscriptionBag& operator+=(Subscription s) {
    Add(std::move(s));
    return *this;
  }
  void Clear() { subs_.clear(); }
  std::size_t size() const { return subs_.size(); }

 private:
  std::vector<Subscription> subs_;
};

// A multicast event carrying Args. Main-thread use: it takes no lock.
template <class... Args>
class Event {
 public:
  using Fn = std::function<void(Args...)>;

  Event() : state_(std::make_shared<State>()) {}
  Event(const Event&) = delete;
  Event& operator=(const Event&) = delete;

  // Appends a handler with the given identity.
  void Add(HandlerKey key, Fn fn) {
    if (!fn) return;
    auto next = std::make_shared<List>(*state_->list);
    next->push_back({key, std::move(fn)});
    state_->list = std::move(next);
  }

  // Appends a member function bound to an object; Remove with the same pair takes it off.
  template <class C, class R, class... P>
  void Add(C* target, R (C::*method)(P...)) {
    Add(HandlerKey::Of(target, method), [target, method](Args... a) { (target->*method)(a...); });
  }

  // Appends a free function (exactly a function pointer, so lambdas take the anonymous form).
  template <class F>
    requires std::is_same_v<F, void (*)(Args...)>
  void Add(F fn) {
    if (fn) Add(HandlerKey::Of(fn), Fn(fn));
  }

  // Appends an anonymous handler and answers the identity that removes it.
  HandlerKey Add(Fn fn) {
    HandlerKey key = HandlerKey::Unique();
    Add(key, std::move(fn));
    return key;
  }

  // Removes the last registration with this identity; answers whether one was found.
  bool Remove(const HandlerKey& key) {
    const List& cur = *state_->list;
    for (std::size_t i = cur.size(); i-- > 0;) {
      if (cur[i].key == key) {
        auto next = std::make_shared<List>(cur);
        next->erase(next->begin() + static_cast<std::ptrdiff_t>(i));
        state_->list = std::move(next);
        return true;
      }
    }
    return false;
  }
  template <class C, class R, class... P>
  bool Remove(C* target, R (C::*method)(P...)) {
    return Remove(HandlerKey::Of(target, method));
  }
  template <class F>
    requires std::is_same_v<F, void (*)(Args...)>
  bool Remove(F fn) {
    return Remove(HandlerKey::Of(fn));
  }

  // Adds a handler that is removed when the returned subscription is destroyed.
  [[nodiscard]] Subscription Subscribe(Fn fn) {
    HandlerKey key = Add(std::move(fn));
    std::weak_ptr<State> weak = state_;
    return Subscription(
        [weak, key, this] {
          if (auto s = weak.lock()) {
            (void)s;
            Remove(key);
          }
        },
        weak);
  }

  // Calls every handler registered when the raise began, in order. A handler's exception stops the
  // raise and passes to the caller, as with the original delegates.
  void Invoke(Args... args) const {
    std::shared_ptr<const List> snapshot = state_->list;
    for (const auto& h : *snapshot) h.fn(args...);
  }
  void operator()(Args... args) const { Invoke(args...); }

  bool HasListeners() const { return !state_->list->empty(); }
  explicit operator bool() const { return HasListeners(); }
  std::size_t Count() const { return state_->list->size(); }
  void Clear() { state_->list = std::make_shared<List>(); }

 private:
  struct Handler {
    HandlerKey key;
    Fn fn;
  };
  using List = std::vector<Handler>;
  struct State {
    std::shared_ptr<const List> list = std::make_shared<List>();
  };
  std::shared_ptr<State> state_;
};

}  // namespace engine
