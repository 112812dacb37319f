/*
 * Keeps the first-launch answer in one static flag, filled from the preference store on request.
 */
#include "launch/first_session_data.h"

#include "engine/core/statics.h"
#include "engine/prefs/player_prefs.h"

namespace launch {

namespace {

bool& FirstOpen() {
  static bool value = [] {
    // Registered once, when the flag is first used. The callback may call FirstOpen because it
    // runs later, after the static is initialized.
    engine::Statics::OnReset("launch.first_session", [] { FirstOpen() = false; });
    return false;
  }();
  return value;
}

}  // namespace

bool FirstSessionData::IsFirstOpen() { return FirstOpen(); }

void FirstSessionData::CheckAndCacheFirstOpenData() {
  FirstOpen() = engine::PlayerPrefs::GetInt(kFirstOpenKey, 0) == 0;
}

// Leaves the cached flag alone, so IsFirstOpen keeps its answer for this run.
void FirstSessionData::EndFirstOpenSession() {
  engine::PlayerPrefs::SetInt(kFirstOpenKey, 1);
  engine::PlayerPrefs::Save();
}

}  // namespace launch
