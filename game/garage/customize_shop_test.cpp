/*
 * Plays the customisation shop through taps in the loaded garage scene and checks what the car
 * shows, what is stored for it and what the rows, buttons and badges say. Taps on rows preview or
 * choose an item; taps on the buy buttons charge cash or ask for an ad. The fixture records the
 * ads: pendingReward holds the reward callback of the last rewarded request until the test runs or
 * drops it. Replaced rows go at the end of a frame, so a rebuilt tab needs a Step before it is
 * checked.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/prefs/player_prefs.h"
#include "engine/render/material.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/scroll_rect.h"
#include "game/garage/customize_buy_button.h"
#include "game/garage/customize_test_support.h"
#include "game/garage/noti_customize_toggle.h"
#include "game/save/user_customize.h"
#include "game/save/user_inventory.h"
#include "game/ui/tween_animation/tween_animation.h"
#include "game/ui/widgets/button_animtion.h"

namespace game {
namespace {

using engine::Color;
using testing::CustomizeTest;

// Each test begins with the shop open on its first tab, where the body colours are. The Step lets
// one frame pass after the opening.
class CustomizeShopTest : public CustomizeTest {
 protected:
  void SetUp() override {
    CustomizeTest::SetUp();
    shop()->ToggleCustomize(true);
    Step();
  }
  static std::string UseId(EOptionType type) { return UserCustomize::GetUseId(TheManager::currentCarID(), type); }
  static Color ItemColor(const char* id) { return Item(EOptionType::MainColor, id)->Color; }
};

TEST_F(CustomizeShopTest, APreviewIsShownButNeverStored) {
  const Color stock = ItemColor("MainColor_0");  // Car01's default
  EXPECT_EQ(BodyColor(), stock);

  TapRow("MainColor", "MainColor_2");
  EXPECT_EQ(BodyColor(), ItemColor("MainColor_2"));
  // The preview sets two colour slots of the body material, and a change to only one would leave
  // the other at stock.
  EXPECT_EQ(Material("CarMaterials/car_body")->GetColor(CustomizeUpdate::MainColor2), ItemColor("MainColor_2"));
  EXPECT_EQ(UseId(EOptionType::MainColor), "") << "a locked item is only previewed";
  // Two ways to pay for the same item: 500 cash or three ads, none watched yet.
  EXPECT_EQ(BuyLabel(1), "<sprite=0> 500");
  EXPECT_EQ(BuyLabel(2), "WATCH AD <color=white>(0/3)");
  EXPECT_TRUE(RowShows("MainColor", "MainColor_2", "SelectView"));
  EXPECT_FALSE(RowShows("MainColor", "Default", "SelectView"));

  TapTab("Rim");
  EXPECT_EQ(BodyColor(), stock) << "a tab switch drops the preview";
  EXPECT_EQ(BuyLabel(1), "(hidden)");
  EXPECT_EQ(BuyLabel(2), "(hidden)");

  TapTab("MainColor");
  TapRow("MainColor", "MainColor_5");
  shop()->ToggleCustomize(false);
  EXPECT_EQ(BodyColor(), stock) << "closing the shop drops the preview";
  EXPECT_EQ(UseId(EOptionType::MainColor), "");
  EXPECT_EQ(shop()->CurrentTab(), -1);
}

TEST_F(CustomizeShopTest, TheDefaultRowIsOwnedAndTappingItStoresIt) {
  EXPECT_TRUE(RowShows("MainColor", "Default", "SelectView")) << "no choice yet: the default row is selected";
  EXPECT_TRUE(RowShows("MainColor", "Default", "UnlockView"));
  EXPECT_FALSE(RowShows("MainColor", "Default", "NewView"));
  EXPECT_TRUE(RowShows("MainColor", "MainColor_1", "LockView"));
  EXPECT_TRUE(RowShows("MainColor", "MainColor_1", "NewView"));

  TapRow("MainColor", "Default");
  // The row is named Default in the scene, but what gets stored is the real id of the car's
  // default item.
  EXPECT_EQ(UseId(EOptionType::MainColor), "MainColor_0");
  EXPECT_EQ(BuyLabel(1), "(hidden)");

  // The default row outlives every rebuild of its tab and still counts one tap as one.
  shop()->ToggleCustomize(false);
  shop()->ToggleCustomize(true);
  Step();
  TapRow("MainColor", "Default");
  const auto& clicks = UserCustomize::GetData().clicks;
  // clicks keeps repeats: one tap before the reopening and one after make 2. A subscription left
  // over from the first build would make it 3.
  EXPECT_EQ(std::count(clicks.begin(), clicks.end(), "MainColor_0"), 2);
}

TEST_F(CustomizeShopTest, RowsGrowInOneAfterAnother) {
  TapTab("RimColor");
  const std::vector<CustomizeElement*> rows = tab("RimColor")->AllElements();
  ASSERT_EQ(rows.size(), 6u);
  for (std::size_t i = 0; i < rows.size(); ++i) {
    auto* grow = dynamic_cast<Kestrum::TweenAnimation::TweenAnimation*>(rows[i]->Animation());
    ASSERT_NE(grow, nullptr);
    EXPECT_TRUE(grow->IsShow());
    // Row i starts 0.05 s after the row before it: row 0 at once, row 5 at 0.25 s.
    EXPECT_FLOAT_EQ(grow->BaseOptions().StartDelay, 0.05f * static_cast<float>(i)) << "row " << i;
  }
  RunFor(1.0);
  EXPECT_FLOAT_EQ(rows.back()->transform()->localScale().x, 1.f);
}

TEST_F(CustomizeShopTest, AnItemBoughtWithAdsOverSeveralRewardsDressesTheGarageAndTheDriveCar) {
  TapTab("Rim");
  TapRow("Rim", "Rim_04");
  EXPECT_EQ(BuyLabel(2), "WATCH AD <color=white>(0/3)");

  // A rewarded ad that never rewards (closed early, failed) counts nothing.
  TapBuy(2);
  // Dropping the callback stands for an ad that ended without a reward.
  pendingReward = nullptr;
  for (int reward = 1; reward <= 3; ++reward) {
    TapBuy(2);
    ASSERT_TRUE(pendingReward) << "reward " << reward;
    // Asking for the ad counts nothing yet: before the second reward the count is still 1.
    EXPECT_EQ(UserCustomize::UnlockAdsCount("Car01", EOptionType::Rim, "Rim_04"), reward - 1);
    // Cleared before it runs, so the check in the next round sees a callback from a new request
    // and not this one.
    std::exchange(pendingReward, nullptr)();
    if (reward < 3) {
      EXPECT_EQ(BuyLabel(2), "WATCH AD <color=white>(" + std::to_string(reward) + "/3)");
      EXPECT_EQ(UseId(EOptionType::Rim), "");
    }
  }
  // One request without a reward and three with one.
  EXPECT_EQ(rewarded, std::vector<std::string>(4, "customize_rim"));
  EXPECT_EQ(UseId(EOptionType::Rim), "Rim_04") << "the third reward makes it the car's choice";
  EXPECT_EQ(BuyLabel(1), "(hidden)");
  EXPECT_EQ(BuyLabel(2), "(hidden)");
  EXPECT_FALSE(RowShows("Rim", "Rim_04", "LockView"));

  // The same pick in body colour, so the drive scene's shared material has something to show.
  TapTab("MainColor");
  TapRow("MainColor", "MainColor_3");  // one ad
  TapBuy(2);
  std::exchange(pendingReward, nullptr)();
  shop()->ToggleCustomize(false);
  EXPECT_EQ(BodyColor(), ItemColor("MainColor_3"));
  const GameStats::CarProperties* car = GameStats::Ins()->GetCarPropertiesById("Car01");
  for (std::size_t i = 0; i < keeper()->wheelPositions.size(); ++i) {
    engine::Transform* anchor = keeper()->wheelPositions[i]->transform();
    // The bought rim has to replace the old one; one left behind would give three children.
    ASSERT_EQ(anchor->childCount(), 2) << "one rim and one tyre";
    EXPECT_EQ(car->rimsFirst[i]->transform()->parent(), anchor);
    EXPECT_NE(car->rimsFirst[i]->name().find("Rim_04"), std::string::npos);
  }

  // The drive scene builds the car from the stored choices, not from what the garage left behind.
  Material("CarMaterials/car_body")->SetColor(CustomizeUpdate::MainColor1, {1.f, 0.f, 1.f, 1.f});
  TheManager::menu = false;
  LoadDrive();
  EXPECT_EQ(BodyColor(), ItemColor("MainColor_3"));
  PartKeeperSimple* driveKeeper = TheManager::currentPartKeeperSimple.get();
  ASSERT_NE(driveKeeper, nullptr);
  for (std::size_t i = 0; i < driveKeeper->wheelPositions.size(); ++i) {
    engine::GameObject* rim = TheManager::carProperties->rimsFirst[i].get();
    ASSERT_NE(rim, nullptr);
    EXPECT_NE(rim->name().find("Rim_04"), std::string::npos);
    EXPECT_EQ(rim->transform()->parent(), driveKeeper->wheelPositions[i]->transform());
  }
}

// The player taps on while the ad plays; the reward still counts for the item the ad was for.
TEST_F(CustomizeShopTest, ALateRewardCountsForTheItemItsAdWasShownFor) {
  TapRow("MainColor", "MainColor_2");
  TapBuy(2);
  ASSERT_TRUE(pendingReward);
  // The reward is pending while another item gets selected, so the callback must hold on to the
  // item it was asked for.
  TapRow("MainColor", "MainColor_5");
  std::exchange(pendingReward, nullptr)();
  EXPECT_EQ(UserCustomize::UnlockAdsCount("Car01", EOptionType::MainColor, "MainColor_2"), 1);
  EXPECT_EQ(UserCustomize::UnlockAdsCount("Car01", EOptionType::MainColor, "MainColor_5"), 0);
  EXPECT_EQ(BuyLabel(2), "WATCH AD <color=white>(0/3)") << "the buttons still show the tapped item";

  // A reward that arrives after the shop is gone is still counted.
  TapRow("MainColor", "MainColor_2");
  TapBuy(2);
  // The callback outlives the shop, so it must not need the destroyed object to count. The count
  // goes from 1 to 2.
  engine::Object::DestroyImmediate(At("Customize"));
  std::exchange(pendingReward, nullptr)();
  EXPECT_EQ(UserCustomize::UnlockAdsCount("Car01", EOptionType::MainColor, "MainColor_2"), 2);
}

TEST_F(CustomizeShopTest, ACashItemIsChargedAtTheTapAndARefusedChargeGrantsNothing) {
  UserInventory::SetCurrency(CurrencyType::Cash, 600, false, false);
  TapRow("MainColor", "MainColor_1");
  TapBuy(1);
  EXPECT_EQ(UserInventory::GetCurrencyValue(CurrencyType::Cash), 100);
  EXPECT_TRUE(UserCustomize::GetCustomizeUnlock("Car01", EOptionType::MainColor, "MainColor_1").unlockForCash);
  EXPECT_EQ(UseId(EOptionType::MainColor), "MainColor_1");
  EXPECT_EQ(BuyLabel(1), "(hidden)");
  EXPECT_FALSE(RowShows("MainColor", "MainColor_1", "LockView"));

  // The buttons were laid out while the player could pay; by the tap the cash has gone elsewhere.
  UserInventory::SetCurrency(CurrencyType::Cash, 1000, false, false);
  TapRow("MainColor", "MainColor_4");
  EXPECT_EQ(BuyLabel(1), "<sprite=0> 500");
  // One short of the price, with the buttons still laid out for 1000: the charge itself must
  // refuse.
  UserInventory::SetCurrency(CurrencyType::Cash, 499, false, false);
  EXPECT_FALSE(Shows("Purchase/SpecialOfferCash/Popup"));
  TapBuy(1);
  EXPECT_TRUE(Shows("Purchase/SpecialOfferCash/Popup")) << "short of cash: the cash offer opens";
  EXPECT_EQ(UserInventory::GetCurrencyValue(CurrencyType::Cash), 499);
  EXPECT_FALSE(UserCustomize::GetCustomizeUnlock("Car01", EOptionType::MainColor, "MainColor_4").unlockForCash);
  EXPECT_EQ(UseId(EOptionType::MainColor), "MainColor_1");
  EXPECT_TRUE(RowShows("MainColor", "MainColor_4", "LockView"));

  // An owned item is chosen by a tap and costs nothing again.
  TapRow("MainColor", "MainColor_1");
  EXPECT_EQ(UseId(EOptionType::MainColor), "MainColor_1");
  EXPECT_EQ(UserInventory::GetCurrencyValue(CurrencyType::Cash), 499);
}

TEST_F(CustomizeShopTest, TabsSwitchOnceAndShowOnlyTheirOwnRows) {
  // Opening the shop in SetUp may have asked for an interstitial, and the list is compared whole
  // below.
  interstitials.clear();
  TapTab("WindowColor");
  // Tabs count from 0 in the scene's order, which the loop below lists: WindowColor is fourth.
  EXPECT_EQ(shop()->CurrentTab(), 3);
  EXPECT_EQ(interstitials, std::vector<std::string>{"fa4_mb"});
  for (const char* type : {"MainColor", "Rim", "RimColor", "WindowColor", "Skin", "CaliperColor"})
    EXPECT_EQ(Shows(std::string(kPanel) + "/" + type + "Tab"), std::string(type) == "WindowColor") << type;
  for (std::size_t i = 0; i < shop()->_tabBtns.size(); ++i)
    EXPECT_EQ(shop()->_tabBtns[i]->IsActivate(), i == 3) << i;

  engine::ScrollRect* scroll = tab("WindowColor")->_scrollRect.get();
  ASSERT_NE(scroll, nullptr);
  EXPECT_EQ(scroll->content(), tab("WindowColor")->_parent.get()) << "the rows are what the tab scrolls";

  shop()->OpenTab(3);
  EXPECT_EQ(interstitials.size(), 1u) << "the open tab does not reopen";

  // Rows come sorted by the number their id ends in, the default row first.
  std::vector<std::string> ids;
  for (CustomizeElement* element : tab("WindowColor")->AllElements()) ids.push_back(element->CustomizeStats()->GetId());
  EXPECT_EQ(ids, (std::vector<std::string>{"WindowColor_0", "WindowColor_1", "WindowColor_2", "WindowColor_3",
                                           "WindowColor_4"}));
}

TEST_F(CustomizeShopTest, OpeningTheShopOnAnotherCarRebuildsTheSkinsFromThatCar) {
  TapTab("Skin");
  ASSERT_NE(row("Skin", "Car01_Skin_1"), nullptr);
  shop()->ToggleCustomize(false);

  ShowCar("Car02");
  shop()->ToggleCustomize(true);
  TapTab("Skin");
  Step();  // the old rows go at the end of the frame
  EXPECT_EQ(row("Skin", "Car01_Skin_1"), nullptr);
  std::vector<std::string> ids;
  for (CustomizeElement* element : tab("Skin")->AllElements()) ids.push_back(element->CustomizeStats()->GetId());
  // The default skin of Car02 leads, taken over by the default row that the scene keeps.
  EXPECT_EQ(ids, (std::vector<std::string>{"Car02_Skin_0", "Car02_Skin_1", "Car02_Skin_2"}));
}

TEST_F(CustomizeShopTest, ATypeBadgeGoesOnlyWhenEveryItemButTheDefaultWasTapped) {
  auto* badge = Component<NotiCustomizeToggle>(std::string(kPanel) + "/Tabs/CaliperColor/Noti");
  ASSERT_NE(badge, nullptr);
  auto* group = Component<engine::CanvasGroup>(std::string(kPanel) + "/Tabs/CaliperColor/Noti");
  EXPECT_TRUE(badge->IsShown());
  EXPECT_EQ(group->alpha(), 1.f);

  TapTab("CaliperColor");
  TapRow("CaliperColor", "CaliperColor_1");
  // A second tap on the same item must not stand in for another one: the badge goes by items, the
  // list by taps.
  TapRow("CaliperColor", "CaliperColor_1");
  const auto& clicks = UserCustomize::GetData().clicks;
  EXPECT_EQ(std::count(clicks.begin(), clicks.end(), "CaliperColor_1"), 2) << "every tap is kept";
  // Four of the five items that are not the default are tapped by the end of the loop, so the
  // badge must still show.
  for (const char* id : {"CaliperColor_2", "CaliperColor_3", "CaliperColor_4"}) {
    TapRow("CaliperColor", id);
    EXPECT_TRUE(badge->IsShown()) << id;
  }
  TapRow("CaliperColor", "CaliperColor_5");
  EXPECT_FALSE(badge->IsShown());
  EXPECT_EQ(group->alpha(), 0.f);
  // Alpha alone would leave an unseen badge catching taps, so blocksRaycasts has to go off with
  // it.
  EXPECT_FALSE(group->blocksRaycasts());
  EXPECT_FALSE(RowShows("CaliperColor", "CaliperColor_5", "NewView"));
  EXPECT_TRUE(Component<NotiCustomizeToggle>(std::string(kPanel) + "/Tabs/MainColor/Noti")->IsShown())
      << "other types keep their badges";
}

// The car list's badge: any untapped item of any type, for the car it is given.
TEST_F(CustomizeShopTest, ACarBadgeFollowsTheCarItIsGiven) {
  engine::GameObject* go = engine::GameObject::Create("CarBadge");
  go->AddComponent<engine::CanvasGroup>();
  auto* badge = go->AddComponent<NotiCustomizeToggle>();
  badge->_checkAllOption = true;
  badge->_checkCarId = true;
  // With _checkCarId set and no id given there is no car to look up, so the badge stays hidden.
  badge->UpdateNotification();
  EXPECT_FALSE(badge->IsShown()) << "no car yet";
  badge->SetCarId("Car02");
  EXPECT_TRUE(badge->IsShown());

  // Car02 is not the car on show, so the taps are recorded directly instead of through rows.
  for (EOptionType type : {EOptionType::MainColor, EOptionType::Rim, EOptionType::RimColor, EOptionType::WindowColor,
                           EOptionType::Skin, EOptionType::CaliperColor})
    for (CustomizeStats* item : CustomizeCarManager::GetStatsForCarId(type, "Car02")) UserCustomize::Click(type, item->GetId());
  EXPECT_FALSE(badge->IsShown()) << "the last tap hides it through ClickChanged";

  // A destroyed badge hears no more taps.
  engine::Object::DestroyImmediate(go);
  // Nothing is compared here: the test passes if the call does not reach the destroyed badge.
  UserCustomize::Click(EOptionType::Rim, "Rim_02");
}

// One row of the table: what the button is set up with and the text BuyLabel reads from it,
// (hidden) when the button is not shown.
struct BuyLabelCase {
  const char* name;
  BuyMethob method;
  int price;
  int watched;
  const char* label;
};

class BuyButtonContentTest : public CustomizeShopTest, public ::testing::WithParamInterface<BuyLabelCase> {};

TEST_P(BuyButtonContentTest, ShowsItsMethodAndPrice) {
  const BuyLabelCase& c = GetParam();
  auto* button = Component<ButtonBuyMethod>(std::string(kPanel) + "/BuyOptionOne");
  // Sets the button up directly instead of through a tapped item, which allows methods and prices
  // that no row in the other tests has.
  button->Initialized(c.method, c.price, c.watched);
  EXPECT_EQ(BuyLabel(1), c.label);
}

// One ad shows no counter, three ads after one show (1/3). Diamond and DistanceKM have no look of
// their own, so the button hides. Cash prints 1000 without a thousands separator. The lambda turns
// each case's name into the test's suffix, which has to be unique and made of letters, digits or
// underscores.
INSTANTIATE_TEST_SUITE_P(
    Methods, BuyButtonContentTest,
    ::testing::Values(BuyLabelCase{"Cash", BuyMethob::Cash, 1000, 0, "<sprite=0> 1000"},
                      BuyLabelCase{"OneAd", BuyMethob::Ads, 1, 0, "WATCH AD"},
                      BuyLabelCase{"ThreeAdsAfterOne", BuyMethob::Ads, 3, 1, "WATCH AD <color=white>(1/3)"},
                      BuyLabelCase{"Diamond", BuyMethob::Diamond, 50, 0, "(hidden)"},
                      BuyLabelCase{"Distance", BuyMethob::DistanceKM, 10, 0, "(hidden)"}),
    [](const ::testing::TestParamInfo<BuyLabelCase>& info) { return std::string(info.param.name); });

TEST_F(CustomizeShopTest, AnItemWithNoAdsToWatchIsOwnedFromTheStart) {
  auto item = engine::ScriptableObject::CreateInstance<CustomizeStats>();
  item->set_name("Gift_9");
  item->BuyCostOptionOne = 900;
  // An ad count of 0 is already met with nothing watched, so the cash price of 900 does not
  // matter.
  item->BuyCostOptionTwo = 0;
  // Borrows the last row for an item made just for this test; it is set up as an ordinary row,
  // since the default row counts as owned anyway.
  CustomizeElement* element = tab("MainColor")->AllElements().back();
  element->Initialized(item.get(), false, nullptr);
  EXPECT_FALSE(element->IsLocked());
}

}  // namespace
}  // namespace game
