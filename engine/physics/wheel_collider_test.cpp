/*
 * Runs wheel colliders through whole physics steps and compares the outcome with figures worked
 * out by hand, after checking the friction curve on its own. The rig lays a road and builds a car;
 * a test then sets the wheels' inputs, advances the world and reads back contacts, poses and
 * speeds. Inputs stay on the wheels until they are next set, so later phases of a test start from
 * the motion the earlier ones left. The expected figures count 0.02 s to a step.
 */
#include "engine/physics/wheel_collider.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/core/statics.h"
#include "engine/core/time.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics.h"
#include "engine/physics/rigidbody.h"
#include "engine/physics/physics_test_fixture.h"

namespace engine {
namespace {

// The friction curve's value (stiffness included) at a slip, for the default forward curve.
struct CurveCase {
  // Becomes part of the test's name, so it must be unique in its list and hold only letters,
  // digits and underscores.
  const char* name;
  float slip;
  float stiffness;
  float expected;
};

class FrictionCurveTest : public ::testing::TestWithParam<CurveCase> {};

TEST_P(FrictionCurveTest, Evaluates) {
  WheelFrictionCurve curve{0.4f, 1.f, 0.8f, 0.5f, GetParam().stiffness};
  EXPECT_NEAR(curve.Evaluate(GetParam().slip), GetParam().expected, 1e-5f);
}

// Slip 0.2 is halfway to the extremum, where the parabola gives 1 - (1 - 0.5)² = 0.75; stiffness 2
// doubles that to 1.5. Slip 0.6 is the middle of the fall, (1 + 0.5) / 2 = 0.75.
INSTANTIATE_TEST_SUITE_P(
    Curve, FrictionCurveTest,
    ::testing::Values(CurveCase{"standing", 0.f, 1.f, 0.f}, CurveCase{"halfway_up", 0.2f, 1.f, 0.75f},
                      CurveCase{"at_the_extremum", 0.4f, 1.f, 1.f}, CurveCase{"halfway_down", 0.6f, 1.f, 0.75f},
                      CurveCase{"at_the_asymptote", 0.8f, 1.f, 0.5f}, CurveCase{"far_beyond", 5.f, 1.f, 0.5f},
                      CurveCase{"backward_slip_like_forward", -0.4f, 1.f, 1.f},
                      CurveCase{"stiffness_scales", 0.2f, 2.f, 1.5f}, CurveCase{"no_stiffness_no_grip", 0.4f, 0.f, 0.f}),
    [](const ::testing::TestParamInfo<CurveCase>& info) { return std::string(info.param.name); });

// A 1200 kg car: a box body on four wheels, on a wide flat road.
class WheelRigTest : public PhysicsFixture {
 protected:
  void SetUp() override { Build(); }

  // Separate from SetUp so that a test can build the scene again; car, body and wheels then point
  // at the new objects.
  void Build() {
    GameObject* road = GameObject::Create("Road");
    road->transform()->set_position({0.f, -0.5f, 0.f});
    // One metre high and centred at -0.5, so the surface lies at y = 0, the level the height
    // checks count from.
    road->AddComponent<BoxCollider>()->size = {400.f, 1.f, 400.f};
    car = GameObject::Create("Car");
    car->transform()->set_position({0.f, 0.8f, 0.f});
    body = car->AddComponent<Rigidbody>();
    body->mass = 1200.f;
    body->centerOfMass = {0.f, -0.1f, 0.f};
    car->AddComponent<BoxCollider>()->size = {1.8f, 0.5f, 4.f};
    // Front left, front right, rear left, rear right: Drive relies on this order. The mounts sit
    // 0.2 m below the car's origin, which the expected heights include.
    const std::array<Vector3, 4> at{Vector3{-0.8f, -0.2f, 1.3f}, {0.8f, -0.2f, 1.3f}, {-0.8f, -0.2f, -1.3f},
                                    {0.8f, -0.2f, -1.3f}};
    for (std::size_t i = 0; i < 4; ++i) {
      GameObject* w = GameObject::Create("Wheel" + std::to_string(i), car->transform());
      w->transform()->set_localPosition(at[i]);
      wheels[i] = w->AddComponent<WheelCollider>();
      wheels[i]->radius = 0.35f;
      wheels[i]->suspensionDistance = 0.3f;
      wheels[i]->suspensionSpring = {35000.f, 4500.f, 0.5f};
    }
  }
  int Grounded() const {
    int n = 0;
    for (const WheelCollider* w : wheels) n += w->isGrounded() ? 1 : 0;
    return n;
  }
  // Motor torque goes to the rear pair, steering to the front pair, the brake to all four. Each
  // call overwrites all three inputs, so passing 0 releases what was set before.
  void Drive(float motor, float brake, float steer) {
    for (std::size_t i = 0; i < 4; ++i) {
      wheels[i]->motorTorque = i >= 2 ? motor : 0.f;
      wheels[i]->brakeTorque = brake;
      wheels[i]->steerAngle = i < 2 ? steer : 0.f;
    }
  }
  // Signed speed along the car's nose: sideways sliding does not count and rolling backward is
  // negative.
  float Speed() const { return Vector3::Dot(body->velocity(), car->transform()->forward()); }

  GameObject* car = nullptr;
  Rigidbody* body = nullptr;
  std::array<WheelCollider*, 4> wheels{};
};

TEST_F(WheelRigTest, AtRestTheCarSettlesOnItsSprings) {
  Steps(150);
  EXPECT_EQ(Grounded(), 4);
  EXPECT_NEAR(body->velocity().magnitude(), 0.f, 0.01f);
  // Each spring carries a quarter of the weight: 2943 N, 8.4 cm past its target of half the travel.
  const float quarter = 1200.f * 9.81f / 4.f;
  for (const WheelCollider* w : wheels) {
    WheelHit hit;
    // Must stop the test on failure, since hit keeps its defaults, a null collider among them,
    // when there is no contact.
    ASSERT_TRUE(w->GetGroundHit(hit));
    EXPECT_NEAR(hit.force, quarter, quarter * 0.03f);
    EXPECT_NEAR(hit.normal.y, 1.f, 1e-5f);
    EXPECT_NEAR(hit.point.y, 0.f, 1e-4f);
    EXPECT_EQ(hit.collider->name(), "Road");
    EXPECT_EQ(hit.surface, nullptr);
    EXPECT_NEAR(hit.forwardSlip, 0.f, 0.01f);
    EXPECT_NEAR(hit.sidewaysSlip, 0.f, 0.01f);
    Vector3 position;
    Quaternion rotation;
    w->GetWorldPose(position, rotation);
    EXPECT_NEAR(position.y, 0.35f, 0.01f) << "the wheel's centre one radius above the road";
    EXPECT_NEAR(w->rpm(), 0.f, 1.f);
  }
  // 0.15 + 2943 / 35000 = 0.234 m. The origin then rests at radius 0.35 + mount offset 0.2 +
  // remaining extension 0.066 = 0.616 m.
  const float compression = 0.15f + quarter / 35000.f;
  EXPECT_NEAR(car->transform()->position().y, 0.35f + 0.2f + 0.3f - compression, 0.01f);
}

TEST_F(WheelRigTest, MotorTorqueAcceleratesBrakesStopAndSteeringTurns) {
  Steps(50);
  Drive(600.f, 0.f, 0.f);
  int airborneSteps = 0;
  for (int i = 0; i < 250; ++i) {
    // One step at a time, so that even a single step with a wheel off the road is counted.
    Steps(1);
    airborneSteps += Grounded() < 4 ? 1 : 0;
  }
  EXPECT_EQ(airborneSteps, 0) << "the wheels stay on the road";
  const float speed = Speed();
  // Two wheels at 600 N m and 0.35 m push with about 3430 N, or 2.9 m/s² on 1200 kg: roughly 14
  // m/s after 5 s, before losses.
  EXPECT_GT(speed, 8.f);
  EXPECT_LT(speed, 30.f);
  EXPECT_NEAR(car->transform()->position().x, 0.f, 0.05f) << "straight ahead";
  EXPECT_GT(car->transform()->position().z, 20.f);
  // The driven wheels roll at the car's speed, give or take their slip.
  EXPECT_NEAR(wheels[2]->rpm() * 2.f * Mathf::PI / 60.f * 0.35f, speed, speed * 0.15f);
  WheelHit rear;
  ASSERT_TRUE(wheels[2]->GetGroundHit(rear));
  EXPECT_GT(rear.forwardSlip, 0.f) << "a driven wheel turns a little faster than the road goes";
  EXPECT_NEAR(rear.forwardDir.z, 1.f, 1e-3f);
  EXPECT_NEAR(rear.sidewaysDir.x, 1.f, 1e-3f);

  Drive(0.f, 2500.f, 0.f);
  Steps(200);
  EXPECT_NEAR(body->velocity().magnitude(), 0.f, 0.05f) << "braked to a stop";
  EXPECT_NEAR(wheels[0]->rpm(), 0.f, 1e-3f);

  // Steering right while driving turns the car to the right.
  const float zBefore = car->transform()->position().z;
  Drive(400.f, 0.f, 20.f);
  Steps(200);
  EXPECT_GT(car->transform()->position().x, 2.f);
  EXPECT_GT(car->transform()->position().z, zBefore);
  const float yaw = car->transform()->eulerAngles().y;
  EXPECT_GT(yaw, 20.f);
  EXPECT_LT(yaw, 270.f);
  EXPECT_EQ(Grounded(), 4);
  Vector3 position;
  Quaternion rotation;
  wheels[0]->GetWorldPose(position, rotation);
  // Spin turns about the axle, so the axle shows the steering alone.
  const Vector3 axle = rotation * Vector3::right();
  const Vector3 carRight = car->transform()->right();
  // The clamp keeps a dot product rounded just above 1 from turning acos into NaN. The angle has
  // no sign, so the cross product below tells right from left.
  EXPECT_NEAR(std::acos(std::clamp(Vector3::Dot(axle, carRight), -1.f, 1.f)) * Mathf::Rad2Deg, 20.f, 0.1f);
  EXPECT_GT(Vector3::Dot(Vector3::Cross(carRight, axle), car->transform()->up()), 0.f) << "turned to the right";
}

TEST_F(WheelRigTest, ALiftedCarsWheelsHangAndSpinFreely) {
  Steps(50);
  Physics::SetBodyState(*body, {{0.f, 5.f, 0.f}, {}, {}, {}});
  // Without gravity the body stays at 5 m, which the height check at the end needs.
  body->useGravity = false;
  // A 20 kg disc of radius 0.35 m has inertia 20 × 0.35² / 2 = 1.225, and 50 / 1.225 × 0.2 = 8.16
  // rad/s is 78 rpm.
  Drive(50.f, 0.f, 0.f);
  Steps(10);
  EXPECT_EQ(Grounded(), 0);
  WheelHit hit;
  EXPECT_FALSE(wheels[2]->GetGroundHit(hit));
  // 50 N m on 20 kg of radius 0.35 m for 0.2 s: 8.2 rad/s, less a little damping.
  EXPECT_NEAR(wheels[2]->rpm(), 78.f, 3.f);
  EXPECT_EQ(wheels[0]->rpm(), 0.f) << "undriven";
  Vector3 position;
  Quaternion rotation;
  wheels[0]->GetWorldPose(position, rotation);
  EXPECT_NEAR(position.y, 5.f - 0.2f - 0.3f, 1e-3f) << "at full travel";
}

TEST_F(WheelRigTest, EachWheelFindsTheGroundUnderItAlone) {
  // The road gone, a pad of its own under each wheel at its own height; a held car.
  GameObject::Find("Road")->GetComponent<BoxCollider>()->set_enabled(false);
  body->isKinematic = true;
  // The mounts are at 0.6, so a hanging wheel reaches down to 0.6 - 0.3 - 0.35 = -0.05, below each
  // of these heights.
  const std::array<float, 4> tops{0.05f, 0.1f, 0.15f, 0.2f};
  for (std::size_t i = 0; i < 4; ++i) {
    GameObject* pad = GameObject::Create("Pad" + std::to_string(i));
    const Vector3 mount = wheels[i]->transform()->position();
    // Half the pad's 0.4 m height is taken off, putting its top face at the chosen height.
    pad->transform()->set_position({mount.x, tops[i] - 0.2f, mount.z});
    pad->AddComponent<BoxCollider>()->size = {0.4f, 0.4f, 0.4f};
  }
  Steps(1);
  for (std::size_t i = 0; i < 4; ++i) {
    SCOPED_TRACE("wheel " + std::to_string(i));
    WheelHit hit;
    ASSERT_TRUE(wheels[i]->GetGroundHit(hit));
    EXPECT_EQ(hit.collider->name(), "Pad" + std::to_string(i));
    EXPECT_NEAR(hit.point.y, tops[i], 1e-4f);
  }
  // A pad moved from under one wheel leaves that wheel alone hanging.
  GameObject::Find("Pad3")->transform()->set_position({10.f, 0.f, 10.f});
  // Contacts are those of the last step, so the moved pad shows only after another one.
  Steps(1);
  EXPECT_EQ(Grounded(), 3);
  EXPECT_FALSE(wheels[3]->isGrounded());
}

// A car left standing: on the flat with no input, and on a gentle slope with its brake held.
struct ParkCase {
  const char* name;
  float slopeDegrees;  // the road rises ahead of the car
  float brake;
  Vector3 centerOfMass;
};

class ParkedCarTest : public WheelRigTest, public ::testing::WithParamInterface<ParkCase> {};

TEST_P(ParkedCarTest, StaysWhereItStoppedForAMinuteAndStillDrivesOff) {
  const ParkCase& c = GetParam();
  // A negative pitch lifts the nose. Road and car turn about their own origins, yet the surface
  // under the car rises only 0.5 / cos 6° - 0.5 = 0.003 m.
  const Quaternion slope = Quaternion::Euler(-c.slopeDegrees, 0.f, 0.f);
  GameObject::Find("Road")->transform()->set_rotation(slope);
  car->transform()->set_rotation(slope);
  body->centerOfMass = c.centerOfMass;
  Drive(0.f, c.brake, 0.f);
  Steps(150);
  ASSERT_EQ(Grounded(), 4);
  // Taken after 3 s of settling, so that only later creep counts against the 1 cm allowed over the
  // next 60 s.
  const Vector3 parked = car->transform()->position();
  Steps(3000);
  EXPECT_LT(Vector3::Distance(car->transform()->position(), parked), 0.01f);
  EXPECT_LT(body->velocity().magnitude(), 0.01f);
  Drive(800.f, 0.f, 0.f);
  Steps(100);
  EXPECT_GT(Speed(), 1.f) << "the held car drives off";
}

INSTANTIATE_TEST_SUITE_P(
    Parked, ParkedCarTest,
    ::testing::Values(ParkCase{"Flat", 0.f, 0.f, {0.f, -0.1f, 0.f}},
                      ParkCase{"FlatTailHeavy", 0.f, 0.f, {0.f, -0.1f, -0.3f}},
                      ParkCase{"FlatNoseHeavy", 0.f, 0.f, {0.f, -0.1f, 0.3f}},
                      ParkCase{"GentleSlopeBrakeHeld", 6.f, 1500.f, {0.f, -0.1f, 0.f}}),
    [](const ::testing::TestParamInfo<ParkCase>& info) { return std::string(info.param.name); });

TEST_F(WheelRigTest, TwoRunsGiveTheSamePosesBitForBit) {
  // Reads car, body and wheels through the fixture at each call, so the second run drives the
  // rebuilt car.
  auto record = [&] {
    std::vector<BodyState> trace;
    for (int i = 0; i < 300; ++i) {
      // Drives for 150 steps, coasts for 70, then brakes for 80; steering from step 61 to 199
      // spans both driving and coasting.
      Drive(i < 150 ? 500.f : 0.f, i >= 220 ? 1500.f : 0.f, i > 60 && i < 200 ? 15.f : 0.f);
      Steps(1);
      trace.push_back(Physics::GetBodyState(*body));
    }
    return trace;
  };
  const std::vector<BodyState> first = record();
  Statics::ResetAll();
  Build();
  const std::vector<BodyState> second = record();
  ASSERT_EQ(first.size(), second.size());
  for (std::size_t i = 0; i < first.size(); ++i)
    ASSERT_EQ(std::memcmp(&first[i], &second[i], sizeof(BodyState)), 0) << "step " << i;
  // Two runs that never moved would match as well, so the distance shows that the comparison
  // covered real motion.
  EXPECT_GT(first.back().position.magnitude(), 10.f) << "the run went somewhere";
}

}  // namespace
}  // namespace engine
