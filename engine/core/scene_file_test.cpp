#include "engine/core/scene_file.h"

#include <gtest/gtest.h>

#include "engine/core/mono_behaviour.h"
#include "engine/core/prefab.h"
#include "engine/core/scene.h"
#include "engine/physics/collider.h"
#include "testsupport/engine_fixture.h"

namespace {

using engine::GameObject;
using engine::JsonTree;
using engine::SceneComponents;
using engine::SceneFields;

// A component with every kind of field a scene file fills, noting what it saw when it woke.
class Marker : public engine::MonoBehaviour {
 public:
  float speed = 1.f;
  std::string label;
  engine::Vector3 offset;
  engine::WeakRef<engine::Transform> target;
  engine::WeakRef<engine::BoxCollider> box;
  std::vector<engine::WeakRef<GameObject>> spots;
  bool targetKnownAtAwake = false;

 protected:
  void Awake() override { targetKnownAtAwake = target.alive(); }
};

class SceneFileTest : public testsupport::EngineTest {
 protected:
  void SetUp() override {
    SceneComponents::RegisterEngineTypes();
    SceneComponents::Register<Marker>("Marker", [](Marker& m, const SceneFields& f) {
      f.Read("speed", m.speed);
      f.Read("label", m.label);
      f.Read("offset", m.offset);
      f.Ref("target", m.target);
      f.Ref("box", m.box);
      f.Refs("spots", m.spots);
    });
  }
  // Builds the document as a scene and loads it.
  void Load(const char* text) {
    JsonTree doc = JsonTree::parse(text);
    engine::SceneManager::RegisterScene("Data", [doc] {
      std::string error;
      ASSERT_TRUE(engine::SceneFile::Build(doc, error)) << error;
    });
    engine::SceneManager::LoadScene("Data");
    Step();
  }
};

TEST_F(SceneFileTest, ObjectsComponentsAndReferencesComeFromTheDocument) {
  Load(R"({"objects": [
    {"name": "World", "children": [
      {"name": "Start", "position": [1, 2, 3], "rotation": [0, 90, 0]},
      {"name": "Wall", "tag": "wall", "layer": 9, "scale": [2, 1, 1],
       "components": [{"type": "BoxCollider", "size": [4, 2, 1], "isTrigger": true}]},
      {"name": "Hidden", "active": false}]},
    {"name": "Logic", "components": [{"type": "Marker", "speed": 2.5, "label": "hi", "offset": [0, 1, 0],
      "target": "World/Start", "box": "World/Wall", "spots": ["World/Start", "World/Hidden", "Nowhere"]}]}]})");

  GameObject* start = GameObject::FindByPath("World/Start");
  ASSERT_NE(start, nullptr);
  EXPECT_EQ(start->transform()->position(), engine::Vector3(1, 2, 3));
  EXPECT_NEAR(start->transform()->eulerAngles().y, 90.f, 1e-3f);
  GameObject* wall = GameObject::FindByPath("World/Wall");
  ASSERT_NE(wall, nullptr);
  EXPECT_EQ(wall->tag(), "wall");
  EXPECT_EQ(wall->layer(), 9);
  EXPECT_EQ(wall->transform()->localScale(), engine::Vector3(2, 1, 1));
  auto* box = wall->GetComponent<engine::BoxCollider>();
  ASSERT_NE(box, nullptr);
  EXPECT_TRUE(box->isTrigger);
  EXPECT_EQ(box->size, engine::Vector3(4, 2, 1));
  EXPECT_FALSE(GameObject::FindByPath("World/Hidden")->activeSelf());

  auto* marker = GameObject::FindByPath("Logic")->GetComponent<Marker>();
  ASSERT_NE(marker, nullptr);
  EXPECT_EQ(marker->speed, 2.5f);
  EXPECT_EQ(marker->label, "hi");
  EXPECT_EQ(marker->offset, engine::Vector3(0, 1, 0));
  EXPECT_EQ(marker->target.get(), start->transform());
  EXPECT_EQ(marker->box.get(), box);
  // References are in place before the scene's objects wake.
  EXPECT_TRUE(marker->targetKnownAtAwake);
  ASSERT_EQ(marker->spots.size(), 3u);
  EXPECT_EQ(marker->spots[0].get(), start);
  EXPECT_FALSE(marker->spots[2].alive());
  EXPECT_TRUE(log.Contains("names no object \"Nowhere\""));
}

TEST_F(SceneFileTest, UnknownTypesAndTemplatesAreSkippedWithAnError) {
  engine::Prefab::Register("Misc/Cone", [](GameObject* root) { root->AddComponent<engine::SphereCollider>(); });
  Load(R"({"objects": [
    {"name": "A", "components": [{"type": "NoSuchThing"}, {"type": "SphereCollider", "radius": 3}]},
    {"name": "B", "template": "Misc/Cone", "position": [0, 0, 5]},
    {"name": "C", "template": "Misc/Missing"}]})");
  EXPECT_TRUE(log.Contains("Unknown component type \"NoSuchThing\" on \"A\""));
  EXPECT_EQ(GameObject::FindByPath("A")->GetComponent<engine::SphereCollider>()->radius, 3.f);
  GameObject* cone = GameObject::FindByPath("B");
  ASSERT_NE(cone, nullptr);
  EXPECT_NE(cone->GetComponent<engine::SphereCollider>(), nullptr);
  EXPECT_EQ(cone->transform()->position(), engine::Vector3(0, 0, 5));
  EXPECT_EQ(GameObject::FindByPath("C"), nullptr);
  EXPECT_TRUE(log.Contains("No template \"Misc/Missing\""));
}

TEST_F(SceneFileTest, ADocumentWithoutObjectsIsRefused) {
  std::string error;
  EXPECT_FALSE(engine::SceneFile::Build(JsonTree::parse(R"({"things": []})"), error));
  EXPECT_NE(error.find("\"objects\""), std::string::npos);
}

TEST_F(SceneFileTest, AMissingFileBuildsAnEmptySceneWithAnError) {
  engine::SceneFile::Register("NoSuchSceneFile");
  engine::SceneFile::Register("../escape");
  EXPECT_FALSE(engine::SceneManager::HasScene("../escape"));
  engine::SceneManager::LoadScene("NoSuchSceneFile");
  Step();
  EXPECT_EQ(engine::SceneManager::GetActiveScene().name(), "NoSuchSceneFile");
  EXPECT_TRUE(log.Contains("Scene \"NoSuchSceneFile\" not built"));
}

}  // namespace
