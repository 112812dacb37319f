#include "app/runner/options.h"

#include <cstdlib>

#include "engine/text/parse.h"

namespace app {

std::string Usage() {
  return "usage: tarn_app [--data-dir DIR] [--scenario FILE] [--trace FILE] [--seconds N] [--realtime] [--quiet]\n"
         "  --data-dir DIR   where the preference database lives (a second run there is a later launch)\n"
         "  --scenario FILE  a JSON scenario: device, SDK scripts, remote values and timed steps\n"
         "  --trace FILE     write one JSON object per line for everything that happens\n"
         "  --seconds N      how long to run (virtual seconds unless --realtime)\n"
         "  --realtime       pace frames on the wall clock instead of the virtual clock\n"
         "  --quiet          no readable account on the console\n";
}

std::string DefaultDataDir() {
  if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg) return std::string(xdg) + "/tarn-car-game";
  if (const char* home = std::getenv("HOME"); home && *home) return std::string(home) + "/.local/share/tarn-car-game";
  return "data";
}

std::optional<Options> ParseOptions(const std::vector<std::string>& args, std::string& error) {
  Options o;
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string& a = args[i];
    auto value = [&](std::string& out) {
      if (i + 1 >= args.size() || args[i + 1].empty()) {
        error = "missing value for " + a + "\n" + Usage();
        return false;
      }
      out = args[++i];
      return true;
    };
    if (a == "--data-dir") {
      if (!value(o.dataDir)) return std::nullopt;
    } else if (a == "--scenario") {
      if (!value(o.scenarioPath)) return std::nullopt;
    } else if (a == "--trace") {
      if (!value(o.tracePath)) return std::nullopt;
    } else if (a == "--seconds") {
      std::string text;
      if (!value(text)) return std::nullopt;
      double s = 0;
      if (!engine::text::TryParse(text, s) || !(s > 0) || s > 24 * 3600) {
        error = "--seconds needs a positive number of seconds (at most a day), got '" + text + "'\n" + Usage();
        return std::nullopt;
      }
      o.seconds = s;
    } else if (a == "--realtime") {
      o.realtime = true;
    } else if (a == "--quiet") {
      o.quiet = true;
    } else if (a == "--help" || a == "-h") {
      error = Usage();
      return std::nullopt;
    } else {
      error = "unknown option '" + a + "'\n" + Usage();
      return std::nullopt;
    }
  }
  if (o.dataDir.empty()) o.dataDir = DefaultDataDir();
  return o;
}

}  // namespace app
