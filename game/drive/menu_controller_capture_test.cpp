/*
 * Drives a car past a speed camera from the test scene and checks what the controller pays, shows,
 * freezes and restores. The tests set the fields that a pass depends on, call the controller
 * directly, and then read the panels, the stored numbers, the cash and the time scale. A captured
 * marker is looked up after a step of the scene, when its destruction has taken effect. The later
 * tests cover the continue step with and without ad delegates, the announcement in another unit,
 * and the text for locked areas.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/core/time.h"
#include "engine/prefs/player_prefs.h"
#include "engine/text/rounding.h"
#include "engine/ui/graphic.h"
#include "framework/ads/api/net_events_hub.h"
#include "game/drive/drive_test_support.h"
#include "game/drive/menu_controller.h"
#include "game/drive/scene_markers.h"
#include "game/drive/vehicle_camera.h"
#include "game/drive/vehicle_controller.h"
#include "game/save/user_inventory.h"
#include "game/state/the_manager.h"

namespace game {
namespace {

// The scene path of the marker. At() finds nothing there once the camera has been captured and the
// scene has stepped.
constexpr const char* kCamera = "Markers/Events/SpeedCamera01/Marker";

class SpeedCameraTest : public testing::DriveControllerTest {
 protected:
  // The base class goes first, since the lookup and the menu come from it. A multiplier of 1 makes
  // the labels show the car's speed as it is, so the rounding can be read off directly.
  void SetUp() override {
    testing::DriveControllerTest::SetUp();
    camera = At(kCamera);
    ASSERT_NE(camera, nullptr);
    menu->mileMultiplier = 1.f;
  }
  // The car passes the scene's camera at that speed.
  void Pass(float speed) {
    // Stands in for the approach to the marker: SpeedCamera reads these two fields and the car's
    // speed. The required speed is copied at every pass, so a test can change it on the keeper
    // beforehand.
    menu->eventProperties = camera->GetComponent<EventProperties>();
    menu->requiredSpeed = camera->GetComponent<SpeedCameraKeeper>()->requiredSpeed;
    car()->speed = speed;
    menu->SpeedCamera();
  }
  static int Cash() { return UserInventory::GetCurrencyValue(CurrencyType::Cash); }
  static int Int(const std::string& key) { return engine::PlayerPrefs::GetInt(key, 0); }
  engine::GameObject* camera = nullptr;
};

// The measured text is checked on the capture label or the too slow label, depending on the
// outcome. The required text matters just for a slow pass and is empty elsewhere.
struct PassCase {
  std::string name;
  float speed;
  bool captured;
  bool tooSlowShown;
  std::string measured, required;
};

class SpeedCameraPassTest : public SpeedCameraTest, public ::testing::WithParamInterface<PassCase> {};

TEST_P(SpeedCameraPassTest, TheSpeedDecidesBetweenCaptureTooSlowAndNothing) {
  const PassCase& c = GetParam();
  // A half separates the roundings: up gives 121, half to even gives 120.
  camera->GetComponent<SpeedCameraKeeper>()->requiredSpeed = 120.5f;
  Pass(c.speed);
  EXPECT_EQ(Int("SpeedCameraLevel1"), c.captured ? 1 : 0);
  EXPECT_EQ(Int("TotalWin"), c.captured ? 1 : 0);
  EXPECT_EQ(menu->speedCapturedParent->activeSelf(), c.captured);
  EXPECT_EQ(menu->tooSlowParent->activeSelf(), c.tooSlowShown);
  EXPECT_EQ(engine::Time::timeScale(), c.captured ? 0.f : 1.f);
  if (c.tooSlowShown) {
    EXPECT_EQ(menu->tooSlowCapturedSpeedLabel->text(), c.measured) << "rounded down";
    EXPECT_EQ(menu->tooSlowRequiredSpeedLabel->text(), c.required) << "rounded half to even";
  }
  if (c.captured) {
    EXPECT_EQ(menu->speedCapturedSpeedLabel->text(), c.measured) << "rounded up";
  }
  // The marker is still found right after the pass; it takes a step before the lookup can show
  // that it is gone.
  Step();
  EXPECT_EQ(At(kCamera) == nullptr, c.captured) << "a captured camera is gone for the drive";
}

// The cases sit on both sides of each limit: 120.5 and 120.4 around the required speed, 30 and
// 29.9 around the noticed speed. 150.2 shows that a capture rounds up to 151.
INSTANTIATE_TEST_SUITE_P(Speeds, SpeedCameraPassTest,
                         ::testing::Values(PassCase{"ExactlyRequired", 120.5f, true, false, "121", ""},
                                           PassCase{"Faster", 150.2f, true, false, "151", ""},
                                           PassCase{"JustBelow", 120.4f, false, true, "120", "120"},
                                           PassCase{"AtThirty", 30.f, false, true, "30", "120"},
                                           PassCase{"Unnoticed", 29.9f, false, false, "", ""}),
                         [](const ::testing::TestParamInfo<PassCase>& info) { return info.param.name; });

TEST_F(SpeedCameraTest, ACapturePaysTwiceCountsLevelPointsAndTheContinueButtonResumesTheSceneAsItWas) {
  const int cash = Cash();
  const int points = TheManager::currentLevelPoint();
  // A scale other than 1 tells a restored value from one that was simply reset.
  engine::Time::set_timeScale(0.5f);  // a slowed scene
  Pass(170.f);
  EXPECT_EQ(Cash(), cash + 1500) << "paid at capture";
  // 150 points for the cash and 10 for the cupReward make 160, which are then multiplied and
  // rounded.
  EXPECT_EQ(TheManager::currentLevelPoint() - points,
            engine::text::RoundToInt((1500.f / 10.f + 1.f * 10.f) * TheManager::currentLevelPointMultiplier()));
  EXPECT_FALSE(menu->gamePlayParent->activeSelf());
  EXPECT_FALSE(menu->moneyMain->activeSelf());
  EXPECT_TRUE(menu->flash->activeSelf());
  EXPECT_EQ(menu->speedCamCapturedCashLabel->text(), "1500");
  EXPECT_EQ(engine::Time::timeScale(), 0.f);
  Step();
  ASSERT_EQ(At(kCamera), nullptr);

  // The camera is gone; what it pays on continue was kept when it was captured.
  ASSERT_GT(engine::ExecuteEvents::PointerClick(At("DrivePanels/Captured/Continue"), {}), 0);
  EXPECT_EQ(interstitials, std::vector<std::string>{"fa13_geb"});
  EXPECT_EQ(Cash(), cash + 3000) << "paid again on continue";
  EXPECT_EQ(engine::Time::timeScale(), 0.5f) << "the scale from before the freeze";
  EXPECT_FALSE(menu->speedCapturedParent->activeSelf());
  EXPECT_TRUE(menu->gamePlayParent->activeSelf());
  EXPECT_TRUE(menu->moneyMain->activeSelf());
  // The flag is already cleared, so this call returns before it asks for another ad.
  menu->DisableCapturedSpeed();
  EXPECT_EQ(Cash(), cash + 3000) << "a second tap pays nothing";
}

// With no delegates left to answer, the continue step must still run its callback, or the scene
// would stay frozen and the second payment would be lost.
TEST_F(SpeedCameraTest, AnUnboundAdFacadeStillResumesTheDriveAndPays) {
  tarn::NetHubLocator::Hub()->ClearAllDelegates();
  const int cash = Cash();
  Pass(170.f);
  Step();
  menu->DisableCapturedSpeed();
  EXPECT_EQ(engine::Time::timeScale(), 1.f);
  EXPECT_TRUE(menu->gamePlayParent->activeSelf());
  EXPECT_EQ(Cash(), cash + 3000);
}

TEST_F(SpeedCameraTest, ACaptureRestoresTheBoostWidenedFieldOfViewOnContinue) {
  VehicleCamera* rig = TheManager::vehicle_camera();
  // The continue step resets the maximum whether or not the boost is held, so the test needs no
  // boost state.
  rig->TPSMaximumFOV = MenuController::defMaxFOV + 14.f;
  Pass(170.f);
  Step();
  menu->DisableCapturedSpeed();
  EXPECT_FLOAT_EQ(rig->TPSMaximumFOV, MenuController::defMaxFOV);
}

TEST_F(SpeedCameraTest, TheAnnouncementShowsTheRequiredSpeedRoundedUpInTheDisplayUnit) {
  // EventInfo reads the manager's multiplier and not the menu's, which SetUp fixed at 1. The
  // expected 100 means a product above 99 and no more than 100.
  TheManager::mileMultiplier = 0.621371f;
  TheManager::currentSpeedUnit = "mph";
  menu->EventInfo(camera);
  EXPECT_TRUE(menu->fastEventInfoParent->activeSelf());
  EXPECT_EQ(menu->fastEventNameLabel->text(), "SPEED CAMERA");
  EXPECT_EQ(menu->fastEventPurposeLabel->text(), "100 mph");
  EXPECT_EQ(menu->fastEventCashLabel->text(), "1500");
  // Hidden first, so that the check below proves the second call did not open the panel.
  menu->fastEventInfoParent->SetActive(false);
  camera->GetComponent<EventProperties>()->eventName = "TimeTrial";
  menu->EventInfo(camera);
  EXPECT_FALSE(menu->fastEventInfoParent->activeSelf()) << "only speed cameras announce";
}

TEST_F(SpeedCameraTest, LockedAreasExplainThemselvesAndOtherNamesKeepTheText) {
  menu->LockedMapInfo("PORT");
  EXPECT_EQ(menu->lockedMapInfo->text(), "  New maps are coming soon! Wait for the next update!");
  EXPECT_EQ(menu->lockedMapTitle->text(), "PORT");
  EXPECT_TRUE(menu->lockedMapParent->activeSelf());
  // This name contains "PORT", which shows that areas are matched by the whole name: the title
  // changes and the earlier text stays.
  menu->LockedMapInfo("AIRPORT");
  EXPECT_EQ(menu->lockedMapInfo->text(), "  New maps are coming soon! Wait for the next update!");
  EXPECT_EQ(menu->lockedMapTitle->text(), "AIRPORT");
  menu->LockedMapInfo("BUY A CAR");
  EXPECT_EQ(menu->lockedMapInfo->text().substr(0, 28), "  You need to buy a car to e");
  menu->DisableLockedMapInfo();
  EXPECT_FALSE(menu->lockedMapParent->activeSelf());
}

}  // namespace
}  // namespace game
