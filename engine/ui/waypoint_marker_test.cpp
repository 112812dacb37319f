/*
 * Runs the marker through whole frames against a scene small enough to work out by hand: a 2:1
 * screen, a 90-degree camera and one goal object. The fixture wires a marker to an icon, a label
 * and an arrow object; the tests then move the goal, the camera or the switches, call Step and
 * read both the marker's getters and the real state of the linked components.
 */
#include "engine/ui/waypoint_marker.h"

#include <gtest/gtest.h>

#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/screen.h"
#include "engine/render/camera.h"
#include "engine/ui/graphic.h"
#include "testsupport/engine_fixture.h"

namespace engine {
namespace {

// A 200 x 100 screen seen by a 90-degree camera at the origin looking along +z.
class WaypointMarkerTest : public testsupport::EngineTest {
 protected:
  void SetUp() override {
    Engine::Boot();
    // The expected pixels below rest on this size: the centre is (100, 50) and half the screen is
    // 100 by 50 pixels.
    Screen::Configure(200, 100, 160.f);
    GameObject* eye = GameObject::Create("Eye");
    // The marker's own camera reference stays unset in these tests, so they go through the
    // fallback to Camera::main().
    eye->set_tag("MainCamera");
    cam = eye->AddComponent<Camera>();
    cam->fieldOfView = 90.f;
    GameObject* root = GameObject::Create("Marker");
    marker = root->AddComponent<WaypointMarker>();
    icon = GameObject::Create("Icon", root->transform())->AddComponent<Image>();
    label = GameObject::Create("Label", root->transform())->AddComponent<Text>();
    shown = GameObject::Create("Arrow", root->transform());
    marker->sprite = icon;
    marker->text = label;
    marker->displayObject = shown;
    goal = GameObject::Create("Goal")->transform();
    marker->target = goal;
  }

  Camera* cam = nullptr;
  WaypointMarker* marker = nullptr;
  Image* icon = nullptr;
  Text* label = nullptr;
  GameObject* shown = nullptr;
  Transform* goal = nullptr;
};

TEST_F(WaypointMarkerTest, TheTargetIsProjectedThroughTheCameraOntoTheScreen) {
  // At 10 units the half-height is 10 and the half-width 20 (2:1 screen).
  const struct {
    // Second case worked through: x 10 of the half-width 20 is half of 100 pixels, so 100 + 50 =
    // 150; y 5 of the half-height 10 is half of 50 pixels, so 50 + 25 = 75. The corner case
    // expects true because the bounds are inclusive.
    Vector3 world;
    Vector3 screen;
    bool onScreen;
  } cases[] = {
      {{0.f, 0.f, 10.f}, {100.f, 50.f, 10.f}, true},     // straight ahead: the centre
      {{10.f, 5.f, 10.f}, {150.f, 75.f, 10.f}, true},    // half-way to the upper right corner
      {{-20.f, -10.f, 10.f}, {0.f, 0.f, 10.f}, true},    // the lower left corner itself
      {{30.f, 0.f, 10.f}, {250.f, 50.f, 10.f}, false},   // off the right edge
      {{0.f, 0.f, -10.f}, {100.f, 50.f, -10.f}, false},  // behind the camera
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.world.x << "," << c.world.y << "," << c.world.z);
    goal->set_position(c.world);
    Step();
    EXPECT_NEAR(marker->screenPoint().x, c.screen.x, 1e-3);
    EXPECT_NEAR(marker->screenPoint().y, c.screen.y, 1e-3);
    EXPECT_NEAR(marker->screenPoint().z, c.screen.z, 1e-3);
    EXPECT_EQ(marker->onScreen(), c.onScreen);
    EXPECT_EQ(icon->enabled(), c.onScreen) << "the sprite shows only on screen";
    // Label and arrow stay on in every case, even off the edge and behind the camera: they depend
    // on there being a camera, not on onScreen.
    EXPECT_TRUE(label->enabled());
    EXPECT_TRUE(shown->activeSelf());
  }
}

TEST_F(WaypointMarkerTest, ATurnedCameraAndAnOffsetMoveThePoint) {
  cam->transform()->set_rotation(Quaternion::Euler(0.f, 90.f, 0.f));  // looks along +x
  goal->set_position({10.f, 0.f, 0.f});
  // The goal is now 10 units straight ahead, and 5 units up is half of the half-height 10, so y
  // becomes 50 + 25 = 75 while x stays at the centre.
  marker->offset = {0.f, 5.f, 0.f};
  Step();
  EXPECT_NEAR(marker->screenPoint().x, 100.f, 1e-3);
  EXPECT_NEAR(marker->screenPoint().y, 75.f, 1e-3);
  EXPECT_TRUE(marker->onScreen());
  // Without a target the fixed world position is marked.
  marker->target = nullptr;
  // The offset still applies: -5 + 5 = 0 puts the point back on the camera's axis, at y 50.
  marker->worldPosition = {10.f, -5.f, 0.f};
  Step();
  EXPECT_NEAR(marker->screenPoint().y, 50.f, 1e-3);
}

TEST_F(WaypointMarkerTest, TheSwitchesTurnTheSpriteObjectAndTextOffAndBackOn) {
  goal->set_position({0.f, 0.f, 10.f});
  marker->showSprite = marker->showObject = marker->showText = false;
  Step();
  EXPECT_TRUE(marker->onScreen()) << "tracking goes on";
  EXPECT_FALSE(icon->enabled());
  EXPECT_FALSE(label->enabled());
  EXPECT_FALSE(shown->activeSelf());
  marker->showSprite = marker->showObject = marker->showText = true;
  Step();
  EXPECT_TRUE(icon->enabled());
  EXPECT_TRUE(label->enabled());
  EXPECT_TRUE(shown->activeSelf());
}

TEST_F(WaypointMarkerTest, WithoutACameraNothingShows) {
  goal->set_position({0.f, 0.f, 10.f});
  Step();
  // Makes sure the marker was tracking first, so that the checks below show a change and not a
  // state that was there from the start.
  ASSERT_TRUE(marker->onScreen());
  GameObject::Destroy(cam->gameObject());
  Step(2);
  EXPECT_FALSE(marker->onScreen());
  EXPECT_FALSE(icon->enabled());
  EXPECT_FALSE(label->enabled());
  EXPECT_FALSE(shown->activeSelf());
}

}  // namespace
}  // namespace engine
