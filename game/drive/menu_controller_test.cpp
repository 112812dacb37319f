/*
 * Loads whole drives and checks the controller's dealings with the rest of the car: camera rig,
 * headlights, driving aids, gears, nitro gauges and saved totals. Settings and upgrades are read
 * while a drive loads, so tests that depend on them store the value first and then load. The
 * button tests press through the controller and then look at three places that must agree: its own
 * fields, the vehicle or camera it changes, and the icons on the HUD. The ad request recorded by
 * the fixture is refused, so the button's action follows at once.
 */
#include "game/drive/menu_controller.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/engine.h"
#include "engine/core/time.h"
#include "engine/physics/wheel_collider.h"
#include "engine/prefs/player_prefs.h"
#include "engine/render/camera.h"
#include "engine/ui/graphic.h"
#include "game/drive/drive_test_support.h"
#include "game/drive/vehicle_camera.h"
#include "game/drive/vehicle_controller.h"
#include "game/drive/vehicle_wheel.h"
#include "game/save/user_car.h"
#include "game/state/car_parts.h"
#include "game/state/the_manager.h"

namespace game {
namespace {

// A stored slider value and the factors it must give on the car's stock camera distance and
// height.
struct ViewCase {
  std::string name;
  float multiplier;
  float distanceScale;
  float heightScale;
};

class CameraViewTest : public testing::DriveTest, public ::testing::WithParamInterface<ViewCase> {};

// The car build scales the camera too; the drive's own scaling of the car's stock height is what holds.
TEST_P(CameraViewTest, TheViewSliderScalesTheStockDistanceAndHeight) {
  // Has to be stored before LoadDrive, as the camera is scaled during loading.
  engine::PlayerPrefs::SetFloat("CarViewDistanceMultiplier", GetParam().multiplier);
  LoadDrive();
  MenuController* menu = MenuController::Ins();
  VehicleCamera* rig = TheManager::vehicle_camera();
  ASSERT_NE(menu, nullptr);
  ASSERT_NE(rig, nullptr);
  // A stock height of 0 would make the height check below pass for any factor.
  ASSERT_GT(menu->stockTpsHeight, 0.f);
  EXPECT_NEAR(rig->TPSDistance, TheManager::stockCarViewDistance() * GetParam().distanceScale, 1e-4f);
  EXPECT_NEAR(rig->TPSHeight, menu->stockTpsHeight * GetParam().heightScale, 1e-4f);
}

// Distance reacts far more than height: 0.13 less on the slider takes 0.195 off the distance
// factor but only 0.039 off the height factor. At 0.87 the distance is exactly the stock one.
INSTANTIATE_TEST_SUITE_P(Slider, CameraViewTest,
                         ::testing::Values(ViewCase{"AtOne", 1.f, 1.195f, 1.03f},
                                           ViewCase{"AtZero", 0.87f, 1.f, 0.991f}),
                         [](const ::testing::TestParamInfo<ViewCase>& info) { return info.param.name; });

// ---- Camera views and the car-function buttons behind the refused interstitial ----

class CarFunctionsTest : public testing::DriveTest {
 protected:
  void SetUp() override {
    testing::DriveTest::SetUp();
    LoadDrive();
    menu = MenuController::Ins();
    ASSERT_NE(menu, nullptr);
  }
  // A missing flare object counts as not shown, which is why the test using this first asserts
  // that the object exists.
  static bool FlaresShown() {
    engine::GameObject* flares = TheManager::headLensFlares.get();
    return flares && flares->activeSelf();
  }
  MenuController* menu = nullptr;
};

// Flares need two things at once, headlights on and the view from behind. The test changes one at
// a time, so a button that looks at only one of them is caught.
TEST_F(CarFunctionsTest, TheCameraButtonAlternatesTheViewsAndTheHeadlightFlaresShowOnlyBehindTheCar) {
  ASSERT_NE(TheManager::headLensFlares.get(), nullptr);
  menu->EnableHeadLights();
  EXPECT_TRUE(FlaresShown());
  menu->ChangeCamera();
  EXPECT_EQ(interstitials, std::vector<std::string>{"fa7_gmb"});
  EXPECT_EQ(menu->currentCameraMode, "Inside") << "a refused ad switches at once";
  EXPECT_EQ(menu->currentCameraModeNumber, 1);
  VehicleCamera* rig = TheManager::vehicle_camera();
  EXPECT_EQ(rig->cameraMode, VehicleCamera::CameraMode::FPS);
  // The camera rides as a child of the cabin's mount, so leaving the view has to detach it again,
  // as the null parent further down shows.
  EXPECT_EQ(rig->transform()->parent(), TheManager::carKeeper()->insideCameraTransform.get());
  EXPECT_FALSE(FlaresShown());
  menu->ChangeCamera();
  EXPECT_EQ(menu->currentCameraMode, "TPS");
  EXPECT_EQ(menu->currentCameraModeNumber, 0);
  EXPECT_EQ(rig->cameraMode, VehicleCamera::CameraMode::TPS);
  EXPECT_EQ(rig->transform()->parent(), nullptr) << "the follow camera leaves the cabin";
  EXPECT_TRUE(FlaresShown()) << "back behind the car with the headlights on";
  menu->UseHoodCamera();
  EXPECT_EQ(menu->currentCameraMode, "Hood");
  EXPECT_EQ(rig->transform()->parent(), TheManager::carKeeper()->hoodCameraTransform.get());
  EXPECT_FLOAT_EQ(rig->transform()->localPosition().z, 3.f);
  EXPECT_FALSE(FlaresShown());
  // Two presses switch the lights off and on within the hood view; the second is the one that
  // could wrongly light the flares.
  menu->HeadLightsButton();
  EXPECT_FALSE(menu->headLightsOn);
  menu->HeadLightsButton();
  EXPECT_TRUE(menu->headLightsOn);
  EXPECT_FALSE(FlaresShown()) << "headlights switched on in the hood view light no flares";
  menu->UseTPSCamera();
  EXPECT_TRUE(FlaresShown());
}

// The same drive from a standing start in each view: what is seen changes, the car does not.
TEST_F(CarFunctionsTest, EveryViewDrivesTheSameDistanceOnAllFourWheels) {
  struct View {
    const char* name;
    void (*apply)(MenuController&);
  };
  const View views[] = {{"TPS", [](MenuController& m) { m.UseTPSCamera(); }},
                        {"Inside", [](MenuController& m) { m.ChangeCamera(); }},
                        {"Hood", [](MenuController& m) { m.UseHoodCamera(); }}};
  std::vector<float> distances;
  for (const View& view : views) {
    // A fresh drive for each view gives the same start and the third-person view, from which one
    // ChangeCamera leads to "Inside".
    LoadDrive();
    menu = MenuController::Ins();
    // Lets the car settle on its wheels before the start position is taken.
    FixedSteps(60);
    view.apply(*menu);
    ASSERT_EQ(menu->currentCameraMode, view.name);
    // Only the third-person view shows the wheel models.
    const bool modelsShown = std::string(view.name) == "TPS";
    ASSERT_EQ(TheManager::carKeeper()->wheelTransforms.size(), 4u);
    for (const auto& wheel : TheManager::carKeeper()->wheelTransforms) EXPECT_EQ(wheel->activeSelf(), modelsShown) << view.name;
    const engine::Vector3 start = car()->transform()->position();
    Press(std::string(kControls) + "/Gas");
    FixedSteps(200);
    int grounded = 0;
    for (VehicleWheel* wheel : car()->wheels()) {
      // The wheel models may be hidden, but the objects carrying the wheel colliders must stay
      // active, or the car would lose its support and drive.
      ASSERT_TRUE(wheel->gameObject()->activeInHierarchy()) << view.name;
      if (wheel->wheelCollider()->isGrounded()) ++grounded;
    }
    EXPECT_EQ(grounded, 4) << view.name;
    distances.push_back(engine::Vector3::Distance(car()->transform()->position(), start));
  }
  // Each drive is a scene of its own, its frames a little off from the last one's physics steps.
  ASSERT_GT(distances[0], 20.f) << "four seconds on the gas";
  // The third-person run is the yardstick; after 20 m the other views may differ from it by 0.4 m.
  EXPECT_NEAR(distances[1], distances[0], 0.02f * distances[0]) << "inside";
  EXPECT_NEAR(distances[2], distances[0], 0.02f * distances[0]) << "hood";
}

TEST_F(CarFunctionsTest, TheFunctionButtonsFlipTheCarsAidsAndTheirIconsFollow) {
  auto shown = [](const char* path) { return At(std::string("Canvas/HUD/Buttons/") + path)->activeSelf(); };
  VehicleController* c = car();
  // Called directly and not through the button, so it brings the lights to a known state without
  // an ad request.
  menu->DisableHeadLights();
  EXPECT_FLOAT_EQ(menu->headLightButton->color().r, 0.5f);
  EXPECT_FALSE(shown("HeadLights/On"));
  EXPECT_TRUE(shown("HeadLights/Off"));
  menu->HeadLightsButton();
  EXPECT_FLOAT_EQ(menu->headLightButton->color().r, 1.f);
  EXPECT_TRUE(shown("HeadLights/On"));
  EXPECT_FALSE(shown("HeadLights/Off"));
  EXPECT_TRUE(TheManager::headLightsParent->activeSelf());

  c->ABS = true;
  menu->AbsButton();
  EXPECT_FALSE(c->ABS);
  EXPECT_FALSE(shown("ABS/On"));
  EXPECT_TRUE(shown("ABS/Off"));
  menu->AbsButton();
  EXPECT_TRUE(c->ABS);
  EXPECT_TRUE(shown("ABS/On"));

  // The two flags start out different on purpose. Copying one value to both would leave them
  // equal, while flipping each gives false and true.
  c->ESP = true;
  c->TCS = false;
  menu->EspButton();
  EXPECT_FALSE(c->ESP);
  EXPECT_TRUE(c->TCS) << "each flag flips from its own value";
  EXPECT_FALSE(shown("ESP/On"));
  EXPECT_TRUE(shown("ESP/Off"));
  // One request per button press: headlights once, ABS twice and ESP once make four.
  EXPECT_EQ(interstitials, std::vector<std::string>(4, "fa7_gmb"));
}

TEST_F(CarFunctionsTest, TwoPressesOfTheDriftButtonRestoreBothDriftFlags) {
  // The starting values are read and not assumed, so the test holds whichever drift mode the drive
  // loads with.
  const bool extreme = TheManager::driftExtremeMode;
  const bool drift = TheManager::driftMode;
  menu->DriftGripButton();
  EXPECT_NE(TheManager::driftExtremeMode, extreme);
  EXPECT_NE(TheManager::driftMode, drift);
  menu->DriftGripButton();
  EXPECT_EQ(TheManager::driftExtremeMode, extreme);
  EXPECT_EQ(TheManager::driftMode, drift);
}

TEST_F(CarFunctionsTest, GearDownFromFirstSelectsReverseAndGearUpFromReverseSelectsFirst) {
  VehicleController* c = car();
  ASSERT_EQ(c->currentGear, 0);
  // Gear 0 with direction 1 is first gear. Reverse is told by the direction of -1, not by a gear
  // number.
  ASSERT_EQ(c->direction, 1);
  menu->GearDown();
  EXPECT_TRUE(c->changingGear);
  // The direction changes only after the shifting delay, so the test waits a little longer than
  // that.
  engine::Engine::RunFor(c->gearShiftingDelay + 0.1);
  EXPECT_FALSE(c->changingGear);
  EXPECT_EQ(c->direction, -1);
  // With nothing lower to select, no shift may start; a started one would show in changingGear at
  // once.
  menu->GearDown();
  EXPECT_FALSE(c->changingGear) << "reverse is as low as it goes";
  c->currentGear = 0;
  menu->GearUp();
  EXPECT_TRUE(c->changingGear);
  engine::Engine::RunFor(c->gearShiftingDelay + 0.1);
  EXPECT_EQ(c->direction, 1);
  EXPECT_EQ(c->currentGear, 0) << "out of reverse into first, not second";
}

TEST_F(CarFunctionsTest, TheGameCameraGoesOffAfterItsRealTimeDelayEvenWithTheGameStopped) {
  engine::Camera* camera = TheManager::mainGamePlayCam.get();
  ASSERT_NE(camera, nullptr);
  menu->DisableBlur();
  ASSERT_TRUE(camera->enabled());
  // With the time scale at 0 a wait on game time would not end. 0.3 s is before the delay of 0.5 s
  // and 0.6 s after it.
  engine::Time::set_timeScale(0.f);
  menu->StartCoroutine(menu->DisableMainCamera(0.5f));
  engine::Engine::RunFor(0.3);
  EXPECT_TRUE(camera->enabled());
  engine::Engine::RunFor(0.3);
  EXPECT_FALSE(camera->enabled());
  // The time scale is static, so it is put back for whatever runs next.
  engine::Time::set_timeScale(1.f);
}

// ---- Nitro gauges and the trip totals ----

TEST_F(CarFunctionsTest, EachNitroGaugeShowsOneTankOfAHundred) {
  // 150 fills the first gauge, leaves 50 of 100 for the second and nothing for the third.
  car()->NoS = 150.f;
  Step();
  EXPECT_FLOAT_EQ(menu->nosTankRate->fillAmount(), 1.f);
  EXPECT_FLOAT_EQ(menu->nosTankRateTwo->fillAmount(), 0.5f);
  EXPECT_FLOAT_EQ(menu->nosTankRateThree->fillAmount(), 0.f);
}

struct TankCase {
  std::string name;
  int nitroLevel;
  float tank;
  int gauges;
};

class NitroGaugesTest : public testing::DriveTest, public ::testing::WithParamInterface<TankCase> {};

TEST_P(NitroGaugesTest, OneGaugeShowsForEachHundredOfTheTank) {
  LoadDrive();
  // The first load supplies the current car's id, under which the level is stored; the second one
  // builds the car with the upgraded tank.
  UserCar::SetUpgradeNitroLevel(TheManager::currentCarID(), GetParam().nitroLevel);
  LoadDrive();
  ASSERT_FLOAT_EQ(TheManager::maxNosTank, GetParam().tank);
  int shown = 0;
  for (const char* tank : {"Tank1", "Tank2", "Tank3"})
    if (At(std::string("Canvas/HUD/NitroGauges/") + tank)->activeSelf()) ++shown;
  EXPECT_EQ(shown, GetParam().gauges);
}

INSTANTIATE_TEST_SUITE_P(Tanks, NitroGaugesTest,
                         ::testing::Values(TankCase{"Stock", 0, 100.f, 1}, TankCase{"LevelEight", 8, 200.f, 2},
                                           TankCase{"LevelFifteen", 15, 300.f, 3}),
                         [](const ::testing::TestParamInfo<TankCase>& info) { return info.param.name; });

// The saved total is the value at the start of the drive plus the trip. Adding the trip to the
// stored total would give start + 0.5 after two saves.
TEST_F(CarFunctionsTest, SavingTheTripTwiceCountsItOnce) {
  const float start = menu->startedDriveKM;
  menu->driveKM = 0.25f;
  menu->SaveCurrentValues();
  menu->SaveCurrentValues();
  EXPECT_FLOAT_EQ(engine::PlayerPrefs::GetFloat("DriveKM", 0.f), start + 0.25f);
  EXPECT_FLOAT_EQ(engine::PlayerPrefs::GetFloat(TheManager::currentCarID() + "TotalDrive", 0.f),
                  menu->startedCarDriveKM + 0.25f);
}

}  // namespace
}  // namespace game
