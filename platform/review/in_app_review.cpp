/*
 * Simulates a store review service that answers from a script, and keeps the slot through which
 * callers get either it or a fake. A manager copies the script under the service's mutex, records
 * the call and schedules an answer; when the latency is over, the scheduled task records the
 * callback and posts the caller's function to the main thread. A launch normally follows a
 * request, because the request's answer carries the id that the launch checks. Configure parses a
 * scenario section into a copy and installs it through SetScript.
 */
#include "platform/review/in_app_review.h"

#include <utility>

#include <nlohmann/json.hpp>

#include "engine/core/engine.h"
#include "engine/core/statics.h"
#include "platform/sdk/script_reader.h"
#include "platform/sdk/sdk_calls.h"
#include "platform/sdk/sdk_scheduler.h"
#include "platform/sdk/service_slot.h"

namespace platform {

namespace {

// The slot is allocated on first use and held by a plain pointer, so no static destructor runs on
// it at exit.
ServiceSlot<IInAppReview, SimInAppReview>& R() {
  static auto* slot = [] {
    auto* r = new ServiceSlot<IInAppReview, SimInAppReview>();
    // The handler calls R() again, which is valid only after the initializer has returned, so it
    // must not run during its own registration.
    engine::Statics::OnReset("platform.review", [] {
      R().DropFake();
      R().Simulated().Reset();
    });
    return r;
  }();
  return *slot;
}

// "ok" or the name of one of the allowed errors.
ReviewErrorCode ReadOutcome(ScriptReader& reader, std::string_view key, ReviewErrorCode current,
                            std::initializer_list<ReviewErrorCode> allowed) {
  // An absent key returns the current value, so a partial section changes only what it names.
  std::string text;
  if (!reader.Has(key)) return current;
  reader.Read(key, text);
  if (text == "ok") return ReviewErrorCode::NoError;
  // Scenario words are matched against ToString, so renaming a code there also changes what a
  // section may say. The allowed list is per key: "PlayStoreNotFound" passes for "request" but is
  // refused for "launch".
  for (ReviewErrorCode code : allowed)
    if (text == ToString(code)) return code;
  std::string names = "\"ok\"";
  for (ReviewErrorCode code : allowed) names += ", \"" + std::string(ToString(code)) + "\"";
  // No value is returned after this, so the function relies on Fail throwing.
  reader.Fail(key, "unknown outcome \"" + text + "\" (it takes " + names + ")");
}

}  // namespace

std::string_view ToString(ReviewErrorCode code) {
  switch (code) {
    case ReviewErrorCode::NoError:
      return "NoError";
    case ReviewErrorCode::PlayStoreNotFound:
      return "PlayStoreNotFound";
    case ReviewErrorCode::NoActiveRequest:
      return "NoActiveRequest";
    case ReviewErrorCode::ErrorRequestingFlow:
      return "ErrorRequestingFlow";
    case ReviewErrorCode::ErrorLaunchingFlow:
      return "ErrorLaunchingFlow";
  }
  return "Unknown";
}

// A manager of the simulated service; it answers from the script at the time of each call.
class SimReviewManager final : public IReviewManager {
 public:
  // The manager holds a plain reference, so the service has to outlive it.
  explicit SimReviewManager(SimInAppReview& service) : service_(service) {}

  void RequestReviewFlow(std::function<void(ReviewErrorCode, std::optional<ReviewInfo>)> done) override {
    InAppReviewScript s;
    std::uint64_t id = 0;
    {
      std::lock_guard lock(service_.mutex_);
      s = service_.script_;
      // The increment comes first, so the first id is 1 and 0 stays free to mean no request. It
      // shares the lock with the script copy, so concurrent calls get distinct ids.
      id = ++service_.nextRequest_;
    }
    SdkCalls::Record(SimInAppReview::kSdk, "RequestReviewFlow", {{"request", id}});
    // The call has already been recorded and has used up an id; done is dropped without being run.
    if (s.never) return;
    std::optional<ReviewInfo> info;
    if (s.request == ReviewErrorCode::NoError) info = ReviewInfo{id};
    // Code and info are captured by value, so a script set while the answer is pending does not
    // alter it.
    SdkScheduler::Schedule(SimInAppReview::kSdk, s.requestLatency, [done = std::move(done), code = s.request, info, id] {
      SdkCalls::RecordCallback(SimInAppReview::kSdk, "RequestReviewFlow",
                               {{"request", id}, {"error", std::string(ToString(code))}});
      // The answer is recorded even when done is empty; only the post to the main thread is
      // skipped.
      if (done) engine::MainThread::Post([done, code, info] { done(code, info); });
    });
  }

  // The script's never flag is not consulted here: it silences requests, while a launch still
  // answers.
  void LaunchReviewFlow(const ReviewInfo& info, std::function<void(ReviewErrorCode)> done) override {
    InAppReviewScript s = service_.script();
    SdkCalls::Record(SimInAppReview::kSdk, "LaunchReviewFlow", {{"request", info.requestId}});
    // Only the info of a request this service answered stands for a flow.
    const ReviewErrorCode code = info.requestId == 0 ? ReviewErrorCode::NoActiveRequest : s.launch;
    // The id is copied out because info is the caller's reference and may be gone when the answer
    // runs.
    SdkScheduler::Schedule(SimInAppReview::kSdk, s.launchLatency, [done = std::move(done), code, id = info.requestId] {
      SdkCalls::RecordCallback(SimInAppReview::kSdk, "LaunchReviewFlow",
                               {{"request", id}, {"error", std::string(ToString(code))}});
      if (done) engine::MainThread::Post([done, code] { done(code); });
    });
  }

 private:
  SimInAppReview& service_;
};

std::shared_ptr<IReviewManager> SimInAppReview::CreateReviewManager() {
  SdkCalls::Record(kSdk, "CreateReviewManager");
  return std::make_shared<SimReviewManager>(*this);
}

void SimInAppReview::SetScript(InAppReviewScript script) {
  // Both latencies are clamped in the by-value parameter before the lock is taken, so readers
  // never see the raw values.
  ClampSeconds(script.requestLatency);
  ClampSeconds(script.launchLatency);
  std::lock_guard lock(mutex_);
  script_ = script;
}

InAppReviewScript SimInAppReview::script() const {
  std::lock_guard lock(mutex_);
  return script_;
}

void SimInAppReview::Configure(const nlohmann::json& section) {
  if (!section.is_object()) throw ScriptError(std::string(InAppReview::kSection) + ": must be an object");
  ScriptReader reader(section, std::string(InAppReview::kSection));
  // Reading into a copy means that a throw at any later key leaves the installed script as it was.
  InAppReviewScript s = script();
  s.request = ReadOutcome(reader, "request", s.request,
                          {ReviewErrorCode::PlayStoreNotFound, ReviewErrorCode::ErrorRequestingFlow,
                           ReviewErrorCode::NoActiveRequest});
  s.launch = ReadOutcome(reader, "launch", s.launch,
                         {ReviewErrorCode::ErrorLaunchingFlow, ReviewErrorCode::NoActiveRequest});
  reader.ReadSeconds("requestLatency", s.requestLatency);
  reader.ReadSeconds("launchLatency", s.launchLatency);
  reader.Read("never", s.never);
  // Must come after every read: a key that nobody asked for, such as "latency", is refused here.
  reader.Finish();
  SetScript(s);
}

void SimInAppReview::Reset() {
  std::lock_guard lock(mutex_);
  script_ = InAppReviewScript{};
  // Ids start again at 1. Answers already scheduled are not cancelled by this.
  nextRequest_ = 0;
}

IInAppReview& InAppReview::Current() { return R().Current(); }

SimInAppReview& InAppReview::Simulated() { return R().Simulated(); }

engine::Subscription InAppReview::Use(IInAppReview& fake) { return R().Use(fake); }

}  // namespace platform
