/*
 * Pins down how NetworkDetected turns reachability, HTTP answers, faults and cancellation into
 * verdicts. HTTP is played by a scripted client or by one that fails each request, and the
 * reachability is set by hand. The Probe helper turns the engine loop until the task ends, so a
 * test can read the verdict like a plain return value. A recurring rule is that CheckAsync updates
 * LastStatus while ProbeAsync leaves it at "NotChecked".
 */
#include "launch/earlier/splash_network_service.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/application.h"
#include "engine/core/engine.h"
#include "platform/http/sim_http_client.h"
#include "platform/sdk/sdk_calls.h"
#include "platform/sdks.h"
#include "testsupport/engine_fixture.h"

namespace AppBootstrap::Splash {
namespace {

// A client whose every request faults, as a broken HTTP stack would, or is cancelled by the stack.
class FaultingHttp final : public platform::IHttpClient {
 public:
  explicit FaultingHttp(bool cancels = false) : cancels_(cancels) {}
  // The future is already finished when it is returned, so the error surfaces when ProbeAsync
  // reads the result, not while it waits.
  platform::Future<platform::HttpResponse> Send(platform::HttpRequest) override {
    platform::Promise<platform::HttpResponse> promise;
    if (cancels_) {
      promise.SetCanceled();
    } else {
      promise.SetException("socket layer gone");
    }
    return promise.GetFuture();
  }

 private:
  bool cancels_;
};

class NetworkDetectedTest : public testsupport::EngineTest {
 protected:
  void SetUp() override {
    platform::Sdks::SetSynchronous(true);
    // A fixed starting point; the reachability test sets its own value for each case.
    engine::Application::set_internetReachability(engine::NetworkReachability::ReachableViaLocalAreaNetwork);
  }

  static NetworkDetected::Status Probe(NetworkDetected& detected, const std::string& url,
                                       engine::CancellationToken token = {}) {
    engine::Task<NetworkDetected::Status> probe = detected.ProbeAsync(url, token);
    // The awaits inside ProbeAsync advance only while the engine loop turns. The expectation below
    // reports a probe that did not finish in that run.
    engine::Engine::RunUntil([&] { return probe.IsCompleted(); }, 30);
    EXPECT_TRUE(probe.IsCompleted());
    // Throws when the probe ended with an exception, so this helper suits probes that are expected
    // to end in a verdict.
    return probe.GetResult();
  }
};

TEST_F(NetworkDetectedTest, TheTimeOutIsAtLeastOneSecondAndNothingIsCheckedAtFirst) {
  struct Case {
    int given, kept;
  };
  // 0 and -4 are raised to 1, while 1 sits on the boundary and 7 above it, and both are kept.
  for (const Case c : {Case{0, 1}, Case{-4, 1}, Case{1, 1}, Case{7, 7}}) {
    NetworkDetected detected(c.given);
    EXPECT_EQ(detected.timeoutSeconds(), c.kept) << c.given;
    EXPECT_FALSE(detected.LastStatus().HasLink);
    EXPECT_FALSE(detected.LastStatus().HasInternet);
    EXPECT_EQ(detected.LastStatus().Error, "NotChecked");
  }
}

TEST_F(NetworkDetectedTest, AProbeIsAHeadRequestUnderTheTimeOutAndOnlyA204SuccessIsInternet) {
  // Answers come after 0.25 s unless a rule has its own delay. The 9 s of slow.example exceed the
  // detector's 2 s time-out, hence its expected latency of 2000 ms.
  platform::Sdks::SimulatedHttp().SetScript(
      {0.25,
       {{"", "/ok", 200, platform::HttpFailure::None, {}},
        {"", "/moved", 302, platform::HttpFailure::None, {}},
        {"", "/missing", 404, platform::HttpFailure::None, {}},
        {"dns.example", "", {}, platform::HttpFailure::Dns, {}},
        {"slow.example", "", {}, platform::HttpFailure::None, 9.0}}});
  struct Case {
    const char* url;
    bool link, internet;
    std::int64_t latencyMs;
    const char* error;
  };
  // 200 and 302 arrive without a client message, so the code is reported; 404 brings its own text.
  // Name resolution and time-out failures still count as a link, because the client delivered a
  // response and did not fault.
  const std::vector<Case> cases = {
      {"https://www.google.com/generate_204", true, true, 250, ""},
      {"https://portal.example/ok", true, false, 250, "UnexpectedCode:200"},
      {"https://portal.example/moved", true, false, 250, "UnexpectedCode:302"},
      {"https://portal.example/missing", true, false, 250, "HTTP/1.1 404 Not Found"},
      {"https://dns.example/generate_204", true, false, 250, "Cannot resolve destination host"},
      {"https://slow.example/generate_204", true, false, 2000, "Request timeout"},
      {"no-scheme/generate_204", true, false, 0, "Malformed URL"},  // refused in the next frame
  };
  NetworkDetected detected(2);
  const double frameMs = engine::Engine::frameSeconds() * 1000.0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.url);
    // Forgets the calls of the case before, so the count below covers this probe alone.
    platform::SdkCalls::Clear();
    const NetworkDetected::Status status = Probe(detected, c.url);
    EXPECT_EQ(status.HasLink, c.link);
    EXPECT_EQ(status.HasInternet, c.internet);
    EXPECT_EQ(status.IsInternetAvailable(), c.internet);
    EXPECT_EQ(status.Error, c.error);
    // The wait notices the answer on a frame, so the latency may be off by a frame; the extra
    // millisecond covers the dropped fraction.
    EXPECT_NEAR(static_cast<double>(status.LatencyMs), static_cast<double>(c.latencyMs), frameMs + 1);
    const auto sent = platform::SdkCalls::Of(platform::SimHttpClient::kSdk, "Send");
    // One request per probe, with no retry after a failure. The assertion also guards the access
    // to sent[0].
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].args, (nlohmann::json{{"method", "HEAD"}, {"url", c.url}, {"timeout", 2}}));
  }
  EXPECT_EQ(detected.LastStatus().Error, "NotChecked") << "a probe leaves the last verdict alone";
}

TEST_F(NetworkDetectedTest, AFailureOnTheWayIsNoLinkWithItsMessage) {
  NetworkDetected detected(3);
  struct Case {
    bool cancels;
    const char* error;
  };
  // A request the HTTP stack itself cancels is a failure like any other: the probe's owner still asks.
  for (const Case c : {Case{false, "socket layer gone"}, Case{true, "The operation was canceled."}}) {
    FaultingHttp faulting(c.cancels);
    // Declared after the client, so it is destroyed first, while the client it refers to still
    // exists.
    auto use = platform::Sdks::Use(faulting);
    // The token was never cancelled here, so ProbeAsync turns even a cancellation raised by the
    // request into a verdict.
    const NetworkDetected::Status status = Probe(detected, "https://www.google.com/generate_204");
    EXPECT_FALSE(status.HasLink);
    EXPECT_FALSE(status.HasInternet);
    EXPECT_EQ(status.LatencyMs, 0);
    EXPECT_EQ(status.Error, c.error);
  }
}

// A cancelled token means the owner may be gone: the probe ends with the cancellation, not a verdict,
// whether the token is cancelled while the request runs or before it is sent.
TEST_F(NetworkDetectedTest, ACancelledTokenEndsTheProbeWithTheCancellation) {
  NetworkDetected detected(3);
  engine::CancellationTokenSource cancel;
  // The answer would take 5 s, so the cancellation after 1 s falls while the request is still
  // running.
  platform::Sdks::SimulatedHttp().SetScript({5.0, {}});
  engine::Task<NetworkDetected::Status> probe = detected.ProbeAsync("https://www.google.com/generate_204", cancel.Token());
  RunFor(1.0);
  // Shows that the probe was still waiting, so its end below comes from the cancellation and not
  // from an answer.
  ASSERT_FALSE(probe.IsCompleted());
  cancel.Cancel();
  engine::Engine::RunUntil([&] { return probe.IsCompleted(); }, 5);
  ASSERT_TRUE(probe.IsCompleted());
  EXPECT_THROW(probe.GetResult(), engine::OperationCanceledException);

  // The source is cancelled already, so the first check in ProbeAsync throws before a request is
  // made, and its handler throws again instead of building a verdict.
  engine::Task<NetworkDetected::Status> late = detected.ProbeAsync("https://www.google.com/generate_204", cancel.Token());
  engine::Engine::RunUntil([&] { return late.IsCompleted(); }, 5);
  ASSERT_TRUE(late.IsCompleted());
  EXPECT_THROW(late.GetResult(), engine::OperationCanceledException);
  EXPECT_EQ(detected.LastStatus().Error, "NotChecked");
}

TEST_F(NetworkDetectedTest, ACheckReadsTheReachabilityAloneAndIsKept) {
  NetworkDetected detected(1);
  struct Case {
    engine::NetworkReachability reach;
    bool link;
    const char* error;
  };
  // Both cases share one detector, so the second also shows that a good check clears the
  // "NoNetworkLink" left by the first.
  for (const Case c : {Case{engine::NetworkReachability::NotReachable, false, "NoNetworkLink"},
                       Case{engine::NetworkReachability::ReachableViaCarrierDataNetwork, true, ""}}) {
    engine::Application::set_internetReachability(c.reach);
    engine::Task<NetworkDetected::Status> check = detected.CheckAsync({});
    engine::Engine::RunUntil([&] { return check.IsCompleted(); }, 5);
    ASSERT_TRUE(check.IsCompleted());
    EXPECT_EQ(check.GetResult().HasLink, c.link);
    EXPECT_EQ(check.GetResult().HasInternet, c.link);
    EXPECT_EQ(detected.LastStatus().Error, c.error);
  }
  EXPECT_TRUE(platform::SdkCalls::Of(platform::SimHttpClient::kSdk).empty()) << "no probe is sent";
}

}  // namespace
}  // namespace AppBootstrap::Splash
