/*
 * Simulates remote configuration as three sets of values: a successful fetch fills the fetched
 * set, activation copies that to the active set, and GetValue looks in active before defaults.
 * They live in one State behind a mutex, held by shared_ptr so that queued work can outlast the
 * object that started it. An asynchronous call records itself and queues its work with a scripted
 * latency, except a fetch scripted never to answer. The queued work changes the state, records the
 * callback and settles the promise last.
 */
#include "platform/firebase/sim_firebase_remote_config.h"

#include <array>
#include <mutex>
#include <set>
#include <utility>

#include "engine/core/time.h"
#include "platform/sdk/script_reader.h"
#include "platform/sdk/sdk_calls.h"
#include "platform/sdk/sdk_scheduler.h"

namespace platform {

namespace {

// Serves both directions of the name lookup. A new outcome needs a row here and a larger array
// size; without the row, FetchOutcomeName would answer "success" for it.
constexpr std::array<std::pair<FetchOutcome, std::string_view>, 7> kOutcomes{{
    {FetchOutcome::Success, "success"},
    {FetchOutcome::Failure, "failure"},
    {FetchOutcome::Pending, "pending"},
    {FetchOutcome::Cancelled, "cancelled"},
    {FetchOutcome::Faulted, "faulted"},
    {FetchOutcome::Slow, "slow"},
    {FetchOutcome::Never, "never"},
}};

using Values = std::map<std::string, std::string, std::less<>>;

nlohmann::json ToJson(const std::map<std::string, std::string>& values) {
  // Starts as an explicit object, so an empty map is recorded as {} and not as null.
  nlohmann::json out = nlohmann::json::object();
  for (const auto& [k, v] : values) out[k] = v;
  return out;
}

}  // namespace

std::string_view FetchOutcomeName(FetchOutcome outcome) {
  for (const auto& [o, name] : kOutcomes)
    if (o == outcome) return name;
  return "success";
}

// The match is exact and case-sensitive; Configure turns nullopt into a script error.
std::optional<FetchOutcome> ParseFetchOutcome(std::string_view name) {
  for (const auto& [o, n] : kOutcomes)
    if (n == name) return o;
  return std::nullopt;
}

// The defaults, fetched and active sets and the fetch info, shared with queued work.
struct SimFirebaseRemoteConfig::State {
  // Guards the fields below. FinishFetch, Activate and BeginFetch lock it themselves, so a caller
  // must not already hold it.
  mutable std::mutex mutex;
  RemoteConfigScript script;
  Values defaults;
  // Not visible to GetValue until Activate copies it to active.
  Values fetched;
  Values active;
  // Set by a successful fetch and cleared by Activate, so a second Activate with no new fetch in
  // between answers false.
  bool fetchedUnactivated = false;
  ConfigInfo info;

  // Applies the end of a fetch to the model; answers whether values were fetched.
  bool FinishFetch(const RemoteConfigScript& plan) {
    const std::int64_t now = engine::WallClock::NowUnixMilliseconds();
    std::lock_guard lock(mutex);
    switch (plan.fetchOutcome) {
      case FetchOutcome::Success:
      case FetchOutcome::Slow:
        // Replaces the whole set instead of merging, so a key missing from this fetch also leaves
        // active at the next activation.
        fetched = Values(plan.values.begin(), plan.values.end());
        fetchedUnactivated = true;
        info = ConfigInfo(LastFetchStatus::Success, FetchFailureReason::Unknown, now, info.ThrottledEndTime());
        return true;
      case FetchOutcome::Failure: {
        // Only a throttled failure moves this end: throttledSeconds of 1.5 puts it 1500 ms after
        // now. Other failures carry the earlier end over, and the last fetch time stays as it was.
        std::int64_t throttledEnd = info.ThrottledEndTime();
        if (plan.failureReason == FetchFailureReason::Throttled)
          throttledEnd = now + static_cast<std::int64_t>(plan.throttledSeconds * 1000.0);
        info = ConfigInfo(LastFetchStatus::Failure, plan.failureReason, info.FetchTime(), throttledEnd);
        return false;
      }
      case FetchOutcome::Faulted:
        // A fault is reported as Error whatever failure reason the script holds.
        info = ConfigInfo(LastFetchStatus::Failure, FetchFailureReason::Error, info.FetchTime(), info.ThrottledEndTime());
        return false;
      // Leaves info as BeginFetch set it, so the last fetch status still reads Pending after a
      // cancelled fetch has been answered.
      case FetchOutcome::Pending:
      case FetchOutcome::Cancelled:
      case FetchOutcome::Never:
        return false;
    }
    return false;
  }

  bool Activate() {
    std::lock_guard lock(mutex);
    // Depends on whether a fetch has succeeded since the last activation, not on whether the
    // values differ.
    if (!fetchedUnactivated) return false;
    active = fetched;
    fetchedUnactivated = false;
    return true;
  }

  // Starts a fetch as scripted now: the status turns Pending and the answer is queued.
  RemoteConfigScript BeginFetch() {
    std::lock_guard lock(mutex);
    // Only the status changes; reason, fetch time and throttle end still describe the earlier
    // fetch.
    info = ConfigInfo(LastFetchStatus::Pending, info.LastFetchFailureReason(), info.FetchTime(), info.ThrottledEndTime());
    // Copied under the same lock, so a later SetScript does not alter a fetch already under way.
    return script;
  }
};

namespace {

double FetchLatency(const RemoteConfigScript& plan) {
  return plan.fetchOutcome == FetchOutcome::Slow ? plan.slowLatency : plan.fetchLatency;
}

nlohmann::json OutcomeArgs(const RemoteConfigScript& plan) {
  nlohmann::json args = {{"outcome", FetchOutcomeName(plan.fetchOutcome)}};
  if (plan.fetchOutcome == FetchOutcome::Failure) args["reason"] = FetchFailureReasonName(plan.failureReason);
  if (plan.fetchOutcome == FetchOutcome::Faulted) args["message"] = plan.faultMessage;
  return args;
}

// Cancels or faults the future when the outcome says so; answers false when it is to complete normally.
template <class T>
bool SettleAbnormal(const Promise<T>& promise, const RemoteConfigScript& plan) {
  switch (plan.fetchOutcome) {
    case FetchOutcome::Cancelled:
      promise.SetCanceled();
      return true;
    case FetchOutcome::Faulted:
      promise.SetException(plan.faultMessage);
      return true;
    // Failure and Pending land here too and complete the future normally; a failed fetch shows in
    // Info, not as an exception.
    default:
      return false;
  }
}

}  // namespace

SimFirebaseRemoteConfig::SimFirebaseRemoteConfig() : state_(std::make_shared<State>()) {}
SimFirebaseRemoteConfig::~SimFirebaseRemoteConfig() = default;

Future<void> SimFirebaseRemoteConfig::SetDefaultsAsync(std::map<std::string, std::string> defaults) {
  SdkCalls::Record(kSdk, "SetDefaultsAsync", {{"defaults", ToJson(defaults)}});
  Promise<void> promise;
  double latency = script().defaultsLatency;
  // The task holds its own share of State and owns the moved defaults, so it needs neither this
  // object nor the caller's map.
  SdkScheduler::Schedule(kSdk, latency, [state = state_, promise, defaults = std::move(defaults)] {
    {
      // The inner scope releases the mutex before SetResult, whose continuations run at once and
      // may call GetValue, which locks it again.
      std::lock_guard lock(state->mutex);
      state->defaults = Values(defaults.begin(), defaults.end());
    }
    SdkCalls::RecordCallback(kSdk, "SetDefaultsAsync");
    promise.SetResult();
  });
  return promise.GetFuture();
}

Future<void> SimFirebaseRemoteConfig::FetchAsync(double cacheExpirationSeconds) {
  // The cache expiration goes to the record only; the scripted fetch runs whatever its value.
  SdkCalls::Record(kSdk, "FetchAsync", {{"cacheExpiration", cacheExpirationSeconds}});
  Promise<void> promise;
  RemoteConfigScript plan = state_->BeginFetch();
  // The status is already Pending, and nothing is queued that would end this fetch.
  if (plan.fetchOutcome == FetchOutcome::Never) return promise.GetFuture();
  // Worked out beforehand because plan is moved in the same call below, where the order of
  // evaluating arguments is unspecified.
  const double latency = FetchLatency(plan);
  SdkScheduler::Schedule(kSdk, latency, [state = state_, promise, plan = std::move(plan)] {
    // The state changes before the promise settles, so a continuation that asks for Info or
    // activates sees the fetch as finished.
    state->FinishFetch(plan);
    SdkCalls::RecordCallback(kSdk, "FetchAsync", OutcomeArgs(plan));
    if (!SettleAbnormal(promise, plan)) promise.SetResult();
  });
  return promise.GetFuture();
}

Future<bool> SimFirebaseRemoteConfig::ActivateAsync() {
  SdkCalls::Record(kSdk, "ActivateAsync");
  Promise<bool> promise;
  SdkScheduler::Schedule(kSdk, script().activateLatency, [state = state_, promise] {
    // Decided when the task runs, so a fetch that finishes during the activation latency is
    // included.
    bool activated = state->Activate();
    SdkCalls::RecordCallback(kSdk, "ActivateAsync", {{"activated", activated}});
    promise.SetResult(activated);
  });
  return promise.GetFuture();
}

Future<bool> SimFirebaseRemoteConfig::FetchAndActivateAsync() {
  SdkCalls::Record(kSdk, "FetchAndActivateAsync");
  Promise<bool> promise;
  RemoteConfigScript plan = state_->BeginFetch();
  if (plan.fetchOutcome == FetchOutcome::Never) return promise.GetFuture();
  const double latency = FetchLatency(plan);
  SdkScheduler::Schedule(kSdk, latency, [state = state_, promise, plan = std::move(plan)] {
    bool fetched = state->FinishFetch(plan);
    // Captures copies because it may run from the second task, after this lambda has returned.
    auto answer = [promise, plan](bool activated) {
      nlohmann::json args = OutcomeArgs(plan);
      args["activated"] = activated;
      SdkCalls::RecordCallback(kSdk, "FetchAndActivateAsync", std::move(args));
      if (!SettleAbnormal(promise, plan)) promise.SetResult(activated);
    };
    // A fetch without new values skips activation, even if an earlier fetch is still waiting for
    // one.
    if (!fetched) return answer(false);
    // Activation is a second queued task, so the delays add up: a fetch latency of 2 and an
    // activation latency of 0.5 answer after about 2.5 seconds.
    SdkScheduler::Schedule(kSdk, plan.activateLatency, [state, answer] { answer(state->Activate()); });
  });
  return promise.GetFuture();
}

ConfigValue SimFirebaseRemoteConfig::GetValue(std::string_view key) {
  SdkCalls::Record(kSdk, "GetValue", {{"key", key}});
  std::lock_guard lock(state_->mutex);
  // The order of these lookups is the precedence: an active value hides a default of the same key,
  // and a key in neither set comes back as Static.
  if (auto it = state_->active.find(key); it != state_->active.end()) return ConfigValue(it->second, ValueSource::Remote);
  if (auto it = state_->defaults.find(key); it != state_->defaults.end()) return ConfigValue(it->second, ValueSource::Default);
  return ConfigValue({}, ValueSource::Static);
}

std::vector<std::string> SimFirebaseRemoteConfig::Keys() {
  SdkCalls::Record(kSdk, "Keys");
  std::lock_guard lock(state_->mutex);
  // The set lists a key found in both maps once and puts the result in sorted order.
  std::set<std::string> keys;
  for (const auto& [k, v] : state_->active) keys.insert(k);
  for (const auto& [k, v] : state_->defaults) keys.insert(k);
  return {keys.begin(), keys.end()};
}

ConfigInfo SimFirebaseRemoteConfig::Info() {
  SdkCalls::Record(kSdk, "Info");
  std::lock_guard lock(state_->mutex);
  return state_->info;
}

std::map<std::string, std::string> SimFirebaseRemoteConfig::defaults() const {
  std::lock_guard lock(state_->mutex);
  return {state_->defaults.begin(), state_->defaults.end()};
}

std::map<std::string, std::string> SimFirebaseRemoteConfig::fetched() const {
  std::lock_guard lock(state_->mutex);
  return {state_->fetched.begin(), state_->fetched.end()};
}

std::map<std::string, std::string> SimFirebaseRemoteConfig::active() const {
  std::lock_guard lock(state_->mutex);
  return {state_->active.begin(), state_->active.end()};
}

void SimFirebaseRemoteConfig::SetScript(RemoteConfigScript script) {
  // The delays are adjusted on the local copy before the lock, so other threads do not see the raw
  // numbers.
  ClampSeconds(script.fetchLatency);
  ClampSeconds(script.slowLatency);
  ClampSeconds(script.throttledSeconds);
  ClampSeconds(script.activateLatency);
  ClampSeconds(script.defaultsLatency);
  std::lock_guard lock(state_->mutex);
  state_->script = std::move(script);
}

RemoteConfigScript SimFirebaseRemoteConfig::script() const {
  std::lock_guard lock(state_->mutex);
  return state_->script;
}

void SimFirebaseRemoteConfig::Configure(const nlohmann::json& remoteConfig) {
  // Reads into a copy that is stored at the very end, so a section that fails halfway changes
  // nothing.
  RemoteConfigScript s = script();
  ScriptReader r(remoteConfig, "firebase.remoteConfig");
  if (const nlohmann::json* values = r.Find("values")) {
    if (!values->is_object()) r.Fail("values", "must be a JSON object");
    // A "values" object replaces the scripted set; leaving the key out keeps it.
    s.values.clear();
    // Strings are stored bare and other types as their JSON text, so 3 becomes "3" and true
    // becomes "true".
    for (auto it = values->begin(); it != values->end(); ++it)
      s.values[it.key()] = it->is_string() ? it->get<std::string>() : it->dump();
  }
  if (const nlohmann::json* fetch = r.Find("fetch")) {
    ScriptReader f(*fetch, r.PathOf("fetch"));
    // Outcome and reason start from their current names, so an absent key parses back to the value
    // already set.
    std::string outcome(FetchOutcomeName(s.fetchOutcome));
    f.Read("outcome", outcome);
    auto parsedOutcome = ParseFetchOutcome(outcome);
    if (!parsedOutcome) f.Fail("outcome", "is not a fetch outcome: " + outcome);
    s.fetchOutcome = *parsedOutcome;
    std::string reason(FetchFailureReasonName(s.failureReason));
    f.Read("reason", reason);
    auto parsedReason = ParseFetchFailureReason(reason);
    if (!parsedReason) f.Fail("reason", "is not a fetch failure reason: " + reason);
    s.failureReason = *parsedReason;
    f.ReadSeconds("latency", s.fetchLatency);
    f.ReadSeconds("throttledFor", s.throttledSeconds);
    f.Read("message", s.faultMessage);
    f.ReadSeconds("slowLatency", s.slowLatency);
    // The nested reader needs its own Finish, which rejects unknown keys inside "fetch"; the outer
    // one covers its own level.
    f.Finish();
  }
  r.ReadSeconds("activateLatency", s.activateLatency);
  r.ReadSeconds("defaultsLatency", s.defaultsLatency);
  r.Finish();
  SetScript(std::move(s));
}

void SimFirebaseRemoteConfig::Reset() {
  // Clears State in place because queued tasks share the same pointer. The script is assigned
  // directly, since SetScript would lock this mutex a second time.
  std::lock_guard lock(state_->mutex);
  state_->script = RemoteConfigScript{};
  state_->defaults.clear();
  state_->fetched.clear();
  state_->active.clear();
  state_->fetchedUnactivated = false;
  state_->info = ConfigInfo();
}

}  // namespace platform
