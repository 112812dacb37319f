/*
 * Drives the controller against a simulated screen and checks the orientation it sets, the
 * auto-rotation flags and the log lines. Screen and controller are both reached through static
 * calls, so order matters within a test: Hold gives the device a shape, a Force or Toggle call
 * acts on it, and the next Hold plays the device having turned.
 */
#include "framework/common/manual_orientation_controller.h"

#include <gtest/gtest.h>

#include "testsupport/engine_fixture.h"

namespace {

using engine::Screen;
using engine::ScreenOrientation;
using tarn::AutoRotation;
using tarn::ManualOrientationController;

class ManualOrientationControllerTest : public testsupport::EngineTest {
 protected:
  // The simulated device turns its screen as a phone does once the orientation is set.
  static void Hold(int w, int h, ScreenOrientation o) {
    // Size and orientation are set separately, so a test can pair a square screen with a landscape
    // orientation.
    Screen::Configure(w, h, 420);
    Screen::set_orientation(o);
  }
};

TEST_F(ManualOrientationControllerTest, LandscapeReturnsToTheSideItCameFrom) {
  Hold(2400, 1080, ScreenOrientation::LandscapeRight);
  EXPECT_EQ(ManualOrientationController::GetCurrent(), tarn::GameOrientation::Landscape);
  ManualOrientationController::ForcePortrait();
  EXPECT_EQ(Screen::orientation(), ScreenOrientation::Portrait);
  EXPECT_EQ(ManualOrientationController::autoRotation(), (AutoRotation{true, false, false, false}));
  EXPECT_EQ(ManualOrientationController::lastLandscape(), ScreenOrientation::LandscapeRight);

  // The current orientation is now Portrait, so the side ForceLandscape picks can come only from
  // the remembered LandscapeRight.
  Hold(1080, 2400, ScreenOrientation::Portrait);
  ManualOrientationController::ForceLandscape();
  EXPECT_EQ(Screen::orientation(), ScreenOrientation::LandscapeRight);
  EXPECT_EQ(ManualOrientationController::autoRotation(), (AutoRotation{false, false, true, true}));
  EXPECT_EQ(log.Messages(), (std::vector<std::string>{"[Orientation] Switched → Portrait",
                                                      "[Orientation] Switched → Landscape (LandscapeRight)"}));
}

TEST_F(ManualOrientationControllerTest, WithoutARememberedSideLandscapeIsLeftAndRequestsForTheCurrentShapeSkip) {
  Hold(1080, 2400, ScreenOrientation::Portrait);
  // The screen already has this shape, so the request leaves just a skip line in the log.
  ManualOrientationController::ForcePortrait();
  ManualOrientationController::Toggle();  // portrait: to landscape
  EXPECT_EQ(Screen::orientation(), ScreenOrientation::LandscapeLeft);
  Hold(2400, 1080, ScreenOrientation::LandscapeLeft);
  ManualOrientationController::ForceLandscape();
  Hold(1000, 1000, ScreenOrientation::LandscapeLeft);  // square counts as portrait
  EXPECT_TRUE(ManualOrientationController::IsPortrait());
  EXPECT_FALSE(ManualOrientationController::IsLandscape());
  EXPECT_EQ(log.Messages(),
            (std::vector<std::string>{"[Orientation] Already Portrait → Skip",
                                      "[Orientation] Switched → Landscape (LandscapeLeft)",
                                      "[Orientation] Already Landscape → Skip"}));
}

}  // namespace
