/*
 * Remembers which one-time milestones have been reached. Six flags live in the JSON record and
 * wait for Save, while the first-play flag is a plain preference key that is written and flushed
 * on its own.
 */
#include "game/save/user_tracking.h"

#include "game/save/json_store.h"

namespace game {
namespace {

save_detail::JsonStore<UserTracking::Data>& Store() {
  static save_detail::JsonStore<UserTracking::Data> store("UserTracking", std::string(UserTracking::kKey));
  return store;
}

}  // namespace

UserTracking::Data& UserTracking::GetData() { return Store().Get(); }

void UserTracking::Save() { Store().Save(); }

bool UserTracking::GetTrackRate() { return GetData().TrackRate; }
// The flags here only go from false to true, so completing one again changes nothing.
void UserTracking::CompleteTrackRate() { GetData().TrackRate = true; }
bool UserTracking::GetTrackFirstCarUnlockAnimation() { return GetData().TrackFirstCarUnlockAnimation; }
void UserTracking::CompleteTrackFirstCarUnlockAnimation() { GetData().TrackFirstCarUnlockAnimation = true; }
bool UserTracking::GetTrackFirstUnlockCar() { return GetData().TrackFirstUnlockCar; }
void UserTracking::CompleteTrackFirstUnlockCar() { GetData().TrackFirstUnlockCar = true; }
bool UserTracking::GetTrackFirstOpenGarage() { return GetData().TrackFirstOpenGarage; }
void UserTracking::CompleteTrackFirstOpenGarage() { GetData().TrackFirstOpenGarage = true; }
bool UserTracking::GetTrackFirstOpenGamePlay() { return GetData().TrackFirstOpenGamePlay; }
void UserTracking::CompleteTrackFirstOpenGamePlay() { GetData().TrackFirstOpenGamePlay = true; }
bool UserTracking::GetTrackClaimFirstCar() { return GetData().TrackClaimFirstCar; }
void UserTracking::CompleteTrackClaimFirstCar() { GetData().TrackClaimFirstCar = true; }

// A missing key reads as 0 and so as not yet done; only a stored 1 counts as done.
bool UserTracking::GetTrackFirstTimePlay() { return engine::PlayerPrefs::GetInt(kFirstTimePlayKey, 0) == 1; }

void UserTracking::CompleteTrackFirstTimePlay() {
  engine::PlayerPrefs::SetInt(kFirstTimePlayKey, 1);
  // Flushed here because this flag is not part of the record that Save writes.
  engine::PlayerPrefs::Save();
}

}  // namespace game
