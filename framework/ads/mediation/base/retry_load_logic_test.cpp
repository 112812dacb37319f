/*
 * Checks the back-off through a fake full-screen group: a test fails a load, lets time run, and
 * compares the wait, the attempt count and the tracked event names. The cases cover growing
 * delays, a paused game, a new request during a wait, a blocked gate, a missing or inactive hub,
 * and a dropped group. The delay formula is also tested directly, without a group.
 */
#include "framework/ads/mediation/base/retry_load_logic.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/engine.h"
#include "engine/core/object.h"
#include "engine/core/time.h"
#include "engine/text/format.h"
#include "framework/ads/mediation/base/fs_group_test_fixture.h"
#include "framework/tracking/net_tracking_system.h"

namespace tarn {
namespace {

using testing::FakeFSBackend;
using testing::FSGroupTest;
using NTS = NetTrackingSystem;

// Sets a frame length of 0.05 s after the base set-up, which gives the tests their tolerance: a
// wait may be seen up to one frame late.
class FSGroupRetryTest : public FSGroupTest {
 protected:
  void SetUp() override {
    FSGroupTest::SetUp();
    engine::Engine::SetFrameSeconds(kFrame);
  }
  static constexpr double kFrame = 0.05;
};

TEST_F(FSGroupRetryTest, ConsecutiveFailuresBackOffInRealTimeAndEachRetryCarriesItsAttempt) {
  FakeFSBackend& g = Make();
  g.Initialize();
  // Attempts 1 to 8: the delay doubles up to the sixth and then stays at 64 s.
  const std::vector<double> expected = {2, 4, 8, 16, 32, 64, 64, 64};
  for (std::size_t i = 0; i < expected.size(); ++i) {
    const int attempt = static_cast<int>(i) + 1;
    SCOPED_TRACE(attempt);
    tracked.clear();
    g.AnswerLoadFailed();
    EXPECT_EQ(g.RetryLogic()->Attempt(), attempt);
    EXPECT_TRUE(g.RetryLogic()->IsWaiting());
    EXPECT_EQ(CountLines(engine::text::Format("FS_RetryLoadLogic Schedule | attempt={0} delay={1}s cap=64s", attempt,
                                              expected[i])),
              1);
    // The 100 lies well above the longest wait of 64 s, so each round has room to see its request.
    const double waited = SecondsUntilNextRequest(100);
    // Firing early is an error, firing late is allowed by one frame: a 2 s delay may measure 2 to
    // 2.05 s. The 1e-6 absorbs rounding in the summed frames.
    EXPECT_GE(waited, expected[i] - 1e-6);
    EXPECT_LE(waited, expected[i] + kFrame + 1e-6);
    EXPECT_FALSE(g.RetryLogic()->IsWaiting());
    EXPECT_EQ(g.RetryLogic()->Attempt(), attempt) << "the retry's own request keeps the count";
    EXPECT_EQ(g.LastLoadRequestApiContext(), GroupRequestContext::Retry);
    EXPECT_EQ(g.LastLoadRequestRetryAttempt(), attempt);
    EXPECT_EQ(tracked.back(), "ad_gr_rq_fa001ho_" + NTS::ContextToken(GroupRequestContext::Retry, attempt) +
                                  "_faMain_api");
  }

  // The failure of a retry's request is tracked under that attempt too.
  tracked.clear();
  g.AnswerLoadFailed();
  // Eight retries have fired by now, hence rt8; this failure itself schedules attempt 9, again
  // after 64 s.
  EXPECT_THAT(tracked.front(), ::testing::StartsWith("ad_evt_lf_rq_fa001ho_rt8_faMain_ec3_net0"));
  // Lets the ninth retry send its request, so that the success below has a request to answer.
  SecondsUntilNextRequest(100);

  // A success starts the back-off again at 2 s.
  g.AnswerLoaded();
  EXPECT_EQ(g.RetryLogic()->Attempt(), 0);
  // Clears the ad the fake holds before the idle load, whose failure must count as attempt 1
  // again.
  g.sdkHoldsAd = false;
  g.N_Load("idle");
  g.AnswerLoadFailed();
  EXPECT_EQ(g.RetryLogic()->Attempt(), 1);
  EXPECT_NEAR(SecondsUntilNextRequest(10), 2, kFrame + 1e-6);
}

TEST_F(FSGroupRetryTest, TheRetryTimerRunsOnWhileTheGameIsPaused) {
  FakeFSBackend& g = Make();
  g.Initialize();
  g.AnswerLoadFailed();
  // Stops scaled game time; the routine waits in real time, so the 2 s must pass all the same.
  engine::Time::set_timeScale(0);
  EXPECT_NEAR(SecondsUntilNextRequest(5), 2, kFrame + 1e-6);
  // The time scale is global, so it is put back for the tests that follow.
  engine::Time::set_timeScale(1);
}

TEST_F(FSGroupRetryTest, ANewRequestWhileARetryWaitsCancelsItAndResetsTheCount) {
  FakeFSBackend& g = Make();
  g.Initialize();
  g.AnswerLoadFailed();
  // Longer than the first wait of 2 s, so the next failure is number 2 and starts a 4 s timer.
  RunFor(2.5);  // the first retry fired
  g.AnswerLoadFailed();
  ASSERT_EQ(g.RetryLogic()->Attempt(), 2);
  // Unlike the "retry" load of the timer, which keeps the count, this one ends the wait and resets
  // it.
  g.N_Load("idle");
  EXPECT_FALSE(g.RetryLogic()->IsWaiting());
  EXPECT_EQ(g.RetryLogic()->Attempt(), 0);
  const int requests = g.requestCalls;
  // Runs past the 4 s of the cancelled timer; had it survived, it would have sent a request by
  // now.
  RunFor(5);
  EXPECT_EQ(g.requestCalls, requests) << "the cancelled timer never fires";
}

TEST_F(FSGroupRetryTest, ARetryTheGroupMayNotRunIsReportedWithTheAttemptItWouldHaveHad) {
  // With a budget of one show, the close below uses it up and stops the group, which shuts the
  // retry gate.
  FakeFSBackend& g = MakeLoaded({.budget = 1});
  ASSERT_TRUE(g.Show("fa0_ms", nullptr, nullptr));
  g.OnAdHiddenEvent("net", true);
  ASSERT_TRUE(g.StopLogic()->IsStopped());
  tracked.clear();
  g.AnswerLoadFailed();  // a late failure reaches a stopped group
  EXPECT_EQ(g.RetryLogic()->Attempt(), 0);
  EXPECT_FALSE(g.RetryLogic()->IsWaiting());
  // The count stays 0 but the event says rt1, because the refusal reports attempt_ + 1.
  EXPECT_EQ(tracked.back(), "ad_gr_rq_fa001ho_rt1_n_" + std::string(NTS::ReasonToken(TrackingReason::GateBlocked)) +
                                "_faMain");
}

TEST_F(FSGroupRetryTest, WithoutAHubTheRetryIsDroppedAndAShowSelfHeals) {
  FakeFSBackend& g = Make();
  g.Initialize();
  engine::Object::DestroyImmediate(hubObject);
  ASSERT_EQ(AdsLogic::Ins(), nullptr);
  tracked.clear();
  g.AnswerLoadFailed();
  EXPECT_EQ(CountLines("FS_RetryLoadLogic FS_RetryLoadLogic: cannot start (AdsLogic.Ins null)"), 1);
  EXPECT_EQ(tracked.back(), "ad_gr_rq_fa001ho_rt1_n_" + std::string(NTS::ReasonToken(TrackingReason::HostBlocked)) +
                                "_faMain");
  EXPECT_FALSE(g.RetryLogic()->IsWaiting());
  // The count is raised before the hub is looked up, so a dropped retry keeps its number, unlike
  // one refused at the gate.
  EXPECT_EQ(g.RetryLogic()->Attempt(), 1);
  const int requests = g.requestCalls;
  EXPECT_FALSE(g.Show("fa0_ms", nullptr, nullptr));
  // The show fails but sends a new load request, which a waiting flag left set would have held
  // back.
  EXPECT_EQ(g.requestCalls, requests + 1);
}

TEST_F(FSGroupRetryTest, AnInactiveHubCountsAsNoHub) {
  FakeFSBackend& g = Make();
  g.Initialize();
  // The hub object still exists but runs no routine, so the drop has to follow from the empty
  // coroutine handle and not from a null hub alone.
  hubObject->SetActive(false);
  g.AnswerLoadFailed();
  EXPECT_FALSE(g.RetryLogic()->IsWaiting()) << "a flag without a timer would hold back every self-heal";
  EXPECT_TRUE(Tracked(std::string("_n_") + std::string(NTS::ReasonToken(TrackingReason::HostBlocked))));
}

TEST_F(FSGroupRetryTest, DroppingTheGroupStopsItsTimer) {
  FakeFSBackend& g = Make();
  g.Initialize();
  g.AnswerLoadFailed();
  ASSERT_TRUE(g.RetryLogic()->IsWaiting());
  const std::size_t before = journal.size();
  // The local hides the fixture's member of the same name, hence this->tracked below.
  const int tracked = static_cast<int>(this->tracked.size());
  group.reset();
  // Runs past the 2 s of the first retry, so a timer left behind would show up in the journal.
  RunFor(3);  // the timer would reach a freed group
  EXPECT_EQ(journal.size(), before) << "no retry request after the group is gone";
  EXPECT_EQ(static_cast<int>(this->tracked.size()), tracked);
}

TEST(RetryLoadLogicDelays, DoubleFromTwoSecondsUpToTheCap) {
  EXPECT_FLOAT_EQ(RetryLoadLogic::DelayForAttempt(1), 2);
  EXPECT_FLOAT_EQ(RetryLoadLogic::DelayForAttempt(5), 32);
  // Attempt 6 is the first to reach the cap, as 2 to the power of 6 is 64; later ones stay there.
  EXPECT_FLOAT_EQ(RetryLoadLogic::DelayForAttempt(6), 64);
  EXPECT_FLOAT_EQ(RetryLoadLogic::DelayForAttempt(7), 64);
  EXPECT_FLOAT_EQ(RetryLoadLogic::DelayForAttempt(1000000), 64);
}

}  // namespace
}  // namespace tarn
