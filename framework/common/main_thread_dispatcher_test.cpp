/*
 * These tests drive the dispatcher through the engine fixture: helper threads queue work, Step
 * advances frames so that Update drains it, and the recorded order, log lines and live objects are
 * then checked. Several destroy the dispatcher midway to see what survives in the process-wide
 * state. The last two race real producer threads, one against the dispatcher's drain and one
 * against the bare queue.
 */
#include "framework/common/main_thread_dispatcher.h"

#include <gtest/gtest.h>

#include <atomic>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "engine/core/scene.h"
#include "framework/common/mpsc_queue.h"
#include "testsupport/engine_fixture.h"

namespace {

using engine::GameObject;
using tarn::MainThreadDispatcher;
using Lines = std::vector<std::string>;

// Runs body on a thread of its own and waits for it.
template <class F>
void OnOtherThread(F&& body) {
  // Joining before returning lets bodies capture the test's locals by reference, and makes their
  // pushes complete before the next assertion.
  std::thread t(std::forward<F>(body));
  t.join();
}

// Records the frame of its start and of each resume, without end. The vector must outlive the
// routine, which writes through the pointer every time.
engine::Routine RecordFrames(std::vector<int>* frames) {
  for (;;) {
    frames->push_back(engine::Time::frameCount());
    co_await engine::NextFrame{};
  }
}

class MainThreadDispatcherTest : public testsupport::EngineTest {};

TEST_F(MainThreadDispatcherTest, MainThreadWorkRunsInlineOtherThreadsWorkAtTheNextDrainInOrder) {
  MainThreadDispatcher::Bootstrap();
  EXPECT_TRUE(MainThreadDispatcher::IsMainThread());
  Lines seen;
  MainThreadDispatcher::EnqueueCallback([&] { seen.push_back("inline"); });
  EXPECT_EQ(seen, Lines{"inline"});

  OnOtherThread([&] {
    EXPECT_FALSE(MainThreadDispatcher::IsMainThread());
    for (int i = 0; i < 5; ++i) MainThreadDispatcher::EnqueueCallback([&seen, i] { seen.push_back(std::to_string(i)); });
  });
  // Still just the inline entry: the five callbacks are queued, and none runs before a step.
  EXPECT_EQ(seen.size(), 1u);
  Step();
  EXPECT_EQ(seen, (Lines{"inline", "0", "1", "2", "3", "4"}));
}

TEST_F(MainThreadDispatcherTest, AThrowingCallbackIsLoggedAndTheRestStillRun) {
  MainThreadDispatcher::Bootstrap();
  Lines seen;
  OnOtherThread([&] {
    MainThreadDispatcher::EnqueueCallback([&] { seen.push_back("a"); });
    MainThreadDispatcher::EnqueueCallback([] { throw std::runtime_error("queued boom"); });
    // Not a std::exception, so it takes SafeRun's catch-all branch; both branches must log, which
    // makes two exception entries.
    MainThreadDispatcher::EnqueueCallback([] { throw 42; });
    MainThreadDispatcher::EnqueueCallback([&] { seen.push_back("b"); });
  });
  Step();
  EXPECT_EQ(seen, (Lines{"a", "b"}));
  auto exceptions = log.Messages(engine::LogType::Exception);
  ASSERT_EQ(exceptions.size(), 2u);
  EXPECT_NE(exceptions[0].find("queued boom"), std::string::npos);

  EXPECT_NO_THROW(MainThreadDispatcher::EnqueueCallback([] { throw std::logic_error("inline boom"); }));
  EXPECT_TRUE(log.Contains("inline boom"));
}

TEST_F(MainThreadDispatcherTest, BeforeTheDispatcherWakesMainThreadWorkIsQueuedBehindANewDispatcher) {
  EXPECT_FALSE(MainThreadDispatcher::IsMainThread());
  EXPECT_EQ(GameObject::Find("MainThreadDispatcher"), nullptr);
  bool ran = false;
  MainThreadDispatcher::EnqueueCallback([&] { ran = true; });
  // Even on the main thread the action is queued here, because the dispatcher had not woken when
  // the call began. The call itself creates the dispatcher, and its Awake stores the thread id
  // checked below.
  EXPECT_FALSE(ran);
  EXPECT_NE(GameObject::Find("MainThreadDispatcher"), nullptr);
  EXPECT_TRUE(MainThreadDispatcher::IsMainThread());
  Step();
  EXPECT_TRUE(ran);
}

TEST_F(MainThreadDispatcherTest, ASecondDispatcherDestroysItselfAndTheFirstSurvivesSceneLoads) {
  MainThreadDispatcher::Bootstrap();
  MainThreadDispatcher* first = MainThreadDispatcher::Instance();
  auto* extra = GameObject::Create("Extra");
  // Awake finds the first dispatcher registered and destroys "Extra" as a whole, not just the
  // component.
  extra->AddComponent<MainThreadDispatcher>();
  engine::SceneManager::RegisterScene("Next", [] { GameObject::Create("Thing"); });
  engine::SceneManager::LoadScene("Next");
  Step(2);
  EXPECT_EQ(GameObject::Find("Extra"), nullptr);
  EXPECT_EQ(MainThreadDispatcher::Instance(), first);
  EXPECT_EQ(GameObject::Find("MainThreadDispatcher"), first->gameObject());
  EXPECT_EQ(engine::detail::AllGameObjects().size(), 2u);  // the dispatcher and the new scene's object
}

TEST_F(MainThreadDispatcherTest, RoutinesStartOnTheDispatcherInlineOrAtTheNextDrain) {
  MainThreadDispatcher::Bootstrap();
  std::vector<int> inlineFrames, queuedFrames;
  // Moves the frame count to 1, the value the inline routine records as it starts.
  Step();
  MainThreadDispatcher::EnqueueRoutine(RecordFrames(&inlineFrames));
  EXPECT_EQ(inlineFrames, std::vector<int>{1});
  OnOtherThread([&] { MainThreadDispatcher::EnqueueRoutine(RecordFrames(&queuedFrames)); });
  EXPECT_TRUE(queuedFrames.empty());
  Step();
  // The queued routine starts inside the drain of frame 2; checking the front ignores any later
  // resumes.
  EXPECT_EQ(queuedFrames.front(), 2);

  // The routines belong to the dispatcher: they end with it.
  engine::Object::DestroyImmediate(MainThreadDispatcher::Instance()->gameObject());
  auto before = inlineFrames.size();
  Step(2);
  EXPECT_EQ(inlineFrames.size(), before);
}

TEST_F(MainThreadDispatcherTest, MissingWorkIsIgnoredAndRoutinesNeedARegisteredDispatcher) {
  MainThreadDispatcher::EnqueueCallback(nullptr);
  MainThreadDispatcher::EnqueueRoutine(engine::Routine{});
  // Both calls return on the empty argument before reaching the code that would create a
  // dispatcher.
  EXPECT_EQ(GameObject::Find("MainThreadDispatcher"), nullptr);

  MainThreadDispatcher::Bootstrap();
  engine::Object::DestroyImmediate(GameObject::Find("MainThreadDispatcher"));
  std::vector<int> frames;
  // The thread id outlives the destroyed dispatcher, so this takes the inline path, finds no
  // instance and drops the routine. Building a routine runs none of its body, so no frame is
  // recorded either.
  MainThreadDispatcher::EnqueueRoutine(RecordFrames(&frames));  // still the main thread: nothing happens
  Step();
  EXPECT_TRUE(frames.empty());
  EXPECT_EQ(GameObject::Find("MainThreadDispatcher"), nullptr);
}

TEST_F(MainThreadDispatcherTest, WorkQueuedWhileNoDispatcherExistsIsKeptForTheNextOne) {
  MainThreadDispatcher::Bootstrap();
  engine::Object::DestroyImmediate(GameObject::Find("MainThreadDispatcher"));
  Lines seen;
  OnOtherThread([&] {
    MainThreadDispatcher::EnqueueCallback([&] { seen.push_back("first"); });
    MainThreadDispatcher::EnqueueCallback([&] { seen.push_back("second"); });
    EXPECT_EQ(MainThreadDispatcher::Instance(), nullptr);
  });
  auto warnings = log.Messages(engine::LogType::Warning);
  // Two enqueues and one Instance call each report the absence, but only the first finds the
  // warned flag clear.
  ASSERT_EQ(warnings.size(), 1u);
  EXPECT_NE(warnings[0].find("[MainThreadDispatcher] No dispatcher alive"), std::string::npos);

  // Two steps leave room for the posted creation and then for the new dispatcher's drain.
  Step(2);
  EXPECT_EQ(seen, (Lines{"first", "second"}));
  EXPECT_NE(GameObject::Find("MainThreadDispatcher"), nullptr);
}

TEST_F(MainThreadDispatcherTest, TheQueueOutlivesAnEngineResetAndTheNextDispatcherDrainsIt) {
  MainThreadDispatcher::Bootstrap();
  engine::Object::DestroyImmediate(GameObject::Find("MainThreadDispatcher"));
  Lines seen;
  OnOtherThread([&] { MainThreadDispatcher::EnqueueCallback([&] { seen.push_back("kept"); }); });
  engine::Engine::Reset();  // drops the engine's posted work, the creation request with it
  // Registering clears the creation flag left set by the lost request. Were it still set, the
  // enqueue further down would post no new request and "again" would stay in the queue.
  MainThreadDispatcher::Bootstrap();
  Step();
  EXPECT_EQ(seen, Lines{"kept"});

  // Later absences still ask for a dispatcher again.
  engine::Object::DestroyImmediate(GameObject::Find("MainThreadDispatcher"));
  OnOtherThread([&] { MainThreadDispatcher::EnqueueCallback([&] { seen.push_back("again"); }); });
  Step(2);
  EXPECT_EQ(seen, (Lines{"kept", "again"}));
}

TEST_F(MainThreadDispatcherTest, WorkAddedByOtherThreadsDuringADrainRunsInTheSameDrain) {
  MainThreadDispatcher::Bootstrap();
  Lines seen;
  OnOtherThread([&] {
    MainThreadDispatcher::EnqueueCallback([&] {
      seen.push_back("outer");
      // The helper thread has joined, so "late" is queued before "nested inline" is issued. It
      // still comes last: the inline call runs at once, while "late" waits for the drain loop's
      // next pop.
      OnOtherThread([&] { MainThreadDispatcher::EnqueueCallback([&] { seen.push_back("late"); }); });
      MainThreadDispatcher::EnqueueCallback([&] { seen.push_back("nested inline"); });
    });
  });
  Step();
  EXPECT_EQ(seen, (Lines{"outer", "nested inline", "late"}));
}

class MainThreadDispatcherThreadedTest : public testsupport::EngineTest {};

// Four producers race while the main thread keeps stepping: nothing is lost, each producer's work runs
// in its order, all of it on the main thread.
TEST_F(MainThreadDispatcherThreadedTest, ProducersRacingTheDrainKeepEveryCallbackInOrder) {
  MainThreadDispatcher::Bootstrap();
  constexpr int kProducers = 4;
  constexpr int kEach = 5000;
  // Needs no lock, since the callbacks that fill it and the total that reads it both run on the
  // main thread.
  std::vector<std::vector<int>> received(kProducers);
  std::atomic<int> offMain{0};
  std::atomic<int> started{0};
  std::vector<std::thread> producers;
  for (int p = 0; p < kProducers; ++p) {
    producers.emplace_back([&, p] {
      // Each producer waits until all four have started, so their pushes overlap.
      started.fetch_add(1);
      while (started.load() < kProducers) std::this_thread::yield();
      for (int i = 0; i < kEach; ++i) {
        MainThreadDispatcher::EnqueueCallback([&received, &offMain, p, i] {
          if (!MainThreadDispatcher::IsMainThread()) offMain.fetch_add(1);
          // Recorded before the throw, so a callback that fails still counts towards the total.
          received[static_cast<std::size_t>(p)].push_back(i);
          if (i % 997 == 0) throw std::runtime_error("producer " + std::to_string(p));
        });
      }
    });
  }
  auto total = [&] {
    std::size_t n = 0;
    for (auto& r : received) n += r.size();
    return n;
  };
  // The frame limit ends the loop if work goes missing, so the size checks below report it instead
  // of the test hanging.
  for (int frame = 0; frame < 100000 && total() < std::size_t{kProducers} * kEach; ++frame) Step();
  for (auto& t : producers) t.join();
  Step();
  EXPECT_EQ(offMain.load(), 0);
  for (int p = 0; p < kProducers; ++p) {
    const auto& r = received[static_cast<std::size_t>(p)];
    ASSERT_EQ(r.size(), std::size_t{kEach});
    for (int i = 0; i < kEach; ++i) ASSERT_EQ(r[static_cast<std::size_t>(i)], i) << "producer " << p;
  }
  // Multiples of 997 below 5000 are 0, 997, 1994, 2991, 3988 and 4985: 5000 / 997 gives 5, plus
  // one for zero. Four producers make 24 logged exceptions.
  EXPECT_EQ(log.Messages(engine::LogType::Exception).size(), std::size_t{kProducers} * (kEach / 997 + 1));
}

TEST(MpscQueueThreadedTest, ConcurrentPushAndPopLoseNothingAndKeepEachProducersOrder) {
  tarn::MpscQueue<std::pair<int, int>> queue;
  constexpr int kProducers = 4, kEach = 20000;
  std::vector<std::thread> producers;
  for (int p = 0; p < kProducers; ++p)
    producers.emplace_back([&, p] {
      for (int i = 0; i < kEach; ++i) queue.Push({p, i});
    });
  std::vector<int> next(kProducers, 0);
  int popped = 0;
  std::pair<int, int> v;
  while (popped < kProducers * kEach) {
    if (!queue.TryPop(v)) continue;
    // Each producer has its own expected counter: its first value must be 0, then 1, and so on.
    // Values of different producers may interleave freely, but a lost, repeated or reordered one
    // breaks the match.
    ASSERT_EQ(v.second, next[static_cast<std::size_t>(v.first)]++);
    ++popped;
  }
  for (auto& t : producers) t.join();
  EXPECT_TRUE(queue.Empty());
}

}  // namespace
