// Leaving the drive behind its fade (restart, back to the garage), the pause menu's general tab and
// the in-drive reward offers that pay only for a rewarded ad.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "engine/core/scene.h"
#include "framework/ads/api/net_events_hub.h"
#include "framework/common/load_scene_manager.h"
#include "game/drive/drive_test_support.h"
#include "game/drive/menu_controller.h"
#include "game/save/user_inventory.h"
#include "game/ui/loading/anim_load_scene.h"

namespace game {
namespace {

class LeaveDriveTest : public testing::DriveControllerTest {
 protected:
  // The templates and the garage scene are registered before the base class sets up the drive, so
  // they are known by the time a test leaves it. The garage is a single named root, enough to
  // recognise the scene by.
  void SetUp() override {
    tarn::LoadSceneManager::RegisterTemplate();
    AnimLoadScene::RegisterTemplate();
    engine::SceneManager::RegisterScene("Garage", [] { engine::GameObject::Create("GarageRoot"); });
    testing::DriveControllerTest::SetUp();
  }
  // Runs frames until the condition holds or that many seconds have passed.
  void RunUntil(const std::function<bool()>& done, double seconds) {
    // Counts 60 frames to the second, so 10.0 allows at most 600 steps. Running out of time is not
    // reported, which is why the callers check their condition again afterwards.
    for (int frame = 0; frame < static_cast<int>(seconds * 60) && !done(); ++frame) Step();
  }
};

TEST_F(LeaveDriveTest, RestartReloadsTheDriveAfterItsFadeWithAFreshControllerAndTrip) {
  // The reload destroys this controller, and the fixture's plain pointer would then dangle; the
  // weak reference can still be asked whether it is alive.
  engine::WeakRef<MenuController> first(menu);
  // A trip other than zero, so the 0 read at the end can only come from a fresh controller.
  menu->driveKM = 3.f;
  ASSERT_TRUE(menu->Invoke("RestartGameButton"));
  EXPECT_TRUE(Shown("WorldHud/SceneLoadFade"));
  EXPECT_TRUE(Shown("Canvas/Fader"));
  RunFor(0.2);
  EXPECT_TRUE(first.alive()) << "the fade plays for 0.3 s first";
  // Waits for both halves of the reload: the old controller gone and a new one registered.
  // Checking only the first could stop in between, with Ins() still null.
  RunUntil([&] { return !first.alive() && MenuController::Ins(); }, 10.0);
  ASSERT_FALSE(first.alive());
  ASSERT_NE(MenuController::Ins(), nullptr);
  EXPECT_EQ(engine::SceneManager::GetActiveScene().name(), kDriveScene);
  EXPECT_FLOAT_EQ(MenuController::Ins()->driveKM, 0.f);
}

TEST_F(LeaveDriveTest, BackToTheGarageLoadsTheGarageSceneAfterTheFade) {
  engine::WeakRef<MenuController> drive(menu);
  ASSERT_TRUE(menu->Invoke("BackToGarageButton"));
  EXPECT_TRUE(Shown("WorldHud/SceneLoadFade"));
  RunUntil([&] { return engine::SceneManager::GetActiveScene().name() == "Garage"; }, 10.0);
  EXPECT_EQ(engine::SceneManager::GetActiveScene().name(), "Garage");
  EXPECT_FALSE(drive.alive());
  EXPECT_NE(engine::GameObject::Find("GarageRoot"), nullptr);
}

TEST_F(LeaveDriveTest, TheGeneralTabOpensAtOnceWhenTheInterstitialIsRefusedOrTheFacadeUnbound) {
  menu->OpenPauseGeneral();
  EXPECT_EQ(interstitials, std::vector<std::string>{"fa8_gs"});
  EXPECT_TRUE(Shown("WorldHud/PauseGeneral"));
  EXPECT_TRUE(Shown("WorldHud/PauseGeneralHeader"));
  EXPECT_FALSE(Shown("WorldHud/PauseSettings"));

  // Hidden again, so the second check cannot pass on the panel left open by the first call.
  At("WorldHud/PauseGeneral")->SetActive(false);
  tarn::NetHubLocator::Hub()->FA_Show = nullptr;
  menu->OpenPauseGeneral();
  EXPECT_TRUE(Shown("WorldHud/PauseGeneral")) << "no bound facade: the tab still opens";
}

// The value offered and whether it should appear as cash; false means the diamond side is expected
// instead.
struct OfferCase {
  std::string name;
  int value;
  bool cash;
};

class RewardOfferVariantTest : public LeaveDriveTest, public ::testing::WithParamInterface<OfferCase> {};

TEST_P(RewardOfferVariantTest, TheOfferShowsCashAboveAThousandAndDiamondsOtherwise) {
  menu->ShowRewarded(GetParam().value);
  EXPECT_EQ(menu->tempValueReward, GetParam().value);
  EXPECT_TRUE(Shown("WorldHud/RewardOffer"));
  EXPECT_EQ(Shown("WorldHud/RewardOffer/MoneyButton"), GetParam().cash);
  EXPECT_EQ(Shown("WorldHud/RewardOffer/MoneyIcon"), GetParam().cash);
  EXPECT_EQ(Shown("WorldHud/RewardOffer/GemButton"), !GetParam().cash);
  EXPECT_EQ(Shown("WorldHud/RewardOffer/GemIcon"), !GetParam().cash);
}

// The two values sit on either side of the limit: 1000 still shows diamonds and 1001 shows cash,
// so a comparison that let 1000 through would fail.
INSTANTIATE_TEST_SUITE_P(Offer, RewardOfferVariantTest,
                         ::testing::Values(OfferCase{"Thousand", 1000, false}, OfferCase{"AboveAThousand", 1001, true}),
                         [](const ::testing::TestParamInfo<OfferCase>& info) { return info.param.name; });

// One offer's payment: button is the operation name handed to Invoke, amount is what the balance
// must grow by, and successPanel is the path of the panel that confirms it.
struct PayCase {
  std::string name;
  std::string button;
  CurrencyType currency;
  int amount;
  std::string successPanel;
};

class RewardPayTest : public LeaveDriveTest, public ::testing::WithParamInterface<PayCase> {};

TEST_P(RewardPayTest, TheOfferPaysOnlyWhenTheRewardedAdGrantsItsReward) {
  const PayCase& c = GetParam();
  const int before = UserInventory::GetCurrencyValue(c.currency);
  // Switched on by hand, so finding it hidden at the end shows that the reward closed it.
  At("WorldHud/AdTimer")->SetActive(true);
  ASSERT_TRUE(menu->Invoke(c.button));
  EXPECT_EQ(rewarded, std::vector<std::string>{""});
  // Half a second passes with the ad still open, which shows that time alone pays nothing.
  RunFor(0.5);
  EXPECT_EQ(UserInventory::GetCurrencyValue(c.currency), before) << "nothing before the reward";
  EXPECT_FALSE(Shown(c.successPanel));
  ASSERT_TRUE(pendingReward);
  // Calling the stored callback plays the part of the ad granting its reward. The assertion above
  // matters because calling an empty std::function throws.
  pendingReward();
  EXPECT_EQ(UserInventory::GetCurrencyValue(c.currency), before + c.amount);
  EXPECT_TRUE(Shown(c.successPanel));
  EXPECT_FALSE(Shown("WorldHud/AdTimer"));
}

TEST_P(RewardPayTest, ARefusedRewardedAdPaysNothing) {
  const PayCase& c = GetParam();
  // Replaces the fixture's hook with one that refuses and drops the callback, so no reward can
  // arrive later.
  tarn::NetHubLocator::Hub()->RW_Show = [](std::string_view, tarn::AdAction) { return false; };
  const int before = UserInventory::GetCurrencyValue(c.currency);
  ASSERT_TRUE(menu->Invoke(c.button));
  RunFor(0.5);
  EXPECT_EQ(UserInventory::GetCurrencyValue(c.currency), before);
  EXPECT_FALSE(Shown(c.successPanel));
}

INSTANTIATE_TEST_SUITE_P(
    Offer, RewardPayTest,
    ::testing::Values(PayCase{"Cash", "HandleShowResultMoney", CurrencyType::Cash, 1000, "WorldHud/MoneySuccess"},
                      PayCase{"Diamond", "HandleShowResultDiamond", CurrencyType::Diamond, 1, "WorldHud/DiamondSuccess"}),
    [](const ::testing::TestParamInfo<PayCase>& info) { return info.param.name; });

}  // namespace
}  // namespace game
