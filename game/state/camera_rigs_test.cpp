/*
 * Drives the rigs with simulated pointer and keys and compares angles and positions after a number
 * of frames. The fixture builds a UI camera, a panel that lets the pivot turn, the pivot and its
 * drag area, all wired together. Drags begin and end by calling the button's handlers directly,
 * while MoveMouse just moves the pointer. Since the rigs ease toward their goals, tests step many
 * frames before they check a final angle.
 */
#include "game/state/camera_rigs.h"

#include <gtest/gtest.h>

#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/input.h"
#include "engine/core/screen.h"
#include "engine/core/time.h"
#include "engine/physics/rigidbody.h"
#include "engine/render/camera.h"
#include "testsupport/engine_fixture.h"

namespace game {
namespace {

using engine::GameObject;
using engine::Input;
using engine::KeyCode;
using engine::Quaternion;
using engine::Vector3;

// A 200 x 100 screen seen by an orthographic UI camera 5 units high: one screen pixel is 0.1 unit.
class CameraRigsTest : public testsupport::EngineTest {
 protected:
  void SetUp() override {
    engine::Engine::Boot();
    engine::Screen::Configure(200, 100, 160.f);
    uiCamera = GameObject::Create("UI camera")->AddComponent<engine::Camera>();
    uiCamera->orthographic = true;
    uiCamera->orthographicSize = 5.f;
    panel = GameObject::Create("Garage panel");
    pivot = GameObject::Create("Pivot")->AddComponent<CameraRotateAroundObject>();
    pivot->uICamera = uiCamera;
    pivot->b = panel;
    button = GameObject::Create("Drag area")->AddComponent<CameraRotateButton>();
    button->uICamera = uiCamera;
    button->pivot = pivot;
    // The middle of the screen, so a press here starts at 0, 0 and later pointer positions read
    // directly as travel.
    MoveMouse(100.f, 50.f);  // the world origin
    // Lets Start run now; left until later, it would take the starting angles during a test's own
    // first step.
    Step();
  }
  void MoveMouse(float x, float y) { Input::SimulateMouse(0, false, {x, y}); }
  float Pitch() { return pivot->transform()->eulerAngles().x; }

  engine::Camera* uiCamera = nullptr;
  GameObject* panel = nullptr;
  CameraRotateAroundObject* pivot = nullptr;
  CameraRotateButton* button = nullptr;
};

TEST_F(CameraRigsTest, APitchBeyondTheLimitSnapsToItsNearerEdge) {
  struct Case {
    float pitch;
    float expected;
  };
  // Pitches read back in 0..90 and 270..360, so 200 reads as 340.
  for (const Case& c : {Case{60.f, 49.9f}, Case{200.f, 357.1f}, Case{356.f, 357.1f}, Case{89.f, 49.9f},
                        Case{300.f, 357.1f}, Case{30.f, 30.f}, Case{358.f, 358.f}}) {
    pivot->transform()->set_rotation(Quaternion::Euler(c.pitch, 0.f, 0.f));
    // The start has to match the pitch just set, or Update would ease toward another goal: with a
    // start of 0, the pitch of 30 would read 27 after one step.
    pivot->xStartedPivot = c.pitch;
    pivot->yStartedPivot = 0.f;
    Step();
    EXPECT_NEAR(Pitch(), c.expected, 0.01f) << c.pitch;
  }
}

TEST_F(CameraRigsTest, ADragUpTurnsThePivotDownUntilTheLimitRestartsTheVerticalDrag) {
  button->OnMouseDownEvent();
  EXPECT_TRUE(button->isDragging);
  EXPECT_TRUE(pivot->touched);
  EXPECT_FLOAT_EQ(pivot->yStarted, 0.f);
  MoveMouse(100.f, 30.f);  // 2 units down: a target pitch of 60
  // Five steps of a tenth each cover about 41 percent of the way to 60, so the pitch is near 24.6.
  Step(5);
  EXPECT_FLOAT_EQ(pivot->yCurrent, -2.f);
  EXPECT_GT(Pitch(), 10.f);
  EXPECT_LT(Pitch(), 50.f) << "easing toward the pointer";
  // The limit is met after about 18 steps in all. From then on the vertical travel is zero and the
  // goal is the stop itself.
  Step(60);
  EXPECT_NEAR(Pitch(), 49.9f, 0.05f);
  EXPECT_FLOAT_EQ(pivot->yStarted, pivot->yCurrent) << "the vertical drag restarted where the pointer is";
  EXPECT_NEAR(pivot->xStartedPivot, 49.9f, 0.05f);

  // The height stays the same, so the restarted vertical drag adds no pitch while the yaw turns.
  MoveMouse(150.f, 30.f);  // 5 units right: 250 degrees of yaw
  Step(120);
  EXPECT_NEAR(pivot->transform()->eulerAngles().y, 250.f, 0.5f);
  button->OnMouseUpEvent();
  EXPECT_FALSE(pivot->touched);
  // With touched off, the pivot does not read this position and keeps its old goal.
  MoveMouse(0.f, 0.f);
  Step(30);
  EXPECT_NEAR(pivot->transform()->eulerAngles().y, 250.f, 0.5f) << "a released pointer no longer drags";
}

TEST_F(CameraRigsTest, ThePivotIgnoresDragsWhileNeitherPanelIsActiveOrWhileReset) {
  panel->SetActive(false);
  button->OnMouseDownEvent();
  // Update returns before it reads the pointer while the panel is off, and again later while reset
  // is set, so the rotation stays exactly the identity.
  MoveMouse(150.f, 50.f);
  Step(30);
  EXPECT_EQ(pivot->transform()->rotation(), Quaternion::identity());
  panel->SetActive(true);
  pivot->reset = true;
  Step(30);
  EXPECT_EQ(pivot->transform()->rotation(), Quaternion::identity());
  button->OnMouseDownEvent();
  EXPECT_FALSE(pivot->reset) << "a press takes the reset away";
}

TEST_F(CameraRigsTest, TheFlybyTurnsWithTheMouseAndShiftWinsOverControl) {
  auto* flyby = GameObject::Create("Flyby")->AddComponent<Camera_Flyby>();
  // Start has not run yet at this point; the first Step runs it.
  EXPECT_EQ(engine::Cursor::lockState(), engine::CursorLockMode::None);
  Step();
  EXPECT_EQ(engine::Cursor::lockState(), engine::CursorLockMode::Locked) << "taken when the camera starts";
  Input::SimulateKey(KeyCode::W, true);
  Input::SimulateKey(KeyCode::LeftShift, true);
  Input::SimulateKey(KeyCode::LeftControl, true);
  Step();
  // Reused for the later checks, which therefore count on steps of equal length.
  const float dt = engine::Time::deltaTime();
  EXPECT_NEAR(flyby->transform()->position().z, 100.f * 4.f * dt, 1e-3);
  Input::SimulateKey(KeyCode::LeftShift, false);
  Input::SimulateKey(KeyCode::W, false);
  Input::SimulateKey(KeyCode::E, true);
  Step();
  // Control is still held here, so a slowed climb would come out at a quarter of this height.
  EXPECT_NEAR(flyby->transform()->position().y, 100.f * dt, 1e-3) << "climbing is not scaled by the factors";
  Input::SimulateKey(KeyCode::E, false);

  MoveMouse(110.f, 50.f);  // 10 pixels right
  Step();
  EXPECT_NEAR(flyby->rotationX, 1.f * 400.f * dt, 1e-3);
  // Moves the pointer 9950 pixels up, far more than the 90 degrees allowed, so the clamp must
  // decide the result.
  MoveMouse(110.f, 10000.f);
  Step();
  EXPECT_FLOAT_EQ(flyby->rotationY, 90.f);
}

TEST_F(CameraRigsTest, TheMouseOrbitHoldsItsPitchWithinItsLimits) {
  GameObject* rig = GameObject::Create("Orbit");
  auto* body = rig->AddComponent<engine::Rigidbody>();
  body->useGravity = false;  // a camera rig floats; under gravity the body would sink below its goal
  auto* orbit = rig->AddComponent<CFMMouseOrbit>();
  orbit->target = GameObject::Create("Car")->transform();
  Step();
  EXPECT_TRUE(body->freezeRotation);
  // 2050 pixels down add 205 x 120 x 0.02 = 492 degrees; one wrap leaves 132, which is clamped to
  // 80.
  MoveMouse(100.f, -2000.f);  // far down: the pitch rises
  Step();
  EXPECT_FLOAT_EQ(orbit->y, 80.f);
  // 6000 pixels up take 1440 degrees from 80; even after one wrap the result is -1000, so the
  // lower limit applies.
  MoveMouse(100.f, 4000.f);
  Step();
  EXPECT_FLOAT_EQ(orbit->y, -20.f);
  Step(600);
  // A pitch of -20 reads back as 340.
  EXPECT_NEAR(orbit->transform()->eulerAngles().x, 340.f, 0.5f);
  // With the car at the origin and no offset, the camera's distance from it settles at the default
  // of 10.
  EXPECT_NEAR((orbit->transform()->position() - orbit->target->position()).magnitude(), 10.f, 0.05f);

  struct Case {
    float angle, min, max, expected;
  };
  // The cases cover a wrap from either side, a plain clamp, and 720, which after its single wrap
  // still stands at 360.
  for (const Case& c : {Case{-370.f, -20.f, 80.f, -10.f}, Case{370.f, 0.f, 360.f, 10.f}, Case{-361.f, -360.f, 0.f, -1.f},
                        Case{100.f, -20.f, 80.f, 80.f}, Case{720.f, 0.f, 400.f, 360.f}})
    EXPECT_FLOAT_EQ(CFMMouseOrbit::ClampAngle(c.angle, c.min, c.max), c.expected) << c.angle;
}

}  // namespace
}  // namespace game
