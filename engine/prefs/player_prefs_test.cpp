/*
 * Exercises the static preference facade: typed reads and defaults, deletion, swapping stores,
 * observer reports, the statics reset and concurrent use. Trace turns each reported operation into
 * a line of text, so a test can compare a whole sequence at once. Its registration ends with it,
 * so reports stop at the end of its scope.
 */
#include "engine/prefs/player_prefs.h"

#include <gtest/gtest.h>

#include <cmath>
#include <thread>

#include "engine/core/log.h"
#include "engine/core/statics.h"
#include "engine/prefs/memory_pref_store.h"

namespace engine {
namespace {

// Collects the reported operations as "op key value" lines.
struct Trace {
  std::vector<std::string> lines;
  // The lambda captures this, so a Trace has to stay where it was built. The registration is
  // declared after lines and is therefore destroyed first, before the vector its observer writes
  // to.
  PrefObserverRegistration registration = PlayerPrefs::AddObserver([this](const PrefChange& c) {
    std::string line = std::string(c.op) + " " + c.key;
    if (c.value) {
      std::visit(
          [&](const auto& v) {
            if constexpr (std::is_same_v<std::decay_t<decltype(v)>, std::string>) {
              line += " \"" + v + "\"";
            } else {
              // std::to_string gives a float six decimals, so 0.5f is recorded as 0.500000.
              line += " " + std::to_string(v);
            }
          },
          *c.value);
    }
    lines.push_back(line);
  });
};

TEST(PlayerPrefs, TypedValuesAndDefaults) {
  EXPECT_EQ(PlayerPrefs::GetInt("missing"), 0);
  EXPECT_EQ(PlayerPrefs::GetInt("missing", -3), -3);
  EXPECT_EQ(PlayerPrefs::GetFloat("missing"), 0.f);
  EXPECT_EQ(PlayerPrefs::GetString("missing"), "");
  EXPECT_EQ(PlayerPrefs::GetString("missing", "def"), "def");

  // The lowest int32 and a float without an exact binary form show that values come back unchanged
  // at the edges.
  PlayerPrefs::SetInt("coins", std::numeric_limits<std::int32_t>::min());
  PlayerPrefs::SetFloat("volume", 0.1f);
  PlayerPrefs::SetString("name", "Fahrer \xC3\xBC");
  EXPECT_EQ(PlayerPrefs::GetInt("coins", 5), std::numeric_limits<std::int32_t>::min());
  EXPECT_EQ(PlayerPrefs::GetFloat("volume", 5.f), 0.1f);
  EXPECT_EQ(PlayerPrefs::GetString("name", "x"), "Fahrer \xC3\xBC");

  // Each key keeps the type it was written with; reading it as another type gives the default.
  EXPECT_EQ(PlayerPrefs::GetFloat("coins", 2.5f), 2.5f);
  EXPECT_EQ(PlayerPrefs::GetString("coins", "d"), "d");
  EXPECT_EQ(PlayerPrefs::GetInt("volume", 7), 7);
  EXPECT_EQ(PlayerPrefs::GetInt("name", 8), 8);
  EXPECT_EQ(PlayerPrefs::GetFloat("name", 9.f), 9.f);

  PlayerPrefs::SetString("coins", "10");  // writing another type replaces the value
  EXPECT_EQ(PlayerPrefs::GetInt("coins", -1), -1);
  EXPECT_EQ(PlayerPrefs::GetString("coins"), "10");
}

TEST(PlayerPrefs, HasDeleteAndDeleteAll) {
  PlayerPrefs::SetInt("a", 1);
  PlayerPrefs::SetString("b", "");
  EXPECT_TRUE(PlayerPrefs::HasKey("a"));
  EXPECT_TRUE(PlayerPrefs::HasKey("b"));  // an empty text is still a value
  EXPECT_FALSE(PlayerPrefs::HasKey("c"));
  PlayerPrefs::DeleteKey("a");
  // Deleting a key that was never set has to pass quietly.
  PlayerPrefs::DeleteKey("never there");
  EXPECT_FALSE(PlayerPrefs::HasKey("a"));
  EXPECT_EQ(PlayerPrefs::GetInt("a", 4), 4);
  PlayerPrefs::SetFloat("c", 1.f);
  PlayerPrefs::DeleteAll();
  EXPECT_FALSE(PlayerPrefs::HasKey("b"));
  EXPECT_FALSE(PlayerPrefs::HasKey("c"));
  EXPECT_TRUE(PlayerPrefs::Save());
}

TEST(PlayerPrefs, SetStoreRoutesCallsToIt) {
  auto store = std::make_unique<MemoryPrefStore>();
  // The value goes in before ownership passes, so reading 12 through the facade proves that this
  // very store is in use.
  store->Set("level", std::int32_t{12});
  PlayerPrefs::SetStore(std::move(store));
  EXPECT_EQ(PlayerPrefs::GetInt("level"), 12);
  PlayerPrefs::SetStore(nullptr);  // stands for a fresh store, never a crash
  EXPECT_FALSE(PlayerPrefs::HasKey("level"));
  PlayerPrefs::SetInt("level", 1);
  EXPECT_EQ(PlayerPrefs::GetInt("level"), 1);
}

TEST(PlayerPrefsObserver, ReportsEveryOperationUntilUnregistered) {
  std::vector<std::string> lines;
  {
    Trace trace;
    PlayerPrefs::SetInt("coins", 5);
    PlayerPrefs::SetFloat("volume", 0.5f);
    PlayerPrefs::SetString("name", "Max");
    PlayerPrefs::GetInt("coins");  // reads are not reported
    PlayerPrefs::HasKey("coins");
    PlayerPrefs::DeleteKey("coins");
    PlayerPrefs::DeleteAll();
    PlayerPrefs::Save();
    // Copied while the trace lives, because the comparison runs after its scope has ended.
    lines = trace.lines;
    EXPECT_TRUE(trace.registration.active());
  }
  // delete_all and save report an empty key and no value, so the separator leaves one trailing
  // space after the operation.
  EXPECT_EQ(lines, (std::vector<std::string>{"set_int coins 5", "set_float volume 0.500000",
                                             "set_string name \"Max\"", "delete coins", "delete_all ",
                                             "save "}));
  PlayerPrefs::SetInt("after", 1);  // the destroyed trace must not be called
}

TEST(PlayerPrefsObserver, ObserversMayUsePrefsAndThrowingOnesDoNotStopOthers) {
  MemoryLogSink sink;
  auto logRegistration = Logger::Instance().AddSink(&sink);
  // Registered first and thus called first, so seen can reach 1 only if the loop goes on after the
  // exception. The read inside the second observer reports nothing and does not raise the count.
  auto thrower = PlayerPrefs::AddObserver([](const PrefChange&) { throw std::runtime_error("observer broke"); });
  int seen = 0;
  auto reentrant = PlayerPrefs::AddObserver([&](const PrefChange& c) {
    ++seen;
    if (c.op == "set_int") {
      EXPECT_EQ(PlayerPrefs::GetInt(c.key), 3);  // no deadlock: called outside the lock
    }
  });
  PlayerPrefs::SetInt("k", 3);
  EXPECT_EQ(seen, 1);
  EXPECT_TRUE(sink.Contains("observer broke"));
}

TEST(PlayerPrefsObserver, ResetInstallsFreshStoreAndDropsObservers) {
  Trace trace;
  PlayerPrefs::SetInt("kept?", 1);
  // The trace must be known to work first, or an unchanged count after the reset would prove
  // nothing.
  ASSERT_EQ(trace.lines.size(), 1u);
  Statics::ResetAll();
  EXPECT_FALSE(PlayerPrefs::HasKey("kept?"));
  EXPECT_FALSE(trace.registration.active());
  PlayerPrefs::SetInt("x", 2);
  EXPECT_EQ(trace.lines.size(), 1u);
  Trace fresh;  // new observers work after a reset; the old registration's end is harmless
  PlayerPrefs::SetInt("y", 3);
  EXPECT_EQ(fresh.lines, std::vector<std::string>{"set_int y 3"});
}

TEST(PlayerPrefsThreaded, ConcurrentWritersReadersAndObservers) {
  // Observers run on the thread that made the change, so several threads can enter this one at
  // once and the counter has to be atomic.
  std::atomic<int> reported{0};
  auto counter = PlayerPrefs::AddObserver([&](const PrefChange&) { reported.fetch_add(1); });
  constexpr int kThreads = 4;
  constexpr int kWrites = 200;
  std::vector<std::thread> threads;
  for (int t = 0; t < kThreads; ++t) {
    threads.emplace_back([t] {
      const std::string key = "key" + std::to_string(t);
      for (int i = 0; i < kWrites; ++i) {
        PlayerPrefs::SetInt(key, i);
        // Each thread writes a key of its own, so its last write must be what it reads, whatever
        // the others do.
        EXPECT_EQ(PlayerPrefs::GetInt(key, -1), i);
        // Registered and dropped in each round, so the observer list changes while other threads
        // are copying it.
        auto transient = PlayerPrefs::AddObserver([](const PrefChange&) {});
        PlayerPrefs::GetString("shared");
      }
    });
  }
  for (auto& thread : threads) thread.join();
  // Only the sets are reported, 4 * 200 = 800 of them, and the counter stays registered
  // throughout. Each key ends at 199.
  EXPECT_EQ(reported.load(), kThreads * kWrites);
  for (int t = 0; t < kThreads; ++t) EXPECT_EQ(PlayerPrefs::GetInt("key" + std::to_string(t)), kWrites - 1);
}

}  // namespace
}  // namespace engine
