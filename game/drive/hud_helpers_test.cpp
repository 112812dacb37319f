// The drive's HUD helpers as the scene places them: the recovery button, the checkpoint beam, the
// distance-switched objects, and the mirror and minimap cameras drawing into their own pictures.
#include "game/drive/hud_helpers.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/assets/resources.h"
#include "engine/physics/rigidbody.h"
#include "engine/render/camera.h"
#include "engine/render/material.h"
#include "engine/render/sprite_renderer.h"
#include "engine/ui/canvas.h"
#include "engine/ui/graphic.h"
#include "game/drive/car_collision.h"
#include "game/drive/drive_test_support.h"
#include "game/drive/menu_controller.h"
#include "game/drive/vehicle_camera.h"
#include "game/drive/world_area.h"
#include "game/state/the_manager.h"
#include "testsupport/engine_fixture.h"

namespace game {
namespace {

// Both bodies of the car's state, speed and constraints, are read through Body(). It checks
// nothing for null, so the fixture must have built a car with a rigidbody first.
class HudHelperTest : public testing::DriveControllerTest {
 protected:
  static engine::Rigidbody* Body() { return car()->rigid.get(); }
};

TEST_F(HudHelperTest, TheRecoveryButtonLiftsAStuckCarTwoMetresUpAndAheadInItsOwnRotation) {
  // A quarter turn of yaw puts the car's forward along the world's X axis. A button that moved the
  // car along world Z would fail the x and z checks below.
  const engine::Quaternion turned = engine::Quaternion::Euler(0.f, 90.f, 0.f);
  menu->StopAndTeleCar({10.f, 1.f, 40.f}, turned);
  FixedSteps(1);
  // Speed, a frozen axis and the touched flag are all left set, so the click has something to
  // clear and the last three checks cannot pass by default.
  Body()->set_velocity({0.f, 0.f, 3.f});
  Body()->constraints = engine::RigidbodyConstraints::FreezePositionX;
  TheManager::carCollision->touched = true;
  const engine::Vector3 before = car()->transform()->position();
  const engine::Vector3 ahead = car()->transform()->forward();

  engine::GameObject* button = At("WorldHud/Recovery");
  // A count of zero means nothing on the button handled the click, and the test stops here. No
  // frame runs between the click and the checks, so the car must have been moved within the click
  // itself.
  ASSERT_GT(engine::ExecuteEvents::PointerClick(button, {}), 0);
  EXPECT_EQ(interstitials, std::vector<std::string>{"fa7_gmb"});
  const engine::Vector3 after = car()->transform()->position();
  EXPECT_NEAR(after.x, before.x + 2.f * ahead.x, 1e-3f);
  EXPECT_NEAR(after.y, before.y + 2.f, 1e-3f);
  EXPECT_NEAR(after.z, before.z + 2.f * ahead.z, 1e-3f);
  EXPECT_NEAR(engine::Quaternion::Angle(car()->transform()->rotation(), turned), 0.f, 0.5f);
  EXPECT_EQ(Body()->velocity(), engine::Vector3::zero());
  EXPECT_EQ(Body()->constraints, engine::RigidbodyConstraints::None);
  EXPECT_FALSE(TheManager::carCollision->touched);
}

TEST_F(HudHelperTest, ACheckpointBeamThreeHundredMetresAwayRisesGrowsAndSaysSo) {
  // A kinematic body does not fall during the step, so carAt stays the point from which the 300 m
  // are measured.
  Body()->isKinematic = true;
  const engine::Vector3 carAt = car()->transform()->position();
  engine::GameObject* beam = engine::GameObject::Create("Beam");
  beam->transform()->set_position(carAt + engine::Vector3(0.f, 0.f, 300.f));
  engine::GameObject* line = engine::GameObject::Create("Line", beam->transform());
  line->transform()->set_localScale({2.f, 10.f, 1.f});
  auto* sprite = line->AddComponent<engine::SpriteRenderer>();
  engine::Material* shared = engine::Resources::Load<engine::Material>("Misc/CheckpointBeamMaterial");
  ASSERT_NE(shared, nullptr);
  sprite->sharedMaterial = shared;
  engine::GameObject* label = engine::GameObject::Create("Distance", beam->transform());
  label->AddComponent<engine::Text>();
  // The object is off while the overlay is added and wired, so nothing of it runs on an active
  // object before both references are set.
  beam->SetActive(false);
  auto* overlay = beam->AddComponent<CheckPointOverLay>();
  overlay->_line = sprite;
  overlay->_distanceTxt = label->GetComponent<engine::Text>();
  beam->SetActive(true);
  Step();

  // The beam has no parent, so its local height is its world height. At 300 m the expected rise is
  // 37.5, an eighth of the distance, counted from the car's height and not from zero.
  EXPECT_NEAR(beam->transform()->localPosition().y, carAt.y + 37.5f, 1e-3f);
  EXPECT_NEAR(beam->transform()->localScale().x, 4.f, 1e-4f);
  EXPECT_EQ(label->GetComponent<engine::Text>()->text(), "300m");
  EXPECT_NEAR(line->transform()->localScale().x, 5.f, 1e-4f);
  EXPECT_NEAR(line->transform()->localScale().y, 64.f, 1e-4f);
  // The tiling must be written to a material of the sprite's own, since a change to the shared
  // asset would reach every renderer that uses it.
  EXPECT_TRUE(sprite->hasOwnMaterial());
  // The expected tiling is 58 / 5 = 11.6: 54 equals the line's growth from 10 to 64, 4 equals the
  // shared tiling checked below, and 5 is the line's new width.
  EXPECT_NEAR(sprite->material()->mainTextureScale().y, (54.f + 4.f) / 5.f, 1e-4f);
  EXPECT_FLOAT_EQ(shared->mainTextureScale().y, 4.f) << "the shared material is left alone";
}

TEST_F(HudHelperTest, ADistanceSwitchedObjectShowsOnlyWhileTheCameraIsCloser) {
  engine::GameObject* lamp = At("WorldZones/Lamp");
  engine::GameObject* glow = At("WorldZones/Lamp/Glow");
  engine::Camera* camera = TheManager::mainGamePlayCam.get();
  ASSERT_NE(camera, nullptr);
  // The camera rig follows the car; a camera of its own keeps still for the measure.
  engine::GameObject* still = engine::GameObject::Create("StillCamera");
  auto* own = still->AddComponent<engine::Camera>();
  // The distance is measured from whatever camera mainGamePlayCam names, so replacing it is enough
  // to take the measure away from the rig.
  TheManager::mainGamePlayCam = own;
  // The offset lies on one axis, so it is the whole distance: 80 must leave the glow off and 79
  // must light it, which pins the comparison as a strict one.
  still->transform()->set_position(lamp->transform()->position() + engine::Vector3(80.f, 0.f, 0.f));
  Step();
  EXPECT_FALSE(glow->activeSelf()) << "exactly at the distance is not closer";
  still->transform()->set_position(lamp->transform()->position() + engine::Vector3(79.f, 0.f, 0.f));
  Step();
  EXPECT_TRUE(glow->activeSelf());
}

TEST_F(HudHelperTest, TheMirrorDrawsIntoItsOwnPictureAndKeepsTheLastOneWhenSwitchedOff) {
  engine::GameObject* mirror = At("Cameras/Mirror");
  auto* camera = mirror->GetComponent<engine::Camera>();
  ASSERT_NE(camera->targetTexture, nullptr);
  EXPECT_EQ(camera->targetTexture->width(), 256);
  EXPECT_EQ(camera->targetTexture->height(), 96);
  engine::Material* material = engine::Resources::Load<engine::Material>("Misc/RearViewMaterial");
  // Half grey is the tint while the mirror runs; switching it off below must turn the same
  // material black.
  EXPECT_EQ(material->GetColor("_Color"), (engine::Color{0.5f, 0.5f, 0.5f, 1.f}));
  Step();
  engine::GameObject* anchor = engine::GameObject::Find("MirrorAnchor");
  ASSERT_NE(anchor, nullptr);
  EXPECT_EQ(anchor->transform()->parent(), car()->transform()) << "the anchor rides on the car";
  EXPECT_EQ(mirror->transform()->position(), anchor->transform()->position());
  // Releasing the picture first gives the last check its meaning: the texture can only count as
  // created again if the camera has drawn into it after this line.
  camera->targetTexture->Release();
  mirror->GetComponent<MirrorCam>()->set_enabled(false);
  EXPECT_EQ(material->GetColor("_Color"), (engine::Color{0.f, 0.f, 0.f, 1.f}));
  EXPECT_TRUE(camera->targetTexture->IsCreated()) << "one more picture was drawn";
}

TEST_F(HudHelperTest, TheMinimapFollowsTheCarOverTheGroundAndItsCameraDrawsOffScreen) {
  // The car is moved away from its starting point, so a map target that never followed it would
  // fail the x and z checks.
  menu->StopAndTeleCar({20.f, 1.f, 60.f}, engine::Quaternion::identity());
  Step(2);
  const engine::Vector3 target = At("Cameras/MapTarget")->transform()->position();
  const engine::Vector3 carAt = car()->transform()->position();
  EXPECT_NEAR(target.x, carAt.x, 1e-3f);
  EXPECT_NEAR(target.z, carAt.z, 1e-3f);
  EXPECT_FLOAT_EQ(target.y, 200.f) << "its own height";
  // Compared without a tolerance: the minimap camera has to sit exactly on the target, height
  // included.
  EXPECT_EQ(At("Cameras/Minimap")->transform()->position(), target);
  EXPECT_NE(At("Cameras/Minimap")->GetComponent<engine::Camera>()->targetTexture, nullptr);
}

TEST_F(HudHelperTest, AnAreaBorderReportsTheCarComingInAndTheGroundBelowItGoingOut) {
  auto* border = At("Areas/PortBorder")->GetComponent<World::Area::AreaTriggerEvent>();
  ASSERT_NE(border, nullptr);
  ASSERT_NE(World::Area::AreaManager::Instance(), nullptr);
  std::vector<int> entered;
  std::vector<std::pair<int, int>> left;
  // The lambdas write into the two vectors by reference. The vectors are declared before the
  // subscription handles and so are destroyed after them.
  auto in = border->OnEnter().Subscribe([&](int mask) { entered.push_back(mask); });
  auto out = border->OnExit().Subscribe([&](int mask, int ground) { left.emplace_back(mask, ground); });
  // A teleport only sets the position; the physics steps that follow are what let the border
  // notice the overlap.
  menu->StopAndTeleCar({-80.f, 1.f, 0.f}, engine::Quaternion::identity());
  FixedSteps(2);
  ASSERT_FALSE(entered.empty());
  // Areas are reported as layer masks, not layer numbers: layer 9, for example, would arrive as 1
  // << 9 = 512.
  EXPECT_EQ(entered.front(), 1 << border->gameObject()->layer());
  menu->StopAndTeleCar({-40.f, 1.f, -20.f}, engine::Quaternion::identity());
  FixedSteps(2);
  ASSERT_FALSE(left.empty());
  EXPECT_EQ(left.front().first, 1 << border->gameObject()->layer());
  EXPECT_EQ(left.front().second, 1 << At("World/FlatArea")->layer()) << "the flat ground below";
}

using WorldAreaTest = testsupport::EngineTest;

TEST_F(WorldAreaTest, AnAreaTogglesItsContentAndMapTogetherAndNamesItsLayer) {
  engine::GameObject* content = engine::GameObject::Create("City");
  engine::GameObject* map = engine::GameObject::Create("CityMap");
  content->set_layer(9);
  World::Area::Area area{content, map};
  area.Toggle(false);
  EXPECT_FALSE(content->activeSelf());
  EXPECT_FALSE(map->activeSelf());
  // ToggleParent touches the content only, so the map stays off from the Toggle(false) above.
  area.ToggleParent(true);
  EXPECT_TRUE(content->activeSelf());
  EXPECT_FALSE(map->activeSelf());
  EXPECT_EQ(area.GetLayerMask(), 1 << 9);
  // An area without content gives an empty mask, not 1 << 0, which would name layer 0.
  EXPECT_EQ(World::Area::Area{}.GetLayerMask(), 0);
}

}  // namespace
}  // namespace game
