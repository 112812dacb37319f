/*
 * Drives the SDK scheduler frame by frame and checks when, where and in what order queued work
 * runs. Work is scheduled from the test's main thread, then frames are advanced with Step, RunFor
 * or RunUntilIdle, and the results are read once those return. The cases cover latency, thread
 * ownership, ordering, chained work, time limits, synchronous mode, exceptions and both kinds of
 * reset.
 */
#include "platform/sdk/sdk_scheduler.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "engine/core/engine.h"
#include "engine/core/statics.h"
#include "engine/core/time.h"
#include "testsupport/engine_fixture.h"

namespace platform {
namespace {

using ::testing::ElementsAre;

// What one item of SDK work saw when it ran. Written on SDK threads while the main thread waits at
// the frame barrier, so the plain fields are safe to read afterwards (ThreadSanitizer checks this).
struct Seen {
  bool ran = false;
  std::thread::id thread;
  // The -1 values cannot be mistaken for a real time or frame number, so work that never ran
  // stands out.
  double at = -1;
  int frame = -1;
  bool mainThread = false;
};

// The returned function writes through a reference, so the Seen must outlive the queued work or
// the work must be dropped first.
std::function<void()> Note(Seen& seen) {
  return [&seen] {
    seen.ran = true;
    seen.thread = std::this_thread::get_id();
    seen.at = engine::Time::realtimeSinceStartupAsDouble();
    seen.frame = engine::Time::frameCount();
    seen.mainThread = engine::Engine::IsMainThread();
  };
}

// Runs the scheduler on its real SDK threads.
class SdkSchedulerThreaded : public testsupport::EngineTest {};

TEST_F(SdkSchedulerThreaded, RunsOnTheSdkThreadAfterTheLatencyAndNeverInsideTheCall) {
  Step(3);
  const double asked = engine::Time::realtimeSinceStartupAsDouble();
  Seen seen;
  SdkScheduler::Schedule("Alpha", 0.3, Note(seen));
  EXPECT_FALSE(seen.ran);
  EXPECT_EQ(SdkScheduler::pending(), 1u);

  // Stops one frame short of the latency, so the single Step after it is the frame in which the
  // work falls due.
  RunFor(0.3 - engine::Engine::frameSeconds());
  EXPECT_FALSE(seen.ran) << "answered before its latency";
  Step();
  ASSERT_TRUE(seen.ran);
  EXPECT_FALSE(seen.mainThread);
  EXPECT_NE(seen.thread, std::this_thread::get_id());
  EXPECT_EQ(seen.thread, SdkScheduler::ThreadId("Alpha"));
  // Allows the same 1e-9 s by which the scheduler may release work early to absorb rounding in
  // summed frame times.
  EXPECT_GE(seen.at, asked + 0.3 - 1e-9);
  // Work is released only at frame starts, so it may be late, but by less than one frame.
  EXPECT_LT(seen.at, asked + 0.3 + engine::Engine::frameSeconds());
  EXPECT_EQ(SdkScheduler::pending(), 0u);
}

TEST_F(SdkSchedulerThreaded, EachSdkHasItsOwnThread) {
  Seen a, b, a2;
  SdkScheduler::Schedule("Alpha", 0, Note(a));
  SdkScheduler::Schedule("Beta", 0, Note(b));
  // Due later than the first Alpha item, to show that the thread is reused and not created for
  // each item.
  SdkScheduler::Schedule("Alpha", 0.1, Note(a2));
  ASSERT_TRUE(SdkScheduler::RunUntilIdle(1));
  EXPECT_EQ(a.thread, a2.thread);
  EXPECT_NE(a.thread, b.thread);
  EXPECT_EQ(b.thread, SdkScheduler::ThreadId("Beta"));
  // A worker is created when its SDK's first batch is handed over, so a name with no work has only
  // the default id.
  EXPECT_EQ(SdkScheduler::ThreadId("Gamma"), std::thread::id());
}

// Work is released by due time, ties in scheduling order, across SDKs; what it posts to the main thread
// arrives in that order in the same frame's drain.
TEST_F(SdkSchedulerThreaded, OrderIsByDueTimeThenSchedulingOrderAndPostsLandInTheSameFrame) {
  std::vector<std::string> ranOn;  // appended on SDK threads, one at a time
  std::vector<std::string> posted;
  std::vector<int> ranFrame, postedFrame;
  auto work = [&](std::string name) {
    // Copies name because the parameter is gone by the time the work runs; the vectors are
    // captured by reference and outlive it.
    return [&, name] {
      ranOn.push_back(name);
      ranFrame.push_back(engine::Time::frameCount());
      engine::MainThread::Post([&, name] {
        posted.push_back(name);
        postedFrame.push_back(engine::Time::frameCount());
      });
    };
  };
  SdkScheduler::Schedule("Alpha", 0.2, work("a1"));
  SdkScheduler::Schedule("Beta", 0.1, work("b1"));
  SdkScheduler::Schedule("Alpha", 0.1, work("a2"));
  SdkScheduler::Schedule("Beta", 0.2, work("b2"));
  SdkScheduler::Schedule("Gamma", 0.1, work("c1"));
  ASSERT_TRUE(SdkScheduler::RunUntilIdle(1));
  // b1, a2 and c1 share the 0.1 s due time and keep their scheduling order, then a1 and b2 follow
  // at 0.2 s. No two neighbours share an SDK, so this takes five separate batches.
  EXPECT_THAT(ranOn, ElementsAre("b1", "a2", "c1", "a1", "b2"));
  EXPECT_EQ(posted, ranOn);
  EXPECT_EQ(postedFrame, ranFrame);
}

TEST_F(SdkSchedulerThreaded, WorkScheduledBySdkWorkWaitsForALaterFrame) {
  Seen inner;
  int outerFrame = -1;
  SdkScheduler::Schedule("Alpha", 0, [&] {
    outerFrame = engine::Time::frameCount();
    // Called on the SDK thread while the frame hook waits for this batch. That works because the
    // scheduler does not hold its queue lock while work runs. The due items were already
    // collected, so even a zero delay waits for the next frame.
    SdkScheduler::Schedule("Alpha", 0, Note(inner));
    SdkScheduler::Schedule("Beta", 0, [] {});
  });
  ASSERT_TRUE(SdkScheduler::RunUntilIdle(1));
  ASSERT_TRUE(inner.ran);
  EXPECT_EQ(inner.frame, outerFrame + 1);
}

// A chain that goes SDK thread -> main thread -> SDK thread must not deadlock, and RunUntilIdle waits
// for the main-thread part too.
TEST_F(SdkSchedulerThreaded, RunUntilIdleFollowsChainsThroughTheMainThread) {
  // Touched only by functions posted to the main thread, so it needs no lock.
  int hops = 0;
  std::function<void()> hop = [&] {
    engine::MainThread::Post([&] {
      // The first hop is scheduled below and four more from here, so the chain takes about 0.25 s
      // plus frame rounding, well within the 2 s limit.
      if (++hops < 5) SdkScheduler::Schedule("Alpha", 0.05, hop);
    });
  };
  SdkScheduler::Schedule("Alpha", 0.05, hop);
  ASSERT_TRUE(SdkScheduler::RunUntilIdle(2));
  EXPECT_EQ(hops, 5);
  EXPECT_EQ(engine::MainThread::pending(), 0u);
}

TEST_F(SdkSchedulerThreaded, RunUntilIdleGivesUpAtItsLimit) {
  Seen late;
  SdkScheduler::Schedule("Alpha", 5, Note(late));
  const double start = engine::Time::realtimeSinceStartupAsDouble();
  EXPECT_FALSE(SdkScheduler::RunUntilIdle(1));
  EXPECT_FALSE(late.ran);
  // The run ends on a frame boundary, so it may miss the exact second by a little.
  EXPECT_NEAR(engine::Time::realtimeSinceStartupAsDouble() - start, 1, 0.02);
  // Giving up leaves the item queued; about 4 s of its latency remain, which the 10 s limit
  // covers.
  EXPECT_TRUE(SdkScheduler::RunUntilIdle(10));
  EXPECT_TRUE(late.ran);
}

TEST_F(SdkSchedulerThreaded, SynchronousModeRunsOnTheMainThreadInsideTheFrame) {
  SdkScheduler::SetSynchronous(true);
  Seen seen;
  SdkScheduler::Schedule("Alpha", 0, Note(seen));
  // Synchronous mode changes the thread but not the timing: the work still waits in the queue for
  // a frame.
  EXPECT_FALSE(seen.ran) << "ran inside the asking call";
  Step();
  ASSERT_TRUE(seen.ran);
  EXPECT_TRUE(seen.mainThread);
  EXPECT_EQ(SdkScheduler::ThreadId("Alpha"), std::thread::id()) << "no thread is started";
}

TEST_F(SdkSchedulerThreaded, WorkThatThrowsIsLoggedAndTheRestStillRuns) {
  Seen after;
  SdkScheduler::Schedule("Alpha", 0, [] { throw std::runtime_error("sdk boom"); });
  // Same SDK and same frame, so both items share one batch; exceptions are caught per item, which
  // lets this one run after the throw.
  SdkScheduler::Schedule("Alpha", 0, Note(after));
  ASSERT_TRUE(SdkScheduler::RunUntilIdle(1));
  EXPECT_TRUE(after.ran);
  EXPECT_TRUE(log.Contains("sdk boom"));
}

TEST_F(SdkSchedulerThreaded, StaticsResetJoinsThreadsAndDropsQueuedWork) {
  Seen first, dropped;
  // Runs once so that Alpha has a live thread for the reset to join.
  SdkScheduler::Schedule("Alpha", 0, Note(first));
  Step();
  ASSERT_TRUE(first.ran);
  SdkScheduler::Schedule("Alpha", 0.1, Note(dropped));
  // Moves the mode off its default so that the check after the reset can show it being restored.
  SdkScheduler::SetSynchronous(true);
  engine::Statics::ResetAll();
  EXPECT_EQ(SdkScheduler::ThreadId("Alpha"), std::thread::id());
  EXPECT_EQ(SdkScheduler::pending(), 0u);
  EXPECT_FALSE(SdkScheduler::synchronous());
  EXPECT_FALSE(SdkScheduler::installed());
  // Runs well past the 0.1 s due time to show that the item was discarded and not merely delayed.
  RunFor(0.5);
  EXPECT_FALSE(dropped.ran);
}

TEST_F(SdkSchedulerThreaded, AnEngineResetDropsTheHookAndTheNextScheduleInstallsItAgain) {
  SdkScheduler::Install();
  ASSERT_TRUE(SdkScheduler::installed());
  engine::Engine::Reset();
  EXPECT_FALSE(SdkScheduler::installed());
  Seen seen;
  // Scheduling from the main thread calls Install, which adds a new hook because the old
  // subscription reads as disconnected.
  SdkScheduler::Schedule("Alpha", 0.1, Note(seen));
  EXPECT_TRUE(SdkScheduler::installed());
  RunFor(0.2);
  EXPECT_TRUE(seen.ran);
}

}  // namespace
}  // namespace platform
