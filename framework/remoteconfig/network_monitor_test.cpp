/*
 * Runs NetworkMonitor frame by frame against scripted HTTP routes and a configurable device link.
 * The main fixture makes the SDKs synchronous, builds a monitor on an inactive object so that
 * settings and handlers are in place before its first check, and collects its two events in
 * vectors. The tests then run the engine until enough updates have arrived, and compare those
 * events with the static Current() status and the recorded "Send" calls. A second fixture leaves
 * the synchronous mode out and changes handlers from several threads while probes are running.
 */
#include "framework/remoteconfig/network_monitor.h"

#include <gtest/gtest.h>

#include <atomic>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/core/time.h"
#include "platform/device/device.h"
#include "platform/http/sim_http_client.h"
#include "platform/sdk/sdk_calls.h"
#include "platform/sdks.h"
#include "testsupport/engine_fixture.h"

namespace tarn {
namespace {

using engine::NetworkReachability;
using platform::HttpFailure;
using platform::HttpRoute;
using platform::SdkCalls;
using platform::SimHttpClient;
using Status = NetworkMonitor::NetStatus;

// A scripted route takes effect only when a probed URL has its host, so these four names must keep
// in step with NetworkMonitor::Urls.
constexpr std::string_view kHost1 = "connectivitycheck.gstatic.com";
constexpr std::string_view kHost2 = "www.google.com";
constexpr std::string_view kHost3 = "clients3.google.com";
constexpr std::string_view kTraceHost = "www.cloudflare.com";

// Latency is in seconds: the 0.25 used further down is expected back as at least 250 ms.
HttpRoute Answer(std::string_view host, long status, double latency = 0.05) {
  return {std::string(host), "", status, HttpFailure::None, latency};
}
// An empty host stands for any endpoint, which is how one route makes all four probes fail.
HttpRoute Fail(std::string_view host, HttpFailure failure) { return {std::string(host), "", {}, failure, {}}; }

// Lists the probes in sending order, unanswered ones included. The call log runs on across
// monitors until SdkCalls::Clear().
std::vector<std::string> ProbedUrls() {
  std::vector<std::string> urls;
  for (const auto& call : SdkCalls::Of(SimHttpClient::kSdk, "Send")) urls.push_back(call.args["url"]);
  return urls;
}

// A monitor over the simulated HTTP client, with its events collected.
class NetworkMonitorTest : public testsupport::EngineTest {
 protected:
  void SetUp() override {
    // Left out by the threaded fixture, where the HTTP client works on its own thread.
    platform::Sdks::SetSynchronous(true);
    platform::Sdks::Install();
  }

  // Builds the monitor disabled, applies the settings, then enables it (which starts the first check).
  NetworkMonitor* Make(float interval = 10.f, int timeout = 3) {
    engine::GameObject* go = engine::GameObject::Create("NetworkMonitor");
    // On an active object AddComponent would enable the monitor straight away, so the first check
    // would run with the default settings and without the handlers below.
    go->SetActive(false);
    auto* monitor = go->AddComponent<NetworkMonitor>();
    monitor->intervalSeconds = interval;
    monitor->timeoutSeconds = timeout;
    subs += monitor->OnStatusUpdated.Subscribe([this](const Status& s) { updated.push_back(s); });
    subs += monitor->OnStatusChanged.Subscribe([this](const Status& s) { changed.push_back(s); });
    go->SetActive(true);
    return monitor;
  }

  // n is the total since the vector was last cleared, summed over the monitors made by Make; it
  // does not mean n more.
  bool RunUntilUpdates(std::size_t n, double maxSeconds = 30) {
    return engine::Engine::RunUntil([&] { return updated.size() >= n; }, maxSeconds);
  }

  // Replaces the previous script as a whole. A host without a route still answers acceptably: the
  // "healthy" case passes no routes and succeeds on its first probe.
  void SetRoutes(std::vector<HttpRoute> routes) {
    platform::Sdks::SimulatedHttp().SetScript({0.05, std::move(routes)});
  }

  std::vector<Status> updated;
  std::vector<Status> changed;
  // Declared last so that it is destroyed first: its handlers append to the two vectors above.
  engine::SubscriptionBag subs;
};

TEST_F(NetworkMonitorTest, ProbesInOrderUntilAnEndpointAnswersAsExpected) {
  const std::string u1(NetworkMonitor::Urls[0]), u2(NetworkMonitor::Urls[1]), u3(NetworkMonitor::Urls[2]),
      u4(NetworkMonitor::Urls[3]);
  // probed is the exact list of URLs, ending with the first endpoint whose answer is accepted.
  struct Case {
    const char* name;
    std::vector<HttpRoute> routes;
    bool hasInternet;
    std::string error;
    std::vector<std::string> probed;
  };
  // The first three endpoints are strict: 200, 302, 404 and 500 all send the monitor on to the
  // next URL. The trace endpoint is looser, accepting 204 and 399 but refusing 199 and 404.
  const std::vector<Case> cases = {
      {"healthy", {}, true, "", {u1}},
      {"captive portal answers 200",
       {Answer(kHost1, 200), Answer(kHost2, 200), Answer(kHost3, 200)},
       true,
       "",
       {u1, u2, u3, u4}},
      {"first host unresolvable", {Fail(kHost1, HttpFailure::Dns)}, true, "", {u1, u2}},
      {"refused, then a redirect on the trace",
       {Fail(kHost1, HttpFailure::Connect), Fail(kHost2, HttpFailure::Connect), Fail(kHost3, HttpFailure::Connect),
        Answer(kTraceHost, 399)},
       true,
       "",
       {u1, u2, u3, u4}},
      {"a 204 on the trace counts",
       {Answer(kHost1, 500), Answer(kHost2, 404), Answer(kHost3, 302), Answer(kTraceHost, 204)},
       true,
       "",
       {u1, u2, u3, u4}},
      {"the trace answering 404",
       {Answer(kHost1, 200), Answer(kHost2, 200), Answer(kHost3, 200), Answer(kTraceHost, 404)},
       false,
       "AllEndpointsFailed",
       {u1, u2, u3, u4}},
      {"the trace answering 199",
       {Answer(kHost1, 200), Answer(kHost2, 200), Answer(kHost3, 200), Answer(kTraceHost, 199)},
       false,
       "AllEndpointsFailed",
       {u1, u2, u3, u4}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SetRoutes(c.routes);
    // The log and the updates outlive a case, and Make sends its first probe at once, so both are
    // emptied before it.
    SdkCalls::Clear();
    updated.clear();
    NetworkMonitor* monitor = Make();
    ASSERT_TRUE(RunUntilUpdates(1));
    const Status s = NetworkMonitor::Current();
    EXPECT_TRUE(s.hasLink);
    EXPECT_EQ(s.hasInternet, c.hasInternet);
    EXPECT_EQ(s.error, c.error);
    // A failed check reports latency 0, so a positive latency and the internet flag must go
    // together.
    EXPECT_EQ(s.hasInternet, s.latencyMs > 0);
    EXPECT_EQ(ProbedUrls(), c.probed);
    EXPECT_EQ(monitor->hasInternet(), c.hasInternet);
    EXPECT_EQ(monitor->lastError(), c.error);
    EXPECT_EQ(monitor->latencyMs(), s.latencyMs);
    for (const auto& call : SdkCalls::Of(SimHttpClient::kSdk, "Send")) {
      EXPECT_EQ(call.args["method"], "HEAD");
      // Make's default timeout has to arrive unchanged in the request.
      EXPECT_EQ(call.args["timeout"], 3);
    }
    // Otherwise this monitor's loop would keep adding probes and updates to the next case.
    engine::Object::DestroyImmediate(monitor->gameObject());
  }
}

TEST_F(NetworkMonitorTest, TheFirstCheckStartsInTheFrameTheMonitorIsEnabledAndMeasuresTheProbe) {
  SetRoutes({Answer(kHost1, 204, 0.25)});
  // A fixed wall clock lets the check's time stamp be compared exactly.
  engine::WallClock::SetVirtual(1'700'000'000'000, 420);
  Make();
  EXPECT_EQ(ProbedUrls().size(), 1u) << "sent from OnEnable";
  ASSERT_TRUE(RunUntilUpdates(1));
  const Status s = NetworkMonitor::Current();
  EXPECT_GE(s.latencyMs, 250);
  // The answer is noticed on a frame boundary, so the measure may exceed 250 ms by one frame, plus
  // 1 ms for rounding.
  EXPECT_LE(s.latencyMs, 250 + static_cast<std::int64_t>(engine::Engine::frameSeconds() * 1000) + 1);
  EXPECT_EQ(s.error, "");
  EXPECT_EQ(s.utcTime.Kind(), engine::text::DateTimeKind::Utc);
  EXPECT_EQ(s.utcTime.ToUnixMilliseconds(), 1'700'000'000'000) << "when the check began, in UTC";
}

TEST_F(NetworkMonitorTest, EveryEndpointTimingOutFailsAfterFourTimeOuts) {
  SetRoutes({Fail("", HttpFailure::Timeout)});
  const double started = engine::Time::realtimeSinceStartupAsDouble();
  Make();
  ASSERT_TRUE(RunUntilUpdates(1, 20));
  // Four probes, one after another, at 3 seconds each make 12; the tolerance allows one frame per
  // probe.
  EXPECT_NEAR(engine::Time::realtimeSinceStartupAsDouble() - started, 12.0, 4 * engine::Engine::frameSeconds() + 1e-6);
  const Status s = NetworkMonitor::Current();
  EXPECT_TRUE(s.hasLink);
  EXPECT_FALSE(s.hasInternet);
  EXPECT_EQ(s.latencyMs, 0);
  EXPECT_EQ(s.error, "AllEndpointsFailed");
  EXPECT_EQ(ProbedUrls().size(), 4u);
}

TEST_F(NetworkMonitorTest, WithoutALinkNothingIsSent) {
  platform::Device::Current().Configure(nlohmann::json::parse(R"({"connectivity": [{"at": 0, "online": false}]})"));
  NetworkMonitor* monitor = Make();
  // Without a link the check finishes inside Make, so the update is there before a single frame
  // has run.
  ASSERT_EQ(updated.size(), 1u) << "no probe to wait for";
  EXPECT_TRUE(ProbedUrls().empty());
  EXPECT_FALSE(updated[0].hasLink);
  EXPECT_FALSE(updated[0].hasInternet);
  EXPECT_EQ(updated[0].latencyMs, 0);
  EXPECT_EQ(updated[0].error, "NotReachable");
  EXPECT_TRUE(changed.empty()) << "the stored flags start false";
  EXPECT_FALSE(monitor->hasLink());
}

TEST_F(NetworkMonitorTest, ALinkWithoutInternetFailsEveryProbe) {
  // The phone has a network but the simulated internet is gone.
  platform::Device::Current().Configure(nlohmann::json::parse(R"({"connectivity": [{"at": 0, "online": false}]})"));
  // Puts back the reported reachability alone, so the check gets past its link test and goes on to
  // probe.
  engine::Application::set_internetReachability(NetworkReachability::ReachableViaCarrierDataNetwork);
  Make();
  ASSERT_TRUE(RunUntilUpdates(1));
  EXPECT_TRUE(updated[0].hasLink);
  EXPECT_EQ(updated[0].error, "AllEndpointsFailed");
  EXPECT_EQ(ProbedUrls().size(), 4u);
  ASSERT_EQ(changed.size(), 1u) << "the link is new";
  EXPECT_FALSE(NetworkMonitor::Current().CheckNetwork());
}

TEST_F(NetworkMonitorTest, ChangedIsRaisedOnlyWhenAFlagDiffers) {
  // The switches at 25 and 45 fall midway between checks ten seconds apart, so a few frames of
  // drift cannot move a check to the other side.
  platform::Device::Current().Configure(nlohmann::json::parse(
      R"({"connectivity": [{"at": 0, "online": true}, {"at": 25, "online": false}, {"at": 45, "online": true}]})"));
  Make(10.f);
  ASSERT_TRUE(RunUntilUpdates(6, 60));
  // Checks at about 0, 10, 20 (online), 30, 40 (offline), 50 (online).
  std::vector<bool> internet;
  for (const Status& s : updated) internet.push_back(s.hasInternet);
  EXPECT_EQ(internet, (std::vector<bool>{true, true, true, false, false, true}));
  // Six updates give three changes: false to true at 0, true to false at 30 and false to true at
  // 50. The checks at 10, 20 and 40 repeat the flags before them.
  ASSERT_EQ(changed.size(), 3u);
  EXPECT_TRUE(changed[0].hasInternet);
  EXPECT_EQ(changed[1].error, "NotReachable");
  EXPECT_TRUE(changed[2].hasInternet);
}

TEST_F(NetworkMonitorTest, ThePauseIsGameTimeAndTheIntervalIsReadOnce) {
  NetworkMonitor* monitor = Make(10.f);
  ASSERT_TRUE(RunUntilUpdates(1));
  monitor->intervalSeconds = 1.f;  // the first pause has begun: too late
  RunFor(5);
  engine::Time::set_timeScale(0.f);
  RunFor(60);
  EXPECT_EQ(updated.size(), 1u) << "the pause stands still at time scale 0";
  engine::Time::set_timeScale(1.f);
  // Five seconds before the freeze and 4.9 after it make 9.9 of the ten, so the next update is due
  // within the half second that follows.
  RunFor(4.9);
  EXPECT_EQ(updated.size(), 1u);
  ASSERT_TRUE(RunUntilUpdates(2, 0.5));
  // Had the loop read the interval again, pauses of one second would have brought several updates
  // in this time.
  RunFor(9.5);
  EXPECT_EQ(updated.size(), 2u) << "still ten seconds";
  EXPECT_TRUE(RunUntilUpdates(3, 1));
}

TEST_F(NetworkMonitorTest, DisablingStopsTheLoopAndEnablingChecksAtOnce) {
  NetworkMonitor* monitor = Make(1.f);
  ASSERT_TRUE(RunUntilUpdates(2, 3));
  EXPECT_TRUE(monitor->running());
  monitor->set_enabled(false);
  EXPECT_FALSE(monitor->running());
  // Counted after disabling, so that the later comparison shows exactly one new probe on enabling.
  const std::size_t sent = ProbedUrls().size();
  RunFor(10);
  EXPECT_EQ(updated.size(), 2u);
  EXPECT_EQ(ProbedUrls().size(), sent);
  monitor->set_enabled(true);
  EXPECT_EQ(ProbedUrls().size(), sent + 1) << "the first check starts in the enabling frame";
  EXPECT_TRUE(RunUntilUpdates(3, 1));
}

TEST_F(NetworkMonitorTest, CurrentOutlivesTheMonitorAndReadsReachabilityLive) {
  // Holds only if no status is left over from an earlier test in the same process.
  EXPECT_FALSE(NetworkMonitor::Current().CheckNetwork()) << "no monitor yet";
  EXPECT_EQ(NetworkMonitor::Current().error, "");
  NetworkMonitor* monitor = Make();
  ASSERT_TRUE(RunUntilUpdates(1));
  engine::Object::Destroy(monitor->gameObject());
  // Destroy is deferred, unlike DestroyImmediate, so a frame has to pass before the monitor is
  // gone.
  Step();
  Status s = NetworkMonitor::Current();
  EXPECT_TRUE(s.hasInternet);
  EXPECT_TRUE(s.CheckNetwork());
  // The copy in s keeps its stored flags, while Reachability() and CheckNetwork() ask the engine
  // when called.
  engine::Application::set_internetReachability(NetworkReachability::NotReachable);
  EXPECT_EQ(s.Reachability(), NetworkReachability::NotReachable);
  EXPECT_FALSE(s.CheckNetwork()) << "the stored status had the internet; the link is gone now";
  EXPECT_TRUE(NetworkMonitor::Current().hasInternet);
}

TEST_F(NetworkMonitorTest, EachMonitorKeepsItsOwnFlagsAndCurrentHoldsTheLastCheck) {
  SetRoutes({Answer(kHost1, 204, 0.05)});
  NetworkMonitor* a = Make();
  ASSERT_TRUE(RunUntilUpdates(1));
  // The first monitor is in its ten-second pause by now, so the new script meets the second
  // monitor's check alone.
  SetRoutes({Fail("", HttpFailure::Dns)});
  NetworkMonitor* b = Make();
  ASSERT_TRUE(RunUntilUpdates(2));
  EXPECT_TRUE(a->hasInternet());
  EXPECT_FALSE(b->hasInternet());
  EXPECT_EQ(NetworkMonitor::Current().error, "AllEndpointsFailed");
  EXPECT_EQ(changed.size(), 2u) << "each monitor's first check with a link";
}

// A handler given as object plus method, which can be removed by naming the same pair again.
struct Console {
  void OnStatus(const NetworkMonitor::NetStatus&) { ++calls; }
  int calls = 0;
};

TEST_F(NetworkMonitorTest, HandlersHaveIdentityAndAThrowingOneDoesNotEndTheLoop) {
  Console console;
  NetworkMonitor::StatusEvent event;
  // The console removes its handler before adding it, so that it is never added twice.
  for (int i = 0; i < 3; ++i) {
    // On the first pass there is nothing to remove, so removing an absent handler must do no harm.
    event.Remove(&console, &Console::OnStatus);
    event.Add(&console, &Console::OnStatus);
  }
  EXPECT_EQ(event.Count(), 1u);
  event.Invoke({});
  EXPECT_EQ(console.calls, 1);
  {
    // The subscription is tied to its scope: the count falls back to 1 when the block ends.
    engine::Subscription scoped = event.Subscribe([](const Status&) {});
    EXPECT_EQ(event.Count(), 2u);
  }
  EXPECT_EQ(event.Count(), 1u);
  engine::Subscription outlives;
  {
    NetworkMonitor::StatusEvent gone;
    outlives = gone.Subscribe([](const Status&) {});
  }
  outlives.Disconnect();  // after its event: nothing to do

  NetworkMonitor* monitor = Make(1.f);
  // Sits between the fixture's handler, which counts updates, and the console's, which is reached
  // only if the exception is contained.
  monitor->OnStatusUpdated.Add([](const Status&) { throw std::runtime_error("console broke"); });
  monitor->OnStatusUpdated.Add(&console, &Console::OnStatus);
  ASSERT_TRUE(RunUntilUpdates(3, 3));
  EXPECT_GE(console.calls, 3) << "handlers after the throwing one still run";
  EXPECT_TRUE(log.Contains("console broke"));
  EXPECT_TRUE(monitor->running());
}

TEST_F(NetworkMonitorTest, AHandlerMayDestroyTheMonitor) {
  NetworkMonitor* monitor = Make(1.f);
  // Destroys the monitor while its own event is being raised. The status is already stored by
  // then, so Current() still shows this check, but the change event that would follow is not
  // raised.
  monitor->OnStatusUpdated.Add([monitor](const Status&) { engine::Object::DestroyImmediate(monitor->gameObject()); });
  engine::WeakRef<NetworkMonitor> ref(monitor);
  ASSERT_TRUE(RunUntilUpdates(1));
  Step();
  EXPECT_FALSE(ref);
  EXPECT_EQ(changed.size(), 0u) << "the monitor was gone before its change event";
  EXPECT_TRUE(NetworkMonitor::Current().hasInternet);
}

// The monitor with the HTTP client on its real SDK thread, and handlers changed from other threads.
class NetworkMonitorThreaded : public testsupport::EngineTest {};

TEST_F(NetworkMonitorThreaded, ProbesThroughTheSdkThreadWhileOtherThreadsSubscribe) {
  platform::Sdks::Install();
  engine::GameObject* go = engine::GameObject::Create("NetworkMonitor");
  go->SetActive(false);
  auto* monitor = go->AddComponent<NetworkMonitor>();
  monitor->intervalSeconds = 0.1f;
  std::atomic<int> updates{0};
  engine::Subscription counting = monitor->OnStatusUpdated.Subscribe([&](const Status&) { ++updates; });
  go->SetActive(true);

  std::atomic<bool> stop{false};
  std::atomic<int> calls{0};
  std::vector<std::thread> subscribers;
  for (int t = 0; t < 4; ++t) {
    // A pass leaves nothing behind: the subscription ends with its scope and the other handler is
    // removed by key.
    subscribers.emplace_back([&] {
      while (!stop) {
        engine::Subscription s = monitor->OnStatusUpdated.Subscribe([&](const Status&) { ++calls; });
        engine::HandlerKey key = monitor->OnStatusChanged.Add([&](const Status&) { ++calls; });
        std::this_thread::yield();
        monitor->OnStatusChanged.Remove(key);
      }
    });
  }
  const bool done = engine::Engine::RunUntil([&] { return updates >= 20; }, 30);
  stop = true;
  // Joined before the assertion, because a failed ASSERT returns from the test and destroying a
  // joinable std::thread terminates the process.
  for (auto& t : subscribers) t.join();
  ASSERT_TRUE(done);
  EXPECT_TRUE(NetworkMonitor::Current().CheckNetwork());
  // What remains is the counting subscription; a higher number would mean that a removal was lost
  // to a race.
  EXPECT_EQ(monitor->OnStatusUpdated.Count(), 1u);
  EXPECT_EQ(monitor->OnStatusChanged.Count(), 0u);
}

}  // namespace
}  // namespace tarn
