#pragma once
// Command-line options of the app runner and the exit codes it answers with.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace app {

// The process exit codes.
enum ExitCode : int {
  kExitOk = 0,           // the session ran to its end and kept what it was asked to keep
  kExitStepFailed = 1,   // a scenario step missed or never ran, or an authored scene or event file did not
                         // build as written
  kExitBadInput = 2,     // a bad option, scenario file, trace file or data folder; nothing was run
  kExitNotKept = 3,      // trace records were lost, the preferences could not be saved, or another
                         // session holds the data folder (and this one did not run)
  kExitInterrupted = 130,  // SIGINT (SIGTERM answers 143); the session still ended and saved
};

// Longest session and longest wait, in seconds; the bounds of --seconds and of a scenario's numbers.
inline constexpr double kMaxSeconds = 24 * 3600;

struct Options {
  std::string dataDir;       // empty: the per-user data folder
  std::string scenarioPath;  // empty: the default session
  std::string tracePath;     // empty: no trace file
  std::optional<double> seconds;  // virtual (or real) seconds to run; the scenario's or the default
  bool realtime = false;
  bool quiet = false;        // no readable account on the console
};

// What the command line asks for.
struct CommandLine {
  enum class Outcome { Run, Help, Version, Bad };
  Outcome outcome = Outcome::Run;
  Options options;
  // For Help and Version the text to print on stdout; for Bad the one-line reason and a hint.
  std::string text;
};

CommandLine ParseCommandLine(const std::vector<std::string>& args);
// $XDG_DATA_HOME/tarn-car-game, else ~/.local/share/tarn-car-game, else ./data.
std::string DefaultDataDir();
// A decimal number written as the C locale does ("12.5", "1e3"; never "1,5", "0x1p3", " 1"), finite.
std::optional<double> ParseNumber(std::string_view text);

}  // namespace app
