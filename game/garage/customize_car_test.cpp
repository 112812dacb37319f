// The garage's older customisation panel as the scene places it: its modes, free options, cash and
// ad unlocks stored per car and option, previews that closing undoes, and the window tint per option.
#include "game/garage/customize_car.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/prefs/player_prefs.h"
#include "engine/render/material.h"
#include "engine/ui/graphic.h"
#include "engine/ui/selectable.h"
#include "game/garage/home_garage.h"
#include "game/garage/purchase_test_support.h"
#include "game/save/game_stats.h"
#include "game/save/user_inventory.h"
#include "game/state/the_manager.h"
#include "game/ui/scrollers/snap_scroll.h"

namespace game {
namespace {

constexpr const char* kRoot = "OldCustomize";

std::string Path(const std::string& rest) { return std::string(kRoot) + "/" + rest; }

// Each test starts from a freshly loaded garage scene and drives the panel by taps on object
// paths. car is a copy of the current car's id, taken once in SetUp and used as the prefix of
// every preference key, so a test that changed the current car would keep reading the first one's
// keys.
class CustomizeCarTest : public testing::GarageSceneTest {
 protected:
  // Modes as the scene orders them.
  enum Mode { Led = 0, MainColor = 1, MainDecal = 2, RimColor = 3, RimModel = 4, Caliper = 5, Window = 6, Upgrade = 7 };
  // Indexed by Mode, so the order must match the enum. The entries are the scene's object names:
  // Caliper and Window are spelled CaliperColor and WindowColor there, and the preference keys
  // below use the same spelling, as in WindowColor1.
  static constexpr const char* kModeNames[] = {"Led", "MainColor", "MainDecal", "RimColor",
                                               "RimModel", "CaliperColor", "WindowColor", "Upgrade"};

  void SetUp() override {
    GarageSceneTest::SetUp();
    LoadGarage();
    panel = At(kRoot)->GetComponent<CustomizeCar>();
    ASSERT_NE(panel, nullptr);
    // The tests compare material colours directly, so the shared materials have to be there before
    // the first tap.
    if (!TheManager::windowMat) TheManager::GetMaterials();
    car = TheManager::currentCarID();
    ASSERT_FALSE(car.empty());
    // Loading the garage may already have asked for ads; the first test compares the whole list,
    // so the count has to start here.
    ads.clear();
  }

  ColorLikeModeManager* ColorMode(Mode mode) const { return dynamic_cast<ColorLikeModeManager*>(panel->Mode(mode)); }
  std::string ModePath(Mode mode) const { return Path(std::string("Panel/") + kModeNames[mode]); }
  void Open() { Tap(Path("Open")); }
  void SwitchTo(Mode mode) { Tap(Path("Panel/Modes/Mode" + std::to_string(mode))); }
  void Option(Mode mode, int i) { Tap(ModePath(mode) + "/View/Scroll/Viewport/Content/Option" + std::to_string(i)); }
  void Buy() { Tap(Path("Panel/Buy")); }
  static void SetCash(int cash) { UserInventory::SetCurrency(CurrencyType::Cash, cash, true, false); }
  static int Cash() { return UserInventory::GetCurrencyValue(CurrencyType::Cash); }
  // The fallback of -1 tells a key that was not written from a stored index 0.
  int Stored(const std::string& key) const { return engine::PlayerPrefs::GetInt(car + key, -1); }
  bool BuyShown() const { return Active(Path("Panel/Buy")); }

  CustomizeCar* panel = nullptr;
  std::string car;
};

TEST_F(CustomizeCarTest, OpeningShowsTheFirstModeAndSwitchingAsksForAnInterstitial) {
  Open();
  EXPECT_EQ(ads, (std::vector<std::string>{"FA fa3_mov"}));
  EXPECT_TRUE(Active(Path("Panel")));
  EXPECT_EQ(panel->currentCustom, MainColor);
  EXPECT_TRUE(Active(ModePath(MainColor) + "/View"));
  for (int i = 0; i < CustomizeCar::kModeCount; ++i)
    EXPECT_EQ(At(Path("Panel/Modes/Mode" + std::to_string(i)))->GetComponent<engine::Image>()->sprite(),
              i == MainColor ? "ModeSelected" : "ModeNormal")
        << i;
  SwitchTo(MainColor);
  EXPECT_EQ(ads.size(), 1u) << "the open mode asks for nothing";
  SwitchTo(RimColor);
  EXPECT_EQ(ads.back(), "FA fa4_mb");
  EXPECT_FALSE(Active(ModePath(MainColor) + "/View"));
  EXPECT_TRUE(Active(ModePath(RimColor) + "/View"));
  Tap(Path("Panel/Close"));
  EXPECT_EQ(ads.back(), "FA fa6_mbk");
  EXPECT_FALSE(Active(Path("Panel")));
}

TEST_F(CustomizeCarTest, TheCarsDefaultOptionIsFreeAndDecalZeroAlwaysIs) {
  // Two ways to own an option: 3 is the car's own default and has no stored key, 5 has the flag
  // MainColor5. The remaining six of the eight must stay locked.
  Garage()->scp->defaultMainColor = 3;
  engine::PlayerPrefs::SetInt(car + "MainColor5", 1);
  Open();
  ColorLikeModeManager* colors = ColorMode(MainColor);
  for (int i = 0; i < 8; ++i) EXPECT_EQ(colors->IsUnlocked(i), i == 3 || i == 5) << i;
  EXPECT_TRUE(Active(ModePath(MainColor) + "/View/Scroll/Viewport/Content/Option3/Unlocked"));
  EXPECT_TRUE(Active(ModePath(MainColor) + "/View/Scroll/Viewport/Content/Option0/Locked"));
  ColorLikeModeManager* decals = ColorMode(MainDecal);
  for (int i = 0; i < 6; ++i) EXPECT_EQ(decals->IsUnlocked(i), i == 0) << i;
}

TEST_F(CustomizeCarTest, BuyingARimModelTakesItsPriceAndStoresTheOptionAndTheChoice) {
  SetCash(5000);
  Open();
  SwitchTo(RimModel);
  Option(RimModel, 2);
  EXPECT_EQ(ads.back(), "FA fa4_mb");
  ASSERT_TRUE(BuyShown());
  EXPECT_TRUE(Active(Path("Panel/Buy/Cash")));
  EXPECT_EQ(TextAt(Path("Panel/Buy/Cash/Label")), "<sprite=0> 1,000");
  Buy();
  EXPECT_EQ(Cash(), 4000);
  // Two keys that differ only by the trailing number: RimModel2 is the unlock flag of option 2,
  // RimModel holds the index of the chosen option.
  EXPECT_EQ(Stored("RimModel2"), 1);
  EXPECT_EQ(Stored("RimModel"), 2);
  EXPECT_FALSE(BuyShown()) << "an unlocked option needs no buying";
  EXPECT_TRUE(ColorMode(RimModel)->IsUnlocked(2));
}

TEST_F(CustomizeCarTest, ChoosingAnUnlockedOptionAppliesItButKeepsTheStoredIndex) {
  // Only the flag of option 4 is stored, with no chosen index, so the last check can tell whether
  // a plain tap writes one.
  engine::PlayerPrefs::SetInt(car + "RimColor4", 1);
  Open();
  SwitchTo(RimColor);
  Option(RimColor, 4);
  EXPECT_FALSE(BuyShown());
  EXPECT_EQ(TheManager::rimMat->color(), GameStats::Ins()->ListRimColors[4]);
  SwitchTo(MainColor);
  EXPECT_EQ(TheManager::rimMat->color(), GameStats::Ins()->ListRimColors[4]) << "closing leaves it on";
  EXPECT_EQ(Stored("RimColor"), -1) << "only an unlock stores the choice";
}

TEST_F(CustomizeCarTest, ALockedPreviewIsUndoneOnCloseWithTheStoredWindowTint) {
  engine::PlayerPrefs::SetInt(car + "WindowColor1", 1);
  engine::PlayerPrefs::SetInt(car + "WindowColor", 1);
  // Tints are stored per option: the key ends in the option's index, apart from the
  // WindowColorTint3 checked below.
  engine::PlayerPrefs::SetFloat(car + "WindowColorTint1", 0.7f);
  Open();
  SwitchTo(Window);
  auto* slider = At(ModePath(Window) + "/View/Tint")->GetComponent<engine::Slider>();
  EXPECT_TRUE(slider->gameObject()->activeSelf());
  EXPECT_FLOAT_EQ(slider->value(), 0.7f);
  // Option 3 has no unlock flag, so this is a preview on top of the stored option 1.
  Option(Window, 3);
  EXPECT_FLOAT_EQ(slider->value(), 0.4f) << "an option without a stored tint has the default";
  // The slider's value goes into the alpha of the window material, while red, green and blue stay
  // those of the option.
  slider->set_value(0.2f);
  const engine::Color three = GameStats::Ins()->ListWindowColors[3];
  EXPECT_EQ(TheManager::windowMat->color(), (engine::Color{three.r, three.g, three.b, 0.2f}));
  ASSERT_TRUE(BuyShown());

  SwitchTo(MainColor);
  const engine::Color one = GameStats::Ins()->ListWindowColors[1];
  EXPECT_EQ(TheManager::windowMat->color(), (engine::Color{one.r, one.g, one.b, 0.7f}));
  EXPECT_FLOAT_EQ(slider->value(), 0.7f);
  EXPECT_FALSE(slider->gameObject()->activeSelf());
  EXPECT_EQ(ColorMode(Window)->current(), 1);
  EXPECT_FLOAT_EQ(engine::PlayerPrefs::GetFloat(car + "WindowColorTint3", -1.f), -1.f) << "a locked tint is not kept";
}

TEST_F(CustomizeCarTest, AnUnlockedWindowKeepsTheTintItWasLeftWith) {
  engine::PlayerPrefs::SetInt(car + "WindowColor2", 1);
  engine::PlayerPrefs::SetInt(car + "WindowColor", 2);
  Open();
  SwitchTo(Window);
  // No option is tapped: option 2 is current from its stored index, and moving the slider and then
  // leaving the mode is enough to store the tint.
  At(ModePath(Window) + "/View/Tint")->GetComponent<engine::Slider>()->set_value(0.9f);
  SwitchTo(MainColor);
  EXPECT_FLOAT_EQ(engine::PlayerPrefs::GetFloat(car + "WindowColorTint2"), 0.9f);
}

TEST_F(CustomizeCarTest, ShortOfCashTheButtonStandsForAnAdAndOnlyItsRewardUnlocks) {
  // 100 is below the price of 500, which turns the button into an ad offer.
  SetCash(100);
  Open();  // body colour, price 500
  Option(MainColor, 6);
  ASSERT_TRUE(BuyShown());
  EXPECT_TRUE(Active(Path("Panel/Buy/Ads")));
  EXPECT_FALSE(Active(Path("Panel/Buy/Cash")));
  Buy();
  EXPECT_EQ(ads.back(), "RW main_color");
  CloseAdEarly();
  EXPECT_FALSE(ColorMode(MainColor)->IsUnlocked(6)) << "a closed ad unlocks nothing";
  Buy();
  Reward();
  EXPECT_TRUE(ColorMode(MainColor)->IsUnlocked(6));
  EXPECT_EQ(Stored("MainColor6"), 1);
  EXPECT_EQ(Stored("MainColor"), 6);
  EXPECT_EQ(Cash(), 100) << "the ad is the price";
  EXPECT_FALSE(BuyShown());
}

TEST_F(CustomizeCarTest, TheAdUnlocksTheOptionItWasWatchedForAndACashDropSinceTheLayoutChargesNothing) {
  SetCash(100);
  Open();
  Option(MainColor, 6);
  Buy();
  Option(MainColor, 2);  // the player moves on while the ad shows
  Reward();
  // The reward is bound to option 6 when Buy is tapped; reading the current option at reward time
  // would unlock 2 instead.
  EXPECT_TRUE(ColorMode(MainColor)->IsUnlocked(6));
  EXPECT_FALSE(ColorMode(MainColor)->IsUnlocked(2));
  EXPECT_EQ(Stored("MainColor"), 6);

  SetCash(600);
  Option(MainColor, 4);
  ASSERT_TRUE(Active(Path("Panel/Buy/Cash")));
  // One short of the price of 500. The tap has to check the cash again, because the laid-out
  // button still has the cash look from when 600 was there.
  SetCash(499);  // spent elsewhere after the button was laid out
  Buy();
  EXPECT_EQ(Cash(), 499);
  EXPECT_FALSE(ColorMode(MainColor)->IsUnlocked(4));
  EXPECT_TRUE(Active(Path("Panel/Buy/Ads"))) << "the button now stands for an ad";
}

TEST_F(CustomizeCarTest, AStoredIndexOutsideTheRowFallsBackToTheFirstOption) {
  // One index past the row and one below zero. The result is 0 in both cases, not the nearest end,
  // so 99 does not select the last option.
  engine::PlayerPrefs::SetInt(car + "MainColor", 99);
  engine::PlayerPrefs::SetInt(car + "RimColor", -3);
  Open();
  EXPECT_EQ(ColorMode(MainColor)->current(), 0);
  SwitchTo(RimColor);
  EXPECT_EQ(ColorMode(RimColor)->current(), 0);
}

TEST_F(CustomizeCarTest, TheIconsShowTheirColoursWithOpaqueBlackAsDarkGreyOnBodyAndRims) {
  GameStats* stats = GameStats::Ins();
  const engine::Color black{0.f, 0.f, 0.f, 1.f};
  // The lists are changed before the panel opens, so the icons get their colours from the changed
  // entries.
  stats->ListMainColors[2] = black;
  stats->ListRimColors[1] = black;
  stats->ListCaliperColors[3] = black;
  Open();
  // Reads the icon whatever mode is open: the checks below look at RimColor, Caliper and Window
  // while MainColor is showing, so closed rows must be coloured as well.
  const auto icon = [this](Mode mode, int i) {
    return At(ModePath(mode) + "/View/Scroll/Viewport/Content/Option" + std::to_string(i))->GetComponent<engine::Image>()->color();
  };
  const engine::Color grey{48.f / 255.f, 48.f / 255.f, 48.f / 255.f, 1.f};
  EXPECT_EQ(icon(MainColor, 2), grey);
  EXPECT_EQ(icon(RimColor, 1), grey);
  EXPECT_EQ(icon(Caliper, 3), black) << "calipers show their list as it is";
  EXPECT_EQ(icon(MainColor, 3), stats->ListMainColors[3]);
  EXPECT_EQ(icon(Window, 4), stats->ListWindowColors[4]);
}

TEST_F(CustomizeCarTest, TheDecalIconsShowTheStoredBodyColour) {
  engine::PlayerPrefs::SetInt(car + "MainColor", 2);
  Open();
  SwitchTo(MainDecal);
  for (int i = 0; i < 6; ++i)
    EXPECT_EQ(At(ModePath(MainDecal) + "/View/Scroll/Viewport/Content/Option" + std::to_string(i))
                  ->GetComponent<engine::Image>()
                  ->color(),
              GameStats::Ins()->ListMainColors[2])
        << i;
}

TEST_F(CustomizeCarTest, ArrowsMoveAfterTheirInterstitialAndStopAtTheRowsEnds) {
  Open();
  SwitchTo(Caliper);
  ColorLikeModeManager* calipers = ColorMode(Caliper);
  ASSERT_EQ(calipers->current(), 0);
  Tap(ModePath(Caliper) + "/View/Right");
  EXPECT_EQ(ads.back(), "FA fa1_mac");
  EXPECT_EQ(calipers->current(), 1) << "the refused interstitial runs its action at once";
  EXPECT_EQ(TheManager::caliperMat->color(), GameStats::Ins()->ListCaliperColors[1]);
  // A step past the end (two taps before the arrows were laid out again) holds at the end.
  calipers->Callback_OnClickArrow(-5);
  // 1 - 5 = -4 lies outside the row, so the whole step is dropped; clamping would have given 0.
  EXPECT_EQ(calipers->current(), 1);
  calipers->Callback_OnClickArrow(4);
  // 1 + 4 = 5 is the last of six options, so a step may land on the end exactly; one more would be
  // 6 and is dropped.
  EXPECT_EQ(calipers->current(), 5);
  calipers->Callback_OnClickArrow(1);
  EXPECT_EQ(calipers->current(), 5);
}

}  // namespace
}  // namespace game
