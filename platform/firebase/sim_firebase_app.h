#pragma once
// The simulated Firebase App: answers the dependency check on its own thread after a scripted latency.
//
// Scenario: the "dependency" object of the "firebase" section:
//   "status":  a DependencyStatus name, e.g. "Available" (default), "UnavailableUpdaterequired"
//   "latency": seconds of real time before the answer (default 0.3)
//   "never":   true to never answer (the future stays pending)

#include <mutex>

#include <nlohmann/json_fwd.hpp>

#include "platform/firebase/firebase_app.h"

namespace platform {

// How the simulated dependency check answers.
struct FirebaseAppScript {
  DependencyStatus status = DependencyStatus::Available;
  double latency = 0.3;
  bool never = false;
};

// The simulation behind IFirebaseApp.
class SimFirebaseApp final : public IFirebaseApp {
 public:
  static constexpr std::string_view kSdk = "FirebaseApp";

  Future<DependencyStatus> CheckAndFixDependenciesAsync() override;

  void SetScript(FirebaseAppScript script);
  FirebaseAppScript script() const;
  void Configure(const nlohmann::json& dependency);
  void Reset();

 private:
  mutable std::mutex mutex_;
  FirebaseAppScript script_;
};

}  // namespace platform
