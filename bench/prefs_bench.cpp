// How long the app's preference save takes for a typical batch of changed records.

#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>
#include <string>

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

}  // namespace
