#pragma once
// Events and values shared between the main thread and the threads the Java side calls us on.

#include <cstddef>
#include <functional>
#include <memory>
#include <mutex>
#include <utility>
#include <vector>

#include "engine/core/delegate.h"

namespace tarn {

// A multicast event that any thread may raise while others add and remove handlers. Adding or removing
// swaps in a new handler list (copy, then compare-and-swap until it wins); a raise calls the list as it
// read it, in the order the handlers were added; a handler's exception passes to the raiser.
template <class... Args>
class ConcurrentEvent {
 public:
  using Fn = std::function<void(Args...)>;

  ConcurrentEvent() : state_(std::make_shared<State>()) {}
  ConcurrentEvent(const ConcurrentEvent&) = delete;
  ConcurrentEvent& operator=(const ConcurrentEvent&) = delete;

  void Add(engine::HandlerKey key, Fn fn) {
    if (!fn) return;
    auto handler = std::make_shared<const Handler>(Handler{key, std::move(fn)});
    state_->Update([&](List& list) {
      list.push_back(handler);
      return true;
    });
  }
  // Appends an anonymous handler and answers the identity that removes it.
  engine::HandlerKey Add(Fn fn) {
    engine::HandlerKey key = engine::HandlerKey::Unique();
    Add(key, std::move(fn));
    return key;
  }
  // Removes the last registration with this identity; answers whether there was one.
  bool Remove(const engine::HandlerKey& key) {
    return state_->Update([&](List& list) { return RemoveKey(list, key); });
  }
  // Adds a handler that is removed when the subscription ends (or does nothing once the event is gone).
  [[nodiscard]] engine::Subscription Subscribe(Fn fn) {
    const engine::HandlerKey key = Add(std::move(fn));
    std::weak_ptr<State> weak = state_;
    return engine::Subscription(
        [weak, key] {
          if (auto s = weak.lock()) s->Update([&](List& list) { return RemoveKey(list, key); });
        },
        weak);
  }

  void Invoke(Args... args) const {
    const std::shared_ptr<const List> snapshot = state_->Read();
    for (const auto& h : *snapshot) h->fn(args...);
  }
  void operator()(Args... args) const { Invoke(args...); }

  bool HasListeners() const { return !state_->Read()->empty(); }
  std::size_t Count() const { return state_->Read()->size(); }
  void Clear() {
    state_->Update([](List& list) {
      list.clear();
      return true;
    });
  }

 private:
  struct Handler {
    engine::HandlerKey key;
    Fn fn;
  };
  using List = std::vector<std::shared_ptr<const Handler>>;

  static bool RemoveKey(List& list, const engine::HandlerKey& key) {
    for (std::size_t i = list.size(); i-- > 0;) {
      if (list[i]->key == key) {
        list.erase(list.begin() + static_cast<std::ptrdiff_t>(i));
        return true;
      }
    }
    return false;
  }

  struct State {
    mutable std::mutex mutex;  // guards only the pointer swap
    std::shared_ptr<const List> list = std::make_shared<const List>();

    std::shared_ptr<const List> Read() const {
      std::lock_guard lock(mutex);
      return list;
    }
    // Copies the list, lets edit change the copy and installs it if the list did not change meanwhile,
    // else starts again from the newer list.
    template <class Edit>
    bool Update(Edit&& edit) {
      for (;;) {
        std::shared_ptr<const List> seen = Read();
        auto next = std::make_shared<List>(*seen);
        const bool changed = edit(*next);
        if (!changed) return false;
        std::lock_guard lock(mutex);
        if (list == seen) {
          list = std::move(next);
          return true;
        }
      }
    }
  };
  std::shared_ptr<State> state_;
};

// An event that takes handlers and never raises them: adding and removing do nothing.
template <class... Args>
class NeverRaisedEvent {
 public:
  using Fn = std::function<void(Args...)>;
  void Add(engine::HandlerKey, Fn) {}
  engine::HandlerKey Add(Fn) { return engine::HandlerKey::Unique(); }
  bool Remove(const engine::HandlerKey&) { return false; }
  [[nodiscard]] engine::Subscription Subscribe(Fn) { return {}; }
  bool HasListeners() const { return false; }
};

// One value written whole on one thread and read whole on another.
template <class T>
class CrossThreadValue {
 public:
  CrossThreadValue() = default;
  explicit CrossThreadValue(T value) : value_(std::move(value)) {}
  CrossThreadValue(const CrossThreadValue&) = delete;
  CrossThreadValue& operator=(const CrossThreadValue&) = delete;

  void Store(T value) {
    std::lock_guard lock(mutex_);
    value_ = std::move(value);
  }
  T Load() const {
    std::lock_guard lock(mutex_);
    return value_;
  }

 private:
  mutable std::mutex mutex_;
  T value_{};
};

}  // namespace tarn
