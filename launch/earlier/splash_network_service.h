#pragma once
// The earlier splash's network check: the engine's reachability read as link and internet, behind the
// service interface its bootstrap waits on, and a probe that asks one connectivity-check endpoint.

#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "engine/core/task.h"

namespace AppBootstrap::Splash {

// Reads the engine's reachability; the last verdict stays readable.
class NetworkDetected {
 public:
  // One check's verdict.
  struct Status {
    bool HasLink = false;
    bool HasInternet = false;
    std::int64_t LatencyMs = 0;
    std::string Error;
    bool IsInternetAvailable() const { return HasLink && HasInternet; }
  };

  // Public connectivity-check endpoints a probe would ask.
  static constexpr std::array<std::string_view, 3> ProbeUrls = {
      "https://connectivitycheck.gstatic.com/generate_204",
      "https://www.google.com/generate_204",
      "https://clients3.google.com/generate_204",
  };

  // At least one second.
  explicit NetworkDetected(int timeoutSeconds);

  // From the reachability alone: a link counts as internet.
  engine::Task<Status> CheckAsync(engine::CancellationToken token);
  // One HEAD request under the time-out: any answer is a link, a 204 success is internet. Whatever
  // goes wrong on the way ends in a verdict without a link, never in an error; a cancelled token
  // ends it with the cancellation. The last verdict is left as it was.
  engine::Task<Status> ProbeAsync(std::string url, engine::CancellationToken token);

  const Status& LastStatus() const { return _lastStatus; }
  int timeoutSeconds() const { return _timeoutSeconds; }

 private:
  int _timeoutSeconds;
  Status _lastStatus;
};

// The network step's service.
class ISplashNetworkService {
 public:
  virtual ~ISplashNetworkService() = default;
  virtual NetworkDetected::Status GetNetworkStatus() const = 0;
  // Checks once, stores the verdict and hands it to the completion.
  virtual engine::Task<> WaitUntilInternetAvailableAsync(std::function<void(const NetworkDetected::Status&)> completion,
                                                         engine::CancellationToken token) = 0;
};

class SplashNetworkService : public ISplashNetworkService {
 public:
  explicit SplashNetworkService(NetworkDetected& networkDetected) : _networkDetected(networkDetected) {}

  NetworkDetected::Status GetNetworkStatus() const override { return _networkStatus; }
  engine::Task<> WaitUntilInternetAvailableAsync(std::function<void(const NetworkDetected::Status&)> completion,
                                                 engine::CancellationToken token) override;

 private:
  NetworkDetected& _networkDetected;
  NetworkDetected::Status _networkStatus;
};

// The SDK step's service.
class ISplashSdkInitializationService {
 public:
  virtual ~ISplashSdkInitializationService() = default;
  // Completes once the remote configuration is fetched and applied and AdMob has started.
  virtual engine::Task<> WaitUntilReadyAsync(engine::CancellationToken token) = 0;
};

class SplashSdkInitializationService : public ISplashSdkInitializationService {
 public:
  engine::Task<> WaitUntilReadyAsync(engine::CancellationToken token) override;

 private:
  static engine::Task<> WaitRemoteConfigAsync(engine::CancellationToken token);
  static engine::Task<> WaitAdmobAsync(engine::CancellationToken token);
};

}  // namespace AppBootstrap::Splash
