// Frame-loop costs: an empty frame, a frame of 1,000 behaviours, a routine resume, and a headless
// minute of virtual time.
#include <benchmark/benchmark.h>

#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/mono_behaviour.h"
#include "engine/core/statics.h"

namespace {

struct Counter : engine::MonoBehaviour {
  int ticks = 0;
  void Update() override { ++ticks; }
};

void BM_EmptyFrame(benchmark::State& state) {
  engine::Statics::ResetAll();
  for (auto _ : state) engine::Engine::Step();
}
BENCHMARK(BM_EmptyFrame);

void BM_FrameWith1000Behaviours(benchmark::State& state) {
  engine::Statics::ResetAll();
  for (int i = 0; i < 1000; ++i) engine::GameObject::Create("Obj")->AddComponent<Counter>();
  engine::Engine::Step();
  for (auto _ : state) engine::Engine::Step();
}
BENCHMARK(BM_FrameWith1000Behaviours);

engine::Routine Spin(long* resumes) {
  for (;;) {
    ++*resumes;
    co_await engine::NextFrame{};
  }
}

// 1,000 routines waiting a frame each: the frame's cost over 1,000 is the cost of one resume.
void BM_RoutineResume(benchmark::State& state) {
  engine::Statics::ResetAll();
  auto* host = engine::GameObject::Create("Host")->AddComponent<Counter>();
  long resumes = 0;
  for (int i = 0; i < 1000; ++i) host->StartCoroutine(Spin(&resumes));
  engine::Engine::Step();
  long before = resumes;
  for (auto _ : state) engine::Engine::Step();
  state.SetItemsProcessed(resumes - before);
}
BENCHMARK(BM_RoutineResume);

void BM_HeadlessIdleMinute(benchmark::State& state) {
  for (auto _ : state) {
    engine::Statics::ResetAll();
    engine::Engine::RunFor(60.0);
  }
}
BENCHMARK(BM_HeadlessIdleMinute)->Unit(benchmark::kMillisecond);

}  // namespace
