#pragma once
// A registry of reset functions for process-wide state, so each test and each run starts clean.

#include <functional>
#include <string>

namespace engine {

class Statics {
 public:
  // Registers (or replaces) the reset function stored under key. Safe to call repeatedly.
  static void OnReset(const std::string& key, std::function<void()> reset);
  // Runs every registered reset function, in registration order.
  static void ResetAll();
};

}  // namespace engine
