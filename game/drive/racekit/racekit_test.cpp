#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/core/prefab.h"
#include "engine/core/scene.h"
#include "engine/core/time.h"
#include "engine/physics/rigidbody.h"
#include "engine/ui/event_systems.h"
#include "engine/ui/graphic.h"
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
  Vector3 velocity;  // in the car's frame: the car faces +z
  float mph;
  float kph;
  float currentSpeed;
};

class CarFixture : public testsupport::EngineTest {
 protected:
  // Runs frames until that many fixed steps have passed.
  void FixedSteps(int n) {
    const float target = engine::Time::fixedTime() + (static_cast<float>(n) - 0.5f) * engine::Time::fixedDeltaTime();
    while (engine::Time::fixedTime() < target) Step();
  }
  void SetUp() override {
    GameObject* go = GameObject::Create("Car");
    body = go->AddComponent<engine::Rigidbody>();
    body->useGravity = false;
    car = go->AddComponent<CarEngine>();
  }
  engine::Rigidbody* body = nullptr;
  CarEngine* car = nullptr;
};

class CarFiguresTest : public CarFixture, public ::testing::WithParamInterface<SpeedCase> {};

TEST_P(CarFiguresTest, SpeedsUseTheRoadUnitsOfAMetrePerSecond) {
  body->set_velocity(GetParam().velocity);
  EXPECT_NEAR(car->GetCurrentMPH(), GetParam().mph, 1e-3f);
  EXPECT_NEAR(car->GetCurrentKPH(), GetParam().kph, 1e-3f);
  EXPECT_NEAR(car->CurrentSpeed(), GetParam().currentSpeed, 1e-3f);
  EXPECT_NEAR(car->GetCurrentMPS(), GetParam().velocity.z, 1e-5f);
  // The two conversions undo each other.
  EXPECT_NEAR(CarEngine::Convert_Miles_Per_Hour_To_Meters_Per_Second(car->GetCurrentMPH()), car->GetCurrentMPS(), 1e-3f);
}

INSTANTIATE_TEST_SUITE_P(
    Velocities, CarFiguresTest,
    ::testing::Values(SpeedCase{"Standing", {0.f, 0.f, 0.f}, 0.f, 0.f, 0.f},
                      SpeedCase{"TenForward", {0.f, 0.f, 10.f}, 22.369363f, 36.f, 22.369363f},
                      SpeedCase{"FiveBackward", {0.f, 0.f, -5.f}, -11.1846815f, -18.f, 11.1846815f},
                      SpeedCase{"SlidingSideways", {3.f, 0.f, 4.f}, 8.947745f, 14.4f, 11.1846815f}),
    [](const ::testing::TestParamInfo<SpeedCase>& info) { return std::string(info.param.name); });

struct SteerCase {
  const char* name;
  bool player;
  float speedMph;
  float steering;
  float degrees;
};

class CarSteeringTest : public CarFixture, public ::testing::WithParamInterface<SteerCase> {};

TEST_P(CarSteeringTest, ThePlayersLockNarrowsWithSpeedAndTheOthersKeepTheirs) {
  const SteerCase& c = GetParam();
  car->_isPlayer = c.player;
  body->set_velocity({0.f, 0.f, c.speedMph / kMetresPerSecondToMph});
  car->GetInput(c.steering, 0.f, 0.f, 0.f);
  EXPECT_NEAR(car->steer(), c.degrees, 1e-3f);
}

INSTANTIATE_TEST_SUITE_P(
    Locks, CarSteeringTest,
    ::testing::Values(SteerCase{"StandingPlayerFullLock", true, 0.f, 1.f, 30.f},
                      SteerCase{"PlayerAtTwentyHalfLock", true, 20.f, 1.f, 15.f},
                      SteerCase{"PlayerAtFiveStaysAtTheLock", true, 5.f, -1.f, -30.f},
                      SteerCase{"AiAtTwentyFullLock", false, 20.f, 1.f, 30.f},
                      SteerCase{"SteeringIsClamped", false, 0.f, 3.f, 30.f}),
    [](const ::testing::TestParamInfo<SteerCase>& info) { return std::string(info.param.name); });

using CarInputTest = CarFixture;

TEST_F(CarInputTest, AFootbrakeBelowZeroBrakesAndRevsFollowTheThrottleOnTheGrid) {
  car->GetInput(0.f, 0.5f, -0.4f, 0.f);
  EXPECT_FLOAT_EQ(car->BrakeInput(), 0.4f);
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
  car->speedNeedleRange = {0.f, -200.f};
  car->revsNeedleRange = {0.f, -180.f};
  car->_NeedleSmoothing = 50.f;  // one step reaches the speed target, two the revs one
  car->interiorActive = 1;
  body->set_velocity({0.f, 0.f, 200.f / kMetresPerSecondToKph});
  car->_rpm = 4500.f;
  FixedSteps(1);
  EXPECT_NEAR(car->speedNeedle->localEulerAngles().z, 360.f - 100.f, 0.5f) << "200 km/h is half the dial";
  EXPECT_NEAR(car->revsNeedle->localEulerAngles().z, 360.f - 45.f, 0.5f) << "half way to 4500 of 9000";
  car->GetInput(1.f, 0.f, 0.f, 0.f);
  EXPECT_NEAR(car->steeringWheel->localEulerAngles().z, 45.f * 2.5f * 0.02f, 0.01f) << "easing towards 45 degrees";
  car->interiorActive = 0;
  car->GetInput(-1.f, 0.f, 0.f, 0.f);
  EXPECT_NEAR(car->steeringWheel->localEulerAngles().z, 45.f * 2.5f * 0.02f, 0.01f) << "outside it stays";
}

// ---- Route and laps ----

class RouteTest : public testsupport::EngineTest {
 protected:
  // A square of side 10 with its corners as waypoints: one lap is 40.
  WaypointManager* Square(bool smooth) {
    GameObject* root = GameObject::Create("Route");
    auto* route = root->AddComponent<WaypointManager>();
    route->smoothNodes = smooth;
    const Vector3 corners[] = {{0.f, 0.f, 0.f}, {0.f, 0.f, 10.f}, {10.f, 0.f, 10.f}, {10.f, 0.f, 0.f}};
    for (const Vector3& corner : corners) {
      GameObject* point = GameObject::Create("Waypoint", root->transform());
      point->transform()->set_position(corner);
      route->waypointList.waypoints.emplace_back(point->transform());
    }
    route->CachePositionsAndDistances();
    return route;
  }
  static void ExpectNear(Vector3 a, Vector3 b) {
    EXPECT_NEAR(a.x, b.x, 1e-4f);
    EXPECT_NEAR(a.y, b.y, 1e-4f);
    EXPECT_NEAR(a.z, b.z, 1e-4f);
  }
};

TEST_F(RouteTest, AStraightRouteInterpolatesAndWrapsAroundItsClosedLength) {
  WaypointManager* route = Square(false);
  EXPECT_EQ(route->numNodes, 4);
  EXPECT_FLOAT_EQ(route->Length(), 40.f);
  ExpectNear(route->GetRoutePosition(0.f), {0.f, 0.f, 0.f});
  ExpectNear(route->GetRoutePosition(5.f), {0.f, 0.f, 5.f});
  ExpectNear(route->GetRoutePosition(25.f), {10.f, 0.f, 5.f});
  ExpectNear(route->GetRoutePosition(35.f), {5.f, 0.f, 0.f});  // the closing side
  ExpectNear(route->GetRoutePosition(45.f), {0.f, 0.f, 5.f});
  ExpectNear(route->GetRoutePosition(-5.f), {5.f, 0.f, 0.f});
  const WaypointManager::RoutePoint point = route->GetRoutePoint(12.f);
  ExpectNear(point.direction, {1.f, 0.f, 0.f});
}

TEST_F(RouteTest, ASmoothedRoutePassesThroughItsWaypoints) {
  WaypointManager* route = Square(true);
  ExpectNear(route->GetRoutePosition(10.f), {0.f, 0.f, 10.f});
  ExpectNear(route->GetRoutePosition(20.f), {10.f, 0.f, 10.f});
  const Vector3 between = route->GetRoutePosition(5.f);
  EXPECT_LT(between.x, 0.f) << "the curve bows out between corners";
}

TEST_F(RouteTest, ARouteOfOneWaypointHasNoLengthAndAnswersItsPoint) {
  GameObject* root = GameObject::Create("Route");
  auto* route = root->AddComponent<WaypointManager>();
  GameObject* point = GameObject::Create("Waypoint", root->transform());
  point->transform()->set_position({3.f, 0.f, 4.f});
  route->waypointList.waypoints.emplace_back(point->transform());
  route->CachePositionsAndDistances();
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
  tracker->_progressDistance = GetParam().progress;
  EXPECT_EQ(tracker->CurrentLap(), GetParam().lap);
}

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
  Step();
  EXPECT_GT(tracker->_progressDistance, 0.f) << "the car is past the start point";
  EXPECT_GT(target->transform()->position().z, car->transform()->position().z);
}

// ---- Race position and read-outs ----

struct PositionCase {
  const char* name;
  float player;
  std::vector<float> others;
  int position;
};

class RacePositionTest : public ::testing::TestWithParam<PositionCase> {};

TEST_P(RacePositionTest, OnlyCarsStrictlyAheadCount) {
  EXPECT_EQ(RacePosition(GetParam().player, GetParam().others), GetParam().position);
}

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
  const char* panel;
};

class RaceReadOutTest : public CarFixture, public ::testing::WithParamInterface<ReadOutCase> {};

TEST_P(RaceReadOutTest, TheSpeedShowsInTheCarsUnitAndZerosWhenStandingOrBackwards) {
  GameObject* hud = GameObject::Create("Hud");
  auto* speed = GameObject::Create("Speed", hud->transform())->AddComponent<engine::Text>();
  auto* panel = GameObject::Create("Panel", hud->transform())->AddComponent<engine::Text>();
  auto* unit = GameObject::Create("Unit", hud->transform())->AddComponent<engine::Text>();
  panel->set_text("before");
  auto* ui = hud->AddComponent<UiManager>();
  ui->speedText = speed;
  ui->panelText = panel;
  ui->speedUnitLabel = unit;
  ui->cars.emplace_back(car);
  car->speedType = GetParam().unit;
  body->set_velocity({0.f, 0.f, GetParam().forward});
  Step();
  EXPECT_EQ(speed->text(), GetParam().speed);
  EXPECT_EQ(panel->text(), GetParam().panel);
}

INSTANTIATE_TEST_SUITE_P(
    Units, RaceReadOutTest,
    ::testing::Values(ReadOutCase{"KphThreeDigits", SpeedType::KPH, 10.f, "036", "036 Km/h"},
                      ReadOutCase{"KphFast", SpeedType::KPH, 40.f, "144", "144 Km/h"},
                      ReadOutCase{"Mph", SpeedType::MPH, 10.f, "22", "22 mph"},
                      ReadOutCase{"Standing", SpeedType::KPH, 0.f, "000", "before"},
                      ReadOutCase{"Backwards", SpeedType::MPH, -4.f, "000", "before"}),
    [](const ::testing::TestParamInfo<ReadOutCase>& info) { return std::string(info.param.name); });

using RaceMenuTest = testsupport::EngineTest;

TEST_F(RaceMenuTest, PauseRestoresTheTimeScaleThatWasThere) {
  auto* menu = GameObject::Create("Menu")->AddComponent<MenuPause>();
  engine::Time::set_timeScale(0.5f);
  menu->OnMenuStatusChange(true);
  EXPECT_EQ(engine::Time::timeScale(), 0.f);
  EXPECT_TRUE(MenuPause::paused);
  menu->OnMenuStatusChange(true);  // already paused: the saved scale stays
  menu->OnMenuStatusChange(false);
  EXPECT_EQ(engine::Time::timeScale(), 0.5f);
  EXPECT_FALSE(MenuPause::paused);
  engine::Time::set_timeScale(1.f);
}

using RaceCameraTest = testsupport::EngineTest;

TEST_F(RaceCameraTest, TheGridDollyReachesTheGridAndHandsOverToTheRaceView) {
  GameObject* hud = GameObject::Create("Hud");
  GameObject* button = GameObject::Create("CameraButton", hud->transform());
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
  RunFor(1.0);
  EXPECT_TRUE(button->activeSelf()) << "closer than the stop distance the race view takes over";
  EXPECT_TRUE(raceCamera->activeSelf());
  EXPECT_FALSE(cam->enabled());
}

TEST_F(RaceCameraTest, AnAerialCameraWithoutATargetSaysSoAndStaysStill) {
  GameObject* go = GameObject::Create("Ariel Camera");
  go->transform()->set_position({1.f, 2.f, 3.f});
  go->AddComponent<ArielCam>();
  RunFor(0.5);
  EXPECT_TRUE(log.Contains("Ariel Cam Error: A Target Game Object must be assigned."));
  EXPECT_EQ(go->transform()->position(), (Vector3{1.f, 2.f, 3.f}));
}

TEST_F(RaceMenuTest, TheMenuComesFromItsTemplateOnlyWhenTheSceneHasNone) {
  engine::Prefab::Register("RaceKit/Menu", [](GameObject* root) { root->AddComponent<MainMenu>(); });
  // Each wakes once its object is switched on, with its template set.
  for (const char* name : {"Race", "Again"}) {
    GameObject* go = GameObject::Create(name);
    go->SetActive(false);
    go->AddComponent<Menu>()->templateMenu = "RaceKit/Menu";
    go->SetActive(true);
    EXPECT_EQ(engine::FindObjectsOfType<MainMenu>(true).size(), 1u) << name << ": one menu is enough";
  }
}

// ---- The demo scene ----

class LapRaceSceneTest : public testsupport::EngineTest {
 protected:
  void SetUp() override {
    RegisterLapRaceDemo();
    TheManager::menu = true;  // as the garage leaves it
    engine::SceneManager::LoadScene(kLapRaceScene);
    Step();
    ui = GameObject::FindByPath("RaceHud")->GetComponent<UiManager>();
    ASSERT_NE(ui, nullptr);
    ASSERT_EQ(ui->cars.size(), 4u);
  }
  static std::string TextAt(const std::string& path) {
    GameObject* go = GameObject::FindByPath(path);
    engine::Text* text = go ? go->GetComponent<engine::Text>() : nullptr;
    return text ? text->text() : std::string("<none>");
  }
  UiManager* ui = nullptr;
};

TEST_F(LapRaceSceneTest, TheLampsHoldTheCarsThenTheRaceRunsToItsFinish) {
  RunFor(10.5);
  EXPECT_FALSE(ui->running);
  for (const auto& car : ui->cars) EXPECT_FALSE(car->_start);
  EXPECT_TRUE(GameObject::FindByPath("StartLights/Lamp 3")->activeSelf());
  EXPECT_FALSE(GameObject::FindByPath("StartLights/Lamp 1")->activeSelf());
  RunFor(1.0);
  EXPECT_TRUE(ui->running);
  for (const auto& car : ui->cars) EXPECT_TRUE(car->_start);

  RunFor(8.0);
  CarEngine* player = ui->cars.front().get();
  EXPECT_GT(player->GetCurrentKPH(), 10.f) << "the cars drive along the route";
  EXPECT_EQ(TextAt("RaceHud/Speedometer/Speed"), KphText(static_cast<int>(player->GetCurrentKPH())));

  for (int second = 0; second < 150 && !ui->finished(); ++second) RunFor(1.0);
  ASSERT_TRUE(ui->finished()) << "lap " << ui->lap;
  EXPECT_EQ(ui->lap, ui->totalLaps + 1);
  EXPECT_TRUE(GameObject::FindByPath("RaceHud/FinalMenu")->activeSelf());
  EXPECT_EQ(TextAt("RaceHud/FinalMenu/Result"), FinishText(ui->position));
  for (std::size_t i = 1; i < ui->cars.size(); ++i)
    EXPECT_GT(ui->cars[i]->GetComponent<TrackManager>()->_progressDistance, 0.f) << "car " << i << " raced too";
}

TEST_F(LapRaceSceneTest, ThePauseToggleStopsTimeAndResumeBringsItBack) {
  engine::Time::set_timeScale(0.8f);
  ASSERT_GT(engine::ExecuteEvents::PointerClick(GameObject::FindByPath("Menu/Pause"), {}), 0);
  EXPECT_EQ(engine::Time::timeScale(), 0.f);
  EXPECT_TRUE(MenuPause::paused);
  ASSERT_GT(engine::ExecuteEvents::PointerClick(GameObject::FindByPath("Menu/Resume"), {}), 0);
  EXPECT_EQ(engine::Time::timeScale(), 0.8f) << "the time scale that was there";
  EXPECT_FALSE(MenuPause::paused);
  engine::Time::set_timeScale(1.f);
}

}  // namespace
}  // namespace game::racekit
