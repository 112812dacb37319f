#include "engine/core/random.h"

#include <algorithm>

#include "engine/core/statics.h"

namespace engine {

namespace {

// Xorshift128, seeded the way the engine seeds it so a seed means the same sequence everywhere.
struct Xorshift128 {
  std::uint32_t x = 0, y = 0, z = 0, w = 0;

  void Seed(std::uint32_t seed) {
    x = seed;
    y = x * 1812433253u + 1u;
    z = y * 1812433253u + 1u;
    w = z * 1812433253u + 1u;
  }
  std::uint32_t Next() {
    std::uint32_t t = x ^ (x << 11);
    x = y;
    y = z;
    z = w;
    w = w ^ (w >> 19) ^ t ^ (t >> 8);
    return w;
  }
};

Xorshift128& Gen() {
  static Xorshift128* gen = [] {
    auto* g = new Xorshift128();
    g->Seed(static_cast<std::uint32_t>(Random::kDefaultSeed));
    Statics::OnReset("engine.random", [] { Gen().Seed(static_cast<std::uint32_t>(Random::kDefaultSeed)); });
    return g;
  }();
  return *gen;
}

}  // namespace

void Random::InitState(int seed) { Gen().Seed(static_cast<std::uint32_t>(seed)); }

std::uint32_t Random::NextUInt() { return Gen().Next(); }

float Random::value() {
  // 23 random bits over 2^23 - 1 so that both 0 and 1 can come out.
  return static_cast<float>(Gen().Next() & 0x7FFFFFu) / 8388607.0f;
}

float Random::Range(float minInclusive, float maxInclusive) {
  const float t = value();
  const float v = minInclusive + (maxInclusive - minInclusive) * t;
  // Rounding must not carry a draw past either end of the closed range.
  const float lo = std::min(minInclusive, maxInclusive), hi = std::max(minInclusive, maxInclusive);
  return std::clamp(v, lo, hi);
}

int Random::Range(int minInclusive, int maxExclusive) {
  if (minInclusive == maxExclusive) return minInclusive;
  // Widened so spans near the whole int range neither overflow nor lose their top.
  const std::int64_t lo = minInclusive, hi = maxExclusive;
  const std::uint64_t span = static_cast<std::uint64_t>(lo < hi ? hi - lo : lo - hi);
  const std::uint64_t r = Gen().Next() % span;
  return static_cast<int>(lo < hi ? lo + static_cast<std::int64_t>(r) : lo - static_cast<std::int64_t>(r));
}

}  // namespace engine
