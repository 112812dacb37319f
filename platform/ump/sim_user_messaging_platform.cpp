/*
 * Plays a consent platform from a script. A call is recorded first, then takes a copy of the
 * script, and updates and forms queue their answer on SdkScheduler; the queued work changes the
 * consent state, records the outcome and only then calls the completion. Status, requirement and
 * script live in a shared State behind one mutex, which is released before recording an answer or
 * calling out. An update normally comes first, because the forms decide by the state it leaves
 * behind.
 */
#include "platform/ump/sim_user_messaging_platform.h"

#include <mutex>
#include <utility>

#include "platform/sdk/script_reader.h"
#include "platform/sdk/sdk_calls.h"
#include "platform/sdk/sdk_scheduler.h"

namespace platform {

// The script and the consent state, shared with queued work.
struct SimUserMessagingPlatform::State {
  // Guards the fields below, which callers and queued work may touch from different threads. It is
  // not recursive, so it must not be held while a completion runs: completions may call back into
  // the platform.
  mutable std::mutex mutex;
  UmpScript script;
  platform::ConsentStatus status = platform::ConsentStatus::Unknown;
  platform::PrivacyOptionsRequirementStatus privacy = platform::PrivacyOptionsRequirementStatus::Unknown;

  // Answers a copy, so a request keeps the script it started with even if SetScript runs before
  // its answer is due.
  UmpScript Script() const {
    std::lock_guard lock(mutex);
    return script;
  }
};

namespace {

using PrivacyStatus = PrivacyOptionsRequirementStatus;

// No error becomes a JSON null, so the "error" key is present in every recorded answer.
nlohmann::json ErrorArgs(const std::optional<UmpErrorScript>& e) {
  if (!e) return nullptr;
  return nlohmann::json{{"code", e->code}, {"message", e->message}};
}

// Hands the callback its error record (or none) and scrubs the record when it returns, so a reader
// that kept the pointer sees nothing usable.
void Answer(const IUserMessagingPlatform::Completion& done, const std::optional<UmpErrorScript>& error) {
  if (!done) return;
  if (!error) return done(nullptr);
  auto record = std::make_unique<FormError>(error->code, error->message);
  // Declared after the record and so destroyed before it: the overwrite happens while the object
  // still exists, and also when the callback throws.
  struct Scrubber {
    FormError* e;
    ~Scrubber() { *e = FormError(-1, "<released>"); }
  } scrubber{record.get()};
  done(record.get());
}

// An absent key leaves the error alone, null clears it, and an object is laid over the current
// error or the defaults. With no error set, {"message": "f"} gives code 1 and message "f".
void ReadError(ScriptReader& r, std::string_view key, std::optional<UmpErrorScript>& out) {
  const nlohmann::json* v = r.Find(key);
  if (!v) return;
  if (v->is_null()) {
    out.reset();
    return;
  }
  UmpErrorScript e = out.value_or(UmpErrorScript{});
  ScriptReader er(*v, r.PathOf(key));
  er.Read("code", e.code);
  er.Read("message", e.message);
  // Raises on unknown keys before out is assigned, so a bad section leaves the old error as it
  // was.
  er.Finish();
  out = std::move(e);
}

}  // namespace

SimUserMessagingPlatform::SimUserMessagingPlatform() : state_(std::make_shared<State>()) {}
SimUserMessagingPlatform::~SimUserMessagingPlatform() = default;

void SimUserMessagingPlatform::Update(const ConsentRequestParameters& request, Completion onConsentInfoUpdated) {
  SdkCalls::Record(kSdk, "ConsentInformation.Update",
                   {{"tagForUnderAgeOfConsent", request.TagForUnderAgeOfConsent},
                    {"debugGeography", DebugGeographyName(request.ConsentDebugSettings.DebugGeography)},
                    {"testDeviceHashedIds", request.ConsentDebugSettings.TestDeviceHashedIds}});
  const UmpScript s = state_->Script();
  // The call has been recorded, but nothing is queued, so waiting for idle does not hang on an
  // answer that will not come.
  if (s.never) return;
  // Holds the shared state rather than this, so the work can still run after the simulation is
  // destroyed.
  SdkScheduler::Schedule(kSdk, s.updateLatency, [state = state_, s, done = std::move(onConsentInfoUpdated)] {
    platform::ConsentStatus status;
    {
      std::lock_guard lock(state->mutex);
      // A failed update keeps what was known before: Unknown on a first update, or Obtained if
      // consent was given earlier.
      if (!s.updateError) {
        state->status = s.consentStatus;
        state->privacy = s.privacyOptions;
      }
      status = state->status;
    }
    SdkCalls::RecordCallback(kSdk, "ConsentInformation.Update",
                             {{"consentStatus", ConsentStatusName(status)}, {"error", ErrorArgs(s.updateError)}});
    Answer(done, s.updateError);
  });
}

bool SimUserMessagingPlatform::CanRequestAds() {
  bool can;
  {
    std::lock_guard lock(state_->mutex);
    // A scripted answer wins over the status, even a scripted false while the status is Obtained.
    // Without one, Unknown and Required both give false.
    can = state_->script.canRequestAds.value_or(state_->status == platform::ConsentStatus::NotRequired ||
                                                 state_->status == platform::ConsentStatus::Obtained);
  }
  SdkCalls::Record(kSdk, "ConsentInformation.CanRequestAds", {{"canRequestAds", can}});
  return can;
}

ConsentStatus SimUserMessagingPlatform::ConsentStatus() {
  // Inside the class the bare name ConsentStatus means this method, so the enum needs its
  // namespace.
  platform::ConsentStatus status;
  {
    std::lock_guard lock(state_->mutex);
    status = state_->status;
  }
  SdkCalls::Record(kSdk, "ConsentInformation.ConsentStatus", {{"consentStatus", ConsentStatusName(status)}});
  return status;
}

PrivacyOptionsRequirementStatus SimUserMessagingPlatform::PrivacyOptionsRequirementStatus() {
  PrivacyStatus privacy;
  {
    std::lock_guard lock(state_->mutex);
    privacy = state_->privacy;
  }
  SdkCalls::Record(kSdk, "ConsentInformation.PrivacyOptionsRequirementStatus",
                   {{"privacyOptionsRequirementStatus", PrivacyOptionsRequirementStatusName(privacy)}});
  return privacy;
}

void SimUserMessagingPlatform::ResetConsentInformation() {
  SdkCalls::Record(kSdk, "ConsentInformation.Reset");
  std::lock_guard lock(state_->mutex);
  // Queued work is not cancelled here: an update still waiting sets the status again when it runs.
  // The script stays too.
  state_->status = platform::ConsentStatus::Unknown;
  state_->privacy = PrivacyStatus::Unknown;
}

void SimUserMessagingPlatform::LoadAndShowConsentFormIfRequired(Completion onDismissed) {
  SdkCalls::Record(kSdk, "ConsentForm.LoadAndShowConsentFormIfRequired");
  const UmpScript s = state_->Script();
  bool required;
  {
    std::lock_guard lock(state_->mutex);
    // Decided when the form is asked for, not when it answers, so a status change in between does
    // not alter whether the form counts as shown.
    required = state_->status == platform::ConsentStatus::Required;
  }
  // With no form to show the answer is due at once, but it still goes through the scheduler like
  // any other.
  const double latency = required ? s.formLatency : 0;
  SdkScheduler::Schedule(kSdk, latency, [state = state_, s, required, done = std::move(onDismissed)] {
    // A scripted form error applies only to a form that is shown.
    const std::optional<UmpErrorScript> error = required ? s.formError : std::nullopt;
    platform::ConsentStatus status;
    {
      std::lock_guard lock(state->mutex);
      if (required && !error) state->status = s.statusAfterForm;
      status = state->status;
    }
    SdkCalls::RecordCallback(
        kSdk, "ConsentForm.LoadAndShowConsentFormIfRequired",
        {{"shown", required}, {"consentStatus", ConsentStatusName(status)}, {"error", ErrorArgs(error)}});
    Answer(done, error);
  });
}

void SimUserMessagingPlatform::ShowPrivacyOptionsForm(Completion onDismissed) {
  SdkCalls::Record(kSdk, "ConsentForm.ShowPrivacyOptionsForm");
  const UmpScript s = state_->Script();
  bool required;
  {
    std::lock_guard lock(state_->mutex);
    required = state_->privacy == PrivacyStatus::Required;
  }
  // When the form is not required, the fixed code 3 replaces any scripted privacyFormError.
  std::optional<UmpErrorScript> error =
      required ? s.privacyFormError : std::optional<UmpErrorScript>(UmpErrorScript{3, "Privacy options form is not required."});
  const double latency = required ? s.formLatency : 0;
  SdkScheduler::Schedule(kSdk, latency, [state = state_, s, error, done = std::move(onDismissed)] {
    platform::ConsentStatus status;
    {
      std::lock_guard lock(state->mutex);
      // No separate check of the requirement is needed: a form that is not required carries an
      // error and so leaves the status alone.
      if (!error) state->status = s.statusAfterForm;
      status = state->status;
    }
    SdkCalls::RecordCallback(kSdk, "ConsentForm.ShowPrivacyOptionsForm",
                             {{"consentStatus", ConsentStatusName(status)}, {"error", ErrorArgs(error)}});
    Answer(done, error);
  });
}

void SimUserMessagingPlatform::SetScript(UmpScript script) {
  // Limiting the latencies here covers scripts built in code as well as those read by Configure.
  ClampSeconds(script.updateLatency);
  ClampSeconds(script.formLatency);
  std::lock_guard lock(state_->mutex);
  // The consent state stays as it is. A new consentStatus shows only after the next update, while
  // a new canRequestAds counts from the next question.
  state_->script = std::move(script);
}

UmpScript SimUserMessagingPlatform::script() const { return state_->Script(); }

void SimUserMessagingPlatform::Configure(const nlohmann::json& section) {
  // Works on a copy and stores it only at the end, so a section that raises changes nothing.
  UmpScript s = script();
  ScriptReader r(section, "ump");
  auto readStatus = [&r](std::string_view key, platform::ConsentStatus& out) {
    // Starts from the current value's name, so an absent key parses back to the same status.
    std::string name(ConsentStatusName(out));
    r.Read(key, name);
    auto parsed = ParseConsentStatus(name);
    // Fail raises, so the dereference below is reached only with a parsed value.
    if (!parsed) r.Fail(key, "is not a consent status: " + name);
    out = *parsed;
  };
  readStatus("consentStatus", s.consentStatus);
  readStatus("statusAfterForm", s.statusAfterForm);
  if (const nlohmann::json* v = r.Find("canRequestAds")) {
    // Null is not false: it removes the forced answer and lets the status decide again.
    if (v->is_null()) {
      s.canRequestAds.reset();
    } else if (v->is_boolean()) {
      s.canRequestAds = v->get<bool>();
    } else {
      r.Fail("canRequestAds", "must be true, false or null");
    }
  }
  std::string privacy(PrivacyOptionsRequirementStatusName(s.privacyOptions));
  r.Read("privacyOptions", privacy);
  auto parsedPrivacy = ParsePrivacyOptionsRequirementStatus(privacy);
  if (!parsedPrivacy) r.Fail("privacyOptions", "is not a privacy options requirement status: " + privacy);
  s.privacyOptions = *parsedPrivacy;
  r.ReadSeconds("updateLatency", s.updateLatency);
  r.Read("never", s.never);
  ReadError(r, "updateError", s.updateError);
  r.ReadSeconds("formLatency", s.formLatency);
  ReadError(r, "formError", s.formError);
  ReadError(r, "privacyFormError", s.privacyFormError);
  r.Finish();
  SetScript(std::move(s));
}

void SimUserMessagingPlatform::Reset() {
  std::lock_guard lock(state_->mutex);
  // The State object itself is kept, so work queued before the reset still writes into it.
  state_->script = UmpScript{};
  state_->status = platform::ConsentStatus::Unknown;
  state_->privacy = PrivacyStatus::Unknown;
}

}  // namespace platform
