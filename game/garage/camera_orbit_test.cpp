/*
 * Checks how pointer input on the drag surface turns the garage camera's pivot, and when it must
 * not. The fixture wakes the rig, sends presses and drags to the surface in screen pixels, and
 * steps frames so that the orbit eases toward the angle the drag asks for. Surface and orbit
 * depend on one switch, the surface's raycast flag: with it off, new presses and drags are ignored
 * and the orbit rests, and a scripted turn holds it off until the turn ends.
 */
#include "game/garage/camera_orbit.h"

#include <gtest/gtest.h>

#include <string>

#include "engine/core/time.h"
#include "engine/ui/event_systems.h"
#include "game/garage/camera_test_support.h"

namespace game {
namespace {

using engine::Vector3;
using testing::Near;

// The rig's pivot is built inactive, so the orbit first becomes active in SetUp, after the base
// has set the 1081 x 721 screen that the pixel positions in these tests rely on.
class CameraOrbitTest : public testing::GarageCameraTest {
 protected:
  void SetUp() override {
    GarageCameraTest::SetUp();
    orbit->gameObject()->SetActive(true);
  }
  void Press(engine::Vector2 at) { engine::ExecuteEvents::PointerDown(surface->gameObject(), {at, 0}); }
  void DragTo(engine::Vector2 at) { engine::ExecuteEvents::Drag(surface->gameObject(), {at, 0}); }
};

TEST_F(CameraOrbitTest, ScreenPixelsBecomePointerUnitsWhileTheSurfaceTakesInput) {
  // 1081 x 721: the halves are 540 and 360.
  EXPECT_EQ(DragScreen::ToPointerUnits({540.f, 360.f}), engine::Vector2(0.f, 0.f));
  // 500 pixels make one pointer unit on both axes: (1040 - 540) / 500 = 1 and (410 - 360) / 500 =
  // 0.1.
  EXPECT_EQ(DragScreen::ToPointerUnits({1040.f, 410.f}), engine::Vector2(1.f, 0.1f));
  Press({40.f, 360.f});
  EXPECT_TRUE(surface->touching);
  EXPECT_EQ(surface->currentPointer, engine::Vector2(-1.f, 0.f));
  surface->set_EnableRaycastTarget(false);
  DragTo({1040.f, 360.f});
  EXPECT_EQ(surface->currentPointer, engine::Vector2(-1.f, 0.f)) << "no drags without input";
  // The release is sent while input is still off: a press begun before the switch must be able to
  // end, or touching would stay true with nothing held down.
  engine::ExecuteEvents::PointerUp(surface->gameObject(), {});
  EXPECT_FALSE(surface->touching) << "a release always ends the press";
  Press({540.f, 360.f});
  EXPECT_FALSE(surface->touching) << "no presses without input";
}

TEST_F(CameraOrbitTest, ADragOf500PixelsAimsTheYaw50DegreesFromThePress) {
  orbit->transform()->set_eulerAngles({20.f, 30.f, 0.f});
  orbit->enableRotate = true;
  Step();
  Press({540.f, 360.f});
  // The press stores the pivot's angles as the base. Later targets are this base plus the whole
  // drag, not the current angles plus a step.
  EXPECT_NEAR(orbit->startEulerAngle.x, 20.f, 1e-3f);
  EXPECT_NEAR(orbit->startEulerAngle.y, 30.f, 1e-3f);
  DragTo({1040.f, 360.f});
  Step();
  // One unit to the right adds 50 degrees of yaw: 30 + 50 = 80. With no vertical travel the pitch
  // target stays 20. The target is there after one frame, while the pivot gets 2 more seconds to
  // ease onto it.
  EXPECT_NEAR(orbit->rotateTo.y, 80.f, 1e-3f);
  EXPECT_NEAR(orbit->rotateTo.x, 20.f, 1e-3f);
  RunFor(2.0);
  EXPECT_TRUE(Near(orbit->transform()->eulerAngles(), {20.f, 80.f, 0.f}, 0.05f));

  DragTo({540.f, 260.f});  // 100 px down from the press: 6 degrees more pitch
  // The pointer's x is back at the press, so the yaw returns to 30 instead of staying at 80.
  RunFor(2.0);
  EXPECT_TRUE(Near(orbit->transform()->eulerAngles(), {26.f, 30.f, 0.f}, 0.05f));
}

// stop is the edge expected in xStop, or 0 when the pitch needed no stopping.
struct PitchCase {
  std::string name;
  float pitch;
  float stop;
  float after;  // the pitch at the end of that frame
};

class CameraPitchTest : public CameraOrbitTest, public ::testing::WithParamInterface<PitchCase> {};

// Euler angles wrap at 360, so a slightly negative pitch appears just below it: -4 is 356 and is
// stopped at 357.1, which is -2.9.
TEST_P(CameraPitchTest, APitchOutsideItsRangeIsStoppedAtItsEdge) {
  const PitchCase& c = GetParam();
  orbit->transform()->set_eulerAngles({c.pitch, 40.f, 0.f});
  orbit->enableRotate = true;
  Step();
  EXPECT_NEAR(orbit->xStop, c.stop, 1e-4f);
  EXPECT_NEAR(orbit->transform()->eulerAngles().x, c.after, 0.01f);
  EXPECT_NEAR(orbit->transform()->eulerAngles().y, 40.f, 0.01f);
}

// Below 1 degree the pitch is stopped at 1.1 before the frame's move toward the pitch at the press
// (0.5, a seventh of the way per 7/60): 1.1 - 0.6 * 7 / 60.
INSTANTIATE_TEST_SUITE_P(Pitches, CameraPitchTest,
                         ::testing::Values(PitchCase{"BelowOne", 0.5f, 1.1f, 1.1f - 0.6f * 7.f / 60.f},
                                           PitchCase{"Steep", 60.f, 49.9f, 49.9f},
                                           PitchCase{"Overturned", 300.f, 357.1f, 357.1f},
                                           PitchCase{"JustBelowLevel", 356.f, 357.1f, 357.1f},
                                           PitchCase{"InRange", 30.f, 0.f, 30.f}),
                         [](const auto& info) { return info.param.name; });

TEST_F(CameraOrbitTest, TheOrbitRestsWhileItsFlagIsOffOrTheSurfaceTakesNoInput) {
  orbit->transform()->set_eulerAngles({20.f, 30.f, 0.f});
  Step();
  Press({540.f, 360.f});
  DragTo({1040.f, 360.f});
  RunFor(0.5);
  EXPECT_TRUE(Near(orbit->transform()->eulerAngles(), {20.f, 30.f, 0.f}, 0.01f)) << "flag off";

  orbit->enableRotate = true;
  // The press and its drag were never released, so with the flag now on, the missing input is what
  // has to hold the orbit still.
  surface->set_EnableRaycastTarget(false);
  RunFor(0.5);
  EXPECT_TRUE(Near(orbit->transform()->eulerAngles(), {20.f, 30.f, 0.f}, 0.01f)) << "no input";
}

TEST_F(CameraOrbitTest, ATurnTakesTheSurfaceOffInputUntilItEnds) {
  // Each callback adds a different amount, so the total tells which ones ran: 10 means only the
  // second turn's did, 11 would mean both.
  int done = 0;
  orbit->RotateTo(10.f, 90.f, 0.f, [&] { ++done; });
  EXPECT_FALSE(surface->EnableRaycastTarget());
  RunFor(0.5);
  EXPECT_EQ(done, 0);
  orbit->RotateTo(10.f, 120.f, 0.f, [&] { done += 10; });
  RunFor(1.1);
  EXPECT_EQ(done, 10) << "a new turn replaces the running one";
  EXPECT_TRUE(surface->EnableRaycastTarget());
  EXPECT_TRUE(Near(orbit->transform()->localEulerAngles(), {10.f, 120.f, 0.f}, 0.05f));

  orbit->RotateTo(0.f, 0.f, 0.f, nullptr, true);
  EXPECT_TRUE(surface->EnableRaycastTarget()) << "ignoring the surface leaves its input";
  // This replaces the turn started just above, which had no callback, so the total becomes 10 +
  // 100 = 110.
  orbit->ResetCam([&] { done += 100; });
  EXPECT_FALSE(surface->EnableRaycastTarget());
  RunFor(1.1);
  EXPECT_EQ(done, 110);
  EXPECT_TRUE(surface->EnableRaycastTarget());

  orbit->transform()->set_localEulerAngles({5.f, 5.f, 0.f});
  // No frame runs before the check: the instant reset has to land within the call.
  orbit->ResetCamInstance();
  EXPECT_TRUE(Near(orbit->transform()->localEulerAngles(), {0.f, 0.f, 0.f}, 0.01f));
}

}  // namespace
}  // namespace game
