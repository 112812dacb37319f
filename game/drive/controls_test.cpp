/*
 * Checks the on-screen controls, nitro and trip statistics, mostly by playing frames and reading
 * what reaches the car. The steering wheel tests build a bare wheel without loading a scene and
 * call its handlers directly; the rest load the drive scene and find its objects by path. Ramped
 * and dragged values move in Update, so a Step must follow the input before they can be read, and
 * the frame length is fixed first where a test counts on it. Statics survive from one drive to the
 * next, which is why some tests seed them on purpose.
 */
#include "game/drive/controls.h"

#include <gtest/gtest.h>

#include <string>

#include "engine/core/engine.h"
#include "engine/core/input.h"
#include "engine/core/scene.h"
#include "engine/prefs/player_prefs.h"
#include "engine/ui/event_systems.h"
#include "engine/ui/graphic.h"
#include "game/drive/drive_test_support.h"
#include "game/drive/nos.h"
#include "game/save/user_setting.h"
#include "game/save/user_play.h"
#include "game/state/the_manager.h"

namespace game {
namespace {

// Takes pointer coordinates; in the drive fixtures, At with a path finds an object instead.
engine::PointerEventData At(float x, float y) {
  engine::PointerEventData data;
  data.position = {x, y};
  return data;
}

// ---- The steering wheel, turned around its centre at the origin ----

class SteeringWheelTest : public testsupport::EngineTest {
 protected:
  void SetUp() override {
    // No cameraUI is set, so pointer positions count as world units. The Step lets Start run and
    // take the wheel's position as wheelCenter.
    wheel = engine::GameObject::Create("Wheel")->AddComponent<SteeringWheel>();
    Step();
  }
  void DragTo(float x, float y) {
    wheel->OnDrag(At(x, y));
    Step();
  }
  SteeringWheel* wheel = nullptr;
};

TEST_F(SteeringWheelTest, DraggingAccumulatesTheTurnAndTheDeadZoneHoldsIt) {
  wheel->OnPointerDown(At(0.f, 100.f));
  DragTo(100.f, 0.f);  // a quarter turn to the right
  EXPECT_NEAR(wheel->wheelAngle, 90.f, 1e-3f);
  DragTo(70.71f, -70.71f);  // and on towards the bottom
  EXPECT_NEAR(wheel->wheelAngle, 135.f, 1e-2f);
  EXPECT_FLOAT_EQ(wheel->GetInput(), 0.27f);
  // The pointer is 1.41 from the centre, inside the radius of 5. wheelAngle stays, but
  // wheelTempAngle becomes 45, the base for the next drag.
  DragTo(1.f, 1.f);  // inside the centre's dead zone: no turn
  EXPECT_NEAR(wheel->wheelAngle, 135.f, 1e-2f);
  DragTo(-100.f, 0.f);  // from the dead zone's angle (45) to 90 on the left side: turns back
  EXPECT_NEAR(wheel->wheelAngle, 90.f, 1e-2f);
  // Odd steps go to x = 0, which does not count as right of the centre, so the drop from 90 to 0
  // degrees adds 90 just as the way down does. The wheel reads 90, 180, 270, 360, 450 and then
  // stays clamped at 500.
  for (int i = 0; i < 20; ++i) DragTo(i % 2 ? 0.f : 100.f, i % 2 ? 100.f : 0.f);
  EXPECT_LE(wheel->wheelAngle, wheel->maxAngle) << "the turn stops at the wheel's lock";
}

TEST_F(SteeringWheelTest, ReleasedItReturnsByItsFreeSpeedEachFrameAndStopsAtCentre) {
  wheel->OnPointerDown(At(0.f, 100.f));
  DragTo(100.f, 0.f);
  // No Step follows this drag, so the release comes before Update can turn the wheel by it, and
  // the return starts at exactly 25.
  wheel->OnDrag(At(100.f, 5.f));
  wheel->wheelAngle = 25.f;
  wheel->OnPointerUp(At(100.f, 5.f));
  Step();
  EXPECT_FLOAT_EQ(wheel->wheelAngle, 15.f);
  Step();
  EXPECT_FLOAT_EQ(wheel->wheelAngle, 5.f);
  Step();
  EXPECT_FLOAT_EQ(wheel->wheelAngle, 0.f) << "less than a frame's return snaps to the centre";
  Step();
  EXPECT_FLOAT_EQ(wheel->wheelAngle, 0.f);
  EXPECT_FLOAT_EQ(wheel->GetInput(), 0.f);
}

TEST_F(SteeringWheelTest, TurningPastTheLockWindsNothingUp) {
  wheel->maxAngle = 300.f;
  wheel->OnPointerDown(At(0.f, 100.f));
  // Clockwise round the rim, past the bottom and the top.
  DragTo(100.f, 0.f);
  // The points just right and left of the bottom both read 179.43 degrees, so crossing from one to
  // the other adds nothing. That is why three quarters of a turn come to 268.85 and not 270.
  DragTo(1.f, -100.f);
  DragTo(-1.f, -100.f);
  DragTo(-100.f, 0.f);
  EXPECT_NEAR(wheel->wheelAngle, 268.85f, 1e-2f);
  EXPECT_FLOAT_EQ(wheel->GetInput(), 0.9f);
  // This quarter would bring the angle to 358.28 and the next to 447.71, but each frame's clamp
  // stores 300. Without it the quarter back would end at 358.28, still beyond the lock, instead of
  // 300 - 89.43 = 210.57.
  DragTo(-1.f, 100.f);
  DragTo(100.f, 0.f);
  EXPECT_FLOAT_EQ(wheel->wheelAngle, 300.f);
  EXPECT_FLOAT_EQ(wheel->GetInput(), 1.f);
  DragTo(1.f, 100.f);  // the first quarter back turns the wheel back at once
  EXPECT_NEAR(wheel->wheelAngle, 210.57f, 1e-2f);
}

// ---- Pedals, arrows and nitro in the drive scene ----

class DriveControlsTest : public testing::DriveTest {};

TEST_F(DriveControlsTest, GasRisesAtEightASecondAndFallsAtTen) {
  engine::Engine::SetFrameSeconds(0.05);
  LoadDrive();
  Press(std::string(kControls) + "/Gas");
  Step();
  EXPECT_NEAR(car()->gasInput, 0.4f, 1e-4f) << "one 0.05 s frame";
  // Two more frames would add up to 1.2; the clamp stops at 1, so the first frame of the fall
  // reads 0.5 and not 0.7.
  Step(2);
  EXPECT_FLOAT_EQ(car()->gasInput, 1.f);
  EXPECT_TRUE(GasButton::pressed);
  Release(std::string(kControls) + "/Gas");
  Step();
  EXPECT_NEAR(car()->gasInput, 0.5f, 1e-4f);
  Step(2);
  EXPECT_FLOAT_EQ(car()->gasInput, 0.f);
  EXPECT_FALSE(GasButton::pressed);
}

TEST_F(DriveControlsTest, ADriveStartsWithNoPedalArrowOrBoostHeldFromTheLastOne) {
  GasButton::pressed = true;
  NOS::pressed = true;
  TheManager::boosting = true;
  ArrowsControlButton::rightInput = 0.7f;
  ArrowsControlButton::leftInput = 0.2f;
  LoadDrive();
  EXPECT_FALSE(GasButton::pressed);
  EXPECT_FALSE(NOS::pressed);
  EXPECT_FALSE(TheManager::boosting);
  EXPECT_FLOAT_EQ(ArrowsControlButton::rightInput, 0.f);
  EXPECT_FLOAT_EQ(ArrowsControlButton::leftInput, 0.f);
  EXPECT_FLOAT_EQ(car()->steerInput, 0.f);
  EXPECT_FLOAT_EQ(car()->gasInput, 0.f);
}

// Every static a drive leaves set: seeded to its in-drive value, and how it reads when no drive runs.
struct DriveStatic {
  const char* name;
  // Plain function pointers: lambdas that capture nothing convert to them, which lets the table be
  // constexpr.
  void (*seed)();
  bool (*atRest)();
};

// Both tests below walk this table, so covering another drive static takes just one row. Its seed
// must be a value its atRest rejects; otherwise the row passes whether or not the static was
// cleared.
constexpr DriveStatic kDriveStatics[] = {
    {"driftMode", [] { TheManager::driftMode = true; }, [] { return !TheManager::driftMode; }},
    {"driftExtremeMode", [] { TheManager::driftExtremeMode = true; }, [] { return !TheManager::driftExtremeMode; }},
    {"boosting", [] { TheManager::boosting = true; }, [] { return !TheManager::boosting; }},
    {"dontApplyDownforce", [] { TheManager::dontApplyDownforce = true; }, [] { return !TheManager::dontApplyDownforce; }},
    {"burnedTires", [] { TheManager::burnedTires = true; }, [] { return !TheManager::burnedTires; }},
    {"GasButton::pressed", [] { GasButton::pressed = true; }, [] { return !GasButton::pressed; }},
    {"NOS::pressed", [] { NOS::pressed = true; }, [] { return !NOS::pressed; }},
    {"rightInput", [] { ArrowsControlButton::rightInput = 0.7f; }, [] { return ArrowsControlButton::rightInput == 0.f; }},
    {"leftInput", [] { ArrowsControlButton::leftInput = 0.2f; }, [] { return ArrowsControlButton::leftInput == 0.f; }},
};

void SeedDriveStatics() {
  for (const DriveStatic& s : kDriveStatics) s.seed();
}

void ExpectDriveStaticsAtRest() {
  for (const DriveStatic& s : kDriveStatics) EXPECT_TRUE(s.atRest()) << s.name;
}

TEST_F(DriveControlsTest, ADriveStartsWithEveryDriveStaticAtRest) {
  SeedDriveStatics();
  LoadDrive();
  ExpectDriveStaticsAtRest();
}

TEST_F(DriveControlsTest, LeavingTheDriveLeavesNoDriveStaticSet) {
  engine::SceneManager::RegisterScene("Garage", [] { engine::GameObject::Create("GarageRoot"); });
  LoadDrive();
  Step(5);
  // Seeded after the drive has started, so a reset at its start cannot be what clears them; that
  // has to happen on the way out.
  SeedDriveStatics();
  engine::SceneManager::LoadScene("Garage");
  Step();
  ASSERT_EQ(engine::SceneManager::GetActiveScene().name(), "Garage");
  ExpectDriveStaticsAtRest();
}

// At 0.05 s a frame the arrow gains 0.05 * 2 = 0.1 and loses 0.05 * 5 = 0.25, so full steer takes
// ten frames and the way back four.
TEST_F(DriveControlsTest, ArrowsRiseAtTheirSensitivityFallAtFiveAndCancelWhenBothAreHeld) {
  engine::Engine::SetFrameSeconds(0.05);
  LoadDrive();
  const std::string arrows = std::string(kControls) + "/Arrows";
  Press(arrows + "/Right");
  Step(5);
  EXPECT_NEAR(car()->steerInput, 0.5f, 1e-4f);
  Step(5);
  EXPECT_NEAR(car()->steerInput, 1.f, 1e-4f) << "full steer after 0.5 s";
  Release(arrows + "/Right");
  Step(2);
  EXPECT_NEAR(car()->steerInput, 0.5f, 1e-4f);
  Step(2);
  EXPECT_NEAR(car()->steerInput, 0.f, 1e-4f) << "back from full in 0.2 s";
  Press(arrows + "/Right");
  Press(arrows + "/Left");
  Step(10);
  EXPECT_FLOAT_EQ(ArrowsControlButton::rightInput, 1.f);
  EXPECT_FLOAT_EQ(ArrowsControlButton::leftInput, 1.f);
  EXPECT_NEAR(car()->steerInput, 0.f, 1e-4f);
  // The left arrow empties in four of these ten frames while the right stays at 1, so steering
  // goes from 0 to full right.
  Release(arrows + "/Left");
  Step(10);
  EXPECT_NEAR(car()->steerInput, 1.f, 1e-4f);
}

TEST_F(DriveControlsTest, PausingTheAppLetsGoOfEveryPedalAndArrowHeld) {
  LoadDrive();
  // In extreme mode the handbrake leaves driftMode alone, so both driftMode checks below need it
  // off.
  TheManager::driftExtremeMode = false;
  for (const char* control : {"/Gas", "/Brake", "/Handbrake", "/Arrows/Right"}) Press(std::string(kControls) + control);
  Step();
  ASSERT_TRUE(GasButton::pressed);
  ASSERT_FLOAT_EQ(car()->brakeInput, 1.f);
  ASSERT_FLOAT_EQ(car()->handbrakeInput, 1.f);
  ASSERT_TRUE(TheManager::driftMode);
  // No Step follows the pause, so the checks cover what OnPress changes at once. gasInput is left
  // out because it falls over several frames.
  engine::Engine::SetPaused(true);
  engine::Engine::SetPaused(false);
  EXPECT_FALSE(GasButton::pressed);
  EXPECT_FLOAT_EQ(car()->brakeInput, 0.f);
  EXPECT_FLOAT_EQ(car()->handbrakeInput, 0.f);
  EXPECT_FALSE(TheManager::driftMode);
  EXPECT_FALSE(At(std::string(kControls) + "/Arrows/Right")->GetComponent<ArrowsControlButton>()->rpressing);
}

TEST_F(DriveControlsTest, TheDrivesSteeringWheelLocksAtThreeHundredDegrees) {
  LoadDrive();
  UserSetting::SetControlType(EControlType::Steering);
  EXPECT_TRUE(At(std::string(kControls) + "/Steering")->activeSelf());
  EXPECT_FALSE(At(std::string(kControls) + "/Arrows")->activeSelf());
  SteeringWheel* wheel = At(std::string(kControls) + "/Steering/Wheel")->GetComponent<SteeringWheel>();
  ASSERT_NE(wheel, nullptr);
  EXPECT_FLOAT_EQ(wheel->maxAngle, 300.f);
  // Held, the wheel does not run its free return. 150 of 300 degrees is half the lock, so the car
  // gets 0.5.
  wheel->isHold = true;
  wheel->Interactable = false;  // held still at the angle below
  wheel->wheelAngle = 150.f;
  Step();
  EXPECT_FLOAT_EQ(car()->steerInput, 0.5f);
  EXPECT_EQ(wheel->GetAngle(), 150);
}

// ---- Tilt steering: the sideways acceleration times the gain, with no dead zone and no clamp ----

struct TiltCase {
  std::string name;
  float tiltX;
  float gain;  // 0.8 at the drive's start; the settings slider s gives s * 1.5 + 0.8
  float steer;
};

class TiltSteeringTest : public testing::DriveTest, public ::testing::WithParamInterface<TiltCase> {
 protected:
  // The simulated acceleration belongs to the engine's input and not to this fixture, so it is put
  // back to a device lying flat before the next test.
  void TearDown() override {
    engine::Input::SimulateAcceleration({0.f, 0.f, -1.f});
    testing::DriveTest::TearDown();
  }
};

TEST_P(TiltSteeringTest, SteersWithTheDevicesSidewaysAcceleration) {
  LoadDrive();
  UserSetting::SetControlType(EControlType::Gyro);
  EXPECT_TRUE(At(std::string(kControls) + "/Tilt")->activeSelf()) << "the tilt set shows at once";
  EXPECT_FALSE(At(std::string(kControls) + "/Arrows")->activeSelf());
  // Checked before the case sets its own gain: the value is static, and 2.3 left over from an
  // earlier case would show up here.
  EXPECT_FLOAT_EQ(AccelerometerInputSetter::sensitivity, 0.8f);
  AccelerometerInputSetter::sensitivity = GetParam().gain;
  // The other two axes are not zero, to show that x alone steers.
  engine::Input::SimulateAcceleration({GetParam().tiltX, 0.3f, -0.9f});
  Step();
  EXPECT_NEAR(car()->steerInput, GetParam().steer, 1e-5f);
  engine::Input::SimulateAcceleration({0.f, 0.3f, -0.9f});
  Step();
  EXPECT_FLOAT_EQ(car()->steerInput, 0.f) << "level again, straight again";
}

// The expected steer is tiltX times gain: 0.5 at a gain of 2.3 gives 1.15, past 1 because nothing
// clamps it. The names become part of the test names, so they must not hold spaces or dots.
INSTANTIATE_TEST_SUITE_P(
    Table, TiltSteeringTest,
    ::testing::Values(TiltCase{"Level", 0.f, 0.8f, 0.f}, TiltCase{"SlightRight", 0.02f, 0.8f, 0.016f},
                      TiltCase{"HalfRight", 0.5f, 0.8f, 0.4f}, TiltCase{"QuarterLeft", -0.25f, 0.8f, -0.2f},
                      TiltCase{"FullRight", 1.f, 0.8f, 0.8f}, TiltCase{"PastFullLeftIsNotClamped", -1.5f, 0.8f, -1.2f},
                      TiltCase{"SliderAtOne", 0.5f, 2.3f, 1.15f}, TiltCase{"SliderAtZeroLeft", -0.5f, 0.8f, -0.4f}),
    [](const ::testing::TestParamInfo<TiltCase>& info) { return info.param.name; });

TEST_F(DriveControlsTest, NitroStandingStillShowsTheToastAndSpendsNothing) {
  LoadDrive();
  NOS* nos = At("Canvas/HUD/Nitro")->GetComponent<NOS>();
  ASSERT_NE(nos, nullptr);
  ASSERT_EQ(nos->nitroData()->Nitro, 2);
  car()->speed = 0.f;
  nos->OnUseNitro();
  EXPECT_TRUE(log.Contains("[MessageBoard] Cant use NITRO when you're not press gar button"));
  EXPECT_EQ(At("Canvas/HUD/Message/Text")->GetComponent<engine::Text>()->text(),
            "Cant use NITRO when you're not press gar button");
  EXPECT_EQ(nos->nitroData()->Nitro, 2);
  EXPECT_FALSE(TheManager::boosting);
}

// A car left standing reads exactly 0, so a nitro tap then is refused and the stored charges stay.
class NitroAtRestTest : public testing::DriveTest, public ::testing::WithParamInterface<float> {};

TEST_P(NitroAtRestTest, TheTapShowsTheToastAndTheStoredChargesStay) {
  LoadDrive();
  engine::Engine::RunFor(GetParam());
  EXPECT_EQ(car()->speed, 0.f) << "at rest after " << GetParam() << " s";
  ASSERT_GT(engine::ExecuteEvents::PointerClick(At("Canvas/HUD/Nitro"), {}), 0);
  EXPECT_TRUE(log.Contains("[MessageBoard] Cant use NITRO when you're not press gar button"));
  EXPECT_FALSE(TheManager::boosting);
  // Saving first makes the stored text current. A CurrentRegenTime of 0.0 shows that the refused
  // tap left no regeneration under way.
  UserPlay::Save();
  EXPECT_EQ(engine::PlayerPrefs::GetString("UserPlayData"),
            R"({"NitroDatas":[{"CarId":"Car01","Nitro":2,"CurrentRegenTime":0.0}]})");

  // The first push of the gas is no longer rest.
  Press(std::string(kControls) + "/Gas");
  FixedSteps(5);
  EXPECT_GT(car()->speed, 0.f);
}

INSTANTIATE_TEST_SUITE_P(Waits, NitroAtRestTest, ::testing::Values(4.f, 30.f),
                         [](const ::testing::TestParamInfo<float>& info) {
                           return "After" + std::to_string(static_cast<int>(info.param)) + "Seconds";
                         });

TEST_F(DriveControlsTest, AChargeSpentRegeneratesAfterFortyFiveSecondsAndAnAdRefillsAnEmptyTank) {
  LoadDrive();
  NOS* nos = At("Canvas/HUD/Nitro")->GetComponent<NOS>();
  ASSERT_NE(nos, nullptr);
  TheManager::nitroToSet = 1.f;
  car()->speed = 10.f;
  nos->OnUseNitro();
  EXPECT_EQ(nos->nitroData()->Nitro, 1);
  EXPECT_TRUE(TheManager::boosting);
  EXPECT_EQ(car()->boostInput, 1.51f);
  // Whole fixed steps, rounded down, so a duration may come out a step short; hence the 2 extra
  // steps for the boost.
  const auto steps = [](float seconds) { return static_cast<int>(seconds / engine::Time::fixedDeltaTime()); };
  FixedSteps(steps(1.f) + 2);
  EXPECT_FALSE(TheManager::boosting) << "the boost lasts its set time";
  // 1 s and 43 s make 44, just short of the 45 a charge takes; the 1.5 s after that pass it.
  FixedSteps(steps(43.f));
  EXPECT_EQ(nos->nitroData()->Nitro, 1) << "not yet";
  FixedSteps(steps(1.5f));
  EXPECT_EQ(nos->nitroData()->Nitro, 2);
  EXPECT_EQ(UserPlay::GetNitroAmount("Car01"), 2);

  // Empties the tank of both charges. With none left the tap asks for a rewarded ad instead of
  // boosting, and the refill waits until the reward callback runs.
  nos->AddNitro(-2);
  car()->speed = 10.f;
  nos->OnUseNitro();
  ASSERT_EQ(rewarded, std::vector<std::string>{"regen_full_nitro"});
  EXPECT_FALSE(TheManager::boosting);
  ASSERT_TRUE(pendingReward);
  pendingReward();
  EXPECT_EQ(nos->nitroData()->Nitro, 2);
  FixedSteps(steps(46.f));
  EXPECT_EQ(nos->nitroData()->Nitro, 2) << "a full tank does not regenerate past its two";
}

// ---- The trip's statistics ----

class TripStatisticsTest : public testing::DriveTest {
 protected:
  // Moves the car 100 m along the road and lets the once-a-second sample count it.
  void DriveAHundredMetres() {
    // The 1.1 s run is longer than the one-second sampling interval, so a sample falls after the
    // jump; 100 m is the 0.1 km the tests expect.
    engine::Transform* t = car()->transform();
    t->set_position(t->position() + engine::Vector3(100.f, 0.f, 0.f));
    engine::Engine::RunFor(1.1);
  }
};

TEST_F(TripStatisticsTest, APauseSavesTheTripSoFar) {
  LoadDrive();
  // Lets a first sample pass before the jump, so that the 0.1 km is measured from a settled
  // position.
  engine::Engine::RunFor(1.1);
  const float before = engine::PlayerPrefs::GetFloat("DriveKM", 0.f);
  DriveAHundredMetres();
  engine::Engine::SetPaused(true);
  EXPECT_NEAR(engine::PlayerPrefs::GetFloat("DriveKM", 0.f), before + 0.1f, 0.01f);
  EXPECT_NEAR(engine::PlayerPrefs::GetFloat("Car01TotalDrive", 0.f), before + 0.1f, 0.01f);
  engine::Engine::SetPaused(false);
  // A second pause with no driving in between must not add the same trip again.
  Step();
  engine::Engine::SetPaused(true);
  EXPECT_NEAR(engine::PlayerPrefs::GetFloat("DriveKM", 0.f), before + 0.1f, 0.01f) << "counted once";
  engine::Engine::SetPaused(false);
}

TEST_F(TripStatisticsTest, RestartingTheDriveSavesTheTripAndTheNextOneAddsToIt) {
  LoadDrive();
  engine::Engine::RunFor(1.1);
  const float before = engine::PlayerPrefs::GetFloat("DriveKM", 0.f);
  DriveAHundredMetres();
  engine::SceneManager::LoadScene(kDriveScene);
  Step(2);
  AnswerRatePrompt();
  const float first = engine::PlayerPrefs::GetFloat("DriveKM", 0.f);
  EXPECT_NEAR(first, before + 0.1f, 0.01f);
  engine::Engine::RunFor(1.1);
  const float settled = engine::PlayerPrefs::GetFloat("DriveKM", 0.f);
  DriveAHundredMetres();
  engine::SceneManager::LoadScene(kDriveScene);
  Step(2);
  EXPECT_NEAR(engine::PlayerPrefs::GetFloat("DriveKM", 0.f), settled + 0.1f, 0.01f);
}

}  // namespace
}  // namespace game
