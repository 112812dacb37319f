/*
 * Checks the cache against assets written to a scratch folder and templates registered by name.
 * Most tests request something, change what lies behind the cache and request it again, so that an
 * unchanged answer shows it came from memory. Everything a test wants to find must therefore be
 * written or registered before its first request, because a miss or an empty folder is remembered
 * as well. Only a statics reset makes the loader look again.
 */
#include "game/state/resources_warpper.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/prefab.h"
#include "engine/core/statics.h"
#include "engine/json/json_fields.h"
#include "game/state/state_test_support.h"

namespace game {
namespace {

// Stand-ins for the asset kinds declared with the screens that read them.
class Graphic : public engine::ScriptableObject {
 public:
  // The write helpers below pass this same constant, so the written asset and the class agree on
  // the kind.
  static constexpr std::string_view kAssetType = "TestGraphic";
  int QualityLevel = 0;
  TARN_JSON_FIELDS(QualityLevel)
};

class Customize : public engine::ScriptableObject {
 public:
  static constexpr std::string_view kAssetType = "TestCustomize";
  int OptionType = 0;
  TARN_JSON_FIELDS(OptionType)
};

// The loader over a scratch asset folder.
class ResourcesWarpperTest : public testing::CarStateTest {
 protected:
  void WriteGraphic(const std::string& name, int level) {
    WriteAsset("qualitysettings/" + name, Graphic::kAssetType, {{"QualityLevel", level}});
  }
  void WriteCustomize(const std::string& folder, const std::string& name, int option) {
    WriteAsset("CustomizeData/" + folder + "/" + name, Customize::kAssetType, {{"OptionType", option}});
  }
};

// Equal pointers, not just equal values, show that the second request returned the object of the
// first.
TEST_F(ResourcesWarpperTest, AnItemLoadsOnceAndAMissIsNeverRetried) {
  WriteGraphic("Medium", 2);
  Graphic* medium = ResourcesWarpper::GetGraphicData<Graphic>("Medium");
  ASSERT_NE(medium, nullptr);
  EXPECT_EQ(medium->QualityLevel, 2);
  EXPECT_EQ(ResourcesWarpper::GetGraphicData<Graphic>("Medium"), medium);

  EXPECT_EQ(ResourcesWarpper::GetGraphicData<Graphic>("Ultra"), nullptr);
  // The asset exists now, but the key "qualitysettings/Ultra" already holds an empty entry, so the
  // lookup ends there and no load is tried.
  WriteGraphic("Ultra", 3);
  EXPECT_EQ(ResourcesWarpper::GetGraphicData<Graphic>("Ultra"), nullptr) << "a miss is cached";

  // The reset also drops the assets the cache pointed to, so medium must not be read from here on.
  // The root is set again before the next request so that it reads the scratch folder.
  engine::Statics::ResetAll();
  engine::Resources::SetAssetRoot(root_);
  ASSERT_NE(ResourcesWarpper::GetGraphicData<Graphic>("Ultra"), nullptr) << "a reset empties the cache";
}

// The three keys are "qualitysettings/Red", "CustomizeData/Rim/Red" and
// "CustomizeData/MainColor/Red". With the name alone as key, the first Red loaded would answer for
// the others.
TEST_F(ResourcesWarpperTest, ItemsOfTheSameNameInDifferentFoldersStayApart) {
  WriteGraphic("Red", 1);
  WriteCustomize("Rim", "Red", 1);
  WriteCustomize("MainColor", "Red", 0);

  Graphic* graphic = ResourcesWarpper::GetGraphicData<Graphic>("Red");
  Customize* rim = ResourcesWarpper::GetCustomizeStats<Customize>("Rim", "Red");
  Customize* main = ResourcesWarpper::GetCustomizeStats<Customize>("MainColor", "Red");
  ASSERT_NE(graphic, nullptr);
  ASSERT_NE(rim, nullptr);
  ASSERT_NE(main, nullptr);
  EXPECT_EQ(rim->OptionType, 1);
  EXPECT_EQ(main->OptionType, 0);
  EXPECT_EQ(ResourcesWarpper::GetCustomizeStats<Customize>("Rim", "Red"), rim);
}

// The first request fixes the kind of the entry. The second finds the same key, so it loads
// nothing, and the cast from Graphic to Customize gives null.
TEST_F(ResourcesWarpperTest, AnItemCachedUnderAnotherKindIsAnsweredAsNothing) {
  WriteGraphic("Low", 0);
  ASSERT_NE(ResourcesWarpper::GetCache<Graphic>("qualitysettings", "Low"), nullptr);
  EXPECT_EQ((ResourcesWarpper::GetCache<Customize>("qualitysettings", "Low")), nullptr);
}

TEST_F(ResourcesWarpperTest, NamedOperationsReadTheirFoldersAndNames) {
  // Mission 3 is written before mission 1, so the order checked below comes from the names and not
  // from the order of writing.
  WriteAsset("missions/mileage/Mission mileage data 3", MissionMileageData::kAssetType, {{"RequireKilometer", 12.5}});
  WriteAsset("missions/mileage/Mission mileage data 1", MissionMileageData::kAssetType, {{"RequireKilometer", 2}});
  MissionMileageData* third = ResourcesWarpper::GetMissionMileageData(3);
  ASSERT_NE(third, nullptr);
  EXPECT_FLOAT_EQ(third->RequireKilometer, 12.5f);
  EXPECT_EQ(ResourcesWarpper::GetMissionMileageData(2), nullptr);
  std::vector<MissionMileageData*> all = ResourcesWarpper::GetAllMissionMileageData();
  ASSERT_EQ(all.size(), 2u);
  EXPECT_FLOAT_EQ(all[0]->RequireKilometer, 2.f);
  // Single items and folders are cached in separate maps, each filled by its own load; the equal
  // pointers show that both loads gave the same asset object.
  EXPECT_EQ(all[1], third);

  const engine::Prefab* splash = engine::Prefab::Register("Loadings/SPLASH", [](engine::GameObject*) {});
  const engine::Prefab* icon = engine::Prefab::Register("gameevents/icons/TimeTrial", [](engine::GameObject*) {});
  const engine::Prefab* course =
      engine::Prefab::Register("gameevents/builderevents/TimeTrial_1", [](engine::GameObject*) {});
  EXPECT_EQ(ResourcesWarpper::GetLoadingAnimation("SPLASH"), splash);
  EXPECT_EQ(ResourcesWarpper::GetGameEventIcon("TimeTrial"), icon);
  EXPECT_EQ(ResourcesWarpper::GetEventBuilder("TimeTrial_1"), course);
  // Names must match in full: the registered "SPLASH" does not answer for a longer name that
  // begins with it.
  EXPECT_EQ(ResourcesWarpper::GetLoadingAnimation("SPLASH_FLASH"), nullptr);

  const engine::Prefab* drift = engine::Prefab::Register("gameevents/events/Drift_1", [](engine::GameObject*) {});
  const engine::Prefab* sprint = engine::Prefab::Register("gameevents/events/Sprint_1", [](engine::GameObject*) {});
  engine::Prefab::Register("gameevents/events/archive/Old_1", [](engine::GameObject*) {});
  // The parentheses around the vector are needed, since the macro would otherwise split its
  // argument at the comma inside the braces.
  EXPECT_EQ(ResourcesWarpper::GetAllGameEvent(), (std::vector<const engine::Prefab*>{drift, sprint}))
      << "the folder's own templates, by name";
  engine::Prefab::Register("gameevents/events/Trial_1", [](engine::GameObject*) {});
  EXPECT_EQ(ResourcesWarpper::GetAllGameEvent().size(), 2u) << "the folder is read once";
}

// An empty folder is stored as an empty list, which the next request finds like any other entry,
// so the asset written in between does not show.
TEST_F(ResourcesWarpperTest, AFolderLoadsOnceEvenWhenEmpty) {
  EXPECT_TRUE(ResourcesWarpper::GetAllGrapphicData<Graphic>().empty());
  WriteGraphic("High", 2);
  EXPECT_TRUE(ResourcesWarpper::GetAllGrapphicData<Graphic>().empty()) << "the empty folder stays cached";

  WriteCustomize("Skin", "A", 4);
  WriteCustomize("Skin", "B", 4);
  std::vector<Customize*> skins = ResourcesWarpper::GetAllCustomizeStats<Customize>("Skin");
  ASSERT_EQ(skins.size(), 2u);
  WriteCustomize("Skin", "C", 4);
  // Compares the pointers one by one: the same two objects in the same order, without C.
  EXPECT_EQ(ResourcesWarpper::GetAllCustomizeStats<Customize>("Skin"), skins);
  EXPECT_TRUE((ResourcesWarpper::GetCacheArray<Graphic>("CustomizeData/Skin")).empty())
      << "a folder cached under another kind holds nothing of this one";
}

}  // namespace
}  // namespace game
