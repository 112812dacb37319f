#pragma once
// A scenario: the device and SDK scripts, how long to run, and timed steps on the main thread.
//
// {
//   "seconds": 30,                       how long to run (default 60, at most 86400)
//   "device":   {...},                   the simulated device (platform::Device::Configure)
//   "firebase": {...},                   Firebase App / Remote Config scripts
//   ...                                  "http", "attribution", "android", "admob", "ump", "region"
//   "steps": [                           run in order; "at" waits for that many seconds of real time
//     {"at": 2.0, "do": "tap", "path": "Canvas/Play"},        taps an active object by its path
//     {"do": "listTappables"},                                 the paths that take taps, into the trace
//     {"do": "wait", "seconds": 1.5},
//     {"do": "pause"}, {"do": "resume"},                       the app to the background and back
//     {"do": "timeScale", "value": 0},                         0 to 100
//     {"do": "call", "op": "FA_Show", "args": ["home"]},       an operation by name
//     {"do": "key", "key": "F10"},                             a key press for one frame
//     {"do": "mark", "text": "anything"},                      a marker record in the trace
//     {"do": "press", "path": "Canvas/HUD/Controls/Gas"},    a pointer down on a control ("position": [x, y] optional)
//     {"do": "release", "path": "Canvas/HUD/Controls/Gas"},  and up again
//     {"do": "touch", "position": [50, 2350]},               a finger on the screen for one frame, in pixels
//     {"do": "drag", "path": "Screens/DragScreen", "from": [540, 1200], "to": [1040, 1200], "seconds": 0.5},
//                                                            a pointer pressed, dragged and released on a control
//     {"do": "text", "path": "Canvas/Timer"},                the text of a label, into the trace
//     {"do": "tilt", "x": 0.3, "y": 0, "z": 0},              the device's acceleration (in g) from now on
//     {"do": "loadScene", "name": "Freeroam_Newmap"},        a scene behind the loading screen
//     {"do": "quit"}
//   ]
// }
// Any other top-level section or step field is refused, as are numbers out of their bounds.

#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace app {

// The largest time scale a step may set.
inline constexpr double kMaxTimeScale = 100;
// The largest acceleration a tilt step may give on each axis, in g: what a phone's sensor reads at most.
inline constexpr double kMaxTilt = 16;

struct Step {
  std::optional<double> at;  // real seconds since start
  std::string action;
  nlohmann::json args = nlohmann::json::object();
};

struct Scenario {
  std::optional<double> seconds;
  nlohmann::json sections = nlohmann::json::object();  // everything but "seconds" and "steps"
  std::vector<Step> steps;
};

// Parses a scenario text; on failure answers nullopt with "<JSON pointer>: <what is wrong>".
std::optional<Scenario> ParseScenario(const std::string& text, std::string& error);
// The same from a file; the error starts with the file's name.
std::optional<Scenario> LoadScenario(const std::string& path, std::string& error);

}  // namespace app
