#pragma once
// Money in authored files and the sums the game makes of it. An authored amount (a reward, a price, a
// prize) is refused when it is negative or too large for those sums, and the sums saturate at the
// stored int's ends instead of wrapping.

#include <string_view>

namespace engine {
class AssetCheck;
class SceneFields;
}  // namespace engine

namespace game::money {

// The most one authored amount may hold. The largest sums made of one are an event's claim (its reward
// with the quarter bonus, tripled by the ad: 3.75 times) and a reward times the largest multiplier
// offer, which all stay inside the stored int.
inline constexpr int kMaxAmount = 10'000'000;
// The largest factor a multiplier offer may author; a factor below 1 would take from the reward.
inline constexpr int kMinMultiplier = 1;
inline constexpr int kMaxMultiplier = 100;

// a + b and amount x factor, held to the int range.
int Add(int a, int b);
int Times(int amount, int factor);

// An authored amount of a scene field: 0 to kMaxAmount; any other value keeps the field and is reported.
void Read(const engine::SceneFields& fields, std::string_view name, int& amount);
// An authored multiplier of a scene field: kMinMultiplier to kMaxMultiplier, as Read.
void ReadMultiplier(const engine::SceneFields& fields, std::string_view name, int& factor);
// An amount of a data asset: 0 to kMaxAmount; any other value is reported and becomes 0.
void Check(const engine::AssetCheck& check, std::string_view field, int& amount);
void Check(const engine::AssetCheck& check, std::string_view field, float& amount);

}  // namespace game::money
