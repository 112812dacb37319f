/*
 * Runs coroutine tasks against a simulated frame loop and checks when they resume, in what order
 * and how they end. Step and RunFor from the fixture move the frames on; between those calls a
 * task waiting on a frame or a delay stays suspended. Many of the coroutines append to a shared
 * trace, so comparing it checks both which steps ran and their order. The later tests cover
 * cancellation, completion sources, logging of forgotten tasks and the release of coroutine
 * frames.
 */
#include <gtest/gtest.h>

#include "engine/core/game_object.h"
#include "engine/core/mono_behaviour.h"
#include "engine/core/task.h"
#include "engine/core/time.h"
#include "testsupport/engine_fixture.h"

using engine::CancellationTokenSource;
using engine::Task;
using engine::Time;
using engine::TimeKind;
using Lines = std::vector<std::string>;

namespace {

class TaskTest : public testsupport::EngineTest {
 protected:
  // Filled by the coroutines as they run. It belongs to the fixture, so it outlives the tasks that
  // are locals of a test body.
  Lines trace;
};

TEST_F(TaskTest, StartsAtOnceAndResumesOnTheFrameLoop) {
  // The captured this lives in the lambda object, not in the coroutine frame, so the lambda must
  // stay a named local that outlives its task.
  auto run = [this]() -> Task<int> {
    trace.push_back("start");
    co_await engine::NextFrameAsync();
    trace.push_back("frame " + std::to_string(Time::frameCount()));
    co_return 7;
  };
  Task<int> t = run();
  // The call itself has already run the body up to its first co_await, before any frame.
  EXPECT_EQ(trace, (Lines{"start"}));
  EXPECT_FALSE(t.IsCompleted());
  Step();
  ASSERT_TRUE(t.IsCompleted());
  EXPECT_EQ(t.GetResult(), 7);
  EXPECT_EQ(trace, (Lines{"start", "frame 1"}));
}

// Three one-second delays start together, one for each TimeKind, and only the scaled one may be
// held up by the time scale.
TEST_F(TaskTest, DelaysCountOnTheirOwnClock) {
  auto wait = [this](TimeKind clock, std::string tag) -> Task<> {
    co_await engine::Delay(1.0, clock);
    trace.push_back(tag);
  };
  auto a = wait(TimeKind::Scaled, "scaled");
  auto b = wait(TimeKind::Unscaled, "unscaled");
  auto c = wait(TimeKind::Realtime, "real");
  Time::set_timeScale(0.f);
  RunFor(1.5);
  EXPECT_EQ(trace, (Lines{"unscaled", "real"}));
  Time::set_timeScale(2.f);
  // At scale 2, 0.51 unscaled seconds make about 1.02 scaled ones, just past the delay. Nothing
  // was gained while the scale was 0, so a shorter run would not do.
  RunFor(0.51);
  EXPECT_EQ(trace, (Lines{"unscaled", "real", "scaled"}));
}

TEST_F(TaskTest, WhenAllAndWhenAny) {
  auto after = [this](double s, std::string tag) -> Task<> {
    co_await engine::Delay(s);
    trace.push_back(tag);
  };
  // Each call to after starts its delay at once, so all four count from the same moment, whichever
  // combinator takes them later.
  std::vector<Task<>> all;
  all.push_back(after(0.2, "slow"));
  all.push_back(after(0.1, "fast"));
  auto both = engine::WhenAll(std::move(all));
  std::vector<Task<>> any;
  any.push_back(after(0.3, "late"));
  any.push_back(after(0.05, "early"));
  auto first = engine::WhenAny(std::move(any));
  RunFor(0.1);
  ASSERT_TRUE(first.IsCompleted());
  // The result is the position in the vector, not the order of finishing: "early" was pushed
  // second, so it is 1.
  EXPECT_EQ(first.GetResult(), 1u);
  EXPECT_FALSE(both.IsCompleted());
  RunFor(0.25);
  EXPECT_TRUE(both.IsCompleted());
  // "late" still appears after WhenAny has completed, so the branches that lose go on running and
  // are not cancelled.
  EXPECT_EQ(trace, (Lines{"early", "fast", "slow", "late"}));
}

// The owner of the awaiting sequence cancels it and may be gone: the sequence must end with the
// cancellation, not resume as if one of its branches had merely failed earlier.
TEST_F(TaskTest, WhenAllWithACancelledWaitRaisesTheCancellationAndLogsTheOtherFaults) {
  auto fails = []() -> Task<> {
    co_await engine::NextFrameAsync();
    throw std::runtime_error("branch blew up");
  };
  CancellationTokenSource owner;
  // The trace and the branches come in as parameters, which the coroutine frame keeps; the lambda
  // has no captures that would have to outlive it.
  auto sequence = [](Lines& out, std::vector<Task<>> branches) -> Task<> {
    try {
      co_await engine::WhenAll(std::move(branches));
      out.push_back("went on");
    } catch (const engine::OperationCanceledException&) {
      out.push_back("cancelled");
    } catch (const std::exception& e) {
      out.push_back(std::string("went on after ") + e.what());
    }
  };
  std::vector<Task<>> branches;
  branches.push_back(fails());
  branches.push_back(engine::Delay(10.0, TimeKind::Scaled, owner.Token()));
  auto t = sequence(trace, std::move(branches));
  // The failing branch throws on its first frame, but WhenAll holds the fault back until the delay
  // has ended too.
  Step(3);
  EXPECT_TRUE(trace.empty()) << "the other branch still waits";
  owner.Cancel();
  Step();
  ASSERT_TRUE(t.IsCompleted());
  // The cancellation wins although the fault came earlier and its branch stands first in the
  // vector. The fault is then left to the log.
  EXPECT_EQ(trace, (Lines{"cancelled"}));
  EXPECT_TRUE(log.Contains("branch blew up")) << "logged, not lost";

  // Without a cancellation the first fault, in order, is raised as before.
  std::vector<Task<>> failing;
  failing.push_back(engine::Delay(0.1));
  failing.push_back(fails());
  auto plain = engine::WhenAll(std::move(failing));
  RunFor(0.2);
  ASSERT_TRUE(plain.IsFaulted());
  EXPECT_FALSE(plain.IsCanceled());
}

TEST_F(TaskTest, CancellationReachesWaitersThroughLinkedSources) {
  CancellationTokenSource outer;
  auto linked = CancellationTokenSource::CreateLinkedTokenSource({outer.Token()});
  auto wait = [this](engine::CancellationToken token) -> Task<> {
    try {
      // The predicate never holds, so the token is the only way out of this wait.
      co_await engine::WaitUntilAsync([] { return false; }, token);
      trace.push_back("finished");
    } catch (const engine::OperationCanceledException&) {
      trace.push_back("cancelled");
    }
  };
  auto t = wait(linked.Token());
  Step(2);
  outer.Cancel();
  // Checked before the next Step: the request must cross the link inside Cancel, while the waiter
  // gets a frame to resume in.
  EXPECT_TRUE(linked.IsCancellationRequested());
  Step();
  EXPECT_EQ(trace, (Lines{"cancelled"}));
  // The coroutine catches the cancellation itself, so its task ends normally.
  EXPECT_TRUE(t.IsCompleted());
}

TEST_F(TaskTest, DestroyTokenCancelsWithItsOwner) {
  struct Owner : engine::MonoBehaviour {};
  auto* owner = engine::GameObject::Create("Owner")->AddComponent<Owner>();
  // The token is taken while the owner still exists; the delay then has to end as cancelled, not
  // by running out.
  auto t = engine::Delay(10.0, TimeKind::Scaled, owner->GetCancellationTokenOnDestroy());
  engine::Object::Destroy(owner->gameObject());
  Step(2);
  ASSERT_TRUE(t.IsCompleted());
  EXPECT_TRUE(t.IsCanceled());
}

TEST_F(TaskTest, CompletionSourceResumesAwaiters) {
  engine::TaskCompletionSource<std::string> tcs;
  auto wait = [&]() -> Task<std::string> {
    std::string got = co_await tcs.GetTask();
    co_return "got " + got;
  };
  auto t = wait();
  EXPECT_FALSE(t.IsCompleted());
  // No Step follows, so the awaiter has to resume and finish inside TrySetResult. A second result
  // is refused and the first one stays.
  EXPECT_TRUE(tcs.TrySetResult("x"));
  EXPECT_FALSE(tcs.TrySetResult("y"));
  ASSERT_TRUE(t.IsCompleted());
  EXPECT_EQ(t.GetResult(), "got x");
}

TEST_F(TaskTest, ForgetLogsErrorsButNotCancellation) {
  auto fail = []() -> Task<> {
    co_await engine::NextFrameAsync();
    throw std::runtime_error("task blew up");
  };
  auto cancelled = []() -> Task<> {
    co_await engine::NextFrameAsync();
    throw engine::OperationCanceledException();
  };
  // Nobody awaits these tasks, so the log is the only place where a failure can show. A
  // cancellation counts as a normal end and stays out of it.
  fail().Forget();
  cancelled().Forget();
  Step(2);
  EXPECT_TRUE(log.Contains("task blew up"));
  EXPECT_FALSE(log.Contains("canceled"));
}

TEST_F(TaskTest, NamedPredicatesWithOwningCapturesAreSafe) {
  // A lambda temporary with owning captures inside co_await does not compile (g++ 12 would destroy it
  // twice); the named form keeps its capture alive and releases it once.
  auto shared = std::make_shared<int>(0);
  auto wait = [](std::shared_ptr<int> p) -> Task<> {
    auto ready = [p] { return *p > 0; };
    co_await engine::WaitUntilAsync(ready);
    co_await engine::WaitUntil{ready};
  };
  auto t = wait(shared);
  // A frame passes while the value is still 0, so the first wait is really suspended before the
  // value changes.
  Step();
  *shared = 1;
  Step(2);
  ASSERT_TRUE(t.IsCompleted());
  // The two shares are the local shared and the parameter p, which lives as long as the frame t
  // holds. The share captured by ready went when the body ended.
  EXPECT_EQ(shared.use_count(), 2) << "the finished frame still holds its parameter, nothing more";
}

TEST_F(TaskTest, ResetReleasesTasksThatWouldWaitForever) {
  // Each waiting frame holds a share of the token; a frame the reset leaked would keep its share.
  auto token = std::make_shared<int>(0);
  // Stays alive past the reset, so the waiting frame cannot be released merely because its source
  // was destroyed.
  engine::TaskCompletionSource<> never;
  auto forever = [&never](std::shared_ptr<int> held) -> Task<> {
    co_await never.GetTask();
    (void)held;
  };
  auto spin = [](std::shared_ptr<int> held) -> Task<> {
    co_await engine::WaitUntilAsync([] { return false; });
    (void)held;
  };
  forever(token).Forget();
  spin(token).Forget();
  Step(2);
  // One share is the local token and each of the two suspended frames holds another. One frame
  // waits on a completion source and the other on the frame loop, which TaskLoop tracks in
  // separate lists.
  EXPECT_EQ(token.use_count(), 3);
  engine::Engine::Reset();
  EXPECT_EQ(token.use_count(), 1) << "both frames are gone";
}

}  // namespace
