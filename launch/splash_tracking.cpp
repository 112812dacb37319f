/*
 * Sends launch steps to Firebase Analytics, each under a first-or-later-launch name and an
 * all-launches name. The first-or-later letter is cached on first use and kept until the engine's
 * statics are reset.
 */
#include "launch/splash_tracking.h"

#include <exception>
#include <optional>

#include "engine/core/log.h"
#include "engine/core/statics.h"
#include "launch/first_session_data.h"
#include "platform/sdks.h"

namespace launch {

namespace {

std::optional<std::string>& Prefix() {
  static std::optional<std::string> prefix = [] {
    // Registered once, while the static is being built; the callback calls Prefix() later, when
    // the static exists, and empties it so the next run decides afresh.
    engine::Statics::OnReset("launch.splash_tracking", [] { Prefix().reset(); });
    return std::optional<std::string>();
  }();
  return prefix;
}

}  // namespace

void LogLaunchEvent(std::string_view name, tarn::AnalyticsParameters parameters) {
  // Counted before the parameters are moved away, since the log line below still needs the number.
  const std::size_t count = parameters.size();
  try {
    platform::Sdks::FirebaseAnalytics().LogEventWithParameters(name, std::move(parameters));
  } catch (const std::exception& e) {
    engine::Debug::LogError([&] { return "[SplashTracking] LogEvent " + std::string(name) + " failed: " + e.what(); });
  } catch (...) {
    engine::Debug::LogError([&] { return "[SplashTracking] LogEvent " + std::string(name) + " failed"; });
  }
  // The account shows each event once, by this line.
  engine::Debug::Log([&] {
    return "[SplashTracking] FirebaseAnalytics event=" + std::string(name) +
           (count ? " params=" + std::to_string(count) : std::string());
  });
}

const std::string& SplashTracking::first_open_tracking_prefix() {
  std::optional<std::string>& prefix = Prefix();
  if (!prefix) prefix = FirstSessionData::IsFirstOpen() ? "f" : "n";
  return *prefix;
}

void SplashTracking::Tracking(std::string_view stepName) {
  LogLaunchEvent(first_open_tracking_prefix() + "_" + std::string(stepName));
  LogLaunchEvent("a_" + std::string(stepName));
}

}  // namespace launch
