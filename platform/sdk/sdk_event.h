#pragma once
// An SDK's callback event: handlers are added from any thread and raised on the SDK's thread, each
// raise over a snapshot of the handlers added before it.

#include <cstddef>
#include <functional>
#include <memory>
#include <mutex>
#include <utility>
#include <vector>

namespace platform {

// One event of an SDK with the arguments its handlers receive.
template <class... Args>
class AdEvent {
 public:
  using Handler = std::function<void(Args...)>;

  void Add(Handler handler) {
    if (!handler) return;
    std::lock_guard lock(mutex_);
    handlers_.push_back(std::make_shared<Handler>(std::move(handler)));
  }
  void Raise(Args... args) const {
    std::vector<std::shared_ptr<Handler>> snapshot;
    {
      std::lock_guard lock(mutex_);
      snapshot = handlers_;
    }
    for (const auto& h : snapshot) (*h)(args...);
  }
  std::size_t size() const {
    std::lock_guard lock(mutex_);
    return handlers_.size();
  }
  // Drops every handler (a simulation's reset).
  void Clear() {
    std::lock_guard lock(mutex_);
    handlers_.clear();
  }

 private:
  mutable std::mutex mutex_;
  std::vector<std::shared_ptr<Handler>> handlers_;
};

}  // namespace platform
