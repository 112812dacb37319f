/*
 * Queues numbered callbacks from several threads at once, runs one frame and checks that each
 * callback ran on the main thread and in its own thread's posting order.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <vector>

#include "engine/core/engine.h"
#include "testsupport/engine_fixture.h"

namespace {

using MainThreadThreadedTest = testsupport::EngineTest;

TEST_F(MainThreadThreadedTest, WorkPostedFromManyThreadsRunsOnTheFrameLoopInEachThreadsOrder) {
  constexpr int kThreads = 4;
  constexpr int kEach = 500;
  // Only the posted callbacks append here, so no lock guards it while the producers run.
  std::vector<std::vector<int>> seen(kThreads);
  std::atomic<bool> offMain{false};
  std::vector<std::thread> producers;
  for (int t = 0; t < kThreads; ++t) {
    producers.emplace_back([&, t] {
      for (int i = 0; i < kEach; ++i) {
        engine::MainThread::Post([&, t, i] {
          if (!engine::Engine::IsMainThread()) offMain = true;
          seen[static_cast<std::size_t>(t)].push_back(i);
        });
      }
    });
  }
  // Joining first means every post is queued before the check and the frame that follow.
  for (auto& p : producers) p.join();
  EXPECT_TRUE(seen[0].empty()) << "nothing runs before a frame drains the queue";
  Step();
  EXPECT_FALSE(offMain);
  for (const auto& s : seen) {
    ASSERT_EQ(s.size(), static_cast<std::size_t>(kEach));
    for (int i = 0; i < kEach; ++i) EXPECT_EQ(s[static_cast<std::size_t>(i)], i);
  }
}

}  // namespace
