#pragma once
// The launch's analytics: each launch step as two parameterless events, sent straight to Firebase
// Analytics (not through the framework's queued tracking), so the launch is counted even when the
// framework's tracking is switched off.

#include <string>
#include <string_view>

#include "framework/ads/api/net_events_hub.h"

namespace launch {

// Sends one event to Firebase Analytics at once; an SDK failure is logged and goes no further.
void LogLaunchEvent(std::string_view name, tarn::AnalyticsParameters parameters = {});

// The launch steps' events: "f_"/"n_" + step (first launch or not) and "a_" + step (all launches).
class SplashTracking {
 public:
  // "f" on a first launch, else "n"; taken from FirstSessionData when first asked, then fixed.
  static const std::string& first_open_tracking_prefix();
  // Sends prefix + "_" + step, then "a_" + step.
  static void Tracking(std::string_view stepName);
};

}  // namespace launch
