/*
 * Drives a started jump challenge by firing its triggers directly and then checks progress, panel
 * text, logged events and the final result. The fixture starts the event and finds its course, and
 * the helpers stand in for a car touching a jump, the win checkpoint or an obstacle. Since the
 * triggers are invoked by hand, the path from trigger to builder to event is covered without any
 * driving. Outcomes that take time, such as the timer or the result screen, are awaited with
 * RunUntil.
 */
#include "game/events/jump_challenger_event.h"

#include <gtest/gtest.h>

#include <string>

#include "engine/physics/collider.h"
#include "engine/physics/rigidbody.h"
#include "engine/render/renderer.h"
#include "game/events/events_test_support.h"

namespace game {
namespace {

class JumpChallengeTest : public testing::EventsTest {
 protected:
  void SetUp() override {
    testing::EventsTest::SetUp();
    run = StartAndRunIntro<JumpChallengerEvent>("JumpChallenger_0");
    // Every test dereferences run and course, so a failed start has to stop here.
    ASSERT_NE(run, nullptr);
    course = dynamic_cast<JumpChallengerEventBuilder*>(manager->GetEventBuilderBase());
    ASSERT_NE(course, nullptr);
  }
  void Jump(int index) {
    // Using at() makes a wrong index throw instead of reading past the list.
    CheckPointTrigger* trigger = course->AllTrigger.at(static_cast<std::size_t>(index)).get();
    trigger->OnEnter.Invoke(trigger);
  }
  void Win() { course->WinCheckPoint->OnEnter.Invoke(course->WinCheckPoint.get()); }
  void HitObstacle(int jump, int obstacle) {
    auto* solid = course->AllJumpObject.at(static_cast<std::size_t>(jump))
                      ->Obstacles.at(static_cast<std::size_t>(obstacle))
                      ->GetComponent<CheckPointCollision>();
    // The component passes itself as the argument, and the builder's handler turns that into a
    // loss whichever obstacle it was.
    solid->OnEnter.Invoke(solid);
  }
  static std::string Panel(const char* label) { return TextAt(std::string(kCanvas) + "/JumpPanel/" + label); }

  JumpChallengerEvent* run = nullptr;
  JumpChallengerEventBuilder* course = nullptr;
};

TEST_F(JumpChallengeTest, TheJumpsAreNumberedTintedAndCountedInOrder) {
  ASSERT_EQ(course->AllJumpObject.size(), 4u);
  JumpChallengerObject* third = course->AllJumpObject[2].get();
  EXPECT_EQ(third->IdTxt->text(), "3");
  // The fallback colour is clear, so a renderer that was never tinted would not match a visible
  // jump colour.
  EXPECT_EQ(third->Renderers[0]->GetPropertyBlock().GetColor("_Color", engine::Color::clear()), third->Color);
  EXPECT_EQ(Panel("CheckPoints"), "0<color=white>/4</color>");
  // Index 1 is the second jump, entered while index 0 is still expected.
  Jump(1);
  EXPECT_EQ(run->CurrentCheckPoint(), 0) << "out of order only reports";
  EXPECT_EQ(Count("gp_event_play_JumpChallenger_0_0_1"), 1);
  Jump(0);
  Jump(1);
  EXPECT_EQ(Panel("CheckPoints"), "2<color=white>/4</color>");
  Jump(2);
  Jump(3);
  EXPECT_TRUE(run->IsComplete());
  // Progress is already 4 of 4, so this repeat returns before the log call and the count stays at
  // one.
  Jump(3);
  EXPECT_EQ(Count("gp_event_play_JumpChallenger_0_0_3"), 1) << "entries after the last jump are ignored";
  EXPECT_TRUE(run->TimerRunning()) << "passing every jump does not end the run";
}

// The course is laid out as its generator lays a line: jump i at spacing × (i + 1) along JumpPoint's X
// axis, the losing zone under the whole line and the win checkpoint level with the last jump.
TEST_F(JumpChallengeTest, TheCourseFollowsItsLine) {
  engine::Transform* line = course->JumpPoint.get();
  const float spacing = course->JumpSpacing;
  for (int i = 0; i < course->JumpCount; ++i) {
    // Measured in JumpPoint's own frame, the check holds however the line is placed or turned.
    // Height is left out because the curve may raise or lower each jump.
    const engine::Vector3 local = line->InverseTransformPoint(course->AllJumpObject[static_cast<std::size_t>(i)]->transform()->position());
    EXPECT_NEAR(local.x, spacing * static_cast<float>(i + 1), 1e-3f) << "jump " << i;
    EXPECT_NEAR(local.z, 0.f, 1e-3f);
  }
  EXPECT_NEAR(course->EndCollider->size.x, spacing * static_cast<float>(course->JumpCount), 1e-3f);
  EXPECT_NEAR(course->EndCollider->center.x, spacing * static_cast<float>(course->JumpCount) / 2.f, 1e-3f);
  EXPECT_NEAR(line->InverseTransformPoint(course->WinCheckPoint->transform()->position()).x,
              spacing * static_cast<float>(course->JumpCount), 1e-3f);
  EXPECT_EQ(manager->GetEventBuilderBase()->GetFinishCheckPoint(), course->JumpCount);
}

TEST_F(JumpChallengeTest, ReachingTheWinCheckpointWinsEvenWithJumpsSkipped) {
  Jump(0);
  Win();
  // Checked before any time passes: the win handler stops the timer synchronously.
  EXPECT_FALSE(run->TimerRunning());
  for (const auto& jump : course->AllJumpObject) EXPECT_FALSE(jump->Trigger->IsEnable);
  ASSERT_TRUE(RunUntil([this] { return ResultOpen(); }));
  EXPECT_TRUE(manager->EventComplete());
  EXPECT_EQ(Count("gamestep_endchallenge_0 value=True"), 1);
}

TEST_F(JumpChallengeTest, AnObstacleAfterTheTimeRanOutReportsNoSecondFailure) {
  // The loss comes from the timer here, with up to 60 allowed for it to run out.
  ASSERT_TRUE(RunUntil([this] { return run->IsLose(); }, 60.0));
  HitObstacle(0, 0);
  // The loss flag is already set, so neither the obstacle before nor this win may reach
  // FinishEvent.
  Win();
  ASSERT_TRUE(RunUntil([this] { return ResultOpen(); }));
  EXPECT_EQ(Count("gamestep_endchallenge_0 value=False"), 1);
  EXPECT_EQ(Count("gamestep_endchallenge_0 value=True"), 0) << "a win after a loss is ignored";
  EXPECT_FALSE(manager->EventComplete());
}

TEST_F(JumpChallengeTest, ARetryPutsTheObstaclesBackAtRestAndTheJumpsCountAgain) {
  engine::GameObject* obstacle = course->AllJumpObject[1]->Obstacles[0].get();
  const engine::Vector3 start = obstacle->transform()->position();
  HitObstacle(1, 0);
  EXPECT_TRUE(run->IsLose());
  // Both pose and velocity are disturbed, so the test would notice a reset that restored only one
  // of them.
  obstacle->transform()->set_position(start + engine::Vector3(3.f, 0.f, 1.f));
  obstacle->GetComponent<engine::Rigidbody>()->set_velocity(engine::Vector3(5.f, 0.f, 0.f));
  ASSERT_TRUE(RunUntil([this] { return ResultOpen(); }));
  Tap(std::string(kCanvas) + "/Result/Screen/Fail/Retry");
  EXPECT_LT(engine::Vector3::Distance(obstacle->transform()->position(), start), 0.01f) << "where it stood";
  EXPECT_EQ(obstacle->GetComponent<engine::Rigidbody>()->velocity(), engine::Vector3::zero());
  // The loss had switched these triggers off; the retry must switch them on again.
  for (const auto& jump : course->AllJumpObject) EXPECT_TRUE(jump->Trigger->IsEnable);
  EXPECT_FALSE(run->IsLose());
  // A full clock shows that EventStart ran again, since the timer has not started yet.
  EXPECT_FLOAT_EQ(run->CurrentTime(), static_cast<float>(run->Time));
  ASSERT_TRUE(RunUntil([this] { return run->TimerRunning(); }));
  // This counts only if the retry renewed the course subscriptions after dropping them.
  Jump(0);
  EXPECT_EQ(run->CurrentCheckPoint(), 1);
}

}  // namespace
}  // namespace game
