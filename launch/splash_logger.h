#pragma once
// The launch sequence's log: engine log lines that start with the real time since start and "[Splash]".
// The lazy forms build their text only when the log is on; nothing here throws.

#include <string>
#include <string_view>
#include <type_traits>
#include <utility>

#include "engine/core/log.h"

namespace AppBootstrap::Splash {

// Log lines of the splash, the intro and their ad helpers.
class SplashLogger {
 public:
  static constexpr std::string_view Prefix = "[Splash]";

  static void Log(std::string_view message) noexcept { Write(engine::LogType::Log, message); }
  static void Warn(std::string_view message) noexcept { Write(engine::LogType::Warning, message); }
  static void Error(std::string_view message) noexcept { Write(engine::LogType::Error, message); }

  template <class F>
    requires std::is_invocable_r_v<std::string, F>
  static void Log(F&& build) noexcept {
    WriteLazy(engine::LogType::Log, std::forward<F>(build));
  }
  template <class F>
    requires std::is_invocable_r_v<std::string, F>
  static void Warn(F&& build) noexcept {
    WriteLazy(engine::LogType::Warning, std::forward<F>(build));
  }
  template <class F>
    requires std::is_invocable_r_v<std::string, F>
  static void Error(F&& build) noexcept {
    WriteLazy(engine::LogType::Error, std::forward<F>(build));
  }

  // "[t=12.345s]": the real time since start of the app, three decimals.
  static std::string FormatRuntime();

 private:
  static void Write(engine::LogType type, std::string_view message) noexcept;
  template <class F>
  static void WriteLazy(engine::LogType type, F&& build) noexcept {
    if (!engine::Debug::IsEnabled()) return;
    try {
      Write(type, build());
    } catch (...) {
      Write(engine::LogType::Error, "log line could not be built");
    }
  }
};

}  // namespace AppBootstrap::Splash
