// The drive's world zones as the scene places them: zero gravity, the echo zone, restart zones, the
// areas and their roads, the repair and tyre pick-ups and the message banner.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/audio/audio_reverb_zone.h"
#include "engine/physics/rigidbody.h"
#include "engine/physics/wheel_collider.h"
#include "engine/render/camera.h"
#include "engine/render/light.h"
#include "engine/ui/graphic.h"
#include "game/drive/drive_test_support.h"
#include "game/drive/game_play_manager.h"
#include "game/drive/menu_controller.h"
#include "game/drive/vehicle_wheel.h"
#include "game/state/the_manager.h"
#include "game/state/ui_tweener.h"

namespace game {
namespace {

// The tests reach the zones in two ways: they put the car into a trigger volume and step the
// physics, which also covers the scene's wiring, or they call the controller's operation directly
// or by name.
class WorldZoneTest : public testing::DriveControllerTest {
 protected:
  static engine::Rigidbody* Body() { return car()->rigid.get(); }
  static AlphaTween* Tween(const std::string& path) { return At(path)->GetComponent<AlphaTween>(); }
  // The sideways speed the tyres take off a 6 m/s slide of the car at rest, in a tenth of a second.
  float SlideGrip() {
    // Motion left from an earlier measurement is cleared and the car gets 30 steps to settle, so
    // that repeated calls can be compared.
    Body()->set_velocity(engine::Vector3::zero());
    Body()->set_angularVelocity(engine::Vector3::zero());
    FixedSteps(30);
    // The sideways axis is taken before the push and kept, so a car that turns while sliding is
    // still measured along the original direction. If 4.5 m/s are left along it, the result is
    // 1.5.
    const engine::Vector3 right = car()->transform()->right();
    Body()->set_velocity(right * 6.f);
    FixedSteps(5);
    return 6.f - engine::Vector3::Dot(Body()->velocity(), right);
  }
};

TEST_F(WorldZoneTest, ZeroGravityHoldsTheCarWeightlessUntilItLeavesAndItsSoundComesAfterTheDelay) {
  // Invoke finds the operation by its name, so the assertion also fails when the name is unknown.
  ASSERT_TRUE(menu->Invoke("EnterNoGravityZone"));
  EXPECT_FALSE(Body()->useGravity);
  EXPECT_TRUE(Shown("WorldHud/GravityEffect"));
  // The overlay fades from 0 to 0.5 on entering, and leaving swaps the two ends.
  EXPECT_FLOAT_EQ(Tween("WorldHud/GravityEffect")->from, 0.f);
  EXPECT_FLOAT_EQ(Tween("WorldHud/GravityEffect")->to, 0.5f);
  // The two waits lie on either side of the 0.87 s delay: no object after 0.5 s, an active one
  // after 1 s.
  RunFor(0.5);
  EXPECT_EQ(menu->gravitySoundObject.get(), nullptr) << "the loop sound waits 0.87 s";
  RunFor(0.5);
  ASSERT_NE(menu->gravitySoundObject.get(), nullptr);
  EXPECT_TRUE(menu->gravitySoundObject->activeSelf());

  ASSERT_TRUE(menu->Invoke("ExitNoGravityZone"));
  EXPECT_TRUE(Body()->useGravity);
  EXPECT_FLOAT_EQ(Tween("WorldHud/GravityEffect")->from, 0.5f);
  EXPECT_FLOAT_EQ(Tween("WorldHud/GravityEffect")->to, 0.f);
  // The sound object is switched off but not destroyed, so the pointer is still valid here.
  EXPECT_FALSE(menu->gravitySoundObject->activeSelf());
}

TEST_F(WorldZoneTest, LeavingZeroGravityBeforeTheDelayStopsTheSoundBeforeItExists) {
  menu->EnterNoGravityZone();
  RunFor(0.3);
  menu->ExitNoGravityZone();
  // By now 1.8 s have passed since entering, well beyond the delay, so a start that was still
  // pending would have created the object.
  RunFor(1.5);
  EXPECT_EQ(menu->gravitySoundObject.get(), nullptr);
  EXPECT_TRUE(Body()->useGravity);
}

TEST_F(WorldZoneTest, LeavingZeroGravityWithoutEnteringChangesNothing) {
  menu->ExitNoGravityZone();
  EXPECT_TRUE(Body()->useGravity);
  EXPECT_FALSE(Shown("WorldHud/GravityEffect"));
  // Gravity is on whether or not the exit did its work; the absent log line shows that it returned
  // early.
  EXPECT_FALSE(log.Contains("Zero gravity off"));
}

TEST_F(WorldZoneTest, DrivingThroughTheEchoZoneSwitchesItsReverbOnAndOff) {
  ASSERT_NE(At("WorldZones/EchoEffect")->GetComponent<engine::AudioReverbZone>(), nullptr);
  EXPECT_FALSE(Shown("WorldZones/EchoEffect"));
  menu->StopAndTeleCar({0.f, 1.f, 60.f}, engine::Quaternion::identity());
  // The trigger is noticed by the physics, not by the teleport itself, so steps are needed before
  // the result can be read.
  FixedSteps(2);
  EXPECT_TRUE(Shown("WorldZones/EchoEffect"));
  EXPECT_GT(At("WorldZones/EchoEffect")->GetComponent<engine::AudioReverbZone>()->Amount({0.f, 1.f, 60.f}), 0.99f);
  menu->StopAndTeleCar({0.f, 1.f, 20.f}, engine::Quaternion::identity());
  FixedSteps(2);
  EXPECT_FALSE(Shown("WorldZones/EchoEffect"));
}

TEST_F(WorldZoneTest, ACarFallingIntoTheRestartZoneComesBackAboveTheNearestSpotAfterASecond) {
  // The car is turned by 90 degrees so that the final check can tell the spot's rotation from the
  // one it fell with.
  menu->StopAndTeleCar({0.f, -18.f, 120.f}, engine::Quaternion::Euler(0.f, 90.f, 0.f));
  Body()->set_velocity({0.f, -12.f, 0.f});
  FixedSteps(2);
  EXPECT_TRUE(menu->restartingCar);
  EXPECT_FALSE(Body()->useGravity) << "the car falls slowly and weightless";
  EXPECT_TRUE(log.Contains("Restart zone: back to Back"));
  EXPECT_TRUE(Shown("Canvas/Fader"));
  // Slightly more than the one second the restart takes; x and z then tell which spot was chosen.
  RunFor(1.1);
  const engine::Vector3 at = car()->transform()->position();
  EXPECT_NEAR(at.x, 0.f, 0.05f);
  EXPECT_NEAR(at.z, 100.f, 0.05f);
  EXPECT_NEAR(at.y, 3.5f, 0.3f) << "3 units above the spot";
  EXPECT_TRUE(Body()->useGravity);
  EXPECT_NEAR(car()->transform()->eulerAngles().y, 0.f, 0.5f) << "the spot's rotation";
}

TEST_F(WorldZoneTest, TheRepairPickUpHidesItselfTheWarningAndShowsItsEffect) {
  engine::GameObject* pickup = At("WorldZones/RepairPickup");
  // The warning is switched on by hand, since its disappearance would otherwise prove nothing.
  At("WorldHud/CrashedWarning")->SetActive(true);
  menu->StopAndTeleCar({0.f, 1.f, 40.f}, engine::Quaternion::identity());
  FixedSteps(2);
  EXPECT_FALSE(pickup->activeSelf());
  EXPECT_FALSE(Shown("WorldHud/CrashedWarning"));
  EXPECT_TRUE(Shown("WorldHud/Repaired"));
}

TEST_F(WorldZoneTest, BurnedTyresSoftenTheRearWheelsUntilTheTyrePickUpPutsThemBack) {
  const auto wheels = car()->wheels();
  // The grip of fresh tyres is measured on this very car, and the later checks are ratios of it.
  // With 2.0 m/s fresh, burned tyres must stay below 1.8 and new ones must come back to between
  // 1.9 and 2.1.
  const float fresh = SlideGrip();
  ASSERT_GT(fresh, 0.5f) << "the tyres take speed off a slide";
  ASSERT_TRUE(menu->Invoke("BurnedTires"));
  EXPECT_TRUE(menu->burnedTires);
  EXPECT_TRUE(TheManager::burnedTires);
  // Indices 2 and 3 are the rear wheels. A tyre object may be absent, in which case its check is
  // skipped.
  for (int i = 2; i < 4; ++i)
    if (engine::GameObject* tyre = TheManager::tires[i].get()) {
      EXPECT_FALSE(tyre->activeSelf());
    }
  ASSERT_NE(menu->rimOutRL.get(), nullptr);
  ASSERT_NE(menu->rimSparkleObjectRR.get(), nullptr);
  // The rim hangs under the first child of the wheel.
  EXPECT_EQ(menu->rimOutRL->transform()->parent(), wheels[2]->transform()->GetChild(0));
  // The softening holds through the wheels' friction steps and a drive-mode change.
  menu->ResetCarInputs();
  const float burned = SlideGrip();
  EXPECT_LT(burned, 0.9f * fresh) << "burned rear tyres hold the car less";
  // The second measurement would catch a softening that the wheels' regular friction updates
  // overwrite after a while.
  RunFor(1.0);
  EXPECT_LT(SlideGrip(), 0.9f * fresh) << "and still do a second later";

  engine::GameObject* pickup = At("WorldZones/TyrePickup");
  // The operation receives the pick-up object as its argument and hides it.
  ASSERT_TRUE(menu->Invoke("TireTrigger", pickup));
  EXPECT_FALSE(pickup->activeSelf());
  EXPECT_TRUE(Shown("WorldHud/TyreCollected"));
  EXPECT_FALSE(menu->burnedTires);
  // Rims and sparkles are switched off and stay in existence, so these pointers can still be
  // followed.
  EXPECT_FALSE(menu->rimOutRL->activeSelf());
  EXPECT_FALSE(menu->rimSparkleObjectRR->activeSelf());
  EXPECT_NEAR(SlideGrip(), fresh, 0.05f * fresh) << "new tyres grip as before";
  for (int i = 2; i < 4; ++i)
    if (engine::GameObject* tyre = TheManager::tires[i].get()) {
      EXPECT_TRUE(tyre->activeSelf());
    }
}

// ---- Areas and roads ----

struct AreaCase {
  std::string name;
  // Run in this order, with a single check after the last one.
  std::vector<std::string> operations;
  // Port, Airport, then the roads city-airport, city-off-road, airport-off-road, port-city.
  std::vector<bool> shown;
  // The off-road area is created on demand and not merely shown, so its existence is checked in
  // place of its visibility.
  bool offroadMade;
};

class AreaSwitchTest : public WorldZoneTest, public ::testing::WithParamInterface<AreaCase> {};

TEST_P(AreaSwitchTest, OnlyTheAreasNearTheCarAndTheirRoadsExist) {
  for (const std::string& op : GetParam().operations) ASSERT_TRUE(menu->Invoke(op)) << op;
  // The order must match that of AreaCase::shown, because both are walked with the same index.
  const char* paths[] = {"Areas/Port", "Areas/Airport", "Areas/Roads/CityAirport", "Areas/Roads/CityOffroad",
                         "Areas/Roads/AirportOffroad", "Areas/Roads/PortCity"};
  for (std::size_t i = 0; i < GetParam().shown.size(); ++i) EXPECT_EQ(Shown(paths[i]), GetParam().shown[i]) << paths[i];
  EXPECT_EQ(GamePlayManager::Ins()->offroadParent.get() != nullptr, GetParam().offroadMade);
}

// The state depends on the order of operations. Enabling and disabling the airport leaves the
// city-airport road shown, but with EnableOffroad in between it ends up hidden and the
// airport-off-road road stays shown. Disabling an airport that is already hidden leaves everything
// as built.
INSTANTIATE_TEST_SUITE_P(
    Areas, AreaSwitchTest,
    ::testing::Values(AreaCase{"AsBuilt", {}, {true, false, false, true, false, true}, false},
                      AreaCase{"EnableAirport", {"EnableAirport"}, {true, true, true, false, true, false}, false},
                      AreaCase{"DisablePort", {"DisablePort"}, {false, false, true, true, false, true}, false},
                      AreaCase{"DisableAirportWhileHidden", {"DisableAirport"}, {true, false, false, true, false, true}, false},
                      // The off-road area was never made: its roads stay as they are.
                      AreaCase{"AirportThereAndBack", {"EnableAirport", "DisableAirport"},
                               {true, false, true, true, false, true}, false},
                      AreaCase{"EnableOffroad", {"EnableOffroad"}, {true, false, false, true, true, false}, true},
                      AreaCase{"OffroadThenLeaveAirport", {"EnableAirport", "EnableOffroad", "DisableAirport"},
                               {true, false, false, true, true, true}, true}),
    [](const ::testing::TestParamInfo<AreaCase>& info) { return info.param.name; });

TEST_F(WorldZoneTest, LeavingTheCityForTheOffroadHidesItAndWidensTheView) {
  menu->EnableOffroad();
  menu->DisablePort();
  ASSERT_TRUE(menu->Invoke("DisableCity"));
  EXPECT_FALSE(Shown("World"));
  EXPECT_FALSE(Shown("Areas/CityDetails"));
  EXPECT_TRUE(Shown("Areas/Roads/AirportOffroad"));
  EXPECT_FALSE(Shown("Areas/Roads/PortCity"));
  // The view distance of 400 is multiplied by 2.2, which gives 880.
  EXPECT_FLOAT_EQ(TheManager::mainGamePlayCam->farClipPlane, 400.f * 2.2f);
  ASSERT_NE(TheManager::headLight.get(), nullptr);
  EXPECT_FLOAT_EQ(TheManager::headLight->range, 150.f);
  menu->DisableCity();  // the city is gone already
  // A repeated call must not widen the view again; multiplying twice would give 1936.
  EXPECT_FLOAT_EQ(TheManager::mainGamePlayCam->farClipPlane, 400.f * 2.2f);
}

// ---- The message banner ----

struct MessageCase {
  std::string name;
  // Level 0 stands for free roam and 1 for being in an event.
  int eventLevel;
  float seconds;
};

class MessageTest : public WorldZoneTest, public ::testing::WithParamInterface<MessageCase> {};

TEST_P(MessageTest, TheBannerFadesOverATimeSetByTheTextLengthAndTheEventLevel) {
  menu->eventLevel = GetParam().eventLevel;
  // Both cases show the same 23 characters, so the difference between 11 s and 4 s comes from the
  // event level alone.
  menu->OpenMessage("Twenty-three characters");
  EXPECT_TRUE(Shown("WorldHud/Message"));
  EXPECT_EQ(menu->messageLabel->text(), "Twenty-three characters");
  // The time is read from the label's tween, so the test does not have to wait for the fade.
  EXPECT_FLOAT_EQ(Tween("WorldHud/Message/Pivot/Label")->duration, GetParam().seconds);
  // Closing hides the banner at once, although its fade has not run out.
  menu->DisableMessage();
  EXPECT_FALSE(Shown("WorldHud/Message"));
}

INSTANTIATE_TEST_SUITE_P(Banner, MessageTest,
                         ::testing::Values(MessageCase{"FreeRoam", 0, 11.f}, MessageCase{"InAnEvent", 1, 4.f}),
                         [](const ::testing::TestParamInfo<MessageCase>& info) { return info.param.name; });

}  // namespace
}  // namespace game
