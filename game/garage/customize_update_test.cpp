/*
 * Drives the shared customisation code on the garage car and reads the result back from the shared
 * materials and from the rim and tyre objects held in the current car's properties. Some tests put
 * an item straight on the car with UpdateMaterial, as a preview does. Others store a choice
 * through UserCustomize::SetUse and let UpdateCarCustomize bring it onto the car. The expected
 * colours are taken from the items themselves, so recolouring an item does not break a test.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/core/game_object.h"
#include "engine/render/material.h"
#include "game/garage/customize_test_support.h"
#include "game/save/game_stats.h"
#include "game/save/user_customize.h"

namespace game {
namespace {

using engine::Color;
using testing::CustomizeTest;

constexpr float kEps = 1e-5f;

class CustomizeUpdateTest : public CustomizeTest {
 protected:
  // Looks up the current car at the call, so after ShowCar the same anchor number means the newly
  // shown car. The lookup is dereferenced at once, so the current car must be in the catalogue.
  static engine::GameObject* RimOn(std::size_t anchor) {
    return GameStats::Ins()->GetCarPropertiesById(TheManager::currentCarID())->rimsFirst[anchor].get();
  }
  static engine::GameObject* TireOn(std::size_t anchor) {
    return GameStats::Ins()->GetCarPropertiesById(TheManager::currentCarID())->tiresFirst[anchor].get();
  }
};

TEST_F(CustomizeUpdateTest, RimsAndTyresSitOnEveryAnchorTheRightHandOnesTurned) {
  ShowCar("Car08");  // tyre size "020"
  applier()->UpdateMaterial(Item(EOptionType::Rim, "Rim_02"));
  applier()->UpdateMaterial(Item(EOptionType::Rim, "Rim_05"));  // twice in one frame
  for (std::size_t i = 0; i < 4; ++i) {
    engine::Transform* anchor = keeper()->wheelPositions[i]->transform();
    // Two children are one rim and one tyre. A higher count would mean that models of Rim_02 were
    // still attached when Rim_05 went on.
    ASSERT_EQ(anchor->childCount(), 2) << "anchor " << i;
    engine::GameObject* rim = RimOn(i);
    engine::GameObject* tire = TireOn(i);
    ASSERT_NE(rim, nullptr);
    ASSERT_NE(tire, nullptr);
    EXPECT_NE(rim->name().find("Rim_05"), std::string::npos);
    EXPECT_NE(tire->name().find("Standard/020_Tire"), std::string::npos);
    EXPECT_EQ(rim->transform()->parent(), anchor);
    EXPECT_EQ(tire->transform()->parent(), anchor);
    // Odd anchors are turned half round: 0 and 2 expect 0 degrees, 1 and 3 expect 180.
    const float yaw = i % 2 == 1 ? 180.f : 0.f;
    EXPECT_NEAR(rim->transform()->localEulerAngles().y, yaw, 1e-3f) << "anchor " << i;
    EXPECT_NEAR(tire->transform()->localEulerAngles().y, yaw, 1e-3f) << "anchor " << i;
    const engine::Vector3 rimScale = rim->transform()->localScale();
    EXPECT_NEAR(rimScale.x, 1.f, kEps);
    // The rim grows in y and z and keeps its x. The tyre is its sibling under the anchor, so it
    // does not inherit the 1.17 and stays at 1.
    EXPECT_NEAR(rimScale.y, 1.17f, kEps);
    EXPECT_NEAR(rimScale.z, 1.17f, kEps);
    const engine::Vector3 tireScale = tire->transform()->localScale();
    EXPECT_NEAR(tireScale.y, 1.f, kEps);
    EXPECT_NEAR((rim->transform()->position() - anchor->position()).magnitude(), 0.f, kEps);
  }
}

TEST_F(CustomizeUpdateTest, TheStoredChoiceComesBackAfterAPreviewOnBothColourProperties) {
  UserCustomize::SetUse("Car01", EOptionType::MainColor, "MainColor_6");
  applier()->UpdateCarCustomize(nullptr);
  const Color stored = Item(EOptionType::MainColor, "MainColor_6")->Color;
  applier()->UpdateMaterial(Item(EOptionType::MainColor, "MainColor_7"));
  // Shows that the preview took effect. Without this check the equality below would also hold if
  // UpdateMaterial did nothing.
  EXPECT_NE(BodyColor(), stored);
  applier()->UpdateCarCustomize(nullptr);
  EXPECT_EQ(BodyColor(), stored);
  EXPECT_EQ(Material("CarMaterials/car_body")->GetColor(CustomizeUpdate::MainColor2), stored);
  EXPECT_NE(RimOn(0), nullptr) << "a null part keeper keeps the one held";
}

TEST_F(CustomizeUpdateTest, EveryTypeReachesItsMaterial) {
  UserCustomize::SetUse("Car01", EOptionType::RimColor, "RimColor_3");
  UserCustomize::SetUse("Car01", EOptionType::WindowColor, "WindowColor_2");
  UserCustomize::SetUse("Car01", EOptionType::Skin, "Car01_Skin_2");
  UserCustomize::SetUse("Car01", EOptionType::CaliperColor, "CaliperColor_4");
  applier()->UpdateCarCustomize(nullptr);
  EXPECT_EQ(Material("CarMaterials/rim")->color(), Item(EOptionType::RimColor, "RimColor_3")->Color);
  const Color window = Material("CarMaterials/carpaint_windows")->color();
  EXPECT_EQ(window, Item(EOptionType::WindowColor, "WindowColor_2")->Color);
  EXPECT_LT(window.a, 1.f) << "the window's alpha is its tint";
  EXPECT_EQ(Material("CarMaterials/car_body")->GetTexture(CustomizeUpdate::MainTex), "Skins/Car01/Skin_2");
  EXPECT_EQ(Material("CarMaterials/caliper")->color(), Item(EOptionType::CaliperColor, "CaliperColor_4")->Color);
}

// A choice saved under an id the items no longer have: the car shows its default and the saved
// choice stays as it was.
TEST_F(CustomizeUpdateTest, AStoredIdWithNoItemFallsBackToTheDefault) {
  UserCustomize::SetUse("Car01", EOptionType::MainColor, "MainColor_99");
  UserCustomize::SetUse("Car01", EOptionType::Rim, "Car02_Skin_1");  // an item, but of another folder
  // A rim and a body colour other than the defaults go on first, so the defaults found below must
  // come from UpdateCarCustomize and not from loading the scene.
  applier()->UpdateMaterial(Item(EOptionType::Rim, "Rim_03"));
  Material("CarMaterials/car_body")->SetColor(CustomizeUpdate::MainColor1, {1.f, 0.f, 1.f, 1.f});
  // Cleared so that the message looked for below comes from this call.
  log.Clear();
  applier()->UpdateCarCustomize(nullptr);
  EXPECT_EQ(BodyColor(), Item(EOptionType::MainColor, "MainColor_0")->Color);
  EXPECT_NE(RimOn(0)->name().find("Rim_01"), std::string::npos) << "Car01's default rim";
  EXPECT_TRUE(log.Contains("no item \"MainColor_99\""));
  EXPECT_EQ(UserCustomize::GetUseId("Car01", EOptionType::MainColor), "MainColor_99");

  shop()->ToggleCustomize(true);
  EXPECT_TRUE(RowShows("MainColor", "Default", "SelectView")) << "the shop shows the default as chosen";
}

TEST_F(CustomizeUpdateTest, AnOptionTypeOutsideTheKnownOnesIsIgnored) {
  const auto unknown = static_cast<EOptionType>(9);
  EXPECT_EQ(CustomizeUpdate::GetStats(unknown, "MainColor_1"), nullptr);
  EXPECT_TRUE(CustomizeCarManager::GetStats(unknown).empty());
  EXPECT_EQ(CustomizeCarManager::GetDefaultRefCustomizeStats(unknown), nullptr);
  // The item is built by hand, as no folder holds one of this type. Its blue would show on the
  // body if the unknown type were treated as a paint.
  auto item = engine::ScriptableObject::CreateInstance<CustomizeStats>();
  item->OptionType = unknown;
  item->Color = {0.f, 0.f, 1.f, 1.f};
  const Color before = BodyColor();
  applier()->UpdateMaterial(item.get());
  EXPECT_EQ(BodyColor(), before);
}

}  // namespace
}  // namespace game
