#pragma once
// The installed implementation of one platform service: its simulation, unless a test put a fake in
// its place.

#include <cstdint>

#include "engine/core/delegate.h"

namespace platform {

// Holds a service's simulation and the fake a test may install over it.
template <class Interface, class Simulation>
class ServiceSlot {
 public:
  Interface& Current() { return fake_ ? *fake_ : static_cast<Interface&>(sim_); }
  Simulation& Simulated() { return sim_; }

  // Puts the fake in the simulation's place until the subscription ends. A later Use (or a reset)
  // replaces it, and the earlier subscription then leaves the newer fake alone. The slot must
  // outlive the subscription (slots are process-wide).
  [[nodiscard]] engine::Subscription Use(Interface& fake) {
    fake_ = &fake;
    const std::uint64_t token = ++fakeToken_;
    return engine::Subscription([this, token] {
      if (fakeToken_ == token) fake_ = nullptr;
    });
  }

  void DropFake() {
    fake_ = nullptr;
    ++fakeToken_;
  }

 private:
  Simulation sim_;
  Interface* fake_ = nullptr;
  std::uint64_t fakeToken_ = 0;
};

}  // namespace platform
