/*
 * Tests the quality level, the reading of lights, cameras, sliders and a camera rig from scene
 * data, and the shape of a smooth path. The scene test builds its objects from inline JSON through
 * the scene manager, then finds them by path and compares their fields with the numbers written
 * there. The path test sets up its component directly and needs no scene file.
 */
#include "engine/render/quality_settings.h"

#include <gtest/gtest.h>

#include <string>

#include "engine/core/game_object.h"
#include "engine/core/scene.h"
#include "engine/core/scene_file.h"
#include "engine/core/statics.h"
#include "engine/render/camera.h"
#include "engine/render/light.h"
#include "engine/render/virtual_camera.h"
#include "engine/ui/selectable.h"
#include "testsupport/engine_fixture.h"

namespace {

using engine::GameObject;

class RenderSettingsTest : public testsupport::EngineTest {};

TEST_F(RenderSettingsTest, AQualityLevelOutsideTheListIsBroughtToItsEnd) {
  // Taken from the list, so the test holds when levels are added: six names give 5.
  const int highest = static_cast<int>(engine::QualitySettings::names().size()) - 1;
  EXPECT_EQ(engine::QualitySettings::GetQualityLevel(), highest);
  engine::QualitySettings::SetQualityLevel(2);
  EXPECT_EQ(engine::QualitySettings::GetQualityLevel(), 2);
  engine::QualitySettings::SetQualityLevel(99);
  EXPECT_EQ(engine::QualitySettings::GetQualityLevel(), highest);
  engine::QualitySettings::SetQualityLevel(-4);
  EXPECT_EQ(engine::QualitySettings::GetQualityLevel(), 0);
  // The level is 0 at this point, so reading the highest again can only come from the reset.
  engine::Statics::ResetAll();
  EXPECT_EQ(engine::QualitySettings::GetQualityLevel(), highest);
}

TEST_F(RenderSettingsTest, SceneFilesCarryLightKindsShadowsClippingSlidersAndTheCameraRig) {
  engine::SceneComponents::RegisterEngineTypes();
  // A waypoint is x, y, z and roll. The light's 1 and 2 are the stored numbers of Directional and
  // Soft, which is why those enumerators must keep their values.
  const engine::JsonTree doc = engine::JsonTree::parse(R"({"objects": [
    {"name": "Sun", "components": [{"type": "Light", "lightType": 1, "shadows": 2}]},
    {"name": "Camera", "components": [{"type": "Camera", "nearClipPlane": 0.5, "farClipPlane": 250}]},
    {"name": "Volume", "ui": true, "components": [{"type": "Slider", "minValue": 0, "maxValue": 2, "value": 1.5}]},
    {"name": "Path", "position": [0, 0, 10], "components": [{"type": "SmoothPath", "waypoints": [[0, 1, 0, 0], [4, 1, 0, 30]]}]},
    {"name": "Rig", "components": [{"type": "VirtualCamera", "lookAt": "Sun"},
                                   {"type": "TrackedDolly", "path": "Path", "pathPosition": 1, "cameraUp": 2}]}]})");
  // The builder holds its own copy of the tree, as it runs when the scene is loaded and not here.
  engine::SceneManager::RegisterScene("Data", [doc] {
    std::string error;
    ASSERT_TRUE(engine::SceneFile::Build(doc, error)) << error;
  });
  engine::SceneManager::LoadScene("Data");
  Step();

  auto* sun = GameObject::FindByPath("Sun")->GetComponent<engine::Light>();
  EXPECT_EQ(sun->type, engine::LightType::Directional);
  EXPECT_EQ(sun->shadows, engine::LightShadows::Soft);
  auto* camera = GameObject::FindByPath("Camera")->GetComponent<engine::Camera>();
  EXPECT_FLOAT_EQ(camera->nearClipPlane, 0.5f);
  EXPECT_FLOAT_EQ(camera->farClipPlane, 250.f);
  auto* slider = GameObject::FindByPath("Volume")->GetComponent<engine::Slider>();
  EXPECT_FLOAT_EQ(slider->maxValue(), 2.f);
  EXPECT_FLOAT_EQ(slider->value(), 1.5f);

  auto* path = GameObject::FindByPath("Path")->GetComponent<engine::SmoothPath>();
  ASSERT_EQ(path->waypointCount(), 2);
  // Halfway between waypoints with rolls of 0 and 30 degrees.
  EXPECT_FLOAT_EQ(path->EvaluateRoll(0.5f), 15.f);
  auto* rig = GameObject::FindByPath("Rig")->GetComponent<engine::VirtualCamera>();
  auto* dolly = rig->dolly();
  ASSERT_NE(dolly, nullptr);
  EXPECT_EQ(dolly->m_Path.get(), path);
  EXPECT_EQ(dolly->m_CameraUp, engine::TrackedDolly::CameraUpMode::PathNoRoll);
  // Path position 1 is the second waypoint, (4, 1, 0) relative to the path object; the object's
  // own z of 10 is added.
  EXPECT_EQ(rig->transform()->position(), engine::Vector3(4.f, 1.f, 10.f)) << "placed at the path's end";
  EXPECT_EQ(rig->LookAt.get(), sun->transform());
}

TEST_F(RenderSettingsTest, ASmoothPathPassesThroughItsWaypointsAndStaysOnItsEnds) {
  auto* path = GameObject::Create("Path")->AddComponent<engine::SmoothPath>();
  // The offset of 1 along x shows that waypoints are relative to the object: waypoint (2, 0, 2) is
  // expected at (3, 0, 2).
  path->transform()->set_position({1.f, 0.f, 0.f});
  path->m_Waypoints = {{{0.f, 0.f, 0.f}, 0.f}, {{2.f, 0.f, 2.f}, 0.f}, {{4.f, 0.f, 0.f}, 0.f}};
  // Positions count waypoints from 0, so three of them on an open path end at 2. Positions -1 and
  // 7 are held to the first and last waypoint.
  EXPECT_EQ(path->MaxPos(), 2.f);
  EXPECT_EQ(path->EvaluatePosition(1.f), engine::Vector3(3.f, 0.f, 2.f));
  EXPECT_EQ(path->EvaluatePosition(-1.f), engine::Vector3(1.f, 0.f, 0.f));
  EXPECT_EQ(path->EvaluatePosition(7.f), engine::Vector3(5.f, 0.f, 0.f));
  // Only bounds are checked between waypoints, so the test does not fix the exact curve.
  const engine::Vector3 between = path->EvaluatePosition(0.5f);
  EXPECT_GT(between.x, 1.f);
  EXPECT_LT(between.x, 3.f);
  EXPECT_GT(between.z, 0.f);
  path->m_Waypoints.clear();
  EXPECT_EQ(path->EvaluatePosition(1.f), engine::Vector3(1.f, 0.f, 0.f)) << "an empty path is its object";
}

}  // namespace
