#pragma once
// Whether this start of the app is the very first on the device, decided once per process from one
// key of the preference store.

#include <string_view>

namespace launch {

// The first-launch flag of the running process.
class FirstSessionData {
 public:
  static constexpr std::string_view kFirstOpenKey = "user_first_open";

  // Fixed by CheckAndCacheFirstOpenData for the rest of the process; false before it ran.
  static bool IsFirstOpen();
  // IsFirstOpen := the stored "user_first_open" (default 0) is 0.
  static void CheckAndCacheFirstOpenData();
  // Stores "user_first_open" = 1 and saves at once, so a start interrupted later counts as a later one.
  static void EndFirstOpenSession();
};

}  // namespace launch
