#pragma once
// A multicast event of a channel system that game code subscribes to: handlers are added and removed
// from any thread (the list is replaced whole under a lock), the raise runs on the main thread over a
// snapshot, and a handler that throws is logged while the others still run, so one bad subscriber
// cannot stall the channel's per-frame step.

#include <cstddef>
#include <exception>
#include <functional>
#include <memory>
#include <mutex>
#include <utility>
#include <vector>

#include "engine/core/delegate.h"
#include "engine/core/log.h"

namespace tarn {

// A keyed multicast event safe to subscribe to from any thread.
template <class... Args>
class ChannelEvent {
 public:
  using Fn = std::function<void(Args...)>;

  ChannelEvent() = default;
  ChannelEvent(const ChannelEvent&) = delete;
  ChannelEvent& operator=(const ChannelEvent&) = delete;

  // Appends; the same identity added twice is held (and called) twice. Empty handlers are ignored.
  void Add(engine::HandlerKey key, Fn fn) {
    if (!fn) return;
    std::lock_guard lock(mutex_);
    auto next = std::make_shared<List>(*list_);
    next->push_back({key, std::move(fn)});
    list_ = std::move(next);
  }

  // Removes the last registration with this identity; answers whether one was found.
  bool Remove(const engine::HandlerKey& key) {
    std::lock_guard lock(mutex_);
    for (std::size_t i = list_->size(); i-- > 0;) {
      if ((*list_)[i].key == key) {
        auto next = std::make_shared<List>(*list_);
        next->erase(next->begin() + static_cast<std::ptrdiff_t>(i));
        list_ = std::move(next);
        return true;
      }
    }
    return false;
  }

  void Invoke(Args... args) const noexcept {
    std::shared_ptr<const List> snapshot;
    {
      std::lock_guard lock(mutex_);
      snapshot = list_;
    }
    for (const auto& h : *snapshot) {
      try {
        h.fn(args...);
      } catch (...) {
        engine::Debug::LogException(std::current_exception());
      }
    }
  }

  std::size_t Count() const {
    std::lock_guard lock(mutex_);
    return list_->size();
  }

  void Clear() {
    std::lock_guard lock(mutex_);
    list_ = std::make_shared<const List>();
  }

 private:
  struct Handler {
    engine::HandlerKey key;
    Fn fn;
  };
  using List = std::vector<Handler>;

  mutable std::mutex mutex_;
  std::shared_ptr<const List> list_ = std::make_shared<const List>();
};

}  // namespace tarn
