/*
 * Stores for each pickup the moment its cooldown ends, not the moment it was claimed, so checking
 * it needs only a comparison with the current time.
 */
#include "game/save/user_gold.h"

#include <limits>

#include "game/save/json_store.h"
#include "game/save/time_wrapper.h"

namespace game {
namespace {

save_detail::JsonStore<GoldData>& Store() {
  static save_detail::JsonStore<GoldData> store("UserGold", std::string(UserGold::kKey));
  return store;
}

// now + cooldown without wrapping: an absurd cooldown saturates instead of landing in the past.
std::int64_t AddSaturated(std::int64_t a, std::int64_t b) {
  std::int64_t sum = 0;
  // A sum can overflow only when both operands have the same sign, so the sign of b alone tells
  // which end was passed.
  if (__builtin_add_overflow(a, b, &sum))
    return b > 0 ? std::numeric_limits<std::int64_t>::max() : std::numeric_limits<std::int64_t>::min();
  return sum;
}

}  // namespace

GoldData& UserGold::GetData() { return Store().Get(); }

void UserGold::Save() { Store().Save(); }

GoldClaimData& UserGold::GetGoldClaimData(int id) {
  auto& entries = GetData().GoldClaimDatas;
  for (auto& entry : entries)
    if (entry.GoldId == id) return entry;
  return entries.push_back(GoldClaimData{id, 0});
}

void UserGold::ClaimGold(int cashId, std::int64_t cooldown) {
  // A repeated claim replaces the end time, counting from now rather than extending the old one.
  GetGoldClaimData(cashId).dateTimeClaimCash = AddSaturated(TimeWrapper::GetCurrentMilliseconds(), cooldown);
}

int UserGold::GetClaimCount() {
  const std::int64_t now = TimeWrapper::GetCurrentMilliseconds();
  int count = 0;
  for (const auto& entry : GetData().GoldClaimDatas)
    if (entry.dateTimeClaimCash > now) ++count;
  return count;
}

}  // namespace game
