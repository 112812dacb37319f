// The game executable: runs the whole app headless on the simulated device.
#include <cstdio>
#include <string>
#include <vector>

#include "app/runner/options.h"
#include "app/runner/session.h"

int main(int argc, char** argv) {
  std::vector<std::string> args(argv + 1, argv + argc);
  std::string error;
  auto options = app::ParseOptions(args, error);
  if (!options) {
    bool help = !args.empty() && (args[0] == "--help" || args[0] == "-h");
    std::fprintf(help ? stdout : stderr, "%s", error.c_str());
    return help ? 0 : 2;
  }
  return app::RunSession(*options);
}
