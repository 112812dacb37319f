/*
 * Turns command-line arguments into a CommandLine that holds either filled options or an outcome
 * with a text to print. ParseCommandLine binds the options to CLI11, which runs the small
 * validators here during the parse, and ParseNumber serves both the check of --seconds and its
 * final conversion. Defaults from the environment are filled in after a successful parse, so help,
 * version and error results return before that step.
 */
#include "app/runner/options.h"

#include <CLI/CLI.hpp>

#include <charconv>
#include <cmath>
#include <cstdlib>
#include <sstream>

namespace app {

namespace {

constexpr const char* kExitCodes =
    "Scenario bounds (a value out of them is refused with its file and JSON path, exit 2):\n"
    "  seconds, at, wait and drag seconds  0 to 86400 (a scenario's seconds above 0)\n"
    "  timeScale                           0 to 100\n"
    "  tilt x, y, z                        -16 to 16 (g)\n"
    "  screen positions                    -100000 to 100000 pixels\n"
    "  device screen dpi                   1 to 10000\n"
    "  device clock                        the whole run within 0001-01-01T00:00:00Z .. 9999-12-31T23:59:59.999Z\n"
    "\n"
    "Exit codes:\n"
    "  0    the session ran to its end and kept what it was asked to keep\n"
    "  1    a scenario step missed (a tap, press, release, drag or text on no object or one that does not take\n"
    "       it, a scene that does not exist, an unknown operation, a failed call, a step the session ended\n"
    "       before), or an authored scene or event file did not build as written\n"
    "  2    bad input: an option, the scenario file, the trace file or the data folder; nothing ran\n"
    "  3    the session could not keep what it was asked to keep (trace records lost, preferences unsaved),\n"
    "       or another session holds the data folder and this one did not run\n"
    "  130  interrupted (SIGINT; 143 for SIGTERM): the session ended early and saved\n";

// Answers the reason an option value is refused, or an empty text.
std::string CheckSeconds(const std::string& text) {
  // Zero is refused and kMaxSeconds itself is accepted; text that is not a number gets the same
  // message as a number out of range.
  auto value = ParseNumber(text);
  if (value && *value > 0 && *value <= kMaxSeconds) return {};
  return "needs a positive number of seconds (at most a day), got '" + text + "'";
}

// Refuses an explicit empty value, which ParseCommandLine could not tell from an option left out:
// an empty dataDir is given the default.
std::string CheckNotEmpty(const std::string& text) { return text.empty() ? "needs a value, got ''" : ""; }

}  // namespace

std::optional<double> ParseNumber(std::string_view text) {
  double value = 0;
  const char* end = text.data() + text.size();
  auto [ptr, ec] = std::from_chars(text.data(), end, value, std::chars_format::general);
  // The whole text must be one finite number: "1e3" gives 1000, while "5s" stops before the s,
  // "inf" parses but is not finite, and empty text sets an error.
  if (ec != std::errc() || ptr != end || !std::isfinite(value)) return std::nullopt;
  return value;
}

std::string DefaultDataDir() {
  // A variable set to empty counts as unset. With HOME=/home/u and no XDG_DATA_HOME the result is
  // /home/u/.local/share/tarn-car-game; with neither, it is a folder relative to the working
  // directory.
  if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg) return std::string(xdg) + "/tarn-car-game";
  if (const char* home = std::getenv("HOME"); home && *home) return std::string(home) + "/.local/share/tarn-car-game";
  return "data";
}

CommandLine ParseCommandLine(const std::vector<std::string>& args) {
  CommandLine out;
  Options& o = out.options;
  CLI::App cli("Runs the car game headless on a simulated phone and prints a readable account of what happens.",
               "tarn_app");
  cli.set_version_flag("--version", std::string("tarn_app ") + TARN_APP_VERSION);
  const CLI::Validator notEmpty(CheckNotEmpty, "", "");
  cli.add_option("--data-dir", o.dataDir,
                 "where the preference database lives, for one session at a time; a second run there is a later "
                 "launch (default " +
                     DefaultDataDir() + ")")
      ->type_name("DIR")
      ->check(notEmpty);
  cli.add_option("--scenario", o.scenarioPath, "a JSON scenario: device, SDK scripts, remote values and timed steps")
      ->type_name("FILE")
      ->check(notEmpty);
  cli.add_option("--trace", o.tracePath, "write one JSON object per line for everything that happens")
      ->type_name("FILE")
      ->check(notEmpty);
  // Kept as text so that CheckSeconds sees what was typed and an absent option leaves o.seconds
  // untouched.
  std::string seconds;
  cli.add_option("--seconds", seconds, "how long to run (virtual seconds unless --realtime); default 60, at most 86400")
      ->type_name("N")
      ->check(CLI::Validator(CheckSeconds, "", ""));
  cli.add_flag("--realtime", o.realtime, "pace frames on the wall clock instead of the virtual clock");
  cli.add_flag("--quiet", o.quiet, "no readable account on the console");
  cli.footer(kExitCodes);

  // A program name goes first because CLI11 does not read that entry as an argument; without it
  // the first real one would be lost. The other pointers borrow from args, which outlives the
  // parse.
  std::vector<const char*> argv{"tarn_app"};
  for (const auto& a : args) argv.push_back(a.c_str());
  try {
    // Help and version requests arrive as exceptions derived from ParseError, so their handlers
    // must stand before the general one or they would be reported as bad input.
    cli.parse(static_cast<int>(argv.size()), argv.data());
  } catch (const CLI::CallForHelp&) {
    out.outcome = CommandLine::Outcome::Help;
    out.text = cli.help();
    return out;
  } catch (const CLI::CallForVersion& e) {
    out.outcome = CommandLine::Outcome::Version;
    out.text = std::string(e.what()) + "\n";
    return out;
  } catch (const CLI::ParseError& e) {
    out.outcome = CommandLine::Outcome::Bad;
    out.text = std::string("tarn_app: ") + e.what() + "\nRun 'tarn_app --help' for the options.\n";
    return out;
  }
  if (!seconds.empty()) o.seconds = ParseNumber(seconds);
  if (o.dataDir.empty()) o.dataDir = DefaultDataDir();
  return out;
}

}  // namespace app
