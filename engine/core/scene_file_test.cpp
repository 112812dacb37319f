#include "engine/core/scene_file.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "engine/assets/resources.h"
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


// Templates authored as data files: a folder of object entries, each registered under its path.
class SceneTemplateTest : public SceneFileTest {
 protected:
  void SetUp() override {
    SceneFileTest::SetUp();
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    root_ = std::filesystem::temp_directory_path() /
            ("tarn-templates-" + std::string(info->name()) + "-" + std::to_string(::getpid()));
    std::filesystem::remove_all(root_);
    std::filesystem::create_directories(root_ / "kit");
    engine::Resources::SetAssetRoot(root_);
  }
  void TearDown() override {
    SceneFileTest::TearDown();
    std::error_code ec;
    std::filesystem::remove_all(root_, ec);
  }
  void Write(const std::string& name, const std::string& text) const {
    std::ofstream(root_ / "kit" / name, std::ios::binary | std::ios::trunc) << text;
  }
  std::filesystem::path root_;
};

TEST_F(SceneTemplateTest, EachFileIsATemplateWhoseCopiesCarryTheEntryAndResolveTheirOwnPaths) {
  Write("Gate.json", R"({"name": "Gate", "position": [1, 2, 3], "tag": "event",
    "components": [{"type": "Marker", "speed": 4, "target": "Gate/Post", "spots": ["Gate/Post", "Gate/Nowhere"]}],
    "children": [{"name": "Post", "position": [0, 1, 0], "components": [{"type": "BoxCollider", "isTrigger": true}]}]})");
  Write("Broken.json", "{not json");
  Write("notes.txt", "not a template");
  EXPECT_EQ(engine::SceneFile::RegisterTemplates("kit"), 2);
  EXPECT_EQ(engine::SceneFile::RegisterTemplates("../kit"), 0) << "folders stay inside the asset root";
  ASSERT_EQ(engine::Prefab::FindAll("kit").size(), 2u);

  GameObject* parent = GameObject::Create("Parent");
  GameObject* first = engine::Instantiate(engine::Prefab::Find("kit/Gate"), parent->transform());
  GameObject* second = engine::Instantiate(engine::Prefab::Find("kit/Gate"), parent->transform());
  Step();
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(first->tag(), "event");
  EXPECT_EQ(first->transform()->localPosition(), engine::Vector3(1, 2, 3));
  auto* marker = first->GetComponent<Marker>();
  ASSERT_NE(marker, nullptr);
  EXPECT_FLOAT_EQ(marker->speed, 4.f);
  EXPECT_TRUE(marker->targetKnownAtAwake) << "references are resolved before the copy wakes";
  EXPECT_EQ(marker->target.get(), first->transform()->Find("Post"));
  ASSERT_EQ(marker->spots.size(), 2u);
  EXPECT_FALSE(marker->spots[1].alive());
  EXPECT_EQ(second->GetComponent<Marker>()->target.get(), second->transform()->Find("Post")) << "each copy its own";
  EXPECT_TRUE(first->transform()->Find("Post")->GetComponent<engine::BoxCollider>()->isTrigger);

  GameObject* broken = engine::Instantiate(engine::Prefab::Find("kit/Broken"));
  EXPECT_NE(broken, nullptr) << "an unreadable file builds an empty root";
  EXPECT_TRUE(log.Contains("Template \"kit/Broken\" not built"));
}

}  // namespace

namespace {

TEST_F(SceneTemplateTest, TheSceneNamesObjectsInsideATemplateCopyByTheirPathUnderTheCopy) {
  Write("Panel.json", R"({"name": "Panel", "children": [{"name": "Bar", "children": [
    {"name": "Fill", "components": [{"type": "BoxCollider"}]}]}]})");
  ASSERT_EQ(engine::SceneFile::RegisterTemplates("kit"), 1);
  Load(R"({"objects": [{"name": "Hud", "template": "kit/Panel"},
    {"name": "User", "components": [{"type": "Marker", "target": "Hud/Bar", "box": "Hud/Bar/Fill",
                                     "spots": ["Hud/Bar/Fill", "Panel/Bar"]}]}]})");
  GameObject* hud = GameObject::Find("Hud");
  auto* marker = GameObject::Find("User")->GetComponent<Marker>();
  ASSERT_NE(hud, nullptr);
  EXPECT_EQ(marker->target.get(), hud->transform()->Find("Bar"));
  EXPECT_EQ(marker->box.get(), hud->transform()->Find("Bar/Fill")->GetComponent<engine::BoxCollider>());
  ASSERT_EQ(marker->spots.size(), 2u);
  EXPECT_FALSE(marker->spots[1].alive()) << "the copy is known by its name in the scene, not the template's";
}

}  // namespace
