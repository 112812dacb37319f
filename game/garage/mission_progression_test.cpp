// Waypoint missions in the drive: the remote chain and its end where the remote list ends, the marker
// after the drive's distance, completion within the radius, the cinematic's texts and the cash paid
// once, and the finished chain.
#include "game/garage/mission_progression.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/ui/event_systems.h"
#include "engine/ui/graphic.h"
#include "game/drive/drive_test_support.h"
#include "game/save/user_inventory.h"
#include "game/save/user_mission.h"
#include "game/state/game_manager.h"
#include "game/state/resources_warpper.h"

namespace game {
namespace {

// Tests call Start first: it loads the drive, finds the component and takes the starting balance,
// and both ReachMarker and Paid work from what it stored. No test drives the distance; they write
// _currentKilometer and let fixed steps do the rest.
class MissionProgressionTest : public testing::DriveTest {
 protected:
  // The drive with the remote list of mission numbers given as JSON (nothing: no game manager).
  void Start(int position, const char* missionProgressions = R"([{"missionId":1},{"missionId":2},{"missionId":3}])") {
    // Stored before the drive loads, so that the scene starts up with the same position the test
    // asks for.
    UserMission::GetMissionData().Progression.MissionId = position;
    LoadDrive();
    if (missionProgressions) {
      // A test may call Start twice, so a manager that is already there is reused and a second one
      // is not created beside it.
      GameManager* manager = GameManager::Ins();
      if (!manager) manager = engine::GameObject::Create("GameManager")->AddComponent<GameManager>();
      ASSERT_TRUE(manager->ApplyCustomConfig(std::string(R"({"missionProgressions":)") + missionProgressions + "}"));
    }
    progression = engine::GameObject::FindByPath("Missions")->GetComponent<MissionProgression>();
    ASSERT_NE(progression, nullptr);
    // The remote list arrives after the scene has loaded, so the mission has to be picked again
    // for the list to count.
    progression->LoadNextMissionProgression();
    // Taken last: a reward left pending and paid while the drive loads is then not counted by
    // Paid.
    startCash = UserInventory::GetCurrencyValue(CurrencyType::Cash);
  }
  // Drives far enough for the marker and puts the car that far from it, straight above.
  void ReachMarker(float distance) {
    // Exactly the required distance, which is enough: the next fixed step places the marker.
    progression->_currentKilometer = progression->RequireStart();
    FixedSteps(1);
    engine::GameObject* marker = progression->WayPoint();
    ASSERT_NE(marker, nullptr);
    // The offset is purely vertical, so the number passed in is also the straight-line distance to
    // the marker. The step after it lets the component notice the car.
    GameEventManager::TeleportCar(marker->transform()->position() + engine::Vector3(0.f, distance, 0.f),
                                  engine::Quaternion::identity());
    FixedSteps(1);
  }
  int Paid() const { return UserInventory::GetCurrencyValue(CurrencyType::Cash) - startCash; }
  MissionProgression* progression = nullptr;
  int startCash = 0;
};

TEST_F(MissionProgressionTest, TheRemoteListPicksTheMissionAndItsEndIsTheEndOfTheChain) {
  // Positions count from 0 and mission numbers from 1: position 1 is the list's second entry,
  // mission 2.
  Start(1);
  ASSERT_NE(progression->NextMission(), nullptr);
  EXPECT_EQ(progression->NextMission()->Id(), 2);
  UserMission::GetMissionData().Progression.MissionId = 1;
  Start(1, R"([{"missionId":1}])");
  EXPECT_EQ(progression->NextMission(), nullptr) << "a list without this position ends the chain";
  EXPECT_TRUE(log.Contains("[MissionProgression] No mission configured at position 1: the chain ends here"));
  // Far beyond the default start distance of 10, so a missing marker comes from the missing
  // mission and not from a short drive.
  progression->_currentKilometer = 50.f;
  FixedSteps(2);
  EXPECT_EQ(progression->WayPoint(), nullptr) << "the distance counts, but no marker comes";
}

TEST_F(MissionProgressionTest, WithoutTheRemoteGameConfigurationThereIsNoChain) {
  // Position 0 would give mission 1 with the default list, so the null below comes from the absent
  // configuration.
  Start(0, nullptr);
  EXPECT_EQ(progression->NextMission(), nullptr);
}

TEST_F(MissionProgressionTest, TheMarkerCompletesWithinItsRadiusAndTheRewardIsPaidOnce) {
  Start(0);
  progression->_currentKilometer = progression->RequireStart() - 0.01f;
  FixedSteps(1);
  EXPECT_EQ(progression->WayPoint(), nullptr) << "not yet driven far enough";
  ReachMarker(20.5f);
  EXPECT_EQ(UserMission::GetMissionProgressionId(), 0) << "20.5 units away is outside the radius";
  GameEventManager::FreeCarConstraints();
  // 20.5 and 19.5 lie half a unit on either side of the radius, which leaves room for small
  // movement during the step.
  GameEventManager::TeleportCar(progression->WayPoint()->transform()->position() + engine::Vector3(0.f, 19.5f, 0.f),
                                engine::Quaternion::identity());
  FixedSteps(1);
  EXPECT_EQ(UserMission::GetMissionProgressionId(), 1);
  EXPECT_EQ(progression->WayPoint(), nullptr) << "the marker is gone";
  EXPECT_FLOAT_EQ(progression->_currentKilometer, 0.f);
  ASSERT_NE(progression->NextMission(), nullptr);
  // The chain has already moved on while mission 1's cinematic plays and its reward is still
  // unpaid.
  EXPECT_EQ(progression->NextMission()->Id(), 2);
  EXPECT_TRUE(At("Missions/Progression")->activeSelf());
  EXPECT_EQ(At("Missions/Progression/Title")->GetComponent<engine::Text>()->text(), "Reach the lookout over the harbour");
  EXPECT_EQ(At("Missions/Progression/Description")->GetComponent<engine::Text>()->text(), "HARBOUR LOOKOUT");
  EXPECT_FALSE(At("Missions/Progression/Continue")->activeSelf());
  // Just past kContinueDelay of 0.5 seconds; the check before it saw the button still hidden.
  RunFor(0.6);
  ASSERT_TRUE(At("Missions/Progression/Continue")->activeSelf()) << "the continue button after half a second";
  ASSERT_GT(engine::ExecuteEvents::PointerClick(At("Missions/Progression/Continue"), {}), 0);
  EXPECT_EQ(Paid(), 1500);
  EXPECT_FALSE(At("Missions/Progression")->activeSelf());
  progression->StopVideo();
  RunFor(3.0);
  // Counting the log lines shows the number of payments directly, after three triggers: the
  // button, StopVideo and the end of the shot.
  const std::vector<std::string> lines = log.Messages();
  EXPECT_EQ(std::count(lines.begin(), lines.end(), "[MissionProgression] Mission 1 reward paid: 1500 cash"), 1)
      << "the button, a second stop and the shot's end pay once";
}

TEST_F(MissionProgressionTest, TheShotsEndPaysTheTruncatedRewardAndTheLastMissionEndsTheChain) {
  // Position 2 is kLastPosition, so completing it stores 3 and leaves no next mission.
  Start(2);
  auto* third = ResourcesWarpper::GetMissionProgressionData(3);
  ASSERT_NE(third, nullptr);
  // A fraction close to the next whole number tells truncation from rounding: 150.9 pays 150,
  // where rounding would pay 151.
  third->CashReward = 150.9f;
  ReachMarker(0.f);
  EXPECT_EQ(UserMission::GetMissionProgressionId(), 3);
  EXPECT_EQ(progression->NextMission(), nullptr);
  // Nobody taps continue here, so the payment has to come from the shot running out.
  RunFor(3.0);
  EXPECT_EQ(Paid(), 150);
  EXPECT_FALSE(At("Missions/Progression")->activeSelf());
  Start(3);
  progression->_currentKilometer = 100.f;
  FixedSteps(2);
  EXPECT_EQ(progression->WayPoint(), nullptr) << "a finished chain places no marker";
}

}  // namespace
}  // namespace game
