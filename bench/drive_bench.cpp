// The drive's cost as the player meets it: the Freeroam_Newmap scene with the car, its controls,
// camera, HUD and trip statistics, driven through the whole frame loop for an hour of game time
// (180,000 fixed steps of 0.02 s) with the gas held and the arrows swerving it, back to the start every half
// minute; and one frame of one fixed step.
#include <benchmark/benchmark.h>

#include <string>

#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/scene.h"
#include "engine/core/statics.h"
#include "engine/core/time.h"
#include "engine/ui/event_systems.h"
#include "game/drive/drive_scene.h"
#include "game/drive/menu_controller.h"
#include "game/drive/vehicle_controller.h"
#include "game/state/car_templates.h"
#include "game/state/the_manager.h"

namespace {

void Touch(const std::string& path, bool down) {
  engine::GameObject* control = engine::GameObject::FindByPath("Canvas/HUD/Controls/" + path);
  if (!control) return;
  if (down) {
    engine::ExecuteEvents::PointerDown(control, {});
  } else {
    engine::ExecuteEvents::PointerUp(control, {});
  }
}

// Loads the drive and lets the car settle on its wheels.
void StartDrive() {
  engine::Statics::ResetAll();
  game::RegisterCarTemplates();
  game::RegisterDriveScene();
  engine::SceneManager::LoadScene(game::kDriveScene);
  engine::Engine::RunFor(2.0);
}

// Runs frames until the fixed clock has passed that many seconds more.
void DriveFor(double seconds) {
  const double until = engine::Time::fixedTime() + seconds - 0.01;
  while (engine::Time::fixedTime() < until) engine::Engine::Step();
}

void BM_DriveAnHour(benchmark::State& state) {
  for (auto _ : state) {
    state.PauseTiming();
    StartDrive();
    state.ResumeTiming();
    game::MenuController* menu = game::MenuController::Ins();
    engine::Transform* car = game::TheManager::vehicle_controller->transform();
    const engine::Vector3 startPosition = car->position();
    const engine::Quaternion startRotation = car->rotation();
    float runMetres = 0.f;
    Touch("Gas", true);
    // Half a minute down the road with a swerve each way, then back to the start: 120 runs make the hour.
    for (int run = 0; run < 120; ++run) {
      DriveFor(2.0);
      Touch("Arrows/Right", true);
      DriveFor(0.1);
      Touch("Arrows/Right", false);
      DriveFor(1.0);
      Touch("Arrows/Left", true);
      DriveFor(0.1);
      Touch("Arrows/Left", false);
      DriveFor(26.8);
      runMetres = engine::Vector3::Distance(startPosition, car->position());
      if (menu) menu->StopAndTeleCar(startPosition, startRotation);
    }
    state.PauseTiming();
    // What was driven, so a car stuck or fallen off shows in the figures.
    state.counters["metresPerRun"] = runMetres;
    state.counters["fixedSteps"] = engine::Time::fixedTime() / engine::Time::fixedDeltaTime();
    engine::Statics::ResetAll();
    state.ResumeTiming();
  }
}
BENCHMARK(BM_DriveAnHour)->Unit(benchmark::kSecond)->Iterations(1);

// One frame of one fixed step with the car on the road, gas held; back to the start before the road ends.
void BM_DriveFixedStep(benchmark::State& state) {
  StartDrive();
  engine::Engine::SetFrameSeconds(0.02);
  game::MenuController* menu = game::MenuController::Ins();
  engine::Transform* car = game::TheManager::vehicle_controller->transform();
  const engine::Vector3 startPosition = car->position();
  const engine::Quaternion startRotation = car->rotation();
  Touch("Gas", true);
  int steps = 0;
  for (auto _ : state) {
    engine::Engine::Step();
    if (++steps % 1500 == 0 && menu) {
      state.PauseTiming();
      menu->StopAndTeleCar(startPosition, startRotation);
      state.ResumeTiming();
    }
  }
  engine::Statics::ResetAll();
}
BENCHMARK(BM_DriveFixedStep)->Unit(benchmark::kMicrosecond);

}  // namespace
