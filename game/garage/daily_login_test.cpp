// The daily login calendar on the garage scene, on the injectable local clock: which days unlock, which
// day the claim buttons pay, plain and doubled cash, car and skin rewards, and a reward naming no car.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/garage/daily_login_manager.h"
#include "game/garage/daily_login_stats.h"
#include "game/garage/purchase_test_support.h"
#include "game/save/user_customize.h"
#include "game/save/user_daily.h"
#include "game/save/user_inventory.h"
#include "game/state/resources_warpper.h"
#include "game/state/the_manager.h"
#include "game/ui/screens/ui_base.h"
#include "game/ui/tween_animation/tween_animation.h"

namespace game {
namespace {

int Cash() { return UserInventory::GetCurrencyValue(CurrencyType::Cash); }

// The reward assets: days 1 and 2 pay 500 and 1,000 cash, day 3 a skin of Car01, day 7 the car Car04.
class DailyLoginTest : public testing::GarageSceneTest {
 protected:
  static DailyLoginManager* Calendar() { return At("DailyLogin")->GetComponent<DailyLoginManager>(); }
  // Returns the loaded asset itself and not a copy, so a test that changes it changes what the
  // calendar pays.
  static DailyLoginStats* RewardOf(int day) {
    for (DailyLoginStats* stats : ResourcesWarpper::GetAllDailyLoginStats())
      if (stats->Day() == day) return stats;
    return nullptr;
  }
  // Days counted so far and claimed, as saved by earlier launches.
  static void Saved(int day, std::vector<int> claimed) {
    UserDaily::GetData().day = day;
    UserDaily::GetData().lastLogin = "12/28/2026";
    UserDaily::GetData().claimDays = std::move(claimed);
  }
  // The state each cell shows: L locked, C claimable, D claimed (done).
  static std::string Cells() {
    // Works the state out from the saved days and claims and not from the objects in the cell, so
    // tests of the Lock and Claim objects look at those directly. A count of 2 with day 1 claimed
    // reads "DCLLLLL".
    std::string out;
    for (const auto& element : Calendar()->Elements()) {
      const int day = element->DailyDay();
      out += UserDaily::GetCurrentDay() < day ? 'L' : UserDaily::IsClaim(day) ? 'D' : 'C';
    }
    return out;
  }
  // 0 means that no reward is pending; the reward days start at 1.
  static int PendingDay() { return Calendar()->ClaimStats() ? Calendar()->ClaimStats()->Day() : 0; }
  // The claim buttons that show: cash plain, cash doubled, other rewards.
  static std::string Buttons() {
    // The first two words carry a trailing space, so a cash reward reads "plain x2 " and no
    // buttons reads as an empty string.
    return std::string(Active("DailyLogin/ClaimAndReward") ? "plain " : "") +
           (Active("DailyLogin/ClaimWithAd") ? "x2 " : "") + (Active("DailyLogin/Claim") ? "claim" : "");
  }
};

TEST_F(DailyLoginTest, FreshInstallCountsDayOneWhichAloneIsClaimable) {
  ASSERT_NO_FATAL_FAILURE(LoadGarage());
  EXPECT_EQ(UserDaily::GetCurrentDay(), 1);
  EXPECT_EQ(Cells(), "CLLLLLL");
  EXPECT_EQ(PendingDay(), 1);
  EXPECT_EQ(Buttons(), "plain x2 ");
  EXPECT_TRUE(Calendar()->CanClaim());
  EXPECT_EQ(TextAt("DailyLogin/Scroll/Content/Day 1/ContentReward/Gold/Value"), "500");
  EXPECT_TRUE(Active("DailyLogin/Scroll/Content/Day 1/Claim"));
  EXPECT_TRUE(Active("DailyLogin/Scroll/Content/Day 2/Lock"));
}

TEST_F(DailyLoginTest, DaysCountOncePerDateAndSkippedDatesAddOnlyOne) {
  ASSERT_NO_FATAL_FAILURE(LoadGarage());
  // Long enough for more than one refresh, each of which checks the login date again.
  RunFor(2.0);
  EXPECT_EQ(UserDaily::GetCurrentDay(), 1) << "the same date counts once";

  engine::WallClock::SetVirtual(kMorning + kDay, 0);
  RunFor(1.5);  // the calendar refreshes every second
  EXPECT_EQ(UserDaily::GetCurrentDay(), 2);
  EXPECT_EQ(Cells(), "CCLLLLL");

  // The clock goes from one day after the start to five days after it. The three dates between
  // were never seen by the calendar, so the count goes from 2 to 3 and not to 6.
  engine::WallClock::SetVirtual(kMorning + 5 * kDay, 0);
  RunFor(1.5);
  EXPECT_EQ(UserDaily::GetCurrentDay(), 3) << "three skipped dates add one day";
  EXPECT_EQ(Cells(), "CCCLLLL") << "missed days stay claimable";
  EXPECT_EQ(PendingDay(), 1) << "the lowest claimable day gets the buttons";
}

TEST_F(DailyLoginTest, PlainClaimPaysTheDayAndTheNextClaimableDayGetsTheButtons) {
  Saved(1, {});
  ASSERT_NO_FATAL_FAILURE(LoadGarage());
  ASSERT_EQ(Cells(), "CCLLLLL");
  const int before = Cash();
  Tap("DailyLogin/ClaimAndReward");
  EXPECT_EQ(Cash(), before + 500);
  // The tap itself refreshes the calendar through FinishClaim, so day 2 is on offer without
  // waiting for the next timed refresh.
  EXPECT_EQ(Cells(), "DCLLLLL");
  EXPECT_EQ(PendingDay(), 2);
  EXPECT_EQ(Buttons(), "plain x2 ");
}

TEST_F(DailyLoginTest, DoubledClaimPaysTwiceTheCashOnlyForTheReward) {
  ASSERT_NO_FATAL_FAILURE(LoadGarage());
  const int before = Cash();
  Tap("DailyLogin/ClaimWithAd");
  CloseAdEarly();
  EXPECT_EQ(Cash(), before);
  EXPECT_EQ(Cells(), "CLLLLLL") << "a reward not earned leaves the day unclaimed";

  // The closed ad left the pending reward in place, so the same button can ask again.
  Tap("DailyLogin/ClaimWithAd");
  Reward();
  EXPECT_EQ(Cash(), before + 1000);
  EXPECT_EQ(Cells(), "DLLLLLL");
  // Day 1 was the one open day, so with it claimed the refresh finds nothing to offer and hides
  // all three buttons.
  EXPECT_EQ(Buttons(), "");
  EXPECT_FALSE(Calendar()->CanClaim());
  EXPECT_EQ(ads, (std::vector<std::string>{"RW daily_login_x2", "RW daily_login_x2"}));
}

TEST_F(DailyLoginTest, CarRewardGrantsTheCarAndShowsIt) {
  // Six claimed days and one counted on loading leave day 7 as the single claimable day, so the
  // buttons must belong to the car.
  Saved(6, {1, 2, 3, 4, 5, 6});
  ASSERT_NO_FATAL_FAILURE(LoadGarage());
  ASSERT_EQ(PendingDay(), 7);
  EXPECT_EQ(Buttons(), "claim");
  // Checked before the tap, so that owning the car afterwards can be put down to the claim.
  EXPECT_FALSE(Owned("Car04"));
  Tap("DailyLogin/Claim");
  EXPECT_TRUE(Owned("Car04"));
  EXPECT_EQ(TheManager::currentCarID(), "Car04");
  EXPECT_TRUE(UserDaily::IsClaim(7));
  EXPECT_EQ(ads.front(), "FA fa6_mbk");
  ASSERT_NE(UIAnyWhere::currentUIBase(), nullptr);
  EXPECT_EQ(UIAnyWhere::currentUIBase()->UIName, EUIName::GARAGE);
}

TEST_F(DailyLoginTest, SkinRewardIsBoughtAndChosenForItsCar) {
  Saved(2, {1, 2});
  ASSERT_NO_FATAL_FAILURE(LoadGarage());
  ASSERT_EQ(PendingDay(), 3);
  const DailyLoginStats* skin = RewardOf(3);
  // Stops the test before the pointer is used below, and makes sure that day 3 still pays a skin.
  ASSERT_TRUE(skin && skin->IsSkinReward());
  Tap("DailyLogin/Claim");
  // Use and unlock are checked apart, because the claim writes them as two records and either
  // could be missed alone.
  EXPECT_TRUE(UserCustomize::IsUse(skin->carId, EOptionType::Skin, skin->carSkin));
  EXPECT_TRUE(UserCustomize::GetCustomizeUnlock(skin->carId, EOptionType::Skin, skin->carSkin).unlockForCash);
  EXPECT_EQ(TheManager::currentCarID(), skin->carId);
  EXPECT_TRUE(UserDaily::IsClaim(3));
  ASSERT_NE(UIAnyWhere::currentUIBase(), nullptr);
  EXPECT_EQ(UIAnyWhere::currentUIBase()->UIName, EUIName::CUSTOMIZE);
}

TEST_F(DailyLoginTest, RewardNamingNoCarIsLoggedAndGrantsNothing) {
  Saved(6, {1, 2, 3, 4, 5, 6});
  ASSERT_NO_FATAL_FAILURE(LoadGarage());
  // Changed after loading on purpose: the calendar keeps a pointer to the asset and reads the car
  // id when the claim is made, so the tap sees the new id.
  RewardOf(7)->carId = "NoSuchCar";
  const std::string shown = TheManager::currentCarID();
  Tap("DailyLogin/Claim");
  EXPECT_TRUE(log.Contains("Day 7 names no car \"NoSuchCar\""));
  EXPECT_FALSE(engine::PlayerPrefs::HasKey("NoSuchCar"));
  EXPECT_FALSE(Owned("Car04"));
  // The catalogue lookup fails before the garage is told to show another car, so the car on
  // display stays.
  EXPECT_EQ(TheManager::currentCarID(), shown);
  EXPECT_TRUE(UserDaily::IsClaim(7)) << "the day is spent, so the calendar moves on";
}

TEST_F(DailyLoginTest, ReloadShowsEveryRewardAndSetsTheStaggerBack) {
  ASSERT_NO_FATAL_FAILURE(LoadGarage());
  Calendar()->ReloadContent();
  for (const auto& element : Calendar()->Elements()) {
    // Holds for cells beyond the canvas edge as well, since ReloadContent activates the rewards
    // without looking at their position.
    EXPECT_TRUE(element->ContentReward()->activeSelf());
    // During the reload cell 6 was given 6 * 0.05 = 0.3, so a zero here shows that the reset ran
    // and not that no delay was ever set.
    EXPECT_EQ(element->AnimationShow()->BaseOptions().StartDelay, 0.f) << "the delays are set back";
  }
}

}  // namespace
}  // namespace game
