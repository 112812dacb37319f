#pragma once
// What the native ad instances report about a loaded ad and its revenue, and the events that carry
// it. The instances raise their events on the Java side's callback thread; a subscriber that touches
// game state posts to the main thread first. These records are distinct from the framework's shared
// AdInfo and AdValueInfo that the ad event bus carries.

#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/delegate.h"

namespace tarn::AndroidSDK {

// One native ad as the SDK described it; any text may be absent.
struct AdInfo {
  std::optional<std::string> adUnitId;
  std::optional<std::string> headline;
  std::optional<std::string> body;
  std::optional<std::string> callToAction;
  std::optional<std::string> advertiser;
  std::optional<std::string> store;
  std::optional<std::string> price;
  std::optional<std::string> mediationAdapter;
  std::optional<std::string> responseId;
  std::optional<std::string> adSource;
  std::optional<std::string> adSourceId;

  // The loaded-info text the group logic passes on; the native SDK gives none.
  std::string GetInfo() const { return {}; }
};

// The revenue of one paid impression, still in micros of the currency.
struct AdValue {
  double revenueMicros = 0;
  std::optional<std::string> currencyCode;
  std::int32_t precisionType = 0;
};

}  // namespace tarn::AndroidSDK

namespace tarn {

// A multicast event raised on any thread. Subscribing and unsubscribing swap the handler list whole,
// so they are safe against a raise in progress, which calls the list it read.
template <class... Args>
class InstanceEvent {
 public:
  using Fn = std::function<void(Args...)>;

  InstanceEvent() : state_(std::make_shared<State>()) {}
  InstanceEvent(const InstanceEvent&) = delete;
  InstanceEvent& operator=(const InstanceEvent&) = delete;

  // The handler stays until the subscription ends.
  [[nodiscard]] engine::Subscription Subscribe(Fn fn) {
    if (!fn) return {};
    const std::uint64_t key = state_->Add(std::move(fn));
    std::weak_ptr<State> weak = state_;
    return engine::Subscription(
        [weak, key] {
          if (auto s = weak.lock()) s->Remove(key);
        },
        weak);
  }

  bool HasListeners() const { return !state_->Snapshot()->empty(); }

  void Invoke(Args... args) const {
    const std::shared_ptr<const List> snapshot = state_->Snapshot();
    for (const auto& entry : *snapshot) entry.second(args...);
  }

 private:
  using List = std::vector<std::pair<std::uint64_t, Fn>>;
  struct State {
    std::uint64_t Add(Fn fn) {
      std::lock_guard lock(mutex);
      auto next = std::make_shared<List>(*list);
      next->emplace_back(++lastKey, std::move(fn));
      list = std::move(next);
      return lastKey;
    }
    void Remove(std::uint64_t key) {
      std::lock_guard lock(mutex);
      auto next = std::make_shared<List>(*list);
      std::erase_if(*next, [key](const auto& entry) { return entry.first == key; });
      list = std::move(next);
    }
    std::shared_ptr<const List> Snapshot() const {
      std::lock_guard lock(mutex);
      return list;
    }

    mutable std::mutex mutex;
    std::shared_ptr<const List> list = std::make_shared<List>();
    std::uint64_t lastKey = 0;
  };
  std::shared_ptr<State> state_;
};

// The loaded ad's source as the instances record it on the callback thread and read it on the main
// thread: three texts written and read together under one lock.
class LoadedAdSource {
 public:
  struct Texts {
    std::optional<std::string> adSource;
    std::optional<std::string> adSourceId;
    std::optional<std::string> mediationAdapter;
  };

  // All three become absent for an ad the SDK did not describe.
  void Record(Texts next) {
    std::lock_guard lock(mutex_);
    texts_ = std::move(next);
  }
  Texts Read() const {
    std::lock_guard lock(mutex_);
    return texts_;
  }

 private:
  mutable std::mutex mutex_;
  Texts texts_;
};

}  // namespace tarn
