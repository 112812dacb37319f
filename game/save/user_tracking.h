#pragma once
// First-time flags of the player's journey, saved under "UserTracking", and the "First time play" key.

#include <string_view>

#include "engine/json/json_fields.h"

namespace game {

// Static store of journey flags; a completer sets its flag for good.
class UserTracking {
 public:
  // The saved record.
  struct Data {
    bool TrackFirstUnlockCar = false;
    bool TrackFirstCarUnlockAnimation = false;
    bool TrackFirstOpenGarage = false;
    bool TrackFirstOpenGamePlay = false;
    bool TrackClaimFirstCar = false;
    bool TrackRate = false;
    TARN_JSON_FIELDS(TrackFirstUnlockCar, TrackFirstCarUnlockAnimation, TrackFirstOpenGarage, TrackFirstOpenGamePlay,
                     TrackClaimFirstCar, TrackRate)
  };

  static constexpr std::string_view kKey = "UserTracking";
  static constexpr std::string_view kFirstTimePlayKey = "First time play";

  static Data& GetData();
  static void Save();

  static bool GetTrackRate();
  static void CompleteTrackRate();
  static bool GetTrackFirstCarUnlockAnimation();
  static void CompleteTrackFirstCarUnlockAnimation();
  static bool GetTrackFirstUnlockCar();
  static void CompleteTrackFirstUnlockCar();
  static bool GetTrackFirstOpenGarage();
  static void CompleteTrackFirstOpenGarage();
  static bool GetTrackFirstOpenGamePlay();
  static void CompleteTrackFirstOpenGamePlay();
  static bool GetTrackClaimFirstCar();
  static void CompleteTrackClaimFirstCar();

  // The plain int key "First time play": 1 once done. Completing it flushes at once.
  static bool GetTrackFirstTimePlay();
  static void CompleteTrackFirstTimePlay();
};

}  // namespace game
