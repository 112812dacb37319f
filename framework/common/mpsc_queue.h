#pragma once
// An unbounded lock-free queue with many producer threads and one consumer thread.

#include <atomic>
#include <cstddef>
#include <new>
#include <utility>

namespace tarn {

// Node queue after Vyukov: a producer links its node with one atomic exchange and never waits; the
// consumer follows the links. Values come out in the order their exchanges happened. A producer caught
// between its exchange and its link makes the queue look empty to the consumer until it links, which
// delays values but never loses or reorders them.
//
// Nodes come from slabs that each producer thread carves up in order, so a push allocates once per
// slab rather than once per value; the consumer frees a slab when it has released the slab's last node.
template <class T>
class MpscQueue {
 public:
  MpscQueue() : head_(&stub_), tail_(&stub_) {}
  ~MpscQueue() {
    T discard;
    while (TryPop(discard)) {
    }
    Release(tail_);
  }
  MpscQueue(const MpscQueue&) = delete;
  MpscQueue& operator=(const MpscQueue&) = delete;

  // Any thread.
  void Push(T value) {
    Node* node = Carver::Local().Take(std::move(value));
    Node* prev = head_.exchange(node, std::memory_order_acq_rel);
    prev->next.store(node, std::memory_order_release);
  }

  // Consumer thread only: the oldest value, or false when none is linked yet.
  bool TryPop(T& out) {
    Node* tail = tail_;
    Node* next = tail->next.load(std::memory_order_acquire);
    if (!next) return false;
    out = std::move(next->value);
    next->value = T{};  // next is the new stub: it must not keep what it carried alive
    tail_ = next;
    Release(tail);
    return true;
  }

  // Consumer thread only: whether a linked value is waiting.
  bool Empty() const { return tail_->next.load(std::memory_order_acquire) == nullptr; }

 private:
  struct Slab;
  struct Node {
    Node() = default;
    Node(T v, Slab* s) : value(std::move(v)), slab(s) {}
    std::atomic<Node*> next{nullptr};
    T value{};
    Slab* slab = nullptr;  // none for the queue's own first stub
  };

  static constexpr std::size_t kSlabNodes = 256;

  // Storage for kSlabNodes nodes; `live` counts those not yet released (or not yet handed out).
  struct Slab {
    std::atomic<std::size_t> live{kSlabNodes};
    alignas(Node) std::byte storage[kSlabNodes * sizeof(Node)];
    void Drop(std::size_t count) {
      if (live.fetch_sub(count, std::memory_order_acq_rel) == count) delete this;
    }
  };

  // A producer thread's current slab. When the thread ends, its unused nodes are given up.
  struct Carver {
    Slab* slab = nullptr;
    std::size_t used = 0;
    static Carver& Local() {
      thread_local Carver carver;
      return carver;
    }
    Node* Take(T value) {
      if (!slab || used == kSlabNodes) {
        slab = new Slab();
        used = 0;
      }
      Node* n = ::new (static_cast<void*>(slab->storage + used * sizeof(Node))) Node(std::move(value), slab);
      ++used;
      return n;
    }
    ~Carver() {
      if (slab && used < kSlabNodes) slab->Drop(kSlabNodes - used);
    }
  };

  void Release(Node* node) {
    if (node == &stub_) return;
    Slab* slab = node->slab;
    node->~Node();
    slab->Drop(1);
  }

  alignas(64) std::atomic<Node*> head_;  // producers' end
  alignas(64) Node* tail_;                // consumer's end: the current stub
  Node stub_;
};

}  // namespace tarn
