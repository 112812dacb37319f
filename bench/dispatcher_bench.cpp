// Main-thread dispatcher throughput: callbacks queued by four producer threads and drained by the
// frame loop, with producers racing the drain, and the drain alone over a queue filled beforehand.
#include <benchmark/benchmark.h>

#include <atomic>
#include <thread>
#include <vector>

#include "engine/core/engine.h"
#include "engine/core/statics.h"
#include "framework/common/main_thread_dispatcher.h"

namespace {

constexpr int kProducers = 4;
constexpr int kPerProducer = 1 << 18;
// Widened to long before multiplying: 4 * 262144 = 1048576 callbacks per iteration.
constexpr long kTotal = long{kProducers} * kPerProducer;

// Relaxed order is enough since only the count is read, but the counter must outlive every queued
// callback.
void Produce(std::atomic<long>* ran) {
  for (int i = 0; i < kPerProducer; ++i)
    tarn::MainThreadDispatcher::EnqueueCallback([ran] { ran->fetch_add(1, std::memory_order_relaxed); });
}

void BM_DispatcherWith4ProducersRacingTheDrain(benchmark::State& state) {
  // Drops what an earlier benchmark left in the engine's statics; the dispatcher is then set up
  // before any producer starts.
  engine::Statics::ResetAll();
  tarn::MainThreadDispatcher::Bootstrap();
  for (auto _ : state) {
    std::atomic<long> ran{0};
    std::vector<std::thread> producers;
    for (int p = 0; p < kProducers; ++p) producers.emplace_back(Produce, &ran);
    while (ran.load(std::memory_order_relaxed) < kTotal) engine::Engine::Step();
    // All callbacks have run by now, so every producer has finished queuing and the join waits
    // only for threads to exit.
    for (auto& t : producers) t.join();
  }
  state.SetItemsProcessed(state.iterations() * kTotal);
}
// Wall time, because the work is spread over several threads and the main thread's CPU time alone
// would misstate the rate.
BENCHMARK(BM_DispatcherWith4ProducersRacingTheDrain)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_DispatcherDrainOfAQueueFilledBy4Producers(benchmark::State& state) {
  engine::Statics::ResetAll();
  tarn::MainThreadDispatcher::Bootstrap();
  for (auto _ : state) {
    state.PauseTiming();
    std::atomic<long> ran{0};
    std::vector<std::thread> producers;
    for (int p = 0; p < kProducers; ++p) producers.emplace_back(Produce, &ran);
    // Joined while the clock is paused, so the timed part starts with the full queue and no
    // competing producers.
    for (auto& t : producers) t.join();
    state.ResumeTiming();
    // A single frame has to run the whole queue; the count check after it fails the benchmark
    // otherwise.
    engine::Engine::Step();
    if (ran.load() != kTotal) state.SkipWithError("the drain left callbacks behind");
  }
  state.SetItemsProcessed(state.iterations() * kTotal);
}
BENCHMARK(BM_DispatcherDrainOfAQueueFilledBy4Producers)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
