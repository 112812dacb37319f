#pragma once
// The engine's global uniform generator: integer ranges half-open, float ranges closed, seedable so
// runs and tests repeat. Main thread only, like the rest of the engine's game-facing state.

#include <cstdint>

namespace engine {

class Random {
 public:
  // Restarts the sequence; the same seed gives the same draws. Runs start (and reset to) a fixed seed.
  static void InitState(int seed);

  // A float in [0, 1], both ends included.
  static float value();
  // A float in [minInclusive, maxInclusive].
  static float Range(float minInclusive, float maxInclusive);
  // An integer in [minInclusive, maxExclusive); min itself when both are equal; for max below min,
  // an integer in (max, min], as the engine does.
  static int Range(int minInclusive, int maxExclusive);

  // The next raw 32-bit draw of the generator.
  static std::uint32_t NextUInt();

  static constexpr int kDefaultSeed = 20270101;
};

}  // namespace engine
