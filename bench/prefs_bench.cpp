// How long the app's preference saves take: the batch of changed records written on pause, and the
// flush after an impression counter changes.

#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>
#include <memory>
#include <string>

#include "engine/prefs/player_prefs.h"
#include "engine/prefs/sqlite_pref_store.h"

namespace {

namespace fs = std::filesystem;

// Eight changed records of about 1 KB each, written in one save (WAL, synchronous=NORMAL).
void BM_PrefsSaveEightRecords(benchmark::State& state) {
  const fs::path dir = fs::temp_directory_path() / ("tarn_prefs_bench_" + std::to_string(::getpid()));
  fs::remove_all(dir);
  {
    engine::SqlitePrefStore store(dir / "prefs.db");
    std::string record(1024, 'x');
    int round = 0;
    for (auto _ : state) {
      for (int i = 0; i < 8; ++i) {
        record[0] = static_cast<char>('a' + (round + i) % 26);
        store.Set("record" + std::to_string(i), record);
      }
      ++round;
      if (!store.Save()) state.SkipWithError("save failed");
    }
  }
  std::error_code ec;
  fs::remove_all(dir, ec);
}
BENCHMARK(BM_PrefsSaveEightRecords)->Unit(benchmark::kMicrosecond);

// An interstitial's impression as the channel counts it: its placement's count and the total, then
// the flush, in a database that already holds a player's few hundred keys.
void BM_PrefsFlushedCounterWrite(benchmark::State& state) {
  const fs::path dir = fs::temp_directory_path() / ("tarn_prefs_bench_counter_" + std::to_string(::getpid()));
  fs::remove_all(dir);
  engine::PlayerPrefs::SetStore(std::make_unique<engine::SqlitePrefStore>(dir / "prefs.db"));
  for (int i = 0; i < 300; ++i) engine::PlayerPrefs::SetString("key" + std::to_string(i), std::string(200, 'k'));
  if (!engine::PlayerPrefs::Save()) state.SkipWithError("save failed");
  std::int32_t count = 0;
  for (auto _ : state) {
    ++count;
    engine::PlayerPrefs::SetInt("fa_count_fa4_mb", count);
    engine::PlayerPrefs::SetInt("fa_total_impression", count);
    if (!engine::PlayerPrefs::Save()) state.SkipWithError("save failed");
  }
  engine::PlayerPrefs::SetStore(nullptr);
  std::error_code ec;
  fs::remove_all(dir, ec);
}
BENCHMARK(BM_PrefsFlushedCounterWrite)->Unit(benchmark::kMicrosecond);

}  // namespace
