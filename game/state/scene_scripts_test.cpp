/*
 * Drives each component through real engine frames and checks what it did to its object. Step
 * advances whole frames, sixty to the second, and RunFor a span of time, so the expected angles
 * and positions follow from speed times time, with tolerances of about one frame or physics step.
 * What a component does at creation is tested through a registered prefab, whose builder sets the
 * fields first; on an object that is already live, AddComponent runs Awake before any field can be
 * set. Objects that should vanish are held by weak handles, which can still be asked after the
 * destruction.
 */
#include "game/state/scene_scripts.h"

#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>

#include "engine/core/game_object.h"
#include "engine/core/prefab.h"
#include "engine/core/time.h"
#include "engine/physics/rigidbody.h"
#include "engine/render/material.h"
#include "engine/render/renderer.h"
#include "engine/ui/rect_transform.h"
#include "framework/ads/api/net_caller_api.h"
#include "framework/ads/api/net_events_hub.h"
#include "framework/ads/testing/ads_test_assets.h"
#include "game/drive/vehicle_controller.h"
#include "game/state/the_manager.h"
#include "testsupport/engine_fixture.h"

namespace game {
namespace {

using engine::GameObject;
using engine::Vector3;

class SceneScriptsTest : public testsupport::EngineTest {};

// A delay of zero still waits for the frame to finish, so the object is alive right after
// Instantiate and gone after one Step.
TEST_F(SceneScriptsTest, TimedDestroyerWithNoTimeGoesInTheFrameItIsCreated) {
  engine::Prefab::Register("Spark", [](GameObject* root) { root->AddComponent<TimedDestroyer>(0.f); });
  engine::WeakRef<GameObject> spark = engine::Instantiate(engine::Prefab::Find("Spark"));
  EXPECT_TRUE(spark.alive());
  Step();
  EXPECT_FALSE(spark.alive());
}

TEST_F(SceneScriptsTest, TimedDestroyersWaitTheirTime) {
  engine::Prefab::Register("Smoke", [](GameObject* root) { root->AddComponent<TimedDestroyerMultiple>(0.5f); });
  engine::WeakRef<GameObject> smoke = engine::Instantiate(engine::Prefab::Find("Smoke"));
  // The delay is 0.5 s: the checks fall at 0.4 s and 0.6 s, one on each side of it.
  RunFor(0.4);
  EXPECT_TRUE(smoke.alive());
  RunFor(0.2);
  EXPECT_FALSE(smoke.alive());
}

TEST_F(SceneScriptsTest, BombSphereGoesHalfASecondAfterItsFirstFrame) {
  engine::WeakRef<GameObject> bomb = GameObject::Create("Bomb");
  bomb->AddComponent<bomsphere>();
  // The first request comes with the first update and falls due half a second after it, between
  // the checks at 0.45 s and 0.55 s. If each new request restarted the delay, the object would
  // never go.
  RunFor(0.45);
  EXPECT_TRUE(bomb.alive()) << "later requests do not bring the destruction forward";
  RunFor(0.1);
  EXPECT_FALSE(bomb.alive());
}

// Each parent has four children, and each child a grandchild named Cone3. The prefix "Cone"
// removes Cone1 and Cone2 and leaves Barrel and Ramp; the empty prefix matches all four; "Nothing"
// matches none.
TEST_F(SceneScriptsTest, TemplateSpawnerDeletesTheDirectChildrenWithThePrefix) {
  const struct {
    const char* prefix;
    int left;
  } cases[] = {{"Cone", 2}, {"", 0}, {"Nothing", 4}};
  for (const auto& c : cases) {
    GameObject* parent = GameObject::Create("Spawner");
    auto* spawner = parent->AddComponent<TemplateSpawner>(c.prefix);
    for (const char* name : {"Cone1", "Barrel", "Cone2", "Ramp"}) {
      GameObject* child = GameObject::Create(name, parent->transform());
      GameObject::Create("Cone3", child->transform());  // grandchildren are not its to delete
    }
    spawner->Delete();
    // Checked without a Step in between, since Delete destroys at once and not at the end of the
    // frame.
    EXPECT_EQ(parent->transform()->childCount(), c.left) << "prefix \"" << c.prefix << "\"";
  }
}

TEST_F(SceneScriptsTest, InstantiatorCreatesItsTemplateAsAChildAtItsPose) {
  engine::Prefab::Register("Lamp", [](GameObject*) {});
  engine::Prefab::Register("LampPost", [](GameObject* root) {
    root->transform()->set_position({3.f, 0.f, 4.f});
    // The template is assigned after AddComponent has returned, so the test relies on Awake
    // running only once the prefab's builder is done.
    root->AddComponent<InstantiatorOnCreate>()->template_ = engine::Prefab::Find("Lamp");
  });
  GameObject* post = engine::Instantiate(engine::Prefab::Find("LampPost"));
  // No Step is needed: the child is created in Awake, within Instantiate.
  ASSERT_EQ(post->transform()->childCount(), 1);
  EXPECT_EQ(post->transform()->GetChild(0)->name(), "Lamp(Clone)");
  EXPECT_EQ(post->transform()->GetChild(0)->position(), Vector3(3.f, 0.f, 4.f));
}

// A 3 x 2 map gives 3 x 2 = 6 vertices and 2 x 1 cells, each with two triangles, hence 12 indices.
// Pixels that are not set are not checked for height.
TEST_F(SceneScriptsTest, HeightMapBuildsAGridOfVerticesAndTwoTrianglesPerCell) {
  auto map = std::make_shared<engine::Texture2D>(3, 2);
  map->SetPixel(0, 0, {0.5f, 0.f, 0.f, 1.f});
  map->SetPixel(2, 1, {2.f, 0.f, 0.f, 1.f});  // limited to 1
  GameObject* terrain = GameObject::Create("Terrain");
  terrain->transform()->set_position({100.f, 0.f, 50.f});
  auto* filter = terrain->AddComponent<engine::MeshFilter>();
  auto* builder = terrain->AddComponent<MeshFromHeightMap>();
  // The component is already on a live object, but Start waits for the next Step, so fields set
  // here still reach the first build.
  builder->HeightMap = map;
  builder->MaxHeight = 10.f;
  Step();  // built at start

  ASSERT_NE(filter->sharedMesh, nullptr);
  const engine::Mesh& mesh = *filter->sharedMesh;
  EXPECT_EQ(builder->VertCount, 6);
  ASSERT_EQ(mesh.vertices.size(), 6u);
  ASSERT_EQ(mesh.triangles.size(), 12u);
  // Vertex i + j x w at (X - w/2 + j, height, Z - h/2 + i).
  EXPECT_EQ(mesh.vertices[0], Vector3(99.f, 5.f, 49.f));
  // Index 5 is i = 2, j = 1: x is 100 - 1 + 1, z is 50 - 1 + 2, and the red of 2 counts as 1,
  // which gives the full height of 10.
  EXPECT_EQ(mesh.vertices[5], Vector3(100.f, 10.f, 51.f));
  // The first six indices are cell 0 with d = 0 and e = 3, the next six cell 1 with d = 1 and e =
  // 4. The outer parentheses keep the macro from splitting the list at its commas.
  EXPECT_EQ(mesh.triangles, (std::vector<int>{3, 0, 4, 0, 1, 4, 4, 1, 5, 1, 2, 5}));
  EXPECT_FLOAT_EQ(mesh.uv[5].x, 2.f / 3.f);
  EXPECT_FLOAT_EQ(mesh.uv[5].y, 1.f / 3.f);
  EXPECT_EQ(mesh.normals.size(), 6u);
  EXPECT_EQ(mesh.boundsMax.y, 10.f);

  // The builder shares this texture, so it can see the new pixel, yet the mesh stays as it was
  // until the flag is raised.
  map->SetPixel(0, 0, {0.f, 0.f, 0.f, 1.f});
  Step();
  EXPECT_EQ(filter->sharedMesh->vertices[0].y, 5.f) << "rebuilt only when asked";
  builder->RebuildTerrain = true;
  Step();
  EXPECT_FALSE(builder->RebuildTerrain);
  EXPECT_EQ(filter->sharedMesh->vertices[0].y, 0.f);
}

// The cases are scaled time while stopped, unscaled time while stopped, and scaled time running.
// The first must not move; the other two turn by 90 x 0.5 = 45 degrees.
TEST_F(SceneScriptsTest, RotateObjectFollowsItsClock) {
  const struct {
    bool local, unscaled;
    float timeScale;
    bool turns;
  } cases[] = {{true, false, 0.f, false}, {true, true, 0.f, true}, {false, false, 1.f, true}};
  for (const auto& c : cases) {
    GameObject* wheel = GameObject::Create("Wheel");
    auto* rotate = wheel->AddComponent<RotateObject>();
    rotate->rot_speed_y = 90.f;
    rotate->local = c.local;
    rotate->useUnscaledTime = c.unscaled;
    engine::Time::set_timeScale(c.timeScale);
    RunFor(0.5);
    const float y = wheel->transform()->eulerAngles().y;
    if (c.turns) {
      // One frame turns the wheel by 90 / 60 = 1.5 degrees, so the tolerance allows for one frame
      // more or less.
      EXPECT_NEAR(y, 45.f, 1.6f) << c.local << c.unscaled;
    } else {
      EXPECT_EQ(y, 0.f) << c.local << c.unscaled;
    }
    // Removed at once, so that it does not go on turning during the next case.
    engine::Object::DestroyImmediate(wheel);
  }
}

TEST_F(SceneScriptsTest, RotateObjectTurnsAboutItsOwnOrTheWorldAxes) {
  for (bool local : {true, false}) {
    GameObject* arm = GameObject::Create("Arm");
    arm->transform()->set_eulerAngles({0.f, 0.f, 90.f});  // its own y axis lies along the world's -x
    auto* rotate = arm->AddComponent<RotateObject>();
    rotate->rot_speed_y = 60.f;
    rotate->local = local;
    // Thirty frames at 60 degrees per second make a turn of 30 degrees.
    Step(30);
    const Vector3 up = arm->transform()->up();
    if (local) {
      EXPECT_NEAR(up.x, -1.f, 1e-4f) << "turning about its own y leaves that axis";
    } else {
      // The arm's y axis starts at -x, and 30 degrees about the world's y gives it a z part of sin
      // 30 = 0.5 in size. The square, 0.25, makes the check independent of the direction of
      // turning.
      EXPECT_GT(up.z * up.z, 0.1f) << "turning about the world's y moves its own y axis";
    }
    engine::Object::DestroyImmediate(arm);
  }
}

TEST_F(SceneScriptsTest, PhysicsStepTurners) {
  GameObject* wheel = GameObject::Create("Wheel");
  wheel->AddComponent<BasicTurner>()->speed = 2.f;
  GameObject* fan = GameObject::Create("Fan");
  auto* rotator = fan->AddComponent<RigidbodyRotator>();
  rotator->rb = fan->AddComponent<engine::Rigidbody>();
  rotator->velocity = {0.f, 100.f, 0.f};
  RunFor(0.2);  // ten physics steps
  // Ten steps of 2 degrees make 20, and the tolerance covers one step more or fewer. The fan's 14
  // degrees are made of steps of 1.4, with its tolerance chosen by the same measure.
  EXPECT_NEAR(wheel->transform()->localEulerAngles().x, 20.f, 2.1f);
  EXPECT_NEAR(fan->transform()->eulerAngles().y, 100.f * 0.7f * 0.2f, 1.5f);
}

// Each row gives the two switches and whether the edit has been made after creation and after the
// first frame. The last row has both switches set and shows that callManually wins.
TEST_F(SceneScriptsTest, MeshShadowEditorRunsAtCreationStartOrOnlyWhenCalled) {
  const struct {
    bool useStart, callManually;
    bool atCreation, atStart;
  } cases[] = {
      {false, false, true, true}, {true, false, false, true}, {false, true, false, false}, {true, true, false, false}};
  for (const auto& c : cases) {
    // Registers the same name again for each case; the case is captured by value, so the builder
    // does not depend on the loop variable.
    engine::Prefab::Register("Fence", [c](GameObject* root) {
      auto* editor = root->AddComponent<MeshShadowEditor>();
      editor->editCastingShadows = true;
      editor->castShadows = false;
      editor->editReceivingShadows = true;
      editor->receiveShadows = false;
      editor->useStart = c.useStart;
      editor->callManually = c.callManually;
      GameObject::Create("Post", root->transform())->AddComponent<engine::MeshRenderer>();
    });
    GameObject* fence = engine::Instantiate(engine::Prefab::Find("Fence"));
    auto* renderer = fence->GetComponentInChildren<engine::MeshRenderer>();
    // A renderer receives shadows by default and the editor turns that off, so a value of false
    // means that the edit has run.
    EXPECT_EQ(renderer->receiveShadows, !c.atCreation) << c.useStart << c.callManually;
    Step();
    EXPECT_EQ(renderer->receiveShadows, !c.atStart) << c.useStart << c.callManually;
    // A direct call edits whatever the switches say, so after it the result is the same for every
    // row.
    fence->GetComponent<MeshShadowEditor>()->EditRenderers();
    EXPECT_EQ(renderer->shadowCastingMode, engine::ShadowCastingMode::Off);
    EXPECT_FALSE(renderer->receiveShadows);
  }
}

TEST_F(SceneScriptsTest, MeshShadowEditorChangesOnlyWhatItIsToldToEdit) {
  GameObject* root = GameObject::Create("Root");
  auto* renderer = root->AddComponent<engine::MeshRenderer>();
  auto* editor = root->AddComponent<MeshShadowEditor>();  // created with nothing to edit
  // Set after Awake has passed, so the call below makes the edit; no Step follows, and Start plays
  // no part.
  editor->editCastingShadows = true;
  editor->castShadows = true;
  renderer->shadowCastingMode = engine::ShadowCastingMode::Off;
  renderer->receiveShadows = false;
  editor->EditRenderers();
  EXPECT_EQ(renderer->shadowCastingMode, engine::ShadowCastingMode::On);
  EXPECT_FALSE(renderer->receiveShadows);
}

TEST_F(SceneScriptsTest, ButtonsAndTestComponents) {
  GameObject* car = GameObject::Create("Car");
  // The button has no reference to a car and reaches it through this static, which must be set
  // before the click.
  TheManager::vehicle_controller = car->AddComponent<VehicleController>();
  GameObject::Create("Repair")->AddComponent<RepairButton>()->OnClick();
  EXPECT_TRUE(TheManager::vehicle_controller->repairNow);

  // The macro checks only the type of the exception. The inner handler checks its text and then
  // throws it on, as the macro would otherwise see no exception at all.
  EXPECT_THROW(
      {
        try {
          Testtttt::Ins();
        } catch (const std::runtime_error& e) {
          EXPECT_STREQ(e.what(), "Not ins!");
          throw;
        }
      },
      std::runtime_error);
  GameObject::Create("Test")->AddComponent<Testtttt>()->A();
  EXPECT_TRUE(log.Contains("C"));
}

// The platform's legs last 2 x 1.5 = 3 s and the hammer's are fixed at 3 s, so both reach their
// ends together and one series of steps serves both.
TEST_F(SceneScriptsTest, MoversSwingBackAndForthForEver) {
  GameObject* platform = GameObject::Create("Platform");
  platform->transform()->set_localPosition({1.f, 0.f, 0.f});
  auto* mover = platform->AddComponent<PlatformMover>();
  mover->moveDistance = {0.f, 2.f, 0.f};
  mover->movingTime = 2.f;  // three seconds each way
  GameObject* hammer = GameObject::Create("Hammer");
  hammer->AddComponent<HammerMover>()->rotateZ = 40.f;

  Step(90);  // about 1.5 s: near half-way, where the in-out eases cross 0.5
  EXPECT_NEAR(platform->transform()->localPosition().y, 1.f, 0.05f);
  EXPECT_NEAR(hammer->transform()->localEulerAngles().z, 20.f, 1.f);
  Step(90);  // 3 s: both at their far end
  EXPECT_NEAR(platform->transform()->localPosition().y, 2.f, 1e-4f);
  // The distance is added to the starting position, so an x of 1 with no movement along x stays
  // exactly 1.
  EXPECT_EQ(platform->transform()->localPosition().x, 1.f);
  EXPECT_NEAR(hammer->transform()->localEulerAngles().z, 40.f, 1e-2f);
  Step(180);  // 6 s: back where they started
  EXPECT_NEAR(platform->transform()->localPosition().y, 0.f, 1e-4f);
  EXPECT_NEAR(hammer->transform()->localEulerAngles().z, 0.f, 1e-2f);
  Step(180);  // and out again
  EXPECT_NEAR(platform->transform()->localPosition().y, 2.f, 1e-4f);
}

TEST_F(SceneScriptsTest, DisableObjectButtonHidesItsObjectWhenTheInterstitialCompletes) {
  tarn::testing::ScopedAssetFolder assets;
  std::vector<std::string> asked;
  std::vector<tarn::AdAction> completions;
  // Replaces the call that shows the ad with one that records the position and keeps the
  // completion, so the test itself decides when the ad is over.
  tarn::NetHubLocator::Hub()->FA_Show = [&](std::string_view pos, tarn::AdAction done) {
    asked.emplace_back(pos);
    completions.push_back(std::move(done));
    return true;
  };
  GameObject* overlay = GameObject::Create("Overlay");
  auto* button = GameObject::Create("Continue")->AddComponent<DisableObjectButton>();
  button->objectToDisable = overlay;
  // Time is stopped first, so that its running again can only come from the completion.
  engine::Time::set_timeScale(0.f);

  button->OnClick();
  ASSERT_EQ(asked, std::vector<std::string>{"fa8_gs"});
  EXPECT_TRUE(overlay->activeSelf()) << "nothing changes until the ad is over";
  EXPECT_EQ(engine::Time::timeScale(), 0.f);
  completions[0]();
  EXPECT_FALSE(overlay->activeSelf());
  EXPECT_EQ(engine::Time::timeScale(), 1.f);

  // The button and its object may be gone when a later ad closes.
  overlay->SetActive(true);
  engine::Time::set_timeScale(0.f);
  button->OnClick();
  engine::Object::DestroyImmediate(overlay);
  engine::Object::DestroyImmediate(button->gameObject());
  // Both the button and its target are destroyed by now. The completion uses nothing of the
  // button, finds its handle to the target empty, and still sets the time scale back to 1.
  completions[1]();
  EXPECT_EQ(engine::Time::timeScale(), 1.f);
}

TEST_F(SceneScriptsTest, TestPanelsPaintAndTweenAnchors) {
  engine::Material material;
  auto* picker = GameObject::Create("Picker")->AddComponent<ColorPicker>();
  picker->CurrentColor = {0.2f, 0.4f, 0.6f, 1.f};
  auto* painter = GameObject::Create("Painter")->AddComponent<testcolorsetter>();
  painter->mat = &material;
  painter->colorPicker = picker;
  painter->SetColor();
  EXPECT_EQ(material.color(), engine::Color(0.2f, 0.4f, 0.6f, 1.f));

  // Created with a rectangle transform because Testx does nothing on an object without one.
  GameObject* panel = GameObject::CreateWith<engine::RectTransform>("Panel");
  auto* rect = static_cast<engine::RectTransform*>(panel->transform());
  panel->AddComponent<Testx>(engine::Vector2{0.1f, 0.2f}, engine::Vector2{0.9f, 1.f}, 0.5f)->Test();
  // Thirty frames are the 0.5 s that both tweens last, so the anchors should be at their targets.
  Step(30);
  EXPECT_NEAR(rect->anchorMin().x, 0.1f, 1e-5f);
  EXPECT_NEAR(rect->anchorMin().y, 0.2f, 1e-5f);
  EXPECT_NEAR(rect->anchorMax().x, 0.9f, 1e-5f);
  EXPECT_NEAR(rect->anchorMax().y, 1.f, 1e-5f);
}

// The component sits on the root, and the search must cover the renderer on that same object as
// well as the one on its child.
TEST_F(SceneScriptsTest, ReflectionProbeTargetReachesEveryRendererBelow) {
  auto* probe = GameObject::Create("Probe")->AddComponent<engine::ReflectionProbe>();
  GameObject* root = GameObject::Create("Building");
  auto* own = root->AddComponent<engine::MeshRenderer>();
  auto* below = GameObject::Create("Window", root->transform())->AddComponent<engine::MeshRenderer>();
  root->AddComponent<UpdateTargetReflectionProbe>(probe)->UpdateTarget();
  EXPECT_EQ(own->probeAnchor.get(), probe->transform());
  EXPECT_EQ(below->probeAnchor.get(), probe->transform());
}

}  // namespace
}  // namespace game
