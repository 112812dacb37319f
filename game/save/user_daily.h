#pragma once
// The daily-login state, saved under "UserDaily".

#include <string>
#include <string_view>
#include <vector>

#include "engine/json/json_fields.h"

namespace game {

// Static store of the daily login: distinct login dates counted and the days claimed.
class UserDaily {
 public:
  // The saved record.
  struct Data {
    std::vector<int> claimDays;
    std::string lastLogin;  // local date text of the last counted login
    int day = 0;            // distinct login dates counted
    TARN_JSON_FIELDS(claimDays, lastLogin, day)
  };

  static constexpr std::string_view kKey = "UserDaily";

  static Data& GetData();
  static void Save();

  static int GetCurrentDay();
  static bool IsClaim(int day);
  // Appends the day (repeats kept).
  static void Claim(int day);
  // Counts today when it is not the last counted date; skipped days neither add nor reset.
  static void CheckLastLogin();
};

}  // namespace game
