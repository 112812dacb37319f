#pragma once
// Completion callbacks without arguments, kept by identity so that a callback built anew from the same
// object and method removes an earlier one.

#include <cstddef>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

#include "engine/core/delegate.h"

namespace game {

// Adding appends (the same callback twice runs twice); removing takes off the last entry with that
// identity. The list is copied on write, so a snapshot keeps it as it was when taken.
class CallbackList {
 public:
  void Add(engine::HandlerKey key, std::function<void()> fn) {
    if (!fn) return;
    auto next = std::make_shared<std::vector<Entry>>(*entries_);
    next->push_back({key, std::move(fn)});
    entries_ = std::move(next);
  }
  template <class C>
  void Add(C* target, void (C::*method)()) {
    Add(engine::HandlerKey::Of(target, method), [target, method] { (target->*method)(); });
  }

  bool Remove(const engine::HandlerKey& key) {
    for (std::size_t i = entries_->size(); i-- > 0;) {
      if ((*entries_)[i].key == key) {
        auto next = std::make_shared<std::vector<Entry>>(*entries_);
        next->erase(next->begin() + static_cast<std::ptrdiff_t>(i));
        entries_ = std::move(next);
        return true;
      }
    }
    return false;
  }
  template <class C>
  bool Remove(C* target, void (C::*method)()) {
    return Remove(engine::HandlerKey::Of(target, method));
  }

  std::size_t size() const { return entries_->size(); }
  bool empty() const { return entries_->empty(); }
  void Clear() { entries_ = std::make_shared<std::vector<Entry>>(); }

  // The callbacks as they stand now, run in order when called; empty when there are none. An
  // exception from one callback stops the rest and passes to the caller.
  std::function<void()> Snapshot() const {
    if (entries_->empty()) return nullptr;
    return [list = entries_] {
      for (const auto& e : *list) e.fn();
    };
  }

 private:
  struct Entry {
    engine::HandlerKey key;
    std::function<void()> fn;
  };
  std::shared_ptr<const std::vector<Entry>> entries_ = std::make_shared<std::vector<Entry>>();
};

}  // namespace game
