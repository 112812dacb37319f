/*
 * Builds a car from small registered templates and checks what the build leaves in the manager's
 * static fields, the scene and the log. The fixture writes a catalogue, materials and templates,
 * and each test then changes stored settings or the car layout before it builds. A recording
 * customizer stands in the middle of the build and captures its state there, which lets the tests
 * check the order of steps as well as the result. The later tests call the material, paint and rim
 * size functions directly, without building a car.
 */
#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/core/prefab.h"
#include "engine/physics/joint.h"
#include "engine/prefs/player_prefs.h"
#include "engine/render/audio_source.h"
#include "engine/render/light.h"
#include "engine/render/material.h"
#include "engine/render/particle_system.h"
#include "game/drive/car_collision.h"
#include "game/drive/vehicle_camera.h"
#include "game/drive/vehicle_controller.h"
#include "game/save/user_car.h"
#include "game/garage/customize_update.h"
#include "game/state/car_parts.h"
#include "game/state/car_templates.h"
#include "game/state/lens_flare_dimmers.h"
#include "game/state/state_test_support.h"
#include "game/state/the_manager.h"

namespace game {
namespace {

using engine::GameObject;
using engine::PlayerPrefs;
using engine::Vector3;

// Positions pass through parent transforms and rotations, so they are compared with this tolerance
// instead of exactly.
constexpr float kEps = 1e-5f;

void ExpectNear(Vector3 actual, Vector3 expected, const std::string& what) {
  EXPECT_NEAR(actual.x, expected.x, kEps) << what;
  EXPECT_NEAR(actual.y, expected.y, kEps) << what;
  EXPECT_NEAR(actual.z, expected.z, kEps) << what;
}

// Notes what the build has done by the time it asks for the stored customisation.
class RecordingCustomizer : public CustomizeUpdate {
 public:
  // The flags are copied at the moment of the call, because after the build all the fields are
  // filled and no longer show what came first. It dereferences the keeper, controller and
  // front-left wheel, so it can only be used with a template that has them.
  void UpdateCarCustomize(PartKeeperSimple* partKeeper) override {
    ++calls;
    given = partKeeper;
    sawHeadLight = static_cast<bool>(TheManager::headLightsParent);
    sawLedProjector = static_cast<bool>(TheManager::carKeeper()->ledProjector);
    sawCaliper = static_cast<bool>(TheManager::vehicle_controller->FrontLeftWheelCollider->caliper);
    sawTorque = TheManager::vehicle_controller->engineTorque;
    sawInstantiated = TheManager::carInstantiated;
    // Instance ids grow as objects are created, so the highest id in the scene marks the newest
    // object at this point. The order test compares it with the id of the LED projector.
    for (GameObject* go : engine::detail::AllGameObjects()) lastIdAtCall = std::max(lastIdAtCall, go->GetInstanceID());
  }
  int calls = 0;
  PartKeeperSimple* given = nullptr;
  bool sawHeadLight = false, sawLedProjector = false, sawCaliper = false, sawInstantiated = false;
  // The start value of -1 differs from the 0 the test expects, so a recorder that was never called
  // cannot pass for one that saw no torque.
  float sawTorque = -1.f;
  int lastIdAtCall = 0;
};

class CarBuildTest : public testing::CarStateTest {
 protected:
  // The catalogue, materials and templates must exist before a test builds, since the build loads
  // them by name. Materials are written for two cars because some tests store "LastCar" while
  // "TestCar" stays the current one.
  void SetUp() override {
    CarStateTest::SetUp();
    WriteCatalogue(testing::TestCatalogue());
    WriteMaterials({"TestCar", "LastCar"});
    RegisterSharedCarTemplates();
    RegisterPlainCarTemplate("TestCar", layout);
    TheManager::set_currentCarID("TestCar");
    // The stored id is set next to the current id because the brake light material is looked up
    // through the stored one.
    PlayerPrefs::SetString("CurrentCarID", "TestCar");
    PlayerPrefs::SetFloat("CarViewDistanceMultiplier", 1.f);

    start = GameObject::Create("Start")->transform();
    start->set_position({10.f, 0.f, 5.f});
    // The start is turned by 90 degrees, so a piece placed after the car was turned, or a car left
    // unturned, would show up in the position and rotation checks.
    start->set_eulerAngles({0.f, 90.f, 0.f});
    customizer = GameObject::Create("Customize")->AddComponent<RecordingCustomizer>();
  }

  bool Build() { return TheManager::CreateCarForGamePlay(start, customizer); }

  VehicleController* controller() const { return TheManager::vehicle_controller.get(); }
  // The index follows the build's own order: front left, front right, rear left, rear right. It
  // reads through the controller without a check, so call it after a successful build.
  VehicleWheel* wheel(int i) const {
    VehicleController* c = controller();
    VehicleWheel* wheels[4] = {c->FrontLeftWheelCollider.get(), c->FrontRightWheelCollider.get(),
                               c->RearLeftWheelCollider.get(), c->RearRightWheelCollider.get()};
    return wheels[i];
  }

  // Changing the layout has no effect by itself; a test that edits it registers the template again
  // before building.
  PlainCarLayout layout;
  engine::Transform* start = nullptr;
  RecordingCustomizer* customizer = nullptr;
};

TEST_F(CarBuildTest, BuildsItsPiecesInTheFixedOrder) {
  // The key has "Car" twice because the id "TestCar" is followed by the suffix "CarLedEnabled".
  PlayerPrefs::SetInt("TestCarCarLedEnabled", 1);
  ASSERT_TRUE(Build());

  // Creation order: camera, car, its sound and dust, nitro lights, head light, cinematic anchors,
  // the LED projector, then (after the customisation) the lens pivots.
  const std::vector<int> ids{
      TheManager::vehicle_camera()->gameObject()->GetInstanceID(),
      TheManager::carObject()->GetInstanceID(),
      TheManager::offroadAudioSource->gameObject()->GetInstanceID(),
      controller()->defaultOffroadParticle->GetInstanceID(),
      TheManager::nosLightEffectParent->GetInstanceID(),
      TheManager::nosLights[0]->gameObject()->GetInstanceID(),
      TheManager::nosLights[1]->gameObject()->GetInstanceID(),
      TheManager::headLightsParent->GetInstanceID(),
      TheManager::cinematicCameraPositionsParent->GetInstanceID(),
      TheManager::carKeeper()->ledProjector->GetInstanceID(),
      TheManager::carKeeper()->headLensPivot->gameObject()->GetInstanceID(),
  };
  // Strictly rising ids prove the creation order. Moving a spawn to another place in the build
  // breaks this check even if the finished car looks the same.
  for (std::size_t i = 1; i < ids.size(); ++i) EXPECT_LT(ids[i - 1], ids[i]) << "step " << i;
  EXPECT_EQ(customizer->lastIdAtCall, ids[9]) << "the LED projector is the last object before the customisation";

  // The customisation comes after the lights and the LED and before calipers and performance.
  EXPECT_EQ(customizer->calls, 1);
  // The customizer gets the part keeper that is still current after the build. The build had no
  // calipers or torque to show at that point, which is why the next checks expect false and 0.
  EXPECT_EQ(customizer->given, TheManager::currentPartKeeperSimple.get());
  EXPECT_TRUE(customizer->sawHeadLight);
  EXPECT_TRUE(customizer->sawLedProjector);
  EXPECT_FALSE(customizer->sawCaliper);
  EXPECT_EQ(customizer->sawTorque, 0.f);
  EXPECT_FALSE(customizer->sawInstantiated);
  EXPECT_TRUE(TheManager::carInstantiated);
  EXPECT_FALSE(log.Contains("[TheManager]")) << "a complete build logs nothing";
}

TEST_F(CarBuildTest, FillsTheControllerCameraAndCarFields) {
  // The upgrade level is stored before the build, because the torque is worked out during it;
  // level 2 gives the 1300 expected below.
  UserCar::SetUpgradeEngineLevel("TestCar", 2);
  ASSERT_TRUE(Build());
  GameObject* car = TheManager::carObject();

  // A spawned object is named after its full template path plus "(Clone)", so the name also proves
  // which template was used.
  EXPECT_EQ(car->name(), "CarTemplates/TestCar_Car(Clone)");
  ExpectNear(car->transform()->position(), {10.f, 0.f, 5.f}, "car at the start position");
  EXPECT_EQ(car->transform()->rotation(), start->rotation()) << "turned to the start rotation after the build";
  EXPECT_EQ(TheManager::vehicle_camera()->transform()->rotation(), start->rotation());
  EXPECT_EQ(TheManager::carProperties, GameStats::Ins()->GetCarPropertiesById("TestCar"));
  EXPECT_EQ(TheManager::carCollision.get(), car->GetComponent<CarCollision>());
  // The camera must follow the child named "c", not the car's root object.
  EXPECT_EQ(TheManager::vehicle_camera()->playerCar(), car->transform()->Find("c")->gameObject());
  EXPECT_NEAR(controller()->engineTorque, 1300.f, 1e-3f);
  EXPECT_EQ(TheManager::currentCarLevel, 3);

  // Follow distance and height for a stored multiplier of 1.
  EXPECT_NEAR(TheManager::vehicle_camera()->TPSDistance, 6.f * 1.195f, 1e-5f);
  // With m = 1 the height factor is (1 - 0.97) * 0.2 + 1 = 1.006, and the distance factor above it
  // is (1 - 0.87) * 1.5 + 1 = 1.195. The template's height is 2 and the catalogue's stock distance
  // is 6.
  EXPECT_NEAR(TheManager::vehicle_camera()->TPSHeight, 2.f * 1.006f, 1e-5f);

  EXPECT_FALSE(TheManager::brakeLensFlares->activeSelf());
  // The back lights are the one group that starts switched on.
  EXPECT_TRUE(TheManager::backLensFlares->activeSelf());
  EXPECT_FALSE(TheManager::reverseLensFlares->activeSelf());
  EXPECT_FALSE(TheManager::indicatorLensFlares->activeSelf());
  EXPECT_FALSE(TheManager::headLensFlares->activeSelf());

  CarKeeper* keeper = TheManager::carKeeper();
  EXPECT_TRUE(keeper->hoodCameraTransform->gameObject()->activeSelf());
  // For the inside camera it is the anchor's parent that must be active, while the hood anchor is
  // checked itself.
  EXPECT_TRUE(keeper->insideCameraTransform->parent()->gameObject()->activeSelf());
  EXPECT_TRUE(keeper->hoodCameraTransform->GetComponent<engine::ConfigurableJoint>()->autoConfigureConnectedAnchor);
  EXPECT_TRUE(keeper->insideCameraTransform->GetComponent<engine::ConfigurableJoint>()->autoConfigureConnectedAnchor);

  engine::AudioSource* offroad = TheManager::offroadAudioSource.get();
  ASSERT_NE(offroad, nullptr);
  EXPECT_EQ(offroad->transform()->parent(), car->transform());
  // The sound is attached to the car but must not be active right after the build.
  EXPECT_FALSE(offroad->gameObject()->activeSelf());

  GameObject* sand = controller()->defaultOffroadParticle.get();
  ASSERT_NE(sand, nullptr);
  EXPECT_EQ(sand->transform()->parent(), car->transform());
  // Placed before the car was turned: x of the car, y and z of the rear-left wheel at that time.
  ExpectNear(sand->transform()->localPosition(), {0.f, layout.wheelY, layout.rearWheelZ}, "sand particle");
  engine::ParticleSystem* dust = controller()->defaultOffroadParticleSystem.get();
  EXPECT_EQ(dust, sand->GetComponent<engine::ParticleSystem>());
  // The stored modules have to belong to the same particle system as the stored reference, or the
  // controller would steer a different effect.
  EXPECT_EQ(controller()->offroadEmission.system(), dust);
  EXPECT_EQ(controller()->offroadMain.system(), dust);
  ASSERT_NE(TheManager::skidMat, nullptr);
  // In these tests a material's shader field holds the path it was loaded from, so comparing it
  // shows which material was picked.
  EXPECT_EQ(TheManager::skidMat->shader, "Misc/SkidMat");
}

TEST_F(CarBuildTest, WheelsTakeTheCalipersAndTheFrontSpring) {
  // The damper of 5000 is chosen to differ from the fixed 3000, so the test can tell a replaced
  // damper from a copied one. Spring and target position must come through unchanged.
  layout.suspensionSpring = {42000.f, 5000.f, 0.3f};
  RegisterPlainCarTemplate("TestCar", layout);
  ASSERT_TRUE(Build());
  ASSERT_EQ(TheManager::calipers.size(), 4u);
  // Caliper i belongs to wheel i. Wheels 0 and 2 are the left ones; calipers 1 and 3 are mirrored
  // by a scale of -1 in x.
  for (int i = 0; i < 4; ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(wheel(i)->caliper.get(), TheManager::calipers[static_cast<std::size_t>(i)].get());
    EXPECT_EQ(wheel(i)->caliperLeft, i == 0 || i == 2);
    EXPECT_TRUE(wheel(i)->uc);
    const Vector3 scale = TheManager::calipers[static_cast<std::size_t>(i)]->transform()->localScale();
    EXPECT_EQ(scale, (i % 2 == 1 ? Vector3(-1.f, 1.f, 1.f) : Vector3::one()));
    const engine::JointSpring s = wheel(i)->wheelCollider()->suspensionSpring;
    EXPECT_EQ(s, (engine::JointSpring{42000.f, 3000.f, 0.3f}));
  }
}

TEST_F(CarBuildTest, TheWheelPartsMadeForTheCarBecomeItsRimsAndTyres) {
  // The wheel parts are put straight into the catalogue entry before the build. The recording
  // customizer leaves them alone, so what arrives in rims and tires is the build's own copy.
  GameStats::CarProperties* car = GameStats::Ins()->GetCarPropertiesById("TestCar");
  ASSERT_NE(car, nullptr);
  std::array<GameObject*, 4> rimObjects{}, tireObjects{};
  for (std::size_t i = 0; i < 4; ++i) {
    rimObjects[i] = GameObject::Create("Rim" + std::to_string(i));
    tireObjects[i] = GameObject::Create("Tire" + std::to_string(i));
    car->rimsFirst[i] = rimObjects[i];
    car->tiresFirst[i] = tireObjects[i];
  }
  ASSERT_TRUE(Build());
  for (std::size_t i = 0; i < 4; ++i) {
    EXPECT_EQ(TheManager::rims[i].get(), rimObjects[i]);
    EXPECT_EQ(TheManager::tires[i].get(), tireObjects[i]);
  }
  // The manager's tyre list refers to objects without keeping them alive, so an entry has to test
  // as empty once its object is destroyed.
  engine::Object::DestroyImmediate(tireObjects[2]);
  EXPECT_FALSE(TheManager::tires[2]) << "a tyre that is gone reads as gone";
}

TEST_F(CarBuildTest, StoredCamberMovesTheWheelsOutFromTheirStockPositions) {
  // Camber 4 adds 4 / 400 = 0.01 in front and 4 / 200 = 0.02 at the rear, so stock positions of
  // 0.8 and 0.82 give 0.81 and 0.84. The left wheels get the same distances with a minus sign.
  PlayerPrefs::SetFloat("TestCarCurrentCamberValue", 4.f);
  PlayerPrefs::SetFloat("TestCarCurrentSuspensionHeightValue", 0.3f);
  ASSERT_TRUE(Build());
  // The stock fields keep the values from before the camber was applied; otherwise the next camber
  // change would start from moved wheels.
  EXPECT_FLOAT_EQ(TheManager::stockFrontPositionX, 0.8f);
  EXPECT_FLOAT_EQ(TheManager::stockRearPositionX, 0.82f);
  const float expectedX[4] = {-0.81f, 0.81f, -0.84f, 0.84f};
  for (int i = 0; i < 4; ++i) {
    EXPECT_NEAR(wheel(i)->transform()->localPosition().x, expectedX[i], kEps) << i;
    // Camber changes x alone, so the wheels' places along the car must still match the layout.
    EXPECT_NEAR(wheel(i)->transform()->localPosition().z, i < 2 ? layout.frontWheelZ : layout.rearWheelZ, kEps) << i;
    EXPECT_EQ(wheel(i)->camber, 4.f);
    EXPECT_FLOAT_EQ(wheel(i)->wheelCollider()->suspensionDistance, 0.3f);
  }
}

TEST_F(CarBuildTest, RideHeightIsClampedToItsRange) {
  // The rows cover a height below the range, one above it, one that was never stored and one
  // inside it. The unstored height reads as 0 and must come out as 0.06.
  const struct {
    bool stored;
    float height, applied;
  } cases[] = {{true, 0.02f, 0.06f}, {true, 0.8f, 0.5f}, {false, 0.f, 0.06f}, {true, 0.3f, 0.3f}};
  for (const auto& c : cases) {
    // The key is deleted first, so the row without a stored value does not pick up the height from
    // the row before.
    PlayerPrefs::DeleteKey("TestCarCurrentSuspensionHeightValue");
    if (c.stored) PlayerPrefs::SetFloat("TestCarCurrentSuspensionHeightValue", c.height);
    ASSERT_TRUE(Build());
    for (int i = 0; i < 4; ++i)
      EXPECT_FLOAT_EQ(wheel(i)->wheelCollider()->suspensionDistance, c.applied) << c.height << " wheel " << i;
  }
}

TEST_F(CarBuildTest, FollowDistanceAndHeightScaleWithTheViewSetting) {
  // At 0.87 the distance factor is 1 and the height factor is -0.1 * 0.2 + 1 = 0.98. At 1.37 they
  // are 0.5 * 1.5 + 1 = 1.75 and 0.4 * 0.2 + 1 = 1.08.
  const struct {
    bool stored;
    float multiplier, distance, height;
  } cases[] = {{true, 1.f, 6.f * 1.195f, 2.f * 1.006f},
               {true, 0.87f, 6.f, 2.f * 0.98f},
               {true, 1.37f, 6.f * 1.75f, 2.f * 1.08f},
               // Never set: read as the setting's lowest value, not as 0 (a camera in front of the car).
               {false, 0.f, 6.f, 2.f * 0.98f}};
  for (const auto& c : cases) {
    PlayerPrefs::DeleteKey("CarViewDistanceMultiplier");
    if (c.stored) PlayerPrefs::SetFloat("CarViewDistanceMultiplier", c.multiplier);
    // Each pass builds a new camera. The height is scaled by multiplying the camera's own value,
    // so if one camera were reused the factors would pile up and the later rows would fail.
    ASSERT_TRUE(Build());
    EXPECT_NEAR(TheManager::vehicle_camera()->TPSDistance, c.distance, 1e-5f) << c.multiplier;
    EXPECT_NEAR(TheManager::vehicle_camera()->TPSHeight, c.height, 1e-5f) << c.multiplier;
  }
}

TEST_F(CarBuildTest, WideBodyOffsetsComeBeforeTheStockPositionsAreTaken) {
  TheManager::currentWideBodyWidth = 2.f;  // 2 x 0.05 = 0.1 further out on each side
  ASSERT_TRUE(Build());
  // The layout's 0.8 and 0.82 grow by 0.1. If the stock positions were read before the shift they
  // would stay at 0.8 and 0.82, and SetSuspension would then pull the wheels back in.
  EXPECT_FLOAT_EQ(TheManager::stockFrontPositionX, 0.9f);
  EXPECT_FLOAT_EQ(TheManager::stockRearPositionX, 0.92f);
  // No camber is stored here, so the wheels stand exactly at the widened stock positions.
  EXPECT_NEAR(wheel(0)->transform()->localPosition().x, -0.9f, kEps);
  EXPECT_NEAR(wheel(3)->transform()->localPosition().x, 0.92f, kEps);
}

TEST_F(CarBuildTest, LightsAndEffectsSitWhereTheCarsAnchorsAre) {
  // Three brake lights instead of the layout's default show that the number of nitro lights
  // follows the brake group.
  layout.brakeLights = 3;
  RegisterPlainCarTemplate("TestCar", layout);
  // Without a turn at the end of the build, the pieces keep the world positions they were given,
  // so they can be compared directly.
  start->set_rotation(engine::Quaternion::identity());
  ASSERT_TRUE(Build());

  engine::Transform* brakeGroup = TheManager::brakeLensFlares->transform();
  GameObject* nosParent = TheManager::nosLightEffectParent.get();
  EXPECT_EQ(nosParent->name(), "NosLightEffectParent");
  EXPECT_EQ(nosParent->transform()->parent(), controller()->chassis->transform());
  EXPECT_FALSE(nosParent->activeSelf());
  ExpectNear(nosParent->transform()->position(), {0.f, 0.f, 0.2f}, "nitro parent: world origin, then 0.2 forward");
  // There is one nitro light per brake light, in the same order, each at that brake light's world
  // position although its parent sits elsewhere.
  ASSERT_EQ(TheManager::nosLights.size(), 3u);
  for (int i = 0; i < 3; ++i) {
    engine::ParticleSystem* light = TheManager::nosLights[static_cast<std::size_t>(i)].get();
    ASSERT_NE(light, nullptr);
    EXPECT_EQ(light->transform()->parent(), nosParent->transform());
    ExpectNear(light->transform()->position(), brakeGroup->GetChild(i)->position(), "nitro light " + std::to_string(i));
  }

  GameObject* headLight = TheManager::headLightsParent.get();
  EXPECT_EQ(headLight->name(), "HeadLight");
  EXPECT_EQ(headLight->transform()->parent(), controller()->chassis->transform());
  // The head light takes its place along the car from the first head light of the group, but its
  // local x is set to 0, so only z is compared with that first light.
  const Vector3 firstHead = TheManager::headLensFlares->transform()->GetChild(0)->position();
  const Vector3 local = headLight->transform()->localPosition();
  EXPECT_NEAR(local.x, 0.f, kEps);
  EXPECT_NEAR(headLight->transform()->position().z, firstHead.z, kEps);
  // The downward pitch is compared with a wider tolerance, because the angle is read back from the
  // stored rotation.
  EXPECT_NEAR(headLight->transform()->localEulerAngles().x, 10.f, 1e-3f);
  EXPECT_EQ(TheManager::headLight.get(), headLight->GetComponent<engine::Light>());

  engine::Transform* parts = TheManager::currentPartsPosition->transform();
  GameObject* cinematic = TheManager::cinematicCameraPositionsParent.get();
  EXPECT_EQ(cinematic->transform()->parent(), parts);
  ExpectNear(cinematic->transform()->position(),
             {parts->position().x, TheManager::currentWheelPositions[0]->transform()->position().y + 0.5f,
              parts->position().z},
             "cinematic anchors");

  CarKeeper* keeper = TheManager::carKeeper();
  ExpectNear(keeper->headLensPivot->localPosition(), {0.f, 1.f, 4.5f}, "head pivot");
  ExpectNear(keeper->rearLensPivot->localPosition(), {0.f, 1.f, -4.5f}, "rear pivot");
  EXPECT_EQ(keeper->headLensPivot->parent(), parts);
  // The flare class and the keeper must share one transform; two pivots at equal positions would
  // not pass this check.
  EXPECT_EQ(FrontLens::pivot.get(), keeper->headLensPivot.get());
  EXPECT_EQ(RearLensFlare::pivot.get(), keeper->rearLensPivot.get());
}

TEST_F(CarBuildTest, LedKeySwapsTheShadowProjectorForAnLedOne) {
  // Both settings run in one test. The first pass shows that without the key the shadow stays and
  // no LED object appears.
  for (int led : {0, 1}) {
    SCOPED_TRACE(led);
    PlayerPrefs::SetInt("TestCarCarLedEnabled", led);
    ASSERT_TRUE(Build());
    CarKeeper* keeper = TheManager::carKeeper();
    // The reference is taken before the step because destruction takes effect later: the object is
    // still there right after the build and gone once the frame has run.
    engine::WeakRef<GameObject> shadow = keeper->shadowProjector;
    GameObject* ledProjector = keeper->ledProjector.get();
    Step();
    if (led == 0) {
      EXPECT_TRUE(shadow.alive());
      EXPECT_EQ(ledProjector, nullptr);
      continue;
    }
    EXPECT_FALSE(shadow.alive()) << "the copied shadow projector is destroyed";
    ASSERT_NE(ledProjector, nullptr);
    auto* projector = ledProjector->GetComponent<engine::Projector>();
    ASSERT_NE(projector, nullptr);
    EXPECT_FLOAT_EQ(projector->orthographicSize, layout.shadowSize * 1.15f);
    EXPECT_EQ(projector->material, TheManager::carLedMat);
    EXPECT_EQ(ledProjector->transform()->parent(), TheManager::carObject()->transform());
    // The shadow sits at height 2 in the template and the copy goes 0.1 lower, so 1.9 is expected.
    // The car's turn is about the vertical axis and leaves the height alone.
    EXPECT_NEAR(ledProjector->transform()->localPosition().y, 2.f - 0.1f, kEps);
  }
}

TEST_F(CarBuildTest, DisplayBuildAddsTheShadowAndMovesTheWheelAnchors) {
  // The flag has to be set before the build, which reads it to choose between the display and the
  // drive branch.
  TheManager::menu = true;
  TheManager::currentWideBodyWidth = 2.f;
  ASSERT_TRUE(Build());
  engine::Transform* partKeeper = TheManager::currentPartKeeperSimple->transform();
  int shadows = 0;
  // Each name match adds 1, so the sum catches a shadow that was spawned twice as well as one that
  // is missing.
  for (engine::Transform* child : partKeeper->children()) shadows += child->name() == "CarShadows/TestCar(Clone)";
  EXPECT_EQ(shadows, 1);
  // In the display build the wide-body shift of 0.1 goes to the wheel anchors: 0.8 becomes 0.9 and
  // 0.82 becomes 0.92, negative on the left.
  const float expectedX[4] = {-0.9f, 0.9f, -0.92f, 0.92f};
  for (int i = 0; i < 4; ++i) {
    EXPECT_NEAR(TheManager::currentWheelPositions[static_cast<std::size_t>(i)]->transform()->localPosition().x,
                expectedX[i], kEps);
    EXPECT_FALSE(wheel(i)->caliper) << "calipers are a drive matter";
  }
}

TEST_F(CarBuildTest, MissingPiecesStopTheBuildWithAnErrorNamingThem) {
  // Registering under the same name replaces the full template from SetUp. The controller is the
  // first component the build checks, so it is the one named, although the others are missing too.
  engine::Prefab::Register("CarTemplates/TestCar_Car", [](GameObject*) {});  // a body with nothing on it
  EXPECT_FALSE(Build());
  EXPECT_TRUE(log.Contains("Car build stopped: missing VehicleController on CarTemplates/TestCar_Car"));
  EXPECT_FALSE(TheManager::carInstantiated);

  // The log is cleared so that the second failure has to produce its own message. For an unknown
  // car the template spawn fails before the catalogue entry is looked up, so the error names the
  // template.
  log.Clear();
  TheManager::set_currentCarID("NoSuchCar");
  EXPECT_FALSE(Build());
  EXPECT_TRUE(log.Contains("Missing template \"CarTemplates/NoSuchCar_Car\""));
  // Neither of the two failed builds may reach the customisation, so the count covers both.
  EXPECT_EQ(customizer->calls, 0);
}

// Untags two of the car's calipers while the build asks for the customisation, before it looks for them.
class CaliperRemovingCustomizer : public CustomizeUpdate {
 public:
  // Two of the four calipers lose their tag, so the build's later search finds two and stops. This
  // works only because the build searches after the customisation call.
  void UpdateCarCustomize(PartKeeperSimple*) override {
    std::vector<GameObject*> calipers = GameObject::FindGameObjectsWithTag("caliper");
    for (std::size_t i = 0; i < 2 && i < calipers.size(); ++i) calipers[i]->set_tag("Untagged");
  }
};

TEST_F(CarBuildTest, DriveBuildStopsWithoutFourCalipers) {
  auto* remover = GameObject::Create("Remover")->AddComponent<CaliperRemovingCustomizer>();
  // The build is started directly because Build() would pass the fixture's recording customizer
  // instead of this one.
  EXPECT_FALSE(TheManager::CreateCarForGamePlay(start, remover));
  EXPECT_TRUE(log.Contains("missing four objects tagged \"caliper\""));
  EXPECT_FALSE(TheManager::carInstantiated);
}

TEST_F(CarBuildTest, MaterialsAreSharedAndTheBrakeLightFollowsTheStoredCar) {
  // The current car is still "TestCar" here, so a brake light material of "LastCar" proves that
  // the stored id is the one used.
  PlayerPrefs::SetString("CurrentCarID", "LastCar");
  TheManager::GetMaterials();
  ASSERT_NE(TheManager::carMainMaterial(), nullptr);
  // Hood, roof and body are compared as pointers: they must be one material, or painting the body
  // would leave the other two behind.
  EXPECT_EQ(TheManager::hoodMat, TheManager::carMainMaterial());
  EXPECT_EQ(TheManager::roofMat, TheManager::carMainMaterial());
  EXPECT_EQ(TheManager::brakeLightMat->shader, "BrakeLightMaterials/LastCar");
  EXPECT_EQ(TheManager::carLedMat->shader, "CarMaterials/carled");
  EXPECT_EQ(TheManager::sideBackWindowMat->shader, "CarMaterials/carpaint_windows_sideback");

  // A stored car outside the catalogue is repaired before its brake lights are looked up.
  PlayerPrefs::SetString("CurrentCarID", "Unknown");
  TheManager::GetMaterials();
  // The test reads the corrected id back from the settings instead of fixing one, so it does not
  // depend on which car is chosen as the replacement.
  const std::string repaired = PlayerPrefs::GetString("CurrentCarID");
  EXPECT_NE(repaired, "Unknown");
  EXPECT_FALSE(log.Contains("Missing material \"BrakeLightMaterials/Unknown\""));
  ASSERT_NE(TheManager::brakeLightMat, nullptr);
  EXPECT_EQ(TheManager::brakeLightMat->shader, "BrakeLightMaterials/" + repaired);
  // The last call uses the brake material found through the repaired id; with a null material it
  // would have nothing to write to.
  TheManager::SetBrakeMaterial(0.5f);
}

TEST_F(CarBuildTest, BrakeMaterialGetsTwiceTheEmission) {
  TheManager::GetMaterials();
  // An emission of 0.75 must arrive in the shader as 0.75 * 2 = 1.5.
  TheManager::SetBrakeMaterial(0.75f);
  EXPECT_EQ(TheManager::brakeLightMat->GetFloat("_Intensity"), 1.5f);
}

TEST_F(CarBuildTest, CurrentCarValuesCopyThePartIdsAndTheLevel) {
  // Each key stores its own suffix as the value, so a field filled from the wrong key shows the
  // wrong text. This list and the list of fields below must stay in the same order.
  const char* suffixes[] = {"CurrentRimType",         "CurrentTireSizeID", "CurrentTireType",  "CurrentHoodID",
                            "CurrentRoofScoopID",     "CurrentSpoilerID",  "CurrentVinylName", "CurrentVinylType",
                            "CurrentWindowStickerID", "CurrentTireSideID"};
  for (const char* suffix : suffixes) PlayerPrefs::SetString(std::string("LastCar") + suffix, suffix);
  // The values are read for the id passed in, not for the current car, which is still "TestCar".
  TheManager::GetCurrentCarValues("LastCar");
  const std::string* fields[] = {&TheManager::currentRimType,         &TheManager::currentTireSizeID,
                                 &TheManager::currentTireType,        &TheManager::currentHoodID,
                                 &TheManager::currentRoofScoopID,     &TheManager::currentSpoilerID,
                                 &TheManager::currentVinylID,         &TheManager::currentVinylType,
                                 &TheManager::currentWindowStickerID, &TheManager::currentTireSideID};
  for (std::size_t i = 0; i < std::size(fields); ++i) EXPECT_EQ(*fields[i], suffixes[i]);
  EXPECT_EQ(TheManager::currentCarLevel, 3);
}

TEST_F(CarBuildTest, PaintSettersTakeTheCatalogueEntries) {
  // The materials have to be loaded first, otherwise the setters would only warn and the colour
  // checks would fail.
  TheManager::GetMaterials();
  TheManager::SetBodyColor(2);
  TheManager::SetRimColor(1);
  TheManager::SetWindowColor(2, 0.25f);
  TheManager::SetCaliperColor(0);
  TheManager::SetDecal(1);
  EXPECT_EQ(TheManager::carMainMaterial()->GetColor("_MainColor1"), engine::Color(0.f, 0.f, 1.f, 1.f));
  EXPECT_EQ(TheManager::rimMat->color(), engine::Color(0.f, 1.f, 0.f, 1.f));
  // The palette supplies the blue and the call supplies the alpha of 0.25, which replaces the
  // entry's own.
  EXPECT_EQ(TheManager::windowMat->color(), engine::Color(0.f, 0.f, 1.f, 0.25f));
  EXPECT_EQ(TheManager::caliperMat->color(), engine::Color(1.f, 0.f, 0.f, 1.f));
  EXPECT_EQ(TheManager::carMainMaterial()->mainTexture(), "Decals/B");

  // An index outside a palette keeps the paint instead of reading past the list.
  TheManager::SetBodyColor(3);
  // The two bad indices lie just past the end and just before the start: 3 in a palette of three,
  // and -1. The blue and the decal set earlier must survive both.
  TheManager::SetDecal(-1);
  EXPECT_EQ(TheManager::carMainMaterial()->GetColor("_MainColor1"), engine::Color(0.f, 0.f, 1.f, 1.f));
  EXPECT_EQ(TheManager::carMainMaterial()->mainTexture(), "Decals/B");
  EXPECT_TRUE(log.Contains("No body colour entry 3"));
  EXPECT_TRUE(log.Contains("No decal entry -1"));
}

TEST_F(CarBuildTest, AllPartSkinsComeFromTheStoredKeysOrTheCarsDefaults) {
  TheManager::GetMaterials();
  TheManager::SetAllPartSkins();  // defaults: main 1, rim 2, window 0 with tint 0.4, caliper 1, decal 0
  EXPECT_EQ(TheManager::carMainMaterial()->GetColor("_MainColor1"), engine::Color(0.f, 1.f, 0.f, 1.f));
  EXPECT_EQ(TheManager::rimMat->color(), engine::Color(0.f, 0.f, 1.f, 1.f));
  EXPECT_EQ(TheManager::windowMat->color(), engine::Color(1.f, 0.f, 0.f, 0.4f));
  EXPECT_EQ(TheManager::caliperMat->color(), engine::Color(0.f, 1.f, 0.f, 1.f));
  EXPECT_EQ(TheManager::carMainMaterial()->mainTexture(), "Decals/A");

  // Rim and caliper keys stay unset, so this second round changes only the body, the window and
  // the decal.
  PlayerPrefs::SetInt("TestCarMainColor", 0);
  PlayerPrefs::SetInt("TestCarWindowColor", 2);
  PlayerPrefs::SetFloat("TestCarWindowColorTint2", 0.7f);
  PlayerPrefs::SetFloat("TestCarWindowColorTint0", 0.1f);  // the tint of another window colour
  PlayerPrefs::SetInt("TestCarMainDecal", 1);
  // Window colour 2 must use the tint stored under "Tint2", 0.7. The 0.1 stored for colour 0 would
  // appear here if the colour number were left out or taken from the default.
  TheManager::SetAllPartSkins();
  EXPECT_EQ(TheManager::carMainMaterial()->GetColor("_MainColor1"), engine::Color(1.f, 0.f, 0.f, 1.f));
  EXPECT_EQ(TheManager::windowMat->color(), engine::Color(0.f, 0.f, 1.f, 0.7f));
  EXPECT_EQ(TheManager::carMainMaterial()->mainTexture(), "Decals/B");
}

TEST_F(CarBuildTest, RimSizeByTyreSizeId) {
  const struct {
    // Besides the seven listed ids, the rows include "045" and an empty id, which both have to
    // fall back to 1.
    const char* id;
    float size;
  } cases[] = {{"010", 1.21f}, {"020", 1.17f}, {"030", 1.09f}, {"040", 1.f}, {"045", 1.f},
               {"050", 0.9f},  {"060", 0.8f},  {"070", 0.75f}, {"", 1.f}};
  for (const auto& c : cases) EXPECT_EQ(TheManager::RimSize(c.id), c.size) << c.id;
}

}  // namespace
}  // namespace game
