/*
 * Drives the event manager through whole runs in the drive scene: start, intro, checkpoints,
 * finish, then claim, retry or leave. The fixture fires checkpoint triggers by hand and lets game
 * time run until the result screen opens, so the spin and the waits are the real ones. The checks
 * cover what a run has to leave behind: the save, the cash, the logged events, and the car and
 * camera as they were in free roam.
 */
#include "game/events/game_event_manager.h"

#include <gtest/gtest.h>

#include <string>

#include "engine/physics/collider.h"
#include "engine/physics/physics.h"
#include "engine/physics/rigidbody.h"
#include "engine/prefs/player_prefs.h"
#include "engine/render/camera.h"
#include "game/drive/game_play_manager.h"
#include "game/drive/vehicle_camera.h"
#include "game/events/events_test_support.h"
#include "game/save/user_event.h"
#include "game/save/user_inventory.h"
#include "game/state/the_manager.h"

namespace game {
namespace {

class EventManagerTest : public testing::EventsTest {
 protected:
  // The car passes the time trial's checkpoint through its trigger.
  void EnterCheckPoint(int index) {
    // A failed ASSERT in this helper ends the helper and not the test that called it, so later
    // failures in the same test can stem from here.
    auto* course = dynamic_cast<TimeTrialEventBuilder*>(manager->GetEventBuilderBase());
    ASSERT_NE(course, nullptr);
    auto* trigger = course->CheckPointColliders.at(static_cast<std::size_t>(index))->GetComponent<CheckPointTrigger>();
    ASSERT_NE(trigger, nullptr);
    // Raises the trigger's event directly, so the car does not have to drive there and the result
    // does not depend on physics.
    trigger->OnEnter.Invoke(trigger);
  }
  void WinTimeTrial() {
    // Four is the number of checkpoints that completes this course, the same number the
    // description text shows.
    for (int i = 0; i < 4; ++i) EnterCheckPoint(i);
    ASSERT_TRUE(RunUntil([this] { return ResultOpen(); })) << "the spin ends and the result screen opens";
  }
  static bool Shown(GameEventBase* e) { return e && e->gameObject()->activeSelf(); }
  static engine::Camera* DrivingCamera() { return TheManager::vehicle_camera()->cam.get(); }
};

TEST_F(EventManagerTest, ANewSaveShowsOnlyTheEventsNumberedZeroOfEachType) {
  // An ASSERT, because the next line indexes the list and must not run on an empty one.
  // "JumpChallenger_0" comes first because J sorts before T.
  ASSERT_EQ(manager->AllEventIngames().size(), 3u) << "the catalogue, in name order";
  EXPECT_EQ(manager->AllEventIngames()[0]->EventId(), "JumpChallenger_0");
  EXPECT_TRUE(Shown(Event("TimeTrial_0")));
  EXPECT_FALSE(Shown(Event("TimeTrial_1")));
  EXPECT_TRUE(Shown(Event("JumpChallenger_0")));
  EXPECT_EQ(Event("TimeTrial_1")->GetEventNo(), 1);
  EXPECT_NE(Event("TimeTrial_0")->transform()->Find("TimeTrialIcon"), nullptr) << "the type's icon";
}

TEST_F(EventManagerTest, AWonTimeTrialClaimedRecordsTheEventAndShowsTheNextNumber) {
  // A stored count other than 0 shows that the number is read from the prefs: the start is logged
  // as 4, 5 is stored, and the end is logged as 5 - 1 = 4.
  engine::PlayerPrefs::SetInt("event_count", 4);
  const int cash = UserInventory::GetCurrencyValue(CurrencyType::Cash);
  auto* run = StartAndRunIntro<TimeTrialEvent>("TimeTrial_0");
  ASSERT_NE(run, nullptr);
  EXPECT_EQ(Count("gamestep_startchallenge_4 value=timetrial"), 1);
  EXPECT_EQ(engine::PlayerPrefs::GetInt("event_count"), 5);
  EXPECT_EQ(TextAt("GameEventManager/Canvas/Info/Description"), "FINISH WHEN COMPLETING 4 CHECK POINTS");
  EXPECT_EQ(TextAt("GameEventManager/Canvas/Info/Name"), "TIME TRIAL");
  EXPECT_FALSE(car()->useDamage);
  EXPECT_EQ(DrivingCamera()->cullingMask, manager->_startEventTargetLayers);
  EXPECT_NEAR(car()->transform()->position().z, 20.f, 1.f) << "the car stands at the course's start";

  WinTimeTrial();
  EXPECT_EQ(Count("gamestep_endchallenge_4 value=True"), 1);
  // Winning alone must not touch the save; the claim does that by way of ResetEvent, so a player
  // who retries instead has nothing recorded.
  EXPECT_EQ(UserEvent::GetEventNo("TimeTrial"), 0) << "nothing is recorded before the claim";
  Tap(std::string(kCanvas) + "/Result/Screen/Success/Claim");
  Step();
  EXPECT_EQ(interstitials.back(), "fa12_gf");
  EXPECT_EQ(UserInventory::GetCurrencyValue(CurrencyType::Cash), cash + 1250);
  EXPECT_EQ(UserEvent::GetEventNo("TimeTrial"), 1);
  EXPECT_EQ(UserEvent::GetEventData().EventCompletes, std::vector<std::string>{"TimeTrial_0"});
  EXPECT_EQ(UserEvent::GetEventNo("JumpChallenger"), 0);
  EXPECT_EQ(Event("TimeTrial_0"), nullptr) << "number 0 is gone for good";
  EXPECT_TRUE(Shown(Event("TimeTrial_1")));
  EXPECT_FALSE(manager->IsPlayEvent());
  EXPECT_TRUE(car()->useDamage);
  // The mask is back to the value it had before the start, when EventStart replaced it with the
  // event's target layers.
  EXPECT_EQ(DrivingCamera()->cullingMask, ~0);
  EXPECT_EQ(manager->GetEventBuilderBase(), nullptr);
}

TEST_F(EventManagerTest, ARetryRestartsTheIntroWithoutCountingAndTheEndCarriesTheStartNumber) {
  auto* run = StartAndRunIntro<TimeTrialEvent>("TimeTrial_0");
  ASSERT_NE(run, nullptr);
  EnterCheckPoint(0);
  // Lets the timer run down for a while, so that the full 60 seconds below can only come from the
  // retry.
  RunFor(2.0);
  manager->RetryEvent();
  EXPECT_EQ(run->CurrentCheckPoint(), 0);
  EXPECT_FLOAT_EQ(run->CurrentTime(), 60.f) << "the full time again";
  EXPECT_FALSE(run->TimerRunning()) << "the intro runs first";
  EXPECT_TRUE(RunUntil([run] { return run->TimerRunning(); }));
  // Still 1 after the retry, as the manager's EventStart ran once; the end is therefore logged
  // with 1 - 1 = 0, the number of the start.
  EXPECT_EQ(engine::PlayerPrefs::GetInt("event_count"), 1);
  EXPECT_EQ(Count("gamestep_startchallenge_0 value=timetrial"), 1);
  for (int i = 0; i < 4; ++i) EnterCheckPoint(i);
  EXPECT_EQ(Count("gamestep_endchallenge_0 value=True"), 1);
}

TEST_F(EventManagerTest, LeavingAMarkerEventPutsTheCarAtTheStartPointAndKeepsTheSave) {
  // With the flag off, CarStartPoint picks the scene's main start position and not the pose saved
  // when the event began.
  manager->set_TeleportOldPosition(false);
  auto* run = StartAndRunIntro<TimeTrialEvent>("TimeTrial_0");
  ASSERT_NE(run, nullptr);
  const int vehicle = engine::LayerMask::NameToLayer("Vehicle");
  manager->LeaveEvent();
  EXPECT_FALSE(manager->IsPlayEvent());
  const engine::Vector3 start = GamePlayManager::Ins()->carStartPositionMain->position();
  EXPECT_NEAR(engine::Vector3::Distance(car()->transform()->position(), start), 0.f, 0.01f);
  EXPECT_TRUE(car()->useDamage);
  EXPECT_EQ(DrivingCamera()->cullingMask, ~0);
  EXPECT_TRUE(DrivingCamera()->enabled());
  // TeleportCar freezes X and Z on the way out, so this holds only if the constraints are freed
  // after the teleport.
  EXPECT_EQ(car()->rigid->constraints, engine::RigidbodyConstraints::None);
  EXPECT_TRUE(manager->EventsParent()->gameObject()->activeSelf());
  // The collision pair can be checked only where the project defines the traffic layer.
  if (const int traffic = engine::LayerMask::NameToLayer("Traffic AI"); traffic >= 0) {
    EXPECT_FALSE(engine::Physics::GetIgnoreLayerCollision(vehicle, traffic));
  }
  EXPECT_TRUE(Shown(Event("TimeTrial_0")));
  EXPECT_EQ(UserEvent::GetEventNo("TimeTrial"), 0);
  EXPECT_TRUE(UserEvent::GetEventData().EventCompletes.empty());
}

TEST_F(EventManagerTest, AFailedTimeTrialPaysTheConsolationOnRetryAndRecordsNothing) {
  auto* run = StartAndRunIntro<TimeTrialEvent>("TimeTrial_0");
  ASSERT_NE(run, nullptr);
  const int cash = UserInventory::GetCurrencyValue(CurrencyType::Cash);
  // 90 seconds leave room for the 60 of the time limit plus the spin and its pauses, about 1.85
  // seconds.
  ASSERT_TRUE(RunUntil([this] { return ResultOpen(); }, 90.0)) << "the time runs out";
  EXPECT_EQ(Count("gamestep_endchallenge_0 value=False"), 1);
  EXPECT_EQ(TextAt("GameEventManager/Canvas/TimeTrialPanel/Time"), "00:00:00");
  Tap(std::string(kCanvas) + "/Result/Screen/Fail/Retry");
  // The consolation is paid by the tap on Retry, and the event goes on running, so the cash is
  // compared before anything else can add to it.
  EXPECT_EQ(UserInventory::GetCurrencyValue(CurrencyType::Cash), cash + 200);
  EXPECT_TRUE(manager->IsPlayEvent()) << "the same event again";
  EXPECT_FALSE(ResultOpen());
  EXPECT_EQ(UserEvent::GetEventNo("TimeTrial"), 0);
}

// A won jump challenge stays won: an obstacle touched while the car spins to a stop, or the losing
// zone under the line, neither turns it into a loss nor runs a second finish.
TEST_F(EventManagerTest, OneFinishPerRunALossAfterAWinIsIgnored) {
  auto* run = StartAndRunIntro<JumpChallengerEvent>("JumpChallenger_0");
  ASSERT_NE(run, nullptr);
  auto* course = dynamic_cast<JumpChallengerEventBuilder*>(manager->GetEventBuilderBase());
  ASSERT_NE(course, nullptr);
  // The win comes first; the obstacle, the zone and a second win follow while the finish is still
  // playing, and _finished has to turn all three away.
  course->WinCheckPoint->OnEnter.Invoke(course->WinCheckPoint.get());
  EXPECT_FALSE(run->TimerRunning());
  auto* obstacle = course->AllJumpObject[1]->Obstacles[0]->GetComponent<CheckPointCollision>();
  ASSERT_NE(obstacle, nullptr);
  obstacle->OnEnter.Invoke(obstacle);
  auto* zone = course->EndCollider->gameObject()->GetComponent<CheckPointTrigger>();
  zone->OnEnter.Invoke(zone);
  manager->FinishEvent(true);
  ASSERT_TRUE(RunUntil([this] { return ResultOpen(); }));
  // Longer than one whole finish of about 1.85 seconds, so a second one started by mistake would
  // have opened its screen and been counted below.
  RunFor(3.0);
  EXPECT_EQ(Count("gamestep_endchallenge_0 value=True"), 1);
  EXPECT_EQ(Count("gamestep_endchallenge_0 value=False"), 0);
  EXPECT_EQ(Count("gp_event_play_jumpchallenger_0_0_True"), 1) << "one result screen";
  EXPECT_TRUE(manager->EventComplete());
  EXPECT_TRUE(manager->_finishEventGameplay->successParent->gameObject()->activeSelf());
  EXPECT_FALSE(manager->_finishEventGameplay->failParent->gameObject()->activeSelf());
}

TEST_F(EventManagerTest, TheCarSpinsToAStopBeforeTheResultScreen) {
  auto* run = StartAndRunIntro<TimeTrialEvent>("TimeTrial_0");
  ASSERT_NE(run, nullptr);
  // Gives the car real speed to lose; from a standstill the check on the final velocity would
  // prove nothing.
  car()->rigid->set_velocity(engine::Vector3(0.f, 0.f, 20.f));
  const float yaw = car()->transform()->eulerAngles().y;
  for (int i = 0; i < 4; ++i) EnterCheckPoint(i);
  ASSERT_TRUE(RunUntil([this] { return ResultOpen(); }));
  EXPECT_LT(car()->rigid->velocity().magnitude(), 0.5f);
  float turned = car()->transform()->eulerAngles().y - yaw;
  // Yaw wraps at 360: from 300 the car ends at 85, the difference is -215, and adding 360 gives
  // the true turn of 145.
  if (turned < 0.f) turned += 360.f;
  // The tolerance also takes in the last fixed step, which can carry the turn a little past 145.
  EXPECT_NEAR(turned, 145.f, 20.f) << "about 145 degrees, with what the tyres add while it slides";
  EXPECT_FALSE(TheManager::driftMode);
}

}  // namespace
}  // namespace game
