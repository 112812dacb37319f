/*
 * Drives the simulated remote config through its interface and checks what a caller sees in the
 * returned futures, the fetch info and the values read. Values move through three sets: defaults,
 * fetched and active. Reads look in the active set first, then in the defaults, and a fetch alone
 * changes neither. A test first scripts the outcome and latencies, then makes the call, then runs
 * frames until the future ends. The first fixture runs SDK work on the main thread so that timing
 * can be checked to the frame; the second keeps the real SDK thread to check threads and order.
 */
#include "platform/firebase/sim_firebase_remote_config.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

#include "engine/core/time.h"
#include "platform/sdk/script_reader.h"
#include "platform/sdk/sdk_calls.h"
#include "platform/sdk/sdk_scheduler.h"
#include "platform/sdks.h"
#include "testsupport/engine_fixture.h"

namespace platform {
namespace {

using ::testing::ElementsAre;

// The remote config model with SDK work run on the main thread.
class RemoteConfigTest : public testsupport::EngineTest {
 protected:
  void SetUp() override { Sdks::SetSynchronous(true); }

  // Runs frames until the future has completed, and returns false when the time runs out first.
  // Callers assert on it before they read a result. The default of 5 seconds covers the default
  // fetch and activate latencies (0.5 + 0.05) but not a slow fetch of 30.
  template <class T>
  bool Complete(const Future<T>& future, double maxSeconds = 5) {
    return engine::Engine::RunUntil([&] { return future.IsCompleted(); }, maxSeconds);
  }

  // Replaces the whole script, so latencies and throttle time return to their defaults on each
  // call. The simulation's sets stay as they are, which lets a test fetch well first and badly
  // afterwards.
  void Script(FetchOutcome outcome, FetchFailureReason reason = FetchFailureReason::Error) {
    RemoteConfigScript s;
    s.values = {{"ads_config", "{\"interval\":30}"}};
    s.fetchOutcome = outcome;
    s.failureReason = reason;
    sim.SetScript(s);
  }

  // Two views of one simulation: calls go through `rc`, while `sim` scripts them and shows the
  // sets behind them.
  IFirebaseRemoteConfig& rc = IFirebaseRemoteConfig::DefaultInstance();
  SimFirebaseRemoteConfig& sim = Sdks::SimulatedFirebaseRemoteConfig();
};

// Follows "shared", which is in both the defaults and the server's values, through every stage:
// Static, Default, still Default after the fetch, then Remote after activation.
TEST_F(RemoteConfigTest, ValuesComeFromActivatedRemoteThenDefaultsThenNothing) {
  RemoteConfigScript s;
  s.values = {{"shared", "remote"}, {"remote_only", "r"}};
  sim.SetScript(s);
  EXPECT_EQ(rc.GetValue("shared").Source(), ValueSource::Static);
  EXPECT_EQ(rc.GetValue("shared").StringValue(), "");

  Future<> defaults = rc.SetDefaultsAsync({{"shared", "default"}, {"default_only", "d"}});
  EXPECT_EQ(rc.GetValue("shared").Source(), ValueSource::Static) << "defaults land when the future completes";
  ASSERT_TRUE(Complete(defaults));
  EXPECT_TRUE(defaults.IsCompletedSuccessfully());
  EXPECT_EQ(rc.GetValue("shared").Source(), ValueSource::Default);
  EXPECT_EQ(rc.GetValue("shared").StringValue(), "default");

  Future<> fetch = rc.FetchAsync(0);
  ASSERT_TRUE(Complete(fetch));
  // The fetch has filled its own set, yet reads still answer from the defaults until ActivateAsync
  // moves the values on.
  EXPECT_EQ(sim.fetched(), s.values);
  EXPECT_EQ(rc.GetValue("shared").StringValue(), "default") << "fetched values are not active until activated";
  EXPECT_EQ(rc.GetValue("remote_only").Source(), ValueSource::Static);

  Future<bool> activate = rc.ActivateAsync();
  ASSERT_TRUE(Complete(activate));
  EXPECT_TRUE(activate.Result());
  EXPECT_EQ(rc.GetValue("shared").StringValue(), "remote");
  EXPECT_EQ(rc.GetValue("shared").Source(), ValueSource::Remote);
  EXPECT_EQ(rc.GetValue("remote_only").Source(), ValueSource::Remote);
  EXPECT_EQ(rc.GetValue("default_only").Source(), ValueSource::Default);
  EXPECT_EQ(rc.GetValue("missing").Source(), ValueSource::Static);
  // Keys joins defaults and active values: "shared" is in both but is listed once, and the list is
  // sorted.
  EXPECT_THAT(rc.Keys(), ElementsAre("default_only", "remote_only", "shared"));

  // No fetch came between the two activations, so this one completes normally with false.
  Future<bool> again = rc.ActivateAsync();
  ASSERT_TRUE(Complete(again));
  EXPECT_FALSE(again.Result()) << "nothing new to activate";
}

TEST_F(RemoteConfigTest, EachFetchOutcomeEndsTheFutureAndInfoAsScripted) {
  // How the future ends, which is separate from the fetch status: a Failure or Pending outcome
  // still completes its future successfully and shows only in Info.
  enum class Ends { Success, Canceled, Faulted };
  struct Case {
    FetchOutcome outcome;
    FetchFailureReason reason;
    Ends ends;
    LastFetchStatus status;
    // The reason Info should give, as opposed to the scripted `reason`: it stays Unknown unless
    // the status is Failure.
    FetchFailureReason infoReason;
    // Whether the values reach the fetched set and FetchTime is stamped.
    bool fetches;
  };
  // Never has no row because its future would not complete; it has a test of its own below.
  const Case cases[] = {
      {FetchOutcome::Success, FetchFailureReason::Error, Ends::Success, LastFetchStatus::Success, FetchFailureReason::Unknown, true},
      {FetchOutcome::Slow, FetchFailureReason::Error, Ends::Success, LastFetchStatus::Success, FetchFailureReason::Unknown, true},
      {FetchOutcome::Failure, FetchFailureReason::Error, Ends::Success, LastFetchStatus::Failure, FetchFailureReason::Error, false},
      {FetchOutcome::Failure, FetchFailureReason::Throttled, Ends::Success, LastFetchStatus::Failure, FetchFailureReason::Throttled, false},
      {FetchOutcome::Pending, FetchFailureReason::Error, Ends::Success, LastFetchStatus::Pending, FetchFailureReason::Unknown, false},
      {FetchOutcome::Cancelled, FetchFailureReason::Error, Ends::Canceled, LastFetchStatus::Pending, FetchFailureReason::Unknown, false},
      {FetchOutcome::Faulted, FetchFailureReason::Error, Ends::Faulted, LastFetchStatus::Failure, FetchFailureReason::Error, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(FetchOutcomeName(c.outcome)) + "/" + std::string(FetchFailureReasonName(c.reason)));
    // Without the reset, the values and fetch time of the successful rows would still be there for
    // the failing rows, which expect an empty set and a time of 0. The script is set afterwards
    // because Reset puts it back to its defaults.
    sim.Reset();
    Script(c.outcome, c.reason);
    Future<> fetch = rc.FetchAsync(3600);
    // The status is Pending from the moment the fetch is asked, whatever its scripted end.
    EXPECT_EQ(rc.Info().LastFetchStatus(), LastFetchStatus::Pending);
    // The Slow row answers after 30 seconds, so the usual limit of 5 would be too short.
    ASSERT_TRUE(Complete(fetch, 60));
    // Read before another frame runs, because FetchTime and ThrottledEndTime are compared with it
    // to the exact millisecond.
    const std::int64_t now = engine::WallClock::NowUnixMilliseconds();
    EXPECT_EQ(fetch.IsCompletedSuccessfully(), c.ends == Ends::Success);
    EXPECT_EQ(fetch.IsCanceled(), c.ends == Ends::Canceled);
    EXPECT_EQ(fetch.IsFaulted(), c.ends == Ends::Faulted);
    if (c.ends == Ends::Faulted) {
      EXPECT_EQ(fetch.Exception(), sim.script().faultMessage);
    }
    ConfigInfo info = rc.Info();
    EXPECT_EQ(info.LastFetchStatus(), c.status);
    EXPECT_EQ(info.LastFetchFailureReason(), c.infoReason);
    EXPECT_EQ(info.FetchTime(), c.fetches ? now : 0);
    // The default throttle of 60 seconds is 60000 in the clock's milliseconds.
    EXPECT_EQ(info.ThrottledEndTime(), c.infoReason == FetchFailureReason::Throttled ? now + 60000 : 0);
    EXPECT_EQ(sim.fetched().empty(), !c.fetches);
    // The newest record belongs to this row, so answers recorded by earlier rows do not matter.
    auto answers = SdkCalls::Of(SimFirebaseRemoteConfig::kSdk, "callback:FetchAsync");
    ASSERT_FALSE(answers.empty());
    EXPECT_EQ(answers.back().args["outcome"], FetchOutcomeName(c.outcome));
  }
}

TEST_F(RemoteConfigTest, FetchLatencyIsScriptedAndSlowTakesItsLongLatency) {
  RemoteConfigScript s;
  s.fetchLatency = 0.8;
  s.slowLatency = 20;
  sim.SetScript(s);
  Future<> quick = rc.FetchAsync(0);
  // Stops one frame short of the latency, so the single Step below must be the frame that
  // completes the fetch.
  RunFor(0.8 - engine::Engine::frameSeconds());
  EXPECT_FALSE(quick.IsCompleted());
  Step();
  EXPECT_TRUE(quick.IsCompleted());

  // The slow outcome waits for slowLatency alone: 19.9 seconds is not enough although fetchLatency
  // is still 0.8, and 0.1 more reaches 20.
  s.fetchOutcome = FetchOutcome::Slow;
  sim.SetScript(s);
  Future<> slow = rc.FetchAsync(0);
  RunFor(19.9);
  EXPECT_FALSE(slow.IsCompleted());
  RunFor(0.1);
  EXPECT_TRUE(slow.IsCompletedSuccessfully());
}

TEST_F(RemoteConfigTest, ANeverFetchStaysPendingWithNothingQueued) {
  Script(FetchOutcome::Never);
  Future<> fetch = rc.FetchAsync(0);
  // Going idle at once shows that a never outcome queues no work at all, rather than an answer far
  // in the future.
  EXPECT_TRUE(Sdks::RunUntilIdle(1));
  RunFor(120);
  EXPECT_FALSE(fetch.IsCompleted());
  EXPECT_EQ(rc.Info().LastFetchStatus(), LastFetchStatus::Pending);
  EXPECT_TRUE(sim.fetched().empty());
}

TEST_F(RemoteConfigTest, AFailedFetchKeepsTheLastGoodFetchActiveAndItsTime) {
  Script(FetchOutcome::Success);
  Future<bool> first = rc.FetchAndActivateAsync();
  ASSERT_TRUE(Complete(first));
  EXPECT_TRUE(first.Result());
  const std::int64_t fetchedAt = rc.Info().FetchTime();
  EXPECT_GT(fetchedAt, 0);
  // Moves the clock on, so a failed fetch that wrongly stamped its own time would differ from
  // `fetchedAt`.
  RunFor(1);

  Script(FetchOutcome::Failure);
  Future<bool> second = rc.FetchAndActivateAsync();
  ASSERT_TRUE(Complete(second));
  // A failed fetch does not fault the combined future. It completes with false because nothing new
  // was activated, and the earlier values stay in use.
  EXPECT_FALSE(second.Result());
  EXPECT_EQ(rc.GetValue("ads_config").Source(), ValueSource::Remote);
  EXPECT_EQ(rc.Info().LastFetchStatus(), LastFetchStatus::Failure);
  EXPECT_EQ(rc.Info().FetchTime(), fetchedAt);

  Script(FetchOutcome::Faulted);
  Future<bool> third = rc.FetchAndActivateAsync();
  ASSERT_TRUE(Complete(third));
  // A faulted fetch, unlike a failed one, faults the combined future as well; the active values
  // survive that too.
  EXPECT_TRUE(third.IsFaulted());
  EXPECT_EQ(rc.GetValue("ads_config").StringValue(), "{\"interval\":30}");
}

// The latencies add up: at 0.5 seconds the fetch has answered but nothing is active yet, and at
// 0.75 the activation completes.
TEST_F(RemoteConfigTest, FetchAndActivateTakesBothLatencies) {
  RemoteConfigScript s;
  s.values = {{"k", "v"}};
  s.fetchLatency = 0.5;
  s.activateLatency = 0.25;
  sim.SetScript(s);
  Future<bool> both = rc.FetchAndActivateAsync();
  RunFor(0.5);
  EXPECT_FALSE(both.IsCompleted());
  EXPECT_EQ(rc.GetValue("k").Source(), ValueSource::Static);
  RunFor(0.25);
  ASSERT_TRUE(both.IsCompleted());
  EXPECT_TRUE(both.Result());
  EXPECT_EQ(rc.GetValue("k").StringValue(), "v");
}

// Numbers must use up the whole text apart from surrounding spaces, so "12abc" reads as 0. The
// whole-number reading does not round: "2.5" and "1e3" give 0 there but 2.5 and 1000 as reals.
// Twenty nines overflow to 0 as a whole number yet read as 1e20, and "nan" counts as no number.
TEST_F(RemoteConfigTest, TypedReadingsOfText) {
  struct Case {
    const char* text;
    bool boolean;
    std::int64_t whole;
    double real;
  };
  for (const Case& c : {Case{"true", true, 0, 0}, Case{"TRUE", true, 0, 0}, Case{"1", true, 1, 1}, Case{"yes", true, 0, 0},
                        Case{"on", true, 0, 0}, Case{"false", false, 0, 0}, Case{"0", false, 0, 0}, Case{"", false, 0, 0},
                        Case{"maybe", false, 0, 0}, Case{"42", false, 42, 42}, Case{" -7 ", false, -7, -7},
                        Case{"2.5", false, 0, 2.5}, Case{"1e3", false, 0, 1000}, Case{"12abc", false, 0, 0},
                        Case{"99999999999999999999", false, 0, 1e20}, Case{"nan", false, 0, 0}}) {
    SCOPED_TRACE(c.text);
    ConfigValue v(c.text, ValueSource::Remote);
    EXPECT_EQ(v.StringValue(), c.text);
    EXPECT_EQ(v.BooleanValue(), c.boolean);
    EXPECT_EQ(v.LongValue(), c.whole);
    EXPECT_DOUBLE_EQ(v.DoubleValue(), c.real);
  }
}

TEST_F(RemoteConfigTest, RecordsEveryCallWithItsArguments) {
  (void)rc.SetDefaultsAsync({{"a", "1"}});
  (void)rc.FetchAsync(43200);
  (void)rc.GetValue("a");
  ASSERT_TRUE(Sdks::RunUntilIdle(2));
  std::vector<std::string> calls;
  for (const auto& c : SdkCalls::Of(SimFirebaseRemoteConfig::kSdk)) calls.push_back(c.call);
  // The three calls are recorded as they are made, and the answers follow by latency: defaults at
  // 0.05 seconds, the fetch at 0.5. GetValue answers directly and so has no callback record.
  EXPECT_THAT(calls, ElementsAre("SetDefaultsAsync", "FetchAsync", "GetValue", "callback:SetDefaultsAsync",
                                 "callback:FetchAsync"));
  auto all = SdkCalls::Of(SimFirebaseRemoteConfig::kSdk);
  EXPECT_EQ(all[0].args, (nlohmann::json{{"defaults", {{"a", "1"}}}}));
  EXPECT_EQ(all[1].args, (nlohmann::json{{"cacheExpiration", 43200.0}}));
  EXPECT_EQ(all[2].args, (nlohmann::json{{"key", "a"}}));
}

TEST_F(RemoteConfigTest, ConfiguresFromJson) {
  sim.Configure(nlohmann::json::parse(R"({
    "values": {"ads_config": {"interval": 30, "enabled": true}, "coins": 5, "name": "tarn"},
    "fetch": {"outcome": "failure", "latency": 0.8, "reason": "Throttled", "throttledFor": 120},
    "activateLatency": 0.1
  })"));
  RemoteConfigScript s = sim.script();
  // The inline object comes back with its keys sorted, because the JSON library keeps objects in
  // key order. Text stays without quotes and the number 5 becomes "5".
  EXPECT_EQ(s.values, (std::map<std::string, std::string>{
                          {"ads_config", R"({"enabled":true,"interval":30})"}, {"coins", "5"}, {"name", "tarn"}}));
  EXPECT_EQ(s.fetchOutcome, FetchOutcome::Failure);
  EXPECT_DOUBLE_EQ(s.fetchLatency, 0.8);
  EXPECT_EQ(s.failureReason, FetchFailureReason::Throttled);
  EXPECT_DOUBLE_EQ(s.throttledSeconds, 120);
  EXPECT_DOUBLE_EQ(s.activateLatency, 0.1);

  // Parsing and naming must agree for each outcome, so every name has to survive the round trip.
  for (const char* outcome : {"success", "failure", "pending", "cancelled", "faulted", "slow", "never"}) {
    sim.Configure(nlohmann::json{{"fetch", {{"outcome", outcome}}}});
    EXPECT_EQ(FetchOutcomeName(sim.script().fetchOutcome), outcome);
  }
  // In turn: unknown outcome, unknown reason, negative latency, a list for an object, a misspelt
  // key and text for a number. Refusing the misspelt key keeps a typo from quietly running as the
  // default success.
  for (const char* bad : {R"({"fetch": {"outcome": "maybe"}})", R"({"fetch": {"reason": "Network"}})",
                          R"({"fetch": {"latency": -0.5}})", R"({"values": ["a"]})", R"({"fetch": {"outcom": "never"}})",
                          R"({"activateLatency": "fast"})"}) {
    SCOPED_TRACE(bad);
    EXPECT_THROW(sim.Configure(nlohmann::json::parse(bad)), ScriptError);
  }
}

// The remote config on its real SDK thread.
class RemoteConfigThreaded : public testsupport::EngineTest {};

// The usual start-up chain: fetch, then activate from the main thread, then read.
TEST_F(RemoteConfigThreaded, FetchAnswersOnItsThreadAndTheMainThreadChainsActivate) {
  SimFirebaseRemoteConfig& sim = Sdks::SimulatedFirebaseRemoteConfig();
  RemoteConfigScript s;
  s.values = {{"coins", "250"}};
  sim.SetScript(s);
  IFirebaseRemoteConfig& rc = IFirebaseRemoteConfig::DefaultInstance();
  std::thread::id fetchedOn;
  std::vector<int> frames;
  Future<bool> activation;
  const int askedFrame = engine::Time::frameCount();
  Future<> fetch = rc.FetchAsync(0);
  // A plain continuation runs on the thread that settles the future, here the SDK's, while the one
  // below waits for the main thread. Both write to locals by reference, so the test has to reach
  // idle before it reads them or returns.
  fetch.ContinueWith([&](Future<>) { fetchedOn = std::this_thread::get_id(); });
  fetch.ContinueWithOnMainThread([&](Future<>) {
    frames.push_back(engine::Time::frameCount());
    activation = rc.ActivateAsync();
  });
  ASSERT_TRUE(Sdks::RunUntilIdle(2));
  EXPECT_EQ(fetchedOn, SdkScheduler::ThreadId(SimFirebaseRemoteConfig::kSdk));
  EXPECT_NE(fetchedOn, std::this_thread::get_id());
  ASSERT_EQ(frames.size(), 1u);
  // The main-thread continuation runs in a later frame, not in the one that asked.
  EXPECT_GT(frames[0], askedFrame);
  ASSERT_TRUE(activation.IsCompleted());
  EXPECT_TRUE(activation.Result());
  EXPECT_EQ(rc.GetValue("coins").LongValue(), 250);
}

// Both kinds of call have a latency of 0.05 seconds, so all three fall due together and only the
// order of asking can decide. The last read shows that the later defaults won.
TEST_F(RemoteConfigThreaded, CallsAnsweredAtTheSameTimeAnswerInTheOrderAsked) {
  IFirebaseRemoteConfig& rc = IFirebaseRemoteConfig::DefaultInstance();
  std::vector<std::string> order;
  rc.SetDefaultsAsync({{"a", "1"}}).ContinueWithOnMainThread([&](Future<>) { order.push_back("defaults"); });
  rc.ActivateAsync().ContinueWithOnMainThread([&](Future<bool>) { order.push_back("activate"); });
  rc.SetDefaultsAsync({{"a", "2"}}).ContinueWithOnMainThread([&](Future<>) { order.push_back("defaults2"); });
  ASSERT_TRUE(Sdks::RunUntilIdle(1));
  EXPECT_THAT(order, ElementsAre("defaults", "activate", "defaults2"));
  EXPECT_EQ(rc.GetValue("a").StringValue(), "2");
}

}  // namespace
}  // namespace platform
