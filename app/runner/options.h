#pragma once
// Command-line options of the app runner.

#include <optional>
#include <string>
#include <vector>

namespace app {

struct Options {
  std::string dataDir;       // empty: the per-user data folder
  std::string scenarioPath;  // empty: the default session
  std::string tracePath;     // empty: no trace file
  std::optional<double> seconds;  // virtual (or real) seconds to run; the scenario's or the default
  bool realtime = false;
  bool quiet = false;        // no readable account on the console
};

// Parses argv; on a bad or missing value answers nullopt and fills error with a message and the usage.
std::optional<Options> ParseOptions(const std::vector<std::string>& args, std::string& error);
std::string Usage();
// $XDG_DATA_HOME/tarn-car-game, else ~/.local/share/tarn-car-game, else ./data.
std::string DefaultDataDir();

}  // namespace app
