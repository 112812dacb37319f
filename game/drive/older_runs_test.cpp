/*
 * Plays the older runs from the tap on their start button to finish, failure or cancel, and checks
 * money, saved counters, HUD labels, ads and analytics events. The fixture taps the button, waits
 * out the loading and the count-down, then reports checkpoints straight to the controller instead
 * of driving through them. Tests that need a special run change its marker before StartRun; tests
 * of a moment within a run set the controller's fields afterwards. Two parameterised suites cover
 * laps and extra time, and the last test checks the clock text alone.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/audio_source.h"
#include "engine/core/game_object.h"
#include "engine/core/time.h"
#include "engine/prefs/player_prefs.h"
#include "engine/render/camera.h"
#include "engine/render/render_texture.h"
#include "engine/render/renderer.h"
#include "engine/ui/event_systems.h"
#include "engine/ui/graphic.h"
#include "framework/ads/api/net_events_hub.h"
#include "game/drive/drive_test_support.h"
#include "game/drive/menu_controller.h"
#include "game/drive/scene_markers.h"
#include "game/save/user_inventory.h"
#include "game/state/the_manager.h"

namespace game {
namespace {

using engine::PlayerPrefs;

// The drive with the scene's older-run markers and HUD, and the analytics events the runs send.
class OlderRunTest : public testing::DriveControllerTest {
 protected:
  void SetUp() override {
    DriveControllerTest::SetUp();
    // Set after the base set-up, so nothing done there can replace the hook. It captures this
    // fixture and collects the event names that Sent searches.
    tarn::NetHubLocator::Hub()->LogEvent = [this](std::string_view name) { events.emplace_back(name); };
  }
  // Taps the start of a run and waits out its loading and count-down.
  void StartRun(const std::string& kind) {
    // A failed ASSERT in a helper leaves only the helper, not the test that called it, so the
    // lines after StartRun still run.
    ASSERT_GT(engine::ExecuteEvents::PointerClick(At("OlderRuns/Hud/Start/" + kind), {}), 0);
    RunFor(1.1);  // the real-time second before the course loads
    // The trigger is expected even when the marker has no course, as the test with event number 9
    // also comes through here.
    ASSERT_NE(menu->checkpointCollider.get(), nullptr) << "the checkpoint trigger of " << kind;
    RunFor(3.6);  // the count-down
  }
  // Gives null when the marker object is missing, for instance once a finished run has removed it.
  EventProperties* Marker(const std::string& name) {
    engine::GameObject* go = At("OlderRuns/Markers/" + name + "/Marker");
    return go ? go->GetComponent<EventProperties>() : nullptr;
  }
  // Calls the controller's own step n times, with no physics or car movement, so the car stays
  // where it is unless the controller moves it.
  void PassCheckpoints(int n) {
    for (int i = 0; i < n; ++i) menu->MoveCheckpointCollider();
  }
  bool Sent(const std::string& name) const { return std::find(events.begin(), events.end(), name) != events.end(); }
  // The path must lead to an object with a Text; nothing here checks for null.
  std::string Label(const std::string& path) { return At(path)->GetComponent<engine::Text>()->text(); }
  std::vector<std::string> events;
};

// One row of the lap test. With three checkpoints on the course, lap 0 still means one round and 3
// passes, while lap 2 means 2 x 3 = 6.
struct LapCase {
  const char* name;
  int lap;
  int passesToFinish;  // checkpoint passes; the course has three
};

class TimeTrialLapTest : public OlderRunTest, public ::testing::WithParamInterface<LapCase> {};

// Stops one pass short of the end, after 2 or 5 passes, to show that nothing is won or paid early;
// the next single pass must then settle everything.
TEST_P(TimeTrialLapTest, FinishesAtTheLastPassOfItsLapsAndPaysOnce) {
  Marker("TimeTrial 1")->lap = GetParam().lap;
  const int cash = UserInventory::GetCurrencyValue(CurrencyType::Cash);
  StartRun("TimeTrial");
  EXPECT_TRUE(car()->canControl);
  EXPECT_EQ(Label("OlderRuns/Hud/TimeTrialCheckpoints"), "0<color=white>/3</color>");
  EXPECT_EQ(PlayerPrefs::GetInt("TotalLose", 0), 1) << "a run counts as lost until it finishes";
  PassCheckpoints(GetParam().passesToFinish - 1);
  EXPECT_EQ(PlayerPrefs::GetInt("TotalWin", 0), 0);
  EXPECT_EQ(UserInventory::GetCurrencyValue(CurrencyType::Cash), cash);
  PassCheckpoints(1);
  EXPECT_EQ(PlayerPrefs::GetInt("TotalWin", 0), 1);
  // The loss booked at the start is taken back at the finish, so the counter goes from 1 to 0
  // while TotalWin goes from 0 to 1.
  EXPECT_EQ(PlayerPrefs::GetInt("TotalLose", 0), 0);
  EXPECT_EQ(UserInventory::GetCurrencyValue(CurrencyType::Cash), cash + 500);
  EXPECT_EQ(PlayerPrefs::GetInt("TimeTrialLevel1", 0), 1);
  EXPECT_FLOAT_EQ(car()->handbrakeInput, 1.f) << "the car is held at the finish";
  // One placement is asked for at each pass, not only at the finish, so the two-lap case expects
  // six.
  EXPECT_EQ(std::count(interstitials.begin(), interstitials.end(), "fa11_gcp"), GetParam().passesToFinish);
  EXPECT_TRUE(Sent("gp_event_play_timetrial_1_0_0"));
}

// The lambda makes the case name part of the test name; such names must be unique and hold no
// spaces.
INSTANTIATE_TEST_SUITE_P(Laps, TimeTrialLapTest,
                         ::testing::Values(LapCase{"NoLaps", 0, 3}, LapCase{"TwoLaps", 2, 6}),
                         [](const ::testing::TestParamInfo<LapCase>& info) { return std::string(info.param.name); });

// Swaps the controller's marker between the second and the third pass. The payout must still be
// the time trial's 500 and not the other marker's 1500, and the level saved must be the time
// trial's.
TEST_F(OlderRunTest, ASpeedCameraPassedOnTheWayDoesNotTakeOverTheRun) {
  StartRun("TimeTrial");
  PassCheckpoints(2);
  // The speed camera's trigger points the controller's marker at itself.
  engine::GameObject* camera = engine::GameObject::Create("SpeedCamera");
  auto* other = camera->AddComponent<EventProperties>();
  other->eventType = "SpeedCamera";
  other->eventNo = "1";
  other->winCash = 1500;
  menu->eventProperties = other;
  const int cash = UserInventory::GetCurrencyValue(CurrencyType::Cash);
  PassCheckpoints(1);
  EXPECT_EQ(UserInventory::GetCurrencyValue(CurrencyType::Cash), cash + 500);
  EXPECT_EQ(PlayerPrefs::GetInt("TimeTrialLevel1", 0), 1);
  EXPECT_EQ(PlayerPrefs::GetInt("SpeedCameraLevel1", 0), 0);
  EXPECT_TRUE(Sent("gp_event_play_timetrial_1_0_2"));
}

// Gives the run 2 s and lets 2.5 s go by, so the clock stands at zero before any checkpoint is
// passed. The three passes that follow would otherwise be a complete win. Cancelling removes the
// course and frees the car, but the loss booked at the start stays at 1.
TEST_F(OlderRunTest, TheTimerFailsTheRunAndItStaysLostAfterTheCancel) {
  Marker("TimeTrial 1")->time = 2.f;
  StartRun("TimeTrial");
  RunFor(2.5);
  EXPECT_EQ(Label("OlderRuns/Hud/TimeTrialTimer"), "00:00:00");
  EXPECT_FLOAT_EQ(car()->handbrakeInput, 1.f);
  PassCheckpoints(3);
  EXPECT_EQ(PlayerPrefs::GetInt("TotalWin", 0), 0) << "the last checkpoint after the time ran out does not pay";
  menu->CancelEvent();
  EXPECT_EQ(menu->checkpointCollider.get(), nullptr);
  EXPECT_EQ(menu->timeTrialParent.get(), nullptr);
  EXPECT_TRUE(car()->canControl);
  EXPECT_EQ(PlayerPrefs::GetInt("TotalLose", 0), 1);
}

// Reaching the last checkpoint is not enough in this mode: with 400 of 1,000 points the run ends
// with the car held and no money or win.
TEST_F(OlderRunTest, ADriftAlongCheckpointsWithTooFewPointsStopsTheCarWithoutPaying) {
  const int cash = UserInventory::GetCurrencyValue(CurrencyType::Cash);
  StartRun("DriftExtreme");
  EXPECT_TRUE(TheManager::driftExtremeMode);
  EXPECT_EQ(Label("OlderRuns/Hud/DriftRequired"), "1,000");
  menu->currentDriftPoints = 400.f;
  // The points are written directly into the field, so the dashboard has to be asked to redraw:
  // 400 / 1000 gives 40%.
  menu->SetDriftExtremeDashboard();
  EXPECT_EQ(Label("OlderRuns/Hud/DriftPercent"), "40%");
  PassCheckpoints(3);
  EXPECT_EQ(UserInventory::GetCurrencyValue(CurrencyType::Cash), cash);
  EXPECT_EQ(PlayerPrefs::GetInt("TotalWin", 0), 0);
  EXPECT_FLOAT_EQ(car()->handbrakeInput, 1.f);
}

// Without checkpoints the points alone end the run. Drifts add up, so 400 leaves it open and 400 +
// 650 = 1,050 passes the required 1,000 and pays 600. The label shows the full sum while the bar
// stops at 1 instead of 1.05. A further drift after the end must not count as a second win.
TEST_F(OlderRunTest, ATimedDriftRunFillsItsDashboardWithEachDriftAndEndsWhenThePointsAreIn) {
  Marker("DriftExtreme 1")->driftCheckpointMode = false;
  const int cash = UserInventory::GetCurrencyValue(CurrencyType::Cash);
  StartRun("DriftExtreme");
  ASSERT_NE(menu->timerClass.get(), nullptr) << "a drift run without checkpoints runs against the clock";
  menu->scoreType = "drift";
  menu->scoreToShow = 400.f;
  menu->FinishedScore();
  EXPECT_EQ(Label("OlderRuns/Hud/DriftCurrent"), "400");
  EXPECT_EQ(Label("OlderRuns/Hud/DriftPercent"), "40%");
  EXPECT_NEAR(At("OlderRuns/Hud/DriftBar")->GetComponent<engine::Image>()->fillAmount(), 0.4f, 1e-4f);
  EXPECT_EQ(PlayerPrefs::GetInt("TotalWin", 0), 0);
  menu->scoreType = "drift";
  menu->scoreToShow = 650.f;
  menu->FinishedScore();
  EXPECT_EQ(Label("OlderRuns/Hud/DriftCurrent"), "1,050");
  EXPECT_NEAR(At("OlderRuns/Hud/DriftBar")->GetComponent<engine::Image>()->fillAmount(), 1.f, 1e-4f);
  EXPECT_TRUE(menu->eventFinished);
  EXPECT_EQ(PlayerPrefs::GetInt("TotalWin", 0), 1);
  EXPECT_EQ(UserInventory::GetCurrencyValue(CurrencyType::Cash), cash + 600);
  menu->scoreType = "drift";
  menu->scoreToShow = 100.f;
  menu->FinishedScore();
  EXPECT_EQ(PlayerPrefs::GetInt("TotalWin", 0), 1) << "a run finishes once";
}

// Builds a keeper with two bare checkpoints and expects one trigger under each, at the
// checkpoint's own position. Taking them away must leave no child behind at once, as no step is
// run before the count.
TEST_F(OlderRunTest, TheCheckpointKeeperPutsATriggerUnderEachCheckpointAndTakesThemAway) {
  auto* keeper = engine::GameObject::Create("Course")->AddComponent<CheckPointKeeper>();
  for (float z : {10.f, 20.f}) {
    engine::GameObject* checkpoint = engine::GameObject::Create("Checkpoint", keeper->transform());
    checkpoint->transform()->set_position({0.f, 0.f, z});
    keeper->checkpoints.emplace_back(checkpoint);
  }
  keeper->AddCheckPoint();
  // No line with the keeper's tag may appear in the log while the triggers are added.
  EXPECT_FALSE(log.Contains("[CheckPointKeeper]"));
  for (const auto& checkpoint : keeper->checkpoints) {
    ASSERT_EQ(checkpoint->transform()->childCount(), 1);
    const engine::Transform* copy = checkpoint->transform()->GetChild(0);
    EXPECT_NEAR((copy->position() - checkpoint->transform()->position()).magnitude(), 0.f, 1e-5f);
  }
  keeper->DestroyCheckPoint();
  for (const auto& checkpoint : keeper->checkpoints) EXPECT_EQ(checkpoint->transform()->childCount(), 0);
}

// One pass sets the place to return to, and two more make the three that finish the course. The
// Restart button is hidden during the run and must be back after it.
TEST_F(OlderRunTest, AParkourFinishesAtItsLastCheckpointAndReturnsToTheLastOneReached) {
  StartRun("Parkour");
  EXPECT_TRUE(Shown("OlderRuns/Hud/ReturnParkour"));
  EXPECT_FALSE(Shown("WorldHud/Restart"));
  PassCheckpoints(1);
  // Puts the car far from the checkpoint, at z 50, so ending near z 1000 can only come from
  // ReturnParkour. The tolerance of 2 leaves room for movement during the 0.1 s that follows.
  car()->transform()->set_position({50.f, 5.f, 50.f});
  menu->ReturnParkour();
  RunFor(0.1);
  EXPECT_NEAR(car()->transform()->position().z, 1000.f, 2.f) << "back at the first checkpoint";
  PassCheckpoints(2);
  EXPECT_EQ(PlayerPrefs::GetInt("TotalWin", 0), 1);
  EXPECT_TRUE(Shown("WorldHud/Restart"));
}

// Both starting values are the opposite of the expected ones, so a start that left the renderer
// alone would fail. The wall is a child of the course, so the change has to reach below the root
// object.
TEST_F(OlderRunTest, TheParkourCourseCastsNoShadowsButReceivesThem) {
  // A course already loaded is kept; its renderers start casting and not receiving.
  engine::GameObject* course = engine::GameObject::Create("1_Parkour");
  engine::GameObject* wall = engine::GameObject::Create("Wall");
  wall->transform()->SetParent(course->transform());
  auto* renderer = wall->AddComponent<engine::MeshRenderer>();
  renderer->shadowCastingMode = engine::ShadowCastingMode::On;
  renderer->receiveShadows = false;
  menu->parkourParent = course;
  StartRun("Parkour");
  EXPECT_EQ(renderer->shadowCastingMode, engine::ShadowCastingMode::Off);
  EXPECT_TRUE(renderer->receiveShadows);
}

// Two diamonds are given so that the count shows exactly one spent, 2 to 1. Paying this way must
// move the checkpoint label to 1 of 3 and ask for no rewarded ad, though an interstitial is still
// requested.
TEST_F(OlderRunTest, ADiamondMovesTheParkourOnAndPutsTheCarAtTheCheckpointPassed) {
  StartRun("Parkour");
  UserInventory::SetCurrency(CurrencyType::Diamond, 2, false, false);
  car()->transform()->set_position({30.f, 2.f, 20.f});
  menu->NextParkourCheckpoint();
  RunFor(0.1);
  EXPECT_EQ(UserInventory::GetCurrencyValue(CurrencyType::Diamond), 1);
  EXPECT_EQ(Label("OlderRuns/Hud/ParkourCheckpoints"), "1<color=white>/3</color>");
  EXPECT_NEAR(car()->transform()->position().z, 1000.f, 2.f);
  EXPECT_NE(std::find(interstitials.begin(), interstitials.end(), "fa13_geb"), interstitials.end());
  EXPECT_TRUE(Sent("gameplay_event_parkour_1_buff_diamond"));
  EXPECT_TRUE(rewarded.empty());
  EXPECT_EQ(Label("OlderRuns/Hud/ExtraTimeNotice/Pivot/Label"), "MOVED TO THE NEXT CHECKPOINT!");
}

// Places the car behind the trigger at growing distances, 20, 25 and then 40. The step of 5 stays
// quiet, while the further 15 raises the sign, so it is moving away that counts and not merely
// being far off.
TEST_F(OlderRunTest, DrivingAwayFromTheDriftCheckpointRaisesTheWrongWaySign) {
  StartRun("DriftExtreme");
  ASSERT_TRUE(menu->activateWrongWay) << "a drift along checkpoints watches the way";
  const engine::Vector3 trigger = menu->checkpointCollider->transform()->position();
  const engine::Quaternion heading = car()->transform()->rotation();
  menu->StopAndTeleCar(trigger + engine::Vector3{0.f, 1.f, -20.f}, heading);
  // The controller compares positions as the game steps, so each new place needs a few steps
  // before the flag is read.
  Step(2);
  EXPECT_FALSE(menu->wrongWay);
  menu->StopAndTeleCar(trigger + engine::Vector3{0.f, 1.f, -25.f}, heading);
  Step(2);
  EXPECT_FALSE(menu->wrongWay) << "the watch starts where the car turned away";
  menu->StopAndTeleCar(trigger + engine::Vector3{0.f, 1.f, -40.f}, heading);
  Step(2);
  EXPECT_TRUE(menu->wrongWay);
  EXPECT_TRUE(Shown("OlderRuns/Hud/WrongWay"));
  PassCheckpoints(1);
  EXPECT_FALSE(menu->wrongWay) << "a checkpoint clears the sign";
  EXPECT_FALSE(Shown("OlderRuns/Hud/WrongWay"));
}

// The same call is made twice with only wrongWay changed. The first shows the popup at 1.2 times
// its size; the second hides it and drops the 12 points to 0, so they cannot be counted later.
TEST_F(OlderRunTest, ADriftStartedTheWrongWayShowsNoScore) {
  StartRun("DriftExtreme");
  menu->scoreType = "drift";
  menu->scoreToShow = 12.f;
  menu->StartedScore();
  EXPECT_TRUE(menu->scorePopupParent->activeSelf());
  EXPECT_NEAR(menu->scorePopupParent->transform()->localScale().x, 1.2f, 1e-5f) << "larger in a drift run";
  menu->wrongWay = true;
  menu->StartedScore();
  EXPECT_FALSE(menu->scorePopupParent->activeSelf());
  EXPECT_FLOAT_EQ(menu->scoreToShow, 0.f);
}

// Follows the way back after a win: the HUD is hidden and the marker goes, then the Continue
// button shows the HUD again, clears course, trigger and timer, and lets go of the handbrake.
TEST_F(OlderRunTest, ContinuingAfterAFinishClearsTheCourseAndGoesBackToFreeRoam) {
  StartRun("TimeTrial");
  PassCheckpoints(3);
  ASSERT_EQ(PlayerPrefs::GetInt("TotalWin", 0), 1);
  ASSERT_NE(menu->gamePlayParent.get(), nullptr);
  EXPECT_FALSE(menu->gamePlayParent->activeSelf()) << "the HUD hides at the finish";
  // The marker is looked for only after two steps, which leaves time for a removal that does not
  // happen at once.
  Step(2);
  EXPECT_EQ(At("OlderRuns/Markers/TimeTrial 1"), nullptr) << "the finished marker goes";
  ASSERT_GT(engine::ExecuteEvents::PointerClick(At("OlderRuns/Hud/Continue"), {}), 0);
  EXPECT_TRUE(menu->gamePlayParent->activeSelf());
  EXPECT_EQ(menu->timeTrialParent.get(), nullptr);
  EXPECT_EQ(menu->checkpointCollider.get(), nullptr);
  EXPECT_EQ(menu->timerObject.get(), nullptr);
  EXPECT_FLOAT_EQ(car()->handbrakeInput, 0.f);
  EXPECT_TRUE(Shown("Canvas/HUD/Freeroam"));
}

// Event number 9 lies beyond the levels whose courses are registered. The run still starts, so
// passes must be ignored rather than counted as a win, and cancelling must hand the car back.
TEST_F(OlderRunTest, AMarkerWithoutACourseWarnsAndPassesNothing) {
  Marker("TimeTrial 1")->eventNo = "9";
  StartRun("TimeTrial");
  EXPECT_TRUE(log.Contains("[MenuController] No course for TimeTrial 9"));
  PassCheckpoints(2);
  EXPECT_EQ(PlayerPrefs::GetInt("TotalWin", 0), 0);
  menu->CancelEvent();
  EXPECT_TRUE(car()->canControl);
}

TEST_F(OlderRunTest, ClosingTheShopQuestionPutsTheDriveBackAndTheFreeModeStartHides) {
  engine::Camera* camera = TheManager::mainGamePlayCam.get();
  ASSERT_NE(camera, nullptr);
  // Needed because the loop over the buttons further down would pass on an empty list without
  // checking anything.
  ASSERT_FALSE(menu->allGamePlayButtons.empty());
  auto* engineSound = car()->GetComponent<engine::AudioSource>();
  ASSERT_NE(engineSound, nullptr);
  // The question stopped the game over a blurred view with the buttons and car sounds off.
  menu->EnableCarSounds(false);
  menu->SetActiveAllButtons(false);
  engine::Time::set_timeScale(0.f);
  camera->targetTexture = std::make_shared<engine::RenderTexture>(256, 256);
  camera->set_enabled(false);
  // The inputs start away from zero so that the check after closing shows they were reset, and not
  // just never set.
  car()->gasInput = 1.f;
  car()->steerInput = 0.5f;
  car()->brakeInput = 1.f;

  // The method is called by its name as text, and the ASSERT catches a name that is not
  // registered, which would otherwise leave the old state in place.
  ASSERT_TRUE(menu->Invoke("CloseMarketAsk"));
  EXPECT_TRUE(engineSound->enabled());
  EXPECT_FLOAT_EQ(engine::Time::timeScale(), 1.f);
  for (const auto& button : menu->allGamePlayButtons) EXPECT_TRUE(button->activeSelf()) << button->name();
  EXPECT_EQ(camera->targetTexture, nullptr);
  EXPECT_TRUE(camera->enabled());
  EXPECT_FLOAT_EQ(car()->gasInput, 0.f);
  EXPECT_FLOAT_EQ(car()->steerInput, 0.f);
  EXPECT_FLOAT_EQ(car()->brakeInput, 0.f);

  engine::GameObject* freeModeStart = engine::GameObject::Create("FreeModeStart");
  menu->freeModeStart = freeModeStart;
  ASSERT_TRUE(menu->Invoke("DisableFreeModeParent"));
  EXPECT_FALSE(freeModeStart->activeSelf());
}

// One row of the extra time test. The seconds grow with the level: 20 at level 1 and 7 x 20 = 140
// at level 7.
struct BuyCase {
  const char* name;
  int diamonds;
  int eventLevelNoZero;
  const char* rewarded;  // the rewarded placement asked for, empty for none
  const char* event;
  float secondsAdded;
};

class ExtraTimeBuyTest : public OlderRunTest, public ::testing::WithParamInterface<BuyCase> {};

// With no diamond the clock must stand still until the stored reward callback is run by hand; with
// one or more the time is added within ExtraTime itself. Diamonds go from 1 to 0 or from 3 to 2,
// and max keeps the expected count at 0 when there were none.
TEST_P(ExtraTimeBuyTest, ADiamondPaysAtOnceElseARewardedAdGrants) {
  StartRun("TimeTrial");
  UserInventory::SetCurrency(CurrencyType::Diamond, GetParam().diamonds, false, false);
  // Set after StartRun and only in the controller, so the marker stays that of event 1. This is
  // why the level seven case still expects an event name with 1 in it.
  menu->eventLevelNoZero = GetParam().eventLevelNoZero;
  TimerObject* timer = menu->timerClass.get();
  ASSERT_NE(timer, nullptr);
  // No game time passes between this reading and the comparisons, so the running clock does not
  // blur the difference.
  const float before = timer->time;
  menu->ExtraTime();
  if (*GetParam().rewarded) {
    EXPECT_EQ(rewarded, std::vector<std::string>{GetParam().rewarded});
    EXPECT_NEAR(timer->time, before, 0.001f) << "nothing before the reward";
    ASSERT_TRUE(pendingReward);
    pendingReward();
  }
  EXPECT_NEAR(timer->time, before + GetParam().secondsAdded, 0.001f);
  EXPECT_EQ(UserInventory::GetCurrencyValue(CurrencyType::Diamond), std::max(GetParam().diamonds - 1, 0));
  EXPECT_TRUE(Sent(GetParam().event));
  EXPECT_EQ(Label("OlderRuns/Hud/ExtraTimeNotice/Pivot/Label"),
            "EXTRA TIME:  +" + std::to_string(static_cast<int>(GetParam().secondsAdded)) + " SECONDS!");
}

INSTANTIATE_TEST_SUITE_P(
    Buys, ExtraTimeBuyTest,
    ::testing::Values(BuyCase{"NoDiamondAsksForTheAd", 0, 1, "gameplay_time_buff", "gameplay_event_timetrial_1_buff_ads", 20.f},
                      BuyCase{"OneDiamondIsSpent", 1, 1, "", "gameplay_event_timetrial_1_buff_diamond", 20.f},
                      BuyCase{"LevelSevenAddsMore", 3, 7, "", "gameplay_event_timetrial_1_buff_diamond", 140.f}),
    [](const ::testing::TestParamInfo<BuyCase>& info) { return std::string(info.param.name); });

// 65.25 s is 1 minute, 5 seconds and 25 hundredths, and .25 is exact in a float, so rounding plays
// no part. At 600 s the minutes take both digits, giving 10.
TEST(TimeTrialClockTest, MinutesSecondsAndHundredthsTwoDigitsEach) {
  EXPECT_EQ(MenuController::TimeTrialClock(0.f), "00:00:00");
  EXPECT_EQ(MenuController::TimeTrialClock(65.25f), "01:05:25");
  EXPECT_EQ(MenuController::TimeTrialClock(600.f), "10:00:00");
}

}  // namespace
}  // namespace game
