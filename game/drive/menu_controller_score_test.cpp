/*
 * Drives the score display of a running drive by writing a run's kind and score into the menu
 * controller, calling its refresh methods and then ending the run. The ending is what turns the
 * score into cash, nitro, best scores and distance totals, so most tests go Run, then a Finished
 * call, then a wait, then checks. Cash, preferences, the time scale and the current car are static
 * state, so amounts are compared with a value read at the start of the test. The later tests leave
 * the score alone and let physics start or break the run, through take-offs, teleports and walls.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/time.h"
#include "engine/physics/collider.h"
#include "engine/physics/rigidbody.h"
#include "engine/prefs/player_prefs.h"
#include "engine/ui/graphic.h"
#include "game/drive/drive_test_support.h"
#include "game/drive/menu_controller.h"
#include "game/drive/scene_markers.h"
#include "game/drive/vehicle_controller.h"
#include "game/events/game_event_manager.h"
#include "game/save/user_inventory.h"
#include "game/state/the_manager.h"
#include "game/state/ui_tweener.h"

namespace game {
namespace {

// Puts the controller into a run directly instead of driving the car there, so a test picks exact
// scores. The menu, the car and the log come from the base fixture.
class ScoreRunTest : public testing::DriveControllerTest {
 protected:
  static int Cash() { return UserInventory::GetCurrencyValue(CurrencyType::Cash); }
  std::string Caption() const { return menu->scoreTypeLabel->text(); }
  engine::Color CaptionColor() const { return menu->scoreTypeLabel->color(); }
  // Runs frames until that much real time has passed.
  void RealSeconds(double seconds) {
    // The end is taken from the real-time clock, so the wait also finishes when the time scale is
    // 0 and game time stands still.
    const double end = engine::Time::realtimeSinceStartupAsDouble() + seconds;
    while (engine::Time::realtimeSinceStartupAsDouble() < end) Step();
  }
  // A run of that kind whose score passes through the given values, refreshed at each.
  void Run(const std::string& kind, const std::vector<float>& scores) {
    // The kind is written before the first refresh, and it stays set after the last one, as does
    // the last score. A following Finished call therefore works on scores.back().
    menu->scoreType = kind;
    for (float s : scores) {
      menu->scoreToShow = s;
      kind == "drift" ? menu->DriftingScore() : menu->JumpedScore();
    }
  }
};

// One row of the caption table: the scores are fed in order, and the caption, colour and label are
// what must show after the last of them.
struct CaptionCase {
  std::string name;
  std::string kind;
  // A list and not one value, because the caption depends on the path: 12 alone and 600 followed
  // by 12 do not have to read the same.
  std::vector<float> scores;
  std::string caption;
  engine::Color color;
  std::string label;
};

class ScoreCaptionTest : public ScoreRunTest, public ::testing::WithParamInterface<CaptionCase> {};

// The highest threshold passed names the run; between thresholds the caption stays what it was.
TEST_P(ScoreCaptionTest, TheCaptionFollowsTheHighestThresholdPassed) {
  const CaptionCase& c = GetParam();
  Run(c.kind, c.scores);
  EXPECT_EQ(Caption(), c.caption);
  // Alpha is left out of the comparison; the three colour channels are enough to tell the table's
  // colours apart.
  EXPECT_FLOAT_EQ(CaptionColor().r, c.color.r);
  EXPECT_FLOAT_EQ(CaptionColor().g, c.color.g);
  EXPECT_FLOAT_EQ(CaptionColor().b, c.color.b);
  EXPECT_EQ(menu->scoreLabel->text(), c.label);
}

const engine::Color kWhite{1.f, 1.f, 1.f, 1.f};
const engine::Color kYellow{1.f, 0.92156863f, 0.015686275f, 1.f};
const engine::Color kRed{1.f, 0.f, 0.f, 1.f};
const engine::Color kCyan{0.f, 1.f, 1.f, 1.f};
const engine::Color kGrey{0.5f, 0.5f, 0.5f, 1.f};

// The label is checked apart from the caption: after 600 then 12 it reads "12 m" while the caption
// still belongs to 600. The rows also fix the number format, with 1234 shown as "1,234 m" and
// 12.25 as "12 m", and the strict jump threshold, as exactly 10 does not yet earn "GOOD JUMP!".
INSTANTIATE_TEST_SUITE_P(
    Runs, ScoreCaptionTest,
    ::testing::Values(CaptionCase{"DriftStart", "drift", {0.f}, "DRIFT", kWhite, "0 m"},
                      CaptionCase{"DriftGood", "drift", {21.f}, "GOOD DRIFT!", kYellow, "21 m"},
                      CaptionCase{"DriftOutrageous", "drift", {600.f}, "OUTRAGEOUS DRIFT!", kCyan, "600 m"},
                      CaptionCase{"DriftFallsBackKeepsCaption", "drift", {600.f, 12.f}, "OUTRAGEOUS DRIFT!", kCyan, "12 m"},
                      CaptionCase{"DriftWow", "drift", {1234.f}, "WOW!!!", kRed, "1,234 m"},
                      CaptionCase{"JumpStart", "jump", {3.f}, "JUMP", kWhite, "3 m"},
                      CaptionCase{"JumpExactlyTenKeepsCaption", "jump", {3.f, 10.f}, "JUMP", kWhite, "10 m"},
                      CaptionCase{"JumpGood", "jump", {12.25f}, "GOOD JUMP!", kYellow, "12 m"},
                      CaptionCase{"JumpFlying", "jump", {501.f}, "YOU ARE FLYING!", kGrey, "501 m"}),
    [](const ::testing::TestParamInfo<CaptionCase>& info) { return info.param.name; });

// The bonus counts only what is scored after it opens, at two per metre: opened at 21 and ended at
// 30 gives (30 - 21) * 2 = 18.
TEST_F(ScoreRunTest, ADriftPaysTheBonusFromItsOpeningScoreOneRealSecondAfterItEnds) {
  const int before = Cash();
  Run("drift", {21.f});
  EXPECT_TRUE(menu->cashBonusActive);
  EXPECT_FLOAT_EQ(menu->bonusStartedScore, 21.f);
  Run("drift", {30.f});
  // Computes the bonus from the current score, so it has to come after the run reached 30 and
  // before FinishedScore sets the score back to 0.
  menu->CashBonusArea();
  EXPECT_EQ(menu->bonusCashTemp, 18);
  EXPECT_EQ(menu->bonusCashLabel->text(), "18");
  menu->FinishedScore();
  EXPECT_FALSE(menu->cashBonusActive);
  EXPECT_FLOAT_EQ(menu->scoreToShow, 0.f);
  // The bonus pays on real time: a frozen game still pays it.
  engine::Time::set_timeScale(0.f);
  // 0.9 s is just short of the one-second delay and the further 0.2 s takes it to 1.1 s, so the
  // two checks enclose the moment of payment.
  RealSeconds(0.9);
  EXPECT_EQ(Cash(), before);
  RealSeconds(0.2);
  EXPECT_EQ(Cash(), before + 18);
  EXPECT_EQ(menu->bonusCashTemp, 0);
  EXPECT_FALSE(menu->cashBonusParent->activeSelf());
}

// 12.25 * 10 is 122.5, a tie that goes to the even 122; rounding half up would pay 123. The score
// 12.25 is exact in binary, so the tie is a real one.
TEST_F(ScoreRunTest, AJumpBonusIsTenTimesTheScoreRoundedHalfToEven) {
  const int before = Cash();
  Run("jump", {12.25f});
  menu->CashBonusArea();
  EXPECT_EQ(menu->bonusCashTemp, 122);
  menu->FinishedJumpScore();
  RealSeconds(1.1);
  EXPECT_EQ(Cash(), before + 122);
  // The run's metres go into the jump total as kilometres: 12.25 / 1000 = 0.01225.
  EXPECT_NEAR(menu->jumpKM, 0.01225f, 1e-6f);
}

// A score of 15 opens no bonus, unlike the 21 used above, and the wait of 1.5 s is longer than the
// payment delay, so a late payment would be seen.
TEST_F(ScoreRunTest, ARunEndingWithoutAnOpenBonusPaysNothing) {
  const int before = Cash();
  Run("drift", {15.f});
  menu->FinishedScore();
  RealSeconds(1.5);
  EXPECT_EQ(Cash(), before);
}

TEST_F(ScoreRunTest, TheRunRefillsHalfItsScoreOfNitroUpToTheFreeSpace) {
  // The tank size is fixed here so that the free space is known: 100 - 90 = 10.
  TheManager::maxNosTank = 100.f;
  car()->NoS = 90.f;
  Run("drift", {0.5f});
  menu->FinishedScore();
  EXPECT_FLOAT_EQ(car()->NoS, 90.f) << "a run under 1 m refills nothing";
  // Half of 40 is 20, but only 10 fits. The amount shown is what went into the tank, "+10", and
  // not what was earned.
  Run("drift", {40.f});
  menu->FinishedScore();
  EXPECT_FLOAT_EQ(car()->NoS, 100.f) << "20 earned, 10 free";
  EXPECT_FLOAT_EQ(menu->extraNos, 10.f);
  EXPECT_EQ(menu->extraNosLabel->text(), "+10");
  EXPECT_TRUE(menu->extraNosLabel->gameObject()->activeSelf());
  // Both values are reset because extraNos still holds 10 from the drift, and the check below
  // needs to see that the jump adds nothing.
  car()->NoS = 100.f;
  menu->extraNos = 0.f;
  Run("jump", {40.f});
  menu->FinishedJumpScore();
  EXPECT_FLOAT_EQ(menu->extraNos, 0.f) << "a full tank takes nothing";
}

// The preference keys start with the car's id, which keeps the records of different cars apart.
// Reading with a default of -1 tells "nothing was saved" from a saved 0.
TEST_F(ScoreRunTest, BestScoresAreKeptPerCarAndOnlyBeatenByHigherRuns) {
  const std::string id = TheManager::currentCarID();
  EXPECT_FLOAT_EQ(menu->bestDriftScore, 0.f) << "a new car starts from 0";
  Run("drift", {0.75f});
  menu->FinishedScore();
  EXPECT_FLOAT_EQ(engine::PlayerPrefs::GetFloat(id + "BestDrift", -1.f), -1.f) << "a run too short to show is no best";
  EXPECT_FALSE(menu->bestScoreParent->activeSelf());
  Run("drift", {2.5f});
  menu->FinishedScore();
  EXPECT_FLOAT_EQ(engine::PlayerPrefs::GetFloat(id + "BestDrift", -1.f), 2.5f) << "its first run shown is a best";
  Run("drift", {64.f});
  menu->FinishedScore();
  EXPECT_FLOAT_EQ(engine::PlayerPrefs::GetFloat(id + "BestDrift", -1.f), 64.f);
  EXPECT_TRUE(menu->bestScoreParent->activeSelf());
  EXPECT_EQ(menu->bestScoreTextLabel->text(), "BEST DRIFT!");
  EXPECT_EQ(menu->bestScoreLabel->text(), "64");
  // Takes the banner of the 64 run down first; otherwise the check after the weaker run would find
  // it still showing.
  menu->DisableBestScore();
  Run("drift", {50.f});
  menu->FinishedScore();
  EXPECT_FLOAT_EQ(engine::PlayerPrefs::GetFloat(id + "BestDrift", -1.f), 64.f);
  EXPECT_FALSE(menu->bestScoreParent->activeSelf());

  // A jump run's best is its own; a drift ended as a jump does not count as one.
  Run("drift", {80.f});
  menu->FinishedJumpScore();
  EXPECT_FLOAT_EQ(engine::PlayerPrefs::GetFloat(id + "BestJump", -1.f), -1.f);
  menu->DisableBestScore();
  // A jump of 1.5 is still too short to be stored, although the key is empty and any value would
  // beat it.
  Run("jump", {1.5f});
  menu->FinishedJumpScore();
  EXPECT_FLOAT_EQ(engine::PlayerPrefs::GetFloat(id + "BestJump", -1.f), -1.f);
  EXPECT_FALSE(menu->bestScoreParent->activeSelf());
  Run("jump", {33.f});
  menu->FinishedJumpScore();
  EXPECT_FLOAT_EQ(engine::PlayerPrefs::GetFloat(id + "BestJump", -1.f), 33.f);
  EXPECT_EQ(menu->bestScoreTextLabel->text(), "BEST JUMP!");
  // The total takes in the 0.75 run that was no best and the 50 run that lost to 64, but not the
  // 80 drift ended as a jump: 117.25 m, or 0.11725 km.
  EXPECT_NEAR(menu->driftKM, (0.75f + 2.5f + 64.f + 50.f) / 1000.f, 1e-6f);
}

// A crash ends the run by a path other than FinishedScore: the score drops to 0 at once, while the
// popup stays up for its second to show the loss.
TEST_F(ScoreRunTest, ACrashLosesTheRunAndShowsLostForOneSecond) {
  Run("drift", {25.f});
  menu->StartedScore();
  menu->CollidedCar();
  EXPECT_TRUE(Heard("SmallCrash"));
  EXPECT_EQ(Caption(), "LOST!");
  // At 25 the run was yellow, with green near 0.92, so a green of 0 shows that the label was
  // recoloured for the loss.
  EXPECT_FLOAT_EQ(menu->scoreLabel->color().g, 0.f);
  EXPECT_FLOAT_EQ(menu->scoreToShow, 0.f);
  EXPECT_TRUE(menu->collidedDrifting);
  Step(5);
  EXPECT_TRUE(menu->scorePopupParent->activeSelf()) << "the frame loop leaves a lost run showing";
  // 1.1 s covers the one-second display, after which both the flag and the popup must be cleared.
  RunFor(1.1);
  EXPECT_FALSE(menu->collidedDrifting);
  EXPECT_FALSE(menu->scorePopupParent->activeSelf());
}

TEST_F(ScoreRunTest, ABonusZoneOpensTheBonusAtTheRunningScoreAndLeavingItPays) {
  const int before = Cash();
  Run("drift", {10.f});
  // The zone methods are called by name, the way a trigger in the world reaches them, so this also
  // checks that the names are known to the dispatch.
  ASSERT_TRUE(menu->Invoke("CashBonusAreaEnter"));
  EXPECT_FLOAT_EQ(menu->bonusStartedScore, 10.f);
  Run("drift", {16.f});
  Step();  // the frame loop opens the panel and recomputes the bonus
  EXPECT_TRUE(menu->cashBonusParent->activeSelf());
  // Opened at 10 and now at 16, the bonus is (16 - 10) * 2 = 12.
  EXPECT_EQ(menu->bonusCashTemp, 12);
  ASSERT_TRUE(menu->Invoke("CashBonusAreaExit"));
  RealSeconds(1.1);
  EXPECT_EQ(Cash(), before + 12);
}

// A zone of the world that names the double-score operation, placed over the car.
TEST_F(ScoreRunTest, ADoubleScoreZoneDoublesTheRunShowsItsEffectAfreshAndHidesItself) {
  engine::GameObject* effect = At("DrivePanels/DoubleScore");
  ASSERT_NE(effect, nullptr);
  auto* tween = effect->GetComponent<AlphaTween>();
  ASSERT_NE(tween, nullptr);
  effect->SetActive(true);
  // The tween is run to its end first. Only from a finished fade can the later check on factor()
  // tell a restart from an effect that was merely shown again.
  RealSeconds(tween->duration + 0.1);  // an earlier doubling played its fade to the end
  ASSERT_FLOAT_EQ(tween->factor(), 1.f);
  menu->DisableEffects();

  engine::GameObject* zone = engine::GameObject::Create("DoubleScoreZone");
  // The tag, the trigger collider and voidEnterName together make the zone work: physics reports
  // the overlap and the name picks the operation to call.
  zone->set_tag("interactiveTrigger");
  zone->transform()->set_position(car()->transform()->position());
  auto* box = zone->AddComponent<engine::BoxCollider>();
  box->isTrigger = true;
  box->size = {8.f, 4.f, 8.f};
  zone->AddComponent<InteractiveTrigger>()->voidEnterName = "DoubleScoreTrigger";
  Run("drift", {12.f});
  // The overlap is found in a physics step, not in a frame. The second step also shows that the
  // zone fires once: 12 becomes 24, not 48.
  FixedSteps(2);
  EXPECT_FLOAT_EQ(menu->scoreToShow, 24.f);
  EXPECT_TRUE(effect->activeSelf());
  EXPECT_TRUE(tween->enabled());
  EXPECT_LT(tween->factor(), 0.5f) << "the fade starts again";
  EXPECT_FALSE(zone->activeSelf());
  // The log would carry this line if the name had reached no operation.
  EXPECT_FALSE(log.Contains("Nothing reacts to \"DoubleScoreTrigger\""));
}

// The car itself makes the runs: a jump off the ground and back down ends with its score.
TEST_F(ScoreRunTest, TheCarThrownIntoTheAirMakesAJumpRunThatEndsOnLanding) {
  // The upward 9 lifts the car off its wheels and the forward 15 carries it far enough for the
  // jump to pass the 5 m asked for below.
  car()->rigid->set_velocity({0.f, 9.f, 15.f});
  FixedSteps(5);
  EXPECT_EQ(menu->scoreType, "jump");
  // Leaves time for the whole flight and the landing, which is what ends the run.
  FixedSteps(200);
  EXPECT_FLOAT_EQ(menu->scoreToShow, 0.f) << "landed";
  EXPECT_GT(menu->jumpKM, 0.005f);
  EXPECT_GT(engine::PlayerPrefs::GetFloat(TheManager::currentCarID() + "BestJump", 0.f), 5.f);
}

// The ways the drive puts the car somewhere else.
struct TeleportCase {
  const char* name;
  void (*teleport)(MenuController& menu, engine::Vector3 to);
};

// Runs the same checks for each way of moving the car, since all of them must close a run alike.
class TeleportTest : public ScoreRunTest, public ::testing::WithParamInterface<TeleportCase> {};

TEST_P(TeleportTest, ATeleportEndsTheOpenRunUnscoredAndTheDropAfterItIsNoJump) {
  const std::string id = TheManager::currentCarID();
  const int before = Cash();
  menu->driftActivated = true;
  Run("drift", {30.f});
  ASSERT_TRUE(menu->cashBonusActive);
  // Makes the popup part of the open run, so that its being hidden at the end means something.
  menu->StartedScore();
  // The target lies 1 above the car's present height, so the car has to fall after the move. That
  // fall is what could be mistaken for a jump.
  GetParam().teleport(*menu, car()->transform()->position() + engine::Vector3{0.f, 1.f, 30.f});
  // Long enough for the restart zone's one-second wait, the drop after it and any bonus payment
  // that might still be pending.
  RunFor(4.0);
  EXPECT_FLOAT_EQ(menu->scoreToShow, 0.f);
  EXPECT_FALSE(menu->driftActivated);
  EXPECT_FALSE(menu->cashBonusActive);
  EXPECT_EQ(Cash(), before) << "a run ended by a teleport pays no bonus";
  EXPECT_FLOAT_EQ(engine::PlayerPrefs::GetFloat(id + "BestDrift", -1.f), -1.f);
  EXPECT_FLOAT_EQ(engine::PlayerPrefs::GetFloat(id + "BestJump", -1.f), -1.f);
  EXPECT_FALSE(log.Contains("Score JUMP")) << "the car dropping onto its wheels is no jump";
  EXPECT_FALSE(menu->bestScoreParent->activeSelf());
  EXPECT_FALSE(menu->scorePopupParent->activeSelf());

  // Once it stands on its wheels again, a real take-off is a jump.
  car()->rigid->set_velocity({0.f, 9.f, 15.f});
  FixedSteps(5);
  EXPECT_EQ(menu->scoreType, "jump");
}

INSTANTIATE_TEST_SUITE_P(
    Teleports, TeleportTest,
    ::testing::Values(
        TeleportCase{"StopAndTeleCar",
                     [](MenuController& menu, engine::Vector3 to) { menu.StopAndTeleCar(to, engine::Quaternion::identity()); }},
        TeleportCase{"EventStart",
                     [](MenuController&, engine::Vector3 to) { GameEventManager::TeleportCar(to, engine::Quaternion::identity()); }},
        TeleportCase{"RestartZone",
                     [](MenuController& menu, engine::Vector3 to) {
                       engine::GameObject* spot = engine::GameObject::Create("Spot");
                       // RestartZoneCar puts the car 3 above its point, so the spot is lowered by
                       // 3 and this case ends at the same place as the other two.
                       spot->transform()->set_position(to - engine::Vector3{0.f, 3.f, 0.f});
                       menu.RestartZone(spot->transform());
                     }}),
    [](const ::testing::TestParamInfo<TeleportCase>& info) { return std::string(info.param.name); });

// A drift that slides the car into a wall is lost: "LOST!", nothing scored, nothing paid.
TEST_F(ScoreRunTest, ADriftEndedAgainstAWallIsLost) {
  const std::string id = TheManager::currentCarID();
  const int before = Cash();
  engine::Transform* t = car()->transform();
  engine::GameObject* wall = engine::GameObject::Create("Wall");
  // The box is 1 thick and centred 4 to the car's right, so its near face is 3.5 from the car's
  // centre, and the slide has room to become a drift before the hit.
  wall->transform()->SetPositionAndRotation(t->position() + t->right() * 4.f, t->rotation());
  wall->AddComponent<engine::BoxCollider>()->size = {1.f, 4.f, 20.f};
  car()->rigid->set_velocity(t->right() * 14.f);
  bool drifted = false;
  for (int i = 0; i < 60 && !menu->collidedDrifting; ++i) {
    FixedSteps(1);
    // Collected step by step, because the flag's value after the crash would not tell whether a
    // drift had been running before it.
    drifted = drifted || menu->driftActivated;
  }
  ASSERT_TRUE(drifted) << "the car slid sideways";
  EXPECT_TRUE(menu->collidedDrifting) << "the wall broke the drift";
  EXPECT_EQ(Caption(), "LOST!");
  EXPECT_FLOAT_EQ(menu->scoreLabel->color().g, 0.f);
  // Outlasts both the "LOST!" display and the bonus delay, so the checks below see the final
  // state.
  RunFor(2.0);
  EXPECT_FALSE(menu->scorePopupParent->activeSelf());
  EXPECT_FLOAT_EQ(engine::PlayerPrefs::GetFloat(id + "BestDrift", -1.f), -1.f);
  EXPECT_EQ(Cash(), before);
}

// A soft touch is no crash: the run goes on.
TEST_F(ScoreRunTest, RollingGentlyIntoAWallLosesNothing) {
  engine::Transform* t = car()->transform();
  const engine::Vector3 start = t->position();
  engine::GameObject* wall = engine::GameObject::Create("Wall");
  wall->transform()->SetPositionAndRotation(start + t->forward() * 4.f, t->rotation());
  wall->AddComponent<engine::BoxCollider>()->size = {20.f, 4.f, 1.f};
  menu->driftActivated = true;
  Run("drift", {30.f});
  car()->rigid->set_velocity(t->forward() * 2.f);
  // At a speed of 2 the car would cover about 4 in these two seconds, so ending within 1.5 of the
  // start means that it met the wall.
  FixedSteps(100);
  ASSERT_LT(engine::Vector3::Distance(t->position(), start), 1.5f) << "the wall stopped the car";
  EXPECT_FALSE(menu->collidedDrifting);
  EXPECT_NE(Caption(), "LOST!");
}

}  // namespace
}  // namespace game
