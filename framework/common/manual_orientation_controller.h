#pragma once
// Forces the screen into portrait or landscape and back, remembering which landscape side it came from.

#include "engine/core/screen.h"

namespace tarn {

enum class GameOrientation { Portrait = 0, Landscape = 1 };

// The orientations the device may turn to by itself. The engine's screen has no such switches, so
// they live here, where the only code that sets them does.
struct AutoRotation {
  bool portrait = true;
  bool portraitUpsideDown = true;
  bool landscapeLeft = true;
  bool landscapeRight = true;
  bool operator==(const AutoRotation&) const = default;
};

class ManualOrientationController {
 public:
  // Landscape when the screen is wider than high, else portrait.
  static GameOrientation GetCurrent();
  // Height not below width.
  static bool IsPortrait();
  // Width above height.
  static bool IsLandscape();
  // Remembers the current orientation when it is a landscape side.
  static void RememberLandscapeSideIfAny();
  static void ForcePortrait();
  // Turns to the landscape side last remembered (landscape-left until one was).
  static void ForceLandscape();
  static void Toggle();

  static engine::ScreenOrientation lastLandscape();
  static AutoRotation autoRotation();
};

}  // namespace tarn
