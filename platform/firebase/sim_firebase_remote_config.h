#pragma once
// The simulated Firebase Remote Config: scripted server values, fetch outcomes and latencies.
//
// Scenario: the "remoteConfig" object of the "firebase" section:
//   "values":          {"key": "text", ...} the server's values; a non-text JSON value is kept as its
//                      compact JSON text (so "ads_config": {...} may be written inline)
//   "fetch": {
//     "outcome":       "success" (default) | "failure" | "pending" | "cancelled" | "faulted" | "slow" | "never"
//     "latency":       seconds of real time before a fetch answers (default 0.5)
//     "reason":        for "failure": "Error" (default) | "Throttled" | "Unknown"
//     "throttledFor":  for a throttled failure: seconds until ThrottledEndTime (default 60)
//     "message":       for "faulted": the future's error text
//     "slowLatency":   for "slow": seconds before the successful answer (default 30)
//   }
//   "activateLatency": seconds before ActivateAsync answers (default 0.05)
//   "defaultsLatency": seconds before SetDefaultsAsync completes (default 0.05)
// The outcome is read when a fetch is asked, so a test may change it between fetches.
// Outcomes: success and slow bring the values into the fetched set (LastFetchStatus Success);
// failure completes the future with LastFetchStatus Failure and the reason; pending completes it with
// the status left Pending; cancelled cancels the future; faulted faults it (Failure, Error); never
// leaves it pending for good.

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include <nlohmann/json_fwd.hpp>

#include "platform/firebase/firebase_remote_config.h"

namespace platform {

// How a simulated fetch ends.
enum class FetchOutcome { Success, Failure, Pending, Cancelled, Faulted, Slow, Never };

std::string_view FetchOutcomeName(FetchOutcome outcome);
std::optional<FetchOutcome> ParseFetchOutcome(std::string_view name);

// What the simulated server holds and how its fetches end.
struct RemoteConfigScript {
  std::map<std::string, std::string> values;
  FetchOutcome fetchOutcome = FetchOutcome::Success;
  double fetchLatency = 0.5;
  FetchFailureReason failureReason = FetchFailureReason::Error;
  double throttledSeconds = 60;
  std::string faultMessage = "Remote config fetch failed";
  double slowLatency = 30;
  double activateLatency = 0.05;
  double defaultsLatency = 0.05;
};

// The simulation behind IFirebaseRemoteConfig.
class SimFirebaseRemoteConfig final : public IFirebaseRemoteConfig {
 public:
  static constexpr std::string_view kSdk = "FirebaseRemoteConfig";

  SimFirebaseRemoteConfig();
  ~SimFirebaseRemoteConfig() override;
  SimFirebaseRemoteConfig(const SimFirebaseRemoteConfig&) = delete;
  SimFirebaseRemoteConfig& operator=(const SimFirebaseRemoteConfig&) = delete;

  Future<void> SetDefaultsAsync(std::map<std::string, std::string> defaults) override;
  Future<void> FetchAsync(double cacheExpirationSeconds) override;
  Future<bool> ActivateAsync() override;
  Future<bool> FetchAndActivateAsync() override;
  ConfigValue GetValue(std::string_view key) override;
  std::vector<std::string> Keys() override;
  ConfigInfo Info() override;

  // The three sets, for tests.
  std::map<std::string, std::string> defaults() const;
  std::map<std::string, std::string> fetched() const;
  std::map<std::string, std::string> active() const;

  void SetScript(RemoteConfigScript script);
  RemoteConfigScript script() const;
  void Configure(const nlohmann::json& remoteConfig);
  // Script back to defaults and every set emptied.
  void Reset();

 private:
  struct State;
  // Shared with queued work, which may outlive this object.
  std::shared_ptr<State> state_;
};

}  // namespace platform
