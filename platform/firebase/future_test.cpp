/*
 * Tests promises and futures from both ends: a test holds a Promise, settles it with a result, a
 * cancellation or a fault, and checks what the Future, its continuations and awaiting tasks see.
 * FutureTest cases settle on the test's own thread and call Step to let queued main-thread work
 * run, while the FutureThreaded suite also settles from an SdkScheduler worker. What matters
 * throughout is where a callback runs: a plain continuation runs inside the settling call, whereas
 * a task suspended on a pending future and ContinueWithOnMainThread wait for a later main-thread
 * step.
 */
#include "platform/firebase/future.h"

#include <gtest/gtest.h>

#include <optional>
#include <stdexcept>
#include <string>
#include <thread>

#include "engine/core/statics.h"
#include "engine/core/task.h"
#include "engine/core/time.h"
#include "platform/sdk/sdk_scheduler.h"
#include "testsupport/engine_fixture.h"

namespace platform {
namespace {

// Futures on their own, settled from the test.
class FutureTest : public testsupport::EngineTest {};

// Selects which Promise setter a table case calls. SCOPED_TRACE prints the position in this list,
// so 0 is Result, 1 is Cancel and 2 is Fault.
enum class Ending { Result, Cancel, Fault };

TEST_F(FutureTest, EachWayOfEndingReadsBackConsistently) {
  struct Case {
    Ending ending;
    bool succeeded, canceled, faulted;
    const char* exception;
  };
  for (const Case& c : {Case{Ending::Result, true, false, false, ""}, Case{Ending::Cancel, false, true, false, ""},
                        Case{Ending::Fault, false, false, true, "no network"}}) {
    SCOPED_TRACE(static_cast<int>(c.ending));
    Promise<int> promise;
    Future<int> future = promise.GetFuture();
    EXPECT_FALSE(future.IsCompleted());
    EXPECT_THROW(future.Result(), std::logic_error) << "reading a pending result must not block";
    switch (c.ending) {
      case Ending::Result: EXPECT_TRUE(promise.SetResult(7)); break;
      case Ending::Cancel: EXPECT_TRUE(promise.SetCanceled()); break;
      case Ending::Fault: EXPECT_TRUE(promise.SetException("no network")); break;
    }
    // The refused call must also leave the stored value alone, so the Result case still reads 7
    // below, not 8.
    EXPECT_FALSE(promise.SetResult(8)) << "the first ending wins";
    EXPECT_TRUE(future.IsCompleted());
    EXPECT_EQ(future.IsCompletedSuccessfully(), c.succeeded);
    EXPECT_EQ(future.IsCanceled(), c.canceled);
    EXPECT_EQ(future.IsFaulted(), c.faulted);
    EXPECT_EQ(future.Exception(), c.exception);
    switch (c.ending) {
      case Ending::Result: EXPECT_EQ(future.Result(), 7); break;
      case Ending::Cancel: EXPECT_THROW(future.Result(), engine::OperationCanceledException); break;
      case Ending::Fault: EXPECT_THROW(future.Result(), FutureException); break;
    }
  }
}

TEST_F(FutureTest, ContinuationsRunOnceInOrderAndAtOnceWhenAlreadyComplete) {
  Promise<> promise;
  std::string order;
  promise.GetFuture().ContinueWith([&](Future<>) { order += "a"; });
  // Sits between the two appending continuations, so the "b" in order shows that its exception was
  // caught and logged without leaving SetResult.
  promise.GetFuture().ContinueWith([&](Future<>) { throw std::runtime_error("continuation boom"); });
  promise.GetFuture().ContinueWith([&](Future<> f) { order += f.IsCompletedSuccessfully() ? "b" : "?"; });
  EXPECT_EQ(order, "");
  promise.SetResult();
  EXPECT_EQ(order, "ab") << "a throwing continuation must not stop the others";
  EXPECT_TRUE(log.Contains("continuation boom"));
  // The second settle is ignored and order stays "ab". The next continuation joins a completed
  // future and runs inside ContinueWith, which gives "abc" without a Step.
  promise.SetResult();
  promise.GetFuture().ContinueWith([&](Future<>) { order += "c"; });
  EXPECT_EQ(order, "abc");
}

TEST_F(FutureTest, ADefaultFutureNeverCompletes) {
  // No Promise stands behind this future, so nothing can settle it; the continuation is accepted
  // but not run.
  Future<bool> empty;
  bool ran = false;
  empty.ContinueWith([&](Future<bool>) { ran = true; });
  EXPECT_FALSE(empty.IsCompleted());
  EXPECT_FALSE(ran);
  EXPECT_EQ(empty.Exception(), "");
}

// Awaits the future and reports through references, turning an exception into comparable text such
// as "fault:bad". The referenced locals must outlive the coroutine, because it writes to them
// after it resumes.
engine::Task<> AwaitInto(Future<bool> future, std::optional<bool>& result, std::string& error, bool& onMain) {
  try {
    result = co_await future;
  } catch (const FutureException& e) {
    error = std::string("fault:") + e.what();
  } catch (const engine::OperationCanceledException&) {
    error = "canceled";
  }
  // Reached after all three endings, since the handlers swallow their exceptions; the task itself
  // then completes normally.
  onMain = engine::Engine::IsMainThread();
}

TEST_F(FutureTest, AwaitingInATaskGivesTheResultOrRaisesTheError) {
  struct Case {
    Ending ending;
    std::optional<bool> result;
    std::string error;
  };
  for (const Case& c : {Case{Ending::Result, true, ""}, Case{Ending::Cancel, std::nullopt, "canceled"},
                        Case{Ending::Fault, std::nullopt, "fault:bad"}}) {
    SCOPED_TRACE(static_cast<int>(c.ending));
    Promise<bool> promise;
    std::optional<bool> result;
    std::string error;
    bool onMain = false;
    auto task = AwaitInto(promise.GetFuture(), result, error, onMain);
    // Gives the task a chance to finish too early; it must stay suspended while the promise is
    // unsettled.
    Step();
    EXPECT_FALSE(task.IsCompleted());
    switch (c.ending) {
      case Ending::Result: promise.SetResult(true); break;
      case Ending::Cancel: promise.SetCanceled(); break;
      case Ending::Fault: promise.SetException("bad"); break;
    }
    EXPECT_FALSE(task.IsCompleted()) << "resumes from the main-thread queue, not inside the Set";
    Step();
    EXPECT_TRUE(task.IsCompleted());
    EXPECT_EQ(result, c.result);
    EXPECT_EQ(error, c.error);
    EXPECT_TRUE(onMain);
  }
}

TEST_F(FutureTest, AwaitingACompletedFutureDoesNotWait) {
  Promise<bool> promise;
  promise.SetResult(false);
  std::optional<bool> result;
  std::string error;
  bool onMain = false;
  auto task = AwaitInto(promise.GetFuture(), result, error, onMain);
  // No Step comes first: with the promise already settled, co_await carries straight on and the
  // coroutine ends inside the AwaitInto call.
  EXPECT_TRUE(task.IsCompleted());
  // Compares the optional itself with false, so a result that was not written would fail too.
  EXPECT_EQ(result, false);
}

TEST_F(FutureTest, AnEngineResetCancelsATaskWaitingOnAFutureThatNeverCompletes) {
  Promise<bool> never;
  std::optional<bool> result;
  std::string error;
  bool onMain = false;
  // No task handle is kept, so the outcome shows only through the locals.
  AwaitInto(never.GetFuture(), result, error, onMain).Forget();
  Step(3);
  engine::Statics::ResetAll();
  // Checked without another Step, so the reset must raise the cancellation inside the coroutine
  // before it returns.
  EXPECT_EQ(error, "canceled");
  never.SetResult(true);  // too late: nothing is resumed twice
  Step();
  EXPECT_EQ(result, std::nullopt);
}

// Futures settled by work on SDK threads.
class FutureThreaded : public testsupport::EngineTest {};

TEST_F(FutureThreaded, ContinueWithRunsOnTheCompletingSdkThreadAndOnMainThreadInALaterFrame) {
  Promise<int> promise;
  std::thread::id continuedOn;
  int mainFrame = -1;
  bool mainWasMain = false;
  int value = 0;
  promise.GetFuture().ContinueWith([&](Future<int> f) {
    continuedOn = std::this_thread::get_id();
    value = f.Result();
  });
  // The main-thread continuation must see a larger frame number than this one.
  const int askedFrame = engine::Time::frameCount();
  promise.GetFuture().ContinueWithOnMainThread([&](Future<int>) {
    mainFrame = engine::Time::frameCount();
    mainWasMain = engine::Engine::IsMainThread();
  });
  // The copied promise settles the same future. Both continuations are attached before the work is
  // queued, so the worker's SetResult is what runs the plain one.
  SdkScheduler::Schedule("Alpha", 0.1, [promise] { promise.SetResult(42); });
  // The locals are read only after this returns, because the worker writes value and continuedOn
  // by reference.
  ASSERT_TRUE(SdkScheduler::RunUntilIdle(1));
  EXPECT_EQ(value, 42);
  EXPECT_EQ(continuedOn, SdkScheduler::ThreadId("Alpha"));
  EXPECT_NE(continuedOn, std::this_thread::get_id());
  EXPECT_TRUE(mainWasMain);
  EXPECT_GT(mainFrame, askedFrame);
}

TEST_F(FutureThreaded, ContinueWithOnMainThreadOfACompletedFutureWaitsForTheNextDrain) {
  Promise<> promise;
  promise.SetResult();
  bool ran = false;
  promise.GetFuture().ContinueWithOnMainThread([&](Future<>) { ran = true; });
  // Unlike ContinueWith on a completed future, nothing runs inside the registering call, even
  // though that call is already on the main thread.
  EXPECT_FALSE(ran);
  Step();
  EXPECT_TRUE(ran);
}

}  // namespace
}  // namespace platform
