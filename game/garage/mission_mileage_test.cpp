// Distance missions in the drive: the progress text near the goal, completion, the reward paid once by
// the claim, the time-out or the next drive when the player left, one reward at a time, the badge and
// the end of the chain.
#include "game/garage/mission_mileage.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/core/scene.h"
#include "engine/prefs/player_prefs.h"
#include "engine/ui/event_systems.h"
#include "engine/ui/graphic.h"
#include "game/drive/drive_test_support.h"
#include "game/save/mission_mileage_data.h"
#include "game/save/user_inventory.h"
#include "game/save/user_mission.h"
#include "game/state/game_manager.h"

namespace game {
namespace {

using engine::PlayerPrefs;

// The total is rounded to two decimals and the goal cut to a whole number, so 4.996 of 5 already
// reads as 5.00/5 although the mission is still open.
TEST(MissionMileageTextTest, TheProgressTextRoundsTheTotalAndTruncatesTheGoal) {
  EXPECT_EQ(MissionMileage::ProgressText(4.996f, 5.f), "5.00/5 KM");
  EXPECT_EQ(MissionMileage::ProgressText(7.2f, 7.5f), "7.20/7 KM");
  EXPECT_EQ(MissionMileage::ProgressText(0.f, 15.f), "0.00/15 KM");
}

// Loads the drive scene with a chosen total and mission, then reads the outcome from the scene's
// objects, the preferences and the log.
class MissionMileageTest : public testing::DriveTest {
 protected:
  // The record is set before the load because Awake picks the mission from it. The starting cash
  // is read after the load, so a reward paid during Awake is not part of the differences the tests
  // measure.
  void Start(float kilometer, int missionId = 0) {
    UserMission::GetMissionData().Mileage.Kilometer = kilometer;
    UserMission::GetMissionData().Mileage.MissionId = missionId;
    LoadDrive();
    missions = MissionMileage::Ins();
    ASSERT_NE(missions, nullptr);
    startCash = Cash();
  }
  // The car stands still, so the total moves only when the test moves it.
  static void SetTotal(float kilometer) { UserMission::GetMissionData().Mileage.Kilometer = kilometer; }
  static int Cash() { return UserInventory::GetCurrencyValue(CurrencyType::Cash); }
  // Asks for activity in the hierarchy, so an object under a hidden parent counts as not shown.
  static bool Shown(const std::string& path) {
    engine::GameObject* go = At(path);
    return go && go->activeInHierarchy();
  }
  // Counts whole messages equal to the text, so a repeated payment would show up as 2.
  long Lines(const std::string& text) const {
    const std::vector<std::string> messages = log.Messages();
    return std::count(messages.begin(), messages.end(), text);
  }
  // Fails when no handler takes the click, so a hidden or unwired button cannot pass for a tap.
  void TapClaim() { ASSERT_GT(engine::ExecuteEvents::PointerClick(At("Missions/Claim"), {}), 0); }
  MissionMileage* missions = nullptr;
  int startCash = 0;
};

// Completion compares the raw total and not its text: 4.996 is below 5 although both read alike,
// and 4.996 / 5 gives the expected fill of 0.9992.
TEST_F(MissionMileageTest, AlmostThereShowsTheRoundedTotalAndCompletesOnlyAtTheGoal) {
  Start(4.996f);
  FixedSteps(3);
  EXPECT_EQ(At("Missions/View/Text")->GetComponent<engine::Text>()->text(), "5.00/5 KM");
  EXPECT_NEAR(At("Missions/View/Fill")->GetComponent<engine::Image>()->fillAmount(), 0.9992f, 1e-3f);
  EXPECT_FALSE(missions->IsShowReward());
  EXPECT_EQ(UserMission::GetMissionMileageId(), 0);
  // Exactly the goal is enough, since only a total below it is turned away.
  SetTotal(5.f);
  FixedSteps(1);
  EXPECT_TRUE(missions->IsShowReward());
  EXPECT_EQ(UserMission::GetMissionMileageId(), 1);
  EXPECT_TRUE(Shown("Missions/Complete"));
  EXPECT_FALSE(Shown("Missions/Claim")) << "no claim during the banner";
  EXPECT_EQ(PlayerPrefs::GetInt(MissionMileage::kPendingRewardKey, -1), 0) << "the reward is written down at once";
  EXPECT_EQ(Cash(), startCash);
}

TEST_F(MissionMileageTest, TheClaimPaysTheCashOnceAndTheTimeOutFindsNothingLeft) {
  Start(5.f);
  FixedSteps(1);
  // Just past the two-second banner, when the claim button appears.
  RunFor(MissionMileage::kBannerSeconds + 0.1);
  ASSERT_TRUE(Shown("Missions/Claim"));
  TapClaim();
  EXPECT_EQ(Cash(), startCash + 2000);
  EXPECT_FALSE(missions->IsShowReward());
  EXPECT_FALSE(PlayerPrefs::HasKey(MissionMileage::kPendingRewardKey));
  EXPECT_EQ(interstitials, (std::vector<std::string>{"fa14_gttc"}));
  // Eleven more seconds go beyond the moment the panel would have closed by itself, so a routine
  // left running would show here as a second payment.
  RunFor(MissionMileage::kRewardPanelSeconds + 1.0);
  EXPECT_EQ(Cash(), startCash + 2000);
  EXPECT_EQ(Lines("[MissionMileage] Mission 0 reward paid: 2000 cash"), 1);
}

TEST_F(MissionMileageTest, TheTimeOutPaysTheCashOnce) {
  Start(5.f);
  FixedSteps(1);
  // Two seconds of banner and ten of panel, plus a margin, bring the routine to its own claim.
  RunFor(MissionMileage::kBannerSeconds + MissionMileage::kRewardPanelSeconds + 0.1);
  EXPECT_FALSE(missions->IsShowReward());
  EXPECT_EQ(Cash(), startCash + 2000);
  EXPECT_TRUE(interstitials.empty()) << "the time-out asks for no ad";
  RunFor(5.0);
  EXPECT_EQ(Cash(), startCash + 2000);
}

TEST_F(MissionMileageTest, LeavingBeforeTheClaimPaysAtTheNextDriveOnce) {
  Start(5.f);
  FixedSteps(1);
  // One second is still inside the banner, so neither the button nor the time-out has paid and the
  // reward exists only as the pending mark.
  RunFor(1.0);
  ASSERT_TRUE(missions->IsShowReward());
  LoadDrive();  // the player left; the next drive starts
  // Paid by the Awake of the new drive, which does not announce the reward again.
  EXPECT_EQ(Cash(), startCash + 2000);
  EXPECT_FALSE(PlayerPrefs::HasKey(MissionMileage::kPendingRewardKey));
  EXPECT_EQ(UserMission::GetMissionMileageId(), 1);
  EXPECT_FALSE(MissionMileage::Ins()->IsShowReward());
  RunFor(MissionMileage::kRewardPanelSeconds + 3.0);
  LoadDrive();
  EXPECT_EQ(Cash(), startCash + 2000) << "paid once, whatever comes after";
}

TEST_F(MissionMileageTest, ASecondMissionReachedWhileOneShowsWaitsForThePayment) {
  Start(20.f);  // past the 5 km cash mission and the 15 km car mission
  FixedSteps(1);
  ASSERT_TRUE(missions->IsShowReward());
  // The total of 20 is already past the second goal during these steps, but the showing reward
  // holds its completion back.
  FixedSteps(30);
  EXPECT_EQ(UserMission::GetMissionMileageId(), 1) << "the car mission waits";
  EXPECT_EQ(PlayerPrefs::GetInt(MissionMileage::kPendingRewardKey, -1), 0);
  RunFor(MissionMileage::kBannerSeconds + 0.1);
  TapClaim();
  EXPECT_EQ(Cash(), startCash + 2000);
  // One step after the claim is enough, because the claim releases the check and the total has not
  // changed.
  FixedSteps(1);
  EXPECT_EQ(UserMission::GetMissionMileageId(), 2);
  EXPECT_EQ(PlayerPrefs::GetInt(MissionMileage::kPendingRewardKey, -1), 1);
  RunFor(MissionMileage::kBannerSeconds + MissionMileage::kRewardPanelSeconds + 0.1);
  EXPECT_EQ(PlayerPrefs::GetString("Showing Car"), "Car05") << "the car is marked to be shown in the garage";
  EXPECT_EQ(Cash(), startCash + 2000);
}

TEST_F(MissionMileageTest, TheBadgeCountsReachedCarsNotOwned) {
  PlayerPrefs::SetInt("Car09", 0);
  // Mission id 4 lies past the end of the chain, which shows that the badge depends on the total
  // and on ownership, not on a current mission. Car09 is stored as 0 and so counts as not owned.
  Start(61.f, 4);
  EXPECT_EQ(At("Missions/Noti/Text")->GetComponent<engine::Text>()->text(), "2");
  EXPECT_TRUE(Shown("Missions/Noti"));
  PlayerPrefs::SetInt("Car05", 1);
  missions->ReloadNoti();
  EXPECT_EQ(At("Missions/Noti/Text")->GetComponent<engine::Text>()->text(), "1");
}

// The remote step turns speed into distance; one that would make a single physics step of driving
// pass a whole mission (or no finite distance at all) is refused and the scene's step stays.
TEST_F(MissionMileageTest, ARemoteStepThatWouldPassAMissionInOneStepIsRefused) {
  struct Case {
    const char* delta;
    float used;
  };
  const float scene = 200000.f;
  // The first mission ends at 5 km, so no step may pass more than that. 1000 / 1e-37 overflows a
  // float, 1000 / 1e-30 is finite but enormous, 1000 / 150 is 6.67, and 1000 / 1500 is 0.67 and
  // accepted.
  const Case cases[] = {{"1e-37", scene}, {"1e-30", scene}, {"150", scene}, {"1500", 1500.f}, {"0", scene}};
  // Created before the drive loads, because Awake reads the remote step from it.
  auto* manager = engine::GameObject::Create("GameManager")->AddComponent<GameManager>();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.delta);
    ASSERT_TRUE(manager->ApplyCustomConfig(std::string(R"({"missionMileage_DeltaKM": )") + c.delta + "}"));
    // Cleared before each load, so a warning found below belongs to this case.
    log.Clear();
    Start(0.f);
    EXPECT_EQ(missions->_kilometerDelta, c.used);
    // A refused step must be logged, except 0, which counts as not set and passes in silence.
    EXPECT_EQ(log.Contains("[MissionMileage] custom_config missionMileage_DeltaKM"), c.used == scene && c.delta != std::string("0"));
    FixedSteps(5);
    EXPECT_EQ(UserMission::GetMissionMileageId(), 0) << "no mission paid for nothing driven";
    EXPECT_TRUE(std::isfinite(UserMission::GetKilometer()));
  }
}

TEST_F(MissionMileageTest, AfterTheLastMissionNothingCountsAndNothingShows) {
  Start(70.f, 4);
  FixedSteps(20);
  // FixedUpdate returns before the addition when there is no mission, so the total stays as it
  // was.
  EXPECT_FLOAT_EQ(UserMission::GetKilometer(), 70.f);
  EXPECT_FALSE(Shown("Missions/View"));
  EXPECT_EQ(missions->CurrentMission(), nullptr);
  EXPECT_FALSE(log.Contains("KM to unlock New Reward!"));
}

}  // namespace
}  // namespace game
