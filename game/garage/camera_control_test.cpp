/*
 * Exercises the garage camera together with its orbit pivot and drag surface. The fixture
 * configures four named positions and one customise option; tests then call the static operations
 * or send drag events, and run frames until the one-second animations are over. Results are read
 * from the camera's local position, the pivot's angles and the surface's input flag, and from a
 * journal of screen calls where popups matter. Waits of 1.1 s leave a margin past the end of an
 * animation.
 */
#include "game/garage/camera_control.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/time.h"
#include "engine/ui/event_systems.h"
#include "game/garage/camera_orbit.h"
#include "game/garage/camera_test_support.h"
#include "game/state/the_manager.h"
#include "game/ui/screens/screens_test_support.h"

namespace game {
namespace {

using engine::Vector3;
using testing::Near;

class CameraControlTest : public testing::GarageCameraTest {
 protected:
  void SetUp() override {
    GarageCameraTest::SetUp();
    // Garage is the only position with per-car overrides. Car02 is listed twice on purpose, so a
    // lookup that took the last entry would end at 9, 9, 9.
    Position garage = Entry(EPositionType::Garage, {0.f, 1.f, -6.f}, {5.f, 150.f, 0.f}, true);
    garage.IsCarPosition = true;
    garage.CameraPositionByCars = {
        {"Car01", {0.5f, 1.5f, -5.5f}}, {"Car02", {1.f, 2.f, -5.f}}, {"Car02", {9.f, 9.f, 9.f}}};
    // The option type is 1, the value the customisation test passes.
    CameraControl::CustomizePosition rim{1, {0.f, 0.6f, -4.f}, {3.f, 95.f, 0.f}};
    MakeControl({Entry(EPositionType::Home, {0.f, 1.4f, -7.f}, {10.f, 200.f, 0.f}, true), garage,
                 Entry(EPositionType::Drag, {0.f, 1.3f, -8.f}, {0.f, 0.f, 0.f}, false),
                 Entry(EPositionType::Unlock, {0.f, 1.f, -5.5f}, {4.f, 180.f, 0.f}, false)},
                {rim});
  }

  testing::Journal journal;
};

// Stopping game time separates the two animations: the camera has to arrive while the pivot has
// not turned at all.
TEST_F(CameraControlTest, ANamedPositionMovesTheCameraOnRealTimeAndTurnsThePivotOnGameTime) {
  orbit->enableRotate = true;
  engine::Time::set_timeScale(0.f);
  CameraControl::SetPositionCamera(EPositionType::Home);
  EXPECT_EQ(control->currentPositionType(), static_cast<int>(EPositionType::Home));
  EXPECT_FALSE(orbit->enableRotate) << "a position that turns the pivot stops the orbit";
  EXPECT_FALSE(surface->EnableRaycastTarget()) << "no drags while the pivot turns";

  // Half a second into a one-second move the camera must be strictly between start and end, which
  // rules out a jump.
  RunFor(0.5);
  const Vector3 halfway = cameraAt();
  EXPECT_GT(halfway.y, 0.f);
  EXPECT_LT(halfway.y, 1.4f);
  // 1.1 s of real time have now passed, enough for the camera but none of it counted for the
  // pivot.
  RunFor(0.6);
  EXPECT_TRUE(Near(cameraAt(), {0.f, 1.4f, -7.f}));
  EXPECT_TRUE(Near(pivotAngles(), {0.f, 0.f, 0.f})) << "the pivot waits for game time";

  engine::Time::set_timeScale(1.f);
  RunFor(1.1);
  EXPECT_TRUE(Near(pivotAngles(), {10.f, 200.f, 0.f}, 0.05f));
  EXPECT_TRUE(surface->EnableRaycastTarget()) << "drags again once the pivot is there";
}

// The Drag entry has IsRotation off, so RotatePivot is not called: the orbit flag stays set and
// the surface keeps its input.
TEST_F(CameraControlTest, APositionWithoutTurnLeavesThePivotAndTheOrbitAlone) {
  orbit->transform()->set_eulerAngles({20.f, 40.f, 0.f});
  orbit->enableRotate = true;
  CameraControl::SetPositionCamera(EPositionType::Drag);
  RunFor(1.1);
  EXPECT_TRUE(Near(cameraAt(), {0.f, 1.3f, -8.f}));
  EXPECT_TRUE(orbit->enableRotate);
  EXPECT_TRUE(surface->EnableRaycastTarget());
}

struct ByCarCase {
  std::string name;
  std::string carId;
  Vector3 expected;
};

// Adds parameters to the existing fixture, so each case gets the same camera setup.
class CameraByCarTest : public CameraControlTest, public ::testing::WithParamInterface<ByCarCase> {};

TEST_P(CameraByCarTest, ACarPositionUsesTheCarsFirstEntryOrTheOrigin) {
  const ByCarCase& c = GetParam();
  // Starts away from the origin; otherwise the cases that expect the origin would pass with a
  // camera that never moved.
  camera->transform()->set_localPosition({3.f, 3.f, 3.f});
  TheManager::set_currentCarID(c.carId);
  CameraControl::SetPositionCamera(EPositionType::Garage);
  RunFor(1.1);
  EXPECT_TRUE(Near(cameraAt(), c.expected)) << "through the shown car";

  // Goes to Car01 in between, so that reaching the expected place again proves a second move.
  CameraControl::SetPositionCameraByCar("Car01");
  RunFor(1.1);
  EXPECT_TRUE(Near(cameraAt(), {0.5f, 1.5f, -5.5f}));
  CameraControl::SetPositionCameraByCar(c.carId);
  RunFor(1.1);
  EXPECT_TRUE(Near(cameraAt(), c.expected)) << "through a car change";
  // Index 1 is the Garage entry, following the order given in SetUp.
  EXPECT_TRUE(Near(CameraControl::GetPositionByCar(control->cameraPositions[1], c.carId), c.expected));
}

// Car07 has no override and the empty id matches no entry, so both fall back to the origin.
INSTANTIATE_TEST_SUITE_P(Cars, CameraByCarTest,
                         ::testing::Values(ByCarCase{"WithEntry", "Car02", {1.f, 2.f, -5.f}},
                                           ByCarCase{"WithoutEntry", "Car07", {0.f, 0.f, 0.f}},
                                           ByCarCase{"Unknown", "", {0.f, 0.f, 0.f}}),
                         [](const auto& info) { return info.param.name; });

// Home has IsCarPosition off, so the car id makes no difference and the camera returns to the
// entry's own position.
TEST_F(CameraControlTest, ACarChangeOnAPlainPositionMovesToThatPosition) {
  CameraControl::SetPositionCamera(EPositionType::Home);
  RunFor(1.1);
  camera->transform()->set_localPosition({3.f, 3.f, 3.f});
  CameraControl::SetPositionCameraByCar("Car02");
  RunFor(1.1);
  EXPECT_TRUE(Near(cameraAt(), {0.f, 1.4f, -7.f}));
}

// No frames run between the call and the checks, so an animated move would fail here. Car02 has an
// override at 1, 2, -5, yet the camera lands on the entry's plain 0, 1, -6.
TEST_F(CameraControlTest, AForcedPositionIsTakenAtOnceWithoutCarOverrides) {
  TheManager::set_currentCarID("Car02");
  CameraControl::ForcePositionCamera(EPositionType::Garage);
  EXPECT_EQ(control->currentPositionType(), static_cast<int>(EPositionType::Garage));
  EXPECT_TRUE(Near(pivotAngles(), {5.f, 150.f, 0.f}, 0.01f));
  EXPECT_TRUE(Near(cameraAt(), {0.f, 1.f, -6.f}));

  camera->transform()->set_localPosition({3.f, 3.f, 3.f});
  // The Unlock entry has IsRotation off: the pivot still takes its angles, but the camera stays at
  // 3, 3, 3.
  CameraControl::ForcePositionCamera(EPositionType::Unlock);
  EXPECT_TRUE(Near(pivotAngles(), {4.f, 180.f, 0.f}, 0.01f));
  EXPECT_TRUE(Near(cameraAt(), {3.f, 3.f, 3.f})) << "the camera moves only with a turning entry";
}

TEST_F(CameraControlTest, TheFirstDragOutsideTheFreeViewSwitchesToItAndOpensTheCarView) {
  testing::MakeScreen(EUIName::HOME, &journal, true);
  testing::MakeScreen(EUIName::VIEW_CAR, &journal);
  CameraControl::SetPositionCamera(EPositionType::Home);
  RunFor(1.1);
  // Drops the calls made so far, so the journal holds only what the drag causes.
  journal.clear();

  ASSERT_EQ(engine::ExecuteEvents::BeginDrag(surface->gameObject(), {}), 1);
  EXPECT_TRUE(orbit->enableRotate);
  EXPECT_EQ(control->currentPositionType(), static_cast<int>(EPositionType::Drag));
  // The order matters too: the home screen is closed and hidden before the car view opens.
  EXPECT_EQ(journal, (testing::Journal{"HOME.OnUIClose", "HOME.Hide", "VIEW_CAR.OnUIOpen", "VIEW_CAR.Show"}));
  RunFor(1.1);
  EXPECT_TRUE(Near(cameraAt(), {0.f, 1.3f, -8.f}));

  journal.clear();
  // The type is already Drag, so the handler returns before it reaches the popup call.
  engine::ExecuteEvents::BeginDrag(surface->gameObject(), {});
  EXPECT_TRUE(journal.empty()) << "a drag in the free view only orbits";
}

// No screen is created and no position is set, so the controller is still at its initial type 0,
// Home, when the drag arrives. The switch must survive the failed popup, which shows up in the
// log.
TEST_F(CameraControlTest, AFirstDragWithoutACarViewScreenStillSwitchesToTheFreeView) {
  ASSERT_EQ(engine::ExecuteEvents::BeginDrag(surface->gameObject(), {}), 1);
  EXPECT_EQ(control->currentPositionType(), static_cast<int>(EPositionType::Drag));
  EXPECT_TRUE(log.Contains("Cant find popup VIEW_CAR in available popup in games"));
}

TEST_F(CameraControlTest, ADragDuringCustomisationNeitherMovesTheCameraNorOpensTheCarView) {
  testing::MakeScreen(EUIName::CUSTOMIZE, &journal, true);
  testing::MakeScreen(EUIName::VIEW_CAR, &journal);
  CameraControl::SetCustomizeCamera(1);
  EXPECT_TRUE(control->isCustomize());
  EXPECT_FALSE(orbit->enableRotate);
  RunFor(1.1);
  EXPECT_TRUE(Near(cameraAt(), {0.f, 0.6f, -4.f}));
  EXPECT_TRUE(Near(pivotAngles(), {3.f, 95.f, 0.f}, 0.05f));
  journal.clear();

  // The customise flag stops the handler after it has re-enabled the orbit, so the camera keeps
  // the option's position and the car view stays closed.
  engine::ExecuteEvents::BeginDrag(surface->gameObject(), {});
  RunFor(1.1);
  EXPECT_TRUE(orbit->enableRotate) << "the drag still orbits";
  EXPECT_TRUE(journal.empty());
  EXPECT_NE(control->currentPositionType(), static_cast<int>(EPositionType::Drag));
  EXPECT_TRUE(Near(cameraAt(), {0.f, 0.6f, -4.f}));

  CameraControl::SetPositionCamera(EPositionType::Garage);
  EXPECT_FALSE(control->isCustomize()) << "a named position ends customisation";
}

// This switch changes whether the object is active, not its raycast flag.
TEST_F(CameraControlTest, TheDragSwitchShowsAndHidesTheSurface) {
  CameraControl::ToggleDrag(false);
  EXPECT_FALSE(surface->gameObject()->activeSelf());
  CameraControl::ToggleDrag(true);
  EXPECT_TRUE(surface->gameObject()->activeSelf());
}

TEST_F(CameraControlTest, TheCameraIsPublishedAndADestroyedControllerTakesNoCalls) {
  EXPECT_EQ(TheManager::cameraPosition.get(), camera->transform());
  EXPECT_EQ(CameraControl::Instance(), control);
  // The surface survives and still holds the drag callback, whose weak reference now yields
  // nothing. The static call finds no instance either, so the camera stays at the origin.
  engine::Object::DestroyImmediate(control->gameObject());
  EXPECT_EQ(CameraControl::Instance(), nullptr);
  CameraControl::SetPositionCamera(EPositionType::Home);
  engine::ExecuteEvents::BeginDrag(surface->gameObject(), {});
  RunFor(1.1);
  EXPECT_TRUE(Near(cameraAt(), {0.f, 0.f, 0.f}));
}

}  // namespace
}  // namespace game
