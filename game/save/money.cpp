/*
 * Does the sums in 64 bits and clamps the result to int, and passes authored values to the
 * engine's range checks with the header's limits.
 */
#include "game/save/money.h"

#include <algorithm>
#include <cstdint>
#include <limits>

#include "engine/assets/asset_check.h"
#include "engine/core/scene_file.h"

namespace game::money {
namespace {

int Saturate(std::int64_t value) {
  return static_cast<int>(
      std::clamp<std::int64_t>(value, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
}

}  // namespace

int Add(int a, int b) { return Saturate(static_cast<std::int64_t>(a) + b); }

// The widening must come before the product: 750000000 x 3 is 2250000000, which int cannot hold,
// and is clamped to 2147483647.
int Times(int amount, int factor) { return Saturate(static_cast<std::int64_t>(amount) * factor); }

void Read(const engine::SceneFields& fields, std::string_view name, int& amount) {
  fields.ReadBetween(name, amount, 0, kMaxAmount);
}

void ReadMultiplier(const engine::SceneFields& fields, std::string_view name, int& factor) {
  fields.ReadBetween(name, factor, kMinMultiplier, kMaxMultiplier);
}

void Check(const engine::AssetCheck& check, std::string_view field, int& amount) {
  check.Between(field, amount, 0, kMaxAmount);
}

void Check(const engine::AssetCheck& check, std::string_view field, float& amount) {
  // 10,000,000 lies below 2^24, so the float limit is exact.
  check.Between(field, amount, 0.f, static_cast<float>(kMaxAmount));
}

}  // namespace game::money
