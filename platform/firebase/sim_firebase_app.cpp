/*
 * Answers a dependency check with a scripted status. Each check copies the script, records the
 * call and, unless scripted never to answer, queues a task that settles the promise after the
 * latency. Changing the script therefore affects later checks, not answers already queued.
 */
#include "platform/firebase/sim_firebase_app.h"

#include "platform/sdk/script_reader.h"
#include "platform/sdk/sdk_calls.h"
#include "platform/sdk/sdk_scheduler.h"

namespace platform {

Future<DependencyStatus> SimFirebaseApp::CheckAndFixDependenciesAsync() {
  const FirebaseAppScript s = script();
  SdkCalls::Record(kSdk, "CheckAndFixDependenciesAsync");
  Promise<DependencyStatus> promise;
  if (!s.never) {
    SdkScheduler::Schedule(kSdk, s.latency, [promise, status = s.status] {
      // Recorded before SetResult, which runs continuations at once; calls they make then come
      // after this answer in the record.
      SdkCalls::RecordCallback(kSdk, "CheckAndFixDependenciesAsync", {{"status", DependencyStatusName(status)}});
      promise.SetResult(status);
    });
  }
  return promise.GetFuture();
}

void SimFirebaseApp::SetScript(FirebaseAppScript script) {
  // The negated test also catches NaN, which fails every ordered comparison, so both NaN and -1
  // become 0.
  if (!(script.latency >= 0)) script.latency = 0;
  std::lock_guard lock(mutex_);
  script_ = script;
}

FirebaseAppScript SimFirebaseApp::script() const {
  std::lock_guard lock(mutex_);
  return script_;
}

void SimFirebaseApp::Configure(const nlohmann::json& dependency) {
  FirebaseAppScript s = script();
  ScriptReader r(dependency, "firebase.dependency");
  // Starts from the current name, so an absent key parses back to the same status.
  std::string status(DependencyStatusName(s.status));
  r.Read("status", status);
  auto parsed = ParseDependencyStatus(status);
  // Fail throws, so the dereference below is reached only with a value.
  if (!parsed) r.Fail("status", "is not a dependency status: " + status);
  s.status = *parsed;
  r.ReadSeconds("latency", s.latency);
  r.Read("never", s.never);
  r.Finish();
  SetScript(s);
}

void SimFirebaseApp::Reset() { SetScript(FirebaseAppScript{}); }

}  // namespace platform
