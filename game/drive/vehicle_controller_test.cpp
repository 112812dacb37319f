/*
 * Checks crash detection, impact vibration and the car in a loaded drive scene. The crash and
 * vibration tests run from tables, the first on a bare detector and the second on a car component
 * with no scene. The scene tests store preferences first, then load the drive, then move time on
 * by hand with FixedSteps or Step before they read the car. State passes between test and car
 * through PlayerPrefs keys, TheManager's static flags and simulated presses on the HUD. The counts
 * of physics steps therefore stand for time: 100 steps are two seconds.
 */
#include "game/drive/vehicle_controller.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <limits>
#include <string>
#include <vector>

#include "engine/core/statics.h"
#include "engine/physics/rigidbody.h"
#include "engine/prefs/player_prefs.h"
#include "engine/render/renderer.h"
#include "engine/ui/event_systems.h"
#include "game/drive/drive_test_support.h"
#include "platform/sdk/sdk_calls.h"

namespace game {
namespace {

// ---- Crash report ----

struct CrashCase {
  // Becomes the suffix of the test's name, so it must be unique within its suite and hold letters
  // and digits without spaces.
  std::string name;
  std::vector<float> speeds;   // horizontal speed at each physics step
  // Needs one entry per speed. The first is 0 in each case, since a first speed has nothing before
  // it to drop from.
  std::vector<float> reports;  // the crash reported at each step, 0 for none
};

class CrashDetectorTest : public ::testing::TestWithParam<CrashCase> {};

// One detector takes the whole row, because what a step reports depends on the speeds before it.
// In 20, 14, 8, 8, 2 the drop to 14 reports 6, the equal drop to 8 is held back, the steady step
// at 8 rearms, and the drop to 2 reports 6 again.
TEST_P(CrashDetectorTest, ReportsOncePerDropAndRearmsOnRecovery) {
  CrashDetector detector;
  std::vector<float> reports;
  for (float speed : GetParam().speeds) reports.push_back(detector.Step(speed));
  // Fatal on purpose: the loop below indexes both lists with the same counter.
  ASSERT_EQ(reports.size(), GetParam().reports.size());
  for (std::size_t i = 0; i < reports.size(); ++i) EXPECT_NEAR(reports[i], GetParam().reports[i], 1e-4f) << "step " << i;
}

// The rows pin both limits. A drop of 6 in one step counts and one of exactly 5 does not, and slow
// braking never adds up: three steps of 4 lose 12 in all and report nothing. In the last row the
// change of -4.5 is still too steep to rearm, so the following drop of 6 stays silent.
INSTANTIATE_TEST_SUITE_P(
    Drops, CrashDetectorTest,
    ::testing::Values(CrashCase{"ADropOfSixIsReportedOnce", {20.f, 14.f}, {0.f, 6.f}},
                      CrashCase{"TheNextDropWaitsForARearm", {20.f, 14.f, 8.f, 8.f, 2.f}, {0.f, 6.f, 0.f, 0.f, 6.f}},
                      CrashCase{"ADropOfFiveIsNoCrash", {20.f, 15.f}, {0.f, 0.f}},
                      CrashCase{"ASlowingOfFourAStepNeverReports", {20.f, 16.f, 12.f, 8.f}, {0.f, 0.f, 0.f, 0.f}},
                      CrashCase{"AChangeOfMinusFourAndAHalfDoesNotRearm", {20.f, 14.f, 9.5f, 3.5f}, {0.f, 6.f, 0.f, 0.f}}),
    [](const ::testing::TestParamInfo<CrashCase>& info) { return info.param.name; });

// ---- Vibration on impact ----

struct ImpactCase {
  std::string name;
  float impact;
  int amplitude;
};

// TestWithParam brings its own Test base, so a fixture that already has one takes its parameter
// through WithParamInterface instead.
class ImpactVibrationTest : public testsupport::EngineTest, public ::testing::WithParamInterface<ImpactCase> {};

TEST_P(ImpactVibrationTest, TheAmplitudeStaysWithinThePlatformsRange) {
  auto* car = engine::GameObject::Create("Car")->AddComponent<VehicleController>();
  car->OnImpact(GetParam().impact);
  const auto calls = platform::SdkCalls::Of("Android", "Vibrate");
  // Stops the test when there is no call, as calls[0] below would then read past the end.
  ASSERT_EQ(calls.size(), 1u);
  EXPECT_EQ(calls[0].args["amplitude"], GetParam().amplitude);
  EXPECT_EQ(calls[0].args["milliseconds"], 200);
  EXPECT_FALSE(calls[0].args.contains("refused"));
}

// Android takes amplitudes from 1 to 255, so the rows sit on and far outside both ends. Converting
// NaN or a float too large for an int is undefined in C++, which means the value has to be limited
// before it is converted, and NaN needs a defined result too: here 1.
INSTANTIATE_TEST_SUITE_P(Impacts, ImpactVibrationTest,
                         ::testing::Values(ImpactCase{"Soft", 5.f, 50}, ImpactCase{"AtTheTop", 46.f, 255},
                                           ImpactCase{"BeyondTheTop", 47.f, 255}, ImpactCase{"Huge", 5000.f, 255},
                                           ImpactCase{"HugeBackwards", -1e30f, 1},
                                           ImpactCase{"NoNumber", std::numeric_limits<float>::quiet_NaN(), 1}),
                         [](const ::testing::TestParamInfo<ImpactCase>& info) { return info.param.name; });

// ---- The car in the drive scene ----

class VehicleInDriveTest : public testing::DriveTest {};

// Both preferences must be in place before LoadDrive, because the load is what replaces the stored
// car. Car03 is the one car marked as owned here, so the fallback must land on it, both in memory
// and in the stored key.
TEST_F(VehicleInDriveTest, AStoredCarThatIsNoCatalogueCarDrivesTheFirstOwnedCarAndIsRepaired) {
  engine::PlayerPrefs::SetString("CurrentCarID", "Car99");
  engine::PlayerPrefs::SetInt("Car03", 1);
  LoadDrive();
  EXPECT_EQ(TheManager::currentCarID(), "Car03");
  EXPECT_EQ(engine::PlayerPrefs::GetString("CurrentCarID"), "Car03");
  EXPECT_TRUE(log.Contains("[GameStats] The stored current car \"Car99\" is no car of the catalogue; now \"Car03\""));
}

TEST_F(VehicleInDriveTest, NitroSwapsTorqueAndTopSpeedEveryPhysicsStep) {
  LoadDrive();
  VehicleController* c = car();
  // If the boosted and normal values were equal, the checks below would pass without any swap, so
  // the test stops here in that case.
  ASSERT_GT(c->nitroMaxEngine, c->defaultEngineTorque);
  ASSERT_GT(c->nitroMaxSpeed, c->cacheMaxSpeed);
  // Torque and top speed follow the boost flag even while the gas is below the nitro sounds' 0.8.
  c->gasInput = 0.7f;
  TheManager::boosting = true;
  // The flag does nothing by itself; the car reads it in its physics step, so one step has to pass
  // before each pair of checks.
  FixedSteps(1);
  EXPECT_EQ(c->engineTorque, c->nitroMaxEngine);
  EXPECT_EQ(c->maxspeed, c->nitroMaxSpeed);
  TheManager::boosting = false;
  FixedSteps(1);
  EXPECT_EQ(c->engineTorque, c->defaultEngineTorque);
  EXPECT_EQ(c->maxspeed, c->cacheMaxSpeed);
}

// The same run on the gas twice, once with a nitro tap at 85: the car's own gears carry the boost.
TEST_F(VehicleInDriveTest, NitroAtEightyFiveIsFasterTwoSecondsLaterAndKeepsItsGear) {
  // Each run loads the scene anew, so both start from the same rest. The lambda asks car() every
  // time instead of keeping a pointer that a reload would leave dangling. It returns a float,
  // which rules out the ASSERT macros, as those return void.
  const auto run = [this](bool nitro) {
    LoadDrive();
    FixedSteps(150);
    Press(std::string(kControls) + "/Gas");
    // The limit of 1500 steps, 30 seconds, keeps a car that never reaches 85 from hanging the
    // test; the check after the loop then reports it.
    for (int i = 0; i < 1500 && car()->speed < 85.f; ++i) FixedSteps(1);
    EXPECT_GE(car()->speed, 85.f);
    const int gear = car()->currentGear;
    if (nitro) {
      // A result above 0 shows that something handled the click, so a missing button is not
      // mistaken for weak nitro.
      EXPECT_GT(engine::ExecuteEvents::PointerClick(At("Canvas/HUD/Nitro"), {}), 0);
    }
    EXPECT_EQ(TheManager::boosting, nitro);
    // Keeps the lowest gear seen over the two seconds, since a brief downshift could be undone
    // again before the end.
    int lowest = gear;
    for (int i = 0; i < 100; ++i) {  // two seconds
      FixedSteps(1);

      lowest = std::min(lowest, car()->currentGear);
    }
    EXPECT_GE(lowest, gear) << (nitro ? "with" : "without") << " nitro";
    return car()->speed;
  };
  const float without = run(false);
  const float with = run(true);
  // The margin of 2 asks for a real gain, not a rounding difference between two runs.
  EXPECT_GT(with, without + 2.f) << "without " << without << ", with " << with;
}

TEST_F(VehicleInDriveTest, FullThrottleSettlesAtTheTopSpeedAndGoesNoFaster) {
  LoadDrive();
  VehicleController* c = car();
  FixedSteps(150);
  EXPECT_LT(c->speed, 1.f) << "at rest on its springs";
  // The limit is lowered through cacheMaxSpeed, not maxspeed, because the physics step overwrites
  // maxspeed from it, as the check for 60 at the end confirms.
  c->cacheMaxSpeed = 60.f;
  Press(std::string(kControls) + "/Gas");
  float fastest = 0.f;
  // Takes 40 samples 25 steps apart, 20 seconds in all. The highest sample is kept so that an
  // overshoot which later settles is still noticed.
  for (int i = 0; i < 40; ++i) {
    FixedSteps(25);
    fastest = std::max(fastest, c->speed);
  }
  EXPECT_EQ(c->maxspeed, 60.f);
  EXPECT_GT(c->speed, 55.f) << "it gets there";
  EXPECT_LT(fastest, 62.f) << "and no further";
}

TEST_F(VehicleInDriveTest, AParkedCarStaysWhereItStoppedForAMinuteAndThenDrivesOff) {
  LoadDrive();
  // Three seconds for the car to drop onto its springs; a position taken earlier would count the
  // settling as creep.
  FixedSteps(150);
  const engine::Vector3 parked = car()->transform()->position();
  FixedSteps(3000);
  EXPECT_LT(engine::Vector3::Distance(car()->transform()->position(), parked), 0.01f) << "no creep with no input";
  Press(std::string(kControls) + "/Gas");
  FixedSteps(100);
  EXPECT_GT(car()->speed, 10.f);
}

TEST_F(VehicleInDriveTest, DriftModeSwapsTheWheelCurvesOnlyWhenReapplied) {
  LoadDrive();
  VehicleWheel* rear = car()->RearLeftWheelCollider.get();
  VehicleWheel* front = car()->FrontLeftWheelCollider.get();
  engine::WheelCollider* wheel = rear->wheelCollider();
  // Copies, not references: the calls below overwrite the curves on this same physics wheel.
  const engine::WheelFrictionCurve gripForward = wheel->forwardFriction;
  const engine::WheelFrictionCurve gripSideways = wheel->sidewaysFriction;

  TheManager::driftMode = true;
  EXPECT_EQ(wheel->forwardFriction, gripForward) << "the flag alone leaves the curves";
  rear->SetProperBehaviourSettings();
  EXPECT_EQ(wheel->forwardFriction.extremumSlip, 0.25f);
  EXPECT_EQ(wheel->forwardFriction.asymptoteSlip, 0.8f);
  EXPECT_EQ(wheel->forwardFriction.asymptoteValue, 0.5f);
  EXPECT_EQ(wheel->sidewaysFriction.extremumSlip, 0.4f);
  EXPECT_EQ(wheel->sidewaysFriction.asymptoteSlip, 0.5f);
  // The drift setting clamps this distance to between 0.1 and 1, so the lower end is all that
  // holds whatever value the scene gives.
  EXPECT_GE(wheel->forceAppPointDistance, 0.1f);
  // Standing still in a drift: full grip values, and the rear wheels slide across at half stiffness.
  front->SetProperBehaviourSettings();
  // Two steps, not one, also show that halving the rear stiffness does not build up: it is
  // recomputed from 1 each step, so it stays 0.5 and does not fall to 0.25.
  FixedSteps(2);
  EXPECT_FLOAT_EQ(wheel->sidewaysFriction.stiffness, 0.5f);
  EXPECT_FLOAT_EQ(front->wheelCollider()->sidewaysFriction.stiffness, 1.f);
  EXPECT_FLOAT_EQ(wheel->forwardFriction.extremumValue, 1.f);
  EXPECT_FLOAT_EQ(wheel->sidewaysFriction.asymptoteValue, 0.75f);

  TheManager::driftMode = false;
  // Turning the flag off is not enough either; this call brings back the curves taken when the
  // wheel was created.
  rear->SetProperBehaviourSettings();
  EXPECT_EQ(wheel->forwardFriction.extremumSlip, gripForward.extremumSlip);
  EXPECT_EQ(wheel->sidewaysFriction.extremumSlip, gripSideways.extremumSlip);
}

TEST_F(VehicleInDriveTest, BodyDamageRoundTripsThroughItsKeyAndComesBackNextDrive) {
  LoadDrive();
  VehicleController* c = car();
  ASSERT_EQ(c->deformableMeshFilters.size(), 1u);
  engine::Mesh& mesh = *c->deformableMeshFilters[0]->sharedMesh;
  // Moves a single vertex, so a restored mesh can be told from a freshly built one by comparing
  // that vertex.
  const engine::Vector3 dent = mesh.vertices[3] - engine::Vector3(0.f, 0.2f, 0.1f);
  mesh.vertices[3] = dent;
  c->SaveBrokenMesh();
  const std::string text = engine::PlayerPrefs::GetString("Car01_damageMesh_0", "");
  EXPECT_NE(text.find("\"vt\""), std::string::npos);
  EXPECT_NE(text.find('\n'), std::string::npos) << "written pretty-printed";

  // The first drive's car is gone with its scene; its address may be reused by the next one.
  const engine::WeakRef<VehicleController> first(c);
  engine::SceneManager::LoadScene(kDriveScene);
  Step(2);
  VehicleController* again = car();
  // Proves that the first car is really gone, so the dent found below comes from the stored key
  // and not from a surviving mesh.
  ASSERT_FALSE(first.alive());
  ASSERT_NE(again, nullptr);
  engine::Mesh& rebuilt = *again->deformableMeshFilters[0]->sharedMesh;
  EXPECT_EQ(rebuilt.vertices[3], dent);
  EXPECT_FALSE(again->repaired);
  // A repair puts the body back as it was built.
  TheManager::RepairCarBody();
  Step();
  EXPECT_NE(rebuilt.vertices[3], dent);
  EXPECT_TRUE(again->repaired);
}

class BadDamageTest : public testing::DriveTest, public ::testing::WithParamInterface<std::pair<std::string, std::string>> {};

// The damage text is stored before the load, since the car reads it while the scene starts. A
// rejected text must leave the body as built with its 8 vertices, count as repaired, and lose its
// key so that the next drive does not meet it again.
TEST_P(BadDamageTest, IsIgnoredAndItsKeyCleared) {
  engine::PlayerPrefs::SetString("Car01_damageMesh_0", GetParam().second);
  LoadDrive();
  VehicleController* c = car();
  EXPECT_TRUE(c->repaired);
  EXPECT_FALSE(engine::PlayerPrefs::HasKey("Car01_damageMesh_0"));
  EXPECT_TRUE(log.Contains("Ignored the stored body damage Car01_damageMesh_0"));
  EXPECT_EQ(c->deformableMeshFilters[0]->sharedMesh->vertices.size(), 8u);
}

// Each text fails at a different stage: cut-off JSON, one vertex for a mesh of 8, valid JSON that
// is no object, and an object whose vt is no list.
INSTANTIATE_TEST_SUITE_P(
    Texts, BadDamageTest,
    ::testing::Values(std::pair<std::string, std::string>{"NotJson", "{\"vt\": [{\"x\": 1"},
                      std::pair<std::string, std::string>{"TooFewVertices", "{\"vt\": [{\"x\": 1, \"y\": 2, \"z\": 3}]}"},
                      std::pair<std::string, std::string>{"NotAnObject", "[1, 2, 3]"},
                      std::pair<std::string, std::string>{"NoVertexList", "{\"vt\": 5}"}),
    [](const auto& info) { return info.param.first; });

}  // namespace
}  // namespace game
