/*
 * Loads a small scene from JSON and checks what its GraphicUpdate does to the engine's quality
 * level, two lights and a camera. SetUp writes the presets, registers the component types and
 * registers the scene; each test then picks a level and calls Load. The expected numbers come from
 * WritePresets, while the scene's own values differ from them so that an untouched object can be
 * told from an updated one.
 */
#include "game/garage/graphic_update.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "engine/core/game_object.h"
#include "engine/core/scene.h"
#include "engine/core/scene_file.h"
#include "engine/render/camera.h"
#include "engine/render/light.h"
#include "engine/render/quality_settings.h"
#include "game/garage/garage_test_support.h"
#include "game/save/user_setting.h"

namespace game {
namespace {

using engine::GameObject;
using engine::LightShadows;

// A scene with a sun that casts shadows, a lamp that casts none and a camera, listed with its
// graphics component.
class GraphicUpdateTest : public testing::GarageAssetsTest {
 protected:
  void SetUp() override {
    GarageAssetsTest::SetUp();
    WritePresets();
    // The types have to be known before the scene is loaded, since the file names its components
    // by these registered strings.
    engine::SceneComponents::RegisterEngineTypes();
    RegisterGraphicComponents();
    WriteScene("Lit");
    engine::SceneFile::Register("Lit");
  }

  void WriteScene(const std::string& name) {
    const std::filesystem::path file = root_ / "Scenes" / (name + ".json");
    std::filesystem::create_directories(file.parent_path());
    // Both lights are directional, and they differ in whether they cast shadows. The camera's 5000
    // is in no preset, so reading it back proves that no level was applied.
    std::ofstream(file) << R"({"objects": [
      {"name": "Sun", "components": [{"type": "Light", "lightType": 1, "shadows": 2}]},
      {"name": "Lamp", "components": [{"type": "Light", "lightType": 1, "shadows": 0}]},
      {"name": "Camera", "components": [{"type": "Camera", "farClipPlane": 5000}]},
      {"name": "Graphics", "components": [{"type": "GraphicUpdate", "_directionalLights": ["Sun", "Lamp"],
                                           "_cameras": ["Camera"]}]}]})";
  }

  // Steps one frame after the load, so the new scene's components have woken when the caller looks
  // at them.
  void Load() {
    engine::SceneManager::LoadScene("Lit");
    Step();
  }
  // The path has to exist in the loaded scene, because the result of the lookup is used without a
  // check.
  static engine::Light* LightAt(const char* path) {
    return GameObject::FindByPath(path)->GetComponent<engine::Light>();
  }
  static engine::Camera* CameraAt(const char* path) {
    return GameObject::FindByPath(path)->GetComponent<engine::Camera>();
  }
};

TEST_F(GraphicUpdateTest, ANewSceneTakesTheStoredLevel) {
  UserSetting::SetGraphic(EGrapgicType::Medium);
  Load();
  EXPECT_EQ(engine::QualitySettings::GetQualityLevel(), 1);
  EXPECT_EQ(LightAt("Sun")->shadows, LightShadows::Hard);
  EXPECT_EQ(LightAt("Lamp")->shadows, LightShadows::None) << "a light without shadows stays without";
  EXPECT_FLOAT_EQ(CameraAt("Camera")->farClipPlane, 400.f);
  ASSERT_NE(GraphicUpdate::_graphicUpdate(), nullptr);
  EXPECT_EQ(GraphicUpdate::_graphicUpdate()->_graphicData->GetID(), "Medium");

  // The old scene is still alive and hears this change, but the new one starts from its file with
  // 5000 again. The 700 below therefore comes from its own wake.
  UserSetting::SetGraphic(EGrapgicType::High);
  Load();
  EXPECT_EQ(engine::QualitySettings::GetQualityLevel(), 3) << "the next scene too";
  EXPECT_EQ(LightAt("Sun")->shadows, LightShadows::Soft);
  EXPECT_FLOAT_EQ(CameraAt("Camera")->farClipPlane, 700.f);
}

TEST_F(GraphicUpdateTest, EverySetOfTheLevelIsAppliedAndShadowsSwitchedOffStayOffUntilTheNextLoad) {
  UserSetting::SetGraphic(EGrapgicType::High);
  Load();
  UserSetting::SetGraphic(EGrapgicType::Low);
  EXPECT_EQ(engine::QualitySettings::GetQualityLevel(), 0);
  EXPECT_EQ(LightAt("Sun")->shadows, LightShadows::None);
  EXPECT_FLOAT_EQ(CameraAt("Camera")->farClipPlane, 150.f);

  // Low turned the sun's shadows to None, and a light at None is passed over when a level is
  // applied. Ultra's Soft therefore does not reach it until a reload restores the authored value.
  UserSetting::SetGraphic(EGrapgicType::Ultra);
  EXPECT_EQ(engine::QualitySettings::GetQualityLevel(), 5);
  EXPECT_EQ(LightAt("Sun")->shadows, LightShadows::None);
  EXPECT_FLOAT_EQ(CameraAt("Camera")->farClipPlane, 1000.f);

  // Spoils the distance by hand and sets the same level again. Getting 1000 back shows that the
  // change event fires for an unchanged level too.
  CameraAt("Camera")->farClipPlane = 1.f;
  UserSetting::SetGraphic(EGrapgicType::Ultra);
  EXPECT_FLOAT_EQ(CameraAt("Camera")->farClipPlane, 1000.f) << "also when the level is unchanged";

  Load();
  EXPECT_EQ(LightAt("Sun")->shadows, LightShadows::Soft) << "the reloaded sun casts shadows again";
}

TEST_F(GraphicUpdateTest, ACameraRegisteringAfterALevelChangeGetsThatLevelsFarClipping) {
  Load();
  UserSetting::SetGraphic(EGrapgicType::Low);
  GameObject* late = GameObject::Create("Car camera");
  auto* camera = late->AddComponent<engine::Camera>();
  auto* registration = late->AddComponent<CameraRegisterGraphic>();
  // The registering component has not started yet, so the camera still has its default distance.
  // Start runs in the Step below and gives it Low's 150.
  EXPECT_FLOAT_EQ(camera->farClipPlane, 1000.f);
  Step();
  EXPECT_EQ(registration->_camera.get(), camera);
  EXPECT_FLOAT_EQ(camera->farClipPlane, 150.f);
  UserSetting::SetGraphic(EGrapgicType::High);
  EXPECT_FLOAT_EQ(camera->farClipPlane, 700.f) << "a registered camera follows later changes";
}

TEST_F(GraphicUpdateTest, AMissingPresetChangesNothingAndAGoneSceneHearsNoChanges) {
  // Removes one preset after SetUp wrote all four, then sets quality level 2, which none of them
  // uses. Finding 2 after the load means the level was left alone.
  std::filesystem::remove(root_ / "qualitysettings" / "High.json");
  UserSetting::SetGraphic(EGrapgicType::High);
  engine::QualitySettings::SetQualityLevel(2);
  Load();
  EXPECT_EQ(engine::QualitySettings::GetQualityLevel(), 2);
  EXPECT_FLOAT_EQ(CameraAt("Camera")->farClipPlane, 5000.f);
  EXPECT_TRUE(log.Contains("[GraphicUpdate] No graphics preset High"));

  engine::Object::DestroyImmediate(GameObject::FindByPath("Graphics"));
  EXPECT_EQ(GraphicUpdate::_graphicUpdate(), nullptr);
  // The destroyed instance dropped its subscription, so this change reaches nobody even though
  // Low's preset exists.
  UserSetting::SetGraphic(EGrapgicType::Low);
  EXPECT_EQ(engine::QualitySettings::GetQualityLevel(), 2);
  // With no instance, registering returns early and the camera keeps its 5000.
  GraphicUpdate::RegisterCamera(CameraAt("Camera"));
  EXPECT_FLOAT_EQ(CameraAt("Camera")->farClipPlane, 5000.f);
}

TEST_F(GraphicUpdateTest, TheAuthoringAidListsDirectionalLightsAndCameras) {
  Load();
  auto* graphics = GraphicUpdate::_graphicUpdate();
  // A new light is not directional by default, so the bulb must not be listed. The lists already
  // hold two lights and one camera from the scene file, so equal counts afterwards also show that
  // they were emptied first.
  GameObject::Create("Bulb")->AddComponent<engine::Light>();
  graphics->FindAllCameraAndLight();
  EXPECT_EQ(graphics->_directionalLights.size(), 2u);
  EXPECT_EQ(graphics->_cameras.size(), 1u);
}

}  // namespace
}  // namespace game
