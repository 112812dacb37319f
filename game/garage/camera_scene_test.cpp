// The garage scene file's camera rig and screens, as the scene manager builds them.

#include <gtest/gtest.h>

#include <string>

#include "engine/core/game_object.h"
#include "engine/core/scene.h"
#include "engine/render/camera.h"
#include "engine/render/quality_settings.h"
#include "engine/ui/graphic.h"
#include "game/drive/video_camera_manager.h"
#include "game/garage/camera_control.h"
#include "game/garage/garage_scene.h"
#include "game/garage/garage_setting.h"
#include "game/garage/graphic_update.h"
#include "game/save/game_stats.h"
#include "game/save/user_setting.h"
#include "game/state/car_templates.h"
#include "game/ui/screens/ui_base.h"
#include "testsupport/engine_fixture.h"

namespace game {
namespace {

// Loads the real garage scene for each test. The types and the scene are registered and the
// graphic level is stored before LoadScene, since the tests expect the loaded scene to show that
// level already; the Step then gives the new objects their first frame.
class GarageCameraSceneTest : public testsupport::EngineTest {
 protected:
  void SetUp() override {
    RegisterCarTemplates();
    RegisterGarageScene();
    UserSetting::SetGraphic(EGrapgicType::High);
    engine::SceneManager::LoadScene(kGarageScene);
    Step();
  }
  static engine::GameObject* At(const char* path) { return engine::GameObject::FindByPath(path); }
};

TEST_F(GarageCameraSceneTest, TheCameraRigIsBuiltFromTheSceneFile) {
  // Problems in the scene file are looked for in the error log, so a scene that loads but reports
  // a bad entry still fails here, with the logged line as the message.
  for (const std::string& line : log.Messages(engine::LogType::Error))
    EXPECT_EQ(line.find("[SceneFile]"), std::string::npos) << line;

  CameraControl* control = CameraControl::Instance();
  // Stops the test on a missing controller, because everything below reads through this pointer.
  ASSERT_NE(control, nullptr);
  EXPECT_EQ(control->gameObject(), At("CameraRig"));
  EXPECT_EQ(control->cam.get(), At("CameraRig/Pivot/MainCamera")->GetComponent<engine::Camera>());
  ASSERT_EQ(control->cameraPositions.size(), 4u);
  EXPECT_EQ(control->customizePositions.size(), 6u) << "one per customisation option";
  // Every catalogue car has its own place in the garage view.
  const CameraControl::CameraPosition& garage = control->cameraPositions[1];
  // The garage entry is found by its fixed index, so its type is checked first; reordering the
  // table in the scene file shows up here and not as a wrong camera place.
  EXPECT_EQ(garage.PositionType, EPositionType::Garage);
  ASSERT_TRUE(garage.IsCarPosition);
  // A zero vector counts as a car without a place, so a car added to the catalogue needs its own
  // entry in this table too.
  for (const std::string& id : CameraControl::CameraPositionByCar::GetAllCarOption())
    EXPECT_NE(CameraControl::GetPositionByCar(garage, id), engine::Vector3::zero()) << id;

  auto* shots = At("CameraRig/VideoCameraManager")->GetComponent<VideoCameraManager>();
  ASSERT_NE(shots, nullptr);
  // Two options with three shots each: six lookups, all of which must find a video.
  for (auto option : {VideoGroup::EVideoOption::VIEW, VideoGroup::EVideoOption::MUSIC})
    for (int shot = 0; shot < 3; ++shot) EXPECT_TRUE(shots->HasVideo(option, shot)) << shot;
  // The shots have a camera of their own, which must be off after loading while the rig's main
  // camera is the one in use.
  EXPECT_FALSE(shots->_camera->enabled());

  // High, stored in SetUp, has to arrive as quality level 3 and as a far clip distance of 700 on
  // the rig's camera.
  EXPECT_EQ(engine::QualitySettings::GetQualityLevel(), 3) << "the stored level";
  EXPECT_FLOAT_EQ(control->cam->farClipPlane, 700.f);
}

TEST_F(GarageCameraSceneTest, EveryGarageScreenIsRegistered) {
  // The screens are looked up by identifier without being opened, so registration must already
  // have happened by the end of the first frame.
  for (EUIName name : {EUIName::HOME, EUIName::GARAGE, EUIName::SETTING, EUIName::UNLOCK_CAR, EUIName::CUSTOMIZE,
                       EUIName::VIEW_CAR, EUIName::DAILY_LOGIN})
    EXPECT_NE(UIAnyWhere::Get(name), nullptr) << ToString(name);
  auto* setting = At("Screens/Setting")->GetComponent<GarageSetting>();
  ASSERT_NE(setting, nullptr);
  EXPECT_EQ(setting->controlOptions.size(), 3u);
  EXPECT_EQ(setting->_graphicDatas.size(), 4u);
  // The label shows the stored level, not a default text from the scene file.
  EXPECT_EQ(setting->graphicValue->text(), "High");
}

}  // namespace
}  // namespace game
