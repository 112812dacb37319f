/*
 * Counts distinct login dates and keeps the claimed days in one record, which the methods change
 * in memory until Save is called.
 */
#include "game/save/user_daily.h"

#include <algorithm>

#include "engine/core/math.h"
#include "game/save/json_store.h"
#include "game/save/time_wrapper.h"

namespace game {
namespace {

save_detail::JsonStore<UserDaily::Data>& Store() {
  static save_detail::JsonStore<UserDaily::Data> store("UserDaily", std::string(UserDaily::kKey));
  return store;
}

}  // namespace

UserDaily::Data& UserDaily::GetData() { return Store().Get(); }

void UserDaily::Save() { Store().Save(); }

// A stored count below zero counts as none.
int UserDaily::GetCurrentDay() { return std::max(GetData().day, 0); }

bool UserDaily::IsClaim(int day) {
  const auto& days = GetData().claimDays;
  return std::find(days.begin(), days.end(), day) != days.end();
}

void UserDaily::Claim(int day) { GetData().claimDays.push_back(day); }

void UserDaily::CheckLastLogin() {
  Data& data = GetData();
  const std::string today = TimeWrapper::GetCurrentDate();
  // Only inequality is tested, so a clock set back to an earlier date also counts as a new login.
  if (data.lastLogin.empty() || data.lastLogin != today) {
    data.lastLogin = today;
    // The clamp comes before the increment, so a stored -3 becomes 1, not -2.
    data.day = engine::AddSaturated(std::max(data.day, 0), 1);
  }
}

}  // namespace game
