#include "framework/tracking/firebase_analytics_bridge.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <atomic>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "engine/core/delegate.h"
#include "framework/ads/testing/ads_test_assets.h"
#include "platform/sdks.h"
#include "testsupport/engine_fixture.h"

namespace tarn {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;
using Bridge = FirebaseAnalyticsBridge;

// What reaches Firebase Analytics, from any thread.
class RecordingAnalytics : public platform::IFirebaseAnalytics {
 public:
  // The hook is copied under the lock and called after it is released, so it may log through the
  // bridge and come back into this method without a deadlock.
  void LogEventWithParameters(std::string_view name, std::vector<platform::Parameter> parameters) override {
    std::function<void(std::string_view)> hook;
    {
      std::lock_guard lock(mutex_);
      events_.emplace_back(name);
      parameters_.push_back(std::move(parameters));
      hook = onEvent;
    }
    if (hook) hook(name);
  }
  void SetUserProperty(std::string_view name, std::string_view value) override {
    std::lock_guard lock(mutex_);
    properties_.push_back(std::string(name) + "=" + std::string(value));
  }
  void SetAnalyticsCollectionEnabled(bool) override {}

  std::vector<std::string> events() const {
    std::lock_guard lock(mutex_);
    return events_;
  }
  std::vector<std::vector<platform::Parameter>> parameters() const {
    std::lock_guard lock(mutex_);
    return parameters_;
  }
  std::vector<std::string> properties() const {
    std::lock_guard lock(mutex_);
    return properties_;
  }

  // Runs after each event is recorded, on the sending thread.
  std::function<void(std::string_view)> onEvent;

 private:
  mutable std::mutex mutex_;
  std::vector<std::string> events_;
  std::vector<std::vector<platform::Parameter>> parameters_;
  std::vector<std::string> properties_;
};

// Remote configuration as the bridge sees it: a ready flag and the readiness event.
class FakeReadiness {
 public:
  // Both lambdas hold this object's address, so the source is usable only while this object lives.
  void Install() {
    Bridge::SetReadinessSource({[this] { return ready.load(); },
                                [this](std::function<void()> handler) { return onReady.Subscribe(std::move(handler)); }});
  }
  // As remote configuration does it: the flag first, then the event.
  void BecomeReady() {
    ready = true;
    onReady.Invoke();
  }

  // Atomic because logging threads read it through the source while the main thread sets it.
  std::atomic<bool> ready{false};
  engine::Event<> onReady;
};

class FirebaseAnalyticsBridgeTest : public testsupport::EngineTest {
 protected:
  // The log is cleared last, so that messages written during the setup do not count in tests that
  // expect an empty log.
  void SetUp() override {
    assets.WriteSettings(DebugPreset::FullDebug);
    firebase.Install();
    log.Clear();
  }

  // The bridge's flow-log lines, without the "[sys][adslogic] FirebaseAnalytics " head.
  std::vector<std::string> BridgeLines() const {
    static const std::string head = "[sys][adslogic] FirebaseAnalytics ";
    std::vector<std::string> lines;
    for (const std::string& m : log.Messages())
      if (m.starts_with(head)) lines.push_back(m.substr(head.size()));
    return lines;
  }

  testing::ScopedAssetFolder assets;
  RecordingAnalytics analytics;
  // Declared after the recorder and therefore destroyed before it: the SDK access stops using the
  // recorder while it still exists.
  engine::Subscription analyticsUse = platform::Sdks::Use(analytics);
  FakeReadiness firebase;
};

// Follows events through the three stages: queued, flushed by the readiness event, then sent
// directly once the queue is empty.
TEST_F(FirebaseAnalyticsBridgeTest, EventsWaitForFirebaseAndGoOutInTheirOrderThenDirectly) {
  Bridge::LogEvent("first");
  Bridge::LogEvent("second", {platform::Parameter("car", 3), platform::Parameter("mode", "drift")});
  Bridge::LogEvent("third");
  EXPECT_THAT(analytics.events(), IsEmpty());
  EXPECT_EQ(Bridge::PendingCount(), 3u);

  firebase.BecomeReady();
  Bridge::LogEvent("fourth", {platform::Parameter("n", 1)});
  Bridge::LogEvent("fifth");

  EXPECT_THAT(analytics.events(), ElementsAre("first", "second", "third", "fourth", "fifth"));
  EXPECT_THAT(analytics.parameters()[1],
              ElementsAre(platform::Parameter("car", 3), platform::Parameter("mode", "drift")));
  // A queued event reports params=0 when it has none, while a direct one leaves the part out, as
  // the line for fifth shows. The pending number includes the event just queued.
  EXPECT_THAT(BridgeLines(), ElementsAre("cached event=first params=0 pending=1",
                                         "cached event=second params=2 pending=2",
                                         "cached event=third params=0 pending=3", "flush cached events count=3",
                                         "event=fourth params=1", "event=fifth"));
  EXPECT_EQ(Bridge::PendingCount(), 0u);
}

// The flush handler returns on an empty queue before it reaches its log line.
TEST_F(FirebaseAnalyticsBridgeTest, ReadinessWithNothingQueuedWritesNoFlushLine) {
  firebase.BecomeReady();
  EXPECT_THAT(BridgeLines(), IsEmpty());
  Bridge::LogEvent("direct");
  EXPECT_THAT(analytics.events(), ElementsAre("direct"));
}

// Changes and extends the caller's vector after logging; the queue must still hold the single
// parameter with the value 1.
TEST_F(FirebaseAnalyticsBridgeTest, AQueuedEventKeepsTheParametersItWasLoggedWith) {
  std::vector<platform::Parameter> parameters = {platform::Parameter("level", 1)};
  Bridge::LogEvent("level_up", parameters);
  parameters[0] = platform::Parameter("level", 99);
  parameters.emplace_back("extra", "x");
  firebase.BecomeReady();
  ASSERT_THAT(analytics.events(), ElementsAre("level_up"));
  EXPECT_THAT(analytics.parameters()[0], ElementsAre(platform::Parameter("level", 1)));
}

TEST_F(FirebaseAnalyticsBridgeTest, UserPropertiesGoOutAtOnceAndEmptyNamesAreDroppedSilently) {
  Bridge::SetUserProperty("user_network", "organic");
  EXPECT_THAT(analytics.properties(), ElementsAre("user_network=organic"));
  EXPECT_EQ(Bridge::PendingCount(), 0u);

  // The property set above wrote its own log line, which would spoil the check for an empty log at
  // the end.
  log.Clear();
  Bridge::LogEvent("");
  Bridge::LogEvent("", {platform::Parameter("a", 1)});
  Bridge::SetUserProperty("", "x");
  // Had an empty name been queued, this flush would send it and write a line; both checks below
  // would notice.
  firebase.BecomeReady();
  EXPECT_THAT(analytics.events(), IsEmpty());
  EXPECT_THAT(analytics.properties(), ElementsAre("user_network=organic"));
  EXPECT_THAT(log.Messages(), IsEmpty());
}

TEST_F(FirebaseAnalyticsBridgeTest, WithoutAReadinessSourceFirebaseCountsAsNotReady) {
  // An empty source has neither callback: the bridge counts as not ready, and the subscription
  // made in SetUp is dropped.
  Bridge::SetReadinessSource({});
  Bridge::LogEvent("early");
  EXPECT_THAT(analytics.events(), IsEmpty());
  EXPECT_EQ(Bridge::PendingCount(), 1u);
  firebase.BecomeReady();  // the event of a source that was replaced no longer flushes
  EXPECT_THAT(analytics.events(), IsEmpty());
}

// Remote configuration became ready before it was plugged in, so its readiness event was missed: the
// next event sends the queue first instead of overtaking it.
TEST_F(FirebaseAnalyticsBridgeTest, AMissedReadinessEventStillSendsTheQueueBeforeLaterEvents) {
  Bridge::LogEvent("a");
  Bridge::LogEvent("b");
  // Sets the flag without raising the event, so nothing flushes until the next log call sees the
  // flag.
  firebase.ready = true;
  Bridge::LogEvent("c");
  // Logging c puts it behind a and b and then flushes all three within that call. The later d
  // finds the queue empty and goes out directly.
  EXPECT_THAT(analytics.events(), ElementsAre("a", "b", "c"));
  EXPECT_EQ(Bridge::PendingCount(), 0u);
  Bridge::LogEvent("d");
  EXPECT_THAT(analytics.events(), ElementsAre("a", "b", "c", "d"));
}

// Firebase that never becomes ready must not grow the queue for the whole run.
TEST_F(FirebaseAnalyticsBridgeTest, TheQueueIsBoundedByDroppingTheOldestAndCountsWhatItDropped) {
  constexpr std::size_t extra = 3;
  // Logs e0 to e1002, that is 1003 events for 1000 places. The 1001st pushes out e0, the next two
  // push out e1 and e2, and one warning is written for each.
  for (std::size_t i = 0; i < Bridge::MaxPendingEvents + extra; ++i) Bridge::LogEvent("e" + std::to_string(i));
  EXPECT_EQ(Bridge::PendingCount(), Bridge::MaxPendingEvents);
  EXPECT_EQ(Bridge::DroppedCount(), extra);

  std::vector<std::string> warnings = log.Messages(engine::LogType::Warning);
  ASSERT_EQ(warnings.size(), extra);
  // The last warning names e2 and carries the running total of 3, not a count of one.
  EXPECT_EQ(warnings.back(), "[sys][adslogic] FirebaseAnalytics cached queue full: dropped oldest event=e2 dropped=3 limit=" +
                                 std::to_string(Bridge::MaxPendingEvents));

  firebase.BecomeReady();
  const std::vector<std::string> sent = analytics.events();
  ASSERT_EQ(sent.size(), Bridge::MaxPendingEvents);
  // What remains is e3 to e1002, exactly 1000 events, so both ends of the sent list are checked.
  EXPECT_EQ(sent.front(), "e" + std::to_string(extra));
  EXPECT_EQ(sent.back(), "e" + std::to_string(Bridge::MaxPendingEvents + extra - 1));
  EXPECT_EQ(BridgeLines().back(), "flush cached events count=" + std::to_string(Bridge::MaxPendingEvents));
}

// The flush sends outside the lock: an event logged from inside a send (here by the SDK's own
// callback) neither deadlocks nor overtakes the rest of the queue.
TEST_F(FirebaseAnalyticsBridgeTest, AnEventLoggedWhileTheFlushSendsQueuesBehindIt) {
  Bridge::LogEvent("a");
  Bridge::LogEvent("b");
  bool once = false;
  analytics.onEvent = [&](std::string_view name) {
    // Reacts to the first a only, so the hook logs one extra event and cannot keep feeding the
    // flush.
    if (name == "a" && !once) {
      once = true;
      // Zero although b is still unsent: the flush has already swapped both events out of the
      // queue into its batch.
      EXPECT_EQ(Bridge::PendingCount(), 0u);
      Bridge::LogEvent("from_send");
    }
  };
  firebase.BecomeReady();
  // The extra event is queued because a flush is running, and goes out as a second batch after b.
  // The single flush line counts both batches, 2 + 1 = 3.
  EXPECT_THAT(analytics.events(), ElementsAre("a", "b", "from_send"));
  EXPECT_EQ(BridgeLines().back(), "flush cached events count=3");
}

// Adds nothing to the fixture; it gives the threaded test a suite name of its own.
class FirebaseAnalyticsBridgeThreadedTest : public FirebaseAnalyticsBridgeTest {};

// Threads log while the main thread reports Firebase ready: every event goes out exactly once, and
// each thread's events keep their order.
TEST_F(FirebaseAnalyticsBridgeThreadedTest, LoggingAcrossTheReadinessKeepsEveryEventOnceAndInOrder) {
  assets.WriteSettings(DebugPreset::Off);
  // 4 * 250 = 1000 is exactly the limit, and an event is dropped only when the size goes above it,
  // so a queue holding all of them loses none.
  constexpr int threads = 4;
  constexpr int perThread = 250;
  // All of them fit the cache: the workers may log everything before the main thread reports ready.
  static_assert(threads * perThread <= static_cast<int>(Bridge::MaxPendingEvents));
  std::atomic<int> started{0};
  std::vector<std::thread> workers;
  for (int t = 0; t < threads; ++t) {
    // The thread number is captured by value because the loop variable changes; the counter is
    // shared by reference.
    workers.emplace_back([t, &started] {
      ++started;
      for (int i = 0; i < perThread; ++i) {
        // Mixes both overloads, so events with and without parameters cross the change to ready.
        if (i % 3 == 0) {
          Bridge::LogEvent("t" + std::to_string(t) + "_" + std::to_string(i), {platform::Parameter("i", i)});
        } else {
          Bridge::LogEvent("t" + std::to_string(t) + "_" + std::to_string(i));
        }
      }
    });
  }
  while (started.load() < threads) std::this_thread::yield();
  // The workers have all started but may be anywhere in their loops, so their events can be queued
  // before the flush, queued behind it or sent directly.
  firebase.BecomeReady();
  // Any thread may have run a flush. After the joins they have all finished, so the recorded list
  // is final.
  for (std::thread& w : workers) w.join();

  const std::vector<std::string> sent = analytics.events();
  ASSERT_EQ(sent.size(), static_cast<std::size_t>(threads * perThread));
  // Holds the next index expected from each thread. Order is checked within a thread only, since
  // events of different threads may interleave.
  std::vector<int> next(threads, 0);
  for (const std::string& name : sent) {
    const auto underscore = name.find('_');
    // For t2_17 the underscore is at position 2, which gives thread 2 and index 17.
    const int t = std::stoi(name.substr(1, underscore - 1));
    const int i = std::stoi(name.substr(underscore + 1));
    // A lost, repeated or swapped event breaks its thread's sequence here. Together with the total
    // of 1000 this proves that each event arrived once.
    ASSERT_EQ(i, next[t]) << "thread " << t << " out of order";
    ++next[t];
  }
  EXPECT_EQ(Bridge::PendingCount(), 0u);
}

}  // namespace
}  // namespace tarn
