/*
 * Turns JSON scene documents and template files into live objects and checks what came out. A test
 * hands a document to Load or writes files into a temporary asset folder; the document is built
 * inside a scene load, one Step follows, and the objects are then looked up by path or name.
 * Marker, a component registered here, stands at the receiving end: its reader copies plain values
 * at once and leaves object references to steps that run after every object exists. Mistakes in a
 * document are followed through the log and the authored-file error event, while the members they
 * concern must still hold their defaults.
 */
#include "engine/core/scene_file.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <ostream>
#include <string>
#include <vector>

#include "engine/assets/resources.h"
#include "engine/core/mono_behaviour.h"
#include "engine/core/prefab.h"
#include "engine/core/scene.h"
#include "engine/physics/collider.h"
#include "engine/render/image_conversion.h"
#include "engine/render/renderer.h"
#include "engine/render/sprite.h"
#include "engine/ui/graphic.h"
#include "testsupport/engine_fixture.h"

namespace {

using engine::GameObject;
using engine::JsonTree;
using engine::SceneComponents;
using engine::SceneFields;

// A component with every kind of field a scene file fills, noting what it saw when it woke.
class Marker : public engine::MonoBehaviour {
 public:
  // The defaults of these members are what the wrong-value cases compare against, so changing one
  // here means changing the expectations there.
  float speed = 1.f;
  std::string label;
  engine::Vector3 offset;
  // Filled by a deferred step that holds a reference to this member, so the component must not
  // move before the build has finished.
  engine::WeakRef<engine::Transform> target;
  engine::WeakRef<engine::BoxCollider> box;
  std::vector<engine::WeakRef<GameObject>> spots;
  int price = 5;  // 0 to 100
  // Stays null unless the path names a loadable asset. The pointer may be to const because the
  // field reader strips the const before loading.
  const engine::PhysicMaterial* surface = nullptr;
  bool targetKnownAtAwake = false;

 protected:
  // Records the state at the moment of waking. If references were resolved only after Awake, this
  // would stay false even though target looks right later.
  void Awake() override { targetKnownAtAwake = target.alive(); }
};

// Registers the component kinds once per test and offers Load, which runs a document through the
// same scene loading a registered scene uses.
class SceneFileTest : public testsupport::EngineTest {
 protected:
  void SetUp() override {
    SceneComponents::RegisterEngineTypes();
    // The reader runs right after the component is added. Read, ReadBetween and Asset finish here,
    // while Ref and Refs only queue a step, so target, box and spots are still empty when this
    // lambda returns.
    SceneComponents::Register<Marker>("Marker", [](Marker& m, const SceneFields& f) {
      f.Read("speed", m.speed);
      f.Read("label", m.label);
      f.Read("offset", m.offset);
      f.Ref("target", m.target);
      f.Ref("box", m.box);
      f.Refs("spots", m.spots);
      // Both bounds belong to the range: 0 and 100 are taken, -1 and 101 are reported and leave
      // price at 5.
      f.ReadBetween("price", m.price, 0, 100);
      f.Asset("surface", m.surface);
    });
  }
  // Builds the document as a scene and loads it.
  void Load(const char* text) {
    JsonTree doc = JsonTree::parse(text);
    // The document is captured by copy because the scene manager keeps the callback, which must
    // not depend on a local of this function.
    engine::SceneManager::RegisterScene("Data", [doc] {
      std::string error;
      // A fatal assertion leaves only the lambda it stands in. After a refused document, Load
      // still goes on to Step and the test body still runs, so tests check their pointers before
      // using them.
      ASSERT_TRUE(engine::SceneFile::Build(doc, error)) << error;
    });
    engine::SceneManager::LoadScene("Data");
    Step();
  }
};

TEST_F(SceneFileTest, ObjectsComponentsAndReferencesComeFromTheDocument) {
  // Logic refers to objects under World by full path from the root. Of its three spots one is
  // active, one inactive and one does not exist.
  Load(R"({"objects": [
    {"name": "World", "children": [
      {"name": "Start", "position": [1, 2, 3], "rotation": [0, 90, 0]},
      {"name": "Wall", "tag": "wall", "layer": 9, "scale": [2, 1, 1],
       "components": [{"type": "BoxCollider", "size": [4, 2, 1], "isTrigger": true}]},
      {"name": "Hidden", "active": false}]},
    {"name": "Logic", "components": [{"type": "Marker", "speed": 2.5, "label": "hi", "offset": [0, 1, 0],
      "target": "World/Start", "box": "World/Wall", "spots": ["World/Start", "World/Hidden", "Nowhere"],
      "price": 100, "surface": "Misc/DirtRoadMaterial"}]}]})");

  GameObject* start = GameObject::FindByPath("World/Start");
  ASSERT_NE(start, nullptr);
  EXPECT_EQ(start->transform()->position(), engine::Vector3(1, 2, 3));
  // Compared with a tolerance because an angle given in degrees need not come back bit for bit
  // from the stored rotation.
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
  // An inactive object is still built and still found by its path; only its active flag differs.
  EXPECT_FALSE(GameObject::FindByPath("World/Hidden")->activeSelf());

  auto* marker = GameObject::FindByPath("Logic")->GetComponent<Marker>();
  ASSERT_NE(marker, nullptr);
  EXPECT_EQ(marker->speed, 2.5f);
  EXPECT_EQ(marker->label, "hi");
  EXPECT_EQ(marker->offset, engine::Vector3(0, 1, 0));
  // The same kind of path yields different things by the member's type: a Transform reference
  // takes the object's transform, a BoxCollider reference takes the component found on the object.
  EXPECT_EQ(marker->target.get(), start->transform());
  EXPECT_EQ(marker->box.get(), box);
  EXPECT_EQ(marker->price, 100) << "a bound is a value the field takes";
  // Compares pointers, so it also relies on a second load of the same path answering the same
  // asset object.
  EXPECT_EQ(marker->surface, engine::Resources::Load<engine::PhysicMaterial>("Misc/DirtRoadMaterial"));
  // References are in place before the scene's objects wake.
  EXPECT_TRUE(marker->targetKnownAtAwake);
  // A path that names nothing still takes its place in the list as an empty reference, so indices
  // match the document: "Nowhere" is spots[2].
  ASSERT_EQ(marker->spots.size(), 3u);
  EXPECT_EQ(marker->spots[0].get(), start);
  EXPECT_FALSE(marker->spots[2].alive());
  EXPECT_TRUE(log.Contains("names no object \"Nowhere\""));
}

TEST_F(SceneFileTest, UnknownTypesAndTemplatesAreSkippedWithAnError) {
  // This template is built by code, not by a file, which shows that a scene entry can copy either
  // kind.
  engine::Prefab::Register("Misc/Cone", [](GameObject* root) { root->AddComponent<engine::SphereCollider>(); });
  Load(R"({"objects": [
    {"name": "A", "components": [{"type": "NoSuchThing"}, {"type": "SphereCollider", "radius": 3}]},
    {"name": "B", "template": "Misc/Cone", "position": [0, 0, 5]},
    {"name": "C", "template": "Misc/Missing"}]})");
  EXPECT_TRUE(log.Contains("object \"A\", field \"components\": unknown component type \"NoSuchThing\""));
  // The unknown type comes first in the list, so a radius of 3 here proves that the components
  // after it are still read.
  EXPECT_EQ(GameObject::FindByPath("A")->GetComponent<engine::SphereCollider>()->radius, 3.f);
  GameObject* cone = GameObject::FindByPath("B");
  // The copy goes by the name and position of the scene entry, "B" at z 5, while its collider
  // comes from the template.
  ASSERT_NE(cone, nullptr);
  EXPECT_NE(cone->GetComponent<engine::SphereCollider>(), nullptr);
  EXPECT_EQ(cone->transform()->position(), engine::Vector3(0, 0, 5));
  // An entry whose template is missing leaves no object at all, unlike an unknown component type,
  // which leaves its object in place.
  EXPECT_EQ(GameObject::FindByPath("C"), nullptr);
  EXPECT_TRUE(log.Contains("object \"C\", field \"template\": names no template \"Misc/Missing\""));
}

// A value of the wrong type in an otherwise sound document: the build goes on with the default and
// reports the file, the object and the field.
struct WrongValue {
  // Becomes part of the generated test name, so it must be unique in the table and made of letters
  // and digits only.
  const char* name;
  const char* object;  // the one object entry of the document
  // Empty when the entry has no usable name to report.
  const char* path;    // the object the report names
  // A component's own field reads "Marker.speed"; fields of the object entry, and a component's
  // "enabled", stand without a prefix.
  const char* field;
};

// GoogleTest finds this by argument lookup and prints the case name; without it a failure would
// show the raw bytes of the struct.
void PrintTo(const WrongValue& c, std::ostream* os) { *os << c.name; }

class SceneFileWrongValueTest : public SceneFileTest, public ::testing::WithParamInterface<WrongValue> {};

TEST_P(SceneFileWrongValueTest, KeepsTheDefaultAndReportsTheFileObjectAndField) {
  std::vector<engine::AuthoredFileError> errors;
  // Subscribed before the scene loads, because the reports are raised during the build.
  auto sub = engine::AuthoredFiles::Errors().Subscribe([&](const engine::AuthoredFileError& e) { errors.push_back(e); });
  // Wraps the single entry into a whole document; the entry 5 becomes {"objects": [5]}.
  const JsonTree doc = JsonTree::parse(std::string(R"({"objects": [)") + GetParam().object + "]}");
  engine::SceneManager::RegisterScene("Data", [doc] {
    std::string error;
    // Build still answers true: a bad value inside a sound document is reported, not a reason to
    // refuse the document. The file name passed here is the one the report must carry.
    EXPECT_TRUE(engine::SceneFile::Build(doc, error, "Scenes/Data.json")) << error;
  });
  engine::SceneManager::LoadScene("Data");
  Step();
  // Exactly one report per mistake. A field that was refused must not be reported again by a later
  // step, such as the deferred lookup of a path.
  ASSERT_EQ(errors.size(), 1u) << log.Messages().size();
  EXPECT_EQ(errors[0].file, "Scenes/Data.json");
  EXPECT_EQ(errors[0].object, GetParam().path);
  EXPECT_EQ(errors[0].field, GetParam().field);
  EXPECT_TRUE(log.Contains("[SceneFile] " + errors[0].Describe())) << "an error line says it";
  // rfind with start 0 can match only at the beginning, so this tests that the text starts with
  // the file name.
  EXPECT_EQ(errors[0].Describe().rfind("Scenes/Data.json: ", 0), 0u) << errors[0].Describe();
  // Two cases, the numeric name and the entry that is no object, give no object called "A", so the
  // checks below apply only where there is one.
  if (GameObject* a = GameObject::FindByPath("A")) {
    // With [1, "2", 3] the 1 must not get through either: a list is refused as a whole.
    EXPECT_EQ(a->transform()->localPosition(), engine::Vector3(0, 0, 0)) << "a refused value keeps the default";
    if (auto* marker = a->GetComponent<Marker>()) {
      // These hold for every case with a Marker because no case gives it a valid value other than
      // a default. A new case that does would need its own expectations.
      EXPECT_EQ(marker->speed, 1.f);
      EXPECT_EQ(marker->label, "");
      EXPECT_FALSE(marker->target.alive());
      EXPECT_EQ(marker->price, 5);
      EXPECT_EQ(marker->surface, nullptr);
    }
  }
}

// Each row holds one mistake only, since the test demands a single report. Some values have the
// right JSON type but do not fit: 1e20 is past the largest int, 1e300 is past the largest float,
// and price 101 reads as an int but fails the upper bound.
INSTANTIATE_TEST_SUITE_P(
    Cases, SceneFileWrongValueTest,
    ::testing::Values(
        WrongValue{"PositionAsText", R"({"name": "A", "position": "x"})", "A", "position"},
        WrongValue{"PositionWithAText", R"({"name": "A", "position": [1, "2", 3]})", "A", "position"},
        WrongValue{"RotationAsNumber", R"({"name": "A", "rotation": 90})", "A", "rotation"},
        WrongValue{"ComponentsAsText", R"({"name": "A", "components": "x"})", "A", "components"},
        WrongValue{"ChildrenAsObject", R"({"name": "A", "children": {"name": "B"}})", "A", "children"},
        WrongValue{"ActiveAsText", R"({"name": "A", "active": "no"})", "A", "active"},
        WrongValue{"LayerPastAnInt", R"({"name": "A", "layer": 1e20})", "A", "layer"},
        WrongValue{"NameAsNumber", R"({"name": 7})", "", "name"},
        WrongValue{"EntryNotAnObject", R"(5)", "", "objects"},
        WrongValue{"ComponentWithoutType", R"({"name": "A", "components": [{"speed": 2}]})", "A", "components"},
        WrongValue{"NumberAsText", R"({"name": "A", "components": [{"type": "Marker", "speed": "x"}]})", "A",
                   "Marker.speed"},
        WrongValue{"NumberPastAFloat", R"({"name": "A", "components": [{"type": "Marker", "speed": 1e300}]})", "A",
                   "Marker.speed"},
        WrongValue{"TextAsNumber", R"({"name": "A", "components": [{"type": "Marker", "label": 5}]})", "A",
                   "Marker.label"},
        WrongValue{"VectorAsText", R"({"name": "A", "components": [{"type": "Marker", "offset": "up"}]})", "A",
                   "Marker.offset"},
        WrongValue{"PathAsNumber", R"({"name": "A", "components": [{"type": "Marker", "target": 3}]})", "A",
                   "Marker.target"},
        WrongValue{"PathListWithANumber", R"({"name": "A", "components": [{"type": "Marker", "spots": ["A", 3]}]})",
                   "A", "Marker.spots"},
        WrongValue{"PathNamingNothing", R"({"name": "A", "components": [{"type": "Marker", "target": "Nowhere"}]})",
                   "A", "Marker.target"},
        WrongValue{"EngineFieldWithAText",
                   R"({"name": "A", "components": [{"type": "BoxCollider", "size": [1, "2", 3]}]})", "A",
                   "BoxCollider.size"},
        WrongValue{"TextureNamingNoPicture",
                   R"({"name": "A", "components": [{"type": "Image", "texture": "Nowhere/None"}]})", "A", "Image.texture"},
        WrongValue{"NumberOutOfItsBounds", R"({"name": "A", "components": [{"type": "Marker", "price": 101}]})",
                   "A", "Marker.price"},
        WrongValue{"NegativeNumberOfABoundedField",
                   R"({"name": "A", "components": [{"type": "Marker", "price": -1}]})", "A", "Marker.price"},
        WrongValue{"AssetNamingNothing",
                   R"({"name": "A", "components": [{"type": "Marker", "surface": "Misc/NoSuchMaterial"}]})", "A",
                   "Marker.surface"},
        WrongValue{"AssetPathAsNumber", R"({"name": "A", "components": [{"type": "Marker", "surface": 2}]})", "A",
                   "Marker.surface"},
        WrongValue{"EnabledAsText", R"({"name": "A", "components": [{"type": "Marker", "enabled": "off"}]})", "A",
                   "enabled"}),
    [](const ::testing::TestParamInfo<WrongValue>& info) { return std::string(info.param.name); });

TEST_F(SceneFileTest, ADocumentWithoutObjectsIsRefused) {
  std::string error;
  // Without an "objects" list the document is no scene, so Build answers false and gives the
  // reason. Compare the case of an entry that is not an object, where the list exists and the
  // build goes on.
  EXPECT_FALSE(engine::SceneFile::Build(JsonTree::parse(R"({"things": []})"), error));
  EXPECT_NE(error.find("\"objects\""), std::string::npos);
}

TEST_F(SceneFileTest, AMissingFileBuildsAnEmptySceneWithAnError) {
  // Registering does not need the file to exist; its absence shows only when the scene loads.
  engine::SceneFile::Register("NoSuchSceneFile");
  engine::SceneFile::Register("../escape");
  // A name that climbs out of the scene folder is turned away at registration, so it never becomes
  // a scene.
  EXPECT_FALSE(engine::SceneManager::HasScene("../escape"));
  engine::SceneManager::LoadScene("NoSuchSceneFile");
  Step();
  // The scene still becomes the active one, only with nothing built from the file.
  EXPECT_EQ(engine::SceneManager::GetActiveScene().name(), "NoSuchSceneFile");
  EXPECT_TRUE(log.Contains("[SceneFile] Scenes/NoSuchSceneFile.json: not built"));
}


// Templates authored as data files: a folder of object entries, each registered under its path.
class SceneTemplateTest : public SceneFileTest {
 protected:
  void SetUp() override {
    SceneFileTest::SetUp();
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    // The test name and process id keep tests that run at the same time out of each other's
    // folders.
    root_ = std::filesystem::temp_directory_path() /
            ("tarn-templates-" + std::string(info->name()) + "-" + std::to_string(::getpid()));
    // Clears what an interrupted run with the same process id may have left, which would otherwise
    // change the template counts.
    std::filesystem::remove_all(root_);
    std::filesystem::create_directories(root_ / "kit");
    // From here on asset paths start at the temporary folder, so "kit/Gate" means the file written
    // by the test.
    engine::Resources::SetAssetRoot(root_);
  }
  void TearDown() override {
    SceneFileTest::TearDown();
    std::error_code ec;
    // The overload with an error code does not throw on file system errors, so a failed cleanup
    // does not fail the test.
    std::filesystem::remove_all(root_, ec);
  }
  void Write(const std::string& name, const std::string& text) const {
    // The stream is a temporary, closed at the end of the statement, so the file is complete on
    // disk when Write returns.
    std::ofstream(root_ / "kit" / name, std::ios::binary | std::ios::trunc) << text;
  }
  std::filesystem::path root_;
};

TEST_F(SceneTemplateTest, EachFileIsATemplateWhoseCopiesCarryTheEntryAndResolveTheirOwnPaths) {
  // Inside a template, paths begin with the entry's own name: "Gate/Post" is the child Post of
  // whichever copy is being built.
  Write("Gate.json", R"({"name": "Gate", "position": [1, 2, 3], "tag": "event",
    "components": [{"type": "Marker", "speed": 4, "target": "Gate/Post", "spots": ["Gate/Post", "Gate/Nowhere"]}],
    "children": [{"name": "Post", "position": [0, 1, 0], "components": [{"type": "BoxCollider", "isTrigger": true}]}]})");
  Write("Broken.json", "{not json");
  Write("notes.txt", "not a template");
  // Gate and Broken count, the text file does not. A file's content does not have to parse for it
  // to be registered.
  EXPECT_EQ(engine::SceneFile::RegisterTemplates("kit"), 2);
  EXPECT_EQ(engine::SceneFile::RegisterTemplates("../kit"), 0) << "folders stay inside the asset root";
  ASSERT_EQ(engine::Prefab::FindAll("kit").size(), 2u);

  GameObject* parent = GameObject::Create("Parent");
  // The copies sit under Parent, yet their fields still say "Gate/..." and not "Parent/Gate/...".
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
  // Both copies have a child that answers to "Gate/Post". A lookup across the whole scene could
  // hand the second copy the first one's child.
  EXPECT_EQ(second->GetComponent<Marker>()->target.get(), second->transform()->Find("Post")) << "each copy its own";
  EXPECT_TRUE(first->transform()->Find("Post")->GetComponent<engine::BoxCollider>()->isTrigger);

  GameObject* broken = engine::Instantiate(engine::Prefab::Find("kit/Broken"));
  EXPECT_NE(broken, nullptr) << "an unreadable file builds an empty root";
  EXPECT_TRUE(log.Contains("[SceneFile] kit/Broken.json: not built"));
}

}  // namespace

namespace {

TEST_F(SceneTemplateTest, AnImagesTextureIsAPictureInTheAssetFolderWholeAsItsSprite) {
  // Width and height differ, and the red pixel sits in the last column and row, so swapped sides
  // or a flipped picture would show in the checks below.
  engine::Texture2D drawn(3, 2);
  drawn.SetPixel(2, 1, engine::Color(1.f, 0.f, 0.f, 1.f));
  const std::vector<std::uint8_t> png = engine::ImageConversion::EncodeToPNG(drawn);
  std::ofstream(root_ / "kit" / "Button.png", std::ios::binary).write(reinterpret_cast<const char*>(png.data()),
                                                                      static_cast<std::streamsize>(png.size()));
  Load(R"({"objects": [{"name": "Button", "ui": true, "components": [{"type": "Image", "texture": "kit/Button"}]}]})");
  const auto* image = GameObject::Find("Button")->GetComponent<engine::Image>();
  ASSERT_NE(image->spritePicture(), nullptr);
  const engine::Texture2D& texture = *image->spritePicture()->texture();
  // The texture is named after the file alone, without folder or extension.
  EXPECT_EQ(texture.name(), "Button");
  EXPECT_TRUE(texture.isReadable());
  EXPECT_EQ(image->spritePicture()->rect(), engine::Rect(0.f, 0.f, 3.f, 2.f));
  EXPECT_EQ(texture.GetPixel(2, 1), engine::Color(1.f, 0.f, 0.f, 1.f));
  EXPECT_EQ(engine::Resources::LoadTexture("../kit/Button"), nullptr) << "pictures stay inside the asset root";
}

TEST_F(SceneTemplateTest, TheSceneNamesObjectsInsideATemplateCopyByTheirPathUnderTheCopy) {
  Write("Panel.json", R"({"name": "Panel", "children": [{"name": "Bar", "children": [
    {"name": "Fill", "components": [{"type": "BoxCollider"}]}]}]})");
  ASSERT_EQ(engine::SceneFile::RegisterTemplates("kit"), 1);
  // Scene fields reach into the copy by the name it has here, "Hud". "Panel/Bar" would be right
  // inside the template's file but names nothing in the scene, so spots keeps two entries with the
  // second one empty.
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
