/*
 * Answers two startup questions: whether there is a network, and whether the remote configuration
 * and AdMob are ready. CheckAsync reads the engine's reachability and keeps the verdict, which
 * SplashNetworkService stores as well and passes on. ProbeAsync sends a real request instead and
 * returns its verdict without keeping it. The readiness wait runs two waits side by side and ends
 * when both are done.
 */
#include "launch/earlier/splash_network_service.h"

#include <algorithm>
#include <cmath>
#include <exception>
#include <utility>

#include "engine/core/application.h"
#include "engine/core/time.h"
#include "engine/text/format.h"
#include "framework/ads/api/net_caller_api.h"
#include "framework/remoteconfig/remote_config.h"
#include "launch/splash_logger.h"
#include "platform/http/http_client.h"
#include "platform/sdks.h"

namespace AppBootstrap::Splash {

NetworkDetected::NetworkDetected(int timeoutSeconds) : _timeoutSeconds(std::max(timeoutSeconds, 1)) {
  // Lets a reader of LastStatus tell "never checked" from a check that found no link.
  _lastStatus.Error = "NotChecked";
}

engine::Task<NetworkDetected::Status> NetworkDetected::CheckAsync(engine::CancellationToken token) {
  token.ThrowIfCancellationRequested();
  Status status;
  status.HasLink = engine::Application::internetReachability() != engine::NetworkReachability::NotReachable;
  status.HasInternet = status.HasLink;
  status.LatencyMs = 0;
  if (!status.HasLink) status.Error = "NoNetworkLink";
  _lastStatus = status;
  co_return status;
}

engine::Task<NetworkDetected::Status> NetworkDetected::ProbeAsync(std::string url, engine::CancellationToken token) {
  Status status;
  try {
    token.ThrowIfCancellationRequested();
    // Start of the latency measure. An answer 0.2507 s later is reported as 250 ms, since the
    // fraction is dropped.
    const double started = engine::Time::realtimeSinceStartupAsDouble();
    platform::Future<platform::HttpResponse> request = platform::Sdks::Http().Send({"HEAD", url, _timeoutSeconds});
    // The reference stays valid across the wait because request lives in this coroutine's frame.
    auto ended = [&request] { return request.IsCompleted(); };
    co_await engine::WaitUntilAsync(ended, token);
    // A faulted or cancelled request raises here and is reported like any other failure.
    const platform::HttpResponse response = request.Result();
    // Whole milliseconds like a stopwatch; the slack absorbs the drift of summed frame times.
    status.LatencyMs =
        static_cast<std::int64_t>(std::floor((engine::Time::realtimeSinceStartupAsDouble() - started) * 1000.0 + 1e-6));
    status.HasLink = true;
    status.HasInternet = response.result == platform::HttpResult::Success && response.responseCode == 204;
    if (!status.HasInternet) {
      // The client's own message wins; without one the code is named, so a plain 200 becomes
      // "UnexpectedCode:200".
      status.Error =
          response.error.empty() ? engine::text::Format("UnexpectedCode:{0}", response.responseCode) : response.error;
    }
  } catch (const std::exception& e) {
    // Once the token is cancelled the owner may be gone: the cancellation goes on to it, unanswered.
    token.ThrowIfCancellationRequested();
    // Starts again from a blank verdict, so a failure reports no link and a latency of 0 whatever
    // was filled in before.
    status = Status{};
    status.Error = e.what();
  }
  co_return status;
}

// Ends after a single check even when there is no internet, so the caller has to look at the
// verdict. The detector is held by reference and must outlive the service.
engine::Task<> SplashNetworkService::WaitUntilInternetAvailableAsync(
    std::function<void(const NetworkDetected::Status&)> completion, engine::CancellationToken token) {
  engine::Task<NetworkDetected::Status> check = _networkDetected.CheckAsync(token);
  // Stored before the completion runs, so a completion that calls GetNetworkStatus sees the new
  // verdict.
  _networkStatus = co_await check;
  if (completion) completion(_networkStatus);
}

engine::Task<> SplashSdkInitializationService::WaitRemoteConfigAsync(engine::CancellationToken token) {
  SplashLogger::Log("Waiting Firebase RemoteConfig fetch complete");
  auto fetched = [] {
    // Looked up on each call: a missing instance counts as not fetched, so the wait may begin
    // before the instance exists.
    const tarn::RemoteConfig* remote = tarn::RemoteConfig::Ins();
    return remote && remote->IsDataFetched();
  };
  co_await engine::WaitUntilAsync(fetched, token);
  SplashLogger::Log("Firebase RemoteConfig fetch complete");
}

engine::Task<> SplashSdkInitializationService::WaitAdmobAsync(engine::CancellationToken token) {
  SplashLogger::Log("Waiting Admob initialization complete");
  auto started = [] { return tarn::NetCallerAPI::AdmobMediation_IsInitComplete(); };
  co_await engine::WaitUntilAsync(started, token);
  SplashLogger::Log("Admob initialization complete");
}

// Sets no time limit of its own; a caller that wants one has to cancel the token.
engine::Task<> SplashSdkInitializationService::WaitUntilReadyAsync(engine::CancellationToken token) {
  SplashLogger::Log("WaitSdkInitialization start");
  engine::Task<> both = engine::WhenAll(WaitRemoteConfigAsync(token), WaitAdmobAsync(token));
  co_await both;
  SplashLogger::Log("WaitSdkInitialization complete");
}

}  // namespace AppBootstrap::Splash
