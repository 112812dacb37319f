/*
 * Builds cars through TheManager from the app's own catalogue, first directly for each entry and
 * then by starting a drive scene. StartDriveScene registers a small scene prefab, instantiates it
 * and returns its GamePlayManager, which builds the car during that start. The choice of car goes
 * in through PlayerPrefs, and the results are read back from TheManager's static members. Each
 * test calls RegisterCarTemplates before it builds anything.
 */
#include "game/state/car_templates.h"

#include <gtest/gtest.h>

#include <string>

#include "engine/core/game_object.h"
#include "engine/core/prefab.h"
#include "engine/core/time.h"
#include "engine/prefs/player_prefs.h"
#include "engine/render/audio_source.h"
#include "engine/render/camera.h"
#include "game/drive/game_play_manager.h"
#include "game/drive/vehicle_camera.h"
#include "game/drive/vehicle_controller.h"
#include "game/save/game_stats.h"
#include "game/save/user_car.h"
#include "game/garage/customize_update.h"
#include "game/state/the_manager.h"
#include "testsupport/engine_fixture.h"

namespace game {
namespace {

using engine::GameObject;

// Applies nothing; the drive scene needs a customisation component to hand to the build.
class NoCustomizer : public CustomizeUpdate {
 public:
  // Ignores the parts it is given; the count tells one customisation pass from none or several.
  void UpdateCarCustomize(PartKeeperSimple*) override { ++calls; }
  int calls = 0;
};

// Counts the frames its object runs.
class FrameProbe : public engine::MonoBehaviour {
 public:
  // Static so that the count can still be read after the probe's object has been destroyed.
  static inline int updates = 0;

 protected:
  void Update() override { ++updates; }
};

// The app's own catalogue, materials and plain templates, as the app runs them.
class AppCarTemplatesTest : public testsupport::EngineTest {
 protected:
  // What the drive scene holds: a start point, the customisation, the traffic (following the car
  // when linkTraffic) and the manager that starts it all.
  GamePlayManager* StartDriveScene(NoCustomizer*& customizer, bool linkTraffic = false) {
    // The static count would otherwise carry over from an earlier test in the same process.
    FrameProbe::updates = 0;
    // linkTraffic is captured by value because the registered builder is kept beyond this
    // statement and must not refer to a parameter.
    engine::Prefab::Register("DriveScene", [linkTraffic](GameObject* root) {
      GameObject* start = GameObject::Create("StartPoint", root->transform());
      start->transform()->set_position({20.f, 0.f, -15.f});
      start->transform()->set_eulerAngles({0.f, 180.f, 0.f});
      auto* customize = GameObject::Create("Customize", root->transform())->AddComponent<NoCustomizer>();
      GameObject* traffic = GameObject::Create("Traffic", root->transform());
      traffic->AddComponent<FrameProbe>();
      auto* manager = root->AddComponent<GamePlayManager>();
      // The references are filled in while the prefab is being built:
      // DriveSceneStartBuildsTheStoredCar expects a finished car as soon as StartDriveScene
      // returns, without stepping a frame.
      manager->carStartPositionMain = start->transform();
      manager->customizeUpdate = customize;
      manager->trafficManager = traffic;
      // Without linkTraffic the manager's trafficPlayerLink stays unset, and the start has to cope
      // with that.
      if (linkTraffic) manager->trafficPlayerLink = traffic->AddComponent<TrafficPlayerLink>();
    });
    GameObject* scene = engine::Instantiate(engine::Prefab::Find("DriveScene"));
    customizer = scene->GetComponentInChildren<NoCustomizer>();
    return scene->GetComponent<GamePlayManager>();
  }
};

TEST_F(AppCarTemplatesTest, EveryCatalogueCarBuildsForTheDrive) {
  RegisterCarTemplates();
  const GameStats* stats = GameStats::Ins();
  ASSERT_NE(stats, nullptr);
  // Keeps the loop below from passing on an empty or shortened catalogue.
  ASSERT_GE(stats->ListCarProperties.size(), 8u);
  GameObject* start = GameObject::Create("Start");
  for (const GameStats::CarProperties& car : stats->ListCarProperties) {
    SCOPED_TRACE(car.carID);
    // No GamePlayManager takes part here, so the test sets both the stored car id and TheManager's
    // current one.
    engine::PlayerPrefs::SetString("CurrentCarID", car.carID);
    TheManager::set_currentCarID(car.carID);
    EXPECT_TRUE(TheManager::CreateCarForGamePlay(start->transform(), nullptr));
    EXPECT_TRUE(TheManager::carInstantiated);
    EXPECT_NE(TheManager::brakeLightMat, nullptr);
    EXPECT_EQ(TheManager::stockFrontPositionX, car.stockFrontPositionX);
    EXPECT_EQ(TheManager::vehicle_camera()->TPSDistance, car.stockCarViewDistance)
        << "an unset view setting keeps the stock distance";
    // The log is not cleared between cars: one missing asset fails this check for the later cars
    // too, so the first trace that fails names the car to look at.
    EXPECT_FALSE(log.Contains("Missing")) << "every material and template the build names exists";
    // Removed at once, car and camera both, so that the next catalogue entry is not built beside
    // the previous one.
    engine::Object::DestroyImmediate(TheManager::carObject());
    engine::Object::DestroyImmediate(TheManager::vehicle_camera()->gameObject());
  }
}

TEST_F(AppCarTemplatesTest, DriveSceneStartBuildsTheStoredCar) {
  RegisterCarTemplates();
  engine::PlayerPrefs::SetString("CurrentCarID", "Car03");
  // Stored before the scene starts, since the build fills the tank from it: level 8 must come out
  // as a NoS of 200.
  UserCar::SetUpgradeNitroLevel("Car03", 8);
  // These three start out opposite to what the drive needs, so the checks below pass only if the
  // scene start really resets them.
  TheManager::menu = true;
  TheManager::driftMode = true;
  engine::Time::set_timeScale(0.f);

  NoCustomizer* customizer = nullptr;
  StartDriveScene(customizer);

  EXPECT_EQ(TheManager::currentScene, "Gameplay");
  EXPECT_FALSE(TheManager::menu);
  EXPECT_FALSE(TheManager::driftMode);
  EXPECT_EQ(TheManager::currentCarID(), "Car03");
  EXPECT_EQ(engine::Time::timeScale(), 1.f);
  ASSERT_TRUE(TheManager::carInstantiated);
  EXPECT_EQ(customizer->calls, 1);
  EXPECT_EQ(TheManager::vehicle_controller->NoS, 200.f) << "refilled to the nitro level 8 tank";
  for (engine::AudioSource* source : TheManager::carObject()->GetComponentsInChildren<engine::AudioSource>())
    EXPECT_TRUE(source->enabled());
  // Fatal on failure, because the camera is dereferenced two lines further down.
  ASSERT_NE(TheManager::mainGamePlayCam.get(), nullptr);
  EXPECT_EQ(TheManager::mainGamePlayCam.get(), TheManager::vehicle_camera()->cam.get());
  EXPECT_EQ(TheManager::cameraPosition.get(), TheManager::mainGamePlayCam->transform());
  Step(3);  // the built car runs its frames (lens flare dimmers included) without trouble
}

// One row of the parameterised traffic test.
struct TrafficCase {
  const char* name;
  bool trafficMode;
  bool linked;  // the scene sets the traffic's player-follow component
};

class DriveTrafficTest : public AppCarTemplatesTest, public ::testing::WithParamInterface<TrafficCase> {};

TEST_P(DriveTrafficTest, TrafficOffIsGoneBeforeTheFirstFrameAndTheCarIsBuiltLinkedOrNot) {
  const TrafficCase& c = GetParam();
  RegisterCarTemplates();
  TheManager::trafficMode = c.trafficMode;
  // The scene loader builds the scene inside a frame, after that frame's updates.
  GamePlayManager* manager = nullptr;
  // Weak, because the start may destroy the traffic object; the reference then reads as null
  // instead of dangling.
  engine::WeakRef<GameObject> traffic;
  {
    // The handle is confined to this block, which covers a single step, and the check on manager
    // keeps a repeated call from building a second scene.
    auto loading = engine::Engine::AddFrameHook(engine::FramePhase::End, [&] {
      if (manager) return;
      NoCustomizer* customizer = nullptr;
      manager = StartDriveScene(customizer, c.linked);
      traffic = manager->trafficManager.get();
    });
    Step();
  }
  ASSERT_NE(manager, nullptr);
  // Gives traffic that is on some frames to count, and traffic that is off the chance to show up
  // wrongly.
  Step(2);
  // OffLinked expects no object and 0 updates; OnLinked and OnUnlinked expect a live object and
  // more than 0.
  EXPECT_EQ(traffic.get() != nullptr, c.trafficMode);
  EXPECT_EQ(FrameProbe::updates > 0, c.trafficMode) << "traffic that is off never runs a frame";
  ASSERT_TRUE(TheManager::carInstantiated);
  // The link component sits on the traffic object, so with traffic off there is none left to look
  // at.
  if (c.linked && c.trafficMode) {
    EXPECT_EQ(manager->trafficPlayerLink->player.get(), TheManager::carObject()->transform());
  }
}

// The lambda turns each case's name into the end of its test name, so names must be unique and use
// only letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(Traffic, DriveTrafficTest,
                         ::testing::Values(TrafficCase{"OffLinked", false, true}, TrafficCase{"OnLinked", true, true},
                                           TrafficCase{"OnUnlinked", true, false}),
                         [](const ::testing::TestParamInfo<TrafficCase>& info) { return std::string(info.param.name); });

TEST_F(AppCarTemplatesTest, DriveFallsBackToTheCataloguesDefaultCar) {
  RegisterCarTemplates();
  // A default other than the catalogue's first car, so that falling back to the first would show.
  GameStats::Ins()->defaultCar = "Car04";
  NoCustomizer* customizer = nullptr;
  StartDriveScene(customizer);
  // The fallback is used but not stored: the key is still absent after the start.
  EXPECT_FALSE(engine::PlayerPrefs::HasKey("CurrentCarID"));
  EXPECT_EQ(TheManager::currentCarID(), "Car04");
  EXPECT_TRUE(TheManager::carInstantiated);
}

}  // namespace
}  // namespace game
