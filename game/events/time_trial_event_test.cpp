/*
 * Checks the time trial through its public surface: how time labels are formatted, the order in
 * which checkpoints count, the countdown, and the wrong-way warning. The time trial fixture starts
 * an event and runs its intro first, so each of its tests begins with the event already in play.
 * Tests then fire checkpoint triggers by hand or advance frames, and read the result back from the
 * event, the markers and the panel texts.
 */
#include "game/events/time_trial_event.h"

#include <gtest/gtest.h>

#include <string>

#include "engine/core/time.h"
#include "game/events/events_test_support.h"
#include "game/state/the_manager.h"

namespace game {
namespace {

// The name becomes part of the generated test's name, so it must be unique and hold only letters
// and digits.
struct LabelCase {
  std::string name;
  float seconds;
  std::string label;
};

class TimeLabelTest : public ::testing::TestWithParam<LabelCase> {};

// Every part is floored: hundredths never read 100 and seconds never read 60.
TEST_P(TimeLabelTest, MinutesSecondsAndHundredths) {
  EXPECT_EQ(GameEventBase::TimeLabel(GetParam().seconds), GetParam().label);
}

// A label is minutes, seconds and hundredths: 65.5 s is 1 minute, 5 seconds and 50 hundredths, so
// 01:05:50. 5.999 s stays at 00:05:99, and a negative time reads as zero.
INSTANTIATE_TEST_SUITE_P(
    Labels, TimeLabelTest,
    ::testing::Values(LabelCase{"SixtyFiveAndAHalf", 65.5f, "01:05:50"}, LabelCase{"AlmostSix", 5.999f, "00:05:99"},
                      LabelCase{"AlmostAMinute", 59.9999f, "00:59:99"}, LabelCase{"Zero", 0.f, "00:00:00"},
                      LabelCase{"TwoMinutesAQuarter", 125.25f, "02:05:25"}, LabelCase{"Negative", -1.f, "00:00:00"}),
    [](const ::testing::TestParamInfo<LabelCase>& info) { return info.param.name; });

class TimeTrialTest : public testing::EventsTest {
 protected:
  void SetUp() override {
    testing::EventsTest::SetUp();
    // A fatal assertion here keeps GoogleTest from running the test body, so the tests can use
    // both pointers without checking them.
    run = StartAndRunIntro<TimeTrialEvent>("TimeTrial_0");
    ASSERT_NE(run, nullptr);
    course = dynamic_cast<TimeTrialEventBuilder*>(manager->GetEventBuilderBase());
    ASSERT_NE(course, nullptr);
  }
  // Invokes the trigger's event directly, so no car has to be driven into it. An index outside the
  // course throws from at().
  void Enter(int index) {
    auto* trigger = course->CheckPointColliders.at(static_cast<std::size_t>(index))->GetComponent<CheckPointTrigger>();
    trigger->OnEnter.Invoke(trigger);
  }
  // The marker is the first child of the checkpoint's object.
  bool MarkerShown(int index) const {
    return course->CheckPointColliders.at(static_cast<std::size_t>(index))->transform()->GetChild(0)->gameObject()->activeSelf();
  }
  static std::string Panel(const char* label) { return TextAt(std::string(kCanvas) + "/TimeTrialPanel/" + label); }

  TimeTrialEvent* run = nullptr;
  TimeTrialEventBuilder* course = nullptr;
};

// Entering 1 while 0 is due is ignored, and so is the second entry of 0 once 1 is due. The fourth
// pass brings the count to 4, the size of the course, which completes the run.
TEST_F(TimeTrialTest, CheckpointsCountOnlyInOrderAndTheLastOneWinsAndStopsTheTimer) {
  EXPECT_TRUE(At(std::string(kCanvas) + "/TimeTrialPanel")->activeSelf());
  EXPECT_FALSE(At("Canvas/HUD/Freeroam")->activeSelf()) << "the free-roam pieces hide with the panel";
  EXPECT_EQ(Panel("CheckPoints"), "0<color=white>/4</color>");
  EXPECT_TRUE(MarkerShown(0));
  EXPECT_FALSE(MarkerShown(1));
  Enter(1);
  EXPECT_EQ(run->CurrentCheckPoint(), 0) << "out of order";
  Enter(0);
  Enter(0);
  EXPECT_EQ(run->CurrentCheckPoint(), 1) << "driving back through a passed checkpoint changes nothing";
  EXPECT_FALSE(MarkerShown(0));
  EXPECT_TRUE(MarkerShown(1));
  EXPECT_EQ(Panel("CheckPoints"), "1<color=white>/4</color>");
  EXPECT_EQ(Count("gp_event_play_TimeTrial_0_0_1"), 1) << "the type as the event names it";
  EXPECT_EQ(Count("gp_event_play_TimeTrial_0_0_0"), 2);
  Enter(1);
  Enter(2);
  EXPECT_TRUE(run->TimerRunning());
  Enter(3);
  EXPECT_TRUE(run->IsComplete());
  EXPECT_FALSE(run->TimerRunning());
  // The time left is kept before another second runs, to show that the countdown really stopped
  // and did not merely report so.
  const float left = run->CurrentTime();
  EXPECT_GT(left, 0.f);
  RunFor(1.0);
  EXPECT_FLOAT_EQ(run->CurrentTime(), left);
  EXPECT_EQ(Panel("CheckPoints"), "4<color=white>/4</color>");
}

// One second of play leaves about 59 s; the tolerance allows for the step size of the frames.
TEST_F(TimeTrialTest, TheTimeLabelCountsDownOnGameTime) {
  RunFor(1.0);
  EXPECT_NEAR(run->CurrentTime(), 59.f, 0.05f);
  // The label shows the time left before this frame's step.
  EXPECT_EQ(Panel("Time"), GameEventBase::TimeLabel(run->CurrentTime() + engine::Time::deltaTime()));
}

TEST_F(TimeTrialTest, FacingAwayFromTheNextCheckpointShowsTheWrongWayWarning) {
  engine::GameObject* wrongWay = manager->WrongWayParent();
  ASSERT_NE(wrongWay, nullptr);
  Step();
  EXPECT_FALSE(wrongWay->activeSelf());
  engine::Transform* carTransform = TheManager::carObject()->transform();
  carTransform->set_rotation(engine::Quaternion::Euler(0.f, 180.f, 0.f));
  manager->RetryEvent();  // the course start faces the first checkpoint again
  ASSERT_TRUE(RunUntil([this] { return run->TimerRunning(); }));
  // The retry put the car back in its start pose, so it has to be turned round again once the
  // timer runs.
  carTransform->set_rotation(engine::Quaternion::Euler(0.f, 180.f, 0.f));
  run->EventUpdate();
  EXPECT_TRUE(wrongWay->activeSelf());
  // Being 10 degrees off still counts as facing the checkpoint, so the warning goes away without
  // exact aim.
  carTransform->set_rotation(engine::Quaternion::Euler(0.f, 10.f, 0.f));
  run->EventUpdate();
  EXPECT_FALSE(wrongWay->activeSelf());
}

}  // namespace
}  // namespace game
