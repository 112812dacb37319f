#pragma once
// The simulated Firebase Analytics: records every call and keeps what was logged for tests to read.
//
// Scenario: the "analytics" object of the "firebase" section:
//   "collectionEnabled": whether collection starts on (default true)

#include <deque>
#include <map>
#include <mutex>
#include <string>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "platform/firebase/firebase_analytics.h"

namespace platform {

// How the simulated analytics starts.
struct FirebaseAnalyticsScript {
  bool collectionEnabled = true;
};

// One logged event, parameters in the order given.
struct LoggedEvent {
  std::string name;
  std::vector<Parameter> parameters;
  bool collected = true;  // false when collection was off, so the event never left the device
};

// The simulation behind IFirebaseAnalytics.
class SimFirebaseAnalytics final : public IFirebaseAnalytics {
 public:
  static constexpr std::string_view kSdk = "FirebaseAnalytics";

  void LogEventWithParameters(std::string_view name, std::vector<Parameter> parameters) override;
  void SetUserProperty(std::string_view name, std::string_view value) override;
  void SetAnalyticsCollectionEnabled(bool enabled) override;

  // The latest kKeptEvents events, in order: a long session must not grow (each one is in the SDK
  // calls' record as it happens).
  static constexpr std::size_t kKeptEvents = 1000;
  std::vector<LoggedEvent> events() const;
  // Events with this name, in order.
  std::vector<LoggedEvent> events(std::string_view name) const;
  // The last value set for each user property.
  std::map<std::string, std::string, std::less<>> userProperties() const;
  bool collectionEnabled() const;

  void SetScript(FirebaseAnalyticsScript script);
  FirebaseAnalyticsScript script() const;
  void Configure(const nlohmann::json& analytics);
  void Reset();

 private:
  mutable std::mutex mutex_;
  FirebaseAnalyticsScript script_;
  bool enabled_ = true;
  std::deque<LoggedEvent> events_;
  std::map<std::string, std::string, std::less<>> userProperties_;
};

}  // namespace platform
