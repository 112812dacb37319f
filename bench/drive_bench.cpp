// The drive's cost as the player meets it, read against the physics engine's own raycast vehicle (one
// car on a static plane, 0.02 s steps) measured in the same run: the Freeroam_Newmap scene with the car,
// its controls, camera, HUD and trip statistics, one fixed step at a time and for an hour of game time;
// the whole app driven for an hour by a scenario, the garage left idle for an hour, and the heap in use
// over a day of driving. A drive in which the car covers no road fails, and so does a session that does
// not exit cleanly or ends short of its last probe or away from its scene.
#include <benchmark/benchmark.h>
#include <malloc.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <initializer_list>
#include <optional>
#include <string>
#include <vector>

#include "app/runner/operations.h"
#include "app/runner/session.h"
#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/scene.h"
#include "engine/core/statics.h"
#include "engine/core/time.h"
#include "engine/physics/bare_vehicle.h"
#include "engine/ui/event_systems.h"
#include "game/drive/drive_scene.h"
#include "game/drive/menu_controller.h"
#include "game/drive/vehicle_controller.h"
#include "game/state/car_templates.h"
#include "game/state/the_manager.h"

namespace {

constexpr double kHour = 3600.0;
constexpr long kStepsPerHour = 180000;
constexpr long kStepsPerRun = engine::BareVehicle::kStepsPerRun;
// Less than this from the start at the end of a run is a car that did not drive.
constexpr float kLeastMetresPerRun = 20.f;

// What a player taps when the drive asks: the rating prompt's close button, "give up" on a challenge
// offer, and "continue" after a speed camera's capture.
constexpr const char* kClosePrompt = "IarPopup/Prompt/Close";
constexpr const char* kGiveUpOffer = "GameEventManager/Canvas/Popup/GiveUp";
constexpr const char* kCameraContinue = "DrivePanels/Captured/Continue";

double SecondsSince(std::chrono::steady_clock::time_point start) {
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// The bare vehicle's hour taken just before and just after a measured hour, so that a machine that
// slows down or speeds up in between weighs on both sides of the ratio alike.
struct BareHourAround {
  double before = engine::BareVehicleSeconds(kStepsPerHour);
  double Seconds() const { return (before + engine::BareVehicleSeconds(kStepsPerHour)) / 2.0; }
};

engine::GameObject* Active(const std::string& path) {
  engine::GameObject* go = engine::GameObject::FindByPath(path);
  return go && go->activeInHierarchy() ? go : nullptr;
}

void Touch(const std::string& control, bool down) {
  engine::GameObject* go = Active("Canvas/HUD/Controls/" + control);
  if (!go) return;
  if (down) {
    engine::ExecuteEvents::PointerDown(go, {});
  } else {
    engine::ExecuteEvents::PointerUp(go, {});
  }
}

// Taps each of those buttons that shows, as a player would.
void Answer(std::initializer_list<const char*> buttons) {
  for (const char* path : buttons)
    if (engine::GameObject* go = Active(path)) engine::ExecuteEvents::PointerClick(go, {});
}
// Answers the prompt, the offer and the capture when they show.
void AnswerPopups() { Answer({kClosePrompt, kGiveUpOffer, kCameraContinue}); }

// The player's car, its start, and the way back there.
struct Car {
  game::MenuController* menu = nullptr;
  engine::Transform* transform = nullptr;
  engine::Vector3 start;
  engine::Quaternion startRotation;

  float metresFromStart() const { return engine::Vector3::Distance(start, transform->position()); }
  void BackToStart() const {
    if (menu) menu->StopAndTeleCar(start, startRotation);
  }
};

Car PlayerCar() {
  Car car;
  car.menu = game::MenuController::Ins();
  if (game::VehicleController* vehicle = game::TheManager::vehicle_controller.get()) {
    car.transform = vehicle->transform();
    car.start = car.transform->position();
    car.startRotation = car.transform->rotation();
  }
  return car;
}

// Loads the drive, answers its prompt and lets the car settle on its wheels.
Car StartDrive() {
  engine::Statics::ResetAll();
  game::RegisterCarTemplates();
  game::RegisterDriveScene();
  engine::SceneManager::LoadScene(game::kDriveScene);
  engine::Engine::Step();
  AnswerPopups();
  engine::Engine::RunFor(2.0);
  return PlayerCar();
}

// Runs frames, answering what pops up, until the fixed clock has passed that many seconds more;
// false when the clock stands still.
bool DriveFor(double seconds) {
  const double until = engine::Time::fixedTime() + seconds - 0.01;
  int stillFrames = 0;
  while (engine::Time::fixedTime() < until) {
    const double before = engine::Time::fixedTime();
    engine::Engine::Step();
    if (engine::Time::frameCount() % 50 == 0) AnswerPopups();
    stillFrames = engine::Time::fixedTime() == before ? stillFrames + 1 : 0;
    if (stillFrames > 1000) return false;
  }
  return true;
}

// Half a minute down the road with a swerve each way; the distance from the start at its end.
bool DriveARun(const Car& car, float& metres) {
  struct Swerve {
    const char* arrow;
    double after;
  };
  bool drove = DriveFor(2.0);
  for (const Swerve& swerve : {Swerve{"Arrows/Right", 1.0}, Swerve{"Arrows/Left", 26.8}}) {
    Touch(swerve.arrow, true);
    drove = drove && DriveFor(0.1);
    Touch(swerve.arrow, false);
    drove = drove && DriveFor(swerve.after);
  }
  metres = car.metresFromStart();
  return drove;
}

void BM_BareVehicleStep(benchmark::State& state) {
  engine::BareVehicle car;
  for (auto _ : state) car.Step();
  state.counters["metresFromStart"] = car.metresFromStart();
}
BENCHMARK(BM_BareVehicleStep)->Unit(benchmark::kMicrosecond);

void BM_BareVehicleHour(benchmark::State& state) {
  for (auto _ : state) {
    engine::BareVehicle car;
    for (long i = 0; i < kStepsPerHour; ++i) car.Step();
    benchmark::DoNotOptimize(car.metresFromStart());
  }
}
BENCHMARK(BM_BareVehicleHour)->Unit(benchmark::kMillisecond)->Iterations(1);

// One frame of one fixed step with the car on the road, gas held; back to the start every half minute.
// Twenty runs, so the check that the car drove sees whole runs.
void BM_DriveFixedStep(benchmark::State& state) {
  const Car car = StartDrive();
  if (!car.transform) {
    state.SkipWithError("the drive has no car");
    engine::Statics::ResetAll();
    return;
  }
  engine::Engine::SetFrameSeconds(0.02);
  Touch("Gas", true);
  long steps = 0;
  float least = 1e9f;
  double seconds = 0;
  for (auto _ : state) {
    const auto start = std::chrono::steady_clock::now();
    engine::Engine::Step();
    seconds += SecondsSince(start);
    state.PauseTiming();
    if (++steps % kStepsPerRun == 0) {
      least = std::min(least, car.metresFromStart());
      car.BackToStart();
    }
    if (steps % 50 == 0) AnswerPopups();
    state.ResumeTiming();
  }
  engine::Statics::ResetAll();
  if (least < kLeastMetresPerRun) {
    state.SkipWithError("the car covered no road");
    return;
  }
  const double bare = engine::BareVehicleSeconds(steps);
  state.counters["leastMetresPerRun"] = least;
  state.counters["bareStepUs"] = bare / static_cast<double>(steps) * 1e6;
  state.counters["xBareStep"] = seconds / bare;
}
BENCHMARK(BM_DriveFixedStep)->Unit(benchmark::kMicrosecond)->Iterations(20 * kStepsPerRun);

// An hour of the scene: 120 runs of half a minute.
void BM_DriveAnHour(benchmark::State& state) {
  for (auto _ : state) {
    state.PauseTiming();
    const BareHourAround bare;
    const Car car = StartDrive();
    state.ResumeTiming();
    const auto start = std::chrono::steady_clock::now();
    float least = 1e9f;
    bool drove = car.transform != nullptr;
    if (drove) Touch("Gas", true);
    for (int run = 0; run < 120 && drove; ++run) {
      float metres = 0.f;
      drove = DriveARun(car, metres);
      least = std::min(least, metres);
      car.BackToStart();
    }
    const double seconds = SecondsSince(start);
    state.PauseTiming();
    const double fixedSteps = engine::Time::fixedTime() / engine::Time::fixedDeltaTime();
    engine::Statics::ResetAll();
    if (!drove || least < kLeastMetresPerRun) {
      state.SkipWithError("the car covered no road");
      return;
    }
    state.counters["leastMetresPerRun"] = least;
    state.counters["fixedSteps"] = fixedSteps;
    state.counters["xBareHour"] = seconds / bare.Seconds();
    state.ResumeTiming();
  }
}
BENCHMARK(BM_DriveAnHour)->Unit(benchmark::kSecond)->Iterations(1);

// ---- Through the app ----

// What a session's probe steps saw: when the step was due, the scene, the heap in use and how far the
// car was from the start.
struct Probe {
  double at = 0;
  double due = -1;  // the step's own time, counted as the scenario counts it
  std::string scene;
  std::size_t heapInUse = 0;
  float metresFromStart = 0.f;
};
std::vector<Probe> g_probes;
// Where the car started, taken at the first trip back.
std::optional<Car> g_start;

void ComposeWithProbes() {
  app::ComposeApp();
  g_start.reset();
  app::Operations::Register("benchProbe", [](const nlohmann::json& args) {
    Probe p;
    p.at = engine::Time::realtimeSinceStartupAsDouble();
    p.due = args.empty() ? -1.0 : args[0].get<double>();
    p.scene = engine::SceneManager::GetActiveScene().name();
    p.heapInUse = mallinfo2().uordblks;
    if (g_start && game::TheManager::vehicle_controller) p.metresFromStart = g_start->metresFromStart();
    g_probes.push_back(p);
    return nlohmann::json();
  });
  // The small map's walls end every straight drive within a minute: back to the start instead.
  app::Operations::Register("benchBackToStart", [](const nlohmann::json&) {
    if (!game::TheManager::vehicle_controller) return nlohmann::json();
    if (g_start) {
      g_start->BackToStart();
    } else {
      g_start = PlayerCar();
    }
    return nlohmann::json();
  });
  // The challenge offer's "give up" and the speed camera's "continue", tapped when they show.
  app::Operations::Register("benchAnswerOffers", [](const nlohmann::json&) {
    Answer({kGiveUpOffer, kCameraContinue});
    return nlohmann::json();
  });
}

app::Step At(double at, std::string action, nlohmann::json args = nlohmann::json::object()) {
  app::Step step;
  step.at = at;
  step.action = std::move(action);
  step.args = std::move(args);
  return step;
}
app::Step Tap(double at, const std::string& path) { return At(at, "tap", {{"path", path}}); }
app::Step Press(double at, const std::string& control, bool down) {
  return At(at, down ? "press" : "release", {{"path", "Canvas/HUD/Controls/" + control}});
}
app::Step Call(double at, const std::string& op) { return At(at, "call", {{"op", op}}); }
app::Step ProbeAt(double at) { return At(at, "call", {{"op", "benchProbe"}, {"args", {at}}}); }
app::Step WaitForTheGarage() {
  app::Step wait;
  wait.action = "waitScene";
  wait.args = {{"name", "Garage"}};
  return wait;
}

// From the garage into the drive, then the gas held with a swerve each way and back to the start every
// half minute, and the challenge offer and the speed camera answered every two seconds when they show;
// a probe every ten minutes and one a second before the end.
app::Scenario DrivingScenario(double seconds) {
  app::Scenario s;
  s.seconds = seconds;
  s.steps.push_back(WaitForTheGarage());
  s.steps.push_back(At(8, "loadScene", {{"name", "Freeroam_Newmap"}}));
  s.steps.push_back(Tap(8.1, kClosePrompt));
  s.steps.push_back(Press(12, "Gas", true));
  s.steps.push_back(Call(12, "benchBackToStart"));
  for (double t = 12; t + 30 < seconds; t += 30) {
    for (double tap = 0.5; tap < 30; tap += 2) {
      s.steps.push_back(Call(t + tap, "benchAnswerOffers"));
      if (tap == 2.5 || tap == 4.5) {
        const char* arrow = tap == 2.5 ? "Arrows/Right" : "Arrows/Left";
        s.steps.push_back(Press(t + tap + 1.1, arrow, true));
        s.steps.push_back(Press(t + tap + 1.2, arrow, false));
      }
    }
    if (static_cast<long>(t - 12) % 600 == 0) s.steps.push_back(ProbeAt(t + 29.9));
    s.steps.push_back(Call(t + 30, "benchBackToStart"));
  }
  s.steps.push_back(ProbeAt(seconds - 1));
  return s;
}

// The garage left alone from the moment it shows, probed a second before the end.
app::Scenario IdleGarageScenario(double seconds) {
  app::Scenario s;
  s.seconds = seconds;
  s.steps.push_back(WaitForTheGarage());
  s.steps.push_back(ProbeAt(seconds - 1));
  return s;
}

// One untraced session on a fresh data folder: its exit code and wall seconds.
struct AppRun {
  int exit = -1;
  double seconds = 0;
};

AppRun RunApp(const app::Scenario& scenario) {
  const std::filesystem::path data = std::filesystem::temp_directory_path() / "tarn_drive_bench";
  std::filesystem::remove_all(data);
  app::Options options;
  options.dataDir = data.string();
  options.quiet = true;
  g_probes.clear();
  const auto start = std::chrono::steady_clock::now();
  AppRun run;
  run.exit = app::RunSession(options, scenario, ComposeWithProbes);
  run.seconds = SecondsSince(start);
  std::filesystem::remove_all(data);
  return run;
}

// Fails the benchmark and answers false unless the session did the work it was timed for: it exited
// cleanly (every step ran and none missed), and its last probe, the one a second before its end, found
// it in that scene.
bool DidItsWork(benchmark::State& state, const AppRun& run, const app::Scenario& scenario, const std::string& scene) {
  static std::string why;
  if (run.exit != 0) {
    why = "the session exited with " + std::to_string(run.exit);
  } else if (g_probes.empty() || g_probes.back().due != *scenario.seconds - 1) {
    why = "the session ended before its last probe";
  } else if (g_probes.back().scene != scene) {
    why = "the session ended in the scene '" + g_probes.back().scene + "', not '" + scene + "'";
  } else {
    return true;
  }
  state.SkipWithError(why.c_str());
  return false;
}

// The least distance from the start at the end of a probed run; 0 without probes.
float LeastProbedMetres() {
  if (g_probes.empty()) return 0.f;
  float least = g_probes.front().metresFromStart;
  for (const Probe& p : g_probes) least = std::min(least, p.metresFromStart);
  return least;
}

// Times an hour of the session against the bare vehicle's; answers false (and fails the benchmark)
// when the session did not do its work, or was to drive and its car covered no road.
bool TimeAppHour(benchmark::State& state, const app::Scenario& scenario, const std::string& scene, bool drives) {
  state.PauseTiming();
  const BareHourAround bare;
  state.ResumeTiming();
  const AppRun run = RunApp(scenario);
  state.PauseTiming();
  if (!DidItsWork(state, run, scenario, scene)) return false;
  if (drives) {
    const float metres = LeastProbedMetres();
    if (metres < kLeastMetresPerRun) {
      state.SkipWithError("the car covered no road");
      return false;
    }
    state.counters["leastMetresPerRun"] = metres;
  }
  state.counters["xBareHour"] = run.seconds / bare.Seconds();
  state.ResumeTiming();
  return true;
}

void BM_AppDriveAnHour(benchmark::State& state) {
  const app::Scenario scenario = DrivingScenario(kHour);
  for (auto _ : state)
    if (!TimeAppHour(state, scenario, game::kDriveScene, true)) return;
}
BENCHMARK(BM_AppDriveAnHour)->Unit(benchmark::kSecond)->Iterations(1);

void BM_AppIdleGarageHour(benchmark::State& state) {
  const app::Scenario scenario = IdleGarageScenario(kHour);
  for (auto _ : state)
    if (!TimeAppHour(state, scenario, "Garage", false)) return;
}
BENCHMARK(BM_AppIdleGarageHour)->Unit(benchmark::kSecond)->Iterations(1);

// The heap in use (glibc's count, which the process's resident size hides behind free heap) from the
// end of the first hour of driving to the end of the day.
void BM_AppDriveADayHeap(benchmark::State& state) {
  const app::Scenario scenario = DrivingScenario(24 * kHour);
  for (auto _ : state) {
    const AppRun run = RunApp(scenario);
    state.PauseTiming();
    if (!DidItsWork(state, run, scenario, game::kDriveScene)) return;
    const auto hourOne =
        std::find_if(g_probes.begin(), g_probes.end(), [](const Probe& p) { return p.at >= kHour; });
    if (LeastProbedMetres() < kLeastMetresPerRun || hourOne == g_probes.end()) {
      state.SkipWithError("the car covered no road");
      return;
    }
    const double growth = static_cast<double>(g_probes.back().heapInUse) - static_cast<double>(hourOne->heapInUse);
    state.counters["heapAfterHourMB"] = static_cast<double>(hourOne->heapInUse) / 1e6;
    state.counters["heapGrowthMB"] = growth / 1e6;
    state.ResumeTiming();
  }
}
BENCHMARK(BM_AppDriveADayHeap)->Unit(benchmark::kSecond)->Iterations(1);

}  // namespace
