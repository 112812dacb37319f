// The drive's settings panel: what it stores (control type, sensitivities, units, volumes, camera
// distance, graphics), that the saved sensitivities are in force when the drive starts, and the pause.
#include "game/drive/setting_gameplay.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/time.h"
#include "engine/prefs/player_prefs.h"
#include "engine/render/camera.h"
#include "engine/ui/graphic.h"
#include "engine/ui/selectable.h"
#include "framework/ads/api/net_events_hub.h"
#include "game/drive/controls.h"
#include "game/drive/drive_test_support.h"
#include "game/drive/menu_controller.h"
#include "game/drive/vehicle_camera.h"
#include "game/events/game_event_manager.h"
#include "game/save/user_setting.h"
#include "game/state/the_manager.h"
#include "game/ui/widgets/slider_percentage.h"

namespace game {
namespace {

using engine::PlayerPrefs;

// Each test calls Start itself, after writing the preferences it needs, because the panel reads
// them while the drive loads.
class SettingGameplayTest : public testing::DriveTest {
 protected:
  void Start() {
    LoadDrive();
    panel = At("Pause")->GetComponent<SettingGameplay>();
    ASSERT_NE(panel, nullptr);
    menu = MenuController::Ins();
  }
  // Reads the object's own flag, not that of its parents, so a child can count as shown inside a
  // closed panel. A missing path reads as not shown.
  static bool Shown(const std::string& path) {
    engine::GameObject* go = At(path);
    return go && go->activeSelf();
  }
  // Dereferences the lookup directly, so the path must exist in the drive scene.
  static engine::Slider* SliderAt(const std::string& path) { return At(path)->GetComponent<engine::Slider>(); }
  SteeringWheel* Wheel() const { return menu->steeringWheelController.get(); }
  SettingGameplay* panel = nullptr;
  MenuController* menu = nullptr;
};

TEST_F(SettingGameplayTest, TheSavedSensitivitiesAreInForceWhenTheDriveStarts) {
  PlayerPrefs::SetFloat("ArrowSensitivity", 0.5f);
  PlayerPrefs::SetFloat("SteeringWheelSensitivity", 0.5f);
  PlayerPrefs::SetFloat("TiltSensitivity", 0.5f);
  Start();
  Step(3);  // the controller's own start has run
  EXPECT_FLOAT_EQ(ArrowsControlButton::sensitivity, 3.5f);
  EXPECT_NEAR(Wheel()->maxAngle, 171.43f, 0.01f);
  EXPECT_FLOAT_EQ(AccelerometerInputSetter::sensitivity, 1.55f);
}

// Absent keys read as s = 0, which gives 2, 300 and 0.8 and puts the slider in the middle.
TEST_F(SettingGameplayTest, NeverSavedSensitivitiesGiveTheBaseGains) {
  Start();
  Step(3);
  EXPECT_FLOAT_EQ(ArrowsControlButton::sensitivity, 2.f);
  EXPECT_FLOAT_EQ(Wheel()->maxAngle, 300.f);
  EXPECT_FLOAT_EQ(AccelerometerInputSetter::sensitivity, 0.8f);
  EXPECT_FLOAT_EQ(SliderAt("Pause/Panel/SensitivitySlider")->value(), 0.5f);
}

// One step from a stored type to the expected one. The name becomes the test's suffix, so it may
// hold only letters, digits and underscores.
struct ControlStepCase {
  std::string name;
  EControlType from;
  int step;
  EControlType to;
  engine::Vector3 nitroPivot;
};

class ControlStepTest : public SettingGameplayTest, public ::testing::WithParamInterface<ControlStepCase> {};

TEST_P(ControlStepTest, SteppingTheControlTypeWrapsAndStoresItInTheSharedSettings) {
  const ControlStepCase& c = GetParam();
  // Stored before the drive loads, so Awake already places the pivot for the old type and the step
  // has something to undo.
  UserSetting::SetControlType(c.from);
  Start();
  Step();
  // The assertions follow directly, so they rely on the interstitial's callback having run by the
  // time SetControl returns.
  panel->SetControl(c.step);
  EXPECT_EQ(interstitials.back(), "fa8_gs");
  EXPECT_EQ(UserSetting::GetControlType(), c.to);
  EXPECT_EQ(panel->controllerType, static_cast<int>(c.to));
  EXPECT_FALSE(PlayerPrefs::HasKey("CurrentControllerType")) << "the control type has one home";
  // Looks into the raw saved text to show that the choice was written out at once and not just
  // held in memory.
  EXPECT_NE(PlayerPrefs::GetString(std::string(UserSetting::kKey)).find("\"ControlType\":" + std::to_string(static_cast<int>(c.to))),
            std::string::npos);
  const char* markers[] = {"Pause/Panel/Options/Arrows", "Pause/Panel/Options/Wheel", "Pause/Panel/Options/Tilt"};
  const char* sets[] = {"Canvas/HUD/Controls/Arrows", "Canvas/HUD/Controls/Steering", "Canvas/HUD/Controls/Tilt"};
  // Both arrays are in enum order, so index i stands for type i. The loop also proves that the two
  // other markers and control sets are off.
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(Shown(markers[i]), i == static_cast<int>(c.to)) << markers[i];
    EXPECT_EQ(Shown(sets[i]), i == static_cast<int>(c.to)) << sets[i];
  }
  const engine::Vector3 pivot = menu->nosPivot->transform()->localPosition();
  // Only the height is compared, since the three layouts differ in y alone.
  EXPECT_FLOAT_EQ(pivot.y, c.nitroPivot.y);
}

// Covers both wraps and a plain step: 2 + 1 goes to 0, 0 - 1 goes to 2, and 0 + 1 gives 1. The
// first case starts from tilt, with the pivot at -100, and so checks that arrows return it to 0.
INSTANTIATE_TEST_SUITE_P(
    Control, ControlStepTest,
    ::testing::Values(ControlStepCase{"TiltForwardToArrows", EControlType::Gyro, 1, EControlType::Buttons, {0, 0, 0}},
                      ControlStepCase{"ArrowsBackToTilt", EControlType::Buttons, -1, EControlType::Gyro, {0, -100, 0}},
                      ControlStepCase{"ArrowsForwardToWheel", EControlType::Buttons, 1, EControlType::Steering, {0, 40, 0}}),
    [](const ::testing::TestParamInfo<ControlStepCase>& info) { return info.param.name; });

// Holds the expected value of all three controls, so a slider that touched the wrong method would
// show up.
struct SensitivityCase {
  std::string name;
  EControlType type;
  float slider;
  float arrows, wheel, tilt;  // the value of the type's control; the others keep their base
};

class SensitivityTest : public SettingGameplayTest, public ::testing::WithParamInterface<SensitivityCase> {};

// The slider's set_value notifies, unlike the silent fill in Awake, so it takes the same path as a
// player's drag. A position of 1 becomes s = 0.5.
TEST_P(SensitivityTest, TheSliderSetsTheCurrentMethodsGainAndTheDriveStoresItWhenItEnds) {
  const SensitivityCase& c = GetParam();
  UserSetting::SetControlType(c.type);
  Start();
  Step();
  SliderAt("Pause/Panel/SensitivitySlider")->set_value(c.slider);
  EXPECT_FLOAT_EQ(ArrowsControlButton::sensitivity, c.arrows);
  EXPECT_NEAR(Wheel()->maxAngle, c.wheel, 0.01f);
  EXPECT_FLOAT_EQ(AccelerometerInputSetter::sensitivity, c.tilt);
  const char* keys[] = {"ArrowSensitivity", "SteeringWheelSensitivity", "TiltSensitivity"};
  // The new gain is already in force here while its key does not exist yet; OnDestroy is what
  // writes it.
  EXPECT_FALSE(PlayerPrefs::HasKey(keys[static_cast<int>(c.type)])) << "stored when the panel goes";
  engine::Object::Destroy(At("Pause"));
  Step();
  // The fallback of -1 tells a key that was never written from one stored as 0, so the loop proves
  // that the untouched methods are saved too.
  for (int i = 0; i < 3; ++i)
    EXPECT_FLOAT_EQ(PlayerPrefs::GetFloat(keys[i], -1.f), i == static_cast<int>(c.type) ? c.slider - 0.5f : 0.f) << keys[i];
}

// The middle position must give the same gains as no stored value at all; the top position is
// tried once for each method.
INSTANTIATE_TEST_SUITE_P(
    Slider, SensitivityTest,
    ::testing::Values(SensitivityCase{"ArrowsAtMiddle", EControlType::Buttons, 0.5f, 2.f, 300.f, 0.8f},
                      SensitivityCase{"ArrowsAtTop", EControlType::Buttons, 1.f, 3.5f, 300.f, 0.8f},
                      SensitivityCase{"WheelAtTop", EControlType::Steering, 1.f, 2.f, 171.43f, 0.8f},
                      SensitivityCase{"TiltAtTop", EControlType::Gyro, 1.f, 2.f, 300.f, 1.55f}),
    [](const ::testing::TestParamInfo<SensitivityCase>& info) { return info.param.name; });

// An unknown unit is not only read as miles but replaced in the key. The menu's multiplier is
// checked beside the shared one because UseKM and UseMile set both.
TEST_F(SettingGameplayTest, UnitsAreStoredAndAnythingButKilometresReadsAsMiles) {
  PlayerPrefs::SetString("DistanceUnit", "furlongs");
  Start();
  EXPECT_EQ(PlayerPrefs::GetString("DistanceUnit"), "Mile");
  EXPECT_EQ(TheManager::currentSpeedUnit, "MPH");
  EXPECT_FLOAT_EQ(TheManager::mileMultiplier, 0.621371f);
  EXPECT_EQ(TheManager::currentDistanceUnit, "MI");
  EXPECT_FLOAT_EQ(menu->mileMultiplier, 0.621371f);
  panel->UseKM();
  EXPECT_EQ(PlayerPrefs::GetString("DistanceUnit"), "KM");
  EXPECT_EQ(TheManager::currentSpeedUnit, "KPH");
  EXPECT_FLOAT_EQ(menu->mileMultiplier, 1.f);
}

// With no stored volumes, Awake writes 0.75 to both keys. The different values 0.2 and 0.4 would
// expose a mix-up of the two sliders.
TEST_F(SettingGameplayTest, VolumesStartAtTheirDefaultsAndAreStoredWhenThePanelGoes) {
  Start();
  EXPECT_FLOAT_EQ(PlayerPrefs::GetFloat("SoundFxVolume"), 0.75f);
  EXPECT_FLOAT_EQ(PlayerPrefs::GetFloat("AudioVolume"), 0.75f);
  SliderAt("Pause/Panel/SoundSlider")->set_value(0.2f);
  SliderAt("Pause/Panel/MusicSlider")->set_value(0.4f);
  engine::Object::Destroy(At("Pause"));
  Step();
  EXPECT_FLOAT_EQ(PlayerPrefs::GetFloat("SoundFxVolume"), 0.2f);
  EXPECT_FLOAT_EQ(PlayerPrefs::GetFloat("AudioVolume"), 0.4f);
}

TEST_F(SettingGameplayTest, TheCameraSliderStoresTheDistanceThatClosingThePanelApplies) {
  Start();
  Step();
  SliderAt("Pause/Panel/CameraSlider")->set_value(0.26f);
  EXPECT_NEAR(PlayerPrefs::GetFloat("CarViewDistanceMultiplier"), 1.f, 1e-5f);
  panel->OpenPanel();
  panel->ClosePanel();
  EXPECT_NEAR(TheManager::vehicle_camera()->TPSDistance, TheManager::stockCarViewDistance() * 1.195f, 1e-3f);
}

// A view-distance drag slider elsewhere in the drive has the panel store the distance of the panel's
// own slider, whatever its own fill.
TEST_F(SettingGameplayTest, AViewDistanceDragSliderStoresThePanelsOwnSlider) {
  Start();
  Step();
  ASSERT_EQ(menu->setting.get(), panel) << "the drive scene hands its panel to the controller";
  // Set silently, so the panel does not store the value itself; a key of 1.0 later on can come
  // only from the drag slider's request.
  SliderAt("Pause/Panel/CameraSlider")->SetValueWithoutNotify(0.26f);
  PlayerPrefs::SetFloat("CarViewDistanceMultiplier", 0.87f);

  engine::GameObject* go = engine::GameObject::Create("ViewDistanceSlider");
  auto* drag = go->AddComponent<SliderPercentage>();
  drag->_typeOfSlider = typeOfSlider::viewDistance;
  drag->menuController = menu;
  drag->slider = go->AddComponent<engine::Image>();
  // A fill far from 0.26 on purpose: put through the same formula it would store 0.9 * 0.5 + 0.87
  // = 1.32 and not 1.0.
  drag->slider->set_fillAmount(0.9f);
  drag->UpdateLabel();
  EXPECT_NEAR(PlayerPrefs::GetFloat("CarViewDistanceMultiplier"), 1.f, 1e-5f);

  // Without a controller to ask, the drag slider stores nothing.
  PlayerPrefs::SetFloat("CarViewDistanceMultiplier", 0.87f);
  drag->menuController = nullptr;
  drag->UpdateLabel();
  EXPECT_FLOAT_EQ(PlayerPrefs::GetFloat("CarViewDistanceMultiplier"), 0.87f);
}

// Starting from Medium at index 1, the steps lead to 2, then 0, then -1, which wraps to 3. The
// level is read back from UserSetting, so each step must have been stored for the next to start
// from it.
TEST_F(SettingGameplayTest, TheGraphicsButtonsStepTheStoredLevelAndItsLabel) {
  UserSetting::SetGraphic(EGrapgicType::Medium);
  Start();
  panel->SetGraphics(1);
  EXPECT_EQ(UserSetting::GetGraphic(), EGrapgicType::High);
  EXPECT_EQ(At("Pause/Panel/GraphicValue")->GetComponent<engine::Text>()->text(), "High");
  panel->SetGraphics(-2);
  EXPECT_EQ(UserSetting::GetGraphic(), EGrapgicType::Low);
  panel->SetGraphics(-1);
  EXPECT_EQ(UserSetting::GetGraphic(), EGrapgicType::Ultra) << "wraps below the lowest";
}

TEST_F(SettingGameplayTest, PausingFreezesTheDriveAndClosingPutsBackTheTimeScaleThereWas) {
  Start();
  Step();
  // A scale other than 1 is needed to tell a restored value from a fixed one.
  engine::Time::set_timeScale(0.5f);
  panel->OpenPanel();
  EXPECT_TRUE(panel->paused);
  EXPECT_FLOAT_EQ(engine::Time::timeScale(), 0.f);
  EXPECT_FALSE(car()->enabled());
  EXPECT_FALSE(Shown("Canvas/HUD"));
  EXPECT_TRUE(Shown("Pause/Panel"));
  EXPECT_FALSE(TheManager::mainGamePlayCam->enabled());
  panel->ClosePanel();
  EXPECT_FALSE(panel->paused);
  EXPECT_FLOAT_EQ(engine::Time::timeScale(), 0.5f) << "not an unconditional 1";
  EXPECT_TRUE(car()->enabled());
  EXPECT_TRUE(Shown("Canvas/HUD"));
  EXPECT_FALSE(Shown("Pause/Panel"));
  EXPECT_TRUE(TheManager::mainGamePlayCam->enabled());
  // One interstitial for opening and one for closing, each with the panel's placement.
  EXPECT_EQ(interstitials, (std::vector<std::string>{"fa8_gs", "fa8_gs"}));
}

// With no show function bound, the callback must still run; otherwise the panel would neither open
// nor, worse, close again and release the time scale.
TEST_F(SettingGameplayTest, AnUnboundAdFacadeNeverLeavesThePanelStuck) {
  Start();
  Step();
  tarn::NetHubLocator::Hub()->FA_Show = nullptr;
  panel->OpenPanel();
  EXPECT_TRUE(panel->paused);
  panel->ClosePanel();
  EXPECT_FALSE(panel->paused);
  EXPECT_FLOAT_EQ(engine::Time::timeScale(), 1.f);
}

TEST_F(SettingGameplayTest, LeavingARunningChallengeFromThePanelEndsItAndResumesTheDrive) {
  Start();
  Step();
  GameEventManager* events = GameEventManager::Ins();
  ASSERT_NE(events, nullptr);
  ASSERT_FALSE(events->AllEventIngames().empty());
  events->EventStart(events->AllEventIngames().front().get());
  ASSERT_TRUE(events->IsPlayEvent());
  // The test switches to the challenge buttons by hand. The panel is still closed here, which does
  // not matter because Shown looks only at each object's own flag.
  panel->ActiveFreeRoam(false);
  EXPECT_TRUE(Shown("Pause/Panel/Challenge"));
  EXPECT_FALSE(Shown("Pause/Panel/Freeroam"));
  panel->OpenPanel();
  panel->LeaveBtn();
  EXPECT_FALSE(events->IsPlayEvent());
  EXPECT_FALSE(panel->paused);
  EXPECT_FLOAT_EQ(engine::Time::timeScale(), 1.f);
  // The first entry belongs to OpenPanel; LeaveBtn adds its own and then the one from the
  // ClosePanel call inside it.
  EXPECT_EQ(interstitials, (std::vector<std::string>{"fa8_gs", "fa8_gs", "fa8_gs"})) << "leave, then close";
}

TEST_F(SettingGameplayTest, LeavingForTheGarageFromTheOpenPanelTakesNoPauseAlong) {
  engine::SceneManager::RegisterScene("Garage", [] {});
  Start();
  Step();
  panel->OpenPanel();
  panel->BackToGaraSetting();
  // Checked before stepping, so the scale must have been restored by the button itself and not by
  // the panel's destruction.
  EXPECT_FLOAT_EQ(engine::Time::timeScale(), 1.f);
  // Loading takes a number of steps; the limit makes a load that never ends fail the next line
  // instead of hanging the run.
  for (int i = 0; i < 600 && engine::SceneManager::GetActiveScene().name() != "Garage"; ++i) Step();
  EXPECT_EQ(engine::SceneManager::GetActiveScene().name(), "Garage");
}

}  // namespace
}  // namespace game
