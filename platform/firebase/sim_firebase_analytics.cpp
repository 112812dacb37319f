/*
 * Keeps in memory what the analytics interface is told. The three interface calls first write to
 * the shared SdkCalls record and then change the object's own state under the mutex, from which
 * the readers return copies. The script holds the starting settings, and storing a script also
 * sets the live collection switch.
 */
#include "platform/firebase/sim_firebase_analytics.h"

#include "platform/sdk/script_reader.h"
#include "platform/sdk/sdk_calls.h"

namespace platform {

void SimFirebaseAnalytics::LogEventWithParameters(std::string_view name, std::vector<Parameter> parameters) {
  nlohmann::json list = nlohmann::json::array();
  // An array of name and value pairs keeps the caller's order and repeated names, which a JSON
  // object would not. It has to be built before parameters is moved into the event below.
  for (const auto& p : parameters) list.push_back({{"name", p.name}, {"value", ToJson(p.value)}});
  SdkCalls::Record(kSdk, "LogEvent", {{"name", name}, {"parameters", std::move(list)}});
  std::lock_guard lock(mutex_);
  events_.push_back({std::string(name), std::move(parameters), enabled_});
  // Each call adds one event, so dropping one is enough to hold the limit: the 1001st pushes out
  // the first.
  if (events_.size() > kKeptEvents) events_.pop_front();
}

void SimFirebaseAnalytics::SetUserProperty(std::string_view name, std::string_view value) {
  SdkCalls::Record(kSdk, "SetUserProperty", {{"name", name}, {"value", value}});
  std::lock_guard lock(mutex_);
  userProperties_.insert_or_assign(std::string(name), std::string(value));
}

void SimFirebaseAnalytics::SetAnalyticsCollectionEnabled(bool enabled) {
  SdkCalls::Record(kSdk, "SetAnalyticsCollectionEnabled", {{"enabled", enabled}});
  std::lock_guard lock(mutex_);
  enabled_ = enabled;
}

std::vector<LoggedEvent> SimFirebaseAnalytics::events() const {
  std::lock_guard lock(mutex_);
  return {events_.begin(), events_.end()};
}

std::vector<LoggedEvent> SimFirebaseAnalytics::events(std::string_view name) const {
  std::lock_guard lock(mutex_);
  std::vector<LoggedEvent> out;
  for (const auto& e : events_)
    if (e.name == name) out.push_back(e);
  return out;
}

std::map<std::string, std::string, std::less<>> SimFirebaseAnalytics::userProperties() const {
  std::lock_guard lock(mutex_);
  return userProperties_;
}

bool SimFirebaseAnalytics::collectionEnabled() const {
  std::lock_guard lock(mutex_);
  return enabled_;
}

void SimFirebaseAnalytics::SetScript(FirebaseAnalyticsScript script) {
  std::lock_guard lock(mutex_);
  script_ = script;
  // Overrides any earlier SetAnalyticsCollectionEnabled.
  enabled_ = script.collectionEnabled;
}

FirebaseAnalyticsScript SimFirebaseAnalytics::script() const {
  std::lock_guard lock(mutex_);
  return script_;
}

void SimFirebaseAnalytics::Configure(const nlohmann::json& analytics) {
  // Edits a copy and stores it only after Finish, so a section that throws changes nothing. An
  // absent key takes the script's value, not that of the live switch.
  FirebaseAnalyticsScript s = script();
  ScriptReader r(analytics, "firebase.analytics");
  r.Read("collectionEnabled", s.collectionEnabled);
  r.Finish();
  SetScript(s);
}

void SimFirebaseAnalytics::Reset() {
  // Assigns the fields here because SetScript would lock the same non-recursive mutex again.
  std::lock_guard lock(mutex_);
  script_ = FirebaseAnalyticsScript{};
  enabled_ = script_.collectionEnabled;
  events_.clear();
  userProperties_.clear();
}

}  // namespace platform
