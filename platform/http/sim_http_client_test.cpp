/*
 * Drives the simulated HTTP client with scripted routes, latencies and device states and checks
 * what a request ends with, when it ends and what the call log holds. The first fixture runs SDK
 * work on the main thread, so a request moves on as the engine is stepped and its end can be
 * measured on the engine clock. Scripts go in through the http member, while requests go out
 * through Sdks::Http(), the entry point a fake can take over. The last two tests leave the work on
 * the SDK thread and call Sdks::RunUntilIdle before they read results.
 */
#include "platform/http/sim_http_client.h"

#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

#include "engine/core/statics.h"
#include "engine/core/time.h"
#include "engine/render/image_conversion.h"
#include "engine/render/renderer.h"
#include "platform/device/device.h"
#include "platform/sdk/script_reader.h"
#include "platform/sdk/sdk_calls.h"
#include "platform/sdk/sdk_scheduler.h"
#include "platform/sdks.h"
#include "testsupport/engine_fixture.h"

namespace platform {
namespace {

// The simulated client with SDK work run on the main thread.
class SimHttpClientTest : public testsupport::EngineTest {
 protected:
  // Must come before the first request of a test: the timing checks below count on answers
  // arriving during engine steps.
  void SetUp() override { Sdks::SetSynchronous(true); }

  // Sends and steps until the request ends (or maxSeconds pass); answers the future.
  Future<HttpResponse> SendAndWait(HttpRequest request, double maxSeconds = 30) {
    Future<HttpResponse> f = Sdks::Http().Send(std::move(request));
    // Also returns when maxSeconds pass with the request still open, so a caller that reads Result
    // relies on the request ending in time.
    engine::Engine::RunUntil([&] { return f.IsCompleted(); }, maxSeconds);
    return f;
  }

  // Gives access to the script. It names the simulated client itself, so it still reaches it while
  // a fake answers Sdks::Http().
  SimHttpClient& http = Sdks::SimulatedHttp();
};

// Pairs URLs with the response expected from the first matching route, or from the default answer
// where no route matches.
TEST_F(SimHttpClientTest, AnswersByRouteOrByDefault) {
  // The portal route leaves its path empty, so it also answers "/generate_204" on that host, with
  // 200 in place of the default 204. The "/down" route has both a status and a failure to show
  // that the failure wins.
  http.SetScript({0.05,
                  {{"portal.example", "", 200, HttpFailure::None, {}},
                   {"", "/missing", 404, HttpFailure::None, {}},
                   {"dns.example", "", {}, HttpFailure::Dns, {}},
                   {"refused.example", "/generate_204", {}, HttpFailure::Connect, {}},
                   {"", "/moved", 302, HttpFailure::None, {}},
                   {"", "/down", 503, HttpFailure::Dns, {}}}});
  struct Case {
    const char* url;
    HttpResponse expected;
  };
  // The URLs cover the matching rules: query and fragment are ignored, user name, port and letter
  // case do not hide the host, and a path must match whole, so "/missing/deeper" misses the
  // "/missing" route and gets 200. A 302 counts as Success while a 404 is a ProtocolError. A URL
  // without a scheme or a host ends as malformed before any route counts.
  const std::vector<Case> cases = {
      {"https://connectivitycheck.gstatic.com/generate_204", {HttpResult::Success, 204, ""}},
      {"https://www.google.com/generate_204?x=1#top", {HttpResult::Success, 204, ""}},
      {"https://one.one.one.one/cdn-cgi/trace", {HttpResult::Success, 200, ""}},
      {"https://user@PORTAL.Example:8443/generate_204", {HttpResult::Success, 200, ""}},
      {"https://any.example/missing", {HttpResult::ProtocolError, 404, "HTTP/1.1 404 Not Found"}},
      {"https://any.example/missing/deeper", {HttpResult::Success, 200, ""}},
      {"https://dns.example/generate_204", {HttpResult::ConnectionError, 0, std::string(kHttpDnsError)}},
      {"https://refused.example/generate_204", {HttpResult::ConnectionError, 0, std::string(kHttpConnectError)}},
      {"https://refused.example/other", {HttpResult::Success, 200, ""}},
      {"https://any.example/moved", {HttpResult::Success, 302, ""}},
      {"https://any.example/down", {HttpResult::ConnectionError, 0, std::string(kHttpDnsError)}},
      {"connectivitycheck.gstatic.com/generate_204",
       {HttpResult::ConnectionError, 0, std::string(kHttpMalformedUrlError)}},
      {"https:///generate_204", {HttpResult::ConnectionError, 0, std::string(kHttpMalformedUrlError)}},
      {"", {HttpResult::ConnectionError, 0, std::string(kHttpMalformedUrlError)}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.url);
    // The 3 second time-out lies far above the 0.05 second latency, so no case here ends by timing
    // out.
    Future<HttpResponse> f = SendAndWait({"HEAD", c.url, 3});
    // Connection and protocol errors also complete the future successfully; the failure is carried
    // inside the response.
    ASSERT_TRUE(f.IsCompletedSuccessfully());
    EXPECT_EQ(f.Result(), c.expected);
  }
}

// Checks that a request ends at the earlier of its answer and its time-out, measured on the
// engine's real-time clock.
TEST_F(SimHttpClientTest, AnswersAfterTheLatencyUnlessTheTimeOutComesFirst) {
  const double frame = engine::Engine::frameSeconds();
  // The section latency of 0.5 applies to hosts without a route; slow.example replaces it with 5,
  // and dead.example never answers.
  http.SetScript(
      {0.5, {{"slow.example", "", {}, HttpFailure::None, 5.0}, {"dead.example", "", {}, HttpFailure::Timeout, {}}}});
  struct Case {
    const char* url;
    int timeout;
    double endsAfter;
    HttpResponse expected;
  };
  // A time-out of 0 means none. With slow.example a time-out of 3 beats the answer at 5, so the
  // request ends at 3.0; with 0 the same route gets to answer at 5.0.
  const std::vector<Case> cases = {
      {"https://fast.example/generate_204", 3, 0.5, {HttpResult::Success, 204, ""}},
      {"https://fast.example/generate_204", 0, 0.5, {HttpResult::Success, 204, ""}},
      {"https://slow.example/generate_204", 3, 3.0, {HttpResult::ConnectionError, 0, std::string(kHttpTimeoutError)}},
      {"https://slow.example/generate_204", 0, 5.0, {HttpResult::Success, 204, ""}},
      {"https://dead.example/generate_204", 2, 2.0, {HttpResult::ConnectionError, 0, std::string(kHttpTimeoutError)}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.url) + " timeout " + std::to_string(c.timeout));
    // Read before Send so that the whole latency falls inside the measured span.
    const double sent = engine::Time::realtimeSinceStartupAsDouble();
    Future<HttpResponse> f = Sdks::Http().Send({"HEAD", c.url, c.timeout});
    EXPECT_FALSE(f.IsCompleted()) << "never inside the call";
    engine::Engine::RunUntil([&] { return f.IsCompleted(); }, 30);
    ASSERT_TRUE(f.IsCompletedSuccessfully());
    EXPECT_EQ(f.Result(), c.expected);
    // The end is noticed on a frame boundary, so it may differ from the scripted moment by up to
    // one frame; 1e-6 absorbs rounding.
    EXPECT_NEAR(engine::Time::realtimeSinceStartupAsDouble() - sent, c.endsAfter, frame + 1e-6);
  }
}

TEST_F(SimHttpClientTest, AScriptedTimeOutWithoutARequestTimeOutNeverEnds) {
  // Empty host and path match any URL, so this one route catches the request.
  http.SetScript({0.05, {{"", "", {}, HttpFailure::Timeout, {}}}});
  Future<HttpResponse> f = Sdks::Http().Send({"HEAD", "https://a.example/generate_204", 0});
  // A request that can never end does not count as outstanding work: the SDKs report idle although
  // the future stays open.
  EXPECT_TRUE(Sdks::RunUntilIdle(5));
  EXPECT_FALSE(f.IsCompleted());
}

// Covers both moments at which the device state counts: when the request is sent and when its
// answer is due.
TEST_F(SimHttpClientTest, FailsWhileTheDeviceIsOfflineAndWhenItGoesOfflineInFlight) {
  // The device is offline from 0, online from 1 and offline again from 2.2 seconds; the steps
  // below are placed around these switches.
  Device::Current().Configure(nlohmann::json::parse(R"({"connectivity": [{"at": 0, "online": false},
                                                                          {"at": 1, "online": true},
                                                                          {"at": 2.2, "online": false}]})"));
  http.SetScript({0.5, {{"dead.example", "", {}, HttpFailure::Timeout, {}}}});
  const HttpResponse dns{HttpResult::ConnectionError, 0, std::string(kHttpDnsError)};

  // With neither an answer nor a time-out this route would leave the request open, so its ending
  // at all shows that the offline check comes first.
  EXPECT_EQ(SendAndWait({"HEAD", "https://dead.example/generate_204", 0}).Result(), dns) << "offline beats the route";
  // Carries the clock past the switch at 1 second.
  RunFor(1.0);
  ASSERT_TRUE(Device::Current().isOnline());
  EXPECT_EQ(SendAndWait({"HEAD", "https://a.example/generate_204", 3}).Result(),
            (HttpResponse{HttpResult::Success, 204, ""}));
  // Brings the clock to about 2.0, still online. With a latency of 0.5 the answer is due near 2.5,
  // after the switch at 2.2.
  RunFor(2.0 - engine::Time::realtimeSinceStartupAsDouble());
  EXPECT_EQ(SendAndWait({"HEAD", "https://a.example/generate_204", 3}).Result(), dns)
      << "sent online, answer due after the device went offline";
}

// Both requests are sent before any time passes, so the log holds the two sends first and then the
// two callbacks in sending order.
TEST_F(SimHttpClientTest, RecordsEveryRequestAndItsAnswer) {
  http.SetScript({0.25, {{"", "/missing", 404, HttpFailure::None, {}}}});
  (void)Sdks::Http().Send({"HEAD", "https://a.example/generate_204", 3});
  (void)Sdks::Http().Send({"GET", "https://a.example/missing", 0});
  ASSERT_TRUE(Sdks::RunUntilIdle(5));
  auto calls = SdkCalls::Of(SimHttpClient::kSdk);
  // Has to be an ASSERT, as the lines below index up to calls[3].
  ASSERT_EQ(calls.size(), 4u);
  EXPECT_EQ(calls[0].call, "Send");
  EXPECT_EQ(calls[0].args,
            (nlohmann::json{{"method", "HEAD"}, {"url", "https://a.example/generate_204"}, {"timeout", 3}}));
  EXPECT_EQ(calls[1].args, (nlohmann::json{{"method", "GET"}, {"url", "https://a.example/missing"}, {"timeout", 0}}));
  EXPECT_EQ(calls[2].call, "callback:Send");
  EXPECT_EQ(calls[2].args,
            (nlohmann::json{
                {"url", "https://a.example/generate_204"}, {"result", "Success"}, {"status", 204}, {"error", ""}}));
  EXPECT_EQ(calls[3].args, (nlohmann::json{{"url", "https://a.example/missing"},
                                           {"result", "ProtocolError"},
                                           {"status", 404},
                                           {"error", "HTTP/1.1 404 Not Found"}}));
  // The log's own time stamps show the latency between a send and its callback, to within one
  // frame.
  EXPECT_NEAR(calls[2].at - calls[0].at, 0.25, engine::Engine::frameSeconds());
}

TEST_F(SimHttpClientTest, ConfiguresFromTheScenarioAndRejectsBadSections) {
  // Goes through the whole scenario, where the section sits under "http"; the http.Configure calls
  // below take the bare section.
  Sdks::Configure(nlohmann::json::parse(R"({"http": {"latency": 0.2, "routes": [
      {"host": "www.google.com", "path": "/generate_204", "status": 200, "latency": 1},
      {"path": "/cdn-cgi/trace", "failure": "timeout"}]}})"));
  HttpScript s = http.script();
  EXPECT_DOUBLE_EQ(s.latency, 0.2);
  // Stops the test before routes[0] and routes[1] are read from a shorter list.
  ASSERT_EQ(s.routes.size(), 2u);
  EXPECT_EQ(s.routes[0].host, "www.google.com");
  EXPECT_EQ(s.routes[0].status, 200);
  EXPECT_EQ(s.routes[0].latency, 1.0);
  EXPECT_EQ(s.routes[1].host, "");
  EXPECT_EQ(s.routes[1].failure, HttpFailure::Timeout);
  EXPECT_FALSE(s.routes[1].latency.has_value());

  http.Configure(nlohmann::json::parse(R"({"latency": 0.4})"));
  EXPECT_EQ(http.script().routes.size(), 2u) << "absent keys keep their value";
  // An empty list is a present key, so it replaces the two routes, unlike the absent key above.
  http.Configure(nlohmann::json::parse(R"({"routes": []})"));
  EXPECT_TRUE(http.script().routes.empty());

  // Covers a negative latency, wrong types, the statuses 99 and 600 just outside 100 to 599, an
  // unknown failure name and misspelled keys at both levels.
  for (const char* bad :
       {R"({"latency": -1})", R"({"routes": {}})", R"({"routes": [{"status": 99}]})",
        R"({"routes": [{"status": 600}]})", R"({"routes": [{"failure": "slow"}]})", R"({"routes": [{"hots": "a"}]})",
        R"({"route": []})", R"({"routes": [{"latency": -2}]})", R"([1])"}) {
    SCOPED_TRACE(bad);
    EXPECT_THROW(http.Configure(nlohmann::json::parse(bad)), ScriptError);
  }
}

// Copies the characters alone, without a terminating zero, so "hello" becomes five bytes.
std::vector<std::uint8_t> Bytes(std::string_view text) { return {text.begin(), text.end()}; }

// Follows a body and its progress through answers, failures and time-outs, for GET and HEAD.
TEST_F(SimHttpClientTest, GetAnswersCarryTheRouteBodyAndReportProgressOnceTheyLand) {
  http.SetScript({0.5,
                  {{"", "/page", {}, HttpFailure::None, {}, Bytes("hello")},
                   {"", "/gone", 404, HttpFailure::None, {}, Bytes("no such page")},
                   {"", "/refused", {}, HttpFailure::Connect, {}, Bytes("never sent")},
                   {"", "/dead", {}, HttpFailure::Timeout, {}, Bytes("never sent")}}});
  struct Case {
    const char* method;
    const char* url;
    HttpResponse expected;
    float progressAtEnd;
  };
  // The same "/page" route gives HEAD no body, and a 404 still brings its page. Where no answer
  // lands, the scripted body is dropped and progress stays 0.
  const std::vector<Case> cases = {
      {"GET", "https://a.example/page?x=1", {HttpResult::Success, 200, "", Bytes("hello")}, 1},
      {"HEAD", "https://a.example/page", {HttpResult::Success, 200, ""}, 1},
      {"GET",
       "https://a.example/gone",
       {HttpResult::ProtocolError, 404, "HTTP/1.1 404 Not Found", Bytes("no such page")},
       1},
      {"GET", "https://a.example/other", {HttpResult::Success, 200, ""}, 1},
      {"GET", "https://a.example/refused", {HttpResult::ConnectionError, 0, std::string(kHttpConnectError)}, 0},
      {"GET", "https://a.example/dead", {HttpResult::ConnectionError, 0, std::string(kHttpTimeoutError)}, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.method) + " " + c.url);
    // A new object per case, since the client reports into the one it is handed and a reused one
    // would start at the previous case's value.
    auto progress = std::make_shared<HttpProgress>();
    // The time-out of 2 leaves room for answers at 0.5, so it ends the "/dead" case alone.
    Future<HttpResponse> f = Sdks::Http().Send({c.method, c.url, 2, progress});
    Step();
    EXPECT_FALSE(f.IsCompleted());
    EXPECT_EQ(progress->downloadProgress(), 0.f) << "nothing has arrived yet";
    engine::Engine::RunUntil([&] { return f.IsCompleted(); }, 5);
    ASSERT_TRUE(f.IsCompletedSuccessfully());
    EXPECT_EQ(f.Result(), c.expected);
    EXPECT_EQ(progress->downloadProgress(), c.progressAtEnd);
  }
  EXPECT_EQ(SendAndWait({"GET", "https://a.example/page", 0}).Result().text(), "hello") << "progress is optional";
}

TEST_F(SimHttpClientTest, ScenarioRoutesScriptTextOrAOneColourPicture) {
  http.Configure(nlohmann::json::parse(R"({"latency": 0, "routes": [
      {"path": "/motd.txt", "body": "Drive safe"},
      {"path": "/banner.png", "png": {"width": 3, "height": 2, "color": [1, 0.5, 0]}}]})"));
  EXPECT_EQ(SendAndWait({"GET", "https://cdn.example/motd.txt", 0}).Result().text(), "Drive safe");

  const HttpResponse picture = SendAndWait({"GET", "https://cdn.example/banner.png", 0}).Result();
  // Starts at another size, so the 3 by 2 checked below must come from the decoded picture.
  engine::Texture2D texture(1, 1);
  ASSERT_TRUE(engine::ImageConversion::LoadImage(texture, picture.body));
  EXPECT_EQ(texture.width(), 3);
  EXPECT_EQ(texture.height(), 2);
  // Two opposite corners of the 3 by 2 picture stand for its single colour.
  for (const auto& [x, y] : {std::pair{0, 0}, std::pair{2, 1}}) {
    const engine::Color c = texture.GetPixel(x, y);
    EXPECT_FLOAT_EQ(c.r, 1.f);
    // The scripted 0.5 becomes 127.5 on the 0 to 255 scale and is stored rounded up, as 128.
    EXPECT_FLOAT_EQ(c.g, 128 / 255.f);
    EXPECT_FLOAT_EQ(c.b, 0.f);
    EXPECT_FLOAT_EQ(c.a, 1.f);
  }

  // Covers wrong types, body and png together, sides of 0 and 4097 around the range 1 to 4096,
  // missing keys, a fourth colour value, a channel above 1 and an unknown key.
  for (const char* bad : {
           R"({"routes": [{"body": 3}]})",
           R"({"routes": [{"body": "a", "png": {"width": 1, "height": 1, "color": [0, 0, 0]}}]})",
           R"({"routes": [{"png": "x.png"}]})",
           R"({"routes": [{"png": {"width": 0, "height": 1, "color": [0, 0, 0]}}]})",
           R"({"routes": [{"png": {"width": 1, "height": 4097, "color": [0, 0, 0]}}]})",
           R"({"routes": [{"png": {"width": 1, "color": [0, 0, 0]}}]})",
           R"({"routes": [{"png": {"width": 1, "height": 1}}]})",
           R"({"routes": [{"png": {"width": 1, "height": 1, "color": [0, 0, 0, 1]}}]})",
           R"({"routes": [{"png": {"width": 1, "height": 1, "color": [0, 1.5, 0]}}]})",
           R"({"routes": [{"png": {"width": 1, "height": 1, "color": ["red", 0, 0]}}]})",
           R"({"routes": [{"png": {"width": 1, "height": 1, "color": [0, 0, 0], "alpha": 1}}]})",
       }) {
    SCOPED_TRACE(bad);
    EXPECT_THROW(http.Configure(nlohmann::json::parse(bad)), ScriptError);
  }
  EXPECT_EQ(http.script().routes.size(), 2u) << "a rejected section changes nothing";
}

// A stand-in client that answers at once.
class FakeHttp final : public IHttpClient {
 public:
  // Completes the promise before returning, so the caller gets a finished future without stepping
  // the engine.
  Future<HttpResponse> Send(HttpRequest request) override {
    urls.push_back(request.url);
    Promise<HttpResponse> p;
    p.SetResult({HttpResult::Success, 204, ""});
    return p.GetFuture();
  }
  std::vector<std::string> urls;
};

TEST_F(SimHttpClientTest, AFakeStandsInUntilItsSubscriptionEndsAndAResetRestoresTheScript) {
  FakeHttp fake;
  {
    // The fake answers Sdks::Http() as long as this subscription lives; leaving the block hands
    // the calls back to the simulated client.
    engine::Subscription use = Sdks::Use(fake);
    (void)Sdks::Http().Send({"HEAD", "https://fake.example/", 1});
  }
  (void)Sdks::Http().Send({"HEAD", "https://sim.example/", 1});
  EXPECT_EQ(fake.urls, std::vector<std::string>{"https://fake.example/"});
  // The fake's request is missing from the log because the simulated client does the recording.
  EXPECT_EQ(SdkCalls::Count(SimHttpClient::kSdk, "Send"), 1u);

  http.SetScript({2.0, {{"a", "", 500, HttpFailure::None, {}}}});
  // Resets through the engine's common entry point, which shows that the simulated client takes
  // part without a call of its own.
  engine::Statics::ResetAll();
  EXPECT_DOUBLE_EQ(http.script().latency, 0.05);
  EXPECT_TRUE(http.script().routes.empty());
}

// The simulated client on its real SDK thread.
class SimHttpClientThreaded : public testsupport::EngineTest {};

TEST_F(SimHttpClientThreaded, AnswersOnItsOwnThreadAndTakesRequestsFromAnyThread) {
  std::vector<Future<HttpResponse>> futures(4);
  std::vector<std::thread> senders;
  // Each thread writes its own element and the vector keeps its size, so the writes need no lock.
  for (std::size_t i = 0; i < futures.size(); ++i)
    senders.emplace_back([&futures, i] {
      futures[i] = Sdks::Http().Send({"HEAD", "https://a.example/generate_204", 3});
    });
  // Joining first makes the futures written by the threads visible here.
  for (auto& t : senders) t.join();
  std::thread::id answeredOn;
  // Runs on whichever thread completes the future, which is what the comparison at the end relies
  // on.
  futures[0].ContinueWith([&](Future<HttpResponse>) { answeredOn = std::this_thread::get_id(); });
  // Must precede the reads of answeredOn, which the SDK thread writes.
  ASSERT_TRUE(Sdks::RunUntilIdle(2));
  for (auto& f : futures) {
    ASSERT_TRUE(f.IsCompletedSuccessfully());
    EXPECT_EQ(f.Result().responseCode, 204);
  }
  EXPECT_EQ(answeredOn, SdkScheduler::ThreadId(SimHttpClient::kSdk));
  EXPECT_NE(answeredOn, std::this_thread::get_id());
}

// Checks that what the SDK thread writes into the response and the shared progress can be read on
// the test's thread once the SDKs are idle.
TEST_F(SimHttpClientThreaded, BodyAndProgressCrossFromTheSdkThread) {
  Sdks::SimulatedHttp().SetScript({0.05, {{"", "/data", {}, HttpFailure::None, {}, Bytes("payload")}}});
  auto progress = std::make_shared<HttpProgress>();
  Future<HttpResponse> f = Sdks::Http().Send({"GET", "https://a.example/data", 3, progress});
  ASSERT_TRUE(Sdks::RunUntilIdle(2));
  ASSERT_TRUE(f.IsCompletedSuccessfully());
  EXPECT_EQ(f.Result().text(), "payload");
  EXPECT_EQ(progress->downloadProgress(), 1.f);
}

}  // namespace
}  // namespace platform
