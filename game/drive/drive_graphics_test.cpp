// The drive scene takes the stored graphics level, also for the car camera it makes.

#include <gtest/gtest.h>

#include "engine/render/camera.h"
#include "engine/render/quality_settings.h"
#include "game/drive/drive_test_support.h"
#include "game/drive/vehicle_camera.h"
#include "game/garage/graphic_update.h"
#include "game/save/user_setting.h"

namespace game {
namespace {

class DriveGraphicsTest : public testing::DriveTest {};

TEST_F(DriveGraphicsTest, TheDriveAndItsCarCameraTakeTheStoredLevel) {
  UserSetting::SetGraphic(EGrapgicType::Low);
  LoadDrive();
  Step();
  // The shipped presets: Low is quality level 1 seeing 250 m, Ultra level 5 seeing 1000 m.
  EXPECT_EQ(engine::QualitySettings::GetQualityLevel(), 1);
  engine::Camera* camera = TheManager::vehicle_camera()->cam.get();
  ASSERT_NE(camera, nullptr);
  EXPECT_FLOAT_EQ(camera->farClipPlane, 250.f);

  UserSetting::SetGraphic(EGrapgicType::Ultra);
  EXPECT_EQ(engine::QualitySettings::GetQualityLevel(), 5);
  EXPECT_FLOAT_EQ(camera->farClipPlane, 1000.f);
}

}  // namespace
}  // namespace game
