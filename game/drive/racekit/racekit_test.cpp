/*
 * Checks the race kit from single figures up to a whole race, by stepping the engine frame by
 * frame and reading the state that results. Small fixtures build a bare body, a car from the kit's
 * template, a square route or a few HUD objects. The last tests load the demo scene and play it
 * through simulated keys and clicks. Many tests pair a struct of inputs and expected numbers with
 * one parameterised body. Settings are placed on a component before its first frame, and
 * velocities or revs after it. Input goes in before the fixed step that acts on it. Time scale,
 * listener volume and the pause flag are static, so tests that change them also follow how they
 * come back.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include <string>
#include <vector>

#include "engine/audio/audio_listener.h"
#include "engine/core/game_object.h"
#include "engine/core/input.h"
#include "engine/physics/collider.h"
#include "engine/physics/wheel_collider.h"
#include "engine/core/prefab.h"
#include "engine/core/scene.h"
#include "engine/core/scene_file.h"
#include "engine/core/time.h"
#include "engine/physics/rigidbody.h"
#include "engine/render/renderer.h"
#include "engine/render/sprite.h"
#include "engine/ui/event_systems.h"
#include "engine/ui/graphic.h"
#include "engine/ui/selectable.h"
#include "engine/ui/rect_transform.h"
#include "game/drive/racekit/ai_control.h"
#include "game/drive/racekit/car_engine.h"
#include "game/drive/racekit/lap_race_scene.h"
#include "game/drive/racekit/race_route.h"
#include "game/drive/racekit/race_ui.h"
#include "game/state/the_manager.h"
#include "testsupport/engine_fixture.h"

namespace game::racekit {
namespace {

using engine::GameObject;
using engine::Vector3;

// ---- Speed figures ----

struct SpeedCase {
  const char* name;
  // The car is never turned in these cases, so the world's z axis is also its forward axis.
  Vector3 velocity;  // in the car's frame: the car faces +z
  // Signed and taken from the forward part alone, as is the km/h figure: rolling backwards gives a
  // negative number.
  float mph;
  float kph;
  // The size of the whole velocity in mph, without a sign: sideways motion counts and backwards
  // motion is positive.
  float currentSpeed;
};

// A bare body with the engine component and no wheels or ground, for figures that need nothing
// from the tyres.
class CarFixture : public testsupport::EngineTest {
 protected:
  // Runs frames until that many fixed steps have passed.
  void FixedSteps(int n) {
    // The target lies half a step before the wanted one, so rounding in the summed time cannot
    // cost an extra step. With steps of 0.02 s and n = 1 it is 0.01 s ahead, and the loop ends
    // once the step at 0.02 s has run.
    const float target = engine::Time::fixedTime() + (static_cast<float>(n) - 0.5f) * engine::Time::fixedDeltaTime();
    while (engine::Time::fixedTime() < target) Step();
  }
  void SetUp() override {
    GameObject* go = GameObject::Create("Car");
    body = go->AddComponent<engine::Rigidbody>();
    // Nothing here would stop a fall, and a falling body would add a downward part to the
    // velocities the tests set.
    body->useGravity = false;
    car = go->AddComponent<CarEngine>();
  }
  engine::Rigidbody* body = nullptr;
  CarEngine* car = nullptr;
};

class CarFiguresTest : public CarFixture, public ::testing::WithParamInterface<SpeedCase> {};

// No frame runs between setting the velocity and reading the figures, so the getters have to work
// from the body's present velocity, not from a value stored at the last step.
TEST_P(CarFiguresTest, SpeedsUseTheRoadUnitsOfAMetrePerSecond) {
  body->set_velocity(GetParam().velocity);
  EXPECT_NEAR(car->GetCurrentMPH(), GetParam().mph, 1e-3f);
  EXPECT_NEAR(car->GetCurrentKPH(), GetParam().kph, 1e-3f);
  EXPECT_NEAR(car->CurrentSpeed(), GetParam().currentSpeed, 1e-3f);
  // Only z is compared: in the sideways case the 3 m/s along x must not show in the forward speed.
  EXPECT_NEAR(car->GetCurrentMPS(), GetParam().velocity.z, 1e-5f);
  // The two conversions undo each other.
  EXPECT_NEAR(CarEngine::Convert_Miles_Per_Hour_To_Meters_Per_Second(car->GetCurrentMPH()), car->GetCurrentMPS(), 1e-3f);
}

// Ten metres a second is 10 x 3.6 = 36 km/h and 10 x 2.2369363 = 22.369 mph. The sliding car moves
// at sqrt(3² + 4²) = 5 m/s, which is 11.18 mph in total, while its forward 4 m/s gives 8.95 mph
// and 14.4 km/h.
INSTANTIATE_TEST_SUITE_P(
    Velocities, CarFiguresTest,
    ::testing::Values(SpeedCase{"Standing", {0.f, 0.f, 0.f}, 0.f, 0.f, 0.f},
                      SpeedCase{"TenForward", {0.f, 0.f, 10.f}, 22.369363f, 36.f, 22.369363f},
                      SpeedCase{"FiveBackward", {0.f, 0.f, -5.f}, -11.1846815f, -18.f, 11.1846815f},
                      SpeedCase{"SlidingSideways", {3.f, 0.f, 4.f}, 8.947745f, 14.4f, 11.1846815f}),
    [](const ::testing::TestParamInfo<SpeedCase>& info) { return std::string(info.param.name); });

struct SteerCase {
  const char* name;
  // Decides whether the lock narrows with speed: the same 20 mph gives 15 degrees to the player
  // and 30 to the others.
  bool player;
  float speedMph;
  // The raw steering input. Values beyond 1 are clamped, so 3 steers no further than 1 does.
  float steering;
  float degrees;
};

class CarSteeringTest : public CarFixture, public ::testing::WithParamInterface<SteerCase> {};

TEST_P(CarSteeringTest, ThePlayersLockNarrowsWithSpeedAndTheOthersKeepTheirs) {
  const SteerCase& c = GetParam();
  car->_isPlayer = c.player;
  // The case speaks mph while the body takes metres a second: 20 mph becomes 20 / 2.2369 = 8.94
  // m/s.
  body->set_velocity({0.f, 0.f, c.speedMph / kMetresPerSecondToMph});
  // The arguments begin with steering, throttle and footbrake. Steering is worked out inside this
  // call, so the angle can be read without running a frame.
  car->GetInput(c.steering, 0.f, 0.f, 0.f);
  EXPECT_NEAR(car->steer(), c.degrees, 1e-3f);
}

// The player's lock is the full 30 degrees standing and still 30 at 5 mph, and has halved to 15 at
// 20 mph. The case at 5 mph steers left, so it also shows that the sign of the input is kept.
INSTANTIATE_TEST_SUITE_P(
    Locks, CarSteeringTest,
    ::testing::Values(SteerCase{"StandingPlayerFullLock", true, 0.f, 1.f, 30.f},
                      SteerCase{"PlayerAtTwentyHalfLock", true, 20.f, 1.f, 15.f},
                      SteerCase{"PlayerAtFiveStaysAtTheLock", true, 5.f, -1.f, -30.f},
                      SteerCase{"AiAtTwentyFullLock", false, 20.f, 1.f, 30.f},
                      SteerCase{"SteeringIsClamped", false, 0.f, 3.f, 30.f}),
    [](const ::testing::TestParamInfo<SteerCase>& info) { return std::string(info.param.name); });

using CarInputTest = CarFixture;

// The footbrake counts downwards: -0.4 brakes with 0.4, while a positive value such as 2 does not
// brake at all.
TEST_F(CarInputTest, AFootbrakeBelowZeroBrakesAndRevsFollowTheThrottleOnTheGrid) {
  car->GetInput(0.f, 0.5f, -0.4f, 0.f);
  EXPECT_FLOAT_EQ(car->BrakeInput(), 0.4f);
  // With this flag off the car is held on the grid and the revs come straight from the throttle:
  // 0.5 x 4500 = 2250. A negative throttle reads as 0 there, not as negative revs.
  car->_start = false;
  EXPECT_FLOAT_EQ(car->GetCurrentRPM(), 0.5f * 4500.f);
  car->GetInput(0.f, -1.f, 2.f, 0.f);
  EXPECT_FLOAT_EQ(car->BrakeInput(), 0.f);
  EXPECT_FLOAT_EQ(car->GetCurrentRPM(), 0.f);
}

TEST_F(CarInputTest, InsideTheDialsAndTheSteeringWheelFollowTheCar) {
  GameObject* dash = GameObject::Create("Dash");
  car->speedNeedle = GameObject::Create("Speed", dash->transform())->transform();
  car->revsNeedle = GameObject::Create("Revs", dash->transform())->transform();
  car->steeringWheel = GameObject::Create("Wheel", dash->transform())->transform();
  // Angles at the two ends of the dial. At 200 km/h the needle belongs half way, at -100 degrees,
  // which Euler angles report as 260.
  car->speedNeedleRange = {0.f, -200.f};
  car->revsNeedleRange = {0.f, -180.f};
  car->_NeedleSmoothing = 50.f;  // one step reaches the speed target, two the revs one
  // The needles and the steering wheel are moved only in the inside view, so it has to be switched
  // on first.
  car->interiorActive = 1;
  body->set_velocity({0.f, 0.f, 200.f / kMetresPerSecondToKph});
  car->_rpm = 4500.f;
  FixedSteps(1);
  EXPECT_NEAR(car->speedNeedle->localEulerAngles().z, 360.f - 100.f, 0.5f) << "200 km/h is half the dial";
  // The needle's target is 4500 / 9000 of -180, which is -90 degrees. One step covers half of
  // that, so it stands at -45, read as 315.
  EXPECT_NEAR(car->revsNeedle->localEulerAngles().z, 360.f - 45.f, 0.5f) << "half way to 4500 of 9000";
  car->GetInput(1.f, 0.f, 0.f, 0.f);
  // One call turns the wheel from 0 by 45 x 2.5 x 0.02 = 2.25 degrees.
  EXPECT_NEAR(car->steeringWheel->localEulerAngles().z, 45.f * 2.5f * 0.02f, 0.01f) << "easing towards 45 degrees";
  car->interiorActive = 0;
  // Steering the opposite way makes a wrong move visible: if the wheel still turned, the angle
  // would leave the 2.25 degrees it had.
  car->GetInput(-1.f, 0.f, 0.f, 0.f);
  EXPECT_NEAR(car->steeringWheel->localEulerAngles().z, 45.f * 2.5f * 0.02f, 0.01f) << "outside it stays";
}

// ---- The car's own model on its wheels ----

// First gear, final drive and transmission: the engine's torque to a wheel's.
constexpr float kGear0 = 2.66f * 3.42f * 0.7f;

// A race car from the kit's template, on flat ground or held in the air.
class RaceCarTest : public testsupport::EngineTest {
 protected:

  void SetUp() override {
    // Has to come before the tests look up the car's template, because nothing else in this
    // fixture registers it.
    RegisterLapRaceDemo();
    GameObject* ground = GameObject::Create("Ground");
    // The box is 1 high, so a centre at -0.5 puts its top at y = 0, where the cars are placed.
    ground->transform()->set_position({0.f, -0.5f, 0.f});
    ground->AddComponent<engine::BoxCollider>()->size = {400.f, 1.f, 400.f};
  }
  // The car with the scene's suspension, which holds it on these wheel colliders.
  CarEngine* Make(Vector3 at = {0.f, 0.f, 0.f}) {
    GameObject* go = engine::Instantiate(engine::Prefab::Find("RaceKit/Car"));
    go->transform()->set_position(at);
    auto* car = go->AddComponent<CarEngine>();
    // These values replace the defaults before the first frame, when the wheels take them over.
    // The springs are 35000 against default values of 9250 in front and 2250 at the rear, and the
    // travel is 0.2 against 0.025.
    car->_suspensionRange = 0.2f;
    car->_suspensionSpringFront = car->_suspensionSpringRear = 35000.f;
    car->_suspensionDamper = 3500.f;
    // Three points make the torque curve the later expectations are worked from: 300 at 1000 revs,
    // 420 at 3000 and 400 at 5500. Outside that span the car reads the nearest end.
    for (Vector2Key key : {Vector2Key{1000.f, 300.f}, Vector2Key{3000.f, 420.f}, Vector2Key{5500.f, 400.f}})
      car->_engineTorqueCurve.AddKey(key.rpm, key.torque);
    return car;
  }
  // The car high above the ground without gravity: its wheels touch nothing.
  CarEngine* Floating() {
    // Fifty units up and weightless, so a change of speed comes from the forces under test and not
    // from the tyres or a fall.
    CarEngine* car = Make({0.f, 50.f, 0.f});
    car->GetComponent<engine::Rigidbody>()->useGravity = false;
    return car;
  }
  static engine::Rigidbody* Body(CarEngine* car) { return car->GetComponent<engine::Rigidbody>(); }
  void FixedSteps(int n) {
    // The same half-step margin as in the bare car's fixture, which this one does not derive from.
    const float target = engine::Time::fixedTime() + (static_cast<float>(n) - 0.5f) * engine::Time::fixedDeltaTime();
    while (engine::Time::fixedTime() < target) Step();
  }
  struct Vector2Key {
    float rpm, torque;
  };
  // The gear the car had before the previous step. The climbing test compares it with the present
  // one to find the step that follows a shift.
  int previousGear_ = 0;
};

TEST_F(RaceCarTest, AtStartEachWheelGetsItsSuspensionAndTyresInTheKitsOrder) {
  GameObject* go = engine::Instantiate(engine::Prefab::Find("RaceKit/Car"));
  // Unlike Make(), this leaves the suspension alone, so the wheels show the component's own
  // default values.
  auto* car = go->AddComponent<CarEngine>();  // the defaults
  car->_start = false;
  // Set before the first frame, as the body takes its centre of mass from this child when the car
  // starts.
  car->_centerOfMass = go->transform()->Find("CenterOfMass");
  Step();
  EXPECT_EQ(Body(car)->centerOfMass, (Vector3{0.f, 0.35f, 0.f}));
  // The right wheel comes before the left and the front pair before the rear. Other tests rely on
  // these indices, for example 0 for a steered wheel and 3 for a rear one.
  const char* names[] = {"FrontRight", "FrontLeft", "RearRight", "RearLeft"};
  for (int i = 0; i < 4; ++i) {
    engine::WheelCollider* wheel = car->wheel(i);
    ASSERT_NE(wheel, nullptr) << i;
    EXPECT_EQ(wheel->gameObject()->name(), names[i]);
    EXPECT_FLOAT_EQ(wheel->suspensionDistance, 0.025f);
    // Front and rear springs differ, 9250 against 2250, so a mix-up of the wheel order fails here
    // even if the names agree.
    EXPECT_EQ(wheel->suspensionSpring, (engine::JointSpring{i < 2 ? 9250.f : 2250.f, 350.f, 0.5f})) << names[i];
    EXPECT_FLOAT_EQ(wheel->mass, 150.f);
    EXPECT_FLOAT_EQ(wheel->wheelDampingRate, 1.25f);
    EXPECT_FLOAT_EQ(wheel->forceAppPointDistance, 0.f);
    EXPECT_EQ(wheel->sidewaysFriction, (engine::WheelFrictionCurve{0.11f, 1.f, 2.5f, 0.55f, 0.75f}));
    EXPECT_EQ(wheel->forwardFriction, (engine::WheelFrictionCurve{0.4f, 1.f, 0.8f, 0.55f, 1.f}));
    EXPECT_NE(car->wheelEffects(i), nullptr);
  }
  // The curves for braking and for the handbrake live on the car and are exchanged with the
  // wheel's own while it drives. Their last number is the stiffness: 0.2 is the weak side grip of
  // a car on its handbrake.
  EXPECT_EQ(car->_brakeWFC, (engine::WheelFrictionCurve{1.1f, 1.5f, 2.f, 0.65f, 1.f}));
  EXPECT_EQ(car->_hand_brakeWFC, (engine::WheelFrictionCurve{0.4f, 1.f, 0.8f, 0.55f, 0.2f}));
  EXPECT_FLOAT_EQ(car->_cachedForwardsStiffness, 1.f);
  // Each wheel's mesh takes the pose of its wheel on the suspension.
  car->GetInput(0.f, 0.f, 0.f, 0.f);
  Vector3 pose;
  engine::Quaternion turn;
  // The collider reports where the suspension holds the wheel, and the visible mesh must stand at
  // exactly that place after the input call has run.
  car->wheel(2)->GetWorldPose(pose, turn);
  EXPECT_EQ(go->transform()->Find("Wheels/RearRight/Mesh")->position(), pose);
}

struct FrictionCase {
  const char* name;
  // Its sign is set against that of the forward speed to tell driving from braking.
  float throttle;
  float forward;  // metres a second the car rolls
  bool handbrake;
  // Handed to SetSidewaysStiffnessOverride, where -1 leaves the normal side grip in force.
  float overrideSide;  // -1: none
  bool braking;        // the forward curve is the braking one
  // While driving in first gear this is 0.25 + 0.75 / 6 = 0.375 times the curve's stiffness of 1.
  // While braking it is 2.5.
  float forwardStiffness;
  float sideStiffness;
};

class RaceCarFrictionTest : public RaceCarTest, public ::testing::WithParamInterface<FrictionCase> {};

// Throttle against the roll selects the braking curve, and so does no throttle while rolling
// backwards. A standing car without throttle keeps the driving curve.
TEST_P(RaceCarFrictionTest, TheTyresGripByTheThrottleAgainstTheWayTheCarRolls) {
  const FrictionCase& c = GetParam();
  CarEngine* car = Floating();
  car->_handbrake = c.handbrake;
  // The first frame lets the car set up its wheels. The velocity, override and input come after it
  // so that they belong to the one step being measured.
  Step();
  Body(car)->set_velocity({0.f, 0.f, c.forward});
  car->SetSidewaysStiffnessOverride(c.overrideSide);
  car->GetInput(0.f, c.throttle, 0.f, 0.f);
  FixedSteps(1);
  for (int i = 0; i < 4; ++i) {
    const engine::WheelCollider* wheel = car->wheel(i);
    // The slip at the curve's peak tells which curve is mounted: 1.1 belongs to the braking one
    // and 0.4 to the normal one.
    EXPECT_FLOAT_EQ(wheel->forwardFriction.extremumSlip, c.braking ? 1.1f : 0.4f) << i;
    EXPECT_FLOAT_EQ(wheel->forwardFriction.stiffness, c.forwardStiffness) << i;
    // The handbrake changes only the sideways curve. In its case the forward curve is still the
    // driving one with a stiffness of 0.375.
    EXPECT_FLOAT_EQ(wheel->sidewaysFriction.extremumSlip, c.handbrake ? 0.4f : 0.11f) << i;
    EXPECT_FLOAT_EQ(wheel->sidewaysFriction.stiffness, c.sideStiffness) << i;
  }
  if (c.overrideSide != -1.f) {
    // Nobody repeats the override, so a second step must fall back from 0.8 to the usual 2.5. A
    // caller that wants it to last has to set it for each step.
    FixedSteps(1);
    EXPECT_FLOAT_EQ(car->wheel(0)->sidewaysFriction.stiffness, 2.5f) << "an override lasts one step";
  }
}

// In first gear the driving grip is lerp(0.25, 1, 1/6) of the curve's.
INSTANTIATE_TEST_SUITE_P(
    Cases, RaceCarFrictionTest,
    ::testing::Values(FrictionCase{"DrivingTheWayItRolls", 1.f, 10.f, false, -1.f, false, 0.375f, 2.5f},
                      FrictionCase{"ThrottleAgainstTheRoll", -1.f, 10.f, false, -1.f, true, 2.5f, 2.5f},
                      FrictionCase{"NoThrottleRollingBack", 0.f, -3.f, false, -1.f, true, 2.5f, 2.5f},
                      FrictionCase{"NoThrottleStanding", 0.f, 0.f, false, -1.f, false, 0.375f, 2.5f},
                      FrictionCase{"ReversingBackwards", -1.f, -3.f, false, -1.f, false, 0.375f, 2.5f},
                      FrictionCase{"Handbrake", 1.f, 10.f, true, -1.f, false, 0.375f, 0.2f},
                      FrictionCase{"SideGripOverridden", 1.f, 10.f, false, 0.8f, false, 0.375f, 0.8f}),
    [](const ::testing::TestParamInfo<FrictionCase>& info) { return std::string(info.param.name); });

struct TorqueCase {
  const char* name;
  float rpm;
  float throttle;
  float forward;  // metres a second
  // Each wheel gets the whole product and not a quarter of it. At 300 of torque and full throttle
  // that is 300 x 2.66 x 3.42 x 0.7 = 1910.4.
  float motor;    // expected, on every wheel
  float brake;
};

class RaceCarTorqueTest : public RaceCarTest, public ::testing::WithParamInterface<TorqueCase> {};

TEST_P(RaceCarTorqueTest, TheEngineDrivesAllFourWheelsThroughTheGearboxAndAThrottleAgainstTheRollBrakes) {
  const TorqueCase& c = GetParam();
  CarEngine* car = Floating();
  Step();
  Body(car)->set_velocity({0.f, 0.f, c.forward});
  // Written after the first frame and just before the step, so the step reads the curve at a known
  // place instead of at the revs the car reached by itself.
  car->_rpm = c.rpm;
  car->GetInput(0.f, c.throttle, 0.f, 0.f);
  FixedSteps(1);
  for (int i = 0; i < 4; ++i) {
    // The motor torque keeps its sign and is not cut while braking: -420 x 0.5 x 6.368 = -1337.3
    // acts together with the brake.
    EXPECT_NEAR(car->wheel(i)->motorTorque, c.motor, 0.01f) << i;
    EXPECT_NEAR(car->wheel(i)->brakeTorque, c.brake, 0.01f) << i;
  }
}

// Revs of 500 read the curve's 300 and revs of 8000 its 400, so neither runs off the ends.
// Negative revs count by size, and the direction comes from the throttle. At 0.005 m/s the car
// counts as standing, so an opposing throttle pulls away without brakes.
INSTANTIATE_TEST_SUITE_P(
    Cases, RaceCarTorqueTest,
    ::testing::Values(TorqueCase{"IdleRevsReadTheCurveFromItsStart", 500.f, 1.f, 0.f, 300.f * kGear0, 0.f},
                      TorqueCase{"RevsPastTheCurveReadItsEnd", 8000.f, 0.5f, 1.f, 400.f * 0.5f * kGear0, 0.f},
                      TorqueCase{"ReverseRevsCountByTheirSize", -8000.f, -1.f, -1.f, -400.f * kGear0, 0.f},
                      // 0.54 x 3000 / 60 of engine braking and half the brake torque of 1000.
                      TorqueCase{"ThrottleAgainstTheRollBrakes", 3000.f, -0.5f, 2.f, -420.f * 0.5f * kGear0, 527.f},
                      TorqueCase{"AStandingCarIsNotBraked", 3000.f, -0.5f, 0.005f, -420.f * 0.5f * kGear0, 0.f}),
    [](const ::testing::TestParamInfo<TorqueCase>& info) { return std::string(info.param.name); });

struct ResistanceCase {
  const char* name;
  // Rolling resistance acts only on a car that may drive. Without this flag the air drag is left
  // alone, which lets the two be measured apart.
  bool canDrive;
  Vector3 velocity;  // the car faces +z
  Vector3 change;    // over one step of 0.02 s, for 1200 kg
};

class RaceCarResistanceTest : public RaceCarTest, public ::testing::WithParamInterface<ResistanceCase> {};

TEST_P(RaceCarResistanceTest, AirDragGrowsWithTheSquareOfTheSpeedAndRollingResistanceIsFlat) {
  const ResistanceCase& c = GetParam();
  CarEngine* car = Floating();
  car->_canDrive = c.canDrive;
  Step();
  Body(car)->set_velocity(c.velocity);
  // One step is enough, as the expected figures are forces x 0.02 s / 1200 kg. More steps would
  // mix in the drag of the speed already lost.
  FixedSteps(1);
  // Compared as a difference because the effect is small: drag at 60 m/s is 0.301025 x 3600 =
  // 1083.7 N, which takes off only 0.018 m/s in a step.
  const Vector3 change = Body(car)->velocity() - c.velocity;
  EXPECT_NEAR(change.x, c.change.x, 2e-4f);
  EXPECT_NEAR(change.y, c.change.y, 2e-4f);
  // In the rolling backwards case the change is positive, since resistance works against the
  // motion. At 0.05 m/s rolling resistance must be absent: it would alter the speed by about
  // 0.002, ten times the tolerance.
  EXPECT_NEAR(change.z, c.change.z, 2e-4f);
}

// Drag k = 0.25 x 0.5 x 2 x 1.2041 = 0.301 N s²/m², three times that across; rolling 0.0981 x 1200 N.
INSTANTIATE_TEST_SUITE_P(
    Cases, RaceCarResistanceTest,
    ::testing::Values(ResistanceCase{"DragAlone", false, {0.f, 0.f, 60.f}, {0.f, 0.f, -0.301025f * 3600.f * 0.02f / 1200.f}},
                      ResistanceCase{"DragAndRolling", true, {0.f, 0.f, 60.f},
                                     {0.f, 0.f, -(0.301025f * 3600.f + 117.72f) * 0.02f / 1200.f}},
                      ResistanceCase{"RollingBackwards", true, {0.f, 0.f, -5.f},
                                     {0.f, 0.f, (0.301025f * 25.f + 117.72f) * 0.02f / 1200.f}},
                      ResistanceCase{"TooSlowToRoll", true, {0.f, 0.f, 0.05f}, {0.f, 0.f, 0.f}},
                      ResistanceCase{"SidewaysThreeTimesTheDrag", false, {40.f, 0.f, 0.f},
                                     {-3.f * 0.301025f * 1600.f * 0.02f / 1200.f, 0.f, 0.f}}),
    [](const ::testing::TestParamInfo<ResistanceCase>& info) { return std::string(info.param.name); });

TEST_F(RaceCarTest, FullThrottleFromTheGridClimbsTheGearsAndEachShiftEasesTheThrottleBackIn) {
  CarEngine* car = Make();
  // Fifty steps of 0.02 s give the suspension one second to settle before the launch.
  FixedSteps(50);  // settles on its wheels
  ASSERT_TRUE(car->wheel(3)->isGrounded());
  EXPECT_EQ(car->GetCurrentGear(), 0);
  int shifts = 0;
  for (int step = 0; step < 300; ++step) {
    // Gear and full torque are both taken before the step, because the step itself may shift and
    // change the revs.
    const int gear = car->GetCurrentGear();
    // What a wheel would get at full throttle in this gear. The revs are held to the curve's own
    // span of 1000 to 5500, in the way the car reads it.
    const float full = car->_engineTorqueCurve.Evaluate(std::clamp(std::fabs(car->_rpm), 1000.f, 5500.f)) *
                       car->_gearRatios[static_cast<std::size_t>(gear)] * 3.42f * 0.7f;
    // The 1 given as footbrake does not brake, as only values below zero do. The same axis value
    // can therefore be used for both arguments.
    car->GetInput(0.f, 1.f, 1.f, 0.f);
    FixedSteps(1);
    // True in the pass after the one that shifted up, when the torque of the new gear is applied
    // for the first time.
    if (step > 0 && gear > previousGear_) {
      // Half a second of easing less the frame that went by: about half the throttle.
      const float share = car->wheel(0)->motorTorque / full;
      // A share near 1 would mean the shift did not ease the throttle at all, and one near 0 that
      // the easing had hardly begun to give it back.
      EXPECT_GT(share, 0.4f) << "gear " << gear;
      EXPECT_LT(share, 0.7f) << "gear " << gear;
    }
    EXPECT_LE(std::abs(car->GetCurrentGear() - gear), 1) << "one gear at a time, at step " << step;
    if (car->GetCurrentGear() > gear) ++shifts;
    // Stores the gear from before this step, not after it. With the later one the comparison above
    // would never see a shift.
    previousGear_ = gear;
  }
  // Gears count from 0, so five upward shifts from the first lead to index 5.
  EXPECT_GE(shifts, 5) << "up to the sixth gear";
  EXPECT_GT(car->GetCurrentKPH(), 80.f);
  EXPECT_LT(car->GetCurrentKPH(), 160.f);

  // Braking to a stop takes it back down to the first gear.
  for (int step = 0; step < 600 && car->GetCurrentKPH() > 1.f; ++step) {
    // A throttle of -1 brakes while the car still rolls forwards. The loop leaves off below 1
    // km/h, before the same input could drive the car backwards.
    car->GetInput(0.f, -1.f, -1.f, 0.f);
    FixedSteps(1);
    // A full opposing throttle gives 1000 of brake torque and the engine's braking adds to it, so
    // the sum has to lie above 1000.
    EXPECT_GT(car->wheel(0)->brakeTorque, 1000.f) << "the brakes and the engine's braking, at step " << step;
  }
  EXPECT_LT(car->GetCurrentKPH(), 1.f);
  EXPECT_EQ(car->GetCurrentGear(), 0);
}

struct TractionCase {
  const char* name;
  bool tractionControl;
};

class RaceCarTractionTest : public RaceCarTest, public ::testing::WithParamInterface<TractionCase> {};

TEST_P(RaceCarTractionTest, TractionControlHoldsBackTheTorqueWhileTheWheelsSpin) {
  CarEngine* car = Make();
  // Chosen before the car's first frame, and the car settles for a second before the throttle goes
  // down.
  car->_tractionControl = GetParam().tractionControl;
  FixedSteps(50);
  float worstSlip = 0.f;
  // Starts at 1, the scale of a car that is not held back. Keeping the minimum catches a short dip
  // that a reading at the end could miss.
  float lowestScale = 1.f;
  for (int step = 0; step < 50; ++step) {
    car->GetInput(0.f, 1.f, 1.f, 0.f);
    FixedSteps(1);
    engine::WheelHit hit;
    // The slip is read only while the wheel touches the ground, as there is no contact to report
    // otherwise.
    if (car->wheel(3)->GetGroundHit(hit)) worstSlip = std::max(worstSlip, std::fabs(hit.forwardSlip));
    lowestScale = std::min(lowestScale, car->tractionScale());
  }
  if (GetParam().tractionControl) {
    EXPECT_LT(lowestScale, 0.9f) << "the launch spins the wheels, so the scale falls";
    // The revs figure is the share of 5000 revs and is kept up to date only with traction control
    // on. Without it the figure stays at 0 however fast the engine turns.
    EXPECT_FLOAT_EQ(car->Revs(), car->_rpm / 5000.f);
  } else {
    EXPECT_FLOAT_EQ(lowestScale, 1.f);
    EXPECT_FLOAT_EQ(car->Revs(), 0.f) << "the revs figure belongs to traction control";
  }
  // Goes into the test report as a number to compare between runs. No check depends on it.
  RecordProperty("worstSlip", std::to_string(worstSlip));
}

INSTANTIATE_TEST_SUITE_P(Modes, RaceCarTractionTest,
                         ::testing::Values(TractionCase{"On", true}, TractionCase{"Off", false}),
                         [](const ::testing::TestParamInfo<TractionCase>& info) { return std::string(info.param.name); });

struct KeyCase {
  const char* name;
  // Held together through the whole case, so a letter and an arrow can be combined.
  std::vector<engine::KeyCode> keys;
  float rpm;    // on the grid: the throttle times 4500
  float brake;  // BrakeInput
  float steer;  // degrees, standing
};

class CarControlKeysTest : public RaceCarTest, public ::testing::WithParamInterface<KeyCase> {};

TEST_P(CarControlKeysTest, TheAxesDriveTheCar) {
  CarEngine* car = Make();
  // On the grid the revs are the throttle times 4500, which makes the throttle that the keys
  // produced readable from outside.
  car->_start = false;
  car->gameObject()->AddComponent<CarControl>();
  for (engine::KeyCode key : GetParam().keys) engine::Input::SimulateKey(key, true);
  // Runs frames as well as fixed steps, so the keys are read and their result reaches the wheel
  // colliders.
  FixedSteps(2);
  EXPECT_FLOAT_EQ(car->GetCurrentRPM(), GetParam().rpm);
  // The down key gives a full brake of 1 and, being a negative throttle, leaves the revs on the
  // grid at 0.
  EXPECT_FLOAT_EQ(car->BrakeInput(), GetParam().brake);
  EXPECT_FLOAT_EQ(car->steer(), GetParam().steer);
  EXPECT_FLOAT_EQ(car->wheel(0)->steerAngle, GetParam().steer) << "the front wheels steer";
  EXPECT_FLOAT_EQ(car->wheel(2)->steerAngle, 0.f) << "the rear ones do not";
}

// Both key sets work alike: W throttles as the up arrow does, and D steers to the right by the
// full 30 degrees of a standing car.
INSTANTIATE_TEST_SUITE_P(
    Keys, CarControlKeysTest,
    ::testing::Values(KeyCase{"Nothing", {}, 0.f, 0.f, 0.f},
                      KeyCase{"UpThrottles", {engine::KeyCode::UpArrow}, 4500.f, 0.f, 0.f},
                      KeyCase{"DownBrakes", {engine::KeyCode::DownArrow}, 0.f, 1.f, 0.f},
                      KeyCase{"LeftSteersLeft", {engine::KeyCode::LeftArrow, engine::KeyCode::W}, 4500.f, 0.f, -30.f},
                      KeyCase{"DSteersRight", {engine::KeyCode::D}, 0.f, 0.f, 30.f}),
    [](const ::testing::TestParamInfo<KeyCase>& info) { return std::string(info.param.name); });

TEST_F(RaceCarTest, TheJumpKeyHoldsTheWheelsOnTheHandbrakesGripWhileItIsHeld) {
  CarEngine* car = Floating();
  car->gameObject()->AddComponent<CarControl>();
  Step();
  Body(car)->set_velocity({0.f, 0.f, 10.f});
  engine::Input::SimulateKey(engine::KeyCode::Space, true);
  FixedSteps(2);
  // The whole curve is compared and not only its stiffness, as the handbrake swaps one curve for
  // another.
  for (int i = 0; i < 4; ++i) EXPECT_EQ(car->wheel(i)->sidewaysFriction, car->_hand_brakeWFC) << i;
  engine::Input::SimulateKey(engine::KeyCode::Space, false);
  // Letting go must bring the normal sideways curve back by itself, with no further input from the
  // test.
  FixedSteps(2);
  for (int i = 0; i < 4; ++i) EXPECT_EQ(car->wheel(i)->sidewaysFriction, car->_sidewaysWFC) << "released, wheel " << i;
  // Without the key a car the scene holds on the handbrake stays there.
  car->_handbrake = true;
  // CarControl is still on the car and the key is up. The flag set by hand survives the step, so
  // the control must not clear it merely because the key is not held.
  FixedSteps(1);
  EXPECT_EQ(car->wheel(0)->sidewaysFriction, car->_hand_brakeWFC);
}

// ---- Route and laps ----

class RouteTest : public testsupport::EngineTest {
 protected:
  // A square of side 10 with its corners as waypoints: one lap is 40.
  WaypointManager* Square(bool smooth) {
    // Waypoints are children of the route's object, and their order in the list is the order in
    // which the route runs through them.
    GameObject* root = GameObject::Create("Route");
    auto* route = root->AddComponent<WaypointManager>();
    route->smoothNodes = smooth;
    const Vector3 corners[] = {{0.f, 0.f, 0.f}, {0.f, 0.f, 10.f}, {10.f, 0.f, 10.f}, {10.f, 0.f, 0.f}};
    for (const Vector3& corner : corners) {
      GameObject* point = GameObject::Create("Waypoint", root->transform());
      point->transform()->set_position(corner);
      route->waypointList.waypoints.emplace_back(point->transform());
    }
    // Has to follow the filling of the list: the length and the distances the tests ask for come
    // from what is stored here.
    route->CachePositionsAndDistances();
    return route;
  }
  static void ExpectNear(Vector3 a, Vector3 b) {
    EXPECT_NEAR(a.x, b.x, 1e-4f);
    EXPECT_NEAR(a.y, b.y, 1e-4f);
    EXPECT_NEAR(a.z, b.z, 1e-4f);
  }
};

// Distances wrap in both directions. On the closed length of 40, 45 is the same place as 5, and -5
// the same as 35.
TEST_F(RouteTest, AStraightRouteInterpolatesAndWrapsAroundItsClosedLength) {
  WaypointManager* route = Square(false);
  EXPECT_EQ(route->numNodes, 4);
  EXPECT_FLOAT_EQ(route->Length(), 40.f);
  ExpectNear(route->GetRoutePosition(0.f), {0.f, 0.f, 0.f});
  ExpectNear(route->GetRoutePosition(5.f), {0.f, 0.f, 5.f});
  // Two sides of 10 are used up and 5 remain on the third, which runs back from z = 10 to z = 5 at
  // x = 10.
  ExpectNear(route->GetRoutePosition(25.f), {10.f, 0.f, 5.f});
  ExpectNear(route->GetRoutePosition(35.f), {5.f, 0.f, 0.f});  // the closing side
  ExpectNear(route->GetRoutePosition(45.f), {0.f, 0.f, 5.f});
  ExpectNear(route->GetRoutePosition(-5.f), {5.f, 0.f, 0.f});
  // A distance of 12 lies 2 along the second side, which runs in the direction of +x.
  const WaypointManager::RoutePoint point = route->GetRoutePoint(12.f);
  ExpectNear(point.direction, {1.f, 0.f, 0.f});
}

// Smoothing bends the stretches between corners but does not move the corners: distances 10 and 20
// still give the second and third waypoint.
TEST_F(RouteTest, ASmoothedRoutePassesThroughItsWaypoints) {
  WaypointManager* route = Square(true);
  ExpectNear(route->GetRoutePosition(10.f), {0.f, 0.f, 10.f});
  ExpectNear(route->GetRoutePosition(20.f), {10.f, 0.f, 10.f});
  const Vector3 between = route->GetRoutePosition(5.f);
  // The square lies at x = 0 and above, so a negative x half way along its first side is outside
  // the straight line between the corners.
  EXPECT_LT(between.x, 0.f) << "the curve bows out between corners";
}

TEST_F(RouteTest, ARouteOfOneWaypointHasNoLengthAndAnswersItsPoint) {
  GameObject* root = GameObject::Create("Route");
  auto* route = root->AddComponent<WaypointManager>();
  GameObject* point = GameObject::Create("Waypoint", root->transform());
  point->transform()->set_position({3.f, 0.f, 4.f});
  route->waypointList.waypoints.emplace_back(point->transform());
  route->CachePositionsAndDistances();
  // With a single waypoint there is no stretch to measure. The position asked at distance 12 is
  // then the zero vector rather than the waypoint's (3, 0, 4), and the direction is zero too.
  EXPECT_EQ(route->Length(), 0.f);
  ExpectNear(route->GetRoutePosition(12.f), {0.f, 0.f, 0.f});
  ExpectNear(route->GetRoutePoint(12.f).direction, {0.f, 0.f, 0.f});
}

struct LapCase {
  const char* name;
  float progress;
  int lap;
};

class LapTest : public RouteTest, public ::testing::WithParamInterface<LapCase> {};

TEST_P(LapTest, ALapIsTheRoutesOwnLength) {
  auto* tracker = GameObject::Create("Car")->AddComponent<TrackManager>();
  tracker->circuit = Square(false);
  // Progress is written directly and no frame runs, so the lap has to be worked out from it on
  // request.
  tracker->_progressDistance = GetParam().progress;
  EXPECT_EQ(tracker->CurrentLap(), GetParam().lap);
}

// The lap is 1 plus the whole laps driven: 95 / 40 = 2.375 gives 3, and 1859 / 40 = 46.475 gives
// 47. Exactly 40 already counts as the second lap, while 39.9 does not.
INSTANTIATE_TEST_SUITE_P(Progress, LapTest,
                         ::testing::Values(LapCase{"Start", 0.f, 1}, LapCase{"JustBeforeTheLine", 39.9f, 1},
                                           LapCase{"OnTheLine", 40.f, 2}, LapCase{"ThirdLap", 95.f, 3},
                                           LapCase{"FarFrom1860", 1859.f, 47}),
                         [](const ::testing::TestParamInfo<LapCase>& info) { return std::string(info.param.name); });

TEST_F(RouteTest, TheTrackerMovesTheTargetAheadAndAdvancesOncePassed) {
  WaypointManager* route = Square(false);
  GameObject* car = GameObject::Create("Car");
  auto* tracker = car->AddComponent<TrackManager>();
  GameObject* target = GameObject::Create("Target");
  tracker->circuit = route;
  tracker->target = target->transform();
  car->transform()->set_position({0.f, 0.f, 2.f});
  // One frame is enough: the tracker advances its progress and moves the target in the same
  // update, with the car 2 units past the start.
  Step();
  EXPECT_GT(tracker->_progressDistance, 0.f) << "the car is past the start point";
  EXPECT_GT(target->transform()->position().z, car->transform()->position().z);
}

struct NearRouteCase {
  const char* name;
  Vector3 car;     // the square's first side runs from the origin along +z
  float progress;  // after one frame from the start
};

class NearRouteTest : public RouteTest, public ::testing::WithParamInterface<NearRouteCase> {};

// The tracker has no target here, so progress has to advance without one to move.
TEST_P(NearRouteTest, ProgressFollowsOnlyACarNearItsProgressPoint) {
  auto* tracker = GameObject::Create("Car")->AddComponent<TrackManager>();
  tracker->circuit = Square(false);
  tracker->transform()->set_position(GetParam().car);
  Step();
  // Progress grows by half the straight distance between the car and its progress point. At (3, 0,
  // 4) the distance is 5, which gives 2.5.
  EXPECT_NEAR(tracker->_progressDistance, GetParam().progress, 1e-4f);
}

// The limit is a distance of 10, which (6, 0, 8) meets exactly and so gains 5, while (6, 0, 8.01)
// is just beyond it and gains nothing. A car behind the point does not lose progress either.
INSTANTIATE_TEST_SUITE_P(
    Places, NearRouteTest,
    ::testing::Values(NearRouteCase{"OnTheRoutePastThePoint", {0.f, 0.f, 2.f}, 1.f},
                      NearRouteCase{"BesideTheRoute", {3.f, 0.f, 4.f}, 2.5f},
                      NearRouteCase{"AtTheLimit", {6.f, 0.f, 8.f}, 5.f},
                      NearRouteCase{"BehindThePoint", {0.f, 0.f, -2.f}, 0.f},
                      NearRouteCase{"JustOffTheRoute", {6.f, 0.f, 8.01f}, 0.f},
                      NearRouteCase{"FarOffTheRoute", {40.f, 0.f, 30.f}, 0.f}),
    [](const ::testing::TestParamInfo<NearRouteCase>& info) { return std::string(info.param.name); });

// ---- Race position and read-outs ----

struct PositionCase {
  const char* name;
  float player;
  // Progress of the other cars in no particular order: the position counts them and does not need
  // them sorted.
  std::vector<float> others;
  int position;
};

class RacePositionTest : public ::testing::TestWithParam<PositionCase> {};

TEST_P(RacePositionTest, OnlyCarsStrictlyAheadCount) {
  EXPECT_EQ(RacePosition(GetParam().player, GetParam().others), GetParam().position);
}

// At 25 only the car at 30 is ahead, which makes second place. At 10 the cars at 30 and 20 are
// ahead and the level one does not count, which makes third. On the grid all share first place.
INSTANTIATE_TEST_SUITE_P(
    Orders, RacePositionTest,
    ::testing::Values(PositionCase{"Leading", 50.f, {10.f, 20.f, 30.f}, 1},
                      PositionCase{"Last", 5.f, {10.f, 20.f, 30.f}, 4},
                      PositionCase{"Second", 25.f, {10.f, 20.f, 30.f}, 2},
                      PositionCase{"LevelWithTheLeaderSharesFirst", 30.f, {10.f, 30.f, 20.f}, 1},
                      PositionCase{"LevelWithTheThirdIsThird", 10.f, {10.f, 30.f, 20.f}, 3},
                      PositionCase{"AllOnTheGrid", 0.f, {0.f, 0.f, 0.f}, 1}),
    [](const ::testing::TestParamInfo<PositionCase>& info) { return std::string(info.param.name); });

TEST(RaceTextTest, FinishAndSpeedTexts) {
  EXPECT_EQ(FinishText(1), "You finished 1st.");
  EXPECT_EQ(FinishText(2), "You finished 2nd.");
  EXPECT_EQ(FinishText(3), "You finished 3rd.");
  EXPECT_EQ(FinishText(4), "You finished 4th.");
  EXPECT_EQ(KphText(0), "000");
  EXPECT_EQ(KphText(7), "007");
  EXPECT_EQ(KphText(42), "042");
  EXPECT_EQ(KphText(123), "123");
}

// The read-out of the player's car in either unit.
struct ReadOutCase {
  const char* name;
  SpeedType unit;
  float forward;  // metres a second
  const char* speed;
  // The value "before" means that the panel must not be written, so it keeps the text the test put
  // there.
  const char* panel;
};

class RaceReadOutTest : public CarFixture, public ::testing::WithParamInterface<ReadOutCase> {};

TEST_P(RaceReadOutTest, TheSpeedShowsInTheCarsUnitAndZerosWhenStandingOrBackwards) {
  GameObject* hud = GameObject::Create("Hud");
  auto* speed = GameObject::Create("Speed", hud->transform())->AddComponent<engine::Text>();
  auto* panel = GameObject::Create("Panel", hud->transform())->AddComponent<engine::Text>();
  auto* unit = GameObject::Create("Unit", hud->transform())->AddComponent<engine::Text>();
  panel->set_text("before");
  // Only the three labels and one car are assigned. The lamps, cameras and dials stay empty, so
  // the update also has to run with a partial HUD.
  auto* ui = hud->AddComponent<UiManager>();
  ui->speedText = speed;
  ui->panelText = panel;
  ui->speedUnitLabel = unit;
  ui->cars.emplace_back(car);
  car->speedType = GetParam().unit;
  body->set_velocity({0.f, 0.f, GetParam().forward});
  // The first frame fills the read-outs from the velocity set just before it.
  Step();
  EXPECT_EQ(speed->text(), GetParam().speed);
  EXPECT_EQ(panel->text(), GetParam().panel);
}

// Fractions are dropped: 10 m/s is 22.37 mph and shows as 22. Only km/h is padded to three digits,
// yet a car that stands or rolls backwards shows 000 in either unit.
INSTANTIATE_TEST_SUITE_P(
    Units, RaceReadOutTest,
    ::testing::Values(ReadOutCase{"KphThreeDigits", SpeedType::KPH, 10.f, "036", "036 Km/h"},
                      ReadOutCase{"KphFast", SpeedType::KPH, 40.f, "144", "144 Km/h"},
                      ReadOutCase{"Mph", SpeedType::MPH, 10.f, "22", "22 mph"},
                      ReadOutCase{"Standing", SpeedType::KPH, 0.f, "000", "before"},
                      ReadOutCase{"Backwards", SpeedType::MPH, -4.f, "000", "before"}),
    [](const ::testing::TestParamInfo<ReadOutCase>& info) { return std::string(info.param.name); });

using RaceMenuTest = testsupport::EngineTest;

TEST_F(RaceMenuTest, PauseRestoresTheTimeScaleAndListenerVolumeThatWereThere) {
  auto* menu = GameObject::Create("Menu")->AddComponent<MenuPause>();
  // Neither this scale nor the volume below is 1, so a menu that simply restored 1 on closing
  // would fail.
  engine::Time::set_timeScale(0.5f);
  engine::AudioListener::set_volume(0.6f);
  menu->OnMenuStatusChange(true);
  EXPECT_EQ(engine::Time::timeScale(), 0.f);
  EXPECT_EQ(engine::AudioListener::volume(), 0.f) << "the race falls silent";
  EXPECT_TRUE(MenuPause::paused);
  menu->OnMenuStatusChange(true);  // already paused: the saved scale and volume stay
  // Had the second opening saved the state again, it would have saved the zeros of the pause, and
  // closing would leave the race frozen and silent.
  menu->OnMenuStatusChange(false);
  EXPECT_EQ(engine::Time::timeScale(), 0.5f);
  EXPECT_FLOAT_EQ(engine::AudioListener::volume(), 0.6f);
  EXPECT_FALSE(MenuPause::paused);
  // The time scale is static and not part of any object, so the test puts it back to 1 itself.
  engine::Time::set_timeScale(1.f);
}

// A pause button 100 units square centred on (200, 100) of the screen, whose sprite is the right half
// of an 8 x 4 texture: opaque in its left half, clear in its right one.
class PauseHitTest : public testsupport::EngineTest {
 protected:
  void SetUp() override {
    GameObject* go = GameObject::CreateWith<engine::RectTransform>("Pause");
    go->transform()->set_position({200.f, 100.f, 0.f});
    image = go->AddComponent<engine::Image>();
    texture = std::make_shared<engine::Texture2D>(8, 4);
    texture->set_name("Pause button");
    for (int x = 0; x < 8; ++x)
      for (int y = 0; y < 4; ++y) texture->SetPixel(x, y, engine::Color(1.f, 1.f, 1.f, x == 4 || x == 5 ? 1.f : 0.f));
    // The sprite starts at texel 4, so the opaque columns 4 and 5 are its left two of four.
    // Reading the texture from column 0 instead would find clear pixels where the button is
    // opaque.
    image->set_spritePicture(engine::Sprite::Create(texture, {4.f, 0.f, 4.f, 4.f}, {0.5f, 0.5f}));
    pause = go->AddComponent<MenuPause>();
  }
  std::vector<std::string> Errors() const { return log.Messages(engine::LogType::Error); }
  engine::Image* image = nullptr;
  std::shared_ptr<engine::Texture2D> texture;
  MenuPause* pause = nullptr;
};

struct HitCase {
  const char* name;
  engine::Vector2 point;  // on the screen
  bool hit;
};

class PauseHitPointTest : public PauseHitTest, public ::testing::WithParamInterface<HitCase> {};

// No frame runs before the question, so the hit test must work without the component having
// started.
TEST_P(PauseHitPointTest, APointerHitsOnlyWhereTheSpritesPixelIsOpaqueEnough) {
  EXPECT_EQ(pause->IsRaycastLocationValid(GetParam().point), GetParam().hit);
}

// Between the centres of the last opaque texel (x 187.5) and the first clear one (212.5) the blended
// alpha falls from 1 to 0.
INSTANTIATE_TEST_SUITE_P(
    Points, PauseHitPointTest,
    ::testing::Values(HitCase{"OpaqueHalf", {170.f, 100.f}, true}, HitCase{"ClearHalf", {240.f, 100.f}, false},
                      HitCase{"HalfBlendedAtTheEdge", {200.f, 120.f}, true},
                      HitCase{"JustOverATenth", {206.5f, 100.f}, true},   // alpha 0.24
                      HitCase{"JustUnderATenth", {211.5f, 100.f}, false},  // alpha 0.04
                      HitCase{"LeftOfTheRectangle", {149.f, 100.f}, false},
                      HitCase{"AboveTheRectangle", {170.f, 151.f}, false}),
    [](const ::testing::TestParamInfo<HitCase>& info) { return std::string(info.param.name); });

TEST_F(PauseHitTest, AReadableTextureStartsQuietlyAndAnUnreadableOneSaysWhyAndTakesTheWholeRectangle) {
  Step();
  EXPECT_TRUE(Errors().empty());

  // The first button has already started, so only the second one meets the unreadable texture and
  // reports it.
  texture->set_isReadable(false);
  GameObject* second = GameObject::CreateWith<engine::RectTransform>("Second pause");
  second->AddComponent<engine::Image>()->set_spritePicture(image->spritePicture());
  auto* unreadable = second->AddComponent<MenuPause>();
  Step();
  // The texture's own message comes first, when its pixels are asked for, and the menu's line
  // follows. Nothing more is logged, so the failure is reported once.
  EXPECT_EQ(Errors(), (std::vector<std::string>{"Texture 'Pause button' is not readable: its pixels are kept for drawing only",
                                                MenuPause::kNeedsReadableTexture}));
  // The second button stands at the origin and reaches from -50 to 50. The point at 40 is in the
  // clear half and still hits, while 60 is outside and does not.
  EXPECT_TRUE(unreadable->IsRaycastLocationValid({40.f, 0.f})) << "the clear half of its rectangle at the origin";
  EXPECT_FALSE(unreadable->IsRaycastLocationValid({60.f, 0.f}));
}

TEST_F(PauseHitTest, APauseWithoutAPictureSaysSoAlone) {
  // Done before the first frame, so the component already finds no picture when it starts.
  image->set_sprite("Renamed");  // another sprite: the picture goes
  GameObject::Create("No image")->AddComponent<MenuPause>();
  Step();
  // One line from each component: an image without a picture and an object without an image are
  // reported alike, and no texture adds a message of its own.
  EXPECT_EQ(Errors(), (std::vector<std::string>{MenuPause::kNeedsReadableTexture, MenuPause::kNeedsReadableTexture}));
  EXPECT_TRUE(pause->IsRaycastLocationValid({240.f, 100.f}));
}

TEST_F(RaceMenuTest, TheMenuBringsAnEventSystemOnlyToASceneWithoutOne) {
  GameObject::Create("Menu")->AddComponent<MainMenu>();
  // No frame has run since the menu was added, so the event system is made while the menu wakes.
  GameObject* events = GameObject::FindByPath("EventSystem");
  ASSERT_NE(events, nullptr);
  ASSERT_NE(events->GetComponent<engine::EventSystem>(), nullptr);
  auto* input = events->GetComponent<engine::StandaloneInputModule>();
  ASSERT_NE(input, nullptr);
  EXPECT_TRUE(input->forceModuleActive);
  GameObject::Create("Another menu")->AddComponent<MainMenu>();
  // The second menu finds the first one's event system and adds no other, so the scene is left
  // with one.
  EXPECT_EQ(engine::FindObjectsOfType<engine::EventSystem>().size(), 1u);
}

using RaceCameraTest = testsupport::EngineTest;

TEST_F(RaceCameraTest, TheGridDollyReachesTheGridAndHandsOverToTheRaceView) {
  GameObject* hud = GameObject::Create("Hud");
  GameObject* button = GameObject::Create("CameraButton", hud->transform());
  // Starts hidden, as does the race camera, so that finding them shown proves the hand-over took
  // place.
  button->SetActive(false);
  GameObject* raceCamera = GameObject::Create("Static Camera");
  raceCamera->SetActive(false);
  auto* ui = hud->AddComponent<UiManager>();
  ui->cameraButton = button;
  ui->cameras.emplace_back(raceCamera);
  GameObject* grid = GameObject::Create("Grid");
  grid->transform()->set_position({0.f, 0.f, 10.f});
  GameObject* dolly = GameObject::Create("Dolly");
  auto* cam = dolly->AddComponent<StartingGridDollyCam>();
  cam->target = grid->transform();
  cam->uiManager = ui;
  RunFor(1.0);
  EXPECT_NEAR(dolly->transform()->position().z, 4.f, 0.2f) << "four units a second";
  EXPECT_FALSE(button->activeSelf());
  // The dolly covers 4 units a second towards z = 10 and hands over within 3 units of it. That is
  // past z = 7, after about 1.75 s.
  RunFor(1.0);
  EXPECT_TRUE(button->activeSelf()) << "closer than the stop distance the race view takes over";
  EXPECT_TRUE(raceCamera->activeSelf());
  // It switches itself off afterwards, so the hand-over and the start sequence are not triggered
  // again in later frames.
  EXPECT_FALSE(cam->enabled());
}

TEST_F(RaceCameraTest, AnAerialCameraWithoutATargetSaysSoAndStaysStill) {
  GameObject* go = GameObject::Create("Ariel Camera");
  go->transform()->set_position({1.f, 2.f, 3.f});
  go->AddComponent<ArielCam>();
  RunFor(0.5);
  EXPECT_TRUE(log.Contains("Ariel Cam Error: A Target Game Object must be assigned."));
  // Without a target there is no centre to circle, so half a second of frames must leave the
  // camera exactly where it was put.
  EXPECT_EQ(go->transform()->position(), (Vector3{1.f, 2.f, 3.f}));
}

TEST_F(RaceMenuTest, TheMenuComesFromItsTemplateOnlyWhenTheSceneHasNone) {
  engine::Prefab::Register("RaceKit/Menu", [](GameObject* root) { root->AddComponent<MainMenu>(); });
  // Each wakes once its object is switched on, with its template set.
  for (const char* name : {"Race", "Again"}) {
    GameObject* go = GameObject::Create(name);
    // Menu acts when it wakes. On an active object that would happen inside AddComponent, before
    // the template's name is assigned.
    go->SetActive(false);
    go->AddComponent<Menu>()->templateMenu = "RaceKit/Menu";
    go->SetActive(true);
    // Inactive menus are counted too, so a second menu that is merely hidden would fail as well.
    // The second round finds the menu from the first and makes none.
    EXPECT_EQ(engine::FindObjectsOfType<MainMenu>(true).size(), 1u) << name << ": one menu is enough";
  }
}

// ---- The demo scene ----

// A player on the keys: throttle held, steering towards the point the car's tracker keeps ahead of it.
struct KeyDriver : engine::MonoBehaviour {
  engine::WeakRef<engine::Transform> aim;
  void Update() override {
    engine::Transform* target = aim.get();
    // Without a target the keys are left as they were last set.
    if (!target) return;
    const Vector3 local = transform()->InverseTransformPoint(target->position());
    // The angle to the aim from straight ahead, positive to the right. A point 1 to the right and
    // 10 ahead gives about 0.1 radians and presses the right key.
    const float angle = std::atan2(local.x, local.z);
    engine::Input::SimulateKey(engine::KeyCode::UpArrow, true);
    // Set in each frame to pressed or released, so a key goes up again once the car points within
    // 0.05 radians, about 3 degrees, of the aim.
    engine::Input::SimulateKey(engine::KeyCode::LeftArrow, angle < -0.05f);
    engine::Input::SimulateKey(engine::KeyCode::RightArrow, angle > 0.05f);
  }
};

class LapRaceSceneTest : public testsupport::EngineTest {
 protected:
  void SetUp() override {
    RegisterLapRaceDemo();
    TheManager::menu = true;  // as the garage leaves it
    engine::SceneManager::LoadScene(kLapRaceScene);
    // The scene is searched only after a frame has run, so that its objects exist and have woken.
    Step();
    ui = GameObject::FindByPath("RaceHud")->GetComponent<UiManager>();
    // A fatal failure in SetUp keeps the test's body from running, so the tests can use ui without
    // checking it again.
    ASSERT_NE(ui, nullptr);
    ASSERT_EQ(ui->cars.size(), 4u);
  }
  static std::string TextAt(const std::string& path) {
    GameObject* go = GameObject::FindByPath(path);
    engine::Text* text = go ? go->GetComponent<engine::Text>() : nullptr;
    // A text no label shows, so a wrong path fails the comparison with a readable message instead
    // of ending the run.
    return text ? text->text() : std::string("<none>");
  }
  static bool Shown(const std::string& path) {
    GameObject* go = GameObject::FindByPath(path);
    // Asks for the whole chain of parents, as an object that is active itself is still unseen
    // under an inactive one.
    return go && go->activeInHierarchy();
  }
  // Runs until the grid camera has handed over to the race view (a few seconds).
  void UntilOnTheGrid() {
    // The limit of 600 frames turns a camera that never arrives into a failed check instead of an
    // endless run.
    for (int frame = 0; frame < 600 && !Shown("RaceHud/CameraButton"); ++frame) Step();
    ASSERT_TRUE(Shown("RaceHud/CameraButton")) << "the grid camera reaches the grid";
  }
  UiManager* ui = nullptr;
};

TEST_F(LapRaceSceneTest, TheLampsHoldTheCarsThenTheRaceRunsToItsFinish) {
  CarEngine* player = ui->cars.front().get();
  ASSERT_NE(player->GetComponent<CarControl>(), nullptr) << "the player's car is driven by the keys";
  EXPECT_EQ(player->GetComponent<AiControl>(), nullptr);
  // The car's own tracker keeps this target ahead of it, so the simulated player follows the route
  // as the car progresses.
  player->gameObject()->AddComponent<KeyDriver>()->aim = player->GetComponent<TrackManager>()->target;
  UntilOnTheGrid();
  // The start sequence begins when the grid camera hands over, so this time is counted from there.
  // The release falls in the second after it.
  RunFor(10.5);
  EXPECT_FALSE(ui->running);
  EXPECT_LT(player->CurrentSpeed(), 0.5f) << "held on the grid with the throttle down";
  for (const auto& car : ui->cars) EXPECT_FALSE(car->_start);
  // The lamps take turns: with the third one lit, the first is out again.
  EXPECT_TRUE(GameObject::FindByPath("StartLights/Lamp 3")->activeSelf());
  EXPECT_FALSE(GameObject::FindByPath("StartLights/Lamp 1")->activeSelf());
  RunFor(1.0);
  EXPECT_TRUE(ui->running);
  for (const auto& car : ui->cars) EXPECT_TRUE(car->_start);

  RunFor(8.0);
  EXPECT_GT(player->GetCurrentKPH(), 10.f) << "the cars drive along the route";
  EXPECT_EQ(TextAt("RaceHud/Speedometer/Speed"), KphText(static_cast<int>(player->GetCurrentKPH())));

  // Runs in whole seconds until the finish, with 150 as the limit for a race that does not end.
  for (int second = 0; second < 150 && !ui->finished(); ++second) RunFor(1.0);
  ASSERT_TRUE(ui->finished()) << "lap " << ui->lap;
  // The race ends when the player begins a lap beyond the last one, so the counter stands one
  // above the total.
  EXPECT_EQ(ui->lap, ui->totalLaps + 1);
  EXPECT_TRUE(GameObject::FindByPath("RaceHud/FinalMenu")->activeSelf());
  EXPECT_EQ(TextAt("RaceHud/FinalMenu/Result"), FinishText(ui->position));
  for (std::size_t i = 1; i < ui->cars.size(); ++i)
    EXPECT_GT(ui->cars[i]->GetComponent<TrackManager>()->_progressDistance, 0.f) << "car " << i << " raced too";
}

TEST_F(LapRaceSceneTest, ThePauseToggleStopsTimeAndSoundAndResumeBringsThemBack) {
  engine::Time::set_timeScale(0.8f);
  engine::AudioListener::set_volume(0.7f);
  // The call returns how many handlers took the click. Zero would mean the button is missing its
  // handler, and the checks below would then blame the wrong part.
  ASSERT_GT(engine::ExecuteEvents::PointerClick(GameObject::FindByPath("Menu/Pause"), {}), 0);
  EXPECT_EQ(engine::Time::timeScale(), 0.f);
  EXPECT_EQ(engine::AudioListener::volume(), 0.f);
  EXPECT_TRUE(MenuPause::paused);
  ASSERT_GT(engine::ExecuteEvents::PointerClick(GameObject::FindByPath("Menu/Resume"), {}), 0);
  EXPECT_EQ(engine::Time::timeScale(), 0.8f) << "the time scale that was there";
  EXPECT_FLOAT_EQ(engine::AudioListener::volume(), 0.7f) << "and the listener's volume";
  EXPECT_FALSE(MenuPause::paused);
  engine::Time::set_timeScale(1.f);
}

TEST_F(LapRaceSceneTest, ARestartFromThePauseGivesBackTheSoundAndTheTime) {
  engine::AudioListener::set_volume(0.7f);
  ASSERT_GT(engine::ExecuteEvents::PointerClick(GameObject::FindByPath("Menu/Pause"), {}), 0);
  ASSERT_EQ(engine::AudioListener::volume(), 0.f);
  // Reloads the scene while it is paused and without closing the menu, so the toggle never gets
  // the chance to restore anything.
  ui->SceneLoad();  // the final menu's restart
  Step();
  // The volume and the paused flag are static and outlive the scene. They have to be given back
  // during the reload, or the new race would start silent and marked as paused.
  EXPECT_FLOAT_EQ(engine::AudioListener::volume(), 0.7f);
  EXPECT_EQ(engine::Time::timeScale(), 1.f);
  EXPECT_FALSE(MenuPause::paused);
  EXPECT_EQ(engine::SceneManager::GetActiveScene().name(), kLapRaceScene);
}

TEST_F(LapRaceSceneTest, TheSceneWakesWithoutErrorsAndTheMenuBringsItsEventSystem) {
  Step();
  EXPECT_TRUE(log.Messages(engine::LogType::Error).empty()) << "the pause button's picture is readable";
  ASSERT_NE(GameObject::FindByPath("EventSystem"), nullptr);
  GameObject* pause = GameObject::FindByPath("Menu/Pause");
  const Vector3 middle = pause->transform()->position();
  // Takes the button's own position as the screen point, so the check holds wherever the scene
  // places it.
  EXPECT_TRUE(pause->GetComponent<MenuPause>()->IsRaycastLocationValid({middle.x, middle.y}))
      << "the middle of the button takes a pointer";
}

TEST_F(LapRaceSceneTest, TheGridCameraOpensTheRaceViewWhoseReadOutsFollowTheCarAndItsButtonSwitchesCameras) {
  EXPECT_FALSE(Shown("RaceHud/Speedometer"));
  EXPECT_FALSE(Shown("RaceHud/CameraButton"));
  EXPECT_TRUE(Shown("Cameras/Grid Camera"));
  EXPECT_FALSE(Shown("Cameras/Static Camera"));
  UntilOnTheGrid();
  EXPECT_LT(engine::Time::time(), 4.f) << "a short move to the grid";
  EXPECT_TRUE(Shown("RaceHud/Speedometer"));
  EXPECT_TRUE(Shown("Cameras/Static Camera"));
  EXPECT_FALSE(Shown("Cameras/Driver Camera"));
  EXPECT_FALSE(GameObject::FindByPath("Cameras/Grid Camera")->GetComponent<StartingGridDollyCam>()->enabled());
  // The car is still held by the lamps at this moment, so the read-out has been switched on but
  // has nothing to show.
  EXPECT_EQ(TextAt("RaceHud/Speedometer/Speed"), "000");

  CarEngine* player = ui->cars.front().get();
  // The driver joins only after the hand-over, so the check of the standing read-out above is made
  // without any throttle.
  player->gameObject()->AddComponent<KeyDriver>()->aim = player->GetComponent<TrackManager>()->target;
  while (!ui->running) Step();
  auto* gear = GameObject::FindByPath("RaceHud/Speedometer/Gear")->GetComponent<engine::Image>();
  auto* revs = GameObject::FindByPath("RaceHud/Speedometer/RevsBar")->GetComponent<engine::Slider>();
  std::vector<std::string> gears;
  float highestRevs = 0.f;
  for (int frame = 0; frame < 15 * 60; ++frame) {  // long enough for the first shift
    Step();
    // Adds a sprite only when it differs from the last one, so the list holds the order of the
    // gears shown and not one entry for each frame.
    if (gears.empty() || gears.back() != gear->sprite()) gears.push_back(gear->sprite());
    highestRevs = std::max(highestRevs, revs->value());
  }
  EXPECT_GT(player->GetCurrentKPH(), 10.f);
  EXPECT_EQ(TextAt("RaceHud/Speedometer/Speed"), KphText(static_cast<int>(player->GetCurrentKPH())));
  // The revs are cut to a whole number for the text, as the speed is.
  EXPECT_EQ(TextAt("RaceHud/Speedometer/Revs"), std::to_string(static_cast<int>(player->GetCurrentRPM())));
  EXPECT_GT(highestRevs, 2000.f);
  ASSERT_GE(gears.size(), 2u) << "the gear read-out changes with the car";
  EXPECT_EQ(gears[0], "Gear1");
  EXPECT_EQ(gears[1], "Gear2");

  GameObject* button = GameObject::FindByPath("RaceHud/CameraButton");
  // The expected view after each click. It starts from the static camera, and the third click
  // comes round to it again. The flag marks the view from inside the car.
  const std::vector<std::pair<std::string, bool>> views{
      {"Driver Camera", true}, {"Ariel Camera", false}, {"Static Camera", false}};
  for (const auto& [name, inside] : views) {
    ASSERT_GT(engine::ExecuteEvents::PointerClick(button, {}), 0);
    Step();
    EXPECT_EQ(TextAt("RaceHud/CameraButton/Label"), name);
    EXPECT_TRUE(Shown("Cameras/" + name));
    // The car is told of the inside view through this number, which also lets its dials and
    // steering wheel move.
    EXPECT_EQ(player->interiorActive, inside ? 1 : 0) << name;
    EXPECT_EQ(Shown("RaceHud/InteriorHigh"), inside) << name;
    // The dials inside the car take the place of the HUD's speedometer, so exactly one of the two
    // is shown in each view.
    EXPECT_EQ(Shown("RaceHud/Speedometer"), !inside) << name;
  }
}

// A player holding only the throttle, never steering: the car leaves the round route at its first bend.
TEST_F(LapRaceSceneTest, ACarThatLeavesTheRouteGainsNoLapsAndStaysBehindTheCarsOnIt) {
  CarEngine* player = ui->cars.front().get();
  const TrackManager* tracker = player->GetComponent<TrackManager>();
  UntilOnTheGrid();
  while (!ui->running) Step();
  // Pressed once and never released, with no steering key, so the car runs straight on where the
  // route bends.
  engine::Input::SimulateKey(engine::KeyCode::UpArrow, true);
  for (int second = 0; second < 100 && !ui->finished(); ++second) RunFor(1.0);
  EXPECT_FALSE(ui->finished()) << "the race is not over for a car that left the route";
  EXPECT_EQ(ui->lap, 1);
  EXPECT_EQ(TextAt("RaceHud/Lap"), "1");
  // Progress follows the car only while it is within 10 units of its progress point, so it stops
  // soon after the car leaves the bend, however far the car drives on.
  EXPECT_LT(tracker->_progressDistance, 60.f) << "no further than the first bend";
  // Last of four: the other three have more progress and are therefore all strictly ahead.
  EXPECT_EQ(ui->position, 4);
  for (std::size_t i = 1; i < ui->cars.size(); ++i)
    EXPECT_GT(ui->cars[i]->GetComponent<TrackManager>()->CurrentLap(), 1) << "car " << i << " laps the route";
}

struct LapsCase {
  const char* name;
  // Placed in the JSON as it stands, so \"3\" with its quotes is a text and not a number.
  const char* value;
  int laps;  // the race's
  bool refused;
};

class RaceLapsFieldTest : public testsupport::EngineTest, public ::testing::WithParamInterface<LapsCase> {};

TEST_P(RaceLapsFieldTest, ARaceOfNoLapsIsRefusedNamingTheField) {
  RegisterLapRaceDemo();
  std::vector<engine::AuthoredFileError> errors;
  // The subscription is kept in a variable so that it lasts until the test ends and covers the
  // loading of the scene below.
  auto sub = engine::AuthoredFiles::Errors().Subscribe([&](const engine::AuthoredFileError& e) { errors.push_back(e); });
  const engine::JsonTree doc = engine::JsonTree::parse(
      std::string(R"({"objects": [{"name": "RaceHud", "components": [{"type": "UiManager", "totalLaps": )") +
      GetParam().value + "}]}]}");
  // The document is captured by value, as the function runs only later, when the scene is loaded.
  engine::SceneManager::RegisterScene("Laps", [doc] {
    std::string error;
    // A refused field does not make the build fail: the object is still made and the error is
    // reported separately.
    EXPECT_TRUE(engine::SceneFile::Build(doc, error, "Scenes/Laps.json")) << error;
  });
  engine::SceneManager::LoadScene("Laps");
  Step();
  // A refused value leaves the field at its default of 2, so the race still has laps to run.
  EXPECT_EQ(GameObject::FindByPath("RaceHud")->GetComponent<UiManager>()->totalLaps, GetParam().laps);
  if (!GetParam().refused) {
    EXPECT_TRUE(errors.empty());
    return;
  }
  // Exactly one error, naming both the object and the field, so a scene's author can find the
  // entry.
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_EQ(errors[0].object, "RaceHud");
  EXPECT_EQ(errors[0].field, "UiManager.totalLaps");
}

// One is the smallest count accepted. Zero and -1 are refused as numbers, and the text is refused
// although it spells a valid count.
INSTANTIATE_TEST_SUITE_P(Values, RaceLapsFieldTest,
                         ::testing::Values(LapsCase{"One", "1", 1, false}, LapsCase{"Five", "5", 5, false},
                                           LapsCase{"None", "0", 2, true}, LapsCase{"Negative", "-1", 2, true},
                                           LapsCase{"Text", "\"3\"", 2, true}),
                         [](const ::testing::TestParamInfo<LapsCase>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace game::racekit
