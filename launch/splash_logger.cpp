/*
 * Puts the real time since startup and a fixed prefix before each splash message and passes it to
 * the engine's logger, unless debug output is off.
 */
#include "launch/splash_logger.h"

#include "engine/core/time.h"
#include "engine/text/numbers.h"

namespace AppBootstrap::Splash {

std::string SplashLogger::FormatRuntime() {
  return "[t=" + engine::text::ToString(engine::Time::realtimeSinceStartupAsDouble(), "0.000") + "s]";
}

void SplashLogger::Write(engine::LogType type, std::string_view message) noexcept {
  if (!engine::Debug::IsEnabled()) return;
  try {
    std::string line = FormatRuntime();
    line += " ";
    line += Prefix;
    line += " ";
    line += message;
    engine::Logger::Instance().Write(type, line);
  } catch (...) {
    // If building the line throws, the bare message is still written.
    engine::Logger::Instance().Write(type, message);
  }
}

}  // namespace AppBootstrap::Splash
