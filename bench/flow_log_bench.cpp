// Costs of the ad-flow log: a line its preset turns off (no factory call, no allocation) and a line
// written to the engine's in-memory sink with its history entry.

#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdlib>
#include <new>
#include <string>

#include "engine/core/log.h"
#include "engine/core/statics.h"
#include "framework/diagnostics/net_flow_debug_system.h"
#include "framework/remoteconfig/net_configs_so.h"

// The replaced operator new below hands out malloc memory that the replaced delete frees; g++ sees
// new paired with free once they are inlined and would warn about a mismatch that is not one.
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"

namespace {

std::atomic<long> g_allocations{0};

}  // namespace

// Every allocation of the process is counted, so the off path can show it allocates nothing.
void* operator new(std::size_t size) {
  g_allocations.fetch_add(1, std::memory_order_relaxed);
  if (void* p = std::malloc(size ? size : 1)) return p;
  throw std::bad_alloc();
}
void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }

namespace {

using tarn::Layer;
using tarn::Module;
using FDS = tarn::NetFlowDebugSystem;

bool UsePreset(tarn::DebugPreset preset) {
  engine::Statics::ResetAll();
  tarn::NetConfigsSO* settings = tarn::NetConfigsSO::Ins();
  if (!settings) return false;
  settings->debug_Preset = preset;
  FDS::ReloadFromConfig();
  return true;
}

void ReportAllocations(benchmark::State& state, long before, long factoryCalls) {
  state.counters["allocs_per_call"] = benchmark::Counter(
      static_cast<double>(g_allocations.load() - before) / static_cast<double>(state.iterations()));
  state.counters["factory_calls"] = static_cast<double>(factoryCalls);
}

// Preset Off: the line is refused before anything is built.
void BM_FlowLogLineOff(benchmark::State& state) {
  if (!UsePreset(tarn::DebugPreset::Off)) return state.SkipWithError("no settings asset");
  long factoryCalls = 0;
  int value = 7;
  auto message = [&] {
    ++factoryCalls;
    return "value=" + std::to_string(value);
  };
  auto details = [&](FDS::Detail& d) { d.AddKV("value", value); };
  const long before = g_allocations.load();
  for (auto _ : state) {
    FDS::Log(Layer::sys, Module::format_fa, "FA_Show Blocked", message, details);
    benchmark::ClobberMemory();
  }
  ReportAllocations(state, before, factoryCalls);
}
BENCHMARK(BM_FlowLogLineOff);

// Preset NormalDebug, a line of the group layer, which that preset drops.
void BM_FlowLogLineLayerOff(benchmark::State& state) {
  if (!UsePreset(tarn::DebugPreset::NormalDebug)) return state.SkipWithError("no settings asset");
  long factoryCalls = 0;
  auto message = [&] {
    ++factoryCalls;
    return std::string("group=fa_main");
  };
  const long before = g_allocations.load();
  for (auto _ : state) {
    FDS::Log(Layer::group, Module::fs_group, "Load", message);
    benchmark::ClobberMemory();
  }
  ReportAllocations(state, before, factoryCalls);
}
BENCHMARK(BM_FlowLogLineLayerOff);

// A flow opened and closed while logging is off: the shared do-nothing scope.
void BM_FlowLogFlowOff(benchmark::State& state) {
  if (!UsePreset(tarn::DebugPreset::Off)) return state.SkipWithError("no settings asset");
  const long before = g_allocations.load();
  for (auto _ : state) {
    auto scope = FDS::Flow(Layer::sys, Module::format_rw, "RW_Show");
    benchmark::DoNotOptimize(scope);
  }
  ReportAllocations(state, before, 0);
}
BENCHMARK(BM_FlowLogFlowOff);

// A written line: message built, rendered, kept in the history and handed to the in-memory sink.
void BM_FlowLogLineWritten(benchmark::State& state) {
  if (!UsePreset(tarn::DebugPreset::NormalDebug)) return state.SkipWithError("no settings asset");
  engine::MemoryLogSink sink;
  auto registration = engine::Logger::Instance().AddSink(&sink);
  long factoryCalls = 0;
  auto message = [&] {
    ++factoryCalls;
    return std::string("pos=fa0_ms group=fa_main");
  };
  long n = 0;
  for (auto _ : state) {
    FDS::Log(Layer::sys, Module::format_fa, "FA_Show CallCore", message);
    if ((++n & 4095) == 0) {
      state.PauseTiming();
      sink.Clear();
      state.ResumeTiming();
    }
  }
  state.counters["factory_calls"] = static_cast<double>(factoryCalls);
}
BENCHMARK(BM_FlowLogLineWritten);

// The same inside a flow, with two detail lines.
void BM_FlowLogLineWrittenWithDetails(benchmark::State& state) {
  if (!UsePreset(tarn::DebugPreset::NormalDebug)) return state.SkipWithError("no settings asset");
  engine::MemoryLogSink sink;
  auto registration = engine::Logger::Instance().AddSink(&sink);
  auto scope = FDS::Flow(Layer::sys, Module::format_fa, "FA_Show");
  auto message = [] { return std::string("pos=fa0_ms"); };
  auto details = [](FDS::Detail& d) { d.AddKV("capping", 45.5f).AddKV("impressions", 3); };
  long n = 0;
  for (auto _ : state) {
    FDS::Log(Layer::sys, Module::format_fa, "FA_Show Blocked", message, details);
    if ((++n & 4095) == 0) {
      state.PauseTiming();
      sink.Clear();
      state.ResumeTiming();
    }
  }
}
BENCHMARK(BM_FlowLogLineWrittenWithDetails);

}  // namespace
