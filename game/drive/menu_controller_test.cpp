#include "game/drive/menu_controller.h"

#include <gtest/gtest.h>

#include <string>

#include "engine/prefs/player_prefs.h"
#include "game/drive/drive_test_support.h"
#include "game/drive/vehicle_camera.h"
#include "game/state/the_manager.h"

namespace game {
namespace {

struct ViewCase {
  std::string name;
  float multiplier;
  float distanceScale;
  float heightScale;
};

class CameraViewTest : public testing::DriveTest, public ::testing::WithParamInterface<ViewCase> {};

// The car build scales the camera too; the drive's own scaling of the car's stock height is what holds.
TEST_P(CameraViewTest, TheViewSliderScalesTheStockDistanceAndHeight) {
  engine::PlayerPrefs::SetFloat("CarViewDistanceMultiplier", GetParam().multiplier);
  LoadDrive();
  MenuController* menu = MenuController::Ins();
  VehicleCamera* rig = TheManager::vehicle_camera();
  ASSERT_NE(menu, nullptr);
  ASSERT_NE(rig, nullptr);
  ASSERT_GT(menu->stockTpsHeight, 0.f);
  EXPECT_NEAR(rig->TPSDistance, TheManager::stockCarViewDistance() * GetParam().distanceScale, 1e-4f);
  EXPECT_NEAR(rig->TPSHeight, menu->stockTpsHeight * GetParam().heightScale, 1e-4f);
}

INSTANTIATE_TEST_SUITE_P(Slider, CameraViewTest,
                         ::testing::Values(ViewCase{"AtOne", 1.f, 1.195f, 1.03f},
                                           ViewCase{"AtZero", 0.87f, 1.f, 0.991f}),
                         [](const ::testing::TestParamInfo<ViewCase>& info) { return info.param.name; });

}  // namespace
}  // namespace game
