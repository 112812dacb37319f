/*
 * Plays the Adjust SDK from a script. Each query is logged at once, reads a copy of the script,
 * and schedules its answer after the scripted latency; the scheduled work logs the callback and
 * then posts it to the main thread. Ad revenue has no answer and is only logged and stored. One
 * mutex guards the script and the stored reports.
 */
#include "platform/attribution/sim_adjust.h"

#include <utility>

#include "engine/core/engine.h"
#include "engine/core/time.h"
#include "platform/sdk/script_reader.h"
#include "platform/sdk/sdk_calls.h"
#include "platform/sdk/sdk_scheduler.h"

namespace platform {

namespace {

nlohmann::json ToJson(const std::optional<AdjustAttribution>& attribution) {
  if (!attribution) return nullptr;
  // The cost starts as null, so the key is in the log even when there is no cost.
  nlohmann::json out = {{"network", attribution->network},
                        {"campaign", attribution->campaign},
                        {"creative", attribution->creative},
                        {"costAmount", nullptr}};
  if (attribution->costAmount) out["costAmount"] = *attribution->costAmount;
  return out;
}

nlohmann::json ToJson(const AdjustAdRevenue& r) {
  nlohmann::json out = {{"source", r.source},
                        {"revenue", nullptr},
                        {"currency", r.currency},
                        {"network", r.adRevenueNetwork},
                        {"unit", r.adRevenueUnit},
                        {"placement", r.adRevenuePlacement}};
  if (r.revenue) out["revenue"] = *r.revenue;
  return out;
}

std::optional<AdjustAttribution> ReadRecord(ScriptReader& parent, const nlohmann::json& record) {
  if (record.is_null()) return std::nullopt;
  // Starts from an empty record rather than the current script's, so a key left out becomes empty
  // and does not keep its earlier value.
  AdjustAttribution a;
  ScriptReader r(record, parent.PathOf("record"));
  r.Read("network", a.network);
  r.Read("campaign", a.campaign);
  r.Read("creative", a.creative);
  // An absent or null cost leaves costAmount without a value, which stays distinct from a cost of
  // 0.
  if (const nlohmann::json* cost = r.Find("costAmount"); cost && !cost->is_null()) {
    double amount = 0;
    r.Read("costAmount", amount);
    a.costAmount = amount;
  }
  r.Finish();
  return a;
}

}  // namespace

void SimAdjust::IsEnabled(std::function<void(bool enabled)> callback) {
  const AdjustScript s = script();
  // Decided here and captured by the answer. With enabledAt 1.0, a query at 0.95 with latency 0.1
  // still answers false, although the answer comes at 1.05.
  const bool enabled = s.enabled && engine::Time::realtimeSinceStartupAsDouble() >= s.enabledAt;
  SdkCalls::Record(kSdk, "IsEnabled");
  SdkScheduler::Schedule(kSdk, s.enabledLatency, [callback = std::move(callback), enabled] {
    SdkCalls::RecordCallback(kSdk, "IsEnabled", {{"enabled", enabled}});
    if (callback) engine::MainThread::Post([callback, enabled] { callback(enabled); });
  });
}

void SimAdjust::GetAttribution(std::function<void(std::optional<AdjustAttribution> attribution)> callback) {
  const AdjustScript s = script();
  SdkCalls::Record(kSdk, "GetAttribution");
  // The request is already logged, but nothing is scheduled, so no callback entry follows.
  if (s.attributionNever) return;
  // The record is captured now, so a later SetScript does not change an answer already on its way.
  SdkScheduler::Schedule(kSdk, s.attributionLatency, [callback = std::move(callback), attribution = s.attribution] {
    SdkCalls::RecordCallback(kSdk, "GetAttribution", {{"attribution", ToJson(attribution)}});
    if (callback) engine::MainThread::Post([callback, attribution] { callback(attribution); });
  });
}

void SimAdjust::TrackAdRevenue(const AdjustAdRevenue& adRevenue) {
  SdkCalls::Record(kSdk, "TrackAdRevenue", ToJson(adRevenue));
  std::lock_guard lock(mutex_);
  adRevenues_.push_back(adRevenue);
}

std::vector<AdjustAdRevenue> SimAdjust::adRevenues() const {
  std::lock_guard lock(mutex_);
  return adRevenues_;
}

void SimAdjust::SetScript(AdjustScript script) {
  ClampSeconds(script.enabledAt);
  ClampSeconds(script.enabledLatency);
  ClampSeconds(script.attributionLatency);
  std::lock_guard lock(mutex_);
  script_ = std::move(script);
}

AdjustScript SimAdjust::script() const {
  std::lock_guard lock(mutex_);
  return script_;
}

void SimAdjust::Configure(const nlohmann::json& attribution) {
  // Edits a copy: absent keys keep their current values, and a ScriptError raised on the way
  // leaves the active script untouched.
  AdjustScript s = script();
  ScriptReader r(attribution, "attribution");
  r.Read("enabled", s.enabled);
  r.ReadSeconds("enabledAt", s.enabledAt);
  r.ReadSeconds("enabledLatency", s.enabledLatency);
  // Find tells a missing key from a null one: missing keeps the current record, null sets "no
  // record".
  if (const nlohmann::json* record = r.Find("record")) s.attribution = ReadRecord(r, *record);
  r.ReadSeconds("latency", s.attributionLatency);
  r.Read("never", s.attributionNever);
  r.Finish();
  SetScript(std::move(s));
}

void SimAdjust::Reset() {
  std::lock_guard lock(mutex_);
  script_ = AdjustScript{};
  adRevenues_.clear();
}

}  // namespace platform
