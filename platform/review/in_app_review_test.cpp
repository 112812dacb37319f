// The simulated in-app review: scripted outcomes of the request and the launch, answered after their
// latencies on the main thread and recorded, and the scenario section read strictly.
#include "platform/review/in_app_review.h"

#include <gtest/gtest.h>

#include <optional>
#include <thread>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/engine.h"
#include "platform/sdk/script_reader.h"
#include "platform/sdk/sdk_calls.h"
#include "platform/sdk/sdk_scheduler.h"
#include "platform/sdks.h"
#include "testsupport/engine_fixture.h"

namespace platform {
namespace {

// Shared base of the tests that run the SDKs synchronously; it flattens the call log into strings
// and drives a whole request-and-launch exchange.
class SimInAppReviewTest : public testsupport::EngineTest {
 protected:
  void SetUp() override { Sdks::SetSynchronous(true); }
  // Turns the log into one string per entry of this SDK, such as "callback:RequestReviewFlow
  // NoError". The error is appended only where the entry has one, and request ids are left out, so
  // expectations do not depend on numbering.
  static std::vector<std::string> Calls() {
    std::vector<std::string> out;
    for (const SdkCall& call : SdkCalls::All())
      if (call.sdk == SimInAppReview::kSdk) out.push_back(call.call + (call.args.contains("error") ? " " + call.args["error"].get<std::string>() : ""));
    return out;
  }
  // Requests and, when the request hands back an info, launches; the outcomes as the game sees them.
  struct Outcome {
    // Empty means that the callback never ran, which is different from an answer of NoError.
    std::optional<ReviewErrorCode> request;
    std::optional<ReviewErrorCode> launch;
  };
  Outcome RequestAndLaunch() {
    Outcome out;
    std::shared_ptr<IReviewManager> manager = InAppReview::Current().CreateReviewManager();
    // The manager is captured by value to keep it alive until the launch, whereas out is captured
    // by reference, so both answers must arrive before this function returns.
    manager->RequestReviewFlow([&, manager](ReviewErrorCode code, std::optional<ReviewInfo> info) {
      EXPECT_TRUE(engine::Engine::IsMainThread());
      out.request = code;
      // An error brings no info, so nothing is launched and out.launch stays empty.
      if (!info) return;
      manager->LaunchReviewFlow(*info, [&](ReviewErrorCode launched) { out.launch = launched; });
    });
    EXPECT_FALSE(out.request) << "never answered inside the call";
    EXPECT_TRUE(Sdks::RunUntilIdle(5));
    return out;
  }
};

// One scripted scenario: the JSON section, the outcomes the game should see and the exact log in
// order. The name becomes part of the test's name, so it must be unique and made of letters and
// digits.
struct ReviewCase {
  const char* name;
  const char* section;
  std::optional<ReviewErrorCode> request;
  std::optional<ReviewErrorCode> launch;
  std::vector<std::string> calls;
};

class SimInAppReviewOutcomeTest : public SimInAppReviewTest, public ::testing::WithParamInterface<ReviewCase> {};

TEST_P(SimInAppReviewOutcomeTest, AnswersAsScriptedAndRecordsEveryCallAndAnswer) {
  const ReviewCase& c = GetParam();
  // Keys missing from the section keep their current values, so "{}" exercises the defaults.
  InAppReview::Simulated().Configure(nlohmann::json::parse(c.section));
  const Outcome got = RequestAndLaunch();
  EXPECT_EQ(got.request, c.request);
  EXPECT_EQ(got.launch, c.launch);
  // The vectors are compared whole, so an extra, missing or reordered entry fails the case.
  EXPECT_EQ(Calls(), c.calls);
}

// NoStore stops after the request's error, so its log has three entries instead of the five of a
// full exchange. LaunchFails has a launch latency of 0, and its answer is still logged as a
// separate callback after the call. Never logs the request but no callback, and both outcomes stay
// empty.
INSTANTIATE_TEST_SUITE_P(
    Scripts, SimInAppReviewOutcomeTest,
    ::testing::Values(
        ReviewCase{"Defaults", "{}", ReviewErrorCode::NoError, ReviewErrorCode::NoError,
                   {"CreateReviewManager", "RequestReviewFlow", "callback:RequestReviewFlow NoError", "LaunchReviewFlow",
                    "callback:LaunchReviewFlow NoError"}},
        ReviewCase{"NoStore", R"({"request": "PlayStoreNotFound"})", ReviewErrorCode::PlayStoreNotFound, std::nullopt,
                   {"CreateReviewManager", "RequestReviewFlow", "callback:RequestReviewFlow PlayStoreNotFound"}},
        ReviewCase{"LaunchFails", R"({"launch": "ErrorLaunchingFlow", "launchLatency": 0})", ReviewErrorCode::NoError,
                   ReviewErrorCode::ErrorLaunchingFlow,
                   {"CreateReviewManager", "RequestReviewFlow", "callback:RequestReviewFlow NoError", "LaunchReviewFlow",
                    "callback:LaunchReviewFlow ErrorLaunchingFlow"}},
        ReviewCase{"Never", R"({"never": true})", std::nullopt, std::nullopt, {"CreateReviewManager", "RequestReviewFlow"}}),
    [](const ::testing::TestParamInfo<ReviewCase>& info) { return std::string(info.param.name); });

TEST_F(SimInAppReviewTest, AnswersAfterTheScriptedLatency) {
  InAppReviewScript s;
  s.requestLatency = 2.0;
  InAppReview::Simulated().SetScript(s);
  bool answered = false;
  auto manager = InAppReview::Current().CreateReviewManager();
  manager->RequestReviewFlow([&](ReviewErrorCode, std::optional<ReviewInfo>) { answered = true; });
  // Stops one frame short of the scripted 2 seconds, so an answer that arrives too early is caught
  // before the wait is completed below.
  RunFor(2.0 - engine::Engine::frameSeconds());
  EXPECT_FALSE(answered);
  ASSERT_TRUE(Sdks::RunUntilIdle(1));
  EXPECT_TRUE(answered);
}

// A default ReviewInfo has id 0, which no request hands out because ids start at 1. The launch
// therefore answers NoActiveRequest although the script's launch outcome is NoError.
TEST_F(SimInAppReviewTest, AnInfoNoRequestHandedOutLaunchesNothing) {
  std::optional<ReviewErrorCode> launched;
  // The temporary manager is destroyed at the end of this statement. The answer still arrives
  // because the scheduled task captures the callback, code and id, not the manager.
  InAppReview::Current().CreateReviewManager()->LaunchReviewFlow(ReviewInfo{}, [&](ReviewErrorCode c) { launched = c; });
  ASSERT_TRUE(Sdks::RunUntilIdle(5));
  EXPECT_EQ(launched, ReviewErrorCode::NoActiveRequest);
}

TEST_F(SimInAppReviewTest, TheSectionIsReadStrictly) {
  // In order: an unknown outcome, an error that only a request may have, an unknown key, a
  // negative latency, a string in place of a bool, and an array in place of the section object.
  const char* bad[] = {R"({"request": "maybe"})", R"({"launch": "PlayStoreNotFound"})", R"({"latency": 1})",
                       R"({"requestLatency": -1})", R"({"never": "yes"})", "[]"};
  for (const char* section : bad) {
    // Names the section in the failure message, since all of them share one assertion.
    SCOPED_TRACE(section);
    EXPECT_THROW(InAppReview::Simulated().Configure(nlohmann::json::parse(section)), ScriptError);
  }
  // Holds because Configure edits a copy and installs it only after the whole section has been
  // read.
  EXPECT_EQ(InAppReview::Simulated().script().request, ReviewErrorCode::NoError) << "a refused section changes nothing";
}

TEST_F(SimInAppReviewTest, AFakeTakesTheSimulationsPlaceWhileItsSubscriptionLives) {
  // Returning null tells the fake apart from the simulation, which returns a real manager. It is
  // declared outside the inner block so that it outlives the subscription.
  struct Fake : IInAppReview {
    int made = 0;
    std::shared_ptr<IReviewManager> CreateReviewManager() override {
      ++made;
      return nullptr;
    }
  } fake;
  {
    engine::Subscription use = InAppReview::Use(fake);
    EXPECT_EQ(InAppReview::Current().CreateReviewManager(), nullptr);
  }
  // Still one after the block: the next lookup must reach the simulation, not the fake.
  EXPECT_EQ(fake.made, 1);
  EXPECT_NE(InAppReview::Current().CreateReviewManager(), nullptr);
}

// Derives from EngineTest directly so that the synchronous SetUp above does not apply.
class SimInAppReviewThreadedTest : public testsupport::EngineTest {};

TEST_F(SimInAppReviewThreadedTest, AnswersComeFromTheServiceThreadAndRunOnTheMainThread) {
  Sdks::SetSynchronous(false);
  Sdks::Install();
  std::vector<std::thread::id> threads;
  std::shared_ptr<IReviewManager> manager = InAppReview::Current().CreateReviewManager();
  // The callbacks capture locals by reference, which holds because the test waits for idle before
  // leaving. The unguarded vector relies on both callbacks running on the same thread, as the loop
  // below verifies.
  manager->RequestReviewFlow([&](ReviewErrorCode, std::optional<ReviewInfo> info) {
    threads.push_back(std::this_thread::get_id());
    // A failed ASSERT leaves only this lambda; the size check further down then fails too, because
    // the launch never happens.
    ASSERT_TRUE(info);
    manager->LaunchReviewFlow(*info, [&](ReviewErrorCode) { threads.push_back(std::this_thread::get_id()); });
  });
  ASSERT_TRUE(Sdks::RunUntilIdle(5));
  ASSERT_EQ(threads.size(), 2u);
  for (auto id : threads) EXPECT_EQ(id, std::this_thread::get_id());
  // Shows that the service has a thread of its own, so the matching ids above come from posting to
  // the main thread.
  EXPECT_NE(SdkScheduler::ThreadId(SimInAppReview::kSdk), std::this_thread::get_id());
}

}  // namespace
}  // namespace platform
