// The game executable: runs the whole app headless on the simulated device.
#include <cstdio>
#include <string>
#include <vector>

#include "app/runner/options.h"
#include "app/runner/session.h"

int main(int argc, char** argv) {
  // The vector starts at argv + 1, so the parser sees the arguments without the program's name.
  // Help and version text go to stdout with success, a bad line to stderr with its own exit code.
  auto line = app::ParseCommandLine(std::vector<std::string>(argv + 1, argv + argc));
  switch (line.outcome) {
    case app::CommandLine::Outcome::Help:
    case app::CommandLine::Outcome::Version:
      std::fputs(line.text.c_str(), stdout);
      return app::kExitOk;
    case app::CommandLine::Outcome::Bad:
      std::fputs(line.text.c_str(), stderr);
      return app::kExitBadInput;
    case app::CommandLine::Outcome::Run:
      break;
  }
  return app::RunSession(line.options);
}
