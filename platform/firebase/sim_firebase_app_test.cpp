/*
 * Exercises the simulated dependency check in two modes. SimFirebaseAppTest makes SDK work
 * synchronous, so latency passes with the frames the test steps and an answer can be pinned to one
 * frame. SimFirebaseAppThreaded keeps the worker thread and checks which thread answers. Scripts
 * are set on the concrete app, while checks are started through the registry's interface.
 */
#include "platform/firebase/sim_firebase_app.h"

#include <gtest/gtest.h>

#include <optional>
#include <thread>

#include "engine/core/time.h"
#include "platform/sdk/script_reader.h"
#include "platform/sdk/sdk_calls.h"
#include "platform/sdk/sdk_scheduler.h"
#include "platform/sdks.h"
#include "testsupport/engine_fixture.h"

namespace platform {
namespace {

// The simulated app with SDK work run on the main thread.
class SimFirebaseAppTest : public testsupport::EngineTest {
 protected:
  // Runs before each test body, so the checks made there are already queued in synchronous mode.
  void SetUp() override { Sdks::SetSynchronous(true); }
  SimFirebaseApp& app = Sdks::SimulatedFirebaseApp();
};

TEST_F(SimFirebaseAppTest, AnswersTheScriptedStatusAfterTheScriptedLatency) {
  for (DependencyStatus status : {DependencyStatus::Available, DependencyStatus::UnavailableDisabled,
                                  DependencyStatus::UnavailableInvalid, DependencyStatus::UnavailableMissing,
                                  DependencyStatus::UnavailablePermission, DependencyStatus::UnavailableUpdaterequired,
                                  DependencyStatus::UnavailableUpdating, DependencyStatus::UnavailableOther}) {
    SCOPED_TRACE(DependencyStatusName(status));
    app.SetScript({status, 0.5, false});
    Future<DependencyStatus> future = Sdks::FirebaseApp().CheckAndFixDependenciesAsync();
    // Stops one frame short of the latency, so the single Step below has to be the one that
    // completes the future. With frames of 0.1 s this would run 0.4 s and leave the last 0.1 s to
    // Step.
    RunFor(0.5 - engine::Engine::frameSeconds());
    EXPECT_FALSE(future.IsCompleted());
    Step();
    ASSERT_TRUE(future.IsCompletedSuccessfully());
    EXPECT_EQ(future.Result(), status);
    // Each name must also parse back to its own status, because the JSON section names statuses as
    // text.
    EXPECT_EQ(ParseDependencyStatus(DependencyStatusName(status)), status);
  }
}

TEST_F(SimFirebaseAppTest, DefaultsToAvailableAfterAThirdOfASecond) {
  // Sets no script, so it depends on the defaults being in place; a script left over from another
  // test would break it.
  Future<DependencyStatus> future = Sdks::FirebaseApp().CheckAndFixDependenciesAsync();
  RunFor(0.3);
  ASSERT_TRUE(future.IsCompleted());
  EXPECT_EQ(future.Result(), DependencyStatus::Available);
}

TEST_F(SimFirebaseAppTest, ScriptedNeverToAnswerStaysPending) {
  app.SetScript({DependencyStatus::Available, 0.3, true});
  Future<DependencyStatus> future = Sdks::FirebaseApp().CheckAndFixDependenciesAsync();
  // A check that will not answer queues no work, so the scheduler counts as idle although the
  // future is still pending.
  EXPECT_TRUE(Sdks::RunUntilIdle(5));
  EXPECT_FALSE(future.IsCompleted());
  EXPECT_EQ(SdkCalls::Count(SimFirebaseApp::kSdk, "callback:CheckAndFixDependenciesAsync"), 0u);
}

TEST_F(SimFirebaseAppTest, RecordsTheCallAndItsAnswer) {
  app.SetScript({DependencyStatus::UnavailableUpdating, 0.1, false});
  (void)Sdks::FirebaseApp().CheckAndFixDependenciesAsync();
  ASSERT_TRUE(Sdks::RunUntilIdle(1));
  auto calls = SdkCalls::Of(SimFirebaseApp::kSdk);
  // One entry for the call and one for its answer, in that order.
  ASSERT_EQ(calls.size(), 2u);
  EXPECT_EQ(calls[0].call, "CheckAndFixDependenciesAsync");
  EXPECT_FALSE(calls[0].IsCallback());
  EXPECT_EQ(calls[1].call, "callback:CheckAndFixDependenciesAsync");
  EXPECT_TRUE(calls[1].IsCallback());
  EXPECT_EQ(calls[1].args, (nlohmann::json{{"status", "UnavailableUpdating"}}));
  // Work advances frame by frame in this mode, so the gap can be off by up to one frame.
  EXPECT_NEAR(calls[1].at - calls[0].at, 0.1, engine::Engine::frameSeconds());
}

TEST_F(SimFirebaseAppTest, ConfiguresFromJsonAndRejectsBadSections) {
  app.Configure(nlohmann::json::parse(R"({"status": "UnavailableMissing", "latency": 1.5})"));
  EXPECT_EQ(app.script().status, DependencyStatus::UnavailableMissing);
  EXPECT_DOUBLE_EQ(app.script().latency, 1.5);
  EXPECT_FALSE(app.script().never);
  app.Configure(nlohmann::json::parse(R"({"never": true})"));
  EXPECT_TRUE(app.script().never);
  EXPECT_EQ(app.script().status, DependencyStatus::UnavailableMissing) << "absent keys keep their value";

  // One section for each kind of mistake: an unknown status name, a negative latency, text for a
  // number, a misspelt key, and an array in place of an object.
  for (const char* bad : {R"({"status": "Fine"})", R"({"latency": -1})", R"({"latency": "slow"})",
                          R"({"statuss": "Available"})", R"([1])"}) {
    SCOPED_TRACE(bad);
    // The texts are all valid JSON, so parse succeeds and the ScriptError has to come from
    // Configure.
    EXPECT_THROW(app.Configure(nlohmann::json::parse(bad)), ScriptError);
  }
}

// The simulated app on its real SDK thread.
class SimFirebaseAppThreaded : public testsupport::EngineTest {};

TEST_F(SimFirebaseAppThreaded, AnswersOnItsOwnThreadNeverInsideTheCall) {
  std::thread::id answeredOn;
  Future<DependencyStatus> future = Sdks::FirebaseApp().CheckAndFixDependenciesAsync();
  // Must be attached while the future is pending: on a completed one it would run right here and
  // store the test thread's id. The default latency of 0.3 s leaves time for that.
  future.ContinueWith([&](Future<DependencyStatus>) { answeredOn = std::this_thread::get_id(); });
  EXPECT_FALSE(future.IsCompleted());
  // answeredOn is written by the worker, so it is read only after this wait.
  ASSERT_TRUE(Sdks::RunUntilIdle(1));
  EXPECT_TRUE(future.IsCompletedSuccessfully());
  EXPECT_EQ(answeredOn, SdkScheduler::ThreadId(SimFirebaseApp::kSdk));
  EXPECT_NE(answeredOn, std::this_thread::get_id());
}

}  // namespace
}  // namespace platform
