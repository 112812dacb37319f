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
  const GraphicData* low = GraphicUpdate::_graphicUpdate()->_graphicData;
  ASSERT_NE(low, nullptr);
  EXPECT_EQ(low->GetID(), "Low");
  EXPECT_EQ(engine::QualitySettings::GetQualityLevel(), low->QualityLevel);
  engine::Camera* camera = TheManager::vehicle_camera()->cam.get();
  ASSERT_NE(camera, nullptr);
  EXPECT_FLOAT_EQ(camera->farClipPlane, low->FarClipPlane);

  UserSetting::SetGraphic(EGrapgicType::Ultra);
  EXPECT_FLOAT_EQ(camera->farClipPlane, GraphicUpdate::_graphicUpdate()->_graphicData->FarClipPlane);
  EXPECT_NE(camera->farClipPlane, low->FarClipPlane);
}

}  // namespace
}  // namespace game
