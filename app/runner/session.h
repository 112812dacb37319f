#pragma once
// One run of the app: sets the engine, the store and the simulated device up, boots the first scene,
// runs the scenario's steps in the frame loop and shuts down so the next run is a later launch.

#include <functional>
#include <string>

#include "app/runner/options.h"
#include "app/runner/scenario.h"

namespace app {

// The scene the engine boots into, and the app's first scene, loaded from it behind the loading screen.
inline constexpr const char* kBootScene = "Boot";
inline constexpr const char* kFirstScene = "Splash";
// The default length of a session without a scenario.
inline constexpr double kDefaultSeconds = 60.0;

// Registers the app's scenes, start-up hooks and named operations. Called once per session after the
// engine reset.
void ComposeApp();

// Runs a whole session and answers the process exit code (0 when the session ran to its end).
int RunSession(const Options& options);
// The same with an already parsed scenario, and the composition to run (tests add their own scenes).
int RunSession(const Options& options, const Scenario& scenario,
               const std::function<void()>& compose = ComposeApp);

}  // namespace app
