/*
 * Switches the screen between portrait and landscape, judging the present state by width against
 * height and not by the orientation last set. One process-wide state block keeps the landscape
 * side to return to and the auto-rotation flags, and an engine statics reset puts both back to
 * their defaults. Switching to portrait saves the side that a later switch to landscape restores.
 */
#include "framework/common/manual_orientation_controller.h"

#include <string>

#include "engine/core/log.h"
#include "engine/core/statics.h"

namespace tarn {

namespace {

struct OrientationState {
  engine::ScreenOrientation lastLandscape = engine::ScreenOrientation::LandscapeLeft;
  AutoRotation autoRotation;
};

OrientationState& S() {
  static OrientationState* state = [] {
    auto* s = new OrientationState();
    engine::Statics::OnReset("tarn.manual_orientation", [] { S() = OrientationState{}; });
    return s;
  }();
  return *state;
}

const char* Name(engine::ScreenOrientation o) {
  switch (o) {
    case engine::ScreenOrientation::Portrait:
      return "Portrait";
    case engine::ScreenOrientation::PortraitUpsideDown:
      return "PortraitUpsideDown";
    case engine::ScreenOrientation::LandscapeLeft:
      return "LandscapeLeft";
    case engine::ScreenOrientation::LandscapeRight:
      return "LandscapeRight";
    case engine::ScreenOrientation::AutoRotation:
      return "AutoRotation";
  }
  return "Unknown";
}

}  // namespace

GameOrientation ManualOrientationController::GetCurrent() {
  return IsLandscape() ? GameOrientation::Landscape : GameOrientation::Portrait;
}

// A square screen counts as portrait, so exactly one of the two tests holds for any size.
bool ManualOrientationController::IsPortrait() { return engine::Screen::height() >= engine::Screen::width(); }

bool ManualOrientationController::IsLandscape() { return engine::Screen::width() > engine::Screen::height(); }

void ManualOrientationController::RememberLandscapeSideIfAny() {
  const auto o = engine::Screen::orientation();
  // Other values, AutoRotation included, leave the remembered side as it was.
  if (o == engine::ScreenOrientation::LandscapeLeft || o == engine::ScreenOrientation::LandscapeRight)
    S().lastLandscape = o;
}

void ManualOrientationController::ForcePortrait() {
  if (IsPortrait()) {
    engine::Debug::Log("[Orientation] Already Portrait → Skip");
    return;
  }
  // Must come before the orientation is set, or the landscape side could no longer be read.
  // Leaving LandscapeRight stores it, and the next ForceLandscape returns there.
  RememberLandscapeSideIfAny();
  // Upright portrait alone stays allowed. The skip above leaves these flags untouched.
  S().autoRotation = {true, false, false, false};
  engine::Screen::set_orientation(engine::ScreenOrientation::Portrait);
  engine::Debug::Log("[Orientation] Switched → Portrait");
}

void ManualOrientationController::ForceLandscape() {
  if (IsLandscape()) {
    engine::Debug::Log("[Orientation] Already Landscape → Skip");
    return;
  }
  // Both landscape sides stay allowed, though the screen is set to the remembered one.
  S().autoRotation = {false, false, true, true};
  engine::Screen::set_orientation(S().lastLandscape);
  engine::Debug::Log([] { return std::string("[Orientation] Switched → Landscape (") + Name(S().lastLandscape) + ")"; });
}

void ManualOrientationController::Toggle() {
  if (IsPortrait()) {
    ForceLandscape();
  } else {
    ForcePortrait();
  }
}

engine::ScreenOrientation ManualOrientationController::lastLandscape() { return S().lastLandscape; }

AutoRotation ManualOrientationController::autoRotation() { return S().autoRotation; }

}  // namespace tarn
