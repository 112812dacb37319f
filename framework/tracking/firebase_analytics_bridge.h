#pragma once
// The only road of analytics events and user properties to Firebase Analytics. The framework tracks
// from the first frames of the launch, before Firebase is known to be available, so events wait in a
// queue until remote configuration reports Firebase ready and then go out in the order they were
// logged; user properties go out at once.
//
// The queue is bounded (MaxPendingEvents): when Firebase never becomes ready the oldest events are
// dropped, with a warning that counts them. Any thread may log; the queue has its own lock and
// flushed events are sent outside it.

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/delegate.h"
#include "platform/firebase/firebase_analytics.h"

namespace tarn {

// What the bridge needs of remote configuration: whether Firebase is ready, and its readiness event.
struct FirebaseReadinessSource {
  // True once Firebase reported its dependencies available (the running remote configuration exists
  // and says so). Called from any thread that logs.
  std::function<bool()> isFirebaseInitialized;
  // Adds the handler to the readiness event, which is raised after the flag above turned true; the
  // subscription removes it. Called on the main thread.
  std::function<engine::Subscription(std::function<void()> handler)> subscribeFirebaseInitialized;
};

// Queues analytics events until Firebase is ready, then sends them in order.
class FirebaseAnalyticsBridge {
 public:
  static constexpr std::size_t MaxPendingEvents = 1000;

  // One event waiting for Firebase; its parameters are a copy of the caller's.
  struct CachedEvent {
    std::string EventName;
    std::vector<platform::Parameter> Parameters;
  };

  // Plugs remote configuration in (main thread); replaces the previous source. Until one is installed
  // Firebase counts as not ready. Cleared with the process-wide state.
  static void SetReadinessSource(FirebaseReadinessSource source);

  // Sends the event, or queues it while Firebase is not ready. Empty names are dropped silently.
  static void LogEvent(std::string_view eventName);
  static void LogEvent(std::string_view eventName, const std::vector<platform::Parameter>& parameters);
  // Sets the property at once, ready or not. Empty names are dropped silently.
  static void SetUserProperty(std::string_view propertyName, std::string_view value);

  // Sends everything queued, in order; the readiness event's handler.
  static void FlushPendingEvents();

  // For diagnostics and tests.
  static std::size_t PendingCount();
  // Events dropped from the full queue since the start of the run.
  static std::size_t DroppedCount();
};

}  // namespace tarn
