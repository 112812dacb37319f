/*
 * Drives the consent simulation through the Sdks registry and checks both what callbacks receive
 * and what SdkCalls recorded. Most tests run in synchronous mode, where answers arrive on the main
 * thread while RunUntilIdle steps frames; the last fixture leaves that mode off to check the
 * thread. Scripts are set on the simulation directly, while calls go through the interface as an
 * app would make them.
 */
#include "platform/ump/sim_user_messaging_platform.h"

#include <gtest/gtest.h>

#include <atomic>
#include <optional>
#include <string>
#include <thread>

#include "engine/core/engine.h"
#include "platform/sdk/script_reader.h"
#include "platform/sdk/sdk_calls.h"
#include "platform/sdk/sdk_scheduler.h"
#include "platform/sdks.h"
#include "testsupport/engine_fixture.h"

namespace platform {
namespace {

// The simulated consent platform with its work run on the main thread.
class SimUserMessagingPlatformTest : public testsupport::EngineTest {
 protected:
  // Completions then run inside RunUntilIdle on the test's own thread, so they can write plain
  // locals without locking.
  void SetUp() override { Sdks::SetSynchronous(true); }

  // Update, then the form when the update asks for it, as an app gathers consent; the error texts.
  std::vector<std::string> Gather() {
    std::vector<std::string> errors;
    IUserMessagingPlatform& ump = Sdks::UserMessagingPlatform();
    ump.Update(ConsentRequestParameters{}, [&](const FormError* e) {
      // A failed update ends the flow here, so the form is not asked for and at most one error
      // text is collected.
      if (e) return errors.push_back("update: " + e->Message());
      ump.LoadAndShowConsentFormIfRequired([&](const FormError* fe) {
        if (fe) errors.push_back("form: " + fe->Message());
      });
    });
    // The lambdas refer to locals of this method, so the answers must arrive before it returns.
    // The default script needs about 0.3 + 2 = 2.3 seconds when a form is shown, well within 10.
    EXPECT_TRUE(Sdks::RunUntilIdle(10));
    return errors;
  }

  // The registry resets its simulations in place and never frees them, so this reference stays
  // good across resets.
  SimUserMessagingPlatform& sim = Sdks::SimulatedUserMessagingPlatform();
};

TEST_F(SimUserMessagingPlatformTest, ConsentOutcomes) {
  struct Case {
    const char* name;
    UmpScript script;
    ConsentStatus status;
    bool canRequestAds;
    std::vector<std::string> errors;
  };
  UmpScript notRequired;
  UmpScript granted;
  granted.consentStatus = ConsentStatus::Required;
  // Update and form both leave Required: the user closed the form without consenting, which is no
  // error but still allows no ads.
  UmpScript dismissed = granted;
  dismissed.statusAfterForm = ConsentStatus::Required;
  UmpScript formFails = granted;
  formFails.formError = UmpErrorScript{1, "Form unavailable."};
  UmpScript updateFails;
  updateFails.updateError = UmpErrorScript{2, "No internet."};
  // The status becomes NotRequired, which alone would allow ads; the scripted false must win.
  UmpScript forcedNo;
  forcedNo.canRequestAds = false;
  for (const Case& c : {
           Case{"not required", notRequired, ConsentStatus::NotRequired, true, {}},
           Case{"granted on the form", granted, ConsentStatus::Obtained, true, {}},
           Case{"form dismissed", dismissed, ConsentStatus::Required, false, {}},
           Case{"form error", formFails, ConsentStatus::Required, false, {"form: Form unavailable."}},
           Case{"update error", updateFails, ConsentStatus::Unknown, false, {"update: No internet."}},
           Case{"forced answer", forcedNo, ConsentStatus::NotRequired, false, {}},
       }) {
    SCOPED_TRACE(c.name);
    // SetScript keeps the consent state, so without this the "update error" case would find
    // Required left over from "form error" instead of Unknown.
    sim.Reset();
    sim.SetScript(c.script);
    EXPECT_EQ(Gather(), c.errors);
    EXPECT_EQ(Sdks::UserMessagingPlatform().ConsentStatus(), c.status);
    EXPECT_EQ(Sdks::UserMessagingPlatform().CanRequestAds(), c.canRequestAds);
  }
}

TEST_F(SimUserMessagingPlatformTest, TheFormShowsOnlyWhileConsentIsRequiredAndTakesTheUsersTime) {
  UmpScript s;
  s.consentStatus = ConsentStatus::Required;
  s.formLatency = 2;
  sim.SetScript(s);
  Gather();
  // Answers are recorded under the call's name with "callback:" in front, so the question and its
  // answer can be looked up apart.
  auto shown = SdkCalls::Of(SimUserMessagingPlatform::kSdk, "callback:ConsentForm.LoadAndShowConsentFormIfRequired");
  ASSERT_EQ(shown.size(), 1u);
  EXPECT_EQ(shown[0].args["shown"], true);
  auto asked = SdkCalls::Of(SimUserMessagingPlatform::kSdk, "ConsentForm.LoadAndShowConsentFormIfRequired");
  // Due work runs on frames, so the measured time may miss the scripted 2 seconds by up to one
  // frame.
  EXPECT_NEAR(shown[0].at - asked[0].at, 2, engine::Engine::frameSeconds());

  bool answered = false;
  Sdks::UserMessagingPlatform().LoadAndShowConsentFormIfRequired([&](const FormError* e) { answered = !e; });
  // One second is less than the form latency of 2, so reaching idle also shows that no form time
  // was spent.
  ASSERT_TRUE(Sdks::RunUntilIdle(1));
  EXPECT_TRUE(answered) << "consent obtained: the form answers at once";
  EXPECT_EQ(SdkCalls::Of(SimUserMessagingPlatform::kSdk, "callback:ConsentForm.LoadAndShowConsentFormIfRequired")
                .back()
                .args["shown"],
            false);
}

TEST_F(SimUserMessagingPlatformTest, PrivacyOptionsFormAndReset) {
  std::optional<int> code;
  // Empty means no answer, 0 an answer without error, and any other value the error's code.
  Sdks::UserMessagingPlatform().ShowPrivacyOptionsForm([&](const FormError* e) { code = e ? e->ErrorCode() : 0; });
  ASSERT_TRUE(Sdks::RunUntilIdle(1));
  // No update has run, so the requirement is still Unknown, which is treated like NotRequired.
  EXPECT_EQ(code, 3) << "not required";

  UmpScript s;
  s.privacyOptions = PrivacyOptionsRequirementStatus::Required;
  sim.SetScript(s);
  // The scripted requirement reaches the state only through an update. Consent itself is not
  // required here, so the consent form inside Gather answers at once.
  Gather();
  EXPECT_EQ(Sdks::UserMessagingPlatform().PrivacyOptionsRequirementStatus(), PrivacyOptionsRequirementStatus::Required);
  // Clears the earlier 3, so the 0 below can only come from the second form.
  code.reset();
  Sdks::UserMessagingPlatform().ShowPrivacyOptionsForm([&](const FormError* e) { code = e ? e->ErrorCode() : 0; });
  ASSERT_TRUE(Sdks::RunUntilIdle(5));
  EXPECT_EQ(code, 0);

  // The privacy form has just left the status at Obtained, so the two checks below fail unless the
  // reset really clears it.
  Sdks::UserMessagingPlatform().ResetConsentInformation();
  EXPECT_EQ(Sdks::UserMessagingPlatform().ConsentStatus(), ConsentStatus::Unknown);
  EXPECT_FALSE(Sdks::UserMessagingPlatform().CanRequestAds());
}

TEST_F(SimUserMessagingPlatformTest, RecordsTheRequestAndNeverAnswersWhenScripted) {
  UmpScript s;
  s.never = true;
  sim.SetScript(s);
  ConsentRequestParameters request;
  request.ConsentDebugSettings.DebugGeography = DebugGeography::EEA;
  request.ConsentDebugSettings.TestDeviceHashedIds = {"ab12", "AB12"};
  bool answered = false;
  Sdks::UserMessagingPlatform().Update(request, [&](const FormError*) { answered = true; });
  // A never-answering update leaves nothing in the queue, so idle is reached although the callback
  // has not run.
  ASSERT_TRUE(Sdks::RunUntilIdle(5));
  EXPECT_FALSE(answered);
  auto calls = SdkCalls::Of(SimUserMessagingPlatform::kSdk, "ConsentInformation.Update");
  ASSERT_EQ(calls.size(), 1u);
  EXPECT_EQ(calls[0].args["debugGeography"], "EEA");
  // The ids are recorded as given: the two differ only in case and must both appear, in order.
  EXPECT_EQ(calls[0].args["testDeviceHashedIds"], (nlohmann::json{"ab12", "AB12"}));
  EXPECT_EQ(calls[0].args["tagForUnderAgeOfConsent"], false);
}

TEST_F(SimUserMessagingPlatformTest, ConfiguresFromTheScenarioSection) {
  // formError has no code on purpose, since a partial error object is allowed and the missing code
  // keeps its default.
  sim.Configure(nlohmann::json::parse(R"({"consentStatus": "Required", "statusAfterForm": "Required",
      "canRequestAds": true, "privacyOptions": "Required", "updateLatency": 0.1, "formLatency": 4,
      "updateError": {"code": 7, "message": "m"}, "formError": {"message": "f"}})"));
  UmpScript s = sim.script();
  EXPECT_EQ(s.consentStatus, ConsentStatus::Required);
  EXPECT_EQ(s.statusAfterForm, ConsentStatus::Required);
  EXPECT_EQ(s.canRequestAds, true);
  EXPECT_EQ(s.privacyOptions, PrivacyOptionsRequirementStatus::Required);
  EXPECT_DOUBLE_EQ(s.updateLatency, 0.1);
  EXPECT_DOUBLE_EQ(s.formLatency, 4);
  ASSERT_TRUE(s.updateError);
  EXPECT_EQ(s.updateError->code, 7);
  ASSERT_TRUE(s.formError);
  EXPECT_EQ(s.formError->message, "f");
  // Null clears these two keys; being absent, the others would keep their values from the first
  // section.
  sim.Configure(nlohmann::json::parse(R"({"canRequestAds": null, "updateError": null})"));
  EXPECT_FALSE(sim.script().canRequestAds.has_value());
  EXPECT_FALSE(sim.script().updateError.has_value());

  // Covers an unknown status name, wrong types, a negative latency and unknown keys, both inside
  // an error and at the top level. A rejected section is not stored, so the cases do not affect
  // one another.
  for (const char* bad : {R"({"consentStatus": "Maybe"})", R"({"privacyOptions": 1})", R"({"canRequestAds": "yes"})",
                          R"({"formLatency": -2})", R"({"updateError": {"text": "x"}})", R"({"colour": 1})"}) {
    SCOPED_TRACE(bad);
    EXPECT_THROW(sim.Configure(nlohmann::json::parse(bad)), ScriptError);
  }
  // The same section read through a whole scenario must land in the simulation that sim refers to.
  EXPECT_NO_THROW(Sdks::Configure(nlohmann::json::parse(R"({"ump": {"consentStatus": "Obtained"}})")));
  EXPECT_EQ(sim.script().consentStatus, ConsentStatus::Obtained);
}

// The platform answering from its own thread.
class SimUserMessagingPlatformThreaded : public testsupport::EngineTest {};

TEST_F(SimUserMessagingPlatformThreaded, AnswersOnItsOwnThread) {
  UmpScript s;
  s.consentStatus = ConsentStatus::Required;
  Sdks::SimulatedUserMessagingPlatform().SetScript(s);
  // Atomic because the callbacks count on the platform's thread while the main thread steps
  // frames.
  std::atomic<int> offMain{0};
  auto onThread = [&] {
    if (std::this_thread::get_id() == SdkScheduler::ThreadId(SimUserMessagingPlatform::kSdk) &&
        !engine::Engine::IsMainThread())
      ++offMain;
  };
  IUserMessagingPlatform& ump = Sdks::UserMessagingPlatform();
  ump.Update({}, [&](const FormError*) {
    onThread();
    // Asked from inside the first callback, so this also shows that completions may call the
    // platform again without deadlock.
    ump.LoadAndShowConsentFormIfRequired([&](const FormError*) { onThread(); });
  });
  ASSERT_TRUE(Sdks::RunUntilIdle(10));
  // One for the update's callback and one for the form's, each on the platform's thread and off
  // the main one.
  EXPECT_EQ(offMain.load(), 2);
  // The status went from Required to Obtained through the form, so ads are now allowed.
  EXPECT_TRUE(ump.CanRequestAds());
}

}  // namespace
}  // namespace platform
